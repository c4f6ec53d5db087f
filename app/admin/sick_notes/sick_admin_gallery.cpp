// The sick-note page, its dialogs and the certificate view with fixture notes.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/sick_notes/sick_admin_screen.h"
#include "app/admin/sick_notes/sick_admin_state.h"
#include "app/core/model/errors.h"
#include "toolkit/core/clock.h"
#include "tools/gallery/gallery_registry.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include <memory>

namespace {

using namespace quorvel;
using app::Account;
using app::SickNote;
using app::admin::SickAdminData;
using app::admin::SickAdminScreen;
using app::admin::SickAdminServices;
using gallery::GalleryContext;

// A drawn stand-in for a photographed certificate, as a data URI.
QString certificatePicture() {
    // A 300×400 portrait picture, in the same 3:4 shape as a photographed sheet.
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(QColor(0xF7, 0xF4, 0xEC));
    QPainter p(&image);
    p.setPen(QColor(0x33, 0x33, 0x33));
    QFont font = p.font();
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(20, 20, 260, 30), Qt::AlignLeft, QStringLiteral("Arbeitsunfähigkeits-"));
    p.drawText(QRect(20, 44, 260, 30), Qt::AlignLeft, QStringLiteral("bescheinigung"));
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    for (int y = 100; y < 360; y += 22)
        p.drawLine(20, y, 280 - (y % 3) * 30, y);
    p.setPen(QPen(QColor(0xE2, 0x00, 0x74), 3));
    p.drawRect(190, 300, 80, 60);
    // Painting must end before the picture is saved, so that every stroke is in the PNG.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // `certificateImageFor` takes the text after the last comma and decodes it back to these PNG
    // bytes.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

Account person(int n, const char *first, const char *last) {
    Account a;
    // Ids "acc-1" to "acc-6", the same text `note` builds from its account number.
    a.id = QStringLiteral("acc-%1").arg(n);
    a.firstname = QString::fromUtf8(first);
    a.lastname = QString::fromUtf8(last);
    return a;
}

SickNote note(int n, int account, int fromToday, int days, const char *status,
              std::optional<QString> image = {}) {
    // `fromToday` counts from today and `days` includes both ends: -1 and 4 run from yesterday
    // 00:00 to the day after tomorrow at 23:59:59.999.
    const QDate first = toolkit::Clock::today().addDays(fromToday);
    SickNote s;
    s.id = QStringLiteral("sick-%1").arg(n);
    // Account 0 leaves the note without an owner, which `sickNoteOwnerName` shows as "Unbekannt".
    if (account > 0)
        s.accountId = QStringLiteral("acc-%1").arg(account);
    s.start = app::Instant::fromDateTime(first.startOfDay());
    s.end = app::Instant::fromDateTime(QDateTime(first.addDays(days - 1), QTime(23, 59, 59, 999)));
    s.status = QString::fromLatin1(status);
    s.image = std::move(image);
    return s;
}

SickAdminData fixture() {
    const QString photo = certificatePicture();
    SickAdminData data;
    data.accounts = {person(1, "Lukas", "Hoffmann"),
                     person(2, "Anna", "Richter"),
                     person(3, "Tobias", "Krause"),
                     person(4, "Mehmet", "Yılmaz"),
                     person(5, "Jonas", "Müller-Lüdenscheidt"),
                     person(6, "Sophie", "Wagner")};
    // The notes cover every status, notes with and without a picture, one note whose image is an
    // address instead of data, one without an owner and one more than a year back.
    data.notes = {
        note(1, 1, -1, 4, "NEW", photo),
        note(2, 2, -12, 3, "APPROVED", photo),
        note(3, 3, -20, 1, "REJECTED"),
        note(4, 4, -2, 5, "PENDING", QStringLiteral("https://zertifikate.example.invalid/au/4.png")),
        note(5, 5, -45, 10, "APPROVED", photo),
        note(6, 6, -70, 2, "PENDING"),
        note(7, 0, -90, 3, "NEW"),
        note(8, 1, -380, 6, "APPROVED"),
    };
    return data;
}

// Fetches answered at once: the first `good` with the fixture, every later one fails.
SickAdminServices services(SickAdminData data, int good = 1 << 30) {
    // The counter is shared, so copies of the fetch lambda count together. With `good` = 1 the
    // first call gets the fixture; the second finds 1 >= 1 and throws. The default of 1 << 30
    // keeps every gallery fetch succeeding.
    auto calls = std::make_shared<int>(0);
    SickAdminServices s;
    s.fetchData = [data, calls, good]() -> QCoro::Task<SickAdminData> {
        if ((*calls)++ >= good)
            throw app::PlainError(QStringLiteral("Verbindung fehlgeschlagen"));
        SickAdminData copy = data;
        co_return copy;
    };
    s.updateSickNote = [](QString, app::SickNoteUpdate) -> QCoro::Task<> {
        co_return;
    };
    s.fetchCertificate = [](QString) -> QCoro::Task<QByteArray> {
        // The unreachable `co_return` makes this a coroutine, so the exception reaches the caller
        // through the task when it awaits, not from the call itself.
        throw app::PlainError(QStringLiteral("offline"));
        co_return QByteArray();
    };
    return s;
}

// Unlike the payslip page, nothing here waits for loading; the fixture fetch answers without
// delay.
SickAdminScreen *showPage(const GalleryContext &c, SickAdminServices s) {
    auto *page = new SickAdminScreen(std::move(s));
    c.show(page);
    return page;
}

} // namespace

