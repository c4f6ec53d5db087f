/*
 * Builds the payslip admin page on AdminTablePage: summary cards, a year filter, a sortable table,
 * and actions to upload a payslip and to open one as a PDF. PayslipAdminState owns the loaded data
 * and its PayslipIndex; followState ties the state to render(), and the table model reads every
 * cell by position in that index. The cell widths are measured by an index pass off the UI thread,
 * which is redone when the theme's fonts change, and they feed the column fitting. Opening a PDF
 * passes a confidentiality notice unless it is skipped, then fetches a URL, downloads into a fresh
 * private folder and hands the file to the system.
 */
#include "app/admin/payslips/payslip_admin_screen.h"

#include "app/admin/common/admin_column_model.h"
#include "app/admin/common/admin_filter_panel.h"
#include "app/admin/common/admin_log.h"
#include "app/admin/common/admin_table.h"
#include "app/admin/common/stats_header.h"
#include "app/admin/payslips/payslip_admin_state.h"
#include "app/admin/payslips/payslip_upload_dialog.h"
#include "app/core/model/errors.h"
#include "app/core/vocabulary/euro_format.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/alert_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <memory>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

constexpr int kMessageMs = 4000;
constexpr int kSummaryColumns = 3;
constexpr qreal kTableCardRadius = 16;

// The cards appear in this order: net sum, count, latest date. Each one passes its light-surface
// and dark-surface accent together.
QList<StatsCardSpec> summaryCards(const PayslipSummary &s) {
    QList<StatsCardSpec> cards{
        {glyphs::euro, QStringLiteral("Summe Netto"), s.netSum, QColor(0x2E, 0x7D, 0x32),
         QColor(0x81, 0xC7, 0x84)},
        {glyphs::receiptLong, QStringLiteral("Abrechnungen"), s.count, QColor(0x19, 0x76, 0xD2),
         QColor(0x64, 0xB5, 0xF6)},
        {glyphs::event, QStringLiteral("Letzte Abrechnung"), s.latestDate, QColor(0xF5, 0x7C, 0x00),
         QColor(0xFF, 0xB7, 0x4D)},
    };
    for (StatsCardSpec &card : cards)
        card.valueShrinksToFit = true;
    return cards;
}

void message(QWidget *context, const QString &text) {
    toolkit::SnackBarOptions options;
    options.durationMs = kMessageMs;
    toolkit::showSnackBar(context, text, options);
}

} // namespace

PayslipAdminScreen::PayslipAdminScreen(ApiService &api, QWidget *parent)
    : PayslipAdminScreen(apiPayslipServices(api), parent) {}

PayslipAdminScreen::PayslipAdminScreen(PayslipServices services, QWidget *parent)
    : AdminTablePage(
          {
              .title = QStringLiteral("Lohnabrechnungen"),
              .contentName = QStringLiteral("payslipAdminContent"),
              .cardName = QStringLiteral("payslipTableCard"),
              .tableName = QStringLiteral("payslipTable"),
              .tableAccessibleName = QStringLiteral("Lohnabrechnungen"),
              .statsColumns = kSummaryColumns,
              .searchHint = QStringLiteral("Suche nach Name oder Monat ..."),
              .cardRadius = kTableCardRadius,
              .clipTableToCard = true,
          },
          parent)
    , m_services(std::move(services)) {
    setObjectName(QStringLiteral("payslipAdminScreen"));
    m_state = new PayslipAdminState(m_services, this);
    // The model gets the state's payslip list and the column callbacks; render() later picks which
    // positions are shown.
    m_model = new PayslipModel(m_state->payslips(), payslipColumns(), this);
    // Each load's cells are measured with it, off the UI thread.
    m_fonts = TableFonts::current();
    const TableFonts fonts = m_fonts;
    // The pass captures a copy of the fonts rather than `this`, so it reads no screen members
    // while it runs off the UI thread.
    m_state->setIndexPass([fonts](PayslipIndex &index) { measurePayslipCells(index, fonts); });

    table()->setModel(m_model);

    followState(m_state, [this]() { render(); });
    connect(table(), &AdminTableView::buttonPressed, this, [this](int row, int, int button) {
        // Buttons other than the open button, and rows no longer in the model, are ignored.
        if (row < 0 || row >= m_model->rowCount() || button != kOpenButton)
            return;
        // The task is not awaited; openPayslipPdf checks its own QPointer after each await in case
        // the page closes.
        QCoro::Task<> open = openPayslipPdf(m_model->recordAt(row));
    });

    // While a download runs, the viewport repaints every 50 ms so the busy cell can animate;
    // render() starts and stops the timer.
    m_spin.setInterval(50);
    connect(&m_spin, &QTimer::timeout, this, [this]() { table()->viewport()->update(); });

    setCreateAction(QStringLiteral("Neue Abrechnung"), glyphs::add,
                    [this]() { QCoro::Task<> upload = showPayslipUploadDialog(); });
    setOnRefresh([this]() { QCoro::Task<> load = loadPayslipAdminData(); });

    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) {
        // Only a theme change that alters the table fonts triggers a new measurement; a change of
        // colours alone just redraws.
        if (TableFonts::current() != m_fonts) {
            // The cells were measured in other fonts: again, off the UI thread.
            m_fonts = TableFonts::current();
            const TableFonts fonts = m_fonts;
            m_state->setIndexPass([fonts](PayslipIndex &index) { measurePayslipCells(index, fonts); });
            // Measures again over the payslips already loaded, without fetching the data again.
            QCoro::Task<> again = m_state->repeatIndexPass();
        }
        render();
    });

    render();
    // The data and the stored setting for skipping the notice load side by side, and neither is
    // awaited.
    QCoro::Task<> load = loadPayslipAdminData();
    QCoro::Task<> skip = m_state->loadConfidentialSkip();
}

