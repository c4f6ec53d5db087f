#pragma once

#include "app/operations/team_overview/overview_figures.h"

#include <QColor>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QLabel;
class QPainter;
class QTimer;
class QVBoxLayout;

namespace quorvel::app::overview {

// The fixed colours of the page.
QColor kpiColor(Kpi kpi);
QColor timelineColor(TimelineKind kind);
QColor risingColor();  // #69F0AE: rising or equal
QColor fallingColor(); // #FF5252

// Registers the accessible interfaces of the painted parts below: each reads
// its accessible name and, as its value, what it shows in words.
void installOverviewAccessibility();

// A card of the page: 16 px inside, corners of 16 px, the bold title above
// the content.
class SectionCard : public QWidget {
    Q_OBJECT
public:
    explicit SectionCard(const QString &title, QWidget *parent = nullptr);
    QVBoxLayout *contentLayout() const { return m_content; }
    QLabel *titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QVBoxLayout *m_content = nullptr;
};

// Bars of a series standing on the bottom edge of `rect`, 2 px apart on each
// side, up to 18 px high (at least 2), in `color` at 50 %.
void paintSparkline(QPainter &painter, const QRectF &rect, const QList<int> &series, const QColor &color);
qreal sparkBarHeight(int value, int maxValue);

class KpiSparkline : public QWidget {
    Q_OBJECT
public:
    explicit KpiSparkline(QWidget *parent = nullptr);
    void setSeries(const QList<int> &series, const QColor &color, int height = 22);
    const QList<int> &series() const { return m_series; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_series;
    QColor m_color;
};

// One KPI: a card read as a button. A tap (click, Space, Enter) emits
// tapped(); a long press or the context menu (right button, menu key)
// emits historyRequested().
class KpiCard : public QPushButton {
    Q_OBJECT
public:
    explicit KpiCard(Kpi kpi, QWidget *parent = nullptr);

    Kpi kpi() const { return m_kpi; }
    void setFigure(const KpiFigure &figure);
    const KpiFigure &figure() const { return m_figure; }
    // Narrow windows (below 900 px) use the smaller sizes.
    void setCompact(bool compact);

Q_SIGNALS:
    void tapped(int page);
    void historyRequested(quorvel::app::overview::Kpi kpi);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    Kpi m_kpi;
    KpiFigure m_figure;
    bool m_compact = false;
    bool m_longPressed = false;
    QTimer *m_longPress = nullptr;
};

// The four KPI cards in kpiColumns(width) columns of kpiCellRatio(width).
class KpiGrid : public QWidget {
    Q_OBJECT
public:
    explicit KpiGrid(QWidget *parent = nullptr);
    const QList<KpiCard *> &cards() const { return m_cards; }
    int columns() const { return kpiColumns(contentsRect().width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<KpiCard *> m_cards;
};

// One 16 px square per day with 6 px gaps, wrapping; a tooltip per square.
class ActivityHeatmap : public QWidget {
    Q_OBJECT
public:
    explicit ActivityHeatmap(QWidget *parent = nullptr);
    void setDays(const QList<HeatDay> &days, int maxCount);
    const QList<HeatDay> &days() const { return m_days; }
    // The square of a day, or an empty rect.
    QRect squareRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int perRow(int width) const;

    QList<HeatDay> m_days;
    int m_max = 0;
};

// Today's timeline: at most kTimelineLimit rows of a dot, the bold title and
// the muted subtitle, or the empty text.
class TimelineList : public QWidget {
    Q_OBJECT
public:
    explicit TimelineList(QWidget *parent = nullptr);
    void setItems(const QList<TimelineItem> &items);
    const QList<TimelineItem> &items() const { return m_items; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<TimelineItem> m_items;
};

// A ranking: at most kRankingLimit rows of the label, the arrow against the
// previous window and "count · share%", or the empty text.
class RankingList : public QWidget {
    Q_OBJECT
public:
    explicit RankingList(QWidget *parent = nullptr);
    void setRanking(const Ranking &ranking, const QString &emptyText);
    const Ranking &ranking() const { return m_ranking; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ranking m_ranking;
    QString m_emptyText;
};

// Today's counter as a tinted pill: dot, label, ": " and the number.
class CounterPill : public QWidget {
    Q_OBJECT
public:
    CounterPill(const QString &label, const QColor &color, QWidget *parent = nullptr);
    void setValue(int value);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_color;
    int m_value = 0;
};

} // namespace quorvel::app::overview
