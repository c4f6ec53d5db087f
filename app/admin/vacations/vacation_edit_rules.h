#pragma once

#include "app/admin/common/admin_edit_rules.h"

#include <QList>
#include <QString>

namespace quorvel::app::admin {

// The vacation dialog's choices, in their order: every type (UNPAID
// included, which the employee's own form does not offer) and every status.
const QList<ChoiceOption> &vacationTypeOptions();
const QList<ChoiceOption> &vacationStatusOptions();
// What the dialog opens with: the stored value upper-cased when it is one of
// the options, else NORMAL for the type and PENDING for the status.
QString initialVacationType(const QString &stored);
QString initialVacationStatus(const QString &stored);

} // namespace quorvel::app::admin
