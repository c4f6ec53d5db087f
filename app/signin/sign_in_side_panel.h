#pragma once

#include "toolkit/theme/icons.h"
#include "toolkit/theme/text_style.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quorvel::app {

// The construction that the side panels of the sign-in pages share: a
// diagonal gradient by the theme's brightness, the content inset 40 by 32 in
// a column centred vertically and aligned to the start, in a vertical
// scroll view of its own while the panel is less than 520 high.
class SignInSidePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScrollBelowHeight = 520;

    explicit SignInSidePanel(QWidget *parent = nullptr);

    // The panel's text colour in the current theme: white in the dark theme,
    // the on-primary-container colour in the light one.
    static QColor textColor();

    // Whether the content lies in the panel's own scroll view.
    bool isScrolling() const { return m_scroll != nullptr; }

    // Rounds the panel's left corners: it fills the left half of the
    // sign-in card up to the card's rounded edge.
    void setLeftCornerRadius(qreal radius);

protected:
    QVBoxLayout *column() const { return m_column; }
    // The panel's texts in its text colour (at `opacity`).
    QLabel *addText(const QString &text, toolkit::TextRole role, qreal opacity = 1.0, int weight = 0);
    void addInfoRow(char32_t glyph, const QString &text);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeContent();

    QWidget *m_inner = nullptr;
    QVBoxLayout *m_column = nullptr;
    QScrollArea *m_scroll = nullptr;
    qreal m_leftRadius = 0;
};

// One row of a side panel: an icon of size 22, a gap of 12, the text in the
// medium body style, both in the panel's text colour.
class SignInInfoRow : public QWidget {
    Q_OBJECT
public:
    SignInInfoRow(char32_t glyph, const QString &text, toolkit::ThemeColor color, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }

private:
    QLabel *m_label = nullptr;
};

} // namespace quorvel::app
