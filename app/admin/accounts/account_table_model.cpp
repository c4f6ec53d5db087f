#include "app/admin/accounts/account_table_model.h"

#include "app/admin/accounts/account_table.h"
#include "app/admin/common/admin_table.h"
#include "toolkit/theme/icons.h"

#include <QColor>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

AccountTableModel::AccountTableModel(QObject *parent)
    : QAbstractTableModel(parent) {}

void AccountTableModel::setAccounts(QList<Account> accounts) {
    beginResetModel();
    m_accounts = std::move(accounts);
    endResetModel();
}

int AccountTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_accounts.size());
}

int AccountTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kAccountColumnCount;
}

QVariant AccountTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kAccountColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return accountColumnHeader(section);
    case roles::Sortable:
        return accountColumnSortable(section);
    case Qt::TextAlignmentRole:
        if (section == kAccountBaeColumn || section == kAccountHolidayDaysColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant AccountTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_accounts.size())
        return {};
    const Account &account = m_accounts.at(index.row());
    const int column = index.column();
    switch (column) {
    case kAccountStatusColumn:
        switch (role) {
        case roles::CellKind:
            return int(CellKind::Status);
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return verificationText(account.verified);
        case roles::Glyph:
            return uint(account.verified ? glyphs::verifiedUser : glyphs::errorOutline);
        case roles::Accent:
            return account.verified ? QVariant(QColor::fromRgba(kVerifiedGreen)) : QVariant();
        default:
            return {};
        }
    case kAccountScopesColumn: {
        if (role == roles::CellKind)
            return int(CellKind::Chips);
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != roles::Chips &&
            role != roles::MoreChip && role != roles::MoreChipTooltip)
            return {};
        const AccountScopeChips chips = accountScopeChips(account);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return chips.empty() ? QStringLiteral("—") : accountScopeText(account);
        case roles::Chips:
            return chips.shown;
        case roles::MoreChip:
            return chips.moreText;
        default:
            return chips.moreTooltip;
        }
    }
    case kAccountCreatedColumn:
        switch (role) {
        case roles::CellKind:
            return int(CellKind::TwoLine);
        case Qt::DisplayRole:
            return accountCreatedDateText(account);
        case roles::SecondLine:
            return accountCreatedTimeText(account);
        case Qt::AccessibleTextRole:
            return QString(accountCreatedDateText(account) + u' ' + accountCreatedTimeText(account));
        default:
            return {};
        }
    case kAccountActionsColumn:
        return iconButtonCellData(role, {{glyphs::info, QStringLiteral("Details")},
                                         {glyphs::edit, QStringLiteral("Account bearbeiten")}});
    default:
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return accountCellText(account, column);
        case Qt::TextAlignmentRole:
            if (column == kAccountBaeColumn || column == kAccountHolidayDaysColumn)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
        }
    }
}

} // namespace quorvel::app::admin
