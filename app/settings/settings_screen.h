#pragma once

#include "app/core/records/company.h"
#include "app/settings/company_feature_switch_card.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel::toolkit {
class Card;
class FlowLayout;
class Spinner;
} // namespace quorvel::toolkit

namespace quorvel::app {

class ApiService;
class SettingsSwitch;

// The settings: the signed-in account, the company with its feature
// switches and sub-company link, the layout switch, the API base URL and the
// sign-out. It has no app bar of its own. It follows the current account,
// the base URL and the desktop flag as they change.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    // Starts loadCompanyData without waiting.
    explicit SettingsScreen(ApiService &api, QWidget *parent = nullptr);
    // With company data given instead of loaded (the gallery's pictures).
    static SettingsScreen *withCompanyData(ApiService &api, std::optional<Company> company,
                                           QList<Company> subCompanies, QWidget *parent = nullptr);

    const std::optional<Company> &company() const { return m_company; }
    const QList<Company> &subCompanies() const { return m_subCompanies; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &errorText() const { return m_errorText; }

    QCoro::Task<> loadCompanyData();
    // Saves the company's switches with `which` set to `value` and the other
    // two as loaded; nothing without a loaded company.
    QCoro::Task<> saveCompanySwitches(CompanySwitch which, bool value);
    QCoro::Task<> approveSubCompanyJoin();
    // Asks for a company id in a dialog and sends it trimmed (also when empty).
    QCoro::Task<> requestSubCompany();
    // Stores the choice and replaces the whole stack with the other shell.
    QCoro::Task<> switchDesktopMode(bool desktop);
    QCoro::Task<> copyApiBaseUrl();
    QCoro::Task<> confirmLogout();

    // Sets the service's desktop flag, then writes `prefer_desktop_mode`.
    static QCoro::Task<> savePreferDesktopMode(ApiService &api, bool desktop);

    // Brings the widgets in line with the state and the service's values.
    void render();

private:
    struct NoLoad {};
    SettingsScreen(ApiService &api, NoLoad, QWidget *parent);
    void build();
    void renderAccount();
    void renderCompany();
    void renderSubCompanyCard();
    void showMessage(const QString &text);

    ApiService &m_api;

    // State.
    std::optional<Company> m_company;
    QList<Company> m_subCompanies;
    bool m_loading = false;
    std::optional<QString> m_errorText;

    // Widgets.
    toolkit::Card *m_accountCard = nullptr;
    class InitialsAvatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_email = nullptr;
    QWidget *m_verifiedMark = nullptr;
    QList<QLabel *> m_rowValues;
    QWidget *m_chips = nullptr;
    toolkit::FlowLayout *m_chipLayout = nullptr;
    QLabel *m_noScopes = nullptr;

    QWidget *m_companySection = nullptr;
    toolkit::Spinner *m_companySpinner = nullptr;
    toolkit::Card *m_companyErrorCard = nullptr;
    QLabel *m_companyError = nullptr;
    toolkit::Card *m_companyCard = nullptr;
    QLabel *m_companyName = nullptr;
    QLabel *m_companyType = nullptr;
    QLabel *m_companyId = nullptr;
    QLabel *m_subStatus = nullptr;
    QLabel *m_subFrom = nullptr;
    CompanyFeatureSwitchCard *m_switchCard = nullptr;
    toolkit::Card *m_subCard = nullptr;
    QWidget *m_subList = nullptr;
    QVBoxLayout *m_subListLayout = nullptr;
    QLabel *m_noSubCompanies = nullptr;
    QPushButton *m_requestButton = nullptr;
    QPushButton *m_approveButton = nullptr;
    QLabel *m_noOpenRequest = nullptr;

    QWidget *m_layoutRow = nullptr;
    SettingsSwitch *m_layoutSwitch = nullptr;
    QLabel *m_apiUrl = nullptr;
};

} // namespace quorvel::app
