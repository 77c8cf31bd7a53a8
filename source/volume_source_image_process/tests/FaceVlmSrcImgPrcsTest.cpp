// The processing facade and its "Source Vertex Process" dialog, driven by control id.
#include "source/volume_source_image_process/FaceVlmSrcImgPrcs.h"

#include "platform/testsupport/AllocFailure.h"
#include "platform/testsupport/TestSupport.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image_process/DlgVlmSrcImgPrcs.h"
#include "source/volume_source_image_process/GroupVlmSrcImgPrcs.h"
#include "source/volume_source_image_process/VlmSrcImgProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using D = CDlgVlmSrcImgPrcs;

// An image of 3 slices on a 3 x 3 x 3 grid with np values per voxel, named name, whose values
// come from seed.
CVolumSourcImagqv* makeImage(const char* name, int64_t np, double seed) {
  auto* image = new CVolumSourcImagqv;
  const int64_t count = 3 * 27 * np;
  auto* data = new double[count];
  // The sine gives both signs and i % 4 scales it by 1 to 4, so the filters find values of
  // different size to change.
  for (int64_t i = 0; i < count; ++i) data[i] = std::sin(seed + 0.37 * i) * (1.0 + i % 4);
  image->setSamTimVxlData(3, 3, 3, 3, np, data);
  // A step of 2 differs from the 1.0 that a reset backup holds and from the 1.0 left by one
  // halving, so a restore that missed the steps would show.
  image->stepX = image->stepY = image->stepZ = 2.0;
  image->samName = CString(name);
  return image;
}

// Returns a copy, so a snapshot stays as it was when a command rewrites the samples in place.
std::vector<double> valuesOf(const CVolumSourcImagqv* image) {
  const int64_t count = image->sliceTotal * image->dimX * image->dimY * image->dimZ * image->ptsPerVoxel;
  return std::vector<double>(image->timeVoxelData, image->timeVoxelData + count);
}

// A viewer window that counts its paints.
class CPaintCounter : public CDialog {
 public:
  CPaintCounter() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "Viewer", .cx = 80, .cy = 40, .controls = {}}) {}
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    // Constructing CPaintDC validates the window. Without it WM_PAINT would keep arriving and the
    // count would not settle.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintCounter, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class FaceVlmSrcImgPrcsTest : public ::testing::Test {
 protected:
  // Image 1 is made current so that a command on the current image can be told from one on the
  // first or the last. The null viewer passed here takes a place in the viewer list, which the
  // viewer counts in the tests include.
  void SetUp() override {
    for (int i = 0; i < 4; ++i) {
      const char* names[] = {"A", "B", "C", "D"};
      ASSERT_GT(images.addSam3Dqv(makeImage(names[i], 3, i * 1.7), false), 0);
    }
    images.crntSamFileID = 1;
    ASSERT_EQ(face.showDlgVlmSrcImgPrcs(&images, nullptr), 1);
    for (int i = 0; i < 4; ++i) before.push_back(valuesOf(images.samFiles[i]));
  }
  D& dlg() { return *face.dialog(); }
  // Compares sizes as well as values, without tolerance, so a doubled grid counts as changed too.
  bool changed(int i) const { return valuesOf(images.samFiles[i]) != before[i]; }

  // Members are destroyed in reverse order: face goes before images, and boxes goes last, so the
  // recorder outlives everything that can raise a message.
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv images;
  CFaceVlmSrcImgPrcsqv face;
  std::vector<std::vector<double>> before;
};

}  // namespace

