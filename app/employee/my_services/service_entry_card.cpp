/*
 * Builds the empty-state panel of the own services list. The panel is a tinted, rounded surface
 * holding a centred icon badge, a bold title, a hint whose colour comes from the theme, and a
 * filled button that runs the caller's create callback. Two local helpers make the plain-text
 * labels and the badge, and the constructor stacks them top to bottom in one column.
 */
#include "app/employee/my_services/service_entry_card.h"

#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/theme/theme_data.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/icon_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

namespace glyphs = toolkit::glyphs;

// Each text label here is named through setObjectName and wraps at word boundaries.
QLabel *line(const QString &text, const char *name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    // Plain text format keeps markup-like characters in the text from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A round badge with a glyph in the primary colour on a light tint of it.
QWidget *tintedIcon(char32_t glyph, int box, int glyphSize, int radius, QWidget *parent) {
    auto *frame = new toolkit::Surface(parent);
    frame->setFixedSize(box, box);
    frame->setRadius(radius);
    // The fill is 12% of the theme's primary colour, passed as a function of the theme rather than
    // as a fixed colour.
    frame->setColor(
        [](const toolkit::ThemeData &theme) { return toolkit::withOpacity(theme.colors.primary, 0.12); });
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new toolkit::IconLabel(glyph, glyphSize, toolkit::colors::primary(), frame), 0,
                      Qt::AlignCenter);
    return frame;
}

} // namespace

ServicesEmptyState::ServicesEmptyState(std::function<void()> onCreate, QWidget *parent)
    : toolkit::Surface(parent) {
    setObjectName(QStringLiteral("servicesEmptyState"));
    setRadius(20);
    setElevation(0);
    setColor(
        [](const toolkit::ThemeData &theme) { return toolkit::withOpacity(theme.colors.primary, 0.06); });
    // The column has 20 px margins and 12 px spacing. The badge is a 56 px box with a 30 px glyph
    // and a 16 px corner radius.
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
    // The hint's WindowText is set from the theme's hint colour through the onThemeChanged
    // callback rather than once at construction.
    toolkit::onThemeChanged(hint, [hint](const toolkit::ThemeData &theme) {
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, theme.hint);
        hint->setPalette(palette);
    });
    column->addWidget(hint);

    QPushButton *create = toolkit::makeButton(toolkit::ButtonVariant::Filled,
                                              QStringLiteral("Leistung erfassen"), this, glyphs::add);
    create->setObjectName(QStringLiteral("servicesCreateButton"));
    // The callback is moved into the lambda, and an empty std::function is checked first, so an
    // empty onCreate makes the button do nothing.
    connect(create, &QPushButton::clicked, this, [onCreate = std::move(onCreate)]() {
        if (onCreate)
            onCreate();
    });
    column->addWidget(create, 0, Qt::AlignHCenter);
}

} // namespace quorvel::app
