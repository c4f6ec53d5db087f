#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel::app::admin {

// What the amount field lets through: digits, "," and ".".
bool acceptsAmountInput(QStringView text);
// Every "," replaced by "."; then the text read as a decimal number, or none.
std::optional<double> readAmount(const QString &text);

// What the line under the amount field and its error show while typing.
struct AmountFeedback {
    std::optional<QString> error; // "Bitte Zahl eingeben" for a typed text that does not read
    QString preview;              // the amount in euro format, empty when it does not read
    friend bool operator==(const AmountFeedback &, const AmountFeedback &) = default;
};
AmountFeedback amountFeedback(const QString &text);
// "Wird gespeichert als: <preview>", or "Bruttofrei, nur Netto" without one.
QString amountPreviewLine(const AmountFeedback &feedback);

// The amount as it is sent: without surrounding white space, "," as ".".
// The text goes out as typed otherwise ("007" stays "007").
QString normalisedAmountText(const QString &text);

// The suffix of the upload address: the chosen file's name after its last
// ".", lower-cased (the whole name without "."), "pdf" when that is empty.
QString payslipUploadSuffix(const QString &fileName);

// Why the chosen file's bytes are not sent: an empty file, or one that does
// not begin as every PDF does ("%PDF-"). None when they may go.
std::optional<QString> payslipPdfRefusal(const QByteArray &bytes);

// The errors under the three inputs of the upload dialog.
struct UploadFieldErrors {
    std::optional<QString> employee;
    std::optional<QString> amount;
    std::optional<QString> pdf;
    friend bool operator==(const UploadFieldErrors &, const UploadFieldErrors &) = default;
};
struct UploadInputs {
    std::optional<QString> accountId;
    QString amountText;
    std::optional<QString> pdfPath;
};
// A save's checks in order, stopping at the first that fails: the inputs
// checked before it lose their errors, those after it keep what `shown` has.
// `passed` is true when every input is fine.
struct UploadValidation {
    UploadFieldErrors errors;
    bool passed = false;
};
UploadValidation validateUpload(const UploadInputs &inputs, const UploadFieldErrors &shown);

} // namespace quorvel::app::admin
