/*
 * A modal date picker for a single day or a range of days, bounded by a first and a last
 * selectable day. Both constructors fix the bounds, today and the preselection, then build lays
 * out the help text, header, month row, MonthGrid and buttons and wires them together. Day taps go
 * through activateDay and month changes through showMonth and the grid's monthChanged, and both
 * end in render, which brings the header, month label, buttons and year choice in line with the
 * state. The free functions open the dialog in a navigator overlay and turn its close result into
 * an optional date or range.
 */
#include "toolkit/widgets/date_picker.h"

#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/month_grid.h"
#include "toolkit/widgets/text_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::toolkit {

namespace {

bool isGerman(const QLocale &locale) {
    return locale.language() == QLocale::German;
}

// The standard words of the picker in the locale, where the caller gave none.
DatePickerTexts resolvedTexts(DatePickerTexts t, const QLocale &locale, DatePickerDialog::Mode mode) {
    // Only empty fields are filled, on the copy taken by value; the confirm word depends on the
    // mode, with OK for a single day in either language.
    const bool de = isGerman(locale);
    const bool range = mode == DatePickerDialog::Mode::Range;
    auto fill = [](QString &text, const QString &value) {
        if (text.isEmpty())
            text = value;
    };
    fill(t.cancel, de ? QStringLiteral("Abbrechen") : QStringLiteral("Cancel"));
    fill(t.confirm,
         range ? (de ? QStringLiteral("Speichern") : QStringLiteral("Save")) : QStringLiteral("OK"));
    fill(t.startLabel, de ? QStringLiteral("Startdatum") : QStringLiteral("Start date"));
    fill(t.endLabel, de ? QStringLiteral("Enddatum") : QStringLiteral("End date"));
    fill(t.previousMonth, de ? QStringLiteral("Vorheriger Monat") : QStringLiteral("Previous month"));
    fill(t.nextMonth, de ? QStringLiteral("Nächster Monat") : QStringLiteral("Next month"));
    fill(t.year, de ? QStringLiteral("Jahr") : QStringLiteral("Year"));
    return t;
}

QString defaultHelpText(const QLocale &locale, DatePickerDialog::Mode mode) {
    const bool de = isGerman(locale);
    if (mode == DatePickerDialog::Mode::Range)
        return de ? QStringLiteral("Zeitraum auswählen") : QStringLiteral("Select range");
    return de ? QStringLiteral("Datum auswählen") : QStringLiteral("Select date");
}

// Assumes first <= last; every caller checks validBounds before clamping.
QDate clampDate(const QDate &day, const QDate &first, const QDate &last) {
    if (day < first)
        return first;
    if (day > last)
        return last;
    return day;
}

bool validBounds(const QDate &first, const QDate &last) {
    return first.isValid() && last.isValid() && first <= last;
}

QString dayText(const QDate &day) {
    // A fixed day.month.year form, whatever the locale.
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

DatePickerDialog::DatePickerDialog(const DatePickerOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_mode(Mode::Single)
    , m_first(options.firstDate)
    , m_last(options.lastDate)
    , m_today(options.currentDate.isValid() ? options.currentDate : Clock::today())
    , m_locale(options.locale) {
    // An invalid initial date falls back to today, and the date is clamped into the bounds only
    // when they are valid; with invalid bounds it is kept as given.
    const QDate initial = options.initialDate.isValid() ? options.initialDate : m_today;
    m_start = validBounds(m_first, m_last) ? clampDate(initial, m_first, m_last) : initial;
    build(options.helpText, options.colors, options.texts);
}

DatePickerDialog::DatePickerDialog(const DateRangePickerOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_mode(Mode::Range)
    , m_first(options.firstDate)
    , m_last(options.lastDate)
    , m_today(options.currentDate.isValid() ? options.currentDate : Clock::today())
    , m_locale(options.locale) {
    // A preselection that the window cannot show is dropped rather than cut,
    // so the picker never opens with a period the caller did not have.
    if (options.initialRange && options.initialRange->start.isValid() &&
        options.initialRange->end.isValid() && options.initialRange->start <= options.initialRange->end &&
        isSelectable(options.initialRange->start) && isSelectable(options.initialRange->end)) {
        // isSelectable already works here because the bounds are set in the initialiser list; a
        // dropped preselection leaves both ends invalid, so the picker opens with nothing chosen.
        m_start = options.initialRange->start;
        m_end = options.initialRange->end;
    }
    build(options.helpText, options.colors, options.texts);
}

void DatePickerDialog::build(const QString &helpText, const DatePickerColors &colors,
                             const DatePickerTexts &given) {
    setObjectName(QStringLiteral("datePickerDialog"));
    // The texts are resolved once, before any widget is made; the start and end labels are kept
    // for the range header that render writes.
    const DatePickerTexts texts = resolvedTexts(given, m_locale, m_mode);
    m_startLabel = texts.startLabel;
    m_endLabel = texts.endLabel;
    const QString help = helpText.isEmpty() ? defaultHelpText(m_locale, m_mode) : helpText;
    setAccessibleName(help);

    const ThemeData &theme = currentTheme();
    const ColorScheme scheme = theme.colors.resolved();
    // Colours left invalid are derived: secondary is primary at 12 %, and the text and muted text
    // follow the lightness of the surface, so a dark surface gets white text.
    const QColor primary = colors.primary.isValid() ? colors.primary : scheme.primary;
    const QColor secondary = colors.secondary.isValid() ? colors.secondary : withOpacity(primary, 0.12);
    const QColor surface = colors.surface.isValid() ? colors.surface : theme.dialog.background;
    // The text follows the surface it stands on, light or dark.
    const bool darkSurface = surface.lightnessF() < 0.5;
    const QColor text = darkSurface ? QColor(Qt::white) : scheme.onSurface;
    const QColor muted = withOpacity(text, 0.7);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 12, 12);
    layout->setSpacing(8);

    auto *helpLabel = makeLabel(help, TextRole::LabelMedium, this);
    helpLabel->setObjectName(QStringLiteral("datePickerHelp"));
    helpLabel->setStyleSheet(u"color: " % cssColor(muted) % u";");
    layout->addWidget(helpLabel);

    m_header = makeLabel(QString(), TextRole::HeadlineSmall, this);
    m_header->setObjectName(QStringLiteral("datePickerHeader"));
    m_header->setStyleSheet(u"color: " % cssColor(text) % u";");
    m_header->setAccessibleName(help);
    layout->addWidget(m_header);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(u"color: " % cssColor(withOpacity(text, 0.12)) % u";");
    layout->addWidget(divider);

    auto *monthRow = new QHBoxLayout;
    m_monthLabel = makeLabel(QString(), TextRole::TitleSmall, this);
    m_monthLabel->setObjectName(QStringLiteral("datePickerMonth"));
    m_monthLabel->setStyleSheet(u"color: " % cssColor(text) % u";");
    monthRow->addWidget(m_monthLabel, 1);
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("datePickerYear"));
    m_year->setAccessibleName(texts.year);
    // Compact beside the month: the field padding of forms is too tall here.
    m_year->setStyleSheet(u"QComboBox { padding: 2px 8px; font-size: 14px; color: " % cssColor(text) %
                          u"; }");
    // One entry per year in the bounds, holding the year as data; the choice is shown only with
    // two or more entries, so invalid bounds or a one-year window hide it.
    if (validBounds(m_first, m_last)) {
        for (int year = m_first.year(); year <= m_last.year(); ++year)
            m_year->addItem(QString::number(year), year);
    }
    m_year->setVisible(m_year->count() > 1);
    monthRow->addWidget(m_year);
    auto *previous = new IconButton(glyphs::chevronLeft, texts.previousMonth, this);
    previous->setObjectName(QStringLiteral("datePickerPreviousMonth"));
    previous->setGlyphColor(colors::fixed(text));
    auto *next = new IconButton(glyphs::chevronRight, texts.nextMonth, this);
    next->setObjectName(QStringLiteral("datePickerNextMonth"));
    next->setGlyphColor(colors::fixed(text));
    monthRow->addWidget(previous);
    monthRow->addWidget(next);
    layout->addLayout(monthRow);

    m_grid = new MonthGrid(this);
    m_grid->setLocale(m_locale);
    // Text on primary is white on a dark surface or on a primary below 0.6 lightness, else black:
    // a primary at 0.4 gets white.
    m_grid->setColors({primary,
                       darkSurface || primary.lightnessF() < 0.6 ? QColor(Qt::white) : QColor(Qt::black),
                       secondary, text, withOpacity(text, 0.38)});
    m_grid->setBounds(m_first, m_last);
    m_grid->setToday(m_today);
    auto *gridRow = new QHBoxLayout;
    gridRow->addStretch(1);
    gridRow->addWidget(m_grid);
    gridRow->addStretch(1);
    layout->addLayout(gridRow);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonVariant::Text, texts.cancel, this);
    m_cancel->setObjectName(QStringLiteral("datePickerCancel"));
    m_confirm = makeButton(ButtonVariant::Text, texts.confirm, this);
    m_confirm->setObjectName(QStringLiteral("datePickerConfirm"));
    const QString buttonColor = u"QPushButton { color: " % cssColor(primary) %
                                u"; } QPushButton:disabled { color: " % cssColor(withOpacity(text, 0.38)) %
                                u"; }";
    m_cancel->setStyleSheet(buttonColor);
    m_confirm->setStyleSheet(buttonColor);
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    layout->addLayout(actions);

    m_previous = previous;
    m_next = next;
    // Both arrows go through showMonth, which clamps to the bounds, and render disables an arrow
    // when the neighbouring month has no selectable day.
    connect(previous, &QAbstractButton::clicked, this, [this]() { showMonth(shownMonth().addMonths(-1)); });
    connect(next, &QAbstractButton::clicked, this, [this]() { showMonth(shownMonth().addMonths(1)); });
    // activated fires only on a user choice, so render setting the index never loops back here;
    // the shown month is kept and the day set to the first.
    connect(m_year, &QComboBox::activated, this, [this](int index) {
        const int year = m_year->itemData(index).toInt();
        showMonth(QDate(year, shownMonth().month(), 1));
    });
    connect(m_grid, &MonthGrid::dayActivated, this, &DatePickerDialog::activateDay);
    // Each month change the grid reports re-renders the picker before shownMonthChanged goes out.
    connect(m_grid, &MonthGrid::monthChanged, this, [this](const QDate &month) {
        render();
        Q_EMIT shownMonthChanged(month);
    });
    connect(m_cancel, &QPushButton::clicked, this, &DatePickerDialog::cancel);
    connect(m_confirm, &QPushButton::clicked, this, &DatePickerDialog::confirm);

    // The grid opens on the start, else today, clamped into valid bounds; when setMonth reports
    // failure it falls back to the month of the first selectable day.
    const QDate shown = m_start.isValid() ? m_start : m_today;
    if (!m_grid->setMonth(validBounds(m_first, m_last) ? clampDate(shown, m_first, m_last) : shown))
        m_grid->setMonth(m_first);
    render();
}

DatePickerDialog *DatePickerDialog::open(const QWidget *context) {
    Navigator *navigator = context ? Navigator::of(context) : Navigator::root();
    if (!navigator)
        return nullptr;
    const QList<ModalOverlay *> overlays = navigator->overlays()->overlays();
    // Overlays are walked from the topmost down, so the newest open picker is returned.
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        if (auto *dialog = qobject_cast<DatePickerDialog *>((*it)->content()))
            return dialog;
    }
    return nullptr;
}

