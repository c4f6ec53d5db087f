/*
 * Builds the account admin page on the shared table page. A state object loads and indexes the
 * accounts, and a record model shows positions into them. Filter chips, header sorting and row
 * buttons feed back into that state, and each state change re-runs render(), which derives the
 * summary cards, chips, sort marks and column widths from the filtered positions. Cell widths are
 * measured off the UI thread by an index pass, which is installed before the first load and again
 * when the theme's fonts or spacing change. The edit, details and status flows run as coroutines
 * that check a QPointer after each await, since the page may be gone by then.
 */
#include "app/admin/accounts/account_admin_screen.h"

#include "app/admin/accounts/account_admin_state.h"
#include "app/admin/accounts/account_details_panel.h"
#include "app/admin/accounts/account_edit_dialog.h"
#include "app/admin/accounts/account_index.h"
#include "app/admin/accounts/account_status_dialog.h"
#include "app/admin/accounts/account_status_rules.h"
#include "app/admin/accounts/account_table_model.h"
#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_layout.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/parallel_slices.h"
#include "app/admin/common/stats_header.h"
#include "app/core/model/errors.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/chip.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QThread>

#include <array>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

// How long, in milliseconds, the snack bar after a status change stays up.
constexpr int kStatusMessageMs = 4000;

// Maps the account page's text styles onto the shared table's; the final return covers a value
// outside the listed cases.
TableText tableTextOf(AccountTextStyle style) {
    switch (style) {
    case AccountTextStyle::Header:
        return TableText::Header;
    case AccountTextStyle::Body:
        return TableText::Body;
    case AccountTextStyle::BodyStrong:
        return TableText::BodyStrong;
    case AccountTextStyle::Small:
        return TableText::Small;
    case AccountTextStyle::SmallStrong:
        return TableText::SmallStrong;
    }
    return TableText::Body;
}

// The theme's data table margin and column spacing, as qreal for the width policy.
TableSpacing themeSpacing() {
    const toolkit::DataTableStyle &d = toolkit::currentTheme().dataTable;
    return {qreal(d.horizontalMargin), qreal(d.columnSpacing)};
}

// Width floor for icon button columns: a theme size of 40 gives 48, 56 gives 56, and 0 or less
// gives 48.
qreal iconButtonMinWidth() {
    const int size = toolkit::currentTheme().iconButton.size;
    return size > 0 ? std::max(size, 48) : 48;
}

// Four cards, in the order the four stats columns set in the constructor show them; the counts
// come from the summary of the filtered accounts.
QList<StatsCardSpec> summaryCards(const AccountSummary &s) {
    return {
        {glyphs::people, QStringLiteral("Accounts"), QString::number(s.accounts), QColor(0x19, 0x76, 0xD2),
         QColor(0x64, 0xB5, 0xF6)},
        {glyphs::verifiedUser, QStringLiteral("Verifiziert"), QString::number(s.verified),
         QColor(0x2E, 0x7D, 0x32), QColor(0x81, 0xC7, 0x84)},
        {glyphs::errorOutline, QStringLiteral("Unverifiziert"), QString::number(s.unverified),
         QColor(0xF5, 0x7C, 0x00), QColor(0xFF, 0xB7, 0x4D)},
        {glyphs::work, QStringLiteral("BAE"), QString::number(s.baeSum), QColor(0x15, 0x65, 0xC0),
         QColor(0x90, 0xCA, 0xF9)},
    };
}

// Easing from two control points; the curve ends at (1, 1), matching the start QEasingCurve
// assumes at (0, 0).
QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// Prefers the root navigator over the nearest one; may still return null, which the caller checks.
toolkit::Navigator *topNavigator(const QWidget *context) {
    toolkit::Navigator *root = toolkit::Navigator::root();
    return root ? root : toolkit::Navigator::of(context);
}

} // namespace

// Adapts the API service into the callbacks the page works with.
AccountAdminScreen::AccountAdminScreen(ApiService &api, QWidget *parent)
    : AccountAdminScreen(apiAccountServices(api), parent) {}

