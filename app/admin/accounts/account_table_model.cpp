/*
 * Answers, for one account and column, what the table kit asks of a cell in a given role. The
 * status, scopes, created and actions columns each report their own cell kind and parts. Every
 * other column gives only its display text, plus a right alignment for two numeric columns. Each
 * answer is derived from the account on the call; nothing is kept between calls.
 */
#include "app/admin/accounts/account_table_model.h"

#include "app/admin/accounts/account_table.h"
#include "app/admin/common/admin_table.h"
#include "toolkit/theme/icons.h"

#include <QColor>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

QVariant accountCellData(const Account &account, int column, int role) {
    switch (column) {
    case kAccountStatusColumn:
        switch (role) {
        case roles::CellKind:
            return int(CellKind::Status);
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return verificationText(account.verified);
        case roles::Glyph:
            // The glyph travels as an unsigned code point in the QVariant.
            return uint(account.verified ? glyphs::verifiedUser : glyphs::errorOutline);
        case roles::Accent:
            // An unverified account returns no accent, so the status cell keeps the view's default
            // colour.
            return account.verified ? QVariant(QColor::fromRgba(kVerifiedGreen)) : QVariant();
        default:
            return {};
        }
    case kAccountScopesColumn: {
        if (role == roles::CellKind)
            return int(CellKind::Chips);
        // Roles that no scope-cell part uses return here, before accountScopeChips runs, so the
        // chip list is built only when a chip, text or tooltip role asks for it.
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != roles::Chips &&
            role != roles::MoreChip && role != roles::MoreChipTooltip)
            return {};
        const AccountScopeChips chips = accountScopeChips(account);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // An account without scopes reads "—" both on screen and to assistive technology,
            // matching the chips' empty state.
            return chips.empty() ? QStringLiteral("—") : accountScopeText(account);
        case roles::Chips:
            return chips.shown;
        case roles::MoreChip:
            return chips.moreText;
        default:
            // The guard above lets only MoreChipTooltip reach this default.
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
            // Screen readers get both lines in one string, date then time, separated by a space.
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
            // Only the BAE and holiday-days columns are right-aligned; working days and the other
            // text columns keep the default alignment.
            if (column == kAccountBaeColumn || column == kAccountHolidayDaysColumn)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
        }
    }
}

} // namespace quorvel::app::admin