TEST_F(FaceVlmSrcImgPrcsTest, ShowingMakesTheDialogWithItsInitialValuesAndBacksUpEveryImage) {
  ASSERT_NE(face.dialog(), nullptr);
  ASSERT_NE(face.process(), nullptr);
  EXPECT_TRUE(dlg().IsWindowVisible());
  CString caption;
  dlg().GetWindowText(caption);
  EXPECT_EQ(caption, CString("Source Vertex Process"));
  EXPECT_EQ(testsupport::textOf(dlg(), D::IDC_SPHERE_GROUP), CString("Sperical Regulate:0.000000->0.000000"));
  EXPECT_EQ(testsupport::itemsOf(dlg(), D::IDC_CENTER_MODE),
            (std::vector<CString>{CString("Image Center"), CString("Image Bottom"), CString("System Bottom")}));
  EXPECT_EQ(testsupport::selectionOf(dlg(), D::IDC_CENTER_MODE), -1);
  // The offset index 7 lies beyond the 3 values of these images, and the offset test relies on
  // that. The cuts 0.62 and 0 are the dialog's own start values; a processing object starts with
  // 0.61 and 0.3.
  struct Field {
    int id;
    const char* text;
  } fields[] = {{D::IDC_RANGE, "1"},         {D::IDC_INVERSE_ID, "0"},      {D::IDC_SPHERE_WEIGHTS, "1"},
                {D::IDC_INNER_CUT, "0.08"},  {D::IDC_OUTER_CUT, "0.62"},    {D::IDC_DEEP_CUT, "0"},
                {D::IDC_FOCAL_WINDOW, "1"},  {D::IDC_FOCAL_WEIGHTS, "1"},   {D::IDC_TEMPORAL_WEIGHTS, "1"},
                {D::IDC_OFFSET_ID, "7"}};
  for (const Field& f : fields) EXPECT_EQ(testsupport::textOf(dlg(), f.id), CString(f.text)) << f.id;
  struct Check {
    int id;
    int state;
  } checks[] = {{D::IDC_ALL_IMAGES, 0}, {D::IDC_AUTOFIT, 1}, {D::IDC_DECENTRALIZE, 1}, {D::IDC_NORMALIZE, 1}};
  for (const Check& c : checks) EXPECT_EQ(testsupport::checkOf(dlg(), c.id), c.state) << c.id;
  // The backups must exist from the first showing on, before a command has changed anything,
  // because Load Raw takes its values from them.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(images.samFiles[i]->_00bkHasData(), 1) << i;
    EXPECT_EQ(images.samFiles[i]->bkData, before[i]) << i;
  }
  EXPECT_EQ(face.process()->viewerCount(), 1);  // the null viewer, never repainted
}

TEST_F(FaceVlmSrcImgPrcsTest, ViewersAreListedOnce) {
  // Neither window is created: a window without a handle can still be listed.
  CWnd viewer, other;
  EXPECT_EQ(face.showDlgVlmSrcImgPrcs(&images, &viewer), 1);
  EXPECT_EQ(face.showDlgVlmSrcImgPrcs(&images, &viewer), 1);
  EXPECT_EQ(face.setviewer(&viewer), 1);
  EXPECT_EQ(face.setviewer(&other), 1);
  EXPECT_EQ(face.process()->viewerCount(), 3);  // null, viewer, other

  // A facade that has not shown its dialog has no processing object and so no viewer list;
  // setviewer then returns 0 and does not make one.
  CFaceVlmSrcImgPrcsqv fresh;
  EXPECT_EQ(fresh.setviewer(&viewer), 0);
  EXPECT_EQ(fresh.process(), nullptr);
}

TEST_F(FaceVlmSrcImgPrcsTest, CommandsRepaintTheVisibleViewers) {
  CPaintCounter shown, hidden;
  ASSERT_TRUE(shown.Create(0u));
  ASSERT_TRUE(hidden.Create(0u));
  shown.ShowWindow(SW_SHOW);
  ASSERT_EQ(face.showDlgVlmSrcImgPrcs(&images, &shown), 1);
  ASSERT_EQ(face.setviewer(&hidden), 1);
  // The predicate never holds, so the pump runs to its limit and delivers the paints left from
  // creating and showing. They would otherwise be counted as the command's.
  testsupport::pumpUntil([] { return false; }, 30);
  const int shownBefore = shown.paints, hiddenBefore = hidden.paints;
  testsupport::clickButton(dlg(), D::IDC_TEMPORAL_NORM);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return shown.paints > shownBefore; }));
  EXPECT_EQ(hidden.paints, hiddenBefore);
  // Update writes the caption only: nothing is repainted.
  const int afterCommand = shown.paints;
  testsupport::clickButton(dlg(), D::IDC_UPDATE);
  testsupport::pumpUntil([] { return false; }, 30);
  EXPECT_EQ(shown.paints, afterCommand);
  // The face outlives these locals and still lists them, so the windows are closed while their
  // objects exist.
  shown.DestroyWindow();
  hidden.DestroyWindow();
}

