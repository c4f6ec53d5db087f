/*
 * Checks Observable<T>. set() notifies listeners in the order they were added, and only when the
 * value changes. A listener tied to a QObject context goes away when that context is destroyed.
 * Listeners may unlisten and set during a notification.
 */
#include "app/core/model/observable.h"

#include <QTest>

#include <memory>

using quorvel::app::Observable;

class TestObservable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replacingNotifiesInOrder() {
        Observable<QString> url(QStringLiteral("https://a"));
        QStringList seen;
        url.listen([&](const QString &v) { seen.append(QStringLiteral("first ") + v); });
        url.listen([&](const QString &v) { seen.append(QStringLiteral("second ") + v); });
        url.set(QStringLiteral("https://a")); // the same value: no news
        url.set(QStringLiteral("https://b/"));
        QCOMPARE(url.value(), QStringLiteral("https://b/"));
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("first https://b/"), QStringLiteral("second https://b/")}));
    }

    void contextBoundListenerEndsWithItsContext() {
        Observable<bool> flag(false);
        int calls = 0;
        auto context = std::make_unique<QObject>();
        flag.listen(context.get(), [&](bool) { ++calls; });
        flag.set(true);
        // Destroying the context removes its listener: no call follows, and listenerCount drops to
        // 0.
        context.reset();
        flag.set(false);
        QCOMPARE(calls, 1);
        QCOMPARE(flag.listenerCount(), 0);
    }

    void listenersMayChangeTheObservable() {
        Observable<int> value(0);
        QList<int> later;
        Observable<int>::ListenerId second = 0;
        value.listen([&](int v) {
            if (v == 1) {
                value.unlisten(second); // removed before its turn: not called for this change
                value.set(2);
            }
        });
        // listen() returns the id that unlisten() takes.
        second = value.listen([&](int v) { later.append(v); });
        value.listen([&](int v) { later.append(100 + v); });
        // The first listener removes the second and sets 2. The nested round gives the third
        // listener 102, then the outer round gives it 102 again.
        value.set(1);
        QCOMPARE(value.value(), 2);
        // The nested change reached the third listener first; the outer round then
        // hands it the value current at its call.
        QCOMPARE(later, (QList<int>{102, 102}));
    }
};

QTEST_GUILESS_MAIN(TestObservable)
#include "tst_observable.moc"
