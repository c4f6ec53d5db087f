#pragma once

#include "toolkit/navigation/result.h"

#include <QColor>
#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace quorvel::toolkit {

class Surface;

struct DialogOptions {
    bool barrierDismissible = true; // a tap on the barrier or Escape closes with an empty result
    QColor barrierColor;            // invalid: the theme's
    QColor background;              // invalid: the theme's dialog colour
    bool surface = true;            // false: the content draws its own shape
    QString accessibleName;
    int maxWidth = -1; // -1: the theme's (560); a wider content asks for more
    // A side panel: the content stands at the end edge, as tall as the
    // window, instead of in the centre.
    bool endEdge = false;
    // With endEdge: the panel slides in from one full width beyond the edge
    // over this many milliseconds, and back out when it closes (0: no slide).
    int slideMs = 0;
    QEasingCurve slideIn{QEasingCurve::OutCubic};
    QEasingCurve slideOut{QEasingCurve::InCubic};
};

struct BottomSheetOptions {
    // Height as a share of the available height; empty: the content's height,
    // at most the theme's maximum share (or all of it when scrollControlled).
    std::optional<qreal> heightFactor;
    int maxWidth = -1; // -1: the theme's (640); 0: no limit
    bool scrollControlled = false;
    bool dismissible = true;
    bool showDragHandle = false;
    QColor barrierColor; // invalid: the theme's
    QColor background;   // invalid: the theme's sheet colour
    bool surface = true; // false: the content draws its own shape
    QString accessibleName;
};

class OverlayHost;

// One modal overlay inside the main window: a barrier over everything below
// and a dialog or bottom sheet holding the caller's content. It reports its
// result once, when it closes; Tab stays inside it while it is open.
class ModalOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Dialog, BottomSheet };

    Kind kind() const { return m_kind; }
    QWidget *content() const { return m_content; }
    QWidget *panel() const { return m_panel; }
    bool isDismissible() const { return m_dismissible; }
    // Whether a tap on the barrier or Escape closes it; a dialog that saves
    // turns it off while the request runs. close() still closes it.
    void setDismissible(bool dismissible) { m_dismissible = dismissible; }

    // Closes with `result`; false when it is already closing.
    bool close(const QVariant &result = {});

    // The overlay that `widget` lies in, or null.
    static ModalOverlay *of(const QWidget *widget);

    const PendingResult &pendingResult() const { return m_result; }

Q_SIGNALS:
    void closed(const QVariant &result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class OverlayHost;
    struct Geometry {
        bool sheet = false;
        std::optional<qreal> heightFactor;
        int maxWidth = -1;
        bool scrollControlled = false;
        bool endEdge = false;
        int slideMs = 0;
        QEasingCurve slideIn;
        QEasingCurve slideOut;
    };
    ModalOverlay(OverlayHost *host, Kind kind, QWidget *content, bool surface, const QColor &background,
                 const QColor &barrier, bool dismissible, bool dragHandle, Geometry geometry,
                 const QString &accessibleName);
    void open();
    void finishClose(const QVariant &result);
    void closeNow(); // without the slide: the navigator is being emptied
    void layoutPanel();
    QColor barrierColor() const;

    Kind m_kind;
    QPointer<QWidget> m_content;
    QWidget *m_panel = nullptr;
    QColor m_barrier;
    bool m_dismissible = true;
    Geometry m_geometry;
    bool m_closing = false;
    bool m_finished = false;
    // A press on the barrier that may end as a tap; a double click never does.
    bool m_barrierPress = false;
    qreal m_slideOffset = 0; // 0: in place, 1: one full width beyond the edge
    QVariantAnimation *m_slide = nullptr;
    QPointer<QWidget> m_restoreFocus;
    PendingResult m_result;
};

// The layer of modal overlays above a navigator's pages; newest on top.
class OverlayHost : public QWidget {
    Q_OBJECT
public:
    explicit OverlayHost(QWidget *parent);

    QCoro::Task<QVariant> showDialog(QWidget *content, DialogOptions options = {});
    ModalOverlay *openDialog(QWidget *content, const DialogOptions &options, ResultCallback onResult = {});
    QCoro::Task<QVariant> showBottomSheet(QWidget *content, BottomSheetOptions options = {});
    ModalOverlay *openBottomSheet(QWidget *content, const BottomSheetOptions &options,
                                  ResultCallback onResult = {});

    int count() const { return int(m_entries.size()); }
    ModalOverlay *top() const;
    QList<ModalOverlay *> overlays() const;
    bool closeTop(const QVariant &result = {});
    void closeAll(); // every overlay with an empty result

Q_SIGNALS:
    void overlayOpened(quorvel::toolkit::ModalOverlay *overlay);
    void overlayClosed(quorvel::toolkit::ModalOverlay *overlay);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ModalOverlay;
    ModalOverlay *add(ModalOverlay *overlay, ResultCallback onResult);
    void remove(ModalOverlay *overlay);
    QList<QPointer<ModalOverlay>> m_entries;
};

} // namespace quorvel::toolkit
