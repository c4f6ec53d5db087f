#pragma once

#include "app/core/records/sick_note.h"

#include <QAbstractListModel>

namespace quorvel::app {

// The own sick notes, one row each: the period, the status label and its colour.
class SickNoteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PeriodRole = Qt::UserRole + 1, // "dd.MM.yy - dd.MM.yy"
        StatusLabelRole,               // mySickNoteStatusLabel
        StatusColorRole,               // mySickNoteStatusColor, 0xAARRGGBB
        IdRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row.
    void setSickNotes(QList<SickNote> notes);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SickNote> m_notes;
};

} // namespace quorvel::app
