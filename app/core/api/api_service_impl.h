#pragma once

// The state of ApiService. Internal to the service layer: the endpoint
// methods and the interceptor reach it; a call in flight keeps it alive.

#include "app/core/api/api_service.h"
#include "app/core/platform/secure_storage.h"

#include <memory>

namespace quorvel::app {

class Preferences;

struct ApiService::Impl {
    Impl(engine::BinaryMessenger *messenger, ApiSettings settings);

    // The messenger of the secure store and the preferences.
    engine::BinaryMessenger *storeMessenger() const;
    SecureStorage store() const;

    static bool signsOut(const HttpClientError &error);
    void signOutOn(const HttpClientError &error);
    void logout();
    // Takes a fetchMe answer (`body` as received) unless a sign-out came
    // since the call began (`signOutsAtStart`).
    void keepAccount(const Account &account, const QByteArray &body, quint64 signOutsAtStart);

    ApiSettings settings;
    HttpClient client;
    Observable<std::optional<Account>> currentAccount;
    Observable<std::optional<Account>> keptAccount;
    quint64 signOuts = 0;
    Observable<QString> apiBaseUrl;
    Observable<bool> preferDesktopMode{false};
    NavigatorKey navigatorKey;
    engine::BinaryMessenger *messenger = nullptr; // null: the platform's
    std::chrono::milliseconds storeTimeout = SecureStorage::kDefaultTimeout;
    std::shared_ptr<Preferences> preferences;
};

// The transfers through pre-signed URLs, judged against the backend's base
// URL of the moment they start (isAllowedTransferUrl).
namespace transfer {
QCoro::Task<> upload(QByteArray bytes, QString contentType, QString url, QString apiBaseUrl);
QCoro::Task<> download(QString localPath, QString url, QString apiBaseUrl);
} // namespace transfer

} // namespace quorvel::app
