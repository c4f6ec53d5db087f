#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace quorvel::app::admin {

// One line of a details view: the label in a 110 px column (semi-bold), the
// value filling the rest and wrapping when long, 10 px below the row. A
// status row shows an 8 px dot in its colour and 8 px before the value.
struct DetailRowSpec {
    QString label;
    QString value;
    std::optional<QColor> dot;
    bool selectable = false; // the value can be selected and copied
};

class DetailRow : public QWidget {
    Q_OBJECT
public:
    enum class LabelLook {
        Strong, // semi-bold in the body style (the list pages' details dialogs)
        Muted,  // small, semi-bold, muted (the account details panel)
    };
    explicit DetailRow(const DetailRowSpec &spec, LabelLook look = LabelLook::Strong,
                       QWidget *parent = nullptr);

    QLabel *labelLabel() const { return m_label; }
    QLabel *valueLabel() const { return m_value; }

private:
    QLabel *m_label = nullptr;
    QLabel *m_value = nullptr;
};

// The details dialog of a list page: the title, a 480 px column of detail
// rows and the action "Schließen". Opened as a dialog overlay of the
// navigator that `context` lies in; completes when it closes.
QCoro::Task<> showDetailsDialog(QWidget *context, const QString &title, const QList<DetailRowSpec> &rows);
// The same with `tail` 12 px below the rows (the dialog takes it over); a
// control in it may close the dialog with a result (ModalOverlay::close),
// which the task gives; "Schließen" gives none.
QCoro::Task<QVariant> showDetailsDialog(QWidget *context, const QString &title,
                                        const QList<DetailRowSpec> &rows, QWidget *tail);

} // namespace quorvel::app::admin
