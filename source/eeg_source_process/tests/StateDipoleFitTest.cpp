// The slice view of the dipole fit dialog: the conversions between millimetres, voxels and view
// points, the seed commands, and what it paints into its buffer.
#include "source/eeg_source_process/StateDipoleFit.h"

#include "source/eeg_source_process/DlgEegDipoleFit.h"
#include "source/eeg_source_process/tests/EegFitDataset.h"

#include "afxui/DC.h"

#include <gtest/gtest.h>

namespace {

TEST(StateDipoleFit, ConvertsBetweenMillimetresVoxelsAndViewPoints) {
  CStateDipoleFit view;
  double x = 1, y = 1, z = 1;
  view.voxelToMillimetre(0, 64, 128, x, y, z);
  EXPECT_DOUBLE_EQ(x, -192.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
  EXPECT_DOUBLE_EQ(z, 192.0);  // at or past the end: the far edge
  view.voxelToMillimetre(-1, 127, 1, x, y, z);
  EXPECT_DOUBLE_EQ(x, 0.0);  // a negative index
  EXPECT_DOUBLE_EQ(y, 189.0);
  EXPECT_DOUBLE_EQ(z, -189.0);
  INT64 ix = -9, iy = -9, iz = -9;
  view.millimetreToVoxel(ix, iy, iz, -192.0f, 0.0f, 192.0f);
  EXPECT_EQ(ix, 0);
  EXPECT_EQ(iy, 64);
  EXPECT_EQ(iz, 127);
  view.millimetreToVoxel(ix, iy, iz, -500.0f, 4.0f, 2.9f);
  EXPECT_EQ(ix, 0);
  EXPECT_EQ(iy, 65);
  EXPECT_EQ(iz, 64);

  const struct {
    CPoint point;
    int plane, x, y, z;
  } cases[] = {
      {{20, 20}, 12, 0, 64, 127},  {{20, 20}, 13, -1, -1, -1},  {{20, 20}, 10, 0, 127, 64},
      {{50, 80}, 11, 64, 108, 10}, {{50, 80}, 12, 10, 64, 108}, {{1000, -40}, 10, 127, 127, 64},
      {{0, 1000}, 12, 0, 64, 0},
  };
  for (const auto& c : cases) {
    int px = 0, py = 0, pz = 0;
    EXPECT_EQ(view.pointToVoxel(px, py, pz, c.point, c.plane), 1);
    EXPECT_EQ(px, c.x) << c.plane << " " << c.point.x;
    EXPECT_EQ(py, c.y) << c.plane << " " << c.point.x;
    EXPECT_EQ(pz, c.z) << c.plane << " " << c.point.x;
  }
  // The view's own plane (12) for plane -1, and the drawing point lands on the same voxel.
  int px = 0, py = 0, pz = 0;
  view.pointToVoxel(px, py, pz, view.millimetreToPoint(30.0, 0.0, -45.0), -1);
  EXPECT_EQ(px, 74);
  EXPECT_EQ(pz, 49);
}

TEST(StateDipoleFit, DeleteRemovesTheSelectedSeedOnlyInAnActiveView) {
  CDipolesqv seeds[9];
  for (int i = 0; i < 9; ++i) seeds[i].position[0] = 10.0 * i;
  UINT32 count = 3;
  INT32 selected = 1;
  CStateDipoleFit view;
  view.seedCount = &count;
  view.selectedSeed = &selected;
  for (int i = 0; i < 9; ++i) view.seeds[i] = &seeds[i];
  view.OnCmdMsg(CStateDipoleFit::ID_SEED_DELETE, 0, nullptr, nullptr);
  EXPECT_EQ(count, 3u);
  view.active = true;
  view.OnCmdMsg(CStateDipoleFit::ID_SEED_DELETE, 0, nullptr, nullptr);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(selected, 0);
  EXPECT_DOUBLE_EQ(seeds[0].position[0], 0.0);
  EXPECT_DOUBLE_EQ(seeds[1].position[0], 20.0);  // the third seed moved down
  selected = 5;                                   // outside the seeds in use
  view.OnCmdMsg(CStateDipoleFit::ID_SEED_DELETE, 0, nullptr, nullptr);
  EXPECT_EQ(count, 2u);
}

struct PaintedView : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  CMEGDataqv data;
  CDlgEegDipoleFit dialog;

  void SetUp() override {
    std::vector<eegfittest::Channel> channels;
    const eegfittest::Vec positions[3] = {{40, -10, 60}, {-50, 0, 20}, {10, 0, -40}};
    for (int i = 0; i < 3; ++i) channels.push_back({"E" + std::to_string(i), 302, true, positions[i], {i == 0 ? 9.0 : 1.0}});
    eegfittest::makeDataset(data, dir, channels);
    ASSERT_TRUE(dialog.Create(CDlgEegDipoleFit::IDD, nullptr));
    dialog.ShowWindow(SW_SHOWNORMAL);
    dialog.m_startSample = 0;
    ASSERT_EQ(dialog.prepareDipoleFit(&data), 1);
    dialog.refreshControls();
  }
  COLORREF at(CStateDipoleFit& view, CPoint p) { return view.bufferDC()->GetPixel(p.x, p.y); }
};

TEST_F(PaintedView, PaintsSphereElectrodesSeedsAndFittedDipolesOnItsPlane) {
  CStateDipoleFit& view = dialog.m_viewBottomLeft;  // axial: x across, z up
  ASSERT_EQ(view.planeCode, 12);
  view.drawBuffer();
  ASSERT_NE(view.bufferDC(), nullptr);
  const CRect client(view.bufferRect());
  ASSERT_GT(client.Width(), 200);
  EXPECT_EQ(at(view, {1, 1}), RGB(1, 1, 1));
  // The outer sphere (85 mm) around the centre (0, 5, 0.1): its leftmost point.
  const CPoint centre = view.millimetreToPoint(0.0, 5.0, 0.1);
  EXPECT_EQ(at(view, CPoint(centre.x - 85, centre.y)), RGB(0, 160, 255));
  EXPECT_EQ(at(view, centre), RGB(1, 1, 1));
  // "Sensor" alone shows the electrode of the largest sample at Start, E0.
  const CPoint e0 = view.millimetreToPoint(40, -10, 60), e1 = view.millimetreToPoint(-50, 0, 20);
  EXPECT_EQ(at(view, e0), RGB(0, 255, 0));
  EXPECT_EQ(at(view, e1), RGB(1, 1, 1));
  // The seed halfway to E0 is outlined in yellow.
  const CDipolesqv& seed = dialog.m_seeds[0];
  const CPoint s = view.millimetreToPoint(seed.position[0], seed.position[1], seed.position[2]);
  EXPECT_EQ(at(view, s + CPoint(3, 0)), RGB(255, 255, 0));

  // "Sensor All", "Sphere" off and a fitted dipole.
  testsupport::setChecked(dialog, CDlgEegDipoleFit::IDC_SHOW_ALL_SENSORS, 1);
  testsupport::setChecked(dialog, CDlgEegDipoleFit::IDC_SHOW_SPHERE, 0);
  CDipolesqv fitted;
  fitted.position[0] = -20;
  fitted.position[1] = 0;
  fitted.position[2] = -30;
  fitted.orientation[0] = 1;
  fitted.orientation[1] = 0;
  fitted.orientation[2] = 0;
  dialog.m_fittedDipoles.push_back(fitted);
  view.drawBuffer();
  EXPECT_EQ(at(view, e1), RGB(0, 255, 0));
  EXPECT_EQ(at(view, CPoint(centre.x - 85, centre.y)), RGB(1, 1, 1));
  const CPoint d = view.millimetreToPoint(-20, 0, -30);
  EXPECT_EQ(at(view, d), RGB(255, 0, 0));
  EXPECT_EQ(at(view, d + CPoint(8, 0)), RGB(255, 0, 0));  // the moment's direction
  testsupport::setChecked(dialog, CDlgEegDipoleFit::IDC_SHOW_DIPOLE, 0);
  view.drawBuffer();
  EXPECT_EQ(at(view, d), RGB(1, 1, 1));
}

TEST_F(PaintedView, ThePaintMessageShowsTheBufferMadeOnce) {
  CStateDipoleFit& view = dialog.m_viewTopRight;  // coronal: x across, y up
  EXPECT_EQ(view.bufferDC(), nullptr);
  CBitmap shown;
  ASSERT_TRUE(afxui::renderWindow(&view, shown));
  CDC* first = view.bufferDC();
  ASSERT_NE(first, nullptr);
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  screen.SelectObject(&shown);
  const CPoint centre = view.millimetreToPoint(0.0, 5.0, 0.1);
  EXPECT_EQ(screen.GetPixel(1, 1), RGB(1, 1, 1));
  EXPECT_EQ(screen.GetPixel(centre.x, centre.y - 85), RGB(0, 160, 255));
  EXPECT_EQ(screen.GetPixel(centre.x, centre.y), RGB(1, 1, 1));
  // A resized view paints from the buffer it made first.
  view.MoveWindow(0, 0, 50, 40);
  CBitmap again;
  ASSERT_TRUE(afxui::renderWindow(&view, again));
  EXPECT_EQ(view.bufferDC(), first);
}

}  // namespace
