// The TopoPatch and TopoLink windows headless: "Apply" moves every field into the control (and
// the data's selection), "Update" reads them back, the edits' validation and the threshold fit,
// the menu commands, the stepping and animation of the time-by-frequency window, the sensor
// box, the autofit from the data, the reset and the close that only hides.
#include "render3d/meg_spectrum_show_3d_cc_d3d/CxcTopoWindow.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoLink.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoPatch.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/TopoFixture.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"
#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"
#include "afxui/Wnd.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using topotest::Position;
using topotest::TopoData;
namespace W = cxctopownd;

// Pair (a, b) holds (a + 1)(b + 1) / 10, negative at time index 3: the absolute range of the
// row of channel 1 is 0.2 .. 1.0 over five columns.
double pairValue(INT64 a, INT64 b, INT64 t, INT64) { return (t == 3 ? -0.1 : 0.1) * double((a + 1) * (b + 1)); }

// Five sensors on a circle of radius 90 at height 50. The angle step 1.2566 is a fifth of a full
// turn in radians, so the sensors are evenly spaced and no two share a position.
std::vector<Position> ring() {
  std::vector<Position> p;
  for (int i = 0; i < 5; ++i) p.push_back({90 * std::cos(1.2566 * i), 90 * std::sin(1.2566 * i), 50.0});
  return p;
}

// SetCheck changes the box without sending a click notification, so the window's handler does not
// run. Tests use it where the value must reach the control through a later command and not through
// the box itself.
void setCheckQuietly(CWnd& dlg, int id, int state) { static_cast<CButton*>(dlg.GetDlgItem(id))->SetCheck(state); }

// The window set up as the facade does: shared renderer, bound list, owner, time window 0.
template <class Dlg>
struct Opened {
  // Creates the window first and then binds renderer, list and time window to its control. The
  // first refresh is left to the caller: a test runs initTimeWindow itself, after any change to
  // the data or selection that this refresh should see.
  explicit Opened(int window = 0) {
    rnd.setDrawMEGData(&d.list);
    dlg = std::make_unique<Dlg>();
    EXPECT_TRUE(dlg->Create(Dlg::IDD));
    dlg->m_ctrl3D.renderer = &rnd;
    dlg->m_ctrl3D.setCbfGetMEGData(&d.list);
    dlg->m_ctrl3D.m_pWndOwner = dlg.get();
    dlg->m_ctrl3D.timeWindow = window;
    // The window has to be visible: an animation tick on a hidden window stops the animation
    // instead of stepping, and the hiding tests need a shown window to start from.
    dlg->ShowWindow(SW_SHOW);
  }
  // Member order matters. The recorder is constructed before any window can report something, and
  // the window, declared last, is destroyed first, while the renderer and dataset that its control
  // points to still exist.
  testsupport::MessageBoxRecorder messages;
  // Five channels, one per sensor, over 12 time and 10 frequency points, so the last valid indices
  // are 11 and 9. The clamping and wrapping numbers of the tests below follow from these sizes.
  TopoData d{ring(), {0, 1, 2, 3, 4}, 12, 10, pairValue};
  CMEGSpctmCxC3DRndqv rnd;
  std::unique_ptr<Dlg> dlg;
};

using Patch = Opened<CDlgRnd3DSpctmCxcTopoPatch>;
using Link = Opened<CDlgRnd3DSpctmCxcTopoLink>;
using P = CDlgRnd3DSpctmCxcTopoPatch;
using L = CDlgRnd3DSpctmCxcTopoLink;

// A check box of a window and the control switch it stands for.
struct CheckField {
  int id;
  const char* name;
  // Returns a reference, so one entry serves both directions: read after "Apply" to see what
  // arrived, written before "Update" to give the window something to read.
  std::function<int&(CStatTopoMapSpctmCxC3Dqv&)> field;
};

// Boxes that "Apply" and "Update" carry in the TopoPatch window. A new box belongs here together
// with the control field it drives; the round trip then also tests it against the others.
const std::vector<CheckField> kPatchChecks = {
    {P::IDC_AUTOFIT_COLOUR, "autofit colour", [](auto& c) -> int& { return c.m_iAutofitColor; }},
    {P::IDC_AUTOFIT_PLACE, "autofit place", [](auto& c) -> int& { return c.m_iAutofitPlace; }},
    {P::IDC_SENSORS, "sensors", [](auto& c) -> int& { return c.showSensors; }},
    {P::IDC_SENSOR_COLOUR, "sensor colour", [](auto& c) -> int& { return c.sensorColor; }},
    {P::IDC_CONTOURMAP, "surface", [](auto& c) -> int& { return c.m_iShowSurface; }},
    {P::IDC_CONTOUR_COLOUR, "surface colour", [](auto& c) -> int& { return c.m_iColorSurface; }},
    {P::IDC_MARK_SELECT, "reference mark", [](auto& c) -> int& { return c.m_iShowMegSelMark; }},
};

// The TopoLink counterpart: the links and their colouring take the place of the surface and its
// colouring. The information box is left to the test of the boxes that act at once.
const std::vector<CheckField> kLinkChecks = {
    {L::IDC_AUTOFIT_COLOUR, "autofit colour", [](auto& c) -> int& { return c.m_iAutofitColor; }},
    {L::IDC_AUTOFIT_PLACE, "autofit place", [](auto& c) -> int& { return c.m_iAutofitPlace; }},
    {L::IDC_SENSORS, "sensors", [](auto& c) -> int& { return c.showSensors; }},
    {L::IDC_SENSOR_COLOUR, "sensor colour", [](auto& c) -> int& { return c.sensorColor; }},
    {L::IDC_MARK_SELECT, "reference mark", [](auto& c) -> int& { return c.m_iShowMegSelMark; }},
    {L::IDC_SHOW_LINKS, "links", [](auto& c) -> int& { return c.showLinks; }},
    {L::IDC_LINK_COLOUR, "link colour", [](auto& c) -> int& { return c.linkColor; }},
};

