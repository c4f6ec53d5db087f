/*
 * Serves ServiceEntry records as the rows of a flat list model. Every display string is built on
 * each request from the stored entry and the type names. setEntries replaces both inside a model
 * reset. data maps each custom role to one piece of the card, and the accessible text joins the
 * same pieces in the card's order.
 */
#include "app/employee/my_services/service_entry_list_model.h"

#include "app/core/vocabulary/service_status.h"

#include <QStringList>

namespace quorvel::app {

void ServiceEntryListModel::setEntries(QList<ServiceEntry> entries, ServiceTypeNames names) {
    // Both members change between begin and end of the reset, so views never read new entries with
    // old names.
    beginResetModel();
    m_entries = std::move(entries);
    m_names = std::move(names);
    endResetModel();
}

int ServiceEntryListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: a valid parent has no child rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ServiceEntryListModel::data(const QModelIndex &index, int role) const {
    // Rejects invalid indexes and any index with a parent before at() reads the row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ServiceEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // The display role shows the same text as the type name role.
    case TypeNameRole:
        return serviceTypeName(m_names, entry.type);
    case StatusLabelRole:
        return myServiceStatusLabel(entry);
    case StatusColorRole:
        return serviceStatusColor(entry.status);
    case StatusLineRole:
        return QString(u"Status: " % myServiceStatusLabel(entry));
    case DateLineRole:
        return QString(u"Datum: " %
                       entry.created.toLocalDateTime().toString(QStringLiteral("dd.MM.yy HH:mm")));
    case TaskLineRole:
        return QString(u"Task-ID: " % entry.taskId);
    case SerialLineRole:
        // Hidden serial and note lines come back as empty strings, and the card delegate drops
        // empty lines.
        return showsSerialLine(entry) ? QString(u"Seriennummer: " % entry.serial) : QString();
    case NoteLineRole:
        return showsNoteLine(entry) ? QString(u"Nachricht: " % entry.note) : QString();
    case ExpressRole:
        return entry.express;
    case IdRole:
        return entry.id;
    // Built by calling data for the line roles, so the accessible text never differs from the
    // card's text.
    case Qt::AccessibleTextRole: {
        // The card's lines in order, as a screen reader reads them.
        QStringList lines{serviceTypeName(m_names, entry.type), data(index, StatusLineRole).toString(),
                          data(index, DateLineRole).toString(), data(index, TaskLineRole).toString()};
        for (const int optional : {int(SerialLineRole), int(NoteLineRole)}) {
            const QString line = data(index, optional).toString();
            if (!line.isEmpty())
                lines.append(line);
        }
        if (entry.express)
            lines.append(QStringLiteral("Express"));
        // For example: type, "Status: …", "Datum: …", "Task-ID: …", then "Express" when set, all
        // joined by ", ".
        return lines.join(u", ");
    }
    default:
        return {};
    }
}

// Keeps the base role names and adds one name for each custom role.
QHash<int, QByteArray> ServiceEntryListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(TypeNameRole, "typeName");
    names.insert(StatusLabelRole, "statusLabel");
    names.insert(StatusColorRole, "statusColor");
    names.insert(StatusLineRole, "statusLine");
    names.insert(DateLineRole, "dateLine");
    names.insert(TaskLineRole, "taskLine");
    names.insert(SerialLineRole, "serialLine");
    names.insert(NoteLineRole, "noteLine");
    names.insert(ExpressRole, "express");
    names.insert(IdRole, "entryId");
    return names;
}

} // namespace quorvel::app
