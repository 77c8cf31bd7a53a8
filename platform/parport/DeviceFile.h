// A device file (printer node, FIFO, ...) written and read with a deadline: the descriptor is
// non-blocking and each transfer polls within the injectable clock's budget, so a device that
// stops taking data never blocks the caller without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace parport {

class DeviceFile {
 public:
  DeviceFile() = default;
  ~DeviceFile();
  DeviceFile(const DeviceFile&) = delete;
  DeviceFile& operator=(const DeviceFile&) = delete;
  DeviceFile(DeviceFile&& o) noexcept;
  DeviceFile& operator=(DeviceFile&& o) noexcept;

  // Opens write-only, or read-write with `read`; no controlling terminal, close-on-exec. A FIFO
  // without a reader fails at once (ENXIO). 1 on success, 0 with lastError() set.
  int open(const std::string& path, bool read);
  void close();
  bool isOpen() const { return m_fd >= 0; }
  const std::string& path() const { return m_path; }

  // Writes all of `size` bytes unless the deadline (now + timeoutUs on afx::clock()) passes
  // first. Returns the bytes written (< size when the deadline came), -1 on an error.
  long write(const void* data, size_t size, uint64_t timeoutUs);
  // Reads up to `size` bytes, waiting at most timeoutUs for the first; 0 when nothing came.
  long read(void* data, size_t size, uint64_t timeoutUs);
  // Waits until the bytes written have left the descriptor's queue (best effort; 1 or 0).
  int flush();
  const std::string& lastError() const { return m_error; }

 private:
  int m_fd = -1;
  std::string m_path;
  std::string m_error;
};

// Opens `path`, writes `size` bytes with the deadline, closes. Bytes written or -1.
long writeFileWithDeadline(const std::string& path, const void* data, size_t size, uint64_t timeoutUs,
                           std::string* error = nullptr);

}  // namespace parport
