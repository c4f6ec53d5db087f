#pragma once

// Test-only: what the list page tests do to a kit table and read of the
// devserver: press a row's icon button, find the top overlay's content,
// count requests, read the key order of a body.

#include "app/admin/common/admin_table.h"
#include "devserver/dev_server.h"
#include "toolkit/navigation/navigator.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QTest>

namespace quorvel::test {

// Clicks button `button` of the icon-button cell at `index`, scrolled into view.
inline void pressRowButton(app::admin::AdminTableView *table, const QModelIndex &index, int button) {
    table->scrollTo(index);
    const QRect rect = table->cellDelegate()->buttonRects(table->visualRect(index), index).at(button);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

// The content of the navigator's top overlay when it is a T.
template <typename T> T *topOverlay(toolkit::Navigator *navigator) {
    toolkit::ModalOverlay *overlay = navigator->overlays()->top();
    return overlay ? qobject_cast<T *>(overlay->content()) : nullptr;
}

// The requests of one method to one path, oldest first.
inline QList<devserver::RecordedRequest> requestsOf(const devserver::DevServer &server,
                                                    const QByteArray &method, const QString &path) {
    QList<devserver::RecordedRequest> matching;
    for (const devserver::RecordedRequest &r : server.requestsTo(path))
        if (r.method == method)
            matching.append(r);
    return matching;
}

// The keys of a flat JSON body in the order they were written.
inline QStringList bodyKeys(const QByteArray &body) {
    QStringList keys;
    static const QRegularExpression key(QStringLiteral(R"re("([A-Za-z]+)"\s*:)re"));
    for (auto it = key.globalMatch(QString::fromUtf8(body)); it.hasNext();)
        keys.append(it.next().captured(1));
    return keys;
}

} // namespace quorvel::test
