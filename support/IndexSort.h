#ifndef TRACEFIT_SUPPORT_INDEXSORT_H
#define TRACEFIT_SUPPORT_INDEXSORT_H

// A quicksort that keeps, beside the sorted values, where each value came
// from.

#include <cstddef>
#include <utility>
#include <vector>

// Lomuto partition around values[hi]; every exchange of values is repeated
// on the index list so that it keeps track of where each value came from.
template <typename T>
int partition(std::vector<T>& values, std::vector<int>& index, int lo, int hi) {
  T pivot = values[hi];
  int store = lo;
  for (int j = lo; j < hi; j++) {
    if (values[j] < pivot) {
      std::swap(values[store], values[j]);
      std::swap(index[store], index[j]);
      store++;
    }
  }
  std::swap(values[store], values[hi]);
  std::swap(index[store], index[hi]);
  return store;
}

template <typename T>
void quicksort(std::vector<T>& values, std::vector<int>& index, int lo, int hi) {
  // Recurse on the left part only; the right part is handled by the loop,
  // which bounds the recursion depth on presorted input less badly.
  while (lo < hi) {
    int p = partition(values, index, lo, hi);
    quicksort(values, index, lo, p - 1);
    lo = p + 1;
  }
}

// Sorts the values in place and returns where each came from: position k
// holds the input position of the k-th smallest value.
template <typename T>
std::vector<int> sortWithIndex(std::vector<T>& values) {
  std::vector<int> index(values.size());
  for (size_t k = 0; k < values.size(); k++) index[k] = static_cast<int>(k);
  quicksort(values, index, 0, static_cast<int>(values.size()) - 1);
  return index;
}

template <typename T>
std::vector<T> sort(const std::vector<T>& values) {
  std::vector<T> sorted = values;
  sortWithIndex(sorted);
  return sorted;
}

template <typename T>
std::vector<int> sortedListIndex(const std::vector<T>& values) {
  std::vector<T> sorted = values;
  return sortWithIndex(sorted);
}

#endif