QUORVEL_GALLERY_SCREEN(sick_admin_loaded, [](const GalleryContext &c) { showPage(c, services(fixture())); });

// A default `SickAdminData`, so neither notes nor accounts.
QUORVEL_GALLERY_SCREEN(sick_admin_empty, [](const GalleryContext &c) { showPage(c, services({})); });

QUORVEL_GALLERY_SCREEN(sick_admin_failed, [](const GalleryContext &c) {
    SickAdminScreen *page = showPage(c, services(fixture(), 1));
    // Any fetch after the first fails here, so this reload shows the error state.
    QCoro::Task<> reload = page->loadSickAdminData();
});

QUORVEL_GALLERY_SCREEN(sick_admin_filtered, [](const GalleryContext &c) {
    SickAdminScreen *page = showPage(c, services(fixture()));
    page->state()->toggleWithCertificateOnly();
    page->state()->tapHeader(app::admin::kSickOwnerColumn);
    page->filterPanel()->searchField()->setText(QStringLiteral("an"));
});

QUORVEL_GALLERY_SCREEN(sick_admin_details, [](const GalleryContext &c) {
    SickAdminScreen *page = showPage(c, services(fixture()));
    // `fixture()` is rebuilt here; its ids and dates are the same as those the page holds, as long
    // as the day does not change between the two calls.
    QCoro::Task<> details = page->showSickNoteDetails(fixture().notes.at(0));
});

QUORVEL_GALLERY_SCREEN(sick_admin_certificate, [](const GalleryContext &c) {
    SickAdminScreen *page = showPage(c, services(fixture()));
    QCoro::Task<> certificate = page->showSickCertificate(fixture().notes.at(1));
});

QUORVEL_GALLERY_SCREEN(sick_admin_certificate_unavailable, [](const GalleryContext &c) {
    SickAdminScreen *page = showPage(c, services(fixture()));
    // Note 4's image is an address, and `fetchCertificate` always throws, so this screen shows the
    // certificate without a picture.
    QCoro::Task<> certificate = page->showSickCertificate(fixture().notes.at(3));
});

QUORVEL_GALLERY_SCREEN(sick_note_edit_dialog, [](const GalleryContext &c) {
    SickAdminScreen *page = showPage(c, services(fixture()));
    QCoro::Task<> edit = page->editSickNote(fixture().notes.at(0));
});
