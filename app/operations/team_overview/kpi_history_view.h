#pragma once

#include "app/operations/team_overview/overview_figures.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace quorvel::toolkit {
class IconButton;
}

namespace quorvel::app::overview {

class KpiSparkline;

// A KPI's last 7 and 30 days: the sums side by side, then both series. The
// close button closes the dialog or sheet it stands in.
class KpiHistoryView : public QWidget {
    Q_OBJECT
public:
    KpiHistoryView(Kpi kpi, const QString &title, const QList<int> &last7, const QList<int> &last30,
                   QWidget *parent = nullptr);

    QLabel *sum7() const { return m_sum7; }
    QLabel *sum30() const { return m_sum30; }
    KpiSparkline *sparkline7() const { return m_spark7; }
    KpiSparkline *sparkline30() const { return m_spark30; }
    toolkit::IconButton *closeButton() const { return m_close; }

private:
    QLabel *m_sum7 = nullptr;
    QLabel *m_sum30 = nullptr;
    KpiSparkline *m_spark7 = nullptr;
    KpiSparkline *m_spark30 = nullptr;
    toolkit::IconButton *m_close = nullptr;
};

} // namespace quorvel::app::overview
