/*
 * Runs secure-storage calls against QtKeychain one at a time. enqueue appends each call to a
 * deque, and drain, a coroutine, takes the calls in order, awaits perform and answers each one.
 * perform maps each method to item reads, writes and deletes, and keeps the index item, the record
 * of written keys, in step with them. Each item operation wraps one keychain job in a JobAwaiter.
 * Failures travel as exceptions: StoreError for the backend, BadArguments for the caller,
 * StoreGone for a destroyed store, and drain turns each into the matching error code.
 */
#include "plugins/secure_storage/keychain_store.h"

#include "plugins/common/call_args.h"
#include "plugins/common/channel_codes.h"
#include "plugins/secure_storage/secure_storage_channel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <coroutine>
#include <memory>

Q_LOGGING_CATEGORY(lcSecureStorage, "quorvel.plugins.secure_storage")

namespace quorvel::plugins {

namespace {

namespace ss = secure_storage;

// A keychain failure; drain logs it without the value and answers "store-error" with the backend's
// message.
struct StoreError {
    QString message;
};

// A caller mistake; drain answers it with the shared bad-args code and this message.
struct BadArguments {
    QString message;
};

// What the finished handler copies out of the job before the job is deleted, since the coroutine
// reads it only after resuming.
struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// The store went away while its job ran: thrown into the waiting coroutines,
// so they unwind without touching the store (left suspended, their frames
// would never be freed).
struct StoreGone {};

// Runs one keychain job and resumes the coroutine, queued, when it ends.
// A job is never deleted while it runs (the backend calls back into it), so
// it has no parent; should the store go away first, the job still ends and
// deletes itself, and the coroutine resumes with StoreGone.
struct JobAwaiter {
    QKeychain::Job *job;
    QPointer<QObject> owner;
    // Shared between the awaiter, the finished handler's captured copy, and the item methods that
    // read it after the co_await.
    std::shared_ptr<JobOutcome> outcome = std::make_shared<JobOutcome>();
    // Set when the coroutine resumes, from whether the owner QPointer has become null.
    std::shared_ptr<bool> storeGone = std::make_shared<bool>(false);

    // A job has not even started yet, so the coroutine always suspends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        QKeychain::Job *running = job;
        std::shared_ptr<JobOutcome> out = outcome;
        std::shared_ptr<bool> gone = storeGone;
        QPointer<QObject> store = owner;
        // The job is the connection's context object, and the connection fires once. It is made
        // before start() so that the finished signal cannot be missed.
        QObject::connect(
            running, &QKeychain::Job::finished, running,
            [running, out, gone, store, handle](QKeychain::Job *) {
                out->error = running->error();
                out->errorString = running->errorString();
                if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(running))
                    out->text = read->textData();
                // deleteLater rather than delete, because this handler runs inside the job's own
                // finished signal.
                running->deleteLater();
                // Whether the store is still there is asked as the coroutine
                // resumes: it may go between now and then.
                const auto resume = [gone, store, handle]() {
                    *gone = !store;
                    handle.resume();
                };
                // Resuming through a zero-delay timer runs the rest of the coroutine from the
                // event loop, outside the job's signal emission. Without an application object it
                // resumes at once.
                if (QCoreApplication *app = QCoreApplication::instance())
                    QTimer::singleShot(0, app, resume);
                else
                    resume();
            },
            Qt::SingleShotConnection);
        running->start();
    }
    void await_resume() const {
        if (*storeGone)
            throw StoreGone{};
    }
};

// Auto-deletion is off because the finished handler deletes the job itself, after copying its
// results. The insecure fallback is turned off for every job.
template <typename JobType> JobType *newJob(const QString &service, const QString &key) {
    auto *job = new JobType(service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Fails with BadArguments naming the field when the text is missing or when args reports itself
// invalid after the lookup.
QString requiredText(CallArgs &args, const char *name) {
    const std::optional<QString> value = args.text(QString::fromLatin1(name));
    if (!value || !args.valid())
        throw BadArguments{QString::fromLatin1(name) + QStringLiteral(" must be a text.")};
    return *value;
}

// Refuses the index key, so no call can overwrite or read the store's own record; for example,
// "write" with key kIndexKey is bad-args.
QString requiredKey(CallArgs &args) {
    QString key = requiredText(args, ss::kArgKey);
    if (key == QLatin1String(ss::kIndexKey))
        throw BadArguments{QStringLiteral("This key is reserved by the store.")};
    return key;
}

} // namespace

KeychainStore::KeychainStore(QString service, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service)) {}

// Only one drain runs at a time. A drain that is already running picks up calls added later in its
// loop, which keeps arrival order.
void KeychainStore::enqueue(const engine::MethodCall &call, const engine::MethodResult &result) {
    m_queue.push_back({call, result});
    if (!m_draining)
        drain();
}

QCoro::Task<> KeychainStore::drain() {
    m_draining = true;
    while (!m_queue.empty()) {
        // Copied before pop_front, which would destroy the entry the reference points at.
        const Pending next = m_queue.front();
        m_queue.pop_front();
        try {
            const QCborValue value = co_await perform(next.call);
            next.result.success(value);
        } catch (const StoreGone &) {
            // The store and the calls it had queued are gone: only this one
            // is answered, and nothing of the store is touched.
            next.result.error(QString::fromLatin1(ss::kStoreError), QStringLiteral("The store was closed."));
            co_return;
        } catch (const StoreError &e) {
            qCWarning(lcSecureStorage) << "The store failed on" << next.call.method << ":" << e.message;
            next.result.error(QString::fromLatin1(ss::kStoreError), e.message);
        } catch (const BadArguments &e) {
            next.result.error(QString::fromLatin1(kBadArguments), e.message);
        }
    }
    // Cleared only once the queue is empty, so the next enqueue starts a fresh drain.
    m_draining = false;
}

