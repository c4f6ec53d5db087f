#include "app/employee/my_services/service_entry_card.h"

#include "app/core/vocabulary/service_status.h"
#include "app/employee/my_services/my_services_rules.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/theme/theme_data.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

namespace glyphs = toolkit::glyphs;

constexpr QColor kExpressOrange(0xFF, 0x98, 0x00);

QLabel *line(const QString &text, const char *name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The small round dot in the status colour; its tooltip is the label.
class StatusDot : public QWidget {
public:
    StatusDot(QColor color, const QString &label, QWidget *parent)
        : QWidget(parent)
        , m_color(color) {
        setObjectName(QStringLiteral("serviceStatusDot"));
        setFixedSize(10, 10);
        setToolTip(label);
        setProperty("statusColor", color);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color;
};

// A round badge with a glyph in the primary colour on a light tint of it.
QWidget *tintedIcon(char32_t glyph, int box, int glyphSize, int radius, QWidget *parent) {
    auto *frame = new toolkit::Surface(parent);
    frame->setFixedSize(box, box);
    frame->setRadius(radius);
    frame->setColor(
        [](const toolkit::ThemeData &theme) { return toolkit::withOpacity(theme.colors.primary, 0.12); });
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new toolkit::IconLabel(glyph, glyphSize, toolkit::colors::primary(), frame), 0,
                      Qt::AlignCenter);
    return frame;
}

} // namespace

ServiceEntryCard::ServiceEntryCard(const ServiceEntry &entry, const QString &typeName, QWidget *parent)
    : toolkit::Card(parent) {
    setObjectName(QStringLiteral("serviceEntryCard"));
    setElevation(2);
    setAccessibleName(typeName);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    row->addWidget(tintedIcon(glyphs::miscellaneousServices, 40, 22, 20, this), 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel *title = line(typeName, "serviceTypeName", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    const QString status = myServiceStatusLabel(entry);
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    statusRow->addWidget(new StatusDot(QColor::fromRgba(serviceStatusColor(entry.status)), status, this), 0,
                         Qt::AlignVCenter);
    statusRow->addWidget(line(QStringLiteral("Status: ") + status, "serviceStatusLine", this), 1);
    column->addLayout(statusRow);
    column->addWidget(line(QStringLiteral("Datum: ") +
                               entry.created.toLocalDateTime().toString(QStringLiteral("dd.MM.yy HH:mm")),
                           "serviceDateLine", this));
    column->addWidget(line(QStringLiteral("Task-ID: ") + entry.taskId, "serviceTaskLine", this));
    if (showsSerialLine(entry))
        column->addWidget(line(QStringLiteral("Seriennummer: ") + entry.serial, "serviceSerialLine", this));
    if (showsNoteLine(entry))
        column->addWidget(line(QStringLiteral("Nachricht: ") + entry.note, "serviceNoteLine", this));
    row->addLayout(column, 1);

    if (entry.express) {
        auto *bolt = new toolkit::IconLabel(glyphs::bolt, 24, toolkit::colors::fixed(kExpressOrange), this);
        bolt->setObjectName(QStringLiteral("serviceExpressMark"));
        bolt->setAccessibleName(QStringLiteral("Express"));
        bolt->setToolTip(QStringLiteral("Express"));
        row->addWidget(bolt, 0, Qt::AlignVCenter);
    }
}

ServicesEmptyState::ServicesEmptyState(std::function<void()> onCreate, QWidget *parent)
    : toolkit::Surface(parent) {
    setObjectName(QStringLiteral("servicesEmptyState"));
    setRadius(20);
    setElevation(0);
    setColor(
        [](const toolkit::ThemeData &theme) { return toolkit::withOpacity(theme.colors.primary, 0.06); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(tintedIcon(glyphs::designServices, 56, 30, 16, this), 0, Qt::AlignHCenter);

    QLabel *title = line(QStringLiteral("Noch keine Services erfasst"), "servicesEmptyTitle", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    QLabel *hint = line(QStringLiteral("Erfasse deine erste Leistung. Danach tauchen sie hier auf."),
                        "servicesEmptyHint", this);
    hint->setAlignment(Qt::AlignCenter);
    toolkit::onThemeChanged(hint, [hint](const toolkit::ThemeData &theme) {
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, theme.hint);
        hint->setPalette(palette);
    });
    column->addWidget(hint);

    QPushButton *create = toolkit::makeButton(toolkit::ButtonVariant::Filled,
                                              QStringLiteral("Leistung erfassen"), this, glyphs::add);
    create->setObjectName(QStringLiteral("servicesCreateButton"));
    connect(create, &QPushButton::clicked, this, [onCreate = std::move(onCreate)]() {
        if (onCreate)
            onCreate();
    });
    column->addWidget(create, 0, Qt::AlignHCenter);
}

} // namespace quorvel::app
