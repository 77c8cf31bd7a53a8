/*
 * Checks a list control that shows a serial-port facade's ports, one row per port, inside a dialog
 * built from a template registered here. The fixture creates the dialog before each test, which
 * binds the list member to its window. A test then calls setupList for columns and icons, sets
 * m_pFace and calls refreshList, which fills the rows and writes each row number into its port.
 * selectRow goes the other way, from a row number to the facade's current index.
 */
#include "acquisition/ports/serial_port/ListSerialPort4Me.h"

#include "acquisition/ports/serial_port/FaceMegSerialPort.h"
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "comm/testing/PtyPeer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT IDD_PORT_LIST_HOST = 9461;

// Built during static initialisation, so the template is known before a test creates the dialog.
// LVS_REPORT is needed for the columns that the tests read.
const afxui::DialogTemplateRegistration registerHost({
    .id = IDD_PORT_LIST_HOST,
    .caption = "Ports",
    .cx = 400,
    .cy = 200,
    .controls = {{static_cast<int>(IDC_LIST_SERIAL_PORT), afxui::Control::ListView, "", 7, 7, 380, 180,
                  LVS_REPORT | WS_BORDER}},
});

class CHostDlg : public CDialog {
 public:
  CHostDlg() : CDialog(IDD_PORT_LIST_HOST) {}
  CListSerialPort4Meqv list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_SERIAL_PORT, list);
  }
};

// Reads the seven columns in order so that a whole row compares in one expectation. A change in
// the number of columns must be made here and in SetUpColumnsAndIcons.
std::vector<CString> rowTexts(const CListCtrl& list, int row) {
  std::vector<CString> texts;
  for (int column = 0; column < 7; ++column) texts.push_back(list.GetItemText(row, column));
  return texts;
}

class PortListTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dlg.Create(IDD_PORT_LIST_HOST)); }
  comm::testing::TempSettings settings;  // port objects write their profile entry when they go
  testsupport::MessageBoxRecorder boxes;
  CHostDlg dlg;
};

}  // namespace

TEST_F(PortListTest, SetUpColumnsAndIcons) {
  CListSerialPort4Meqv& list = dlg.list;
  EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CListSerialPort4Me)));
  EXPECT_EQ(list.setupList(), 1);
  ASSERT_NE(list.m_pImageLarge, nullptr);
  ASSERT_NE(list.m_pImageSmall, nullptr);
  // The rows depend on this image order: index 0 is the closed icon and 1 the open one, the
  // numbers GetItemImage is checked against below.
  for (CImageList* images : {list.m_pImageLarge, list.m_pImageSmall}) {
    ASSERT_EQ(images->GetImageCount(), 2);
    EXPECT_EQ(images->iconIdAt(0), IDI_SERIAL_PORT_CLOSED);
    EXPECT_EQ(images->iconIdAt(1), IDI_SERIAL_PORT_OPEN);
  }
  EXPECT_EQ(list.GetImageList(LVSIL_NORMAL), list.m_pImageLarge);
  EXPECT_EQ(list.GetImageList(LVSIL_SMALL), list.m_pImageSmall);
  EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT));
  for (int column = 0; column < 7; ++column) EXPECT_EQ(list.GetColumnWidth(column), 90) << column;

  // Without a facade nothing is done.
  EXPECT_EQ(list.refreshList(), 0);
  EXPECT_EQ(list.fillRow(0), 0);
  // Row 0 is a valid answer, so failure is -1 here, while refreshList and fillRow report it with
  // 0.
  EXPECT_EQ(list.selectRow(0), -1);
  EXPECT_EQ(list.setCurrentSerialPort(0), 0);
}

TEST_F(PortListTest, RowsOfOpenAndReservedPorts) {
  comm::testing::PtyPeer pty(7);
  ASSERT_TRUE(pty.ok());
  CFaceMegSerialPortqv face;
  CListSerialPort4Meqv& list = dlg.list;
  list.setupList();
  list.m_pFace = &face;
  EXPECT_EQ(list.refreshList(), 1);  // no ports: no rows
  EXPECT_EQ(list.GetItemCount(), 0);

  CMegSerialPortqv* open = face.openSelectName("COM7", 0);  // overlapped, read and write
  ASSERT_NE(open, nullptr);
  // Reserving adds a port without opening it, so COM7, COM12 and COM13 stand at indexes 0 to 2,
  // which are the expected rows too.
  ASSERT_EQ(face.acquireCom("COM12"), 1);
  ASSERT_EQ(face.acquireCom("COM13"), 1);
  CMegSerialPortqv* readOnly = face.m_arrPorts[2];
  // Set by hand to give the third row other texts: read access alone turns the write column into
  // "No", and the link and error texts replace "None".
  readOnly->m_dwDesiredAccess = GENERIC_READ;
  readOnly->m_strLink = "Digitiser";
  readOnly->m_strLastError.set("Open COM13 err");

  ASSERT_EQ(list.refreshList(), 1);
  ASSERT_EQ(list.GetItemCount(), 3);
  const CString maxOpen = CString::Formatted("Max:%u", static_cast<UINT>(open->getMaxBaud()));
  const CString maxReserved = CString::Formatted("Max:%u", static_cast<UINT>(face.m_arrPorts[1]->getMaxBaud()));
  EXPECT_EQ(rowTexts(list, 0),
            (std::vector<CString>{"COM7", "Read...", "Write...", "Overlap", maxOpen, "None", "None"}));
  EXPECT_EQ(rowTexts(list, 1),
            (std::vector<CString>{"COM12", "Read...", "Write...", "Overlap", maxReserved, "None", "None"}));
  EXPECT_EQ(rowTexts(list, 2),
            (std::vector<CString>{"COM13", "Read...", "No", "Overlap", maxReserved, "Digitiser", "Open COM13 err"}));
  EXPECT_EQ(list.GetItemImage(0), 1);
  EXPECT_EQ(list.GetItemImage(1), 0);  // reserved, not open
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.m_arrPorts[i]->m_dwListRow, static_cast<DWORD>(i));

  // A synchronous port shows as such after the next refresh.
  face.openSelectName("COM7", 1);
  list.refreshList();
  // Opening COM7 again keeps its place in the facade, so it is still row 0.
  EXPECT_EQ(list.GetItemText(0, 3), CString("Synchronize"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(PortListTest, ClickedRowBecomesTheCurrentPort) {
  CFaceMegSerialPortqv face;
  for (const char* name : {"COM1", "COM2", "COM3"}) ASSERT_EQ(face.acquireCom(name), 1);
  CListSerialPort4Meqv& list = dlg.list;
  list.setupList();
  list.m_pFace = &face;
  ASSERT_EQ(list.refreshList(), 1);
  EXPECT_EQ(list.selectRow(2), 2);
  EXPECT_EQ(face.m_nCurrentIndex, 2);
  EXPECT_EQ(list.selectRow(1), 1);
  EXPECT_EQ(face.m_nCurrentIndex, 1);
  // A row no port carries leaves the current port alone.
  EXPECT_EQ(list.selectRow(7), -1);
  EXPECT_EQ(list.selectRow(-1), -1);
  EXPECT_EQ(face.m_nCurrentIndex, 1);
  // An index past the end falls back to the last port: with three ports, 9 becomes 2. An unknown
  // row in selectRow changes nothing instead.
  EXPECT_EQ(list.setCurrentSerialPort(9), 2);
  EXPECT_EQ(face.m_nCurrentIndex, 2);
}
