// The employee's lists of painted cards at scale, against a bare QListView of
// the same number of rows in the same run: the own services at 1,000 and
// 10,000 entries and the payslips at 2,000. For each: the time from filling
// the list to its first painted rows, the paint of one scroll step, the
// memory the list adds, and a change of the rows (the payslips' year filter,
// a reload of the services). Subject and bare list take turns; medians are
// reported. Each list runs in a fresh process of its own, so that no list
// reuses memory that an earlier one freed. Run it from a release build:
// bench_lists [rounds]

#include "app/core/model/json.h"
#include "app/core/records/service_entry.h"
#include "app/employee/my_services/service_entry_card_delegate.h"
#include "app/employee/my_services/service_entry_list_model.h"
#include "app/employee/payslips/employee_payslip.h"
#include "app/employee/payslips/payslip_card_delegate.h"
#include "app/employee/payslips/payslip_list_model.h"
#include "app/ui/app_theme.h"
#include "bench/datagen/datasets.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card_list_view.h"
#include "toolkit/widgets/pull_to_refresh.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <malloc.h>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace quorvel;

namespace {

constexpr QSize kWindow(800, 900);
constexpr int kScrollStep = 120;

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    const double pages = fields.value(1).toDouble();
    return pages * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Counts the paints of a viewport.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *viewport) { viewport->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until the viewport has painted once more (or 10 s).
void waitForPaint(PaintWatch &watch) {
    const int before = watch.paints;
    QElapsedTimer timer;
    timer.start();
    while (watch.paints == before && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void settle() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Measured {
    double firstPaintMs = 0;
    double scrollMs = 0;
    double changeMs = 0;
    double memoryMiB = 0;
};

// One list in a window: how it is filled, changed, where it paints and what scrolls it.
struct Subject {
    std::function<void()> fill;
    std::function<void()> change;
    QWidget *window = nullptr;
    QWidget *viewport = nullptr;
    QScrollBar *scroll = nullptr;
};

Measured measure(const std::function<Subject(QWidget *window)> &build) {
    Measured m;
    // Memory freed before (the parse that made the records, an earlier
    // window) goes back to the system, so the list cannot hide in it.
    malloc_trim(0);
    const double before = residentMiB();
    auto window = std::make_unique<QWidget>();
    window->resize(kWindow);
    Subject s = build(window.get());
    PaintWatch watch(s.viewport);

    QElapsedTimer timer;
    timer.start();
    s.fill();
    window->show();
    waitForPaint(watch);
    m.firstPaintMs = double(timer.nsecsElapsed()) / 1e6;
    settle(); // the rest of the rows are laid out meanwhile
    m.memoryMiB = residentMiB() - before;

    // One scroll step, painted at once.
    s.scroll->setValue(s.scroll->value() + kScrollStep);
    timer.restart();
    window->repaint();
    m.scrollMs = double(timer.nsecsElapsed()) / 1e6;

    s.scroll->setValue(0);
    settle();
    timer.restart();
    s.change();
    waitForPaint(watch);
    m.changeMs = double(timer.nsecsElapsed()) / 1e6;
    return m;
}

// A bare QListView of `count` rows.
Subject bareList(QWidget *window, int count, std::shared_ptr<QStringListModel> model) {
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new QListView;
    layout->addWidget(view);
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(u"Eintrag "_qs + QString::number(i));
    Subject s;
    s.fill = [view, model, rows]() {
        model->setStringList(rows);
        view->setModel(model.get());
    };
    s.change = [model, rows]() {
        model->setStringList(rows.mid(0, rows.size() / 2));
    };
    s.window = window;
    s.viewport = view->viewport();
    s.scroll = view->verticalScrollBar();
    return s;
}

// A page as the screens build it: a heading, then the cards, in a pull-to-refresh area.
struct Page {
    toolkit::PullToRefreshArea *area = nullptr;
    toolkit::CardListView *list = nullptr;
};

Page cardPage(QWidget *window) {
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    Page page;
    page.area = new toolkit::PullToRefreshArea;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new QLabel(u"Überschrift"_qs));
    page.list = new toolkit::CardListView;
    column->addWidget(page.list);
    column->addStretch(1);
    page.area->setWidget(content);
    layout->addWidget(page.area);
    return page;
}

QList<app::ServiceEntry> serviceEntries(int count) {
    const QCborArray json = app::json::parse(datagen::serviceEntriesJson(count, 20250314)).toArray();
    return app::serviceEntriesFromJson(json);
}

Subject servicesList(QWidget *window, const QList<app::ServiceEntry> &entries,
                     std::shared_ptr<app::ServiceEntryListModel> model) {
    const Page page = cardPage(window);
    page.list->setItemDelegate(new app::ServiceEntryCardDelegate(page.list));
    const app::ServiceTypeNames names{{u"TYPE-1"_qs, u"Router"_qs}};
    Subject s;
    toolkit::CardListView *list = page.list;
    s.fill = [list, model, entries, names]() {
        model->setEntries(entries, names);
        list->setModel(model.get());
    };
    // A reload that brings the list anew.
    s.change = [model, entries, names]() {
        model->setEntries(entries, names);
    };
    s.window = window;
    s.viewport = page.list->viewport();
    s.scroll = page.area->verticalScrollBar();
    return s;
}

QList<app::EmployeePayslip> payslips(int count) {
    QList<app::EmployeePayslip> list;
    const QDate newest(2025, 3, 31);
    for (int i = 0; i < count; ++i) {
        app::EmployeePayslip p;
        p.id = QString::number(i + 1);
        p.date = QDateTime(newest.addDays(-3 * i), QTime(10, 0));
        p.netAmount = 2500 + (i * 37) % 900 + 0.25;
        p.fileName = app::defaultPayslipFileName(p.date);
        list.append(p);
    }
    return list;
}

Subject payslipList(QWidget *window, const QList<app::EmployeePayslip> &all,
                    std::shared_ptr<app::PayslipListModel> model) {
    const Page page = cardPage(window);
    page.list->setUniformItemSizes(true);
    page.list->setRowsActivatable(true);
    page.list->setItemDelegate(new app::PayslipCardDelegate(page.list));
    Subject s;
    toolkit::CardListView *list = page.list;
    s.fill = [list, model, all]() {
        model->setPayslips(all);
        list->setModel(model.get());
    };
    // The year filter switched on, as the chip does.
    s.change = [model, all]() {
        model->setPayslips(app::payslipsOfYear(all, QStringLiteral("2024")));
    };
    s.window = window;
    s.viewport = page.list->viewport();
    s.scroll = page.area->verticalScrollBar();
    return s;
}

struct Result {
    QString name;
    Measured subject;
    Measured bare;
};

// A child's result on one line: "result <first> <scroll> <change> <memory>" for
// the subject, then the same for the bare list.
constexpr double Measured::*kFields[] = {&Measured::firstPaintMs, &Measured::scrollMs, &Measured::changeMs,
                                         &Measured::memoryMiB};

QString resultLine(const Result &r) {
    QStringList parts{u"result"_qs};
    for (const Measured *m : {&r.subject, &r.bare})
        for (auto field : kFields)
            parts.append(QString::number(m->*field, 'g', 10));
    return parts.join(u' ');
}

std::optional<Result> parseResult(const QString &name, const QByteArray &output) {
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 9 || parts.at(0) != "result")
            continue;
        Result r;
        r.name = name;
        int i = 1;
        for (Measured *m : {&r.subject, &r.bare})
            for (auto field : kFields)
                m->*field = parts.at(i++).toDouble();
        return r;
    }
    return std::nullopt;
}

