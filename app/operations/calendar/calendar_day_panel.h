/*
 * Declares the day panel, the DayPanelState it renders, and two model/delegate pairs: entry tiles
 * and per-technician BAE rows. The panel owns both models and lists. It exposes its child widgets
 * and models through accessors, and reports the empty state's reset click as a signal.
 */
#pragma once

#include "app/core/model/account.h"
#include "app/core/records/calendar_entry.h"
#include "app/operations/calendar/calendar_view_rules.h"

#include <QAbstractListModel>
#include <QDate>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace quorvel::toolkit {
class Card;
}

namespace quorvel::app {

// The day's entries, one painted tile each.
class DayEntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    // One above Qt::UserRole, so it cannot clash with Qt's own roles; under it data() returns the
    // whole CalendarEntry.
    enum Role { EntryRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;
    void setEntries(QList<CalendarEntry> entries);
    // The list stored by the last setEntries.
    const QList<CalendarEntry> &entries() const { return m_entries; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<CalendarEntry> m_entries;
};

// Paints each entry as a tile, sizes it by its number of detail lines and shows a tooltip on the
// multi-day icon.
class EntryTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

// The per-technician BAE rows of the day.
class TechnicianBaeModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<TechnicianBae> rows);
    // fitLists reads its size to work out the BAE list's height.
    const QList<TechnicianBae> &rows() const { return m_rows; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<TechnicianBae> m_rows;
};

// Paints avatar, name and value pill in rows of a fixed height.
class TechnicianBaeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// What the day panel shows.
struct DayPanelState {
    // Empty means no day is selected; render then shows the placeholder and ignores the other
    // fields.
    std::optional<QDate> day;
    QList<CalendarEntry> entries; // the day's entries after the filters
    // Passed with the entries to technicianBaeList to build the per-technician rows.
    QList<Account> accounts;
    // When present, the error box is shown with this text.
    std::optional<QString> errorText;
    // Picks the empty-state text and decides whether the reset button shows.
    bool filtersActive = false;
};

// The selected day: its date and number of entries, the load error, the
// collapsible BAE planning with the day's total and one row per technician,
// and the day's entries (or the empty state with the reset button). The
// compact form (one-column page) lays the entries out at full length, so
// they scroll with the page.
class CalendarDayPanel : public QWidget {
    Q_OBJECT
public:
    explicit CalendarDayPanel(QWidget *parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    void render(const DayPanelState &state);

    // Child widgets and models are exposed to callers, which can for example check
    // baeSectionButton() to open the BAE section.
    QLabel *titleLabel() const { return m_title; }
    QLabel *countLabel() const { return m_count; }
    QLabel *errorLabel() const { return m_error; }
    QWidget *errorBox() const { return m_errorBox; }
    QLabel *errorIcon() const { return m_errorIcon; }
    QLabel *emptyLabel() const { return m_emptyText; }
    QLabel *noDayLabel() const { return m_noDay; }
    QPushButton *baeSectionButton() const { return m_baeHeader; }
    QLabel *baeTotalLabel() const { return m_baeTotal; }
    QListView *baeList() const { return m_baeList; }
    QListView *entryList() const { return m_entryList; }
    QPushButton *resetButton() const { return m_reset; }
    TechnicianBaeModel *baeModel() const { return m_baeModel; }
    DayEntriesModel *entriesModel() const { return m_entriesModel; }

Q_SIGNALS:
    // Emitted when the empty state's reset button is clicked.
    void resetRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Sizes both lists; called after render, resize, setCompact and each toggle of the BAE
    // section.
    void fitLists();

    // The panel starts in the regular form until setCompact(true).
    bool m_compact = false;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_noDay = nullptr;
    toolkit::Card *m_card = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_errorBox = nullptr;
    QLabel *m_errorIcon = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_baeHeader = nullptr;
    QLabel *m_baeTotal = nullptr;
    QListView *m_baeList = nullptr;
    TechnicianBaeModel *m_baeModel = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyText = nullptr;
    QPushButton *m_reset = nullptr;
    QListView *m_entryList = nullptr;
    DayEntriesModel *m_entriesModel = nullptr;
};

} // namespace quorvel::app
