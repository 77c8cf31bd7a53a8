// Scroll bars of dialog templates: range, page and position as Win32 keeps them, and the user's
// actions reported to the dialog as WM_HSCROLL with the bar staying where the handler puts it.
#include "afxui/Controls.h"

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum : int { IDD_BARS = 9041, IDC_BAR = 401, IDC_OTHER = 402 };

const afxui::DialogTemplateRegistration registerBars({
    .id = IDD_BARS,
    .caption = "Bars",
    .cx = 200,
    .cy = 60,
    .controls = {
        {IDC_BAR, afxui::Control::ScrollBar, "", 7, 7, 150, 10},
        {IDC_OTHER, afxui::Control::ScrollBar, "", 7, 27, 150, 10},
    }});

class CBarsDlg : public CDialog {
 public:
  CBarsDlg() : CDialog(IDD_BARS) {}
  CScrollBar bar, other;
  struct Call {
    UINT code;
    UINT pos;
    CScrollBar* bar;
  };
  std::vector<Call> calls;
  // The handler moves the bar by the code, as the system's dialogs do.
  bool follow = true;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BAR, bar);
    DDX_Control(pDX, IDC_OTHER, other);
  }
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
    calls.push_back({code, pos, scrollBar});
    if (!follow || !scrollBar) return;
    int p = scrollBar->GetScrollPos();
    if (code == SB_LINERIGHT) ++p;
    if (code == SB_LINELEFT) --p;
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) p = static_cast<int>(pos);
    scrollBar->SetScrollPos(p);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarsDlg, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

class ScrollBars : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dlg.Create(IDD_BARS)); }
  void TearDown() override { dlg.DestroyWindow(); }
  CBarsDlg dlg;
};

TEST_F(ScrollBars, RangePageAndPositionAreKeptAndClamped) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = 1024;
  info.nPage = 102;
  info.nPos = 512;
  ASSERT_TRUE(dlg.bar.SetScrollInfo(&info));
  SCROLLINFO back;
  ASSERT_TRUE(dlg.bar.GetScrollInfo(&back));
  EXPECT_EQ(back.nMin, 0);
  EXPECT_EQ(back.nMax, 1024);
  EXPECT_EQ(back.nPage, 102u);
  EXPECT_EQ(back.nPos, 512);
  // With a page of 102 the last position is 1024 - 102 + 1.
  EXPECT_EQ(dlg.bar.GetScrollLimit(), 923);
  EXPECT_EQ(dlg.bar.SetScrollPos(5000), 512);
  EXPECT_EQ(dlg.bar.GetScrollPos(), 923);
  dlg.bar.SetScrollPos(-3);
  EXPECT_EQ(dlg.bar.GetScrollPos(), 0);
  int lo = -1, hi = -1;
  dlg.bar.GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1024);
  CScrollBar unbound;
  EXPECT_EQ(unbound.SetScrollPos(3), 0);
  EXPECT_EQ(unbound.GetScrollPos(), 0);
}

TEST_F(ScrollBars, ActionsReachTheDialogAndTheBarStaysWhereTheHandlerPutsIt) {
  dlg.bar.SetScrollRange(0, 100);
  dlg.bar.SetScrollPos(50);
  testsupport::scrollBar(dlg, IDC_BAR, SB_LINERIGHT);
  testsupport::scrollBar(dlg, IDC_BAR, SB_THUMBTRACK, 70);
  ASSERT_EQ(dlg.calls.size(), 2u);
  EXPECT_EQ(dlg.calls[0].code, SB_LINERIGHT);
  EXPECT_EQ(dlg.calls[0].bar, &dlg.bar);
  EXPECT_EQ(dlg.calls[1].code, SB_THUMBTRACK);
  EXPECT_EQ(dlg.calls[1].pos, 70u);
  EXPECT_EQ(dlg.bar.GetScrollPos(), 70);

  // A handler that does not move the bar leaves it where it was.
  dlg.follow = false;
  dlg.calls.clear();
  testsupport::scrollBar(dlg, IDC_BAR, SB_PAGERIGHT);
  testsupport::scrollBar(dlg, IDC_BAR, SB_RIGHT);
  testsupport::scrollBar(dlg, IDC_BAR, SB_THUMBPOSITION, 3);
  ASSERT_EQ(dlg.calls.size(), 4u);
  EXPECT_EQ(dlg.calls[0].code, SB_PAGERIGHT);
  EXPECT_EQ(dlg.calls[1].code, SB_RIGHT);
  EXPECT_EQ(dlg.calls[2].code, SB_THUMBPOSITION);
  EXPECT_EQ(dlg.calls[3].code, SB_ENDSCROLL);
  EXPECT_EQ(dlg.bar.GetScrollPos(), 70);

  // Each bar reports itself.
  testsupport::scrollBar(dlg, IDC_OTHER, SB_LINELEFT);
  EXPECT_EQ(dlg.calls.back().bar, &dlg.other);
  dlg.other.EnableWindow(FALSE);
  EXPECT_FALSE(afxui::input::scroll(dlg, IDC_OTHER, SB_LINELEFT));
}

}  // namespace
