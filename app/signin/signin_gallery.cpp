// The sign-in pages and the base-URL switch for the gallery.

#include "app/signin/code_digit_box.h"
#include "app/signin/login_code_screen.h"
#include "app/signin/login_email_screen.h"
#include "app/signin/login_landing_screen.h"
#include "app/signin/server_url_pin_dialog.h"
#include "app/signin/server_url_sheet.h"
#include "toolkit/navigation/navigator.h"
#include "tools/gallery/gallery_registry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace quorvel;
using gallery::GalleryContext;

// A sample address shared by both code-step entries.
const QString kEmail = QStringLiteral("katharina.schulze@nordwerk-netzservice.de");

// The step lies above the start page, as after "Login starten".
template <typename Screen> Screen *showStep(const GalleryContext &c, Screen *screen) {
    // Clears the clipboard, so no text left by an earlier entry or outside the gallery is there
    // when the step appears.
    QGuiApplication::clipboard()->clear();
    c.show(new app::LoginLandingScreen(c.api()));
    // The start page lies below the step on the navigator, so the step's back button shows.
    c.navigator()->push(screen, toolkit::ResultCallback());
    return screen;
}

} // namespace

QUORVEL_GALLERY_SCREEN(signin_landing,
                       [](const GalleryContext &c) { c.show(new app::LoginLandingScreen(c.api())); });

QUORVEL_GALLERY_SCREEN(signin_email,
                       [](const GalleryContext &c) { showStep(c, new app::LoginEmailScreen(c.api())); });

QUORVEL_GALLERY_SCREEN(signin_email_invalid, [](const GalleryContext &c) {
    auto *screen = showStep(c, new app::LoginEmailScreen(c.api()));
    // Types an incomplete address to show the field's invalid state. findChild depends on the
    // object name the screen sets.
    screen->findChild<QLineEdit *>(QStringLiteral("loginEmailField"))
        ->insert(QStringLiteral("katharina.schulze@"));
});

QUORVEL_GALLERY_SCREEN(signin_code, [](const GalleryContext &c) {
    showStep(c, new app::LoginCodeScreen(c.api(), kEmail, QStringLiteral("gallery-attempt")));
});

QUORVEL_GALLERY_SCREEN(signin_code_clipboard, [](const GalleryContext &c) {
    auto *screen = showStep(c, new app::LoginCodeScreen(c.api(), kEmail, QStringLiteral("gallery-attempt")));
    // Two digits are filled before the clipboard holds a code, and then the check runs directly
    // instead of waiting for the screen to do it.
    screen->fillCodeDigits(QStringLiteral("48"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Dein Anmeldecode: 482913"));
    screen->checkClipboardForCode();
});

QUORVEL_GALLERY_SCREEN(server_url_pin, [](const GalleryContext &c) {
    auto *landing = new app::LoginLandingScreen(c.api());
    c.show(landing);
    // The callback form: nothing waits on the overlay when the gallery ends.
    c.navigator()->overlays()->openDialog(new app::ServerUrlPinDialog, toolkit::DialogOptions());
});

QUORVEL_GALLERY_SCREEN(server_url_sheet, [](const GalleryContext &c) {
    auto *landing = new app::LoginLandingScreen(c.api());
    c.show(landing);
    // The landing page is passed to the sheet as its parent.
    auto *sheet = new app::ServerUrlSheet(c.api(), landing);
    c.navigator()->overlays()->openBottomSheet(sheet, toolkit::BottomSheetOptions());
    sheet->findChild<QLineEdit *>(QStringLiteral("serverUrlField"))
        ->setText(QStringLiteral("ftp://intranet"));
    // Enters an address and presses apply, so the entry shows the sheet after an apply attempt.
    // Both object names must match those the sheet sets.
    sheet->findChild<QPushButton *>(QStringLiteral("serverUrlApplyButton"))->click();
});
