#pragma once

#include "toolkit/widgets/card_list_view.h"

namespace quorvel::app {

// A payslip's card in the list: the document badge, the month and year, the
// net amount and the chevron on a rounded, bordered card that reacts to the
// pointer and shows the keyboard focus. Rows of a PayslipListModel.
class PayslipCardDelegate : public toolkit::CardDelegate {
    Q_OBJECT
public:
    explicit PayslipCardDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace quorvel::app
