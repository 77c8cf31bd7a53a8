// The port list of the serial port manager dialog: one report row per port object of a serial
// port facade (name, access, I/O mode, highest baud rate, linked device, last error) with an
// open or closed icon; a click makes that port the facade's current port.
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"

class CFaceMegSerialPortqv;
class CMegSerialPortqv;

// Icons of the rows: closed and open port.
inline constexpr UINT IDI_SERIAL_PORT_CLOSED = 3642;
inline constexpr UINT IDI_SERIAL_PORT_OPEN = 3501;
inline constexpr UINT IDC_LIST_SERIAL_PORT = 2486;

class CListSerialPort4Me : public CListCtrl {
  DECLARE_DYNAMIC(CListSerialPort4Me)
 public:
  CListSerialPort4Me();
  ~CListSerialPort4Me() override;

  // Image lists, columns and extended style; 1.
  int setupList();
  int insertColumns();
  // Rebuilds the rows from the facade's port array; 0 without a facade or when a row fails.
  int refreshList();
  int fillRow(int index);
  // The index of the port that carries `row`, made the facade's current port; -1 when none.
  int selectRow(int row);
  int setCurrentSerialPort(int index);

  CFaceMegSerialPortqv* m_pFace = nullptr;  // not owned
  CImageList* m_pImageLarge = nullptr;      // owned
  CImageList* m_pImageSmall = nullptr;      // owned

 protected:
  DECLARE_MESSAGE_MAP()
};

class CListSerialPort4Meqv : public CListSerialPort4Me {
  DECLARE_DYNAMIC(CListSerialPort4Meqv)
 public:
  CListSerialPort4Meqv() = default;
  ~CListSerialPort4Meqv() override = default;

 protected:
  DECLARE_MESSAGE_MAP()
};