AccountAdminScreen::AccountAdminScreen(AccountServices services, QWidget *parent)
    : AdminTablePage(
          {
              .title = QStringLiteral("Account Verwaltung"),
              .contentName = QStringLiteral("accountAdminContent"),
              .cardName = QStringLiteral("accountTableCard"),
              .tableName = QStringLiteral("accountTable"),
              .tableAccessibleName = QStringLiteral("Accounts"),
              .statsColumns = 4,
              .searchHint = QStringLiteral("Suche nach Name, E-Mail, Rolle, BAE oder Arbeitstagen ..."),
          },
          parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("accountAdminScreen"));
    // The state is parented to the page, so it is destroyed with it; loads guard against that on
    // their own.
    m_state = new AccountAdminState(m_services.fetchAccounts, this);
    // Cell data is looked up by position in the state's loaded accounts, so every position the
    // model holds must index that list.
    QList<AdminColumn> columns =
        adminColumns(kAccountColumnCount, accountColumnHeader, accountColumnSortable,
                     [this](qsizetype position, int column, int role) {
                         return accountCellData(m_state->loaded().at(position), column, role);
                     });
    columns[kAccountBaeColumn].trailing = true;
    columns[kAccountHolidayDaysColumn].trailing = true;
    // The model's rows are positions set in render(); it reads records from the loaded list.
    m_model = new AccountModel(m_state->loaded(), std::move(columns), this);
    // Each load's cells are measured with it, off the UI thread.
    m_measureSetup = AccountMeasureSetup::current();
    // Copied by value into the pass, because the pass runs off the UI thread and must not read the
    // page or the theme.
    const AccountMeasureSetup setup = m_measureSetup;
    m_state->setIndexPass([setup](AccountIndex &index) { measureAccountCells(index, setup); });

    table()->setModel(m_model);

    m_verifiedChip = makeFilterChip(QStringLiteral("Verifiziert"), QStringLiteral("verifiedChip"));
    m_unverifiedChip = makeFilterChip(QStringLiteral("Unverifiziert"), QStringLiteral("unverifiedChip"));
    // Chip clicks change the state directly; its change signal then redraws the page.
    connect(m_verifiedChip, &QAbstractButton::clicked, m_state, &AccountAdminState::toggleVerifiedOnly);
    connect(m_unverifiedChip, &QAbstractButton::clicked, m_state, &AccountAdminState::toggleUnverifiedOnly);

    // Every state update is drawn by the same render(), so the page holds no view state that
    // render() does not derive.
    followState(m_state, [this]() { render(); });
    connect(table(), &AdminTableView::buttonPressed, this, [this](int row, int, int button) {
        // Presses for a row outside the model are dropped, for example after filtering shrank it.
        if (row < 0 || row >= m_model->rowCount())
            return;
        // Copied before the coroutine starts, so the account stays valid when the model changes
        // under the dialog.
        const Account account = m_model->recordAt(row);
        if (button == kAccountDetailsButton) {
            // The task is not awaited; the handler returns while the dialog runs.
            QCoro::Task<> details = showAccountDetails(account);
        } else if (button == kAccountEditButton) {
            QCoro::Task<> edit = editAccount(account);
        }
    });

    // No account opens the dialog for a new one.
    setCreateAction(QStringLiteral("Account hinzufügen"), glyphs::personAdd,
                    [this]() { QCoro::Task<> create = editAccount(std::nullopt); });
    setOnRefresh([this]() { QCoro::Task<> load = loadAccounts(); });

    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) {
        // Only the header part is rebuilt here; naturalWidths() rebuilds the policy on the next
        // render with the new fonts.
        m_policy.reset(); // the header is measured again
        // A theme change that leaves fonts, spacing and icon width the same keeps the measured
        // cell widths.
        if (AccountMeasureSetup::current() != m_measureSetup) {
            // The cells were measured in other fonts: again, off the UI thread.
            m_measureSetup = AccountMeasureSetup::current();
            const AccountMeasureSetup setup = m_measureSetup;
            m_state->setIndexPass([setup](AccountIndex &index) { measureAccountCells(index, setup); });
            // Not awaited; if a load applies before it ends, the state drops this result.
            QCoro::Task<> again = m_state->repeatIndexPass();
        }
        // Draws at once with the new header widths and the old cell widths; when the repeated pass
        // ends, its change signal redraws again.
        render();
    });

    // The first render shows the empty page, before any data arrives.
    render();
    // The first load starts with the pass already installed, so its cells are measured with it.
    QCoro::Task<> load = loadAccounts();
}

QCoro::Task<> AccountAdminScreen::loadAccounts() {
    return m_state->loadAccounts();
}

