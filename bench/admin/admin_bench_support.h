#pragma once

// The page benchmarks of the administration tables beside the account page.

#include <QTextStream>

namespace quorvel::bench {

// The sick-note page with 50,000 notes (bench_sick_table.cpp).
void benchSickNotePage(QTextStream &out);
// The vacation page with 50,000 requests (vacation_table_bench.cpp).
void benchVacationPage(QTextStream &out);
// The payslip page with 50,000 payslips (bench_payslip_table.cpp).
void benchPayslipPage(QTextStream &out);

} // namespace quorvel::bench
