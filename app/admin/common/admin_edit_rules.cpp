#include "app/admin/common/admin_edit_rules.h"

#include "app/core/model/instant.h"

#include <algorithm>

namespace quorvel::app::admin {

namespace {
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
}

QString initialChoice(const QString &stored, const QList<ChoiceOption> &options, const QString &fallback) {
    const QString upper = stored.toUpper();
    const bool known = std::any_of(options.begin(), options.end(),
                                   [&upper](const ChoiceOption &option) { return option.value == upper; });
    return known ? upper : fallback;
}

QString choiceLabel(const QString &value, const QList<ChoiceOption> &options) {
    for (const ChoiceOption &option : options) {
        if (option.value == value)
            return option.label;
    }
    return value;
}

PickerWindow editPeriodWindow(const QDateTime &now) {
    // Whole 24-hour days from now, then the local day they land on.
    const QDateTime local = now.toLocalTime();
    return {local.addMSecs(-365 * kDayMs).date(), local.addMSecs(730 * kDayMs).date()};
}

std::optional<DayRange> editPeriodInitialRange(const QDateTime &start, const QDateTime &end,
                                               const PickerWindow &window) {
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    const QDate first = start.toLocalTime().date();
    const QDate last = end.toLocalTime().date();
    if (first > last || first < window.first || last > window.last)
        return std::nullopt;
    return DayRange{first, last};
}

EditPeriod pickedEditPeriod(const DayRange &picked) {
    // Each day's first valid instant: where a clock change skips midnight, the
    // day starts later, and a QDateTime at 00:00 would be invalid there.
    return {localDayStart(picked.first), localDayStart(picked.last)};
}

QString editPeriodText(const QDateTime &start, const QDateTime &end) {
    const QString format = QStringLiteral("dd.MM.yyyy");
    return start.toLocalTime().date().toString(format) % u" - " % end.toLocalTime().date().toString(format);
}

} // namespace quorvel::app::admin
