/*
 * Checks that sorting returns a new list, leaving its argument in place for the index lookup that
 * follows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/IndexSort.h"

namespace {

TEST(IndexSort, SortsAndKeepsWhereEachValueCameFrom) {
  std::vector<double> values = {3.0, 1.0, 2.0};
  EXPECT_EQ(sort(values), (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(sortedListIndex(values), (std::vector<int>{1, 2, 0}));
  std::vector<int> integers = {5, -1, 5, 0, 3};
  EXPECT_EQ(sort(integers), (std::vector<int>{-1, 0, 3, 5, 5}));
  std::vector<int> index = sortedListIndex(integers);
  // The two 5s may be listed in either order, so values are compared, not indices.
  for (size_t k = 0; k < index.size(); k++) EXPECT_EQ(integers[index[k]], sort(integers)[k]);
}

}  // namespace
