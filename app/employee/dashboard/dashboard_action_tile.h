#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

#include <functional>
#include <optional>

namespace quorvel::app {

// A navigation tile of the dashboard: icon, title and subtitle on a diagonal
// gradient of its colour (the primary colour when none is given). Pressing
// scales it to 0.96 over 100 ms, releasing or cancelling scales it back; a
// completed tap (or Space/Enter) calls onTap.
class DashboardActionTile : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kPressMs = 100;
    static constexpr qreal kPressedScale = 0.96;

    DashboardActionTile(const QString &title, const QString &subtitle, char32_t glyph,
                        std::function<void()> onTap, std::optional<QColor> color = std::nullopt,
                        QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QColor tileColor() const;
    qreal scale() const { return m_scale; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void animateTo(qreal scale);

    QString m_title;
    QString m_subtitle;
    char32_t m_glyph;
    std::function<void()> m_onTap;
    std::optional<QColor> m_color;
    qreal m_scale = 1.0;
    QVariantAnimation m_press;
};

} // namespace quorvel::app
