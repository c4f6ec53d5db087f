// Reading long lists of records: the whole read straight from the body bytes
// (simdjson On-Demand into the records) beside the bare QJsonDocument parse of
// the same bytes, and the memory that the read takes and the records keep.
//
// The ratios come from rounds in which anchor and subject run back to back,
// in alternating order, so that load on a shared machine falls on both; the
// median of the rounds' ratios counts. Google Benchmark runs the same pieces
// alone for the table.

#include "app/core/model/account.h"
#include "app/core/model/json.h"
#include "app/core/records/service_entry.h"
#include "bench/datagen/datasets.h"
#include "bench/peak_memory.h"

#include <QCborArray>
#include <QCborValue>
#include <QFile>
#include <QJsonDocument>
#include <QMap>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quorvel;
using bench::resetPeak;
using bench::statusKiB;

namespace {

constexpr int kServiceEntries = 100'000;
constexpr int kAccounts = 10'000;
constexpr quint64 kSeed = 20240301;

// As QNetworkReply::readAll hands a body over: with spare capacity, in
// which simdjson finds the padding it reads past the end.
QByteArray asReceived(QByteArray bytes) {
    bytes.reserve(bytes.size() + 4096);
    return bytes;
}

// Without spare capacity: the read copies the bytes first.
QByteArray exactly(const QByteArray &bytes) {
    return QByteArray(bytes.constData(), bytes.size());
}

const QByteArray &serviceEntryBytes() {
    static const QByteArray bytes = asReceived(datagen::serviceEntriesJson(kServiceEntries, kSeed));
    return bytes;
}

const QByteArray &accountBytes() {
    static const QByteArray bytes = asReceived(datagen::accountsJson(kAccounts, kSeed));
    return bytes;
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

void BM_ServiceEntries_WholeRead(benchmark::State &state) {
    for (auto _ : state) {
        QList<app::ServiceEntry> entries = app::serviceEntriesFromJsonBody(serviceEntryBytes());
        benchmark::DoNotOptimize(entries);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * serviceEntryBytes().size());
}

void BM_ServiceEntries_WholeReadOfACopy(benchmark::State &state) {
    const QByteArray tight = exactly(serviceEntryBytes());
    for (auto _ : state) {
        QList<app::ServiceEntry> entries = app::serviceEntriesFromJsonBody(tight);
        benchmark::DoNotOptimize(entries);
    }
}

// The general parser and the readers over its tree: what the offline copies
// take, and what a body that the bytes leave to the tree costs.
void BM_ServiceEntries_ParsedTree(benchmark::State &state) {
    for (auto _ : state) {
        QList<app::ServiceEntry> entries =
            app::serviceEntriesFromJson(app::json::parse(serviceEntryBytes()).toArray());
        benchmark::DoNotOptimize(entries);
    }
}

void BM_Accounts_BareQJsonDocumentParse(benchmark::State &state) {
    bareParse(state, accountBytes());
}

void BM_Accounts_WholeRead(benchmark::State &state) {
    for (auto _ : state) {
        QList<app::Account> accounts = app::accountsFromJsonBody(accountBytes());
        benchmark::DoNotOptimize(accounts);
    }
}

void configure(benchmark::internal::Benchmark *benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

BENCHMARK(BM_ServiceEntries_BareQJsonDocumentParse)->Apply(configure);
BENCHMARK(BM_ServiceEntries_WholeRead)->Apply(configure);
BENCHMARK(BM_ServiceEntries_WholeReadOfACopy)->Apply(configure);
BENCHMARK(BM_ServiceEntries_ParsedTree)->Apply(configure);
BENCHMARK(BM_Accounts_BareQJsonDocumentParse)->Apply(configure);
BENCHMARK(BM_Accounts_WholeRead)->Apply(configure);

double seconds(const std::function<void()> &run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Paired {
    double ratio;   // median of the rounds' subject / anchor
    double anchor;  // fastest anchor, seconds
    double subject; // fastest subject, seconds
};

// Rounds of anchor and subject back to back, alternating which runs first.
Paired interleaved(int rounds, const std::function<void()> &anchor, const std::function<void()> &subject) {
    anchor();
    subject();
    std::vector<double> ratios;
    double fastestAnchor = 1e9;
    double fastestSubject = 1e9;
    for (int round = 0; round < rounds; ++round) {
        double a = 0;
        double s = 0;
        if (round % 2 == 0) {
            a = seconds(anchor);
            s = seconds(subject);
        } else {
            s = seconds(subject);
            a = seconds(anchor);
        }
        ratios.push_back(s / a);
        fastestAnchor = std::min(fastestAnchor, a);
        fastestSubject = std::min(fastestSubject, s);
    }
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], fastestAnchor, fastestSubject};
}

qint64 heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

double mib(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

struct Memory {
    double records; // what the records keep, over the JSON size
    double peak;    // the resident set the read adds at its peak, over the JSON size
};

// The records' heap once the read is over, and the peak of resident memory
// during the read (the parser's index included), each over the JSON size.
template <typename Read> Memory measureMemory(const char *what, const QByteArray &bytes, Read read) {
    malloc_trim(0);
    const qint64 before = heapInUse();
    const bool peakKnown = resetPeak();
    const qint64 residentBefore = statusKiB("VmRSS:");
    const auto records = read(bytes);
    const qint64 peakKiB = statusKiB("VmHWM:") - residentBefore;
    const qint64 kept = heapInUse() - before;
    const Memory memory{double(kept) / double(bytes.size()),
                        peakKnown ? double(peakKiB) * 1024.0 / double(bytes.size()) : -1.0};
    std::printf(
        "%s: %lld records, JSON %.1f MiB, records %.1f MiB (%.2f x), peak of the read %.1f MiB (%.2f x)\n",
        what, static_cast<long long>(records.size()), mib(bytes.size()), mib(kept), memory.records,
        double(peakKiB) / 1024.0, memory.peak);
    return memory;
}

void target(const char *name, double value, double limit) {
    std::printf("%s: %.2f (target %.1f): %s\n", name, value, limit, value <= limit ? "met" : "missed");
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    serviceEntryBytes();
    accountBytes();
    // Before any timing, in a heap that has not grown yet.
    const Memory entriesMemory =
        measureMemory("service entries", serviceEntryBytes(),
                      [](const QByteArray &b) { return app::serviceEntriesFromJsonBody(b); });
    measureMemory("service entries, bytes without spare capacity", exactly(serviceEntryBytes()),
                  [](const QByteArray &b) { return app::serviceEntriesFromJsonBody(b); });
    measureMemory("accounts", accountBytes(),
                  [](const QByteArray &b) { return app::accountsFromJsonBody(b); });
    std::printf("\n");

    // A long-running program reuses its heap. Freed memory stays in it here
    // too, so that the timings compare reading work, not the page faults of
    // fresh mappings (costly and erratic on a virtual machine).
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);

    benchmark::RunSpecifiedBenchmarks();

    const Paired entries = interleaved(
        15,
        [] {
            QJsonDocument document = QJsonDocument::fromJson(serviceEntryBytes());
            benchmark::DoNotOptimize(document);
        },
        [] {
            QList<app::ServiceEntry> records = app::serviceEntriesFromJsonBody(serviceEntryBytes());
            benchmark::DoNotOptimize(records);
        });
    const Paired accounts = interleaved(
        41,
        [] {
            QJsonDocument document = QJsonDocument::fromJson(accountBytes());
            benchmark::DoNotOptimize(document);
        },
        [] {
            QList<app::Account> records = app::accountsFromJsonBody(accountBytes());
            benchmark::DoNotOptimize(records);
        });
    std::printf("\nservice entries, interleaved: bare parse %.1f ms, whole read %.1f ms (fastest of each)\n",
                entries.anchor * 1e3, entries.subject * 1e3);
    std::printf("accounts, interleaved: bare parse %.2f ms, whole read %.2f ms (fastest of each)\n",
                accounts.anchor * 1e3, accounts.subject * 1e3);
    target("service entries: whole read / bare QJsonDocument parse", entries.ratio, 0.6);
    target("accounts: whole read / bare QJsonDocument parse", accounts.ratio, 0.8);
    target("service entries: records' memory / JSON size", entriesMemory.records, 1.7);
    target("service entries: peak memory of the read / JSON size", entriesMemory.peak, 2.5);
    benchmark::Shutdown();
    return 0;
}