// Each check box alone set against all others, so that a box wired to the wrong switch shows.
template <class Dlg>
void expectChecksRoundTrip(Opened<Dlg>& w, const std::vector<CheckField>& checks) {
  // One round per box. "Apply" is tested with a single box on, then the fields are overwritten
  // with the opposite pattern before "Update". As every box must change state in the second half,
  // one that "Update" failed to read would keep its old state and show up.
  CStatTopoMapSpctmCxC3Dqv& c = w.dlg->m_ctrl3D;
  for (const CheckField& on : checks) {
    // Set quietly, so that nothing but the "Apply" click can carry the pattern into the control.
    for (const CheckField& f : checks) setCheckQuietly(*w.dlg, f.id, &f == &on ? 1 : 0);
    testsupport::clickButton(*w.dlg, Dlg::IDC_APPLY);
    for (const CheckField& f : checks)
      EXPECT_EQ(f.field(c), &f == &on ? 1 : 0) << "Apply with " << on.name << ": " << f.name;
    // The inverse of what was just applied: the field of this round's box becomes 0 and the others
    // 1.
    for (const CheckField& f : checks) f.field(c) = &f == &on ? 0 : 1;
    testsupport::clickButton(*w.dlg, Dlg::IDC_UPDATE);
    for (const CheckField& f : checks)
      EXPECT_EQ(testsupport::checkOf(*w.dlg, f.id), &f == &on ? 0 : 1)
          << "Update without " << on.name << ": " << f.name;
  }
}

// Covers three routes into the control: boxes through "Apply", edits that take effect when typed,
// and the data part from either the box or setDataPart. No route may raise a message box.
TEST(CxcTopoPatchWindow, ApplyMovesTheFieldsIntoTheControlAndUpdateReadsThemBack) {
  Patch w;
  w.dlg->initTimeWindow();
  expectChecksRoundTrip(w, kPatchChecks);
  // The sensors box also switches the dataset's sensor display.
  setCheckQuietly(*w.dlg, P::IDC_SENSORS, 0);
  testsupport::clickButton(*w.dlg, P::IDC_APPLY);
  EXPECT_EQ(w.d.data->getShowMEGSensor(), 0);
  // The edits of the window size, the steps and the speed.
  const struct {
    int id;
    const char* text;
    // Evaluated after typing, so it reads the control's current value. The 64-bit result lets the
    // speed, a member of the window, share the table with the control's 64-bit fields.
    std::function<int64_t()> value;
  } edits[] = {{P::IDC_WIDTH, "7", [&] { return w.dlg->m_ctrl3D.patchTimeWidth; }},
               {P::IDC_HEIGHT, "5", [&] { return w.dlg->m_ctrl3D.patchFreqHeight; }},
               {P::IDC_STEP_X, "3", [&] { return w.dlg->m_ctrl3D.stepX; }},
               {P::IDC_STEP_Y, "2", [&] { return w.dlg->m_ctrl3D.stepY; }},
               {P::IDC_SPEED, "40", [&] { return int64_t(w.dlg->speedMs); }}};
  // No "Apply" click follows the typing here: finishing the edit has to be enough. The expected
  // number is parsed from the typed text itself.
  for (const auto& e : edits) {
    testsupport::typeInto(*w.dlg, e.id, e.text);  // every edit applies
    EXPECT_EQ(e.value(), std::atoll(e.text)) << e.id;
  }
  // Differs from the 7 typed above, as 6 differs from the 2 typed for the step, so the texts
  // checked below can only come from "Update".
  w.dlg->m_ctrl3D.patchTimeWidth = 11;
  w.dlg->m_ctrl3D.stepY = 6;
  testsupport::clickButton(*w.dlg, P::IDC_UPDATE);
  EXPECT_EQ(testsupport::textOf(*w.dlg, P::IDC_WIDTH), CString("11"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, P::IDC_STEP_Y), CString("6"));
  // The data part from the box into the window's copy and the control, and from the facade's
  // message into all three.
  testsupport::chooseItem(*w.dlg, P::IDC_DATA_PART, 2);
  EXPECT_EQ(w.dlg->dataPart, 2);
  EXPECT_EQ(w.dlg->m_ctrl3D.dataPart, 2);
  w.dlg->setDataPart(1);
  EXPECT_EQ(testsupport::selectionOf(*w.dlg, P::IDC_DATA_PART), 1);
  EXPECT_EQ(w.dlg->dataPart, 1);
  EXPECT_EQ(w.dlg->m_ctrl3D.dataPart, 1);
  EXPECT_EQ(w.messages.count(), 0u);
}

