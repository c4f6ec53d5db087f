/*
 * Builds the vacation request form inside a scaffold with an app bar and a scroll area. The form
 * has a period button that opens a date range picker, a type combo box, and a submit button with
 * an embedded spinner. The state lives in m_period, m_typeLabel and m_busy, and render() pushes it
 * into the widgets after every change. pickRequestPeriod and submitVacationRequest are coroutines
 * started from button clicks; both return at once while busy, and both check a QPointer after
 * awaiting, in case the screen was destroyed meanwhile. A successful submission shows a snack bar
 * and asks the navigator to close the screen. A failure shows the error text and re-enables the
 * form.
 */
#include "app/employee/vacation/vacation_request_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/employee/vacation/vacation_log.h"
#include "app/employee/vacation/vacation_rules.h"
#include "app/ui/app_bar_title.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/scaffold.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/text_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// Snack bar duration for both the success and the error message, in milliseconds.
constexpr int kSnackBarMs = 4000;

QLabel *heading(const QString &text, QWidget *parent) {
    auto *label = toolkit::makeLabel(text, toolkit::TextRole::TitleMedium, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Without a Navigator for the context, the message is dropped silently.
void showMessage(QWidget *context, const QString &text) {
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(context)) {
        toolkit::SnackBarOptions options;
        options.durationMs = kSnackBarMs;
        navigator->showSnackBar(text, options);
    }
}

} // namespace

