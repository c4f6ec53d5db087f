/*
 * The widget-free rules behind the service entry form: the order number format and the validators,
 * which return a message for bad input and std::nullopt for good input; the serial number
 * character filter; the conversion of a draft into the entry that is sent and the one that is
 * queued; and the decision about an entry whose send failed. None of them keeps any state, so the
 * screen can call them in any order.
 */
#include "app/employee/service_entry/service_entry_rules.h"

#include <QRegularExpression>

namespace quorvel::app {

bool isOrderNumber(const QString &text) {
    // \A and \z: "$" would also match before a final line break.
    static const QRegularExpression pattern(QStringLiteral("\\A(?:[0-9]{12}|[0-9]{3}-[0-9]{7}/[0-9]{2})\\z"));
    // The pattern is static, so it is compiled once. "123-1234567/12" and any twelve digits match;
    // "12345" does not.
    return pattern.match(text).hasMatch();
}

std::optional<QString> validateOrderNumber(const QString &text) {
    if (text.isEmpty())
        return QStringLiteral("Pflichtfeld");
    if (!isOrderNumber(text))
        return QStringLiteral("Falsches Format");
    return std::nullopt;
}

// The text is trimmed first, so a copied number with surrounding spaces or a trailing line break
// still counts, unlike validateOrderNumber, which checks the text exactly as typed.
std::optional<QString> orderNumberInClipboard(const QString &text) {
    const QString trimmed = text.trimmed();
    if (!isOrderNumber(trimmed))
        return std::nullopt;
    return trimmed;
}

// Only ASCII letters and digits pass, because each UTF-16 unit is compared against ASCII ranges,
// so accented letters are dropped. Example: "ab-12 x/ä" becomes "ab-12x/".
QString filterSerialCharacters(const QString &text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                             (u >= u'0' && u <= u'9') || u == u'-' || u == u'/';
        if (allowed)
            kept.append(c);
    }
    return kept;
}

// Upper case is applied after filtering: "ab-12 x/ä" becomes "AB-12X/".
QString filterSerialText(const QString &text) {
    return filterSerialCharacters(text).toUpper();
}

std::optional<QString> validateSerialNumber(const QString &text) {
    if (text.isEmpty())
        return QStringLiteral("Pflichtfeld");
    return std::nullopt;
}

std::optional<QString> validateManualDeviceNote(const std::optional<QString> &selectedName,
                                                const QString &note) {
    // The note is required only when the chosen name equals kManualDeviceName exactly; any other
    // or missing choice never asks for it.
    if (selectedName && *selectedName == kManualDeviceName && note.isEmpty())
        return QStringLiteral("Bitte Details zum manuellen Gerät angeben.");
    return std::nullopt;
}

std::optional<QString> validateCatalogChoice(const std::optional<QString> &selectedType) {
    if (!selectedType)
        return QStringLiteral("Bitte treffe eine Auswahl");
    return std::nullopt;
}

QueuedServiceEntry serviceEntryToSend(const ServiceEntryDraft &draft) {
    QueuedServiceEntry entry;
    entry.taskId = draft.taskId;
    entry.type = draft.type;
    // A service entry never carries a serial, even if the field held text.
    entry.serial = draft.entryType == EntryType::Hardware ? draft.serial.toUpper() : QString();
    entry.note = draft.note;
    entry.express = draft.express;
    return entry;
}

QCborMap queuedServiceEntry(const ServiceEntryDraft &draft, const QDateTime &attempt) {
    return syncQueueEntry(serviceEntryToSend(draft), attempt);
}

// The checks run in a fixed order. A sign-out caused by the send wins over everything else; next,
// every non-transient failure is refused; next, a changed sign-out count or a missing token means
// signed out. Example: a transient failure with count 3 at submit and 3 now, and a token stored,
// is queued for now.accountId; if now shows 4, it is SignedOut.
FailedSubmitDecision decideFailedSubmit(WriteFailure failure, bool signedOutBySend,
                                        const SubmitSession &atSubmit, const SubmitSession &now,
                                        bool tokenStored) {
    if (signedOutBySend) {
        // Without a kept account nobody can tell whose entry it was.
        if (atSubmit.accountId)
            return {FailedSubmit::Queue, atSubmit.accountId};
        return {FailedSubmit::SignedOut, std::nullopt};
    }
    if (failure != WriteFailure::Transient)
        return {FailedSubmit::Refused, std::nullopt};
    if (now.signOutCount != atSubmit.signOutCount || !tokenStored)
        return {FailedSubmit::SignedOut, std::nullopt};
    return {FailedSubmit::Queue, now.accountId};
}

} // namespace quorvel::app