// Unlike the TopoPatch fields, the time and frequency edits of this window end up in the
// cross-channel data, which clamps them. The test follows values out of range through the clamp
// and back into the edits.
TEST(CxcTopoLinkWindow, ApplyMovesTheFieldsAndTheSelectionAndUpdateReadsThemBack) {
  Link w;
  w.dlg->initTimeWindow();
  expectChecksRoundTrip(w, kLinkChecks);
  CStatTopoMapSpctmCxC3Dqv& c = w.dlg->m_ctrl3D;
  // Edits: typed, then Apply; the selection is clamped by the data (12 x 10 points).
  const struct {
    int id;
    const char* text;
  } typed[] = {{L::IDC_MAX_LINKS, "17"}, {L::IDC_THRESHOLD, "0.25"}, {L::IDC_TIME0, "2"}, {L::IDC_TIME1, "40"},
               {L::IDC_FREQ0, "-3"},     {L::IDC_FREQ1, "6"}};
  for (const auto& e : typed) testsupport::typeInto(*w.dlg, e.id, e.text);
  testsupport::clickButton(*w.dlg, L::IDC_APPLY);
  EXPECT_EQ(c.maxLinks, 17);
  EXPECT_DOUBLE_EQ(c.linkThreshold, 0.25);
  EXPECT_EQ(w.d.cc->selTimeBegin, 2);
  // The typed 40 lies past the 12 time points and becomes the last index, 11. In the same way the
  // frequency start -3 becomes 0, while 2 and 6 are in range and stay.
  EXPECT_EQ(w.d.cc->selTimeEnd, 11);
  EXPECT_EQ(w.d.cc->selFreqBegin, 0);
  EXPECT_EQ(w.d.cc->selFreqEnd, 6);
  // Update: the control's values and the data's (clamped) selection come back.
  c.maxLinks = 99;
  c.linkThreshold = 0.75;
  testsupport::clickButton(*w.dlg, L::IDC_UPDATE);
  // The end time reads 11 and the start frequency 0, not the typed 40 and -3: "Update" shows what
  // the data kept and not what was entered.
  const struct {
    int id;
    const char* text;
  } shown[] = {{L::IDC_MAX_LINKS, "99"}, {L::IDC_THRESHOLD, "0.75"}, {L::IDC_TIME0, "2"},
               {L::IDC_TIME1, "11"},     {L::IDC_FREQ0, "0"},         {L::IDC_FREQ1, "6"}};
  for (const auto& e : shown) EXPECT_EQ(testsupport::textOf(*w.dlg, e.id), CString(e.text)) << e.id;
  EXPECT_EQ(w.messages.count(), 0u);
}

// These boxes need no "Apply": setChecked, unlike setCheckQuietly, must reach the control at once.
// Flipping from the state found and back tests both directions whatever the default is.
TEST(CxcTopoLinkWindow, TheDisplayCheckBoxesActAtOnce) {
  Link w;
  w.dlg->initTimeWindow();
  CStatTopoMapSpctmCxC3Dqv& c = w.dlg->m_ctrl3D;
  const struct {
    int id;
    std::function<int&()> field;
  } cases[] = {{L::IDC_SENSORS, [&]() -> int& { return c.showSensors; }},
               {L::IDC_SENSOR_COLOUR, [&]() -> int& { return c.sensorColor; }},
               {L::IDC_MARK_SELECT, [&]() -> int& { return c.m_iShowMegSelMark; }},
               {L::IDC_SHOW_LINKS, [&]() -> int& { return c.showLinks; }},
               {L::IDC_LINK_COLOUR, [&]() -> int& { return c.linkColor; }},
               {L::IDC_SHOW_INFO, [&]() -> int& { return c.showInfo; }}};
  for (const auto& e : cases) {
    const int before = testsupport::checkOf(*w.dlg, e.id);
    testsupport::setChecked(*w.dlg, e.id, 1 - before);
    EXPECT_EQ(e.field(), 1 - before) << e.id;
    testsupport::setChecked(*w.dlg, e.id, before);
    EXPECT_EQ(e.field(), before) << e.id;
  }
}

// A refused edit leaves the control's value alone, and applySettings returns 0 while the bad text
// is still in the field. A fraction in an integer field is refused too, not cut off: "1.5" gives
// the integer message.
TEST(CxcTopoWindows, EditsThatAreNoNumbersAreRefusedWithTheirMessage) {
  Link w;
  w.dlg->initTimeWindow();
  const struct {
    int id;
    const char* text;
    const char* message;
  } cases[] = {{L::IDC_SPEED, "fast", "Please enter an integer."},
               {L::IDC_MAX_LINKS, "1.5", "Please enter an integer."},
               {L::IDC_THRESHOLD, "high", "Please enter a number."},
               {L::IDC_TIME0, "x", "Please enter an integer."}};
  for (const auto& e : cases) {
    // Emptied per case, so that a message left from the case before cannot satisfy the check.
    w.messages.clear();
    testsupport::typeInto(*w.dlg, e.id, e.text);
    EXPECT_EQ(w.messages.last(), CString(e.message)) << e.text;
    EXPECT_EQ(w.dlg->applySettings(), 0) << e.text;
    // Overwrites the bad text with the control's value. Without this the next case would start
    // with two bad fields, and its message could come from the earlier one.
    testsupport::clickButton(*w.dlg, L::IDC_UPDATE);  // good values again
  }
  // Still the defaults of the control: neither "1.5" nor "high" got through.
  EXPECT_EQ(w.dlg->m_ctrl3D.maxLinks, 200);
  EXPECT_DOUBLE_EQ(w.dlg->m_ctrl3D.linkThreshold, 0.6);

  Patch p;
  p.dlg->initTimeWindow();
  p.messages.clear();
  testsupport::typeInto(*p.dlg, P::IDC_STEP_X, "ten");
  EXPECT_EQ(p.messages.last(), CString("Please enter an integer."));
  EXPECT_EQ(p.dlg->m_ctrl3D.stepX, 10);
}