TEST_F(FaceVlmSrcImgPrcsTest, OffsetCopiesEveryImageWithTheClampedValueIndex) {
  testsupport::setChecked(dlg(), D::IDC_ALL_IMAGES, 1);
  // Normalising first would change the copies, so it is off here and the expected values are plain
  // differences.
  testsupport::setChecked(dlg(), D::IDC_NORMALIZE, 0);
  testsupport::clickButton(dlg(), D::IDC_OFFSET);
  // 7 is clamped to the last value index, 3 - 1 = 2, and written back to the field; the names of
  // the copies carry the clamped index too.
  EXPECT_EQ(testsupport::textOf(dlg(), D::IDC_OFFSET_ID), CString("2"));
  ASSERT_EQ(images.getTotalSamFiles(), 8);
  const char* names[] = {"A SnOffset2", "B SnOffset2", "C SnOffset2", "D SnOffset2"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(changed(i)) << i;
    const CVolumSourcImagqv* made = images.samFiles[4 + i];
    EXPECT_EQ(made->samName, CString(names[i])) << i;
    const std::vector<double> values = valuesOf(made);
    // Each step is one voxel of 3 values. Value 2 is the reference: it is subtracted from the
    // other two and is itself compared exactly, as the offset does not write it.
    for (size_t v = 0; v < values.size(); v += 3) {
      EXPECT_DOUBLE_EQ(values[v], before[i][v] - before[i][v + 2]);
      EXPECT_DOUBLE_EQ(values[v + 1], before[i][v + 1] - before[i][v + 2]);
      EXPECT_EQ(values[v + 2], before[i][v + 2]);
    }
  }

  // Unticked: the current image only (the last one added), normalised first.
  testsupport::setChecked(dlg(), D::IDC_ALL_IMAGES, 0);
  testsupport::setChecked(dlg(), D::IDC_NORMALIZE, 1);
  testsupport::clickButton(dlg(), D::IDC_OFFSET);
  ASSERT_EQ(images.getTotalSamFiles(), 9);
  // The current image is now number 7, the copy of D, so the suffix appears twice.
  EXPECT_EQ(images.samFiles[8]->samName, CString("D SnOffset2 SnOffset2"));
  EXPECT_EQ(images.samFiles[8]->nmlRangeDone, 1);
}

TEST_F(FaceVlmSrcImgPrcsTest, OffsetIntoAFullFacadeDiscardsTheRefusedCopies) {
  while (images.getTotalSamFiles() < CFaceVolumSourceImageqv::kMaxImages - 1)
    ASSERT_GT(images.addSam3Dqv(makeImage("E", 1, 0.5), false), 0);
  images.crntSamFileID = 0;
  testsupport::setChecked(dlg(), D::IDC_ALL_IMAGES, 1);
  boxes.clear();
  // The facade holds 98 images at this point, so 98 copies are tried: the first, of A, takes slot
  // 98, and the other 97 are refused with one message each.
  testsupport::clickButton(dlg(), D::IDC_OFFSET);
  EXPECT_EQ(images.getTotalSamFiles(), CFaceVolumSourceImageqv::kMaxImages);
  EXPECT_EQ(images.samFiles[98]->samName, CString("A SnOffset2"));
  EXPECT_EQ(boxes.count(), 97u);  // the facade's own message for every refused copy
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(changed(i)) << i;
}

TEST_F(FaceVlmSrcImgPrcsTest, AllOrCurrentFollowsTheCheckBox) {
  // Local Focus, Spheric Test and the other commands: which images change.
  struct Row {
    int button;
    int all;
    // The Spheric Test row expects image 1 alone to change although its box is ticked: that
    // command works on the current image in either case, while the other rows follow the box.
    bool expected[4];
  } rows[] = {
      {D::IDC_LOCAL_FOCUS, 0, {false, true, false, false}},
      {D::IDC_LOCAL_FOCUS, 1, {true, true, true, true}},
      {D::IDC_SPHERE_TEST, 1, {false, true, false, false}},
      {D::IDC_NORMAL100, 1, {true, true, true, true}},
      {D::IDC_DC_OFFSET, 0, {false, true, false, false}},
      {D::IDC_INVERSE, 1, {true, true, true, true}},
      {D::IDC_SPHERE_CUT, 0, {false, true, false, false}},
      {D::IDC_TEMPORAL_NORM, 1, {true, true, true, true}},
      {D::IDC_FOCAL_AMPLIFIER, 0, {false, true, false, false}},
  };
  for (const Row& row : rows) {
    // This restore runs under the box state left by the row before. The second one, with the box
    // ticked, is what covers all four images.
    testsupport::clickButton(dlg(), D::IDC_LOAD_RAW);
    testsupport::setChecked(dlg(), D::IDC_ALL_IMAGES, 1);
    testsupport::clickButton(dlg(), D::IDC_LOAD_RAW);
    for (int i = 0; i < 4; ++i) ASSERT_FALSE(changed(i)) << "restore before " << row.button;
    testsupport::setChecked(dlg(), D::IDC_ALL_IMAGES, row.all);
    testsupport::clickButton(dlg(), row.button);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(changed(i), row.expected[i]) << "button " << row.button << " image " << i;
  }
}

