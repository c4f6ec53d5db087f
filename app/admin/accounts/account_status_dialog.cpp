/*
 * Builds the status dialog and opens it as a coroutine. Each text change in the combo box goes
 * into the AccountStatusChoice, which alone decides whether "Speichern" is enabled and what the
 * dialog closes with. open() awaits the navigator's dialog task and turns its QVariant result into
 * an optional status.
 */
#include "app/admin/accounts/account_status_dialog.h"

#include "app/ui/themed_text.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/buttons.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app::admin {

AccountStatusDialog::AccountStatusDialog(QWidget *parent)
    : toolkit::AlertDialog(parent) {
    setObjectName(QStringLiteral("accountStatusDialog"));
    setTitle(QStringLiteral("Account-Status ändern"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *label = makeStyledLabel(QStringLiteral("Status"), 12, QFont::DemiBold, hintColor(), content);
    m_box = new QComboBox(content);
    m_box->setObjectName(QStringLiteral("accountStatusBox"));
    m_box->setAccessibleName(QStringLiteral("Status"));
    m_box->addItems(accountStatusValues());
    m_box->setPlaceholderText(QStringLiteral("Status"));
    // Adding items to an empty combo box selects the first one; index -1 undoes that, so the
    // placeholder shows and nothing is chosen until the user picks.
    m_box->setCurrentIndex(-1);
    m_box->setMinimumWidth(240);
    label->setBuddy(m_box);
    column->addWidget(label);
    column->addWidget(m_box);
    setContent(content);

    m_cancel = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Abbrechen"));
    m_cancel->setObjectName(QStringLiteral("accountStatusCancel"));
    // An empty QVariant is what open() reads as no choice.
    connect(m_cancel, &QAbstractButton::clicked, this, [this]() { closeWith(QVariant()); });
    addAction(m_cancel);
    m_save = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Speichern"));
    m_save->setObjectName(QStringLiteral("accountStatusSave"));
    m_save->setEnabled(false);
    connect(m_save, &QAbstractButton::clicked, this, [this]() {
        // Checked again on click rather than relying only on the enabled state.
        if (m_choice.canSave())
            closeWith(*m_choice.chosen);
    });
    addAction(m_save);

    // Connected after setCurrentIndex(-1), so the setup above does not feed the choice.
    connect(m_box, &QComboBox::currentTextChanged, this, [this](const QString &status) {
        m_choice.choose(status);
        m_save->setEnabled(m_choice.canSave());
    });
}

QCoro::Task<std::optional<QString>> AccountStatusDialog::open(QWidget *context) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new AccountStatusDialog;
    toolkit::DialogOptions options;
    options.accessibleName = QStringLiteral("Account-Status ändern");
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    const QVariant result = co_await std::move(shown);
    // Anything but a string, such as the cancel button's empty QVariant or a close by other means,
    // yields nothing.
    if (result.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result.toString();
}

} // namespace quorvel::app::admin