// The percentage is a share of the largest magnitude, not of the number of pairs, and is held to 0
// .. 100. With the largest value 2.5, 60 gives 0.6 * 2.5 = 1.5, 150 gives 2.5 and -20 gives 0.
TEST(CxcTopoLinkWindow, TopPercentFitsTheThresholdToAShareOfTheLargestMagnitude) {
  Link w;
  w.dlg->initTimeWindow();
  // All pairs: values up to 25 * 0.1 = 2.5 in magnitude (pair 4-4).
  const struct {
    const char* percent;
    double threshold;
  } cases[] = {{"100", 2.5}, {"60", 1.5}, {"150", 2.5}, {"-20", 0.0}, {"0", 0.0}, {"10", 0.25}};
  for (const auto& e : cases) {
    testsupport::typeInto(*w.dlg, L::IDC_TOP_PERCENT, e.percent);
    EXPECT_NEAR(w.dlg->m_ctrl3D.linkThreshold, e.threshold, 1e-12) << e.percent;
    EXPECT_NEAR(w.dlg->threshold, e.threshold, 1e-12) << e.percent;
    // The threshold must also appear in its edit. The tolerance is wider here because the value
    // went through text and back.
    EXPECT_NEAR(std::atof(testsupport::textOf(*w.dlg, L::IDC_THRESHOLD).toUtf8().c_str()), e.threshold, 1e-9);
  }
  // "Fit Top" after the threshold was typed over.
  testsupport::typeInto(*w.dlg, L::IDC_THRESHOLD, "2");
  EXPECT_DOUBLE_EQ(w.dlg->m_ctrl3D.linkThreshold, 2.0);
  // The percent field still holds 10 from the last case above, so the fit replaces the typed 2 by
  // 0.1 * 2.5 = 0.25. Reordering the cases would change the number expected here.
  testsupport::clickButton(*w.dlg, L::IDC_FIT_TOP);
  EXPECT_NEAR(w.dlg->m_ctrl3D.linkThreshold, 0.25, 1e-12);
  EXPECT_EQ(w.messages.count(), 0u);
}

// The commands run one after another on the same window, so the table also tells what a command
// leaves alone: from the sensor-size row on, the mode stays 407 while the shapes change.
TEST(CxcTopoWindows, MenuCommandsSetTheMouseModeAndTheSensorShape) {
  Patch p;
  Link l;
  for (CWnd* dlg : {static_cast<CWnd*>(p.dlg.get()), static_cast<CWnd*>(l.dlg.get())}) {
    CStatTopoMapSpctmCxC3Dqv& c = dlg == p.dlg.get() ? p.dlg->m_ctrl3D : l.dlg->m_ctrl3D;
    const struct {
      UINT command;
      int mode, shape;
    } cases[] = {{W::ID_VIEW_NORMAL, 300, 2},     {W::ID_VIEW_ROTATE, 301, 2}, {W::ID_VIEW_ZOOM, 302, 2},
                 {W::ID_VIEW_MOVE, 303, 2},       {W::ID_VIEW_SENSOR_SIZE, 407, 2}, {W::ID_SHAPE_CUBE, 407, 0},
                 {W::ID_SHAPE_BALL, 407, 1},      {W::ID_SHAPE_TORUS, 407, 2}, {W::ID_LINE_WIDTH, 407, 2},
                 {W::ID_SHOW_INFORMATION, 407, 2}};
    // Starts at 2, so that the view commands in the first rows can be seen to keep the shape.
    c.m_iCoilShape = 2;
    for (const auto& e : cases) {
      EXPECT_TRUE(afxui::input::chooseMenuCommand(*dlg, e.command)) << e.command;
      EXPECT_EQ(c.m_iMouseMode, e.mode) << e.command;
      EXPECT_EQ(c.m_iCoilShape, e.shape) << e.command;
    }
    // Cleared first, because picking must switch the reference mark on as well as set its mode.
    c.m_iShowMegSelMark = 0;
    EXPECT_TRUE(afxui::input::chooseMenuCommand(*dlg, W::ID_VIEW_PICK));
    EXPECT_EQ(c.m_iMouseMode, 403);
    EXPECT_EQ(c.m_iShowMegSelMark, 1);
  }
  // "Move" of the TopoPatch window drags the spectral window; its cursor is its own.
  testsupport::clickButton(*p.dlg, P::IDC_MOVE);
  EXPECT_EQ(p.dlg->m_ctrl3D.m_iMouseMode, kSpctmMoveMouseMode);
  // Id 0 stands for the window itself, as opposed to one of its child controls.
  ASSERT_TRUE(afxui::input::pointAt(*p.dlg, 0));
  EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(*p.dlg, 0)), W::kMoveCursor);
  // "Normal" has no cursor of its own: the window's default, over the window and its control.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*p.dlg, W::ID_VIEW_NORMAL));
  for (int where : {0, int(CDlgCxcTopoWindow::IDC_CONTROL)}) {
    ASSERT_TRUE(afxui::input::pointAt(*p.dlg, where)) << where;
    EXPECT_EQ(afxui::input::cursorOver(*p.dlg, where), nullptr) << where;
  }
}

