/*
 * Builds and runs the form that creates or updates one account. The constructor fills the fields
 * from accountFormValues of the given account and wraps them with cancel and save buttons through
 * layOutFormDialog. render() pushes the shared state (the weekday mask, whether the onboard field
 * has text, the busy flag) back into the widgets, and each chip toggle, clear, date pick and save
 * step calls it afterwards. open() shows the dialog through the context's navigator and awaits the
 * overlay's result, which close() sets to true only after a save. The onboard field is read-only
 * and is filled only by the date picker that eventFilter opens; saveAccount checks the BAE text,
 * turns the fields into a draft and awaits createAccount or updateAccount.
 */
#include "app/admin/accounts/account_edit_dialog.h"

#include "app/admin/common/admin_form_dialog.h"
#include "app/admin/common/admin_rules.h"
#include "app/core/model/errors.h"
#include "app/core/vocabulary/account_text.h"
#include "app/ui/themed_text.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/text_style.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/date_picker.h"
#include "toolkit/widgets/flow_layout.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <functional>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

// Form width handed to layOutFormDialog.
constexpr int kFormWidth = 400;
// How long, in milliseconds, the snack bar for a failed save stays up.
constexpr int kFailureMs = 4000;

// Takes what the rule accepts and nothing else, so what is typed is what is sent.
class RuleValidator : public QValidator {
public:
    // The rule sees the whole text after each edit; answering Invalid rather than Intermediate
    // makes QLineEdit refuse the keystroke, so text the rule rejects can never be typed.
    RuleValidator(std::function<bool(QStringView)> accepts, QObject *parent)
        : QValidator(parent)
        , m_accepts(std::move(accepts)) {}
    // The cursor position is ignored and the input is never rewritten.
    State validate(QString &input, int &) const override { return m_accepts(input) ? Acceptable : Invalid; }

private:
    std::function<bool(QStringView)> m_accepts;
};

// Small demi-bold caption in the hint colour, with a 4 px gap below it before its field.
QLabel *fieldLabel(const QString &text, QWidget *parent) {
    QLabel *label = makeStyledLabel(text, 12, QFont::DemiBold, hintColor(), parent);
    label->setContentsMargins(0, 0, 0, 4);
    return label;
}

// Index 0 is Monday, matching the bit order of the working-days mask; built once and shared.
const QStringList &weekdayNames() {
    static const QStringList names{QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                   QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                   QStringLiteral("So")};
    return names;
}

} // namespace

