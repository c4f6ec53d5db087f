/*
 * Data-driven checks of two text helpers: accountFullName and weekdayMaskText. accountFullName
 * joins a first and a last name around one space, with no trimming and no dropping of empty parts.
 * weekdayMaskText writes a seven-bit weekday mask as day abbreviations. Each _data slot fills rows
 * that the matching slot reads by column name, so the column names and types must match the QFETCH
 * lines.
 */
#include "app/shared/account_text.h"

#include <QTest>

using namespace quorvel::shared;
using namespace Qt::StringLiterals;

class TestAccountText : public QObject {
    Q_OBJECT

private slots:
    void fullName_data();
    void fullName();
    void weekdayMask_data();
    void weekdayMask();
};

void TestAccountText::fullName_data() {
    QTest::addColumn<QString>("firstname");
    QTest::addColumn<QString>("lastname");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << u"Anna"_s << u"Müller"_s << u"Anna Müller"_s;
    QTest::newRow("both empty") << QString() << QString() << u" "_s;
    QTest::newRow("no first name") << QString() << u"Müller"_s << u" Müller"_s;
    QTest::newRow("no last name") << u"Anna"_s << QString() << u"Anna "_s;
    // Blanks are neither trimmed nor collapsed: the first name's trailing blank plus the joining
    // space give two spaces in the middle.
    QTest::newRow("blanks kept") << u" Anna "_s << u"Müller "_s << u" Anna  Müller "_s;
}

void TestAccountText::fullName() {
    QFETCH(QString, firstname);
    QFETCH(QString, lastname);
    QFETCH(QString, expected);
    QCOMPARE(accountFullName(firstname, lastname), expected);
}

void TestAccountText::weekdayMask_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 0 << u"—"_s;
    // Bit 0 is Monday and bit 6 is Sunday. 31 sets bits 0 to 4, and that one run is written as its
    // first and last day.
    QTest::newRow("Mo-Fr") << 31 << u"Mo-Fr"_s;
    QTest::newRow("all days") << 127 << u"Mo-So"_s;
    QTest::newRow("Monday only") << 1 << u"Mo"_s;
    QTest::newRow("Sunday only") << 64 << u"So"_s;
    QTest::newRow("two-day run") << (1 | 2) << u"Mo-Di"_s;
    QTest::newRow("single days") << (1 | 4 | 16) << u"Mo, Mi, Fr"_s;
    QTest::newRow("runs and a gap") << (1 | 2 | 8 | 16 | 32) << u"Mo-Di, Do-Sa"_s;
    // Runs don't wrap around the week: Sunday and Monday are both set but stay apart, giving
    // Monday alone and a Saturday-to-Sunday run.
    QTest::newRow("no wrap Sunday to Monday") << (1 | 32 | 64) << u"Mo, Sa-So"_s;
    QTest::newRow("weekend") << (32 | 64) << u"Sa-So"_s;
    QTest::newRow("higher bits ignored") << (128 | 256 | 31) << u"Mo-Fr"_s;
    QTest::newRow("only higher bits") << 128 << u"—"_s;
    // -1 has every bit set, and only the low seven count, so it reads as the whole week.
    QTest::newRow("negative mask") << -1 << u"Mo-So"_s;
}

void TestAccountText::weekdayMask() {
    QFETCH(int, mask);
    QFETCH(QString, expected);
    QCOMPARE(weekdayMaskText(mask), expected);
}

QTEST_GUILESS_MAIN(TestAccountText)
#include "tst_account_text.moc"