QCoro::Task<> PayslipAdminScreen::loadPayslipAdminData() {
    return m_state->loadPayslipAdminData();
}

void PayslipAdminScreen::render() {
    // Every step reads the state anew, so render() can run any number of times and always shows
    // the latest state.
    setLoading(m_state->isLoading());

    // filtered() gives positions into the state's index; the summary, the model and the width
    // fitting all use that same list.
    const QList<qsizetype> filtered = m_state->filtered();
    statsHeader()->setCards(summaryCards(payslipSummary(m_state->index(), filtered)));
    filterPanel()->setYears(m_state->yearChips(), m_state->filters().selectedYear);
    table()->header()->setSortState(m_state->sort());
    // Taken once per render, so every "Neu" badge in the same paint is judged against the same
    // moment.
    m_nowMs = toolkit::Clock::now().toMSecsSinceEpoch();
    m_model->setPositions(filtered);
    if (m_state->downloadingId())
        m_spin.start();
    else
        m_spin.stop();
    // Only the rows currently shown decide the column widths.
    fitColumnsTo(naturalWidths(filtered));
}

QList<AdminColumn> PayslipAdminScreen::payslipColumns() {
    // The columns call this lambda each time they are read, so they always see the state's current
    // index after a reload.
    const auto index = [this]() -> const PayslipIndex & {
        return m_state->index();
    };
    QList<AdminColumn> columns;
    columns.append(
        {payslipColumnHeader(kPayslipEmployeeColumn), true, [index](qsizetype at, int role) -> QVariant {
             if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                 return index().nameOf(at);
             return {};
         }});
    columns.append(
        {payslipColumnHeader(kPayslipPeriodColumn), true, [index](qsizetype at, int role) -> QVariant {
             switch (role) {
             case roles::CellKind:
                 // A two-line cell: the month in the display role and the day as the second line;
                 // screen readers get both joined.
                 return int(CellKind::TwoLine);
             case Qt::DisplayRole:
                 return index().monthOf(at);
             case roles::SecondLine:
                 return index().dayOf(at);
             case Qt::AccessibleTextRole:
                 return QString(index().monthOf(at) + u", " + index().dayOf(at));
             default:
                 return {};
             }
         }});
    columns.append({payslipColumnHeader(kPayslipNetColumn), true,
                    [index](qsizetype at, int role) -> QVariant {
                        switch (role) {
                        case Qt::DisplayRole:
                        case Qt::AccessibleTextRole:
                            // Net amounts use the same formatEuro text that measurePayslipCells
                            // measures for the column width.
                            return formatEuro(index().payslips.at(at).netAmount);
                        case Qt::TextAlignmentRole:
                            return int(Qt::AlignRight | Qt::AlignVCenter);
                        default:
                            return {};
                        }
                    },
                    true});
    columns.append(
        {payslipColumnHeader(kPayslipActionsColumn), false, [this](qsizetype at, int role) -> QVariant {
             // This column captures `this` so it can read the downloading id and m_nowMs, both as
             // of the last render.
             const Payslip &p = m_state->payslips().at(at);
             const bool busy = m_state->downloadingId() == p.id;
             // dateMs is indexed by the same position as the payslips.
             const bool fresh = isNewPayslip(m_state->index().dateMs[std::size_t(at)], m_nowMs);
             switch (role) {
             case roles::CellKind:
                 return int(CellKind::IconButtons);
             case roles::ButtonGlyphs:
                 return QVariantList{uint(toolkit::glyphs::pictureAsPdf)};
             case roles::ButtonLabels:
                 return QStringList{QStringLiteral("PDF öffnen")};
             case roles::Busy:
                 return busy;
             case roles::Badge:
                 // An empty string means no badge is drawn.
                 return fresh ? QStringLiteral("Neu") : QString();
             case Qt::AccessibleTextRole: {
                 QString text = busy ? QStringLiteral("Wird geladen") : QStringLiteral("PDF öffnen");
                 if (fresh)
                     text += QStringLiteral(", Neu");
                 return text;
             }
             default:
                 return {};
             }
         }});
    return columns;
}

