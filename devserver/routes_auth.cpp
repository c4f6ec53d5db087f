/*
 * Registers the three sign-in routes. A POST with an e-mail starts an attempt and mails its PIN. A
 * POST with the attempt token and that PIN exchanges them for an access token and a refresh token.
 * A GET turns the request's credentials into the account's JSON. The first two steps must run in
 * that order, and only the token returned by the first links them.
 */
#include "devserver/dev_server.h"
#include "devserver/routes.h"

namespace quorvel::devserver {

// The passwordless sign-in: an e-mail asks for a code, the code and the
// attempt's token give the tokens, the bearer token gives the account.
void registerAuthRoutes(DevServer &server) {
    server.route("POST", QStringLiteral("/auth/magic/pin"), [&server](const DevRequest &request) {
        const std::optional<QJsonObject> body = request.jsonObject();
        if (!body || !body->value(QStringLiteral("email")).isString())
            return DevResponse::error(400, QStringLiteral("email fehlt"));
        const QString email = body->value(QStringLiteral("email")).toString();
        const DevAccount *account = server.data().accountByEmail(email);
        // 418: no registered account, or one that is not activated.
        if (!account || account->status != u"ACTIVE")
            return DevResponse::error(418,
                                      QStringLiteral("Account nicht registriert oder nicht freigeschaltet"));
        // The PIN goes only into the mail; the response carries just the attempt token, which the
        // completion step needs together with the PIN.
        const SignInAttempt attempt = server.data().startSignIn(account->id, email);
        server.mailPin(email, attempt.pin);
        return DevResponse::json(QJsonObject{{QStringLiteral("token"), attempt.token}});
    });

    server.route("POST", QStringLiteral("/auth/magic/pin/complete"), [&server](const DevRequest &request) {
        const std::optional<QJsonObject> body = request.jsonObject();
        if (!body || !body->value(QStringLiteral("token")).isString() ||
            !body->value(QStringLiteral("pin")).isString())
            return DevResponse::error(400, QStringLiteral("token oder pin fehlt"));
        // Whatever makes completeSignIn return no tokens, the client only ever sees the same 401.
        const std::optional<Tokens> tokens = server.data().completeSignIn(
            body->value(QStringLiteral("token")).toString(), body->value(QStringLiteral("pin")).toString());
        if (!tokens)
            return DevResponse::unauthorized();
        return DevResponse::json(QJsonObject{{QStringLiteral("access_token"), tokens->accessToken},
                                             {QStringLiteral("refresh_token"), tokens->refreshToken}});
    });

    server.route("GET", QStringLiteral("/auth/me"), [&server](const DevRequest &request) {
        // Any request without a resolvable signed-in account also answers 401 here.
        const DevAccount *account = server.signedInAccount(request);
        if (!account)
            return DevResponse::unauthorized();
        return DevResponse::json(account->toJson());
    });
}

} // namespace quorvel::devserver
