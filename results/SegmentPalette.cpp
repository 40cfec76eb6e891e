#include "results/SegmentPalette.h"

const std::vector<std::string>& SegmentPalette::colours() {
  static const std::vector<std::string> muted = {"#cc6677", "#332288", "#ddcc77",
                                                 "#117733", "#88ccee", "#882255",
                                                 "#44aa99", "#999933", "#aa4499"};
  return muted;
}

const std::string& SegmentPalette::colourOf(int segment) {
  const auto& all = colours();
  const int count = static_cast<int>(all.size());
  return all[((segment - 1) % count + count) % count];
}
