// The voxel operations and the spatial and temporal filters against the NumPy/SciPy goldens of
// scripts/make_volume_image_filter_goldens.py, and their refusals and edge cases.
#include "source/volume_source_image_process/VlmSrcImgProcess.h"

#include "platform/testsupport/AllocFailure.h"
#include "platform/testsupport/TestSupport.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image_process/SrcImgProcess01Basic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One golden case: the operation's name, its parameters by key, and the values expected after
// running it on the shared golden input.
struct GoldenCase {
  std::string name;
  std::map<std::string, double> keys;
  std::vector<double> expected;
  std::string label() const {
    std::string text = name;
    // A std::map iterates in key order, so a case gets the same label whatever order its keys had
    // in the file.
    for (const auto& [k, v] : keys) text += " " + k + "=" + std::to_string(v);
    return text;
  }
};

// The sizes, geometry and input shared by the cases. The product of ns, nx, ny, nz and np is the
// length of input and also of each case's expected values.
struct Goldens {
  int64_t ns = 0, nx = 0, ny = 0, nz = 0, np = 0;
  double origin[3] = {}, steps[3] = {};
  std::vector<double> input;
  std::vector<GoldenCase> cases;
};

// The result has count elements even if the stream runs out early; elements that could not be read
// stay 0.
std::vector<double> readValues(std::istream& in, size_t count) {
  std::vector<double> values(count);
  for (double& v : values) in >> v;
  return values;
}

const Goldens& goldens() {
  // The file is parsed once, on the first call, and later callers share the same constant data. If
  // it cannot be opened, the sizes stay 0 and cases stays empty, which the golden test checks
  // before its loop.
  static const Goldens g = [] {
    Goldens r;
    std::ifstream in(SORAVEX_VSI_FILTER_GOLDENS);
    std::string word;
    in >> word >> r.ns >> r.nx >> r.ny >> r.nz >> r.np >> r.origin[0] >> r.origin[1] >> r.origin[2] >> r.steps[0] >>
        r.steps[1] >> r.steps[2];
    const size_t count = static_cast<size_t>(r.ns * r.nx * r.ny * r.nz * r.np);
    r.input = readValues(in, count);
    std::string line;
    // The extractions above stop right after the last input value. Reading the rest of that line
    // makes the loop below start at a case header instead of an empty remainder.
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream head(line);
      GoldenCase c;
      // The first word of a header is read and dropped; the second is the operation's name.
      head >> word >> c.name;
      // The remaining words are key=value pairs split at the equals sign: "weight=2.5" gives
      // keys["weight"] = 2.5.
      while (head >> word) {
        const size_t eq = word.find('=');
        c.keys[word.substr(0, eq)] = std::stod(word.substr(eq + 1));
      }
      // A case takes two lines, so its values are read from the line after the header.
      std::getline(in, line);
      std::istringstream body(line);
      c.expected = readValues(body, count);
      r.cases.push_back(std::move(c));
    }
    return r;
  }();
  return g;
}

// An image holding the golden input, with its origin and steps.
std::unique_ptr<CVolumSourcImagqv> goldenImage() {
  const Goldens& g = goldens();
  auto image = std::make_unique<CVolumSourcImagqv>();
  // The image gets its own copy of the input, because the operations change values in place of the
  // old ones and the shared goldens must stay as read.
  auto* data = new double[g.input.size()];
  std::copy(g.input.begin(), g.input.end(), data);
  image->setSamTimVxlData(static_cast<int>(g.ns), g.nx, g.ny, g.nz, g.np, data);
  image->originSphere.setSphere(g.origin[0], g.origin[1], g.origin[2], 0);
  image->stepX = g.steps[0];
  image->stepY = g.steps[1];
  image->stepZ = g.steps[2];
  return image;
}

// A small image of the given sizes with values from fill(index).
template <class Fill>
std::unique_ptr<CVolumSourcImagqv> makeImage(int ns, int64_t nx, int64_t ny, int64_t nz, int64_t np, Fill fill) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  // The first product is already 64-bit, since nx is int64_t, so ns being an int does not narrow
  // the count.
  const int64_t count = ns * nx * ny * nz * np;
  auto* data = new double[count];
  for (int64_t i = 0; i < count; ++i) data[i] = fill(i);
  image->setSamTimVxlData(ns, nx, ny, nz, np, data);
  image->stepX = image->stepY = image->stepZ = 1.0;
  return image;
}

