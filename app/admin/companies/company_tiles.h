#pragma once

#include "app/core/records/company.h"

#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>

namespace quorvel::app::admin {

// The companies shown as tiles: the filtered list, replaced as a whole on
// every redraw. A screen reader reads each tile as one text.
class CompanyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CompanyListModel(QObject *parent = nullptr);

    void setCompanies(QList<Company> companies);
    const QList<Company> &companies() const { return m_companies; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Company> m_companies;
};

// Paints one company tile in its cell: a card rounded by 18 px with the
// company icon, name and id, the type chip, the sub and created pills and
// the three feature pills. The cell keeps half the 16 px gap on every side.
class CompanyTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CompanyTileDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void setCellSize(QSize size) { m_cell = size; }
    // The height a tile needs for its three lines.
    static int naturalTileHeight();

private:
    QSize m_cell{360, 170};
};

} // namespace quorvel::app::admin
