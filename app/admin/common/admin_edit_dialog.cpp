/*
 * Provides the shared admin edit dialog: a fixed-width surface with a title, a close button, a
 * technician line, a clickable period box and a column where callers add choice fields. Clicking
 * the period box opens a date range picker bounded by editPeriodWindow and stores the result in
 * m_start/m_end. Save runs send(); while it runs, m_busy swaps the buttons for a spinner. The
 * dialog then closes with true on success or shows a snackbar on failure. render() pushes the
 * period and m_busy to the widgets after each change. open() shows a dialog through the context's
 * navigator and yields whether it closed saved.
 */
#include "app/admin/common/admin_edit_dialog.h"

#include "app/admin/common/admin_log.h"
#include "app/core/model/errors.h"
#include "app/ui/themed_text.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/date_picker.h"
#include "toolkit/widgets/dialog_body.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/text_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

// Layout sizes in pixels. kFailureMs is how long a failed save's snackbar stays.
constexpr int kDialogWidth = 500;
constexpr int kMargin = 24;
constexpr int kRadius = 12;
constexpr int kFailureMs = 4000;
constexpr int kBoxPadding = 12;
constexpr int kCalendarGlyph = 18;
constexpr int kEditGlyph = 16;
// The fixed grey of the technician caption and the calendar glyph, and the blue of the edit glyph;
// neither follows the theme.
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kEditBlue(0x21, 0x96, 0xF3);

// Bold 14 px captions for the period and choice fields.
QLabel *boldLabel(const QString &text, QWidget *parent) {
    return makeStyledLabel(text, 14, QFont::Bold, toolkit::colors::onSurface(), parent);
}

// The period text's font. Both sizeHint and paintEvent take it from the current theme, so
// measuring and drawing agree.
QFont periodFont() {
    return styledFont(toolkit::currentTheme(), 14, QFont::Normal);
}

// One line in the theme's divider colour.
class Divider : public QWidget {
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("editDialogDivider"));
        setFixedHeight(1);
        // The divider colour comes from the theme at paint time, so a theme change only needs a
        // repaint.
        toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter(this).fillRect(rect(), toolkit::currentTheme().divider);
    }
};

} // namespace

QString saveFailureText(const std::exception &error) {
    // A value the client refused to send is its own fault: the user gets a
    // German line, the log the internal text.
    if (dynamic_cast<const ArgumentError *>(&error)) {
        qCWarning(lcAdmin) << "edit dialog: refused to send:" << errorText(error);
        return QStringLiteral("Die Angaben sind ungültig.");
    }
    // Any other exception shows its own text.
    return errorText(error);
}

// Builds a caption-and-name row. The caption has a fixed 100 px width so the name starts at the
// same x however long it is.
QWidget *technicianLine(const QString &name, QWidget *parent) {
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("technicianLine"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QLabel *caption =
        makeStyledLabel(QStringLiteral("Techniker:"), 14, QFont::Normal, toolkit::colors::fixed(kGrey), line);
    caption->setObjectName(QStringLiteral("technicianCaption"));
    caption->setFixedWidth(100);
    QLabel *value = makeStyledLabel(name, 14, QFont::Medium, toolkit::colors::onSurface(), line);
    value->setObjectName(QStringLiteral("technicianName"));
    value->setAccessibleName(QStringLiteral("Techniker"));
    value->setAccessibleDescription(name);
    // The buddy ties the caption to the name for keyboard and accessibility pairing.
    caption->setBuddy(value);
    row->addWidget(caption, 0, Qt::AlignVCenter);
    row->addWidget(value, 1, Qt::AlignVCenter);
    return line;
}

PeriodBox::PeriodBox(QWidget *parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("periodBox"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Zeitraum"));
    // Takes the full row width at a fixed height taken from sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) {
        // The font may change with the theme, and sizeHint depends on its metrics, so the geometry
        // is recomputed as well as repainted.
        updateGeometry();
        update();
    });
}

