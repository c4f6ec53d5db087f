/*
 * Serves the sick-note table from a list of SickRow values that setRows replaces as a whole inside
 * a model reset, so attached views drop every index and read the counts again. Headers come from
 * the sick-note column rules, with the sortable flag given through the kit's Sortable role. Cells
 * are answered per role from the row at the index, and the period text, status label and colour
 * are derived on each call.
 */
#include "app/admin/sick_notes/sick_table_model.h"

#include "app/admin/common/admin_table.h"
#include "toolkit/theme/icons.h"

#include <QColor>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

SickTableModel::SickTableModel(QObject *parent)
    : QAbstractTableModel(parent) {}

void SickTableModel::setRows(QList<SickRow> rows) {
    // The reset brackets the swap, so no view reads m_rows while it is half replaced.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SickTableModel::rowCount(const QModelIndex &parent) const {
    // A flat table: only the invisible root has children, so a valid parent has zero rows and zero
    // columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SickTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kSickColumnCount;
}

QVariant SickTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections answer nothing, so this model supplies no row
    // header text.
    if (orientation != Qt::Horizontal || section < 0 || section >= kSickColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return sickColumnHeader(section);
    case roles::Sortable:
        return sickColumnSortable(section);
    case Qt::TextAlignmentRole:
        // Only Tage is right-aligned, matching its cells, so the header sits over the digits.
        if (section == kSickDaysColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant SickTableModel::data(const QModelIndex &index, int role) const {
    // An index kept from before a reset can point past the rows that are now there; such an index
    // answers nothing.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SickRow &row = m_rows.at(index.row());
    switch (index.column()) {
    case kSickOwnerColumn:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row.owner;
        return {};
    case kSickPeriodColumn:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return sickTablePeriodText(row);
        return {};
    case kSickDaysColumn:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QString::number(row.days);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case kSickStatusColumn:
        switch (role) {
        case roles::CellKind:
            return int(CellKind::Dot);
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return sickStatusLabel(row.note.status);
        case roles::Accent:
            return QColor::fromRgba(sickStatusColor(row.note.status));
        case roles::DotDiameter:
            return kStatusDotDiameter;
        default:
            return {};
        }
    case kSickCertificateColumn: {
        // Whether the note has a certificate decides the cell kind, and with it which of the
        // glyph, button and accent roles answer.
        const bool present = hasCertificate(row.note);
        switch (role) {
        case roles::CellKind:
            return int(present ? CellKind::IconButtons : CellKind::Status);
        case roles::ButtonGlyphs:
            return present ? QVariant(QVariantList{uint(glyphs::description)}) : QVariant();
        case roles::ButtonLabels:
            return present ? QVariant(QStringList{QStringLiteral("Attest anzeigen")}) : QVariant();
        case roles::Glyph:
            // Without a certificate: the same icon, muted, not a button.
            return present ? QVariant() : QVariant(uint(glyphs::description));
        case roles::Accent:
            return present ? QVariant() : QVariant(QColor(0x9E, 0x9E, 0x9E, 0x99));
        case Qt::AccessibleTextRole:
            return present ? QStringLiteral("Attest anzeigen") : QStringLiteral("Kein Attest");
        default:
            return {};
        }
    }
    case kSickActionsColumn:
        // The order of this list is what EditButton (0) and DetailsButton (1) number.
        return iconButtonCellData(role, {{glyphs::edit, QStringLiteral("Krankmeldung bearbeiten")},
                                         {glyphs::info, QStringLiteral("Details")}});
    default:
        return {};
    }
}

} // namespace quorvel::app::admin
