/*
 * Builds the side panel for one account. A header holds the initials avatar, the name, the
 * selectable e-mail, the verified badge and a close button. Below it, a scrolling body holds
 * detail rows, scope chips and action buttons. Each button closes the surrounding modal overlay
 * with a choice that the caller reads from the dialog's result: an empty value for close,
 * kEditChoice or kStatusChoice. The panel paints its own shape and header background, finding the
 * header by its object name at paint time.
 */
#include "app/admin/accounts/account_details_panel.h"

#include "app/admin/accounts/account_status_rules.h"
#include "app/admin/accounts/account_table.h"
#include "app/admin/accounts/account_table_model.h"
#include "app/admin/common/detail_row.h"
#include "app/core/vocabulary/account_text.h"
#include "app/ui/themed_text.h"
#include "toolkit/navigation/overlay.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"
#include "toolkit/widgets/buttons.h"
#include "toolkit/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app::admin {

namespace glyphs = toolkit::glyphs;

namespace {

// The panel's width in sizeHint(); the height comes from its layout.
constexpr int kPanelWidth = 420;
// Radius of the panel's two left corners.
constexpr int kRadius = 16;
constexpr QRgb kUnverifiedOrange = 0xFFF57C00;

// A fixed 52 px square with the initials in bold on a tinted rounded square; colors and font come
// from the theme on each paint.
class InitialsAvatar : public QWidget {
public:
    InitialsAvatar(const QString &initials, QWidget *parent)
        : QWidget(parent)
        , m_initials(initials) {
        setObjectName(QStringLiteral("accountInitials"));
        setFixedSize(52, 52);
        setAccessibleName(initials);
    }
    QString initials() const { return m_initials; }

protected:
    void paintEvent(QPaintEvent *) override {
        const toolkit::ThemeData &t = toolkit::currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(toolkit::withOpacity(t.colors.primary, 0.16));
        p.drawRoundedRect(rect(), 16, 16);
        QFont font = t.textTheme.titleLarge.font(t.fontFamily);
        font.setWeight(QFont::Bold);
        p.setFont(font);
        p.setPen(t.colors.primary);
        p.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
};

// Section titles at 16 px bold in the theme's on-surface color.
QLabel *sectionTitle(const QString &text, QWidget *parent) {
    return makeStyledLabel(text, 16, QFont::Bold, toolkit::colors::onSurface(), parent);
}

// A pill label for one scope; its colors are set again on each theme change.
QWidget *scopeChip(const QString &label, QWidget *parent) {
    auto *chip = new QLabel(label, parent);
    chip->setObjectName(QStringLiteral("scopeChipLabel"));
    QFont font = chip->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    chip->setFont(font);
    toolkit::onThemeChanged(chip, [chip](const toolkit::ThemeData &t) {
        chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; "
                                           "padding: 4px 8px; }")
                                .arg(t.colors.onSurfaceVariant.name(QColor::HexArgb),
                                     t.colors.surfaceContainerHighest.name(QColor::HexArgb)));
    });
    return chip;
}

} // namespace

// The size policy is fixed, so the layout uses sizeHint() as it stands.
VerifiedBadge::VerifiedBadge(bool verified, QWidget *parent)
    : QWidget(parent)
    , m_verified(verified) {
    setObjectName(QStringLiteral("verifiedBadge"));
    setAccessibleName(verificationText(verified));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Width is 10 padding, 16 icon, 6 gap, the text and 10 padding; height is 6 + max(16, text height)
// + 6. For a 60 px text and a 15 px line, that gives 102 × 28. The font matches the one
// paintEvent() uses, so the text fits.
QSize VerifiedBadge::sizeHint() const {
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(font);
    return {10 + 16 + 6 + metrics.horizontalAdvance(verificationText(m_verified)) + 10,
            6 + std::max(16, metrics.height()) + 6};
}

void VerifiedBadge::paintEvent(QPaintEvent *) {
    const QColor color = QColor::fromRgba(m_verified ? kVerifiedGreen : kUnverifiedOrange);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toolkit::withOpacity(color, 0.16));
    // A radius of half the height, capped at 20, makes a pill: 28 px high gives 14.
    p.drawRoundedRect(rect(), std::min(20, height() / 2), std::min(20, height() / 2));
    // The icon is centered vertically, 10 px from the left.
    p.drawPixmap(10, (height() - 16) / 2,
                 toolkit::glyphPixmap(m_verified ? glyphs::verifiedUser : glyphs::errorOutline, color, 16,
                                      devicePixelRatioF()));
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    p.setFont(font);
    p.setPen(color);
    // The text starts after the padding, icon and gap, at 32 px.
    p.drawText(QRect(10 + 16 + 6, 0, width() - 32, height()), Qt::AlignLeft | Qt::AlignVCenter,
               verificationText(m_verified));
}

