#include "app/employee/payslips/payslip_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/model/errors.h"
#include "app/core/platform/private_downloads.h"
#include "app/core/platform/url_launcher.h"
#include "app/core/vocabulary/euro_format.h"
#include "app/employee/payslips/payslip_download.h"
#include "app/employee/payslips/payslips_log.h"
#include "app/ui/app_bar_title.h"
#include "app/ui/self_service_parts.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/chip.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/pull_to_refresh.h"
#include "toolkit/widgets/scaffold.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/surface.h"
#include "toolkit/widgets/text_label.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel::app {

using toolkit::ThemeData;
namespace glyphs = toolkit::glyphs;

namespace {

constexpr int kSide = 20;

QWidget *buildProgressCard() {
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("payslipProgress"));
    card->setAccessibleName(QStringLiteral("Sicherer Download..."));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(12);
    auto *spinner = new toolkit::Spinner(card);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    QLabel *title = makeStyledLabel(QStringLiteral("Sicherer Download..."), 16, QFont::Bold,
                                    toolkit::colors::onSurface(), card);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel *hint =
        makeStyledLabel(QStringLiteral("Dokument wird vorbereitet"), 12, QFont::Normal, hintColor(), card);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    return card;
}

} // namespace

PayslipScreen::PayslipScreen(ApiService &api, QWidget *parent)
    : PayslipScreen(api, NoLoad{}, parent) {
    QCoro::Task<> init = initPayslips();
}

PayslipScreen *PayslipScreen::withState(ApiService &api, PayslipScreenState state, QWidget *parent) {
    auto *screen = new PayslipScreen(api, NoLoad{}, parent);
    screen->m_state = std::move(state);
    screen->render();
    return screen;
}

