/*
 * Holds the vacation dialog's fixed choice lists and picks the value the dialog opens with. Each
 * list is built once and returned by reference. Each initial value comes from passing the stored
 * text, the matching list and a fallback to initialChoice.
 */
#include "app/admin/vacations/vacation_edit_rules.h"

namespace quorvel::app::admin {

const QList<ChoiceOption> &vacationTypeOptions() {
    // Built on the first call and kept for the program's life, so the returned reference never
    // dangles. The order here is the order the dialog lists the choices.
    static const QList<ChoiceOption> options{
        {QStringLiteral("NORMAL"), QStringLiteral("Erholungsurlaub")},
        {QStringLiteral("SPECIAL"), QStringLiteral("Sonderurlaub")},
        {QStringLiteral("UNPAID"), QStringLiteral("Unbezahlter Urlaub")},
    };
    return options;
}

const QList<ChoiceOption> &vacationStatusOptions() {
    static const QList<ChoiceOption> options{
        {QStringLiteral("NEW"), QStringLiteral("Eingereicht")},
        {QStringLiteral("PENDING"), QStringLiteral("In Prüfung")},
        {QStringLiteral("APPROVED"), QStringLiteral("Genehmigt")},
        {QStringLiteral("REJECTED"), QStringLiteral("Abgelehnt")},
    };
    return options;
}

QString initialVacationType(const QString &stored) {
    // NORMAL is the fallback for a stored type that matches none of the three options.
    return initialChoice(stored, vacationTypeOptions(), QStringLiteral("NORMAL"));
}

QString initialVacationStatus(const QString &stored) {
    return initialChoice(stored, vacationStatusOptions(), QStringLiteral("PENDING"));
}

} // namespace quorvel::app::admin
