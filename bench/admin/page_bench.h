#pragma once

// One administration table page measured beside its plain-Qt anchor over the
// same records: first load (records in memory to the first painted page),
// the longest stall of the event loop while it loads, the memory it adds,
// and keystrokes, chip and header taps up to the repainted view.

#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_list_page.h"
#include "app/admin/common/admin_table.h"
#include "bench/admin/bench_timing.h"
#include "bench/plain_table_anchor.h"
#include "toolkit/widgets/chip.h"

#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTextStream>

#include <array>
#include <functional>

namespace quorvel::bench {

// One record of the anchor: six texts.
using AnchorRow = PlainRow;

struct AnchorFigures {
    double firstLoadMs = 0;
    double keystrokeMs = 0;
    double narrowKeystrokeMs = 0;
    double headerTapMs = 0;
};

// A plain QTableView over a QAbstractTableModel of the rows through a
// case-insensitive QSortFilterProxyModel on all columns. The first load
// includes making the rows from the records.
AnchorFigures measureAnchor(const std::function<QList<AnchorRow>()> &makeRows, const QString &query,
                            const QString &narrowBefore, const QString &narrow);

// Bytes the heap holds in use now (glibc's counters).
double heapBytes();

// Median time over `runs` of `step` up to the repainted `view` (the window's
// pending update delivered, the viewport painted); `reset` runs untimed
// before each run.
double repaintedMs(QWidget *view, const std::function<void()> &step, const std::function<void()> &reset,
                   int runs = kRuns);

struct LoadFigures {
    double firstLoadMs = 0;
    double longestGapMs = 0;
    double addedBytes = 0;
};

// Builds a page with `make`, shows it and runs the loop until it has loaded
// and its table has painted, while a 10 ms timer notes the longest gap
// between its ticks.
LoadFigures measureLoad(const std::function<app::admin::AdminListPage *()> &make,
                        const std::function<QWidget *(app::admin::AdminListPage *)> &tableOf);

struct PageCase {
    const char *name;       // "accounts"
    int records = 0;        // how many records the page loads
    double recordBytes = 0; // what the records themselves hold
    QString query;          // the heaviest first letter
    QString narrowBefore;   // a narrow match and one more letter
    QString narrow;
    QList<int> headerColumns; // columns whose header a tap sorts
};

// The page's figures beside the anchor's, one verdict line per target.
template <typename Page>
void benchPage(QTextStream &out, const PageCase &c, const std::function<Page *()> &make,
               const AnchorFigures &anchor);

double anchorShare(double pageMs, double anchorMs);
void reportLoad(QTextStream &out, const PageCase &c, const LoadFigures &load, const AnchorFigures &anchor);

template <typename Page>
void benchPage(QTextStream &out, const PageCase &c, const std::function<Page *()> &make,
               const AnchorFigures &anchor) {
    Page *page = nullptr;
    const LoadFigures load = measureLoad(
        [&]() -> app::admin::AdminListPage * {
            page = make();
            return page;
        },
        [](app::admin::AdminListPage *p) -> QWidget * { return static_cast<Page *>(p)->table(); });
    QWidget *view = page->table();
    out << c.name << ": " << page->table()->model()->rowCount() << " rows of " << c.records << Qt::endl;

    QLineEdit *search = page->filterPanel()->searchField();
    const double keystroke = repaintedMs(
        view, [&]() { search->setText(c.query); }, [&]() { search->setText(QString()); });
    const double narrow = repaintedMs(
        view, [&]() { search->setText(c.narrow); }, [&]() { search->setText(c.narrowBefore); });
    search->setText(QString());
    settle();

    // The first year chip and every chip of the page: each tap timed, on and off.
    const auto chipsNow = [&]() {
        QList<toolkit::Chip *> chips = page->filterPanel()->yearChips().mid(0, 1);
        chips.append(page->filterPanel()->chips());
        return chips;
    };
    const qsizetype chipCount = chipsNow().size();
    double chipTap = 0;
    for (qsizetype i = 0; i < chipCount; ++i) {
        const double tap = repaintedMs(
            view, [&]() { chipsNow().at(i)->click(); }, []() {});
        chipTap = std::max(chipTap, tap);
        if (chipsNow().at(i)->isSelected())
            chipsNow().at(i)->click();
    }
    settle();

    double headerTap = 0;
    app::admin::AdminHeaderView *header = page->table()->header();
    for (const int column : c.headerColumns)
        headerTap = std::max(headerTap, repaintedMs(
                                            view, [&]() { Q_EMIT header->sectionClicked(column); }, []() {}));

    reportLoad(out, c, load, anchor);
    const QString prefix = QString::fromLatin1(c.name) + u": ";
    report(out,
           qPrintable(prefix + u"keystroke \"" + c.query + u"\" (anchor " +
                      QString::number(anchor.keystrokeMs, 'f', 1) + u" ms)"),
           keystroke, kTargetMs);
    report(out,
           qPrintable(prefix + u"keystroke \"" + c.narrowBefore + u"\" -> \"" + c.narrow + u"\" (anchor " +
                      QString::number(anchor.narrowKeystrokeMs, 'f', 1) + u" ms)"),
           narrow, kTargetMs);
    report(out, qPrintable(prefix + u"slowest chip tap of " + QString::number(chipCount)), chipTap,
           kTargetMs);
    report(out,
           qPrintable(prefix + u"slowest header tap (anchor " + QString::number(anchor.headerTapMs, 'f', 1) +
                      u" ms)"),
           headerTap, kTargetMs);
    delete page;
    settle();
}

} // namespace quorvel::bench
