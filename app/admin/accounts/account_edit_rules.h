#pragma once

#include "app/core/model/account.h"
#include "app/core/records/writes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel::app::admin {

// Error text of the BAE field, or none when it is valid: empty is valid, a
// number must lie between 1 and 100.
std::optional<QString> baeValidator(const QString &text);

// Typing filters of the dialog's number fields: BAE takes at most three
// digits; holiday days take digits only, so a saved count is never dropped.
bool baeInputAccepted(QStringView text);
bool holidayDaysInputAccepted(QStringView text);

// "03.04.2025".
QString formatDate(QDate date);
// "d.M.yyyy" with integer parts; none for anything else, impossible days
// (31.02.) included.
std::optional<QDate> parseGermanDate(const QString &text);

// The dialog's fields as typed.
struct AccountFormValues {
    QString firstname;
    QString lastname;
    QString email;
    QString bae;
    QString holidayDays = QStringLiteral("30");
    QString onboard; // dd.MM.yyyy or empty
    qint64 workingDaysMask = 31;
};
// The initial fields: a new account's defaults, or the account's values.
AccountFormValues accountFormValues(const std::optional<Account> &account);
// The mask with one weekday (0 = Monday) switched on or off.
qint64 withWeekday(qint64 mask, int weekday, bool selected);
// The date the onboard picker starts on: the account's onboard date, else today.
QDate onboardPickerInitialDate(const std::optional<Account> &account, QDate today);

// What createAccount and updateAccount send: the account write itself
// (onboard at local midnight).
using AccountDraft = AccountWrite;
// Trimmed names and e-mail, the integers that the trimmed number texts
// parse to, the mask, the onboard day at local midnight.
AccountDraft accountDraft(const AccountFormValues &values);

// Texts of the dialog by whether it edits an account.
QString accountDialogTitle(bool existing);     // "Account bearbeiten" / "Neuen Account anlegen"
QString accountDialogSaveLabel(bool existing); // "Speichern" / "Anlegen"

} // namespace quorvel::app::admin
