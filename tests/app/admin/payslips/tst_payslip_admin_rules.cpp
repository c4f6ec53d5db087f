/*
 * Tests the pure payslip admin rules over four payslips: two with known accounts, one with an
 * unknown account id and one with none. They cover employee names, search and year filters, the
 * year chips, sorting per column, the summary, the 24-hour new badge, and the PDF name with its
 * private download folders. Standard paths run in test mode, so created folders stay out of the
 * user's real locations.
 */
#include "app/admin/payslips/payslip_admin_rules.h"
#include "app/core/platform/private_downloads.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;

namespace {

Payslip payslip(const QString &id, const QString &accountId, QDateTime date, double net) {
    Payslip p;
    p.id = id;
    p.accountId = accountId;
    p.date = std::move(date);
    p.netAmount = net;
    return p;
}

// Ids a1 and b2 map to "Ada Lorenz" and "Ben Öztürk"; the other two payslips have no entry here.
AccountsById accounts() {
    Account ada;
    ada.id = QStringLiteral("a1");
    ada.firstname = QStringLiteral("Ada");
    ada.lastname = QStringLiteral("Lorenz");
    Account ben;
    ben.id = QStringLiteral("b2");
    ben.firstname = QStringLiteral("Ben");
    ben.lastname = QStringLiteral("Öztürk");
    return {{ada.id, ada}, {ben.id, ben}};
}

// 10:00 by default, keeping each date well inside its day.
QDateTime at(int y, int m, int d, int h = 10) {
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

QList<Payslip> sample() {
    return {payslip(QStringLiteral("1"), QStringLiteral("a1"), at(2025, 1, 31), 2650.5),
            payslip(QStringLiteral("2"), QStringLiteral("b2"), at(2024, 1, 15), 1999.99),
            payslip(QStringLiteral("3"), QStringLiteral("zz-unbekannt"), at(2025, 3, 1), 3100),
            payslip(QStringLiteral("4"), QString(), at(2024, 11, 30), 10)};
}

QStringList ids(const QList<Payslip> &list) {
    QStringList result;
    for (const Payslip &p : list)
        result.append(p.id);
    return result;
}

} // namespace

class TestPayslipAdminRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void employeeNames() {
        const AccountsById known = accounts();
        // A known id gives "first last", an unknown id is shown as is, and an empty id becomes a
        // dash.
        QCOMPARE(payslipEmployeeName(QStringLiteral("b2"), known), QStringLiteral("Ben Öztürk"));
        QCOMPARE(payslipEmployeeName(QStringLiteral("zz-unbekannt"), known), QStringLiteral("zz-unbekannt"));
        QCOMPARE(payslipEmployeeName(QString(), known), QStringLiteral("—"));
    }

