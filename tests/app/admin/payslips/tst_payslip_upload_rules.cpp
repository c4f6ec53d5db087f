/*
 * Checks the payslip upload form's rules without a GUI: how a typed amount is judged and previewed
 * while typing and rewritten before it is sent, which characters the amount field lets in, when
 * chosen bytes are refused as empty or not a PDF, which suffix a chosen file name yields, and in
 * what order a save validates employee, amount and file. Most checks are data-driven: each _data
 * slot builds rows of inputs and expected results, and its partner slot fetches one row at a time
 * and compares the rule functions' output against it. The slots share no state.
 */
#include "app/admin/payslips/payslip_upload_rules.h"

#include <QTest>

using namespace quorvel::app::admin;

// Lets QTest columns and QFETCH carry std::optional<QString>, which the validation rows use for
// the account id and the file path.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// Expected previews end in a no-break space (U+00A0) and the euro sign, so a line with an ordinary
// space before the sign would not compare equal.
const QString kNbsp = QStringLiteral("\u00A0€");
}

class TestPayslipUploadRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the typed text, the error expected while typing (empty for none), the preview
    // line under the field and the text that is sent.
    void amountWhileTypingAndAsSent_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("sent");
        // The comma is sent as a point, and the preview groups thousands with dots and pads to two
        // decimals: 2650,50 is sent as 2650.50 and shown as 2.650,50.
        QTest::newRow("decimal comma")
            << QStringLiteral("2650,50") << QString() << QString(u"Wird gespeichert als: 2.650,50" + kNbsp)
            << QStringLiteral("2650.50");
        // A point is read as the decimal mark too; the sent text is left as typed, while the
        // preview still pads 2650.5 to 2.650,50.
        QTest::newRow("decimal point")
            << QStringLiteral("2650.5") << QString() << QString(u"Wird gespeichert als: 2.650,50" + kNbsp)
            << QStringLiteral("2650.5");
        // Leading zeros vanish only from the preview: 007 is sent as 007 and shown as 7,00.
        QTest::newRow("leading zeros stay in the text")
            << QStringLiteral("007") << QString() << QString(u"Wird gespeichert als: 7,00" + kNbsp)
            << QStringLiteral("007");
        // Dot-grouped input does not read as a number, so an error shows and the preview falls
        // back to the fixed line; the comma is still swapped on sending, giving 1.234.56, because
        // the rewrite ignores validity.
        QTest::newRow("grouping is no number")
            << QStringLiteral("1.234,56") << QStringLiteral("Bitte Zahl eingeben")
            << QStringLiteral("Bruttofrei, nur Netto") << QStringLiteral("1.234.56");
        // Empty input shows no error while typing, only the fallback line; asking for an amount is
        // left to the save check.
        QTest::newRow("empty") << QString() << QString() << QStringLiteral("Bruttofrei, nur Netto")
                               << QString();
        // A lone separator counts as typed but unreadable, and it is still rewritten to a point.
        QTest::newRow("only a separator") << QStringLiteral(",") << QStringLiteral("Bitte Zahl eingeben")
                                          << QStringLiteral("Bruttofrei, nur Netto") << QStringLiteral(".");
    }
    void amountWhileTypingAndAsSent() {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(QString, line);
        QFETCH(QString, sent);
        // The preview line is built from the feedback rather than the raw text, so each row checks
        // both from one parse.
        const AmountFeedback feedback = amountFeedback(typed);
        // value_or(QString()) turns no error into an empty string, so rows write QString() for no
        // error.
        QCOMPARE(feedback.error.value_or(QString()), error);
        QCOMPARE(amountPreviewLine(feedback), line);
        QCOMPARE(normalisedAmountText(typed), sent);
    }

    void amountFieldTakesDigitsAndSeparatorsOnly() {
        QVERIFY(acceptsAmountInput(u"0123456789,."));
        QVERIFY(acceptsAmountInput(u""));
        // Each text holds one character outside digits and separators, so one foreign character
        // must reject the whole text.
        for (const char16_t *text : {u"-5", u"1e3", u"12 ", u"€", u"+1"})
            QVERIFY2(!acceptsAmountInput(text), qPrintable(QString::fromUtf16(text)));
        // Normalising trims surrounding blanks and tabs before swapping the comma, so " 12,5\t" is
        // sent as 12.5 even though the field would not let those blanks in.
        QCOMPARE(normalisedAmountText(QStringLiteral(" 12,5\t")), QStringLiteral("12.5"));
    }

    // Only the first bytes are tested: exactly %PDF- in upper case at offset zero; an empty
    // selection gets its own message.
    void onlyAPdfWithContentIsSent_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QString empty = QStringLiteral("Die gewählte Datei ist leer.");
        const QString other = QStringLiteral("Die gewählte Datei ist keine PDF-Datei.");
        QTest::newRow("empty") << QByteArray() << empty;
        QTest::newRow("a program renamed") << QByteArrayLiteral("MZ\x90\x00\x03") << other;
        QTest::newRow("the mark without its dash") << QByteArrayLiteral("%PDF") << other;
        QTest::newRow("the mark not at the start") << QByteArrayLiteral(" %PDF-1.7") << other;
        QTest::newRow("lower case") << QByteArrayLiteral("%pdf-1.7") << other;
        // The five-byte mark alone passes, so nothing after it is inspected.
        QTest::newRow("the mark alone") << QByteArrayLiteral("%PDF-") << QString();
        QTest::newRow("a PDF") << QByteArrayLiteral("%PDF-1.4\n%%EOF\n") << QString();
    }
    void onlyAPdfWithContentIsSent() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        // No refusal maps to an empty string, matching the QString() of the accepted rows.
        QCOMPARE(payslipPdfRefusal(bytes).value_or(QString()), refusal);
    }

    // The suffix is the part after the last dot, lower-cased; when that part is empty it falls
    // back to pdf.
    void suffixOfTheChosenFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("upper case") << QStringLiteral("Abrechnung.PDF") << QStringLiteral("pdf");
        QTest::newRow("several dots") << QStringLiteral("scan.final.pdf") << QStringLiteral("pdf");
        // A name without a dot yields the whole name, lower-cased, not the fallback.
        QTest::newRow("no dot: the whole name") << QStringLiteral("Scan") << QStringLiteral("scan");
        QTest::newRow("trailing dot") << QStringLiteral("abrechnung.") << QStringLiteral("pdf");
        QTest::newRow("empty") << QString() << QStringLiteral("pdf");
    }
    void suffixOfTheChosenFile() {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QCOMPARE(payslipUploadSuffix(name), suffix);
    }

    // Each save checks in order and stops at the first failure: earlier
    // inputs lose their errors, later ones keep what they showed.
    void validationOrder_data() {
        // Inputs are the optional account id, the amount text and the optional file path, then the
        // expected pass flag and each field's expected error.
        QTest::addColumn<std::optional<QString>>("account");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<std::optional<QString>>("pdf");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("employeeError");
        QTest::addColumn<QString>("amountError");
        QTest::addColumn<QString>("pdfError");
        const std::optional<QString> none;
        const std::optional<QString> id(QStringLiteral("a1"));
        const std::optional<QString> file(QStringLiteral("/tmp/a.pdf"));
        // Equals the errors the validation starts from, so a row expecting it shows that the field
        // was not reached and kept its earlier error.
        const QString kept = QStringLiteral("(alt)");
        // With nothing filled, only the employee is checked; amount and PDF keep (alt) although
        // they are empty too.
        QTest::newRow("nothing: only the employee")
            << none << QString() << none << false << QStringLiteral("Bitte wählen") << kept << kept;
        // An empty id is treated like no id, so a valid amount and file are never reached.
        QTest::newRow("empty id counts as none")
            << std::optional<QString>(QString()) << QStringLiteral("5") << file << false
            << QStringLiteral("Bitte wählen") << kept << kept;
        // An amount of blanks counts as missing and gets the enter-an-amount message, not the
        // invalid-amount one.
        QTest::newRow("employee chosen: the amount next")
            << id << QStringLiteral("  ") << none << false << QString()
            << QStringLiteral("Bitte Betrag eingeben") << kept;
        // An amount that does not read stops the check before the file, although a file is given.
        QTest::newRow("amount that does not read")
            << id << QStringLiteral("1.234,56") << file << false << QString()
            << QStringLiteral("Bitte gültigen Betrag eingeben") << kept;
        // Fields that passed have their errors cleared, so employee and amount compare empty.
        QTest::newRow("no file") << id << QStringLiteral("2650,50") << none << false << QString() << QString()
                                 << QStringLiteral("Bitte PDF auswählen");
        // An empty path counts as no file.
        QTest::newRow("a file without a path")
            << id << QStringLiteral("1") << std::optional<QString>(QString()) << false << QString()
            << QString() << QStringLiteral("Bitte PDF auswählen");
        // 007 reads as a valid amount, so every field passes and every error is cleared.
        QTest::newRow("all fine") << id << QStringLiteral("007") << file << true << QString() << QString()
                                  << QString();
    }
    void validationOrder() {
        QFETCH(std::optional<QString>, account);
        QFETCH(QString, amount);
        QFETCH(std::optional<QString>, pdf);
        QFETCH(bool, passed);
        QFETCH(QString, employeeError);
        QFETCH(QString, amountError);
        QFETCH(QString, pdfError);
        const QString old = QStringLiteral("(alt)");
        // Every field starts with the same error, so any field the validation does not reach is
        // recognisable by keeping it.
        const UploadFieldErrors shown{old, old, old};
        const UploadValidation v = validateUpload({account, amount, pdf}, shown);
        QCOMPARE(v.passed, passed);
        QCOMPARE(v.errors.employee.value_or(QString()), employeeError);
        QCOMPARE(v.errors.amount.value_or(QString()), amountError);
        QCOMPARE(v.errors.pdf.value_or(QString()), pdfError);
    }
};

QTEST_GUILESS_MAIN(TestPayslipUploadRules)
#include "tst_payslip_upload_rules.moc"
