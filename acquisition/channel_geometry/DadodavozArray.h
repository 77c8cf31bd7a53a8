// CDadodavozArray<T>: the growable array of the acquisition drivers (geometry lists, sensor
// parameter records, integers, doubles), kept in a malloc block with exact growth.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

// The array never constructs or destroys its elements: for pointer elements it does not own
// the objects pointed to. Growth is exact (every Add past the capacity reallocates to the new
// count). A reallocation that fails leaves the old block, count and capacity as they were, so
// an Add, Grow or assignment that could not get memory changes nothing.
template <class T>
class CDadodavozArray {
  static_assert(std::is_trivially_copyable_v<T>, "the array moves its elements as bytes");

 public:
  CDadodavozArray() = default;
  CDadodavozArray(const CDadodavozArray& other) { *this = other; }
  virtual ~CDadodavozArray() { std::free(m_pData); }

  CDadodavozArray& operator=(const CDadodavozArray& other) {
    if (this == &other) return *this;
    if (m_nMax < other.m_nSize && !Realloc(other.m_nSize)) return *this;
    m_nSize = other.m_nSize;
    for (uint32_t i = 0; i < m_nSize; ++i) m_pData[i] = other.m_pData[i];
    return *this;
  }

  void Add(const T& value) {
    const T copy = value;  // value may live in the block that the reallocation moves
    const uint32_t newSize = m_nSize + 1;
    if (newSize == 0) return;  // the count cannot grow past the largest uint32
    if (m_nMax < newSize && !Realloc(newSize)) return;
    m_nSize = newSize;
    m_pData[newSize - 1] = copy;
  }

  uint32_t Size() const { return m_nSize; }
  uint32_t Capacity() const { return m_nMax; }
  T* Data() { return m_pData; }
  const T* Data() const { return m_pData; }

  T& operator[](uint32_t index) {
    assert(index < m_nSize);
    return m_pData[index];
  }
  const T& operator[](uint32_t index) const {
    assert(index < m_nSize);
    return m_pData[index];
  }

  void Construct(uint32_t index, const T& value) {
    assert(index < m_nMax);
    m_pData[index] = value;
  }
  void Destruct(uint32_t) {}

  void Clear(bool freeMemory) {
    m_nSize = 0;
    if (freeMemory) Free();
  }

  // count := n; the block grows to exactly n when it is smaller. New elements are not set.
  void Grow(uint32_t n) {
    if (m_nMax < n && !Realloc(n)) return;
    m_nSize = n;
  }

  void Free() {
    std::free(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
    m_nMax = 0;
  }

  // Resizes the block to exactly n elements (0 frees it). A count above n drops to n, so no
  // element lies outside the block. False when the memory could not be had; the array is then
  // unchanged.
  bool Realloc(uint32_t n) {
    if (n == 0) {
      Free();
      return true;
    }
    const size_t bytes = (static_cast<size_t>(n) > std::numeric_limits<size_t>::max() / sizeof(T))
                             ? std::numeric_limits<size_t>::max()
                             : static_cast<size_t>(n) * sizeof(T);
    void* block = std::realloc(m_pData, bytes);
    if (!block) return false;
    m_pData = static_cast<T*>(block);
    m_nMax = n;
    if (m_nSize > n) m_nSize = n;
    return true;
  }

  // Drops the element at index, moving the ones behind it down; the last element (or the only
  // one) is dropped by the count alone. Nothing for an empty array.
  void Remove(uint32_t index) {
    if (m_nSize == 0) return;
    assert(index < m_nSize);
    if (m_nSize >= 2 && index != m_nSize - 1)
      std::memmove(static_cast<void*>(m_pData + index), m_pData + index + 1,
                   static_cast<size_t>(m_nSize - index - 1) * sizeof(T));
    --m_nSize;
  }

  // Moves n elements from `from` to `to` inside the block; the ranges may overlap.
  void Move(uint32_t to, uint32_t from, uint32_t n) {
    if (n == 0) return;
    assert(static_cast<uint64_t>(to) + n <= m_nMax && static_cast<uint64_t>(from) + n <= m_nMax);
    std::memmove(static_cast<void*>(m_pData + to), m_pData + from, static_cast<size_t>(n) * sizeof(T));
  }

 private:
  T* m_pData = nullptr;
  uint32_t m_nSize = 0;
  uint32_t m_nMax = 0;
};
