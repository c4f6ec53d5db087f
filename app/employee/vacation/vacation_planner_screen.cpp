#include "app/employee/vacation/vacation_planner_screen.h"

#include "app/core/api/api_service.h"
#include "app/core/cache/offline_cache.h"
#include "app/core/model/errors.h"
#include "app/core/vocabulary/vacation_vocabulary.h"
#include "app/employee/vacation/vacation_log.h"
#include "app/employee/vacation/vacation_request_screen.h"
#include "app/employee/vacation/vacation_rules.h"
#include "app/ui/app_bar_title.h"
#include "toolkit/core/clock.h"
#include "toolkit/navigation/navigator.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/app_bar.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/card.h"
#include "toolkit/widgets/icon_label.h"
#include "toolkit/widgets/pull_to_refresh.h"
#include "toolkit/widgets/scaffold.h"
#include "toolkit/widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

QLabel *textLabel(const QString &text, int px, bool bold, const QString &objectName,
                  QWidget *parent = nullptr) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(px);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// White text on the primary colour at `opacity`.
void setWhite(QLabel *label, qreal opacity) {
    label->setStyleSheet(u"color: " % toolkit::cssColor(toolkit::withOpacity(Qt::white, opacity)) %
                         u"; background: transparent;");
}

QString daysText(int days) {
    return QString::number(days) % u" Tage";
}

// One figure of the entitlement card: the value above its label.
QWidget *figure(const QString &label, const QString &objectName, QLabel *&value) {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    value = textLabel(QStringLiteral("0"), 18, true, objectName);
    value->setAlignment(Qt::AlignCenter);
    setWhite(value, 1.0);
    auto *caption = textLabel(label, 12, false, objectName + u"Label");
    caption->setAlignment(Qt::AlignCenter);
    setWhite(caption, 0.6);
    value->setAccessibleName(label);
    layout->addWidget(value);
    layout->addWidget(caption);
    return box;
}

QWidget *requestRow(const VacationRequest &request) {
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("requestRow"));
    toolkit::onThemeChanged(row, [row](const toolkit::ThemeData &t) {
        row->setStyleSheet(
            u"QFrame#requestRow { background-color: " % toolkit::cssColor(t.colors.surface) %
            u"; border: 1px solid " %
            toolkit::cssColor(t.isDark() ? QColor(0x42, 0x42, 0x42) : QColor(0xE0, 0xE0, 0xE0)) %
            u"; border-radius: 12px; }");
    });
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const QString period = vacationPeriodText(request.start.localDate(), request.end.localDate());
    auto *first = textLabel(period, 16, true, QStringLiteral("requestPeriod"));
    const QString details =
        QString::number(vacationWorkdays(request)) % u" Tage • " % vacationTypeLabel(request.type);
    auto *second = textLabel(details, 13, false, QStringLiteral("requestDetails"));
    second->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    texts->addWidget(first);
    texts->addWidget(second);
    layout->addLayout(texts, 1);

    const QColor color = QColor::fromRgba(vacationStatusColor(request.status));
    auto *chip = textLabel(vacationStatusLabel(request.status), 12, true, QStringLiteral("statusChip"));
    chip->setAlignment(Qt::AlignCenter);
    const int height = chip->fontMetrics().height() + 8;
    chip->setFixedHeight(height);
    chip->setStyleSheet(u"QLabel { color: " % toolkit::cssColor(color) % u"; background-color: " %
                        toolkit::cssColor(toolkit::withOpacity(color, 0.10)) % u"; border: 1px solid " %
                        toolkit::cssColor(toolkit::withOpacity(color, 0.20)) % u"; border-radius: " %
                        QString::number(height / 2) % u"px; padding: 0px 10px; }");
    layout->addWidget(chip, 0, Qt::AlignVCenter);
    row->setAccessibleName(period % u", " % details % u", " % chip->text());
    return row;
}

