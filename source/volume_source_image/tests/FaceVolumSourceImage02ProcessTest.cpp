// Processing over a facade's images: group images and differences, the shown image, shared
// thresholds and peak search, selection boxes and normalisation.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image/tests/data/FaceVolumSourceImageGroupGoldens.inc"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Builds facades in memory from small hand-made images, runs one operation over them and compares
// samples, slots, current index, return value and recorded message boxes with values worked out in
// the test. imageOf makes an image on the heap and addSam3Dqv with false hands it over, so the
// test does not delete an image it has added. New images are appended behind the inputs and the
// last one becomes current: after two inputs the first result sits in slot 2. samples copies a
// result out for comparison as a whole.
constexpr const char* kFull = "This is no space for new Source Imaging Images, please delete one and try again!";

// A facade that counts the refreshes of its settings.
struct CountingFace : CFaceVolumSourceImageqv {
  // Counts through the virtual call made by the facade itself; the override replaces the base
  // method, so none of its work runs in these tests.
  int refreshes = 0;
  int upDateSAMSettings() override { return ++refreshes; }
};

// Fills slices * nx * ny * nz * pts samples by repeating values from the start: nine values given
// for 3 x 3 x 3 voxels are used three times, and a single value fills the whole image. An empty
// list gives zeros and must be tested first, because the remainder by a size of 0 is undefined.
CVolumSourcImagqv* imageOf(int64_t slices, int64_t nx, int64_t ny, int64_t nz, int64_t pts,
                           const std::vector<double>& values, const char* name = "image") {
  auto* image = new CVolumSourcImagqv;
  const int64_t n = slices * nx * ny * nz * pts;
  double* data = new double[static_cast<size_t>(n)];
  for (int64_t i = 0; i < n; ++i) data[i] = values.empty() ? 0.0 : values[static_cast<size_t>(i % values.size())];
  // The array is not deleted here: the image takes it over, so it must come from new[].
  image->setSamTimVxlData(static_cast<int>(slices), nx, ny, nz, pts, data);
  image->samName = name;
  return image;
}

// Takes the length from the image's own sizes, so comparing the returned vector also catches a
// result of the wrong total size. The sample block must really hold that many values, or the copy
// reads past its end.
std::vector<double> samples(const CVolumSourcImagqv& image) {
  const int64_t n = image.sliceTotal * image.dimX * image.dimY * image.dimZ * image.ptsPerVoxel;
  return std::vector<double>(image.getTimeVoxelPt(), image.getTimeVoxelPt() + n);
}

}  // namespace

