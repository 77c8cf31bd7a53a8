// The dewar region dialog driven without a screen: loading the dataset's region as stored,
// extents that follow typed limits, Get ROI, Set ROI, OK and Cancel, and bad numbers.
#include "dataset/dialogs/DlgSetupROIDewar.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using R = CDlgSetupROIDewar;

namespace {

class RoiDewar : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored extents that do not follow from the limits: loading must show them as they are.
    datasettest::changeRegion(data, [](CDewarRegion& r) {
      r.minX = -80;
      r.maxX = 60;
      r.sizeX = 5;
      r.minZ = -10.5;
    });
    show();
  }
  // What the dataset's show operation does.
  void show() {
    if (!dlg.GetSafeHwnd()) {
      ASSERT_TRUE(dlg.Create(R::IDD, nullptr));
    }
    dlg.m_pMEGData = &data;
    dlg.ShowWindow(SW_SHOW);
    dlg.loadRoiSettings();
  }
  CString text(int id) { return testsupport::textOf(dlg, id); }
  std::vector<double> stored() {
    const CDewarRegion& r = data.getDewarRegion();
    return {r.minX, r.maxX, r.minY, r.maxY, r.minZ, r.maxZ, r.sizeX, r.sizeY, r.sizeZ};
  }

  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv data;
  R dlg;
};

}  // namespace

TEST_F(RoiDewar, LoadingShowsTheStoredValuesAsTheyAre) {
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup Region of Interest in Sensor  Space"));
  const std::pair<int, const char*> shown[] = {
      {R::IDC_X_MIN, "-80"}, {R::IDC_X_MAX, "60"},  {R::IDC_X_SIZE, "5"},   {R::IDC_Y_MIN, "20"},  {R::IDC_Y_MAX, "120"},
      {R::IDC_Y_SIZE, "100"}, {R::IDC_Z_MIN, "-10.5"}, {R::IDC_Z_MAX, "100"}, {R::IDC_Z_SIZE, "200"},
  };
  for (const auto& [id, value] : shown) EXPECT_EQ(text(id), CString(value)) << id;
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RoiDewar, TypedLimitsRecomputeTheirExtentAndSetRoiStoresAllNine) {
  testsupport::typeInto(dlg, R::IDC_X_MIN, "20");
  EXPECT_EQ(text(R::IDC_X_SIZE), CString("40"));
  testsupport::typeInto(dlg, R::IDC_X_MAX, "90");
  EXPECT_EQ(text(R::IDC_X_SIZE), CString("70"));
  EXPECT_EQ(text(R::IDC_X_MAX), CString("90"));
  // The other axes keep their extents until one of their limits changes.
  EXPECT_EQ(text(R::IDC_Z_SIZE), CString("200"));
  testsupport::typeInto(dlg, R::IDC_Z_MAX, "0.5");
  EXPECT_EQ(text(R::IDC_Z_SIZE), CString("11"));
  testsupport::typeInto(dlg, R::IDC_Y_MIN, "-20");
  EXPECT_EQ(text(R::IDC_Y_SIZE), CString("140"));
  EXPECT_EQ(data.getDewarRegion().minX, -80.0);  // nothing stored yet
  testsupport::clickButton(dlg, R::IDC_SET_ROI);
  EXPECT_EQ(stored(), (std::vector<double>{20, 90, -20, 120, -10.5, 0.5, 70, 140, 11}));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RoiDewar, GetRoiReloadsOkSavesAndHidesCancelKeepsTheRegion) {
  testsupport::typeInto(dlg, R::IDC_Y_MAX, "50");
  testsupport::clickButton(dlg, R::IDC_GET_ROI);
  EXPECT_EQ(text(R::IDC_Y_MAX), CString("120"));
  EXPECT_EQ(text(R::IDC_Y_SIZE), CString("100"));

  const std::vector<double> before = stored();
  testsupport::typeInto(dlg, R::IDC_Y_MAX, "50");
  testsupport::clickButton(dlg, IDCANCEL);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(stored(), before);

  show();
  EXPECT_EQ(text(R::IDC_Y_MAX), CString("120"));
  testsupport::typeInto(dlg, R::IDC_Y_MAX, "50");
  testsupport::clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(data.getDewarRegion().maxY, 50.0);
  EXPECT_EQ(data.getDewarRegion().sizeY, 30.0);
  EXPECT_EQ(data.getDewarRegion().sizeX, 5.0);  // as shown, not recomputed

  show();
  afxui::input::closeBox(dlg);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(data.getDewarRegion().maxY, 50.0);
}

TEST_F(RoiDewar, ATextBeingTypedWaitsAndABadNumberIsReportedWhenStored) {
  const std::vector<double> before = stored();
  testsupport::typeInto(dlg, R::IDC_X_MAX, "15");
  // Each keystroke of "-5" and "1e2": the half-typed texts raise nothing and leave the extent.
  for (const char* typed : {"-", "1e", "."}) {
    testsupport::typeInto(dlg, R::IDC_Y_MIN, typed);
    EXPECT_EQ(boxes.count(), 0u) << typed;
    EXPECT_EQ(text(R::IDC_Y_SIZE), CString("100")) << typed;
    EXPECT_EQ(text(R::IDC_Y_MIN), CString(typed)) << typed;
  }
  testsupport::typeInto(dlg, R::IDC_Y_MIN, "-");
  testsupport::typeInto(dlg, R::IDC_Y_MIN, "-5");
  EXPECT_EQ(text(R::IDC_Y_SIZE), CString("125"));
  EXPECT_EQ(boxes.count(), 0u);

  // Stored with a bad number: the standard message each time, the window stays, nothing stored.
  testsupport::typeInto(dlg, R::IDC_Y_MIN, "-");
  testsupport::clickButton(dlg, R::IDC_SET_ROI);
  testsupport::clickButton(dlg, IDOK);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Please enter a number."));
  EXPECT_EQ(boxes.texts()[1], CString("Please enter a number."));
  EXPECT_EQ(testsupport::focusOf(dlg), R::IDC_Y_MIN);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(stored(), before);
  // Corrected, the region is stored.
  testsupport::typeInto(dlg, R::IDC_Y_MIN, "-5");
  testsupport::clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(data.getDewarRegion().minY, -5.0);
  EXPECT_EQ(data.getDewarRegion().sizeY, 125.0);
  EXPECT_EQ(data.getDewarRegion().maxX, 15.0);
  EXPECT_EQ(data.getDewarRegion().sizeX, 95.0);
}

TEST(RoiDewarNoData, WithoutDatasetTheFieldsStayZeroAndNothingFails) {
  testsupport::MessageBoxRecorder boxes;
  R dlg;
  ASSERT_TRUE(dlg.Create(R::IDD, nullptr));
  EXPECT_EQ(dlg.loadRoiSettings(), 1);
  EXPECT_EQ(testsupport::textOf(dlg, R::IDC_X_MIN), CString("0"));
  testsupport::typeInto(dlg, R::IDC_X_MAX, "3");
  EXPECT_EQ(testsupport::textOf(dlg, R::IDC_X_SIZE), CString("3"));
  EXPECT_EQ(dlg.saveRoiSettings(), 1);
  EXPECT_EQ(boxes.count(), 0u);
}
