/*
 * Gives the toolkit's widgets accessible interfaces through one factory registered with
 * QAccessible. Container widgets get fixed roles, navigation destinations become page tabs,
 * buttons flagged qvRadio read as radio buttons, named drop-downs report their label and current
 * text, and a spinner exposes a progress value. installAccessibility registers the factory once
 * per process. notifyAccessibility passes each event to an optional tap before Qt, and
 * setAccessibilityTap swaps that tap and returns the old one.
 */
#include "toolkit/widgets/accessibility.h"

#include "toolkit/navigation/overlay.h"
#include "toolkit/widgets/navigation_bar.h"
#include "toolkit/widgets/navigation_destination.h"
#include "toolkit/widgets/navigation_rail.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/surface.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

#include <mutex>
#include <utility>

namespace quorvel::toolkit {

namespace {

// A widget read with a fixed role; the name is the widget's accessible name.
class RoleInterface : public QAccessibleWidget {
public:
    RoleInterface(QWidget *widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}
};

class DestinationInterface : public QAccessibleWidget {
public:
    // The interface is read as a PageTab, and clicked(bool) is registered as its controlling
    // signal.
    explicit DestinationInterface(NavigationDestinationButton *button)
        : QAccessibleWidget(button, QAccessible::PageTab) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }
    NavigationDestinationButton *button() const {
        return static_cast<NavigationDestinationButton *>(widget());
    }

    QString text(QAccessible::Text t) const override {
        // With no accessible name set, the button's text is used as the name.
        if (t == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The checked state is reported both as selected and as checked, so the current
        // destination shows under either flag.
        s.selectable = true;
        s.selected = button()->isChecked();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAction(const QString &action) override {
        if (action == QAccessibleActionInterface::pressAction())
            button()->click();
    }
};

class SpinnerInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinnerInterface(Spinner *spinner)
        : QAccessibleWidget(spinner, QAccessible::ProgressBar) {}
    Spinner *spinner() const { return static_cast<Spinner *>(widget()); }
    // The value interface is offered only while value() holds something. Without a value the
    // spinner reads as a plain progress bar with no value.
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface && spinner()->value())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // The value is multiplied by 100 to fit the 0 to 100 range reported below, so 0.25 reads as
    // 25; with no value it reads as 0. Writes from assistive tools are ignored.
    QVariant currentValue() const override { return spinner()->value().value_or(0) * 100; }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

// A button of a radio group (makeRadioGroup): read as a radio button with its
// checked state.
class RadioInterface : public QAccessibleWidget {
public:
    explicit RadioInterface(QAbstractButton *button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
    QString text(QAccessible::Text t) const override {
        // With no accessible name, the text is read with its ampersands removed, so "&Yes" reads
        // as "Yes".
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->text().remove(u'&');
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()};
    }
    // Press clicks the button; setFocus and any other action go to QAccessibleWidget.
    void doAction(const QString &action) override {
        if (action == QAccessibleActionInterface::pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// A drop-down with a name of its own: named by it (its label), its current
// text as the value. Qt's own reads the current text as the name on Linux.
class ComboInterface : public QAccessibleWidget {
public:
    explicit ComboInterface(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
    QString text(QAccessible::Text t) const override {
        // The factory builds this interface only when the accessible name is non-empty, so Name is
        // never blank here. The selected item's text goes in Value instead.
        if (t == QAccessible::Name)
            return box()->accessibleName();
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The list that pops up, as Qt's own interface offers it.
    int childCount() const override { return box()->view() ? 1 : 0; }
    // The popup view, when the box has one, is the single child at index 0. indexOfChild agrees
    // with this and returns -1 for anything else.
    QAccessibleInterface *child(int index) const override {
        return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child && box()->view() && child->object() == box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::setFocusAction()};
    }
    void doAction(const QString &action) override {
        // Press also opens the popup, although only showMenu is listed in actionNames.
        if (action == QAccessibleActionInterface::showMenuAction() ||
            action == QAccessibleActionInterface::pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

// The checks run in order and the first match wins. The qvRadio property comes first, then any
// named QComboBox; both ignore className, so they match on the first query. Then come exact class
// names with namespace. Returning nullptr leaves the object to Qt's other factories and built-in
// interfaces.
QAccessibleInterface *factory(const QString &className, QObject *object) {
    // Objects that are not widgets get nothing from this factory.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Asked for the most derived class first, so these win over Qt's own.
    if (widget->property("qvRadio").toBool())
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            return new RadioInterface(button);
    if (auto *box = qobject_cast<QComboBox *>(widget); box && !box->accessibleName().isEmpty())
        return new ComboInterface(box);
    if (className == QLatin1String("quorvel::toolkit::NavigationDestinationButton"))
        return new DestinationInterface(static_cast<NavigationDestinationButton *>(widget));
    if (className == QLatin1String("quorvel::toolkit::NavigationBar") ||
        className == QLatin1String("quorvel::toolkit::NavigationRail"))
        return new RoleInterface(widget, QAccessible::PageTabList);
    if (className == QLatin1String("quorvel::toolkit::Spinner"))
        return new SpinnerInterface(static_cast<Spinner *>(widget));
    if (className == QLatin1String("quorvel::toolkit::ModalOverlay"))
        return new RoleInterface(widget, QAccessible::Dialog);
    if (className == QLatin1String("quorvel::toolkit::Surface"))
        return new RoleInterface(widget, QAccessible::Grouping);
    if (className == QLatin1String("quorvel::toolkit::IconLabel"))
        return new RoleInterface(widget, QAccessible::Graphic);
    if (className == QLatin1String("quorvel::toolkit::SnackBar"))
        return new RoleInterface(widget, QAccessible::AlertMessage);
    if (className == QLatin1String("quorvel::toolkit::AppBar"))
        return new RoleInterface(widget, QAccessible::ToolBar);
    return nullptr;
}

} // namespace

void installAccessibility() {
    // call_once makes repeated or concurrent calls register the factory a single time.
    static std::once_flag once;
    std::call_once(once, []() { QAccessible::installFactory(factory); });
}

namespace {
// The tap lives in a function-local static built on first use; an empty tap means no observer.
AccessibilityTap &tapOfEvents() {
    static AccessibilityTap tap;
    return tap;
}
} // namespace

void notifyAccessibility(QAccessibleEvent *event) {
    // The tap sees the event before Qt does; when it is empty, only Qt is told.
    if (const AccessibilityTap &tap = tapOfEvents())
        tap(event);
    QAccessible::updateAccessibility(event);
}

AccessibilityTap setAccessibilityTap(AccessibilityTap tap) {
    // Returns the previous tap, so a caller can restore it by passing it back; passing an empty
    // tap stops observation.
    return std::exchange(tapOfEvents(), std::move(tap));
}

} // namespace quorvel::toolkit
