#pragma once

#include "app/admin/common/admin_column_model.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/admin_table_page.h"
#include "app/admin/payslips/payslip_services.h"

#include <QList>
#include <QTimer>

#include <qcoro/qcorotask.h>

namespace quorvel::app::admin {

class PayslipAdminState;
struct PayslipIndex;

// The table's rows: positions into the state's loaded payslips.
using PayslipModel = AdminRecordModel<Payslip>;
// The one row button of "Aktionen".
inline constexpr int kOpenButton = 0;

// Measures the employee, period and net cells of every payslip of the index
// into its cellWidths; runs off the UI thread, in the fonts given.
void measurePayslipCells(PayslipIndex &index, const TableFonts &fonts);

// "Lohnabrechnungen": the payslips of all employees in a sortable table
// under three summary cards and the filters. A payslip's PDF opens after a
// confidentiality notice (which can be switched off for good) from a fresh
// owner-only temporary folder; new payslips are uploaded from here.
class PayslipAdminScreen : public AdminTablePage {
    Q_OBJECT
public:
    explicit PayslipAdminScreen(ApiService &api, QWidget *parent = nullptr);
    explicit PayslipAdminScreen(PayslipServices services, QWidget *parent = nullptr);

    PayslipAdminState *state() const { return m_state; }
    PayslipModel *model() const { return m_model; }

    QCoro::Task<> loadPayslipAdminData();
    // The notice (unless switched off), then the download and the opening.
    QCoro::Task<> openPayslipPdf(Payslip payslip);
    // The notice "Vertrauliches Dokument"; true when understood.
    QCoro::Task<bool> confirmConfidential();
    QCoro::Task<> showPayslipUploadDialog();

private:
    void render();
    QList<AdminColumn> payslipColumns();
    QList<qreal> naturalWidths(const QList<qsizetype> &shown);

    PayslipServices m_services;
    PayslipAdminState *m_state = nullptr;
    PayslipModel *m_model = nullptr;
    // Turns the row's spinner while a download runs.
    QTimer m_spin;
    TableFonts m_fonts;
    // The moment of the last redraw, which decides "Neu".
    qint64 m_nowMs = 0;
};

} // namespace quorvel::app::admin
