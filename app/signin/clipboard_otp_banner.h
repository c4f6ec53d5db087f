#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel::toolkit {
class Surface;
}

namespace quorvel::app {

// Offers a code found on the clipboard: a tap anywhere on the tile or
// "Einfügen" pastes it, the close button or a sideways swipe dismisses it.
class ClipboardOtpBanner : public QWidget {
    Q_OBJECT
public:
    ClipboardOtpBanner(const QString &code, std::function<void()> onPaste, std::function<void()> onDismiss,
                       QWidget *parent = nullptr);

    void setCode(const QString &code);
    QString code() const { return m_code; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTile();

    QString m_code;
    std::function<void()> m_onPaste;
    std::function<void()> m_onDismiss;
    toolkit::Surface *m_tile = nullptr;
    QLabel *m_hint = nullptr;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    int m_offset = 0;
};

} // namespace quorvel::app
