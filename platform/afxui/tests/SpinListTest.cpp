// Up-down controls and their delta notifications, list boxes with focus notifications, multiple
// selection and double clicks, icon buttons, and the font chooser.
#include "afxui/Controls.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : int {
  IDD_ARROWS = 9031,
  IDC_UPDOWN = 301,
  IDC_ACROSS = 302,
  IDC_LEFT = 303,
  IDC_RIGHT = 304,
  IDC_MOVE = 305,
  IDC_VALUE = 306,
};

// Both list boxes are LBS_EXTENDEDSEL because the tests select several rows and ask for their
// count, which a single-selection list box does not support. BS_ICON makes the button one that
// shows an icon.
const afxui::DialogTemplateRegistration registerArrows({
    .id = IDD_ARROWS,
    .caption = "Arrows",
    .cx = 200,
    .cy = 120,
    .controls = {
        {IDC_VALUE, afxui::Control::Edit, "", 7, 7, 40, 14},
        {IDC_UPDOWN, afxui::Control::Spin, "", 48, 7, 10, 14},
        {IDC_ACROSS, afxui::Control::Spin, "", 60, 7, 20, 10, UDS_HORZ},
        {IDC_LEFT, afxui::Control::ListBox, "", 7, 30, 60, 60, LBS_EXTENDEDSEL},
        {IDC_MOVE, afxui::Control::PushButton, "Add", 70, 50, 20, 14, BS_ICON},
        {IDC_RIGHT, afxui::Control::ListBox, "", 95, 30, 60, 60, LBS_EXTENDEDSEL},
        {IDOK, afxui::Control::DefPushButton, "OK", 140, 100, 50, 14},
    }});

class CArrowsDlg : public CDialog {
 public:
  CArrowsDlg() : CDialog(IDD_ARROWS) {}
  CSpinButtonCtrl upDown, across;
  CListBox left, right;
  CButton move;
  // Filled in step with positions: entry i of both vectors comes from the same notification,
  // whichever spin control sent it.
  std::vector<int> deltas;
  std::vector<int> positions;
  std::vector<std::string> events;
  // Makes OnDelta answer nonzero, which refuses the proposed change.
  bool keepPosition = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UPDOWN, upDown);
    DDX_Control(pDX, IDC_ACROSS, across);
    DDX_Control(pDX, IDC_LEFT, left);
    DDX_Control(pDX, IDC_RIGHT, right);
    DDX_Control(pDX, IDC_MOVE, move);
  }
  // Called before the position changes: iPos is the position still in force and iDelta the step
  // proposed.
  afx_msg void OnDelta(NMHDR* header, LRESULT* result) {
    // NMHDR is the first member of NMUPDOWN, so the header pointer also points to the whole
    // record.
    const auto* nm = reinterpret_cast<NMUPDOWN*>(header);
    deltas.push_back(nm->iDelta);
    positions.push_back(nm->iPos);
    *result = keepPosition ? 1 : 0;
  }
  // The four list box handlers share one list, so the order of events between the two boxes can be
  // checked.
  afx_msg void OnLeftFocus() { events.push_back("left in"); }
  afx_msg void OnLeftLost() { events.push_back("left out"); }
  afx_msg void OnRightFocus() { events.push_back("right in"); }
  afx_msg void OnRightTwice() { events.push_back("right twice"); }
  DECLARE_MESSAGE_MAP()
};

// Both spin controls share OnDelta. The right list box has no entry for losing focus, so that
// event never shows up in the list.
BEGIN_MESSAGE_MAP(CArrowsDlg, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, IDC_UPDOWN, &CArrowsDlg::OnDelta)
  ON_NOTIFY(UDN_DELTAPOS, IDC_ACROSS, &CArrowsDlg::OnDelta)
  ON_LBN_SETFOCUS(IDC_LEFT, &CArrowsDlg::OnLeftFocus)
  ON_LBN_KILLFOCUS(IDC_LEFT, &CArrowsDlg::OnLeftLost)
  ON_LBN_SETFOCUS(IDC_RIGHT, &CArrowsDlg::OnRightFocus)
  ON_LBN_DBLCLK(IDC_RIGHT, &CArrowsDlg::OnRightTwice)
