// The vacation dialog's initial type and status.

#include "app/admin/vacations/vacation_edit_rules.h"

#include <QTest>

using namespace quorvel::app::admin;
using namespace Qt::StringLiterals;

class TestVacationEditRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Stored types are matched without regard to case and returned upper-cased. UNPAID is one of
    // the accepted values. Anything unknown, such as "Urlaub", and an empty string both fall back
    // to NORMAL.
    void initialType_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("NORMAL") << u"NORMAL"_s << u"NORMAL"_s;
        QTest::newRow("lower-case special") << u"special"_s << u"SPECIAL"_s;
        QTest::newRow("UNPAID is offered") << u"Unpaid"_s << u"UNPAID"_s;
        QTest::newRow("the record default") << u"Urlaub"_s << u"NORMAL"_s;
        QTest::newRow("empty") << QString() << u"NORMAL"_s;
    }
    // Each row's stored value goes through initialVacationType() and must give the expected type.
    void initialType() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QCOMPARE(initialVacationType(stored), expected);
    }

    // Known statuses come back upper-cased whatever their stored case. Unknown or empty values
    // become PENDING, not NEW, so a new dialog for odd data starts out as pending.
    void initialStatus_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("NEW stays NEW") << u"NEW"_s << u"NEW"_s;
        QTest::newRow("lower-case new") << u"new"_s << u"NEW"_s;
        QTest::newRow("approved") << u"approved"_s << u"APPROVED"_s;
        QTest::newRow("REJECTED") << u"REJECTED"_s << u"REJECTED"_s;
        QTest::newRow("unknown") << u"x"_s << u"PENDING"_s;
        QTest::newRow("empty") << QString() << u"PENDING"_s;
    }
    // Each row's stored value goes through initialVacationStatus() and must give the expected
    // status.
    void initialStatus() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QCOMPARE(initialVacationStatus(stored), expected);
    }
};

// The test needs no GUI objects, so a core application is enough.
QTEST_GUILESS_MAIN(TestVacationEditRules)
#include "tst_vacation_edit_rules.moc"
