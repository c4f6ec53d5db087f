// The service management's rules: grouping and sums, the texts of tiles and
// cards, the avatar, the months and the catalogue's names.

#include "app/core/records/service_catalog.h"
#include "app/operations/services/service_admin_rules.h"
#include "tests/app/operations/services/service_fixtures.h"
#include "tests/support/time_zone.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::services;
using namespace Qt::StringLiterals;
using test::localTime;
using test::serviceEntry;
using test::technician;

// Lets QTest::addColumn and QFETCH carry std::optional<double> in the amountText rows; without it
// the data table would not compile.
Q_DECLARE_METATYPE(std::optional<double>)

class TstServiceAdminRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupsSortByNameInCodeUnitOrder();
    void groupsKeepIdsAndNamesApart();
    void groupEntriesNewestFirst();
    void sumsAndCounts();
    void sumTexts_data();
    void sumTexts();
    void amountText_data();
    void amountText();
    void serialChip_data();
    void serialChip();
    void initials_data();
    void initials();
    void avatarColour();
    void monthRange();
    void lastTwelveMonthsRollIntoThePreviousYear();
    void monthsWhoseFirstMidnightIsSkipped();
    void typeNames();
    void statusChoice_data();
    void statusChoice();
};

void TstServiceAdminRules::groupsSortByNameInCodeUnitOrder() {
    // Group names are first name, a space, then last name, as "Bert z" shows; accountsById gives
    // the lookup by account id.
    const AccountsById accounts =
        accountsById({technician(u"a"_qs, u"alpha"_qs, u"x"_qs), technician(u"z"_qs, u"Zeta"_qs, u"y"_qs),
                      technician(u"b"_qs, u"Bert"_qs, u"z"_qs)});
    // Entry 2's account "gone" is missing from the map, so its group falls back to the name
    // System. By code unit: B (0x42) < S (0x53) < Z (0x5A) < a (0x61).
    const QList<ServiceEntry> entries{serviceEntry(u"1"_qs, u"a"_qs, localTime(2025, 3, 1)),
                                      serviceEntry(u"2"_qs, u"gone"_qs, localTime(2025, 3, 2)),
                                      serviceEntry(u"3"_qs, u"z"_qs, localTime(2025, 3, 3)),
                                      serviceEntry(u"4"_qs, u"b"_qs, localTime(2025, 3, 4))};
    QStringList names;
    for (const TechnicianServiceGroup &group : groupServicesByTechnician(entries, accounts))
        names.append(group.name);
    // Upper case before lower case; "System" among the names by the same rule.
    QCOMPARE(names, (QStringList{u"Bert z"_qs, u"System"_qs, u"Zeta y"_qs, u"alpha x"_qs}));
}

void TstServiceAdminRules::groupsKeepIdsAndNamesApart() {
    // Two accounts with one name, two ids without an account, and an empty id.
    const AccountsById accounts = accountsById(
        {technician(u"a1"_qs, u"Max"_qs, u"Muster"_qs), technician(u"a2"_qs, u"Max"_qs, u"Muster"_qs)});
    // Grouping goes by account id, not by display name: a1 and a2 stay apart though both read "Max
    // Muster", x1 and x2 each get a System group, and the empty id forms a group of its own.
    const QList<ServiceEntry> entries{serviceEntry(u"1"_qs, u"a1"_qs, localTime(2025, 3, 1)),
                                      serviceEntry(u"2"_qs, u"x1"_qs, localTime(2025, 3, 2)),
                                      serviceEntry(u"3"_qs, u"a2"_qs, localTime(2025, 3, 3)),
                                      serviceEntry(u"4"_qs, u"x2"_qs, localTime(2025, 3, 4)),
                                      serviceEntry(u"5"_qs, QString(), localTime(2025, 3, 5)),
                                      serviceEntry(u"6"_qs, u"x1"_qs, localTime(2025, 3, 6))};
    const QList<TechnicianServiceGroup> groups = groupServicesByTechnician(entries, accounts);
    // Five groups in all, because x1's entries 2 and 6 merge and each other id stays separate.
    QCOMPARE(groups.size(), 5);
    QStringList ids;
    for (const TechnicianServiceGroup &group : groups)
        ids.append(group.accountId + u':' + group.name + u':' + QString::number(group.entries.size()));
    // Equal names keep their first-appearance order (a stable sort).
    QCOMPARE(ids, (QStringList{u"a1:Max Muster:1"_qs, u"a2:Max Muster:1"_qs, u"x1:System:2"_qs,
                               u"x2:System:1"_qs, u":System:1"_qs}));
}

