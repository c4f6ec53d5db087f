// The service entry form and its catalogue picker for the gallery.

#include "app/core/model/json.h"
#include "app/employee/service_entry/catalog_picker_sheet.h"
#include "app/employee/service_entry/service_entry_screen.h"
#include "toolkit/navigation/navigator.h"
#include "tools/gallery/gallery_registry.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using namespace quorvel;
using gallery::GalleryContext;

// The sample company's catalogue, as GET /services/types delivers it.
const char kCatalogue[] = R"({"hardware":[
 {"name":"Glasfaser-Router GR-700","type":"HW_ROUTER_GR700","category":"Router","icon":"router"},
 {"name":"DSL-Router DR-500","type":"HW_ROUTER_DR500","category":"Router","icon":"router"},
 {"name":"WLAN-Repeater WR-300","type":"HW_REPEATER_WR300","category":"WLAN","icon":"repeater"},
 {"name":"Mesh-Set WLAN M-3","type":"HW_MESH_M3","category":"WLAN","icon":"wifi"},
 {"name":"IPTV-Box TV-4K","type":"HW_TV_BOX_4K","category":"TV","icon":"tv"},
 {"name":"DECT-Telefon T-20","type":"HW_PHONE_T20","category":"Telefonie","icon":"phone"},
 {"name":"Glasfaser-Modem ONT-1","type":"HW_ONT_1","category":"Glasfaser","icon":"network"},
 {"name":"Hausanschluss-Box HA-2","type":"HW_HOME_HA2","category":"Glasfaser","icon":"home"},
 {"name":"Patchkabel-Set","type":"HW_CABLE_SET","category":"Zubehör","icon":"cable"},
 {"name":"Powerline-Adapter PL-1200","type":"HW_POWERLINE_1200","category":"Netzwerk"}],
 "service":[
 {"name":"Erstinstallation Glasfaser","type":"SRV_INSTALL_FTTH","category":"Installation","icon":"installation"},
 {"name":"Router-Einrichtung","type":"SRV_ROUTER_SETUP","category":"Einrichtung","icon":"router"},
 {"name":"Entstörung vor Ort","type":"SRV_REPAIR","category":"Entstörung","icon":"build"}]})";

// The form above a home page, as the dashboard pushes it; no load, no clipboard look.
app::ServiceEntryScreen *showForm(const GalleryContext &c, bool busy = false) {
    // A blank page is shown first, so the form is pushed on top of it the way the dashboard pushes
    // it.
    c.show(new QWidget);
    // Catalogue loading and the clipboard paste are switched off, so each gallery screen shows
    // fixed content whatever the network or clipboard holds.
    app::ServiceEntryScreen::Options options;
    options.loadCatalogOnOpen = false;
    options.pasteOnOpen = false;
    options.busyPreview = busy;
    auto *screen = new app::ServiceEntryScreen(c.api(), options);
    // The busy preview gets no catalogue and keeps the loading state that busyPreview set; every
    // other preview gets the sample catalogue parsed from kCatalogue.
    if (!busy)
        screen->applyServiceCatalog(app::json::parse(QByteArray(kCatalogue)));
    // An empty callback: the gallery ignores the result the form closes with.
    c.navigator()->push(screen, toolkit::ResultCallback());
    return screen;
}

} // namespace

QUORVEL_GALLERY_SCREEN(service_entry_empty, [](const GalleryContext &c) { showForm(c); });

QUORVEL_GALLERY_SCREEN(service_entry_busy, [](const GalleryContext &c) { showForm(c, true); });

// Fields are found by the object names that ServiceEntryScreen's constructor gives them. The
// chosen name must be in the hardware list, because the form starts in hardware mode and
// selectCatalogItem ignores names it cannot find there.
QUORVEL_GALLERY_SCREEN(service_entry_filled, [](const GalleryContext &c) {
    app::ServiceEntryScreen *screen = showForm(c);
    screen->findChild<QLineEdit *>(QStringLiteral("orderNumberField"))
        ->setText(QStringLiteral("123-1234567/12"));
    screen->selectCatalogItem(QStringLiteral("Glasfaser-Router GR-700"));
    screen->findChild<QLineEdit *>(QStringLiteral("serialNumberField"))
        ->setText(QStringLiteral("GR7-2024-00817"));
    screen->findChild<QPlainTextEdit *>(QStringLiteral("noteField"))
        ->setPlainText(QStringLiteral("Router im Flur montiert, Kunde informiert."));
    screen->findChild<QAbstractButton *>(QStringLiteral("expressSwitch"))->setChecked(true);
});

// validateForm is called directly, so the error labels show without pressing submit. The
// five-digit order number fails the format check, and the empty serial field is reported as
// required.
QUORVEL_GALLERY_SCREEN(service_entry_invalid, [](const GalleryContext &c) {
    app::ServiceEntryScreen *screen = showForm(c);
    screen->findChild<QLineEdit *>(QStringLiteral("orderNumberField"))->setText(QStringLiteral("12345"));
    screen->selectCatalogItem(QStringLiteral("Anderes Gerät (Manuell)"));
    screen->validateForm();
});

// Opens the picker sheet over the filled-in catalogue, with the hardware list because the form
// starts in hardware mode.
QUORVEL_GALLERY_SCREEN(service_entry_picker, [](const GalleryContext &c) {
    app::ServiceEntryScreen *screen = showForm(c);
    screen->openCatalogPicker();
});

QUORVEL_GALLERY_SCREEN(service_entry_picker_filtered, [](const GalleryContext &c) {
    app::ServiceEntryScreen *screen = showForm(c);
    screen->openCatalogPicker();
    // The sheet is taken from the top overlay; if that content is no CatalogPickerSheet, the
    // filter steps are skipped instead of dereferencing null.
    if (auto *sheet = qobject_cast<app::CatalogPickerSheet *>(c.navigator()->overlays()->top()->content())) {
        sheet->toggleCategory(QStringLiteral("Router"));
        sheet->setQuery(QStringLiteral("glas"));
    }
});