bool DatePickerDialog::isSelectable(const QDate &day) const {
    // False for every day while the bounds are invalid.
    return day.isValid() && validBounds(m_first, m_last) && day >= m_first && day <= m_last;
}

QDate DatePickerDialog::shownMonth() const {
    return m_grid->month();
}

void DatePickerDialog::showMonth(const QDate &anyDayOfMonth) {
    if (!anyDayOfMonth.isValid() || !validBounds(m_first, m_last))
        return;
    // Clamping keeps the grid within the bounds: with bounds from 10 March to 31 December,
    // showMonth on 15 January shows March.
    m_grid->setMonth(clampDate(anyDayOfMonth, m_first, m_last));
}

bool DatePickerDialog::canShowPreviousMonth() const {
    return m_grid->hasSelectableDay(shownMonth().addMonths(-1));
}

bool DatePickerDialog::canShowNextMonth() const {
    return m_grid->hasSelectableDay(shownMonth().addMonths(1));
}

std::optional<DateRange> DatePickerDialog::selection() const {
    // Until a start is chosen there is no selection; a range may have a start and an invalid end.
    if (!m_start.isValid())
        return std::nullopt;
    return DateRange{m_start, m_end};
}

QDate DatePickerDialog::selectedDate() const {
    return m_start;
}

