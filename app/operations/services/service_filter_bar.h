#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace quorvel::toolkit {
class BreakpointWatcher;
class Chip;
class FlowLayout;
} // namespace quorvel::toolkit

namespace quorvel::app::services {

// The filters of the service management page: the search field, the month
// drop-down of the last twelve months and one choice chip per status. Wide
// (window from 900 px and the bar from 600 px) the field and a 260 px
// drop-down share a line above wrapping chips 12 px apart; narrow, each
// takes the full width and the chips scroll in one 40 px row, 8 px apart.
class ServiceFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit ServiceFilterBar(QWidget *parent = nullptr);

    // The choices and what is selected; changes nothing the user typed.
    void render(const QList<QDateTime> &months, const QDateTime &selectedMonth,
                const std::optional<QString> &status);

    QLineEdit *searchField() const { return m_search; }
    QComboBox *monthBox() const { return m_month; }
    QList<toolkit::Chip *> statusChips() const { return m_chips; }
    bool isWide() const { return m_wide; }

Q_SIGNALS:
    void searchChanged(const QString &text);
    void monthChosen(const QDateTime &month);
    void statusTapped(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    QLineEdit *m_search = nullptr;
    QComboBox *m_month = nullptr;
    QList<toolkit::Chip *> m_chips;
    QList<QDateTime> m_months;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_top = nullptr;
    QWidget *m_chipsWrap = nullptr;
    toolkit::FlowLayout *m_chipsFlow = nullptr;
    QScrollArea *m_chipsScroll = nullptr;
    QHBoxLayout *m_chipsRow = nullptr;
    toolkit::BreakpointWatcher *m_window = nullptr;
    bool m_wide = false;
    bool m_arranged = false;
};

} // namespace quorvel::app::services
