#pragma once

#include <QList>

class QAbstractButton;
class QAbstractItemView;
class QModelIndex;

namespace quorvel::toolkit {

// Exclusive checkable buttons as one radio group for the keyboard and screen
// readers: the arrow keys move the choice to the next or previous button (and
// the focus with it), only the chosen button is a Tab stop, and each is read
// as a radio button with its checked state.
void makeRadioGroup(const QList<QAbstractButton *> &buttons);

// A view whose current item is only where the keyboard stands: while the view
// lacks the focus it has no current item, so no item reads as focused to a
// screen reader when it is not; the item comes back with the focus.
void keepFocusStateTrue(QAbstractItemView *view);
// Puts the keyboard on `index` of such a view: its current item while it
// has the focus, else the item the focus comes back to.
void setKeyboardPlace(QAbstractItemView *view, const QModelIndex &index);

} // namespace quorvel::toolkit
