// The electric dipole fit dialog: its fields and their checks, the preparation of a dataset, the
// sample window, the mouse on the views, the context menu, and "Select", which fits a simulated
// dipole on the worker and reports and keeps the fitted dipole.
#include "source/eeg_source_process/DlgEegDipoleFit.h"

#include "source/eeg_source_process/DipoleFit.h"
#include "source/eeg_source_process/tests/EegFitDataset.h"

#include "afxui/Menu.h"
#include "afxui/MouseInput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = CDlgEegDipoleFit;
using eegfittest::Channel;
using eegfittest::Vec;

// Four EEG electrodes and one MEG channel. E0, E1 and E3 hold the sample index s, while E2 holds
// -5(s + 1), that is -5, -10, -15. E2 therefore has the largest absolute EEG value at every
// sample, and a search that ignored the sign would be told apart from one that did not.
std::vector<Channel> rampChannels(int samples) {
  std::vector<Channel> channels;
  const Vec positions[4] = {{10, 20, 80}, {-30, 0, 70}, {40, -10, 60}, {0, 60, 50}};
  for (int i = 0; i < 4; ++i) {
    Channel c;
    c.name = "E" + std::to_string(i);
    c.position = positions[i];
    for (int s = 0; s < samples; ++s) c.samples.push_back(i == 2 ? -5.0 * (s + 1) : s);
    channels.push_back(c);
  }
  // An MEG channel of larger samples: the fit reads EEG electrodes only.
  channels.push_back({"MEG1", 100, false, {}, std::vector<double>(samples, 1e6)});
  return channels;
}

// The order of the members matters: they are destroyed in reverse, so the dialog goes first, while
// the dataset it points to, the directory and the message recorder still exist.
struct FitDialog : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  CMEGDataqv data;
  D dialog;

  // An empty list leaves the dataset without samples, which the error tests rely on. The dialog is
  // created but not given the dataset; a test does that itself through prepareDipoleFit.
  void open(const std::vector<Channel>& channels) {
    if (!channels.empty()) eegfittest::makeDataset(data, dir, channels);
    ASSERT_TRUE(dialog.Create(D::IDD, nullptr));
    dialog.ShowWindow(SW_SHOWNORMAL);
  }
  // The dialog point at the centre of a view's client point.
  CPoint dialogPoint(CWnd& view, CPoint viewPoint) {
    CPoint p = viewPoint;
    // Goes through screen coordinates, the system both windows share. The tests send mouse
    // messages to the dialog and not to the view, so a view point has to be expressed in the
    // dialog's client area.
    view.ClientToScreen(&p);
    dialog.ScreenToClient(&p);
    return p;
  }
  // The point is in the dialog's client coordinates, packed into the message parameter; no key or
  // button flags are passed.
  void send(UINT message, CPoint p) { dialog.SendMessage(message, 0, makePointLParam(p.x, p.y)); }
};

