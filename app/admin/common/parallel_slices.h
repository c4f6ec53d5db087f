#pragma once

#include <QList>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace quorvel::app::admin {

// Runs `work(begin, end)` over the slices of 0 .. count - 1 on the pool's
// threads and returns when all are done. Each slice must write only what
// belongs to its own positions.
template <typename Work> void forEachSlice(qsizetype count, qsizetype slice, const Work &work) {
    if (count <= slice) {
        if (count > 0)
            work(qsizetype(0), count);
        return;
    }
    QList<qsizetype> starts;
    for (qsizetype start = 0; start < count; start += slice)
        starts.append(start);
    QtConcurrent::blockingMap(
        starts, [&work, count, slice](qsizetype start) { work(start, std::min(count, start + slice)); });
}

} // namespace quorvel::app::admin
