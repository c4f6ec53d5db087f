/*
 * Serves a list of VacationRequest records to views by role: the period text, the working days
 * with the type, the status label and colour, the id, and an accessible summary of all three
 * texts. setRequests swaps the whole list inside a model reset, so views reread every row. Each
 * value is computed from the stored record on every data() call; nothing is cached.
 */
#include "app/employee/vacation/vacation_request_list_model.h"

#include "app/core/vocabulary/vacation_vocabulary.h"
#include "app/employee/vacation/vacation_rules.h"

namespace quorvel::app {

namespace {

QString periodOf(const VacationRequest &request) {
    return vacationPeriodText(request.start.localDate(), request.end.localDate());
}

// The day count is the working days from start to end; the record's duration is not shown.
QString detailsOf(const VacationRequest &request) {
    // The count comes from vacationWorkdays rather than from the record's start-to-end span, so a
    // request that covers a weekend shows fewer days than calendar days.
    return QString::number(vacationWorkdays(request)) % u" Tage • " % vacationTypeLabel(request.type);
}

} // namespace

void VacationRequestListModel::setRequests(QList<VacationRequest> requests) {
    beginResetModel();
    m_requests = std::move(requests);
    endResetModel();
}

int VacationRequestListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: only the invisible root has rows; any valid parent has none.
    return parent.isValid() ? 0 : int(m_requests.size());
}

QVariant VacationRequestListModel::data(const QModelIndex &index, int role) const {
    // An invalid index or one with a parent returns an empty variant before m_requests.at runs, so
    // the row is always in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const VacationRequest &request = m_requests.at(index.row());
    switch (role) {
    // Views that only ask for the display role show the period.
    case Qt::DisplayRole:
    case PeriodRole:
        return periodOf(request);
    case DetailsRole:
        return detailsOf(request);
    case StatusLabelRole:
        return vacationStatusLabel(request.status);
    case StatusColorRole:
        // The delegate turns this value back into a colour with toUInt and QColor::fromRgba.
        return vacationStatusColor(request.status);
    case IdRole:
        return request.id;
    case Qt::AccessibleTextRole:
        return QString(periodOf(request) % u", " % detailsOf(request) % u", " %
                       vacationStatusLabel(request.status));
    default:
        return {};
    }
}

QHash<int, QByteArray> VacationRequestListModel::roleNames() const {
    // Starts from the base names, so the standard roles keep their names next to the custom ones.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(PeriodRole, "period");
    names.insert(DetailsRole, "details");
    names.insert(StatusLabelRole, "statusLabel");
    names.insert(StatusColorRole, "statusColor");
    names.insert(IdRole, "requestId");
    return names;
}

} // namespace quorvel::app
