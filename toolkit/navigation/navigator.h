#pragma once

#include "toolkit/navigation/overlay.h"
#include "toolkit/navigation/result.h"
#include "toolkit/navigation/snack_bar.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace quorvel::toolkit {

// The page stack of the application. The top page is shown; the pages below
// stay alive but hidden. Modal overlays (dialogs, bottom sheets) lie above
// the pages and count as the topmost entries: pop() closes the newest overlay
// first. Snack bars lie between the pages and the overlays.
//
// Results: every push reports the value given to pop() for that page, or an
// empty QVariant when the page goes any other way (replaceAll, destruction).
// Reports arrive from the event loop after the navigation has finished.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The process-wide root navigator (the application's; null before one is set).
    static Navigator *root();
    static void setRoot(Navigator *navigator);
    // The navigator that `widget` lies in (a page or an overlay of it), else root().
    static Navigator *of(const QWidget *widget);

    // Shows `page` on top (the navigator takes it over) and reports its result.
    QCoro::Task<QVariant> push(QWidget *page);
    void push(QWidget *page, ResultCallback onResult);

    // Closes the newest overlay, else the top page when another lies below it.
    // Returns false when there is nothing to pop (the last page stays).
    bool pop(const QVariant &result = {});
    bool canPop() const;

    // Closes exactly the page or overlay that `widget` lies in, with `result`:
    // first everything opened above it (overlays, which lie above every page,
    // and the pages above), with empty results. What closes itself after an
    // await uses this, since the top of the stack may by then be something
    // else. Returns false, closing nothing, when `widget` lies in none of
    // them or in the bottom page (which stays, as with pop()).
    bool close(const QWidget *widget, const QVariant &result = {});
    using QWidget::close;

    // Removes every page and every modal overlay and shows `page` alone.
    // Snack bars stay (see SnackBarHost).
    void replaceAll(QWidget *page);

    int depth() const { return int(m_pages.size()); }
    QWidget *currentPage() const;
    QList<QWidget *> pages() const;
    // The page of this navigator that `widget` lies in, or null.
    QWidget *pageOf(const QWidget *widget) const;
    // Position of that page in the stack (0 = bottom), or -1.
    int indexOf(const QWidget *widget) const;

    OverlayHost *overlays() const { return m_overlays; }
    SnackBarHost *snackBars() const { return m_snackBars; }

    QCoro::Task<QVariant> showDialog(QWidget *content, DialogOptions options = {});
    QCoro::Task<QVariant> showBottomSheet(QWidget *content, BottomSheetOptions options = {});
    SnackBar *showSnackBar(const QString &text, SnackBarOptions options = {});

Q_SIGNALS:
    void currentPageChanged(QWidget *page);
    // After every push, pop and replaceAll, once the stack is settled.
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab and Shift+Tab on the pages: the next control along the focus chain,
    // both ways alike. Qt's own walk stops forwards, not backwards, at a page
    // whose focus proxy lies inside it (the field a page opens with) and
    // jumps to that field, skipping the controls before it (app bar actions).
    bool focusNextPrevChild(bool next) override;

private:
    struct Entry {
        QPointer<QWidget> page;
        PendingResult result;
    };
    Entry &addPage(QWidget *page);
    void removePage(int index, const QVariant &result);
    void pageChanged();
    void layoutLayers();
    void updateBottomInset();

    QWidget *m_stackHost = nullptr;
    QStackedLayout *m_stack = nullptr;
    SnackBarHost *m_snackBars = nullptr;
    OverlayHost *m_overlays = nullptr;
    QList<Entry> m_pages;
};

// Shows a snack bar on the navigator that `context` lies in (nothing when
// there is none, e.g. after the page has gone).
SnackBar *showSnackBar(const QWidget *context, const QString &text, SnackBarOptions options = {});

// The dialog and sheet functions of the root navigator.
QCoro::Task<QVariant> showDialog(QWidget *content, DialogOptions options = {});
QCoro::Task<QVariant> showBottomSheet(QWidget *content, BottomSheetOptions options = {});

} // namespace quorvel::toolkit
