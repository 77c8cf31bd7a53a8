// Scroll bar controls: the range, page and position rules, and the messages of clicks and of
// a dragged thumb, which moves for good only where the program moves it; bars of a dialog
// template driven by their scroll codes, with a handler that follows them as dialogs do.
#include "afxui/ScrollBar.h"

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : int { IDD_SCROLLS = 9041, IDC_ACROSS_BAR = 198, IDC_UPRIGHT_BAR = 199 };

const afxui::DialogTemplateRegistration registerScrolls({
    .id = IDD_SCROLLS,
    .caption = "Scrolls",
    .cx = 200,
    .cy = 120,
    .controls = {
        {IDC_ACROSS_BAR, afxui::Control::ScrollBar, "", 7, 7, 116, 16},
        {IDC_UPRIGHT_BAR, afxui::Control::ScrollBar, "", 180, 7, 12, 100, SBS_VERT},
    }});

struct Scroll {
  std::string bar;
  UINT code;
  UINT pos;
  int track;  // the track position the bar gave while the message was handled
  bool operator==(const Scroll&) const = default;
};

void PrintTo(const Scroll& s, std::ostream* os) { *os << s.bar << " " << s.code << " " << s.pos << " " << s.track; }

class CScrollsDlg : public CDialog {
 public:
  CScrollsDlg() : CDialog(IDD_SCROLLS) {}
  CScrollBar across, upright;
  std::vector<Scroll> seen;
  bool follow = false;  // the handler moves the thumb as the dialog bar of the program does

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACROSS_BAR, across);
    DDX_Control(pDX, IDC_UPRIGHT_BAR, upright);
  }
  void record(const char* which, UINT code, UINT pos, CScrollBar* bar) {
    SCROLLINFO info;
    bar->GetScrollInfo(&info, SIF_TRACKPOS);
    seen.push_back({which, code, pos, info.nTrackPos});
    if (!follow) return;
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) bar->SetScrollPos(info.nTrackPos);
    if (code == SB_LINERIGHT) bar->SetScrollPos(bar->GetScrollPos() + 1);
  }
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { record(bar == &across ? "across" : "?", code, pos, bar); }
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { record(bar == &upright ? "upright" : "?", code, pos, bar); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrollsDlg, CDialog)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST(ScrollBars, RangePageAndPositionKeepWithinTheLimits) {
  CScrollsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SCROLLS));
  const struct Case {
    int min, max;
    UINT page;
    int pos;
    UINT wantPage;
    int wantPos, wantLimit;
  } cases[] = {
      {0, 32000, 100, 40000, 100, 31901, 31901},  // the last page ends at the maximum
      {0, 32000, 0, 40000, 0, 32000, 32000},      // without a page the maximum itself
      {0, 99, 500, 50, 100, 0, 0},                // a page is at most the whole range
      {10, 20, 1, 5, 1, 10, 20},
      {-50, 50, 10, -7, 10, -7, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = c.min;
    info.nMax = c.max;
    info.nPage = c.page;
    info.nPos = c.pos;
    info.nTrackPos = 12345;  // ignored
    ASSERT_TRUE(dlg.across.SetScrollInfo(&info));
    SCROLLINFO got;
    ASSERT_TRUE(dlg.across.GetScrollInfo(&got));
    EXPECT_EQ(got.nMin, c.min);
    EXPECT_EQ(got.nMax, c.max);
    EXPECT_EQ(got.nPage, c.wantPage);
    EXPECT_EQ(got.nPos, c.wantPos);
    EXPECT_EQ(got.nTrackPos, c.wantPos);
    EXPECT_EQ(dlg.across.GetScrollLimit(), c.wantLimit);
    EXPECT_EQ(afxui::input::scrollThumb(dlg, IDC_ACROSS_BAR), c.wantPos);
  }
  // Only the fields of the mask change; SetScrollPos gives the old position back.
  SCROLLINFO posOnly;
  posOnly.fMask = SIF_POS;
  posOnly.nPos = 0;
  dlg.across.SetScrollInfo(&posOnly);
  EXPECT_EQ(dlg.across.GetScrollLimit(), 41);
  EXPECT_EQ(dlg.across.SetScrollPos(100), 0);
  EXPECT_EQ(dlg.across.GetScrollPos(), 41);
  dlg.across.SetScrollRange(0, 10);
  int lo = -1, hi = -1;
  dlg.across.GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(dlg.across.GetScrollPos(), 1);  // the page of 10 leaves positions 0 and 1
  dlg.DestroyWindow();
}

