// The own sick notes' status table, the sick report's period and the
// certificate photo's types.

#include "app/employee/sick_notes/sick_note_rules.h"
#include "tests/support/time_zone.h"

#include <QTest>
#include <QTimeZone>

using namespace quorvel;
using namespace quorvel::app;
using namespace Qt::StringLiterals;

namespace {

// Builds an instant from UTC fields, so the expected values do not depend on the zone a row
// switches to; Berlin's local midnight of 3 March, in winter at UTC+1, is 2 March 23:00 UTC.
qint64 utcMillis(int y, int m, int d, int h, int min, int s, int ms) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

class TestSickNoteRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void status_data();
    void status();
    void periodText();
    void periodBounds_data();
    void periodBounds();
    void certificateType_data();
    void certificateType();
};

// Known statuses match regardless of case; NEW and unknown values come back unchanged as their own
// label, case included, and the empty string gives an empty label. Colours are ARGB values with
// full alpha.
void TestSickNoteRules::status_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<quint32>("color");
    QTest::newRow("approved") << u"APPROVED"_s << u"Bestätigt"_s << 0xFF4CAF50u;
    QTest::newRow("approved, lower case") << u"approved"_s << u"Bestätigt"_s << 0xFF4CAF50u;
    QTest::newRow("rejected") << u"Rejected"_s << u"Abgelehnt"_s << 0xFFF44336u;
    QTest::newRow("pending") << u"PENDING"_s << u"In Prüfung"_s << 0xFFFF9800u;
    // NEW takes pending's colour but keeps its raw text as the label.
    QTest::newRow("new shows itself") << u"NEW"_s << u"NEW"_s << 0xFFFF9800u;
    QTest::newRow("new, lower case, as stored") << u"new"_s << u"new"_s << 0xFFFF9800u;
    // Unknown statuses share one colour, the same one the empty status gets below.
    QTest::newRow("unknown") << u"ARCHIVED"_s << u"ARCHIVED"_s << 0xFF9E9E9Eu;
    QTest::newRow("empty") << QString() << QString() << 0xFF9E9E9Eu;
}

void TestSickNoteRules::status() {
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(quint32, color);
    QCOMPARE(mySickNoteStatusLabel(status), label);
    QCOMPARE(mySickNoteStatusColor(status), color);
}

void TestSickNoteRules::periodText() {
    // Both days appear as dd.MM.yy joined by " - ", even for a single day; the second case shows
    // the two-digit years across New Year.
    QCOMPARE(sickPeriodText(QDate(2025, 3, 3), QDate(2025, 3, 3)), u"03.03.25 - 03.03.25"_s);
    QCOMPARE(sickPeriodText(QDate(2024, 12, 30), QDate(2025, 1, 2)), u"30.12.24 - 02.01.25"_s);
}

void TestSickNoteRules::periodBounds_data() {
    QTest::addColumn<QByteArray>("zone"); // the zone the instants were worked out for
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QTime>("startTime");
    const QByteArray berlin("Europe/Berlin");
    // Winter time is UTC+1, summer time UTC+2.
    QTest::newRow("one day in March")
        << berlin << QDate(2025, 3, 3) << QDate(2025, 3, 3) << utcMillis(2025, 3, 2, 23, 0, 0, 0)
        << utcMillis(2025, 3, 3, 22, 59, 59, 999) << QTime(0, 0);
    // A 23-hour day: it starts at 23:00 UTC under UTC+1 and ends at 21:59:59.999 UTC under UTC+2.
    QTest::newRow("the day clocks go forward")
        << berlin << QDate(2025, 3, 30) << QDate(2025, 3, 30) << utcMillis(2025, 3, 29, 23, 0, 0, 0)
        << utcMillis(2025, 3, 30, 21, 59, 59, 999) << QTime(0, 0);
    // Spans the change: the start uses the winter offset and the end the summer offset.
    QTest::newRow("across the change forward")
        << berlin << QDate(2025, 3, 28) << QDate(2025, 4, 1) << utcMillis(2025, 3, 27, 23, 0, 0, 0)
        << utcMillis(2025, 4, 1, 21, 59, 59, 999) << QTime(0, 0);
    // A 25-hour day: it starts at 22:00 UTC under UTC+2 and ends at 22:59:59.999 UTC under UTC+1.
    QTest::newRow("the day clocks go back")
        << berlin << QDate(2025, 10, 26) << QDate(2025, 10, 26) << utcMillis(2025, 10, 25, 22, 0, 0, 0)
        << utcMillis(2025, 10, 26, 22, 59, 59, 999) << QTime(0, 0);
    QTest::newRow("over the year boundary")
        << berlin << QDate(2024, 12, 30) << QDate(2025, 1, 2) << utcMillis(2024, 12, 29, 23, 0, 0, 0)
        << utcMillis(2025, 1, 2, 22, 59, 59, 999) << QTime(0, 0);
    // Cairo skips midnight on 26 April 2024 (UTC+2 to UTC+3): the day starts at 01:00.
    QTest::newRow("Cairo, starting on the skipped midnight")
        << QByteArray("Africa/Cairo") << QDate(2024, 4, 26) << QDate(2024, 4, 26)
        << utcMillis(2024, 4, 25, 22, 0, 0, 0) << utcMillis(2024, 4, 26, 20, 59, 59, 999) << QTime(1, 0);
    // Ends at 23:59:59.999 local time (UTC+2) on 25 April, which is 21:59:59.999 UTC, just before
    // the skipped midnight; the start is an ordinary midnight.
    QTest::newRow("Cairo, ending the day before it")
        << QByteArray("Africa/Cairo") << QDate(2024, 4, 24) << QDate(2024, 4, 25)
        << utcMillis(2024, 4, 23, 22, 0, 0, 0) << utcMillis(2024, 4, 25, 21, 59, 59, 999) << QTime(0, 0);
}