// Returns a copy, so a result taken before an operation can be compared with one taken after it.
// The sizes must match the buffer, as they alone decide how much is read.
std::vector<double> valuesOf(const CVolumSourcImagqv& image) {
  const int64_t count = image.sliceTotal * image.dimX * image.dimY * image.dimZ * image.ptsPerVoxel;
  return std::vector<double>(image.timeVoxelData, image.timeVoxelData + count);
}

// The tolerance is absolute for expected values up to 1 in magnitude and relative above that: with
// 1e-13, an expected 200 may be off by 2e-11. At most five differing values are reported per call.
void expectNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                const std::string& label) {
  ASSERT_EQ(got.size(), want.size()) << label;
  int reported = 0;
  for (size_t i = 0; i < got.size() && reported < 5; ++i) {
    // The comparison is negated rather than written with >, so that a NaN, for which <= is false,
    // counts as a difference.
    if (!(std::fabs(got[i] - want[i]) <= tolerance * std::max(1.0, std::fabs(want[i])))) {
      ADD_FAILURE() << label << ": value " << i << " is " << got[i] << ", expected " << want[i];
      ++reported;
    }
  }
}

// Runs the case's operation on a fresh golden image; returns the operation's result.
int runCase(const GoldenCase& c, CVlmSrcImgProcessqv& process, CVolumSourcImagqv& image) {
  // at() throws for a key the case lacks, so an incomplete golden cannot run quietly with a zero
  // parameter.
  auto key = [&](const char* k) { return c.keys.at(k); };
  if (c.name == "highpass") return process.highpass_NeighborOff(&image, static_cast<int64_t>(key("range")));
  if (c.name == "rang100") return process.normalize_rang100X(&image);
  if (c.name == "dcoffset") return process.normalize_DCoffset(&image);
  if (c.name == "inverse") return process.voxel_inverse(&image, static_cast<int64_t>(key("k")));
  if (c.name == "noiseoffset") return process.voxel_systemNoiseOffset(&image, static_cast<int64_t>(key("k")));
  // These three operations take the centre mode and cut ratios from members of process, not from
  // arguments, so the members must be set before the call.
  if (c.name == "regulate" || c.name == "cut" || c.name == "deepcut") {
    process.sphereCenterMode = static_cast<int>(key("mode"));
    process.innerCutRatio = key("inner");
    process.outerCutRatio = key("outer");
    process.deepCutRatio = key("deep");
    if (c.name == "cut") return process.sphericalCut(&image);
    if (c.name == "deepcut") return process.sphericalDeepCut(&image);
    process.decentralize = static_cast<int>(key("dec"));
    return process.sphericalRegulate(&image, key("weight"), static_cast<int>(key("test")));
  }
  if (c.name == "focal") {
    const int window = static_cast<int>(key("window"));
    // The "squared" key picks between the two focal variants; the temporal case below uses it the
    // same way.
    return key("squared") != 0 ? process.FocalAmplifier4Slice(&image, key("weight"), window)
                               : process.FocalAmplifyNorm4Slice(&image, key("weight"), window);
  }
  if (c.name == "temporal")
    return key("squared") != 0 ? process.temporalAmplify(&image, key("weight"))
                               : process.temporalAmplifyNorm(&image, key("weight"));
  // The 0 returned after this failure also trips the caller's check for 1, so no values are
  // compared for an unknown name.
  ADD_FAILURE() << "unknown golden case " << c.name;
  return 0;
}

}  // namespace

TEST(VlmSrcImgProcessGoldens, EveryOperationMatchesItsNumPyForm) {
  const Goldens& g = goldens();
  ASSERT_FALSE(g.cases.empty()) << "no goldens read from " << SORAVEX_VSI_FILTER_GOLDENS;
  // Each case gets a new process and a new image, so neither settings nor filtered values carry
  // over from the case before. A result other than 1 ends the test, leaving the later cases unrun.
  for (const GoldenCase& c : g.cases) {
    CVlmSrcImgProcessqv process;
    auto image = goldenImage();
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(runCase(c, process, *image), 1) << c.label();
    // The neighbourhood high-pass is held to SciPy's uniform filter within 1e-15.
    expectNear(valuesOf(*image), c.expected, c.name == "highpass" ? 1e-15 : 1e-13, c.label());
    // A successful operation must not show a message box.
    EXPECT_EQ(boxes.count(), 0u) << c.label();
    // The distance extremes are compared just for cases that record them; a case with dmax must
    // also have dmin, or at() throws.
    if (c.keys.count("dmax")) {
      EXPECT_NEAR(process.distanceMax, c.keys.at("dmax"), 1e-12) << c.label();
      EXPECT_NEAR(process.distanceMin, c.keys.at("dmin"), 1e-12) << c.label();
    }
    if (c.keys.count("used")) {
      EXPECT_EQ(process.focalWindow, static_cast<int>(c.keys.at("used"))) << c.label();
    }
    // The current-slice view must still point into the buffer the image holds now, at sliceCurrent
    // times the values per slice, even when an operation has replaced that buffer.
    EXPECT_EQ(image->sliceData, image->timeVoxelData + image->sliceCurrent * g.nx * g.ny * g.nz * g.np) << c.label();
  }
}