// The title, the accessible name and the save label all depend only on whether an account is
// given.
AccountEditDialog::AccountEditDialog(AccountServices services, std::optional<Account> account, bool narrow,
                                     QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_account(std::move(account))
    , m_narrow(narrow) {
    setObjectName(QStringLiteral("accountEditDialog"));
    const bool existing = m_account.has_value();
    const QString title = accountDialogTitle(existing);
    setAccessibleName(title);

    QWidget *form = buildForm();
    m_cancel = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("accountDialogCancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this]() { close(false); });
    m_save = toolkit::makeButton(toolkit::ButtonVariant::Filled, accountDialogSaveLabel(existing), this);
    m_save->setObjectName(QStringLiteral("accountDialogSave"));
    // Save is never a default button, so Return is left to the field chain set up in buildForm.
    m_save->setDefault(false);
    m_save->setAutoDefault(false);
    // The returned task is kept only in this local; saveAccount guards itself with m_busy against
    // repeat clicks and with a QPointer against the dialog going away mid-save.
    connect(m_save, &QAbstractButton::clicked, this, [this]() { QCoro::Task<> save = saveAccount(); });
    const FormDialogFrame frame = layOutFormDialog(this, title, form, narrow, kFormWidth, m_cancel, m_save,
                                                   QStringLiteral("accountDialog"));
    // Only some frame layouts offer a close icon; when one exists it closes without a result, like
    // cancel.
    if (frame.close)
        connect(frame.close, &QAbstractButton::clicked, this, [this]() { close(false); });
    // Brings the chips, mask text, clear action and save button in line with the initial values.
    render();
}

// The caption becomes the field's buddy and the label doubles as its accessible name; `name` is
// the object name it can be found by.
QLineEdit *AccountEditDialog::addField(QWidget *form, QVBoxLayout *layout, const QString &label,
                                       const QString &name, const QString &text) {
    QLabel *caption = fieldLabel(label, form);
    auto *field = new QLineEdit(text, form);
    field->setObjectName(name);
    field->setAccessibleName(label);
    caption->setBuddy(field);
    layout->addWidget(caption);
    layout->addWidget(field);
    return field;
}

// m_mask is seeded before the chips are wired; for a new account it is 31, bits 0 to 4, Monday to
// Friday.
QWidget *AccountEditDialog::buildForm() {
    const AccountFormValues initial = accountFormValues(m_account);
    m_mask = initial.workingDaysMask;

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("accountForm"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_firstname = addField(form, layout, QStringLiteral("Vorname"), QStringLiteral("firstnameField"),
                           initial.firstname);
    layout->addSpacing(16);
    m_lastname =
        addField(form, layout, QStringLiteral("Nachname"), QStringLiteral("lastnameField"), initial.lastname);
    layout->addSpacing(16);
    m_email = addField(form, layout, QStringLiteral("E-Mail"), QStringLiteral("emailField"), initial.email);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    layout->addSpacing(16);
    m_bae = addField(form, layout, QStringLiteral("BAE"), QStringLiteral("baeField"), QString());
    m_bae->setInputMethodHints(Qt::ImhDigitsOnly);
    m_bae->setValidator(new RuleValidator(&baeInputAccepted, m_bae));
    // A stored value longer than the field takes is shown as it is (and rejected on save).
    m_bae->setText(initial.bae);
    // Hidden until saveAccount reports a baeValidator error, hidden again on the next attempt.
    m_baeError = makeStyledLabel({}, 12, QFont::Normal, toolkit::colors::error(), form);
    m_baeError->setObjectName(QStringLiteral("baeError"));
    m_baeError->hide();
    layout->addWidget(m_baeError);
    layout->addSpacing(16);

    QLabel *daysLabel =
        makeStyledLabel(QStringLiteral("Arbeitstage"), 12, QFont::DemiBold, hintColor(), form);
    layout->addWidget(daysLabel);
    layout->addSpacing(8);
    auto *chips = new QWidget(form);
    chips->setObjectName(QStringLiteral("weekdayChips"));
    chips->setAccessibleName(QStringLiteral("Arbeitstage"));
    auto *flow = new toolkit::FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // The chip's index is its bit in m_mask. A click rewrites the mask and render re-selects every
    // chip from it, so selection always mirrors the mask: with 31, ticking Sa (day 5) gives 31 |
    // 32 = 63.
    for (int day = 0; day < 7; ++day) {
        auto *chip = new toolkit::Chip(weekdayNames().at(day), chips);
        chip->setObjectName(QStringLiteral("weekdayChip"));
        chip->setSelectable(true);
        connect(chip, &QAbstractButton::clicked, this, [this, day](bool checked) {
            m_mask = withWeekday(m_mask, day, checked);
            render();
        });
        flow->addWidget(chip);
        m_weekdays.append(chip);
    }
    layout->addWidget(chips);
    layout->addSpacing(6);
    m_maskText = makeStyledLabel({}, 12, QFont::Normal, hintColor(), form);
    m_maskText->setObjectName(QStringLiteral("workingDaysText"));
    layout->addWidget(m_maskText);
    layout->addSpacing(16);

    // Set up like BAE: validator first, then the stored text, which is "30" for a new account.
    m_holidayDays =
        addField(form, layout, QStringLiteral("Urlaubstage"), QStringLiteral("holidayDaysField"), QString());
    m_holidayDays->setInputMethodHints(Qt::ImhDigitsOnly);
    m_holidayDays->setValidator(new RuleValidator(&holidayDaysInputAccepted, m_holidayDays));
    m_holidayDays->setText(initial.holidayDays);
    layout->addSpacing(16);

    m_onboard = addField(form, layout, QStringLiteral("Ramp-Up Start"), QStringLiteral("onboardField"),
                         initial.onboard);
    m_onboard->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    // Read-only so no date can be typed; clicks and keys open the picker through eventFilter
    // instead.
    m_onboard->setReadOnly(true);
    m_onboard->installEventFilter(this);
    m_clearOnboard =
        new QAction(toolkit::glyphIcon(glyphs::close), QStringLiteral("Onboard leeren"), m_onboard);
    m_clearOnboard->setObjectName(QStringLiteral("clearOnboardAction"));
    m_clearOnboard->setToolTip(QStringLiteral("Onboard leeren"));
    // Clearing empties the field; render then hides this action, which only shows while the field
    // has text.
    connect(m_clearOnboard, &QAction::triggered, this, [this]() {
        m_onboard->clear();
        render();
    });
    m_onboard->addAction(m_clearOnboard, QLineEdit::TrailingPosition);

    // The keyboard's next action walks the text fields in order.
    const QList<QLineEdit *> chain{m_firstname, m_lastname, m_email, m_bae, m_holidayDays};
    // Return in each text field focuses the next; the last one hands focus to the onboard field,
    // where Return opens the picker.
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QLineEdit *next = i + 1 < chain.size() ? chain.at(i + 1) : m_onboard;
        connect(chain.at(i), &QLineEdit::returnPressed, next,
                [next]() { next->setFocus(Qt::TabFocusReason); });
    }
    return form;
}

// Without a navigator nothing is shown and the result is false.
QCoro::Task<bool> AccountEditDialog::open(QWidget *context, AccountServices services,
                                          std::optional<Account> account) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    if (!navigator)
        co_return false;
    // The narrow layout is picked once, from the window width at opening time.
    const bool narrow = toolkit::windowWidth(context) < kNarrowDialogWindow;
    auto *dialog = new AccountEditDialog(std::move(services), std::move(account), narrow);
    toolkit::DialogOptions options;
    options.accessibleName = dialog->accessibleName();
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    const QVariant result = co_await std::move(shown);
    // A save closes with true; every other close leaves an empty QVariant, which reads as false.
    co_return result.toBool();
}

// Raw texts as shown; trimming and number parsing happen later in accountDraft.
AccountFormValues AccountEditDialog::values() const {
    AccountFormValues v;
    v.firstname = m_firstname->text();
    v.lastname = m_lastname->text();
    v.email = m_email->text();
    v.bae = m_bae->text();
    v.holidayDays = m_holidayDays->text();
    v.onboard = m_onboard->text();
    v.workingDaysMask = m_mask;
    return v;
}

// Chip `day` is selected when bit `day` of the mask is set; with mask 31 chips 0 to 4 are selected
// and Sa, So are not.
void AccountEditDialog::render() {
    for (int day = 0; day < int(m_weekdays.size()); ++day)
        m_weekdays.at(day)->setSelected((m_mask >> day) & 1);
    m_maskText->setText(weekdayMaskText(m_mask));
    m_clearOnboard->setVisible(!m_onboard->text().isEmpty());
    // Save is disabled while a request is in flight.
    m_save->setEnabled(!m_busy);
}

// Does nothing when the dialog is not inside a modal overlay.
void AccountEditDialog::close(bool saved) {
    if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
        overlay->close(saved ? QVariant(true) : QVariant());
}

// A mouse release or Space, Return or Enter on the onboard field opens the picker. Only the key
// press is consumed, so the read-only field does not act on it; the release still reaches the
// field. Every other event goes on unchanged.
bool AccountEditDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_onboard) {
        const bool tapped = event->type() == QEvent::MouseButtonRelease;
        const bool keyed =
            event->type() == QEvent::KeyPress && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space ||
                                                  static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                                                  static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        if (tapped || keyed) {
            QCoro::Task<> pick = pickOnboardDate();
            return keyed;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The QPointer catches the dialog being destroyed while the picker is open.
QCoro::Task<> AccountEditDialog::pickOnboardDate() {
    const QPointer<AccountEditDialog> self(this);
    toolkit::DatePickerOptions options;
    options.firstDate = QDate(2000, 1, 1);
    options.lastDate = QDate(2100, 1, 1);
    // The stored date, never the one picked meanwhile; the picker moves a date
    // outside its range to the nearest end.
    options.initialDate = onboardPickerInitialDate(m_account, toolkit::Clock::today());
    QCoro::Task<std::optional<QDate>> picking = toolkit::showDatePicker(this, options);
    const std::optional<QDate> picked = co_await std::move(picking);
    // Cancelling the picker leaves the field as it was.
    if (!self || !picked)
        co_return;
    m_onboard->setText(formatDate(*picked));
    render();
}

// A second call while a save is running returns at once.
QCoro::Task<> AccountEditDialog::saveAccount() {
    if (m_busy)
        co_return;
    // BAE is only range-checked here; on an error nothing is sent and the dialog stays busy-free.
    if (const std::optional<QString> error = baeValidator(m_bae->text())) {
        m_baeError->setText(*error);
        m_baeError->show();
        co_return;
    }
    m_baeError->hide();
    const QPointer<AccountEditDialog> self(this);
    // Busy before anything is awaited, so render disables save for the whole request.
    m_busy = true;
    render();
    const AccountDraft draft = accountDraft(values());
    try {
        QCoro::Task<> saving =
            m_account ? m_services.updateAccount(m_account->id, draft) : m_services.createAccount(draft);
        co_await std::move(saving);
        if (self)
            close(true);
    } catch (const std::exception &error) {
        if (self) {
            toolkit::SnackBarOptions options;
            options.durationMs = kFailureMs;
            toolkit::showSnackBar(self, u"Fehler: " % errorText(error), options);
        }
    }
    // Reached after a failure and after a successful close alike, as long as the dialog still
    // exists.
    if (self) {
        m_busy = false;
        render();
    }
}

} // namespace quorvel::app::admin
