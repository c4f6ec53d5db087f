// Reading one allowed answer of 255 MiB, as the HTTP layer reads it (the
// same hand-over to a worker thread, the same readers), case by case in a
// child process of its own, so that no case reuses memory an earlier one
// freed:
// - a list of service entries read as records;
// - that list where the dashboard expects its object (refused by its kind);
// - that list with a type error in its last record;
// - the ranking of /dashboard/rank with a list of that size, kept as its copy.
// Each prints the time, the longest stall of the calling (UI) thread while
// the body is read, and the peak resident memory of the process over the
// body's size (the body itself included). The anchor is the bare
// QJsonDocument parse of the same bytes, in a child of its own.

#include "app/core/api/endpoint_support.h"
#include "app/core/api/network_call.h"
#include "app/core/records/dashboard.h"
#include "app/core/records/service_entry.h"
#include "bench/datagen/datasets.h"
#include "bench/peak_memory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>

using namespace quorvel;
using namespace Qt::StringLiterals;
using bench::resetPeak;
using bench::statusKiB;

namespace {

constexpr qsizetype kBodyBytes = qsizetype(255) << 20;
constexpr quint64 kSeed = 20240301;

// A JSON list of service entries of about kBodyBytes.
QByteArray serviceList() {
    const QByteArray sample = datagen::serviceEntriesJson(2000, kSeed);
    const int count = int(double(kBodyBytes) / (double(sample.size()) / 2000.0));
    return datagen::serviceEntriesJson(count, kSeed);
}

// The ranking of /dashboard/rank, {"ranks":[...]}, of about kBodyBytes.
QByteArray rankingBody() {
    QByteArray body;
    body.reserve(kBodyBytes + 4096);
    body += "{\"ranks\":[";
    for (int i = 0; body.size() < kBodyBytes; ++i) {
        if (i > 0)
            body += ',';
        body += "{\"name\":\"Techniker " + QByteArray::number(i) +
                " M.\",\"points\":" + QByteArray::number(100000 - i % 100000) + '}';
    }
    body += "]}";
    return body;
}

template <typename T> app::BodyReader readerOf(T (*read)(const QByteArray &)) {
    return app::endpoint::BodyRead<T>::options(read).readBody;
}

struct Case {
    QByteArray (*body)();
    app::BodyReader reader; // none: the anchor
};

Case caseNamed(const QString &name) {
    if (name == u"anchor")
        return {serviceList, {}};
    if (name == u"records")
        return {serviceList, readerOf(app::serviceEntriesFromJsonBody)};
    if (name == u"dashboard")
        return {serviceList, readerOf(app::dashboardFiguresFromJsonBody)};
    if (name == u"typeError")
        return {+[]() -> QByteArray {
                    QByteArray body = serviceList();
                    body.chop(1);
                    return body + ",{\"id\":5}]";
                },
                readerOf(app::serviceEntriesFromJsonBody)};
    return {rankingBody, readerOf(app::dashboardRankingFromJsonBody)};
}

// One case: "result <seconds> <longest stall ms> <peak bytes> <body bytes> <outcome>".
int runChild(const QString &name) {
    const Case c = caseNamed(name);
    QByteArray body = c.body();
    body.reserve(body.size() + 64); // as the HTTP layer receives a declared length
    malloc_trim(0);
    resetPeak();

    QElapsedTimer clock;
    qint64 longestStall = 0;
    qint64 lastTick = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&]() {
        const qint64 now = clock.elapsed();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
    });
    QString outcome = u"read"_s;
    double seconds = 0;
    QTimer::singleShot(0, [&]() {
        clock.start();
        probe.start();
        if (!c.reader) {
            const QJsonDocument document = QJsonDocument::fromJson(body);
            outcome = document.isArray() ? u"parsed"_s : u"unparsed"_s;
            seconds = double(clock.elapsed()) / 1000.0;
            longestStall = clock.elapsed();
            QCoreApplication::quit();
            return;
        }
        [](const QByteArray &bytes, const app::BodyReader &reader, QElapsedTimer &timer, double &took,
           QString &what, QString name) -> QCoro::Task<> {
            QCoro::Task<app::detail::DecodedBody> decoding =
                app::detail::decodeBody(bytes, "application/json", app::ResponseType::Json, reader, true);
            const app::detail::DecodedBody decoded = co_await std::move(decoding);
            took = double(timer.elapsed()) / 1000.0;
            if (decoded.malformed)
                what = u"malformed"_s;
            else if (decoded.failure)
                what = u"error"_s;
            // The records' own error comes back in the result, to be thrown by the caller.
            if (decoded.records.has_value()) {
                try {
                    app::HttpResponse response;
                    response.records = decoded.records;
                    if (name == u"records" || name == u"typeError")
                        app::endpoint::BodyRead<QList<app::ServiceEntry>>::take(response, "List");
                    else if (name == u"dashboard")
                        app::endpoint::BodyRead<std::optional<app::DashboardFigures>>::take(response, "Map");
                    else
                        app::endpoint::BodyRead<std::optional<app::DashboardRanking>>::take(response, "Map");
                } catch (const std::exception &) {
                    what = u"error"_s;
                }
            }
            QCoreApplication::quit();
        }(body, c.reader, clock, seconds, outcome, name);
    });
    QCoreApplication::exec();
    std::printf("result %.3f %lld %lld %lld %s\n", seconds, static_cast<long long>(longestStall),
                static_cast<long long>(statusKiB("VmHWM:") * 1024), static_cast<long long>(body.size()),
                qPrintable(outcome));
    return 0;
}

