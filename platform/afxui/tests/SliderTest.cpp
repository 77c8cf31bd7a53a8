// Sliders: the messages their parent gets when the user drags the thumb, clicks the channel
// or presses the keys, with the position already moved, the slider's window as the sender,
// and nothing for positions the program sets.
#include "afxui/Slider.h"

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/Keyboard.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using afxui::input::SliderMouse;

namespace {

enum : int { IDD_SLIDERS = 9045, IDC_ACROSS = 301, IDC_UPRIGHT = 302, IDC_OTHER = 303 };

// Defined at namespace scope, so its constructor has run before main and the template is in place
// when a test calls Create with IDD_SLIDERS.
const afxui::DialogTemplateRegistration registerSliders({
    .id = IDD_SLIDERS,
    .caption = "Sliders",
    .cx = 220,
    .cy = 140,
    .controls = {
        {IDC_ACROSS, afxui::Control::Slider, "", 7, 7, 150, 15, TBS_HORZ | WS_TABSTOP},
        {IDC_UPRIGHT, afxui::Control::Slider, "", 190, 7, 15, 120, TBS_VERT | WS_TABSTOP},
        {IDC_OTHER, afxui::Control::Slider, "", 7, 40, 150, 15, TBS_HORZ | WS_TABSTOP},
    }});

// One record for each scroll message. The pos field holds what the handler was passed and the at
// field what the slider itself answered, so a test can tell a wrong argument from a slider that
// had not moved yet.
struct Seen {
  std::string message;  // "h" or "v" and the slider it named
  UINT code;
  UINT pos;
  int at;  // the slider's position while the message was handled
  // Compares field by field, which lets a test match a whole vector of records, order included,
  // with one EXPECT_EQ.
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print readable records when a
// comparison fails.
void PrintTo(const Seen& s, std::ostream* os) { *os << s.message << " code " << s.code << " pos " << s.pos << " at " << s.at; }

class CSlidersDlg : public CDialog {
 public:
  CSlidersDlg() : CDialog(IDD_SLIDERS) {}
  CSliderCtrl across, upright, other;
  std::vector<Seen> seen;
  bool closeOnTrack = false;  // the handler destroys the dialog at the first tracked position

