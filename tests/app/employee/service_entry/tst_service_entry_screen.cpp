// The service entry form through its widgets, against the devserver: the
// clipboard, the serial number field, the type switch, the scanner's
// permission, the catalogue with its copy, and the submit that sends or
// queues.

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/queue/sync_queue_form.h"
#include "app/employee/service_entry/catalog_picker_sheet.h"
#include "app/employee/service_entry/service_entry_fields.h"
#include "app/employee/service_entry/service_entry_screen.h"
#include "devserver/dev_data.h"
#include "tests/app/employee/service_entry/service_entry_rig.h"
#include "tests/support/await.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace quorvel;
using app::EntryType;
using app::ServiceEntryScreen;
using test::ServiceEntryRig;

namespace {

// Drives the service entry screen through a test rig that opens it against the development server,
// finds its widgets by object name, and reads back what followed: the snack bar, the requests the
// server received, secure storage and the stored sync queue. QtTest calls init before each private
// slot and cleanup after it, so every test builds its own rig, and the rows of each _data function
// run the paired slot once per row. Faults such as held requests, fixed answers, a stopped server
// or failing storage are set before the open or submit they are meant to hit. The checks then wait
// with the QTRY macros or test::settle, because loading, sending and queueing all finish
// asynchronously.
const QString kServicesPath = QStringLiteral("/services");
// Catalogue endpoint; tests hold or answer it to control what the screen loads when it opens.
const QString kCatalogPath = QStringLiteral("/services/types");
// Secure storage key of the catalogue copy; the screen reads it before the backend answers, and a
// successful load writes it again.
const QString kCatalogKey = QStringLiteral("service_catalog_cache");
// A hardware item from the development data; fillHardware selects it, and the submit tests expect
// its type HW_ROUTER_DR500 in what is sent or queued.
const QString kRouter = QStringLiteral("DSL-Router DR-500");
// Snack bar text expected whenever a failed send ends with the entry stored in the queue.
const QString kQueuedText =
    QStringLiteral("Kein Internet. Leistung wurde lokal gespeichert und wird später gesendet.");

} // namespace

// QtTest runs each private slot as one test, with init and cleanup around it and initTestCase once
// before all of them.
class TestServiceEntryScreen : public QObject {
    Q_OBJECT

private:
    // Created anew in init and destroyed in cleanup, so no window, screen or backend state from
    // one test reaches the next.
    std::unique_ptr<ServiceEntryRig> rig;

    // The accessors search by object name on every call because each test opens its screen only
    // after init, and some tests open a second screen on the same rig.
    QLineEdit *orderField() const { return rig->find<QLineEdit>(QStringLiteral("orderNumberField")); }
    QLineEdit *serialField() const { return rig->find<QLineEdit>(QStringLiteral("serialNumberField")); }
    QPlainTextEdit *noteField() const { return rig->find<QPlainTextEdit>(QStringLiteral("noteField")); }
    QPushButton *submitButton() const {
        return rig->find<QPushButton>(QStringLiteral("serviceEntrySubmitButton"));
    }
    QWidget *expressBox() const { return rig->find(QStringLiteral("expressBox")); }
    QAbstractButton *expressSwitch() const {
        return rig->find<QAbstractButton>(QStringLiteral("expressSwitch"));
    }
    // Returns an empty string both for a missing label and for a hidden one, so an empty result
    // means that no error is shown, whatever text the label still holds.
    QString errorText(const char *name) const {
        auto *label = rig->find<QLabel>(QString::fromLatin1(name));
        return label && !label->isHidden() ? label->text() : QString();
    }
    // If the widget is missing, QVERIFY2 records a failure carrying the object name and returns
    // from this helper.
    void click(const char *name) {
        auto *widget = rig->find(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // A hardware entry that passes validation.
    void fillHardware(ServiceEntryScreen *screen) {
        // Twelve digits is the first accepted order number form, as the paste rows show.
        QTest::keyClicks(orderField(), QStringLiteral("123456789012"));
        // Selects through the screen's own method rather than the picker sheet, so no overlay is
        // left open.
        screen->selectCatalogItem(kRouter);
        // Typed in lowercase; the serial filter turns this into SN-4711, which the submit tests
        // expect in the payload.
        QTest::keyClicks(serialField(), QStringLiteral("sn-4711"));
        QTest::keyClicks(noteField(), QStringLiteral("Keller links"));
    }

private Q_SLOTS:
    // Test mode points QStandardPaths at test locations, so anything the app writes there stays
    // apart from the user's real data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { rig = std::make_unique<ServiceEntryRig>(); }
    void cleanup() { rig.reset(); }

    // --- Clipboard ---

    void pasteButton_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Blanks and the line break around the number are trimmed before matching, and the match
        // replaces the 999 typed beforehand.
        QTest::newRow("twelve digits between blanks and a line break")
            << QStringLiteral("  123456789012 \n") << QStringLiteral("123456789012")
            << QStringLiteral("Auftragsnummer eingefügt");
        // The second accepted form: three digits, a hyphen, seven digits, a slash and two digits.
        QTest::newRow("second form with a tab")
            << QStringLiteral("\t123-1234567/12") << QStringLiteral("123-1234567/12")
            << QStringLiteral("Auftragsnummer eingefügt");
        // On a failed match the typed 999 stays, and a message says that no valid format was
        // found.
        QTest::newRow("no order number") << QStringLiteral("Auftrag 4711") << QStringLiteral("999")
                                         << QStringLiteral("Kein gültiges Format gefunden");
        // One digit short of the twelve-digit form, so it is rejected like text without any
        // number.
        QTest::newRow("eleven digits") << QStringLiteral("12345678901") << QStringLiteral("999")
                                       << QStringLiteral("Kein gültiges Format gefunden");
        // With nothing on the clipboard the button changes nothing and shows no snack bar at all.
        QTest::newRow("empty clipboard: nothing") << QString() << QStringLiteral("999") << QString();
    }
    void pasteButton() {
        QFETCH(QString, clipboard);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QVERIFY(rig->openLoaded());
        // Pre-filling the field shows whether the paste replaced the content or left it alone.
        QTest::keyClicks(orderField(), QStringLiteral("999"));
        QApplication::clipboard()->setText(clipboard);
        click("orderNumberPasteButton");
        QCOMPARE(orderField()->text(), field);
        QCOMPARE(rig->snackBarText(), message);
    }

    void silentLookOnOpening_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("typedFirst");
        QTest::addColumn<QString>("field");
        // The silent look trims the clipboard text just as the paste button does.
        QTest::newRow("fills an empty field")
            << QStringLiteral(" 123456789012\n") << QString() << QStringLiteral("123456789012");
        QTest::newRow("never replaces what was typed")
            << QStringLiteral("123456789012") << QStringLiteral("55") << QStringLiteral("55");
        // Unlike the paste button, the look on opening shows no message for unusable clipboard
        // text.
        QTest::newRow("no order number: silent") << QStringLiteral("Hallo") << QString() << QString();
    }
    void silentLookOnOpening() {
        QFETCH(QString, clipboard);
        QFETCH(QString, typedFirst);
        QFETCH(QString, field);
        QApplication::clipboard()->setText(clipboard);
        // Typing happens before the form's wait can end, however slow the machine.
        ServiceEntryScreen *screen = typedFirst.isEmpty() ? rig->open() : rig->openUnsettled();
        if (!typedFirst.isEmpty())
            QTest::keyClicks(orderField(), typedFirst);
        // The look happens once, after the form's own wait; give it ample time.
        QTest::qWait(ServiceEntryScreen::kAutoPasteDelayMs * 3);
        // The form's own getter is read here, because in the first row the field is compared
        // before any typing could have happened.
        QCOMPARE(screen->orderNumber(), field);
        // No row shows a snack bar, not even the one whose field gets filled.
        QCOMPARE(rig->snackBarText(), QString());
    }