void AccountAdminScreen::render() {
    setLoading(m_state->isLoading());

    // Filtered positions are taken once and shared by the summary, the widths and the model.
    const QList<qsizetype> filtered = m_state->filteredPositions();
    statsHeader()->setCards(summaryCards(accountSummary(m_state->index(), filtered)));
    // The page's counter starts at the largest quint64 while the state's starts at 0, so the first
    // render always copies the chip values.
    if (m_chipsGeneration != m_state->generation()) {
        // Chip values come from all accounts: they change only with a load.
        m_yearChipValues = m_state->yearChips();
        m_scopeChipsOfLoad = m_state->scopeChips();
        m_chipsGeneration = m_state->generation();
    }
    // The year chips with the current selection; the filter panel is handed the same list until
    // the next load.
    filterPanel()->setYears(m_yearChipValues, m_state->filters().selectedYear);
    renderChips();
    table()->header()->setSortState(m_state->sort());
    // Widths are taken from the positions before the model switches to them, then applied.
    const QList<qreal> natural = naturalWidths(filtered);
    m_model->setPositions(filtered);
    fitColumnsTo(natural);
}

// Rebuilds the scope chips only when the load's scope list differs from the one built, or the chip
// count does not match it; otherwise only their selection is updated.
void AccountAdminScreen::renderChips() {
    const QList<UserScope> &scopes = m_scopeChipsOfLoad;
    if (scopes != m_scopeChipValues || m_scopeChips.size() != scopes.size()) {
        m_scopeChipValues = scopes;
        m_scopeChips.clear();
        for (UserScope scope : scopes) {
            toolkit::Chip *chip = makeFilterChip(scopeLabel(scope), QStringLiteral("scopeChip"));
            // The scope is also stored on the chip as an int property.
            chip->setProperty("scope", int(scope));
            connect(chip, &QAbstractButton::clicked, m_state,
                    [this, scope]() { m_state->toggleScope(scope); });
            m_scopeChips.append(chip);
        }
        // The verified and unverified chips always come first, ahead of the scope chips.
        QList<toolkit::Chip *> all{m_verifiedChip, m_unverifiedChip};
        all.append(m_scopeChips);
        filterPanel()->setChips(all);
    }
    const AccountFilters &f = m_state->filters();
    m_verifiedChip->setSelected(f.verifiedOnly);
    m_unverifiedChip->setSelected(f.unverifiedOnly);
    // Index i lines up chips and values because both were filled from the same list in the same
    // order.
    for (qsizetype i = 0; i < m_scopeChips.size(); ++i)
        m_scopeChips.at(i)->setSelected(f.selectedScopes.contains(m_scopeChipValues.at(i)));
}

// Taken on the UI thread: the theme is read here, never in the pass.
AccountMeasureSetup AccountMeasureSetup::current() {
    const TableSpacing spacing = themeSpacing();
    return {TableFonts::current(), spacing.margin, spacing.columnSpacing, admin::iconButtonMinWidth()};
}

void measureAccountCells(AccountIndex &index, const AccountMeasureSetup &setup) {
    // Sized before the slices start, so each slice only writes its own rows and no slice resizes
    // the vector.
    index.cellWidths.assign(std::size_t(index.size()), {});
    // In one slice per thread of the pool, each with metrics of its own: a
    // text that repeats is measured once per slice.
    const qsizetype slice =
        std::max<qsizetype>(2048, index.size() / std::max(1, QThread::idealThreadCount()) + 1);
    forEachSlice(index.size(), slice, [&index, &setup](qsizetype begin, qsizetype end) {
        // Each slice builds its own measuring objects, so the slices share nothing but the index
        // they read.
        const TableTextMeasure measure(setup.fonts);
        std::array<std::optional<TableTextWidths>, 5> known; // by style, made when first asked
        const ColumnWidthPolicy policy(
            [&known, &measure](const QString &text, AccountTextStyle style) {
                std::optional<TableTextWidths> &widths = known.at(std::size_t(tableTextOf(style)));
                if (!widths)
                    widths.emplace(measure, tableTextOf(style));
                return widths->width(text);
            },
            {setup.margin, setup.columnSpacing}, setup.iconButtonMinWidth);
        // Kept across the slice's rows, so a text that repeats in a slice is measured once.
        ColumnWidthPolicy::Known cells;
        for (qsizetype i = begin; i < end; ++i)
            index.cellWidths[std::size_t(i)] =
                policy.rowWidths(index.accounts.at(i), index.local.at(std::size_t(i)), cells);
    });
    // Built after every slice has finished, from all rows; naturalWidths() then reads maxima for
    // the shown positions from it.
    index.widestCells = WidestCells<kAccountColumnCount>(index.cellWidths);
}

