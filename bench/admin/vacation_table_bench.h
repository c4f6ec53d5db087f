#pragma once

#include <QTextStream>

// The vacation page's keystroke and header taps at 50,000 requests; prints
// one line per target.
void benchVacationPage(QTextStream &out);
