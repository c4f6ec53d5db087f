/*
 * Checks formatEuro against a table of amounts and their expected German-style strings: a dot
 * between each group of three digits, a comma and two decimals, then a no-break space and the euro
 * sign. The rows cover rounding to two places, carries that add a digit group, and how signs are
 * shown.
 */
#include "app/core/vocabulary/euro_format.h"

#include <QTest>

using namespace quorvel::app;
using namespace Qt::StringLiterals;

class TestEuroFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
};

void TestEuroFormat::format_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");
    // The symbol follows a no-break space (U+00A0).
    QTest::newRow("zero") << 0.0 << u"0,00\u00A0€"_s;
    QTest::newRow("example") << 2650.5 << u"2.650,50\u00A0€"_s;
    QTest::newRow("one group") << 1234.5 << u"1.234,50\u00A0€"_s;
    QTest::newRow("below a thousand") << 999.99 << u"999,99\u00A0€"_s;
    // Seven integer digits produce two group separators, and the third decimal is rounded away:
    // 1234567.891 gives 1.234.567,89.
    QTest::newRow("two groups, rounded") << 1234567.891 << u"1.234.567,89\u00A0€"_s;
    QTest::newRow("rounds up") << 0.999 << u"1,00\u00A0€"_s;
    // The rounding carries through every digit, so 999,995 becomes 1.000,00 and gains a group
    // separator.
    QTest::newRow("carry into a new group") << 999.995 << u"1.000,00\u00A0€"_s;
    // 0.125 is exact in binary: the half rounds away from zero.
    QTest::newRow("exact half") << 0.125 << u"0,13\u00A0€"_s;
    // 2.675 is stored just below the half, so it rounds down.
    QTest::newRow("binary below half") << 2.675 << u"2,67\u00A0€"_s;
    QTest::newRow("negative") << -1234.5 << u"-1.234,50\u00A0€"_s;
    QTest::newRow("negative exact half") << -0.125 << u"-0,13\u00A0€"_s;
    // A negative amount that rounds to 0,00 is shown with no minus sign.
    QTest::newRow("negative rounds to zero") << -0.004 << u"0,00\u00A0€"_s;
    // Negative zero is shown with no sign, exactly like 0.0.
    QTest::newRow("negative zero") << -0.0 << u"0,00\u00A0€"_s;
}

void TestEuroFormat::format() {
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(formatEuro(amount), expected);
}

QTEST_GUILESS_MAIN(TestEuroFormat)
#include "tst_euro_format.moc"
