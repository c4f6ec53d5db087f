#pragma once

#include "app/core/cache/cached_resource.h"
#include "app/employee/payslips/employee_payslip.h"

#include <QList>
#include <QObject>

#include <optional>

namespace quorvel::app {

class ApiService;

// What the payslip screen shows.
struct PayslipData {
    bool loading = true;
    QList<EmployeePayslip> allPayslips;   // newest first
    QList<EmployeePayslip> shownPayslips; // all, or those of the selected year
    std::optional<QString> selectedYear;  // "yyyy"
};

// The signed-in employee's payslips: the copy in payslip_cache first, then
// the backend's list (newest first, empty ids dropped), and the year filter.
// Every change emits changed(). Widgets-free.
class PayslipState : public QObject {
    Q_OBJECT
public:
    // Over `api` and payslip_cache.
    explicit PayslipState(ApiService &api, QObject *parent = nullptr);
    // Over another source (its values are the payslips as shown).
    explicit PayslipState(CachedSource<QList<EmployeePayslip>> source, QObject *parent = nullptr);
    // Shows `data` and never loads (the gallery's pictures).
    static PayslipState *fixed(PayslipData data, QObject *parent = nullptr);

    const PayslipData &data() const { return m_data; }

    // Shows the copy, then starts loadPayslips(); a copy that cannot be read
    // ends it there (logged), leaving the load to the refresh button and the pull.
    QCoro::Task<> initPayslips();
    QCoro::Task<> loadPayslips();
    // Sets the filter to `year`, or clears it when it is the selected one.
    void selectPayslipYear(const QString &year);
    // Nothing that arrives later applies.
    void close();

Q_SIGNALS:
    void changed();
    // A failed load with nothing to show.
    void loadFailed(const QString &message);

private:
    struct Fixed {};
    PayslipState(Fixed, QObject *parent);
    void show(const QList<EmployeePayslip> &payslips);

    PayslipData m_data;
    bool m_fixed = false;
    CachedResource<QList<EmployeePayslip>> m_payslips;
};

} // namespace quorvel::app