TEST(ScrollBars, ClicksAskTheParentAndTheThumbMovesOnlyWhenTheProgramMovesIt) {
  CScrollsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SCROLLS));
  dlg.across.SetScrollRange(0, 100);
  dlg.across.SetScrollPos(50);
  ASSERT_TRUE(afxui::input::scrollClick(dlg, IDC_ACROSS_BAR, SB_LINERIGHT));
  ASSERT_TRUE(afxui::input::scrollClick(dlg, IDC_ACROSS_BAR, SB_PAGELEFT));
  EXPECT_EQ(dlg.seen, (std::vector<Scroll>{{"across", SB_LINERIGHT, 0, 50},
                                           {"across", SB_ENDSCROLL, 0, 50},
                                           {"across", SB_PAGELEFT, 0, 50},
                                           {"across", SB_ENDSCROLL, 0, 50}}));
  EXPECT_EQ(dlg.across.GetScrollPos(), 50);
  EXPECT_EQ(afxui::input::scrollThumb(dlg, IDC_ACROSS_BAR), 50);

  dlg.follow = true;
  afxui::input::scrollClick(dlg, IDC_ACROSS_BAR, SB_LINERIGHT);
  EXPECT_EQ(dlg.across.GetScrollPos(), 51);
  EXPECT_EQ(afxui::input::scrollThumb(dlg, IDC_ACROSS_BAR), 51);

  // An upright bar sends WM_VSCROLL; a disabled one cannot be clicked.
  dlg.seen.clear();
  dlg.upright.SetScrollRange(0, 10);
  afxui::input::scrollClick(dlg, IDC_UPRIGHT_BAR, SB_LINEDOWN);
  ASSERT_FALSE(dlg.seen.empty());
  EXPECT_EQ(dlg.seen[0], (Scroll{"upright", SB_LINEDOWN, 0, 0}));
  dlg.upright.EnableWindow(FALSE);
  EXPECT_FALSE(afxui::input::scrollClick(dlg, IDC_UPRIGHT_BAR, SB_LINEDOWN));
  dlg.DestroyWindow();
}

TEST(ScrollBars, ADraggedThumbIsTrackedThenReportedAndGoesBackUnlessTheProgramFollows) {
  CScrollsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SCROLLS));
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  info.nMax = 32000;
  info.nPage = 800;
  info.nPos = 1000;
  dlg.across.SetScrollInfo(&info);
  ASSERT_TRUE(afxui::input::scrollDrag(dlg, IDC_ACROSS_BAR, {4000, 16000}));
  EXPECT_EQ(dlg.seen, (std::vector<Scroll>{{"across", SB_THUMBTRACK, 4000, 4000},
                                           {"across", SB_THUMBTRACK, 16000, 16000},
                                           {"across", SB_THUMBPOSITION, 16000, 16000},
                                           {"across", SB_ENDSCROLL, 0, 16000}}));
  EXPECT_EQ(dlg.across.GetScrollPos(), 1000);
  EXPECT_EQ(afxui::input::scrollThumb(dlg, IDC_ACROSS_BAR), 1000);

  dlg.follow = true;
  dlg.seen.clear();
  afxui::input::scrollDrag(dlg, IDC_ACROSS_BAR, {16000});
  EXPECT_EQ(dlg.across.GetScrollPos(), 16000);
  EXPECT_EQ(afxui::input::scrollThumb(dlg, IDC_ACROSS_BAR), 16000);
  // Positions above 65535 reach the handler in 16 bits only; the track position holds them.
  info.nMax = 100000;
  info.nPage = 0;
  dlg.across.SetScrollInfo(&info);
  dlg.seen.clear();
  afxui::input::scrollDrag(dlg, IDC_ACROSS_BAR, {70000});
  ASSERT_FALSE(dlg.seen.empty());
  EXPECT_EQ(dlg.seen[0].pos, 70000u & 0xFFFF);
  EXPECT_EQ(dlg.seen[0].track, 70000);
  // A thumb pressed and let go without moving still reports where it was let go.
  dlg.seen.clear();
  ASSERT_TRUE(afxui::input::scrollDrag(dlg, IDC_ACROSS_BAR, {}));
  EXPECT_EQ(dlg.seen, (std::vector<Scroll>{{"across", SB_THUMBPOSITION, 70000u & 0xFFFF, 70000},
                                           {"across", SB_ENDSCROLL, 0, 70000}}));
  dlg.DestroyWindow();
}

