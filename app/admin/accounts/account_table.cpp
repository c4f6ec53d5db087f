/*
 * Holds the account table's per-column rules: header and cell texts, comparisons and sort keys,
 * search and chip filtering, summaries and column widths. Two paths run side by side. Direct ones
 * read each Account, such as filteredAccounts and the list form of accountSummary. Index-backed
 * ones read the columns an AccountIndex built ahead. The search text joins the searched fields
 * with line breaks and lower-cases them, so a query without a line break matches only inside one
 * field; a query with one falls back to the direct path. ColumnWidthPolicy measures header and
 * cell texts through a supplied function and keeps each column's widest.
 */
#include "app/admin/accounts/account_table.h"

#include "app/admin/accounts/account_index.h"
#include "app/admin/common/admin_rules.h"
#include "app/core/vocabulary/account_text.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace quorvel::app::admin {

QString accountColumnHeader(int column) {
    switch (column) {
    case kAccountNameColumn:
        return QStringLiteral("Mitarbeiter");
    case kAccountEmailColumn:
        return QStringLiteral("E-Mail");
    case kAccountStatusColumn:
        return QStringLiteral("Status");
    case kAccountScopesColumn:
        return QStringLiteral("Rollen");
    case kAccountBaeColumn:
        return QStringLiteral("BAE");
    case kAccountWorkingDaysColumn:
        return QStringLiteral("Arbeitstage");
    case kAccountHolidayDaysColumn:
        return QStringLiteral("Urlaubstage");
    case kAccountOnboardColumn:
        return QStringLiteral("Ramp-Up Start");
    case kAccountCreatedColumn:
        return QStringLiteral("Erstellt");
    case kAccountActionsColumn:
        return QStringLiteral("Aktionen");
    default:
        return {};
    }
}

bool accountColumnSortable(int column) {
    // Any column number below kAccountActionsColumn counts as sortable; negative numbers and the
    // actions column do not.
    return column >= 0 && column < kAccountActionsColumn;
}

QString optionalDateText(const std::optional<QDateTime> &date) {
    // A missing date shows as an em dash; a present one shows only its date part, day first.
    if (!date)
        return QStringLiteral("—");
    return date->date().toString(QStringLiteral("dd.MM.yyyy"));
}

QStringList accountScopeLabels(const Account &account) {
    QStringList labels;
    labels.reserve(account.scopes.size());
    for (const UserScope scope : account.scopes)
        labels.append(scopeLabel(scope));
    return labels;
}

QString accountScopeText(const Account &account) {
    return accountScopeLabels(account).join(QStringLiteral(", "));
}

QString verificationText(bool verified) {
    return verified ? QStringLiteral("Verifiziert") : QStringLiteral("Unverifiziert");
}

namespace {
const QString kDayFormat = QStringLiteral("dd.MM.yyyy");
const QString kTimeFormat = QStringLiteral("HH:mm");
} // namespace

AccountLocalTimes accountLocalTimes(const Account &account) {
    // Created and onboard are turned into local time once here, so width code handed these times
    // can reuse the day and time without converting again.
    const QDateTime created = account.created.toLocalDateTime();
    // onboardDay stays empty when the account has no onboard date; cellValue and cellWidth read
    // that as the dash case.
    AccountLocalTimes local{created.date(), created.time(), std::nullopt};
    if (account.onboard)
        local.onboardDay = account.onboard->toLocalDateTime().date();
    return local;
}

QString accountCreatedDateText(const Account &account) {
    return account.created.localDate().toString(kDayFormat);
}

QString accountCreatedTimeText(const Account &account) {
    return account.created.toLocalDateTime().time().toString(kTimeFormat);
}

QString accountCellText(const Account &account, int column) {
    switch (column) {
    case kAccountNameColumn:
        return accountFullName(account);
    case kAccountEmailColumn:
        return account.email;
    case kAccountStatusColumn:
        return verificationText(account.verified);
    case kAccountScopesColumn:
        return accountScopeText(account);
    case kAccountBaeColumn:
        return QString::number(account.bae);
    case kAccountWorkingDaysColumn:
        return weekdayMaskText(account.workingDays);
    case kAccountHolidayDaysColumn:
        return QString::number(account.holidayDays);
    case kAccountOnboardColumn:
        // Converted to local time before formatting, so the day shown matches the onboardDay that
        // accountLocalTimes gives.
        return optionalDateText(account.onboard ? std::optional(account.onboard->toLocalDateTime())
                                                : std::nullopt);
    case kAccountCreatedColumn:
        return accountCreatedDateText(account);
    default:
        return {};
    }
}