void DatePickerDialog::activateDay(const QDate &day) {
    if (!isSelectable(day))
        return;
    // The rules traced: with the start on the 5th, a tap on the 3rd restarts there, a tap on the
    // 10th ends the range, and a tap on the 12th restarts again. Tapping the start itself gives a
    // one-day range.
    if (m_mode == Mode::Single || !m_start.isValid() || m_end.isValid() || day < m_start) {
        m_start = day;
        m_end = QDate();
    } else {
        m_end = day;
    }
    render();
    Q_EMIT selectionChanged();
}

bool DatePickerDialog::canConfirm() const {
    // Only the start is needed, so a range with just a start can be confirmed.
    return isSelectable(m_start);
}

void DatePickerDialog::confirm() {
    if (!canConfirm())
        return;
    // Single closes with a QDate and range with a two-item list whose missing end is filled with
    // the start; the show functions unpack exactly these shapes.
    QVariant result;
    if (m_mode == Mode::Single)
        result = QVariant(m_start);
    else
        result = QVariantList{QVariant(m_start), QVariant(m_end.isValid() ? m_end : m_start)};
    // Outside an overlay, neither confirm nor cancel does anything.
    if (ModalOverlay *overlay = ModalOverlay::of(this))
        overlay->close(result);
}

void DatePickerDialog::cancel() {
    // Closing without a value gives an empty QVariant, which both show functions report as
    // nullopt.
    if (ModalOverlay *overlay = ModalOverlay::of(this))
        overlay->close();
}

