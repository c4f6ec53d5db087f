/*
 * Keeps a stack of page widgets in a QStackedLayout on a background host, with an OverlayHost and
 * a SnackBarHost as sibling layers that layoutLayers() stretches over the whole navigator. Each
 * page entry pairs a guarded page pointer with a PendingResult. push() adds an entry and then
 * awaits it or attaches a callback. pop(), close() and replaceAll() take entries out through
 * removePage(), which completes that result. pop() and close() ask the overlay host first, so open
 * overlays act as the topmost entries. A process-wide root navigator, held in a guarded static
 * pointer, serves the free showDialog, showBottomSheet and showSnackBar functions.
 */
#include "toolkit/navigation/navigator.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QStackedLayout>
#include <QVariant>

namespace quorvel::toolkit {

Q_LOGGING_CATEGORY(lcNavigator, "quorvel.toolkit.navigator")

namespace {
// A function-local static, so the pointer exists on first use; being a QPointer, it also turns
// null once the navigator it names is destroyed.
QPointer<Navigator> &rootNavigator() {
    static QPointer<Navigator> navigator;
    return navigator;
}
} // namespace

// m_stack must be built after m_stackHost, because the layout is installed on that host. The
// layers are created as stack host, snack bars, overlays, so the overlays start out on top.
Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , m_stackHost(new QWidget(this))
    , m_stack(new QStackedLayout(m_stackHost))
    , m_snackBars(new SnackBarHost(this))
    , m_overlays(new OverlayHost(this)) {
    setObjectName(QStringLiteral("navigator"));
    m_stackHost->setObjectName(QStringLiteral("navigatorPages"));
    // The pages lie on the page background of the theme.
    m_stackHost->setAutoFillBackground(true);
    m_stackHost->setBackgroundRole(QPalette::Window);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // Follows every change of the stack's current index, so the snack bar inset and
    // currentPageChanged keep up with pushes, pops and removals.
    connect(m_stack, &QStackedLayout::currentChanged, this, [this]() { pageChanged(); });
    // Snack bars stay below the modal overlays.
    connect(m_snackBars, &SnackBarHost::snackBarShown, m_overlays, [this]() { m_overlays->raise(); });
}

// Each page entry and each live overlay gets an empty result here, since neither will close
// normally once the navigator is gone.
Navigator::~Navigator() {
    // Waiters learn that their pages are gone; they run later and find their guards empty.
    for (const Entry &entry : std::as_const(m_pages))
        entry.result.complete(QVariant());
    for (ModalOverlay *overlay : m_overlays->overlays())
        overlay->pendingResult().complete(QVariant());
    // The root pointer is cleared only when it names this navigator, so destroying a nested
    // navigator leaves the root alone.
    if (rootNavigator() == this)
        rootNavigator() = nullptr;
}

Navigator *Navigator::root() {
    return rootNavigator();
}

void Navigator::setRoot(Navigator *navigator) {
    rootNavigator() = navigator;
}

// Walks from `widget` itself up its parents, so the innermost navigator wins; a null widget, or
// one inside no navigator, gets root().
Navigator *Navigator::of(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QWidget *>(w)))
            return navigator;
    }
    return root();
}

// The page becomes current at once. The filter lets eventFilter see changes to its qvBottomInset
// property. The returned reference lives only until m_pages changes.
Navigator::Entry &Navigator::addPage(QWidget *page) {
    m_pages.append(Entry{page, PendingResult()});
    page->installEventFilter(this);
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    return m_pages.last();
}

QCoro::Task<QVariant> Navigator::push(QWidget *page) {
    // The result is copied out of the reference before stackChanged is emitted, because slots may
    // change m_pages and so invalidate that reference.
    const PendingResult pending = addPage(page).result;
    Q_EMIT stackChanged();
    QCoro::Task<QVariant> waiting = pending.result();
    const QVariant result = co_await std::move(waiting);
    co_return result;
}

