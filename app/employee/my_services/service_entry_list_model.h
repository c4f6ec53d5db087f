#pragma once

#include "app/core/records/service_entry.h"
#include "app/employee/my_services/my_services_rules.h"

#include <QAbstractListModel>

namespace quorvel::app {

// The own service entries, one row each, with the lines their card shows.
class ServiceEntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TypeNameRole = Qt::UserRole + 1, // serviceTypeName of the entry's type
        StatusLabelRole,                 // myServiceStatusLabel
        StatusColorRole,                 // serviceStatusColor, 0xAARRGGBB
        StatusLineRole,                  // "Status: " and the label
        DateLineRole,                    // "Datum: dd.MM.yy HH:mm"
        TaskLineRole,                    // "Task-ID: " and the order number
        SerialLineRole,                  // "Seriennummer: …", empty when not shown
        NoteLineRole,                    // "Nachricht: …", empty when not shown
        ExpressRole,                     // bool
        IdRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row.
    void setEntries(QList<ServiceEntry> entries, ServiceTypeNames names);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ServiceEntry> m_entries;
    ServiceTypeNames m_names;
};

} // namespace quorvel::app