 protected:
  // Ties each member to its child window. The tests read and set the sliders through these
  // members, and record() recognises a sender by their addresses.
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACROSS, across);
    DDX_Control(pDX, IDC_UPRIGHT, upright);
    DDX_Control(pDX, IDC_OTHER, other);
  }
  // Both scroll handlers end here. The message maps carry no control id, so the sender pointer is
  // what tells the three sliders apart.
  void record(const char* message, UINT code, UINT pos, CScrollBar* bar) {
    // The handler's parameter is a CScrollBar, a class unrelated to CSliderCtrl, so both sides
    // meet at their common base CWnd for the comparison.
    CWnd* sender = bar;
    std::string which = sender == &across ? "across" : sender == &upright ? "upright" : sender == &other ? "other" : "?";
    auto* slider = static_cast<CSliderCtrl*>(sender);
    // A null sender is recorded as "?" with position -1 instead of being dereferenced.
    seen.push_back({std::string(message) + " " + which, code, pos, slider ? slider->GetPos() : -1});
    // This comes last because the position has to be read and stored while the slider still has
    // its window.
    if (closeOnTrack && code == TB_THUMBTRACK) DestroyWindow();
  }
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { record("h", code, pos, bar); }
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { record("v", code, pos, bar); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSlidersDlg, CDialog)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

struct Opened {
  CSlidersDlg dlg;
  Opened() {
    EXPECT_TRUE(dlg.Create(IDD_SLIDERS));
    dlg.ShowWindow(SW_SHOW);
    for (CSliderCtrl* s : {&dlg.across, &dlg.upright, &dlg.other}) {
      s->SetRange(0, 100);
      s->SetLineSize(1);
      s->SetPageSize(10);
      s->SetPos(50);
    }
  }
  // A handler may already have destroyed the window, as with closeOnTrack, so the handle is
  // checked first.
  ~Opened() {
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
};

TEST(Sliders, DraggingTheThumbTracksEachPositionAndReportsWhereItWasLetGo) {
  Opened o;
  // Four stops give three track messages: the second 60 does not move the thumb and so sends
  // nothing. The list was not cleared first, so this also shows that the setup in Opened sent
  // nothing.
  ASSERT_TRUE(afxui::input::sliderDrag(o.dlg, IDC_ACROSS, {60, 60, 85, 3}));
  EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"h across", TB_THUMBTRACK, 60, 60},
                                           {"h across", TB_THUMBTRACK, 85, 85},
                                           {"h across", TB_THUMBTRACK, 3, 3},
                                           {"h across", TB_THUMBPOSITION, 3, 3},
                                           {"h across", TB_ENDTRACK, 0, 3}}));
  EXPECT_EQ(o.dlg.across.GetPos(), 3);
  EXPECT_EQ(o.dlg.other.GetPos(), 50);

  // Pressed and let go in place: no track, but the position and the end.
  o.dlg.seen.clear();
  ASSERT_TRUE(afxui::input::sliderDrag(o.dlg, IDC_ACROSS, {}));
  EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"h across", TB_THUMBPOSITION, 3, 3}, {"h across", TB_ENDTRACK, 0, 3}}));

  // The drag stops at the ends of the range.
  o.dlg.seen.clear();
  o.dlg.across.SetRange(-20, 20);
  o.dlg.across.SetPos(0);
  // The press is at 0, where the thumb stands, so it takes hold of the thumb. A press elsewhere on
  // the channel would page instead.
  ASSERT_TRUE(afxui::input::sliderMouse(o.dlg, IDC_ACROSS, SliderMouse::Press, 0));
  ASSERT_TRUE(afxui::input::sliderMouse(o.dlg, IDC_ACROSS, SliderMouse::Move, -15));
  ASSERT_TRUE(afxui::input::sliderMouse(o.dlg, IDC_ACROSS, SliderMouse::Move, 500));
  ASSERT_TRUE(afxui::input::sliderMouse(o.dlg, IDC_ACROSS, SliderMouse::Release, 500));
  // The message carries the position as an unsigned 16-bit value, so -15 arrives as 65521 while
  // GetPos still gives -15. The move to 500 is held at the upper end, 20.
  EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"h across", TB_THUMBTRACK, static_cast<UINT>(static_cast<WORD>(-15)), -15},
                                           {"h across", TB_THUMBTRACK, 20, 20},
                                           {"h across", TB_THUMBPOSITION, 20, 20},
                                           {"h across", TB_ENDTRACK, 0, 20}}));
}

TEST(Sliders, KeysMoveByLinePageOrToAnEndAndEndTheMoveOnRelease) {
  // A page that would pass an end stops there but keeps its page code: 95 + 10 gives 100 and 4 -
  // 10 gives 0. The last two cases start at the end they aim for.
  const struct Case {
    int start;
    UINT key;
    UINT code;
    int to;  // equal to start: no message at all
  } cases[] = {
      {50, VK_LEFT, TB_LINEUP, 49},    {50, VK_UP, TB_LINEUP, 49},      {50, VK_RIGHT, TB_LINEDOWN, 51},
      {50, VK_DOWN, TB_LINEDOWN, 51},  {50, VK_PRIOR, TB_PAGEUP, 40},   {50, VK_NEXT, TB_PAGEDOWN, 60},
      {50, VK_HOME, TB_TOP, 0},        {50, VK_END, TB_BOTTOM, 100},    {95, VK_NEXT, TB_PAGEDOWN, 100},
      {4, VK_PRIOR, TB_PAGEUP, 0},     {0, VK_LEFT, TB_LINEUP, 0},      {100, VK_END, TB_BOTTOM, 100},
  };
  Opened o;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " key " << c.key);
    o.dlg.across.SetPos(c.start);
    // Cleared after SetPos so that only what the key causes is compared, not the messages of the
    // previous case.
    o.dlg.seen.clear();
    ASSERT_TRUE(afxui::input::pressKey(o.dlg, IDC_ACROSS, c.key));
    EXPECT_EQ(o.dlg.across.GetPos(), c.to);
    if (c.to == c.start) {
      // A key that cannot move the thumb leaves out TB_ENDTRACK as well, although pressKey still
      // reports success.
      EXPECT_TRUE(o.dlg.seen.empty());
    } else {
      // Only the two thumb codes carry a position; for the others the argument is 0 and the
      // handler has to ask the slider.
      EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"h across", c.code, 0, c.to}, {"h across", TB_ENDTRACK, 0, c.to}}));
    }
  }
  EXPECT_EQ(o.dlg.other.GetPos(), 50);
}

