/*
 * Gives buttons the keyboard behaviour of a radio group, and gives item views a current index that
 * exists only while they have the focus. RadioKeys filters the arrow keys of every button it was
 * given and keeps the Tab stop in step with the checked state. FocusPlace, a child of its view,
 * parks the current index on focus out and puts it back on focus in. setKeyboardPlace looks for
 * that child to decide whether to set the index now or leave it for the next focus in.
 */
#include "toolkit/widgets/keyboard_groups.h"

#include "toolkit/widgets/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPointer>

namespace quorvel::toolkit {

namespace {

class RadioKeys : public QObject {
public:
    RadioKeys(const QList<QAbstractButton *> &buttons, QObject *parent)
        : QObject(parent) {
        for (QAbstractButton *button : buttons) {
            m_buttons.append(button);
            button->setProperty("qvRadio", true);
            // An interface made before (as a plain button) would stay cached.
            if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(button);
                made && made->role() != QAccessible::RadioButton)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
            button->installEventFilter(this);
            // Every toggle moves the Tab stop to the newly chosen button.
            connect(button, &QAbstractButton::toggled, this, &RadioKeys::syncTabStops);
        }
        syncTabStops();
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        int step = 0;
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            step = -1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            step = 1;
            break;
        default:
            return false;
        }
        const QList<QAbstractButton *> shown = shownButtons();
        const int at = int(shown.indexOf(static_cast<QAbstractButton *>(watched)));
        // The key reaches the button as usual when it is hidden, disabled or the only shown one.
        if (at < 0 || shown.size() < 2)
            return false;
        // Round the ends, as radio groups do.
        QAbstractButton *next = shown.at((at + step + int(shown.size())) % int(shown.size()));
        next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // click rather than setChecked, so clicked and toggled handlers run as for a mouse choice.
        if (!next->isChecked())
            next->click();
        return true;
    }

private:
    QList<QAbstractButton *> shownButtons() const {
        QList<QAbstractButton *> shown;
        for (const QPointer<QAbstractButton> &button : m_buttons) {
            if (button && button->isVisibleTo(button->window()) && button->isEnabled())
                shown.append(button);
        }
        return shown;
    }

    void syncTabStops() {
        bool anyChecked = false;
        for (const QPointer<QAbstractButton> &button : std::as_const(m_buttons))
            anyChecked = anyChecked || (button && button->isChecked());
        bool first = true;
        for (const QPointer<QAbstractButton> &button : std::as_const(m_buttons)) {
            if (!button)
                continue;
            // With nothing chosen yet, the first button stands for the group.
            const bool stop = anyChecked ? button->isChecked() : first;
            // ClickFocus keeps the other buttons out of the Tab chain while a mouse click still
            // focuses them.
            button->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
            first = false;
        }
    }

    QList<QPointer<QAbstractButton>> m_buttons;
};

class FocusPlace : public QObject {
public:
    explicit FocusPlace(QAbstractItemView *view)
        : QObject(view) {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::FocusOut && type != QEvent::FocusIn)
            return false;
        // No view any more while it is being destroyed.
        auto *view = qobject_cast<QAbstractItemView *>(watched);
        if (!view || !view->selectionModel())
            return false;
        if (type == QEvent::FocusOut) {
            // A persistent index follows its row through model changes.
            m_place = view->currentIndex();
            view->selectionModel()->clearCurrentIndex();
        } else if (!view->currentIndex().isValid() && m_place.isValid()) {
            // NoUpdate restores the keyboard place without touching the selection.
            view->selectionModel()->setCurrentIndex(m_place, QItemSelectionModel::NoUpdate);
        }
        // The event is never eaten, so the view handles its focus change as usual.
        return false;
    }

    void setPlace(const QModelIndex &index) { m_place = index; }

private:
    QPersistentModelIndex m_place;
};

} // namespace

void makeRadioGroup(const QList<QAbstractButton *> &buttons) {
    if (buttons.isEmpty())
        return;
    installAccessibility();
    new RadioKeys(buttons, buttons.first());
}

void keepFocusStateTrue(QAbstractItemView *view) {
    new FocusPlace(view);
}

void setKeyboardPlace(QAbstractItemView *view, const QModelIndex &index) {
    FocusPlace *place = nullptr;
    for (QObject *child : view->children())
        place = place ? place : dynamic_cast<FocusPlace *>(child);
    // With no FocusPlace nothing would restore a stored place, and with the focus already inside
    // no focus in follows, so the index is set at once.
    if (!place || view->hasFocus())
        view->setCurrentIndex(index);
    else
        place->setPlace(index);
}

} // namespace quorvel::toolkit
