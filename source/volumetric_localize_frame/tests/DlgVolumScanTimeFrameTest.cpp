// The time-domain controls of the frame driven by control id: grid dimensions, the slice edits
// and radios, the window buttons on a dataset, the window and width checks, and the hand-over
// of region and windows to a settings image.
#include "source/volumetric_localize_frame/DlgVolumScanTimeFrame.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <memory>
#include <string>

namespace {

// The id ties three places together: the template registered below, the base constructor call in
// CDlgTestTime and Create in SetUp. They must agree.
constexpr UINT kTimeDialog = 29872;

afxui::DialogTemplate timeTemplate() {
  afxui::DialogTemplate t{.id = kTimeDialog, .caption = "Time", .cx = 300, .cy = 200,
                          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE};
  int x = 0;
  // x counts the edits placed so far, eight to a row. The tenth edit has x = 9, so it lands in
  // column 1, row 1, at 40, 21. The 27 edits fill four rows and end above the check box at y =
  // 100.
  auto edit = [&](int id, DWORD style = ES_AUTOHSCROLL) {
    t.controls.push_back({id, afxui::Control::Edit, "", 5 + (x % 8) * 35, 5 + (x / 8) * 16, 32, 14, style});
    ++x;
  };
  for (int id : {1133, 1136, 1134, 1143, 1147, 1148, 1149, 1150, 1151, 1152, 1153, 1172, 1173, 1182}) edit(id);
  for (int id : {1138, 1135, 1137, 1140, 1145, 1139, 1144, 1146, 1154, 1155, 1156, 1165, 1169}) edit(id, ES_READONLY);
  t.controls.push_back({1166, afxui::Control::CheckBox, "Compute Control", 5, 100, 60, 10});
  // WS_GROUP on the first radio button starts the group that the next two join, so checking one of
  // them clears the others.
  t.controls.push_back({1160, afxui::Control::RadioButton, "Real-time", 5, 115, 50, 10, WS_GROUP});
  t.controls.push_back({1161, afxui::Control::RadioButton, "Accumulation", 60, 115, 50, 10});
  t.controls.push_back({1162, afxui::Control::RadioButton, "Sequence", 115, 115, 50, 10});
  for (int id : {1157, 1159, 1184, 3074, 1175, 1141, 1174})
    t.controls.push_back({id, afxui::Control::PushButton, "b", 5 + (id % 7) * 35, 130, 32, 14});
  t.controls.push_back({IDOK, afxui::Control::PushButton, "Exit", 250, 130, 32, 14});
  return t;
}

// Built at namespace scope, so the template is registered before a test body asks Create for it.
const afxui::DialogTemplateRegistration registerTime(timeTemplate());

// Binds the frame to the test template and republishes checkSliceWidth as public, so WidthCheck
// can call it directly.
class CDlgTestTime : public CDlgVolumScanTimeFrame {
 public:
  CDlgTestTime() : CDlgVolumScanTimeFrame(kTimeDialog) {}
  using CDlgVolumScanTimeFrame::checkSliceWidth;
};

// Each test gets a fresh dialog and dataset. Members are destroyed in reverse order, so d goes
// before the list it points to; keep d declared after list.
struct TimeFixture : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  std::unique_ptr<CDlgTestTime> d;
  void SetUp() override {
    data = new CMEGDataqv;
    // One trial of 2 channels and 1000 samples: valid points run from 0 to 999, which the window
    // tests count on.
    ASSERT_EQ(data->initMEGData(1, 2, 1000), 1);
    list.addNewData(data);
    d = std::make_unique<CDlgTestTime>();
    // Set before Create, so the list is already in place while the dialog initialises.
    d->m_pDataSets = &list;
    ASSERT_TRUE(d->Create(kTimeDialog));
  }
};

// std::stoll throws on text that does not start with a number, so an empty edit fails the test
// instead of reading as 0.
INT64 intOf(CWnd& w, int id) { return std::stoll(testsupport::textOf(w, id).toUtf8()); }

}  // namespace

TEST_F(TimeFixture, GridEditsRecomputeTheirAxisAndTheStepAllThree) {
  // 26 comes from the dialog's own default region and step, before anything is typed; changing
  // those defaults changes the counts below.
  EXPECT_EQ(testsupport::textOf(*d, 1154), CString("26"));
  testsupport::typeInto(*d, 1148, "100");
  EXPECT_EQ(intOf(*d, 1154), 30);
  EXPECT_EQ(intOf(*d, 1155), 16) << "only the edited axis";
  testsupport::typeInto(*d, 1153, "5");
  EXPECT_EQ(intOf(*d, 1154), 36);
  EXPECT_EQ(intOf(*d, 1155), 20);
  EXPECT_EQ(intOf(*d, 1156), 40);
  // The step divides the ranges, so 0 has no usable result and the counts made with step 5 must
  // survive.
  testsupport::typeInto(*d, 1153, "0");
  EXPECT_EQ(intOf(*d, 1154), 36) << "a step of 0 leaves the dimensions";
  EXPECT_EQ(intOf(*d, 1156), 40);
}

