/*
 * Lays out text cells in two passes: the first finds each column's width, the second pads on the
 * left and writes.
 */
#include "app/TextTable.h"

#include <algorithm>

namespace app {

void PrintTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length: the longest one sets the column count.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out << "  ";
            out << std::string(widths[c] - row[c].size(), ' ') << row[c];
        }
        out << "\n";
    }
}

}  // namespace app
