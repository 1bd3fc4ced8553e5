#pragma once
// A grade's row of a master-data table. A saved grade past the table (a shorter table shipped
// after the save was written) reads the last row, a negative one the first.
#include <algorithm>
#include <cassert>
#include <vector>

namespace GameObjects {

// @warning an empty table is a content fault: it asserts, and reads a default-constructed row.
template <class Row>
Row RowOfGrade(const std::vector<Row>& table, int grade) {
    assert(!table.empty() && "master data has a row for every grade");
    if (table.empty()) return Row{};
    return table[static_cast<size_t>(std::clamp(grade, 0, static_cast<int>(table.size()) - 1))];
}

// 60 divided by the grade's count per minute; a count at or below 0 (a content fault) reads as a
// cool time of one minute rather than dividing by it.
inline float CoolTimeOfGrade(const std::vector<float>& countPerMinute, int grade) {
    const float count = RowOfGrade(countPerMinute, grade);
    return count > 0.0f ? 60.0f / count : 60.0f;
}

}  // namespace GameObjects