// The two ways out differ: "Exit" applies the fields before hiding, the close box just hides.
// Neither destroys the window, so it can be shown again with its control and settings.
TEST(CxcTopoWindows, ExitAppliesAndHidesAndClosingOnlyHides) {
  Link w;
  w.dlg->initTimeWindow();
  // Set quietly, so the 0 found in the control after "Exit" proves that the command applied the
  // fields.
  setCheckQuietly(*w.dlg, L::IDC_LINK_COLOUR, 0);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*w.dlg, IDOK));
  EXPECT_FALSE(w.dlg->IsWindowVisible());
  EXPECT_EQ(w.dlg->m_ctrl3D.linkColor, 0);
  Patch p;
  EXPECT_TRUE(afxui::input::closeBox(*p.dlg));
  EXPECT_FALSE(p.dlg->IsWindowVisible());
  // The window handle must survive the close, since showing the window again relies on it.
  EXPECT_TRUE(p.dlg->GetSafeHwnd());
  p.dlg->ShowWindow(SW_SHOW);  // shown again as the facade does
  EXPECT_TRUE(p.dlg->IsWindowVisible());
}

// The time window is set before initTimeWindow, which writes the caption. The texts are compared
// exactly, blanks included: the two windows differ in the blanks of the active caption and in the
// wording for a value outside 0 .. 2.
TEST(CxcTopoWindows, CaptionsNameTheTimeWindow) {
  const struct {
    int window;
    const char* patch;
    const char* link;
  } cases[] = {{0, "Spectral CxC 3D TopoPatch: Active  time window", "Spectral CxC 3D TopoLink: Active time window"},
               {1, "Spectral CxC 3D TopoPatch: Control time window", "Spectral CxC 3D TopoLink: Control time window"},
               {2, "Spectral CxC 3D TopoPatch: Mix of Active/Control time windows",
                "Spectral CxC 3D TopoLink: Mix of Active/Control time windows"},
               {3, "Spectral CxC 3D TopoPatch:Unknown spectral class",
                "Spectral CxC 3D TopoLink:Unknown time window"}};
  for (const auto& e : cases) {
    Patch p(e.window);
    Link l(e.window);
    p.dlg->initTimeWindow();
    l.dlg->initTimeWindow();
    CString text;
    p.dlg->GetWindowText(text);
    EXPECT_EQ(text, CString(e.patch));
    l.dlg->GetWindowText(text);
    EXPECT_EQ(text, CString(e.link));
  }
}

// The return values mean different things. TopoPatch gives 1 only when the time window has data;
// TopoLink gives 1 as soon as a dataset is bound, and 0 here only for a list without any dataset.
TEST(CxcTopoWindows, UpdateTellsWhetherThereIsDataOfTheTimeWindow) {
  Patch p;
  EXPECT_EQ(p.dlg->initTimeWindow(), 1);
  p.dlg->m_ctrl3D.timeWindow = 1;  // the fixture has active-window spectra only
  EXPECT_EQ(p.dlg->initTimeWindow(), 0);
  Link l(1);
  EXPECT_EQ(l.dlg->initTimeWindow(), 1);  // bound, if without data
  CArrayMEDataSetqv empty;
  l.dlg->m_ctrl3D.setCbfGetMEGData(&empty);
  EXPECT_EQ(l.dlg->initTimeWindow(), 0);
}

// The colour range is fitted on the first refresh and then belongs to the user: a later "Update"
// must not overwrite it.
TEST(CxcTopoWindows, TheFirstRefreshAloneFitsTheColours) {
  Patch p;
  Link l;
  // The control's own fit returns 0 unless the base control has as many fans as the reference row
  // has columns, so fans are made for the five sensors before the first refresh.
  for (CStatTopoMapSpctmCxC3Dqv* c : {&p.dlg->m_ctrl3D, &l.dlg->m_ctrl3D}) ASSERT_EQ(c->initTriMegSnsVtx(5, true), 1);
  // The fit works on magnitudes and cannot give a negative bound, so -7 marks a range that nothing
  // has touched.
  for (auto* r : {&p.rnd, &l.rnd}) r->m_dColorHigh = r->m_dColorLow = -7;
  p.dlg->initTimeWindow();
  l.dlg->initTimeWindow();
  EXPECT_NE(p.rnd.m_dColorHigh, -7);
  EXPECT_NE(l.rnd.m_dColorHigh, -7);
  for (auto* r : {&p.rnd, &l.rnd}) r->m_dColorHigh = r->m_dColorLow = -7;
  testsupport::clickButton(*p.dlg, P::IDC_UPDATE);
  testsupport::clickButton(*l.dlg, L::IDC_UPDATE);
  EXPECT_EQ(p.rnd.m_dColorHigh, -7);
  EXPECT_EQ(l.rnd.m_dColorHigh, -7);
}

// A list position is not a channel number once a column is hidden. With pair (2, 1) deselected the
// box holds S0, S2, S3, S4, so reference channel 2 sits at position 1, and choosing position 2
// means S3 and makes row 3 the reference.
TEST(CxcTopoWindows, TheSensorBoxListsTheReferenceRowsShownColumns) {
  Link w;
  w.d.cc->actSns = 2;
  w.d.cc->spctmCC[2][1].selected = false;
  w.dlg->initTimeWindow();
  EXPECT_EQ(testsupport::itemsOf(*w.dlg, L::IDC_SENSOR), (std::vector<CString>{"S0", "S2", "S3", "S4"}));
  EXPECT_EQ(testsupport::selectionOf(*w.dlg, L::IDC_SENSOR), 1);
  // TopoLink: choosing a sensor makes its column the reference row.
  testsupport::chooseItem(*w.dlg, L::IDC_SENSOR, 2);
  EXPECT_EQ(w.d.cc->actSns, 3);
  // TopoPatch lists the same and takes no action.
  Patch p;
  p.d.cc->actSns = 4;
  p.dlg->initTimeWindow();
  EXPECT_EQ(testsupport::itemsOf(*p.dlg, P::IDC_SENSOR).size(), 5u);
  EXPECT_EQ(testsupport::selectionOf(*p.dlg, P::IDC_SENSOR), 4);
  testsupport::chooseItem(*p.dlg, P::IDC_SENSOR, 0);
  EXPECT_EQ(p.d.cc->actSns, 4);
}

