// The serial port list control of the manager dialog.
#include "ListSerialPort4Me.h"

IMPLEMENT_DYNAMIC(CListSerialPort4Me, CListCtrl)
BEGIN_MESSAGE_MAP(CListSerialPort4Me, CListCtrl)
END_MESSAGE_MAP()
IMPLEMENT_DYNAMIC(CListSerialPort4Meqv, CListSerialPort4Me)
BEGIN_MESSAGE_MAP(CListSerialPort4Meqv, CListSerialPort4Me)
END_MESSAGE_MAP()

CListSerialPort4Me::CListSerialPort4Me() = default;
CListSerialPort4Me::~CListSerialPort4Me() {
  delete m_pImageSmall;
  delete m_pImageLarge;
}
int CListSerialPort4Me::setupList() { return 1; }
int CListSerialPort4Me::insertColumns() { return 1; }
int CListSerialPort4Me::refreshList() { return 0; }
int CListSerialPort4Me::fillRow(int) { return 0; }
int CListSerialPort4Me::selectRow(int) { return -1; }
int CListSerialPort4Me::setCurrentSerialPort(int) { return 0; }