TEST_F(FitDialog, ShowsTheHeadModelAndFitFieldsWithTheirDefaults) {
  open({});
  CString caption;
  dialog.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Electric Dipole Fit"));
  const struct {
    int id;
    const char* text;
  } fields[] = {
      {D::IDC_BRAIN_CONDUCTIVITY, "0.36"}, {D::IDC_CSF_CONDUCTIVITY, "0.9"}, {D::IDC_SKULL_CONDUCTIVITY, "0.041"},
      {D::IDC_SCALP_CONDUCTIVITY, "0.32"}, {D::IDC_BRAIN_RADIUS, "71"},      {D::IDC_CSF_RADIUS, "72"},
      {D::IDC_SKULL_RADIUS, "79"},         {D::IDC_SCALP_RADIUS, "85"},      {D::IDC_CENTRE_X, "0"},
      {D::IDC_CENTRE_Y, "5"},              {D::IDC_CENTRE_Z, "0.1"},         {D::IDC_GOF, "0.95"},
      {D::IDC_START, "1"},                 {D::IDC_END, "1"},                {D::IDC_RANGE, "0"},
      {D::IDC_SEED_COUNT, "0"},
  };
  for (const auto& f : fields) EXPECT_EQ(testsupport::textOf(dialog, f.id), CString(f.text)) << f.id;
  // Four shells are the default, so a test that needs the one-shell model has to click its button
  // first.
  const struct {
    int id, checked;
  } checks[] = {{D::IDC_SHELLS_1, 0},     {D::IDC_SHELLS_4, 1},          {D::IDC_SHOW_SPHERE, 1},
                {D::IDC_SHOW_SENSOR, 1},  {D::IDC_SHOW_ALL_SENSORS, 0},  {D::IDC_SHOW_DIPOLE, 1},
                {D::IDC_SHOW_ALL_DIPOLES, 0}, {D::IDC_SHOW_SEED, 1},     {D::IDC_SHOW_ALL_SEEDS, 0}};
  for (const auto& c : checks) EXPECT_EQ(testsupport::checkOf(dialog, c.id), c.checked) << c.id;
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(FitDialog, TextsThatAreNoNumbersAreRefusedWithTheStandardMessages) {
  open(rampChannels(10));
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  // The cases cover a word, a number with a stray letter at its end, and a fraction where an
  // integer is wanted.
  const struct {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {D::IDC_GOF, "high", "Please enter a number."},
      {D::IDC_BRAIN_RADIUS, "7l", "Please enter a number."},
      {D::IDC_START, "1.5", "Please enter an integer."},
      {D::IDC_END, "x", "Please enter an integer."},
  };
  for (const auto& c : cases) {
    const CString before = testsupport::textOf(dialog, c.id);
    boxes.clear();
    testsupport::typeInto(dialog, c.id, c.text);
    testsupport::clickButton(dialog, D::IDC_SELECT);
    // At least one box is asked for rather than exactly one, so the check does not depend on how
    // often the text is refused; the last message is the one compared.
    ASSERT_GE(boxes.count(), 1u) << c.text;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.text;
    EXPECT_FALSE(dialog.isFitting()) << c.text;
    // The valid text goes back before the next case, or the field left wrong here could be the one
    // the next press complains about.
    testsupport::typeInto(dialog, c.id, before);
  }
  EXPECT_TRUE(dialog.m_fittedDipoles.empty());
}

TEST_F(FitDialog, PreparingPlacesTheFirstSeedHalfwayToTheLargestElectrode) {
  open(rampChannels(10));
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  dialog.refreshControls();
  // At Start (sample 1) electrode E2 holds -10, the largest absolute EEG value; the MEG channel
  // is not an electrode.
  EXPECT_EQ(dialog.m_sensorRows, 4);
  // The channel count includes the MEG channel, while the sensor rows above count electrodes only.
  EXPECT_EQ(dialog.m_channelCount, 5);
  EXPECT_EQ(dialog.m_peakSensor, 2);
  // Halfway between the default sphere centre (0, 5, 0.1) and E2 at (40, -10, 60) is (20, -2.5,
  // 30.05).
  EXPECT_DOUBLE_EQ(dialog.m_seeds[0].position[0], (0.0 + 40) / 2);
  EXPECT_DOUBLE_EQ(dialog.m_seeds[0].position[1], (5.0 - 10) / 2);
  EXPECT_DOUBLE_EQ(dialog.m_seeds[0].position[2], (0.1 + 60) / 2);
  EXPECT_EQ(dialog.m_seedCount, 1u);
  EXPECT_EQ(dialog.m_selectedSeed, 0);
  EXPECT_EQ(testsupport::textOf(dialog, D::IDC_SEED_COUNT), CString("1"));
  // The table is flat with three floats per electrode, so index 3 * 1 + 0 is the x of E1, in
  // millimetres and not shifted by the sphere centre.
  EXPECT_FLOAT_EQ(dialog.m_pSensorTable[3 * 1 + 0], -30.0f);

  // With two seeds in use the seeds stay; a start past the samples reads the last one.
  dialog.m_seedCount = 2;
  // The value 7 is a marker: placing the seed again would put 20 here.
  dialog.m_seeds[0].position[0] = 7;
  // With ten samples the read falls back to sample 9, where E2 holds -50 and the others 9, so the
  // peak is still electrode 2.
  dialog.m_startSample = 500;
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  EXPECT_DOUBLE_EQ(dialog.m_seeds[0].position[0], 7);
  EXPECT_EQ(dialog.m_seedCount, 2u);
  EXPECT_EQ(dialog.m_peakSensor, 2);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(FitDialog, PreparingADatasetWithoutSamplesShowsTheDataError) {
  open({});
  // A null dataset is refused silently, whereas a dataset without samples brings up a message.
  EXPECT_EQ(dialog.prepareDipoleFit(nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(dialog.prepareDipoleFit(&data), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Data error: sample:0 channel:0!"));
  // The dataset stays linked even though its preparation failed, but no sensor table is built and
  // no seed is placed. Code that finds the link set must not conclude that the table exists.
  EXPECT_EQ(dialog.m_pDataset, &data);
  EXPECT_EQ(dialog.m_pSensorTable, nullptr);
  EXPECT_EQ(dialog.m_seedCount, 0u);
}

TEST_F(FitDialog, StartAndEndStayInsideTheTrialAndEndSetsTheSelection) {
  open(rampChannels(1000));
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  dialog.refreshControls();
  struct Step {
    int id;
    const char* text;
    const char* start;
    const char* end;
    INT64 selectFirst, selectLast;  // -1: not changed by this step
  };
  // The steps run in order, each on the window left by the one before, so they can't be reordered.
  // With 1000 samples the last valid index is 999. The selection follows End edits only: it stays
  // 1 to 999 through both Start edits and becomes 10 to 10 when End is typed as 5.
  const Step steps[] = {
      {D::IDC_END, "5000", "1", "999", 1, 999},    // limited to the samples
      {D::IDC_START, "1000", "999", "999", 1, 999},  // limited; a Start edit leaves the selection
      {D::IDC_START, "10", "10", "999", 1, 999},
      {D::IDC_END, "5", "10", "10", 10, 10},       // below Start: becomes Start
      {D::IDC_START, "20", "10", "10", 10, 10},    // above End: becomes End
      {D::IDC_END, "20", "10", "20", 10, 20},
  };
  for (const Step& s : steps) {
    testsupport::typeInto(dialog, s.id, s.text);
    EXPECT_EQ(testsupport::textOf(dialog, D::IDC_START), CString(s.start)) << s.text;
    EXPECT_EQ(testsupport::textOf(dialog, D::IDC_END), CString(s.end)) << s.text;
    INT64 first = -1, last = -1;
    data.getSelect(first, last);
    if (s.selectFirst >= 0) {
      EXPECT_EQ(first, s.selectFirst) << s.text;
      EXPECT_EQ(last, s.selectLast) << s.text;
    }
  }
  // Values out of range are corrected without a message.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(FitDialog, SampleWindowEditsWithoutCurrentTrialShowTheirDataError) {
  open({});
  // The link is set directly because prepareDipoleFit refuses a dataset without samples, and the
  // edit handler needs a dataset to get as far as its own check.
  dialog.m_pDataset = &data;
  testsupport::typeInto(dialog, D::IDC_END, "7");
  ASSERT_EQ(boxes.count(), 1u);
  // This text has no colon after "sample", unlike the one from prepareDipoleFit, so the two can't
  // share a constant.
  EXPECT_EQ(boxes.last(), CString("Data error: sample0 channel:0!"));
  EXPECT_EQ(testsupport::textOf(dialog, D::IDC_END), CString("7"));
}

TEST_F(FitDialog, SelectFitsTheSimulatedDipoleAndKeepsIt) {
  // The same centre as the dialog's default fields, so the test needs no typing to make the sphere
  // match the simulation.
  const Vec centre{0.0, 5.0, 0.1};
  const Vec dipole{20.0, 15.0, 40.1};  // 20, 10, 40 mm from the centre
  const Vec moment{10.0, 0.0, 15.0};    // nAm
  // The last list scales the moment at the three samples, so the source stays in place and is
  // strongest at sample 1.
  open(eegfittest::simulatedDipole(centre, dipole, moment, 0.36, {1.0, 2.0, 1.5}));
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  dialog.refreshControls();
  // The data are simulated with the single conductivity 0.36, so the fit has to use the one-shell
  // model.
  testsupport::clickButton(dialog, D::IDC_SHELLS_1);
  testsupport::typeInto(dialog, D::IDC_START, "0");
  testsupport::typeInto(dialog, D::IDC_END, "2");

  testsupport::clickButton(dialog, D::IDC_SELECT);
  ASSERT_TRUE(dialog.isFitting());
  EXPECT_FALSE(dialog.GetDlgItem(D::IDC_SELECT)->IsWindowEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(D::IDC_MARKS)->IsWindowEnabled());
  // The fit runs on a worker, so messages are pumped until the dialog reports the end, for two
  // minutes at most.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dialog.isFitting(); }, 120000));
  // The buttons serve once: they stay disabled after the fit.
  EXPECT_FALSE(dialog.GetDlgItem(D::IDC_SELECT)->IsWindowEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(D::IDC_MARKS)->IsWindowEnabled());

  // An assertion and not an expectation, because the next line reads element 0.
  ASSERT_EQ(dialog.m_fittedDipoles.size(), 1u);
  const CDipolesqv& fitted = dialog.m_fittedDipoles[0];
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(fitted.position[a], dipole[a], 0.5) << a;
  // The largest moment is at sample 1 (scale 2): 1 ms at 1000 Hz.
  const double size = 2.0 * std::sqrt(10.0 * 10.0 + 15.0 * 15.0);
  // The size is 2 * sqrt(325), about 36.06 nAm.
  EXPECT_NEAR(fitted.moment, size, 0.01 * size);
  // The orientation is a unit vector: the scaled moment (20, 0, 30) divided by its size gives
  // about (0.555, 0, 0.832).
  EXPECT_NEAR(fitted.orientation[0], 20.0 / size, 0.01);
  EXPECT_NEAR(fitted.orientation[1], 0.0, 0.01);
  EXPECT_NEAR(fitted.orientation[2], 30.0 / size, 0.01);
  EXPECT_DOUBLE_EQ(fitted.latency, 1.0);
  ASSERT_NE(dialog.lastFit(), nullptr);
  EXPECT_GT(dialog.lastFit()->goodness, 0.999);
  EXPECT_EQ(dialog.lastFit()->n, 64);
  // Start 0 and End 2 are both included, which makes three samples.
  EXPECT_EQ(dialog.lastFit()->T, 3);
  // The error is the unexplained share in percent: a goodness of 0.999 gives 0.1.
  EXPECT_NEAR(fitted.fitError, 100.0 * (1.0 - dialog.lastFit()->goodness), 1e-12);

  ASSERT_EQ(boxes.count(), 1u);
  CString expected;
  // The text is built from the fitted values and not the simulated ones, so a small fit error
  // can't change a printed digit and fail the comparison.
  expected.Format("Selected dipole fitting finished!\nDipole at (%.1f, %.1f, %.1f) mm, moment %.2f nAm at %.1f ms, GOF %.2f%%",
                  fitted.position[0], fitted.position[1], fitted.position[2], fitted.moment, fitted.latency,
                  100.0 * dialog.lastFit()->goodness);
  EXPECT_EQ(boxes.last(), expected);
}

// The default four-shell head (brain, CSF, skull, scalp of 71, 72, 79 and 85 mm): the dialog
// hands the fit its radii in metres, innermost first, with their conductivities.
TEST_F(FitDialog, SelectWithTheDefaultHeadFitsAFourShellDipole) {
  const Vec centre{0.0, 5.0, 0.1};
  const Vec offset{-15.0, 25.0, 35.0};  // mm from the centre
  // Slot 0 is filler; shells 1 to 4 follow from the inside out, with radii in metres.
  const double radii[5] = {0, 0.071, 0.072, 0.079, 0.085};
  const double sigma[5] = {0, 0.36, 0.9, 0.041, 0.32};
  // The model takes metres from the sphere centre: (-0.015, 0.025, 0.035). That is about 0.046 m
  // out, well inside the innermost shell of 0.071 m; modelPotentials computes nothing for a dipole
  // outside it.
  const double r0[4] = {0, offset[0] / 1000, offset[1] / 1000, offset[2] / 1000};
  const double q[4] = {0, 0.0, 20e-3, -10e-3};  // uA m: 20 and -10 nAm
  const std::vector<Vec> cap = eegfittest::electrodeCap(centre, 85.0);
  const int n = static_cast<int>(cap.size());
  std::vector<std::vector<double>> rows(n + 1, std::vector<double>(4, 0.0));
  // These pointers refer to the storage of the rows, so the row vectors must not be resized while
  // the table is in use.
  std::vector<double*> electrodes(n + 1, nullptr);
  for (int i = 1; i <= n; ++i) {
    for (int a = 0; a < 3; ++a) rows[i][a + 1] = (cap[i - 1][a] - centre[a]) / 1000;
    electrodes[i] = rows[i].data();
  }
  std::vector<double> potentials(n + 1, 0.0);
  ASSERT_EQ(CDipoleFitqv().modelPotentials(r0, q, radii, sigma, electrodes.data(), potentials.data(), 4, n, 1), 1);
  std::vector<Channel> channels;
  // The channels keep the cap positions in millimetres, not shifted to the centre, because the
  // dialog does that conversion. The potentials are 1-based, hence i + 1.
  for (int i = 0; i < n; ++i) channels.push_back({"E" + std::to_string(i), 302, true, cap[i], {potentials[i + 1]}});
  open(channels);
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  dialog.refreshControls();
  // Start goes first: an End below Start is raised to Start, so typing End as 0 while Start is
  // still 1 may not take effect.
  testsupport::typeInto(dialog, D::IDC_START, "0");
  testsupport::typeInto(dialog, D::IDC_END, "0");
  testsupport::clickButton(dialog, D::IDC_SELECT);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dialog.isFitting(); }, 120000));
  ASSERT_EQ(dialog.m_fittedDipoles.size(), 1u) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  const CDipolesqv& fitted = dialog.m_fittedDipoles[0];
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(fitted.position[a], centre[a] + offset[a], 0.5) << a;
  // Moments of 20 and -10 nAm give sqrt(400 + 100), about 22.4 nAm.
  EXPECT_NEAR(fitted.moment, std::sqrt(500.0), 0.01 * std::sqrt(500.0));
  EXPECT_GT(dialog.lastFit()->goodness, 0.999);
  EXPECT_EQ(dialog.lastFit()->shellModel, 4);
}

TEST_F(FitDialog, AStoppedFitKeepsNothingAndSaysNothing) {
  open(eegfittest::simulatedDipole({0, 5, 0.1}, {20, 15, 40.1}, {10, 0, 15}, 0.36, {1.0}));
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  testsupport::clickButton(dialog, D::IDC_SELECT);
  ASSERT_TRUE(dialog.isFitting());
  // The dialog must count as idle as soon as stopFit returns, without any messages being pumped in
  // between.
  dialog.stopFit();
  EXPECT_FALSE(dialog.isFitting());
  // The condition is never true, so this pumps for the full 200 ms. A completion message still in
  // the queue gets its chance to arrive, and the checks below show that it leaves no dipole,
  // result or box.
  testsupport::pumpUntil([] { return false; }, 200);
  EXPECT_TRUE(dialog.m_fittedDipoles.empty());
  EXPECT_EQ(dialog.lastFit(), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
  // A stopped fit uses up the button just as a finished one does.
  EXPECT_FALSE(dialog.GetDlgItem(D::IDC_SELECT)->IsWindowEnabled());
}

TEST_F(FitDialog, SelectRefusesTooFewElectrodesAndStaysDisabled) {
  std::vector<Channel> channels = rampChannels(10);
  // Four channels remain, but one of them is MEG, so the count in the message shows that only
  // electrodes are counted.
  channels.erase(channels.begin());  // three electrodes left
  open(channels);
  // Three electrodes are enough to prepare the dataset; the minimum of four is checked when Select
  // is pressed.
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  testsupport::clickButton(dialog, D::IDC_SELECT);
  EXPECT_FALSE(dialog.isFitting());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Too few EEG electrodes for the dipole fit: 3 found, 4 needed!"));
  EXPECT_FALSE(dialog.GetDlgItem(D::IDC_SELECT)->IsWindowEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(D::IDC_MARKS)->IsWindowEnabled());
}

TEST_F(FitDialog, SelectWithoutADatasetFitsNothingAndStaysDisabled) {
  open(rampChannels(10));
  // The dataset exists in the fixture but was never handed to the dialog, so the press ends
  // without a fit or a message, and the buttons are still used up.
  testsupport::clickButton(dialog, D::IDC_SELECT);
  EXPECT_FALSE(dialog.isFitting());
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_FALSE(dialog.GetDlgItem(D::IDC_SELECT)->IsWindowEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(D::IDC_MARKS)->IsWindowEnabled());
}

TEST_F(FitDialog, ASeedIsPickedAndDraggedInAView) {
  open(rampChannels(10));
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  CStateDipoleFit& view = dialog.m_viewBottomLeft;  // axial: x across, z up
  // A reference, so the checks below see the seed move, while y is a copy taken before the drag.
  const CDipolesqv& seed = dialog.m_seeds[0];
  const double y = seed.position[1];
  const CPoint onSeed = dialogPoint(view, view.millimetreToPoint(seed.position[0], y, seed.position[2]));
  // Forty pixels to the side is off the seed's mark, so the mode is idle (1); over the mark it
  // becomes 2. The mouse is moved onto the seed before the press, as a user would do it.
  send(WM_MOUSEMOVE, onSeed + CPoint(40, 0));
  EXPECT_EQ(dialog.m_mouseMode, 1);
  send(WM_MOUSEMOVE, onSeed);
  EXPECT_EQ(dialog.m_mouseMode, 2);
  send(WM_LBUTTONDOWN, onSeed);
  EXPECT_TRUE(view.active);
  EXPECT_FALSE(dialog.m_viewTopLeft.active);
  // The target has the seed's own y, because a drag changes only the two coordinates in the plane
  // of the view.
  const CPoint target = dialogPoint(view, view.millimetreToPoint(-30.0, y, 10.0));
  send(WM_MOUSEMOVE, target);
  // Screen points are whole pixels, so the seed lands near the target and not exactly on it; the
  // tolerance is half of the view's default 3 mm voxel.
  EXPECT_NEAR(seed.position[0], -30.0, 1.5);
  EXPECT_NEAR(seed.position[2], 10.0, 1.5);
  EXPECT_DOUBLE_EQ(seed.position[1], y);
  send(WM_LBUTTONUP, target);
  // Away from every seed the mode returns to idle.
  send(WM_MOUSEMOVE, target + CPoint(30, 30));
  // The seed stayed behind when the mouse moved on, which shows that releasing the button ended
  // the drag.
  EXPECT_EQ(dialog.m_mouseMode, 1);
}

TEST_F(FitDialog, TheContextMenuOpensOnlyOverAView) {
  open(rampChannels(10));
  std::vector<afxui::PopupMenuRequest> requests;
  // The handler stands in for the real popup, which would wait for the user: it records the
  // request and returns 0, so no command is chosen.
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&](const afxui::PopupMenuRequest& r) {
    requests.push_back(r);
    return 0u;
  });
  send(WM_MOUSEMOVE, CPoint(2, 2));  // left of every view
  // The last mouse move decides which view the menu belongs to, not the point in this message.
  dialog.SendMessage(WM_CONTEXTMENU, 0, makePointLParam(100, 100));
  EXPECT_TRUE(requests.empty());
  CStateDipoleFit& view = dialog.m_viewTopRight;
  send(WM_MOUSEMOVE, dialogPoint(view, CPoint(30, 40)));
  dialog.SendMessage(WM_CONTEXTMENU, 0, makePointLParam(300, 200));
  ASSERT_EQ(requests.size(), 1u);
  // The menu opens at the point carried by the message, while the view remembers the client point
  // of the last mouse move as its click point.
  EXPECT_EQ(requests[0].point, CPoint(300, 200));
  EXPECT_EQ(view.clickPoint, CPoint(30, 40));
  std::vector<CString> texts;
  for (const auto& e : requests[0].entries) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<CString>{CString("Fiducial"), CString("Dipole Seed"), CString("Visibility")}));
  // Its "Delete" removes the selected seed of the view the user pressed last, and only there.
  ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
  ASSERT_EQ(dialog.m_seedCount, 1u);
  // The view has been hovered over but not pressed, so it is not active and the command must leave
  // the seed alone.
  view.SendMessage(WM_COMMAND, CStateDipoleFit::ID_SEED_DELETE);
  EXPECT_EQ(dialog.m_seedCount, 1u);
  send(WM_LBUTTONDOWN, dialogPoint(view, CPoint(30, 40)));
  send(WM_LBUTTONUP, dialogPoint(view, CPoint(30, 40)));
  // The press made the top right view active, so the same command sent to another view does
  // nothing.
  dialog.m_viewTopLeft.SendMessage(WM_COMMAND, CStateDipoleFit::ID_SEED_DELETE);
  EXPECT_EQ(dialog.m_seedCount, 1u);
  view.SendMessage(WM_COMMAND, CStateDipoleFit::ID_SEED_DELETE);
  EXPECT_EQ(dialog.m_seedCount, 0u);
  // With no seed left the selection is -1, so it can't be used as an index without a check.
  EXPECT_EQ(dialog.m_selectedSeed, -1);
  // The handler holds a reference to the local request list, so it has to be replaced before the
  // test returns.
  afxui::setPopupMenuHandler(previous);
}

}  // namespace
