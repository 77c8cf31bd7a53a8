// The ring buffer of time-stamped sample rows that a streaming board's reader fills: the
// oldest row is dropped when it is full; a consumer takes the oldest rows out or copies the
// newest ones.
#pragma once

#include <cstddef>
#include <mutex>

class CDataBuffer {
 public:
  // A row count below 1 or a size below 2 gives a buffer that is not ready (is_ready false)
  // and holds nothing.
  CDataBuffer(int row_count, size_t size);
  ~CDataBuffer();
  CDataBuffer(const CDataBuffer&) = delete;
  CDataBuffer& operator=(const CDataBuffer&) = delete;

  size_t next(size_t slot) const;
  bool is_ready() const;
  void add_data(double timestamp, double* row);
  // Copies n rows from slot `start`, wrapping at the end; the caller holds the buffer's lock.
  void get_chunk(size_t start, size_t n, double* timestamps, double* data);
  size_t get_data(size_t max, double* timestamps, double* data);
  size_t get_current_data(size_t max, double* timestamps, double* data);
  size_t get_data_count();

 private:
  double* m_timestamps = nullptr;
  double* m_data = nullptr;
  size_t m_size = 0;
  int m_rowCount = 0;
  size_t m_firstUsed = 0;
  size_t m_nextFree = 0;
  size_t m_count = 0;
  std::mutex m_mutex;  // one per buffer: readers of other buffers never wait for this one
};
