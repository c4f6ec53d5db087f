#pragma once

#include "app/admin/payslips/payslip_services.h"
#include "app/admin/payslips/payslip_upload_rules.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::app::admin {

// "Lohnabrechnung hochladen": the employee, the net amount, the date and
// the PDF of a new payslip. Saving creates the record, asks for the upload
// address and sends the PDF there, and closes with true. A failed step keeps
// every value; once the record exists its id is kept, the record's values
// are locked, and another try only repeats the steps still missing, so a
// retry never leaves a second record without its file.
class PayslipUploadDialog : public QWidget {
    Q_OBJECT
public:
    // `narrow`: the layout below 600 px of window width (title row with a
    // close icon, scrolling inputs, two equal buttons).
    PayslipUploadDialog(PayslipServices services, QList<Account> accounts, bool narrow,
                        QWidget *parent = nullptr);

    // Opens the dialog over the navigator of `context`; true after an upload.
    static QCoro::Task<bool> open(QWidget *context, PayslipServices services, QList<Account> accounts);

    void onPayslipAmountChanged(const QString &text);
    QCoro::Task<> pickPayslipDate();
    QCoro::Task<> choosePayslipPdf();
    QCoro::Task<> submitPayslipUpload();

    bool isBusy() const { return m_busy; }
    bool isNarrow() const { return m_narrow; }
    std::optional<QString> selectedAccountId() const;
    QDateTime payslipDate() const { return m_date; }
    const std::optional<PickedFile> &chosenPdf() const { return m_pdf; }
    // The record created by an earlier try, whose file is still missing.
    const std::optional<QString> &createdId() const { return m_createdId; }
    const UploadFieldErrors &errors() const { return m_errors; }

    QComboBox *employeeField() const { return m_employee; }
    QLineEdit *amountField() const { return m_amount; }
    QLabel *amountLine() const { return m_amountLine; }
    QLineEdit *dateField() const { return m_dateBox; }
    QLineEdit *pdfField() const { return m_pdfBox; }
    QPushButton *dateButton() const { return m_pickDate; }
    QPushButton *pdfButton() const { return m_pickPdf; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *lockNote() const { return m_lockNote; }

private:
    QWidget *buildInputs();
    QCoro::Task<> pickPayslipPdf();
    void render();
    void close(bool uploaded);

    PayslipServices m_services;
    QList<Account> m_accounts;
    bool m_narrow = false;
    bool m_busy = false;
    QDateTime m_date;
    std::optional<PickedFile> m_pdf;
    std::optional<QString> m_createdId;
    AmountFeedback m_feedback;
    UploadFieldErrors m_errors;

    QComboBox *m_employee = nullptr;
    QLabel *m_employeeError = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_amountLine = nullptr;
    QLabel *m_amountError = nullptr;
    QLineEdit *m_dateBox = nullptr;
    QPushButton *m_pickDate = nullptr;
    QLineEdit *m_pdfBox = nullptr;
    QLabel *m_pdfError = nullptr;
    QPushButton *m_pickPdf = nullptr;
    QLabel *m_lockNote = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace quorvel::app::admin
