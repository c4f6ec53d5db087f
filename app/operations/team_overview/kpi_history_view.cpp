/*
 * Builds the KPI history panel: a header with a tinted KPI icon, the title and a close button,
 * then a caption, two tiles with the totals of the 7- and 30-day series, and a labelled sparkline
 * for each series. The totals are summed once in the constructor from the lists passed in. The
 * getters hand the number labels and sparklines to other code. The close button looks up its
 * enclosing ModalOverlay only when clicked, so the view can be built before it is placed in one.
 */
#include "app/operations/team_overview/kpi_history_view.h"

#include "app/operations/team_overview/overview_widgets.h"
#include "app/ui/themed_text.h"
#include "toolkit/navigation/overlay.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <numeric>

namespace quorvel::app::overview {

namespace glyphs = toolkit::glyphs;

namespace {

// Accumulates with an int start value, so the result is an int, and an empty series gives 0.
int sum(const QList<int> &series) {
    return std::accumulate(series.cbegin(), series.cend(), 0);
}

// A tinted tile with a caption over a number.
class SumTile : public QWidget {
public:
    // valueLabel is an out-parameter: the number label created here is stored through it, which is
    // how the view gets m_sum7 and m_sum30 without a lookup. The caption uses the hint colour, the
    // number the tile's own colour.
    SumTile(const QString &caption, int value, toolkit::ThemeColor color, QLabel *&valueLabel)
        : m_color(color) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 12, 14, 12);
        layout->setSpacing(4);
        layout->addWidget(makeStyledLabel(caption, 12, QFont::DemiBold, hintColor(), this));
        valueLabel = makeStyledLabel(QString::number(value), 24, QFont::Black, color, this);
        layout->addWidget(valueLabel);
        setAccessibleName(caption);
    }

protected:
    // Paints only the background: a rounded rectangle in the tile colour at 10% opacity. The
    // colour is resolved against the current theme on each paint, so a theme change shows on the
    // next repaint. The labels paint themselves on top.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(toolkit::withOpacity(m_color(toolkit::currentTheme()), 0.10));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }

private:
    // Kept as a callable from theme data to a colour rather than as a QColor, so paintEvent can
    // resolve it against whichever theme is current.
    toolkit::ThemeColor m_color;
};

// The lambda captures nothing and reads the secondary colour from whatever theme it is given; it
// colours the 30-day tile.
toolkit::ThemeColor secondary() {
    return [](const toolkit::ThemeData &t) {
        return t.colors.secondary;
    };
}

} // namespace

KpiHistoryView::KpiHistoryView(Kpi kpi, const QString &title, const QList<int> &last7,
                               const QList<int> &last30, QWidget *parent)
    : QWidget(parent) {
    installOverviewAccessibility();
    setObjectName(QStringLiteral("kpiHistoryView"));
    setAccessibleName(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 16, 20);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *icon = new QLabel(this);
    // The KPI colour is taken once here. It tints the glyph and, through its RGB components with
    // alpha 46 out of 255, the icon's rounded background.
    const QColor c = kpiColor(kpi);
    icon->setPixmap(toolkit::glyphPixmap(glyphs::insights, c, 22, devicePixelRatioF()));
    icon->setFixedSize(40, 40);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, 46); border-radius: 10px;")
                            .arg(c.red())
                            .arg(c.green())
                            .arg(c.blue()));
    header->addWidget(icon);
    QLabel *titleLabel = makeStyledLabel(title, 18, QFont::Bold, toolkit::colors::onSurface(), this);
    titleLabel->setObjectName(QStringLiteral("kpiHistoryTitle"));
    header->addWidget(titleLabel, 1);
    m_close = new toolkit::IconButton(glyphs::close, QStringLiteral("Schließen"), this);
    m_close->setObjectName(QStringLiteral("kpiHistoryClose"));
    connect(m_close, &QAbstractButton::clicked, this, [this]() {
        // When the view stands in no overlay, the lookup fails and the click does nothing.
        if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
            overlay->close();
    });
    header->addWidget(m_close);
    column->addLayout(header);
    column->addWidget(makeStyledLabel(QStringLiteral("KPI-Verlauf"), 13, QFont::Normal, hintColor(), this));

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // SumTile fills m_sum7 and m_sum30 while it is being constructed, so both are set before the
    // setObjectName calls below.
    tiles->addWidget(new SumTile(QStringLiteral("7 Tage"), sum(last7), toolkit::colors::primary(), m_sum7),
                     1);
    tiles->addWidget(new SumTile(QStringLiteral("30 Tage"), sum(last30), secondary(), m_sum30), 1);
    m_sum7->setObjectName(QStringLiteral("kpiHistorySum7"));
    m_sum30->setObjectName(QStringLiteral("kpiHistorySum30"));
    column->addLayout(tiles);

    // The sparklines get a fixed QColor from the theme that is current at construction, unlike the
    // tiles, which resolve their colour at paint time.
    const QColor primary = toolkit::currentTheme().colors.primary;
    column->addWidget(makeStyledLabel(QStringLiteral("Letzte 7 Tage"), 13, QFont::DemiBold,
                                      toolkit::colors::onSurface(), this));
    m_spark7 = new KpiSparkline(this);
    m_spark7->setAccessibleName(QStringLiteral("Letzte 7 Tage"));
    m_spark7->setSeries(last7, primary);
    column->addWidget(m_spark7);
    column->addWidget(makeStyledLabel(QStringLiteral("Letzte 30 Tage"), 13, QFont::DemiBold,
                                      toolkit::colors::onSurface(), this));
    m_spark30 = new KpiSparkline(this);
    m_spark30->setAccessibleName(QStringLiteral("Letzte 30 Tage"));
    m_spark30->setSeries(last30, primary);
    column->addWidget(m_spark30);
}

} // namespace quorvel::app::overview
