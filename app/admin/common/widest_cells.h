#pragma once

#include <QList>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace quorvel::app::admin {

// The widest measured cell of each column over the shown positions, without
// a pass over all of them per redraw: made once per load, it keeps each
// column's widest cells in order, and the first of them that is shown is the
// column's widest. Only where none of those is shown (a narrow filter) are
// the shown positions' own widths taken, which are few then.
template <std::size_t Columns> class WidestCells {
public:
    using Row = std::array<qreal, Columns>;

    WidestCells() = default;
    explicit WidestCells(const std::vector<Row> &rows)
        : m_count(rows.size()) {
        const std::size_t keep = std::min(rows.size(), kKept);
        for (std::size_t column = 0; column < Columns; ++column) {
            std::vector<int> order(rows.size());
            std::iota(order.begin(), order.end(), 0);
            const auto wider = [&rows, column](int a, int b) {
                return rows[std::size_t(a)][column] > rows[std::size_t(b)][column];
            };
            std::nth_element(order.begin(), order.begin() + qsizetype(keep), order.end(), wider);
            order.resize(keep);
            std::sort(order.begin(), order.end(), wider);
            m_widest[column] = std::move(order);
        }
    }

    // Made for these rows (a count that differs means another load's cells).
    bool covers(const std::vector<Row> &rows) const { return m_count == rows.size(); }

    // Per column the widest of `rows` at the shown positions (0 for none).
    Row widest(const QList<qsizetype> &shown, const std::vector<Row> &rows) const {
        Row widest{};
        if (!covers(rows) || std::size_t(shown.size()) * kSparse < m_count) {
            takeWidest(widest, shown, rows, Columns);
            return widest;
        }
        std::vector<char> isShown(m_count, 0);
        for (const qsizetype position : shown)
            isShown[std::size_t(position)] = 1;
        bool missing = false;
        std::array<bool, Columns> found{};
        for (std::size_t column = 0; column < Columns; ++column) {
            for (const int position : m_widest[column]) {
                if (isShown[std::size_t(position)]) {
                    widest[column] = rows[std::size_t(position)][column];
                    found[column] = true;
                    break;
                }
            }
            missing = missing || !found[column];
        }
        if (missing) {
            Row rest{};
            takeWidest(rest, shown, rows, Columns);
            for (std::size_t column = 0; column < Columns; ++column)
                if (!found[column])
                    widest[column] = rest[column];
        }
        return widest;
    }

private:
    static constexpr std::size_t kKept = 256;
    // Below one shown position in this many, the shown ones are read directly.
    static constexpr std::size_t kSparse = 32;

    static void takeWidest(Row &widest, const QList<qsizetype> &shown, const std::vector<Row> &rows,
                           std::size_t columns) {
        for (const qsizetype position : shown) {
            const Row &row = rows[std::size_t(position)];
            for (std::size_t column = 0; column < columns; ++column)
                widest[column] = std::max(widest[column], row[column]);
        }
    }

    std::size_t m_count = 0;
    std::array<std::vector<int>, Columns> m_widest;
};

} // namespace quorvel::app::admin
