/*
 * Builds a collapsible explanation card for a daily capacity concept. A checkable header shows or
 * hides a content widget holding an intro, four rule sections in a grid, an example day, a
 * pseudo-code block and an FAQ. conceptSection wraps each part in a themed rounded Surface and
 * reparents its body widgets into it. Colours are applied through onThemeChanged callbacks, so
 * they follow theme switches. placeRules switches the rule grid between one and two columns and
 * runs from the constructor and on every resize. setCompact changes the outer margins, which enter
 * that width calculation.
 */
#include "app/operations/calendar/bae_concept_card.h"

#include "app/ui/themed_text.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/style_sheet.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/card.h"
#include "toolkit/widgets/flow_layout.h"
#include "toolkit/widgets/surface.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace glyphs = toolkit::glyphs;

namespace {

// Minimum content width, in px, at which the rule grid uses two columns.
constexpr int kWideContent = 980;
// Spacing between parts; conceptSection also uses it to set the gap below a section's head.
constexpr int kGap = 12;

QLabel *iconLabel(char32_t glyph, int size, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    // The pixmap is drawn at the label's device pixel ratio, so it stays sharp on high-DPI
    // screens, and it is rebuilt with the primary colour on each theme change.
    toolkit::onThemeChanged(label, [label, glyph, size](const toolkit::ThemeData &t) {
        label->setPixmap(
            toolkit::glyphPixmap(glyph, t.colors.resolved().primary, size, label->devicePixelRatioF()));
    });
    return label;
}

// The opacity scales the on-surface colour; the secondary texts in this file pass 0.7.
QLabel *bodyText(const QString &text, QWidget *parent, qreal opacity = 1.0) {
    QLabel *label = makeStyledLabel(text, 14, QFont::Normal, onSurfaceAt(opacity), parent);
    label->setWordWrap(true);
    return label;
}

QLabel *bullet(const QString &text, QWidget *parent) {
    // The bullet is part of the text, so wrapped lines start under the bullet, not indented after
    // it.
    return bodyText(QStringLiteral("• ") + text, parent);
}

QLabel *conceptChip(const QString &text, QWidget *parent) {
    QLabel *chip = makeStyledLabel(text, 12, QFont::Medium, toolkit::colors::onSurface(), parent);
    toolkit::onThemeChanged(chip, [chip](const toolkit::ThemeData &t) {
        const QColor p = t.colors.resolved().primary;
        // Primary at 8 % opacity for the fill and 20 % for the border, recomputed per theme.
        chip->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 10px; "
                           "padding: 3px 10px; }")
                .arg(toolkit::cssColor(toolkit::withOpacity(p, 0.08)),
                     toolkit::cssColor(toolkit::withOpacity(p, 0.20))));
    });
    return chip;
}

QWidget *chipRow(const QStringList &texts, QWidget *parent) {
    auto *row = new QWidget(parent);
    auto *flow = new toolkit::FlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : texts)
        flow->addWidget(conceptChip(text, row));
    return row;
}

// A rounded box in the card's colour: icon, the title in bold on one line,
// 12 px, the body.
QWidget *conceptSection(char32_t glyph, const QString &title, const QList<QWidget *> &body,
                        const QString &name) {
    // Created without a parent; the caller's layout adopts the box when it is added.
    auto *box = new toolkit::Surface;
    box->setObjectName(name);
    box->setRadius(16);
    box->setElevation(0);
    box->setColor([](const toolkit::ThemeData &t) { return t.colors.resolved().surfaceContainerLow; });
    box->setBorder(
        [](const toolkit::ThemeData &t) { return toolkit::withOpacity(t.colors.resolved().outline, 0.25); });
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(iconLabel(glyph, 20, box));
    QLabel *heading = makeStyledLabel(title, 15, QFont::Bold, toolkit::colors::onSurface(), box);
    heading->setObjectName(QStringLiteral("conceptSectionTitle"));
    // The small minimum width lets a long title shrink with a narrow section; plain text keeps
    // characters such as & or < literal.
    heading->setMinimumWidth(40);
    heading->setTextFormat(Qt::PlainText);
    head->addWidget(heading, 1);
    column->addLayout(head);
    // The head-to-body gap is the column spacing (6) plus kGap - 6, so 12 px in total.
    column->addSpacing(kGap - 6);
    for (QWidget *part : body) {
        // Body widgets are built with no parent and are adopted here, before being added to the
        // column.
        part->setParent(box);
        column->addWidget(part);
    }
    column->addStretch(1);
    return box;
}

