#ifndef TRACEFIT_LIBVORN_SMALLVECTOR_H
#define TRACEFIT_LIBVORN_SMALLVECTOR_H

// A growable array of numbers that keeps up to N elements inside the object
// and moves to the heap only beyond that. The geometry and the polynomials
// of the curve fits work on a handful of numbers at a time, millions of
// times per run; with this storage they never allocate.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <vector>

namespace vorn {

template <typename T, size_t N>
class SmallVector {
  static_assert(std::is_trivially_copyable<T>::value, "SmallVector holds plain numbers only");

 public:
  typedef T* iterator;
  typedef const T* const_iterator;

  SmallVector() : _data(_inline), _size(0), _capacity(N) {}
  SmallVector(size_t n, T value) : SmallVector() { assign(n, value); }
  SmallVector(std::initializer_list<T> elements) : SmallVector() {
    assign(elements.begin(), elements.end());
  }
  template <class Iterator,
            class = typename std::enable_if<!std::is_arithmetic<Iterator>::value>::type>
  SmallVector(Iterator first, Iterator last) : SmallVector() {
    assign(first, last);
  }
  explicit SmallVector(const std::vector<T>& elements) : SmallVector() {
    assign(elements.begin(), elements.end());
  }

  SmallVector(const SmallVector& other) : SmallVector() { copyFrom(other); }

  SmallVector(SmallVector&& other) noexcept : SmallVector() { take(other); }

  SmallVector& operator=(const SmallVector& other) {
    if (this != &other) copyFrom(other);
    return *this;
  }

  SmallVector& operator=(SmallVector&& other) noexcept {
    if (this != &other) {
      release();
      take(other);
    }
    return *this;
  }

  ~SmallVector() { release(); }

  T& operator[](size_t i) { return _data[i]; }
  const T& operator[](size_t i) const { return _data[i]; }
  T& back() { return _data[_size - 1]; }
  const T& back() const { return _data[_size - 1]; }

  size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  T* data() { return _data; }
  const T* data() const { return _data; }

  iterator begin() { return _data; }
  iterator end() { return _data + _size; }
  const_iterator begin() const { return _data; }
  const_iterator end() const { return _data + _size; }

  void clear() { _size = 0; }

  void push_back(T value) {
    if (_size == _capacity) grow();
    _data[_size++] = value;
  }

  void pop_back() { _size--; }

  // Truncates, or appends copies of value up to n elements.
  void resize(size_t n, T value = T(0)) {
    reserve(n);
    for (size_t i = _size; i < n; i++) _data[i] = value;
    _size = n;
  }

  void assign(size_t n, T value) {
    _size = 0;
    resize(n, value);
  }

  template <class Iterator,
            class = typename std::enable_if<!std::is_arithmetic<Iterator>::value>::type>
  void assign(Iterator first, Iterator last) {
    const size_t n = static_cast<size_t>(std::distance(first, last));
    _size = 0;
    reserve(n);
    std::copy(first, last, _data);
    _size = n;
  }

  // Twice the room, out of line: pushing within the room is the usual
  // case, and stays small enough to inline.
  [[gnu::noinline, gnu::cold]] void grow() { reserve(_capacity * 2); }

  void reserve(size_t n) {
    if (n <= _capacity) return;
    T* bigger = new T[n];
    if (_size != 0) std::memcpy(bigger, _data, _size * sizeof(T));
    release();
    _data = bigger;
    _capacity = n;
  }

  std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

  bool operator==(const SmallVector& other) const {
    return _size == other._size && std::equal(begin(), end(), other.begin());
  }
  bool operator!=(const SmallVector& other) const { return !(*this == other); }

 private:
  bool onHeap() const { return _data != _inline; }

  void release() {
    if (onHeap()) delete[] _data;
    _data = _inline;
    _capacity = N;
  }

  // A list that fits inside is copied as a whole block of fixed size, which
  // the compiler turns into a few moves instead of a call.
  void copyFrom(const SmallVector& other) {
    if (other._size <= N && !onHeap()) {
      std::memcpy(_inline, other._data, sizeof(_inline));
      _size = other._size;
    } else {
      assign(other.begin(), other.end());
    }
  }

  // Moves other's elements here (other must not be this) and empties it.
  void take(SmallVector& other) {
    if (other.onHeap()) {
      _data = other._data;
      _capacity = other._capacity;
      _size = other._size;
      other._data = other._inline;
      other._capacity = N;
    } else {
      std::memcpy(_inline, other._inline, sizeof(_inline));
      _size = other._size;
    }
    other._size = 0;
  }

  T* _data;
  size_t _size;
  size_t _capacity;
  T _inline[N];
};

}  // namespace vorn

#endif
