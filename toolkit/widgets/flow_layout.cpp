/*
 * Places items from the start edge in rows and wraps when the next item would pass the available
 * width, mirroring the rows for a right-to-left parent. doLayout is the single pass behind both
 * setGeometry, which moves the items, and heightForWidth, which only measures, so the measured
 * height matches the placement. The layout owns its items: takeAt hands one back, and the
 * destructor deletes the rest.
 */
#include "toolkit/widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace quorvel::toolkit {

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , m_hSpacing(horizontalSpacing)
    , m_vSpacing(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // takeAt returns nullptr once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) {
    m_items.append(item);
    invalidate();
}

QLayoutItem *FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return doLayout(QRect(0, 0, width, 0), false);
}

// A row may hold a single item, so the widest minimum among the items, plus the margins, is
// enough.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row of everything is the natural size; heightForWidth folds it.
    int w = 0;
    int h = 0;
    int visible = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        w += hint.width();
        h = std::max(h, hint.height());
        ++visible;
    }
    if (visible > 1)
        w += (visible - 1) * m_hSpacing;
    const QMargins m = contentsMargins();
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int FlowLayout::doLayout(const QRect &rect, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = area.y();
    int rowHeight = 0;
    bool rowEmpty = true;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // An item wider than the area is narrowed to the area's width.
        const int w = std::min(hint.width(), std::max(0, area.width()));
        // The first item of a row is always placed. Example: width 100, spacing 8 and three items
        // 40 wide: the second ends at 88, the third would end at 136, so it wraps to y = rowHeight
        // + 8.
        if (!rowEmpty && x + m_hSpacing + w > area.width()) {
            y += rowHeight + m_vSpacing;
            x = 0;
            rowHeight = 0;
            rowEmpty = true;
        }
        if (!rowEmpty)
            x += m_hSpacing;
        if (apply) {
            // x counts from the start edge; right to left it counts from the right, so x 0 and w
            // 40 in an area 0..99 give left 60.
            const int left = rtl ? area.right() + 1 - x - w : area.x() + x;
            item->setGeometry(QRect(left, y, w, hint.height()));
        }
        x += w;
        rowHeight = std::max(rowHeight, hint.height());
        rowEmpty = false;
    }
    // rect.y() is taken off, so the result is a height: top margin, rows and gaps, bottom margin;
    // with no visible item it is only the margins.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace quorvel::toolkit