TEST_F(FaceVlmSrcImgPrcsTest, TemporalAmplifierSquaresAndTemporalNormDivides) {
  const std::vector<double>& v = before[1];
  // Largest magnitude of every voxel value over the 3 slices (81 values a slice).
  std::vector<double> m(81, 0.0);
  // i % 81 is the place of a value within its slice, so equal remainders mean the same value of
  // the same voxel in different slices.
  for (size_t i = 0; i < v.size(); ++i) m[i % 81] = std::max(m[i % 81], std::fabs(v[i]));

  testsupport::clickButton(dlg(), D::IDC_TEMPORAL_AMPLIFIER);
  std::vector<double> got = valuesOf(images.samFiles[1]);
  for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(got[i], v[i] * std::fabs(v[i]) / m[i % 81], 1e-12) << i;

  // The raw values come back first, because the next command would otherwise divide amplified
  // ones.
  testsupport::clickButton(dlg(), D::IDC_LOAD_RAW);
  testsupport::typeInto(dlg(), D::IDC_TEMPORAL_WEIGHTS, CString("1"));
  testsupport::clickButton(dlg(), D::IDC_TEMPORAL_NORM);
  got = valuesOf(images.samFiles[1]);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(got[i], v[i] / m[i % 81], 1e-12) << i;
    // m is the largest |v|, so with weight 1 no result exceeds 1 by more than rounding.
    EXPECT_LE(std::fabs(got[i]), 1.0 + 1e-15);
  }
}

TEST_F(FaceVlmSrcImgPrcsTest, LoadRawDataBringsBackTheValuesOfTheFirstShowing) {
  testsupport::setChecked(dlg(), D::IDC_ALL_IMAGES, 1);
  testsupport::clickButton(dlg(), D::IDC_ENHANCE);
  testsupport::clickButton(dlg(), D::IDC_FOCAL_AMPLIFIER);
  testsupport::clickButton(dlg(), D::IDC_NORMAL100);
  // Shows that the grid really was doubled; without this the size checks after the restore would
  // prove nothing.
  EXPECT_EQ(images.samFiles[0]->dimX, 6);
  // A second showing keeps the first backup.
  ASSERT_EQ(face.showDlgVlmSrcImgPrcs(&images, nullptr), 1);
  // Without the autofit afterwards the restored images stand at slice 0.
  testsupport::setChecked(dlg(), D::IDC_AUTOFIT, 0);
  testsupport::clickButton(dlg(), D::IDC_LOAD_RAW);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(changed(i)) << i;
    EXPECT_EQ(images.samFiles[i]->dimX, 3) << i;
    EXPECT_EQ(images.samFiles[i]->stepX, 2.0) << i;
    EXPECT_EQ(images.samFiles[i]->sliceCurrent, 0) << i;
  }
}

TEST_F(FaceVlmSrcImgPrcsTest, LoadRawDataWithoutMemoryKeepsTheImageAsItWas) {
  testsupport::clickButton(dlg(), D::IDC_ENHANCE);
  const std::vector<double> enhanced = valuesOf(images.samFiles[1]);
  boxes.clear();
  {
    // The failure is confined to this block. The restore asks for its new samples before it gives
    // up the old ones, so a failed allocation leaves the enhanced grid in place.
    allocfail::FailNothrowAllocation fail;
    testsupport::clickButton(dlg(), D::IDC_LOAD_RAW);
    // Proves that the restore got as far as the failing allocation and did not leave earlier.
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.last(), CString("Is memory enough?!"));
  EXPECT_EQ(images.samFiles[1]->dimX, 6);
  EXPECT_EQ(valuesOf(images.samFiles[1]), enhanced);

  // Without a backup: its own message, nothing changed.
  images.samFiles[1]->bkData.clear();
  testsupport::clickButton(dlg(), D::IDC_LOAD_RAW);
  EXPECT_EQ(boxes.last(), CString("No backup volumetric data!?"));
  EXPECT_EQ(valuesOf(images.samFiles[1]), enhanced);
}