TEST(Sliders, AnUprightSliderSendsVerticalMessages) {
  Opened o;
  // The minimum is at the top of an upright slider, so the up key lowers the position from 50 to
  // 49.
  ASSERT_TRUE(afxui::input::pressKey(o.dlg, IDC_UPRIGHT, VK_UP));
  ASSERT_TRUE(afxui::input::sliderDrag(o.dlg, IDC_UPRIGHT, {80}));
  EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"v upright", TB_LINEUP, 0, 49},
                                           {"v upright", TB_ENDTRACK, 0, 49},
                                           {"v upright", TB_THUMBTRACK, 80, 80},
                                           {"v upright", TB_THUMBPOSITION, 80, 80},
                                           {"v upright", TB_ENDTRACK, 0, 80}}));
  // A click on the channel toward the minimum pages up.
  o.dlg.seen.clear();
  // The thumb stands at 80 after the drag, so one page of 10 takes it to 70, not all the way to
  // the click.
  ASSERT_TRUE(afxui::input::sliderClick(o.dlg, IDC_UPRIGHT, 0));
  EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"v upright", TB_PAGEUP, 0, 70}, {"v upright", TB_ENDTRACK, 0, 70}}));
}

TEST(Sliders, AChannelClickPagesTowardItAndHoldingTheButtonRepeats) {
  Opened o;
  // Each click moves one page however far away it lands: 50 to 60 toward 95, then 50 and 40 toward
  // 5.
  ASSERT_TRUE(afxui::input::sliderClick(o.dlg, IDC_ACROSS, 95));
  ASSERT_TRUE(afxui::input::sliderClick(o.dlg, IDC_ACROSS, 5));
  ASSERT_TRUE(afxui::input::sliderClick(o.dlg, IDC_ACROSS, 5));
  EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"h across", TB_PAGEDOWN, 0, 60},
                                           {"h across", TB_ENDTRACK, 0, 60},
                                           {"h across", TB_PAGEUP, 0, 50},
                                           {"h across", TB_ENDTRACK, 0, 50},
                                           {"h across", TB_PAGEUP, 0, 40},
                                           {"h across", TB_ENDTRACK, 0, 40}}));

  // Held on the channel, the thumb keeps paging toward the mouse; only the release ends it.
  o.dlg.seen.clear();
  ASSERT_TRUE(afxui::input::sliderMouse(o.dlg, IDC_ACROSS, SliderMouse::Press, 100));
  // The repeats arrive while events are pumped, so the test waits for three of them before letting
  // go.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return o.dlg.seen.size() >= 3; }));
  ASSERT_TRUE(afxui::input::sliderMouse(o.dlg, IDC_ACROSS, SliderMouse::Release, 100));
  ASSERT_GE(o.dlg.seen.size(), 4u);
  // The three clicks above left the thumb at 40, so the held button should give 50, 60, 70 and so
  // on.
  int at = 40;
  // How many repeats arrive depends on timing, so every record but the last is checked as one more
  // page, and the last has to be the end of the move.
  for (size_t i = 0; i + 1 < o.dlg.seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(o.dlg.seen[i].code, TB_PAGEDOWN);
    EXPECT_EQ(o.dlg.seen[i].at, std::min(at + 10, 100));
    at = o.dlg.seen[i].at;
  }
  EXPECT_EQ(o.dlg.seen.back(), (Seen{"h across", TB_ENDTRACK, 0, o.dlg.across.GetPos()}));
}

