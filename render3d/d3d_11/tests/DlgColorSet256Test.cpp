// The four-slider colour editor: where its positions come from, what a move writes into each
// target (live, with the view repainted), "Turn On" and "Update".
#include "render3d/d3d_11/DlgColorSet256.h"

#include "RedrawCounter.h"
#include "afxui/Slider.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

using testsupport::checkOf;
using testsupport::clickButton;

constexpr int kSliders[4] = {IDC_COLOR256_RED, IDC_COLOR256_GREEN, IDC_COLOR256_BLUE, IDC_COLOR256_ALPHA};

std::array<int, 4> positionsOf(CDlgColorSet256& d) {
  std::array<int, 4> p{};
  for (int i = 0; i < 4; ++i) p[i] = static_cast<CSliderCtrl*>(d.GetDlgItem(kSliders[i]))->GetPos();
  return p;
}

// A modeless editor on the targets given, made and shown.
struct Opened {
  CDlgColorSet256 dlg;
  explicit Opened(float* first, DWORD* packed = nullptr, float* second = nullptr, int* onOff = nullptr) {
    dlg.m_pfColor = first;
    dlg.m_pD3DColor = packed;
    dlg.m_pfColor2 = second;
    dlg.m_pnOnOff = onOff;
    EXPECT_TRUE(dlg.Create(CDlgColorSet256::IDD));
    dlg.ShowWindow(SW_SHOW);
  }
};

}  // namespace

TEST(DlgColorSet256, PositionsComeFromTheFirstFloatColourThenThePackedOneThenTheSecond) {
  float first[4] = {0.999f, 0.5f, 0.0f, 1.0f};
  float second[4] = {0.2f, 0.4f, 0.6f, 0.8f};
  float outside[4] = {1.2f, -0.1f, std::numeric_limits<float>::quiet_NaN(), 0.8f};
  DWORD packed = 0x80102030;
  struct Case {
    const char* what;
    float* first;
    DWORD* packed;
    float* second;
    std::array<int, 4> positions;
  };
  const Case cases[] = {
      {"first over the others, truncated", first, &packed, second, {254, 127, 0, 255}},
      {"packed over the second", nullptr, &packed, second, {0x10, 0x20, 0x30, 0x80}},
      {"the second alone", nullptr, nullptr, second, {51, 102, 153, 204}},
      {"no colour", nullptr, nullptr, nullptr, {0, 0, 0, 0}},
      {"components outside 0..1 go to the ends", outside, nullptr, nullptr, {255, 0, 0, 204}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opened o(c.first, c.packed, c.second);
    EXPECT_EQ(positionsOf(o.dlg), c.positions);
    EXPECT_EQ(o.dlg.m_nRed, c.positions[0]);  // the member holds what the slider shows
  }
  // Before the opener sets a title, the window says what the sliders hold.
  Opened o(first);
  CString title;
  o.dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("Red, green, blue and alpha in 0-255"));
}

TEST(DlgColorSet256, AMoveWritesEveryTargetAtOnceAndRepaintsTheView) {
  float first[4] = {0.999f, 0.0f, 0.0f, 0.0f};
  float second[4] = {};
  DWORD packed = 0;
  CRedrawCounter view;
  Opened o(first, &packed, second);
  o.dlg.m_pWndRedraw = &view;

  // While the thumb is still held the targets follow it.
  ASSERT_TRUE(afxui::input::sliderMouse(o.dlg, IDC_COLOR256_RED, afxui::input::SliderMouse::Press, 254));
  EXPECT_TRUE(view.repaintsAfter(
      [&] { ASSERT_TRUE(afxui::input::sliderMouse(o.dlg, IDC_COLOR256_RED, afxui::input::SliderMouse::Move, 255)); }));
  EXPECT_EQ(first[0], 1.0f);
  EXPECT_EQ(second[0], 1.0f);
  ASSERT_TRUE(afxui::input::sliderMouse(o.dlg, IDC_COLOR256_RED, afxui::input::SliderMouse::Release, 255));

  ASSERT_TRUE(afxui::input::sliderDrag(o.dlg, IDC_COLOR256_ALPHA, {128}));
  for (float* c : {first, second}) {
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[1], 0.0f);
    EXPECT_EQ(c[3], 128 / 255.0f);
  }
  EXPECT_EQ(packed, 0x80FF0000u);
}

TEST(DlgColorSet256, RedOfAPackedColourMovesAloneAndAlphaKeepsItsHighBit) {
  DWORD packed = 0x80102030;
  Opened o(nullptr, &packed);
  ASSERT_TRUE(afxui::input::sliderDrag(o.dlg, IDC_COLOR256_RED, {255}));
  EXPECT_EQ(packed, 0x80FF2030u);
  ASSERT_TRUE(afxui::input::sliderDrag(o.dlg, IDC_COLOR256_ALPHA, {255}));
  EXPECT_EQ(packed, 0xFFFF2030u);
}

TEST(DlgColorSet256, TurnOnWritesTheFlagAndUpdateReloadsTheTargets) {
  float colour[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  int on = 0;
  Opened o(colour, nullptr, nullptr, &on);
  EXPECT_EQ(checkOf(o.dlg, IDC_COLOR256_TURN_ON), 0);
  testsupport::setChecked(o.dlg, IDC_COLOR256_TURN_ON, 1);
  EXPECT_EQ(on, 1);
  // Clicking applies the positions too: 0.2 shown as 51 goes back as 51/255.
  EXPECT_EQ(colour[0], 0.2f);

  colour[1] = 1.0f;
  on = 0;
  clickButton(o.dlg, IDC_COLOR256_UPDATE);
  EXPECT_EQ(positionsOf(o.dlg), (std::array<int, 4>{51, 255, 51, 255}));
  EXPECT_EQ(checkOf(o.dlg, IDC_COLOR256_TURN_ON), 0);
}

TEST(DlgColorSet256, OkAppliesAndEndsCancelOnlyEnds) {
  float colour[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    auto& c = static_cast<CDlgColorSet256&>(d);
    c.m_nGreen = 255;  // a position the editor holds but has not written yet
    c.UpdateData(FALSE);
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    ASSERT_TRUE(afxui::input::sliderDrag(d, IDC_COLOR256_BLUE, {0}));
    clickButton(d, IDCANCEL);
  });
  {
    CDlgColorSet256 dlg;
    dlg.m_pfColor = colour;
    dlg.m_strTitle = "Set it";
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  EXPECT_EQ(colour[1], 1.0f);
  EXPECT_EQ(colour[0], 127 / 255.0f);
  {
    CDlgColorSet256 dlg;
    dlg.m_pfColor = colour;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  // The live move stays: putting a colour back is the opener's business.
  EXPECT_EQ(colour[2], 0.0f);
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Set it", "Red, green, blue and alpha in 0-255"}));
}
