/*
 * Shows one month as a seven-column grid of day buttons under a row of weekday names, Monday
 * first, for picking a day or a range within optional bounds. MonthGrid owns 42 DayCells, six
 * weeks, and refreshCells rewrites their dates, texts, states and range marks whenever month,
 * bounds, today, selection or locale change. Each cell paints itself from its grid's colours.
 * Arrow and page keys on a cell go to moveFocus, which clamps the target and hands it to focusDay
 * to change the month and move the single Tab stop.
 */
#include "toolkit/widgets/month_grid.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quorvel::toolkit {

namespace {
// Side of a day cell; the weekday labels take its width too.
constexpr int cellSize = 40;

QDate firstOfMonth(const QDate &day) {
    return QDate(day.year(), day.month(), 1);
}
} // namespace

DayCell::DayCell(QWidget *parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Hidden cells keep their slot, so the grid keeps six rows and the same height in every month.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

QSize DayCell::sizeHint() const {
    return {cellSize, cellSize};
}

void DayCell::paintEvent(QPaintEvent *) {
    auto *grid = qobject_cast<MonthGrid *>(parentWidget());
    const MonthGridColors c = grid ? grid->colors() : MonthGridColors{};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // A 2 px inset on each side: a 40×40 cell gets a circle 36 wide, from 2 to 38.
    const qreal d = qMin(r.width(), r.height()) - 4;
    const QRectF circle(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    // The band spans the whole cell width at the circle's height, so with no column spacing the
    // days of a range join into one strip.
    const QRectF band(r.left(), circle.top(), r.width(), d);

    p.setPen(Qt::NoPen);
    p.setBrush(c.secondary);
    if (m_inRange)
        p.drawRect(band);
    // The ends draw only the half towards the range, so the strip starts and stops under the
    // chosen circles.
    if (m_rangeStart)
        p.drawRect(QRectF(r.center().x(), band.top(), r.right() - r.center().x() + 1, d));
    if (m_rangeEnd)
        p.drawRect(QRectF(r.left(), band.top(), r.center().x() - r.left(), d));

    QColor textColor = isEnabled() ? c.text : c.disabledText;
    if (isChecked()) {
        p.setBrush(c.primary);
        p.drawEllipse(circle);
        textColor = c.onPrimary;
    } else if (m_today) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.primary, 1));
        p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        if (isEnabled())
            textColor = c.primary;
    }
    if (underMouse() && isEnabled() && !isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(c.text, 0.08));
        p.drawEllipse(circle);
    }
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        // On a filled circle the ring takes the text colour so it stands apart from the fill.
        p.setPen(QPen(isChecked() ? c.text : c.primary, 2));
        p.drawEllipse(circle.adjusted(-1, -1, 1, 1));
    }
    p.setPen(textColor);
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter, text());
}

void DayCell::keyPressEvent(QKeyEvent *event) {
    auto *grid = qobject_cast<MonthGrid *>(parentWidget());
    if (!grid) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        grid->moveFocus(this, -1, false);
        break;
    case Qt::Key_Right:
        grid->moveFocus(this, 1, false);
        break;
    case Qt::Key_Up:
        // Up and Down step a week, which keeps the column.
        grid->moveFocus(this, -7, false);
        break;
    case Qt::Key_Down:
        grid->moveFocus(this, 7, false);
        break;
    case Qt::Key_PageUp:
        grid->moveFocus(this, -1, true);
        break;
    case Qt::Key_PageDown:
        grid->moveFocus(this, 1, true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        break;
    default:
        QAbstractButton::keyPressEvent(event);
        return;
    }
    event->accept();
}

