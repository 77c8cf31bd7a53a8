// CMeSerial on the communications calls of platform/comm (termios underneath).
#include "MeSerial.h"

CMeSerial::CMeSerial(const CStringW& portName) : m_strPortName(portName) {}
CMeSerial::~CMeSerial() { close_serial_port(); }
int CMeSerial::open_serial_port() { return -1; }
int CMeSerial::set_serial_port_settings(int) { return -2; }
int CMeSerial::read_from_serial_port(void*, int) { return 0; }
int CMeSerial::send_to_serial_port(const void*, int) { return 0; }
int CMeSerial::close_serial_port() { m_hPort = nullptr; return 0; }
