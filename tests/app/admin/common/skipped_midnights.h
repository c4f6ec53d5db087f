#pragma once

// Edit-dialog periods on days whose midnight a clock change skips (00:00 to
// 01:00): each row names its zone, the picked days and, in UTC, the first
// valid instant of each day that the dialog sends.

#include <QDateTime>
#include <QTest>

namespace quorvel::test {

inline void addSkippedMidnightPeriodRows() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    const auto utc = [](int y, int m, int d, int h) {
        return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC).toMSecsSinceEpoch();
    };
    QTest::newRow("Cairo, ends on 26 April 2024")
        << QByteArray("Africa/Cairo") << QDate(2024, 4, 24) << QDate(2024, 4, 26) << utc(2024, 4, 23, 22)
        << utc(2024, 4, 25, 22);
    QTest::newRow("Cairo, starts on 26 April 2024")
        << QByteArray("Africa/Cairo") << QDate(2024, 4, 26) << QDate(2024, 4, 28) << utc(2024, 4, 25, 22)
        << utc(2024, 4, 27, 21);
    QTest::newRow("Santiago, 8 September 2024")
        << QByteArray("America/Santiago") << QDate(2024, 9, 8) << QDate(2024, 9, 8) << utc(2024, 9, 8, 4)
        << utc(2024, 9, 8, 4);
    QTest::newRow("Beirut, 31 March 2024")
        << QByteArray("Asia/Beirut") << QDate(2024, 3, 29) << QDate(2024, 3, 31) << utc(2024, 3, 28, 22)
        << utc(2024, 3, 30, 22);
    QTest::newRow("Havana, 10 March 2024")
        << QByteArray("America/Havana") << QDate(2024, 3, 10) << QDate(2024, 3, 12) << utc(2024, 3, 10, 5)
        << utc(2024, 3, 12, 4);
}

} // namespace quorvel::test