TEST(FaceVolumSourceImage02Process, GroupImagesOfTwoValues) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  face.addSam3Dqv(imageOf(1, 1, 1, 1, 1, {2.0}, "a"), false);
  face.addSam3Dqv(imageOf(1, 1, 1, 1, 1, {-4.0}, "b"), false);
  ASSERT_EQ(face.computAcmMinMeanMax(), 1);
  ASSERT_EQ(face.getTotalSamFiles(), 6);
  EXPECT_EQ(face.getCurrentSamFileID(), 5);
  // Worked from 2 and -4: 2/2 + -4/2 = -1 for the accumulation and |2/2| + |-4/2| = 3 for the
  // absolute mean. The rows stand in the order in which the facade appends the images.
  const struct {
    const char* name;
    double value;
  } expected[] = {{"Accumulation", -1}, {"Minimum", -4}, {"Absolute Mean", 3}, {"Maximum", 2}};
  for (int k = 0; k < 4; ++k) {
    const CVolumSourcImagqv* image = face.samFiles[2 + k];
    EXPECT_EQ(image->samName, CString(expected[k].name));
    EXPECT_EQ(image->getTimeVoxelPt()[0], expected[k].value) << expected[k].name;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// The outputs take the largest sizes; each image adds within its own extent, the divisor is
// the number of images everywhere, and elements outside the first image start at 0.
TEST(FaceVolumSourceImage02Process, GroupImagesOfDifferentGrids) {
  CFaceVolumSourceImageqv face;
  // first: 1 slice of 2 x 1 x 1 voxels, 1 value; second: 2 slices of 1 x 2 x 1 voxels, 2 values.
  face.addSam3Dqv(imageOf(1, 2, 1, 1, 1, {6.0, -3.0}), false);
  // Values run slice, x, y, z, value, the last fastest: -6 has index 5 and so belongs to slice 1,
  // voxel (0, 0, 0), value 1.
  face.addSam3Dqv(imageOf(2, 1, 2, 1, 2, {1.0, 2.0, 3.0, 4.0, 5.0, -6.0, 7.0, 8.0}), false);
  ASSERT_EQ(face.computAcmMinMeanMax(), 1);
  const CVolumSourcImagqv& acc = *face.samFiles[2];
  ASSERT_EQ(acc.sliceTotal, 2);
  ASSERT_EQ(acc.dimX, 2);
  ASSERT_EQ(acc.dimY, 2);
  ASSERT_EQ(acc.dimZ, 1);
  ASSERT_EQ(acc.ptsPerVoxel, 2);
  // Output element (t, x, y, 0, p) at ((t * 2 + x) * 2 + y) * 2 + p.
  auto at = [](int t, int x, int y, int p) { return static_cast<size_t>(((t * 2 + x) * 2 + y) * 2 + p); };
  std::vector<double> a(16, 0.0), mn(16, 0.0), ab(16, 0.0), mx(16, 0.0);
  bool seen[16] = {};
  // The first image: (0, x, 0, 0, 0) = 6, -3.
  for (int x = 0; x < 2; ++x) {
    const double v = x == 0 ? 6.0 : -3.0;
    const size_t o = at(0, x, 0, 0);
    a[o] = v / 2;
    ab[o] = std::fabs(v / 2);
    // Inside the first image, minimum and maximum start from its value, not from 0. Element 4
    // therefore keeps a maximum of -3, and element 0 gets minimum 1 and maximum 6 once the second
    // image's 1 is compared with 6.
    mn[o] = mx[o] = v;
    seen[o] = true;
  }
  const double second[8] = {1, 2, 3, 4, 5, -6, 7, 8};
  for (int t = 0; t < 2; ++t)
    for (int y = 0; y < 2; ++y)
      for (int p = 0; p < 2; ++p) {
        const double v = second[(t * 2 + y) * 2 + p];
        const size_t o = at(t, 0, y, p);
        // Elements that the first image does not cover still hold 0 here, and that 0 takes part in
        // the comparison: -6 lands on element 9 and gives accumulation -3, absolute mean 3,
        // minimum -6 and maximum 0.
        a[o] += v / 2;
        ab[o] += std::fabs(v / 2);
        mn[o] = std::min(mn[o], v);
        mx[o] = std::max(mx[o], v);
      }
  EXPECT_EQ(samples(acc), a);
  EXPECT_EQ(samples(*face.samFiles[3]), mn);
  EXPECT_EQ(samples(*face.samFiles[4]), ab);
  EXPECT_EQ(samples(*face.samFiles[5]), mx);
  EXPECT_TRUE(seen[at(0, 1, 0, 0)]);
  EXPECT_EQ(a[at(0, 1, 0, 0)], -1.5);  // the first image only, divided by both
}

// Random images on three different grids against the NumPy restatement of the four images.
TEST(FaceVolumSourceImage02Process, GroupImagesMatchNumpy) {
  CFaceVolumSourceImageqv face;
  const std::vector<double>* inputs[] = {&facefixtures::kGroupInput0, &facefixtures::kGroupInput1,
                                         &facefixtures::kGroupInput2};
  for (size_t k = 0; k < 3; ++k) {
    const std::vector<int64_t>& d = facefixtures::kGroupShapes[k];
    face.addSam3Dqv(imageOf(d[0], d[1], d[2], d[3], d[4], *inputs[k]), false);
  }
  ASSERT_EQ(face.computAcmMinMeanMax(), 1);
  const std::vector<double>* expected[] = {&facefixtures::kGroupAccumulation, &facefixtures::kGroupMinimum,
                                           &facefixtures::kGroupAbsoluteMean, &facefixtures::kGroupMaximum};
  const std::vector<int64_t>& full = facefixtures::kGroupFullShape;
  for (int k = 0; k < 4; ++k) {
    const CVolumSourcImagqv& image = *face.samFiles[3 + k];
    ASSERT_EQ(image.sliceTotal, full[0]);
    ASSERT_EQ(image.dimX, full[1]);
    ASSERT_EQ(image.dimY, full[2]);
    ASSERT_EQ(image.dimZ, full[3]);
    ASSERT_EQ(image.ptsPerVoxel, full[4]);
    const std::vector<double> got = samples(image);
    ASSERT_EQ(got.size(), expected[k]->size());
    // Division by three is not exact in binary, so results may differ in the last bits depending
    // on how the sum was formed.
    for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], (*expected[k])[i], 1e-12) << k << " " << i;
  }
}

