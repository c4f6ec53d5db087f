/*
 * Builds the "BAE Override anlegen" form, shows it as a modal dialog through the navigator, and
 * hands back the values entered. open() creates the dialog, awaits showDialog, and keeps only a
 * result whose meta type is BaeOverrideValues. close(true) passes values() to the overlay and
 * close(false) passes a plain false, which open turns into no value. Each date button starts a
 * coroutine that awaits a date picker, updates m_period through its pick rules and calls render()
 * to rewrite both button texts.
 */
#include "app/operations/calendar/bae_override_dialog.h"

#include "app/core/vocabulary/account_text.h"
#include "app/ui/themed_text.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/navigation/overlay.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/date_picker.h"
#include "toolkit/widgets/dialog_body.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// The buddy links the label to its field, so the label's mnemonic and accessibility point at that
// field.
QLabel *fieldLabel(const QString &text, QWidget *buddy, QWidget *parent) {
    QLabel *label = makeStyledLabel(text, 13, QFont::Medium, onSurfaceAt(0.7), parent);
    label->setBuddy(buddy);
    return label;
}

// German order with leading zeros whatever the system locale, e.g. 7 March 2025 gives
// "07.03.2025".
QString dayText(QDate day) {
    return QLocale(QLocale::German, QLocale::Germany).toString(day, QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// m_period starts as the single given day. The combo box is filled from m_technicians in list
// order, so combo index i is account i, which values() relies on.
BaeOverrideDialog::BaeOverrideDialog(QList<Account> technicians, QDate day, QWidget *parent)
    : QWidget(parent)
    , m_technicians(std::move(technicians))
    , m_period{day, day} {
    setObjectName(QStringLiteral("baeOverrideDialog"));
    setAccessibleName(QStringLiteral("BAE Override anlegen"));
    // The sides' inset lies on the title and the buttons and inside the form's
    // scroll area, whose bar stands in it.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 24, 0, 20);
    outer->setSpacing(16);
    QLabel *title = makeStyledLabel(QStringLiteral("BAE Override anlegen"), 22, QFont::Normal,
                                    toolkit::colors::onSurface(), this);
    title->setObjectName(QStringLiteral("baeOverrideTitle"));
    title->setContentsMargins(24, 0, 24, 0);
    outer->addWidget(title);

    auto *form = new QWidget;
    // The form keeps 400 px whatever the dialog's width; the DialogBody below adds the 24 px sides
    // around it.
    form->setFixedWidth(400);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_technician = new QComboBox(form);
    m_technician->setObjectName(QStringLiteral("baeOverrideTechnician"));
    m_technician->setAccessibleName(QStringLiteral("Techniker"));
    // An empty technician list leaves the combo box at index -1, which values() handles.
    for (const Account &account : std::as_const(m_technicians))
        m_technician->addItem(accountFullName(account));
    column->addWidget(fieldLabel(QStringLiteral("Techniker"), m_technician, form));
    column->addWidget(m_technician);
    column->addSpacing(10);

    // The validator lets through the empty text and anything from "0" to "999". The 1 to 100 range
    // is checked only later, by overrideBaeValue.
    m_bae = new QLineEdit(QStringLiteral("12"), form);
    m_bae->setObjectName(QStringLiteral("baeOverrideValue"));
    m_bae->setAccessibleName(QStringLiteral("BAE"));
    m_bae->setPlaceholderText(QStringLiteral("1 - 100"));
    m_bae->setMaxLength(3);
    m_bae->setInputMethodHints(Qt::ImhDigitsOnly);
    m_bae->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_bae));
    column->addWidget(fieldLabel(QStringLiteral("BAE"), m_bae, form));
    column->addWidget(m_bae);
    column->addSpacing(10);

    m_reason = new QLineEdit(form);
    m_reason->setObjectName(QStringLiteral("baeOverrideReason"));
    m_reason->setAccessibleName(QStringLiteral("Begründung"));
    column->addWidget(fieldLabel(QStringLiteral("Begründung"), m_reason, form));
    column->addWidget(m_reason);
    column->addSpacing(12);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(12);
    // Both date buttons start without text; render() at the end of the constructor fills them.
    m_from = toolkit::makeButton(toolkit::ButtonVariant::Outlined, QString(), form, glyphs::calendarToday);
    m_from->setObjectName(QStringLiteral("baeOverrideFrom"));
    m_to = toolkit::makeButton(toolkit::ButtonVariant::Outlined, QString(), form, glyphs::event);
    m_to->setObjectName(QStringLiteral("baeOverrideTo"));
    dates->addWidget(m_from, 1);
    dates->addWidget(m_to, 1);
    column->addLayout(dates);
    // The lambda only starts the coroutine, which resumes when the picker closes. The QPointer
    // check inside handles a dialog that is gone by then.
    connect(m_from, &QAbstractButton::clicked, this, [this]() { QCoro::Task<> pick = pickOverrideFrom(); });
    connect(m_to, &QAbstractButton::clicked, this, [this]() { QCoro::Task<> pick = pickOverrideTo(); });

    // The form scrolls when the window is too short for the dialog.
    outer->addWidget(new toolkit::DialogBody(form, QMargins(24, 0, 24, 0), this), 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("baeOverrideCancel"));
    m_save = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Speichern"), this);
    m_save->setObjectName(QStringLiteral("baeOverrideSave"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    outer->addLayout(buttons);
    // Neither button checks the input; saving passes the raw texts on.
    connect(m_cancel, &QAbstractButton::clicked, this, [this]() { close(false); });
    connect(m_save, &QAbstractButton::clicked, this, [this]() { close(true); });
    // Giving the dialog focus lands on the technician field.
    setFocusProxy(m_technician);
    render();
}

QCoro::Task<std::optional<BaeOverrideValues>> BaeOverrideDialog::open(QWidget *context,
                                                                      QList<Account> technicians, QDate day) {
    // Without a navigator for the context, no dialog is built and the result is no value.
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    // The dialog is created without a parent and handed to showDialog.
    auto *dialog = new BaeOverrideDialog(std::move(technicians), day);
    toolkit::DialogOptions options;
    options.accessibleName = dialog->accessibleName();
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    const QVariant result = co_await std::move(shown);
    // Anything but a BaeOverrideValues, such as the false from "Abbrechen" or whatever a dismissal
    // yields, gives no value.
    if (result.metaType() != QMetaType::fromType<BaeOverrideValues>())
        co_return std::nullopt;
    std::optional<BaeOverrideValues> values = result.value<BaeOverrideValues>();
    co_return values;
}

// With no current item the technician stays a default Account. The texts are returned untrimmed.
BaeOverrideValues BaeOverrideDialog::values() const {
    BaeOverrideValues v;
    const int index = m_technician->currentIndex();
    if (index >= 0 && index < m_technicians.size())
        v.technician = m_technicians.at(index);
    v.baeText = m_bae->text();
    v.reasonText = m_reason->text();
    v.period = m_period;
    return v;
}

QCoro::Task<> BaeOverrideDialog::pickOverrideFrom() {
    // The dialog may be destroyed while the picker is open; the guard keeps m_period and render()
    // from being used on a deleted object.
    const QPointer<BaeOverrideDialog> self(this);
    toolkit::DatePickerOptions options;
    options.firstDate = overridePickerFirstDay();
    options.lastDate = overridePickerLastDay();
    options.initialDate = m_period.from;
    QCoro::Task<std::optional<QDate>> picking = toolkit::showDatePicker(this, options);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    // pickFrom may move "to" along: with the period 5th to 5th, picking the 9th gives 9th to 9th,
    // so both buttons are re-rendered.
    m_period.pickFrom(*picked);
    render();
}

QCoro::Task<> BaeOverrideDialog::pickOverrideTo() {
    const QPointer<BaeOverrideDialog> self(this);
    toolkit::DatePickerOptions options;
    options.firstDate = overridePickerFirstDay();
    options.lastDate = overridePickerLastDay();
    options.initialDate = m_period.to;
    QCoro::Task<std::optional<QDate>> picking = toolkit::showDatePicker(this, options);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    // pickTo may move "from" back: with the period 5th to 10th, picking the 3rd gives 3rd to 3rd.
    m_period.pickTo(*picked);
    render();
}

void BaeOverrideDialog::render() {
    m_from->setText(dayText(m_period.from));
    // The accessible names carry the date with "Von" or "Bis", so a screen reader hears which end
    // and which day.
    m_from->setAccessibleName(QStringLiteral("Von ") + dayText(m_period.from));
    m_to->setText(dayText(m_period.to));
    m_to->setAccessibleName(QStringLiteral("Bis ") + dayText(m_period.to));
}

void BaeOverrideDialog::close(bool save) {
    // Outside a ModalOverlay nothing happens. Saving wraps values() in a QVariant (possible
    // through the header's Q_DECLARE_METATYPE); cancelling sends false, which open rejects by its
    // meta type.
    if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
        overlay->close(save ? QVariant::fromValue(values()) : QVariant(false));
}

} // namespace quorvel::app
