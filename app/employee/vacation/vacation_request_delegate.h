#pragma once

#include "toolkit/widgets/card_list_view.h"

namespace quorvel::app {

// One own vacation request in the planner's list: the period above the
// working days and the type, and the status chip, on a flat bordered card.
// Rows of a VacationRequestListModel.
class VacationRequestDelegate : public toolkit::CardDelegate {
    Q_OBJECT
public:
    explicit VacationRequestDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace quorvel::app
