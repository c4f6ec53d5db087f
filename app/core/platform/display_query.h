#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// One display as the display query reports it, in logical pixels.
struct Display {
    QString id;
    QString name;
    QSizeF size;                            // the whole display
    std::optional<QPointF> position;        // top left of the whole display
    std::optional<QPointF> visiblePosition; // top left of the part that windows may use
    std::optional<QSizeF> visibleSize;      // size of that part
    double scaleFactor = 1.0;
};

// Application half of the display query. A failure arrives as
// engine::PlatformException "display-error" whose message is
// "Unable to get cursor screen point.", "Unable to get all displays." or
// "Unable to get primary display.".
class DisplayQuery {
public:
    // On Platform::messenger().
    DisplayQuery();
    explicit DisplayQuery(engine::BinaryMessenger *messenger);

    QCoro::Task<QPointF> getCursorScreenPoint() const;
    QCoro::Task<QList<Display>> getAllDisplays() const;
    QCoro::Task<Display> getPrimaryDisplay() const;

private:
    engine::BinaryMessenger *m_messenger;
};

} // namespace quorvel::app
