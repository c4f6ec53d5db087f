// The form's rules without widgets: order numbers, serial numbers, the
// catalogue, the picker's filter and the entry as it is sent and queued.

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/employee/service_entry/service_catalog.h"
#include "app/employee/service_entry/service_entry_rules.h"

#include <QTest>

using namespace quorvel::app;

// This registers CatalogIcon with the meta-type system, so it can be a QTest data column in
// iconKeywords_data and be fetched with QFETCH.
Q_DECLARE_METATYPE(quorvel::app::CatalogIcon)

namespace {

// Turns JSON text into a QCborValue with the app's own parser, so the catalogue tests feed
// readServiceCatalog what the app would get.
QCborValue parsed(const char *json) {
    return json::parse(QByteArray(json));
}

// The type defaults to "T". firstItemOfANameWins passes different types to tell two items of the
// same name apart.
CatalogItem item(const char *name, const char *category, const char *type = "T") {
    return CatalogItem{QString::fromUtf8(name), QString::fromUtf8(type), QString::fromUtf8(category),
                       CatalogIcon::Devices};
}

// Reduces a list of items to their names, so filter results compare as plain string lists.
QStringList names(const QList<CatalogItem> &items) {
    QStringList out;
    for (const CatalogItem &i : items)
        out.append(i.name);
    return out;
}

// Hardware of three categories; "Router" comes back after "WLAN".
const QList<CatalogItem> kItems = {
    item("Glasfaser-Router GR-700", "Router"),
    item("WLAN-Repeater WR-300", "WLAN"),
    item("DSL-Router DR-500", "Router"),
    item("Mesh Set", "WLAN"),
    item("IPTV-Box TV-4K", "TV"),
};

} // namespace

class TestServiceEntryRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two forms are valid: exactly 12 digits, or 3 digits, a hyphen, 7 digits, a slash and 2
    // digits. The rest of the rows pin down the edges of these forms.
    void orderNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("12 digits") << QStringLiteral("123456789012") << true;
        // For example "123-1234567/12"; ending in "/1" or "/123" is refused.
        QTest::newRow("3-7/2") << QStringLiteral("123-1234567/12") << true;
        QTest::newRow("11 digits") << QStringLiteral("12345678901") << false;
        QTest::newRow("13 digits") << QStringLiteral("1234567890123") << false;
        QTest::newRow("3-7/1") << QStringLiteral("123-1234567/1") << false;
        QTest::newRow("3-7/3") << QStringLiteral("123-1234567/123") << false;
        QTest::newRow("leading blank") << QStringLiteral(" 123456789012") << false;
        QTest::newRow("trailing blank") << QStringLiteral("123456789012 ") << false;
        // A trailing line break is refused, so the whole text must match, including in the second
        // form.
        QTest::newRow("trailing line break") << QStringLiteral("123456789012\n") << false;
        QTest::newRow("second form, trailing line break") << QStringLiteral("123-1234567/12\n") << false;
        QTest::newRow("leading line break") << QStringLiteral("\n123456789012") << false;
        QTest::newRow("two numbers on two lines") << QStringLiteral("123456789012\n123456789012") << false;
        // Only ASCII digits count; other Unicode digits are refused even when there are twelve of
        // them.
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢٣٤٥٦٧٨٩٠١٢") << false;
        QTest::newRow("letters") << QStringLiteral("12345678901A") << false;
        // Empty text is refused here; validateOrderNumber below turns it into the required-field
        // message.
        QTest::newRow("empty") << QString() << false;
    }
    void orderNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isOrderNumber(text), valid);
    }

    // validateOrderNumber returns nullopt when the text is valid, shown here as an empty string
    // through value_or. Only truly empty text gets "Pflichtfeld". A single blank is not empty and
    // gets "Falsches Format", because the text is not trimmed before the check.
    void validateOrderNumberMessages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("Pflichtfeld");
        QTest::newRow("blank is no number") << QStringLiteral(" ") << QStringLiteral("Falsches Format");
        QTest::newRow("surrounding blanks as typed")
            << QStringLiteral(" 123456789012 ") << QStringLiteral("Falsches Format");
        QTest::newRow("valid") << QStringLiteral("123-1234567/12") << QString();
    }
    void validateOrderNumberMessages() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(validateOrderNumber(text).value_or(QString()), message);
    }

    // Surrounding blanks, tabs, CR and LF are trimmed from the clipboard text, and what is left
    // must be a whole order number. Text that merely contains one yields none, and so does a
    // 13-digit number.
    void clipboardText_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("number"); // empty: none
        QTest::newRow("blanks and a line break")
            << QStringLiteral("  123456789012 \n") << QStringLiteral("123456789012");
        QTest::newRow("tab and CRLF")
            << QStringLiteral("\t123-1234567/12\r\n") << QStringLiteral("123-1234567/12");
        QTest::newRow("inside a sentence") << QStringLiteral("Auftrag 123456789012") << QString();
        QTest::newRow("13 digits") << QStringLiteral("1234567890123") << QString();
    }
    void clipboardText() {
        QFETCH(QString, clipboard);
        QFETCH(QString, number);
        QCOMPARE(orderNumberInClipboard(clipboard).value_or(QString()), number);
    }

    // The filter keeps ASCII letters in upper case, digits, hyphen and slash. Blanks, tabs, line
    // breaks and other punctuation are dropped, for example "ab-12/cd 3" becomes "AB-12/CD3".
    void serialFilter_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("kept");
        QTest::newRow("lower case, digits, hyphen, slash, blank")
            << QStringLiteral("ab-12/cd 3") << QStringLiteral("AB-12/CD3");
        QTest::newRow("line break and tab") << QStringLiteral("sn\t4711\n") << QStringLiteral("SN4711");
        // Umlauts and ß are dropped, not upper-cased, so "ß" does not turn into "SS"; only the "9"
        // remains.
        QTest::newRow("umlaut and sharp s are no serial letters")
            << QStringLiteral("äöüß9") << QStringLiteral("9");
        QTest::newRow("other punctuation") << QStringLiteral("A.B_C:D#E") << QStringLiteral("ABCDE");
        QTest::newRow("already upper case")
            << QStringLiteral("IMEI-356938035643809") << QStringLiteral("IMEI-356938035643809");
        QTest::newRow("empty") << QString() << QString();
    }
    void serialFilter() {
        QFETCH(QString, input);
        QFETCH(QString, kept);
        QCOMPARE(filterSerialText(input), kept);
    }

    // An empty serial gets the required-field message, while a single character already passes. No
    // catalogue choice gets "Bitte treffe eine Auswahl", and any chosen type passes.
    void fieldValidators() {
        QCOMPARE(validateSerialNumber(QString()).value_or(QString()), QStringLiteral("Pflichtfeld"));
        QVERIFY(!validateSerialNumber(QStringLiteral("X")));
        QCOMPARE(validateCatalogChoice(std::nullopt).value_or(QString()),
                 QStringLiteral("Bitte treffe eine Auswahl"));
        QVERIFY(!validateCatalogChoice(QStringLiteral("HW_ROUTER")));
    }

    // The note is required only when the manual device is chosen and the note is empty. A lone
    // blank counts as given, so the note is not trimmed.
    void manualDeviceNote_data() {
        QTest::addColumn<QString>("selected"); // empty: none chosen
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("required");
        const QString manual = QStringLiteral("Anderes Gerät (Manuell)");
        QTest::newRow("manual, empty note") << manual << QString() << true;
        QTest::newRow("manual, one blank passes") << manual << QStringLiteral(" ") << false;
        QTest::newRow("manual, with text") << manual << QStringLiteral("Altgerät") << false;
        QTest::newRow("catalogue item, empty note")
            << QStringLiteral("DSL-Router DR-500") << QString() << false;
        QTest::newRow("nothing chosen") << QString() << QString() << false;
    }
    void manualDeviceNote() {
        QFETCH(QString, selected);
        QFETCH(QString, note);
        QFETCH(bool, required);
        // An empty row value stands for no choice and is passed as nullopt.
        const std::optional<QString> name = selected.isEmpty() ? std::nullopt : std::optional(selected);
        const std::optional<QString> message = validateManualDeviceNote(name, note);
        QCOMPARE(message.has_value(), required);
        if (required)
            QCOMPARE(*message, QStringLiteral("Bitte Details zum manuellen Gerät angeben."));
    }

    // A keyword must match whole, in any case: "wifi6" and " router" fall back to Devices. Two
    // keywords share an icon: "repeater" gives Wifi and "Service" gives Build. An unknown keyword
    // or none at all gives Devices.
    void iconKeywords_data() {
        QTest::addColumn<QString>("keyword"); // "<none>": no keyword
        QTest::addColumn<CatalogIcon>("icon");
        QTest::newRow("router") << QStringLiteral("router") << CatalogIcon::Router;
        QTest::newRow("wifi in mixed case") << QStringLiteral("WiFi") << CatalogIcon::Wifi;
        QTest::newRow("repeater shares the Wi-Fi icon") << QStringLiteral("repeater") << CatalogIcon::Wifi;
        QTest::newRow("merely contains wifi") << QStringLiteral("wifi6") << CatalogIcon::Devices;
        QTest::newRow("tv") << QStringLiteral("TV") << CatalogIcon::Tv;
        QTest::newRow("phone") << QStringLiteral("phone") << CatalogIcon::Phone;
        QTest::newRow("installation") << QStringLiteral("installation") << CatalogIcon::Installation;
        QTest::newRow("home") << QStringLiteral("home") << CatalogIcon::Home;
        QTest::newRow("network") << QStringLiteral("network") << CatalogIcon::Network;
        QTest::newRow("cable") << QStringLiteral("cable") << CatalogIcon::Cable;
        QTest::newRow("build") << QStringLiteral("build") << CatalogIcon::Build;
        QTest::newRow("service shares the build icon") << QStringLiteral("Service") << CatalogIcon::Build;
        QTest::newRow("blank around a keyword") << QStringLiteral(" router") << CatalogIcon::Devices;
        QTest::newRow("unknown") << QStringLiteral("satellite") << CatalogIcon::Devices;
        QTest::newRow("none") << QStringLiteral("<none>") << CatalogIcon::Devices;
    }
    void iconKeywords() {
        QFETCH(QString, keyword);
        QFETCH(CatalogIcon, icon);
        const std::optional<QString> given = keyword == u"<none>" ? std::nullopt : std::optional(keyword);
        QCOMPARE(catalogIconFor(given), icon);
    }

    // This input has three hardware entries: a full one, one whose name is null, and one whose
    // values are a number, a decimal and a boolean. It also has two service entries, the second an
    // empty object.
    void catalogueWithDefaultsAndManualDeviceLast() {
        const std::optional<ServiceCatalog> catalog = readServiceCatalog(parsed(
            R"({"hardware":[{"name":"DSL-Router DR-500","type":"HW_DR500","category":"Router","icon":"router"},)"
            R"({"name":null},{"name":7,"type":2.5,"category":true}],)"
            R"("service":[{"name":"Heimnetz-Check","type":"SRV_CHECK","category":"Beratung"},{}]})"));
        QVERIFY(catalog);
        // The three given entries plus the manual device appended last make four.
        QCOMPARE(catalog->hardware.size(), 4);
        QCOMPARE(catalog->hardware.at(0),
                 (CatalogItem{QStringLiteral("DSL-Router DR-500"), QStringLiteral("HW_DR500"),
                              QStringLiteral("Router"), CatalogIcon::Router}));
        // A null name counts as missing. All four fields take their hardware defaults, and without
        // an icon keyword the icon is Devices.
        QCOMPARE(catalog->hardware.at(1), (CatalogItem{QStringLiteral("Unbekannt"), QStringLiteral("UNKNOWN"),
                                                       QStringLiteral("Hardware"), CatalogIcon::Devices}));
        // Each key by the text form of its value.
        QCOMPARE(catalog->hardware.at(2).name, QStringLiteral("7"));
        QCOMPARE(catalog->hardware.at(2).type, QStringLiteral("2.5"));
        QCOMPARE(catalog->hardware.at(2).category, QStringLiteral("true"));
        QCOMPARE(catalog->hardware.last(), manualDeviceItem());
        QCOMPARE(catalog->hardware.last().name, QStringLiteral("Anderes Gerät (Manuell)"));
        QCOMPARE(catalog->hardware.last().type, QStringLiteral("MANUAL"));
        QCOMPARE(catalog->hardware.last().category, QStringLiteral("Andere"));
        // The service list gets no manual device, so two entries stay two.
        QCOMPARE(catalog->service.size(), 2);
        // A service without keyword shows the build icon.
        QCOMPARE(catalog->service.at(0).icon, CatalogIcon::Build);
        QCOMPARE(catalog->service.at(1),
                 (CatalogItem{QStringLiteral("Unbekannter Service"), QStringLiteral("SERVICE_UNKNOWN"),
                              QStringLiteral("Service"), CatalogIcon::Build}));
    }

    // Missing lists are read as empty, so the hardware list is the manual device alone.
    void catalogueMissingListsAreEmpty() {
        const std::optional<ServiceCatalog> catalog = readServiceCatalog(parsed("{}"));
        QVERIFY(catalog);
        QCOMPARE(catalog->hardware, QList<CatalogItem>{manualDeviceItem()});
        QVERIFY(catalog->service.isEmpty());
    }

    // A top-level value that is not an object gives nullopt without throwing. An object whose
    // lists or elements have the wrong shape throws TypeError.
    void catalogueRefused_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("throws"); // false: no catalogue, nothing thrown
        QTest::newRow("a list is no catalogue") << QByteArray("[]") << false;
        QTest::newRow("a text is no catalogue") << QByteArray("\"x\"") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("hardware element not an object")
            << QByteArray(R"({"hardware":[{"name":"A"},1]})") << true;
        QTest::newRow("service element not an object") << QByteArray(R"({"service":["A"]})") << true;
        QTest::newRow("hardware not a list") << QByteArray(R"({"hardware":{"name":"A"}})") << true;
    }
    void catalogueRefused() {
        QFETCH(QByteArray, json);
        QFETCH(bool, throws);
        const QCborValue value = json::parse(json);
        if (throws)
            QVERIFY_THROWS_EXCEPTION(TypeError, readServiceCatalog(value));
        else
            QVERIFY(!readServiceCatalog(value));
    }

    // The first item with an exactly equal name is returned, so "FIRST" wins. The lookup is
    // case-sensitive, so "router" finds nothing.
    void firstItemOfANameWins() {
        const QList<CatalogItem> items = {item("Router", "A", "FIRST"), item("Router", "B", "SECOND")};
        QCOMPARE(findCatalogItem(items, QStringLiteral("Router"))->type, QStringLiteral("FIRST"));
        QVERIFY(!findCatalogItem(items, QStringLiteral("router")));
    }

    // Each category is listed once, at its first appearance, so Router's second item does not move
    // it behind WLAN. The manual device adds "Andere" at the end.
    void categoriesInFirstSeenOrder() {
        QCOMPARE(catalogCategories(kItems),
                 (QList<QString>{QStringLiteral("Router"), QStringLiteral("WLAN"), QStringLiteral("TV")}));
        QList<CatalogItem> withManual = kItems;
        withManual.append(manualDeviceItem());
        QCOMPARE(catalogCategories(withManual).last(), QStringLiteral("Andere"));
    }

    // The query must occur in the name in any case, and it is not trimmed. A selected category
    // must equal the item's category exactly. Both conditions must hold, and the items keep their
    // list order.
    void pickerFilter_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("category"); // empty: none selected
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("everything") << QString() << QString()
                                    << QStringList{QStringLiteral("Glasfaser-Router GR-700"),
                                                   QStringLiteral("WLAN-Repeater WR-300"),
                                                   QStringLiteral("DSL-Router DR-500"),
                                                   QStringLiteral("Mesh Set"),
                                                   QStringLiteral("IPTV-Box TV-4K")};
        QTest::newRow("lower-case query finds any case")
            << QStringLiteral("router") << QString()
            << QStringList{QStringLiteral("Glasfaser-Router GR-700"), QStringLiteral("DSL-Router DR-500")};
        QTest::newRow("upper-case query finds lower case")
            << QStringLiteral("MESH") << QString() << QStringList{QStringLiteral("Mesh Set")};
        QTest::newRow("trailing blank is not trimmed")
            << QStringLiteral("mesh ") << QString() << QStringList{QStringLiteral("Mesh Set")};
        // "set " needs a blank after "Set", but "Mesh Set" ends there, so nothing matches.
        QTest::newRow("trailing blank hides names without it")
            << QStringLiteral("set ") << QString() << QStringList{};
        // A single blank matches all five items, because every name in kItems contains a blank.
        QTest::newRow("a blank alone finds names with a blank")
            << QStringLiteral(" ") << QString()
            << QStringList{QStringLiteral("Glasfaser-Router GR-700"), QStringLiteral("WLAN-Repeater WR-300"),
                           QStringLiteral("DSL-Router DR-500"), QStringLiteral("Mesh Set"),
                           QStringLiteral("IPTV-Box TV-4K")};
        QTest::newRow("category alone")
            << QString() << QStringLiteral("WLAN")
            << QStringList{QStringLiteral("WLAN-Repeater WR-300"), QStringLiteral("Mesh Set")};
        QTest::newRow("query and category combine") << QStringLiteral("wr") << QStringLiteral("WLAN")
                                                    << QStringList{QStringLiteral("WLAN-Repeater WR-300")};
        // "wlan" differs from "WLAN" in case, so no item passes.
        QTest::newRow("category compares exactly") << QString() << QStringLiteral("wlan") << QStringList{};
        QTest::newRow("nothing passes") << QStringLiteral("satellit") << QString() << QStringList{};
    }
    void pickerFilter() {
        QFETCH(QString, query);
        QFETCH(QString, category);
        QFETCH(QStringList, shown);
        const std::optional<QString> chosen = category.isEmpty() ? std::nullopt : std::optional(category);
        QCOMPARE(names(filterCatalogItems(kItems, query, chosen)), shown);
    }

    // The row names pair the value 0 with a hardware entry and 1 with a service entry; the int is
    // cast to EntryType in entryToSend.
    void entryToSend_data() {
        QTest::addColumn<int>("entryType");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("sentSerial");
        QTest::newRow("hardware: serial in upper case")
            << 0 << QStringLiteral("ab-12") << QStringLiteral("AB-12");
        QTest::newRow("service: serial empty") << 1 << QStringLiteral("AB-12") << QString();
    }
    void entryToSend() {
        QFETCH(int, entryType);
        QFETCH(QString, serial);
        QFETCH(QString, sentSerial);
        ServiceEntryDraft draft;
        draft.taskId = QStringLiteral("123456789012");
        draft.entryType = EntryType(entryType);
        draft.type = QStringLiteral("HW_ROUTER");
        draft.serial = serial;
        draft.note = QStringLiteral("  Hinweis  ");
        draft.express = true;
        const QueuedServiceEntry sent = serviceEntryToSend(draft);
        QCOMPARE(sent.taskId, draft.taskId);
        QCOMPARE(sent.type, draft.type);
        QCOMPARE(sent.serial.value_or(QStringLiteral("<none>")), sentSerial);
        QCOMPARE(sent.note.value_or(QString()), draft.note); // not trimmed
        QVERIFY(sent.express);                               // also for a service entry
    }

    void queuedFormKeysInOrderWithLocalTimestamp() {
        ServiceEntryDraft draft;
        draft.taskId = QStringLiteral("123-1234567/12");
        draft.type = QStringLiteral("SRV_REPAIR");
        draft.entryType = EntryType::Service;
        draft.serial = QStringLiteral("ignored");
        const QDateTime attempt(QDate(2025, 3, 30), QTime(3, 5, 7, 123)); // the first hour of summer time
        const QCborMap queued = queuedServiceEntry(draft, attempt);
        QStringList keys;
        for (const QCborValue &key : queued.keys())
            keys.append(key.toString());
        QCOMPARE(keys, (QStringList{QStringLiteral("taskId"), QStringLiteral("type"),
                                    QStringLiteral("serial"), QStringLiteral("note"),
                                    QStringLiteral("express"), QStringLiteral("timestamp")}));
        QCOMPARE(queued.value(QStringLiteral("serial")).toString(QStringLiteral("<none>")), QString());
        // The timestamp is the attempt's local clock reading with milliseconds and no zone offset,
        // even in the first hour of summer time.
        QCOMPARE(queued.value(QStringLiteral("timestamp")).toString(),
                 QStringLiteral("2025-03-30T03:05:07.123"));
        // The draft never sets express, so the default false is stored as a CBOR boolean.
        QCOMPARE(queued.value(QStringLiteral("express")), QCborValue(false));
    }
};

// No widgets are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestServiceEntryRules)
#include "tst_service_entry_rules.moc"