TEST_F(FaceVlmSrcImgPrcsTest, SphereSettingsReachTheProcessingObject) {
  CVlmSrcImgProcessqv& process = *face.process();
  // No selection yet: the mode the processing object holds stays.
  EXPECT_EQ(process.sphereCenterMode, 0);
  // The choice takes effect at once, without a command; the typed ratios and the tick are looked
  // at only after one has run.
  testsupport::chooseItem(dlg(), D::IDC_CENTER_MODE, 2);
  EXPECT_EQ(process.sphereCenterMode, 2);
  testsupport::typeInto(dlg(), D::IDC_INNER_CUT, CString("0.2"));
  testsupport::typeInto(dlg(), D::IDC_OUTER_CUT, CString("0.9"));
  testsupport::typeInto(dlg(), D::IDC_DEEP_CUT, CString("0.7"));
  testsupport::setChecked(dlg(), D::IDC_DECENTRALIZE, 0);
  // With three rows the greatest relative height is 2/3, under the deep level of 0.7, so this cut
  // zeroes no voxel. It still records the distances checked below.
  testsupport::clickButton(dlg(), D::IDC_SPHERE_DEEP_CUT);
  EXPECT_EQ(process.innerCutRatio, 0.2);
  EXPECT_EQ(process.outerCutRatio, 0.9);
  EXPECT_EQ(process.deepCutRatio, 0.7);
  EXPECT_EQ(process.decentralize, 0);
  EXPECT_GT(process.distanceMax, 0.0);
  testsupport::clickButton(dlg(), D::IDC_UPDATE);
  CString expected;
  expected.Format("Sperical Regulate:%f->%f", process.distanceMin, process.distanceMax);
  EXPECT_EQ(testsupport::textOf(dlg(), D::IDC_SPHERE_GROUP), expected);
}

TEST_F(FaceVlmSrcImgPrcsTest, FocalWindowShowsTheWindowUsed) {
  testsupport::typeInto(dlg(), D::IDC_FOCAL_WINDOW, CString("10"));
  testsupport::clickButton(dlg(), D::IDC_AMPLIFY_NORM);
  // 10 is cut to the 3 slices of the image; further down, -4 is raised to 1.
  EXPECT_EQ(testsupport::textOf(dlg(), D::IDC_FOCAL_WINDOW), CString("3"));
  testsupport::typeInto(dlg(), D::IDC_FOCAL_WINDOW, CString("-4"));
  testsupport::clickButton(dlg(), D::IDC_FOCAL_AMPLIFIER);
  EXPECT_EQ(testsupport::textOf(dlg(), D::IDC_FOCAL_WINDOW), CString("1"));
}

TEST_F(FaceVlmSrcImgPrcsTest, CommandsLookTheImagesUpInTheFacadeEveryTime) {
  // The current image changes and an image is replaced after the dialog was shown.
  images.crntSamFileID = 3;
  // The slot gets another image while the dialog is open, so an image pointer kept from the
  // showing would now be stale.
  delete images.samFiles[0];
  images.samFiles[0] = makeImage("new A", 3, 9.0);
  // before[0] belongs to the deleted image, so changed(0) would say nothing about the new one.
  const std::vector<double> replaced = valuesOf(images.samFiles[0]);
  testsupport::clickButton(dlg(), D::IDC_DC_OFFSET);
  EXPECT_TRUE(changed(3));
  EXPECT_FALSE(changed(1));
  testsupport::setChecked(dlg(), D::IDC_ALL_IMAGES, 1);
  testsupport::clickButton(dlg(), D::IDC_INVERSE);
  EXPECT_NE(valuesOf(images.samFiles[0]), replaced);

  // Without an image facade every command does nothing.
  ASSERT_EQ(face.showDlgVlmSrcImgPrcs(nullptr, nullptr), 1);
  const std::vector<double> now = valuesOf(images.samFiles[2]);
  for (int button : {D::IDC_ENHANCE, D::IDC_NORMAL100, D::IDC_LOAD_RAW, D::IDC_OFFSET, D::IDC_TEMPORAL_NORM})
    testsupport::clickButton(dlg(), button);
  EXPECT_EQ(valuesOf(images.samFiles[2]), now);
  // The offset adds images instead of rewriting them, so the count has to be checked besides the
  // values.
  EXPECT_EQ(images.getTotalSamFiles(), 4);
}

