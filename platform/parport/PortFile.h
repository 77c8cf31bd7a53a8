// The device behind a trigger driver's port path: a detected parallel port (claimed through the
// opener in use) or a detected printer node (written with a deadline). One owner, no copies.
#pragma once

#include "parport/DeviceFile.h"
#include "parport/Parport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace parport {

class PortFile {
 public:
  PortFile() = default;
  ~PortFile();
  PortFile(const PortFile&) = delete;
  PortFile& operator=(const PortFile&) = delete;

  // Resolves `path` (resolvePath) and opens what it names; `read` asks for read access to a
  // printer node. Paths that name nothing detected are refused. 1 or 0 (lastError()).
  int open(const std::string& path, bool read);
  // Opens and claims the detected port with this base address (no other address is used).
  int openAddress(uint16_t baseAddress);
  void close();
  bool isOpen() const { return m_port != nullptr || m_file.isOpen(); }
  bool isParallelPort() const { return m_port != nullptr; }
  bool isPrinter() const { return m_file.isOpen(); }
  Port* port() const { return m_port.get(); }

  // One byte onto the data lines: the data register of a port, one byte written to a printer
  // node within timeoutUs. 1 or 0.
  int writeByte(uint8_t v, uint64_t timeoutUs);
  // The data register of a port, or one byte read from a printer node within timeoutUs. 1 or 0.
  int readByte(uint8_t& v, uint64_t timeoutUs);
  // Printer node: waits for the queue to drain; port: nothing to do. 1 or 0.
  int flush();
  const std::string& lastError() const { return m_error; }

 private:
  std::unique_ptr<Port> m_port;
  DeviceFile m_file;
  std::string m_error;
};

}  // namespace parport