// A frame, not a label: a label's size ignores the layout it holds.
QWidget *exampleRow(const QString &name, const QString &value, QColor color) {
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("conceptExampleRow"));
    // The object-name selector confines this style to the row; child labels are QFrames too and
    // would otherwise pick up the border and background.
    row->setStyleSheet(
        QStringLiteral(
            "QFrame#conceptExampleRow { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(toolkit::cssColor(toolkit::withOpacity(color, 0.08)),
                 toolkit::cssColor(toolkit::withOpacity(color, 0.20))));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    auto *dot = new QLabel(row);
    dot->setFixedSize(10, 10);
    // A 10 x 10 box with a 5 px radius draws as a filled circle.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(toolkit::cssColor(color)));
    layout->addWidget(dot);
    layout->addWidget(makeStyledLabel(name, 14, QFont::DemiBold, toolkit::colors::onSurface(), row), 1);
    layout->addWidget(makeStyledLabel(value, 14, QFont::Normal, toolkit::colors::onSurface(), row));
    return row;
}

QWidget *faqItem(const QString &question, const QString &answer) {
    auto *item = new QWidget;
    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *q = makeStyledLabel(question, 14, QFont::Bold, toolkit::colors::onSurface(), item);
    q->setWordWrap(true);
    column->addWidget(q);
    // Answers are dimmed to 70 % so the bold question stands out.
    column->addWidget(bodyText(answer, item, 0.7));
    return item;
}

} // namespace