QWidget *emptyState() {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 32, 0, 32);
    layout->setSpacing(12);
    auto *circle = new toolkit::Surface;
    circle->setColor(
        [](const toolkit::ThemeData &t) { return toolkit::withOpacity(t.colors.primary, 0.08); });
    circle->setRadius(40);
    circle->setFixedSize(80, 80);
    auto *circleLayout = new QVBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    circleLayout->addWidget(
        new toolkit::IconLabel(toolkit::glyphs::beachAccess, 40, toolkit::colors::primary()), 0,
        Qt::AlignCenter);
    layout->addWidget(circle, 0, Qt::AlignHCenter);
    auto *title =
        textLabel(QStringLiteral("Keine Anträge vorhanden"), 16, true, QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *hint = textLabel(QStringLiteral("Stelle deinen ersten Urlaubsantrag – er erscheint dann hier."), 14,
                           false, QStringLiteral("emptyHint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    toolkit::onThemeChanged(hint, [hint](const toolkit::ThemeData &t) {
        hint->setStyleSheet(u"color: " % toolkit::cssColor(toolkit::withOpacity(t.colors.onSurface, 0.6)) %
                            u";");
    });
    layout->addWidget(hint);
    return box;
}

} // namespace

VacationPlannerScreen::VacationPlannerScreen(ApiService &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api) {
    setObjectName(QStringLiteral("vacationPlannerScreen"));
    const RefreshableFrame frame = buildRefreshableFrame(
        this, QStringLiteral("Urlaubsplaner"), [this]() { QCoro::Task<> loading = loadVacationPlanner(); });
    frame.refreshButton->setObjectName(QStringLiteral("refreshButton"));
    toolkit::Scaffold *scaffold = frame.scaffold;

    m_scroll = new toolkit::PullToRefreshArea;
    m_scroll->setObjectName(QStringLiteral("vacationPlannerScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The area lives inside this screen, so `this` is valid whenever it calls.
    m_scroll->setOnRefresh([this]() { return loadVacationPlanner(); });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto *card = new toolkit::Card;
    card->setObjectName(QStringLiteral("entitlementCard"));
    card->setColor(toolkit::colors::primary());
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(8);
    auto *caption =
        textLabel(QStringLiteral("Verbleibender Anspruch"), 14, false, QStringLiteral("remainingCaption"));
    setWhite(caption, 0.8);
    cardLayout->addWidget(caption);
    m_remaining = textLabel(daysText(0), 32, true, QStringLiteral("remainingValue"));
    m_remaining->setAccessibleName(caption->text());
    setWhite(m_remaining, 1.0);
    cardLayout->addWidget(m_remaining);
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(u"background-color: " % toolkit::cssColor(toolkit::withOpacity(Qt::white, 0.24)) %
                           u";");
    cardLayout->addSpacing(8);
    cardLayout->addWidget(divider);
    cardLayout->addSpacing(8);
    auto *figures = new QHBoxLayout;
    figures->addWidget(figure(QStringLiteral("Gesamt"), QStringLiteral("totalValue"), m_total), 1);
    figures->addWidget(figure(QStringLiteral("Geplant"), QStringLiteral("plannedValue"), m_planned), 1);
    figures->addWidget(figure(QStringLiteral("Rest"), QStringLiteral("restValue"), m_rest), 1);
    cardLayout->addLayout(figures);
    column->addWidget(card);

    QPushButton *request = toolkit::makeButton(
        toolkit::ButtonVariant::Filled, QStringLiteral("Urlaub beantragen"), content, toolkit::glyphs::add);
    request->setObjectName(QStringLiteral("requestButton"));
    connect(request, &QPushButton::clicked, this,
            [this]() { QCoro::Task<> opening = openVacationRequest(); });
    column->addWidget(request);

    auto *heading = textLabel(QStringLiteral("Meine Anträge"), 18, true, QStringLiteral("requestsHeading"));
    column->addWidget(heading);

    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("requestsList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(8);
    column->addWidget(m_list);
    column->addStretch(1);

    m_scroll->setWidget(content);
    scaffold->setBody(m_scroll);
    render();

    QCoro::Task<> starting = initVacationPlanner();
}

QCoro::Task<> VacationPlannerScreen::initVacationPlanner() {
    const QPointer<VacationPlannerScreen> self(this);
    bool shown = false;
    try {
        OfflineCache cache;
        QCoro::Task<std::optional<QCborArray>> reading = cache.loadVacationCache();
        const std::optional<QCborArray> copy = co_await std::move(reading);
        if (copy && self) {
            QList<VacationRequest> requests;
            for (const QCborValue &element : *copy)
                requests.append(vacationRequestFromJson(element.toMap()));
            m_requests = std::move(requests);
            m_loading = false;
            render();
            shown = true;
        }
    } catch (const std::exception &error) {
        // A copy that cannot be read is no copy; the backend answers next.
        qCDebug(lcVacation).noquote() << u"Fehler Urlaub-Cache: " % errorText(error);
    }
    if (!self)
        co_return;
    emit copyRead(shown);
    QCoro::Task<> loading = loadVacationPlanner();
}

QCoro::Task<> VacationPlannerScreen::loadVacationPlanner() {
    const QPointer<VacationPlannerScreen> self(this);
    bool ok = false;
    try {
        const int year = toolkit::Clock::today().year();
        // All three run side by side; any failure applies nothing of the others.
        QCoro::Task<Account> me = m_api.fetchMe();
        QCoro::Task<QList<VacationRequest>> ofYear = m_api.fetchVacationsOfYear(year);
        QCoro::Task<QList<VacationRequest>> own = m_api.fetchMyVacations();
        const Account account = co_await std::move(me);
        const QList<VacationRequest> yearList = co_await std::move(ofYear);
        QList<VacationRequest> ownList = co_await std::move(own);
        if (self) {
            showPlannerData(ownList, int(account.holidayDays), plannedVacationDays(yearList));
            QCborArray elements;
            for (const VacationRequest &request : ownList)
                elements.append(vacationRequestToCacheJson(request));
            OfflineCache cache;
            QCoro::Task<> saving = cache.saveVacationCache(elements);
            co_await std::move(saving);
            ok = true;
        }
    } catch (const std::exception &error) {
        qCDebug(lcVacation).noquote() << u"Fehler Urlaub-Load: " % errorText(error);
        if (self) {
            m_loading = false;
            render();
        }
    }
    if (self)
        emit loadFinished(ok);
}

void VacationPlannerScreen::showPlannerData(QList<VacationRequest> requests, int totalDays, int plannedDays) {
    m_requests = std::move(requests);
    m_totalDays = totalDays;
    m_plannedDays = plannedDays;
    m_loading = false;
    render();
}

QCoro::Task<> VacationPlannerScreen::openVacationRequest() {
    toolkit::Navigator *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    const QPointer<VacationPlannerScreen> self(this);
    QCoro::Task<QVariant> pushed = navigator->push(new VacationRequestScreen(m_api));
    co_await std::move(pushed);
    if (self) {
        QCoro::Task<> loading = loadVacationPlanner();
    }
}

void VacationPlannerScreen::render() {
    const int remaining = remainingDays();
    m_remaining->setText(daysText(remaining));
    m_total->setText(QString::number(m_totalDays));
    m_planned->setText(QString::number(m_plannedDays));
    m_rest->setText(QString::number(remaining));
    renderList();
}

void VacationPlannerScreen::renderList() {
    // A load that changed nothing (a failed one) leaves the rows as they are.
    const ListMode mode =
        m_requests.isEmpty() ? (m_loading ? ListMode::Progress : ListMode::Empty) : ListMode::Rows;
    if (mode == m_listMode && m_requests == m_listed)
        return;
    m_listMode = mode;
    m_listed = m_requests;
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    if (mode == ListMode::Progress) {
        auto *spinner = new toolkit::Spinner;
        spinner->setObjectName(QStringLiteral("listSpinner"));
        m_listLayout->addWidget(spinner, 0, Qt::AlignHCenter);
        return;
    }
    if (mode == ListMode::Empty) {
        m_listLayout->addWidget(emptyState());
        return;
    }
    for (const VacationRequest &request : m_requests)
        m_listLayout->addWidget(requestRow(request));
}

} // namespace quorvel::app