void DatePickerDialog::render() {
    // In single mode the grid never receives an end.
    m_grid->setSelection(m_start, m_mode == Mode::Range ? m_end : QDate());
    if (m_mode == Mode::Single) {
        m_header->setText(m_start.isValid() ? dayText(m_start) : QString());
    } else {
        // Missing ends show the start and end labels, so an empty range reads as the two label
        // words around a dash.
        const QString start = m_start.isValid() ? dayText(m_start) : m_startLabel;
        const QString end = m_end.isValid() ? dayText(m_end) : m_endLabel;
        m_header->setText(start % u" – " % end);
    }
    // Month names come from the picker's locale.
    m_monthLabel->setText(m_locale.toString(shownMonth(), QStringLiteral("MMMM yyyy")));
    m_previous->setEnabled(canShowPreviousMonth());
    m_next->setEnabled(canShowNextMonth());
    const int yearIndex = m_year->findData(shownMonth().year());
    // The year choice is changed only when it differs from the shown year.
    if (yearIndex >= 0 && yearIndex != m_year->currentIndex())
        m_year->setCurrentIndex(yearIndex);
    m_confirm->setEnabled(canConfirm());
}

namespace {

// Opens `dialog` on the navigator of `context` and waits for its close.
QCoro::Task<QVariant> runPicker(QWidget *context, DatePickerDialog *dialog, const QColor &surface) {
    // Without a navigator nothing will own the dialog, so it is deleted here and an empty result
    // returned.
    Navigator *navigator = context ? Navigator::of(context) : Navigator::root();
    if (!navigator) {
        delete dialog;
        co_return QVariant();
    }
    DialogOptions options;
    options.background = surface;
    options.accessibleName = dialog->accessibleName();
    // The QPointer becomes null once the dialog is destroyed, so the focus call is skipped for a
    // dialog that no longer exists.
    QPointer<DatePickerDialog> alive(dialog);
    QCoro::Task<QVariant> closed = navigator->showDialog(dialog, options);
    // The overlay takes the focus when it opens; the keyboard starts on a day.
    if (alive)
        alive->grid()->focusDay(alive->grid()->focusCandidate());
    QVariant result = co_await std::move(closed);
    co_return result;
}

} // namespace

QCoro::Task<std::optional<DateRange>> showDateRangePicker(QWidget *context, DateRangePickerOptions options) {
    // Invalid bounds report nullopt before any dialog is made.
    if (!validBounds(options.firstDate, options.lastDate))
        co_return std::nullopt;
    auto *dialog = new DatePickerDialog(options);
    QCoro::Task<QVariant> picking = runPicker(context, dialog, options.colors.surface);
    const QVariant result = co_await std::move(picking);
    const QVariantList days = result.toList();
    // A cancel yields no list, so anything but exactly two days is nullopt.
    if (days.size() != 2)
        co_return std::nullopt;
    co_return DateRange{days.at(0).toDate(), days.at(1).toDate()};
}

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget *context, DatePickerOptions options) {
    if (!validBounds(options.firstDate, options.lastDate))
        co_return std::nullopt;
    auto *dialog = new DatePickerDialog(options);
    QCoro::Task<QVariant> picking = runPicker(context, dialog, options.colors.surface);
    const QVariant result = co_await std::move(picking);
    // Only a QDate counts as a choice; a cancelled close gives an empty QVariant.
    if (result.typeId() != QMetaType::QDate)
        co_return std::nullopt;
    co_return result.toDate();
}

} // namespace quorvel::toolkit
