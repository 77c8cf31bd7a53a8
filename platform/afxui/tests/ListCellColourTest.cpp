// A list control whose cells take their colours from per-cell hooks: the cells are drawn with
// the colours the hooks answer, and keep the list's own where a hook answers CLR_DEFAULT.
#include "afxui/Controls.h"

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/UserInput.h"
#include "afxui/detail/WindowImpl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTreeWidget>

namespace {

enum : int { IDD_COLOURED_LIST = 9421, IDC_COLOURED = 301, IDC_PLAIN = 302 };

const afxui::DialogTemplateRegistration registerColouredList({
    .id = IDD_COLOURED_LIST,
    .caption = "Coloured list",
    .cx = 330,
    .cy = 150,
    .controls = {
        {IDC_COLOURED, afxui::Control::ListView, "", 5, 5, 155, 120, LVS_REPORT | WS_BORDER},
        {IDC_PLAIN, afxui::Control::ListView, "", 170, 5, 155, 120, LVS_REPORT | WS_BORDER},
    }});

// Row 1, column 2 on dark red with yellow text; every other cell as the list draws it.
class CColouredList : public CMFCListCtrl {
 public:
  COLORREF OnGetCellBkColor(int row, int column) override {
    return row == 1 && column == 2 ? RGB(128, 0, 0) : CLR_DEFAULT;
  }
  COLORREF OnGetCellTextColor(int row, int column) override {
    return row == 1 && column == 2 ? RGB(255, 255, 0) : CLR_DEFAULT;
  }
};

class CColouredListDlg : public CDialog {
 public:
  CColouredListDlg() : CDialog(IDD_COLOURED_LIST, nullptr) {}
  CColouredList coloured;
  CListCtrl plain;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COLOURED, coloured);
    DDX_Control(pDX, IDC_PLAIN, plain);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (CListCtrl* l : {static_cast<CListCtrl*>(&coloured), &plain}) {
      int column = 0;
      for (const char* heading : {"Name", "A", "B"}) l->InsertColumn(column++, heading, LVCFMT_LEFT, 45);
      for (int row = 0; row < 3; ++row) l->InsertItem(row, CString("r"), 0);
    }
    return TRUE;
  }
};

// The colour of the middle of a cell as the list's view draws it (the cells hold no text there).
QRgb drawnCell(CListCtrl& list, int row, int column) {
  auto* tree = qobject_cast<QTreeWidget*>(afxui::detail::implOf(list.m_hWnd)->widget.data());
  const QRect cell = tree->visualRect(tree->model()->index(row, column));
  const QImage picture = tree->viewport()->grab().toImage();
  return picture.pixel(cell.center());
}

}  // namespace

TEST(ListCellColour, CellsAreDrawnWithTheColoursTheirHooksAnswer) {
  CColouredListDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_COLOURED_LIST, nullptr));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(afxui::input::cellBackground(dlg, IDC_COLOURED, 1, 2), RGB(128, 0, 0));
  EXPECT_EQ(afxui::input::cellTextColour(dlg, IDC_COLOURED, 1, 2), RGB(255, 255, 0));
  EXPECT_EQ(afxui::input::cellBackground(dlg, IDC_COLOURED, 1, 1), COLORREF(CLR_DEFAULT));
  EXPECT_EQ(afxui::input::cellBackground(dlg, IDC_PLAIN, 1, 2), COLORREF(CLR_DEFAULT));
  EXPECT_EQ(drawnCell(dlg.coloured, 1, 2), qRgb(128, 0, 0));
  // The other cells, and the list without hooks, keep the list's own background.
  EXPECT_EQ(drawnCell(dlg.coloured, 0, 2), drawnCell(dlg.plain, 0, 2));
  EXPECT_EQ(drawnCell(dlg.coloured, 1, 1), drawnCell(dlg.plain, 1, 1));
  EXPECT_NE(drawnCell(dlg.plain, 1, 2), qRgb(128, 0, 0));
  dlg.DestroyWindow();
}
