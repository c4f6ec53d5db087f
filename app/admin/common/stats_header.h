#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace quorvel::app::admin {

// One summary card: its glyph, label, value and accent colour, a darker
// shade for the light theme and a lighter one for the dark theme.
struct StatsCardSpec {
    char32_t glyph = 0;
    QString label;
    QString value;
    QColor lightThemeAccent;
    QColor darkThemeAccent;
    // The value's font shrinks until it fits the card instead of being cut.
    bool valueShrinksToFit = false;
};

// A summary card: a 40 px box tinted with the accent at 16 % holding the
// glyph, beside it the label (semi-bold, muted, one line) above the value
// (bold). Painted flat with a border on the surface colour.
class StatsCard : public QWidget {
    Q_OBJECT
public:
    explicit StatsCard(QWidget *parent = nullptr);

    void setSpec(const StatsCardSpec &spec);
    const StatsCardSpec &spec() const { return m_spec; }
    QColor accent() const;
    // The painted tile, inside the margins its shadow takes.
    QRect tileGeometry() const { return geometry().marginsRemoved(contentsMargins()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideLabel();
    void fitValue();

    StatsCardSpec m_spec;
    QLabel *m_label = nullptr;
    QLabel *m_value = nullptr;
};

// The summary cards of a list page, laid out by the header's own width:
// `wideColumns` columns from 920 px, two from 320 px, one below, 12 px apart
// both ways; each card's tile is as wide as the columns allow (its shadow
// lies beyond the tile).
class StatsHeader : public QWidget {
    Q_OBJECT
public:
    explicit StatsHeader(int wideColumns = 4, QWidget *parent = nullptr);

    // Replaces the cards' contents; the number of cards stays once set.
    void setCards(const QList<StatsCardSpec> &cards);
    QList<StatsCard *> cards() const { return m_cards; }
    int columns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    int cardHeight() const;

    int m_wideColumns;
    QList<StatsCard *> m_cards;
};

} // namespace quorvel::app::admin
