#pragma once

#include "app/core/api/http_error.h"
#include "app/core/queue/sync_queue_form.h"
#include "app/core/records/service_catalog.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// The rules of the service entry form that need no widgets: order numbers,
// serial numbers, the note of a manual device, and the entry as it is sent or
// queued.
namespace quorvel::app {

enum class EntryType { Hardware = 0, Service = 1 };

// Twelve digits, or three digits, a hyphen, seven digits, a slash and two
// digits; the whole text, so surrounding blanks or a line break never match.
bool isOrderNumber(const QString &text);

// "Pflichtfeld" for an empty text, "Falsches Format" for one that is no
// order number as typed; none when valid.
std::optional<QString> validateOrderNumber(const QString &text);

// The order number in a clipboard text: the trimmed text when it is one.
std::optional<QString> orderNumberInClipboard(const QString &text);

// What the serial number field keeps of a text: letters, digits, hyphen and
// slash, the letters in upper case.
QString filterSerialText(const QString &text);
// Only the character filter, without the change of case.
QString filterSerialCharacters(const QString &text);

// "Pflichtfeld" for an empty serial number.
std::optional<QString> validateSerialNumber(const QString &text);

// "Bitte Details zum manuellen Gerät angeben." when the manual device is
// chosen and the note is empty; a note of blanks is accepted.
std::optional<QString> validateManualDeviceNote(const std::optional<QString> &selectedName,
                                                const QString &note);

// "Bitte treffe eine Auswahl" while no catalogue item is chosen.
std::optional<QString> validateCatalogChoice(const std::optional<QString> &selectedType);

// The filled-in form, as the submit reads it.
struct ServiceEntryDraft {
    QString taskId;
    EntryType entryType = EntryType::Hardware;
    QString type; // the chosen item's type code
    QString serial;
    QString note;
    bool express = false;
};

// What goes to the backend: a hardware entry's serial in upper case, a
// service entry's serial empty; note and order number as typed.
QueuedServiceEntry serviceEntryToSend(const ServiceEntryDraft &draft);

// The entry as the offline queue stores it, `attempt` as its timestamp.
QCborMap queuedServiceEntry(const ServiceEntryDraft &draft, const QDateTime &attempt);

// Who the submit worked for, when it began and again once its send had failed.
struct SubmitSession {
    quint64 signOutCount = 0;         // ApiService::signOutCount
    std::optional<QString> accountId; // the kept account; none while it is not known
};

// What becomes of an entry whose send failed.
enum class FailedSubmit {
    Queue,     // into the offline queue, for the decision's account
    Refused,   // not queued: the backend will not take it as it is
    SignedOut, // not queued: no session holds it any more
};
struct FailedSubmitDecision {
    FailedSubmit what = FailedSubmit::SignedOut;
    // For Queue: the account it waits for; none stores it without account
    // (the stored token's account is not known yet).
    std::optional<QString> accountId;

    friend bool operator==(const FailedSubmitDecision &, const FailedSubmitDecision &) = default;
};

// Signed out means no token; a failed fetchMe is not that. A send answered
// with the sign-out itself (`signedOutBySend`, a 401) waits for the account
// it was sent for, as that account's earlier entries do. Any other failure
// that may go later is queued for the kept account while the session the
// submit began in goes on with a token stored (`tokenStored`, now); a
// sign-out meanwhile took the form with it.
FailedSubmitDecision decideFailedSubmit(WriteFailure failure, bool signedOutBySend,
                                        const SubmitSession &atSubmit, const SubmitSession &now,
                                        bool tokenStored);

} // namespace quorvel::app