VacationRequestScreen::VacationRequestScreen(ApiService &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_typeLabel(QStringLiteral("Erholungsurlaub")) {
    setObjectName(QStringLiteral("vacationRequestScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scaffold = new toolkit::Scaffold(this);
    outer->addWidget(scaffold);
    auto *bar = new toolkit::AppBar;
    setAppBarTitle(bar, QStringLiteral("Urlaub beantragen"));
    scaffold->setAppBar(bar);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("vacationRequestScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    QLabel *periodHeading = heading(QStringLiteral("Zeitraum wählen"), content);
    column->addWidget(periodHeading);
    m_periodField = new QPushButton(content);
    m_periodField->setObjectName(QStringLiteral("periodField"));
    m_periodField->setCursor(Qt::PointingHandCursor);
    // The heading's text doubles as the button's accessible description, and setBuddy lets the
    // heading's shortcut move focus to the button.
    m_periodField->setAccessibleDescription(periodHeading->text());
    periodHeading->setBuddy(m_periodField);
    // Rebuilt on theme changes; the lambda captures the button pointer, not the screen.
    toolkit::onThemeChanged(m_periodField, [field = m_periodField](const toolkit::ThemeData &t) {
        const toolkit::InputStyle &in = t.input;
        field->setIcon(toolkit::glyphIcon(toolkit::glyphs::dateRange, t.colors.primary));
        field->setIconSize(QSize(24, 24));
        field->setStyleSheet(
            u"QPushButton { text-align: left; background-color: transparent; color: " %
            toolkit::cssColor(in.text) % u"; border: " % QString::number(in.borderWidth) % u"px solid " %
            toolkit::cssColor(in.border) % u"; border-radius: " % QString::number(in.radius) %
            u"px; padding: " % toolkit::cssPadding(in.contentPadding) % u"; " %
            toolkit::cssFont(in.textStyle, t.fontFamily) % u" } QPushButton:focus { border: " %
            QString::number(in.focusedBorderWidth) % u"px solid " % toolkit::cssColor(in.focusedBorder) %
            u"; } QPushButton:disabled { color: " % toolkit::cssColor(t.disabled) % u"; }");
    });
    connect(m_periodField, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> picking = pickRequestPeriod(); });
    column->addWidget(m_periodField);

    column->addSpacing(16);
    QLabel *typeHeading = heading(QStringLiteral("Urlaubsart"), content);
    column->addWidget(typeHeading);
    m_typeField = new QComboBox(content);
    m_typeField->setObjectName(QStringLiteral("typeField"));
    m_typeField->setAccessibleName(typeHeading->text());
    typeHeading->setBuddy(m_typeField);
    // Recolours every existing item's icon for a new theme; the items added below start with the
    // primary colour current at construction.
    toolkit::onThemeChanged(m_typeField, [combo = m_typeField](const toolkit::ThemeData &t) {
        const QIcon icon = toolkit::glyphIcon(toolkit::glyphs::beachAccess, t.colors.primary);
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemIcon(i, icon);
    });
    for (const QString &label : requestTypeLabels())
        m_typeField->addItem(toolkit::glyphIcon(toolkit::glyphs::beachAccess, toolkit::colors::primary()),
                             label);
    m_typeField->setIconSize(QSize(24, 24));
    // The combo's text is copied into the screen's state, and render() then reflects the rest of
    // the form.
    connect(m_typeField, &QComboBox::currentTextChanged, this, [this](const QString &label) {
        m_typeLabel = label;
        render();
    });
    column->addWidget(m_typeField);

    column->addSpacing(32);
    m_submit =
        toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Antrag absenden"), content);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setAccessibleName(QStringLiteral("Antrag absenden"));
    // A layout on the button itself centres the spinner over it; render() clears the button text
    // while busy, so only the spinner shows.
    auto *spinnerLayout = new QHBoxLayout(m_submit);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new toolkit::Spinner(m_submit);
    m_spinner->setObjectName(QStringLiteral("submitSpinner"));
    m_spinner->setDiameter(20);
    m_spinner->setStrokeWidth(2);
    m_spinner->setColor(toolkit::colors::onPrimary());
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    connect(m_submit, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> submitting = submitVacationRequest(); });
    column->addWidget(m_submit);
    column->addStretch(1);

    scroll->setWidget(content);
    scaffold->setBody(scroll);
    // The first render shows the placeholder text and leaves submit disabled until a period
    // exists.
    render();
}

// A nullopt clears the period, which disables submit again on the following render.
void VacationRequestScreen::setPeriod(std::optional<toolkit::DateRange> period) {
    m_period = period;
    render();
}

void VacationRequestScreen::render() {
    m_periodField->setText(m_period ? vacationPeriodText(m_period->start, m_period->end)
                                    : QStringLiteral("Datum auswählen"));
    // No second picker while a submission runs: the close after it must
    // take this page, not an overlay above it.
    m_periodField->setEnabled(!m_busy);
    // Set only when the texts differ, so a render triggered by the combo's own signal does not set
    // the text again.
    if (m_typeField->currentText() != m_typeLabel)
        m_typeField->setCurrentText(m_typeLabel);
    // Submitting needs a chosen period and no submission in flight.
    m_submit->setEnabled(m_period.has_value() && !m_busy);
    m_submit->setText(m_busy ? QString() : QStringLiteral("Antrag absenden"));
    m_spinner->setVisible(m_busy);
}

// Depends only on the current theme and today's date, so past days can't be picked and the range
// ends 365 days ahead.
toolkit::DateRangePickerOptions VacationRequestScreen::pickerOptions() {
    const toolkit::ThemeData &theme = toolkit::currentTheme();
    const QColor primary = theme.colors.primary;
    toolkit::DateRangePickerOptions options;
    options.firstDate = toolkit::Clock::today();
    options.lastDate = options.firstDate.addDays(365);
    // The toolkit's standard scheme of the theme's brightness, in the brand colour.
    const toolkit::ColorScheme standard =
        theme.isDark() ? toolkit::ColorScheme::baselineDark() : toolkit::ColorScheme::baselineLight();
    options.colors.primary = primary;
    // The range highlight is the primary colour at 30 % opacity in dark themes and 20 % in light
    // ones.
    options.colors.secondary = toolkit::withOpacity(primary, theme.isDark() ? 0.30 : 0.20);
    // Dark themes get a fixed surface colour; only the light branch uses the baseline scheme's
    // resolved surface.
    options.colors.surface = theme.isDark() ? QColor(0x1E, 0x1E, 0x1E) : standard.resolved().surface;
    return options;
}

QCoro::Task<> VacationRequestScreen::pickRequestPeriod() {
    // No picker opens while busy, matching the disabled period field in render().
    if (m_busy)
        co_return;
    const QPointer<VacationRequestScreen> self(this);
    QCoro::Task<std::optional<toolkit::DateRange>> picking =
        toolkit::showDateRangePicker(this, pickerOptions());
    const std::optional<toolkit::DateRange> picked = co_await std::move(picking);
    // Leaves the state untouched if the screen was destroyed while the picker was open, or if the
    // picker returned no range (a cancel).
    if (!self || !picked)
        co_return;
    setPeriod(picked);
}

QCoro::Task<> VacationRequestScreen::submitVacationRequest() {
    if (!m_period || m_busy)
        co_return;
    // Busy is set and rendered before the first await, so a second click reaches the check above
    // and returns immediately.
    m_busy = true;
    render();

    const QPointer<VacationRequestScreen> self(this);
    try {
        // "Sonderurlaub" is sent as "SPECIAL"; any other label, including an unknown one, as
        // "NORMAL".
        const QString type = requestTypeForLabel(m_typeLabel);
        // The sent range runs from the first day's start to 23:59:59 of the last day, local time.
        const VacationPeriodBounds bounds = vacationPeriodBounds(m_period->start, m_period->end);
        QCoro::Task<> creating =
            m_api.createVacationRequest(VacationRequestWrite{bounds.start, bounds.end, type});
        // Failures thrown as std::exception end up in the catch below; other exception types pass
        // through this coroutine.
        co_await std::move(creating);
        if (self) {
            showMessage(self, QStringLiteral("Urlaubsantrag erfolgreich gesendet!"));
            // Closing may destroy the screen, so the code after the try checks self again before
            // touching any member.
            if (toolkit::Navigator *navigator = toolkit::Navigator::of(self))
                navigator->close(self);
        }
    } catch (const std::exception &error) {
        if (self)
            showMessage(self, u"Fehler beim Senden: " % errorText(error));
    }
    // If the screen is gone, nothing is reset, because no object remains to render.
    if (!self)
        co_return;
    // Reached after an error, or after a success that left the screen alive: the form becomes
    // usable again.
    m_busy = false;
    render();
}

} // namespace quorvel::app
