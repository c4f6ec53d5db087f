/*
 * Builds and drives the service entry form: the order number, the hardware/service switch, the
 * catalogue choice, the serial number with its scanner, the express flag, the note and the submit.
 * Form state lives in members (entry type, chosen name and type code, four error messages,
 * express, submitting); handlers change those members and then call render(), which pushes all of
 * them into the widgets. The catalogue lives in ServiceCatalogState, whose changed signal also
 * calls render(). The submit validates, sends through ApiService and, on failure, asks
 * decideFailedSubmit whether to queue the entry in SyncQueue, report a refusal, or drop it after a
 * sign-out.
 */
#include "app/employee/service_entry/service_entry_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/api/http_error.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/model/errors.h"
#include "app/core/platform/permission_service.h"
#include "app/core/queue/sync_queue.h"
#include "app/employee/service_entry/catalog_glyphs.h"
#include "app/employee/service_entry/catalog_picker_sheet.h"
#include "app/employee/service_entry/service_entry_fields.h"
#include "app/employee/service_entry/service_entry_log.h"
#include "app/ui/screen_table.h"
#include "app/ui/server_url_tap_title.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/theme/theme_data.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/scaffold.h"
#include "toolkit/widgets/text_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace quorvel::app {

using toolkit::ThemeData;
namespace glyphs = toolkit::glyphs;

