/*
 * Keeps the admin shell's page list in one function-local static, which setAdminPages replaces as
 * a whole and adminPages reads.
 */
#include "app/ui/admin_pages.h"

namespace quorvel::app {

namespace {

QList<AdminPage> &pages() {
    static QList<AdminPage> table;
    return table;
}

} // namespace

void setAdminPages(QList<AdminPage> list) {
    pages() = std::move(list);
}

const QList<AdminPage> &adminPages() {
    return pages();
}

} // namespace quorvel::app
