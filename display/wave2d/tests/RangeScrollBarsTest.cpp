// The settings windows' range bars: the bar as they set it up, the thumb a scroll message asks
// for (held inside the range, whatever the message's position), and a position from a value.
#include "display/wave2d/RangeScrollBars.h"

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/ScrollBar.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Two of the tests create the registered dialog, so that DDX_Control ties the member bar to a real
// control before rangebars::initBar sets it up; the third feeds plain numbers to barPosition and
// needs no window. The scroll test runs each code through scrolledPosition and compares both the
// returned position and the thumb left on the bar.
enum : int { IDD_RANGE_BARS = 9043, IDC_RANGE_BAR = 198 };

const afxui::DialogTemplateRegistration registerBars({
    .id = IDD_RANGE_BARS,
    .caption = "Range bars",
    .cx = 200,
    .cy = 40,
    .controls = {{IDC_RANGE_BAR, afxui::Control::ScrollBar, "", 7, 7, 116, 10}},
});

class CRangeBarsDlg : public CDialog {
 public:
  CRangeBarsDlg() : CDialog(IDD_RANGE_BARS) {}
  CScrollBar bar;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RANGE_BAR, bar);
  }
};

TEST(RangeScrollBars, BarSpansTheRangeWithItsThumbInTheMiddle) {
  CRangeBarsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_RANGE_BARS));
  rangebars::initBar(dlg.bar);
  SCROLLINFO info;
  dlg.bar.GetScrollInfo(&info, SIF_ALL);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 1024);
  EXPECT_EQ(info.nPage, 102u);
  EXPECT_EQ(dlg.bar.GetScrollPos(), 512);
}

TEST(RangeScrollBars, ScrollMessagesMoveTheThumbInsideTheRange) {
  CRangeBarsDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_RANGE_BARS));
  // A page step is the bar's page of 102, so 512 goes to 410 or 614. The position 0xFFFFFFFF has
  // to be taken as unsigned: as a signed int it would be -1 and end at 0 instead of 1024.
  const struct Case {
    int from;
    UINT code, pos;
    int answer;
  } cases[] = {
      {512, SB_LINELEFT, 0, 511},     {512, SB_LINERIGHT, 0, 513},   {512, SB_PAGELEFT, 0, 410},
      {512, SB_PAGERIGHT, 0, 614},    {0, SB_LINELEFT, 0, 0},        {50, SB_PAGELEFT, 0, 0},
      {512, SB_LEFT, 0, 0},           {512, SB_RIGHT, 0, 1024},      {512, SB_THUMBTRACK, 300, 300},
      {512, SB_THUMBPOSITION, 5000, 1024}, {512, SB_THUMBTRACK, 0xFFFFFFFFu, 1024},
      {512, SB_ENDSCROLL, 0, 512},
  };
  for (const Case& c : cases) {
    rangebars::initBar(dlg.bar);
    // scrolledPosition moves the thumb itself, so each case first puts it back to its own start.
    dlg.bar.SetScrollPos(c.from);
    EXPECT_EQ(rangebars::scrolledPosition(dlg.bar, c.code, c.pos), c.answer) << c.from << " " << c.code << " " << c.pos;
    // The bar itself keeps its thumb where its page lets it be.
    EXPECT_EQ(dlg.bar.GetScrollPos(), std::min(c.answer, dlg.bar.GetScrollLimit()));
  }
}

TEST(RangeScrollBars, PositionOfAValueIsHeldInsideTheRange) {
  EXPECT_EQ(rangebars::barPosition(12.7), 12);
  EXPECT_EQ(rangebars::barPosition(-3.0), 0);
  // Converting a double beyond int's range is undefined in C++, so the limit must be applied
  // before the cast.
  EXPECT_EQ(rangebars::barPosition(1e12), 1024);
  EXPECT_EQ(rangebars::barPosition(std::numeric_limits<double>::infinity()), 1024);
  // NaN compares false with every bound, so an ordinary clamp would let it through.
  EXPECT_EQ(rangebars::barPosition(std::nan("")), 0);
  EXPECT_EQ(rangebars::barPosition(700.0, 500), 500);
}

}  // namespace
