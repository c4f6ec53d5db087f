/*
 * Builds the payslip screen's widgets once and redraws them from PayslipState: each changed()
 * signal runs render(), which sets the summary, rebuilds the year chips only when the list of
 * years differs and resets the card model only when the shown rows differ. Loads go through the
 * state and are started by construction, the refresh button and the pull gesture, and a chip click
 * only asks the state for a new filter. Activating a card runs openMyPayslipPdf, which shows a
 * progress dialog, asks the backend for the file URL, downloads the file and opens it, checking
 * after every await that the screen still exists.
 */
#include "app/employee/payslips/payslip_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/model/errors.h"
#include "app/core/platform/private_downloads.h"
#include "app/core/platform/url_launcher.h"
#include "app/core/vocabulary/euro_format.h"
#include "app/employee/payslips/payslip_card_delegate.h"
#include "app/employee/payslips/payslip_download.h"
#include "app/employee/payslips/payslip_list_model.h"
#include "app/employee/payslips/payslips_log.h"
#include "app/ui/app_bar_title.h"
#include "app/ui/self_service_parts.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/card_list_view.h"
#include "toolkit/widgets/chip.h"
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

// Horizontal margin shared by the summary row, the year chips and the empty state, so their edges
// line up.
constexpr int kSide = 20;

// Returns a parentless card; openProgressDialog hands it to the navigator's overlay, which becomes
// responsible for it.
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

// Delegates to the private constructor, so the widgets exist and have rendered the initial loading
// state before the first load starts.
PayslipScreen::PayslipScreen(ApiService &api, QWidget *parent)
    : PayslipScreen(api, new PayslipState(api), parent) {
    // The task is started and not awaited; it runs on its own through the state, and the screen
    // learns of its results through changed().
    QCoro::Task<> init = initPayslips();
}

PayslipScreen *PayslipScreen::withState(ApiService &api, PayslipData data, QWidget *parent) {
    // A fixed state never loads, so the screen shows `data` exactly as given.
    return new PayslipScreen(api, PayslipState::fixed(std::move(data)), parent);
}

PayslipScreen::~PayslipScreen() {
    // Closing first makes any restore or fetch still running finish as Closed instead of calling
    // show(), so no changed() reaches a half-destroyed screen; the state itself is a child and is
    // deleted with the widget.
    m_state->close();
}

