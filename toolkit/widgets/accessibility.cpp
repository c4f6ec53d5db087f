#include "toolkit/widgets/accessibility.h"

#include "toolkit/navigation/overlay.h"
#include "toolkit/widgets/navigation_bar.h"
#include "toolkit/widgets/navigation_destination.h"
#include "toolkit/widgets/navigation_rail.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/surface.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <mutex>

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
    explicit DestinationInterface(NavigationDestinationButton *button)
        : QAccessibleWidget(button, QAccessible::PageTab) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }
    NavigationDestinationButton *button() const {
        return static_cast<NavigationDestinationButton *>(widget());
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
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
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface && spinner()->value())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return spinner()->value().value_or(0) * 100; }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface *factory(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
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
    static std::once_flag once;
    std::call_once(once, []() { QAccessible::installFactory(factory); });
}

} // namespace quorvel::toolkit
