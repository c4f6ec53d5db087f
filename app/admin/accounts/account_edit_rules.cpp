/*
 * Stateless helpers behind the account dialog: the BAE check and typing filters of its number
 * fields, conversion between dd.MM.yyyy text and QDate, the form's initial values and the write
 * built from what was typed.
 */
#include "app/admin/accounts/account_edit_rules.h"

#include "app/admin/common/admin_rules.h"

#include <QStringList>

namespace quorvel::app::admin {

// Trims before checking, so blank text means no BAE and is valid. Text parseIntegerText rejects
// gets the digits message; a parsed value of 0 or 101 gets the range message.
std::optional<QString> baeValidator(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const std::optional<qint64> value = parseIntegerText(trimmed);
    if (!value)
        return QStringLiteral("Nur Zahlen erlaubt");
    if (*value < 1 || *value > 100)
        return QStringLiteral("BAE muss zwischen 1 und 100 liegen");
    return std::nullopt;
}

// Three digits let 100 be typed but also 101 to 999, which only baeValidator rejects on save.
bool baeInputAccepted(QStringView text) {
    return acceptsDigitInput(text, 3);
}

bool holidayDaysInputAccepted(QStringView text) {
    return acceptsDigitInput(text);
}

QString formatDate(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Exactly three dot-separated parts, each parsed as an integer.
std::optional<QDate> parseGermanDate(const QString &text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<qint64> day = parseIntegerText(parts.at(0));
    const std::optional<qint64> month = parseIntegerText(parts.at(1));
    const std::optional<qint64> year = parseIntegerText(parts.at(2));
    if (!day || !month || !year)
        return std::nullopt;
    // Out-of-range parts would not fit QDate's int arguments.
    if (*day < 1 || *day > 31 || *month < 1 || *month > 12 || *year < -9999 || *year > 9999)
        return std::nullopt;
    const QDate date(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day));
    // QDate rejects days the month lacks: "31.02.2025" passes the range check above but ends here
    // as none.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Without an account the struct defaults stand: empty names, holiday days "30", mask 31.
AccountFormValues accountFormValues(const std::optional<Account> &account) {
    AccountFormValues values;
    if (!account)
        return values;
    values.firstname = account->firstname;
    values.lastname = account->lastname;
    values.email = account->email;
    values.bae = QString::number(account->bae);
    values.holidayDays = QString::number(account->holidayDays);
    // Only the date part of the onboard moment is shown; no onboard gives an empty field.
    values.onboard = account->onboard ? formatDate(account->onboard->date()) : QString();
    values.workingDaysMask = account->workingDays;
    return values;
}

// Weekday 0 is bit 0: clearing Monday from 31 gives 30, setting it on 30 gives 31 again.
qint64 withWeekday(qint64 mask, int weekday, bool selected) {
    const qint64 bit = qint64(1) << weekday;
    return selected ? (mask | bit) : (mask & ~bit);
}

QDate onboardPickerInitialDate(const std::optional<Account> &account, QDate today) {
    if (account && account->onboard)
        return account->onboard->date();
    return today;
}

AccountDraft accountDraft(const AccountFormValues &values) {
    AccountDraft draft;
    draft.firstname = values.firstname.trimmed();
    draft.lastname = values.lastname.trimmed();
    draft.email = values.email.trimmed();
    draft.holidayDays = parseIntegerText(values.holidayDays);
    draft.bae = parseIntegerText(values.bae);
    draft.workingDays = values.workingDaysMask;
    // An empty or unparsable onboard text leaves the draft's onboard unset.
    if (const std::optional<QDate> onboard = parseGermanDate(values.onboard.trimmed()))
        draft.onboard = onboard->startOfDay();
    return draft;
}

QString accountDialogTitle(bool existing) {
    return existing ? QStringLiteral("Account bearbeiten") : QStringLiteral("Neuen Account anlegen");
}

QString accountDialogSaveLabel(bool existing) {
    return existing ? QStringLiteral("Speichern") : QStringLiteral("Anlegen");
}

} // namespace quorvel::app::admin