AccountScopeChips accountScopeChips(const Account &account) {
    const QStringList labels = accountScopeLabels(account);
    AccountScopeChips chips;
    // At most two labels show as chips. For example, five scopes give two chips, moreText "+3",
    // and a tooltip joining the last three.
    chips.shown = labels.mid(0, 2);
    if (labels.size() > 2) {
        const QStringList rest = labels.mid(2);
        chips.moreText = QStringLiteral("+") + QString::number(rest.size());
        chips.moreTooltip = rest.join(QStringLiteral(", "));
    }
    return chips;
}

// Returns the unflipped comparison; compareAccounts applies the direction through directed.
int compareAccountsNatural(const Account &a, const Account &b, int column) {
    switch (column) {
    case kAccountNameColumn:
        return compareTexts(accountFullName(a), accountFullName(b));
    case kAccountEmailColumn:
        return compareTexts(a.email, b.email);
    case kAccountStatusColumn:
        return compareFlags(a.verified, b.verified);
    case kAccountScopesColumn:
        return compareTexts(accountScopeText(a), accountScopeText(b));
    case kAccountBaeColumn:
        return compareIntegers(a.bae, b.bae);
    case kAccountWorkingDaysColumn:
        return compareIntegers(a.workingDays, b.workingDays);
    case kAccountHolidayDaysColumn:
        return compareIntegers(a.holidayDays, b.holidayDays);
    case kAccountOnboardColumn:
        // An account without an onboard date compares as 0 ms since the epoch, so it sorts with an
        // onboard at the epoch, before any later date.
        return compareIntegers(a.onboard ? a.onboard->toMSecsSinceEpoch() : 0,
                               b.onboard ? b.onboard->toMSecsSinceEpoch() : 0);
    default:
        // Every other column, created and actions included, compares by creation time.
        return compareIntegers(a.created.toMSecsSinceEpoch(), b.created.toMSecsSinceEpoch());
    }
}

int compareAccounts(const Account &a, const Account &b, int column, bool ascending) {
    return directed(compareAccountsNatural(a, b, column), ascending);
}

// For the non-text columns it returns the same integers compareAccountsNatural compares. Name,
// e-mail and scopes fall to the creation time here; accountTextSortKey covers those.
qint64 accountNumericSortKey(const Account &a, int column) {
    switch (column) {
    case kAccountStatusColumn:
        return a.verified ? 1 : 0;
    case kAccountBaeColumn:
        return a.bae;
    case kAccountWorkingDaysColumn:
        return a.workingDays;
    case kAccountHolidayDaysColumn:
        return a.holidayDays;
    case kAccountOnboardColumn:
        return a.onboard ? a.onboard->toMSecsSinceEpoch() : 0;
    default:
        return a.created.toMSecsSinceEpoch();
    }
}

// Any column other than name and e-mail yields the scope text.
QString accountTextSortKey(const Account &a, int column) {
    switch (column) {
    case kAccountNameColumn:
        return accountFullName(a);
    case kAccountEmailColumn:
        return a.email;
    default:
        return accountScopeText(a);
    }
}

// Sorts through the index path. It builds an AccountIndex from the list, orders the identity
// arrangement 0..n-1 with accountSortOrder, then rearranges the accounts by those positions. For
// example, an order {2, 0, 1} puts the third account first.
void sortAccounts(QList<Account> &accounts, int column, bool ascending) {
    const AccountIndex index = accountIndex(accounts);
    QList<qsizetype> arranged(accounts.size());
    std::iota(arranged.begin(), arranged.end(), qsizetype(0));
    const QList<qsizetype> order = accountSortOrder(index, arranged, column, ascending);
    accounts = inOrder(std::move(accounts), std::vector<qsizetype>(order.cbegin(), order.cend()));
}

bool accountMatchesSearch(const Account &account, const QString &query) {
    // Text by text, so the first match spares building the others.
    const auto matches = [&query](const QString &text) {
        // Each field is lower-cased but the query is not, so a query holding upper-case letters
        // never matches here.
        return text.toLower().contains(query);
    };
    return matches(accountFullName(account)) || matches(account.email) ||
           matches(accountScopeText(account)) || matches(QString::number(account.bae)) ||
           matches(weekdayMaskText(account.workingDays));
}

