// CDataBuffer: two arrays of fixed size, guarded by the buffer's own mutex.
#include "DataBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

// Any early return leaves the members at their defaults, so the buffer reports not ready and its
// methods do nothing.
CDataBuffer::CDataBuffer(int row_count, size_t size) {
  if (row_count < 1 || size < 2) return;
  const size_t rows = static_cast<size_t>(row_count);
  // Dividing the limit, instead of multiplying the sizes, keeps the check itself from overflowing.
  if (size > std::numeric_limits<size_t>::max() / sizeof(double) / rows) return;
  m_timestamps = new (std::nothrow) double[size]();
  m_data = new (std::nothrow) double[size * rows]();
  if (m_timestamps == nullptr || m_data == nullptr) {
    delete[] m_timestamps;
    delete[] m_data;
    m_timestamps = nullptr;
    m_data = nullptr;
    return;
  }
  // Set only once both arrays exist, so a non-zero m_size implies valid storage.
  m_size = size;
  m_rowCount = row_count;
}

CDataBuffer::~CDataBuffer() {
  delete[] m_timestamps;
  delete[] m_data;
}

size_t CDataBuffer::next(size_t slot) const { return m_size == 0 ? 0 : (slot + 1) % m_size; }

bool CDataBuffer::is_ready() const { return m_data != nullptr; }

// One slot always stays free, so a buffer of size 4 holds 3 rows. The fourth add writes slot 3,
// m_nextFree wraps to 0 and meets m_firstUsed, which moves to 1; the count stays 3.
void CDataBuffer::add_data(double timestamp, double* row) {
  if (!is_ready() || row == nullptr) return;
  std::lock_guard<std::mutex> guard(m_mutex);
  const size_t rows = static_cast<size_t>(m_rowCount);
  m_timestamps[m_nextFree] = timestamp;
  std::memcpy(m_data + m_nextFree * rows, row, rows * sizeof(double));
  m_nextFree = next(m_nextFree);
  if (m_nextFree == m_firstUsed)
    m_firstUsed = next(m_firstUsed);  // full: the oldest row goes
  else
    ++m_count;
}

// With size 4, start 3 and n 2, one row comes from slot 3 and one from slot 0. It must not lock:
// the callers already hold the non-recursive mutex.
void CDataBuffer::get_chunk(size_t start, size_t n, double* timestamps, double* data) {
  if (!is_ready() || start >= m_size || n > m_size) return;
  const size_t rows = static_cast<size_t>(m_rowCount);
  const size_t first = std::min(n, m_size - start);
  const size_t second = n - first;
  std::memcpy(timestamps, m_timestamps + start, first * sizeof(double));
  std::memcpy(data, m_data + start * rows, first * rows * sizeof(double));
  if (second > 0) {
    std::memcpy(timestamps + first, m_timestamps, second * sizeof(double));
    std::memcpy(data + first * rows, m_data, second * rows * sizeof(double));
  }
}

size_t CDataBuffer::get_data(size_t max, double* timestamps, double* data) {
  if (!is_ready()) return 0;
  std::lock_guard<std::mutex> guard(m_mutex);
  const size_t n = std::min(m_count, max);
  if (n > 0) {
    get_chunk(m_firstUsed, n, timestamps, data);
    m_firstUsed = (m_firstUsed + n) % m_size;
    m_count -= n;
  }
  return n;
}

// Leaves the rows in place. With size 4, m_firstUsed 2, three rows and max 1, copying starts at (2
// + 3 - 1) % 4 = 0, the newest row.
size_t CDataBuffer::get_current_data(size_t max, double* timestamps, double* data) {
  if (!is_ready()) return 0;
  std::lock_guard<std::mutex> guard(m_mutex);
  const size_t n = std::min(m_count, max);
  if (n > 0) get_chunk((m_firstUsed + m_count - n) % m_size, n, timestamps, data);
  return n;
}

size_t CDataBuffer::get_data_count() {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_count;
}
