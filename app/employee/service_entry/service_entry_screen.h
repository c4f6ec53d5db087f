#pragma once

#include "app/employee/service_entry/service_catalog_state.h"
#include "app/employee/service_entry/service_entry_rules.h"

#include <QCborValue>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quorvel::toolkit {
class IconButton;
}

namespace quorvel::app {

class ApiService;
class CatalogField;
class EntryTypeSwitch;
class ToggleSwitch;
class TrailingButtonField;

// The form with which a technician records one job: order number, Hardware
// or Service, the catalogue item, the serial number (typed, pasted or
// scanned), a note and the express flag. Pushed on the navigator; it closes
// with true when the entry reached the backend and with false when it went
// into the offline queue instead.
//
// Opening starts the catalogue load (copy first, then the backend) and, after
// 300 ms, one silent look for an order number on the clipboard.
class ServiceEntryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAutoPasteDelayMs = 300;
    static constexpr int kQueuedSnackBarMs = 5000;

    // What opening starts. The gallery shows the form without either, and
    // with `busyPreview` as it looks while the first catalogue load runs.
    struct Options {
        bool loadCatalogOnOpen = true;
        bool pasteOnOpen = true;
        bool busyPreview = false;
    };

    explicit ServiceEntryScreen(ApiService &api, QWidget *parent = nullptr);
    ServiceEntryScreen(ApiService &api, Options options, QWidget *parent = nullptr);
    ~ServiceEntryScreen() override;

    // --- Operations of the form (each redraws what it changed) ---
    QCoro::Task<> loadServiceCatalog();
    // Replaces both item lists; a value that is no object changes nothing.
    // Throws TypeError for a list element that is not an object.
    void applyServiceCatalog(const QCborValue &value);
    // Takes a trimmed order number from the clipboard; silent: no message.
    void pasteOrderNumber(bool silent = false);
    void autoPasteOrderNumber();
    void switchEntryType(EntryType type);
    // Opens the picker of the current type, or says that the list is empty.
    void openCatalogPicker();
    void selectCatalogItem(const QString &name);
    QCoro::Task<> scanSerialNumber();
    // Validates all fields; sends, or queues, and closes.
    QCoro::Task<> submitServiceEntry();
    // Runs every validator and shows their messages; true when all pass.
    bool validateForm();

    // --- State, for the views and tests ---
    EntryType entryType() const { return m_entryType; }
    std::optional<QString> selectedName() const { return m_selectedName; }
    std::optional<QString> selectedType() const { return m_selectedType; }
    bool express() const { return m_express; }
    bool isBusy() const;
    const QList<CatalogItem> &hardwareItems() const;
    const QList<CatalogItem> &serviceItems() const;
    QString orderNumber() const;
    QString serialNumber() const;
    QString note() const;

private:
    void render();
    ServiceEntryDraft draft() const;
    void showSnack(const QString &text, const QColor &background, int durationMs);
    void onSerialTextChanged(const QString &text);

    ApiService &m_api;

    // State of the form.
    EntryType m_entryType = EntryType::Hardware;
    std::optional<QString> m_selectedName;
    std::optional<QString> m_selectedType;
    bool m_express = false;
    // Busy is one flag to the user; kept apart so that the end of the
    // catalogue load never re-enables the button during a submit.
    ServiceCatalogState *m_catalog;
    bool m_submitting = false;
    // Messages of the last validation (shown until the next one).
    std::optional<QString> m_orderError;
    std::optional<QString> m_catalogError;
    std::optional<QString> m_serialError;
    std::optional<QString> m_noteError;

    // Views.
    TrailingButtonField *m_orderField = nullptr;
    QLabel *m_orderErrorLabel = nullptr;
    EntryTypeSwitch *m_typeSwitch = nullptr;
    CatalogField *m_hardwareField = nullptr;
    CatalogField *m_serviceField = nullptr;
    QLabel *m_catalogErrorLabel = nullptr;
    QWidget *m_serialBox = nullptr;
    TrailingButtonField *m_serialField = nullptr;
    QLabel *m_serialErrorLabel = nullptr;
    QWidget *m_expressBox = nullptr;
    ToggleSwitch *m_expressSwitch = nullptr;
    QPlainTextEdit *m_noteField = nullptr;
    QLabel *m_noteErrorLabel = nullptr;
    QPushButton *m_submit = nullptr;
};

} // namespace quorvel::app