void TestSickNoteRules::periodBounds() {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(QTime, startTime);
    // Switches the process's local zone to the row's zone; the next line checks that the switch
    // took, so a zone missing on the machine fails the row instead of yielding other instants.
    const test::ScopedTimeZone inZone(zone);
    QCOMPARE(QTimeZone::systemTimeZoneId(), zone);
    const SickPeriodBounds bounds = sickPeriodBounds(first, last);
    QCOMPARE(bounds.start.toMSecsSinceEpoch(), start);
    QCOMPARE(bounds.end.toMSecsSinceEpoch(), end);
    // The end is always the last millisecond of the last day in local time.
    QCOMPARE(bounds.end.toLocalTime().time(), QTime(23, 59, 59, 999));
    // The start is local midnight unless midnight does not exist that day; then it is the first
    // time that does, 01:00 in the Cairo row.
    QCOMPARE(bounds.start.toLocalTime().time(), startTime);
}

// Only the last extension counts, case-insensitively, with jpeg folded into jpg; a name without a
// dot is taken whole as the extension, while a dot in a folder name or a trailing dot gives
// nothing.
void TestSickNoteRules::certificateType_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("suffix"); // empty: refused
    QTest::addColumn<QString>("contentType");
    QTest::newRow("jpg") << u"/tmp/cap/IMG_1.jpg"_s << u"jpg"_s << u"image/jpeg"_s;
    QTest::newRow("JPEG in capitals") << u"/tmp/cap/IMG_1.JPEG"_s << u"jpg"_s << u"image/jpeg"_s;
    QTest::newRow("jpeg") << u"scan.jpeg"_s << u"jpg"_s << u"image/jpeg"_s;
    QTest::newRow("PNG") << u"/tmp/a.b/scan.PNG"_s << u"png"_s << u"image/png"_s;
    QTest::newRow("HEIC refused") << u"/tmp/cap/IMG_1.HEIC"_s << QString() << QString();
    QTest::newRow("last extension counts") << u"scan.png.gif"_s << QString() << QString();
    QTest::newRow("no dot, not a type") << u"/tmp/cap/photo"_s << QString() << QString();
    QTest::newRow("no dot: the name is its own extension") << u"/tmp/cap/png"_s << u"png"_s << u"image/png"_s;
    QTest::newRow("dot only in the folder") << u"/tmp/x.jpg/photo"_s << QString() << QString();
    QTest::newRow("trailing dot") << u"photo."_s << QString() << QString();
}

void TestSickNoteRules::certificateType() {
    QFETCH(QString, path);
    QFETCH(QString, suffix);
    QFETCH(QString, contentType);
    const std::optional<CertificateType> type = quorvel::app::certificateType(path);
    // An empty expected suffix marks a refused path, so the optional must then be empty.
    QCOMPARE(type.has_value(), !suffix.isEmpty());
    if (type) {
        QCOMPARE(type->suffix, suffix);
        QCOMPARE(type->contentType, contentType);
    }
}

// These pure functions need no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TestSickNoteRules)
#include "tst_sick_note_rules.moc"