TEST(FaceVolumSourceImage02Process, GroupImagesNeedTwoImages) {
  CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.computAcmMinMeanMax(), 0);
  face.addSam3Dqv(imageOf(1, 1, 1, 1, 1, {1.0}), false);
  EXPECT_EQ(face.computAcmMinMeanMax(), 0);
  EXPECT_EQ(face.getTotalSamFiles(), 1);
}

// With 97 images two of the four fit; the others are discarded with a message each, and the
// result says that not all were kept.
TEST(FaceVolumSourceImage02Process, GroupImagesInANearlyFullFacade) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  // Holds 0 to 96, so the minimum checked below is 0. With room for 99, slots 97 and 98 take the
  // first two results; Absolute Mean and Maximum find no room.
  for (int i = 0; i < 97; ++i) face.addSam3Dqv(imageOf(1, 1, 1, 1, 1, {static_cast<double>(i)}), false);
  EXPECT_EQ(face.computAcmMinMeanMax(), 0);
  EXPECT_EQ(face.getTotalSamFiles(), 99);
  EXPECT_EQ(face.samFiles[97]->samName, CString("Accumulation"));
  EXPECT_EQ(face.samFiles[98]->samName, CString("Minimum"));
  EXPECT_EQ(face.samFiles[98]->getTimeVoxelPt()[0], 0.0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString(kFull));
  EXPECT_EQ(boxes.texts()[1], CString(kFull));
}

