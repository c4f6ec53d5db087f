/*
 * Exposes the sick notes as a flat list model. setSickNotes swaps the whole list inside a model
 * reset, and data() derives every role from the stored note through the sick-note rules on each
 * call, so nothing is cached per row.
 */
#include "app/employee/sick_notes/sick_note_list_model.h"

#include "app/employee/sick_notes/sick_note_rules.h"

namespace quorvel::app {

void SickNoteListModel::setSickNotes(QList<SickNote> notes) {
    beginResetModel();
    m_notes = std::move(notes);
    endResetModel();
}

int SickNoteListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: only the invalid root has rows, and any valid parent has none.
    return parent.isValid() ? 0 : int(m_notes.size());
}

QVariant SickNoteListModel::data(const QModelIndex &index, int role) const {
    // checkIndex turns away indices of other models, out-of-range rows and child indices before
    // at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SickNote &note = m_notes.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    // DisplayRole and PeriodRole return the same text, so a plain view shows the period.
    case PeriodRole:
        return sickPeriodText(note.start.localDate(), note.end.localDate());
    case StatusLabelRole:
        return mySickNoteStatusLabel(note.status);
    case StatusColorRole:
        return mySickNoteStatusColor(note.status);
    case IdRole:
        return note.id;
    case Qt::AccessibleTextRole:
        // The screen-reader text joins the period and the German status label after a fixed
        // prefix.
        return QString(u"Krankmeldung " % sickPeriodText(note.start.localDate(), note.end.localDate()) %
                       u", " % mySickNoteStatusLabel(note.status));
    default:
        return {};
    }
}

QHash<int, QByteArray> SickNoteListModel::roleNames() const {
    // Starts from the base names so that display and the other standard roles keep theirs.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(PeriodRole, "period");
    names.insert(StatusLabelRole, "statusLabel");
    names.insert(StatusColorRole, "statusColor");
    names.insert(IdRole, "sickNoteId");
    return names;
}

} // namespace quorvel::app