// Builds the policy lazily on the UI thread; the theme handler resets it.
QList<qreal> AccountAdminScreen::naturalWidths(const QList<qsizetype> &shown) {
    if (!m_policy) {
        m_policy.emplace(
            [](const QString &text, AccountTextStyle style) {
                return style == AccountTextStyle::Header ? measureHeaderLabel(text)
                                                         : measureTableText(text, tableTextOf(style));
            },
            themeSpacing(), iconButtonMinWidth());
    }
    // The widest per column from the index: nothing is measured or kept per keystroke.
    ColumnWidthPolicy::Widths widest = m_policy->headerWidths();
    const AccountIndex &index = m_state->index();
    // The index counts as measured only when it holds one width entry per account; otherwise every
    // shown row is measured here.
    const bool measured = index.cellWidths.size() == std::size_t(index.size());
    if (measured) {
        // Header widths act as a floor: each column gets the larger of its header and its widest
        // shown cell.
        const ColumnWidthPolicy::Widths rows = index.widestCells.widest(shown, index.cellWidths);
        for (std::size_t column = 0; column < widest.size(); ++column)
            widest[column] = std::max(widest[column], rows[column]);
        return QList<qreal>(widest.begin(), widest.end());
    }
    // Fallback on the UI thread; its cost grows with the number of shown rows on every render.
    for (const qsizetype position : shown) {
        const ColumnWidthPolicy::Widths row = m_policy->rowWidths(index.accounts.at(position));
        for (std::size_t column = 0; column < widest.size(); ++column)
            widest[column] = std::max(widest[column], row[column]);
    }
    return QList<qreal>(widest.begin(), widest.end());
}

QCoro::Task<> AccountAdminScreen::editAccount(std::optional<Account> account) {
    // Guards against the page being destroyed while the dialog is open.
    const QPointer<AccountAdminScreen> self(this);
    QCoro::Task<bool> dialog = AccountEditDialog::open(this, m_services, std::move(account));
    const bool saved = co_await std::move(dialog);
    // Nothing is reloaded when the page is gone or the dialog ended without a save.
    if (!self || !saved)
        co_return;
    // The reload is not awaited; the state applies it when it arrives.
    QCoro::Task<> load = loadAccounts();
}

// Takes the account by value, so the copy outlives the row it came from.
QCoro::Task<> AccountAdminScreen::showAccountDetails(Account account) {
    const QPointer<AccountAdminScreen> self(this);
    toolkit::Navigator *navigator = topNavigator(this);
    // Without a navigator, no panel is shown.
    if (!navigator)
        co_return;
    const std::optional<Account> signedIn =
        m_services.signedInAccount ? m_services.signedInAccount() : std::optional<Account>();
    auto *panel =
        new AccountDetailsPanel(account, accountScopeLabels(account), statusActionOffered(signedIn));
    // The panel slides in from the end edge for 240 ms; it paints its own shape and background.
    toolkit::DialogOptions options;
    options.surface = false;
    options.endEdge = true;
    options.slideMs = 240;
    options.slideIn = cubic(0.215, 0.61, 0.355, 1.0);
    options.slideOut = cubic(0.55, 0.055, 0.675, 0.19);
    options.accessibleName = QStringLiteral("Account Details");
    QCoro::Task<QVariant> shown = navigator->showDialog(panel, options);
    const QVariant choice = co_await std::move(shown);
    if (!self)
        co_return;
    // The panel is gone by now: the next dialog opens over the page.
    if (choice == AccountDetailsPanel::kEditChoice) {
        // Awaited, so this coroutine ends only after the follow-up dialog.
        QCoro::Task<> edit = editAccount(account);
        co_await std::move(edit);
    } else if (choice == AccountDetailsPanel::kStatusChoice) {
        QCoro::Task<> status = changeAccountStatus(account);
        co_await std::move(status);
    }
}

// Takes the account by value; its id is used after the dialog's await.
QCoro::Task<> AccountAdminScreen::changeAccountStatus(Account account) {
    const QPointer<AccountAdminScreen> self(this);
    QCoro::Task<std::optional<QString>> choosing = AccountStatusDialog::open(this);
    const std::optional<QString> status = co_await std::move(choosing);
    // No status means the dialog was dismissed.
    if (!self || !status)
        co_return;
    toolkit::SnackBarOptions options;
    options.durationMs = kStatusMessageMs;
    try {
        // Any std::exception from the request is caught below and shown to the user instead of
        // ending the coroutine.
        QCoro::Task<> saving = m_services.setAccountStatus(account.id, *status);
        co_await std::move(saving);
        // Checked again, since the page may have closed during the request.
        if (self)
            toolkit::showSnackBar(self, QStringLiteral("Status aktualisiert"), options);
    } catch (const std::exception &error) {
        if (self)
            toolkit::showSnackBar(self, u"Fehler beim Status-Update: " % errorText(error), options);
    }
    // The table shows no status: nothing to reload.
}

} // namespace quorvel::app::admin