    // --- Serial number ---

    void serialTypedAndPasted_data() {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("kept");
        // Letters are uppercased and the blank is dropped, while the hyphen and slash are kept.
        QTest::newRow("typed") << false << QStringLiteral("ab-12/cd 3") << QStringLiteral("AB-12/CD3");
        QTest::newRow("pasted with blanks and a line break")
            << true << QStringLiteral(" sn 4711-x/2\n") << QStringLiteral("SN4711-X/2");
        // Dots and underscores are dropped, leaving only letters.
        QTest::newRow("pasted punctuation") << true << QStringLiteral("a.b_c") << QStringLiteral("ABC");
    }
    void serialTypedAndPasted() {
        QFETCH(bool, paste);
        QFETCH(QString, input);
        QFETCH(QString, kept);
        QVERIFY(rig->openLoaded());
        QLineEdit *field = serialField();
        field->setFocus();
        if (paste) {
            QApplication::clipboard()->setText(input);
            // QLineEdit::paste inserts at the cursor of the focused field, so the filter sees the
            // whole pasted text as one edit.
            field->paste();
        } else {
            QTest::keyClicks(field, input);
        }
        QCOMPARE(field->text(), kept);
        // The cursor ends after the last kept character, not at the raw length: the second row
        // pastes 13 characters, keeps 10 and expects the cursor at 10.
        QCOMPARE(field->cursorPosition(), int(kept.size()));
    }

    void serialCursorStaysAmongKeptCharacters() {
        QVERIFY(rig->openLoaded());
        QLineEdit *field = serialField();
        QTest::keyClicks(field, QStringLiteral("AB12"));
        // The cursor is placed between B and 1, so this checks insertion in the middle rather than
        // at the end.
        field->setCursorPosition(2);
        QTest::keyClicks(field, QStringLiteral("x y"));
        QCOMPARE(field->text(), QStringLiteral("ABXY12"));
        // Of the three typed characters only X and Y are kept, so the cursor moves from 2 to 4,
        // not to 5.
        QCOMPARE(field->cursorPosition(), 4);
    }

    void scannedCodeIsFilteredIntoTheField() {
        rig->setCameraPermission(QStringLiteral("granted"));
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        QTest::keyClicks(serialField(), QStringLiteral("OLD"));
        // The depth is recorded first, so the scanner page has to add exactly one level.
        const int depth = rig->window.navigator()->depth();
        click("serialScanButton");
        QTRY_COMPARE(rig->window.navigator()->depth(), depth + 1);
        QVERIFY(rig->window.navigator()->currentPage() != screen);
        // Popping with a value hands the scanned text back to the screen, which filters it as
        // typed text and replaces OLD instead of appending to it.
        rig->window.navigator()->pop(QVariant(QStringLiteral("ab 12-x/9\n")));
        QTRY_COMPARE(serialField()->text(), QStringLiteral("AB12-X/9"));
        // Once the code arrives the scanner page is gone and the form is on top again.
        QCOMPARE(rig->window.navigator()->currentPage(), screen);
    }