QSize PeriodBox::sizeHint() const {
    const QFontMetrics metrics(periodFont());
    const int content = std::max(kCalendarGlyph, metrics.height());
    // Padding, calendar glyph, 12 px gap, text, 12 px gap, edit glyph. For example, a 200 px text
    // in a 17 px-high font gives 282 × 42.
    const int width =
        kBoxPadding * 2 + kCalendarGlyph + 12 + metrics.horizontalAdvance(text()) + 12 + kEditGlyph;
    return {width, content + 2 * kBoxPadding};
}

QSize PeriodBox::minimumSizeHint() const {
    // 82 px wide is exactly sizeHint's width for an empty text. The box can shrink to that, and
    // paintEvent then elides the text.
    return {kBoxPadding * 2 + kCalendarGlyph + kEditGlyph + 24, sizeHint().height()};
}

void PeriodBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const toolkit::ThemeData &theme = toolkit::currentTheme();
    // Half-pixel inset so the 1 px outline falls on whole pixels instead of blurring across two.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (underMouse() || isDown())
        p.setBrush(theme.hover);
    else
        p.setBrush(Qt::NoBrush);
    // Focus thickens the outline to 2 px in the focus-ring colour.
    p.setPen(QPen(hasFocus() ? theme.focusRing : theme.divider, hasFocus() ? 2 : 1));
    p.drawRoundedRect(frame, 8, 8);

    const qreal dpr = devicePixelRatioF();
    // Glyphs and text share the 12 px inset and are centred on the inner rectangle's vertical
    // middle.
    const QRect inner = rect().adjusted(kBoxPadding, kBoxPadding, -kBoxPadding, -kBoxPadding);
    const int midY = inner.center().y();
    p.drawPixmap(inner.left(), midY - kCalendarGlyph / 2,
                 toolkit::glyphPixmap(glyphs::calendarToday, kGrey, kCalendarGlyph, dpr));
    // QRect::right() is left + width - 1, so the +1 puts the edit glyph flush with the inner edge.
    p.drawPixmap(inner.right() + 1 - kEditGlyph, midY - kEditGlyph / 2,
                 toolkit::glyphPixmap(glyphs::edit, kEditBlue, kEditGlyph, dpr));
    // The text gets what the glyphs and their two 12 px gaps leave. At 282 px wide that is 258 -
    // 18 - 24 - 16 = 200 px, matching the sizeHint example.
    const QRect textRect(inner.left() + kCalendarGlyph + 12, inner.top(),
                         inner.width() - kCalendarGlyph - 24 - kEditGlyph, inner.height());
    p.setFont(periodFont());
    p.setPen(theme.colors.onSurface);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, textRect.width()));
}