namespace {

// Fixed colours that do not change with the theme: snack backgrounds for success and for a queued
// entry, and the tint of the express box.
const QColor kSuccessGreen(0x4C, 0xAF, 0x50);
const QColor kQueuedOrange(0xFF, 0x98, 0x00);
const QColor kExpressAmber(0xFF, 0xC1, 0x07);
constexpr int kFormMaxWidth = 760;
// How long, in milliseconds, the ordinary snack bars stay up.
constexpr int kSnackBarMs = 4000;

// The theme callback replaces the role's font with a fixed 16 px bold style on each theme change.
QLabel *sectionTitle(const QString &text, QWidget *parent) {
    QLabel *label = toolkit::makeLabel(text, toolkit::TextRole::TitleMedium, parent);
    toolkit::onThemeChanged(label, [label](const ThemeData &t) {
        label->setFont(toolkit::TextStyle{16, QFont::Bold, 0.15}.font(t.fontFamily));
    });
    return label;
}

// The buddy ties the label to its field, so the label's mnemonic moves focus there.
QLabel *fieldLabel(const QString &text, QWidget *buddy, QWidget *parent) {
    QLabel *label = toolkit::makeLabel(text, toolkit::TextRole::LabelLarge, parent);
    label->setBuddy(buddy);
    label->setContentsMargins(4, 0, 0, 4);
    return label;
}

// The tinted box of the express flag.
class ExpressBox : public QWidget {
public:
    explicit ExpressBox(QWidget *parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(toolkit::withOpacity(kExpressAmber, 0.45), 1));
        p.setBrush(toolkit::withOpacity(kExpressAmber, 0.12));
        // The half-pixel inset puts the 1 px pen on whole pixels, so the border is not blurred.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

// Keeps the form column at most kFormMaxWidth wide, centred.
class FormColumn : public QWidget {
public:
    explicit FormColumn(QWidget *parent)
        : QWidget(parent) {
        setMaximumWidth(kFormMaxWidth);
    }
};

} // namespace

// Delegates with default Options.
ServiceEntryScreen::ServiceEntryScreen(ApiService &api, QWidget *parent)
    : ServiceEntryScreen(api, Options{}, parent) {}

ServiceEntryScreen::ServiceEntryScreen(ApiService &api, Options options, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_catalog(new ServiceCatalogState(api, this)) {
    setObjectName(QStringLiteral("serviceEntryScreen"));
    setAccessibleName(QStringLiteral("Leistung erfassen"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scaffold = new toolkit::Scaffold(this);
    outer->addWidget(scaffold);

    auto *bar = new toolkit::AppBar;
    auto *title = new ServerUrlTapTitle(QStringLiteral("Leistung erfassen"));
    title->setObjectName(QStringLiteral("appBarTitle"));
    bar->setTitleWidget(title);
    toolkit::IconButton *myServices = bar->addIconAction(glyphs::viewList, QStringLiteral("Meine Services"));
    myServices->setObjectName(QStringLiteral("myServicesAction"));
    // The navigator is looked up at click time; if the form sits in no navigator, the click does
    // nothing.
    connect(myServices, &QAbstractButton::clicked, this, [this]() {
        if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
            navigator->push(createScreen(Screen::MyServices), toolkit::ResultCallback());
    });
    scaffold->setAppBar(bar);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("serviceEntryScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width and the horizontal bar is off, so a narrow window
    // narrows the column instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget(scroll);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *content = new FormColumn(page);
    centre->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1. The order.
    column->addWidget(sectionTitle(QStringLiteral("Auftrag"), content));
    column->addSpacing(12);
    m_orderField = new TrailingButtonField(entry_glyphs::confirmationNumber, glyphs::contentPaste,
                                           QStringLiteral("Auftragsnummer einfügen"), content);
    m_orderField->setObjectName(QStringLiteral("orderNumberField"));
    m_orderField->setAccessibleName(QStringLiteral("Auftragsnummer"));
    m_orderField->button()->setObjectName(QStringLiteral("orderNumberPasteButton"));
    // The paste button reports its result in a snack; the automatic paste on open does not.
    connect(m_orderField->button(), &QAbstractButton::clicked, this, [this]() { pasteOrderNumber(false); });
    column->addWidget(fieldLabel(QStringLiteral("Auftragsnummer"), m_orderField, content));
    column->addWidget(m_orderField);
    m_orderErrorLabel = makeFieldErrorLabel(QStringLiteral("orderNumberError"), content);
    column->addWidget(m_orderErrorLabel);
    column->addSpacing(28);

    // 2. Hardware or service.
    column->addWidget(sectionTitle(QStringLiteral("Leistungstyp"), content));
    column->addSpacing(12);
    m_typeSwitch = new EntryTypeSwitch(content);
    m_typeSwitch->setObjectName(QStringLiteral("entryTypeSwitch"));
    // Any tap, even one on the half that is already selected, goes through switchEntryType, which
    // clears the current choice and the serial.
    connect(m_typeSwitch, &EntryTypeSwitch::tapped, this,
            [this](int index) { switchEntryType(index == 0 ? EntryType::Hardware : EntryType::Service); });
    column->addWidget(m_typeSwitch);
    column->addSpacing(16);

    // 3. The catalogue item, and for hardware the serial number and the express flag.
    m_hardwareField = new CatalogField(glyphs::devices, QStringLiteral("Gerät wählen"), content);
    m_hardwareField->setObjectName(QStringLiteral("hardwareCatalogField"));
    m_serviceField = new CatalogField(glyphs::handyman, QStringLiteral("Dienstleistung wählen"), content);
    m_serviceField->setObjectName(QStringLiteral("serviceCatalogField"));
    connect(m_hardwareField, &QAbstractButton::clicked, this, &ServiceEntryScreen::openCatalogPicker);
    connect(m_serviceField, &QAbstractButton::clicked, this, &ServiceEntryScreen::openCatalogPicker);
    column->addWidget(m_hardwareField);
    column->addWidget(m_serviceField);
    m_catalogErrorLabel = makeFieldErrorLabel(QStringLiteral("catalogError"), content);
    column->addWidget(m_catalogErrorLabel);

    // The serial block is shown only for hardware entries.
    m_serialBox = new QWidget(content);
    auto *serialColumn = new QVBoxLayout(m_serialBox);
    serialColumn->setContentsMargins(0, 16, 0, 0);
    serialColumn->setSpacing(0);
    m_serialField = new TrailingButtonField(entry_glyphs::tag, glyphs::qrCodeScanner,
                                            QStringLiteral("Seriennummer scannen"), m_serialBox);
    m_serialField->setObjectName(QStringLiteral("serialNumberField"));
    m_serialField->setAccessibleName(QStringLiteral("Seriennummer / IMEI"));
    m_serialField->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    m_serialField->button()->setObjectName(QStringLiteral("serialScanButton"));
    connect(m_serialField->button(), &QAbstractButton::clicked, this,
            [this]() { QCoro::Task<> scanning = scanSerialNumber(); });
    // Every change, whether typed, pasted or set in code, passes through the serial filter.
    connect(m_serialField, &QLineEdit::textChanged, this, &ServiceEntryScreen::onSerialTextChanged);
    serialColumn->addWidget(fieldLabel(QStringLiteral("Seriennummer / IMEI"), m_serialField, m_serialBox));
    serialColumn->addWidget(m_serialField);
    m_serialErrorLabel = makeFieldErrorLabel(QStringLiteral("serialNumberError"), m_serialBox);
    serialColumn->addWidget(m_serialErrorLabel);
    column->addWidget(m_serialBox);

    // The holder keeps the gap above the box, so both go away together.
    m_expressBox = new QWidget(content);
    m_expressBox->setObjectName(QStringLiteral("expressBox"));
    auto *expressHolderLayout = new QVBoxLayout(m_expressBox);
    expressHolderLayout->setContentsMargins(0, 16, 0, 0);
    auto *expressPanel = new ExpressBox(m_expressBox);
    expressHolderLayout->addWidget(expressPanel);
    auto *expressRow = new QHBoxLayout(expressPanel);
    expressRow->setContentsMargins(16, 10, 12, 10);
    expressRow->setSpacing(12);
    expressRow->addWidget(
        new toolkit::IconLabel(glyphs::bolt, 24, toolkit::colors::fixed(kExpressAmber), expressPanel));
    QLabel *expressText = toolkit::makeLabel(QStringLiteral("Express Installation?"),
                                             toolkit::TextRole::BodyLarge, expressPanel);
    toolkit::onThemeChanged(expressText, [expressText](const ThemeData &t) {
        expressText->setFont(toolkit::TextStyle{16, QFont::Bold}.font(t.fontFamily));
    });
    expressRow->addWidget(expressText, 1);
    m_expressSwitch = new ToggleSwitch(expressPanel);
    m_expressSwitch->setObjectName(QStringLiteral("expressSwitch"));
    m_expressSwitch->setAccessibleName(QStringLiteral("Express Installation?"));
    expressText->setBuddy(m_expressSwitch);
    // The toggle writes m_express and re-renders; render() sets the switch back under a signal
    // blocker, so this slot does not re-enter.
    connect(m_expressSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        m_express = on;
        render();
    });
    expressRow->addWidget(m_expressSwitch);
    column->addWidget(m_expressBox);
    column->addSpacing(28);

    // 4. The note.
    column->addWidget(sectionTitle(QStringLiteral("Anmerkungen"), content));
    column->addSpacing(12);
    m_noteField = new QPlainTextEdit(content);
    m_noteField->setObjectName(QStringLiteral("noteField"));
    m_noteField->setAccessibleName(QStringLiteral("Nachricht an den Innendienst"));
    // Tab moves to the next control instead of inserting a tab character.
    m_noteField->setTabChangesFocus(true);
    toolkit::onThemeChanged(m_noteField, [note = m_noteField](const ThemeData &t) {
        const QFontMetrics metrics(t.input.textStyle.font(t.fontFamily));
        const QMargins padding = t.input.contentPadding;
        // Three lines high; longer text scrolls.
        note->setFixedHeight(metrics.lineSpacing() * 3 + padding.top() + padding.bottom() + 8);
    });
    column->addWidget(fieldLabel(QStringLiteral("Nachricht an den Innendienst"), m_noteField, content));
    column->addWidget(m_noteField);
    m_noteErrorLabel = makeFieldErrorLabel(QStringLiteral("noteError"), content);
    column->addWidget(m_noteErrorLabel);
    column->addSpacing(32);

    // 5. The submit.
    m_submit = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Erfassung abschließen"),
                                   content, glyphs::checkCircle);
    m_submit->setObjectName(QStringLiteral("serviceEntrySubmitButton"));
    m_submit->setMinimumHeight(52);
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_submit, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> submitting = submitServiceEntry(); });
    column->addWidget(m_submit);
    column->addStretch(1);

    scroll->setWidget(page);
    scaffold->setBody(scroll);
    // Focusing the screen puts the cursor in the order number field.
    setFocusProxy(m_orderField);

    connect(m_catalog, &ServiceCatalogState::changed, this, &ServiceEntryScreen::render);
    // Marking the catalogue as loading makes isBusy() true, so the submit button is rendered
    // disabled.
    if (options.busyPreview)
        m_catalog->setLoading(true);
    // The first render() runs before any load or paste, so the widgets show the initial state from
    // the start.
    render();
    if (options.loadCatalogOnOpen)
        QCoro::Task<> loading = loadServiceCatalog();
    if (options.pasteOnOpen)
        autoPasteOrderNumber();
}

ServiceEntryScreen::~ServiceEntryScreen() {
    m_catalog->close();
}

QString ServiceEntryScreen::orderNumber() const {
    return m_orderField->text();
}

QString ServiceEntryScreen::serialNumber() const {
    return m_serialField->text();
}

QString ServiceEntryScreen::note() const {
    return m_noteField->toPlainText();
}

// True while the catalogue loads or a submit is in flight; render() disables the submit button and
// submitServiceEntry returns early while it holds.
bool ServiceEntryScreen::isBusy() const {
    return m_catalog->isLoading() || m_submitting;
}

const QList<CatalogItem> &ServiceEntryScreen::hardwareItems() const {
    return m_catalog->hardwareItems();
}

const QList<CatalogItem> &ServiceEntryScreen::serviceItems() const {
    return m_catalog->serviceItems();
}

QCoro::Task<> ServiceEntryScreen::loadServiceCatalog() {
    return m_catalog->loadServiceCatalog();
}

void ServiceEntryScreen::applyServiceCatalog(const QCborValue &value) {
    m_catalog->applyServiceCatalog(value);
}

// An empty clipboard, or no clipboard at all, returns without any message, even when not silent. A
// match replaces the field with the trimmed number, so " 123456789012\n" becomes "123456789012";
// silent suppresses both snacks.
void ServiceEntryScreen::pasteOrderNumber(bool silent) {
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty())
        return;
    if (const std::optional<QString> number = orderNumberInClipboard(text)) {
        m_orderField->setText(*number);
        render();
        if (!silent)
            showSnack(QStringLiteral("Auftragsnummer eingefügt"), QColor(), kSnackBarMs);
        return;
    }
    if (!silent)
        showSnack(QStringLiteral("Kein gültiges Format gefunden"), QColor(), kSnackBarMs);
}