TEST(Sliders, TheWheelMovesTheThumbAndEndsTheMove) {
  Opened o;
  ASSERT_TRUE(afxui::input::sliderWheel(o.dlg, IDC_ACROSS, 1));
  ASSERT_EQ(o.dlg.seen.size(), 2u);
  const int up = o.dlg.across.GetPos();
  EXPECT_NE(up, 50);
  // The test does not fix which way a wheel step goes. It reads the direction from the new
  // position and requires the matching code: above 50 is TB_LINEDOWN, below it TB_LINEUP.
  const UINT code = up > 50 ? TB_LINEDOWN : TB_LINEUP;
  EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"h across", code, 0, up}, {"h across", TB_ENDTRACK, 0, up}}));
  o.dlg.seen.clear();
  // The opposite step has to undo the first exactly, with the other line code.
  ASSERT_TRUE(afxui::input::sliderWheel(o.dlg, IDC_ACROSS, -1));
  EXPECT_EQ(o.dlg.across.GetPos(), 50);
  EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"h across", code == TB_LINEUP ? TB_LINEDOWN : TB_LINEUP, 0, 50},
                                           {"h across", TB_ENDTRACK, 0, 50}}));
}

TEST(Sliders, AHandlerThatDestroysTheDialogEndsTheDrag) {
  Opened o;
  o.dlg.closeOnTrack = true;
  // The drag still reports success although the dialog went at its first stop. The stops 70 and 80
  // and the release leave no record.
  EXPECT_TRUE(afxui::input::sliderDrag(o.dlg, IDC_ACROSS, {60, 70, 80}));
  EXPECT_EQ(o.dlg.GetSafeHwnd(), nullptr);
  EXPECT_EQ(o.dlg.seen, (std::vector<Seen>{{"h across", TB_THUMBTRACK, 60, 60}}));
  // The condition is never true, so this pumps events until the limit runs out, while the dialog
  // object is still alive.
  testsupport::pumpUntil([] { return false; }, 50);  // the widgets go
}

TEST(Sliders, PositionsTheProgramSetsAndDisabledSlidersSendNothing) {
  Opened o;
  o.dlg.across.SetPos(70);
  o.dlg.across.SetRange(0, 30);  // the position follows the range
  // The range is now 10 to 30, and the position, pulled from 70 down to 30 by the previous call,
  // still fits.
  o.dlg.across.SetRangeMin(10);
  EXPECT_EQ(o.dlg.across.GetPos(), 30);
  // FALSE makes the exchange run from the variable to the control, so DDX_Slider moves the thumb
  // to 12.
  CDataExchange dx(&o.dlg, FALSE);
  int value = 12;
  DDX_Slider(&dx, IDC_ACROSS, value);
  EXPECT_EQ(o.dlg.across.GetPos(), 12);
  // Nothing has cleared the list since the dialog opened, so this covers every call above.
  EXPECT_TRUE(o.dlg.seen.empty());

  o.dlg.other.EnableWindow(FALSE);
  // On a disabled slider the input helpers return false and change nothing.
  EXPECT_FALSE(afxui::input::sliderDrag(o.dlg, IDC_OTHER, {90}));
  EXPECT_FALSE(afxui::input::sliderClick(o.dlg, IDC_OTHER, 90));
  EXPECT_FALSE(afxui::input::pressKey(o.dlg, IDC_OTHER, VK_RIGHT));
  EXPECT_EQ(o.dlg.other.GetPos(), 50);
  EXPECT_TRUE(o.dlg.seen.empty());
  // No control in the template has this id, and the helper answers false for that too.
  EXPECT_FALSE(afxui::input::sliderDrag(o.dlg, 9999, {1}));
}

}  // namespace