struct Result {
    double seconds = 0;
    double stallMs = 0;
    double peakOverBody = 0;
    QString outcome;
};

std::optional<Result> runCase(const QString &name) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--case"_s, name});
    child.waitForFinished(-1);
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 6 || fields.at(0) != "result")
        return std::nullopt;
    Result result;
    result.seconds = fields.at(1).toDouble();
    result.stallMs = fields.at(2).toDouble();
    result.peakOverBody = fields.at(3).toDouble() / fields.at(4).toDouble();
    result.outcome = QString::fromLatin1(fields.at(5));
    return result;
}

void line(const char *name, double value, const char *unit, double target, bool met) {
    std::printf("%s: %.2f%s (target %.2f%s): %s\n", name, value, unit, target, unit, met ? "met" : "missed");
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == u"--case")
        return runChild(args.at(2));

    const std::optional<Result> anchor = runCase(u"anchor"_s);
    if (!anchor) {
        std::printf("anchor: the child process gave no result\n");
        return 1;
    }
    std::printf("anchor (QJsonDocument parse of the 255 MiB list): %.2f s, peak %.2fx the body\n",
                anchor->seconds, anchor->peakOverBody);
    struct Named {
        const char *name;
        const char *label;
        const char *expected; // outcome
    };
    const Named cases[] = {
        {"records", "255 MiB list as records", "read"},
        {"dashboard", "255 MiB list for /dashboard", "error"},
        {"typeError", "255 MiB list, type error in its last record", "error"},
        {"ranking", "255 MiB /dashboard/rank", "read"},
    };
    std::optional<Result> records;
    int missed = 0;
    for (const Named &named : cases) {
        const std::optional<Result> result = runCase(QString::fromLatin1(named.name));
        if (!result) {
            std::printf("%s: the child process gave no result\n", named.name);
            return 1;
        }
        if (QString::fromLatin1(named.name) == u"records")
            records = result;
        std::printf("%s: %.2f s, longest stall of the calling thread %.0f ms, peak %.2fx the body (%s)\n",
                    named.label, result->seconds, result->stallMs, result->peakOverBody,
                    qPrintable(result->outcome));
        const QByteArray prefix = named.name;
        const auto check = [&](const char *what, double value, const char *unit, double target, bool met) {
            const QByteArray full = prefix + '_' + what;
            line(full.constData(), value, unit, target, met);
            missed += met ? 0 : 1;
        };
        check("outcome_as_expected", result->outcome == QLatin1String(named.expected) ? 1 : 0, "", 1,
              result->outcome == QLatin1String(named.expected));
        check("stall", result->stallMs, " ms", 100, result->stallMs <= 100);
        check("peak_over_body", result->peakOverBody, "x", 3, result->peakOverBody <= 3);
        // The fast reader over the anchor's parse of the same bytes.
        check("time_over_anchor", result->seconds / anchor->seconds, "x", 1,
              result->seconds <= anchor->seconds);
        if (QString::fromLatin1(named.name) == u"typeError" && records) {
            // Never read a second time: no slower than reading the records.
            const double ratio = result->seconds / records->seconds;
            check("time_over_records", ratio, "x", 1.2, ratio <= 1.2);
        }
    }
    return missed == 0 ? 0 : 2;
}