void ServiceEntryScreen::autoPasteOrderNumber() {
    // A timer of the page's own: it goes with the page, and no task waits
    // for a delay that may never end.
    QTimer::singleShot(kAutoPasteDelayMs, this, [this]() {
        // The paste happens only if the field is still empty when the timer fires, so text the
        // user typed in the meantime is kept.
        if (m_orderField->text().isEmpty())
            pasteOrderNumber(true);
    });
}

// The choice, the type code and the serial belong to one list, so they and their errors are
// cleared; the order number, the note and the express flag stay.
void ServiceEntryScreen::switchEntryType(EntryType type) {
    m_entryType = type;
    m_selectedName.reset();
    m_selectedType.reset();
    m_catalogError.reset();
    m_serialError.reset();
    m_serialField->clear();
    render();
}

void ServiceEntryScreen::openCatalogPicker() {
    const bool hardware = m_entryType == EntryType::Hardware;
    const QList<CatalogItem> &items = hardware ? hardwareItems() : serviceItems();
    // An empty list, for example while the catalogue is still loading, gives a snack and no sheet.
    if (items.isEmpty()) {
        showSnack(QStringLiteral("Keine Einträge in dieser Kategorie gefunden."), QColor(), kSnackBarMs);
        return;
    }
    // The guarded pointer lets the sheet's callback do nothing if the screen is gone when a name
    // is picked.
    const QPointer<ServiceEntryScreen> self(this);
    CatalogPickerSheet::open(
        this, items, hardware ? QStringLiteral("Hardware wählen") : QStringLiteral("Service wählen"),
        hardware ? QStringLiteral("Nach Modell suchen...") : QStringLiteral("Nach Service suchen..."),
        [self](const QString &name) {
            if (self)
                self->selectCatalogItem(name);
        });
}

