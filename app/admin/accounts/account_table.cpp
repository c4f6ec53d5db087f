#include "app/admin/accounts/account_table.h"

#include "app/admin/common/admin_rules.h"
#include "app/core/vocabulary/account_text.h"

#include <algorithm>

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
    return column >= 0 && column < kAccountActionsColumn;
}

QString optionalDateText(const std::optional<QDateTime> &date) {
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

QString accountCreatedDateText(const Account &account) {
    return account.created.date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString accountCreatedTimeText(const Account &account) {
    return account.created.time().toString(QStringLiteral("HH:mm"));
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
        return optionalDateText(account.onboard);
    case kAccountCreatedColumn:
        return accountCreatedDateText(account);
    default:
        return {};
    }
}

AccountScopeChips accountScopeChips(const Account &account) {
    const QStringList labels = accountScopeLabels(account);
    AccountScopeChips chips;
    chips.shown = labels.mid(0, 2);
    if (labels.size() > 2) {
        const QStringList rest = labels.mid(2);
        chips.moreText = QStringLiteral("+") + QString::number(rest.size());
        chips.moreTooltip = rest.join(QStringLiteral(", "));
    }
    return chips;
}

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
        return compareIntegers(a.onboard ? a.onboard->toMSecsSinceEpoch() : 0,
                               b.onboard ? b.onboard->toMSecsSinceEpoch() : 0);
    default:
        return compareInstants(a.created, b.created);
    }
}

int compareAccounts(const Account &a, const Account &b, int column, bool ascending) {
    return directed(compareAccountsNatural(a, b, column), ascending);
}

void sortAccounts(QList<Account> &accounts, int column, bool ascending) {
    std::sort(accounts.begin(), accounts.end(), [column, ascending](const Account &a, const Account &b) {
        return compareAccounts(a, b, column, ascending) < 0;
    });
}

bool accountMatchesSearch(const Account &account, const QString &query) {
    return anyTextMatches({accountFullName(account), account.email, accountScopeText(account),
                           QString::number(account.bae), weekdayMaskText(account.workingDays)},
                          query);
}

QList<Account> filteredAccounts(const QList<Account> &accounts, const AccountFilters &filters) {
    const std::optional<QString> query = searchQuery(filters.search);
    const bool verifiedFilter = filters.verifiedOnly != filters.unverifiedOnly;
    QList<Account> kept;
    for (const Account &account : accounts) {
        if (!yearMatches(filters.selectedYear, {account.created.date()}))
            continue;
        if (verifiedFilter && account.verified != filters.verifiedOnly)
            continue;
        if (!filters.selectedScopes.isEmpty() &&
            std::none_of(filters.selectedScopes.begin(), filters.selectedScopes.end(),
                         [&account](UserScope scope) { return account.scopes.contains(scope); }))
            continue;
        if (query && !accountMatchesSearch(account, *query))
            continue;
        kept.append(account);
    }
    return kept;
}

QStringList accountYearChips(const QList<Account> &accounts) {
    QList<QDate> dates;
    dates.reserve(accounts.size());
    for (const Account &account : accounts)
        dates.append(account.created.date());
    return yearChipValues(dates);
}

QList<UserScope> accountScopeChipValues(const QList<Account> &accounts) {
    QList<UserScope> scopes;
    for (const Account &account : accounts) {
        for (const UserScope scope : account.scopes) {
            if (!scopes.contains(scope))
                scopes.append(scope);
        }
    }
    std::sort(scopes.begin(), scopes.end(),
              [](UserScope a, UserScope b) { return compareTexts(scopeLabel(a), scopeLabel(b)) < 0; });
    return scopes;
}

AccountSummary accountSummary(const QList<Account> &filtered) {
    AccountSummary summary;
    summary.accounts = filtered.size();
    for (const Account &account : filtered) {
        if (account.verified)
            ++summary.verified;
        summary.baeSum += account.bae;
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

qreal ColumnWidthPolicy::scopeChipsWidth(const Account &account) const {
    const AccountScopeChips chips = accountScopeChips(account);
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

QList<qreal> ColumnWidthPolicy::naturalWidths(const QList<Account> &filtered) const {
    QList<qreal> widths;
    widths.reserve(kAccountColumnCount);
    for (int column = 0; column < kAccountColumnCount; ++column) {
        qreal width = m_measure(accountColumnHeader(column), AccountTextStyle::Header);
        switch (column) {
        case kAccountStatusColumn:
            width =
                std::max(width, std::max(m_measure(verificationText(true), AccountTextStyle::SmallStrong),
                                         m_measure(verificationText(false), AccountTextStyle::SmallStrong)) +
                                    kStatusExtra);
            break;
        case kAccountScopesColumn:
            for (const Account &account : filtered)
                width = std::max(width, scopeChipsWidth(account));
            break;
        case kAccountCreatedColumn:
            for (const Account &account : filtered) {
                width =
                    std::max({width, m_measure(accountCreatedDateText(account), AccountTextStyle::BodyStrong),
                              m_measure(accountCreatedTimeText(account), AccountTextStyle::Small)});
            }
            break;
        case kAccountActionsColumn:
            width = std::max(width, 2 * m_iconButtonMinWidth);
            break;
        default:
            for (const Account &account : filtered)
                width = std::max(width, m_measure(accountCellText(account, column), AccountTextStyle::Body));
            break;
        }
        widths.append(width);
    }
    return widths;
}

ColumnLayout ColumnWidthPolicy::layout(const QList<Account> &filtered, qreal cardWidth) const {
    return fitColumns(naturalWidths(filtered), cardWidth, m_spacing);
}

} // namespace quorvel::app::admin
