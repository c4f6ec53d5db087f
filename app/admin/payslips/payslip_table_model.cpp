/*
 * Serves the filtered payslips to a table view in four columns: the employee's name looked up in
 * the loaded accounts, the period as a two-line cell of month and date, the net amount in euro
 * format, and an actions cell with one PDF button. setRows swaps the rows and all shared state in
 * one model reset, so data() always reads payslips, account names, the downloading id and the
 * reference moment from the same redraw. Custom roles tell the shared admin table how to draw each
 * cell, and the accessible text role joins the visible pieces into one phrase.
 */
#include "app/admin/payslips/payslip_table_model.h"

#include "app/admin/common/admin_table.h"
#include "app/core/vocabulary/euro_format.h"
#include "toolkit/theme/icons.h"

namespace quorvel::app::admin {

PayslipTableModel::PayslipTableModel(QObject *parent)
    : QAbstractTableModel(parent) {}

// All four values change inside one begin/end reset, so a view never pairs new rows with an old
// downloading id or an old moment.
void PayslipTableModel::setRows(QList<Payslip> payslips, AccountsById accounts,
                                std::optional<QString> downloadingId, QDateTime now) {
    beginResetModel();
    m_payslips = std::move(payslips);
    m_accounts = std::move(accounts);
    m_downloadingId = std::move(downloadingId);
    m_now = std::move(now);
    endResetModel();
}

int PayslipTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_payslips.size());
}

int PayslipTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kPayslipColumnCount;
}

QVariant PayslipTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kPayslipColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return payslipColumnHeader(section);
    case roles::Sortable:
        return payslipColumnSortable(section);
    case Qt::TextAlignmentRole:
        // Only the net column's header is right-aligned, matching the alignment its cells return
        // from data().
        if (section == kPayslipNetColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant PayslipTableModel::data(const QModelIndex &index, int role) const {
    // Rows past the list answer with an empty variant instead of reaching at(), so a view asking
    // with a stale index gets nothing.
    if (!index.isValid() || index.row() >= m_payslips.size())
        return {};
    const Payslip &p = m_payslips.at(index.row());
    switch (index.column()) {
    case kPayslipEmployeeColumn:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return payslipEmployeeName(p.accountId, m_accounts);
        return {};
    case kPayslipPeriodColumn:
        switch (role) {
        case roles::CellKind:
            return int(CellKind::TwoLine);
        case Qt::DisplayRole:
            return payslipMonthText(p.date);
        case roles::SecondLine:
            return payslipDateText(p.date);
        case Qt::AccessibleTextRole:
            return QString(payslipMonthText(p.date) + u", " + payslipDateText(p.date));
        default:
            return {};
        }
    case kPayslipNetColumn:
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return formatEuro(p.netAmount);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    case kPayslipActionsColumn: {
        // An optional compared with a QString is true only when it holds that very id: with no
        // download running, no row is busy; with "p7" downloading, only the row whose id is "p7"
        // reports Busy.
        const bool busy = m_downloadingId == p.id;
        // Every row is measured against the same m_now from setRows, so all "Neu" badges of one
        // redraw agree with each other.
        const bool fresh = isNewPayslip(p.date, m_now);
        switch (role) {
        case roles::CellKind:
            return int(CellKind::IconButtons);
        case roles::ButtonGlyphs:
            return QVariantList{uint(toolkit::glyphs::pictureAsPdf)};
        case roles::ButtonLabels:
            return QStringList{QStringLiteral("PDF öffnen")};
        case roles::Busy:
            return busy;
        case roles::Badge:
            return fresh ? QStringLiteral("Neu") : QString();
        // A screen reader hears the busy state in place of the button label, plus ", Neu" when
        // fresh, e.g. "Wird geladen, Neu".
        case Qt::AccessibleTextRole: {
            QString text = busy ? QStringLiteral("Wird geladen") : QStringLiteral("PDF öffnen");
            if (fresh)
                text += QStringLiteral(", Neu");
            return text;
        }
        default:
            return {};
        }
    }
    default:
        return {};
    }
}

} // namespace quorvel::app::admin