void TstServiceAdminRules::groupEntriesNewestFirst() {
    const QList<ServiceEntry> entries{serviceEntry(u"old"_qs, u"a"_qs, localTime(2025, 3, 1, 8)),
                                      serviceEntry(u"new"_qs, u"a"_qs, localTime(2025, 3, 20, 8)),
                                      serviceEntry(u"mid"_qs, u"a"_qs, localTime(2025, 3, 10, 8))};
    // An empty account map still groups by account id; only the order of the entries inside the
    // one group is checked.
    const QList<TechnicianServiceGroup> groups = groupServicesByTechnician(entries, {});
    QCOMPARE(groups.size(), 1);
    QStringList ids;
    for (const ServiceEntry &entry : groups.first().entries)
        ids.append(entry.id);
    // Entries are ordered by created time, newest first: the 20th, then the 10th, then the 1st of
    // March.
    QCOMPARE(ids, (QStringList{u"new"_qs, u"mid"_qs, u"old"_qs}));
}

void TstServiceAdminRules::sumsAndCounts() {
    const QDateTime t = localTime(2025, 3, 1);
    const QList<ServiceEntry> entries{
        serviceEntry(u"1"_qs, u"a"_qs, t, u"APPROVED"_qs, 10.5),
        serviceEntry(u"2"_qs, u"a"_qs, t, u"approved"_qs, 2),
        serviceEntry(u"3"_qs, u"a"_qs, t, u"PENDING"_qs, 4),
        serviceEntry(u"4"_qs, u"a"_qs, t, u"REJECTED"_qs, 8),
        serviceEntry(u"5"_qs, u"a"_qs, t, u"NEW"_qs, 100),
        serviceEntry(u"6"_qs, u"b"_qs, t, u"APPROVED"_qs),
    };
    const QHash<QString, StatusAmountSums> sums = sumServiceAmounts(entries);
    // 12.5 is 10.5 + 2 from both spellings of approved; pending 4 and rejected 8 stay apart; NEW's
    // 100 falls into no sum. The last field is true because entries of a carry amounts.
    QCOMPARE(sums.value(u"a"_qs), (StatusAmountSums{12.5, 4, 8, true}));
    // b's only entry has no amount, so every sum is 0 and the amount flag is false, equal to the
    // value() default for a missing key.
    QCOMPARE(sums.value(u"b"_qs), (StatusAmountSums{0, 0, 0, false}));

    const QList<TechnicianServiceGroup> groups = groupServicesByTechnician(entries, {});
    // With no accounts both groups are named System, so the stable sort leaves a, seen first, at
    // index 0 and b at 1.
    QCOMPARE(groups.at(0).sums, sums.value(u"a"_qs));
    // NEW counts in the total only; a lower-case status counts as its key.
    QCOMPARE(groups.at(0).counts, (StatusCounts{5, 2, 1, 1}));
    // Counts are total, approved, pending, rejected: b has one APPROVED entry without an amount,
    // and it still counts.
    QCOMPARE(groups.at(1).counts, (StatusCounts{1, 1, 0, 0}));
}

void TstServiceAdminRules::sumTexts_data() {
    QTest::addColumn<StatusAmountSums>("sums");
    QTest::addColumn<QString>("text");
    // Default sums carry the flag false, which alone selects the dash text.
    QTest::newRow("no amounts") << StatusAmountSums{} << u"Summe: -"_qs;
    QTest::newRow("amount only on a rejected entry")
        << StatusAmountSums{0, 0, 12, true} << u"Summe genehmigt: 0,00\u00A0€"_qs;
    QTest::newRow("approved") << StatusAmountSums{1234.5, 3, 0, true}
                              << u"Summe genehmigt: 1.234,50\u00A0€"_qs;
}

void TstServiceAdminRules::sumTexts() {
    QFETCH(StatusAmountSums, sums);
    QFETCH(QString, text);
    QCOMPARE(groupSumText(sums), text);
}

void TstServiceAdminRules::amountText_data() {
    QTest::addColumn<std::optional<double>>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << std::optional<double>() << u"-"_qs;
    // Zero is a real amount and formats as 0,00, unlike a missing amount, which gives the dash.
    QTest::newRow("zero") << std::optional<double>(0) << u"0,00\u00A0€"_qs;
    QTest::newRow("grouped") << std::optional<double>(1234.5) << u"1.234,50\u00A0€"_qs;
}

