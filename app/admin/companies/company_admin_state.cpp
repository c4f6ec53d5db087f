/*
 * Keeps the company page's loaded list and search text, and turns the service calls for fetching
 * and creating into state changes. Loads run through the ListLoadSequence, whose loading and
 * failure signals are forwarded as changed() and message(). A successful create is followed by
 * another full load, so the list shown is the one the backend sends.
 */
#include "app/admin/companies/company_admin_state.h"

#include "app/admin/common/admin_log.h"
#include "app/core/model/errors.h"

#include <QPointer>

#include <utility>

namespace quorvel::app::admin {

CompanyAdminState::CompanyAdminState(CompanyServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_load(QStringLiteral("Fehler beim Laden: "), this) {
    // Forwarding loadingChanged as changed() lets every redraw pick up isLoading() at the start
    // and at the end of each load.
    connect(&m_load, &ListLoadSequence::loadingChanged, this, &CompanyAdminState::changed);
    connect(&m_load, &ListLoadSequence::failed, this, &CompanyAdminState::message);
}

QCoro::Task<> CompanyAdminState::loadCompanies() {
    // The lambda runs only when the sequence delivers a result, and it replaces the whole list, so
    // the backend's order is kept.
    return m_load.load<Company>(m_services.fetchCompanies, [this](QList<Company> companies) {
        m_companies = std::move(companies);
        Q_EMIT changed();
    });
}

QCoro::Task<> CompanyAdminState::createCompany(QString typedName) {
    const std::optional<QString> name = companyNameToCreate(typedName);
    if (!name)
        co_return;
    // The guard lets the coroutine check, after its await, whether this object was destroyed in
    // the meantime.
    const QPointer<CompanyAdminState> self(this);
    // The callable is copied: the call outlives a closed page.
    const auto create = m_services.createCompany;
    try {
        QCoro::Task<Company> creating = create(*name);
        co_await std::move(creating);
    } catch (const std::exception &error) {
        const QString text = u"Fehler beim Anlegen: " + errorText(error);
        qCWarning(lcAdmin).noquote() << text;
        if (self)
            Q_EMIT self->message(text);
        co_return;
    }
    // A page closed during the create stops here, so no reload runs on a destroyed object.
    if (!self)
        co_return;
    QCoro::Task<> reload = loadCompanies();
    co_await std::move(reload);
}

bool CompanyAdminState::isPermitted() const {
    // Without a signedInAccount callable the page is treated as signed out, and therefore as not
    // permitted.
    return companyPagePermitted(m_services.signedInAccount ? m_services.signedInAccount()
                                                           : std::optional<Account>());
}

void CompanyAdminState::setSearch(const QString &search) {
    if (search == m_search)
        return;
    m_search = search;
    Q_EMIT changed();
}

} // namespace quorvel::app::admin