TEST_F(TimeFixture, WindowButtonsAndSliceEdits) {
  data->setSelect(100, 399);
  testsupport::clickButton(*d, 1157);  // "Get Active..."
  EXPECT_EQ(intOf(*d, 1133), 100);
  EXPECT_EQ(intOf(*d, 1136), 399);
  // Both ends of a window belong to it: 399 - 100 + 1 = 300 points.
  EXPECT_EQ(intOf(*d, 1138), 300);
  EXPECT_EQ(intOf(*d, 1165), 300) << "Real-time: one slice per point";
  EXPECT_FALSE(d->GetDlgItem(1172)->IsWindowEnabled());
  testsupport::clickButton(*d, 1161);  // Accumulation
  EXPECT_TRUE(d->GetDlgItem(1172)->IsWindowEnabled());
  EXPECT_TRUE(d->GetDlgItem(1173)->IsWindowEnabled());
  // The edits 1172 and 1173 divide the 300 points between them: 30 in one gives 300 / 30 = 10 in
  // the other, and 4 typed into the second gives 300 / 4 = 75 back in the first. 1182 follows 1173
  // both times.
  testsupport::typeInto(*d, 1172, "30");
  EXPECT_EQ(intOf(*d, 1173), 10);
  EXPECT_EQ(intOf(*d, 1182), 10);
  testsupport::typeInto(*d, 1173, "4");
  EXPECT_EQ(intOf(*d, 1172), 75);
  EXPECT_EQ(intOf(*d, 1182), 4);
  testsupport::clickButton(*d, 1184);  // "Select All..."
  EXPECT_EQ(intOf(*d, 1133), 0);
  EXPECT_EQ(intOf(*d, 1136), 999);
  EXPECT_EQ(intOf(*d, 1138), 1000);
  // "Check Select..." clamps the control window into the trial.
  testsupport::typeInto(*d, 1134, "-5");
  testsupport::typeInto(*d, 1143, "5000");
  testsupport::clickButton(*d, 3074);
  EXPECT_EQ(intOf(*d, 1134), 0);
  EXPECT_EQ(intOf(*d, 1143), 999);
  INT64 first = 0, last = 0;
  // Clamping the control window leaves the dataset's selection at the whole trial, as "Select
  // All..." had it.
  data->getSelect(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 999);
  // Editing the active start moves the dataset's selection.
  testsupport::typeInto(*d, 1133, "10");
  data->getSelect(first, last);
  EXPECT_EQ(first, 10);
  // The end is still 999, so the count is 999 - 10 + 1 = 990.
  EXPECT_EQ(intOf(*d, 1138), 990);
}

