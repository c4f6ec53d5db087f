/*
 * Builds a dialog's content as a vertical stack: a title host on top, a body that setContent
 * inserts in the middle, and the action row at the bottom. The title host and the action row stay
 * hidden until something is put in them. setMessage wraps the text in a themed label and passes it
 * to setContent. Buttons added with a result close the surrounding overlay through closeWith. The
 * body's top padding depends on whether a title is visible when setContent runs, so set the title
 * first.
 */
#include "toolkit/widgets/alert_dialog.h"

#include "toolkit/navigation/overlay.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/dialog_body.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::toolkit {

AlertDialog::AlertDialog(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("alertDialog"));
    const DialogStyle &d = currentTheme().dialog;
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    // The title host takes index 0. The actions host below it holds index 1 until a body is
    // inserted there.
    m_titleHost = new QWidget(this);
    auto *titleLayout = new QVBoxLayout(m_titleHost);
    titleLayout->setContentsMargins(d.titlePadding);
    m_titleHost->hide();
    m_layout->addWidget(m_titleHost);

    m_actionsHost = new QWidget(this);
    m_actions = new QHBoxLayout(m_actionsHost);
    m_actions->setContentsMargins(d.actionsPadding);
    m_actions->setSpacing(d.actionsSpacing);
    // The stretch comes first, so buttons added later gather at the end of the row.
    m_actions->addStretch(1);
    m_actionsHost->hide();
    m_layout->addWidget(m_actionsHost);
}

void AlertDialog::setTitle(const QString &title) {
    // Only the first call builds the label; later calls only change its text.
    if (!m_titleLabel) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("dialogTitle"));
        label->setWordWrap(true);
        onThemeChanged(label, [label](const ThemeData &t) {
            if (t.dialog.title.color.isValid())
                label->setStyleSheet(u"color: " % cssColor(t.dialog.title.color) % u";");
            label->setFont(t.dialog.title.font(t.fontFamily));
        });
        // setTitleWidget clears m_titleLabel, so the label is stored after that call.
        setTitleWidget(label);
        m_titleLabel = label;
    }
    m_titleLabel->setText(title);
    // The title becomes the name only while the name is empty, so after the first title, later
    // titles leave the name unchanged.
    if (accessibleName().isEmpty())
        setAccessibleName(title);
}

void AlertDialog::setTitleWidget(QWidget *widget) {
    auto *layout = m_titleHost->layout();
    // Deletes every earlier title widget, including a label that setTitle built.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_titleLabel = nullptr;
    layout->addWidget(widget);
    m_titleHost->setVisible(widget != nullptr);
}

void AlertDialog::setMessage(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("dialogMessage"));
    label->setWordWrap(true);
    onThemeChanged(label, [label](const ThemeData &t) {
        label->setStyleSheet(u"color: " % cssColor(t.dialog.content.color) % u";");
        label->setFont(t.dialog.content.font(t.fontFamily));
    });
    setContent(label);
}

void AlertDialog::setContent(QWidget *content) {
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->deleteLater();
    }
    const DialogStyle &d = currentTheme().dialog;
    // Without a title the body starts at the dialog's top padding.
    QMargins padding = d.contentPadding;
    if (!m_titleHost->isVisibleTo(this))
        padding.setTop(d.titlePadding.top());
    // In a window too short for the dialog the body scrolls between the title and the actions.
    m_body = new DialogBody(content, padding, this);
    m_content = content;
    // Index 1 places the body after the title host and before the actions host. Stretch 1 gives
    // the body the spare height.
    m_layout->insertWidget(1, m_body, 1);
}

void AlertDialog::addAction(QPushButton *button) {
    m_actions->addWidget(button);
    m_actionsHost->show();
}

QPushButton *AlertDialog::addAction(const QString &text, const QVariant &result, bool filled) {
    auto *button = makeButton(filled ? ButtonVariant::Filled : ButtonVariant::Text, text, this);
    connect(button, &QPushButton::clicked, this, [this, result]() { closeWith(result); });
    addAction(button);
    return button;
}

bool AlertDialog::closeWith(const QVariant &result) {
    // When no overlay is found for the dialog, nothing closes and the call returns false.
    if (ModalOverlay *overlay = ModalOverlay::of(this))
        return overlay->close(result);
    return false;
}

} // namespace quorvel::toolkit
