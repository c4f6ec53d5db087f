#pragma once

#include "app/admin/common/admin_layout.h"
#include "app/core/model/account.h"
#include "app/core/model/user_scope.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include <functional>
#include <optional>
#include <unordered_map>

namespace quorvel::app::admin {

// The columns of the account table; the index is the sort column.
enum AccountColumn : int {
    kAccountNameColumn = 0,
    kAccountEmailColumn = 1,
    kAccountStatusColumn = 2,
    kAccountScopesColumn = 3,
    kAccountBaeColumn = 4,
    kAccountWorkingDaysColumn = 5,
    kAccountHolidayDaysColumn = 6,
    kAccountOnboardColumn = 7,
    kAccountCreatedColumn = 8,
    kAccountActionsColumn = 9,
};
inline constexpr int kAccountColumnCount = 10;
// The page starts on "Erstellt", descending: newest accounts first.
inline constexpr int kAccountDefaultSortColumn = kAccountCreatedColumn;

QString accountColumnHeader(int column);
// Every column but "Aktionen" sorts.
bool accountColumnSortable(int column);

// "—" for no date, else dd.MM.yyyy.
QString optionalDateText(const std::optional<QDateTime> &date);
// The scope labels in the account's own order.
QStringList accountScopeLabels(const Account &account);
// Those labels joined with ", "; "" for none.
QString accountScopeText(const Account &account);
// "Verifiziert" / "Unverifiziert".
QString verificationText(bool verified);

// An account's local days and time, made once per load for long lists.
struct AccountLocalTimes {
    QDate createdDay;
    QTime createdTime;
    std::optional<QDate> onboardDay;
};
AccountLocalTimes accountLocalTimes(const Account &account);

// The texts a cell shows, as the column widths measure them. "Status",
// "Rollen", "Erstellt" and "Aktionen" have parts of their own (below).
QString accountCellText(const Account &account, int column);
QString accountCreatedDateText(const Account &account); // dd.MM.yyyy
QString accountCreatedTimeText(const Account &account); // HH:mm

// The scope chips of a row: the first two labels, then "+N" for the rest with
// the rest as its tooltip; no labels show "—".
struct AccountScopeChips {
    QStringList shown;
    QString moreText;    // "+N", empty when at most two labels
    QString moreTooltip; // the other labels joined with ", "
    bool empty() const { return shown.isEmpty(); }
};
AccountScopeChips accountScopeChips(const Account &account);
inline constexpr int kMoreScopesTooltipDelayMs = 300;

// The natural comparison of two accounts by a column; unverified before
// verified, a missing onboard date as the epoch, "Erstellt" for any column
// without a key of its own.
int compareAccountsNatural(const Account &a, const Account &b, int column);
// The comparator: the natural comparison, negated when descending.
int compareAccounts(const Account &a, const Account &b, int column, bool ascending);
void sortAccounts(QList<Account> &accounts, int column, bool ascending);
// The keys of compareAccountsNatural: a text for the name, e-mail and scope
// columns, an integer for the others.
QString accountTextSortKey(const Account &account, int column);
qint64 accountNumericSortKey(const Account &account, int column);
// `list` rearranged into `order` (positions into it).
template <typename T> QList<T> inOrder(QList<T> list, const std::vector<qsizetype> &order) {
    QList<T> arranged;
    arranged.reserve(list.size());
    for (const qsizetype index : order)
        arranged.append(std::move(list[index]));
    return arranged;
}

// The page's filters.
struct AccountFilters {
    QString search;
    std::optional<QString> selectedYear;
    bool verifiedOnly = false;
    bool unverifiedOnly = false;
    QList<UserScope> selectedScopes; // no duplicates
};

// The chip filters of filteredAccounts (year, verified, scopes), with the
// account's local day of creation.
bool accountPassesChips(const Account &account, QDate createdDay, const AccountFilters &filters);
// True when the lower-cased name, e-mail, scope text, BAE or working days
// contain the (already lower-cased) query.
bool accountMatchesSearch(const Account &account, const QString &query);
// The accounts that pass every active filter, order kept. Scopes count only
// as listed on the account; implied scopes do not.
QList<Account> filteredAccounts(const QList<Account> &accounts, const AccountFilters &filters);
// What the search looks in, lower-cased once per load: the texts of
// accountMatchesSearch joined by line breaks, which a query from the
// one-line search field never holds.
QString accountSearchText(const Account &account);
// The same, with the account's accountScopeText and weekdayMaskText given
// (a pass over many accounts makes each distinct one once).
QString accountSearchText(const Account &account, const QString &scopeText, const QString &workingDaysText);
// One number per scope list, equal for lists in the same order; none for a
// list too long to number.
std::optional<qint64> accountScopesKey(const QList<UserScope> &scopes);
// filteredAccounts with each account's accountSearchText at the same
// position, so a keystroke lower-cases nothing but the query.
QList<Account> filteredAccounts(const QList<Account> &accounts, const AccountFilters &filters,
                                const QList<QString> &searchTexts);

// Chip values, from all loaded accounts: created years descending, and the
// scopes held directly, ordered by their labels.
QStringList accountYearChips(const QList<Account> &accounts);
QList<UserScope> accountScopeChipValues(const QList<Account> &accounts);

// The summary cards, over the filtered accounts.
struct AccountSummary {
    qint64 accounts = 0;
    qint64 verified = 0;
    qint64 unverified = 0;
    qint64 baeSum = 0;
    friend bool operator==(const AccountSummary &, const AccountSummary &) = default;
};
AccountSummary accountSummary(const QList<Account> &filtered);

// Text styles the column widths measure in; the table view maps them to its
// theme's fonts.
enum class AccountTextStyle {
    Header,
    Body,
    BodyStrong, // body at weight 600
    Small,
    SmallStrong, // small at weight 600
};
using MeasureText = std::function<qreal(const QString &text, AccountTextStyle style)>;

// The account table's column widths: each column's natural width measured
// over the filtered accounts, then fitted to the card (grown in proportion,
// never shrunk).
class ColumnWidthPolicy {
public:
    explicit ColumnWidthPolicy(MeasureText measure, TableSpacing spacing = {}, qreal iconButtonMinWidth = 48);

