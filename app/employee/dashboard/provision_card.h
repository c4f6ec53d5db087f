#pragma once

#include "toolkit/widgets/surface.h"

#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel::toolkit {
class IconButton;
class IconLabel;
} // namespace quorvel::toolkit

namespace quorvel::app {

struct DashboardData;

// The amount area of the provision card (full width, 44 px): empty while the
// stored visibility is unknown, else the amount and the two placeholder bars
// on top of each other, cross-fading over 300 ms when the visibility changes.
class ProvisionAmount : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 300;

    explicit ProvisionAmount(QWidget *parent = nullptr);

    void setAmount(const QString &text);
    // Fades when the visibility changes after it was first known.
    void setVisibility(bool pending, bool visible);
    QString amountText() const { return m_text; }
    bool isPending() const { return m_pending; }
    // Opacity of the amount; the placeholder has the rest.
    qreal amountOpacity() const { return m_opacity; }
    void finishAnimation();

    QSize sizeHint() const override { return QSize(240, 44); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAccessibleName();

    QString m_text;
    bool m_pending = true;
    bool m_visible = true;
    qreal m_opacity = 1.0;
    QVariantAnimation m_fade;
};

// The provision of the month on a card in the primary colour: title with the
// month and the eye button, the amount area and the trend line.
class ProvisionCard : public toolkit::Surface {
    Q_OBJECT
public:
    explicit ProvisionCard(std::function<void()> onToggle, QWidget *parent = nullptr);

    void render(const DashboardData &data);
    void finishAnimations() { m_amount->finishAnimation(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    toolkit::IconButton *m_eye = nullptr;
    ProvisionAmount *m_amount = nullptr;
    QWidget *m_trend = nullptr;
    toolkit::IconLabel *m_trendArrow = nullptr;
    QLabel *m_trendText = nullptr;
};

} // namespace quorvel::app