    void scannerClosedWithoutCodeChangesNothing() {
        rig->setCameraPermission(QStringLiteral("granted"));
        QVERIFY(rig->openLoaded());
        QTest::keyClicks(serialField(), QStringLiteral("KEEP1"));
        const int depth = rig->window.navigator()->depth();
        click("serialScanButton");
        QTRY_COMPARE(rig->window.navigator()->depth(), depth + 1);
        // A pop without a value stands for a scanner closed before any code was read.
        rig->window.navigator()->pop();
        QTRY_COMPARE(rig->window.navigator()->depth(), depth);
        // Lets any handling of the empty result run before the field is checked.
        test::settle();
        QCOMPARE(serialField()->text(), QStringLiteral("KEEP1"));
    }

    void scanWithoutGrantedPermission_data() {
        QTest::addColumn<QString>("status"); // empty: no native half
        QTest::addColumn<int>("settingsOpened");
        // Without setCameraPermission the rig has no native permission half at all.
        QTest::newRow("no native half") << QString() << 0;
        QTest::newRow("denied") << QStringLiteral("denied") << 0;
        QTest::newRow("restricted") << QStringLiteral("restricted") << 0;
        // Only a permanent denial opens the system settings, and only once.
        QTest::newRow("permanently denied opens the settings") << QStringLiteral("permanentlyDenied") << 1;
    }
    void scanWithoutGrantedPermission() {
        QFETCH(QString, status);
        QFETCH(int, settingsOpened);
        if (!status.isEmpty())
            rig->setCameraPermission(status);
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        const int depth = rig->window.navigator()->depth();
        // Calls the scan directly and waits for it to finish; in every row no scanner page is
        // pushed and no snack bar appears.
        test::await(screen->scanSerialNumber());
        QCOMPARE(rig->openSettingsCalls(), settingsOpened);
        test::settle();
        QCOMPARE(rig->window.navigator()->depth(), depth);
        QCOMPARE(rig->window.navigator()->currentPage(), screen);
        QCOMPARE(rig->snackBarText(), QString());
    }

    // --- Type switch and catalogue choice ---

    void switchClearsItemAndSerialButKeepsTheRest_data() {
        QTest::addColumn<int>("tap");
        // tap 1 switches to Service; tap 0 taps Hardware, which is already selected.
        QTest::newRow("to Service") << 1;
        QTest::newRow("the selected half again") << 0;
    }
    void switchClearsItemAndSerialButKeepsTheRest() {
        QFETCH(int, tap);
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        // Express is turned on first, so the test can show that the switch does not reset it.
        QTest::mouseClick(expressSwitch(), Qt::LeftButton);
        QVERIFY(screen->express());
        // Even tapping the half that is already selected clears the chosen item and the serial
        // number.
        click(tap == 1 ? "entryTypeService" : "entryTypeHardware");
        QCOMPARE(screen->entryType(), tap == 1 ? EntryType::Service : EntryType::Hardware);
        QCOMPARE(screen->selectedName(), std::nullopt);
        QCOMPARE(screen->selectedType(), std::nullopt);
        QCOMPARE(serialField()->text(), QString());
        QCOMPARE(screen->orderNumber(), QStringLiteral("123456789012"));
        QCOMPARE(screen->note(), QStringLiteral("Keller links"));
        QVERIFY(screen->express());
        // The express box is hidden because the switch cleared the chosen item, and the box shows
        // only while a non-manual item is chosen.
        QVERIFY(expressBox()->isHidden());
        // The serial number field is visible only for the Hardware type.
        QCOMPARE(serialField()->isVisibleTo(screen), tap == 0);
    }