END_MESSAGE_MAP()

TEST(SpinControls, TheDefaultRangeRunsDownSoTheUpArrowAsksForMinusOne) {
  CArrowsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_ARROWS));
  // With the default range of 100 down to 0, the up arrow proposes -1. The position is already 0
  // and stays there, but the notification is sent all the same.
  testsupport::pressSpin(dlg, IDC_UPDOWN, true);
  testsupport::pressSpin(dlg, IDC_UPDOWN, false);
  testsupport::pressSpin(dlg, IDC_ACROSS, true);  // the right arrow
  EXPECT_EQ(dlg.deltas, (std::vector<int>{-1, 1, -1}));
  // The position stays within 0 .. 100: the first arrow could not lower it, the second raised it.
  EXPECT_EQ(dlg.positions, (std::vector<int>{0, 0, 0}));
  // The down arrow proposed +1 from 0. Its notification still carried 0, as it came before the
  // move.
  EXPECT_EQ(dlg.upDown.GetPos(), 1);

  // An upward range turns the arrows round; a handler that answers nonzero keeps the position.
  dlg.upDown.SetRange32(0, 10);
  // The new position lies inside the range 0 to 10, so the next up arrow has room to go from 5 to
  // 6.
  dlg.upDown.SetPos(5);
  dlg.deltas.clear();
  testsupport::pressSpin(dlg, IDC_UPDOWN, true);
  EXPECT_EQ(dlg.upDown.GetPos(), 6);
  dlg.keepPosition = true;
  // The handler is still asked and records a second +1, but its nonzero answer leaves the position
  // at 6.
  testsupport::pressSpin(dlg, IDC_UPDOWN, true);
  EXPECT_EQ(dlg.upDown.GetPos(), 6);
  EXPECT_EQ(dlg.deltas, (std::vector<int>{1, 1}));
  int lower = 0, upper = 0;
  dlg.upDown.GetRange32(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 10);

  dlg.upDown.EnableWindow(FALSE);
  // A disabled control takes no press, and the helper reports that by returning false.
  EXPECT_FALSE(afxui::input::spin(dlg, IDC_UPDOWN, true));
  dlg.DestroyWindow();
}

TEST(ListBoxes, FocusSelectionsAndDoubleClicksAreNotified) {
  CArrowsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_ARROWS));
  for (const char* name : {"a", "b", "c", "d"}) dlg.left.AddString(name);
  dlg.right.AddString("x");
  testsupport::focusControl(dlg, IDC_LEFT);
  // Moving the focus tells the box that loses it before the box that gains it, hence "left out"
  // ahead of "right in".
  testsupport::focusControl(dlg, IDC_RIGHT);
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"left in", "left out", "right in"}));

  // The rows are picked in the order 3, 1 so that the ascending order from GetSelItems can be told
  // from the order of picking.
  testsupport::selectRows(dlg, IDC_LEFT, {3, 1});
  EXPECT_EQ(dlg.left.GetSelCount(), 2);
  int chosen[4] = {};
  EXPECT_EQ(dlg.left.GetSelItems(4, chosen), 2);
  EXPECT_EQ(chosen[0], 1);  // in index order
  EXPECT_EQ(chosen[1], 3);
  EXPECT_EQ(dlg.left.GetCurSel(), 1);

  testsupport::doubleClickRow(dlg, IDC_RIGHT, 0);
  // Only the last event is compared, because the focus changes along the way may add others before
  // it.
  EXPECT_EQ(dlg.events.back(), "right twice");
  EXPECT_EQ(dlg.right.GetCurSel(), 0);

  dlg.move.SetIcon(afxui::loadIcon(3088));
  EXPECT_EQ(afxui::iconResourceId(dlg.move.GetIcon()), 3088u);
  // SetIcon returns the icon it replaces, so this line sees 3088 and the next GetIcon sees 3087.
  EXPECT_EQ(afxui::iconResourceId(dlg.move.SetIcon(afxui::loadIcon(3087))), 3088u);
  EXPECT_EQ(afxui::iconResourceId(dlg.move.GetIcon()), 3087u);
  dlg.DestroyWindow();
}