void Navigator::push(QWidget *page, ResultCallback onResult) {
    const PendingResult pending = addPage(page).result;
    // A null callback is allowed; the page's result then goes unheard.
    if (onResult)
        pending.onResult(std::move(onResult));
    Q_EMIT stackChanged();
}

bool Navigator::canPop() const {
    // True with a single page while an overlay is open, since pop() would then close that overlay.
    return m_overlays->count() > 0 || m_pages.size() > 1;
}

bool Navigator::pop(const QVariant &result) {
    // closeTop() is false when the top overlay is already closing, so pop() returns false during a
    // slide-out even when pages lie below.
    if (m_overlays->count() > 0)
        return m_overlays->closeTop(result);
    if (m_pages.size() <= 1)
        return false;
    // With pages [A, B, C], C is taken out and B becomes current.
    removePage(int(m_pages.size()) - 1, result);
    Q_EMIT stackChanged();
    return true;
}

bool Navigator::close(const QWidget *widget, const QVariant &result) {
    if (!widget)
        return false;
    if (ModalOverlay *overlay = ModalOverlay::of(widget)) {
        const QList<ModalOverlay *> open = m_overlays->overlays();
        const qsizetype at = open.indexOf(overlay);
        // An overlay that has finished closing has left the host's list, so it lands here too.
        if (at < 0)
            return false; // another navigator's, or closing already
        // Newer overlays close with close(), slide-out included, and with empty results.
        for (qsizetype i = open.size() - 1; i > at; --i)
            open[i]->close();
        return overlay->close(result);
    }
    const int index = indexOf(widget);
    // Covers -1 (not a page of this navigator) and 0 (the bottom page).
    if (index <= 0)
        return false;
    m_overlays->closeAll();
    // With pages [A, B, C, D] and `widget` in B, D and C are removed with empty results, then B
    // with `result`, leaving A current.
    for (int i = int(m_pages.size()) - 1; i > index; --i)
        removePage(i, QVariant());
    removePage(index, result);
    Q_EMIT stackChanged();
    return true;
}

void Navigator::removePage(int index, const QVariant &result) {
    // The entry leaves m_pages before its result completes. Its page may already be null if it was
    // deleted elsewhere.
    Entry entry = m_pages.takeAt(index);
    if (entry.page) {
        entry.page->removeEventFilter(this);
        m_stack->removeWidget(entry.page);
        entry.page->hide();
        entry.page->deleteLater();
    }
    entry.result.complete(result);
    // Removing the current widget makes the layout choose some other widget, so the new top page
    // is set explicitly.
    if (!m_pages.isEmpty() && m_pages.last().page)
        m_stack->setCurrentWidget(m_pages.last().page);
}

// The new page goes on first, so the stack is never empty during the removals. With three old
// pages it lands at index 3; indices 2, 1 and 0 are then removed, which leaves it at index 0.
void Navigator::replaceAll(QWidget *page) {
    m_overlays->closeAll();
    const int old = int(m_pages.size());
    addPage(page);
    for (int i = old - 1; i >= 0; --i)
        removePage(i, QVariant());
    Q_EMIT stackChanged();
    // `page` must not be null: addPage() has already called methods on it.
    qCDebug(lcNavigator) << "stack replaced by" << page->metaObject()->className();
}

QWidget *Navigator::currentPage() const {
    return m_pages.isEmpty() ? nullptr : m_pages.last().page.data();
}

// Entries whose page was deleted elsewhere show up as null pointers.
QList<QWidget *> Navigator::pages() const {
    QList<QWidget *> list;
    for (const Entry &entry : m_pages)
        list.append(entry.page);
    return list;
}

QWidget *Navigator::pageOf(const QWidget *widget) const {
    const int index = indexOf(widget);
    return index < 0 ? nullptr : m_pages[index].page.data();
}

