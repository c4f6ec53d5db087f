// What the calendar page draws from its state: the tint of a day cell, the
// per-technician BAE list, the entry texts, the avatars, the day panel's
// texts and the page's breakpoints; and the override dialog's rules.

#include "app/operations/calendar/bae_override_rules.h"
#include "app/operations/calendar/calendar_view_rules.h"

#include <QTest>

#include "tests/app/operations/calendar/calendar_fixtures.h"
#include "tests/support/time_zone.h"

using namespace quorvel::app;
using quorvel::test::calendarEntry;
using quorvel::test::dayEntry;
using quorvel::test::technician;

using Entries = QList<CalendarEntry>;
// Registered so data rows can carry whole entry lists.
Q_DECLARE_METATYPE(Entries)

namespace {
// The primary colour handed to dayCellTint; a day whose entries have mixed types is tinted with
// it.
constexpr quint32 kPrimary = 0xE20074;
const QDate kDay(2025, 3, 3);

// Builds a one-day entry on kDay; bae, when given, is the entry's BAE value.
CalendarEntry of(const char *type, const char *title = "x", std::optional<qint64> bae = std::nullopt) {
    return dayEntry(QString::fromLatin1(type), QString::fromUtf8(title), kDay, kDay, bae);
}
} // namespace

class TestCalendarViewRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows fit a tint whose colour is the type colour when all entries share one type, else
    // the primary colour, and whose opacity grows with the count and stops at four: light 0.12
    // plus 0.08 per further entry (two give 0.20, four 0.36), dark 0.08 plus 0.06 (0.14, 0.26).
    void dayCellTints_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<quint32>("rgb");
        QTest::addColumn<double>("opacity");
        const Entries one{of("SICK")};
        const Entries two{of("SICK"), of("sick")};
        const Entries four{of("BAE"), of("BAE"), of("BAE"), of("BAE")};
        const Entries five{of("BAE"), of("BAE"), of("BAE"), of("BAE"), of("BAE")};
        const Entries mixed{of("SICK"), of("HOLIDAY")};
        QTest::newRow("light, one") << one << false << quint32(0xF44336) << 0.12;
        // Types compare ignoring case, so "SICK" and "sick" count as one type.
        QTest::newRow("light, two of one type in any case") << two << false << quint32(0xF44336) << 0.20;
        QTest::newRow("light, four") << four << false << quint32(0x009688) << 0.36;
        QTest::newRow("light, five stay at four") << five << false << quint32(0x009688) << 0.36;
        // Two entries of different types: the primary colour at the two-entry opacity.
        QTest::newRow("light, mixed types: primary") << mixed << false << kPrimary << 0.20;
        QTest::newRow("dark, one") << one << true << quint32(0xF44336) << 0.08;
        QTest::newRow("dark, two") << two << true << quint32(0xF44336) << 0.14;
        QTest::newRow("dark, four") << four << true << quint32(0x009688) << 0.26;
    }
    void dayCellTints() {
        QFETCH(Entries, entries);
        QFETCH(bool, dark);
        QFETCH(quint32, rgb);
        QFETCH(double, opacity);
        const std::optional<DayCellTint> tint = dayCellTint(entries, kPrimary, dark);
        QVERIFY(tint);
        QCOMPARE(tint->rgb, rgb);
        // Compared within a tolerance because the opacities are floating-point values.
        QVERIFY(qAbs(tint->opacity - opacity) < 1e-9);
    }
    // A day without entries gets no tint at all.
    void emptyDayHasNoTint() { QCOMPARE(dayCellTint({}, kPrimary, false), std::nullopt); }

    // Types match ignoring case; OVERRIDE and BAE_OVERRIDE share label and colour, and an empty
    // type gets an empty label with GENERAL's colour.
    void typeLabelsAndColours_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<quint32>("rgb");
        QTest::newRow("BAE") << QStringLiteral("bae") << QStringLiteral("BAE Planung") << quint32(0x009688);
        QTest::newRow("OVERRIDE") << QStringLiteral("OVERRIDE") << QStringLiteral("BAE Override")
                                  << quint32(0xFF9800);
        QTest::newRow("BAE_OVERRIDE")
            << QStringLiteral("Bae_Override") << QStringLiteral("BAE Override") << quint32(0xFF9800);
        QTest::newRow("SICK") << QStringLiteral("SICK") << QStringLiteral("Krank") << quint32(0xF44336);
        QTest::newRow("HOLIDAY") << QStringLiteral("holiday") << QStringLiteral("Urlaub")
                                 << quint32(0x2196F3);
        QTest::newRow("GENERAL in any case")
            << QStringLiteral("gEnErAl") << QStringLiteral("General") << quint32(0x9E9E9E);
        QTest::newRow("empty") << QString() << QString() << quint32(0x9E9E9E);
    }
    void typeLabelsAndColours() {
        QFETCH(QString, type);
        QFETCH(QString, label);
        QFETCH(quint32, rgb);
        QCOMPARE(entryTypeLabel(type), label);
        QCOMPARE(entryTypeColor(type), rgb);
    }

    // Anna and Ben are technicians, the desk account is none; the day's
    // entries are given in index order.
    void technicianBaeLists_data() {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no entries: every technician at 0")
            << Entries{} << QStringList{QStringLiteral("Anna Berg 0"), QStringLiteral("Ben Roth 0")};
        // Rows are sorted by value, highest first; equal values keep the accounts' order, as the
        // rows at 0 show.
        QTest::newRow("highest first")
            << Entries{of("BAE", "BAE Planung | Anna Berg", 8), of("BAE", "BAE Planung | Ben Roth", 12)}
            << QStringList{QStringLiteral("Ben Roth 12"), QStringLiteral("Anna Berg 8")};
        // Entries apply in order per technician, so the later override sets Anna to 6, read from
        // its title's last field.
        QTest::newRow("a later entry overwrites")
            << Entries{of("BAE", "BAE Planung | Anna Berg", 12),
                       of("BAE_OVERRIDE", "BAE Override | Anna Berg | 6")}
            << QStringList{QStringLiteral("Anna Berg 6"), QStringLiteral("Ben Roth 0")};
        // A readable title naming someone outside the accounts still gets its own row, sorted with
        // the rest.
        QTest::newRow("a name of no technician adds a row")
            << Entries{of("OVERRIDE", "Cara Wolf \u2013 BAE 9")}
            << QStringList{QStringLiteral("Cara Wolf 9"), QStringLiteral("Anna Berg 0"),
                           QStringLiteral("Ben Roth 0")};
        // A title not in a readable shape is skipped even though the entry carries the value 7.
        QTest::newRow("unreadable title adds no row")
            << Entries{of("BAE", "Planung Anna", 7)}
            << QStringList{QStringLiteral("Anna Berg 0"), QStringLiteral("Ben Roth 0")};
        // An absence carries no BAE value, so every technician stays at 0.
        QTest::newRow("the SICK filter leaves only absences: all at 0")
            << Entries{of("SICK", "Krank | Anna Berg")}
            << QStringList{QStringLiteral("Anna Berg 0"), QStringLiteral("Ben Roth 0")};
    }
    void technicianBaeLists() {
        QFETCH(Entries, entries);
        QFETCH(QStringList, rows);
        // A DESKTOP-only account gets no row.
        Account desk = technician(QStringLiteral("Dirk"), QStringLiteral("Desk"), 9);
        desk.scopes = {UserScope::DESKTOP};
        const QList<Account> accounts{technician(QStringLiteral("Anna"), QStringLiteral("Berg"), 12), desk,
                                      technician(QStringLiteral("Ben"), QStringLiteral("Roth"), 12)};
        QStringList got;
        for (const TechnicianBae &row : technicianBaeList(entries, accounts))
            got.append(row.name + u' ' + QString::number(row.value));
        QCOMPARE(got, rows);
    }

    void entryTexts() {
        const CalendarEntry multi = calendarEntry(QStringLiteral("SICK"), QStringLiteral("x"),
                                                  QDateTime(QDate(2025, 3, 3), QTime(9, 0)),
                                                  QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
        const CalendarEntry single = calendarEntry(QStringLiteral("GENERAL"), QStringLiteral("x"),
                                                   QDateTime(QDate(2025, 3, 3), QTime(9, 0)),
                                                   QDateTime(QDate(2025, 3, 3), QTime(12, 0)));
        QVERIFY(isMultiDayEntry(multi));
        QVERIFY(!isMultiDayEntry(single));
        // Multi-day entries show dd.MM.yy dates joined by an en dash; single-day ones show times
        // joined by a hyphen.
        QCOMPARE(entryTimeText(multi), QStringLiteral("03.03.25 \u2013 05.03.25"));
        QCOMPARE(entryTimeText(single), QStringLiteral("09:00 - 12:00"));
        // Across the night into the change of daylight saving time: two days.
        const CalendarEntry night = calendarEntry(QStringLiteral("SICK"), QStringLiteral("x"),
                                                  QDateTime(QDate(2025, 3, 29), QTime(22, 0)),
                                                  QDateTime(QDate(2025, 3, 30), QTime(4, 0)));
        // The entry ends on the next day, so it shows dates although it lasts only six hours.
        QCOMPARE(entryTimeText(night), QStringLiteral("29.03.25 \u2013 30.03.25"));

        // For BAE the entry's value is used, for an override in any case the number after the
        // title's last bar; other types give none, even with a value set.
        QCOMPARE(entryBaeValue(of("BAE", "BAE Planung | Anna Berg", 8)), std::optional<qint64>(8));
        QCOMPARE(entryBaeValue(of("override", "BAE | Anna Berg | 5")), std::optional<qint64>(5));
        QCOMPARE(entryBaeValue(of("SICK", "BAE | Anna Berg | 5", 3)), std::nullopt);
    }

    void initials_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // Initials come out upper-case whatever the input's case.
        QTest::newRow("two words") << QStringLiteral("anna berg") << QStringLiteral("AB");
        QTest::newRow("three words: the first two")
            << QStringLiteral("Anna Maria Berg") << QStringLiteral("AM");
        QTest::newRow("one letter") << QStringLiteral("x") << QStringLiteral("X");
        // A single word gives its first two letters.
        QTest::newRow("one word") << QStringLiteral("jonas") << QStringLiteral("JO");
        QTest::newRow("blanks around and between")
            << QStringLiteral("  Ida   Lange ") << QStringLiteral("IL");
        // A name of blanks only yields the placeholder "?", as does an empty one.
        QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral("?");
        QTest::newRow("empty") << QString() << QStringLiteral("?");
    }
    void initials() {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(calendarInitials(name), initials);
    }

    void avatarColours() {
        // The sum of the code units modulo 6: "A" is 65 (5), "B" 66 (0), "BC" 133 (1), "ü" 252 (0).
        QCOMPARE(calendarAvatarColor(QStringLiteral("A")), quint32(0xE91E63));
        // "B" and "ü" both land on index 0 and so share a colour.
        QCOMPARE(calendarAvatarColor(QStringLiteral("B")), quint32(0x009688));
        QCOMPARE(calendarAvatarColor(QStringLiteral("BC")), quint32(0x3F51B5));
        QCOMPARE(calendarAvatarColor(QStringLiteral("\u00FC")), quint32(0x009688));
    }

    void dayPanelTexts() {
        // Only the count 1 takes the singular; 0 uses the plural.
        QCOMPARE(entryCountText(1), QStringLiteral("1 Termin"));
        QCOMPARE(entryCountText(0), QStringLiteral("0 Termine"));
        QCOMPARE(entryCountText(12), QStringLiteral("12 Termine"));
        QCOMPARE(emptyDayText(false), QStringLiteral("Keine Termine"));
        // The longer text is the one shown when filters are active.
        QCOMPARE(emptyDayText(true), QStringLiteral("Keine Termine \u2013 Filter aktiv?"));
        // A German weekday followed by a dd.MM.yyyy date.
        QCOMPARE(dayPanelTitle(QDate(2025, 3, 3)), QStringLiteral("Montag, 03.03.2025"));
    }

    void breakpoints() {
        // Each boundary is checked on both sides: the menu button below 900, two columns from 980,
        // the wide toolbar from 600.
        QVERIFY(calendarShowsMenuButton(899));
        QVERIFY(!calendarShowsMenuButton(900));
        QVERIFY(!calendarTwoColumns(979));
        QVERIFY(calendarTwoColumns(980));
        QVERIFY(!calendarWideToolbar(599));
        QVERIFY(calendarWideToolbar(600));
        // Widths sampled at the two-column boundary, in between and on a very wide page.
        QCOMPARE(calendarDayPanelWidth(980), 340);
        QCOMPARE(calendarDayPanelWidth(1250), 400);
        QCOMPARE(calendarDayPanelWidth(2000), 520);
        QCOMPARE(calendarBaeListMaxHeight(300), 180);
        QCOMPARE(calendarBaeListMaxHeight(600), 270);
        QCOMPARE(calendarBaeListMaxHeight(1000), 320);
        // The calendar runs from 2024-01-01 to 2030-12-31; dates outside move to the nearer end,
        // dates inside stay.
        QCOMPARE(clampToCalendarRange(QDate(2023, 12, 31)), QDate(2024, 1, 1));
        QCOMPARE(clampToCalendarRange(QDate(2031, 1, 1)), QDate(2030, 12, 31));
        QCOMPARE(clampToCalendarRange(QDate(2026, 5, 5)), QDate(2026, 5, 5));
    }

    void overrideValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value"); // invalid: refused
        // Accepted values are whole numbers from 1 to 100; surrounding blanks and leading zeros
        // are allowed.
        QTest::newRow("leading zeros") << QStringLiteral("007") << QVariant(qint64(7));
        QTest::newRow("lowest") << QStringLiteral("1") << QVariant(qint64(1));
        QTest::newRow("highest") << QStringLiteral("100") << QVariant(qint64(100));
        QTest::newRow("blanks around") << QStringLiteral(" 12 ") << QVariant(qint64(12));
        // Zero, values above 100, negatives and an empty text are all refused.
        QTest::newRow("zero") << QStringLiteral("0") << QVariant();
        QTest::newRow("above 100") << QStringLiteral("101") << QVariant();
        QTest::newRow("empty") << QString() << QVariant();
        QTest::newRow("negative") << QStringLiteral("-5") << QVariant();
    }
    void overrideValues() {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const std::optional<qint64> got = overrideBaeValue(text);
        // The accept-or-refuse outcome must agree first, then the number when accepted.
        QCOMPARE(got.has_value(), value.isValid());
        if (got)
            QCOMPARE(*got, value.toLongLong());
    }

    void overridePeriodAndReason() {
        // A reason of blanks only falls back to "Override"; any other is trimmed.
        QCOMPARE(overrideReason(QStringLiteral("   ")), QStringLiteral("Override"));
        QCOMPARE(overrideReason(QStringLiteral(" Schulung ")), QStringLiteral("Schulung"));

        OverridePeriod period{QDate(2025, 3, 10), QDate(2025, 3, 10)};
        // A "from" after the current "to" pulls "to" along with it.
        period.pickFrom(QDate(2025, 3, 14));
        QCOMPARE(period, (OverridePeriod{QDate(2025, 3, 14), QDate(2025, 3, 14)}));
        period.pickTo(QDate(2025, 3, 20));
        QCOMPARE(period, (OverridePeriod{QDate(2025, 3, 14), QDate(2025, 3, 20)}));
        period.pickFrom(QDate(2025, 3, 16)); // inside: "to" stays
        QCOMPARE(period, (OverridePeriod{QDate(2025, 3, 16), QDate(2025, 3, 20)}));
        // A "to" before "from" moves "from" back: the period never ends before it starts.
        period.pickTo(QDate(2025, 3, 11));
        QCOMPARE(period, (OverridePeriod{QDate(2025, 3, 11), QDate(2025, 3, 11)}));

        // The day of the March change has 23 hours in Berlin: the end is still 23:59:59 local.
        {
            // ScopedTimeZone sets the zone for this block only; leaving the braces restores it.
            const quorvel::test::ScopedTimeZone berlin("Europe/Berlin");
            const OverridePeriod change{QDate(2025, 3, 30), QDate(2025, 3, 30)};
            QCOMPARE(change.start(), QDate(2025, 3, 30).startOfDay());
            QCOMPARE(change.end(), QDateTime(QDate(2025, 3, 30), QTime(23, 59, 59)));
            // 23 * 3600 - 1 = 82799 seconds from start to end on the 23-hour day.
            QCOMPARE(change.start().secsTo(change.end()), 23 * 3600 - 1);
        }
        // Cairo skips midnight on 26 April 2024: the period starts at 01:00, valid.
        {
            const quorvel::test::ScopedTimeZone cairo("Africa/Cairo");
            const OverridePeriod skipped{QDate(2024, 4, 26), QDate(2024, 4, 26)};
            QVERIFY(skipped.start().isValid());
            // start() is the day's first valid local time, which is 01:00 here.
            QCOMPARE(skipped.start().time(), QTime(1, 0));
            QCOMPARE(skipped.end(), QDateTime(QDate(2024, 4, 26), QTime(23, 59, 59)));
            QCOMPARE(skipped.start().secsTo(skipped.end()), 23 * 3600 - 1);
        }
    }

    // overrideTechnicians drops the DESKTOP-only account but keeps the SUPER_ADMIN one, preserving
    // input order.
    void overrideTechniciansKeepTheirOrder() {
        Account desk = technician(QStringLiteral("Dirk"), QStringLiteral("Desk"), 9);
        desk.scopes = {UserScope::DESKTOP};
        Account admin = technician(QStringLiteral("Ada"), QStringLiteral("Admin"), 9);
        admin.scopes = {UserScope::SUPER_ADMIN};
        const QList<Account> offered =
            overrideTechnicians({technician(QStringLiteral("Ben"), QStringLiteral("Roth"), 12), desk, admin});
        QCOMPARE(offered.size(), 2);
        QCOMPARE(offered.at(0).firstname, QStringLiteral("Ben"));
        QCOMPARE(offered.at(1).firstname, QStringLiteral("Ada"));
    }
};

// Runs the tests under a QCoreApplication, without GUI.
QTEST_GUILESS_MAIN(TestCalendarViewRules)
#include "tst_calendar_view_rules.moc"