bool accountPassesChips(const Account &account, QDate createdDay, const AccountFilters &filters) {
    // The year filter applies only when selectedYear is set; yearMatches gets the created day as a
    // one-element list.
    if (filters.selectedYear && !yearMatches(filters.selectedYear, {createdDay}))
        return false;
    // Setting both flags or neither means no filter. Exactly one set keeps accounts whose verified
    // equals verifiedOnly; for example, unverifiedOnly alone keeps those with verified false.
    if (filters.verifiedOnly != filters.unverifiedOnly && account.verified != filters.verifiedOnly)
        return false;
    // With scopes selected, an account needs at least one of them, not all.
    if (!filters.selectedScopes.isEmpty() &&
        std::none_of(filters.selectedScopes.begin(), filters.selectedScopes.end(),
                     [&account](UserScope scope) { return account.scopes.contains(scope); }))
        return false;
    return true;
}

namespace {
// Joins the fields of the search text, so only a query containing this character can match across
// two fields.
constexpr QChar kSearchTextSeparator = u'\n';
} // namespace

bool accountHoldsQuery(const AccountIndex &index, qsizetype position, const QString &query) {
    // A query with a line break could match across two texts: it takes the long way.
    if (query.contains(kSearchTextSeparator))
        return accountMatchesSearch(index.accounts.at(position), query);
    // A plain case-sensitive substring test on the already lower-cased search text.
    return index.searchTexts.at(position).contains(query);
}

bool accountHoldsQuery(const AccountIndex &index, qsizetype position, const MaskedQuery &query) {
    if (query.text.contains(kSearchTextSeparator))
        return accountMatchesSearch(index.accounts.at(position), query.text);
    // The mask of this position's search text goes to heldBy together with the text.
    return query.heldBy(index.searchMasks[std::size_t(position)], index.searchTexts.at(position));
}

QList<Account> filteredAccounts(const QList<Account> &accounts, const AccountFilters &filters) {
    // Without a query only the chips filter; input order is kept.
    const std::optional<QString> query = searchQuery(filters.search);
    QList<Account> kept;
    kept.reserve(accounts.size());
    for (const Account &account : accounts) {
        // The created day is the local date of creation, the same day the year chips are built
        // from.
        if (!accountPassesChips(account, account.created.localDate(), filters))
            continue;
        if (query && !accountMatchesSearch(account, *query))
            continue;
        kept.append(account);
    }
    return kept;
}

QString accountSearchText(const Account &account) {
    // Builds the scope and working-day texts itself; the other overload takes them ready-made.
    return accountSearchText(account, accountScopeText(account), weekdayMaskText(account.workingDays));
}

QString accountSearchText(const Account &account, const QString &scopeText, const QString &workingDaysText) {
    // Five fields in fixed order (name, e-mail, scopes, BAE, working days), joined by line breaks
    // and lower-cased as a whole. These are the same fields accountMatchesSearch checks one by
    // one.
    const QString joined = accountFullName(account) + kSearchTextSeparator + account.email +
                           kSearchTextSeparator + scopeText + kSearchTextSeparator +
                           QString::number(account.bae) + kSearchTextSeparator + workingDaysText;
    return joined.toLower();
}

std::optional<qint64> accountScopesKey(const QList<UserScope> &scopes) {
    // One digit of base 17 per scope: 15 of them fit.
    if (scopes.size() > 15)
        return std::nullopt;
    qint64 key = 0;
    for (const UserScope scope : scopes) {
        if (int(scope) < 0 || int(scope) >= 16)
            return std::nullopt;
        // Each digit is the scope value plus one, so no digit is zero and lists of different
        // length never share a key. For example, scopes 0 then 2 give (0*17+1)*17+3 = 20 and scope
        // 2 alone gives 3. Order counts: 2 then 0 gives 3*17+1 = 52.
        key = key * 17 + int(scope) + 1;
    }
    return key;
}

QList<Account> filteredAccounts(const QList<Account> &accounts, const AccountFilters &filters,
                                const QList<QString> &searchTexts) {
    const std::optional<QString> query = searchQuery(filters.search);
    // A query with a line break could match across two texts: it takes the long way.
    if (searchTexts.size() != accounts.size() || (query && query->contains(kSearchTextSeparator)))
        return filteredAccounts(accounts, filters);
    QList<Account> kept;
    kept.reserve(accounts.size());
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        const Account &account = accounts.at(i);
        if (!accountPassesChips(account, account.created.localDate(), filters))
            continue;
        // Takes searchTexts at position i to be the search text of accounts at position i.
        if (query && !searchTexts.at(i).contains(*query))
            continue;
        kept.append(account);
    }
    return kept;
}

QStringList accountYearChips(const QList<Account> &accounts) {
    QList<QDate> dates;
    dates.reserve(accounts.size());
    // Uses the local creation date, the same day filteredAccounts hands to the year test.
    for (const Account &account : accounts)
        dates.append(account.created.localDate());
    return yearChipValues(dates);
}

