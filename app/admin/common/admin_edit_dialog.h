#pragma once

#include "app/admin/common/admin_edit_rules.h"
#include "toolkit/widgets/surface.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel::toolkit {
class IconButton;
class Spinner;
} // namespace quorvel::toolkit

namespace quorvel::app::admin {

// What a failed save shows after "Fehler: ": the error's text, and a German
// line in place of an argument the client refused to send.
QString saveFailureText(const std::exception &error);

// "Techniker:" in grey in a 100 px box, then the name in medium weight.
QWidget *technicianLine(const QString &name, QWidget *parent = nullptr);

// The tappable box of an edit dialog's period: a calendar icon, the period
// text and an edit icon, inside a thin rounded border. A button for the
// keyboard and screen readers (Space and Enter press it).
class PeriodBox : public QAbstractButton {
    Q_OBJECT
public:
    explicit PeriodBox(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The frame of the administration's edit dialogs: the title with a close
// icon, a divider, the technician line, "Zeitraum:" with the period box
// (which opens the range picker), the dialog's own drop-downs and the row
// "Abbrechen" / "Speichern", replaced by a spinner while a save runs. A
// dialog derives from it, adds its fields and says what a save sends.
// Closes with true after a successful save, with nothing otherwise.
class AdminEditDialog : public toolkit::Surface {
    Q_OBJECT
public:
    AdminEditDialog(const QString &title, const QString &technicianName, const QDateTime &start,
                    const QDateTime &end, QWidget *parent = nullptr);

    // Opens `dialog` over the navigator of `context` (a tap outside closes
    // it); true after a save.
    static QCoro::Task<bool> open(QWidget *context, AdminEditDialog *dialog);

    // The period that a save sends.
    QDateTime periodStart() const { return m_start; }
    QDateTime periodEnd() const { return m_end; }
    bool isBusy() const { return m_busy; }

    // The range picker over editPeriodWindow(now); a confirmed range replaces
    // the period with 00:00 of its first and last day, a cancel keeps it.
    QCoro::Task<> pickPeriod();
    // Sends what send() gives; closes with true when it succeeds, else shows
    // "Fehler: " and the error for 4 s and stays open with its values.
    QCoro::Task<> save();

    QLabel *titleLabel() const { return m_title; }
    toolkit::IconButton *closeButton() const { return m_close; }
    PeriodBox *periodBox() const { return m_periodBox; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    toolkit::Spinner *busyIndicator() const { return m_spinner; }

protected:
    // Adds "<label>" in bold, 8 px, and a drop-down over the options showing
    // `selected`'s label, 16 px below what stands before it. The chosen value
    // is choiceOf(box).
    QComboBox *addChoiceField(const QString &label, const QString &objectName,
                              const QList<ChoiceOption> &options, const QString &selected);
    static QString choiceOf(const QComboBox *box);
    // The request of a save, started with the values as they are now. It
    // must not reach back into the dialog, which may close meanwhile.
    virtual QCoro::Task<> send() = 0;

private:
    void render();
    void close(bool saved);

    QDateTime m_start;
    QDateTime m_end;
    bool m_busy = false;

    QWidget *m_fieldsHost = nullptr;
    QVBoxLayout *m_fields = nullptr;
    QLabel *m_title = nullptr;
    toolkit::IconButton *m_close = nullptr;
    PeriodBox *m_periodBox = nullptr;
    QWidget *m_buttonRow = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    toolkit::Spinner *m_spinner = nullptr;
};

} // namespace quorvel::app::admin
