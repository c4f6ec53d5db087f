#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace quorvel::toolkit {
class BreakpointWatcher;
class Chip;
class FlowLayout;
} // namespace quorvel::toolkit

namespace quorvel::app::admin {

// The filter panel of a list page: the search field (hint, search icon, no
// clear button) and, when there are years, a scrolling row of year chips.
// By its own width: from 600 px one line of the search field and the 260 px
// chip row 12 px after it; below, the row 12 px under the search field at
// full width. A page may add chips of its own below (8 px lower): they wrap
// from 600 px and form one scrolling row below, unless the page lets them
// wrap at every width.
class AdminFilterPanel : public QWidget {
    Q_OBJECT
public:
    explicit AdminFilterPanel(const QString &searchHint, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    // Shows one chip per year; the selected one (if shown) is on.
    void setYears(const QStringList &years, const std::optional<QString> &selected);
    QStringList years() const { return m_years; }
    QList<toolkit::Chip *> yearChips() const { return m_yearChips; }
    // The page's chips, in order; the panel takes them over and drops the ones it held.
    void setChips(const QList<toolkit::Chip *> &chips);
    QList<toolkit::Chip *> chips() const { return m_chips; }
    // Whether the page's chips wrap below 600 px too (else one scrolling row).
    void setChipsWrapWhenNarrow(bool wrap);
    bool isOneLine() const;
    QWidget *yearRow() const;

Q_SIGNALS:
    void searchChanged(const QString &text);
    void yearTapped(const QString &year);

private:
    void arrange();
    void orderTabStops();

    QLineEdit *m_search = nullptr;
    QBoxLayout *m_top = nullptr;
    QScrollArea *m_yearScroll = nullptr;
    QHBoxLayout *m_yearLayout = nullptr;
    QWidget *m_chipsWrap = nullptr;
    toolkit::FlowLayout *m_chipsFlow = nullptr;
    QScrollArea *m_chipsScroll = nullptr;
    QHBoxLayout *m_chipsRow = nullptr;
    QVBoxLayout *m_column = nullptr;
    toolkit::BreakpointWatcher *m_width = nullptr;
    QStringList m_years;
    QList<toolkit::Chip *> m_yearChips;
    QList<toolkit::Chip *> m_chips;
    bool m_wrapWhenNarrow = false;
};

} // namespace quorvel::app::admin
