// Reading long lists of records: the whole reading path (the application's
// JSON parser and the record readers) beside the bare QJsonDocument parse of
// the same bytes, and the memory that the records keep.

#include "app/core/model/account.h"
#include "app/core/model/json.h"
#include "app/core/records/json_read.h"
#include "app/core/records/service_entry.h"
#include "bench/datagen/datasets.h"

#include <QCborArray>
#include <QCborValue>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel;

namespace {

constexpr int kServiceEntries = 100'000;
constexpr int kAccounts = 10'000;
constexpr quint64 kSeed = 20240301;

const QByteArray &serviceEntryBytes() {
    static const QByteArray bytes = datagen::serviceEntriesJson(kServiceEntries, kSeed);
    return bytes;
}

const QByteArray &accountBytes() {
    static const QByteArray bytes = datagen::accountsJson(kAccounts, kSeed);
    return bytes;
}

QList<app::Account> accountsFromJson(const QCborArray &list) {
    return app::records::readList(list, app::accountFromJson);
}

// The real path: a response body becomes records.
QList<app::ServiceEntry> readServiceEntries(const QByteArray &body) {
    return app::serviceEntriesFromJson(
        app::json::requireList(app::json::parse(body), QStringLiteral("body")));
}

QList<app::Account> readAccounts(const QByteArray &body) {
    return accountsFromJson(app::json::requireList(app::json::parse(body), QStringLiteral("body")));
}

// The record readers over a QJsonDocument instead (QCborArray::fromJsonArray
// shares the document's data).
QList<app::ServiceEntry> readServiceEntriesViaQJsonDocument(const QByteArray &body) {
    return app::serviceEntriesFromJson(QCborArray::fromJsonArray(QJsonDocument::fromJson(body).array()));
}

void bareParse(benchmark::State &state, const QByteArray &bytes) {
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

void BM_ServiceEntries_BareQJsonDocumentParse(benchmark::State &state) {
    bareParse(state, serviceEntryBytes());
}

void BM_ServiceEntries_AppParserOnly(benchmark::State &state) {
    for (auto _ : state) {
        QCborValue value = app::json::parse(serviceEntryBytes());
        benchmark::DoNotOptimize(value);
    }
}

void BM_ServiceEntries_WholeRead(benchmark::State &state) {
    for (auto _ : state) {
        QList<app::ServiceEntry> entries = readServiceEntries(serviceEntryBytes());
        benchmark::DoNotOptimize(entries);
    }
}

void BM_ServiceEntries_ReadersOverQJsonDocument(benchmark::State &state) {
    for (auto _ : state) {
        QList<app::ServiceEntry> entries = readServiceEntriesViaQJsonDocument(serviceEntryBytes());
        benchmark::DoNotOptimize(entries);
    }
}

void BM_Accounts_BareQJsonDocumentParse(benchmark::State &state) {
    bareParse(state, accountBytes());
}

void BM_Accounts_WholeRead(benchmark::State &state) {
    for (auto _ : state) {
        QList<app::Account> accounts = readAccounts(accountBytes());
        benchmark::DoNotOptimize(accounts);
    }
}

// The machine may be busy: each benchmark runs five times and the fastest
// run counts, the estimate least disturbed by other load.
void configure(benchmark::internal::Benchmark *benchmark) {
    benchmark->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double> &times) {
            return *std::min_element(times.begin(), times.end());
        });
}

void BM_ServiceEntries_ReadersOnly_AppParsed(benchmark::State &state) {
    const QCborArray parsed = app::json::parse(serviceEntryBytes()).toArray();
    for (auto _ : state) {
        QList<app::ServiceEntry> entries = app::serviceEntriesFromJson(parsed);
        benchmark::DoNotOptimize(entries);
    }
}

void BM_ServiceEntries_ReadersOnly_QJsonParsed(benchmark::State &state) {
    const QCborArray parsed = QCborArray::fromJsonArray(QJsonDocument::fromJson(serviceEntryBytes()).array());
    for (auto _ : state) {
        QList<app::ServiceEntry> entries = app::serviceEntriesFromJson(parsed);
        benchmark::DoNotOptimize(entries);
    }
}