TEST(FontChooser, StartsFromTheGivenFontAndGivesBackTheChoice) {
  LOGFONT arial;
  // A negative height is the character height in pixels, without the internal leading.
  arial.lfHeight = -11;
  const char16_t face[] = u"Arial";
  std::copy(face, face + 5, arial.lfFaceName);
  LOGFONT times = arial;
  times.lfHeight = -16;
  times.lfWeight = FW_BOLD;
  const char16_t other[] = u"Times New Roman";
  std::copy(other, other + 15, times.lfFaceName);

  // The script answers font dialogs in the order its steps were added: the first DoModal below
  // gets the choice, the second the cancel.
  testsupport::FontDialogScript script;
  script.choose(times, RGB(0, 0, 255));
  script.cancel();
  // The chooser gets a pointer to this copy and writes the choice into it, so arial stays as it
  // was for the second half of the test.
  LOGFONT mine = arial;
  CFontDialog chooser(&mine, CF_EFFECTS | CF_SCREENFONTS);
  // Set before DoModal, since this is the colour the dialog starts from.
  chooser.m_cf.rgbColors = RGB(10, 20, 30);
  ASSERT_EQ(chooser.DoModal(), IDOK);
  EXPECT_EQ(CString(script.initialFonts()[0].lfFaceName), CString("Arial"));
  EXPECT_EQ(script.initialColors()[0], RGB(10, 20, 30));
  EXPECT_EQ(chooser.GetColor(), RGB(0, 0, 255));
  EXPECT_EQ(chooser.GetFaceName(), CString("Times New Roman"));
  // GetSize counts in tenths of a point. At 96 pixels to the inch, 16 * 72 / 96 = 12 points, hence
  // 120.
  EXPECT_EQ(chooser.GetSize(), 120);  // 16 pixels are 12 points
  EXPECT_EQ(mine.lfWeight, FW_BOLD);  // the caller's record takes the choice

  LOGFONT kept = arial;
  CFontDialog cancelled(&kept);
  cancelled.m_cf.rgbColors = RGB(1, 2, 3);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  // After a cancel the caller's record and the colour both keep what they went in with.
  EXPECT_EQ(kept.lfHeight, -11);
  EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
}

// The display settings' font choice: the font and colour go in, OK takes both back, Cancel none.
TEST(FontChooser, ChoosingAFontAndColourReplacesBothOnlyOnOk) {
  CFont font;
  // The size is in tenths of a point, so this is a 10 point font.
  ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
  COLORREF colour = RGB(1, 2, 3);
  LOGFONT times;
  times.lfHeight = -16;
  const char16_t face[] = u"Times New Roman";
  std::copy(face, face + 15, times.lfFaceName);
  testsupport::FontDialogScript script;
  // The cancel comes first, so the first call has to leave both values alone before the second one
  // replaces them.
  script.cancel();
  script.choose(times, RGB(9, 8, 7));

  // The result is 0 on Cancel and 1 on OK, and the font and the colour change together or not at
  // all.
  EXPECT_EQ(afxui::chooseFontAndColour(font, colour), 0);
  EXPECT_EQ(CString(font.logFont().lfFaceName), CString("Arial"));
  EXPECT_EQ(colour, RGB(1, 2, 3));
  EXPECT_EQ(afxui::chooseFontAndColour(font, colour), 1);
  EXPECT_EQ(CString(font.logFont().lfFaceName), CString("Times New Roman"));
  EXPECT_EQ(font.logFont().lfHeight, -16);
  EXPECT_EQ(colour, RGB(9, 8, 7));
  ASSERT_EQ(script.initialFonts().size(), 2u);
  // The second dialog still starts from Arial and the first colour, which shows that the cancelled
  // one left nothing behind.
  EXPECT_EQ(CString(script.initialFonts()[1].lfFaceName), CString("Arial"));
  EXPECT_EQ(script.initialColors()[1], RGB(1, 2, 3));
}

}  // namespace
