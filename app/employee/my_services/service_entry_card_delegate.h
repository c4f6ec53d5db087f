#pragma once

#include "toolkit/widgets/card_list_view.h"

#include <memory>

namespace quorvel::app {

// One own service entry on an elevated card: the avatar, the type name, the
// status with its dot, date, order number, serial and note where given
// (wrapped to the card's width), and the express mark. The dot and the mark
// tell their meaning as tooltips. Rows of a ServiceEntryListModel.
class ServiceEntryCardDelegate : public toolkit::CardDelegate {
    Q_OBJECT
public:
    explicit ServiceEntryCardDelegate(QObject *parent = nullptr);
    ~ServiceEntryCardDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the parts of a row's card lie (tests and tooltips read them).
    struct Layout {
        QRect card;
        QRect avatar;
        QRect title;
        QRect dot;
        QList<QRect> lines; // status, date, task, then serial and note where shown
        QRect express;      // empty without the mark
    };
    Layout layoutFor(const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    struct Measures;
    // The measures of the texts in the view's font (made anew when it changes).
    Measures &measuresFor(const QFont &font) const;

    mutable std::unique_ptr<Measures> m_measures;
};

} // namespace quorvel::app