// Searches from the bottom up and returns the first page that is `widget` or one of its ancestors.
int Navigator::indexOf(const QWidget *widget) const {
    for (int i = 0; i < m_pages.size(); ++i) {
        const QWidget *page = m_pages[i].page;
        if (page && (page == widget || page->isAncestorOf(widget)))
            return i;
    }
    return -1;
}

void Navigator::pageChanged() {
    updateBottomInset();
    Q_EMIT currentPageChanged(currentPage());
}

QCoro::Task<QVariant> Navigator::showDialog(QWidget *content, DialogOptions options) {
    QCoro::Task<QVariant> waiting = m_overlays->showDialog(content, std::move(options));
    const QVariant result = co_await std::move(waiting);
    co_return result;
}

QCoro::Task<QVariant> Navigator::showBottomSheet(QWidget *content, BottomSheetOptions options) {
    QCoro::Task<QVariant> waiting = m_overlays->showBottomSheet(content, std::move(options));
    const QVariant result = co_await std::move(waiting);
    co_return result;
}

SnackBar *Navigator::showSnackBar(const QString &text, SnackBarOptions options) {
    return m_snackBars->showSnackBar(text, std::move(options));
}

void Navigator::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutLayers();
}

void Navigator::layoutLayers() {
    m_stackHost->setGeometry(rect());
    m_overlays->setGeometry(rect());
    m_snackBars->relayout();
    m_stackHost->lower();
    m_overlays->raise();
}

// Only the current page's property changes matter here; a lower page's inset is read again by
// pageChanged() when it becomes current.
bool Navigator::eventFilter(QObject *watched, QEvent *event) {
    // A page may keep the snack bar above its bottom bar (property qvBottomInset).
    if (event->type() == QEvent::DynamicPropertyChange && watched == currentPage())
        updateBottomInset();
    return QWidget::eventFilter(watched, event);
}

void Navigator::updateBottomInset() {
    const QWidget *page = currentPage();
    // A page without the property reads as 0, so it gets no inset.
    m_snackBars->setBottomInset(page ? page->property("qvBottomInset").toInt() : 0);
}

QCoro::Task<QVariant> showDialog(QWidget *content, DialogOptions options) {
    Navigator *navigator = Navigator::root();
    // With no root, the caller's content is deleted, because ownership passed with the call, and
    // the awaiter gets an empty result.
    if (!navigator) {
        qCWarning(lcNavigator) << "no root navigator; dialog not shown";
        delete content;
        co_return QVariant();
    }
    QCoro::Task<QVariant> waiting = navigator->showDialog(content, std::move(options));
    const QVariant result = co_await std::move(waiting);
    co_return result;
}

QCoro::Task<QVariant> showBottomSheet(QWidget *content, BottomSheetOptions options) {
    Navigator *navigator = Navigator::root();
    if (!navigator) {
        qCWarning(lcNavigator) << "no root navigator; sheet not shown";
        delete content;
        co_return QVariant();
    }
    QCoro::Task<QVariant> waiting = navigator->showBottomSheet(content, std::move(options));
    const QVariant result = co_await std::move(waiting);
    co_return result;
}

SnackBar *showSnackBar(const QWidget *context, const QString &text, SnackBarOptions options) {
    // of() falls back to root(), so this returns null only when there is no root at all.
    Navigator *navigator = Navigator::of(context);
    return navigator ? navigator->showSnackBar(text, std::move(options)) : nullptr;
}

// Walks the window's whole focus chain at most once round. Skipping widgets with a focus proxy
// avoids Qt's jump to the proxy. Skipping invisible widgets keeps Tab off the hidden lower pages.
// Returns false when a full round finds nothing.
bool Navigator::focusNextPrevChild(bool next) {
    QWidget *top = window();
    QWidget *start = QApplication::focusWidget();
    // Focus outside this window, or no focus at all, makes the walk start at the window.
    if (!start || start->window() != top)
        start = top;
    QWidget *w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        const bool candidate = w != top && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                               w->isVisible() && w->isEnabled();
        if (candidate) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    return false;
}

} // namespace quorvel::toolkit
