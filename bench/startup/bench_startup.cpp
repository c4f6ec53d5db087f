// Start-up: from exec to the first painted sign-in page of the real program
// (runner and App, offscreen, a fresh profile, no backend needed) against a
// bare Qt window's first paint, and the resident memory at that moment. The
// two programs run interleaved, each one as a child process.
//
// Both run in a desktop session: a session bus with a Secret Service, which
// holds the program's tokens. Started without a session bus, the benchmark
// starts itself again inside a private one (scripts/lib/secret-session), so
// that the program's token read meets a keyring as it does on a desktop.

#include "runner/first_paint_probe.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRounds = 9;
constexpr double kTimeTarget = 1.5;
constexpr double kMemoryTarget = 1.5;
constexpr int kTimeoutMs = 60000;

struct Sample {
    double ms = 0;
    double rssMiB = 0;
};

struct Program {
    const char *name;
    QString path;
    QByteArray probedClass;
    std::vector<Sample> samples;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One run in a fresh profile; nothing when the program gave no marker.
std::optional<Sample> runOnce(const Program &program) {
    QTemporaryDir profile;
    if (!profile.isValid())
        return std::nullopt;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), profile.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), profile.filePath(QStringLiteral("cache")));
    env.insert(QString::fromLatin1(quorvel::runner::kFirstPaintProbeVariable),
               QString::fromLatin1(program.probedClass));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long started = monotonicNs();
    process.start(program.path, {});
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 3 && parts.at(0) == "first-paint") {
            Sample sample;
            sample.ms = double(parts.at(1).toLongLong() - started) / 1e6;
            sample.rssMiB = double(parts.at(2).toLong()) / 1024.0;
            return sample;
        }
    }
    std::fprintf(stderr, "%s gave no marker:\n%s\n", program.name,
                 process.readAllStandardError().constData());
    return std::nullopt;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double medianOf(const Program &program, double Sample::*field) {
    std::vector<double> values;
    for (const Sample &sample : program.samples)
        values.push_back(sample.*field);
    return median(values);
}

Program g_bare{"bare window", QStringLiteral(QUORVEL_BARE_WINDOW_PATH), "QWidget", {}};
Program g_signIn{"sign-in page", QStringLiteral(QUORVEL_RUNNER_PATH), "quorvel::app::LoginLandingScreen", {}};

void BM_FirstPaint_SignInAgainstBareWindow(benchmark::State &state) {
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // Alternating order, so that neither always runs on a warmer cache.
            Program &first = round % 2 ? g_signIn : g_bare;
            Program &second = round % 2 ? g_bare : g_signIn;
            for (Program *program : {&first, &second}) {
                const std::optional<Sample> sample = runOnce(*program);
                if (!sample) {
                    state.SkipWithError("a program gave no first-paint marker");
                    return;
                }
                program->samples.push_back(*sample);
            }
        }
    }
    state.counters["bare_ms"] = medianOf(g_bare, &Sample::ms);
    state.counters["signin_ms"] = medianOf(g_signIn, &Sample::ms);
    state.counters["bare_rss_MiB"] = medianOf(g_bare, &Sample::rssMiB);
    state.counters["signin_rss_MiB"] = medianOf(g_signIn, &Sample::rssMiB);
}
BENCHMARK(BM_FirstPaint_SignInAgainstBareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

void printTarget(const char *name, double value, double target) {
    std::printf("%s: %.2f (target <= %.1f): %s\n", name, value, target, value <= target ? "met" : "missed");
}

} // namespace

// Runs this benchmark again inside a private session when there is no
// session bus; returns only when it does not.
void enterDesktopSession(char **argv) {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    std::vector<char *> args{const_cast<char *>("bash"), const_cast<char *>(QUORVEL_SECRET_SESSION_SCRIPT)};
    for (char **arg = argv; *arg; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);
    execvp("bash", args.data());
    std::perror("bench_startup: no private session");
}

int main(int argc, char **argv) {
    enterDesktopSession(argv);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_bare.samples.empty() || g_signIn.samples.empty())
        return 1;

    const double bareMs = medianOf(g_bare, &Sample::ms);
    const double signInMs = medianOf(g_signIn, &Sample::ms);
    const double bareMiB = medianOf(g_bare, &Sample::rssMiB);
    const double signInMiB = medianOf(g_signIn, &Sample::rssMiB);
    std::printf("\nmedians of %zu runs each: first paint %.1f ms (sign-in page) / %.1f ms (bare window); "
                "resident %.1f MiB / %.1f MiB\n",
                g_signIn.samples.size(), signInMs, bareMs, signInMiB, bareMiB);
    printTarget("first painted sign-in page / bare window first paint", signInMs / bareMs, kTimeTarget);
    printTarget("resident memory at the sign-in page / bare window", signInMiB / bareMiB, kMemoryTarget);
    benchmark::Shutdown();
    return 0;
}