    void serviceEntryGoesOutWithEmptySerialAndTheLastExpressFlag() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        QTest::mouseClick(expressSwitch(), Qt::LeftButton);
        // The switch clears the serial number and hides the express box, but express stays on from
        // the hardware half.
        click("entryTypeService");
        screen->selectCatalogItem(QStringLiteral("Entstörung vor Ort"));
        click("serviceEntrySubmitButton");
        QTRY_VERIFY(rig->result.has_value());
        QCOMPARE(*rig->result, QVariant(true));
        const QList<QCborMap> sent = rig->sentEntries();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(QStringLiteral("type")).toString(), QStringLiteral("SRV_REPAIR"));
        // The default value tells a missing key apart from an empty string: the entry has to carry
        // serial as an empty string.
        QCOMPARE(sent.first().value(QStringLiteral("serial")).toString(QStringLiteral("<none>")), QString());
        // The express flag goes out as it was last set, though its box was hidden for the service
        // entry.
        QCOMPARE(sent.first().value(QStringLiteral("express")), QCborValue(true));
    }

    void expressBoxAndManualDevice() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        // The express box only appears once an item is chosen.
        QVERIFY(expressBox()->isHidden()); // nothing chosen
        screen->selectCatalogItem(kRouter);
        QVERIFY(!expressBox()->isHidden());
        // The manual item has the type MANUAL and hides the express box again.
        screen->selectCatalogItem(QStringLiteral("Anderes Gerät (Manuell)"));
        QCOMPARE(screen->selectedType(), QStringLiteral("MANUAL"));
        QVERIFY(expressBox()->isHidden());
        QTest::keyClicks(orderField(), QStringLiteral("123456789012"));
        QTest::keyClicks(serialField(), QStringLiteral("X1"));
        // With the manual item a note is required, so validation fails on an empty note even
        // though every other field is filled.
        QVERIFY(!screen->validateForm());
        QCOMPARE(errorText("noteError"), QStringLiteral("Bitte Details zum manuellen Gerät angeben."));
        // A single blank is enough: the note is not trimmed for this check.
        QTest::keyClicks(noteField(), QStringLiteral(" "));
        QVERIFY(screen->validateForm());
        QCOMPARE(errorText("noteError"), QString());
    }

    void validationOnlyOnSubmit() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        QTest::keyClicks(orderField(), QStringLiteral("12"));
        // Errors are not shown while typing, only after a submit.
        QCOMPARE(errorText("orderNumberError"), QString()); // not while typing
        click("serviceEntrySubmitButton");
        // A submit with every field wrong shows all three errors at once; the note is not required
        // for a non-manual item.
        QCOMPARE(errorText("orderNumberError"), QStringLiteral("Falsches Format"));
        QCOMPARE(errorText("catalogError"), QStringLiteral("Bitte treffe eine Auswahl"));
        QCOMPARE(errorText("serialNumberError"), QStringLiteral("Pflichtfeld"));
        QCOMPARE(errorText("noteError"), QString());
        orderField()->clear();
        click("serviceEntrySubmitButton");
        // An empty field gives the required-field message, not the format message, so the two
        // cases are told apart.
        QCOMPARE(errorText("orderNumberError"), QStringLiteral("Pflichtfeld"));
        // Settling first proves that the failed submit neither sent a request nor closed the form.
        test::settle();
        QVERIFY(rig->sentEntries().isEmpty());
        QVERIFY(!rig->result.has_value());
    }

    void pickerChoosesThroughTheSheet() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        click("hardwareCatalogField");
        toolkit::OverlayHost *overlays = rig->window.navigator()->overlays();
        // Tapping the field opens exactly one overlay, the picker sheet.
        QCOMPARE(overlays->count(), 1);
        auto *sheet = qobject_cast<app::CatalogPickerSheet *>(overlays->top()->content());
        QVERIFY(sheet);
        QCOMPARE(sheet->accessibleName(), QStringLiteral("Hardware wählen"));
        QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("catalogSearchField"))->placeholderText(),
                 QStringLiteral("Nach Modell suchen..."));
        // The manual item comes last in the sheet's list.
        QCOMPARE(sheet->shownItems().last().name, QStringLiteral("Anderes Gerät (Manuell)"));
        // The lowercase query still finds the router, the only hardware item matching it.
        sheet->setQuery(QStringLiteral("dsl"));
        QCOMPARE(sheet->shownTiles().size(), 1);
        QTest::mouseClick(sheet->shownTiles().first(), Qt::LeftButton);
        // Tapping the tile closes the sheet and sets both the name and the type on the screen.
        QTRY_COMPARE(overlays->count(), 0);
        QCOMPARE(screen->selectedName(), kRouter);
        QCOMPARE(screen->selectedType(), QStringLiteral("HW_ROUTER_DR500"));

        // The second part checks that the service half opens its own sheet; closeTop removes it
        // before cleanup.
        click("entryTypeService");
        click("serviceCatalogField");
        QCOMPARE(overlays->count(), 1);
        QCOMPARE(overlays->top()->content()->accessibleName(), QStringLiteral("Service wählen"));
        overlays->closeTop();
    }

    void sameNameSendsTheFirstItemsType() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        // The catalogue is replaced directly, giving two hardware items with the same name but
        // different types.
        screen->applyServiceCatalog(app::json::parse(QByteArray(
            R"({"hardware":[{"name":"Box","type":"FIRST"},{"name":"Box","type":"SECOND"}],"service":[]})")));
        screen->selectCatalogItem(QStringLiteral("Box"));
        // Selection goes by name, and of equal names the first in list order wins.
        QCOMPARE(screen->selectedType(), QStringLiteral("FIRST"));
    }

    void emptyListSaysSo() {
        // Holding the catalogue request keeps the lists empty and the screen busy while the checks
        // run.
        rig->backend.server.holdRequests(kCatalogPath);
        ServiceEntryScreen *screen = rig->open();
        QVERIFY(screen->isBusy());
        QVERIFY(!submitButton()->isEnabled());
        // With an empty list the field opens no sheet and only says that there are no entries.
        click("hardwareCatalogField");
        QCOMPARE(rig->window.navigator()->overlays()->count(), 0);
        QCOMPARE(rig->snackBarText(), QStringLiteral("Keine Einträge in dieser Kategorie gefunden."));
        // The load fails (a GET whose connection closes is sent once more, and that one fails).
        rig->backend.server.answerWith(kCatalogPath, 500);
        rig->backend.server.releaseHeldRequests();
        // After the failed load the screen stops being busy and allows a submit, while its lists
        // stay empty.
        QTRY_VERIFY(!screen->isBusy());
        QVERIFY(submitButton()->isEnabled());
        QVERIFY(screen->hardwareItems().isEmpty());
    }

    void myServicesActionPushesTheList() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        const int depth = rig->window.navigator()->depth();
        // The action pushes the list of the user's own services on top of the form.
        click("myServicesAction");
        QTRY_COMPARE(rig->window.navigator()->depth(), depth + 1);
        rig->window.navigator()->pop();
        QTRY_COMPARE(rig->window.navigator()->currentPage(), screen);
        // Going there and back closes nothing and sets no result.
        QVERIFY(!rig->result.has_value());
    }

    void keyboardAndScreenReaders() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        // Every field is named by its label.
        QStringList buddied;
        // Collects the object names of all widgets that some label has as its buddy.
        for (const QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->buddy())
                buddied.append(label->buddy()->objectName());
        }
        for (const char *name : {"orderNumberField", "serialNumberField", "noteField", "expressSwitch"})
            QVERIFY2(buddied.contains(QString::fromLatin1(name)), name);
        // Yields NoRole and an empty name when the widget or its accessible interface is missing,
        // so the comparison fails instead of dereferencing null.
        const auto roleAndName = [this](const char *name) {
            QAccessibleInterface *iface =
                QAccessible::queryAccessibleInterface(rig->find(QString::fromLatin1(name)));
            return iface ? std::pair(iface->role(), iface->text(QAccessible::Name))
                         : std::pair(QAccessible::NoRole, QString());
        };
        QCOMPARE(roleAndName("orderNumberPasteButton"),
                 std::pair(QAccessible::Button, QStringLiteral("Auftragsnummer einfügen")));
        QCOMPARE(roleAndName("serialScanButton"),
                 std::pair(QAccessible::Button, QStringLiteral("Seriennummer scannen")));
        QCOMPARE(roleAndName("hardwareCatalogField"),
                 std::pair(QAccessible::Button, QStringLiteral("Gerät wählen")));
        // The express switch is exposed as a checkbox; its name comes from its buddy label, as
        // checked above.
        QCOMPARE(roleAndName("expressSwitch").first, QAccessible::CheckBox);
        QAccessibleInterface *hardware =
            QAccessible::queryAccessibleInterface(rig->find(QStringLiteral("entryTypeHardware")));
        // Hardware is the type selected on opening and is reported as checked.
        QVERIFY(hardware->state().checked);
        // The catalogue field opens its sheet from the keyboard, and the chosen name is read out.
        QWidget *field = rig->find(QStringLiteral("hardwareCatalogField"));
        field->setFocus();
        // Space on the focused field opens the sheet just as a click does.
        QTest::keyClick(field, Qt::Key_Space);
        QCOMPARE(rig->window.navigator()->overlays()->count(), 1);
        auto *sheet =
            qobject_cast<app::CatalogPickerSheet *>(rig->window.navigator()->overlays()->top()->content());
        // The second tile is chosen; the test relies on it being the router in the development
        // data.
        QTest::keyClick(sheet->shownTiles().at(1), Qt::Key_Space);
        QTRY_COMPARE(rig->window.navigator()->overlays()->count(), 0);
        // After the choice the field's accessible name is the chosen item's name rather than its
        // prompt.
        QCOMPARE(roleAndName("hardwareCatalogField").second, kRouter);
    }

    // --- Catalogue and its copy ---

    void copyFirstThenBackend() {
        // The copy holds a single hardware item.
        rig->backend.secureStorage.values.insert(
            kCatalogKey,
            QStringLiteral(R"({"hardware":[{"name":"Aus der Kopie","type":"COPY"}],"service":[]})"));
        rig->backend.server.holdRequests(kCatalogPath);
        ServiceEntryScreen *screen = rig->open();
        // Two items: the copy's one plus the manual item, which the screen adds to the hardware
        // list.
        QTRY_COMPARE(screen->hardwareItems().size(), 2);
        QCOMPARE(screen->hardwareItems().first().name, QStringLiteral("Aus der Kopie"));
        // The lists are filled, but the button waits for the backend.
        QVERIFY(screen->isBusy());
        QVERIFY(!submitButton()->isEnabled());
        // The held catalogue request is made to fail on release.
        rig->backend.server.answerWith(kCatalogPath, 500);
        rig->backend.server.releaseHeldRequests();
        QTRY_VERIFY(!screen->isBusy());
        // A failed backend leaves the copy's lists.
        QCOMPARE(screen->hardwareItems().first().name, QStringLiteral("Aus der Kopie"));

        // clearFaults lets the next load succeed; openLoaded opens a second screen on the same
        // rig, reached through rig->screen.
        rig->backend.server.clearFaults();
        QVERIFY(rig->openLoaded());
        // The first hardware item of the development data now replaces the copy's lists.
        QCOMPARE(rig->screen->hardwareItems().first().name, QStringLiteral("Glasfaser-Router GR-700"));
        // The fresh catalogue becomes the copy.
        QTRY_VERIFY(
            rig->backend.secureStorage.values.value(kCatalogKey).contains(u"Glasfaser-Router GR-700"));
    }

    void unreadableCopyCountsAsNone_data() {
        QTest::addColumn<QString>("copy");
        // The three rows fail in different ways: text that is no JSON, an element that is no
        // object, and a top level that is an array.
        QTest::newRow("no JSON") << QStringLiteral("{kaputt");
        QTest::newRow("an element that is no object") << QStringLiteral(R"({"hardware":[1],"service":[]})");
        QTest::newRow("a list") << QStringLiteral("[1,2]");
    }
    void unreadableCopyCountsAsNone() {
        QFETCH(QString, copy);
        rig->backend.secureStorage.values.insert(kCatalogKey, copy);
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        // An unreadable copy is treated as absent: the backend is asked exactly once and its
        // answer fills the lists.
        QVERIFY(submitButton()->isEnabled());
        QCOMPARE(rig->backend.server.requestsTo(kCatalogPath).size(), 1);
        const int served = int(rig->backend.server.data().business().hardware.size());
        // The hardware list has the served items plus the manual item.
        QCOMPARE(screen->hardwareItems().size(), served + 1);
        QVERIFY(!screen->serviceItems().isEmpty());
    }

    void malformedBackendCatalogueKeepsTheLists() {
        // Status 200, but the hardware element is not an object and the service list is missing.
        rig->backend.server.answerWith(kCatalogPath, 200, QByteArrayLiteral(R"({"hardware":["x"]})"));
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        // The malformed answer fills no list, and it is not stored as a copy.
        QVERIFY(screen->hardwareItems().isEmpty());
        QVERIFY(!rig->backend.secureStorage.values.contains(kCatalogKey));
    }

    // --- Submit ---

    void successClosesWithTrue() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        click("serviceEntrySubmitButton");
        // The button is disabled as soon as the send starts.
        QVERIFY(!submitButton()->isEnabled());
        QTRY_VERIFY(rig->result.has_value());
        QCOMPARE(*rig->result, QVariant(true));
        QCOMPARE(rig->snackBarText(), QStringLiteral("Leistung erfolgreich erfasst!"));
        QCOMPARE(rig->snackBarBackground(), QColor(0x4C, 0xAF, 0x50));
        // The success snack bar has its own colour and stays for 4000 ms, while the queued one
        // stays for 5000 ms.
        QCOMPARE(rig->snackBarDuration(), 4000);
        const QList<QCborMap> sent = rig->sentEntries();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().value(QStringLiteral("taskId")).toString(), QStringLiteral("123456789012"));
        QCOMPARE(sent.first().value(QStringLiteral("type")).toString(), QStringLiteral("HW_ROUTER_DR500"));
        // The serial is sent filtered, as typed into the field by fillHardware.
        QCOMPARE(sent.first().value(QStringLiteral("serial")).toString(), QStringLiteral("SN-4711"));
        QCOMPARE(sent.first().value(QStringLiteral("note")).toString(), QStringLiteral("Keller links"));
        QCOMPARE(sent.first().value(QStringLiteral("express")), QCborValue(false));
        // A sent entry has no timestamp; only queued entries get one.
        QVERIFY(!sent.first().contains(QStringLiteral("timestamp")));
        // A successful send leaves the stored queue empty.
        QVERIFY(rig->storedQueue().isEmpty());
    }

    void failedSendIsQueued_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("timeout") << QStringLiteral("timeout");
        QTest::newRow("connection refused") << QStringLiteral("refused");
        QTest::newRow("500") << QStringLiteral("500");
        QTest::newRow("503") << QStringLiteral("503");
        // 408 and 429 are queued like the server errors, while 400, 404 and 422 keep the form open
        // with a message.
        QTest::newRow("408") << QStringLiteral("408");
        QTest::newRow("429") << QStringLiteral("429");
    }
    void failedSendIsQueued() {
        QFETCH(QString, fault);
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        if (fault == u"timeout") {
            rig->backend.server.holdRequests(kServicesPath);
            // Long enough for the checks while the submit waits, short enough not to wait long.
            rig->backend.api.setIdleTimeout(std::chrono::milliseconds(1000));
        } else if (fault == u"refused")
            rig->backend.server.stopListening();
        else
            rig->backend.server.answerWith(kServicesPath, fault.toInt(),
                                           QByteArrayLiteral(R"({"message":"nein"})"));
        // A fixed clock makes the queued timestamp known; ScopedClock holds it until the end of
        // the scope.
        const QDateTime attempt(QDate(2025, 3, 4), QTime(9, 5, 7, 123));
        toolkit::ScopedClock clock(attempt);
        click("serviceEntrySubmitButton");
        QVERIFY(screen->isBusy());
        // Read while the form is still on top; once the result closes the form, the depth is one
        // less.
        const int depth = rig->window.navigator()->depth();
        if (fault == u"timeout") {
            // The picker opened while the submit waits goes with the form
            // when the result closes it.
            click("hardwareCatalogField");
            test::settle();
            QCOMPARE(rig->window.navigator()->overlays()->count(), 1);
        }
        // The client gives up after its idle timeout.
        QTRY_VERIFY(rig->result.has_value());
        QCOMPARE(*rig->result, QVariant(false));
        QCOMPARE(rig->window.navigator()->overlays()->count(), 0);
        // The form itself was popped, not only the overlay.
        QCOMPARE(rig->window.navigator()->depth(), depth - 1);
        QCOMPARE(rig->snackBarText(), kQueuedText);
        QCOMPARE(rig->snackBarBackground(), QColor(0xFF, 0x98, 0x00));
        QCOMPARE(rig->snackBarDuration(), 5000);

        const QList<QCborMap> queue = rig->storedQueue();
        QCOMPARE(queue.size(), 1);
        QStringList keys;
        for (const QCborValue &key : queue.first().keys())
            keys.append(key.toString());
        // The keys are compared in order: the queued entry lists the sent fields, then timestamp,
        // then accountId.
        QCOMPARE(keys,
                 (QStringList{QStringLiteral("taskId"), QStringLiteral("type"), QStringLiteral("serial"),
                              QStringLiteral("note"), QStringLiteral("express"), QStringLiteral("timestamp"),
                              QStringLiteral("accountId")}));
        // The entry is tied to the seeded technician, the account signed in during the send.
        QCOMPARE(queue.first().value(QStringLiteral("accountId")).toString(),
                 QString::fromLatin1(devserver::seed::kTechnicianId));
        QCOMPARE(queue.first().value(QStringLiteral("taskId")).toString(), QStringLiteral("123456789012"));
        QCOMPARE(queue.first().value(QStringLiteral("type")).toString(), QStringLiteral("HW_ROUTER_DR500"));
        QCOMPARE(queue.first().value(QStringLiteral("serial")).toString(), QStringLiteral("SN-4711"));
        QCOMPARE(queue.first().value(QStringLiteral("note")).toString(), QStringLiteral("Keller links"));
        QCOMPARE(queue.first().value(QStringLiteral("express")), QCborValue(false));
        // The clock time is written as local ISO text with milliseconds and no time zone.
        QCOMPARE(queue.first().value(QStringLiteral("timestamp")).toString(),
                 QStringLiteral("2025-03-04T09:05:07.123"));
        // Releases the request still held in the timeout row; the other rows hold none.
        rig->backend.server.releaseHeldRequests();
    }

    void queuedBehindEarlierEntries() {
        // Built without an account, as an entry stored before accounts were recorded.
        const QCborMap earlier = app::syncQueueEntry(app::QueuedServiceEntry{QStringLiteral("111111111111"),
                                                                             QStringLiteral("HW_ONT_1"),
                                                                             QString(), QString(), false},
                                                     QDateTime(QDate(2025, 3, 1), QTime(8, 0)));
        rig->backend.secureStorage.values.insert(QString(app::kSyncQueueKey),
                                                 app::encodeSyncQueue({earlier}));
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        rig->backend.server.answerWith(kServicesPath, 503);
        click("serviceEntrySubmitButton");
        QTRY_VERIFY(rig->result.has_value());
        const QList<QCborMap> queue = rig->storedQueue();
        // The new entry is appended behind the earlier one rather than replacing it.
        QCOMPARE(queue.size(), 2);
        // Stored by an older version without account: the signed-in account takes it over.
        QVERIFY(app::sameSyncQueueEntry(
            queue.first(),
            app::withSyncQueueAccount(earlier, QString::fromLatin1(devserver::seed::kTechnicianId))));
        QCOMPARE(queue.last().value(QStringLiteral("taskId")).toString(), QStringLiteral("123456789012"));
    }

    // The send itself signs out: the entry waits for its account's next
    // sign-in, as the entries queued before it do; the sign-in start page
    // takes the form's place without a word from the form.
    void unauthorisedIsQueuedForTheNextSignIn() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        // The 401 comes back for this very send.
        rig->backend.server.answerWith(kServicesPath, 401);
        // Clears the call log, so the deleteAll found later can only come from this sign-out.
        rig->backend.secureStorage.calls.clear();
        click("serviceEntrySubmitButton");
        QTRY_COMPARE(rig->backend.signOuts(), 1);
        QTRY_VERIFY(!screen->isBusy());
        test::settle();
        // The sign-out wipes storage and its token, yet the queue holds the new entry afterwards.
        QTRY_VERIFY(rig->backend.secureStorage.calls.contains(QStringLiteral("deleteAll")));
        QVERIFY(!rig->backend.secureStorage.values.contains(QStringLiteral("access_token")));
        const QList<QCborMap> queue = rig->storedQueue();
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.first().value(QStringLiteral("taskId")).toString(), QStringLiteral("123456789012"));
        QCOMPARE(queue.first().value(QStringLiteral("accountId")).toString(),
                 QString::fromLatin1(devserver::seed::kTechnicianId));
        // No snack bar and no result: the form leaves it to the sign-in page to take its place.
        QCOMPARE(rig->snackBarText(), QString());
        QVERIFY(!rig->result.has_value());
    }

    void refusedSendKeepsTheFormOpen_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The message field of a JSON body is shown after the prefix.
        QTest::newRow("400 with a message") << 400 << QByteArrayLiteral(R"({"message":"type fehlt"})")
                                            << QStringLiteral("Fehler: type fehlt");
        // A plain-text body is shown without its line break.
        QTest::newRow("404 in plain text")
            << 404 << QByteArrayLiteral("Auftrag unbekannt\n") << QStringLiteral("Fehler: Auftrag unbekannt");
        // Without a body the message falls back to the status, the method and the path.
        QTest::newRow("422 without a body")
            << 422 << QByteArray() << QStringLiteral("Fehler: HTTP-Status 422 (POST /services)");
    }
    void refusedSendKeepsTheFormOpen() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        rig->backend.server.answerWith(kServicesPath, status, body);
        click("serviceEntrySubmitButton");
        QTRY_VERIFY(!screen->isBusy());
        QTRY_COMPARE(rig->snackBarText(), message);
        test::settle();
        QVERIFY(!rig->result.has_value());
        QCOMPARE(rig->window.navigator()->currentPage(), screen);
        QVERIFY(submitButton()->isEnabled());
        QCOMPARE(screen->orderNumber(), QStringLiteral("123456789012"));
        // A refused entry is not queued; the queue key is never written.
        QVERIFY(!rig->backend.secureStorage.values.contains(QString(app::kSyncQueueKey)));
    }

    void sendEndingAfterTheUserLeftQueuesNothing_data() {
        QTest::addColumn<bool>("anotherAccount");
        QTest::newRow("signed out by a 401 elsewhere") << false;
        QTest::newRow("another account signed in meanwhile") << true;
    }
    void sendEndingAfterTheUserLeftQueuesNothing() {
        QFETCH(bool, anotherAccount);
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        rig->backend.server.holdRequests(kServicesPath);
        click("serviceEntrySubmitButton");
        // Waiting until the request is held makes the sign-out happen in the middle of the send.
        QTRY_COMPARE(rig->backend.server.heldRequestCount(), 1);
        rig->backend.api.logout();
        if (anotherAccount) {
            app::Account other;
            other.id = QString::fromLatin1(devserver::seed::kCompanyAdminId);
            rig->backend.api.currentAccount().set(other);
            // Another account becomes both the current and the kept account, so the entry's
            // account no longer matches.
            rig->backend.api.keptAccount().set(other);
        }
        rig->backend.secureStorage.calls.clear();
        // The connection breaks: an answer that would otherwise be queued.
        rig->backend.server.releaseHeldRequests();
        QTRY_VERIFY(!screen->isBusy());
        test::settle();
        // The queue key is never written at all: the entry is dropped instead of being queued
        // under the wrong account or none.
        QVERIFY(!rig->backend.secureStorage.calls.contains(u"write " % QString(app::kSyncQueueKey)));
        QVERIFY(rig->storedQueue().isEmpty());
        QCOMPARE(rig->snackBarText(), QString());
        QVERIFY(!rig->result.has_value());
    }

    // The user goes back while the send waits: the same account is still
    // signed in, so the entry is kept for later, though nobody sees a word.
    void sendEndingAfterThePageClosedStillQueues() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        rig->backend.server.holdRequests(kServicesPath);
        click("serviceEntrySubmitButton");
        QTRY_COMPARE(rig->backend.server.heldRequestCount(), 1);
        // The QPointer turns null once the page is destroyed, which shows that the page is really
        // gone before the answer arrives.
        const QPointer<ServiceEntryScreen> page(screen);
        rig->window.navigator()->pop();
        QTRY_VERIFY(!page);
        rig->backend.server.answerWith(kServicesPath, 503);
        rig->backend.server.releaseHeldRequests();
        // The entry is queued after the page is gone, under the technician who is still signed in.
        QTRY_COMPARE(rig->storedQueue().size(), 1);
        const QCborMap queued = rig->storedQueue().first();
        QCOMPARE(queued.value(QStringLiteral("taskId")).toString(), QStringLiteral("123456789012"));
        QCOMPARE(queued.value(QStringLiteral("accountId")).toString(),
                 QString::fromLatin1(devserver::seed::kTechnicianId));
        // With the page gone no snack bar is shown.
        QCOMPARE(rig->snackBarText(), QString());
    }

    void unreadableQueueIsKeptAsideAndTheEntryQueued() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        const QString broken = QStringLiteral("kein json");
        // The stored queue holds text that cannot be decoded when the failed send tries to append
        // to it.
        rig->backend.secureStorage.values.insert(QString(app::kSyncQueueKey), broken);
        rig->backend.server.answerWith(kServicesPath, 500);
        click("serviceEntrySubmitButton");
        QTRY_VERIFY(rig->result.has_value());
        QCOMPARE(*rig->result, QVariant(false));
        QCOMPARE(rig->snackBarText(), kQueuedText);
        const QList<QCborMap> queue = rig->storedQueue();
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.first().value(QStringLiteral("taskId")).toString(), QStringLiteral("123456789012"));
        // The unreadable text is moved to the aside key, not yet marked as reported, and the queue
        // starts again with only the new entry.
        const app::SyncQueueAside aside = app::decodeSyncQueueAside(
            rig->backend.secureStorage.values.value(QString(app::kSyncQueueAsideKey)));
        QCOMPARE(aside.texts, QStringList{broken});
        QVERIFY(!aside.reported);
    }

    void failedAppendSaysSo() {
        ServiceEntryScreen *screen = rig->openLoaded();
        QVERIFY(screen);
        fillHardware(screen);
        rig->backend.server.answerWith(kServicesPath, 500);
        // The store fails from here on: the token read (the request goes
        // out without one) and the append.
        rig->backend.secureStorage.failing = true;
        click("serviceEntrySubmitButton");
        QTRY_VERIFY(!screen->isBusy());
        // The message is the prefix followed by the storage error's own text.
        QTRY_VERIFY(rig->snackBarText().startsWith(QStringLiteral("Fehler beim Speichern: ")));
        QVERIFY2(rig->snackBarText().contains(QStringLiteral("Schlüsselbund gesperrt")),
                 qPrintable(rig->snackBarText()));
        test::settle();
        // When the append fails the form stays open, enabled and filled, so the user can submit
        // again.
        QVERIFY(!rig->result.has_value());
        QCOMPARE(rig->window.navigator()->currentPage(), screen);
        QVERIFY(submitButton()->isEnabled());
        QCOMPARE(screen->orderNumber(), QStringLiteral("123456789012"));
        QCOMPARE(screen->selectedName(), kRouter);
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need, then runs every
// test slot.
QTEST_MAIN(TestServiceEntryScreen)
#include "tst_service_entry_screen.moc"
