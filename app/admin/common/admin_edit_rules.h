#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app::admin {

// One entry of an edit dialog's drop-down: the value sent and its label.
struct ChoiceOption {
    QString value;
    QString label;
};

// The value a drop-down opens with: the stored value upper-cased when it is
// one of the options' values, else `fallback`.
QString initialChoice(const QString &stored, const QList<ChoiceOption> &options, const QString &fallback);
// The label of `value` among the options; the value itself when none has it.
QString choiceLabel(const QString &value, const QList<ChoiceOption> &options);

// The days the period picker of an edit dialog offers: from the day of
// now - 365 x 24 h to the day of now + 730 x 24 h, local dates.
struct PickerWindow {
    QDate first;
    QDate last;
    friend bool operator==(const PickerWindow &, const PickerWindow &) = default;
};
PickerWindow editPeriodWindow(const QDateTime &now);

// The range the picker opens with: the stored period's local days when both
// lie in the window in order, else none (a picker must not open on days it
// cannot show).
struct DayRange {
    QDate first;
    QDate last;
    friend bool operator==(const DayRange &, const DayRange &) = default;
};
std::optional<DayRange> editPeriodInitialRange(const QDateTime &start, const QDateTime &end,
                                               const PickerWindow &window);

// A picked range as the dialogs send it: the start of the first and of the
// last local day (00:00 unless a clock change skips it). The end stays at the
// start of its day on purpose.
struct EditPeriod {
    QDateTime start;
    QDateTime end;
};
EditPeriod pickedEditPeriod(const DayRange &picked);

// The period box's text: "dd.MM.yyyy - dd.MM.yyyy".
QString editPeriodText(const QDateTime &start, const QDateTime &end);

} // namespace quorvel::app::admin