BENCHMARK(BM_ServiceEntries_BareQJsonDocumentParse)->Apply(configure);
BENCHMARK(BM_ServiceEntries_AppParserOnly)->Apply(configure);
BENCHMARK(BM_ServiceEntries_WholeRead)->Apply(configure);
BENCHMARK(BM_ServiceEntries_ReadersOverQJsonDocument)->Apply(configure);
BENCHMARK(BM_Accounts_BareQJsonDocumentParse)->Apply(configure);
BENCHMARK(BM_Accounts_WholeRead)->Apply(configure);
BENCHMARK(BM_ServiceEntries_ReadersOnly_AppParsed)->Apply(configure);
BENCHMARK(BM_ServiceEntries_ReadersOnly_QJsonParsed)->Apply(configure);

// Keeps the console output and remembers each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        // By the plain benchmark name; with repetitions the fastest counts.
        for (const Run &run : runs) {
            const QString name = QString::fromStdString(run.run_name.function_name);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                fastest[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                times[name] = run.GetAdjustedRealTime();
        }
    }
    double time(const QString &name) const { return fastest.value(name, times.value(name)); }

private:
    QMap<QString, double> times;
    QMap<QString, double> fastest;
};

qint64 heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

qint64 peakResidentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

double mib(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

// What a read keeps once the parsed value is gone: the records alone.
template <typename Read> void reportMemory(const char *what, const QByteArray &bytes, Read read) {
    const qint64 before = heapInUse();
    QCborValue value = app::json::parse(bytes);
    const qint64 parsed = heapInUse() - before;
    const auto list = read(value.toArray());
    value = QCborValue();
    const qint64 records = heapInUse() - before;
    std::printf(
        "%s: %lld records, JSON %.1f MiB, parsed value %.1f MiB, records %.1f MiB (%.2f x the JSON)\n", what,
        static_cast<long long>(list.size()), mib(bytes.size()), mib(parsed), mib(records),
        double(records) / double(bytes.size()));
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    serviceEntryBytes();
    accountBytes();
    reportMemory("service entries", serviceEntryBytes(),
                 [](const QCborArray &list) { return app::serviceEntriesFromJson(list); });
    reportMemory("accounts", accountBytes(), [](const QCborArray &list) { return accountsFromJson(list); });
    std::printf("peak resident set (VmHWM) after the memory runs: %.1f MiB\n\n",
                double(peakResidentKiB()) / 1024.0);

    // A long-running program reuses its heap. Freed memory stays in it here
    // too, so that the timings compare reading work, not the page faults of
    // fresh mappings (costly and erratic on a virtual machine).
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto ratio = [&reporter](const char *whole, const char *bare) {
        const double w = reporter.time(QString::fromLatin1(whole));
        const double b = reporter.time(QString::fromLatin1(bare));
        return b > 0 ? w / b : 0.0;
    };
    std::printf("\nservice entries: whole read / bare QJsonDocument parse = %.2f (target <= 1.5)\n",
                ratio("BM_ServiceEntries_WholeRead", "BM_ServiceEntries_BareQJsonDocumentParse"));
    std::printf("service entries: app parser alone / bare QJsonDocument parse = %.2f\n",
                ratio("BM_ServiceEntries_AppParserOnly", "BM_ServiceEntries_BareQJsonDocumentParse"));
    std::printf("service entries: readers alone / bare QJsonDocument parse = %.2f\n",
                ratio("BM_ServiceEntries_ReadersOnly_AppParsed", "BM_ServiceEntries_BareQJsonDocumentParse"));
    std::printf(
        "service entries: QJsonDocument parse and readers / bare QJsonDocument parse = %.2f\n",
        ratio("BM_ServiceEntries_ReadersOverQJsonDocument", "BM_ServiceEntries_BareQJsonDocumentParse"));
    std::printf("accounts: whole read / bare QJsonDocument parse = %.2f (target <= 1.5)\n",
                ratio("BM_Accounts_WholeRead", "BM_Accounts_BareQJsonDocumentParse"));
    std::printf("peak resident set (VmHWM): %.1f MiB\n", double(peakResidentKiB()) / 1024.0);
    benchmark::Shutdown();
    return 0;
}
