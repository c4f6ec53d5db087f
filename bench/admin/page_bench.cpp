/*
 * Measures an administration page and its plain-table anchor by counting paint events on a table's
 * viewport. PaintProbe, an event filter, counts those paints; repaintedMs times a step until the
 * viewport has painted, forcing a repaint when the delivered posted events did not paint it.
 * measureAnchor times the anchor's first paint, two filter keystrokes and alternating sorts.
 * measureLoad times a page from construction to its first paint after loading, while a 10 ms timer
 * catches stalls of the event loop. reportLoad then sets the load figures against the anchor's
 * first load and the bytes the records hold.
 */
#include "bench/admin/page_bench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace quorvel::bench {

namespace {

// Counts the paints of a widget (those while `counts` holds).
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget *widget, std::function<bool()> counts = {})
        : m_widget(widget)
        , m_counts(std::move(counts)) {
        widget->installEventFilter(this);
    }
    // The QPointer turns null if the widget is destroyed first, so the removal is skipped then.
    ~PaintProbe() override {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int paints = 0;

protected:
    // Returns false so every event still reaches the widget; a paint counts only when no predicate
    // was given or it answers true.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_widget && event->type() == QEvent::Paint && (!m_counts || m_counts()))
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    std::function<bool()> m_counts;
};

// Scroll areas paint in their viewport, so the probe must watch it rather than the view itself.
QWidget *viewportOf(QWidget *view) {
    auto *scroll = qobject_cast<QAbstractScrollArea *>(view);
    return scroll ? scroll->viewport() : view;
}

// The anchor's steps take up to seconds each: fewer runs give its median.
constexpr int kAnchorRuns = 7;

} // namespace

double heapBytes() {
    return double(heapInUse());
}

double repaintedMs(QWidget *view, const std::function<void()> &step, const std::function<void()> &reset,
                   int runs) {
    QWidget *viewport = viewportOf(view);
    PaintProbe probe(viewport);
    return medianMs(
        runs,
        [&]() {
            // The count before the step tells whether the delivered events painted the viewport.
            const int before = probe.paints;
            step();
            // The window's pending update paints what changed; a view that
            // was not among it is painted now.
            QCoreApplication::sendPostedEvents();
            if (probe.paints == before)
                viewport->repaint();
        },
        [&]() {
            // Reset and settle stay outside the timed span.
            reset();
            settle();
        });
}

AnchorFigures measureAnchor(const std::function<QList<AnchorRow>()> &makeRows, const QString &query,
                            const QString &narrowBefore, const QString &narrow) {
    AnchorFigures figures;
    QElapsedTimer timer;
    timer.start();
    PlainTable table(makeRows(), Qt::CaseSensitive);
    QSortFilterProxyModel &proxy = table.proxy;
    QTableView &view = table.view;
    PaintProbe probe(view.viewport());
    view.show();
    // Spins the loop in 5 ms slices until the first paint, so the figure spans making the rows,
    // building the table and that paint.
    while (probe.paints == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    figures.firstLoadMs = double(timer.nsecsElapsed()) / 1e6;

    figures.keystrokeMs = repaintedMs(
        &view, [&]() { proxy.setFilterFixedString(query); }, [&]() { proxy.setFilterFixedString(QString()); },
        kAnchorRuns);
    figures.narrowKeystrokeMs = repaintedMs(
        &view, [&]() { proxy.setFilterFixedString(narrow); },
        [&]() { proxy.setFilterFixedString(narrowBefore); }, kAnchorRuns);
    // The filter is cleared so the sorts run over every row.
    proxy.setFilterFixedString(QString());
    // The order flips each run, so with seven runs four sorts ascend and three descend, and no
    // sort repeats the order just shown.
    bool ascending = true;
    figures.headerTapMs = repaintedMs(
        &view,
        [&]() {
            proxy.sort(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
            ascending = !ascending;
        },
        []() {}, kAnchorRuns);
    return figures;
}

LoadFigures measureLoad(const std::function<app::admin::AdminListPage *()> &make,
                        const std::function<QWidget *(app::admin::AdminListPage *)> &tableOf) {
    settle();
    LoadFigures figures;
    const double heapBefore = heapBytes();
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    qint64 lastTick = 0;
    qint64 longest = 0;
    // Each tick records the span since the previous one; a blocked loop delays ticks, so the
    // longest span shows the longest stall.
    QObject::connect(&ticker, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticker.start();
    app::admin::AdminListPage *page = make();
    page->resize(1280, 900);
    QWidget *viewport = viewportOf(tableOf(page));
    // The first paint of the table with the page loaded ends the load.
    PaintProbe probe(viewport, [page]() { return !page->isLoading(); });
    page->show();
    // Waits at most 60 seconds of clock time for that paint.
    while (probe.paints == 0 && clock.nsecsElapsed() < 60'000'000'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 end = clock.nsecsElapsed();
    ticker.stop();
    // The stretch from the last tick to the end counts too, so a stall just before the paint is
    // not missed.
    longest = std::max(longest, end - lastTick);
    figures.firstLoadMs = double(end) / 1e6;
    figures.longestGapMs = double(longest) / 1e6;
    settle();
    figures.addedBytes = heapBytes() - heapBefore;
    return figures;
}

// Sets first load against half the anchor's, the gap against 100 ms and the added memory against
// twice recordBytes: with 20 MB of records that target is 40 MB.
void reportLoad(QTextStream &out, const PageCase &c, const LoadFigures &load, const AnchorFigures &anchor) {
    const QString prefix = QString::fromLatin1(c.name) + u": ";
    report(out,
           qPrintable(prefix + u"first load (anchor " + QString::number(anchor.firstLoadMs, 'f', 1) +
                      u" ms, target 0.5x)"),
           load.firstLoadMs, 0.5 * anchor.firstLoadMs);
    report(out, qPrintable(prefix + u"longest event-loop gap while loading"), load.longestGapMs, 100.0);
    const double mb = 1024.0 * 1024.0;
    out << prefix << "memory added by the page: " << QString::number(load.addedBytes / mb, 'f', 1)
        << " MB (target " << QString::number(2 * c.recordBytes / mb, 'f', 1) << " MB, 2x the records' "
        << QString::number(c.recordBytes / mb, 'f', 1)
        << " MB): " << (load.addedBytes <= 2 * c.recordBytes ? "met" : "missed") << Qt::endl;
}

} // namespace quorvel::bench
