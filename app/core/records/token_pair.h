#pragma once

#include <QCborValue>
#include <QString>

namespace quorvel::app {

// The tokens a completed sign-in gives: the bearer token of every later
// request and the refresh token, which is stored and never read.
struct TokenPair {
    QString accessToken;
    QString refreshToken; // "" when the backend sends none

    friend bool operator==(const TokenPair &, const TokenPair &) = default;
};

// The answer of POST /auth/magic/pin/complete: an object whose access_token
// is a text (TypeError otherwise); a refresh_token that is no text counts
// as none.
TokenPair tokenPairFromJson(const QCborValue &value);

} // namespace quorvel::app