void measurePayslipCells(PayslipIndex &index, const TableFonts &fonts) {
    // These metrics serve the names, months and days on the calling thread; the amount slices
    // below create their own.
    const TableTextMeasure measure(fonts);
    // Names, months and days once each; amounts once per shape.
    const auto widths = [&](const QStringList &texts, TableText style) {
        TableTextWidths known(measure, style);
        std::vector<qreal> measured;
        measured.reserve(std::size_t(texts.size()));
        for (const QString &text : texts)
            measured.push_back(known.width(text));
        return measured;
    };
    const std::vector<qreal> names = widths(index.names, TableText::Body);
    const std::vector<qreal> months = widths(index.months, TableText::BodyStrong);
    const std::vector<qreal> days = widths(index.days, TableText::Small);
    // One entry per payslip: the name width, the wider of the month and day widths, and 0 for the
    // amount, which is filled in below.
    index.cellWidths.resize(std::size_t(index.size()));
    for (std::size_t i = 0; i < index.cellWidths.size(); ++i)
        index.cellWidths[i] = {
            names[std::size_t(index.nameKey[i])],
            std::max(months[std::size_t(index.monthKey[i])], days[std::size_t(index.dayKey[i])]), 0};
    // The amounts, the most texts, in slices on the pool's threads, each
    // with metrics of its own.
    constexpr qsizetype kSlice = 8192;
    QList<qsizetype> slices;
    // For example, 20,000 payslips give slices starting at 0, 8192 and 16384, and the last one
    // covers 3616.
    for (qsizetype start = 0; start < index.size(); start += kSlice)
        slices.append(start);
    // blockingMap returns only when every slice is done. The slices write disjoint ranges of
    // cellWidths, which was sized beforehand, so no element moves while they run.
    QtConcurrent::blockingMap(slices, [&index, &fonts](qsizetype start) {
        const TableTextMeasure own(fonts);
        TableTextWidths amounts(own, TableText::Body);
        const qsizetype end = std::min(index.size(), start + kSlice);
        for (qsizetype i = start; i < end; ++i)
            index.cellWidths[std::size_t(i)][2] = amounts.width(formatEuro(index.payslips.at(i).netAmount));
    });
    // Built once all widths exist, so render() can ask for the widest cells among any set of shown
    // positions.
    index.widestCells = WidestCells<3>(index.cellWidths);
}

QList<qreal> PayslipAdminScreen::naturalWidths(const QList<qsizetype> &shown) {
    // Natural widths: the header labels and the widest cell of each column.
    QList<qreal> natural;
    for (int column = 0; column < kPayslipColumnCount; ++column)
        natural.append(payslipColumnSortable(column)
                           ? measureHeaderLabel(payslipColumnHeader(column))
                           : measureTableText(payslipColumnHeader(column), TableText::Header));
    natural[kPayslipActionsColumn] =
        std::max(natural[kPayslipActionsColumn], iconButtonCellWidth(1, QStringLiteral("Neu")));
    const std::vector<std::array<qreal, 3>> &cells = m_state->index().cellWidths;
    // Until the index pass has widths for every payslip, for example right after a load, only the
    // header widths count.
    if (cells.size() != std::size_t(m_state->index().size()))
        return natural;
    const std::array<qreal, 3> widest = m_state->index().widestCells.widest(shown, cells);
    // Only the three text columns take their cell widths; the actions column keeps its own width.
    for (std::size_t column = 0; column < 3; ++column)
        natural[qsizetype(column)] = std::max(natural[qsizetype(column)], widest[column]);
    return natural;
}

