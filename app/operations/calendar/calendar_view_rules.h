#pragma once

#include "app/core/model/account.h"
#include "app/core/records/calendar_entry.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// What the calendar page draws from its state, Widgets-free. Colours are
// 0xRRGGBB; the screens turn them into QColor.

// "BAE Planung", "BAE Override", "Krank", "Urlaub"; any other type in lower
// case with its first character upper-cased.
QString entryTypeLabel(const QString &type);
quint32 entryTypeColor(const QString &type);

// The fill of a day cell with entries: the type's colour when all entries
// share one type, else the primary colour, more opaque with more entries
// (up to four). None for a day without entries.
struct DayCellTint {
    quint32 rgb = 0;
    double opacity = 0;
    friend bool operator==(const DayCellTint &, const DayCellTint &) = default;
};
std::optional<DayCellTint> dayCellTint(const QList<CalendarEntry> &entries, quint32 primary, bool dark);

// Avatar text and colour of a technician's row.
QString calendarInitials(const QString &name);
quint32 calendarAvatarColor(const QString &name);

// The end's date lies after the start's.
bool isMultiDayEntry(const CalendarEntry &entry);
// "03.03.25 – 05.03.25" for several days, else "09:00 - 12:00".
QString entryTimeText(const CalendarEntry &entry);
// A BAE-type entry's own value, else the one its title names; none otherwise.
std::optional<qint64> entryBaeValue(const CalendarEntry &entry);

// One row of the day's BAE list.
struct TechnicianBae {
    QString name;
    qint64 value = 0;
    friend bool operator==(const TechnicianBae &, const TechnicianBae &) = default;
};
// Every technician with 0, then each BAE entry of the day sets its name's
// value (a later entry wins; a name outside the technicians adds a row);
// highest first, ties in the order the names came in.
QList<TechnicianBae> technicianBaeList(const QList<CalendarEntry> &dayEntries,
                                       const QList<Account> &accounts);

// "1 Termin", "0 Termine", "3 Termine".
QString entryCountText(qsizetype count);
// "Keine Termine", or with filters "Keine Termine – Filter aktiv?".
QString emptyDayText(bool filtersActive);
// "Montag, 03.03.2025".
QString dayPanelTitle(QDate day);

// The page's breakpoints, each on the width it is defined on.
inline constexpr int kCalendarMenuButtonBelow = 900; // window width
inline constexpr int kCalendarTwoColumnsFrom = 980;  // body width
inline constexpr int kCalendarWideToolbarFrom = 600; // the toolbar's own width
inline bool calendarShowsMenuButton(int windowWidth) {
    return windowWidth < kCalendarMenuButtonBelow;
}
inline bool calendarTwoColumns(int bodyWidth) {
    return bodyWidth >= kCalendarTwoColumnsFrom;
}
inline bool calendarWideToolbar(int toolbarWidth) {
    return toolbarWidth >= kCalendarWideToolbarFrom;
}
// The day panel beside the month in the two-column layout.
int calendarDayPanelWidth(int bodyWidth);
// The BAE list's height limit for a panel of height `panelHeight`.
int calendarBaeListMaxHeight(int panelHeight);

// A day moved into the month calendar's range (2024-01-01 to 2030-12-31).
QDate clampToCalendarRange(QDate day);

} // namespace quorvel::app
