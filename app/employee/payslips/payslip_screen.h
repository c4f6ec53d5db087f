#pragma once

#include "app/employee/payslips/employee_payslip.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace quorvel::toolkit {
class ModalOverlay;
class PullToRefreshArea;
} // namespace quorvel::toolkit

namespace quorvel::app {

class ApiService;

// What the payslip screen shows.
struct PayslipScreenState {
    bool loading = true;
    QList<EmployeePayslip> allPayslips;   // newest first
    QList<EmployeePayslip> shownPayslips; // all, or those of the selected year
    std::optional<QString> selectedYear;  // "yyyy"
};

// "Lohnabrechnungen": the signed-in employee's payslips with a year filter
// and the total of the shown net payouts. A tap on a payslip downloads its
// PDF into the temporary directory and opens it with the default application.
// Shows the copy in payslip_cache first, then the backend's list.
class PayslipScreen : public QWidget {
    Q_OBJECT
public:
    explicit PayslipScreen(ApiService &api, QWidget *parent = nullptr); // starts initPayslips
    // Shows `state` as it is and loads nothing (the gallery's pictures).
    static PayslipScreen *withState(ApiService &api, PayslipScreenState state, QWidget *parent = nullptr);

    QCoro::Task<> initPayslips();
    QCoro::Task<> loadPayslips();
    // Sets the filter to `year`, or clears it when it is the selected one.
    void selectPayslipYear(const QString &year);
    QCoro::Task<> openMyPayslipPdf(EmployeePayslip payslip);

    // The progress dialog of a download, "Sicherer Download...", which the
    // user cannot dismiss; null without a navigator.
    toolkit::ModalOverlay *openProgressDialog();

    const PayslipScreenState &state() const { return m_state; }
    // The folder downloads go into: the system's temporary directory.
    static QString downloadDirectory();

private:
    struct NoLoad {};
    PayslipScreen(ApiService &api, NoLoad, QWidget *parent);

    void render();
    void renderYears();
    void renderList();
    QWidget *buildPayslipCard(const EmployeePayslip &payslip);
    void showPayslipError(const QString &text);

    ApiService &m_api;
    PayslipScreenState m_state;
    QStringList m_shownYears;

    QLabel *m_summaryTitle = nullptr;
    QLabel *m_summaryAmount = nullptr;
    QWidget *m_yearRow = nullptr;
    QHBoxLayout *m_yearLayout = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    toolkit::PullToRefreshArea *m_scroll = nullptr;
};

} // namespace quorvel::app