BaeConceptCard::BaeConceptCard(bool compact, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("baeConceptCard"));
    auto *outer = new QVBoxLayout(this);
    auto *card = new toolkit::Card(this);
    // The card's colour follows the resolved surface of each theme.
    card->setColor([](const toolkit::ThemeData &t) { return t.colors.resolved().surface; });
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(kGap);

    m_header = new QPushButton(QStringLiteral("BAE\u2011Konzept && Regeln"), card);
    m_header->setObjectName(QStringLiteral("baeConceptHeader"));
    // The checked state is the expanded state; isExpanded and setExpanded read and write it
    // directly.
    m_header->setCheckable(true);
    m_header->setFlat(true);
    m_header->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; font-weight: 700; font-size: 15px; padding: 10px 4px; }"));
    // Re-tints the header icon with the primary colour on each theme change.
    toolkit::onThemeChanged(m_header, [this](const toolkit::ThemeData &t) {
        m_header->setIcon(toolkit::glyphIcon(glyphs::helpOutline, t.colors.resolved().primary));
    });
    column->addWidget(m_header);

    m_content = new QWidget(card);
    m_content->setObjectName(QStringLiteral("baeConceptContent"));
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(kGap);

    // Intro.
    auto *intro = new QWidget(m_content);
    intro->setObjectName(QStringLiteral("BaeConceptIntro"));
    auto *introRow = new QHBoxLayout(intro);
    introRow->setContentsMargins(0, 0, 0, 0);
    introRow->setSpacing(12);
    auto *tile = new QLabel(intro);
    tile->setFixedSize(48, 48);
    tile->setAlignment(Qt::AlignCenter);
    // Tile background and glyph both derive from the primary colour, so they are rebuilt together.
    toolkit::onThemeChanged(tile, [tile](const toolkit::ThemeData &t) {
        const QColor p = t.colors.resolved().primary;
        tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                                .arg(toolkit::cssColor(toolkit::withOpacity(p, 0.12))));
        tile->setPixmap(toolkit::glyphPixmap(glyphs::insights, p, 26, tile->devicePixelRatioF()));
    });
    introRow->addWidget(tile, 0, Qt::AlignTop);
    auto *introTexts = new QVBoxLayout;
    introTexts->setSpacing(4);
    QLabel *introTitle = makeStyledLabel(QStringLiteral("Konzept: BAE\u2011Kapazitätsplanung"), 16,
                                         QFont::Bold, toolkit::colors::onSurface(), intro);
    introTexts->addWidget(introTitle);
    introTexts->addWidget(
        bodyText(QStringLiteral("Der Kalender zeigt, wie viele Tickets pro Tag disponiert werden "
                                "sollen und wie sich die Last auf die Techniker verteilt. Tickets "
                                "bleiben in Pluvex."),
                 intro, 0.7));
    introRow->addLayout(introTexts, 1);
    content->addWidget(intro);
    // m_parts collects the top-level blocks in display order; the four rule sections join as a
    // group at 828.
    m_parts.append(intro);

    // The four rule sections.
    const auto dim = [](const QString &text) {
        // Dim text with no parent; conceptSection adopts it.
        return bodyText(text, nullptr, 0.7);
    };
    // The order here fixes the grid placement: section i goes to row i / columns, column i %
    // columns.
    m_ruleSections = {
        conceptSection(glyphs::list, QStringLiteral("Grundregeln"),
                       {bullet(QStringLiteral("Standard: 12 BAE pro Tag (Mo\u2013Fr)"), nullptr),
                        bullet(QStringLiteral("Wochenende: 0 BAE, außer explizite Ausnahme"), nullptr),
                        bullet(QStringLiteral("Urlaub/Krankheit = 0 BAE"), nullptr),
                        bullet(QStringLiteral("Overrides schlagen Standard"), nullptr)},
                       QStringLiteral("BaeBasicRules")),
        conceptSection(
            glyphs::trendingUp, QStringLiteral("Ramp\u2011Up (neue Mitarbeitende)"),
            {bodyText(QStringLiteral("Startdatum = Onboarding\u2011Start. Pro Woche +1 BAE bis 12."),
                      nullptr),
             chipRow({QStringLiteral("W1: 5"), QStringLiteral("W2: 6"), QStringLiteral("W3: 7"),
                      QStringLiteral("W4: 8"), QStringLiteral("W5: 9"), QStringLiteral("W6: 10"),
                      QStringLiteral("W7: 11"), QStringLiteral("W8+: 12")},
                     nullptr),
             dim(QStringLiteral("Nur an Arbeitstagen. Abwesenheiten/Overrides haben Vorrang."))},
            QStringLiteral("BaeRampUpRules")),
        conceptSection(glyphs::sort, QStringLiteral("Priorität der Regeln"),
                       {bullet(QStringLiteral("1) Abwesenheit (SICK/HOLIDAY) \u2192 0"), nullptr),
                        bullet(QStringLiteral("2) Override (z. B. Schulung, Notfall)"), nullptr),
                        bullet(QStringLiteral("3) Ramp\u2011Up (Onboarding)"), nullptr),
                        bullet(QStringLiteral("4) Standard (12 Mo\u2013Fr)"), nullptr)},
                       QStringLiteral("BaeRulePriority")),
        conceptSection(glyphs::event, QStringLiteral("Event\u2011Typen im Kalender"),
                       {chipRow({QStringLiteral("BAE"), QStringLiteral("BAE_OVERRIDE"),
                                 QStringLiteral("HOLIDAY"), QStringLiteral("SICK")},
                                nullptr)},
                       QStringLiteral("BaeEventTypes")),
    };
    auto *rules = new QWidget(m_content);
    // The grid starts empty; placeRules fills it.
    m_rules = new QGridLayout(rules);
    m_rules->setContentsMargins(0, 0, 0, 0);
    m_rules->setHorizontalSpacing(kGap);
    m_rules->setVerticalSpacing(kGap);
    content->addWidget(rules);
    m_parts.append(m_ruleSections);

    QWidget *example = conceptSection(
        glyphs::groups, QStringLiteral("Beispiel\u2011Tag (Disposition sieht sofort)"),
        {exampleRow(QStringLiteral("Techniker A"), QStringLiteral("BAE 6 (Ramp\u2011Up)"),
                    QColor(0x00, 0x96, 0x88)),
         exampleRow(QStringLiteral("Techniker B"), QStringLiteral("BAE 12"), QColor(0x4C, 0xAF, 0x50)),
         exampleRow(QStringLiteral("Techniker C"), QStringLiteral("BAE 0 (Urlaub)"),
                    QColor(0x21, 0x96, 0xF3)),
         dim(QStringLiteral("Disposition disponiert nur dort, wo Kapazität > 0 ist."))},
        QStringLiteral("BaeExampleDay"));
    content->addWidget(example);
    m_parts.append(example);

    // No parent yet; conceptSection reparents the label into the pseudo-code section.
    m_code = new QLabel(QStringList{
        QStringLiteral("if absence(day, technician): capacity = 0"),
        QStringLiteral("else if override(day, technician): capacity = override.capacity"),
        QStringLiteral("else if isWeekend(day): capacity = 0"),
        QStringLiteral("else if onboarding_start_date != null:"),
        QStringLiteral("    weekIndex = floor((day - onboarding_start_date) / 7)"),
        QStringLiteral("    capacity = min(12, 5 + weekIndex)"), QStringLiteral("else: capacity = 12")}
                            .join(u'\n'));
    m_code->setObjectName(QStringLiteral("baePseudoCode"));
    // Plain text keeps symbols such as < or != from being read as markup.
    m_code->setTextFormat(Qt::PlainText);
    // Selectable and focusable by keyboard, so the pseudo-code can be read and copied without a
    // mouse.
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_code->setFocusPolicy(Qt::StrongFocus);
    m_code->setAccessibleName(QStringLiteral("Berechnungslogik"));
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(13);
    m_code->setFont(mono);
    // The block's colours follow the resolved scheme, with the outline at 60 % opacity for the
    // border.
    toolkit::onThemeChanged(m_code, [this](const toolkit::ThemeData &t) {
        const toolkit::ColorScheme c = t.colors.resolved();
        m_code->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; "
                                             "border-radius: 12px; padding: 12px; }")
                                  .arg(toolkit::cssColor(c.surface), toolkit::cssColor(c.onSurface),
                                       toolkit::cssColor(toolkit::withOpacity(c.outline, 0.6))));
    });
    QWidget *pseudo = conceptSection(glyphs::description, QStringLiteral("Berechnungslogik (Pseudo)"),
                                     {m_code}, QStringLiteral("BaePseudoCode"));
    content->addWidget(pseudo);
    m_parts.append(pseudo);

    auto *faqList = new QWidget;
    auto *faqColumn = new QVBoxLayout(faqList);
    faqColumn->setContentsMargins(0, 0, 0, 0);
    faqColumn->setSpacing(10);
    faqColumn->addWidget(faqItem(QStringLiteral("Sind das echte Pluvex Tickets?"),
                                 QStringLiteral("Nein. Es ist eine reine Planungssicht in Quorvel.")));
    faqColumn->addWidget(
        faqItem(QStringLiteral("Was passiert am Wochenende?"),
                QStringLiteral("Standardmäßig 0 BAE. Nur Overrides können Wochenenden öffnen.")));
    faqColumn->addWidget(faqItem(QStringLiteral("Wie funktioniert Ramp\u2011Up?"),
                                 QStringLiteral("Woche 1 = 5, dann +1 pro Woche bis maximal 12.")));
    faqColumn->addWidget(
        faqItem(QStringLiteral("Wozu BAE\u2011Overrides?"),
                QStringLiteral("Overrides markieren Ausnahmen wie Schulung, Notfall oder Teilzeit.")));
    QWidget *faq =
        conceptSection(glyphs::helpOutline, QStringLiteral("FAQ"), {faqList}, QStringLiteral("BaeFaq"));
    content->addWidget(faq);
    m_parts.append(faq);

    column->addWidget(m_content);
    // Starts collapsed, matching the header's unchecked state; the accessible description is set
    // only once the header toggles.
    m_content->hide();
    // Every toggle, from a click or from setExpanded, shows or hides the content and updates the
    // header's accessible description.
    connect(m_header, &QAbstractButton::toggled, this, [this](bool open) {
        m_content->setVisible(open);
        m_header->setAccessibleDescription(open ? QStringLiteral("aufgeklappt")
                                                : QStringLiteral("zugeklappt"));
    });
    setCompact(compact);
    placeRules();
}

