#pragma once

#include "app/core/records/vacation_request.h"

#include <QAbstractListModel>

namespace quorvel::app {

// The own vacation requests, one row each: the period, the working days with
// the type, and the status label with its colour.
class VacationRequestListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PeriodRole = Qt::UserRole + 1, // "dd.MM.yy - dd.MM.yy"
        DetailsRole,                   // "<working days> Tage • <type label>"
        StatusLabelRole,               // vacationStatusLabel
        StatusColorRole,               // vacationStatusColor, 0xAARRGGBB
        IdRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row.
    void setRequests(QList<VacationRequest> requests);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<VacationRequest> m_requests;
};

} // namespace quorvel::app