TEST(FaceVolumSourceImage02Process, DifferencesOfTwoImages) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* a = imageOf(2, 2, 1, 1, 1, {5.0, 1.0, -2.0, 8.0}, "A");
  CVolumSourcImagqv* b = imageOf(2, 2, 1, 1, 1, {1.0, 2.0, 3.0, 4.0}, "B");
  face.addSam3Dqv(a, false);
  face.addSam3Dqv(b, false);
  // Element by element 5 - 1, 1 - 2, -2 - 3 and 8 - 4. The result takes its name from the first
  // image, and both names go into the notes.
  ASSERT_EQ(face.substract2SameSAM(a, b), 1);
  ASSERT_EQ(face.getTotalSamFiles(), 3);
  EXPECT_EQ(face.getCurrentSamFileID(), 2);
  EXPECT_EQ(samples(*face.samFiles[2]), (std::vector<double>{4, -1, -5, 4}));
  EXPECT_EQ(face.samFiles[2]->samName, CString("A"));
  EXPECT_EQ(face.samFiles[2]->notes, CString("A substract B"));
  // An image minus itself: zeros, named like it.
  ASSERT_EQ(face.substract2SameSAM(a, a), 1);
  EXPECT_EQ(samples(*face.samFiles[3]), (std::vector<double>(4, 0.0)));
  EXPECT_EQ(face.samFiles[3]->notes, CString("A substract A"));

  // Minus the first slice of b: b of one slice, a of ten.
  CVolumSourcImagqv* ten = imageOf(10, 2, 1, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, "T");
  CVolumSourcImagqv* one = imageOf(1, 2, 1, 1, 1, {1.0, -1.0}, "O");
  face.addSam3Dqv(ten, false);
  face.addSam3Dqv(one, false);
  ASSERT_EQ(face.substract1SAMframe(ten, one), 1);
  const CVolumSourcImagqv& out = *face.getCurrentSam3Dqv();
  ASSERT_EQ(out.sliceTotal, 10);
  std::vector<double> expected;
  // The same slice (1, -1) is taken from each of the ten: slice 0 gives 1 - 1 = 0 and 2 + 1 = 3,
  // slice 9 gives 18 and 21.
  for (int t = 0; t < 10; ++t) expected.insert(expected.end(), {2.0 * t + 1 - 1, 2.0 * t + 2 + 1});
  EXPECT_EQ(samples(out), expected);
  EXPECT_EQ(out.notes, CString("T substract one frame of O"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceVolumSourceImage02Process, DifferencesRefuseOtherSizes) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* a = imageOf(2, 2, 1, 1, 1, {1.0});
  face.addSam3Dqv(a, false);
  struct Case {
    const char* what;
    // Never added to the facade, so the loop deletes it; for the null row that delete does
    // nothing.
    CVolumSourcImagqv* b;
    int same;   // substract2SameSAM
    // Taking off one slice needs equal grids and equal values per voxel but not equal slice
    // counts, which is why 2 slices against 3 gives 1 here and 0 above.
    int frame;  // substract1SAMframe
  } cases[] = {
      {"null", nullptr, 0, 0},
      {"other slice count", imageOf(3, 2, 1, 1, 1, {1.0}), 0, 1},
      {"other grid", imageOf(2, 1, 2, 1, 1, {1.0}), 0, 0},
      {"other values per voxel", imageOf(2, 2, 1, 1, 2, {1.0}), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = face.getTotalSamFiles();
    EXPECT_EQ(face.substract2SameSAM(a, c.b), c.same);
    EXPECT_EQ(face.substract2SameSAM(c.b, a), c.same);
    EXPECT_EQ(face.substract1SAMframe(a, c.b), c.frame);
    EXPECT_EQ(face.getTotalSamFiles(), before + c.frame);
    delete c.b;
  }
  EXPECT_EQ(face.averageTimeSlices2Sam(a), 0);
}

// A difference built in a full facade is discarded with the message and reported as not kept.
TEST(FaceVolumSourceImage02Process, ADifferenceInAFullFacadeIsNotKept) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  for (int i = 0; i < 99; ++i) face.addSam3Dqv(imageOf(1, 1, 1, 1, 1, {1.0}), false);
  CVolumSourcImagqv* first = face.samFiles[0];
  EXPECT_EQ(face.substract2SameSAM(first, first), 0);
  EXPECT_EQ(face.getTotalSamFiles(), 99);
  EXPECT_EQ(face.samFiles[0], first);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString(kFull));
}