// The range is narrowed by a quarter of its span at both ends. For 0.2 .. 1.0 the span is 0.8 and
// a quarter of it 0.2, which gives 0.4 .. 0.8.
TEST(CxcTopoWindows, AutofitColorPullsTheReferenceRowsAbsoluteRangeInByAQuarter) {
  Link w;
  w.dlg->initTimeWindow();
  w.d.cc->actSns = 1;  // channel 1: |values| 0.2 .. 1.0
  // Switched off first, so that checking the box is a real change from off to on, whatever its
  // state was.
  testsupport::setChecked(*w.dlg, L::IDC_AUTOFIT_COLOUR, 0);
  testsupport::setChecked(*w.dlg, L::IDC_AUTOFIT_COLOUR, 1);
  EXPECT_NEAR(w.rnd.m_dColorLow, 0.4, 1e-12);
  EXPECT_NEAR(w.rnd.m_dColorHigh, 0.8, 1e-12);
  EXPECT_EQ(w.messages.count(), 0u);
  // Unchecked: nothing.
  w.rnd.m_dColorLow = 5;
  testsupport::setChecked(*w.dlg, L::IDC_AUTOFIT_COLOUR, 0);
  EXPECT_EQ(w.rnd.m_dColorLow, 5);

  // TopoPatch without the parameter dialog does the same; a flat row is reported and still set.
  Patch p;
  p.dlg->initTimeWindow();
  // Makes the whole row of channel 0 constant. Its span is 0, so pulling in by a quarter moves
  // nothing and both bounds come out as 0.5, together with the message.
  for (INT64 c = 0; c < 5; ++c)
    for (INT64 t = 0; t < 12; ++t)
      for (INT64 f = 0; f < 10; ++f) p.d.cc->spctmCC[0][c].spctmR[t][f] = 0.5;
  testsupport::setChecked(*p.dlg, P::IDC_AUTOFIT_COLOUR, 0);
  testsupport::setChecked(*p.dlg, P::IDC_AUTOFIT_COLOUR, 1);
  EXPECT_EQ(p.messages.last(), CString("Spectral data range error!?"));
  EXPECT_DOUBLE_EQ(p.rnd.m_dColorLow, 0.5);
  EXPECT_DOUBLE_EQ(p.rnd.m_dColorHigh, 0.5);
}

// With a parameter dialog attached, the autofit is handed to it instead of being worked out by the
// window. The dialog must first receive the window's current time window and data part, or it
// would fit other data than the window shows.
TEST(CxcTopoPatchWindow, AutofitAndSettingsGoToTheParameterDialogWhenThereIsOne) {
  Patch p(2);
  p.dlg->initTimeWindow();
  p.dlg->dataPart = 1;
  CDlgSpctmCxCRnd3DStdSet settings;
  ASSERT_TRUE(settings.Create(CDlgSpctmCxCRnd3DStdSet::IDD));
  // Hidden on purpose, so its being visible afterwards is the work of showSettings.
  settings.ShowWindow(SW_HIDE);
  p.dlg->stdSetDlg = &settings;
  p.dlg->showSettings();
  EXPECT_TRUE(settings.IsWindowVisible());
  EXPECT_EQ(settings.m_pList, &p.d.list);
  EXPECT_EQ(settings.m_pRenderer, &p.rnd);
  EXPECT_EQ(settings.m_nTimeWindow, 2);
  EXPECT_EQ(settings.m_nDataPart, 1);
  // Autofit runs the dialog's "Autofit Trial Data" on the window's time window and data part:
  // the dialog takes the trial range of the reference row (channel 0: |values| 0.1 .. 0.5).
  p.dlg->m_ctrl3D.timeWindow = 0;
  p.dlg->m_ctrl3D.dataPart = 0;
  testsupport::clickButton(*p.dlg, P::IDC_UPDATE);
  // No magnitude can be -7, so the values checked below must come from the autofit.
  settings.m_dTrialMin = settings.m_dTrialMax = -7;
  testsupport::setChecked(*p.dlg, P::IDC_AUTOFIT_COLOUR, 0);
  testsupport::setChecked(*p.dlg, P::IDC_AUTOFIT_COLOUR, 1);
  EXPECT_EQ(settings.m_nTimeWindow, 0);
  EXPECT_EQ(testsupport::selectionOf(settings, CDlgSpctmCxCRnd3DStdSet::IDC_WINDOW), 0);
  // The trial fields hold the full range of the row, 0.1 .. 0.5, without the quarter pulled in at
  // the ends.
  EXPECT_NEAR(settings.m_dTrialMin, 0.1, 1e-12);
  EXPECT_NEAR(settings.m_dTrialMax, 0.5, 1e-12);
  // The dialog is a local declared after the fixture and is therefore destroyed before it; the
  // window must not keep a pointer to it.
  p.dlg->stdSetDlg = nullptr;
}