void TstServiceAdminRules::amountText() {
    QFETCH(std::optional<double>, amount);
    QFETCH(QString, text);
    ServiceEntry entry = serviceEntry(u"1"_qs, u"a"_qs, localTime(2025, 3, 1));
    entry.amount = amount;
    QCOMPARE(serviceAmountText(entry), text);
}

void TstServiceAdminRules::serialChip_data() {
    QTest::addColumn<QString>("serial");
    QTest::addColumn<bool>("shown");
    QTest::newRow("hyphen") << u"-"_qs << false;
    // Blank-only and empty serials hide the chip just like the plain hyphen.
    QTest::newRow("blanks") << u"   "_qs << false;
    QTest::newRow("empty") << QString() << false;
    // The hyphen is only hidden as the exact string "-": surrounded by blanks it is not trimmed
    // first, so the chip shows.
    QTest::newRow("hyphen between blanks") << u" - "_qs << true;
    QTest::newRow("serial") << u"SN4711"_qs << true;
}

void TstServiceAdminRules::serialChip() {
    QFETCH(QString, serial);
    QFETCH(bool, shown);
    ServiceEntry entry = serviceEntry(u"1"_qs, u"a"_qs, localTime(2025, 3, 1));
    entry.serial = serial;
    QCOMPARE(showsSerialChip(entry), shown);
    // The chip text is built whether or not the chip shows, and the serial is taken as it is.
    QCOMPARE(serialChipText(entry), u"SN "_qs + serial); // blanks kept
}

void TstServiceAdminRules::initials_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // Empty or white-space-only names give the placeholder "?".
    QTest::newRow("empty") << QString() << u"?"_qs;
    QTest::newRow("blank") << u" \t "_qs << u"?"_qs;
    // A single word gives its first two characters, upper-cased; a one-letter word gives just that
    // one.
    QTest::newRow("one word") << u"xyz"_qs << u"XY"_qs;
    QTest::newRow("one letter") << u"x"_qs << u"X"_qs;
    // With several words the middle ones are skipped: "ab cd ef" takes A from the first word and E
    // from the last.
    QTest::newRow("first and last word") << u"ab cd ef"_qs << u"AE"_qs;
    QTest::newRow("runs of white space") << u"  max \t\n muster "_qs << u"MM"_qs;
    // A flag is two code points, a family with joiners several: each one cluster.
    QTest::newRow("flag") << u"\U0001F1E9\U0001F1EAberlin"_qs << u"\U0001F1E9\U0001F1EAB"_qs;
    QTest::newRow("emoji word") << u"\U0001F468\u200D\U0001F527 Otto"_qs << u"\U0001F468\u200D\U0001F527O"_qs;
    // Upper-casing the base letter keeps the combining acute attached, giving E with its mark as
    // one initial.
    QTest::newRow("combining mark") << u"e\u0301mile zola"_qs << u"E\u0301Z"_qs;
    QTest::newRow("umlaut") << u"özil"_qs << u"ÖZ"_qs;
}

void TstServiceAdminRules::initials() {
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QCOMPARE(initialsOf(name), initials);
}