Result compare(const QString &name, int count, int rounds, const std::function<Subject(QWidget *)> &subject) {
    const auto bare = [count](QWidget *w) {
        return bareList(w, count, std::make_shared<QStringListModel>());
    };
    // Warm Qt (fonts, style) with the bare list; the subject's first run then
    // shows the memory it adds, caches of its own included.
    measure(bare);
    QList<Measured> subjects;
    QList<Measured> bares;
    for (int i = 0; i < rounds; ++i) {
        bares.append(measure(bare));
        subjects.append(measure(subject));
    }
    const auto pick = [](const QList<Measured> &all, double Measured::*field) {
        QList<double> values;
        for (const Measured &m : all)
            values.append(m.*field);
        return median(values);
    };
    Result r;
    r.name = name;
    for (auto field : {&Measured::firstPaintMs, &Measured::scrollMs, &Measured::changeMs}) {
        r.subject.*field = pick(subjects, field);
        r.bare.*field = pick(bares, field);
    }
    // Memory: the first run of each after the warm-up.
    r.subject.memoryMiB = subjects.isEmpty() ? 0 : subjects.first().memoryMiB;
    r.bare.memoryMiB = bares.isEmpty() ? 0 : bares.first().memoryMiB;
    return r;
}

// The lists, by the name a child process is started with.
const QStringList kLists{u"services 1000"_qs, u"services 10000"_qs, u"payslips 2000"_qs};

