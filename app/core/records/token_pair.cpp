/*
 * Turns the sign-in answer into a TokenPair: the answer must be an object with an access token
 * that is text, and a refresh token is taken only when it is text.
 */
#include "app/core/records/token_pair.h"

#include "app/core/model/errors.h"
#include "app/core/model/json.h"
#include "app/core/model/json_read.h"

#include <QCborMap>

namespace quorvel::app {

TokenPair tokenPairFromJson(const QCborValue &value) {
    const QCborMap answer = json::requireMap(value, QStringLiteral("response"));
    const QCborValue access = answer.value(QLatin1String("access_token"));
    // A missing access_token also fails here, because QCborMap::value gives an undefined value for
    // an absent key.
    if (!access.isString())
        throw TypeError::unexpected(QStringLiteral("String"), json::typeName(access),
                                    QStringLiteral("access_token"));
    const QCborValue refresh = answer.value(QLatin1String("refresh_token"));
    // A refresh token of any other kind, or none at all, becomes an empty string.
    return TokenPair{access.toString(), refresh.isString() ? refresh.toString() : QString()};
}

} // namespace quorvel::app
