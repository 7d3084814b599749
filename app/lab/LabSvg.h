#pragma once
// Small SVG pictures for the lab: bar charts with interval whiskers and a heat map.
#include <string>
#include <vector>

#include "app/lab/LabStats.h"

namespace fivelanes::lab {

struct Bar {
    std::string label;
    double value = 0;  // 0 to 1
    Interval ci;
};
struct BarGroup {
    std::string title;
    std::vector<Bar> bars;
};

// Groups of vertical bars on a 0–100% axis, each with its interval as a whisker; a dashed line
// marks `mark` (0.5 or a limit) when it lies in (0, 1).
std::string BarsSvg(const std::string& title, const std::vector<BarGroup>& groups,
                    double mark = -1);

// A square matrix of values 0 to 1 (red low, white 0.5, blue high) with row and column labels;
// `bands` mark where a new group of rows starts (thicker lines).
std::string HeatMapSvg(const std::string& title, const std::vector<std::string>& labels,
                       const std::vector<std::vector<double>>& values,
                       const std::vector<std::size_t>& bands);

// The same for any number of rows and columns, with a caption under the map.
std::string HeatMapSvg(const std::string& title, const std::vector<std::string>& rows,
                       const std::vector<std::string>& columns,
                       const std::vector<std::vector<double>>& values,
                       const std::vector<std::size_t>& rowBands,
                       const std::vector<std::size_t>& columnBands, const std::string& caption);

// One picture of several, each below the one before.
std::string StackSvg(const std::vector<std::string>& parts);

std::string XmlEscape(const std::string& s);

}  // namespace fivelanes::lab