QCoro::Task<bool> PayslipAdminScreen::confirmConfidential() {
    const QPointer<PayslipAdminScreen> self(this);
    // Without a navigator there is nowhere to show the notice, so the open is refused.
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return false;
    auto *dialog = new toolkit::AlertDialog;
    dialog->setObjectName(QStringLiteral("confidentialDialog"));
    dialog->setTitle(QStringLiteral("Vertrauliches Dokument"));
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *text = new QLabel(
        QStringLiteral(
            "Lohnabrechnungen enthalten sensible Daten. Stelle sicher, dass du sie nur intern nutzt."),
        body);
    text->setWordWrap(true);
    text->setMinimumWidth(360);
    text->setMaximumWidth(420);
    auto *skip = new QCheckBox(QStringLiteral("Nicht mehr anzeigen"), body);
    skip->setObjectName(QStringLiteral("confidentialSkipBox"));
    layout->addWidget(text);
    layout->addWidget(skip);
    dialog->setContent(body);
    dialog->addAction(QStringLiteral("Abbrechen"), false)
        ->setObjectName(QStringLiteral("confidentialCancel"));
    dialog->addAction(QStringLiteral("Verstanden"), true, true)
        ->setObjectName(QStringLiteral("confidentialConfirm"));
    // The box goes with the dialog: keep its state.
    auto ticked = std::make_shared<bool>(false);
    // The connection is bound to the dialog and ends with it, while the shared flag stays readable
    // after the await.
    connect(skip, &QCheckBox::toggled, dialog, [ticked](bool on) { *ticked = on; });
    toolkit::DialogOptions options;
    options.accessibleName = QStringLiteral("Vertrauliches Dokument");
    // Taken before the await: the page may be gone when the notice closes,
    // and the ticked box is stored all the same.
    const auto store = m_services.storeSkipConfidential;
    QCoro::Task<QVariant> shown = navigator->showDialog(dialog, options);
    const QVariant result = co_await std::move(shown);
    // Only the confirm action's true counts as understood; cancelling or dismissing the dialog
    // gives something else.
    const bool understood = result == QVariant(true);
    // When the notice is not understood the result is false; when it is understood without the box
    // ticked, the result is true and nothing is stored.
    if (!understood || !*ticked)
        co_return understood;
    try {
        QCoro::Task<> storing = store();
        co_await std::move(storing);
        // The state learns of the skip only once storing succeeded, and only while the page still
        // exists.
        if (self)
            self->m_state->setSkipConfidential(true);
    } catch (const std::exception &error) {
        // The notice simply shows again next time.
        qCWarning(lcAdmin).noquote() << u"payslip_skip_confidential: " + errorText(error);
    }
    // The notice counts as understood even when storing failed.
    co_return true;
}

QCoro::Task<> PayslipAdminScreen::openPayslipPdf(Payslip payslip) {
    // One download at a time: a press while another download runs is ignored.
    if (m_state->downloadingId())
        co_return;
    const QPointer<PayslipAdminScreen> self(this);
    if (!m_state->skipConfidential()) {
        QCoro::Task<bool> confirming = confirmConfidential();
        const bool understood = co_await std::move(confirming);
        if (!self || !understood)
            co_return;
    }
    // beginDownload can still refuse after the notice; then nothing is fetched.
    if (!m_state->beginDownload(payslip.id))
        co_return;
    // A copy of the callables keeps them usable even if the page is destroyed during the awaits
    // below.
    const PayslipServices services = m_services;
    QString folder;
    try {
        QCoro::Task<QString> asking = services.fetchFileUrl(payslip.id);
        // The URL is awaited before the folder is made, so a failed request leaves no folder
        // behind.
        const QString url = co_await std::move(asking);
        // A folder of our own each time, and a name of our own: nothing of the backend reaches the path.
        folder = createPayslipFolder();
        QCoro::Task<QString> downloading = services.download(folder, payslipPdfName(payslip.date), url);
        const QString path = co_await std::move(downloading);
        try {
            QCoro::Task<bool> opening = services.openFile(path);
            // A failure to open is only logged, because the file itself was downloaded.
            co_await std::move(opening); // what the system answers is not shown
        } catch (const std::exception &error) {
            qCWarning(lcAdmin).noquote() << u"Payslip open: " + errorText(error);
        }
    } catch (const std::exception &error) {
        // The folder is still empty here when the failure came before it was created.
        if (!folder.isEmpty())
            QDir().rmdir(folder); // only when the failed download left it empty
        if (self)
            message(self, u"Download fehlgeschlagen: " + errorText(error));
    }
    // endDownload runs after success and failure alike, which clears the busy cell and stops the
    // spinner at the next render.
    if (self)
        self->m_state->endDownload();
}

QCoro::Task<> PayslipAdminScreen::showPayslipUploadDialog() {
    const QPointer<PayslipAdminScreen> self(this);
    // The dialog gets the services and the loaded accounts, and it resolves to true only after a
    // finished upload.
    QCoro::Task<bool> dialog = PayslipUploadDialog::open(this, m_services, m_state->accounts());
    const bool uploaded = co_await std::move(dialog);
    if (!self || !uploaded)
        co_return;
    QCoro::Task<> reload = loadPayslipAdminData();
    co_await std::move(reload);
    // The confirmation is shown only after the reload, so the new payslip is already in the table.
    if (self)
        message(self, QStringLiteral("Abrechnung wurde hochgeladen"));
}

} // namespace quorvel::app::admin