MonthGrid::MonthGrid(QWidget *parent)
    : QWidget(parent)
    , m_locale(QLocale(QLocale::German, QLocale::Germany))
    , m_layout(new QGridLayout(this)) {
    setObjectName(QStringLiteral("monthGrid"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setHorizontalSpacing(0);
    m_layout->setVerticalSpacing(2);
    const ThemeData &t = currentTheme();
    // The colours are taken once from the theme here; setColors replaces them.
    const ColorScheme s = t.colors.resolved();
    m_colors = {s.primary, s.onPrimary, withOpacity(s.primary, 0.12), s.onSurface,
                withOpacity(s.onSurface, 0.38)};
    for (int column = 0; column < 7; ++column) {
        auto *label = new QLabel(this);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(cellSize, 24);
        m_weekdays[size_t(column)] = label;
        m_layout->addWidget(label, 0, column);
    }
    for (int i = 0; i < 42; ++i) {
        auto *cell = new DayCell(this);
        cell->setObjectName(QStringLiteral("dayCell"));
        connect(cell, &QAbstractButton::clicked, this, [this, cell]() {
            if (isSelectable(cell->date()))
                Q_EMIT dayActivated(cell->date());
        });
        m_cells[size_t(i)] = cell;
        // Row 0 holds the weekday names, so cell i sits in row 1 + i / 7: cell 9 goes to row 2,
        // column 2.
        m_layout->addWidget(cell, 1 + i / 7, i % 7);
    }
    // Changes no cell yet, since refreshCells waits for a month; setMonth then fills them.
    setLocale(m_locale);
    setMonth(QDate::currentDate());
}

void MonthGrid::setLocale(const QLocale &locale) {
    m_locale = locale;
    for (int column = 0; column < 7; ++column) {
        QLabel *label = m_weekdays[size_t(column)];
        // Qt numbers Monday as 1, so column 0 is Monday, matching the offset in refreshCells.
        label->setText(m_locale.dayName(column + 1, QLocale::NarrowFormat));
        label->setAccessibleName(m_locale.dayName(column + 1, QLocale::LongFormat));
    }
    refreshCells();
}

void MonthGrid::setColors(const MonthGridColors &colors) {
    m_colors = colors;
    for (QLabel *label : m_weekdays)
        label->setStyleSheet(u"color: " % cssColor(colors.text) % u";");
    update();
    for (DayCell *cell : m_cells)
        cell->update();
}

void MonthGrid::setBounds(const QDate &first, const QDate &last) {
    m_first = first;
    m_last = last;
    refreshCells();
}

void MonthGrid::setToday(const QDate &today) {
    m_today = today;
    refreshCells();
}

void MonthGrid::setSelection(const QDate &start, const QDate &end) {
    m_start = start;
    m_end = end;
    refreshCells();
}

bool MonthGrid::isSelectable(const QDate &day) const {
    // An invalid bound leaves that side open.
    return day.isValid() && (!m_first.isValid() || day >= m_first) && (!m_last.isValid() || day <= m_last);
}

bool MonthGrid::hasSelectableDay(const QDate &anyDayOfMonth) const {
    if (!anyDayOfMonth.isValid())
        return false;
    const QDate first = firstOfMonth(anyDayOfMonth);
    const QDate last = first.addMonths(1).addDays(-1);
    // True when the month overlaps the bounds: with m_first on 15 March, March counts because its
    // 31st is not before it.
    return (!m_last.isValid() || first <= m_last) && (!m_first.isValid() || last >= m_first);
}

bool MonthGrid::setMonth(const QDate &anyDay) {
    if (!hasSelectableDay(anyDay))
        return false;
    const QDate month = firstOfMonth(anyDay);
    if (month == m_month)
        return true;
    m_month = month;
    refreshCells();
    Q_EMIT monthChanged(m_month);
    return true;
}

DayCell *MonthGrid::cell(const QDate &day) const {
    if (!m_month.isValid() || !day.isValid() || firstOfMonth(day) != m_month)
        return nullptr;
    const int offset = m_month.dayOfWeek() - 1;
    // Example: a month starting on a Wednesday has offset 2, so day 10 is cell 11, row 2, column 4
    // (Friday).
    return m_cells[size_t(offset + day.day() - 1)];
}

QList<DayCell *> MonthGrid::visibleCells() const {
    QList<DayCell *> cells;
    for (DayCell *cell : m_cells)
        if (cell->date().isValid())
            cells.append(cell);
    return cells;
}

QList<QLabel *> MonthGrid::weekdayLabels() const {
    return {m_weekdays.begin(), m_weekdays.end()};
}

void MonthGrid::refreshCells() {
    if (!m_month.isValid())
        return;
    const int offset = m_month.dayOfWeek() - 1;
    const int days = m_month.daysInMonth();
    // A single day, or an end before the start, gets no band.
    const bool range = m_start.isValid() && m_end.isValid() && m_end > m_start;
    // 42 cells always suffice: at most 6 leading cells plus 31 days is 37.
    for (int i = 0; i < 42; ++i) {
        DayCell *cell = m_cells[size_t(i)];
        const int dayNumber = i - offset + 1;
        // Cells outside the month lose their date, which visibleCells and updateTabStop check.
        if (dayNumber < 1 || dayNumber > days) {
            cell->m_date = QDate();
            cell->setVisible(false);
            cell->setEnabled(false);
            continue;
        }
        const QDate day = m_month.addDays(dayNumber - 1);
        cell->m_date = day;
        cell->setText(QString::number(dayNumber));
        cell->setAccessibleName(m_locale.toString(day, QStringLiteral("dddd, d. MMMM yyyy")));
        cell->setEnabled(isSelectable(day));
        cell->setChecked(day == m_start || (m_end.isValid() && day == m_end));
        cell->m_today = day == m_today;
        cell->m_rangeStart = range && day == m_start;
        cell->m_rangeEnd = range && day == m_end;
        cell->m_inRange = range && day > m_start && day < m_end;
        cell->setVisible(true);
        cell->update();
    }
    // Keeps the present Tab stop if it is still usable in the new state, else picks another.
    updateTabStop(m_tabStop);
}

QDate MonthGrid::focusCandidate() const {
    return m_tabStop;
}

void MonthGrid::updateTabStop(const QDate &preferred) {
    auto usable = [this](const QDate &d) {
        return d.isValid() && cell(d) && isSelectable(d);
    };
    QDate stop;
    for (const QDate &candidate : {preferred, m_start, m_today}) {
        if (usable(candidate)) {
            stop = candidate;
            break;
        }
    }
    // Last resort: the first usable cell in grid order; with none at all no cell is a Tab stop.
    if (!stop.isValid()) {
        for (DayCell *c : m_cells) {
            if (usable(c->date())) {
                stop = c->date();
                break;
            }
        }
    }
    m_tabStop = stop;
    for (DayCell *c : m_cells)
        c->setFocusPolicy(c->date().isValid() && c->date() == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void MonthGrid::focusDay(const QDate &day) {
    if (!isSelectable(day))
        return;
    // A selectable day makes its month selectable, so the switch succeeds; updateTabStop then
    // makes the day the Tab stop before it takes the focus.
    setMonth(day);
    updateTabStop(day);
    if (DayCell *c = cell(day))
        c->setFocus(Qt::OtherFocusReason);
}

void MonthGrid::moveFocus(const DayCell *from, int days, bool byMonth) {
    // addMonths keeps the day where it can and else takes the month's last day, so PageDown on 31
    // January lands on the last day of February.
    QDate target = byMonth ? from->date().addMonths(days) : from->date().addDays(days);
    // A step past a bound stops at the bound instead of being ignored.
    if (m_first.isValid() && target < m_first)
        target = m_first;
    if (m_last.isValid() && target > m_last)
        target = m_last;
    focusDay(target);
}

} // namespace quorvel::toolkit
