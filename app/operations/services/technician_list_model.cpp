/*
 * Turns technician cards into one flat row list that views can use. Each entry in m_rows is a
 * (group, entry) pair, where entry -1 marks the header. The pairs point into m_groups, and each
 * card's entries hold positions into m_entries. setCards resets the whole model. setExpanded
 * reports only the rows that are inserted or removed, then updates the header. Expansion is keyed
 * by accountId in m_expanded and m_shownExpanded, so it survives new cards for the same
 * technician. data() serves the kind, expanded and last-in-card roles, plus one spoken sentence
 * per row for display and accessibility.
 */
#include "app/operations/services/technician_list_model.h"

#include "app/core/vocabulary/service_status.h"

namespace quorvel::app::services {

TechnicianListModel::TechnicianListModel(QObject *parent)
    : QAbstractListModel(parent) {}

// m_expanded is left as it is, so a technician expanded before the reset comes back expanded if
// their accountId is still among the new cards. rebuildRows runs between beginResetModel and
// endResetModel, so views never see the old rows counted against the new groups.
void TechnicianListModel::setCards(QList<TechnicianCard> cards, QList<ServiceEntry> entries) {
    beginResetModel();
    m_groups = std::move(cards);
    m_entries = std::move(entries);
    rebuildRows();
    endResetModel();
}

// Example: card A has 3 entries and is expanded, card B has 2 and is collapsed. The rows come out
// as A-header, A0, A1, A2, B-header, which is five rows. A collapsed card contributes only its
// header.
void TechnicianListModel::rebuildRows() {
    m_rows.clear();
    for (int g = 0; g < int(m_groups.size()); ++g) {
        m_rows.append(Row{g, -1});
        if (!m_expanded.contains(m_groups.at(g).accountId))
            continue;
        for (int e = 0; e < int(m_groups.at(g).entries.size()); ++e)
            m_rows.append(Row{g, e});
    }
}

// The list is flat, so any valid parent has no children.
int TechnicianListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

TechnicianListModel::RowKind TechnicianListModel::kindAt(int row) const {
    return m_rows.at(row).entry < 0 ? RowKind::Group : RowKind::Entry;
}

const TechnicianCard &TechnicianListModel::groupAt(int row) const {
    return m_groups.at(m_rows.at(row).group);
}

// Two lookups: the row's entry position within its card, then that card's index into m_entries.
// This is only meaningful for entry rows, because a header's -1 would be out of range.
const ServiceEntry &TechnicianListModel::entryAt(int row) const {
    const Row &r = m_rows.at(row);
    return m_entries.at(m_groups.at(r.group).entries.at(r.entry));
}

// This is a linear scan over all rows. It returns -1 when the group index has no header, which
// happens only for an out-of-range index.
int TechnicianListModel::groupRow(int groupIndex) const {
    for (int row = 0; row < int(m_rows.size()); ++row) {
        if (m_rows.at(row).group == groupIndex && m_rows.at(row).entry < 0)
            return row;
    }
    return -1;
}

QString TechnicianListModel::typeName(const QString &type) const {
    return m_typeName ? m_typeName(type) : type;
}

bool TechnicianListModel::isExpanded(int groupIndex) const {
    return groupIndex >= 0 && groupIndex < int(m_groups.size()) &&
           m_expanded.contains(m_groups.at(groupIndex).accountId);
}

// Ignores out-of-range rows and entry rows, so only header rows can expand or collapse a card.
void TechnicianListModel::toggle(int row) {
    if (row < 0 || row >= int(m_rows.size()) || kindAt(row) != RowKind::Group)
        return;
    const int group = m_rows.at(row).group;
    setExpanded(group, !isExpanded(group));
}

// Does nothing for a bad index or when the state already matches. The header row is taken before
// any change, and inserting or removing rows below it never moves it. Example: header at row 4
// with 3 entries. Expanding announces rows 5 to 7, and m_expanded changes between begin and end so
// rowCount agrees with the announced range. A card with no entries only flips its flag, because no
// rows change.
void TechnicianListModel::setExpanded(int groupIndex, bool expanded) {
    if (groupIndex < 0 || groupIndex >= int(m_groups.size()) || isExpanded(groupIndex) == expanded)
        return;
    const int header = groupRow(groupIndex);
    const int count = int(m_groups.at(groupIndex).entries.size());
    const QString &id = m_groups.at(groupIndex).accountId;
    if (count == 0) {
        expanded ? (void)m_expanded.insert(id) : (void)m_expanded.remove(id);
    } else if (expanded) {
        beginInsertRows({}, header + 1, header + count);
        m_expanded.insert(id);
        rebuildRows();
        endInsertRows();
    } else {
        beginRemoveRows({}, header + 1, header + count);
        m_expanded.remove(id);
        rebuildRows();
        endRemoveRows();
    }
    // The header's chevron and the card's closing row changed.
    expanded ? (void)m_shownExpanded.insert(id) : (void)m_shownExpanded.remove(id);
    const QModelIndex top = index(header);
    Q_EMIT dataChanged(top, top);
}

// ExpandedRole reads m_shownExpanded rather than m_expanded, so the header's look changes only
// when the dataChanged at the end of setExpanded arrives. LastInGroupRole is true for the final
// row of the list or when the next row belongs to another card; a collapsed card's header is
// therefore its own last row.
QVariant TechnicianListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const int row = index.row();
    const Row &r = m_rows.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return accessibleText(row);
    case KindRole:
        return int(kindAt(row));
    case ExpandedRole:
        return m_shownExpanded.contains(m_groups.at(r.group).accountId);
    case LastInGroupRole:
        return row + 1 >= int(m_rows.size()) || m_rows.at(row + 1).group != r.group;
    default:
        return {};
    }
}

// A header reads as the name, the four counts, the sum text and the word for its shown expanded
// state. An entry reads as the type name, an optional Express, then status, amount, creation time
// as dd.MM.yy HH:mm and the task text. The serial text is appended only when showsSerialChip
// allows it. DisplayRole returns the same sentence.
QString TechnicianListModel::accessibleText(int row) const {
    const TechnicianCard &group = groupAt(row);
    if (kindAt(row) == RowKind::Group) {
        const StatusCounts &c = group.counts;
        return group.name + QStringLiteral(", Gesamt: ") + QString::number(c.total) +
               QStringLiteral(", Genehmigt: ") + QString::number(c.approved) +
               QStringLiteral(", In Prüfung: ") + QString::number(c.pending) +
               QStringLiteral(", Abgelehnt: ") + QString::number(c.rejected) + QStringLiteral(", ") +
               groupSumText(group.sums) +
               (m_shownExpanded.contains(m_groups.at(m_rows.at(row).group).accountId)
                    ? QStringLiteral(", ausgeklappt")
                    : QStringLiteral(", eingeklappt"));
    }
    const ServiceEntry &entry = entryAt(row);
    QString text = typeName(entry.type);
    if (entry.express)
        text += QStringLiteral(", Express");
    text += QStringLiteral(", ") + serviceStatusLabel(entry.status) + QStringLiteral(", ") +
            serviceAmountText(entry) + QStringLiteral(", ") +
            entry.created.toLocalDateTime().toString(QStringLiteral("dd.MM.yy HH:mm")) +
            QStringLiteral(", ") + taskChipText(entry.taskId);
    if (showsSerialChip(entry))
        text += QStringLiteral(", ") + serialChipText(entry);
    return text;
}

} // namespace quorvel::app::services