void TstServiceAdminRules::avatarColour() {
    // The hash over "System": worked by hand from the steps of the rule.
    quint32 h = 0;
    for (const QChar c : u"System"_qs) {
        // Each masked step stays below 2^29: (h & 0x7FFFF) << 10 is under 2^29, so adding two such
        // values fits in quint32 before the mask is applied.
        h = (h + c.unicode()) & 0x1FFFFFFF;
        h = (h + ((h & 0x7FFFF) << 10)) & 0x1FFFFFFF;
        h ^= h >> 6;
    }
    h = (h + ((h & 0x3FFFFFF) << 3)) & 0x1FFFFFFF;
    h ^= h >> 11;
    h = (h + ((h & 0x3FFF) << 15)) & 0x1FFFFFFF;
    // The hue in degrees is the final hash modulo 360.
    const int hue = int(h % 360);

    const quint32 colour = avatarColorFor(u"System"_qs);
    // The top byte is alpha, and it must be fully opaque; red, green and blue follow in the lower
    // three bytes.
    QCOMPARE(colour >> 24, 0xFFu);
    // Saturation and lightness 0.55: the strongest channel 0.7975, the weakest 0.3025 of 255.
    const int r = int((colour >> 16) & 0xFF), g = int((colour >> 8) & 0xFF), b = int(colour & 0xFF);
    // 0.7975 × 255 = 203.36 and 0.3025 × 255 = 77.14, so the channels come to 203 and 77.
    QCOMPARE(std::max({r, g, b}), 203);
    QCOMPARE(std::min({r, g, b}), 77);
    // The hue read back from the channels.
    const int max = std::max({r, g, b}), min = std::min({r, g, b});
    double hueBack = 0;
    // Standard RGB-to-hue: the strongest channel picks the 60° sector, and the difference of the
    // other two gives the position inside it.
    if (max == r)
        hueBack = 60 * std::fmod(double(g - b) / (max - min) + 6, 6);
    else if (max == g)
        hueBack = 60 * (double(b - r) / (max - min) + 2);
    else
        hueBack = 60 * (double(r - g) / (max - min) + 4);
    // Channels are whole numbers, so the hue read back can be off by a degree or so from the
    // hashed one; 1.5 allows for that.
    QVERIFY2(std::abs(hueBack - hue) < 1.5,
             qPrintable(QString::number(hueBack) + u" vs "_qs + QString::number(hue)));

    QCOMPARE(avatarColorFor(u"System"_qs), colour); // stable
    // Changing the last letter of the name changes the colour.
    QVERIFY(avatarColorFor(u"Systen"_qs) != colour);
    // An empty name still yields a non-zero colour.
    QVERIFY(avatarColorFor(QString()) != 0);
}

void TstServiceAdminRules::monthRange() {
    // March 2025 in Berlin holds the change to summer time (30 March).
    const test::ScopedTimeZone berlin("Europe/Berlin");
    const MonthRange march = monthRangeOf(localTime(2025, 3, 17, 15));
    // The range starts at local midnight on the first of the month and ends at the last
    // millisecond of the 31st, with 23:59:59.999 still read in local time after the change to
    // summer time.
    QCOMPARE(march.start, localTime(2025, 3, 1, 0));
    QCOMPARE(march.end, localTime(2025, 3, 31, 23, 59, 59, 999));
    // One millisecond past the end is the start of the next month, so months meet with no gap and
    // no overlap.
    QCOMPARE(march.end.addMSecs(1), localTime(2025, 4, 1, 0));
    const MonthRange december = monthRangeOf(localTime(2024, 12, 31, 23, 59, 59, 999));
    QCOMPARE(december.start, localTime(2024, 12, 1, 0));
    // December's end rolls into January of the next year.
    QCOMPARE(december.end.addMSecs(1), localTime(2025, 1, 1, 0));
}

void TstServiceAdminRules::lastTwelveMonthsRollIntoThePreviousYear() {
    // Even at 23:30 on the last day the first choice is the start of that month, and the list runs
    // newest first.
    const QList<QDateTime> months = lastTwelveMonths(localTime(2025, 3, 31, 23, 30));
    QCOMPARE(months.size(), 12);
    QCOMPARE(months.first(), localTime(2025, 3, 1, 0));
    // Index 3 counts back March, February, January, then December 2024; index 11 is April 2024.
    QCOMPARE(months.at(3), localTime(2024, 12, 1, 0));
    QCOMPARE(months.last(), localTime(2024, 4, 1, 0));
    // Month labels use German month names followed by the year.
    QCOMPARE(monthLabel(months.first()), u"März 2025"_qs);
}

void TstServiceAdminRules::monthsWhoseFirstMidnightIsSkipped() {
    // Asuncion skipped 00:00 to 01:00 on 1 October 2023: September still
    // ends where October starts, and October is a month with a label.
    const test::ScopedTimeZone asuncion("America/Asuncion");
    // Local midnight did not exist that day, so October's start is given as an instant: 04:00 UTC,
    // which is 01:00 local under the new offset of UTC−3.
    const qint64 octoberStart = QDateTime(QDate(2023, 10, 1), QTime(4, 0), Qt::UTC).toMSecsSinceEpoch();
    const MonthRange september = monthRangeOf(localTime(2023, 9, 20, 12));
    QVERIFY(september.start.isValid());
    QVERIFY(september.end.isValid());
    QCOMPARE(september.start, localTime(2023, 9, 1, 0));
    // September's last millisecond plus one is October's first instant, so the skipped hour leaves
    // no gap between the ranges.
    QCOMPARE(september.end.toMSecsSinceEpoch() + 1, octoberStart);
    const MonthRange october = monthRangeOf(localTime(2023, 10, 15, 12));
    QCOMPARE(october.start.toMSecsSinceEpoch(), octoberStart);
    // October starts at 01:00, the first local time that exists that day.
    QCOMPARE(october.start.time(), QTime(1, 0));

    const QList<QDateTime> months = lastTwelveMonths(localTime(2023, 11, 2, 9));
    // From 2 November, index 1 is October and must be that same first instant.
    QCOMPARE(months.at(1).toMSecsSinceEpoch(), octoberStart);
    QCOMPARE(monthLabel(months.at(1)), u"Oktober 2023"_qs);
    QCOMPARE(monthLabel(months.at(2)), u"September 2023"_qs);
}

