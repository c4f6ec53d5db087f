/*
 * Builds a card with three labelled switches for a company's provision, ranking and payslip flags.
 * The switches always show the company last passed to setCompany. A click is undone at once and
 * reported, with the requested value, only through the OnChange callback. The switch therefore
 * moves only once the caller stores the change and calls setCompany again. Both paths set the
 * check state under a QSignalBlocker, so setting it in code never re-enters the toggle handler.
 */
#include "app/settings/company_feature_switch_card.h"

#include "app/settings/settings_switch.h"
#include "toolkit/widgets/text_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

struct SwitchText {
    CompanySwitch which;
    const char *name; // object name
    QString title;
    QString line;
};

QFrame *thinDivider(QWidget *parent) {
    auto *line = new QFrame(parent);
    // The divider is marked only by a dynamic property that styling can select on.
    line->setProperty("qvDivider", true);
    return line;
}

} // namespace

// Maps each switch to its company field. The trailing false covers values outside the three
// enumerators.
bool companySwitchValue(const Company &company, CompanySwitch which) {
    switch (which) {
    case CompanySwitch::Provision:
        return company.provision;
    case CompanySwitch::Ranking:
        return company.ranking;
    case CompanySwitch::Payslip:
        return company.payslip;
    }
    return false;
}

CompanyFeatureSwitchCard::CompanyFeatureSwitchCard(OnChange onChange, QWidget *parent)
    : toolkit::Card(parent)
    , m_onChange(std::move(onChange)) {
    setObjectName(QStringLiteral("companyFeatureSwitchCard"));
    // The array's order is the order of the rows on the card.
    const std::array<SwitchText, 3> rows{{
        {CompanySwitch::Provision, "companySwitchProvision", QStringLiteral("Provisionen aktiv"),
         QStringLiteral("Provisionen im Dashboard anzeigen")},
        {CompanySwitch::Ranking, "companySwitchRanking", QStringLiteral("Ranking aktiv"),
         QStringLiteral("Leaderboard & Ranglisten aktivieren")},
        {CompanySwitch::Payslip, "companySwitchPayslip", QStringLiteral("Payslip aktiv"),
         QStringLiteral("Lohnabrechnungen freigeben")},
    }};
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 12, 4);
    column->setSpacing(0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SwitchText &text = rows[i];
        // Dividers go only between rows, never above the first one.
        if (i > 0)
            column->addWidget(thinDivider(this));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 10, 0, 10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *title = toolkit::makeLabel(text.title, toolkit::TextRole::TitleSmall, this);
        QLabel *line = toolkit::makeLabel(text.line, toolkit::TextRole::BodySmall, this);
        line->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(line);
        row->addLayout(texts, 1);
        auto *toggle = new SettingsSwitch(text.title, this);
        toggle->setObjectName(QString::fromLatin1(text.name));
        toggle->setAccessibleDescription(text.line);
        // The buddy ties the title label to its switch.
        title->setBuddy(toggle);
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        column->addLayout(row);
        // Stored at the enum's index, which is how both the toggle handler and setCompany find the
        // switch for a CompanySwitch.
        m_switches[std::size_t(text.which)] = toggle;
        const CompanySwitch which = text.which;
        connect(toggle, &QAbstractButton::toggled, this, [this, which](bool value) {
            // Back to the stored value at once: the switch follows the saved company only.
            const QSignalBlocker block(m_switches[std::size_t(which)]);
            // Example: with company.ranking false, a click emits toggled(true). The switch is set
            // back to false with its signals blocked, and then onChange(Ranking, true) is called.
            m_switches[std::size_t(which)]->setChecked(companySwitchValue(m_company, which));
            if (m_onChange)
                m_onChange(which, value);
        });
    }
}

void CompanyFeatureSwitchCard::setCompany(const Company &company) {
    m_company = company;
    for (CompanySwitch which : {CompanySwitch::Provision, CompanySwitch::Ranking, CompanySwitch::Payslip}) {
        SettingsSwitch *toggle = m_switches[std::size_t(which)];
        // Blocked so that loading a company never reports its own values back through OnChange.
        const QSignalBlocker block(toggle);
        toggle->setChecked(companySwitchValue(company, which));
    }
}

} // namespace quorvel::app
