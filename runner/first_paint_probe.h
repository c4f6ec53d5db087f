#pragma once

#include <QByteArray>

class QApplication;

namespace quorvel::runner {

// The environment variable that names the widget class (with its namespace)
// whose first paint the start-up benchmark waits for.
inline constexpr char kFirstPaintProbeVariable[] = "QUORVEL_FIRST_PAINT_PROBE";

// Once the first paint of a widget of `className` has ended, prints
// "first-paint <CLOCK_MONOTONIC ns> <VmRSS kB>" on stdout and quits the
// application. For the start-up benchmark only.
void installFirstPaintProbe(QApplication *application, const QByteArray &className);

// installFirstPaintProbe for the class named by kFirstPaintProbeVariable;
// nothing when it is not set.
void installFirstPaintProbeFromEnvironment(QApplication *application);

} // namespace quorvel::runner
