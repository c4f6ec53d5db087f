#pragma once

#include "toolkit/widgets/card_list_view.h"

namespace quorvel::app {

// One own sick note in the list: the health badge, the period above
// "Krankmeldung", and the status chip, on a flat bordered card. Rows of a
// SickNoteListModel.
class SickNoteTileDelegate : public toolkit::CardDelegate {
    Q_OBJECT
public:
    explicit SickNoteTileDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace quorvel::app
