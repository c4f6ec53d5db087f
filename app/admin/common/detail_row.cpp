/*
 * Builds one label and value line of a details view, and the dialog that stacks such lines. A
 * DetailRow places a fixed-width label, an optional status dot and a wrapping value side by side.
 * showDetailsDialog puts one row per spec into a 480 px column, adds the optional tail and a close
 * action, then awaits the navigator's showDialog. Its task gives whatever result closed the
 * dialog.
 */
#include "app/admin/common/detail_row.h"

#include "app/ui/themed_text.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/alert_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::app::admin {

namespace {

constexpr int kLabelWidth = 110;

// Paints a filled, antialiased circle of its colour across its fixed 8 by 8 box, with no outline.
class StatusDot : public QWidget {
public:
    StatusDot(const QColor &color, QWidget *parent)
        : QWidget(parent)
        , m_color(color) {
        setObjectName(QStringLiteral("detailStatusDot"));
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

} // namespace

DetailRow::DetailRow(const DetailRowSpec &spec, LabelLook look, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("detailRow"));
    auto *row = new QHBoxLayout(this);
    // The 10 px bottom margin is the only gap between rows, since the dialog's column has zero
    // spacing.
    row->setContentsMargins(0, 0, 0, 10);
    row->setSpacing(0);
    m_label = look == LabelLook::Strong
                  ? makeStyledLabel(spec.label, 14, QFont::DemiBold, toolkit::colors::onSurface(), this)
                  : makeStyledLabel(spec.label, 12, QFont::DemiBold, hintColor(), this);
    m_label->setObjectName(QStringLiteral("detailRowLabel"));
    m_label->setFixedWidth(kLabelWidth);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Aligned to the top so a value that wraps onto several lines keeps its label beside the first
    // line.
    row->addWidget(m_label, 0, Qt::AlignTop);
    if (spec.dot) {
        auto *dotBox = new QVBoxLayout;
        // The 6 px top inset lowers the dot toward the value's first line, and the stretch below
        // keeps it there when the value wraps.
        dotBox->setContentsMargins(0, 6, 8, 0);
        dotBox->addWidget(new StatusDot(*spec.dot, this));
        dotBox->addStretch(1);
        row->addLayout(dotBox);
    }
    m_value = makeStyledLabel(spec.value, 14, QFont::Normal, toolkit::colors::onSurface(), this);
    m_value->setObjectName(QStringLiteral("detailRowValue"));
    m_value->setWordWrap(true);
    // Assistive tools announce the value under the label's text, with the value itself as the
    // description.
    m_value->setAccessibleName(spec.label);
    m_value->setAccessibleDescription(spec.value);
    if (spec.selectable) {
        m_value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Strong focus lets a keyboard user tab to the value and select its text, not only drag
        // over it with the mouse.
        m_value->setFocusPolicy(Qt::StrongFocus);
    }
    row->addWidget(m_value, 1);
    m_label->setBuddy(m_value);
}

QCoro::Task<> showDetailsDialog(QWidget *context, const QString &title, const QList<DetailRowSpec> &rows) {
    // Delegates with no tail and discards the result, which for this dialog can only come from the
    // close action.
    QCoro::Task<QVariant> shown = showDetailsDialog(context, title, rows, nullptr);
    co_await std::move(shown);
}

QCoro::Task<QVariant> showDetailsDialog(QWidget *context, const QString &title,
                                        const QList<DetailRowSpec> &rows, QWidget *tail) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    // Without a navigator no dialog can open, so the tail, which the dialog would otherwise take
    // over, is deleted here and the task ends with an empty QVariant.
    if (!navigator) {
        delete tail;
        co_return QVariant();
    }
    auto *dialog = new toolkit::AlertDialog;
    dialog->setObjectName(QStringLiteral("adminDetailsDialog"));
    dialog->setTitle(title);
    auto *content = new QWidget;
    content->setFixedWidth(480);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const DetailRowSpec &spec : rows)
        column->addWidget(new DetailRow(spec, DetailRow::LabelLook::Strong, content));
    if (tail) {
        column->addSpacing(12);
        column->addWidget(tail);
    }
    dialog->setContent(content);
    // The close action yields an empty QVariant, so a caller can tell it apart from a non-empty
    // result set by a control in the tail.
    dialog->addAction(QStringLiteral("Schließen"), QVariant());
    toolkit::DialogOptions options;
    options.accessibleName = title;
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    // Suspends until the overlay closes; the value is whatever action or control closed it.
    const QVariant result = co_await std::move(shown);
    co_return result;
}

} // namespace quorvel::app::admin