    using Widths = std::array<qreal, kAccountColumnCount>;
    // What the columns need whatever the rows: the header texts, the status
    // texts with their icon and the two action buttons.
    Widths headerWidths() const;
    // What one account's cells need in each column; a page that keeps these
    // per account takes the widest over the filtered ones without measuring again.
    Widths rowWidths(const Account &account) const;
    Widths rowWidths(const Account &account, const AccountLocalTimes &local) const;
    // The same widths, each cell whose text follows from one value (a day,
    // a time, a number, the scopes) measured once per value: made for a pass
    // over many accounts with one policy.
    class Known {
        friend class ColumnWidthPolicy;
        std::array<std::unordered_map<qint64, qreal>, kAccountColumnCount> widths;
    };
    Widths rowWidths(const Account &account, const AccountLocalTimes &local, Known &known) const;
    // Per column the larger of the header's and the widest row's width.
    static QList<qreal> combine(const Widths &header, const QList<Widths> &rows);

    QList<qreal> naturalWidths(const QList<Account> &filtered) const;
    ColumnLayout layout(const QList<Account> &filtered, qreal cardWidth) const;
    TableSpacing spacing() const { return m_spacing; }

private:
    qreal scopeChipsWidth(const Account &account) const;
    qreal cellWidth(const Account &account, const AccountLocalTimes &local, int column) const;

    MeasureText m_measure;
    TableSpacing m_spacing;
    qreal m_iconButtonMinWidth;
};

} // namespace quorvel::app::admin