// Ticks are sent by hand, so the sequence does not depend on real time. The button text tells the
// states apart: "Stop" after the click, "Stop..." once a tick has run, "Start" after a click
// stopped it, "Start?!" after hiding did.
TEST(CxcTopoPatchWindow, TheAnimationStepsThePatchWindowAndStopsWhenHidden) {
  Patch w;
  w.dlg->initTimeWindow();
  testsupport::typeInto(*w.dlg, P::IDC_STEP_X, "5");
  testsupport::typeInto(*w.dlg, P::IDC_STEP_Y, "4");
  testsupport::clickButton(*w.dlg, P::IDC_ANIMATE);
  EXPECT_EQ(w.dlg->animating, 1);
  EXPECT_EQ(testsupport::textOf(*w.dlg, P::IDC_ANIMATE), CString("Stop"));
  // 12 time x 10 frequency points: time runs on by 5 and wraps into the next frequency row.
  const int64_t expected[][2] = {{5, 0}, {10, 0}, {0, 4}, {5, 4}, {10, 4}, {0, 8}, {5, 8}, {10, 8}, {0, 0}};
  // From time 10 a step of 5 would reach 15, past index 11, so time returns to 0 and frequency
  // moves on by 4. After frequency 8 the next row would be 12, past index 9, so both return to 0.
  for (const auto& e : expected) {
    w.dlg->SendMessage(WM_TIMER, P::kAnimationTimer, 0);
    EXPECT_EQ(w.rnd.m_nSelectTime, e[0]);
    EXPECT_EQ(w.rnd.m_nSelectFreq, e[1]);
    EXPECT_EQ(testsupport::textOf(*w.dlg, P::IDC_ANIMATE), CString("Stop..."));
  }
  // Clicking again stops it.
  testsupport::clickButton(*w.dlg, P::IDC_ANIMATE);
  EXPECT_EQ(w.dlg->animating, 0);
  EXPECT_EQ(testsupport::textOf(*w.dlg, P::IDC_ANIMATE), CString("Start"));
  // Running and hidden: the next tick stops it without a step.
  testsupport::clickButton(*w.dlg, P::IDC_ANIMATE);
  w.dlg->ShowWindow(SW_HIDE);
  w.dlg->SendMessage(WM_TIMER, P::kAnimationTimer, 0);
  EXPECT_EQ(w.dlg->animating, 0);
  // The timer itself is gone too, not just the running flag.
  EXPECT_EQ(w.dlg->timerId, 0);
  EXPECT_EQ(testsupport::textOf(*w.dlg, P::IDC_ANIMATE), CString("Start?!"));
  // The sequence above ended at time 0, so a step taken by the last tick would show here as 5.
  EXPECT_EQ(w.rnd.m_nSelectTime, 0);
}

// Both ends of the block move together, so its size is kept: time 0 .. 2 becomes 1 .. 3 and
// frequency 0 .. 1 becomes 1 .. 2. The selection is set before the first refresh so that the
// fields start from it.
TEST(CxcTopoLinkWindow, StepsAndAnimationMoveTheSelectedBlockAndTheFieldsFollow) {
  Link w;
  w.d.cc->setTrialSpctmSelectTime(0, 2);
  w.d.cc->setTrialSpctmSelectFreq(0, 1);
  w.dlg->initTimeWindow();
  testsupport::clickButton(*w.dlg, L::IDC_STEP_TIME);
  EXPECT_EQ(testsupport::textOf(*w.dlg, L::IDC_TIME0), CString("1"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, L::IDC_TIME1), CString("3"));
  testsupport::clickButton(*w.dlg, L::IDC_STEP_FREQ);
  EXPECT_EQ(testsupport::textOf(*w.dlg, L::IDC_FREQ0), CString("1"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, L::IDC_FREQ1), CString("2"));
  EXPECT_EQ(w.d.cc->selTimeBegin, 1);

  testsupport::clickButton(*w.dlg, L::IDC_ANIMATE);
  // The TopoLink window reacts to the same timer id, taken here from the TopoPatch class. One tick
  // moves the block on by one time point.
  w.dlg->SendMessage(WM_TIMER, P::kAnimationTimer, 0);
  EXPECT_EQ(w.d.cc->selTimeBegin, 2);
  EXPECT_EQ(w.dlg->selTime0, 2);
  EXPECT_EQ(testsupport::textOf(*w.dlg, L::IDC_TIME0), CString("2"));
  EXPECT_EQ(testsupport::textOf(*w.dlg, L::IDC_ANIMATE), CString("Stop..."));
  w.dlg->ShowWindow(SW_HIDE);
  w.dlg->SendMessage(WM_TIMER, P::kAnimationTimer, 0);
  EXPECT_EQ(w.dlg->animating, 0);
  EXPECT_EQ(testsupport::textOf(*w.dlg, L::IDC_ANIMATE), CString("Start?!"));
  EXPECT_EQ(w.d.cc->selTimeBegin, 2);
}

