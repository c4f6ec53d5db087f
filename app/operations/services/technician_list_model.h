#pragma once

#include "app/operations/services/service_admin_rules.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace quorvel::app::services {

// The technician cards as one flat list: each group's header row, followed
// by its entries while it is expanded. Expanding or collapsing a group
// inserts or removes its entry rows; a redraw with new groups resets the
// model and keeps which technicians were expanded.
class TechnicianListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // RowKind
        ExpandedRole,                // header rows: bool
        LastInGroupRole,             // the row that closes its card: bool
    };
    enum class RowKind { Group, Entry };

    explicit TechnicianListModel(QObject *parent = nullptr);

    // The name shown for a type code.
    void setTypeName(std::function<QString(const QString &)> typeName) { m_typeName = std::move(typeName); }
    // The cards name their entries by position in `entries`.
    void setCards(QList<TechnicianCard> cards, QList<ServiceEntry> entries);
    const QList<TechnicianCard> &cards() const { return m_groups; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    RowKind kindAt(int row) const;
    const TechnicianCard &groupAt(int row) const; // the card the row belongs to
    const ServiceEntry &entryAt(int row) const;   // entry rows only
    int groupRow(int groupIndex) const;           // the header row of a group
    QString typeName(const QString &type) const;
    bool isExpanded(int groupIndex) const;
    // Expands or collapses the group of a header row.
    void toggle(int row);
    void setExpanded(int groupIndex, bool expanded);

private:
    struct Row {
        int group = 0;
        int entry = -1; // -1: the header
    };
    void rebuildRows();
    QString accessibleText(int row) const;

    QList<TechnicianCard> m_groups;
    QList<ServiceEntry> m_entries;
    QList<Row> m_rows;
    QSet<QString> m_expanded; // by accountId
    // What the headers show: it follows m_expanded once the rows are in or
    // out, so a header keeps its data through the insertion or removal.
    QSet<QString> m_shownExpanded;
    std::function<QString(const QString &)> m_typeName;
};

} // namespace quorvel::app::services