PayslipScreen::PayslipScreen(ApiService &api, NoLoad, QWidget *parent)
    : QWidget(parent)
    , m_api(api) {
    setObjectName(QStringLiteral("payslipScreen"));
    setAccessibleName(QStringLiteral("Lohnabrechnungen"));

    const RefreshableFrame frame = buildRefreshableFrame(this, QStringLiteral("Lohnabrechnungen"),
                                                         [this]() { QCoro::Task<> load = loadPayslips(); });
    frame.refreshButton->setObjectName(QStringLiteral("payslipRefreshButton"));
    toolkit::Scaffold *scaffold = frame.scaffold;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("payslipContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, kSide, 0, 40);
    column->setSpacing(0);

    // The summary: the total of the shown payslips on the brand colour.
    auto *summary = new toolkit::Surface(content);
    summary->setObjectName(QStringLiteral("payslipSummary"));
    summary->setColor(toolkit::colors::primary());
    summary->setRadius(24);
    summary->setElevation(6);
    summary->setShadowColor([](const ThemeData &t) { return toolkit::withOpacity(t.colors.primary, 0.45); });
    auto *summaryLayout = new QVBoxLayout(summary);
    summaryLayout->setContentsMargins(24, 24, 24, 24);
    summaryLayout->setSpacing(6);
    const toolkit::ThemeColor white = toolkit::colors::fixed(Qt::white);
    m_summaryTitle = makeStyledLabel(QString(), 16, QFont::Light,
                                     toolkit::colors::fixed(QColor(255, 255, 255, 220)), summary);
    m_summaryTitle->setObjectName(QStringLiteral("payslipSummaryTitle"));
    m_summaryAmount = makeStyledLabel(QString(), 34, QFont::Bold, white, summary);
    m_summaryAmount->setObjectName(QStringLiteral("payslipSummaryAmount"));
    summaryLayout->addWidget(m_summaryTitle);
    summaryLayout->addWidget(m_summaryAmount);
    auto *summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(kSide, 0, kSide, 0);
    summaryRow->addWidget(summary);
    column->addLayout(summaryRow);
    column->addSpacing(20);

    // The year chips, scrolling sideways.
    auto *years = new QScrollArea(content);
    years->setObjectName(QStringLiteral("payslipYearRow"));
    years->setFixedHeight(50);
    years->setFrameShape(QFrame::NoFrame);
    years->setWidgetResizable(true);
    years->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    years->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    years->viewport()->setAutoFillBackground(false);
    m_yearRow = new QWidget;
    m_yearRow->setAutoFillBackground(false);
    m_yearLayout = new QHBoxLayout(m_yearRow);
    m_yearLayout->setContentsMargins(kSide, 0, kSide, 0);
    m_yearLayout->setSpacing(8);
    m_yearLayout->addStretch(1);
    years->setWidget(m_yearRow);
    column->addWidget(years);
    column->addSpacing(16);

    m_listLayout = new QVBoxLayout;
    m_listLayout->setContentsMargins(kSide, 0, kSide, 0);
    m_listLayout->setSpacing(12);
    column->addLayout(m_listLayout);
    column->addStretch(1);

    // Pulling the list down past its top reloads it.
    auto *pull = new toolkit::PullToRefreshArea;
    pull->setOnRefresh([this]() { return loadPayslips(); });
    m_scroll = pull;
    m_scroll->setObjectName(QStringLiteral("payslipList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    m_scroll->setWidget(content);
    scaffold->setBody(m_scroll);

    render();
}

QString PayslipScreen::downloadDirectory() {
    return PrivateDownloads::folder();
}

QCoro::Task<> PayslipScreen::initPayslips() {
    const QPointer<PayslipScreen> self(this);
    try {
        QCoro::Task<std::optional<QCborArray>> reading = OfflineCache().loadPayslipCache();
        const std::optional<QCborArray> cached = co_await std::move(reading);
        if (!self)
            co_return;
        if (cached) {
            QList<EmployeePayslip> payslips;
            for (const QCborValue &element : *cached)
                payslips.append(employeePayslipFromCacheJson(element.toMap()));
            m_state.allPayslips = payslips;
            m_state.shownPayslips = std::move(payslips);
            m_state.loading = false;
            render();
        }
    } catch (const std::exception &error) {
        // Without a readable copy nothing else starts; refresh and pull still load.
        qCDebug(lcPayslips).noquote() << u"Fehler Payslip-Cache: " % errorText(error);
        co_return;
    }
    if (!self)
        co_return;
    QCoro::Task<> load = loadPayslips();
}

QCoro::Task<> PayslipScreen::loadPayslips() {
    const QPointer<PayslipScreen> self(this);
    try {
        if (m_state.allPayslips.isEmpty()) {
            m_state.loading = true;
            render();
        }
        QCoro::Task<EmployeePayslips> fetching = m_api.fetchMyPayslips();
        const EmployeePayslips received = co_await std::move(fetching);
        if (!self)
            co_return;
        m_state.allPayslips = received.payslips;
        m_state.shownPayslips = payslipsOfYear(received.payslips, m_state.selectedYear);
        m_state.loading = false;
        render();

        QCoro::Task<> saving = OfflineCache().savePayslipCache(received.cacheForm);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        qCDebug(lcPayslips).noquote() << u"Fehler Payslip-Load: " % errorText(error);
        if (!self)
            co_return;
        m_state.loading = false;
        render();
        if (m_state.allPayslips.isEmpty())
            toolkit::showSnackBar(this, QStringLiteral("Abrechnungen konnten nicht geladen werden."));
    }
}

void PayslipScreen::selectPayslipYear(const QString &year) {
    if (m_state.selectedYear == year)
        m_state.selectedYear.reset();
    else
        m_state.selectedYear = year;
    m_state.shownPayslips = payslipsOfYear(m_state.allPayslips, m_state.selectedYear);
    render();
}

toolkit::ModalOverlay *PayslipScreen::openProgressDialog() {
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        return nullptr;
    toolkit::DialogOptions options;
    options.barrierDismissible = false;
    options.accessibleName = QStringLiteral("Sicherer Download...");
    return navigator->overlays()->openDialog(buildProgressCard(), options);
}

QCoro::Task<> PayslipScreen::openMyPayslipPdf(EmployeePayslip payslip) {
    const QPointer<PayslipScreen> self(this);
    ApiService &api = m_api; // outlives the screen
    QPointer<toolkit::ModalOverlay> progress = openProgressDialog();
    // Closed exactly once, whichever way the call ends.
    const auto closeProgress = [&progress]() {
        if (progress)
            progress->close();
        progress.clear();
    };
    try {
        const QString directory = downloadDirectory();
        const QString name = payslipDownloadName(payslip.fileName, defaultPayslipFileName(payslip.date));
        QCoro::Task<QString> asking = api.fetchPayslipFileUrl(payslip.id);
        const QString url = co_await std::move(asking);
        QCoro::Task<QString> downloading = downloadIntoDirectory(api, directory, name, url);
        const QString path = co_await std::move(downloading);
        if (!self) {
            closeProgress();
            co_return;
        }
        closeProgress();
        QCoro::Task<bool> opening = UrlLauncher().launch(QUrl::fromLocalFile(path));
        const bool opened = co_await std::move(opening);
        if (!self)
            co_return;
        if (!opened)
            showPayslipError(u"Das Dokument konnte nicht geöffnet werden: " %
                             QStringLiteral("there are some errors when open ") % path);
    } catch (const std::exception &error) {
        closeProgress();
        if (!self)
            co_return;
        const PayslipOpenFailure failure = payslipOpenFailure(error);
        showPayslipError(failure.message);
        if (failure.logged)
            qCDebug(lcPayslips).noquote() << u"Payslip open error: " % errorText(error);
    }
}

void PayslipScreen::showPayslipError(const QString &text) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        return;
    const ThemeData &t = toolkit::currentTheme();
    toolkit::SnackBarOptions options;
    options.durationMs = 4000;
    options.background = t.colors.error;
    options.foreground = t.colors.onError;
    navigator->showSnackBar(text, options);
}

void PayslipScreen::render() {
    m_summaryTitle->setText(u"Auszahlungen " % m_state.selectedYear.value_or(QStringLiteral("Gesamt")));
    m_summaryAmount->setText(formatEuro(payslipTotal(m_state.shownPayslips)));
    renderYears();
    renderList();
}

void PayslipScreen::renderYears() {
    const QStringList years = payslipYears(m_state.allPayslips);
    if (years != m_shownYears) {
        while (m_yearLayout->count() > 1) {
            QLayoutItem *item = m_yearLayout->takeAt(0);
            delete item->widget();
            delete item;
        }
        for (qsizetype i = 0; i < years.size(); ++i) {
            const QString year = years.at(i);
            auto *chip = new toolkit::Chip(year, m_yearRow);
            chip->setObjectName(QStringLiteral("payslipYearChip"));
            chip->setSelectable(true);
            chip->setAccessibleName(u"Jahr " % year);
            // The state decides; a click only asks for the change.
            connect(chip, &QAbstractButton::clicked, this, [this, year]() { selectPayslipYear(year); });
            m_yearLayout->insertWidget(int(i), chip);
        }
        m_shownYears = years;
    }
    for (auto *chip : m_yearRow->findChildren<toolkit::Chip *>()) {
        const QSignalBlocker block(chip);
        chip->setSelected(m_state.selectedYear == chip->text());
    }
}

void PayslipScreen::renderList() {
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Gone from view now; deleted once the event that led here has ended.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    QWidget *page = m_scroll->widget();
    if (m_state.loading) {
        auto *holder = new QWidget(page);
        holder->setObjectName(QStringLiteral("payslipLoading"));
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 60, 0, 60);
        auto *spinner = new toolkit::Spinner(holder);
        spinner->setObjectName(QStringLiteral("payslipSpinner"));
        spinner->setAccessibleName(QStringLiteral("Lädt"));
        layout->addWidget(spinner, 0, Qt::AlignCenter);
        m_listLayout->addWidget(holder);
        return;
    }
    if (m_state.shownPayslips.isEmpty()) {
        auto *empty = new QWidget(page);
        empty->setObjectName(QStringLiteral("payslipEmptyState"));
        auto *layout = new QVBoxLayout(empty);
        layout->setContentsMargins(0, 60, 0, 60);
        layout->setSpacing(12);
        layout->addWidget(new GlyphBadge(glyphs::receiptLong, 80, 40, -1, 0.08, empty), 0, Qt::AlignHCenter);
        QLabel *title = makeStyledLabel(QStringLiteral("Keine Abrechnungen gefunden"), 16, QFont::Bold,
                                        toolkit::colors::onSurface(), empty);
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
        QLabel *hint = makeStyledLabel(
            QStringLiteral("Wenn Abrechnungen hinterlegt sind, erscheinen sie hier automatisch."), 14,
            QFont::Normal, hintColor(), empty);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        layout->addWidget(hint);
        m_listLayout->addWidget(empty);
        return;
    }
    for (const EmployeePayslip &payslip : std::as_const(m_state.shownPayslips))
        m_listLayout->addWidget(buildPayslipCard(payslip));
}

QWidget *PayslipScreen::buildPayslipCard(const EmployeePayslip &payslip) {
    auto *card = new TapSurface(m_scroll->widget());
    card->setObjectName(QStringLiteral("payslipCard"));
    card->setProperty("payslipId", payslip.id);
    const QString title = payslipMonthTitle(payslip.date);
    const QString amount = u"Netto: " % formatEuro(payslip.netAmount);
    card->setAccessibleName(title % u", " % amount);
    card->setRadius(20);
    card->setFill([](const ThemeData &t) { return t.colors.surfaceContainerLow; });
    card->setBorder([](const ThemeData &t) { return toolkit::withOpacity(t.colors.outlineVariant, 0.45); });
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(new GlyphBadge(glyphs::pictureAsPdf, 48, 26, 14, 0.10, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *titleLabel = makeStyledLabel(title, 16, QFont::Bold, toolkit::colors::onSurface(), card);
    titleLabel->setObjectName(QStringLiteral("payslipCardTitle"));
    QLabel *amountLabel = makeStyledLabel(amount, 13, QFont::Normal, hintColor(), card);
    amountLabel->setObjectName(QStringLiteral("payslipCardAmount"));
    texts->addWidget(titleLabel);
    texts->addWidget(amountLabel);
    row->addLayout(texts, 1);
    row->addWidget(new toolkit::IconLabel(glyphs::chevronRight, 24, hintColor(), card));
    card->passThroughClicks();
    connect(card, &QAbstractButton::clicked, this,
            [this, payslip]() { QCoro::Task<> opening = openMyPayslipPdf(payslip); });
    return card;
}

} // namespace quorvel::app