// A facade or a viewer that ends while the dialog is open is forgotten: the commands neither
// reach the freed facade nor paint the freed window.
TEST_F(FaceVlmSrcImgPrcsTest, AFacadeOrViewerDestroyedWhileOpenIsForgotten) {
  // Held by unique_ptr so that the facade, and the viewer below, can be destroyed in mid-test.
  auto gone = std::make_unique<CFaceVolumSourceImageqv>();
  ASSERT_GT(gone->addSam3Dqv(makeImage("gone", 3, 2.0), false), 0);
  auto viewer = std::make_unique<CPaintCounter>();
  ASSERT_TRUE(viewer->Create(0u));
  viewer->ShowWindow(SW_SHOW);
  CPaintCounter survivor;
  ASSERT_TRUE(survivor.Create(0u));
  survivor.ShowWindow(SW_SHOW);
  ASSERT_EQ(face.showDlgVlmSrcImgPrcs(gone.get(), viewer.get()), 1);
  ASSERT_EQ(face.setviewer(&survivor), 1);
  EXPECT_EQ(dlg().imageFacade(), gone.get());
  gone.reset();
  viewer.reset();
  // The link has to be gone before a button is clicked, as the commands below look their images up
  // through it.
  EXPECT_EQ(dlg().imageFacade(), nullptr);
  testsupport::pumpUntil([] { return false; }, 30);
  for (int button : {D::IDC_DC_OFFSET, D::IDC_ENHANCE, D::IDC_OFFSET, D::IDC_LOAD_RAW})
    testsupport::clickButton(dlg(), button);
  // The return value counts list entries, not windows repainted: the freed viewer keeps its entry
  // and is passed over.
  EXPECT_EQ(face.process()->viewerInvalidate(true, nullptr, true), 3);  // null, freed, survivor
  const int paints = survivor.paints;
  // The survivor was listed after the freed window, so the repaint has to get past that entry to
  // reach it.
  EXPECT_TRUE(testsupport::pumpUntil([&] { return survivor.paints > paints; }));
  // Shown again with a live facade, the commands work on it.
  ASSERT_EQ(face.showDlgVlmSrcImgPrcs(&images, nullptr), 1);
  testsupport::clickButton(dlg(), D::IDC_DC_OFFSET);
  EXPECT_TRUE(changed(1));
  survivor.DestroyWindow();
}

TEST_F(FaceVlmSrcImgPrcsTest, OkHidesTheDialogAndTheNextShowingKeepsTheValues) {
  testsupport::typeInto(dlg(), D::IDC_RANGE, CString("3"));
  testsupport::clickButton(dlg(), IDOK);
  EXPECT_FALSE(dlg().IsWindowVisible());
  // The pointer is kept for comparison: OK only hides the window, so the next showing must find
  // the same object with the typed text still in it.
  D* first = face.dialog();
  ASSERT_EQ(face.showDlgVlmSrcImgPrcs(&images, nullptr), 1);
  EXPECT_EQ(face.dialog(), first);
  EXPECT_TRUE(dlg().IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(dlg(), D::IDC_RANGE), CString("3"));
}

TEST_F(FaceVlmSrcImgPrcsTest, ABadNumberStopsTheCommand) {
  testsupport::typeInto(dlg(), D::IDC_RANGE, CString("x"));
  boxes.clear();
  // The range field is read before the image is touched, so text that is no integer ends the
  // command with a message and unchanged values.
  testsupport::clickButton(dlg(), D::IDC_LOCAL_FOCUS);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
  EXPECT_FALSE(changed(1));
}

TEST(GroupVlmSrcImgPrcs, IsAnEmptyPointerArray) {
  CGroupVlmSrcImgPrcsqv group;
  EXPECT_EQ(group.items.GetSize(), 0);
}
