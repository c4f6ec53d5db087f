/*
 * Answers each cell of the sick-note table from the SickIndex built at load, so a cell costs a few
 * vector lookups rather than a pass over a stored row. The column picks the case and the role
 * picks the value. A role that a cell does not use returns an empty QVariant. The status colour is
 * the one value computed from the note itself on each call.
 */
#include "app/admin/sick_notes/sick_table_cells.h"

#include "app/admin/common/admin_table.h"
#include "toolkit/theme/icons.h"

#include <QColor>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

QVariant sickCellData(const SickIndex &index, qsizetype position, int column, int role) {
    // The plain text columns answer the same text for display and for accessibility; the other
    // roles get nothing, except right alignment for Tage.
    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    switch (column) {
    case kSickOwnerColumn:
        return text ? QVariant(index.ownerOf(position)) : QVariant();
    case kSickPeriodColumn:
        return text ? QVariant(index.periodTextOf(position)) : QVariant();
    case kSickDaysColumn:
        if (text)
            return QString::number(index.daysOf(position));
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case kSickStatusColumn: {
        switch (role) {
        case roles::CellKind:
            return int(CellKind::Dot);
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return index.statusLabelOf(position);
        case roles::Accent:
            // The label comes from the index's distinct texts by status key, but the colour is
            // computed on each call from the note's own stored status.
            return QColor::fromRgba(sickStatusColor(index.notes.at(position).status));
        case roles::DotDiameter:
            return kStatusDotDiameter;
        default:
            return {};
        }
    }
    case kSickCertificateColumn: {
        const bool present = index.hasCertificateAt(position);
        switch (role) {
        case roles::CellKind:
            // With a certificate the cell is a single button at button index 0; without one it is
            // a status cell that shows the same glyph in the grey accent below.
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
        // The order of this list is what SickActionButton numbers: edit is 0, details is 1.
        return iconButtonCellData(role, {{glyphs::edit, QStringLiteral("Krankmeldung bearbeiten")},
                                         {glyphs::info, QStringLiteral("Details")}});
    default:
        return {};
    }
}

} // namespace quorvel::app::admin
