/*
 * Tests the pure company rules that the page is built on: search filtering over name and id, the
 * six counters, the tile texts, trimming of a name to create, grid columns with tile size, and the
 * super-admin gate. The filter rows run over one fixed list of three companies, so each row's
 * expected ids also pin down the order the results come back in.
 */
#include "app/admin/companies/company_rules.h"

#include <QTest>

using namespace quorvel::app;
using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;

namespace {

// Only id and name are set; every flag and the type keep their defaults.
Company company(const QString &id, const QString &name) {
    Company c;
    c.id = id;
    c.name = name;
    return c;
}

// Keeps the order, so comparisons check the filter's ordering too.
QStringList ids(const QList<Company> &companies) {
    QStringList result;
    for (const Company &c : companies)
        result.append(c.id);
    return result;
}

} // namespace

class TestCompanyRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchMatchesNameOrIdInAnyCase_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        // Empty and blank searches return every company in input order.
        QTest::newRow("empty shows all") << QString() << QStringList{u"NW-1"_s, u"AB-77"_s, u"x9"_s};
        QTest::newRow("blanks show all")
            << QStringLiteral("   ") << QStringList{u"NW-1"_s, u"AB-77"_s, u"x9"_s};
        // "ab" reaches AB-77 through its id ignoring case; no name contains "ab".
        QTest::newRow("lower-case finds upper-case id") << QStringLiteral("ab") << QStringList{u"AB-77"_s};
        QTest::newRow("name in any case") << QStringLiteral("NORD") << QStringList{u"NW-1"_s};
        // The inner blank stays in the search and matches "Havel Netz" as one piece of text.
        QTest::newRow("inner blank kept") << QStringLiteral("havel netz") << QStringList{u"x9"_s};
        // A search that is not blank is not trimmed, and "Nordwerk GmbH" has nothing before
        // "Nordwerk", so nothing matches.
        QTest::newRow("leading blank must occur") << QStringLiteral(" nordwerk") << QStringList{};
        QTest::newRow("nothing") << QStringLiteral("zzz") << QStringList{};
    }
    void searchMatchesNameOrIdInAnyCase() {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        const QList<Company> all{company(QStringLiteral("NW-1"), QStringLiteral("Nordwerk GmbH")),
                                 company(QStringLiteral("AB-77"), QStringLiteral("Süd-Bau")),
                                 company(QStringLiteral("x9"), QStringLiteral("Havel Netz"))};
        QCOMPARE(ids(filteredCompanies(all, search)), found);
    }

    void countersCountEveryFlagAndTypeInAnyCase() {
        Company a = company(QStringLiteral("a"), {});
        a.type = QStringLiteral("sub_holder");
        a.provision = a.ranking = a.payslip = true;
        Company b = company(QStringLiteral("b"), {});
        b.subActive = true;
        b.provision = true;
        Company c = company(QStringLiteral("c"), {});
        c.type = QStringLiteral("SUB_HOLDER");
        // In chip order: 3 companies, 2 sub-holders (the type in any case), 1 sub-active, 2 with
        // provision, 1 with ranking and 1 with payslip.
        const CompanyCounters counted = companyCounters({a, b, c});
        QCOMPARE(counted, (CompanyCounters{3, 2, 1, 2, 1, 1}));
        // An empty list gives default-constructed counters.
        QCOMPARE(companyCounters({}), CompanyCounters{});
        QCOMPARE(companyCountText(3), QStringLiteral("3 Firmen im System"));
    }

    void tileTexts() {
        Company c = company(QStringLiteral("a"), {});
        // Defaults: no creation date shows a dash, no type reads "Normal" and an inactive sub
        // reads "Sub inaktiv".
        QCOMPARE(companyCreatedText(c), QStringLiteral("Erstellt —"));
        QCOMPARE(companyTypeLabel(c), QStringLiteral("Normal"));
        QCOMPARE(companySubText(c), QStringLiteral("Sub inaktiv"));
        c.created = Instant::fromDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 30)));
        // The type is recognised in mixed case as well.
        c.type = QStringLiteral("Sub_Holder");
        c.subActive = true;
        QCOMPARE(companyCreatedText(c), QStringLiteral("Erstellt 31.03.2024"));
        QCOMPARE(companyTypeLabel(c), QStringLiteral("Sub‑Holder")); // non-breaking hyphen
        QCOMPARE(companySubText(c), QStringLiteral("Sub aktiv"));
    }

    void nameToCreateIsTrimmedAndBlankIsNone() {
        QCOMPARE(companyNameToCreate(QStringLiteral("  Rheinblick AG \t")).value_or(QString()),
                 QStringLiteral("Rheinblick AG"));
        // Only the ends are trimmed, tabs included; inner runs of blanks stay.
        QCOMPARE(companyNameToCreate(QStringLiteral("A  B")).value_or(QString()), QStringLiteral("A  B"));
        // Names that are blank or null give no name at all.
        QVERIFY(!companyNameToCreate(QStringLiteral(" \t ")));
        QVERIFY(!companyNameToCreate(QString()));
    }

    void gridColumnsAndTileShape_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow grid") << qreal(700) << 2;
        // 1200 px is still two columns; the third comes only beyond it.
        QTest::newRow("exactly 1200") << qreal(1200) << 2;
        QTest::newRow("1201") << qreal(1201) << 3;
        QTest::newRow("wide") << qreal(1800) << 3;
    }
    void gridColumnsAndTileShape() {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(companyGridColumns(width), columns);
        const QSizeF tile = companyTileSize(width, columns);
        // The tiles and the gaps between them fill the width exactly.
        QCOMPARE(tile.width() * columns + kCompanyTileGap * (columns - 1), width);
        // Tiles are 2.2 times as wide as they are high.
        QCOMPARE(tile.width() / tile.height(), 2.2);
    }

    void onlySuperAdministratorsArePermitted() {
        // No account is denied, COMPANY_ADMIN with DESKTOP is not enough, and SUPER_ADMIN alone
        // passes.
        QVERIFY(!companyPagePermitted(std::nullopt));
        Account a;
        a.scopes = {UserScope::COMPANY_ADMIN, UserScope::DESKTOP};
        QVERIFY(!companyPagePermitted(a));
        a.scopes = {UserScope::SUPER_ADMIN};
        QVERIFY(companyPagePermitted(a));
    }
};

QTEST_GUILESS_MAIN(TestCompanyRules)
#include "tst_company_rules.moc"