    void searchAndYear_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all") << QString() << QString() << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        QTest::newRow("blanks filter nothing")
            << QStringLiteral("  ") << QString() << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        // "januar" matches the month text of payslips 1 (January 2025) and 2 (January 2024).
        QTest::newRow("january of every year")
            << QStringLiteral("januar") << QString() << QStringList{u"1"_s, u"2"_s};
        // "2025" matches through the period text of 1 and 3, without any year chip.
        QTest::newRow("year through the month text")
            << QStringLiteral("2025") << QString() << QStringList{u"1"_s, u"3"_s};
        // Month and year match together as one text, so only March 2025 fits.
        QTest::newRow("month and year") << QStringLiteral("märz 2025") << QString() << QStringList{u"3"_s};
        QTest::newRow("name in any case") << QStringLiteral("ÖZTÜRK") << QString() << QStringList{u"2"_s};
        // The unknown account is found because its id is what is shown as its name.
        QTest::newRow("unknown account by its id")
            << QStringLiteral("unbekannt") << QString() << QStringList{u"3"_s};
        QTest::newRow("year chip") << QString() << QStringLiteral("2024") << QStringList{u"2"_s, u"4"_s};
        QTest::newRow("year chip and search")
            << QStringLiteral("januar") << QStringLiteral("2024") << QStringList{u"2"_s};
    }
    void searchAndYear() {
        QFETCH(QString, search);
        QFETCH(QString, year);
        QFETCH(QStringList, found);
        // An empty year string becomes nullopt, which means no year filter.
        PayslipFilters filters{search, year.isEmpty() ? std::nullopt : std::optional<QString>(year)};
        QCOMPARE(ids(filteredPayslips(sample(), filters, accounts())), found);
        // Each year appears once, newest first.
        QCOMPARE(payslipYearChips(sample()), (QStringList{u"2025"_s, u"2024"_s}));
    }

    void sortingByEachColumn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("default: newest first")
            << int(kPayslipPeriodColumn) << false << QStringList{u"3"_s, u"1"_s, u"4"_s, u"2"_s};
        QTest::newRow("oldest first")
            << int(kPayslipPeriodColumn) << true << QStringList{u"2"_s, u"4"_s, u"1"_s, u"3"_s};
        QTest::newRow("net ascending")
            << int(kPayslipNetColumn) << true << QStringList{u"4"_s, u"2"_s, u"1"_s, u"3"_s};
        // By code units: "A" < "B" < "z" < "—".
        QTest::newRow("names ascending")
            << int(kPayslipEmployeeColumn) << true << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        QTest::newRow("names descending")
            << int(kPayslipEmployeeColumn) << false << QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s};
    }
    void sortingByEachColumn() {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, order);
        QList<Payslip> list = sample();
        sortPayslips(list, column, ascending, accounts());
        QCOMPARE(ids(list), order);
    }

    void summaryFollowsTheFilteredOrder() {
        QList<Payslip> list = sample();
        sortPayslips(list, kPayslipPeriodColumn, false, accounts());
        PayslipSummary s = payslipSummary(list);
        // 2650.5 + 1999.99 + 3100 + 10 = 7760.49, written with German grouping and a non-breaking
        // space before the euro sign.
        QCOMPARE(s.netSum, QStringLiteral("7.760,49\u00A0€"));
        QCOMPARE(s.count, QStringLiteral("4"));
        QCOMPARE(s.latestDate, QStringLiteral("01.03.2025"));
        sortPayslips(list, kPayslipEmployeeColumn, true, accounts());
        // latestDate is the date of the first payslip in list order, not the greatest date: sorted
        // by name, that is payslip 1.
        QCOMPARE(payslipSummary(list).latestDate, QStringLiteral("31.01.2025"));
        // An empty list gives a zero sum, count "0" and a dash.
        QCOMPARE(payslipSummary({}),
                 (PayslipSummary{QStringLiteral("0,00\u00A0€"), QStringLiteral("0"), QStringLiteral("—")}));
    }

    void newBadgeByWholeHours_data() {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("fresh");
        constexpr qint64 minute = 60'000;
        constexpr qint64 hour = 60 * minute;
        QTest::newRow("23 h 59 min ago") << 23 * hour + 59 * minute << true;
        QTest::newRow("a millisecond short of 24 h") << 24 * hour - 1 << true;
        // Anything under 24 elapsed hours is new; exactly 24 h is not, and a future date counts as
        // new.
        QTest::newRow("exactly 24 h ago") << 24 * hour << false;
        QTest::newRow("two days ago") << 48 * hour << false;
        QTest::newRow("just now") << qint64(0) << true;
        QTest::newRow("tomorrow") << -24 * hour << true;
    }
    void newBadgeByWholeHours() {
        QFETCH(qint64, ageMs);
        QFETCH(bool, fresh);
        // Across the change to summer time: hours count as elapsed time, not as wall-clock time.
        const QDateTime now(QDate(2025, 3, 31), QTime(1, 30));
        // A negative age moves the date after now.
        QCOMPARE(isNewPayslip(now.addMSecs(-ageMs), now), fresh);
    }

    void downloadNameAndFolderAreTheClientsOwn() {
        // The name uses the year and the two-digit month of the date.
        QCOMPARE(payslipPdfName(at(2025, 1, 31)), QStringLiteral("payslip_2025_01.pdf"));
        const QString first = createPayslipFolder();
        const QString second = createPayslipFolder();
        // Each call creates a new folder, so two calls never share one.
        QVERIFY(first != second);
        for (const QString &path : {first, second}) {
            const QFileInfo info(path);
            QVERIFY(info.isDir());
            QVERIFY(info.fileName().startsWith(QStringLiteral("payslip_")));
            QCOMPARE(info.absolutePath(), PrivateDownloads::folder());
            // User bits are masked because they follow the current user; what remains must be
            // exactly owner read, write and execute, with no group or other bits.
            QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // Test folders are removed so repeated runs don't pile up.
            QDir(path).removeRecursively();
        }
    }
};

QTEST_GUILESS_MAIN(TestPayslipAdminRules)
#include "tst_payslip_admin_rules.moc"
