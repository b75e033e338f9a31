#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace app {

// Prints rows of cells as columns, each right-aligned to its widest cell and two spaces from
// the next; the first row is the header.
void PrintTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out);

}  // namespace app