TEST_F(TimeFixture, WindowCheckNeedsThreePoints) {
  // The rows sit on either side of the limit: 0..2 holds three points and passes, 0..1 holds two
  // and fails. The two-point control window 5..6 is refused only while the control switch is on.
  struct Case {
    INT64 aStart, aEnd, cStart, cEnd;
    int control, ok;
    const char* message;
  } cases[] = {
      {0, 2, 0, 0, 0, 1, nullptr},
      {0, 1, 0, 0, 0, 0, "Please select at least 3 data points for active time-windows"},
      {0, 2, 5, 6, 0, 1, nullptr},
      {0, 2, 5, 6, 1, 0, "Please select at least 3 data points for control time-windows"},
      {0, 2, 5, 7, 1, 1, nullptr},
  };
  for (const Case& c : cases) {
    boxes.clear();
    // The members are set without touching the edits, so the check has to judge the members as
    // they stand.
    d->m_act.start = c.aStart;
    d->m_act.end = c.aEnd;
    d->m_ctl.start = c.cStart;
    d->m_ctl.end = c.cEnd;
    d->m_bComputeControl = c.control;
    EXPECT_EQ(d->checkTimeWindows(), c.ok) << c.aEnd << " " << c.cEnd << " " << c.control;
    if (c.message) {
      // Fatal on purpose: last() is read next and needs a recorded box.
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

TEST_F(TimeFixture, WidthCheck) {
  const CString question("Active source time window is too wide, would you like to accumulate slices 12000?");
  // The limit of 12000 is inclusive. Algorithm 0 is measured by sourceSlice and algorithm 1 by
  // acumSlice. At 12001, Yes sets acumSlice to 12000 and turns algorithm 0 into 2, while algorithm
  // 1 stays; No changes nothing, yet the check still passes.
  struct Case {
    int algorithm;
    INT64 source, acum;
    int control, answer;
    int ok, algorithmAfter;
    INT64 acumAfter;
    int controlAfter;
    size_t boxes;
  } cases[] = {
      {0, 12000, 1, 1, IDYES, 1, 0, 1, 1, 0},
      {0, 12001, 1, 1, IDYES, 1, 2, 12000, 1, 1},  // Sequence now, the control window kept
      {0, 12001, 1, 0, IDNO, 1, 0, 1, 0, 1},
      {1, 1, 12001, 0, IDYES, 1, 1, 12000, 0, 1},
      {2, 1, 100, 1, IDYES, 0, 2, 100, 0, 1},  // accumulating scans refuse a control window
  };
  for (const Case& c : cases) {
    boxes.clear();
    if (c.algorithm != 2 && c.boxes == 1) boxes.answer(c.answer);  // only a question takes an answer
    d->m_slices.algorithm = c.algorithm;
    d->m_slices.sourceSlice = c.source;
    d->m_slices.acumSlice = c.acum;
    d->m_bComputeControl = c.control;
    EXPECT_EQ(d->checkSliceWidth(), c.ok) << c.algorithm << " " << c.source << " " << c.acum;
    EXPECT_EQ(d->m_slices.algorithm, c.algorithmAfter);
    EXPECT_EQ(d->m_slices.acumSlice, c.acumAfter);
    EXPECT_EQ(d->m_bComputeControl, c.controlAfter);
    EXPECT_EQ(boxes.count(), c.boxes);
    if (c.algorithm != 2 && c.boxes == 1) EXPECT_EQ(boxes.last(), question);
    if (c.algorithm == 2)
      EXPECT_EQ(boxes.last(), CString("Accumulation source scan does not support control-selection currently!"));
  }
}

TEST_F(TimeFixture, RegionAndWindowsReachTheSettingsImage) {
  d->updateCurrentData();
  // Only the x range is set at both ends; y and z keep their default maxima, on which dimY and
  // dimZ below depend.
  d->m_xMin = -60;
  d->m_xMax = 60;
  d->m_step = 5;
  d->m_act.start = 10;
  d->m_act.end = 20;
  d->m_ctl.start = 30;
  d->m_ctl.end = 40;
  d->m_yMin = 15;
  d->m_zMin = -95;
  // A reference, so the next line changes the dataset's own working fiducials, which
  // storeScanImage must then carry over.
  CFiducialqv& working = *data->getFidWorkMeg();
  working.fidPt[CFiducial::kNasion].posXYZ[2] = -87.5;
  CVolumSourcImagqv image;
  // Marker values: 77 must survive the store, while the origin 1, 2, 3 must be replaced by the
  // region's minimum corner.
  image.actPoints[2] = 77;
  image.setSamOriginal(1, 2, 3);
  d->storeScanImage(&image);
  // The grid's voxel 0 lies at the region's minimum corner, and images made from the settings
  // image carry the dataset's working fiducials.
  double origin[3];
  image.getSamOriginal(origin[0], origin[1], origin[2]);
  EXPECT_EQ(origin[0], -60);
  EXPECT_EQ(origin[1], 15);
  EXPECT_EQ(origin[2], -95);
  EXPECT_EQ(image.getFiducialSamWk()->fidPt[CFiducial::kNasion].posXYZ[2], -87.5);
  EXPECT_EQ(image.fidMegSns.fidPt[CFiducial::kNasion].posXYZ[2], -87.5);
  EXPECT_EQ(image.rangeX[0], -60);
  EXPECT_EQ(image.rangeX[1], 60);
  EXPECT_EQ(image.stepZ, 5);
  // (60 - -60) / 5 = 24. The 21 steps on y from 15 and the 39 on z from -95 reach the default
  // maxima, about 120 and 100.
  EXPECT_EQ(image.dimX, 24);
  EXPECT_EQ(image.dimY, 21);
  EXPECT_EQ(image.dimZ, 39);
  EXPECT_EQ(image.actPoints[0], 10);
  EXPECT_EQ(image.actPoints[1], 20);
  EXPECT_EQ(image.actPoints[2], 77) << "element 2 stays";
  EXPECT_EQ(image.ctlPoints[1], 40);
  // The dataset gives latency in seconds and the image keeps milliseconds, hence the factor 1000.
  EXPECT_DOUBLE_EQ(image.actLatencyMs[1], data->getLatency4ptSecond(20) * 1000.0);
  // This dialog is never created and has no dataset, so loadScanImage must fill the members from
  // the image without a window.
  CDlgTestTime other;
  other.loadScanImage(&image);
  EXPECT_EQ(other.m_xMax, 60);
  EXPECT_EQ(other.m_nz, 39);
}