void ServiceEntryScreen::selectCatalogItem(const QString &name) {
    const QList<CatalogItem> &items = m_entryType == EntryType::Hardware ? hardwareItems() : serviceItems();
    // The lookup uses the current type's list only, so a name from the other list or an unknown
    // name is ignored. The display name and the type code are stored together, and the draft sends
    // the type code.
    const CatalogItem *item = findCatalogItem(items, name);
    if (!item)
        return;
    m_selectedName = name;
    m_selectedType = item->type;
    render();
}

void ServiceEntryScreen::onSerialTextChanged(const QString &text) {
    // Typed, pasted or set from outside: only letters, digits, hyphen and
    // slash stay, in upper case; the cursor keeps its place among them.
    const QString filtered = filterSerialText(text);
    // Setting the filtered text re-enters this slot; the early return on an unchanged text ends
    // that recursion.
    if (filtered == text)
        return;
    // The cursor position is recomputed on the filtered text. For "ab cd" with the cursor after
    // "c" (position 4), the prefix "ab c" filters to "abc", so the cursor goes to 3 in "ABCD",
    // still after C.
    const int cursor = int(filterSerialCharacters(text.left(m_serialField->cursorPosition())).size());
    m_serialField->setText(filtered);
    m_serialField->setCursorPosition(cursor);
}

