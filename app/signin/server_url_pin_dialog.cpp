/*
 * Asks for the access code of the base-URL switch in a modal alert with a hidden digit field, a
 * cancel action and an OK button. OK and Return both call submit, which compares the trimmed entry
 * with the code from the build settings, empties the field and closes the dialog with that result.
 * ask shows the dialog on the navigator found from a widget and turns the dialog's QVariant result
 * into a bool.
 */
#include "app/signin/server_url_pin_dialog.h"

#include "app/core/api/build_settings.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/text_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

ServerUrlPinDialog::ServerUrlPinDialog(QWidget *parent)
    : AlertDialog(parent) {
    setObjectName(QStringLiteral("serverUrlPinDialog"));
    setTitle(QStringLiteral("PIN erforderlich"));

    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel *label = toolkit::makeLabel(QStringLiteral("PIN"), toolkit::TextRole::BodySmall, body);
    m_field = new QLineEdit(body);
    m_field->setObjectName(QStringLiteral("serverUrlPinField"));
    m_field->setPlaceholderText(QStringLiteral("PIN eingeben"));
    m_field->setAccessibleName(QStringLiteral("PIN"));
    m_field->setEchoMode(QLineEdit::Password);
    // The entry shows as bullets; digits only on a virtual keyboard, no sign or decimal point.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    m_field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                 Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_field->setMinimumWidth(240);
    label->setBuddy(m_field);
    layout->addWidget(label);
    layout->addWidget(m_field);
    setContent(body);

    QPushButton *cancel = addAction(QStringLiteral("Abbrechen"), false);
    cancel->setObjectName(QStringLiteral("serverUrlPinCancel"));
    auto *ok = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("serverUrlPinOk"));
    connect(ok, &QPushButton::clicked, this, &ServerUrlPinDialog::submit);
    addAction(ok);
    // The button and the Return key share submit, so both check the code the same way.
    connect(m_field, &QLineEdit::returnPressed, this, &ServerUrlPinDialog::submit);
}

bool ServerUrlPinDialog::isAccessCode(const QString &entry) {
    return entry.trimmed() == QString::fromUtf8(build::kBaseUrlSwitchCode);
}

void ServerUrlPinDialog::submit() {
    const bool accepted = isAccessCode(m_field->text());
    // The field is emptied before the dialog closes, so the entry does not stay in the widget
    // afterwards.
    m_field->clear();
    closeWith(accepted);
}

void ServerUrlPinDialog::showEvent(QShowEvent *event) {
    AlertDialog::showEvent(event);
    // The overlay takes the focus when it opens; the entry gets it right after.
    QMetaObject::invokeMethod(
        m_field, [field = m_field]() { field->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

QCoro::Task<bool> ServerUrlPinDialog::ask(QWidget *context) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    // Without a navigator above context, the answer is false, as if the dialog had been cancelled.
    if (!navigator)
        co_return false;
    toolkit::DialogOptions options;
    options.accessibleName = QStringLiteral("PIN erforderlich");
    QCoro::Task<QVariant> showing = navigator->showDialog(new ServerUrlPinDialog, options);
    const QVariant result = co_await std::move(showing);
    // QVariant::toBool gives false for an invalid variant, so a dialog closed without a value
    // counts as refused.
    co_return result.toBool();
}

} // namespace quorvel::app
