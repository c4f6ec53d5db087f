// The painted cards of the employee's lists, one card each rendered by its
// delegate at a fixed width and compared with a stored picture. Run with
// QUORVEL_WRITE_REFERENCES=1 to write the pictures anew (then look at them).

#include "app/core/records/service_entry.h"
#include "app/core/records/sick_note.h"
#include "app/core/records/vacation_request.h"
#include "app/employee/my_services/service_entry_card_delegate.h"
#include "app/employee/my_services/service_entry_list_model.h"
#include "app/employee/payslips/employee_payslip.h"
#include "app/employee/payslips/payslip_card_delegate.h"
#include "app/employee/payslips/payslip_list_model.h"
#include "app/employee/sick_notes/sick_note_list_model.h"
#include "app/employee/sick_notes/sick_note_tile_delegate.h"
#include "app/employee/vacation/vacation_request_delegate.h"
#include "app/employee/vacation/vacation_request_list_model.h"
#include "app/ui/app_theme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_list_view.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>

using namespace quorvel;

namespace {

// Paints one card of each employee list through its delegate into an image and compares the result
// with a stored PNG. Each factory returns a Card holding a one-row model and a fresh delegate. The
// test hands the delegate to a CardListView, sizes the card from the delegate's sizeHint at a
// fixed width, and paints it on the theme's surface colour. differing() then counts the pixels
// that changed by more than a small amount. With the environment variable set, the picture is
// written into the source tree instead and the row is skipped.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// One card's list: the model with its row and the delegate that paints it.
struct Card {
    // The Card owns its model, and the view only points at it, so the model must outlive the view.
    std::unique_ptr<QAbstractItemModel> model;
    toolkit::CardDelegate *delegate = nullptr; // owned by the view
};

Card payslipCard() {
    auto model = std::make_unique<app::PayslipListModel>();
    app::EmployeePayslip payslip;
    payslip.id = u"1"_qs;
    payslip.date = at(2025, 3, 31, 10);
    payslip.netAmount = 2874.36;
    payslip.fileName = u"abrechnung_2025_03.pdf"_qs;
    model->setPayslips({payslip});
    // The delegate leaves the factory as a raw pointer without a parent; the test parents it to
    // the view.
    return {std::move(model), new app::PayslipCardDelegate};
}

Card sickNoteCard() {
    auto model = std::make_unique<app::SickNoteListModel>();
    app::SickNote note;
    note.id = u"s1"_qs;
    note.start = app::Instant::fromDateTime(at(2025, 1, 6));
    // An end at 23:59 makes the note cover the whole of its last day, 6 to 8 January.
    note.end = app::Instant::fromDateTime(at(2025, 1, 8, 23, 59));
    note.status = u"approved"_qs;
    model->setSickNotes({note});
    return {std::move(model), new app::SickNoteTileDelegate};
}

Card vacationCard() {
    auto model = std::make_unique<app::VacationRequestListModel>();
    app::VacationRequest request;
    request.id = u"v1"_qs;
    request.start = app::Instant::fromDateTime(at(2026, 5, 15));
    request.end = app::Instant::fromDateTime(at(2026, 5, 18, 23, 59));
    request.type = u"SPECIAL"_qs;
    request.status = u"REJECTED"_qs;
    model->setRequests({request});
    return {std::move(model), new app::VacationRequestDelegate};
}

Card serviceCard() {
    auto model = std::make_unique<app::ServiceEntryListModel>();
    app::ServiceEntry entry;
    entry.id = u"e1"_qs;
    entry.taskId = u"AUF-2025-10482"_qs;
    entry.type = u"RT-5G"_qs;
    entry.status = u"PENDING"_qs;
    entry.serial = u"SNR-4711-0815"_qs;
    // Longer than the card is wide: it wraps.
    entry.note = u"Router im Keller montiert, Kunde war nicht vor Ort, Schlüssel beim Hausmeister"_qs;
    entry.express = true;
    entry.created = app::Instant::fromDateTime(at(2025, 3, 14, 15, 42));
    // The second argument pairs the type code RT-5G with the name 5G-Router for the model to use.
    model->setEntries({entry}, {{u"RT-5G"_qs, u"5G-Router"_qs}});
    return {std::move(model), new app::ServiceEntryCardDelegate};
}

// What fraction of the pixels differ by more than a little in any channel.
double differing(const QImage &a, const QImage &b) {
    // Images of different sizes count as differing in every pixel.
    if (a.size() != b.size())
        return 1.0;
    qint64 off = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Alpha is ignored, and a pixel counts when its largest channel difference exceeds 40
            // of 255. For example, (200,100,50) against (230,100,95) differ by 30, 0 and 45, so
            // that pixel counts.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            off += d > 40;
        }
    }
    // A fraction of all pixels: at 420x100, the test's limit of 0.005 allows 210 differing pixels.
    return double(off) / (double(a.width()) * a.height());
}

} // namespace

class TestListCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installs the app's light and dark themes in light mode, so every picture is painted with the
    // same colours and fonts.
    void initTestCase() {
        toolkit::ThemeController::instance()->install(app::AppTheme::light(), app::AppTheme::dark(),
                                                      toolkit::ThemeMode::Light);
    }

    void paintsAsTheStoredPicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("focused");
        QTest::newRow("payslip") << u"payslip"_qs << 420 << false;
        QTest::newRow("payslip with the keyboard focus") << u"payslip_focused"_qs << 420 << true;
        QTest::newRow("sick note") << u"sick_note"_qs << 420 << false;
        QTest::newRow("vacation request") << u"vacation_request"_qs << 420 << false;
        // The narrower width makes the long note take more than one line.
        QTest::newRow("service entry, wrapped") << u"service_entry"_qs << 380 << false;
    }
    void paintsAsTheStoredPicture() {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, focused);
        // Both payslip rows share payslipCard, and any name not matched falls through to
        // serviceCard.
        const std::function<Card()> make = name.startsWith(u"payslip")   ? payslipCard
                                           : name == u"sick_note"        ? sickNoteCard
                                           : name == u"vacation_request" ? vacationCard
                                                                         : serviceCard;
        Card card = make();
        toolkit::CardListView view;
        // setItemDelegate does not take ownership, so the delegate is parented to the view and
        // deleted with it; the view is declared after card, so it is destroyed before the model it
        // shows.
        view.setItemDelegate(card.delegate);
        card.delegate->setParent(&view);
        view.setModel(card.model.get());
        const QModelIndex row = card.model->index(0, 0);

        QStyleOptionViewItem option;
        // initFrom copies palette, direction and state from the view; the font is then set to the
        // list text style.
        option.initFrom(&view);
        option.widget = &view;
        // The text style every list of the application has.
        const toolkit::ThemeData &theme = toolkit::currentTheme();
        option.font = theme.textTheme.bodyMedium.font(theme.fontFamily);
        // The height starts at 0 and is then taken from the delegate's sizeHint for that width, so
        // a wrapping note makes the card taller.
        option.rect = QRect(0, 0, width, 0);
        option.rect.setHeight(card.delegate->sizeHint(option, row).height());
        if (focused)
            option.state |= QStyle::State_HasFocus;
        QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        // Filling with the surface colour makes any part the delegate leaves unpainted match the
        // list background.
        image.fill(toolkit::currentTheme().colors.surface);
        {
            // The inner scope ends the painter before the image is saved or compared.
            QPainter painter(&image);
            card.delegate->paint(&painter, option, row);
        }

        const QString file = u"data/"_qs + name + u".png"_qs;
        if (qEnvironmentVariableIsSet("QUORVEL_WRITE_REFERENCES")) {
            // The picture is written into the source tree, where QFINDTESTDATA finds it on the
            // next run; QSKIP keeps a writing run from passing as a comparison.
            const QString path = QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).filePath(file);
            QVERIFY(image.save(path));
            QSKIP("reference written");
        }
        const QString stored = QFINDTESTDATA(file);
        // QFINDTESTDATA returns an empty path when the picture cannot be found.
        QVERIFY2(!stored.isEmpty(), qPrintable(file + u" is missing"_qs));
        const QImage reference(stored);
        QCOMPARE(image.size(), reference.size());
        // Both images are converted to RGB32, so neither the stored PNG's format nor alpha plays a
        // part.
        const double off = differing(image.convertToFormat(QImage::Format_RGB32),
                                     reference.convertToFormat(QImage::Format_RGB32));
        if (off > 0.005)
            image.save(QDir::temp().filePath(name + u"-painted.png"_qs));
        QVERIFY2(off <= 0.005, qPrintable(u"%1 % of the pixels differ"_qs.arg(off * 100)));
    }
};

QTEST_MAIN(TestListCards)
#include "tst_list_cards.moc"