QCoro::Task<> ServiceEntryScreen::scanSerialNumber() {
    const QPointer<ServiceEntryScreen> self(this);
    const PermissionService permissions;
    PermissionStatus status = PermissionStatus::Denied;
    try {
        QCoro::Task<PermissionStatus> asking = permissions.request(Permission::Camera);
        status = co_await std::move(asking);
    } catch (const std::exception &error) {
        // Where the permission service has no native half the scanner stays closed, without a message.
        qCDebug(lcServiceEntry).noquote() << u"Camera permission unavailable: " % errorText(error);
        co_return;
    }
    // Each await may outlive the screen, so the guarded pointer is checked before any member is
    // touched.
    if (!self)
        co_return;
    if (status == PermissionStatus::Granted) {
        toolkit::Navigator *navigator = toolkit::Navigator::of(this);
        if (!navigator)
            co_return;
        QCoro::Task<QVariant> scanning = navigator->push(createScreen(Screen::SerialScanner));
        const QVariant code = co_await std::move(scanning);
        if (!self)
            co_return;
        // Only a string result is applied, run through the same filter as typing; any other result
        // leaves the field as it was.
        if (code.typeId() == QMetaType::QString) {
            m_serialField->setText(filterSerialText(code.toString()));
            render();
        }
    } else if (status == PermissionStatus::PermanentlyDenied) {
        try {
            QCoro::Task<bool> opening = permissions.openAppSettings();
            co_await std::move(opening);
        } catch (const std::exception &error) {
            qCDebug(lcServiceEntry).noquote() << u"App settings unavailable: " % errorText(error);
        }
    }
}

// All four validators run on every call, so every message updates at once. The serial counts only
// for hardware; the note rule applies whenever the manual device is the chosen name. Returns true
// only when no message is left.
bool ServiceEntryScreen::validateForm() {
    m_orderError = validateOrderNumber(m_orderField->text());
    m_catalogError = validateCatalogChoice(m_selectedType);
    m_serialError =
        m_entryType == EntryType::Hardware ? validateSerialNumber(m_serialField->text()) : std::nullopt;
    m_noteError = validateManualDeviceNote(m_selectedName, m_noteField->toPlainText());
    render();
    return !m_orderError && !m_catalogError && !m_serialError && !m_noteError;
}