QList<UserScope> accountScopeChipValues(const QList<Account> &accounts) {
    QList<UserScope> scopes;
    for (const Account &account : accounts) {
        for (const UserScope scope : account.scopes) {
            // Keeps each scope once, at its first appearance; the sort then orders them by label.
            if (!scopes.contains(scope))
                scopes.append(scope);
        }
    }
    std::sort(scopes.begin(), scopes.end(),
              [](UserScope a, UserScope b) { return compareTexts(scopeLabel(a), scopeLabel(b)) < 0; });
    return scopes;
}

namespace {

// `accounts` is a callable that hands each account to the function it is given. The total comes
// from `count`, not from how many accounts were handed over.
template <typename Accounts> AccountSummary summaryOf(const Accounts &accounts, qsizetype count) {
    AccountSummary summary;
    summary.accounts = count;
    accounts([&summary](const Account &account) {
        if (account.verified)
            ++summary.verified;
        summary.baeSum += account.bae;
    });
    // Derived, not counted: every account not counted as verified.
    summary.unverified = summary.accounts - summary.verified;
    return summary;
}

} // namespace

AccountSummary accountSummary(const QList<Account> &filtered) {
    return summaryOf(
        [&](const auto &add) {
            for (const Account &account : filtered)
                add(account);
        },
        filtered.size());
}

AccountSummary accountSummary(const AccountIndex &index, const QList<qsizetype> &positions) {
    // From the index's own columns: no account is read.
    AccountSummary summary;
    summary.accounts = positions.size();
    // Each position must lie within the index's columns; a duplicate position is counted twice.
    for (const qsizetype position : positions) {
        const std::size_t at = std::size_t(position);
        summary.verified += index.verified[at] ? 1 : 0;
        summary.baeSum += index.bae[at];
    }
    summary.unverified = summary.accounts - summary.verified;
    return summary;
}

namespace {
// The chips' inside padding (8 px left and right) and the gap between chips.
constexpr qreal kChipPadding = 16;
constexpr qreal kChipGap = 6;
// The status cell: a 16 px icon, a 6 px gap and 8 px of slack.
constexpr qreal kStatusExtra = 16 + 6 + 8;
} // namespace

ColumnWidthPolicy::ColumnWidthPolicy(MeasureText measure, TableSpacing spacing, qreal iconButtonMinWidth)
    : m_measure(std::move(measure))
    , m_spacing(spacing)
    , m_iconButtonMinWidth(iconButtonMinWidth) {}

// Width of the chips as drawn. Each shown label adds its width plus padding, with a gap between
// chips, and the "+N" chip likewise. For example, labels of 40 and 50 px with a "+1" of 12 px give
// 56 + 6 + 66 + 6 + 28 = 162.
qreal ColumnWidthPolicy::scopeChipsWidth(const Account &account) const {
    const AccountScopeChips chips = accountScopeChips(account);
    // No scopes show a dash in small text instead of chips.
    if (chips.empty())
        return m_measure(QStringLiteral("—"), AccountTextStyle::Small);
    qreal width = 0;
    for (qsizetype i = 0; i < chips.shown.size(); ++i) {
        if (i > 0)
            width += kChipGap;
        width += m_measure(chips.shown.at(i), AccountTextStyle::SmallStrong) + kChipPadding;
    }
    if (!chips.moreText.isEmpty())
        width += kChipGap + m_measure(chips.moreText, AccountTextStyle::SmallStrong) + kChipPadding;
    return width;
}

ColumnWidthPolicy::Widths ColumnWidthPolicy::headerWidths() const {
    Widths widths{};
    for (int column = 0; column < kAccountColumnCount; ++column)
        widths[column] = m_measure(accountColumnHeader(column), AccountTextStyle::Header);
    // Status cells report 0, so the header width alone has to fit the wider verification text plus
    // icon, gap and slack.
    widths[kAccountStatusColumn] =
        std::max(widths[kAccountStatusColumn],
                 std::max(m_measure(verificationText(true), AccountTextStyle::SmallStrong),
                          m_measure(verificationText(false), AccountTextStyle::SmallStrong)) +
                     kStatusExtra);
    // Action cells also report 0, so the column is given room for two icon buttons.
    widths[kAccountActionsColumn] = std::max(widths[kAccountActionsColumn], 2 * m_iconButtonMinWidth);
    return widths;
}

ColumnWidthPolicy::Widths ColumnWidthPolicy::rowWidths(const Account &account) const {
    // Converts to local times on every call; callers holding stored times use the other overload.
    return rowWidths(account, accountLocalTimes(account));
}