AccountDetailsPanel::AccountDetailsPanel(const Account &account, const QStringList &scopeLabels,
                                         bool statusOffered, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("accountDetailsPanel"));
    setAccessibleName(QStringLiteral("Account Details"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("accountDetailsHeader"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 20, 12, 16);
    headerRow->setSpacing(12);
    // Top-aligned, so a wrapped name does not move the avatar.
    headerRow->addWidget(new InitialsAvatar(accountInitials(account), header), 0, Qt::AlignTop);
    auto *who = new QVBoxLayout;
    who->setSpacing(0);
    QLabel *name =
        makeStyledLabel(accountFullName(account), 20, QFont::Bold, toolkit::colors::onSurface(), header);
    name->setObjectName(QStringLiteral("accountDetailsName"));
    name->setWordWrap(true);
    who->addWidget(name);
    who->addSpacing(4);
    QLabel *email = makeStyledLabel(account.email, 12, QFont::Normal, hintColor(), header);
    email->setObjectName(QStringLiteral("accountDetailsEmail"));
    // The e-mail can be selected and copied.
    email->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    who->addWidget(email);
    who->addSpacing(10);
    who->addWidget(new VerifiedBadge(account.verified, header), 0, Qt::AlignLeft);
    headerRow->addLayout(who, 1);
    auto *closeButton = new toolkit::IconButton(glyphs::close, QStringLiteral("Schließen"), header);
    closeButton->setObjectName(QStringLiteral("accountDetailsClose"));
    // An empty choice matches neither the edit nor the status choice, so the caller opens nothing
    // after close.
    connect(closeButton, &QAbstractButton::clicked, this, [this]() { closeWith(QVariant()); });
    headerRow->addWidget(closeButton, 0, Qt::AlignTop);
    outer->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The body follows the viewport's width; only vertical scrolling is possible.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent; setWidget() takes it below.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("accountDetailsBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addWidget(sectionTitle(QStringLiteral("Details"), body));
    column->addSpacing(12);
    // A missing or empty company id both show as a dash.
    const QString companyId = account.companyId.value_or(QString());
    const QList<DetailRowSpec> rows{
        {QStringLiteral("Account ID"), account.id, std::nullopt, true},
        {QStringLiteral("Company ID"), companyId.isEmpty() ? QStringLiteral("—") : companyId, std::nullopt,
         true},
        {QStringLiteral("Erstellt"),
         account.created.toLocalDateTime().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ") +
             account.created.toLocalDateTime().toString(QStringLiteral("HH:mm")),
         std::nullopt, false},
        {QStringLiteral("Urlaubstage"), QString::number(account.holidayDays), std::nullopt, false},
        {QStringLiteral("BAE"), QString::number(account.bae), std::nullopt, false},
        {QStringLiteral("Arbeitstage"), weekdayMaskText(account.workingDays), std::nullopt, false},
        {QStringLiteral("Ramp-Up Start"),
         optionalDateText(account.onboard ? std::optional(account.onboard->toLocalDateTime()) : std::nullopt),
         std::nullopt, false},
    };
    for (const DetailRowSpec &spec : rows)
        column->addWidget(new DetailRow(spec, DetailRow::LabelLook::Muted, body));
    column->addSpacing(18);
    column->addWidget(sectionTitle(QStringLiteral("Rollen"), body));
    column->addSpacing(8);
    auto *chips = new QWidget(body);
    chips->setObjectName(QStringLiteral("accountDetailsScopes"));
    auto *flow = new toolkit::FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // With no scopes, a dash stands in for the chips.
    if (scopeLabels.isEmpty())
        flow->addWidget(makeStyledLabel(QStringLiteral("—"), 12, QFont::Normal, hintColor(), chips));
    for (const QString &label : scopeLabels)
        flow->addWidget(scopeChip(label, chips));
    column->addWidget(chips);
    column->addSpacing(24);
    m_edit = toolkit::makeButton(toolkit::ButtonVariant::Filled, QStringLiteral("Account bearbeiten"), body,
                                 glyphs::edit);
    m_edit->setObjectName(QStringLiteral("accountDetailsEdit"));
    connect(m_edit, &QAbstractButton::clicked, this, [this]() { closeWith(kEditChoice); });
    column->addWidget(m_edit);
    // The status button exists only when the caller offers the action.
    if (statusOffered) {
        column->addSpacing(12);
        m_status = toolkit::makeButton(toolkit::ButtonVariant::Outlined, QStringLiteral("Status ändern"),
                                       body, glyphs::manageAccounts);
        m_status->setObjectName(QStringLiteral("accountDetailsStatus"));
        connect(m_status, &QAbstractButton::clicked, this, [this]() { closeWith(kStatusChoice); });
        column->addWidget(m_status);
    }
    // The stretch keeps the content at the top when the body is taller than it.
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    // paintEvent() reads the theme, so a theme change only needs a repaint.
    toolkit::onThemeChanged(this, [this](const toolkit::ThemeData &) { update(); });
}

QSize AccountDetailsPanel::sizeHint() const {
    // The width is fixed at 420 whatever the content needs.
    return {kPanelWidth, QWidget::sizeHint().height()};
}

// Does nothing when the panel is not inside a modal overlay.
void AccountDetailsPanel::closeWith(const QVariant &choice) {
    if (toolkit::ModalOverlay *overlay = toolkit::ModalOverlay::of(this))
        overlay->close(choice);
}

void AccountDetailsPanel::paintEvent(QPaintEvent *) {
    // The panel's own shape: its left corners rounded, the header on the
    // surface container with a fine divider below it.
    const toolkit::ThemeData &t = toolkit::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF r = rect();
    // The path starts at the top right; the +1 reaches the last pixel column and row, because
    // QRect's right() and bottom() are one short of the edge.
    shape.moveTo(r.right() + 1, r.top());
    shape.lineTo(r.left() + kRadius, r.top());
    // Arcs round the top-left and bottom-left corners; the right side stays square.
    shape.arcTo(QRectF(r.left(), r.top(), 2 * kRadius, 2 * kRadius), 90, 90);
    shape.lineTo(r.left(), r.bottom() + 1 - kRadius);
    shape.arcTo(QRectF(r.left(), r.bottom() + 1 - 2 * kRadius, 2 * kRadius, 2 * kRadius), 180, 90);
    shape.lineTo(r.right() + 1, r.bottom() + 1);
    shape.closeSubpath();
    p.fillPath(shape, t.colors.surface);
    // Clipping keeps the header fill inside the rounded top-left corner.
    p.setClipPath(shape);
    if (const QWidget *header = findChild<QWidget *>(QStringLiteral("accountDetailsHeader"))) {
        const QRect h = header->geometry();
        p.fillRect(h, t.colors.surfaceContainer);
        // A 1 px divider on the header's bottom row, at half opacity.
        p.fillRect(QRect(h.left(), h.bottom(), h.width(), 1), toolkit::withOpacity(t.divider, 0.5));
    }
    // Clipping is off for the outline, so its stroke is drawn in full along the edge.
    p.setClipping(false);
    p.setPen(QPen(toolkit::withOpacity(t.colors.outlineVariant, 0.6), 1));
    p.drawPath(shape);
}

} // namespace quorvel::app::admin