// One list in this process: `list` is one of kLists.
Result runList(const QString &list, int rounds) {
    if (list.startsWith(u"services")) {
        const int count = list.section(u' ', 1).toInt();
        // The memory of the subject is measured on fresh data, so the records are made first.
        const QList<app::ServiceEntry> entries = serviceEntries(count);
        return compare(list, count, rounds, [&](QWidget *w) {
            return servicesList(w, entries, std::make_shared<app::ServiceEntryListModel>());
        });
    }
    const QList<app::EmployeePayslip> all = payslips(2000);
    return compare(list, 2000, rounds, [&](QWidget *w) {
        return payslipList(w, all, std::make_shared<app::PayslipListModel>());
    });
}

} // namespace

int main(int argc, char *argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTextStream out(stdout);

    // A child: one list, its result on one line.
    if (argc > 3 && qstrcmp(argv[2], "--list") == 0) {
        toolkit::ThemeController::instance()->install(app::AppTheme::light(), app::AppTheme::dark(),
                                                      toolkit::ThemeMode::Light);
        out << resultLine(runList(QString::fromLocal8Bit(argv[3]), rounds)) << "\n";
        return 0;
    }

    QList<Result> results;
    for (const QString &list : kLists) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::number(rounds), u"--list"_qs, list});
        child.waitForFinished(-1);
        const std::optional<Result> result = parseResult(list, child.readAllStandardOutput());
        if (!result) {
            out << list << ": the child process gave no result\n";
            return 1;
        }
        results.append(*result);
    }

    for (const Result &r : results) {
        out << r.name << ": first paint " << r.subject.firstPaintMs << " ms (bare " << r.bare.firstPaintMs
            << " ms), scroll step " << r.subject.scrollMs << " ms (bare " << r.bare.scrollMs
            << " ms), change " << r.subject.changeMs << " ms (bare " << r.bare.changeMs << " ms), memory "
            << r.subject.memoryMiB << " MiB (bare " << r.bare.memoryMiB << " MiB)\n";
    }

    const Result &big = results.at(1);
    const Result &slips = results.at(2);
    const auto verdict = [&out](const QString &name, double value, const QString &unit, double target,
                                const QString &targetText) {
        out << name << ": " << QString::number(value, 'f', 2) << unit << " (target " << targetText
            << "): " << (value <= target ? "met" : "missed") << "\n";
    };
    verdict(u"services_10000_first_paint_ratio"_qs, big.subject.firstPaintMs / big.bare.firstPaintMs, u"x"_qs,
            2.0, u"<= 2x bare QListView"_qs);
    verdict(u"services_10000_scroll_frame_ratio"_qs, big.subject.scrollMs / big.bare.scrollMs, u"x"_qs, 2.0,
            u"<= 2x bare QListView"_qs);
    verdict(u"services_10000_memory_added"_qs, big.subject.memoryMiB, u" MiB"_qs, 30.0, u"<= 30 MiB"_qs);
    verdict(u"payslips_2000_filter_change"_qs, slips.subject.changeMs, u" ms"_qs, 16.0, u"<= 16 ms"_qs);
    verdict(u"services_10000_reload"_qs, big.subject.changeMs, u" ms"_qs, 16.0, u"<= 16 ms"_qs);
    return 0;
}
