/*
 * Adds two sick notes whose certificate fields hold an https address and a bare Base64 PNG.
 * otherTechnicians takes, in account order, up to two technician accounts besides the fixed one.
 * The first note goes to the first of them and the second note to the last, so a single match
 * receives both notes and no match adds nothing.
 */
#include "devserver/sample_sick_admin.h"

#include "devserver/sample_data.h"
#include "devserver/sample_files.h"

#include <QDateTime>

namespace quorvel::devserver {

namespace {

qint64 startOf(QDate day) {
    return day.startOfDay().toMSecsSinceEpoch();
}

qint64 endOf(QDate day) {
    // The end is the last millisecond of the day, one before the next midnight, so a period
    // includes its last day.
    return day.addDays(1).startOfDay().toMSecsSinceEpoch() - 1;
}

// The first technicians of the sample beside Lukas Hoffmann (whose own notes are fixed).
QStringList otherTechnicians(const DevData &data) {
    QStringList ids;
    for (const DevAccount &account : data.accounts()) {
        if (account.id != QString::fromLatin1(seed::kTechnicianId) &&
            account.scopes.contains(QStringLiteral("TECHNICIAN")))
            ids.append(account.id);
        // Stops as soon as two accounts have been found.
        if (ids.size() == 2)
            break;
    }
    return ids;
}

} // namespace

void addSickAdminSamples(DevData &data) {
    const QStringList owners = otherTechnicians(data);
    if (owners.isEmpty())
        return;
    const QDate today = data.today();
    DevSickNote https;
    https.id = QString::fromLatin1(sample::kSickHttpsCertificateId);
    https.accountId = owners.first();
    // The https note covers three days, from 30 to 28 days ago.
    https.start = startOf(today.addDays(-30));
    https.end = endOf(today.addDays(-28));
    https.status = QStringLiteral("APPROVED");
    https.inlineImage = QStringLiteral("https://zertifikate.nordwerk-netzservice.invalid/au/2871.png");
    data.business().sickNotes.append(https);

    DevSickNote base64;
    base64.id = QString::fromLatin1(sample::kSickBase64CertificateId);
    base64.accountId = owners.last();
    base64.start = startOf(today.addDays(-60));
    base64.end = endOf(today.addDays(-56));
    base64.status = QStringLiteral("PENDING");
    // Variant 2 selects the third head colour; the Base64 text has no data-URI prefix.
    base64.inlineImage = QString::fromLatin1(certificatePng(2).toBase64());
    data.business().sickNotes.append(base64);
}

} // namespace quorvel::devserver
