/*
 * Checks the service-status vocabulary: the ordered list of status codes with their German labels,
 * the lookup from one code to its label, and the lookup to an ARGB colour. Code matching ignores
 * case. An unknown code comes back unchanged as its label and gets the grey fallback colour.
 */
#include "app/core/vocabulary/service_status.h"

#include <QTest>

using namespace quorvel::app;
using namespace Qt::StringLiterals;

class TestServiceStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void labelsInChipOrder();
    void label_data();
    void label();
    void color_data();
    void color();
};

// The list must hold exactly these three pairs, in this order.
void TestServiceStatus::labelsInChipOrder() {
    const QList<ServiceStatusLabel> expected{
        {u"PENDING"_s, u"In Prüfung"_s},
        {u"APPROVED"_s, u"Genehmigt"_s},
        {u"REJECTED"_s, u"Abgelehnt"_s},
    };
    QCOMPARE(serviceStatusLabels(), expected);
}

void TestServiceStatus::label_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("PENDING") << u"PENDING"_s << u"In Prüfung"_s;
    // Matching ignores case, but a known code is replaced by its label, so the input's casing does
    // not matter.
    QTest::newRow("lower case") << u"approved"_s << u"Genehmigt"_s;
    QTest::newRow("mixed case") << u"Rejected"_s << u"Abgelehnt"_s;
    // Services have no NEW: it shows as the raw text.
    QTest::newRow("NEW is raw") << u"NEW"_s << u"NEW"_s;
    // For an unknown code, the input string is returned unchanged, casing included.
    QTest::newRow("unknown kept as given") << u"in_progress"_s << u"in_progress"_s;
}

void TestServiceStatus::label() {
    QFETCH(QString, status);
    QFETCH(QString, expected);
    QCOMPARE(serviceStatusLabel(status), expected);
}

void TestServiceStatus::color_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("PENDING") << u"PENDING"_s << quint32(0xFFFF9800);
    QTest::newRow("APPROVED") << u"APPROVED"_s << quint32(0xFF4CAF50);
    QTest::newRow("REJECTED") << u"REJECTED"_s << quint32(0xFFF44336);
    QTest::newRow("lower case") << u"rejected"_s << quint32(0xFFF44336);
    // NEW has no colour of its own for services, so it gets the same fallback grey as an unknown
    // code.
    QTest::newRow("NEW is grey") << u"NEW"_s << quint32(0xFF9E9E9E);
    QTest::newRow("lower-case new is grey") << u"new"_s << quint32(0xFF9E9E9E);
    // A null QString falls back to the same grey as NEW.
    QTest::newRow("empty") << QString() << quint32(0xFF9E9E9E);
}

void TestServiceStatus::color() {
    QFETCH(QString, status);
    QFETCH(quint32, expected);
    QCOMPARE(serviceStatusColor(status), expected);
}

QTEST_GUILESS_MAIN(TestServiceStatus)
#include "tst_service_status.moc"
