#pragma once

#include "app/admin/accounts/account_services.h"
#include "app/admin/accounts/account_table.h"
#include "app/admin/common/admin_column_model.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/admin_table_page.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::toolkit {
class Chip;
} // namespace quorvel::toolkit

namespace quorvel::app::admin {

class AccountAdminState;
struct AccountIndex;

// The table's rows: positions into the state's loaded accounts.
using AccountModel = AdminRecordModel<Account>;

// What the cells are measured with: the fonts, the spacing and the icon
// buttons' width of the theme, taken on the UI thread.
struct AccountMeasureSetup {
    TableFonts fonts;
    qreal margin = 0;
    qreal columnSpacing = 0;
    qreal iconButtonMinWidth = 0;
    static AccountMeasureSetup current();
    friend bool operator==(const AccountMeasureSetup &, const AccountMeasureSetup &) = default;
};
// Measures every account's cells of the index into its cellWidths; runs off
// the UI thread, each distinct text once per style.
void measureAccountCells(AccountIndex &index, const AccountMeasureSetup &setup);

// "Account Verwaltung": every account of the backend in a sortable table
// under the summary cards and the filters; from there accounts are created,
// edited, shown in the details panel and given a status. All that is shown
// is derived from the page's state on each redraw.
class AccountAdminScreen : public AdminTablePage {
    Q_OBJECT
public:
    explicit AccountAdminScreen(ApiService &api, QWidget *parent = nullptr);
    explicit AccountAdminScreen(AccountServices services, QWidget *parent = nullptr);

    AccountAdminState *state() const { return m_state; }
    AccountModel *model() const { return m_model; }

    QCoro::Task<> loadAccounts();
    // The dialog for the account or a new one; reloads after a save.
    QCoro::Task<> editAccount(std::optional<Account> account);
    QCoro::Task<> showAccountDetails(Account account);
    QCoro::Task<> changeAccountStatus(Account account);

private:
    void render();
    void renderChips();
    // The widest measured cells of the shown accounts (measured once per
    // load or theme change), so a keystroke only takes maxima.
    QList<qreal> naturalWidths(const QList<qsizetype> &shown);

    AccountServices m_services;
    AccountAdminState *m_state = nullptr;
    AccountModel *m_model = nullptr;
    toolkit::Chip *m_verifiedChip = nullptr;
    toolkit::Chip *m_unverifiedChip = nullptr;
    quint64 m_chipsGeneration = ~quint64(0);
    QStringList m_yearChipValues;
    QList<UserScope> m_scopeChipsOfLoad;
    QList<UserScope> m_scopeChipValues;
    QList<toolkit::Chip *> m_scopeChips;

    // The header's widths and the fallback for cells the index lacks.
    std::optional<ColumnWidthPolicy> m_policy;
    AccountMeasureSetup m_measureSetup;
};

} // namespace quorvel::app::admin
