// The device behind a trigger driver's port path: a detected port or a detected printer node.
#include "parport/PortFile.h"

namespace parport {

PortFile::~PortFile() { close(); }

int PortFile::open(const std::string& path, bool read) {
  // Closing first keeps at most one of m_port and m_file open, and means a failed open leaves the
  // object closed rather than on its old device.
  close();
  const PathTarget t = resolvePath(path);
  switch (t.kind) {
    case PathTarget::Port: {
      m_port = openPortInfo(t.port, &m_error);
      return m_port ? 1 : 0;
    }
    case PathTarget::Printer:
      if (m_file.open(t.printer.devPath, read)) return 1;
      m_error = m_file.lastError();
      return 0;
    case PathTarget::None:
      break;
  }
  m_error = "\"" + path + "\" names no detected parallel port or printer node";
  return 0;
}

int PortFile::openAddress(uint16_t baseAddress) {
  // The old port has to be released first; reopening the same address would otherwise meet our own
  // claim.
  close();
  m_port = openPortAt(baseAddress, &m_error);
  return m_port ? 1 : 0;
}

void PortFile::close() {
  // Works in any state, including never opened, so the destructor and both open methods call it
  // unconditionally.
  if (m_port) m_port->release();
  m_port.reset();
  m_file.close();
}

// The timeout applies to printer nodes only; a port's data register is written directly.
int PortFile::writeByte(uint8_t v, uint64_t timeoutUs) {
  if (m_port) {
    if (m_port->writeData(v)) return 1;
    m_error = m_port->lastError();
    return 0;
  }
  if (m_file.isOpen()) {
    if (m_file.write(&v, 1, timeoutUs) == 1) return 1;
    m_error = m_file.lastError();
    return 0;
  }
  m_error = "device not open";
  return 0;
}

int PortFile::readByte(uint8_t& v, uint64_t timeoutUs) {
  if (m_port) {
    if (m_port->readData(v)) return 1;
    m_error = m_port->lastError();
    return 0;
  }
  if (m_file.isOpen()) {
    if (m_file.read(&v, 1, timeoutUs) == 1) return 1;
    // Supplies a reason when the read brought no byte but left no error text.
    m_error = m_file.lastError().empty() ? "nothing to read" : m_file.lastError();
    return 0;
  }
  m_error = "device not open";
  return 0;
}

int PortFile::flush() {
  if (m_port) return 1;
  if (m_file.isOpen()) return m_file.flush();
  return 0;
}

}  // namespace parport