void TstServiceAdminRules::typeNames() {
    QCborMap catalog;
    catalog.insert(u"hardware"_qs,
                   QCborArray{QCborMap{{u"type"_qs, u"HW_A"_qs}, {u"name"_qs, u"Router A"_qs}},
                              QCborMap{{u"type"_qs, u"BOTH"_qs}, {u"name"_qs, u"Hardware-Name"_qs}},
                              // Malformed elements are passed over, the rest stays.
                              QCborMap{{u"type"_qs, 7}, {u"name"_qs, u"Zahl"_qs}},
                              QCborMap{{u"type"_qs, u"NO_NAME"_qs}}, u"kein Objekt"_qs});
    catalog.insert(u"service"_qs,
                   QCborArray{QCborMap{{u"type"_qs, u"BOTH"_qs}, {u"name"_qs, u"Service-Name"_qs}}});
    const ServiceTypeNames names = serviceTypeNamesOf(catalog);
    // BOTH appears in both lists and keeps the service name. The number type, the element without
    // a name and the plain string are all left out, and HW_A survives beside them.
    QCOMPARE(names, (ServiceTypeNames{{u"HW_A"_qs, u"Router A"_qs}, {u"BOTH"_qs, u"Service-Name"_qs}}));
    QCOMPARE(serviceTypeName(names, u"HW_A"_qs), u"Router A"_qs);
    // An unknown type falls back to the type string itself.
    QCOMPARE(serviceTypeName(names, u"UNKNOWN"_qs), u"UNKNOWN"_qs);

    // A list of the wrong kind counts as empty; anything but an object gives none.
    QCborMap wrongKind;
    wrongKind.insert(u"hardware"_qs, u"nichts"_qs);
    wrongKind.insert(u"service"_qs, QCborArray{QCborMap{{u"type"_qs, u"S"_qs}, {u"name"_qs, u"Service"_qs}}});
    QCOMPARE(serviceTypeNamesOf(wrongKind), (ServiceTypeNames{{u"S"_qs, u"Service"_qs}}));
    // A top level that is an array, not a map, gives no names at all.
    QVERIFY(serviceTypeNamesOf(QCborArray{catalog}).isEmpty());
}

void TstServiceAdminRules::statusChoice_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("pendingSends");
    QTest::addColumn<bool>("approvedSends");
    QTest::newRow("pending") << u"PENDING"_qs << u"PENDING"_qs << false << true;
    // Stored statuses are read without regard to case: a stored "pending" shows as PENDING, and
    // choosing PENDING again is no change.
    QTest::newRow("lower-case pending") << u"pending"_qs << u"PENDING"_qs << false << true;
    QTest::newRow("approved") << u"Approved"_qs << u"APPROVED"_qs << true << false;
    // Outside the three keys: shown as PENDING, and saving that sends it.
    QTest::newRow("new") << u"NEW"_qs << u"PENDING"_qs << true << true;
}

void TstServiceAdminRules::statusChoice() {
    QFETCH(QString, status);
    QFETCH(QString, shown);
    QFETCH(bool, pendingSends);
    QFETCH(bool, approvedSends);
    // The shown choice is the upper-cased key for the three known statuses and PENDING for
    // anything else.
    QCOMPARE(initialStatusChoice(status), shown);
    QCOMPARE(statusChoiceChanges(status, u"PENDING"_qs), pendingSends);
    // The choice is compared with the stored status, not with the shown one, which is why NEW
    // sends for either choice.
    QCOMPARE(statusChoiceChanges(status, u"APPROVED"_qs), approvedSends);
}

QTEST_GUILESS_MAIN(TstServiceAdminRules)
#include "tst_service_admin_rules.moc"
