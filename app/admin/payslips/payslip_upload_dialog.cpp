/*
 * Builds and runs the payslip upload form: employee, net amount, date and PDF, each with its error
 * label, plus the save that first creates the record and then sends the file. Every change goes
 * into member state first, and render() copies that state onto the widgets, so busy, locked and
 * error displays come from one place. The date, PDF and save coroutines hold a QPointer to the
 * dialog and copy what they need before awaiting, since the overlay may destroy the dialog
 * meanwhile. A record id kept from a failed try locks the record's inputs so that a retry only
 * uploads.
 */
#include "app/admin/payslips/payslip_upload_dialog.h"

#include "app/admin/common/admin_form_dialog.h"
#include "app/admin/common/admin_log.h"
#include "app/core/model/errors.h"
#include "app/core/model/instant.h"
#include "app/core/vocabulary/account_text.h"
#include "app/ui/themed_text.h"
#include "engine/errors.h"
#include "toolkit/core/breakpoints.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/date_picker.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QValidator>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

// The form's content width; open() adds kDialogInset on each side for the overlay's maximum width,
// 520 + 2 × 24 = 568 px.
constexpr int kContentWidth = 520;
constexpr int kDialogInset = 24; // the wide form dialog's side inset
constexpr int kMessageMs = 4000;
const QString kTitle = QStringLiteral("Lohnabrechnung hochladen");

class AmountValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Intermediate is never returned, so any edit leaving a character other than a digit, "," or
    // "." is refused outright, while an empty field stays Acceptable.
    State validate(QString &input, int &) const override {
        return acceptsAmountInput(input) ? Acceptable : Invalid;
    }
};

QLabel *caption(const QString &text, QWidget *parent) {
    QLabel *label = makeStyledLabel(text, 12, QFont::DemiBold, hintColor(), parent);
    label->setContentsMargins(0, 0, 0, 4);
    return label;
}

QLabel *errorLabel(const QString &name, QWidget *parent) {
    QLabel *label = makeStyledLabel({}, 12, QFont::Normal, toolkit::colors::error(), parent);
    label->setObjectName(name);
    label->hide();
    return label;
}

// A missing error both empties and hides the label, so the layout keeps no blank line under the
// field.
void showError(QLabel *label, const std::optional<QString> &error) {
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

// Reads the whole file at once; a failed open and a read error afterwards both throw FileError
// with Qt's message and the path, into submitPayslipUpload's try block.
QByteArray readPdf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(file.errorString(), path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(file.errorString(), path);
    return bytes;
}

// A read-only box whose text, when it is too long, ends in an ellipsis; the
// whole text stays its text, its tooltip and what a screen reader reads.
class ElidedField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // When the text fits, the stock painting runs so cursor and selection behave as usual; only an
    // overlong name is drawn by hand as panel plus elided text, while text() itself stays whole.
    void paintEvent(QPaintEvent *event) override {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents =
            style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
        // Placed as QLineEdit places its line: 2 px in from the sides, centred.
        const QFontMetrics metrics(font());
        // The width left after the 2 px margin on each side: 300 px of contents leaves 296 px
        // before eliding starts.
        const int room = contents.width() - 2 * kTextMargin;
        if (metrics.horizontalAdvance(text()) <= room) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
        painter.setClipRect(contents);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        // Centres the line vertically: 30 px of contents and a 17 px font height give (30 − 17 +
        // 1) / 2 = 7 px from the top, the +1 putting the odd pixel of an uneven gap above the
        // text.
        const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
        painter.drawText(QPoint(contents.x() + kTextMargin, top + metrics.ascent()),
                         metrics.elidedText(text(), Qt::ElideRight, room));
    }

private:
    static constexpr int kTextMargin = 2;
};

void message(QWidget *context, const QString &text) {
    toolkit::SnackBarOptions options;
    options.durationMs = kMessageMs;
    toolkit::showSnackBar(context, text, options);
}

} // namespace