TEST(ScrollBars, ABarMadeInCodeTellsItsParentWindow) {
  CScrollsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_SCROLLS));
  CScrollBar extra;
  ASSERT_TRUE(extra.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 100, 100, 116), &dlg, 250));
  extra.SetScrollRange(0, 5);
  afxui::input::scrollClick(dlg, 250, SB_LINERIGHT);
  ASSERT_EQ(dlg.seen.size(), 2u);
  EXPECT_EQ(dlg.seen[0].bar, "?");  // not one of the dialog's bound bars, but its own window
  EXPECT_EQ(dlg.seen[0].code, SB_LINERIGHT);
  EXPECT_FALSE(CScrollBar().Create(SBS_HORZ, CRect(0, 0, 1, 1), nullptr, 1));
  dlg.DestroyWindow();
}

enum : int { IDD_BARS = 9042, IDC_BAR = 401, IDC_OTHER = 402 };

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

class DialogScrollBars : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dlg.Create(IDD_BARS)); }
  void TearDown() override { dlg.DestroyWindow(); }
  CBarsDlg dlg;
};

TEST_F(DialogScrollBars, RangePageAndPositionAreKeptAndClamped) {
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

TEST_F(DialogScrollBars, ActionsReachTheDialogAndTheBarStaysWhereTheHandlerPutsIt) {
  dlg.bar.SetScrollRange(0, 100);
  dlg.bar.SetScrollPos(50);
  testsupport::scrollBar(dlg, IDC_BAR, SB_LINERIGHT);
  testsupport::scrollBar(dlg, IDC_BAR, SB_THUMBTRACK, 70);
  // Each click ends with SB_ENDSCROLL; the thumb dragged to 70 is let go there.
  ASSERT_EQ(dlg.calls.size(), 5u);
  EXPECT_EQ(dlg.calls[0].code, SB_LINERIGHT);
  EXPECT_EQ(dlg.calls[0].bar, &dlg.bar);
  EXPECT_EQ(dlg.calls[1].code, SB_ENDSCROLL);
  EXPECT_EQ(dlg.calls[2].code, SB_THUMBTRACK);
  EXPECT_EQ(dlg.calls[2].pos, 70u);
  EXPECT_EQ(dlg.calls[3].code, SB_THUMBPOSITION);
  EXPECT_EQ(dlg.calls[3].pos, 70u);
  EXPECT_EQ(dlg.calls[4].code, SB_ENDSCROLL);
  EXPECT_EQ(dlg.bar.GetScrollPos(), 70);

  // A handler that does not move the bar leaves it where it was.
  dlg.follow = false;
  dlg.calls.clear();
  testsupport::scrollBar(dlg, IDC_BAR, SB_PAGERIGHT);
  testsupport::scrollBar(dlg, IDC_BAR, SB_RIGHT);
  testsupport::scrollBar(dlg, IDC_BAR, SB_THUMBPOSITION, 3);
  ASSERT_EQ(dlg.calls.size(), 7u);
  EXPECT_EQ(dlg.calls[0].code, SB_PAGERIGHT);
  EXPECT_EQ(dlg.calls[1].code, SB_ENDSCROLL);
  EXPECT_EQ(dlg.calls[2].code, SB_RIGHT);
  EXPECT_EQ(dlg.calls[3].code, SB_ENDSCROLL);
  EXPECT_EQ(dlg.calls[4].code, SB_THUMBTRACK);
  EXPECT_EQ(dlg.calls[5].code, SB_THUMBPOSITION);
  EXPECT_EQ(dlg.calls[6].code, SB_ENDSCROLL);
  EXPECT_EQ(dlg.bar.GetScrollPos(), 70);

  // Each bar reports itself.
  testsupport::scrollBar(dlg, IDC_OTHER, SB_LINELEFT);
  EXPECT_EQ(dlg.calls.back().bar, &dlg.other);
  dlg.other.EnableWindow(FALSE);
  EXPECT_FALSE(afxui::input::scroll(dlg, IDC_OTHER, SB_LINELEFT));
}

}  // namespace
