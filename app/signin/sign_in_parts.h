#pragma once

#include "app/ui/themed_text.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/text_style.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace quorvel::toolkit {
class Spinner;
}

namespace quorvel::app {

class ServerUrlTapTitle;

// Gives `widget` the font of `role` (with `weight` when set) and `color`
// (else the role's colour), following theme switches.
void applySignInText(QWidget *widget, toolkit::TextRole role, toolkit::ThemeColor color = {}, int weight = 0);

// A small label chip: the text in the small body style, weight 600, in the
// primary colour on a pill of the primary colour at 8 % with a thin border
// of the primary colour at 20 %.
class LoginFeatureChip : public QLabel {
    Q_OBJECT
public:
    explicit LoginFeatureChip(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable QString m_hintText;
    mutable QFont m_hintFont;
    mutable QSize m_textSize;
};

// The chips of a page in a wrapping row, 12 apart in both directions.
QWidget *makeFeatureChipRow(const QStringList &texts, QWidget *parent = nullptr);

// A round badge in a light tint of the primary colour with an icon in the
// primary colour.
class SignInBadge : public QWidget {
    Q_OBJECT
public:
    SignInBadge(char32_t glyph, int diameter, int iconSize, qreal tint, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_tint;
};

// The header row of a sign-in page: a round badge in a light primary tint
// with an icon in the primary colour, the title as a ServerUrlTapTitle in the
// small headline style and the subtitle below it.
class SignInHeader : public QWidget {
    Q_OBJECT
public:
    SignInHeader(char32_t glyph, const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    ServerUrlTapTitle *title() const { return m_title; }
    QLabel *subtitle() const { return m_subtitle; }

private:
    ServerUrlTapTitle *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

// The full-width filled action of a page with its icon. While busy it shows
// the busy text and a small progress indicator (20 x 20, stroke 2) in place
// of the icon, and it is disabled.
class SignInActionButton : public QPushButton {
    Q_OBJECT
public:
    SignInActionButton(const QString &text, char32_t glyph, QWidget *parent = nullptr);

    void setBusy(bool busy, const QString &busyText);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSpinner();

    QString m_text;
    QIcon m_icon;
    bool m_busy = false;
    toolkit::Spinner *m_spinner = nullptr;
};

// The tile "Zurück" at the top-left corner of the e-mail and code steps; a
// tap pops the page.
class SignInBackButton : public QPushButton {
    Q_OBJECT
public:
    explicit SignInBackButton(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void applyTheme();
};

} // namespace quorvel::app