ColumnWidthPolicy::Widths ColumnWidthPolicy::rowWidths(const Account &account,
                                                       const AccountLocalTimes &local) const {
    Widths widths{};
    for (int column = 0; column < kAccountColumnCount; ++column)
        widths[column] = cellWidth(account, local, column);
    return widths;
}

namespace {

// The one value a cell's text follows from, where there is one.
std::optional<qint64> cellValue(const Account &account, const AccountLocalTimes &local, int column) {
    switch (column) {
    case kAccountScopesColumn:
        return accountScopesKey(account.scopes);
    case kAccountBaeColumn:
        return account.bae;
    case kAccountWorkingDaysColumn:
        return account.workingDays;
    case kAccountHolidayDaysColumn:
        return account.holidayDays;
    case kAccountOnboardColumn:
        if (!local.onboardDay)
            return std::numeric_limits<qint64>::min(); // no valid day has it
        if (!local.onboardDay->isValid())
            return std::nullopt;
        return local.onboardDay->toJulianDay();
    case kAccountCreatedColumn:
        if (!local.createdDay.isValid() || !local.createdTime.isValid())
            return std::nullopt;
        // Minutes counted from Julian day zero; the day and hh:mm are all the cell shows, so equal
        // minutes mean equal text. For example, day 2460000 at 08:30 gives 2460000*1440 + 510 =
        // 3542400510.
        return local.createdDay.toJulianDay() * (24 * 60) + local.createdTime.hour() * 60 +
               local.createdTime.minute();
    default:
        return std::nullopt;
    }
}

} // namespace

// Cells in one column that share a deciding value share a width, so only the first is measured.
// The widths stored in `known` last across calls, so they hold only for this policy's measure
// function.
ColumnWidthPolicy::Widths ColumnWidthPolicy::rowWidths(const Account &account, const AccountLocalTimes &local,
                                                       Known &known) const {
    Widths widths{};
    for (int column = 0; column < kAccountColumnCount; ++column) {
        const std::optional<qint64> value = cellValue(account, local, column);
        // Columns with no deciding value, such as name or e-mail, are measured every time.
        if (!value) {
            widths[column] = cellWidth(account, local, column);
            continue;
        }
        std::unordered_map<qint64, qreal> &byValue = known.widths[std::size_t(column)];
        const auto found = byValue.find(*value);
        if (found != byValue.end()) {
            widths[column] = found->second;
            continue;
        }
        widths[column] = cellWidth(account, local, column);
        byValue.emplace(*value, widths[column]);
    }
    return widths;
}

qreal ColumnWidthPolicy::cellWidth(const Account &account, const AccountLocalTimes &local, int column) const {
    switch (column) {
    case kAccountStatusColumn:
    case kAccountActionsColumn:
        return 0; // fixed parts, in headerWidths()
    case kAccountScopesColumn:
        return scopeChipsWidth(account);
    case kAccountCreatedColumn:
        // The created cell shows the date over the time, so the wider of the two lines counts.
        return std::max(m_measure(local.createdDay.toString(kDayFormat), AccountTextStyle::BodyStrong),
                        m_measure(local.createdTime.toString(kTimeFormat), AccountTextStyle::Small));
    case kAccountOnboardColumn:
        return m_measure(local.onboardDay ? local.onboardDay->toString(kDayFormat) : QStringLiteral("—"),
                         AccountTextStyle::Body);
    default:
        return m_measure(accountCellText(account, column), AccountTextStyle::Body);
    }
}

QList<qreal> ColumnWidthPolicy::combine(const Widths &header, const QList<Widths> &rows) {
    // Starts from the header widths, so no column comes out narrower than its header.
    Widths widest = header;
    for (const Widths &row : rows) {
        for (int column = 0; column < kAccountColumnCount; ++column)
            widest[column] = std::max(widest[column], row[column]);
    }
    return QList<qreal>(widest.begin(), widest.end());
}

// Measures every filtered account on each call, with no reuse of widths across rows.
QList<qreal> ColumnWidthPolicy::naturalWidths(const QList<Account> &filtered) const {
    QList<Widths> rows;
    rows.reserve(filtered.size());
    for (const Account &account : filtered)
        rows.append(rowWidths(account));
    return combine(headerWidths(), rows);
}

ColumnLayout ColumnWidthPolicy::layout(const QList<Account> &filtered, qreal cardWidth) const {
    // fitColumns turns these natural widths into a layout for the given card width.
    return fitColumns(naturalWidths(filtered), cardWidth, m_spacing);
}

} // namespace quorvel::app::admin