// The call is taken by value so that the coroutine frame owns its own copy across every
// suspension.
QCoro::Task<QCborValue> KeychainStore::perform(engine::MethodCall call) {
    CallArgs args(call.arguments);
    const QString &method = call.method;
    if (method == QLatin1String(ss::kWrite)) {
        const QString key = requiredKey(args);
        const QString value = requiredText(args, ss::kArgValue);
        // The record first: it may name a key that is not (yet) stored, but
        // never misses one that is, so deleteAll cannot leave one behind.
        QStringList keys = co_await readIndex();
        // A key is appended to the record only the first time it is written; writing "a" twice
        // updates the index only once.
        if (!keys.contains(key)) {
            keys.append(key);
            co_await storeIndex(keys);
        }
        co_await writeItem(key, value);
        co_return QCborValue(nullptr);
    }
    if (method == QLatin1String(ss::kRead)) {
        const QString key = requiredKey(args);
        const std::optional<QString> value = co_await readItem(key);
        co_return value ? QCborValue(*value) : QCborValue(nullptr);
    }
    if (method == QLatin1String(ss::kDelete)) {
        const QString key = requiredKey(args);
        // The item goes first. If its deletion fails, the record still names the key, which keeps
        // the rule that the record never misses a stored key.
        co_await deleteItem(key);
        QStringList keys = co_await readIndex();
        // The record is rewritten only when the key was listed in it.
        if (keys.removeAll(key) > 0)
            co_await storeIndex(keys);
        co_return QCborValue(nullptr);
    }
    if (method == QLatin1String(ss::kDeleteAll)) {
        // Without "keep", every recorded key is deleted. A "keep" that is present but not a list
        // of texts makes args invalid.
        const std::optional<QStringList> keep = args.textList(QString::fromLatin1(ss::kArgKeep));
        if (!args.valid())
            throw BadArguments{QStringLiteral("keep must be a list of texts.")};
        // Only keys in the record are deleted, and items of the same service that are missing from
        // it are left alone.
        const QStringList keys = co_await readIndex();
        QStringList kept;
        for (const QString &key : keys) {
            if (keep && keep->contains(key)) {
                kept.append(key);
                continue;
            }
            co_await deleteItem(key);
        }
        // If a deleteItem throws before this line, the old record stays in place and still lists
        // every key, including the ones already deleted. With nothing kept, storeIndex removes the
        // record item.
        co_await storeIndex(kept);
        co_return QCborValue(nullptr);
    }
    throw BadArguments{QStringLiteral("Unknown method ") + method};
}

// An absent entry reads as none rather than as an error; any other keychain error throws
// StoreError.
QCoro::Task<std::optional<QString>> KeychainStore::readItem(QString key) {
    // The store is passed as the owner, so the awaiter can notice if the store is destroyed while
    // the job runs.
    JobAwaiter awaiter{newJob<QKeychain::ReadPasswordJob>(m_service, key), this};
    const std::shared_ptr<JobOutcome> outcome = awaiter.outcome;
    co_await awaiter;
    if (outcome->error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (outcome->error != QKeychain::NoError)
        throw StoreError{outcome->errorString};
    co_return outcome->text;
}

QCoro::Task<> KeychainStore::writeItem(QString key, QString value) {
    auto *job = newJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    JobAwaiter awaiter{job, this};
    const std::shared_ptr<JobOutcome> outcome = awaiter.outcome;
    co_await awaiter;
    if (outcome->error != QKeychain::NoError)
        throw StoreError{outcome->errorString};
}

QCoro::Task<> KeychainStore::deleteItem(QString key) {
    JobAwaiter awaiter{newJob<QKeychain::DeletePasswordJob>(m_service, key), this};
    const std::shared_ptr<JobOutcome> outcome = awaiter.outcome;
    co_await awaiter;
    // EntryNotFound counts as success, so deleting an absent key is not an error.
    if (outcome->error != QKeychain::NoError && outcome->error != QKeychain::EntryNotFound)
        throw StoreError{outcome->errorString};
}

// A missing record gives an empty list. An unreadable one also gives an empty list after a
// warning, and the next storeIndex then replaces it. Entries that are not texts are skipped.
QCoro::Task<QStringList> KeychainStore::readIndex() {
    const QString indexKey = QString::fromLatin1(ss::kIndexKey);
    const std::optional<QString> stored = co_await readItem(indexKey);
    QStringList keys;
    if (!stored)
        co_return keys;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    if (!document.isArray()) {
        qCWarning(lcSecureStorage) << "The record of written keys is unreadable; starting a new one";
        co_return keys;
    }
    for (const QJsonValue &entry : document.array())
        if (entry.isString())
            keys.append(entry.toString());
    co_return keys;
}

QCoro::Task<> KeychainStore::storeIndex(QStringList keys) {
    const QString indexKey = QString::fromLatin1(ss::kIndexKey);
    // An empty record is deleted rather than written as "[]", so deleteAll without "keep" leaves
    // no index item behind.
    if (keys.isEmpty()) {
        co_await deleteItem(indexKey);
        co_return;
    }
    // Written as compact JSON, for example ["a","b"].
    const QString text =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact));
    co_await writeItem(indexKey, text);
}

} // namespace quorvel::plugins
