#pragma once

#include "app/core/records/company.h"
#include "toolkit/widgets/card.h"

#include <array>
#include <functional>

namespace quorvel::app {

class SettingsSwitch;

// The company's feature switches, in the card's order.
enum class CompanySwitch { Provision, Ranking, Payslip };

// Three switch rows (provision, ranking, payslip), each with title and line.
// The switches always show the company given last; a change is reported and
// not kept, so after a failed save the old value stays.
class CompanyFeatureSwitchCard : public toolkit::Card {
    Q_OBJECT
public:
    using OnChange = std::function<void(CompanySwitch which, bool value)>;

    explicit CompanyFeatureSwitchCard(OnChange onChange, QWidget *parent = nullptr);

    void setCompany(const Company &company);
    SettingsSwitch *switchFor(CompanySwitch which) const { return m_switches[std::size_t(which)]; }

private:
    OnChange m_onChange;
    Company m_company;
    std::array<SettingsSwitch *, 3> m_switches{};
};

// The flag of a company that a switch shows and sets.
bool companySwitchValue(const Company &company, CompanySwitch which);

} // namespace quorvel::app
