/*
 * Supplies segment colours, either from a fixed table by segment number or drawn at random.
 */
#include "results/SegmentPalette.h"

#include <cstdlib>
#include <ctime>

const std::vector<std::string>& SegmentPalette::colours() {
  static const std::vector<std::string> muted = {"#cc6677", "#332288", "#ddcc77",
                                                 "#117733", "#88ccee", "#882255",
                                                 "#44aa99", "#999933", "#aa4499"};
  return muted;
}

const std::string& SegmentPalette::colourOf(int segment) {
  const auto& all = colours();
  const int count = static_cast<int>(all.size());
  // The second modulo keeps the index in range for numbers below 1 too: segment 10 gives 0 like
  // segment 1, and segment 0 gives 8.
  return all[((segment - 1) % count + count) % count];
}

IntegerColor SegmentPalette::componentsOf(int segment) {
  const std::string& hex = colourOf(segment);
  IntegerColor color;
  // The pairs start at 1, 3 and 5, behind the "#": "#cc6677" becomes 204, 102, 119.
  for (int k = 0; k < 3; k++) color[k] = std::stoi(hex.substr(1 + 2 * k, 2), nullptr, 16);
  return color;
}

std::vector<IntegerColor> SegmentPalette::timeSeeded(int n) {
  srandom(static_cast<unsigned int>(time(0)));
  std::vector<IntegerColor> colors;
  for (int i = 0; i < n; i++) {
    IntegerColor color;
    for (int& component : color) {
      // The double factor comes first, so the product cannot overflow an int.
      component = static_cast<int>(rand() * 255.0 / 2147483647);
    }
    colors.push_back(color);
  }
  return colors;
}
