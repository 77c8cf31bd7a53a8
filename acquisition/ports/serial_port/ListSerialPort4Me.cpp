// The serial port list control of the manager dialog: one row per port object of the facade.
#include "ListSerialPort4Me.h"

#include "acquisition/ports/serial_port/FaceMegSerialPort.h"
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "afx/MessageBox.h"

// Shows the facade's ports as rows of a list control and turns a chosen row back into a port.
// setupList has to run first, since it supplies the icons and columns that the rows use.
// refreshList then empties the control and calls fillRow for each array index. fillRow leaves the
// row number in the port's m_dwListRow, and selectRow searches for that number to set the facade's
// m_nCurrentIndex. Without m_pFace these calls do nothing and return 0 or -1.
IMPLEMENT_DYNAMIC(CListSerialPort4Me, CListCtrl)
BEGIN_MESSAGE_MAP(CListSerialPort4Me, CListCtrl)
END_MESSAGE_MAP()
IMPLEMENT_DYNAMIC(CListSerialPort4Meqv, CListSerialPort4Me)
BEGIN_MESSAGE_MAP(CListSerialPort4Meqv, CListSerialPort4Me)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kListExStyle = LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT;
constexpr const char* kColumns[] = {"Name", "Read", "Write", "Synch", "Baud", "LinkDevice", "Error"};

CString orNone(const CString& text) { return text.IsEmpty() ? CString("None") : text; }

}  // namespace

CListSerialPort4Me::CListSerialPort4Me() = default;

CListSerialPort4Me::~CListSerialPort4Me() {
  delete m_pImageSmall;
  delete m_pImageLarge;
}

int CListSerialPort4Me::setupList() {
  if (!m_pImageLarge) {
    m_pImageLarge = new CImageList();
    m_pImageLarge->Create(32, 32, ILC_COLOR16, 0, 1);
  }
  if (!m_pImageSmall) {
    m_pImageSmall = new CImageList();
    m_pImageSmall->Create(16, 16, ILC_COLOR16, 0, 1);
  }
  for (CImageList* images : {m_pImageLarge, m_pImageSmall}) {
    // The order of the two Add calls fixes the image indexes, 0 for closed and 1 for open, which
    // fillRow passes to InsertItem. A list that already has images is skipped, so a repeated
    // set-up does not append them again.
    if (images->GetImageCount() != 0) continue;
    images->Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_SERIAL_PORT_CLOSED)));
    images->Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_SERIAL_PORT_OPEN)));
  }
  SetImageList(m_pImageLarge, LVSIL_NORMAL);
  SetImageList(m_pImageSmall, LVSIL_SMALL);
  insertColumns();
  SetExtendedStyle(kListExStyle);
  return 1;
}

int CListSerialPort4Me::insertColumns() {
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) InsertColumn(i, kColumns[i], LVCFMT_LEFT, 90, i + 1);
  return 1;
}

int CListSerialPort4Me::refreshList() {
  if (!m_pFace) return 0;
  if (!DeleteAllItems()) AfxMessageBox("Clean all items error");
  const int n = static_cast<int>(m_pFace->m_arrPorts.GetSize());
  // A failing row ends the rebuild at once; the rows inserted before it stay in the control.
  for (int i = 0; i < n; ++i)
    if (!fillRow(i)) return 0;
  SetExtendedStyle(kListExStyle);
  return 1;
}

int CListSerialPort4Me::fillRow(int index) {
  if (!m_pFace) return 0;
  CMegSerialPortqv* port = m_pFace->getSerialPort4Id(index, 0);
  if (!port) return 0;
  // The control decides the final position, so the returned row, not index, is used for the texts
  // and kept in the port.
  const int row = InsertItem(index, port->m_strPortName, port->isOpen() ? 1 : 0);
  if (row < 0) return 0;
  port->m_dwListRow = static_cast<DWORD>(row);
  // Same order as kColumns from its second entry on, because InsertItem has already set the name
  // in column 0: column 5, LinkDevice, takes texts[4].
  const CString texts[] = {
      (port->m_dwDesiredAccess & GENERIC_READ) ? CString("Read...") : CString("No"),
      (port->m_dwDesiredAccess & GENERIC_WRITE) ? CString("Write...") : CString("No"),
      port->isOpenSyn() ? CString("Synchronize") : CString("Overlap"),
      CString::Formatted("Max:%u", static_cast<UINT>(port->getMaxBaud())),
      orNone(port->m_strLink),
      orNone(port->m_strLastError.get()),
  };
  for (int column = 1; column <= 6; ++column)
    if (!SetItemText(row, column, texts[column - 1])) return 0;
  return 1;
}

int CListSerialPort4Me::selectRow(int row) {
  if (!m_pFace) return -1;
  const int n = static_cast<int>(m_pFace->m_arrPorts.GetSize());
  for (int i = 0; i < n; ++i) {
    // The sign is tested before the cast, since -1 would become 0xFFFFFFFF and be compared as a
    // row number.
    if (row >= 0 && m_pFace->m_arrPorts[i]->m_dwListRow == static_cast<DWORD>(row)) {
      m_pFace->m_nCurrentIndex = i;
      return i;
    }
  }
  SetExtendedStyle(kListExStyle);
  return -1;
}

int CListSerialPort4Me::setCurrentSerialPort(int index) {
  if (!m_pFace) return 0;
  return m_pFace->setCurrentSerialPort(index);
}
