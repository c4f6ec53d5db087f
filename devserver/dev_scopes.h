#pragma once

// The backend's rights check: an account has a scope when it holds it or a
// held scope implies it (SUPER_ADMIN above COMPANY_ADMIN, SUB_MANAGE above
// SUB_VIEW above TECHNICIAN, and so on). Kept apart from the client's own
// table on purpose: the fixture must not share a fault with what it tests.

#include "devserver/dev_data.h"

#include <QString>
#include <QStringList>

namespace quorvel::devserver {

bool devHasScope(const DevAccount &account, const QString &scope);
bool devHasAnyScope(const DevAccount &account, const QStringList &scopes);

} // namespace quorvel::devserver