// m_date starts at the clock's current moment, so the date box shows today until a date is picked.
PayslipUploadDialog::PayslipUploadDialog(PayslipServices services, QList<Account> accounts, bool narrow,
                                         QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_accounts(std::move(accounts))
    , m_narrow(narrow)
    , m_date(toolkit::Clock::now()) {
    setObjectName(QStringLiteral("payslipUploadDialog"));
    setAccessibleName(kTitle);

    QWidget *inputs = buildInputs();
    m_cancel = toolkit::makeButton(toolkit::ButtonVariant::Text, QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("payslipUploadCancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this]() { close(false); });
    m_save = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Speichern"), this);
    m_save->setObjectName(QStringLiteral("payslipUploadSave"));
    m_save->setAutoDefault(false);
    connect(m_save, &QAbstractButton::clicked, this,
            [this]() { QCoro::Task<> save = submitPayslipUpload(); });
    const FormDialogFrame frame = layOutFormDialog(this, kTitle, inputs, narrow, kContentWidth, m_cancel,
                                                   m_save, QStringLiteral("payslipUpload"));
    // Closes at any time, also while a save runs (which then completes unseen).
    if (frame.close)
        connect(frame.close, &QAbstractButton::clicked, this, [this]() { close(false); });
    // The first render fills the date box, the "Keine Datei gewählt" text and the amount line from
    // the starting state.
    render();
}

QWidget *PayslipUploadDialog::buildInputs() {
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("payslipUploadInputs"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QLabel *employeeCaption = caption(QStringLiteral("Mitarbeiter"), form);
    m_employee = new QComboBox(form);
    m_employee->setObjectName(QStringLiteral("payslipEmployeeField"));
    m_employee->setAccessibleName(QStringLiteral("Mitarbeiter"));
    m_employee->setPlaceholderText(QStringLiteral("Mitarbeiter wählen"));
    // Each entry carries its account id as item data, which selectedAccountId() reads back.
    for (const Account &account : std::as_const(m_accounts))
        m_employee->addItem(accountFullName(account), account.id);
    // No entry is selected at first, so the placeholder shows and validation demands a choice
    // until one is made.
    m_employee->setCurrentIndex(-1);
    employeeCaption->setBuddy(m_employee);
    m_employeeError = errorLabel(QStringLiteral("payslipEmployeeError"), form);
    layout->addWidget(employeeCaption);
    layout->addWidget(m_employee);
    layout->addWidget(m_employeeError);
    layout->addSpacing(12);

    QLabel *amountCaption = caption(QStringLiteral("Netto Betrag (z.B. 2650.50)"), form);
    m_amount = new QLineEdit(form);
    m_amount->setObjectName(QStringLiteral("payslipAmountField"));
    m_amount->setAccessibleName(QStringLiteral("Netto Betrag (z.B. 2650.50)"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setValidator(new AmountValidator(m_amount));
    amountCaption->setBuddy(m_amount);
    m_amountError = errorLabel(QStringLiteral("payslipAmountError"), form);
    m_amountLine = makeStyledLabel({}, 12, QFont::Normal, hintColor(), form);
    m_amountLine->setObjectName(QStringLiteral("payslipAmountPreview"));
    // Every change recomputes the feedback and replaces the amount error, so a typing error clears
    // as soon as the text reads as a number.
    connect(m_amount, &QLineEdit::textChanged, this, &PayslipUploadDialog::onPayslipAmountChanged);
    layout->addWidget(amountCaption);
    layout->addWidget(m_amount);
    layout->addWidget(m_amountError);
    layout->addWidget(m_amountLine);
    layout->addSpacing(12);

    QLabel *dateCaption = caption(QStringLiteral("Abrechnungsdatum"), form);
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(12);
    m_dateBox = new QLineEdit(form);
    m_dateBox->setObjectName(QStringLiteral("payslipDateField"));
    m_dateBox->setAccessibleName(QStringLiteral("Abrechnungsdatum"));
    // Read-only with click focus only: the date changes only through the picker, and Tab passes
    // the box by.
    m_dateBox->setReadOnly(true);
    m_dateBox->setFocusPolicy(Qt::ClickFocus);
    dateCaption->setBuddy(m_dateBox);
    m_pickDate = toolkit::makeButton(toolkit::ButtonVariant::Outlined, QStringLiteral("Wählen"), form,
                                     glyphs::calendarToday);
    m_pickDate->setObjectName(QStringLiteral("payslipDateButton"));
    connect(m_pickDate, &QAbstractButton::clicked, this,
            [this]() { QCoro::Task<> pick = pickPayslipDate(); });
    dateRow->addWidget(m_dateBox, 1);
    dateRow->addWidget(m_pickDate);
    layout->addWidget(dateCaption);
    layout->addLayout(dateRow);
    layout->addSpacing(12);

    QLabel *pdfCaption = caption(QStringLiteral("PDF Datei"), form);
    auto *pdfRow = new QHBoxLayout;
    pdfRow->setSpacing(12);
    m_pdfBox = new ElidedField(form);
    m_pdfBox->setObjectName(QStringLiteral("payslipPdfField"));
    m_pdfBox->setAccessibleName(QStringLiteral("PDF Datei"));
    m_pdfBox->setReadOnly(true);
    m_pdfBox->setFocusPolicy(Qt::ClickFocus);
    pdfCaption->setBuddy(m_pdfBox);
    m_pickPdf = toolkit::makeButton(toolkit::ButtonVariant::Outlined, QStringLiteral("PDF wählen"), form,
                                    glyphs::uploadFile);
    m_pickPdf->setObjectName(QStringLiteral("payslipPdfButton"));
    connect(m_pickPdf, &QAbstractButton::clicked, this,
            [this]() { QCoro::Task<> choose = choosePayslipPdf(); });
    pdfRow->addWidget(m_pdfBox, 1);
    pdfRow->addWidget(m_pickPdf);
    m_pdfError = errorLabel(QStringLiteral("payslipPdfError"), form);
    layout->addWidget(pdfCaption);
    layout->addLayout(pdfRow);
    layout->addWidget(m_pdfError);

    // Shown by render() only once a record id exists.
    m_lockNote =
        makeStyledLabel(QStringLiteral("Die Abrechnung ist bereits angelegt. Mitarbeiter, Betrag und "
                                       "Datum bleiben fest; ein neuer Versuch lädt nur noch die "
                                       "PDF hoch."),
                        12, QFont::Normal, hintColor(), form);
    m_lockNote->setObjectName(QStringLiteral("payslipUploadLockNote"));
    m_lockNote->setWordWrap(true);
    m_lockNote->setContentsMargins(0, 12, 0, 0);
    m_lockNote->hide();
    layout->addWidget(m_lockNote);
    return form;
}

QCoro::Task<bool> PayslipUploadDialog::open(QWidget *context, PayslipServices services,
                                            QList<Account> accounts) {
    // Without a navigator around context no dialog is built, and the result is false, as after a
    // cancel.
    toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    if (!navigator)
        co_return false;
    // The layout is chosen once from the window width at opening; resizing later does not switch
    // it.
    const bool narrow = toolkit::windowWidth(context) < kNarrowDialogWindow;
    auto *dialog = new PayslipUploadDialog(std::move(services), std::move(accounts), narrow);
    toolkit::DialogOptions options;
    options.accessibleName = kTitle;
    // The 520 px content and its insets are wider than the theme's dialogs.
    options.maxWidth = kContentWidth + 2 * kDialogInset;
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    const QVariant result = co_await std::move(shown);
    // The result is what close() passed to the overlay; a variant that is not true, such as an
    // empty one, converts to false.
    co_return result.toBool();
}

std::optional<QString> PayslipUploadDialog::selectedAccountId() const {
    // The placeholder state, index −1, counts as no choice.
    if (m_employee->currentIndex() < 0)
        return std::nullopt;
    return m_employee->currentData().toString();
}

void PayslipUploadDialog::onPayslipAmountChanged(const QString &text) {
    m_feedback = amountFeedback(text);
    m_errors.amount = m_feedback.error;
    render();
}

QCoro::Task<> PayslipUploadDialog::pickPayslipDate() {
    const QPointer<PayslipUploadDialog> self(this);
    toolkit::DatePickerOptions options;
    // Dates from 2000-01-01 up to one year after today are offered, and the picker opens on the
    // date currently held.
    options.firstDate = QDate(2000, 1, 1);
    options.lastDate = toolkit::Clock::now().addDays(365).date();
    options.initialDate = m_date.date();
    QCoro::Task<std::optional<QDate>> picking = toolkit::showDatePicker(this, options);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    // Stores the start of the picked day in local time, dropping the time of day that m_date held
    // from the clock.
    m_date = localDayStart(*picked);
    render();
}

QCoro::Task<> PayslipUploadDialog::choosePayslipPdf() {
    const QPointer<PayslipUploadDialog> self(this);
    QCoro::Task<> picking = pickPayslipPdf();
    co_await std::move(picking);
    if (!self)
        co_return;
    // A file held after picking, new or kept from before, clears the PDF error; with none at all
    // the error shows, so cancelling on an empty field flags it.
    if (m_pdf)
        m_errors.pdf.reset();
    else
        m_errors.pdf = QStringLiteral("Bitte PDF auswählen");
    render();
}

QCoro::Task<> PayslipUploadDialog::pickPayslipPdf() {
    const QPointer<PayslipUploadDialog> self(this);
    // A copy, because the coroutine still calls openPdfPanel after an await that the dialog and
    // its m_services may not outlive.
    const PayslipServices services = m_services;
    std::optional<PickedFile> picked;
    // A failing picker is only logged, by kind, and treated like a cancel, so the panel fallback
    // below still runs.
    try {
        QCoro::Task<std::optional<PickedFile>> picking = services.pickPdf();
        std::optional<PickedFile> answer = co_await std::move(picking);
        picked = std::move(answer);
    } catch (const engine::MissingPluginException &error) {
        qCWarning(lcAdmin).noquote() << u"Dateiauswahl: kein Plug-in: " + QString::fromUtf8(error.what());
    } catch (const engine::PlatformException &error) {
        qCWarning(lcAdmin).noquote() << u"Dateiauswahl: Plattformfehler: " + QString::fromUtf8(error.what());
    } catch (const std::exception &error) {
        qCWarning(lcAdmin).noquote() << u"Dateiauswahl: Fehler: " + QString::fromUtf8(error.what());
    }
    // A picked file is stored only if the dialog still exists; either way no panel opens after a
    // successful pick.
    if (picked) {
        if (self)
            self->m_pdf = std::move(picked);
        co_return;
    }
    // No panel is opened for a dialog that has already gone.
    if (!self)
        co_return;
    // A cancelled or failing picker falls back to the system's file-open panel.
    try {
        QCoro::Task<std::optional<PickedFile>> opening = services.openPdfPanel();
        std::optional<PickedFile> chosen = co_await std::move(opening);
        if (self && chosen)
            self->m_pdf = std::move(chosen);
    } catch (const std::exception &error) {
        qCWarning(lcAdmin).noquote() << u"Dateiauswahl (Panel): " + QString::fromUtf8(error.what());
        // Only a failing panel tells the user; a cancelled one leaves m_pdf as it was.
        if (self)
            message(self, QStringLiteral("Dateiauswahl ist aktuell nicht verfügbar."));
    }
}

QCoro::Task<> PayslipUploadDialog::submitPayslipUpload() {
    // A click while a save runs does nothing; render() also disables Save during that time.
    if (m_busy)
        co_return;
    UploadInputs inputs;
    inputs.accountId = selectedAccountId();
    inputs.amountText = m_amount->text();
    if (m_pdf)
        inputs.pdfPath = m_pdf->path;
    // Validation starts from the errors on show, so checks after the first failing one keep their
    // old messages rather than being cleared.
    const UploadValidation validation = validateUpload(inputs, m_errors);
    m_errors = validation.errors;
    if (!validation.passed) {
        render();
        co_return;
    }
    const QPointer<PayslipUploadDialog> self(this);
    // Busy is set before any await, which disables the inputs and buttons, so the values copied
    // below cannot be edited mid-save.
    m_busy = true;
    render();

    // The save runs to its end even when the dialog closes meanwhile.
    const PayslipServices services = m_services;
    const QString accountId = *inputs.accountId;
    const QString amount = normalisedAmountText(inputs.amountText);
    // After the first co_await only these copies and self are used, since this may already be
    // destroyed.
    const QDateTime date = m_date;
    const PickedFile pdf = *m_pdf;
    // A record id from an earlier failed try: creation is skipped and only the upload is repeated.
    const std::optional<QString> existing = m_createdId;
    try {
        // The file is read at save time, not at pick time, so the bytes sent are the file as it is
        // now.
        const QByteArray bytes = readPdf(pdf.path);
        // Refused before anything exists on the backend; still synchronous, so the dialog is there.
        if (const std::optional<QString> refusal = payslipPdfRefusal(bytes)) {
            m_errors.pdf = *refusal;
            m_busy = false;
            render();
            co_return;
        }
        // E.g. a file named "Mai.PDF" goes up with the suffix "pdf".
        const QString suffix = payslipUploadSuffix(pdf.name);
        QString id;
        if (existing) {
            id = *existing;
        } else {
            QCoro::Task<QString> creating = services.createPayslip(PayslipWrite{accountId, date, amount});
            const QString createdId = co_await std::move(creating);
            id = createdId;
            // The id is stored on the dialog before the upload, so if the upload fails the next
            // try reuses this record, and render() locks employee, amount and date.
            if (self) {
                self->m_createdId = id;
                self->render();
            }
        }
        QCoro::Task<> uploading = services.uploadPdf(bytes, id, suffix);
        co_await std::move(uploading);
        // Closing with true tells open()'s caller an upload happened; m_busy stays set because the
        // dialog is closing.
        if (self)
            self->close(true);
        co_return;
    } catch (const std::exception &error) {
        // A failing read, create or upload only shows a snack bar; the inputs, the chosen PDF and
        // any created id are kept for another try.
        if (self)
            message(self, u"Upload fehlgeschlagen: " + errorText(error));
    }
    if (self) {
        // Busy is cleared only on the failure path, which turns the inputs and buttons back on for
        // a retry.
        self->m_busy = false;
        self->render();
    }
}

void PayslipUploadDialog::render() {
    // Locked means a record exists: its values stay fixed, while the PDF can still be replaced and
    // saving retried.
    const bool locked = m_createdId.has_value();
    m_employee->setEnabled(!m_busy && !locked);
    m_amount->setEnabled(!m_busy && !locked);
    m_pickDate->setEnabled(!m_busy && !locked);
    m_pickPdf->setEnabled(!m_busy);
    m_save->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    m_lockNote->setVisible(locked);

    showError(m_employeeError, m_errors.employee);
    showError(m_amountError, m_errors.amount);
    showError(m_pdfError, m_errors.pdf);
    m_amountLine->setText(amountPreviewLine(m_feedback));
    m_dateBox->setText(m_date.toString(QStringLiteral("dd.MM.yyyy")));
    m_pdfBox->setText(m_pdf ? m_pdf->name : QStringLiteral("Keine Datei gewählt"));
    // The tooltip carries the full name, which ElidedField may cut short with an ellipsis.
    m_pdfBox->setToolTip(m_pdf ? m_pdf->name : QString());
    // Keeps the box scrolled to the start of the name when the stock painting shows it.
    m_pdfBox->setCursorPosition(0);
}

void PayslipUploadDialog::close(bool uploaded) {
    // Without a modal overlay above this widget, e.g. one built directly in a test, closing does
    // nothing.
    if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
        overlay->close(uploaded ? QVariant(true) : QVariant(false));
}

} // namespace quorvel::app::admin
