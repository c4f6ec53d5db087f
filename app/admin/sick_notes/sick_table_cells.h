#pragma once

#include "app/admin/sick_notes/sick_index.h"

#include <QVariant>

namespace quorvel::app::admin {

// What a cell of the sick-note table answers in `role` (the kit's roles,
// admin_table.h) for the note at `position` of the index; cells are
// derived when they are shown. The certificate column is a button where
// the note has a certificate.
QVariant sickCellData(const SickIndex &index, qsizetype position, int column, int role);

// The row buttons of "Aktionen", in order.
enum SickActionButton : int { kSickEditButton = 0, kSickDetailsButton = 1 };

} // namespace quorvel::app::admin