ServiceEntryDraft ServiceEntryScreen::draft() const {
    ServiceEntryDraft entry;
    entry.taskId = m_orderField->text();
    entry.entryType = m_entryType;
    // The type code is empty when nothing is chosen, but validateForm blocks the submit in that
    // case.
    entry.type = m_selectedType.value_or(QString());
    entry.serial = m_serialField->text();
    entry.note = m_noteField->toPlainText();
    entry.express = m_express;
    return entry;
}

QCoro::Task<> ServiceEntryScreen::submitServiceEntry() {
    // This guard stops a second submit while one is in flight or the catalogue is still loading.
    if (isBusy())
        co_return;
    if (!validateForm())
        co_return;
    const ServiceEntryDraft entry = draft();
    // The queued copy is built before the send, so it carries the time of the first attempt.
    const QCborMap queued = queuedServiceEntry(entry, toolkit::Clock::now());
    const QueuedServiceEntry sending = serviceEntryToSend(entry);
    // Setting m_submitting before render() disables the submit button for the whole send.
    m_submitting = true;
    render();

    const QPointer<ServiceEntryScreen> self(this);
    ApiService &api = m_api;
    // A page closed during the send still queues its entry, so this task may
    // outlive the page; it asks the service only while the service is there.
    const std::weak_ptr<const void> service = api.lifetime();
    // The lambda reads the service's current sign-out count and kept account; it is called again
    // later only while the service still exists.
    const auto session = [&api]() {
        const std::optional<Account> &account = api.keptAccount().value();
        return SubmitSession{api.signOutCount(),
                             account ? std::optional<QString>(account->id) : std::nullopt};
    };
    // The entry belongs to whoever submits it now.
    const SubmitSession atSubmit = session();
    bool sent = false;
    bool signedOutBySend = false;
    WriteFailure failureKind = WriteFailure::Other;
    QString failure;
    QString refusal;
    try {
        QCoro::Task<> creating = api.createServiceEntry(sending);
        co_await std::move(creating);
        sent = true;
    } catch (const std::exception &error) {
        failure = errorText(error);
        // signsOut is asked only while the service still exists; otherwise signedOutBySend stays
        // false.
        signedOutBySend = !service.expired() && api.signsOut(error);
        failureKind = writeFailureOf(error);
        refusal = backendMessage(error);
    }

    // A sent entry touches the widgets only if the page still exists, and the page closes with
    // true.
    if (sent) {
        if (self) {
            m_submitting = false;
            render();
            showSnack(QStringLiteral("Leistung erfolgreich erfasst!"), kSuccessGreen, kSnackBarMs);
            if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
                navigator->close(this, QVariant(true));
        }
        co_return;
    }

    // Signed out means no token: whether one is stored decides, not whether
    // the backend answered fetchMe. A store that cannot be read lets the
    // append below find out and say so.
    bool tokenStored = true;
    // The token is read only for a transient failure that did not sign out, while the service
    // exists; in every other case tokenStored stays true.
    if (!signedOutBySend && failureKind == WriteFailure::Transient && !service.expired()) {
        try {
            QCoro::Task<std::optional<QString>> reading = api.readAccessToken();
            const std::optional<QString> token = co_await std::move(reading);
            tokenStored = token && !token->isEmpty();
        } catch (const std::exception &error) {
            qCDebug(lcServiceEntry).noquote() << u"Token not readable: " % errorText(error);
        }
    }
    const FailedSubmitDecision decision = decideFailedSubmit(
        failureKind, signedOutBySend, atSubmit,
        service.expired() ? SubmitSession{atSubmit.signOutCount + 1, std::nullopt} : session(), tokenStored);

    // A SignedOut decision drops the entry: it is only logged, and the page, if still open, is
    // made usable again.
    if (decision.what == FailedSubmit::SignedOut) {
        // The sign-in start page replaces this form, and no session is left
        // whose queue could hold the entry.
        qCDebug(lcServiceEntry).noquote() << u"Submit Error - signed out, not queued: " % failure;
        if (self) {
            m_submitting = false;
            render();
        }
        co_return;
    }

    if (decision.what == FailedSubmit::Refused) {
        // The backend answered and will not take it as it is (or the call
        // failed here): queued, it would only be refused again. The form
        // stays open with its fields, so the user can correct it.
        qCDebug(lcServiceEntry).noquote() << u"Submit Error - refused, not queued: " % failure;
        if (!self)
            co_return;
        m_submitting = false;
        render();
        // The snack shows the backend's own message about the refusal.
        showSnack(u"Fehler: " % refusal, QColor(), kSnackBarMs);
        co_return;
    }

    const QString queueing = signedOutBySend
                                 ? QStringLiteral("Submit Error - signed out, queued for the next sign-in: ")
                                 : QStringLiteral("Submit Error - adding to sync queue: ");
    qCDebug(lcServiceEntry).noquote() << queueing + failure;
    std::optional<QString> storeFailure;
    try {
        // The entry goes to the account the decision chose; with no account, it is stored without
        // one.
        const SyncQueue queue;
        QCoro::Task<> enqueuing = queue.enqueueServiceEntry(decision.accountId, queued);
        co_await std::move(enqueuing);
    } catch (const std::exception &error) {
        storeFailure = errorText(error);
    }
    if (!self)
        co_return;
    m_submitting = false;
    render();
    if (signedOutBySend) {
        // The sign-in start page has taken the form's place: nothing to say here.
        if (storeFailure)
            qCDebug(lcServiceEntry).noquote() << u"Sync queue error: " % *storeFailure;
        co_return;
    }
    if (storeFailure) {
        // Neither sent nor queued: the form stays open with its fields and says so.
        qCDebug(lcServiceEntry).noquote() << u"Sync queue error: " % *storeFailure;
        showSnack(u"Fehler beim Speichern: " % *storeFailure, QColor(), kSnackBarMs);
        co_return;
    }
    // A queued entry gets the orange snack, and the page closes with false, unlike the true of a
    // sent entry.
    showSnack(QStringLiteral("Kein Internet. Leistung wurde lokal gespeichert und wird später gesendet."),
              kQueuedOrange, kQueuedSnackBarMs);
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(this))
        navigator->close(this, QVariant(false));
}

