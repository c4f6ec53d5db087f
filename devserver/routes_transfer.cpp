#include "devserver/dev_server.h"
#include "devserver/routes.h"

namespace quorvel::devserver {

// The storage service behind the pre-signed URLs: PUT stores the raw body
// under the key with its content type, GET returns it. A URL is valid for
// its own method only, for an hour.
void registerTransferRoutes(DevServer &server) {
    server.route("PUT", QStringLiteral("/storage/<key>"), [&server](const DevRequest &request) {
        const QString &key = request.args.at(0);
        if (!server.verifySignature(request, key))
            return DevResponse::text(QByteArrayLiteral("SignatureDoesNotMatch"), 403);
        server.storeObject(key, request.body, request.header("Content-Type"));
        DevResponse response = DevResponse::empty(200);
        response.headers.append({QByteArrayLiteral("ETag"),
                                 QByteArrayLiteral("\"") + QByteArray::number(qHash(request.body)) + '"'});
        return response;
    });

    server.route("GET", QStringLiteral("/storage/<key>"), [&server](const DevRequest &request) {
        const QString &key = request.args.at(0);
        if (!server.verifySignature(request, key))
            return DevResponse::text(QByteArrayLiteral("SignatureDoesNotMatch"), 403);
        const std::optional<StoredObject> object = server.object(key);
        if (!object)
            return DevResponse::text(QByteArrayLiteral("NoSuchKey"), 404);
        return DevResponse{200, object->contentType, object->bytes, {}};
    });
}

} // namespace quorvel::devserver
