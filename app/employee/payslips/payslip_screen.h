#pragma once

#include "app/employee/payslips/payslip_state.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace quorvel::toolkit {
class CardListView;
class ModalOverlay;
class PullToRefreshArea;
} // namespace quorvel::toolkit

namespace quorvel::app {

class ApiService;
class PayslipListModel;

// "Lohnabrechnungen": the signed-in employee's payslips with a year filter
// and the total of the shown net payouts. A tap on a payslip downloads its
// PDF into the temporary directory and opens it with the default application.
// Shows the copy in payslip_cache first, then the backend's list (the
// PayslipState); the payslips are a list of painted cards.
class PayslipScreen : public QWidget {
    Q_OBJECT
public:
    explicit PayslipScreen(ApiService &api, QWidget *parent = nullptr); // starts initPayslips
    // Shows `data` as it is and loads nothing (the gallery's pictures).
    static PayslipScreen *withState(ApiService &api, PayslipData data, QWidget *parent = nullptr);
    ~PayslipScreen() override;

    QCoro::Task<> initPayslips();
    QCoro::Task<> loadPayslips();
    // Sets the filter to `year`, or clears it when it is the selected one.
    void selectPayslipYear(const QString &year);
    QCoro::Task<> openMyPayslipPdf(EmployeePayslip payslip);

    // The progress dialog of a download, "Sicherer Download...", which the
    // user cannot dismiss; null without a navigator.
    toolkit::ModalOverlay *openProgressDialog();

    const PayslipData &state() const { return m_state->data(); }
    // The list of payslip cards and its rows.
    toolkit::CardListView *listView() const { return m_list; }
    PayslipListModel *listModel() const { return m_model; }
    // The folder downloads go into: the system's temporary directory.
    static QString downloadDirectory();

private:
    PayslipScreen(ApiService &api, PayslipState *state, QWidget *parent);

    void render();
    void renderYears();
    void renderList();
    void showPayslipError(const QString &text);

    ApiService &m_api;
    PayslipState *m_state;
    QStringList m_shownYears;
    QList<EmployeePayslip> m_listed; // what the cards show

    QLabel *m_summaryTitle = nullptr;
    QLabel *m_summaryAmount = nullptr;
    QWidget *m_yearRow = nullptr;
    QHBoxLayout *m_yearLayout = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
    PayslipListModel *m_model = nullptr;
    toolkit::CardListView *m_list = nullptr;
    toolkit::PullToRefreshArea *m_scroll = nullptr;
};

} // namespace quorvel::app
