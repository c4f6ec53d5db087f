#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace quorvel::toolkit {
class Navigator;
class FocusTapHandler;
} // namespace quorvel::toolkit

namespace quorvel::app {

// The application object: fixes the title, the German locale (with Qt's own
// translations for the standard controls), the two themes following the
// system, the root navigator inside the container, the tap handler that
// takes the focus away from text fields, and shows the home page.
class AppRoot : public QObject {
    Q_OBJECT
public:
    using HomeFactory = std::function<QWidget *()>;

    // Builds the root inside `container` (which it fills) and shows the page
    // that `home` creates. Owned by the container.
    AppRoot(QWidget *container, HomeFactory home);
    ~AppRoot() override;

    static QString title();

    toolkit::Navigator *navigator() const;

private:
    QPointer<toolkit::Navigator> m_navigator;
};

} // namespace quorvel::app
