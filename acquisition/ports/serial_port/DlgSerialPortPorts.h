// The port a serial-port detail dialog works on: a port of either family, picked by the
// first-family flag, and the helpers that open the detail dialogs from the ports' openers.
#pragma once

#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/serial_port/SerialPortqv3Read.h"

// Pointers to a port of each family (neither owned) and the flag that says which one is used.
struct SerialDialogPort {
  CSerialPortqv5PortEvents* sp = nullptr;  // second family
  CMegSerialPortqv* meg = nullptr;         // first family
  BOOL megFlag = FALSE;                    // 1: use `meg`

  bool present() const { return megFlag ? meg != nullptr : sp != nullptr; }
  bool open() const {
    if (megFlag) return meg && meg->isOpen();
    return sp && sp->isSerialPortOpening();
  }
  // Runs `f` on the flagged port (which must be present).
  template <class F>
  auto call(F&& f) const {
    return megFlag ? f(*meg) : f(*sp);
  }
  // True when the port is present and open; else "Please initialize serial port first" or "The
  // serial port is not opened" is shown.
  bool checkedOpen() const;
  // The port's DCB read from the device into `out`; false on failure.
  bool readDcb(DCB& out) const;
  // Takes (and empties) the port's waited-event text.
  CString takeEventText() const;
};

class CComboBox;
// The named lists whose positions are DCB values: baud (positions of baudToIndex), parity,
// data bits (ByteSize - 4) and stop bits.
void fillSerialDcbLists(CComboBox& baud, CComboBox& parity, CComboBox& dataBits, CComboBox& stopBits);

// Installs the dialogs of this library as the openers of both port families (the first
// family's dialog hooks, the second family's properties, set, trigger diagnosis and set-up
// dialogs), the digitiser settings window and the facade's manager. Runs when the library loads;
// idempotent.
void installSerialPortDialogs();
