#pragma once

#include "app/core/model/account.h"
#include "app/shells/admin_nav_items.h"

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVariantAnimation;

namespace quorvel::app {

class ApiService;
class QuickAccessEntry;

// The content of the admin menu sheet: a header with the signed-in account
// and one entry per navigation entry; a tap reports the entry's index. The
// entries arrive one after another when the panel opens.
class QuickAccessPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntranceMs = 420;

    QuickAccessPanel(ApiService &api, int selectedIndex, QList<AdminNavItem> entries,
                     QWidget *parent = nullptr);

    void setOnSelect(std::function<void(int index)> onSelect) { m_onSelect = std::move(onSelect); }

    int selectedIndex() const { return m_selected; }
    int entryCount() const { return int(m_entries.size()); }
    QuickAccessEntry *entry(int index) const { return m_entries.value(index); }
    // Ends the entrance at once (for still pictures).
    void finishEntrance();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // The whole list, so the sheet is as tall as it needs (up to its cap).
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    void queueCapture();
    void captureBackdrop();
    void applyEntrance(qreal progress);
    void closeSheet();

    ApiService &m_api;
    int m_selected;
    std::function<void(int)> m_onSelect;
    QList<QuickAccessEntry *> m_entries;
    QWidget *m_body = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_column = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVariantAnimation *m_entrance = nullptr;
    QImage m_backdrop; // what lies behind the panel, blurred
    bool m_captureQueued = false;
};

// One entry of the panel: icon and label on a rounded highlight when selected.
class QuickAccessEntry : public QAbstractButton {
    Q_OBJECT
public:
    QuickAccessEntry(const AdminNavItem &item, bool selected, QWidget *parent);

    bool isSelectedEntry() const { return m_selected; }
    // 0 hidden and 12 below its place, 1 in place.
    void setEntrance(qreal value);
    qreal entrance() const { return m_entrance; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // A tap chooses the entry; it never toggles the selection mark.
    void nextCheckState() override {}

private:
    char32_t m_icon;
    bool m_selected;
    qreal m_entrance = 1;
};

// How far entry `index` has arrived (0 hidden, 1 in place) at `progress`
// (0..1) of the panel's entrance: each entry starts 0.05 later than the one
// before it and eases out over the rest of the duration.
qreal quickAccessEntranceAt(int index, qreal progress);

// The initials of the header's avatar: the first character of each name,
// empty names adding nothing, trimmed, letters kept as they are.
QString quickAccessInitials(const std::optional<Account> &account);
// The header's second line: the account's scope labels in its order.
QString quickAccessScopeLine(const Account &account);

} // namespace quorvel::app