AdminEditDialog::AdminEditDialog(const QString &title, const QString &technicianName, const QDateTime &start,
                                 const QDateTime &end, QWidget *parent)
    : toolkit::Surface(parent)
    , m_start(start)
    , m_end(end) {
    setObjectName(QStringLiteral("adminEditDialog"));
    setAccessibleName(title);
    // Its own shape: 12 px corners and no border line, over the dialog colour.
    setColor([](const toolkit::ThemeData &t) { return t.dialog.background; });
    setRadius(kRadius);
    setElevation(toolkit::currentTheme().dialog.elevation);
    setFixedWidth(kDialogWidth);

    // The sides' inset lies on the rows and inside the fields' scroll area, whose bar stands in it.
    auto *column = new QVBoxLayout(this);
    // Side margins are zero here; each row sets its own so the scroll bar of the fields can sit
    // inside the inset.
    column->setContentsMargins(0, kMargin, 0, kMargin);
    column->setSpacing(0);

    auto *head = new QVBoxLayout;
    head->setContentsMargins(kMargin, 0, kMargin, 0);
    head->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    m_title = toolkit::makeLabel(title, toolkit::TextRole::TitleLarge, this);
    m_title->setObjectName(QStringLiteral("editDialogTitle"));
    titleRow->addWidget(m_title, 1);
    m_close = new toolkit::IconButton(glyphs::close, QStringLiteral("Schließen"), this);
    m_close->setObjectName(QStringLiteral("editDialogClose"));
    // Closing by the button reports "not saved", like cancel.
    connect(m_close, &QAbstractButton::clicked, this, [this]() { close(false); });
    titleRow->addWidget(m_close);
    head->addLayout(titleRow);
    head->addWidget(new Divider(this));
    column->addLayout(head);

    // The fields scroll when the window is too short; the title and the buttons stay.
    auto *fields = new QWidget;
    fields->setObjectName(QStringLiteral("editDialogFields"));
    auto *body = new QVBoxLayout(fields);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addSpacing(16);
    body->addWidget(technicianLine(technicianName, fields));
    body->addSpacing(16);

    QLabel *periodLabel = boldLabel(QStringLiteral("Zeitraum:"), fields);
    body->addWidget(periodLabel);
    body->addSpacing(8);
    m_periodBox = new PeriodBox(fields);
    periodLabel->setBuddy(m_periodBox);
    // The picker runs as a detached task; pickPeriod re-checks that the dialog still exists after
    // its await.
    connect(m_periodBox, &QAbstractButton::clicked, this, [this]() { QCoro::Task<> pick = pickPeriod(); });
    body->addWidget(m_periodBox);

    m_fields = new QVBoxLayout;
    m_fields->setContentsMargins(0, 0, 0, 0);
    m_fields->setSpacing(0);
    body->addLayout(m_fields);
    m_fieldsHost = fields;
    // DialogBody holds the fields with the side inset. The stretch of 1 lets it take the height
    // the title and buttons leave.
    column->addWidget(new toolkit::DialogBody(fields, QMargins(kMargin, 0, kMargin, 0), this), 1);
    column->addSpacing(32);

    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("editDialogButtons"));
    auto *buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(kMargin, 0, kMargin, 0);
    buttons->setSpacing(12);
    buttons->addStretch(1);
    m_cancel = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Abbrechen"), m_buttonRow);
    m_cancel->setObjectName(QStringLiteral("editDialogCancel"));
    m_save = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Speichern"), m_buttonRow);
    m_save->setObjectName(QStringLiteral("editDialogSave"));
    for (QPushButton *button : {m_cancel, m_save}) {
        button->setMinimumSize(120, 45);
        // Without auto-default, Enter in a field does not press a button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(m_cancel, &QAbstractButton::clicked, this, [this]() { close(false); });
    connect(m_save, &QAbstractButton::clicked, this, [this]() { QCoro::Task<> saving = save(); });
    column->addWidget(m_buttonRow);

    m_spinner = new toolkit::Spinner(this);
    m_spinner->setObjectName(QStringLiteral("editDialogBusy"));
    m_spinner->setAccessibleName(QStringLiteral("Speichern läuft"));
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    // Fills the period box and sets button/spinner visibility before the first show.
    render();
}

QComboBox *AdminEditDialog::addChoiceField(const QString &label, const QString &objectName,
                                           const QList<ChoiceOption> &options, const QString &selected) {
    m_fields->addSpacing(16);
    QLabel *caption = boldLabel(label, m_fieldsHost);
    m_fields->addWidget(caption);
    m_fields->addSpacing(8);
    auto *box = new QComboBox(m_fieldsHost);
    box->setObjectName(objectName);
    QString name = label;
    // The accessible name drops the caption's trailing colon, e.g. "Zeitraum:" becomes "Zeitraum".
    if (name.endsWith(u':'))
        name.chop(1);
    box->setAccessibleName(name);
    for (const ChoiceOption &option : options)
        box->addItem(option.label, option.value);
    // findData yields -1 when `selected` matches no option, leaving the box with no current item.
    box->setCurrentIndex(box->findData(selected));
    caption->setBuddy(box);
    m_fields->addWidget(box);
    return box;
}