TEST(FaceVolumSourceImage02Process, ChoosesTheShownImage) {
  struct Case {
    const char* what;
    std::vector<int> shown;
    int current;
    int index;
    bool force;
    // Tells whether a choice was made, not whether the index moved: forcing the image that is
    // already current gives 1, while a current image that is shown and not forced gives 0.
    int result;
    int currentAfter;
  } cases[] = {
      {"current hidden: the first shown", {0, 0, 0, 1, 1}, 1, -1, false, 1, 3},
      {"current shown: unchanged", {0, 1, 1}, 2, -1, false, 0, 2},
      {"none shown", {0, 0}, 0, -1, false, 0, 0},
      {"forced", {1, 1, 1}, 0, 2, true, 1, 2},
      {"forced to the current", {0, 0}, 1, -1, true, 1, 1},
      {"index outside", {1, 1}, 0, 2, true, 0, 0},
      {"below -1", {1, 1}, 1, -2, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFaceVolumSourceImageqv face;
    for (int s : c.shown) {
      auto* image = new CVolumSourcImagqv;
      image->shown = s;
      face.addSam3Dqv(image, false);
    }
    // Set after the additions, because each addSam3Dqv makes the new image current.
    face.crntSamFileID = c.current;
    EXPECT_EQ(face.setShowActive(c.index, c.force), c.result);
    EXPECT_EQ(face.getCurrentSamFileID(), c.currentAfter);
  }
  CFaceVolumSourceImageqv empty;
  EXPECT_EQ(empty.setShowActive(-1, true), 0);
}

// Per-image thresholds from each image's range by its peak type; the facade keeps their mean.
TEST(FaceVolumSourceImage02Process, SharedThresholdsAndSeparation) {
  CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.getAbsolutThreshodT(0, true), 0.0);
  // Without images the answer is 0; the same facade answers 1.0 further down once it holds some,
  // with no separation set on it in between.
  EXPECT_EQ(face.getMinSeparatT(false), 0.0);
  struct Image {
    int type;
    double min, max, stored;
    // The numbers fit 24 / 12 = 2 for type 0, 36 / 12 = 3 for type 1 and (48 + 12) / 12 = 5 for
    // type 2: a twelfth of the maximum, of the minimum's size and of the full span.
    double expected;
    double separation;
  } images[] = {
      {0, -6, 24, 0.7, 2.0, 2.0},
      {1, -36, 12, 0.7, 3.0, 4.0},
      {2, -12, 48, 0.7, 5.0, 6.0},
      {7, -12, 48, 0.7, 0.7, 8.0},  // another type keeps its own value
  };
  for (const Image& i : images) {
    auto* image = new CVolumSourcImagqv;
    image->peaks.peakType = i.type;
    image->compMin[1] = i.min;
    image->compMax[1] = i.max;
    image->absThreshold[1] = i.stored;
    image->peaks.separation = i.separation;
    face.addSam3Dqv(image, false);
  }
  face.addSam3Dqv(new CVolumSourcImagqv, false);
  // Empties the slot while the total stays at 5, so the mean must be taken over 4 images: 10.7 / 4
  // = 2.675. The pointer is cleared after the delete, or the facade would use a freed image.
  delete face.samFiles[4];
  face.samFiles[4] = nullptr;  // an empty slot counts for nothing
  // With false the stored 9.0 comes back untouched; with true the thresholds are worked out again
  // and the mean overwrites it.
  face.absThreshold[1] = 9.0;
  EXPECT_EQ(face.getAbsolutThreshodT(1, false), 9.0);
  EXPECT_DOUBLE_EQ(face.getAbsolutThreshodT(1, true), (2.0 + 3.0 + 5.0 + 0.7) / 4);
  EXPECT_DOUBLE_EQ(face.absThreshold[1], (2.0 + 3.0 + 5.0 + 0.7) / 4);
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(face.samFiles[k]->absThreshold[1], images[k].expected) << k;
  EXPECT_EQ(face.getAbsolutThreshodT(3, true), 0.0);
  EXPECT_EQ(face.getMinSeparatT(false), 1.0);
  EXPECT_DOUBLE_EQ(face.getMinSeparatT(true), 5.0);
  EXPECT_DOUBLE_EQ(face.minSeparation, 5.0);
}