void ServiceEntryScreen::showSnack(const QString &text, const QColor &background, int durationMs) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        return;
    toolkit::SnackBarOptions options;
    options.durationMs = durationMs;
    // An invalid colour keeps the navigator's default snack colours; any given colour gets white
    // text.
    if (background.isValid()) {
        options.background = background;
        options.foreground = Qt::white;
    }
    navigator->showSnackBar(text, options);
}

// Pushes every member into the widgets and can run any number of times. The hidden catalogue box
// is given no name, so switching back shows its placeholder.
void ServiceEntryScreen::render() {
    const bool hardware = m_entryType == EntryType::Hardware;
    m_typeSwitch->setIndex(hardware ? 0 : 1);
    m_hardwareField->setVisible(hardware);
    m_serviceField->setVisible(!hardware);
    m_hardwareField->setSelectedName(hardware ? m_selectedName : std::nullopt);
    m_serviceField->setSelectedName(hardware ? std::nullopt : m_selectedName);
    m_hardwareField->setError(hardware && m_catalogError);
    m_serviceField->setError(!hardware && m_catalogError);
    m_catalogErrorLabel->setText(m_catalogError.value_or(QString()));
    m_catalogErrorLabel->setVisible(m_catalogError.has_value());

    m_serialBox->setVisible(hardware);
    showFieldError(m_serialErrorLabel, m_serialField, m_serialError);
    // The express box shows only for a hardware entry with a chosen item other than the manual
    // device.
    const bool expressShown = hardware && m_selectedName && *m_selectedName != kManualDeviceName;
    m_expressBox->setVisible(expressShown);
    {
        // The blocker keeps setChecked from firing toggled, whose slot calls render() again.
        const QSignalBlocker blocker(m_expressSwitch);
        m_expressSwitch->setChecked(m_express);
    }

    showFieldError(m_orderErrorLabel, m_orderField, m_orderError);
    showFieldError(m_noteErrorLabel, m_noteField, m_noteError);
    // The submit stays disabled while a load or a submit runs.
    m_submit->setEnabled(!isBusy());
}

} // namespace quorvel::app
