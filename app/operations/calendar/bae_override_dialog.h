#pragma once

#include "app/core/model/account.h"
#include "app/operations/calendar/bae_override_rules.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvel::app {

// What the dialog collected when it closed with "Speichern"; nothing is
// checked yet (the page tests the value afterwards).
struct BaeOverrideValues {
    Account technician;
    QString baeText;
    QString reasonText;
    OverridePeriod period;
};

// "BAE Override anlegen": technician, BAE (at most three digits), reason and
// the period on two date buttons. Closes with the values ("Speichern"), or
// with nothing ("Abbrechen", a click outside, Escape).
class BaeOverrideDialog : public QWidget {
    Q_OBJECT
public:
    BaeOverrideDialog(QList<Account> technicians, QDate day, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<BaeOverrideValues>> open(QWidget *context, QList<Account> technicians,
                                                              QDate day);

    BaeOverrideValues values() const;
    QCoro::Task<> pickOverrideFrom();
    QCoro::Task<> pickOverrideTo();

    QComboBox *technicianField() const { return m_technician; }
    QLineEdit *baeField() const { return m_bae; }
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *fromButton() const { return m_from; }
    QPushButton *toButton() const { return m_to; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void render();
    void close(bool save);

    QList<Account> m_technicians;
    OverridePeriod m_period;
    QComboBox *m_technician = nullptr;
    QLineEdit *m_bae = nullptr;
    QLineEdit *m_reason = nullptr;
    QPushButton *m_from = nullptr;
    QPushButton *m_to = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace quorvel::app

Q_DECLARE_METATYPE(quorvel::app::BaeOverrideValues)