// The search settings reach every image (or the current one only); images without samples
// refuse the search, and the result says so.
TEST(FaceVolumSourceImage02Process, PeakSearchOnAllImagesOrTheCurrentOne) {
  CFaceVolumSourceImageqv face;
  double thresholds[3] = {0.1, 0.1, 0.1};
  EXPECT_EQ(face.setSamPeaks(thresholds, 3.0, 5, 1, 0, 1), 0);
  for (int i = 0; i < 3; ++i) face.addSam3Dqv(new CVolumSourcImagqv, false);
  face.setCurrentSamFile(1);
  // The last argument 0 limits the call to the current image. The search fails for want of
  // samples, yet the settings are stored, so a result of 0 does not mean that nothing changed.
  EXPECT_EQ(face.setSamPeaks(thresholds, 3.0, 5, 1, 0, 0), 0);
  EXPECT_EQ(face.peaksOnAllImages, 0);
  EXPECT_EQ(face.samFiles[1]->peaks.separation, 3.0);
  EXPECT_EQ(face.samFiles[0]->peaks.separation, 2.0);
  // The facade's own separation follows only when all images are addressed: 1.0 stays here and 4.5
  // is taken below.
  EXPECT_EQ(face.minSeparation, 1.0);
  EXPECT_EQ(face.setSamPeaks(thresholds, 4.5, 5, 1, 0, 1), 0);
  EXPECT_EQ(face.peaksOnAllImages, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.samFiles[i]->peaks.separation, 4.5) << i;
  EXPECT_EQ(face.minSeparation, 4.5);
  {
    // With samples every search runs; one image without samples makes the result 0.
    CFaceVolumSourceImageqv found;
    for (int i = 0; i < 2; ++i) found.addSam3Dqv(imageOf(1, 3, 3, 3, 1, {0, 1, 0, 5, 0, 2, 0, 0, 3}), false);
    EXPECT_EQ(found.setSamPeaks(thresholds, 1.0, 2, 0, 0, 1), 1);
    found.addSam3Dqv(new CVolumSourcImagqv, false);
    EXPECT_EQ(found.setSamPeaks(thresholds, 1.0, 2, 0, 0, 1), 0);
  }
}

TEST(FaceVolumSourceImage02Process, SelectionBoxesReachEveryImage) {
  CFaceVolumSourceImageqv face;
  for (int i = 0; i < 3; ++i) face.addSam3Dqv(imageOf(1, 2, 2, 2, 1, {1.0}), false);
  C3DSelectqv box;
  EXPECT_EQ(face.set3DSelect(&box), 1);
  // Compares addresses: the images refer to the caller's box and hold no copy, so it has to
  // outlive their use of it.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.samFiles[i]->select3D, &box);
  EXPECT_EQ(face.set3DSelect(nullptr), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.samFiles[i]->select3D, &face.selectBox);
  EXPECT_EQ(face.cut3DSelect(&box, 1, 0), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(face.samFiles[i]->select3D, &box);
}

TEST(FaceVolumSourceImage02Process, NormalisingRefreshesTheSettingsAndSetsTheFlag) {
  CountingFace face;
  face.addSam3Dqv(imageOf(1, 2, 1, 1, 1, {2.0, 10.0}), false);
  const std::vector<double> before = samples(*face.samFiles[0]);
  EXPECT_EQ(face.normalizeAllSAM_Rng100(), 1);
  EXPECT_EQ(face.normalised, 1);
  EXPECT_EQ(face.refreshes, 1);
  // Back to the raw values: the images as they are, only the flag cleared.
  const std::vector<double> normalised = samples(*face.samFiles[0]);
  // Returns 1 and refreshes the settings but leaves the samples normalised; a caller that needs
  // the original values must keep its own copy, as before does here.
  EXPECT_EQ(face.rawAllSAMValue(), 1);
  EXPECT_EQ(face.normalised, 0);
  EXPECT_EQ(face.refreshes, 2);
  EXPECT_EQ(samples(*face.samFiles[0]), normalised);
  EXPECT_EQ(face.normalizeAllSAM_MidMinus(), 1);
  EXPECT_EQ(face.normalised, 1);
  EXPECT_EQ(face.refreshes, 3);
  EXPECT_NE(samples(*face.samFiles[0]), before);
}
