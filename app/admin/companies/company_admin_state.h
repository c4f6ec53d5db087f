#pragma once

#include "app/admin/common/list_load.h"
#include "app/admin/companies/company_rules.h"
#include "app/admin/companies/company_services.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::app::admin {

// The state of the company page, Widgets-free: the companies in the order
// the backend sent them, the search and the loading flag. The permission,
// the counters and the tiles are derived on each redraw. Every change emits
// changed().
class CompanyAdminState : public QObject {
    Q_OBJECT
public:
    explicit CompanyAdminState(CompanyServices services, QObject *parent = nullptr);

    // Also the refresh action and the reload after a created company.
    QCoro::Task<> loadCompanies();
    // Creates a company with the typed name trimmed, then reloads; a blank
    // name does nothing. A failure emits message("Fehler beim Anlegen: ...")
    // and reloads nothing.
    QCoro::Task<> createCompany(QString typedName);

    const QList<Company> &companies() const { return m_companies; }
    bool isLoading() const { return m_load.isLoading(); }
    bool isPermitted() const;
    const QString &search() const { return m_search; }
    void setSearch(const QString &search);

    QList<Company> filtered() const { return filteredCompanies(m_companies, m_search); }
    CompanyCounters counters() const { return companyCounters(m_companies); }

Q_SIGNALS:
    void changed();
    // A snack bar's text: a failed load or a failed create.
    void message(const QString &text);

private:
    CompanyServices m_services;
    ListLoadSequence m_load;
    QList<Company> m_companies;
    QString m_search;
};

} // namespace quorvel::app::admin
