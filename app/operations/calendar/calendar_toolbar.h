#pragma once

#include <QColor>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace quorvel::toolkit {
class BreakpointWatcher;
}

namespace quorvel::app {

// A rounded chip of the calendar's toolbar: a quick jump (small icon in the
// primary colour, semi-bold label) or a type filter (a dot in the type's
// colour; selected, its background takes that colour at 18 % and the label
// the colour itself). A standard button for the keyboard and screen readers.
class CalendarChip : public QPushButton {
    Q_OBJECT
public:
    static CalendarChip *quickJump(const QString &label, char32_t glyph, QWidget *parent = nullptr);
    static CalendarChip *typeFilter(const QString &type, qreal dotDiameter, QWidget *parent = nullptr);

    QString type() const { return m_type; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit CalendarChip(const QString &label, QWidget *parent);
    char32_t m_glyph = 0;
    QString m_type;
    QColor m_dot;
    qreal m_dotDiameter = 0;
};

// What the toolbar shows besides its fixed controls.
struct CalendarToolbarState {
    QStringList typeFilter;
    bool errorShown = false;
    bool filtersActive = false;
    bool overrideOffered = false; // the signed-in account may manage BAE
};

// Quick jumps, search and type chips in two forms by the toolbar's own
// width: below 600 px captions with scrolling rows of chips (with the BAE
// override entry and the reset button); from 600 px wrapping rows of
// buttons and chips with the search field below. The search field is one
// widget moved between the forms, so its text and focus survive the switch.
class CalendarToolbar : public QWidget {
    Q_OBJECT
public:
    explicit CalendarToolbar(QWidget *parent = nullptr);

    void render(const CalendarToolbarState &state);
    bool isWide() const;
    QLineEdit *searchField() const { return m_search; }

Q_SIGNALS:
    void todayRequested();
    void nextWeekRequested();
    void nextVacationRequested();
    void overrideRequested();
    void typeToggled(const QString &type);
    void retryRequested();
    void resetRequested();

private:
    QWidget *buildNarrow();
    QWidget *buildWide();
    void placeSearch();

    toolkit::BreakpointWatcher *m_width = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_narrow = nullptr;
    QWidget *m_wide = nullptr;
    QWidget *m_narrowSearchSlot = nullptr;
    QWidget *m_wideSearchSlot = nullptr;
    QList<CalendarChip *> m_typeChips;
    CalendarChip *m_overrideChip = nullptr;
    QPushButton *m_narrowRetry = nullptr;
    QPushButton *m_wideRetry = nullptr;
    QPushButton *m_reset = nullptr;
    CalendarToolbarState m_state;
};

} // namespace quorvel::app