QString AdminEditDialog::choiceOf(const QComboBox *box) {
    // The stored option value, not the label; a box with no current item gives an empty string.
    return box->currentData().toString();
}

QCoro::Task<bool> AdminEditDialog::open(QWidget *context, AdminEditDialog *dialog) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    if (!navigator) {
        // Without a navigator the dialog is never shown, so it is deleted here and the result is
        // false.
        delete dialog;
        co_return false;
    }
    toolkit::DialogOptions options;
    options.surface = false; // the dialog paints its own shape
    // Tapping outside the dialog dismisses it.
    options.barrierDismissible = true;
    options.accessibleName = dialog->accessibleName();
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    const QVariant result = co_await std::move(shown);
    // A dismissal or close(false) yields an empty QVariant, and toBool gives false for it. Only
    // close(true) yields true.
    co_return result.toBool();
}

QCoro::Task<> AdminEditDialog::pickPeriod() {
    // Guards against the dialog being destroyed while the picker is awaited.
    const QPointer<AdminEditDialog> self(this);
    const PickerWindow window = editPeriodWindow(toolkit::Clock::now());
    toolkit::DateRangePickerOptions options;
    options.firstDate = window.first;
    options.lastDate = window.last;
    // The picker opens on the current period only when editPeriodInitialRange finds one that fits
    // the window.
    if (const std::optional<DayRange> initial = editPeriodInitialRange(m_start, m_end, window))
        options.initialRange = toolkit::DateRange{initial->first, initial->last};
    QCoro::Task<std::optional<toolkit::DateRange>> picking = toolkit::showDateRangePicker(this, options);
    const std::optional<toolkit::DateRange> picked = co_await std::move(picking);
    // A cancelled picker leaves the period unchanged.
    if (!self || !picked)
        co_return;
    const EditPeriod period = pickedEditPeriod({picked->start, picked->end});
    m_start = period.start;
    m_end = period.end;
    render();
}

QCoro::Task<> AdminEditDialog::save() {
    // A second Save while one is running is ignored.
    if (m_busy)
        co_return;
    const QPointer<AdminEditDialog> self(this);
    // Shows the spinner before sending so the buttons cannot be pressed again.
    m_busy = true;
    render();
    try {
        QCoro::Task<> sending = send();
        co_await std::move(sending);
        // `self` is checked after every await, because the dialog may have been closed and deleted
        // meanwhile.
        if (self)
            self->close(true);
    } catch (const std::exception &error) {
        if (self) {
            toolkit::SnackBarOptions options;
            options.durationMs = kFailureMs;
            // The snackbar is attached to the dialog and the message is prefixed "Fehler: ".
            toolkit::showSnackBar(self, u"Fehler: " % saveFailureText(error), options);
        }
    }
    // Runs after both success and failure, so the buttons return whenever the dialog still exists.
    if (self) {
        self->m_busy = false;
        self->render();
    }
}

void AdminEditDialog::render() {
    const QString text = editPeriodText(m_start, m_end);
    m_periodBox->setText(text);
    m_periodBox->setAccessibleDescription(text);
    // The text width drives sizeHint, so a new period also needs a geometry update.
    m_periodBox->updateGeometry();
    m_periodBox->update();
    // Buttons and spinner are never visible together.
    m_buttonRow->setVisible(!m_busy);
    m_spinner->setVisible(m_busy);
}

void AdminEditDialog::close(bool saved) {
    // Does nothing when the dialog is not inside a modal overlay. Otherwise the overlay's result
    // is true when saved and empty otherwise, which open() turns into its boolean.
    if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
        overlay->close(saved ? QVariant(true) : QVariant());
}

} // namespace quorvel::app::admin
