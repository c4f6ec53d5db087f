#pragma once

#include "app/admin/common/admin_list_page.h"
#include "app/admin/companies/company_services.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;

namespace quorvel::toolkit {
class BreakpointWatcher;
}

namespace quorvel::app::admin {

class CompanyAdminState;
class CompanyListModel;
class CompanyTileDelegate;

// One counter of the company page: a pill with a dot, the label and the value.
class CompanyStatChip : public QWidget {
    Q_OBJECT
public:
    explicit CompanyStatChip(const QString &label, QWidget *parent = nullptr);

    void setValue(qint64 value);
    QString label() const { return m_label; }
    QString value() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_value;
};

// "Firmenverwaltung": every company of the backend as a tile, with counters
// over all of them, a search over name and id, and the creation of a company
// by name. Only super administrators see it; the list loads all the same.
class CompanyAdminScreen : public AdminListPage {
    Q_OBJECT
public:
    explicit CompanyAdminScreen(ApiService &api, QWidget *parent = nullptr);
    explicit CompanyAdminScreen(CompanyServices services, QWidget *parent = nullptr);

    CompanyAdminState *state() const { return m_state; }
    CompanyListModel *model() const { return m_model; }
    QListView *tiles() const { return m_tiles; }
    QLabel *deniedLabel() const { return m_denied; }
    QLabel *countLabel() const { return m_count; }
    QLineEdit *searchField() const { return m_search; }
    QAction *clearSearchAction() const { return m_clearSearch; }
    QList<CompanyStatChip *> statChips() const { return m_chips; }
    QWidget *emptyState() const { return m_empty; }
    QPushButton *createButton() const { return m_create; }
    int gridColumns() const { return m_columns; }

    QCoro::Task<> loadCompanies();
    // Asks for a name in "Firma anlegen" and creates the company.
    QCoro::Task<> createCompanyFlow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildEmptyState();
    void render();
    void arrange();
    void layoutTiles();

    CompanyServices m_services;
    CompanyAdminState *m_state = nullptr;
    CompanyListModel *m_model = nullptr;
    CompanyTileDelegate *m_delegate = nullptr;
    QLabel *m_denied = nullptr;
    QWidget *m_main = nullptr;
    QVBoxLayout *m_column = nullptr;
    QSpacerItem *m_gapHeader = nullptr;
    QSpacerItem *m_gapStats = nullptr;
    QSpacerItem *m_gapSearch = nullptr;
    QBoxLayout *m_headerRow = nullptr;
    QVBoxLayout *m_headerColumn = nullptr;
    QWidget *m_iconTile = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_create = nullptr;
    QList<CompanyStatChip *> m_chips;
    QLineEdit *m_search = nullptr;
    QAction *m_clearSearch = nullptr;
    QStackedWidget *m_tileStack = nullptr;
    QListView *m_tiles = nullptr;
    QWidget *m_empty = nullptr;
    toolkit::BreakpointWatcher *m_window = nullptr;
    int m_columns = 2;
};

} // namespace quorvel::app::admin
