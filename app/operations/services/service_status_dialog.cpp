/*
 * A modal dialog that changes the status of one service entry. It offers a combo box of the status
 * labels, a cancel and a save button, and a wait label. open() shows it through the context's
 * Navigator and yields true only after a save went through. saveServiceStatus() sets m_saving and
 * calls render(), then awaits the injected updateStatus callback. Success closes the dialog with
 * true; a thrown exception restores the controls and shows a snackbar. render() is where the
 * widgets and the overlay follow m_saving.
 */
#include "app/operations/services/service_status_dialog.h"

#include "app/core/model/errors.h"
#include "app/core/vocabulary/service_status.h"
#include "app/operations/services/service_admin_rules.h"
#include "app/ui/themed_text.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/spinner.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app::services {

namespace {
// How long the failure snackbar stays up, in ms.
constexpr int kFailureMs = 4000;
constexpr int kButtonSpinner = 16;
} // namespace

ServiceStatusDialog::ServiceStatusDialog(ServiceEntry entry, UpdateStatus updateStatus, QWidget *parent)
    : toolkit::AlertDialog(parent)
    , m_entry(std::move(entry))
    , m_updateStatus(std::move(updateStatus))
    // The choice starts at what the drop-down shows, so a status outside the
    // three keys (NEW) is saved as the status the user sees.
    , m_selected(initialStatusChoice(m_entry.status)) {
    setObjectName(QStringLiteral("serviceStatusDialog"));
    setAccessibleName(QStringLiteral("Status aktualisieren"));
    setTitle(QStringLiteral("Status aktualisieren"));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_box = new QComboBox(content);
    m_box->setObjectName(QStringLiteral("serviceStatusBox"));
    m_box->setAccessibleName(QStringLiteral("Status"));
    m_box->setMinimumWidth(240);
    for (const ServiceStatusLabel &label : serviceStatusLabels())
        m_box->addItem(label.second, label.first);
    // findData() gives -1 when m_selected is not one of the label keys, leaving no item selected.
    m_box->setCurrentIndex(m_box->findData(m_selected));
    connect(m_box, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1, from a cleared box, keeps the previous choice.
        if (index >= 0)
            m_selected = m_box->itemData(index).toString();
    });
    column->addWidget(m_box);
    m_wait = makeStyledLabel(QStringLiteral("Bitte warten..."), 13, QFont::Normal, hintColor(), content);
    m_wait->setObjectName(QStringLiteral("serviceStatusWait"));
    column->addWidget(m_wait);
    setContent(content);

    m_cancel = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Abbrechen"));
    m_cancel->setObjectName(QStringLiteral("serviceStatusCancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this]() {
        // Closing is refused while a save is awaited, even though render() also disables the
        // button.
        if (!m_saving)
            closeWith(false);
    });
    addAction(m_cancel);
    m_save = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Speichern"));
    m_save->setObjectName(QStringLiteral("serviceStatusSave"));
    m_save->setAccessibleName(QStringLiteral("Speichern"));
    // The progress ring stands in the button's middle in place of its text.
    m_spinner = new toolkit::Spinner(m_save);
    m_spinner->setObjectName(QStringLiteral("serviceStatusSaveSpinner"));
    m_spinner->setDiameter(kButtonSpinner);
    m_spinner->setStrokeWidth(2);
    auto *inside = new QHBoxLayout(m_save);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_save, &QAbstractButton::clicked, this,
            [this]() { QCoro::Task<> saving = saveServiceStatus(); });
    addAction(m_save);
    render();
}

QCoro::Task<bool> ServiceStatusDialog::open(QWidget *context, ServiceEntry entry, UpdateStatus updateStatus) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    // Without a navigator no dialog is created and the result is false.
    if (!navigator)
        co_return false;
    auto *dialog = new ServiceStatusDialog(std::move(entry), std::move(updateStatus));
    toolkit::DialogOptions options;
    options.accessibleName = QStringLiteral("Status aktualisieren");
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    const QVariant result = co_await std::move(shown);
    // Only closeWith(true) yields true; an empty QVariant from cancelling or an unchanged status
    // converts to false.
    co_return result.toBool();
}

void ServiceStatusDialog::render() {
    m_box->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
    m_save->setEnabled(!m_saving);
    m_wait->setVisible(m_saving);
    if (m_saving) {
        // Keep the button's size while its text gives way to the ring.
        m_save->setMinimumWidth(m_save->width());
        m_save->setText(QString());
    } else {
        m_save->setText(QStringLiteral("Speichern"));
    }
    m_spinner->setVisible(m_saving);
    // Before the dialog is shown there may be no overlay; while saving, the overlay cannot be
    // dismissed, so the dialog stays open until the callback ends.
    if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
        overlay->setDismissible(!m_saving);
}

void ServiceStatusDialog::closeWith(bool saved) {
    if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
        overlay->close(saved ? QVariant(true) : QVariant());
}

QCoro::Task<> ServiceStatusDialog::saveServiceStatus() {
    if (m_saving)
        co_return;
    // An unchanged choice closes as not saved without calling the backend.
    if (!statusChoiceChanges(m_entry.status, m_selected)) {
        closeWith(false);
        co_return;
    }
    // The guard tells whether the dialog was destroyed while the update was awaited, before any
    // member is touched again.
    const QPointer<ServiceStatusDialog> self(this);
    m_saving = true;
    render();
    try {
        QCoro::Task<> saving = m_updateStatus(m_entry.id, m_selected);
        co_await std::move(saving);
        if (self)
            closeWith(true);
        co_return;
    } catch (const std::exception &error) {
        // If the dialog is gone, there are no controls left to restore.
        if (!self)
            co_return;
        m_saving = false;
        render();
        toolkit::SnackBarOptions options;
        options.durationMs = kFailureMs;
        toolkit::showSnackBar(this, QStringLiteral("Fehler beim Speichern: ") + errorText(error), options);
    }
}

} // namespace quorvel::app::services