PayslipScreen::PayslipScreen(ApiService &api, PayslipState *state, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_state(state) {
    setObjectName(QStringLiteral("payslipScreen"));
    setAccessibleName(QStringLiteral("Lohnabrechnungen"));
    // Reparenting makes the screen own the state whichever constructor created it.
    m_state->setParent(this);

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
    // The shadow colour is a function of the theme, so it follows theme changes instead of being
    // fixed at construction.
    summary->setShadowColor([](const ThemeData &t) { return toolkit::withOpacity(t.colors.primary, 0.45); });
    auto *summaryLayout = new QVBoxLayout(summary);
    summaryLayout->setContentsMargins(24, 24, 24, 24);
    summaryLayout->setSpacing(6);
    const toolkit::ThemeColor white = toolkit::colors::fixed(Qt::white);
    // The title text is left empty here and filled in by render().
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
    // Chips are placed in this row; the stretch added below stays as its last item so the chips
    // stay packed at the left, and renderYears relies on that stretch being the single extra item.
    m_yearRow = new QWidget;
    m_yearRow->setAutoFillBackground(false);
    m_yearLayout = new QHBoxLayout(m_yearRow);
    m_yearLayout->setContentsMargins(kSide, 0, kSide, 0);
    m_yearLayout->setSpacing(8);
    m_yearLayout->addStretch(1);
    years->setWidget(m_yearRow);
    column->addWidget(years);
    column->addSpacing(16);

    // While loading: the spinner.
    m_loading = new QWidget(content);
    m_loading->setObjectName(QStringLiteral("payslipLoading"));
    auto *loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->setContentsMargins(0, 60, 0, 60);
    auto *spinner = new toolkit::Spinner(m_loading);
    spinner->setObjectName(QStringLiteral("payslipSpinner"));
    spinner->setAccessibleName(QStringLiteral("Lädt"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    column->addWidget(m_loading);

    // Nothing to show.
    m_empty = new QWidget(content);
    m_empty->setObjectName(QStringLiteral("payslipEmptyState"));
    auto *emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setContentsMargins(kSide, 60, kSide, 60);
    emptyLayout->setSpacing(12);
    emptyLayout->addWidget(new GlyphBadge(glyphs::receiptLong, 80, 40, -1, 0.08, m_empty), 0,
                           Qt::AlignHCenter);
    QLabel *emptyTitle = makeStyledLabel(QStringLiteral("Keine Abrechnungen gefunden"), 16, QFont::Bold,
                                         toolkit::colors::onSurface(), m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyTitle);
    QLabel *emptyHint =
        makeStyledLabel(QStringLiteral("Wenn Abrechnungen hinterlegt sind, erscheinen sie hier automatisch."),
                        14, QFont::Normal, hintColor(), m_empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setWordWrap(true);
    emptyLayout->addWidget(emptyHint);
    column->addWidget(m_empty);

    // The payslips: painted cards, one row each; a tap or Return opens one.
    m_model = new PayslipListModel(this);
    m_list = new toolkit::CardListView(content);
    m_list->setObjectName(QStringLiteral("payslipCards"));
    m_list->setAccessibleName(QStringLiteral("Abrechnungen"));
    m_list->setUniformItemSizes(true);
    m_list->setRowsActivatable(true);
    m_list->setItemDelegate(new PayslipCardDelegate(m_list));
    m_list->setModel(m_model);
    // The payslip is copied into the coroutine's by-value parameter, so a later model reset cannot
    // pull the row out from under the download.
    connect(m_list, &toolkit::CardListView::rowActivated, this, [this](const QModelIndex &index) {
        QCoro::Task<> opening = openMyPayslipPdf(m_model->payslipAt(index.row()));
    });
    column->addWidget(m_list);
    column->addStretch(1);

    // Pulling the list down past its top reloads it.
    auto *pull = new toolkit::PullToRefreshArea;
    // Unlike the refresh button, the pull area is handed the load task itself rather than having
    // it dropped.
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

    // Every state change redraws, including the spinner being switched on at the start of a load.
    connect(m_state, &PayslipState::changed, this, &PayslipScreen::render);
    connect(m_state, &PayslipState::loadFailed, this,
            [this](const QString &message) { toolkit::showSnackBar(this, message); });
    // Draws the state's starting data, which for the public constructor is the default loading
    // state.
    render();
}

QString PayslipScreen::downloadDirectory() {
    // The folder comes from PrivateDownloads::folder().
    return PrivateDownloads::folder();
}

QCoro::Task<> PayslipScreen::initPayslips() {
    return m_state->initPayslips();
}

QCoro::Task<> PayslipScreen::loadPayslips() {
    return m_state->loadPayslips();
}

void PayslipScreen::selectPayslipYear(const QString &year) {
    m_state->selectPayslipYear(year);
}

toolkit::ModalOverlay *PayslipScreen::openProgressDialog() {
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    // Without a navigator there is nowhere to put the dialog, and the download still runs without
    // one.
    if (!navigator)
        return nullptr;
    toolkit::DialogOptions options;
    // The user cannot tap the dialog away; it closes only through closeProgress in
    // openMyPayslipPdf.
    options.barrierDismissible = false;
    options.accessibleName = QStringLiteral("Sicherer Download...");
    return navigator->overlays()->openDialog(buildProgressCard(), options);
}

QCoro::Task<> PayslipScreen::openMyPayslipPdf(EmployeePayslip payslip) {
    // Every later await may outlive the widget, so each resumption checks this pointer before
    // touching the screen.
    const QPointer<PayslipScreen> self(this);
    // The reference is taken into the coroutine frame, because reading m_api through a destroyed
    // screen would be invalid after an await.
    ApiService &api = m_api; // outlives the screen
    // Held as a QPointer because the overlay can be destroyed independently of this coroutine, and
    // it may be null when openProgressDialog found no navigator.
    QPointer<toolkit::ModalOverlay> progress = openProgressDialog();
    // Closed exactly once, whichever way the call ends.
    const auto closeProgress = [&progress]() {
        if (progress)
            progress->close();
        progress.clear();
    };
    try {
        const QString directory = downloadDirectory();
        // When the backend's file name leaves nothing usable, the name derived from the payslip's
        // date is used instead.
        const QString name = payslipDownloadName(payslip.fileName, defaultPayslipFileName(payslip.date));
        QCoro::Task<QString> asking = api.fetchPayslipFileUrl(payslip.id);
        const QString url = co_await std::move(asking);
        if (!self) {
            closeProgress(); // nothing left to open it for
            co_return;
        }
        QCoro::Task<QString> downloading = downloadIntoDirectory(api, directory, name, url);
        const QString path = co_await std::move(downloading);
        if (!self) {
            closeProgress();
            co_return;
        }
        // The dialog closes before the viewer is launched, so it does not stay up while the
        // external application starts.
        closeProgress();
        QCoro::Task<bool> opening = UrlLauncher().launch(QUrl::fromLocalFile(path));
        const bool opened = co_await std::move(opening);
        // After launching, only the error message needs the screen, so a destroyed screen just
        // ends the call.
        if (!self)
            co_return;
        if (!opened)
            showPayslipError(u"Das Dokument konnte nicht geöffnet werden: " %
                             QStringLiteral("there are some errors when open ") % path);
    } catch (const std::exception &error) {
        // Any exception from the URL request, the download or the launch lands here, and the
        // dialog is closed before anything else.
        closeProgress();
        if (!self)
            co_return;
        // payslipOpenFailure decides the user-facing text and whether the error also goes to the
        // debug log.
        const PayslipOpenFailure failure = payslipOpenFailure(error);
        showPayslipError(failure.message);
        if (failure.logged)
            qCDebug(lcPayslips).noquote() << u"Payslip open error: " % errorText(error);
    }
}

void PayslipScreen::showPayslipError(const QString &text) {
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    // Without a navigator the error is not shown anywhere.
    if (!navigator)
        return;
    const ThemeData &t = toolkit::currentTheme();
    toolkit::SnackBarOptions options;
    // The error stays up for four seconds in the theme's error colours.
    options.durationMs = 4000;
    options.background = t.colors.error;
    options.foreground = t.colors.onError;
    navigator->showSnackBar(text, options);
}

void PayslipScreen::render() {
    const PayslipData &data = m_state->data();
    // With no selected year the title reads "Auszahlungen Gesamt", and with 2024 selected it reads
    // "Auszahlungen 2024".
    m_summaryTitle->setText(u"Auszahlungen " % data.selectedYear.value_or(QStringLiteral("Gesamt")));
    // The big amount is the total of the shown payslips only, so it follows the year filter.
    m_summaryAmount->setText(formatEuro(payslipTotal(data.shownPayslips)));
    renderYears();
    renderList();
}

void PayslipScreen::renderYears() {
    const PayslipData &data = m_state->data();
    const QStringList years = payslipYears(data.allPayslips);
    // Chips are rebuilt only when the set of years differs, so a reload with the same years keeps
    // the existing chips and their focus.
    if (years != m_shownYears) {
        // Removes items from the front until only the trailing stretch is left, deleting each chip
        // widget and its layout item.
        while (m_yearLayout->count() > 1) {
            QLayoutItem *item = m_yearLayout->takeAt(0);
            delete item->widget();
            delete item;
        }
        for (qsizetype i = 0; i < years.size(); ++i) {
            const QString &year = years.at(i);
            auto *chip = new toolkit::Chip(year, m_yearRow);
            chip->setObjectName(QStringLiteral("payslipYearChip"));
            chip->setSelectable(true);
            chip->setAccessibleName(u"Jahr " % year);
            // The state decides; a click only asks for the change.
            connect(chip, &QAbstractButton::clicked, this, [this, year]() { selectPayslipYear(year); });
            // Inserting at index i keeps the chips in the order of the years and ahead of the
            // stretch.
            m_yearLayout->insertWidget(int(i), chip);
        }
        m_shownYears = years;
    }
    // Runs on every render, including when no chips were rebuilt, so a filter change reached
    // through the state also updates the selection.
    for (auto *chip : m_yearRow->findChildren<toolkit::Chip *>()) {
        // Blocks the chip's signals while the state's selection is copied onto it, so the sync
        // cannot feed back into a selection request.
        const QSignalBlocker block(chip);
        // An empty selectedYear never equals a chip's text, so with no filter every chip is
        // unselected.
        chip->setSelected(data.selectedYear == chip->text());
    }
}

void PayslipScreen::renderList() {
    const PayslipData &data = m_state->data();
    m_loading->setVisible(data.loading);
    // The empty state appears only after loading, so a pending first load shows the spinner rather
    // than "Keine Abrechnungen gefunden".
    m_empty->setVisible(!data.loading && data.shownPayslips.isEmpty());
    m_list->setVisible(!data.loading && !data.shownPayslips.isEmpty());
    // A filter or a load resets the rows; the same rows keep the focus where it is.
    if (data.shownPayslips != m_listed) {
        m_listed = data.shownPayslips;
        m_model->setPayslips(m_listed);
    }
}

} // namespace quorvel::app