void BaeConceptCard::setCompact(bool compact) {
    // Side margins of 16 px when compact and 32 px otherwise; the top margin is 0 and the bottom
    // 16.
    const int side = compact ? 16 : 32;
    layout()->setContentsMargins(side, 0, side, 16);
}

bool BaeConceptCard::isExpanded() const {
    return m_header->isChecked();
}

void BaeConceptCard::setExpanded(bool expanded) {
    m_header->setChecked(expanded);
}

void BaeConceptCard::resizeEvent(QResizeEvent *event) {
    // The base handler runs first, then the grid is checked against the new width.
    QWidget::resizeEvent(event);
    placeRules();
}

void BaeConceptCard::placeRules() {
    // The content's width: the card minus its margins and the card's padding.
    const QMargins outer = layout()->contentsMargins();
    // The 32 covers the card's own 16 px left and right margins. Example: a width of 1100 that is
    // not compact gives 1100 - 64 - 32 = 1004, so two columns; a compact width of 1040 gives 1040
    // - 32 - 32 = 976, so one column.
    const int width = this->width() - outer.left() - outer.right() - 32;
    const int columns = width >= kWideContent ? 2 : 1;
    // Widgets are re-placed only when the column count changes, so ordinary resizes leave the grid
    // as it is.
    if (columns == m_columns)
        return;
    m_columns = columns;
    // Removing every section first ensures each one occupies exactly one cell after re-adding.
    for (QWidget *section : std::as_const(m_ruleSections))
        m_rules->removeWidget(section);
    // With two columns, sections 0 and 1 fill row 0 and sections 2 and 3 fill row 1; with one
    // column they stack in rows 0 to 3.
    for (qsizetype i = 0; i < m_ruleSections.size(); ++i)
        m_rules->addWidget(m_ruleSections.at(i), int(i) / columns, int(i) % columns);
    // Both columns are reset, so in one-column mode column 1 gets no stretch left over from an
    // earlier two-column layout.
    for (int c = 0; c < 2; ++c)
        m_rules->setColumnStretch(c, c < columns ? 1 : 0);
}

} // namespace quorvel::app
