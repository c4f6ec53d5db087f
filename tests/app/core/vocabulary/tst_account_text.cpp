/*
 * Checks two account texts. accountFullName joins first and last name with one space and trims
 * nothing; the account overload gives the same text. weekdayMaskText reads bits 0 to 6 as Mo to So
 * and ignores every higher bit. Runs of two or more days become a from-to pair, while single days
 * stand alone, all joined by commas. A mask with none of the seven bits set gives a dash.
 */
#include "app/core/vocabulary/account_text.h"

#include <QTest>

using namespace quorvel::app;
using namespace Qt::StringLiterals;

class TestAccountText : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
    // Nothing is trimmed: two empty names still give the joining space.
    QTest::newRow("both empty") << QString() << QString() << u" "_s;
    QTest::newRow("no first name") << QString() << u"Müller"_s << u" Müller"_s;
    QTest::newRow("no last name") << u"Anna"_s << QString() << u"Anna "_s;
    QTest::newRow("blanks kept") << u" Anna "_s << u"Müller "_s << u" Anna  Müller "_s;
}

void TestAccountText::fullName() {
    QFETCH(QString, firstname);
    QFETCH(QString, lastname);
    QFETCH(QString, expected);
    QCOMPARE(accountFullName(firstname, lastname), expected);
    Account account;
    account.firstname = firstname;
    account.lastname = lastname;
    QCOMPARE(accountFullName(account), expected);
}

void TestAccountText::weekdayMask_data() {
    QTest::addColumn<qint64>("mask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << qint64(0) << u"—"_s;
    // 31 sets bits 0 to 4, Monday to Friday.
    QTest::newRow("Mo-Fr") << qint64(31) << u"Mo-Fr"_s;
    QTest::newRow("all days") << qint64(127) << u"Mo-So"_s;
    QTest::newRow("Monday only") << qint64(1) << u"Mo"_s;
    QTest::newRow("Sunday only") << qint64(64) << u"So"_s;
    QTest::newRow("two-day run") << qint64(1 | 2) << u"Mo-Di"_s;
    QTest::newRow("single days") << qint64(1 | 4 | 16) << u"Mo, Mi, Fr"_s;
    // Mo and Di form a run, Mi is missing, and Do to Sa form the next run.
    QTest::newRow("runs and a gap") << qint64(1 | 2 | 8 | 16 | 32) << u"Mo-Di, Do-Sa"_s;
    // Sunday and Monday are not joined across the end of the week.
    QTest::newRow("no wrap Sunday to Monday") << qint64(1 | 32 | 64) << u"Mo, Sa-So"_s;
    QTest::newRow("weekend") << qint64(32 | 64) << u"Sa-So"_s;
    QTest::newRow("higher bits ignored") << qint64(128 | 256 | 31) << u"Mo-Fr"_s;
    QTest::newRow("only higher bits") << qint64(128) << u"—"_s;
    // -1 has every bit set; only the low seven count.
    QTest::newRow("negative mask") << qint64(-1) << u"Mo-So"_s;
    QTest::newRow("bit above 32 ignored") << (qint64(1) << 40 | 4) << u"Mi"_s;
}

void TestAccountText::weekdayMask() {
    QFETCH(qint64, mask);
    QFETCH(QString, expected);
    QCOMPARE(weekdayMaskText(mask), expected);
}

QTEST_GUILESS_MAIN(TestAccountText)
#include "tst_account_text.moc"
