/*
 * Checks the pure rules behind the admin screens: header-tap sorting, comparators, search and year
 * filters, period checks, integer parsing, layout breakpoints, column fitting, the local clock,
 * text masks and widest-cell lookup. Each data-driven check pairs a `_data` slot, which declares
 * columns and rows, with a slot of the same name that fetches one row at a time and compares the
 * rule's result. The slots share no state, so their order does not matter.
 */
#include "app/admin/common/admin_layout.h"
#include "app/admin/common/admin_rules.h"
#include "app/admin/common/local_clock.h"
#include "app/admin/common/text_mask.h"
#include "app/admin/common/widest_cells.h"

#include <QRandomGenerator>

#include <QTest>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

using namespace quorvel::app::admin;

// Registers std::optional types with the metatype system so they can be QTest data columns, as
// integerText_data does with the qint64 one.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestAdminRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Tapping the sorted column flips its direction. A different sortable column starts ascending
    // whatever the old direction was. An unsortable column leaves the state as it was: column 8
    // descending stays column 8 descending.
    void headerTap_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<bool>("sortable");
        QTest::addColumn<int>("nextColumn");
        QTest::addColumn<bool>("nextAscending");
        QTest::newRow("same column, descending flips") << 8 << false << 8 << true << 8 << true;
        QTest::newRow("same column, ascending flips") << 8 << true << 8 << true << 8 << false;
        QTest::newRow("another column sorts ascending") << 8 << false << 4 << true << 4 << true;
        QTest::newRow("another column after ascending") << 8 << true << 4 << true << 4 << true;
        QTest::newRow("column that cannot sort") << 8 << false << 9 << false << 8 << false;
    }
    void headerTap() {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(int, tapped);
        QFETCH(bool, sortable);
        QFETCH(int, nextColumn);
        QFETCH(bool, nextAscending);
        // The current state is brace-built from column and direction, and the tapped column's
        // sortability is passed alongside.
        const SortState next = sortAfterHeaderTap({column, ascending}, tapped, sortable);
        QCOMPARE(next.column, nextColumn);
        QCOMPARE(next.ascending, nextAscending);
    }

    void comparatorConvention() {
        const QDateTime early(QDate(2024, 1, 1), QTime(8, 0));
        const QDateTime late(QDate(2025, 6, 1), QTime(8, 0));
        // Descending, the default, puts the later instant first.
        QCOMPARE(directed(compareInstants(late, early), false), -1);
        QCOMPARE(directed(compareInstants(late, early), true), 1);
        // Code units: upper case sorts before lower case, "Z" before "a".
        QCOMPARE(compareTexts(QStringLiteral("Zoe"), QStringLiteral("anna")), -1);
        QCOMPARE(compareTexts(QStringLiteral("abc"), QStringLiteral("abc")), 0);
        // Comparators return -1, 0 or 1: false orders before true, and -5 before 3.
        QCOMPARE(compareFlags(false, true), -1);
        QCOMPARE(compareIntegers(-5, 3), -1);
    }

    void search_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("filters");
        QTest::addColumn<bool>("matches");
        // An empty or blank-only search gives no query, so nothing is filtered. Otherwise the
        // query is lower-cased but not trimmed: " ann" misses "Anna" yet finds "Maria Anna"
        // through the blank before its second word.
        QTest::newRow("empty") << ""
                               << "Anna" << false << true;
        QTest::newRow("only blanks") << "   "
                                     << "Anna" << false << true;
        QTest::newRow("lower-cased both ways") << "ANN"
                                               << "anna" << true << true;
        QTest::newRow("leading blank kept") << " ann"
                                            << "Anna" << true << false;
        QTest::newRow("leading blank found") << " ann"
                                             << "Maria Anna" << true << true;
        QTest::newRow("trailing blank kept") << "anna "
                                             << "Anna" << true << false;
        QTest::newRow("no match") << "xyz"
                                  << "Anna" << true << false;
    }
    void search() {
        QFETCH(QString, search);
        QFETCH(QString, text);
        QFETCH(bool, filters);
        QFETCH(bool, matches);
        const std::optional<QString> query = searchQuery(search);
        QCOMPARE(query.has_value(), filters);
        // Without a query the short-circuit makes the row match. Otherwise the list's first entry
        // "other" never holds the query, so the result shows that one matching entry is enough.
        QCOMPARE(!query || anyTextMatches({QStringLiteral("other"), text}, *query), matches);
    }

    void yearChips_data() {
        QTest::addColumn<QList<QDate>>("dates");
        QTest::addColumn<QStringList>("years");
        QTest::newRow("none") << QList<QDate>{} << QStringList{};
        // 2023 occurs twice but yields one chip; years come newest first as strings.
        QTest::newRow("distinct, descending")
            << QList<QDate>{QDate(2023, 5, 1), QDate(2025, 1, 2), QDate(2023, 12, 31), QDate(2024, 7, 7)}
            << QStringList{u"2025"_s, u"2024"_s, u"2023"_s};
        // A period that crosses the new year offers a chip for both its start year and its end
        // year.
        QTest::newRow("start and end in other years")
            << QList<QDate>{QDate(2024, 12, 28), QDate(2025, 1, 3)} << QStringList{u"2025"_s, u"2024"_s};
        // The invalid date is skipped rather than producing an empty or bogus year.
        QTest::newRow("an invalid date gives no year")
            << QList<QDate>{QDate(), QDate(2022, 2, 2)} << QStringList{u"2022"_s};
    }
    void yearChips() {
        QFETCH(QList<QDate>, dates);
        QFETCH(QStringList, years);
        QCOMPARE(yearChipValues(dates), years);
    }

    void yearFilterAndChipTap() {
        const QList<QDate> period{QDate(2024, 12, 28), QDate(2025, 1, 3)};
        // No chosen year matches every period; a period matches a year held by either its start or
        // its end date.
        QVERIFY(yearMatches(std::nullopt, period));
        QVERIFY(yearMatches(QStringLiteral("2024"), period));
        QVERIFY(yearMatches(QStringLiteral("2025"), period));
        QVERIFY(!yearMatches(QStringLiteral("2023"), period));

        // Tapping a chip with none chosen selects it; tapping a different chip replaces the
        // choice.
        std::optional<QString> year = choiceAfterChipTap(std::nullopt, QStringLiteral("2025"));
        QCOMPARE(year, std::optional<QString>(QStringLiteral("2025")));
        year = choiceAfterChipTap(year, QStringLiteral("2024"));
        QCOMPARE(year, std::optional<QString>(QStringLiteral("2024")));
        // The selected chip clears the filter.
        QCOMPARE(choiceAfterChipTap(year, QStringLiteral("2024")), std::nullopt);
    }

    // The period runs from 08:00 on the day to the start of two days later. Both ends count as
    // current, checked to the millisecond.
    void currentPeriod_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("current");
        const QDate day(2025, 3, 10);
        QTest::newRow("at the start") << QDateTime(day, QTime(8, 0)) << true;
        QTest::newRow("a millisecond before") << QDateTime(day, QTime(7, 59, 59, 999)) << false;
        QTest::newRow("at the end") << day.addDays(2).startOfDay() << true;
        // No rounding to days: later on the end day is past the period.
        QTest::newRow("later on the end day") << QDateTime(day.addDays(2), QTime(0, 0, 0, 1)) << false;
    }
    void currentPeriod() {
        QFETCH(QDateTime, now);
        QFETCH(bool, current);
        const QDate day(2025, 3, 10);
        // Arguments are period start, period end, then the instant being tested.
        QCOMPARE(isCurrentPeriod(QDateTime(day, QTime(8, 0)), day.addDays(2).startOfDay(), now), current);
    }

    void integerText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("value");
        // Outer blanks are trimmed and one leading sign is allowed; anything else but digits gives
        // no value. So does a number beyond the qint64 range, rather than a wrapped value.
        QTest::newRow("empty") << "" << std::optional<qint64>();
        QTest::newRow("blanks") << "  " << std::optional<qint64>();
        QTest::newRow("surrounding blanks") << " 7 " << std::optional<qint64>(7);
        QTest::newRow("minus") << "-5" << std::optional<qint64>(-5);
        QTest::newRow("plus") << "+5" << std::optional<qint64>(5);
        QTest::newRow("sign alone") << "-" << std::optional<qint64>();
        QTest::newRow("inner blank") << "1 2" << std::optional<qint64>();
        QTest::newRow("fraction") << "1.5" << std::optional<qint64>();
        QTest::newRow("letters") << "abc" << std::optional<qint64>();
        QTest::newRow("too large") << "99999999999999999999" << std::optional<qint64>();
    }
    void integerText() {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, value);
        QCOMPARE(parseIntegerText(text), value);
    }

    void statsColumns_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("payslipColumns");
        // One column below 320, two from 320 to 919, four from 920. The optional second argument
        // caps the count, so 920 gives 3 for payslips.
        QTest::newRow("319") << 319.0 << 1 << 1;
        QTest::newRow("320") << 320.0 << 2 << 2;
        QTest::newRow("919") << 919.0 << 2 << 2;
        QTest::newRow("920") << 920.0 << 4 << 3;
    }
    void statsColumns() {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QFETCH(int, payslipColumns);
        QCOMPARE(quorvel::app::admin::statsColumns(width), columns);
        QCOMPARE(quorvel::app::admin::statsColumns(width, 3), payslipColumns);
    }

    void statsCardWidthTakesTheGaps() {
        // 36 comes off for the gaps between four cards, giving 221 each; a single card has no gap
        // and takes all 300.
        QCOMPARE(statsCardWidth(920, 4), (920.0 - 36) / 4);
        QCOMPARE(statsCardWidth(300, 1), 300.0);
    }

    void windowBreakpoints_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("menuButton");
        QTest::addColumn<bool>("floatingCreate");
        QTest::addColumn<qreal>("margin");
        // 900 is the breakpoint: narrower windows get a menu button and a 16 margin, wider ones a
        // floating create button and a 24 margin.
        QTest::newRow("899") << 899.0 << true << false << 16.0;
        QTest::newRow("900") << 900.0 << false << true << 24.0;
    }
    void windowBreakpoints() {
        QFETCH(qreal, width);
        QFETCH(bool, menuButton);
        QFETCH(bool, floatingCreate);
        QFETCH(qreal, margin);
        QCOMPARE(showsMenuButton(width), menuButton);
        QCOMPARE(createActionPlacement(width) == CreateActionPlacement::FloatingButton, floatingCreate);
        QCOMPARE(pageSideMargin(width), margin);
    }

    void panelAndCardSizes() {
        // The filter panel fits one line from 600 wide. Card height grows with the available
        // height: 280 at 400, 440 at 800, 520 at 2000.
        QVERIFY(!filterPanelOnOneLine(599));
        QVERIFY(filterPanelOnOneLine(600));
        QCOMPARE(scrollingTableCardHeight(400), 280.0);
        QCOMPARE(scrollingTableCardHeight(800), 440.0);
        QCOMPARE(scrollingTableCardHeight(2000), 520.0);
    }

    void fitColumnsGrowsButNeverShrinks() {
        const TableSpacing spacing{12, 20};
        // Frame: 2 * 12 + 2 * 20 = 64; 100 + 300 + 200 = 600 natural.
        const ColumnLayout grown = fitColumns({100, 300, 200}, 1264, spacing);
        // 1264 minus the 64 frame leaves 1200, twice the natural 600, so every column doubles in
        // proportion.
        QCOMPARE(grown.widths, (QList<qreal>{200, 600, 400}));
        QCOMPARE(grown.tableWidth, 1264.0);
        QCOMPARE(grown.contentWidth, 1264.0);

        // 400 is less than the 664 the natural widths need, so columns keep their natural size.
        // The table and its content stay 664 wide, wider than the space given.
        const ColumnLayout narrow = fitColumns({100, 300, 200}, 400, spacing);
        QCOMPARE(narrow.widths, (QList<qreal>{100, 300, 200}));
        QCOMPARE(narrow.tableWidth, 664.0);
        QCOMPARE(narrow.contentWidth, 664.0);

        // Nothing measured: nothing to grow.
        const ColumnLayout empty = fitColumns({0, 0}, 500, spacing);
        QCOMPARE(empty.widths, (QList<qreal>{0, 0}));
        // With no measured width the columns stay zero, yet the content still spans the 500 given.
        QCOMPARE(empty.contentWidth, 500.0);
    }

    // The clock's days, times and instants are the zone's own, across the
    // year's clock changes (the test runs in several zones).
    void localClockAgreesWithTheZone() {
        LocalClock clock;
        const qint64 start = QDate(2023, 1, 1).startOfDay(Qt::UTC).toMSecsSinceEpoch();
        const qint64 end = QDate(2025, 1, 1).startOfDay(Qt::UTC).toMSecsSinceEpoch();
        // The 37-minute step does not divide an hour, so over the two years the samples land at
        // varying minutes past the hour.
        for (qint64 ms = start; ms < end; ms += 37 * 60 * 1000) {
            const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            const QDateTime local = utc.toLocalTime();
            QCOMPARE(clock.dateOf(utc), local.date());
            QCOMPARE(clock.timeOf(utc), local.time());
            // A wall time the clock shows twice has no one instant: only
            // those away from a change are compared.
            const int offset = local.offsetFromUtc();
            // Only instants whose offset is the same three hours before and after are compared, so
            // those near an offset change are skipped.
            if (local.addSecs(-3 * 3600).offsetFromUtc() == offset &&
                local.addSecs(3 * 3600).offsetFromUtc() == offset)
                QCOMPARE(clock.msecsOf(local), ms);
        }
    }

    void maskedQuery_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        // Rows cover plain letters, umlauts, digits and punctuation, each both held and missing,
        // plus letters present but out of order.
        QTest::addRow("one letter held") << u"müller\nmax"_s << u"x"_s;
        QTest::addRow("one letter missing") << u"müller\nmax"_s << u"z"_s;
        QTest::addRow("umlaut") << u"müller"_s << u"ü"_s;
        QTest::addRow("letters held, not in order") << u"abc"_s << u"ca"_s;
        QTest::addRow("run held") << u"lukas.hoffmann12@example.com"_s << u"n12@"_s;
        QTest::addRow("other sign held") << u"françois"_s << u"ç"_s;
        QTest::addRow("other sign missing") << u"francois"_s << u"ç"_s;
        QTest::addRow("other sign, another one held") << u"josé"_s << u"ç"_s;
        QTest::addRow("digit") << u"4.5"_s << u"5"_s;
    }
    // The mask never decides otherwise than the text itself.
    void maskedQuery() {
        QFETCH(QString, text);
        QFETCH(QString, query);
        const MaskedQuery masked(query);
        // The mask's answer must equal a plain case-sensitive QString::contains on the same text.
        QCOMPARE(masked.heldBy(textMask(text), text), text.contains(query));
    }

    // The widest cells of the shown positions, however few or many are shown.
    void widestCells() {
        // The fixed seed makes the 3000 rows the same on every run.
        QRandomGenerator random(7);
        std::vector<std::array<qreal, 2>> rows(3000);
        for (auto &row : rows)
            row = {qreal(random.bounded(100000)) / 100, qreal(random.bounded(50))};
        // Built once over all rows, then queried with several different shown sets.
        const WidestCells<2> widest(rows);
        QList<qsizetype> all(rows.size());
        std::iota(all.begin(), all.end(), qsizetype(0));
        QList<qsizetype> everyThird, fewest, withoutTheWidest;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (i % 3 == 0)
                everyThird.append(i);
            // i % 500 == 7 picks only six positions: 7, 507, … 2507.
            if (i % 500 == 7)
                fewest.append(i);
        }
        // All but the 400 widest of the first column: none of its kept order is shown.
        QList<qsizetype> byWidth = all;
        // Orders positions by first-column width, widest first, so mid(400) drops the 400 widest.
        std::sort(byWidth.begin(), byWidth.end(), [&rows](qsizetype a, qsizetype b) {
            return rows[std::size_t(a)][0] > rows[std::size_t(b)][0];
        });
        withoutTheWidest = byWidth.mid(400);
        for (const QList<qsizetype> &shown :
             {all, everyThird, fewest, withoutTheWidest, QList<qsizetype>()}) {
            // Expected maxima start at zero, so the empty shown set must also give zeros. They are
            // found by brute force over every shown position.
            std::array<qreal, 2> expected{};
            for (const qsizetype position : shown)
                for (std::size_t column = 0; column < 2; ++column)
                    expected[column] = std::max(expected[column], rows[std::size_t(position)][column]);
            // The precomputed lookup must agree with the brute-force maxima for each shown set.
            QCOMPARE(widest.widest(shown, rows), expected);
        }
    }
};

// Runs the slots without a GUI application; the moc include supplies the meta-object code for the
// Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestAdminRules)
#include "tst_admin_rules.moc"