TEST(VlmSrcImgProcessGoldens, SphericalExtremesComeFromTheGridNotTheOrigin) {
  // The golden origin lies about 125 mm from the frame's zero, farther than any voxel from the
  // image centre: the largest distance is still a voxel's.
  CVlmSrcImgProcessqv process;
  auto image = goldenImage();
  ASSERT_EQ(process.sphericalCut(image.get()), 1);
  const Goldens& g = goldens();
  const double originDistance = std::sqrt(g.origin[0] * g.origin[0] + g.origin[1] * g.origin[1] + g.origin[2] * g.origin[2]);
  // Half the origin's distance leaves a wide margin: an extreme that had taken in the origin
  // itself would exceed it.
  EXPECT_LT(process.distanceMax, originDistance / 2);
  EXPECT_EQ(process.distanceMin, 0.0);  // the odd grid's centre voxel
}

TEST(VlmSrcImgProcess, ImagesWithoutDataAreRefusedAndUnchanged) {
  CVlmSrcImgProcessqv process;
  CVolumSourcImagqv empty;
  // Nothing is shown for an image without data; the caller sees just the 0. The count is checked
  // after the whole run of calls.
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(process.voxel_systemNoiseOffset(&empty, 0), 0);
  EXPECT_EQ(process.sphericalRegulate(&empty, 1.0, 0), 0);
  EXPECT_EQ(process.sphericalCut(&empty), 0);
  EXPECT_EQ(process.sphericalDeepCut(&empty), 0);
  EXPECT_EQ(process.FocalAmplifier4Slice(&empty, 1.0, 1), 0);
  EXPECT_EQ(process.FocalAmplifyNorm4Slice(&empty, 1.0, 1), 0);
  EXPECT_EQ(process.temporalAmplify(&empty, 1.0), 0);
  EXPECT_EQ(process.temporalAmplifyNorm(&empty, 1.0), 0);
  EXPECT_EQ(process.normalize_rang100X(&empty), 0);
  EXPECT_EQ(process.normalize_DCoffset(&empty), 0);
  EXPECT_EQ(process.highpass_NeighborOff(&empty, 1), 0);
  EXPECT_EQ(process.voxel_inverse(&empty, 0), 0);
  EXPECT_EQ(process.sphericalCut(nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(empty.timeVoxelData, nullptr);

  // Samples without the current-slice view count as no data to show.
  auto image = makeImage(1, 2, 2, 2, 1, [](int64_t i) { return double(i); });
  // The samples stay in place and only the view is cleared, so the refusal must come from
  // sliceData.
  image->sliceData = nullptr;
  EXPECT_EQ(process.temporalAmplify(image.get(), 2.0), 0);
  EXPECT_EQ(image->timeVoxelData[3], 3.0);
}

TEST(VlmSrcImgProcess, SizesWhoseProductOverflowsAreRefusedBeforeAnyValueIsRead) {
  CVlmSrcImgProcessqv process;
  auto image = makeImage(1, 1, 1, 1, 1, [](int64_t) { return 7.0; });
  // Two sizes of 2^40 multiply to 2^80, far beyond int64_t, while the buffer holds a single value.
  // A wrapped product could pass for a plausible count.
  image->dimX = image->dimY = int64_t(1) << 40;
  EXPECT_EQ(process.temporalAmplify(image.get(), 1.0), 0);
  EXPECT_EQ(process.sphericalCut(image.get()), 0);
  EXPECT_EQ(process.highpass_NeighborOff(image.get(), 1), 0);
  EXPECT_EQ(process.voxel_systemNoiseOffset(image.get(), 0), 0);
  // The value is read directly, because valuesOf would use the oversized dimensions to work out
  // its length.
  EXPECT_EQ(image->timeVoxelData[0], 7.0);
  image->dimX = image->dimY = 1;
}

TEST(VlmSrcImgProcess, HighPassWithoutMemoryForTheNewValuesSaysSo) {
  CVlmSrcImgProcessqv process;
  auto image = makeImage(2, 3, 3, 3, 1, [](int64_t i) { return double(i); });
  const std::vector<double> before = valuesOf(*image);
  testsupport::MessageBoxRecorder boxes;
  {
    // The inner scope limits the forced failure to this one call, so the checks after it can
    // allocate normally. happened() shows that the call really reached the failing allocation.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(process.highpass_NeighborOff(image.get(), 1), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.last(), CString("Not enough memory for HP source images"));
  // Failure has to leave the old values whole, so the new ones may not be written over them before
  // the allocation has succeeded.
  EXPECT_EQ(valuesOf(*image), before);
}

TEST(VlmSrcImgProcess, ValueIndexOutsideTheVoxelIsRefused) {
  CVlmSrcImgProcessqv process;
  auto image = makeImage(2, 2, 1, 1, 3, [](int64_t i) { return i + 1.0; });
  const std::vector<double> before = valuesOf(*image);
  // With three values per voxel the valid indices are 0 to 2. The list holds one index just below,
  // one just above, and the largest int64_t, where adding 1 to the index would overflow.
  for (int64_t k : {int64_t(-1), int64_t(3), INT64_MAX}) {
    EXPECT_EQ(process.voxel_systemNoiseOffset(image.get(), k), 0) << k;
    EXPECT_EQ(process.voxel_inverse(image.get(), k), 0) << k;
  }
  EXPECT_EQ(valuesOf(*image), before);
  // The refusal must come before the backup is taken, or a rejected call would leave one behind.
  EXPECT_TRUE(image->bkData.empty());
}

TEST(VlmSrcImgProcess, NoiseOffsetKeepsTheValuesBeforeTheOffsetAsBackup) {
  CVlmSrcImgProcessqv process;
  // The value index runs fastest, so the first voxel holds -2.0, -1.5 and -1.0, and index 2 is its
  // noise value.
  auto image = makeImage(2, 2, 2, 1, 3, [](int64_t i) { return i * 0.5 - 2.0; });
  const std::vector<double> before = valuesOf(*image);
  ASSERT_EQ(process.voxel_systemNoiseOffset(image.get(), 2), 1);
  EXPECT_EQ(image->bkData, before);
  EXPECT_EQ(image->_00bkHasData(), 1);
  // Value 0 of the first voxel: -2.0 - (-1.0).
  EXPECT_DOUBLE_EQ(image->timeVoxelData[0], -1.0);
  EXPECT_DOUBLE_EQ(image->timeVoxelData[2], -1.0);  // the noise value itself stays
  // The ranges follow the new values: value 0 is -1 in every voxel now.
  EXPECT_DOUBLE_EQ(image->compMax[0], -1.0);
  EXPECT_DOUBLE_EQ(image->compMin[0], -1.0);

  // A backup held already stays: the second offset does not overwrite it.
  ASSERT_EQ(process.voxel_systemNoiseOffset(image.get(), 0), 1);
  EXPECT_EQ(image->bkData, before);

  // One value per voxel with k = 0 changes nothing.
  auto single = makeImage(1, 3, 1, 1, 1, [](int64_t i) { return i + 0.25; });
  ASSERT_EQ(process.voxel_systemNoiseOffset(single.get(), 0), 1);
  EXPECT_EQ(valuesOf(*single), (std::vector<double>{0.25, 1.25, 2.25}));
}

TEST(VlmSrcImgProcess, SphericalMaximumNotPositiveStopsWithItsMessage) {
  // One voxel at the image centre: every distance is 0.
  CVlmSrcImgProcessqv process;
  // Starting from values other than 0 shows that the refused calls really write the extremes.
  process.distanceMin = 3.0;
  process.distanceMax = 4.0;
  auto image = makeImage(2, 1, 1, 1, 2, [](int64_t i) { return i + 1.0; });
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(process.sphericalRegulate(image.get(), 1.0, 0), 0);
  EXPECT_EQ(process.sphericalCut(image.get()), 0);
  EXPECT_EQ(process.sphericalDeepCut(image.get()), 0);
  // Each of the three refusals shows one box of its own.
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last(), CString("Spherical maximum <= 0.0?!"));
  EXPECT_EQ(process.distanceMin, 0.0);
  EXPECT_EQ(process.distanceMax, 0.0);
  EXPECT_EQ(valuesOf(*image), (std::vector<double>{1, 2, 3, 4}));
}

TEST(VlmSrcImgProcess, CentreModesAndTheOriginAlongY) {
  // With "Image Center" and "Image Bottom" the distances do not depend on the origin along y;
  // with "System Bottom" they do.
  struct Row {
    int mode;
    bool dependsOnY;
  } rows[] = {{0, false}, {1, false}, {2, true}};
  for (const Row& row : rows) {
    double extremes[2][2];
    for (int pass = 0; pass < 2; ++pass) {
      CVlmSrcImgProcessqv process;
      process.sphereCenterMode = row.mode;
      auto image = makeImage(1, 3, 4, 3, 1, [](int64_t) { return 1.0; });
      // Only y differs between the two passes, so a change in the extremes can come from nothing
      // else.
      image->originSphere.setSphere(-3.0, pass == 0 ? 10.0 : 50.0, 2.0, 0);
      ASSERT_EQ(process.sphericalCut(image.get()), 1);
      extremes[pass][0] = process.distanceMin;
      extremes[pass][1] = process.distanceMax;
    }
    // Comparing the inequality with the flag tests both directions: modes 0 and 1 must give
    // identical extremes, and mode 2 must give different ones.
    EXPECT_EQ(extremes[0][1] != extremes[1][1], row.dependsOnY) << row.mode;
    EXPECT_EQ(extremes[0][0] != extremes[1][0], row.dependsOnY) << row.mode;
  }
}

TEST(VlmSrcImgProcess, AllZeroImagesStayZero) {
  CVlmSrcImgProcessqv process;
  auto image = makeImage(3, 2, 2, 2, 2, [](int64_t) { return 0.0; });
  EXPECT_EQ(process.FocalAmplifier4Slice(image.get(), 3.0, 2), 1);
  EXPECT_EQ(process.FocalAmplifyNorm4Slice(image.get(), 3.0, 2), 1);
  EXPECT_EQ(process.temporalAmplify(image.get(), 3.0), 1);
  EXPECT_EQ(process.temporalAmplifyNorm(image.get(), 3.0), 1);
  // A division by a zero maximum would leave NaN, which never equals 0 and so would fail here.
  for (double v : valuesOf(*image)) EXPECT_EQ(v, 0.0);
}

TEST(SrcImgProcess01Basic, RangeNormalisationSetsTheDisplayRange) {
  // The non-negative group spans 4, so 2 becomes 0 and 6 becomes 100; the negative group spans 3,
  // so -4 becomes 0 and -1 becomes 100.
  auto image = makeImage(1, 2, 2, 1, 1, [](int64_t i) { return std::vector<double>{2, 6, -4, -1}[i]; });
  ASSERT_EQ(CSrcImgProcess01Basic().normalize_rang100X(image.get()), 1);
  // Non-negative values run from 2 to 6, negative ones from -4 to -1: each group's own extremes.
  EXPECT_EQ(valuesOf(*image), (std::vector<double>{0, 100, 0, 100}));
  // The display range is not the range of the new values: it ends at 60 though they reach 100, and
  // goes down to -60 though none is negative.
  EXPECT_EQ(image->compMax[0], 60.0);
  EXPECT_EQ(image->showHigh[0], 60.0);
  EXPECT_EQ(image->compMin[0], -60.0);
  EXPECT_EQ(image->showLow[0], -60.0);
  EXPECT_EQ(image->nmlRangeDone, 1);
  EXPECT_EQ(image->nmlPosScale, 1.0);
  EXPECT_EQ(image->nmlNegScale, 1.0);

  // A group whose span is 0 becomes 0.
  auto flat = makeImage(1, 3, 1, 1, 1, [](int64_t) { return 5.0; });
  ASSERT_EQ(CSrcImgProcess01Basic().normalize_rang100X(flat.get()), 1);
  EXPECT_EQ(valuesOf(*flat), (std::vector<double>{0, 0, 0}));

  // A negative first value does not pull the non-negative minimum below the data; the record
  // keeps both groups' extremes per value index.
  auto first = makeImage(1, 2, 2, 1, 2, [](int64_t i) { return std::vector<double>{-4, 1, 2, 3, 7, -2, 12, 5}[i]; });
  ASSERT_EQ(CSrcImgProcess01Basic().normalize_rang100X(first.get()), 1);
  EXPECT_EQ(valuesOf(*first), (std::vector<double>{0, 0, 0, 50, 50, 0, 100, 100}));
  const CSrcDataParamqv& rec = first->param;
  ASSERT_EQ(rec.posMin.size(), 2u);
  EXPECT_EQ(rec.posMin[0], 2.0);
  EXPECT_EQ(rec.posMax[0], 12.0);
  EXPECT_EQ(rec.posCount[0], 3);
  EXPECT_EQ(rec.negMin[0], -4.0);
  EXPECT_EQ(rec.negCount[0], 1);
  EXPECT_EQ(rec.negHasI[0], 0);
  EXPECT_EQ(rec.posMin[1], 1.0);
  EXPECT_EQ(rec.posMax[1], 5.0);
  EXPECT_EQ(rec.negMax[1], -2.0);
}

TEST(SrcImgProcess01Basic, InverseKeepsZerosAndRefreshesTheRanges) {
  auto image = makeImage(1, 3, 1, 1, 2, [](int64_t i) { return std::vector<double>{1, 4, 2, 0, 3, -0.5}[i]; });
  // Display component 0 shows value index 1, so the refreshed compMax[0] and compMin[0] must
  // describe the inverted values and not the untouched 1, 2, 3.
  image->showComp[0] = 1;
  ASSERT_EQ(CSrcImgProcess01Basic().voxel_inverse(image.get(), 1), 1);
  // Index 1 goes from 4, 0, -0.5 to 0.25, 0, -2: the zero is skipped rather than divided by.
  EXPECT_EQ(valuesOf(*image), (std::vector<double>{1, 0.25, 2, 0, 3, -2}));
  EXPECT_EQ(image->compMax[0], 0.25);
  EXPECT_EQ(image->compMin[0], -2);
}

TEST(SrcImgProcess01Basic, HighPassKeepsTheCurrentSlice) {
  auto image = makeImage(3, 2, 2, 2, 1, [](int64_t i) { return double(i % 5); });
  image->sliceCurrent = 2;
  // Assigning sliceCurrent does not move sliceData, so the view is aimed at the slice here.
  image->pointSliceDataAtCurrent();
  ASSERT_EQ(CSrcImgProcess01Basic().highpass_NeighborOff(image.get(), 1), 1);
  EXPECT_EQ(image->sliceCurrent, 2);
  // A slice holds 2*2*2*1 = 8 values, so slice 2 starts at offset 16.
  EXPECT_EQ(image->sliceData, image->timeVoxelData + 16);
}

TEST(CvlmPrcsViewer, AddRemoveAndInvalidateKeepTheListRight) {
  CVlmSrcImgProcessqv list;
  CWnd a, b;  // windows not created: listed, never repainted
  // Adding returns the new length of the list, or 0 when the window is listed already. A null
  // pointer is accepted as an entry.
  EXPECT_EQ(list.viewerAdd(&a), 1);
  EXPECT_EQ(list.viewerAdd(&a), 0);
  EXPECT_EQ(list.viewerAdd(nullptr), 2);
  // Removing an unlisted window gives -1, which keeps it apart from 0, the length of an emptied
  // list.
  EXPECT_EQ(list.viewerRemove(&b, false), -1);
  EXPECT_EQ(list.viewerCount(), 2);
  // Invalidating lists an unlisted window first.
  EXPECT_EQ(list.viewerInvalidate(true, &b, false), 1);
  EXPECT_EQ(list.viewerCount(), 3);
  // With the last flag set the call covers the whole list and returns 3; without it, a null window
  // gives 0.
  EXPECT_EQ(list.viewerInvalidate(true, nullptr, true), 3);
  EXPECT_EQ(list.viewerInvalidate(true, nullptr, false), 0);
  EXPECT_EQ(list.viewerRemove(&a, false), 2);
  // Removing the first entry moves the null entry up to index 0.
  EXPECT_EQ(list.viewerAt(0), nullptr);
  // The flag clears the list whatever window is passed.
  EXPECT_EQ(list.viewerRemove(nullptr, true), 0);
  EXPECT_EQ(list.viewerCount(), 0);
}
