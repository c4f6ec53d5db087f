#pragma once

// The page benchmarks of the administration tables beside the account page.

#include "bench/admin/bench_timing.h"

#include <QTextStream>

namespace quorvel::bench {

// The sick-note page with 50,000 notes (bench_sick_table.cpp).
void benchSickNotePage(QTextStream &out);

} // namespace quorvel::bench
