#pragma once

#include "app/employee/dashboard/dashboard_model.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <optional>

namespace quorvel::app {

class FadingPicture;

// The colours of a podium rank: the block's gradient and the accent.
struct PodiumStyle {
    QColor gradientTop;
    QColor gradientBottom;
    QColor accent;
};
PodiumStyle podiumStyleForRank(int rank, const QColor &primary);

// The top three of the ranking side by side: second, first, third, with
// blocks of 110, 150 and 90 px. Shows nothing with fewer than three entries.
// Painted in one piece; screen readers get the places as its description.
class RankingPodium : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntranceMs = 600;
    static constexpr qreal kEntranceLift = 30;

    explicit RankingPodium(QWidget *parent = nullptr);

    void setRanking(const QList<RankingEntry> &ranking);
    const std::optional<std::array<PodiumPlace, 3>> &places() const { return m_places; }
    // Plays the entrance (slide up 30 px while fading in) once.
    void playEntrance();
    qreal entranceOffset() const { return m_offset; }
    void finishAnimation();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(240, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintColumn(QPainter &p, const QRectF &column, const PodiumPlace &place);

    std::optional<std::array<PodiumPlace, 3>> m_places;
    bool m_entered = false;
    qreal m_offset = 0;
    QVariantAnimation m_entrance;
};

// The ranking section in its three forms, switched with a cross-fade of 500 ms:
// a progress indicator until the ranking is loaded, the card "Noch nicht
// genug Daten" with fewer than three entries, else the podium.
class RankingSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCrossFadeMs = 500;
    enum class Form { Loading, NotEnough, Podium };

    explicit RankingSection(QWidget *parent = nullptr);

    void render(bool rankingLoaded, const QList<RankingEntry> &ranking);
    Form form() const { return m_form; }
    RankingPodium *podium() const { return m_podium; }
    void finishAnimations();

private:
    QWidget *build(Form form);

    Form m_form = Form::Loading;
    bool m_rendered = false;
    QWidget *m_current = nullptr;
    // The picture of the form that fades out, over the new one.
    FadingPicture *m_leaving = nullptr;
    RankingPodium *m_podium = nullptr;
    QVariantAnimation m_fade;
};

} // namespace quorvel::app