// "Reset" acts on a different selection in each window: TopoPatch returns the renderer's selected
// point to 0, 0, TopoLink returns the data's block to 0 .. 1 in time and frequency.
TEST(CxcTopoWindows, ResetReturnsTheSelectionAndBuildsThePatchesAgain) {
  Patch p;
  p.dlg->initTimeWindow();
  p.rnd.m_nSelectTime = 6;
  p.rnd.m_nSelectFreq = 3;
  // Set by hand because nothing has been painted. "Reset" must bring it back to 0, which makes the
  // next patch frame build its fans anew.
  p.dlg->m_ctrl3D.patchesBuilt = 1;
  testsupport::clickButton(*p.dlg, P::IDC_RESET);
  EXPECT_EQ(p.rnd.m_nSelectTime, 0);
  EXPECT_EQ(p.rnd.m_nSelectFreq, 0);
  EXPECT_EQ(p.dlg->m_ctrl3D.patchesBuilt, 0);

  Link l;
  l.d.cc->setTrialSpctmSelectTime(4, 9);
  l.d.cc->setTrialSpctmSelectFreq(2, 5);
  l.dlg->initTimeWindow();
  const CString shownEnd = testsupport::textOf(*l.dlg, L::IDC_TIME1);
  testsupport::clickButton(*l.dlg, L::IDC_RESET);
  EXPECT_EQ(l.d.cc->selTimeBegin, 0);
  EXPECT_EQ(l.d.cc->selTimeEnd, 1);
  EXPECT_EQ(l.d.cc->selFreqEnd, 1);
  // The fields stay as they were until "Update" reads the selection back.
  EXPECT_EQ(testsupport::textOf(*l.dlg, L::IDC_TIME1), shownEnd);
  testsupport::clickButton(*l.dlg, L::IDC_UPDATE);
  EXPECT_EQ(testsupport::textOf(*l.dlg, L::IDC_TIME1), CString("1"));
}

// Half the mouse move is taken in whole steps: 7 pixels right give 3 and 5 pixels up give 2, so
// the selection goes from 4, 4 to 7, 6. Upward movement raises the frequency although the screen's
// y falls.
TEST(CxcTopoPatchWindow, DraggingInMoveModeStepsThePatchWindowByHalfTheMouseMove) {
  Patch w;
  w.dlg->initTimeWindow();
  testsupport::clickButton(*w.dlg, P::IDC_MOVE);
  w.rnd.m_nSelectTime = 4;
  w.rnd.m_nSelectFreq = 4;
  // The mouse goes to the centre of the control but is given in the window's client coordinates,
  // in which the window also keeps lastPoint.
  CRect rc;
  w.dlg->m_ctrl3D.GetWindowRect(&rc);
  w.dlg->ScreenToClient(&rc);
  const CPoint start = rc.CenterPoint();
  ASSERT_TRUE(afxui::input::mouseDown(*w.dlg, start));
  EXPECT_EQ(w.dlg->lastPoint, start);
  // Right 7 and up 5: +3 in time, +2 in frequency; a further move of 1 is no step yet.
  ASSERT_TRUE(afxui::input::mouseMove(*w.dlg, start + CPoint(7, -5)));
  EXPECT_EQ(w.rnd.m_nSelectTime, 7);
  EXPECT_EQ(w.rnd.m_nSelectFreq, 6);
  ASSERT_TRUE(afxui::input::mouseMove(*w.dlg, start + CPoint(8, -5)));
  EXPECT_EQ(w.rnd.m_nSelectTime, 7);
  ASSERT_TRUE(afxui::input::mouseUp(*w.dlg, start + CPoint(8, -5)));
  // Released, moves do nothing.
  ASSERT_TRUE(afxui::input::mouseHover(*w.dlg, start + CPoint(40, 0)));
  EXPECT_EQ(w.rnd.m_nSelectTime, 7);
}

// The control follows the client area and leaves ten pixels free, so 900 x 640 gives 890 x 630.
TEST(CxcTopoWindows, TheControlFillsTheClientLessTenAndHasTheWindowsIcon) {
  Patch p;
  Link l;
  for (CWnd* dlg : {static_cast<CWnd*>(p.dlg.get()), static_cast<CWnd*>(l.dlg.get())}) {
    CWnd& control = dlg == p.dlg.get() ? static_cast<CWnd&>(p.dlg->m_ctrl3D) : l.dlg->m_ctrl3D;
    testsupport::resizeClient(*dlg, 900, 640);
    CRect rc;
    control.GetWindowRect(&rc);
    EXPECT_EQ(rc.Width(), 890);
    EXPECT_EQ(rc.Height(), 630);
  }
  EXPECT_EQ(afxui::iconResourceId(p.dlg->GetIcon(TRUE)), 3982u);
  EXPECT_EQ(afxui::iconResourceId(l.dlg->GetIcon(TRUE)), 2000u);
}

// The arrow keys belong to the window only in move mode, and even then not while an edit has the
// focus, where they must go on moving the caret.
TEST(CxcTopoPatchWindow, ArrowKeysStepThePatchWindowInMoveModeButEditsKeepTheirKeys) {
  Patch w;
  w.dlg->initTimeWindow();
  testsupport::clickButton(*w.dlg, P::IDC_MOVE);
  testsupport::typeInto(*w.dlg, P::IDC_STEP_X, "4");
  w.rnd.m_nSelectTime = 1;
  // The key goes to a button, so the window takes it and steps from 1 by the typed 4 to 5. The
  // same key sent to the step edit below leaves the 5 as it is.
  testsupport::pressKey(*w.dlg, P::IDC_APPLY, VK_RIGHT);
  EXPECT_EQ(w.rnd.m_nSelectTime, 5);
  testsupport::pressKey(*w.dlg, P::IDC_STEP_Y, VK_RIGHT);
  EXPECT_EQ(w.rnd.m_nSelectTime, 5);
  // Outside the move mode the keys are not the window's.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*w.dlg, W::ID_VIEW_NORMAL));
  testsupport::pressKey(*w.dlg, P::IDC_APPLY, VK_RIGHT);
  EXPECT_EQ(w.rnd.m_nSelectTime, 5);
}

}  // namespace
