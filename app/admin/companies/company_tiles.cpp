/*
 * Shows companies as painted tiles in an item view. CompanyListModel holds the list and gives each
 * row its name for display and one joined text for screen readers. CompanyTileDelegate reads the
 * Company records directly from that model and paints the card, icon, name, id, type chip and two
 * pill rows into each cell. sizeHint returns the size last passed to setCellSize, which is 360×170
 * until then.
 */
#include "app/admin/companies/company_tiles.h"

#include "app/admin/common/admin_surface.h"
#include "app/admin/companies/company_rules.h"
#include "app/ui/themed_text.h"
#include "toolkit/theme/color_scheme.h"
#include "toolkit/theme/icons.h"
#include "toolkit/theme/theme_controller.h"

#include <QFontMetrics>
#include <QPainter>

namespace quorvel::app::admin {

namespace {

// Each tile is inset by this half gap on every side, so two neighbouring tiles end up a full gap
// apart.
constexpr int kHalfGap = int(kCompanyTileGap / 2);
constexpr int kPadding = 16;
constexpr int kIconTile = 40;
constexpr int kLineGap = 12;
constexpr int kPillGap = 8;
const QSize kPillPadding(10, 5);
const QColor kSubActive(0x2E, 0x7D, 0x32);
const QColor kSubInactive(0x54, 0x6E, 0x7A);
// The type chip's second accent: deep purple, lighter on dark surfaces.
const QColor kSubHolderLight(0x6A, 0x1B, 0x9A);
const QColor kSubHolderDark(0xCE, 0x93, 0xD8);

QFont pillFont() {
    return styledFont(toolkit::currentTheme(), 12, QFont::DemiBold);
}

QString tileText(const Company &c) {
    // The accessible text is the name, id, type, sub state and created text, followed by each
    // feature as "an" or "aus"; for example "Nord, 42, Normal, Sub inaktiv, Erstellt —, Provision
    // an, Ranking aus, Payslip aus".
    QStringList parts{c.name, c.id, companyTypeLabel(c), companySubText(c), companyCreatedText(c)};
    const auto flag = [&parts](const char *label, bool on) {
        parts.append(QString::fromLatin1(label) + (on ? QStringLiteral(" an") : QStringLiteral(" aus")));
    };
    flag("Provision", c.provision);
    flag("Ranking", c.ranking);
    flag("Payslip", c.payslip);
    return parts.join(QStringLiteral(", "));
}

// Pills from `x` along one line; returns the x after the last.
int paintPillRow(QPainter &p, int x, int top, const QList<std::pair<QString, QColor>> &pills, int right) {
    const QFont font = pillFont();
    for (const auto &[text, color] : pills) {
        const QSize size = pillSize(text, font, kPillPadding);
        // A pill that would cross `right` ends the row: it and every later pill are left out
        // rather than clipped or wrapped.
        if (x + size.width() > right)
            break;
        paintPill(p, QRect(QPoint(x, top), size), text, font, color, 0.14);
        x += size.width() + kPillGap;
    }
    return x;
}

} // namespace

CompanyListModel::CompanyListModel(QObject *parent)
    : QAbstractListModel(parent) {}

void CompanyListModel::setCompanies(QList<Company> companies) {
    // A full reset matches replacing the list as a whole, and it makes attached views drop any
    // state they keep per row.
    beginResetModel();
    m_companies = std::move(companies);
    endResetModel();
}

int CompanyListModel::rowCount(const QModelIndex &parent) const {
    // This is a flat list, so only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_companies.size());
}

QVariant CompanyListModel::data(const QModelIndex &index, int role) const {
    // Rejects rows beyond the list, such as an index that is still held from before a reset.
    if (!index.isValid() || index.row() >= m_companies.size())
        return {};
    const Company &company = m_companies.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return company.name;
    case Qt::AccessibleTextRole:
        return tileText(company);
    default:
        return {};
    }
}

CompanyTileDelegate::CompanyTileDelegate(QObject *parent)
    : QStyledItemDelegate(parent) {}

int CompanyTileDelegate::naturalTileHeight() {
    const int pill = pillSize(QStringLiteral("X"), pillFont(), kPillPadding).height();
    // The sum is the padding above and below, the 40 px icon row, two pill rows each preceded by a
    // line gap, and a half gap on both sides. The pill height comes from the current theme's pill
    // font, so the result follows font changes.
    return 2 * kPadding + kIconTile + 2 * (kLineGap + pill) + 2 * kHalfGap;
}

QSize CompanyTileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const {
    return m_cell;
}

void CompanyTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    // Only rows of a CompanyListModel are painted; any other model, or a row past its list, leaves
    // the cell empty.
    const auto *model = qobject_cast<const CompanyListModel *>(index.model());
    if (!model || index.row() >= model->companies().size())
        return;
    const Company &c = model->companies().at(index.row());
    const toolkit::ThemeData &t = toolkit::currentTheme();
    QPainter &p = *painter;
    // save() and the restore() at the end keep this tile's pen, brush, font and render hints out
    // of the view's next cell.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    const QRect cell = option.rect.adjusted(kHalfGap, kHalfGap, -kHalfGap, -kHalfGap);
    // The card's shadow lies in the gap around the tile.
    paintAdminCard(p, QRectF(cell).marginsAdded(QMarginsF(adminCardShadowMargins())), 18);
    if (option.state & QStyle::State_HasFocus) {
        // A theme without a valid focus ring colour falls back to its primary colour.
        p.setPen(QPen(t.focusRing.isValid() ? t.focusRing : t.colors.primary, 2));
        p.setBrush(Qt::NoBrush);
        // The 1 px inset keeps the 2 px pen inside the cell's rounded outline.
        p.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 18, 18);
    }
    const QRect inner = cell.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    // Row 1: icon tile, name over id, type chip.
    const QColor primary = t.colors.primary;
    const QRect iconTile(inner.left(), inner.top(), kIconTile, kIconTile);
    p.setPen(Qt::NoPen);
    p.setBrush(toolkit::withOpacity(primary, 0.16));
    p.drawRoundedRect(QRectF(iconTile), 10, 10);
    // A 20 px glyph offset by 10 px inside the 40 px tile sits centred; the device pixel ratio
    // keeps it sharp on high-density screens.
    p.drawPixmap(
        iconTile.left() + 10, iconTile.top() + 10,
        toolkit::glyphPixmap(toolkit::glyphs::business, primary, 20, p.device()->devicePixelRatioF()));

    const QFont chipFont = pillFont();
    const QString type = companyTypeLabel(c);
    const QColor typeColor = isSubHolder(c) ? (t.isDark() ? kSubHolderDark : kSubHolderLight) : primary;
    const QSize chip = pillSize(type, chipFont, kPillPadding);
    // The chip's right edge is inner.right() + 1, because QRect::right() is one less than left +
    // width; it is vertically centred on the icon tile.
    const QRect chipRect(inner.right() + 1 - chip.width(), iconTile.top() + (kIconTile - chip.height()) / 2,
                         chip.width(), chip.height());
    paintPill(p, chipRect, type, chipFont, typeColor, 0.16);

    const int textLeft = iconTile.right() + 1 + 12;
    // The text column runs from 12 px right of the icon to 8 px left of the chip. It is clamped at
    // 0 when the chip leaves no room, and the name and id are elided to that width.
    const int textWidth = std::max(0, chipRect.left() - 8 - textLeft);
    const QFont nameFont = styledFont(t, 15, QFont::Bold);
    const QFont idFont = styledFont(t, 12, QFont::Normal);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int idHeight = QFontMetrics(idFont).height();
    // The name and the id are stacked and centred together on the icon tile's height.
    const int textTop = iconTile.top() + (kIconTile - nameHeight - idHeight) / 2;
    p.setFont(nameFont);
    p.setPen(t.colors.onSurface);
    p.drawText(QRect(textLeft, textTop, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(nameFont).elidedText(c.name, Qt::ElideRight, textWidth));
    p.setFont(idFont);
    p.setPen(t.colors.onSurfaceVariant);
    p.drawText(QRect(textLeft, textTop + nameHeight, textWidth, idHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(idFont).elidedText(c.id, Qt::ElideRight, textWidth));

    // Row 2: sub state and created date; row 3: the feature switches.
    const int pillHeight = pillSize(QStringLiteral("X"), chipFont, kPillPadding).height();
    const int row2 = iconTile.bottom() + 1 + kLineGap;
    paintPillRow(
        p, inner.left(), row2,
        {{companySubText(c), c.subActive ? kSubActive : kSubInactive}, {companyCreatedText(c), primary}},
        inner.right() + 1);
    const int row3 = row2 + pillHeight + kLineGap;
    // Switched-off features stay quiet beside the highlighted ones.
    const QColor off = toolkit::withOpacity(t.colors.onSurfaceVariant, 0.6);
    paintPillRow(p, inner.left(), row3,
                 {{QStringLiteral("Provision"), c.provision ? primary : off},
                  {QStringLiteral("Ranking"), c.ranking ? primary : off},
                  {QStringLiteral("Payslip"), c.payslip ? primary : off}},
                 inner.right() + 1);
    p.restore();
}

} // namespace quorvel::app::admin
