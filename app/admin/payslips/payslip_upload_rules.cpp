/*
 * Pure checks and text helpers behind the upload dialog: which keystrokes the amount field takes,
 * how an amount text is read and previewed, what goes out as amount and suffix, whether a file's
 * bytes look like a PDF, and the ordered save-time validation. None of them keep state; each works
 * only on its arguments.
 */
#include "app/admin/payslips/payslip_upload_rules.h"

#include "app/core/vocabulary/euro_format.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quorvel::app::admin {

bool acceptsAmountInput(QStringView text) {
    // An empty text passes, as all_of holds for no characters, so the field can be cleared.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || c == u',' || c == u'.'; });
}

std::optional<double> readAmount(const QString &text) {
    QString dotted = text;
    // Both separators count as the decimal point: "2650,50" and "2650.50" both read as 2650.5,
    // while "1.234,50" becomes "1.234.50" and fails.
    dotted.replace(u',', u'.');
    bool ok = false;
    // The C locale: "." is the only decimal separator and nothing groups.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    const double value = c.toDouble(QStringView(dotted).trimmed(), &ok);
    // A non-finite result counts as unreadable, so no infinity reaches the preview or the save.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

AmountFeedback amountFeedback(const QString &text) {
    const std::optional<double> amount = readAmount(text);
    AmountFeedback feedback;
    // An empty field is not an error, only typed text that does not read: "1,2,3" gives "Bitte
    // Zahl eingeben" and no preview.
    if (!amount && !text.isEmpty())
        feedback.error = QStringLiteral("Bitte Zahl eingeben");
    if (amount)
        feedback.preview = formatEuro(*amount);
    return feedback;
}

QString amountPreviewLine(const AmountFeedback &feedback) {
    return feedback.preview.isEmpty() ? QStringLiteral("Bruttofrei, nur Netto")
                                      : u"Wird gespeichert als: " + feedback.preview;
}

QString normalisedAmountText(const QString &text) {
    QString normalised = text.trimmed();
    normalised.replace(u',', u'.');
    return normalised;
}

QString payslipUploadSuffix(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "Mai.PDF" gives "pdf", "scan" without a dot gives "scan", and "file." gives an empty suffix
    // and so "pdf".
    const QString suffix = (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
    return suffix.isEmpty() ? QStringLiteral("pdf") : suffix;
}

std::optional<QString> payslipPdfRefusal(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return QStringLiteral("Die gewählte Datei ist leer.");
    // Emptiness is checked first, so a zero-byte file gets its own message instead of the
    // not-a-PDF one.
    if (!bytes.startsWith("%PDF-"))
        return QStringLiteral("Die gewählte Datei ist keine PDF-Datei.");
    return std::nullopt;
}

UploadValidation validateUpload(const UploadInputs &inputs, const UploadFieldErrors &shown) {
    // Starts from the shown errors; each passing check clears only its own entry.
    UploadValidation v{shown, false};
    if (!inputs.accountId || inputs.accountId->isEmpty()) {
        v.errors.employee = QStringLiteral("Bitte wählen");
        return v;
    }
    v.errors.employee.reset();
    const QString amount = normalisedAmountText(inputs.amountText);
    // Two messages apart: nothing typed, versus text that does not read, such as "1.2.3".
    if (amount.isEmpty()) {
        v.errors.amount = QStringLiteral("Bitte Betrag eingeben");
        return v;
    }
    if (!readAmount(amount)) {
        v.errors.amount = QStringLiteral("Bitte gültigen Betrag eingeben");
        return v;
    }
    v.errors.amount.reset();
    if (!inputs.pdfPath || inputs.pdfPath->isEmpty()) {
        v.errors.pdf = QStringLiteral("Bitte PDF auswählen");
        return v;
    }
    v.errors.pdf.reset();
    v.passed = true;
    return v;
}

} // namespace quorvel::app::admin
