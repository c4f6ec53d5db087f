#pragma once

// The plain-Qt anchor of the page benchmarks and the probes of a load.
//
// The anchor is what Qt offers without any work of ours: a QTableView over a
// QAbstractTableModel of the same number of rows x 6 text columns, through a
// case-insensitive QSortFilterProxyModel that filters on all columns. Its
// first load makes the rows from the records, as a page must.

#include "bench/frame_timing.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <functional>

namespace quorvel::bench {

using PlainRow = std::array<QString, 6>;

class PlainTableModel : public QAbstractTableModel {
public:
    explicit PlainTableModel(QList<PlainRow> rows)
        : m_rows(std::move(rows)) {}

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_rows.at(index.row()).at(std::size_t(index.column()));
    }

private:
    QList<PlainRow> m_rows;
};

// The anchor's table, shown in the constructor: the view over the model
// through a proxy that filters case-insensitively on all columns. The page
// benchmarks sort case-sensitively (Qt's default), the others as they filter.
struct PlainTable {
    PlainTable(QList<PlainRow> rows, Qt::CaseSensitivity sortCase)
        : model(std::move(rows)) {
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        proxy.setSortCaseSensitivity(sortCase);
        proxy.setFilterKeyColumn(-1);
        proxy.setSourceModel(&model);
        view.setModel(&proxy);
        view.resize(1280, 900);
    }

    PlainTableModel model;
    QSortFilterProxyModel proxy;
    QTableView view;
};

// The heap in use, small and mapped blocks together.
inline qint64 heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// The longest time the event loop went without serving a 10 ms timer.
class LoopGapProbe {
public:
    LoopGapProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() { tick(); });
    }
    void start() {
        m_longestNs = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // Ends the probe; the time since the last tick counts as a gap too.
    double stopMs() {
        tick();
        m_timer.stop();
        return double(m_longestNs) / 1e6;
    }

private:
    void tick() {
        const qint64 now = m_clock.nsecsElapsed();
        m_longestNs = std::max(m_longestNs, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestNs = 0;
};

// Lays out and paints what a step changed, as the next frame would: the
// delayed layouts and the update request run from the event loop.
inline void finishFrame(QWidget *window) {
    settle();
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

struct PlainTableFigures {
    qsizetype rows = 0;
    double firstLoadMs = 0;  // records in memory -> first painted page
    double keystrokeMs = 0;  // filter text set -> repainted view
    double headerTapMs = 0;  // sort by the first column -> repainted view
    double longestGapMs = 0; // of the event loop during the first load
    qint64 addedBytes = 0;   // heap the loaded table holds
};

// The anchor over the rows `makeRows` makes from the records, measured as the
// pages are: the first load once, a keystroke (`keystroke` from empty) and a
// header tap as medians of `runs`.
inline PlainTableFigures measurePlainTable(const std::function<QList<PlainRow>()> &makeRows,
                                           const QString &keystroke, int runs) {
    PlainTableFigures figures;
    const qint64 heapBefore = heapInUse();
    LoopGapProbe gaps;
    gaps.start();
    QElapsedTimer timer;
    timer.start();
    PlainTable table(makeRows(), Qt::CaseInsensitive);
    QSortFilterProxyModel &proxy = table.proxy;
    QTableView &view = table.view;
    view.show();
    finishFrame(&view);
    figures.firstLoadMs = double(timer.nsecsElapsed()) / 1e6;
    figures.longestGapMs = gaps.stopMs();
    figures.addedBytes = heapInUse() - heapBefore;
    figures.rows = table.model.rowCount();

    figures.keystrokeMs = medianMs(
        runs,
        [&]() {
            proxy.setFilterFixedString(keystroke);
            finishFrame(&view);
        },
        [&]() {
            proxy.setFilterFixedString(QString());
            finishFrame(&view);
        });
    proxy.setFilterFixedString(QString());
    Qt::SortOrder order = Qt::AscendingOrder;
    figures.headerTapMs = medianMs(
        runs,
        [&]() {
            order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
            proxy.sort(0, order);
            finishFrame(&view);
        },
        []() {});
    return figures;
}

// "anchor (plain Qt table, N rows x 6 texts): first load ..., keystroke ..., ...".
inline void reportPlainTable(QTextStream &out, const PlainTableFigures &anchor) {
    out << "anchor (plain QTableView over " << anchor.rows
        << " rows x 6 texts, case-insensitive proxy): first load "
        << QString::number(anchor.firstLoadMs, 'f', 1) << " ms, keystroke "
        << QString::number(anchor.keystrokeMs, 'f', 1) << " ms, header tap "
        << QString::number(anchor.headerTapMs, 'f', 1) << " ms, longest loop gap "
        << QString::number(anchor.longestGapMs, 'f', 1) << " ms, heap " << anchor.addedBytes / (1024 * 1024)
        << " MiB" << Qt::endl;
}

// "<name>: <value> (target <target>): met|missed" for a ratio and for bytes.
inline void reportRatio(QTextStream &out, const char *name, double value, double target) {
    out << name << ": " << QString::number(value, 'f', 2) << "x (target " << target
        << "x): " << (value <= target ? "met" : "missed") << Qt::endl;
}

} // namespace quorvel::bench
