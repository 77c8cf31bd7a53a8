// The colour processor: grey, tint, inversion, edge and the mean-of-means "median" against
// NumPy/SciPy goldens, the clamped edge, the scrambles against the Windows-compatible generator,
// the "Image Scramble" dialog and the renderer refresh.
#include "anatomy/bio_analysis_data_process/BioAnaDataBmPrcoess.h"

#include "afx/Random.h"
#include "anatomy/bio_analysis_data_process/tests/BioProcessTestImages.h"
#include "display/bio_render/BioAnaDataRnd2Dqv.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using bioprocesstest::at;
using bioprocesstest::fill;
using bioprocesstest::vec;
using bioprocesstest::wordsOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

namespace {
#include "anatomy/bio_analysis_data_process/tests/BioProcessGoldens.inc"

// The dialog keeps its ids in an unnamed namespace of its own file, so they are repeated here. The
// values must stay equal, or the script would read and type into the wrong boxes.
enum : int {
  IDC_START_X = 2063,
  IDC_END_X = 2064,
  IDC_START_Y = 2065,
  IDC_END_Y = 2066,
  IDC_STEP_X = 2067,
  IDC_STEP_Y = 2068,
  IDC_RANGE_X = 2069,
  IDC_RANGE_Y = 2070,
};

// The offsets the scrambles add, drawn from the seeded Windows-compatible sequence.
struct Offsets {
  // Seeds the one shared generator, so a prediction may start only after the operation under test
  // has finished drawing from it.
  explicit Offsets(unsigned seed) { afx::srand(seed); }
  // rand() gives 0 to 32767, so the result runs from base to base + scale - 1. Scale 254 with base
  // 1 gives 1 to 254, and scale 255 with base 0 gives 0 to 254. The product stays well inside an
  // int.
  UINT32 next(int scale, UINT32 base) { return base + static_cast<UINT32>(scale * afx::rand() / 32768); }
};

// The colour bytes plus r1 + r2 * 0x100 + r3 * 0x10000, carries passing from red to green to
// blue; the mark byte untouched.
UINT32 addChannels(UINT32 w, UINT32 r1, UINT32 r2, UINT32 r3) {
  // The sum is made on the whole word, so 0x400000FF plus a red offset of 1 gives 0x40000100. A
  // carry out of blue would reach the top byte; the mask cuts it off and the old top byte is put
  // back.
  return (w & 0xFF000000) | ((w + r1 + (r2 << 8) + (r3 << 16)) & 0x00FFFFFF);
}

// Runs op (which seeds with the time) and finds the second whose seed gives `expect(seed)`.
bool matchesSomeSecond(const std::function<void()>& op, const std::function<std::vector<UINT32>(unsigned)>& expect,
                       const CBioAnaDataqv& image) {
  // The clock is read on both sides of op because a second may pass while it runs. Every second in
  // between is tried as a seed, usually one or two.
  const auto t0 = static_cast<unsigned>(std::time(nullptr));
  op();
  const auto t1 = static_cast<unsigned>(std::time(nullptr));
  // The result is copied before any prediction is made, since expect reseeds the generator and
  // builds its own words.
  const std::vector<UINT32> got = wordsOf(image);
  for (unsigned s = t0; s <= t1; ++s)
    if (expect(s) == got) return true;
  return false;
}

}  // namespace

TEST(BioAnaDataBmPrcoess, ColourOperationsMatchTheGoldens) {
  using Op = std::function<int(CBioAnaDataBmPrcoessqv&)>;
  // Each case runs on a fresh image and processor, so an operation that changes the words cannot
  // affect the next golden.
  struct Case {
    const char* name;
    Op op;
    const UINT32* input;
    const INT64* dims;
    const UINT32* expected;
  } cases[] = {
      {"gray picture", [](auto& p) { return p.toGray(); }, kPicture, kPictureDims, kGrayPicture},
      {"gray volume", [](auto& p) { return p.toGray(); }, kColourVolume, kColourVolumeDims, kGrayVolume},
      {"tint picture", [](auto& p) { return p.colorize(-1, -1, -1, -1, 0x007FC020); }, kPicture, kPictureDims,
       kColorizePicture},
      {"tint volume", [](auto& p) { return p.colorize(-1, -1, -1, -1, 0x007FC020); }, kColourVolume,
       kColourVolumeDims, kColorizeVolume},
      {"reverse picture", [](auto& p) { return p.reverse(-1, -1, -1, -1); }, kPicture, kPictureDims,
       kReversePicture},
      {"reverse volume", [](auto& p) { return p.reverse(-1, -1, -1, -1); }, kColourVolume, kColourVolumeDims,
       kReverseVolume},
      {"edge picture", [](auto& p) { return p.edgeEnhence(); }, kPicture, kPictureDims, kEdgePicture},
      {"edge volume", [](auto& p) { return p.edgeEnhence(); }, kColourVolume, kColourVolumeDims, kEdgeVolume},
      {"median picture", [](auto& p) { return p.medianFilter(); }, kPicture, kPictureDims, kMedianPicture},
      {"median volume", [](auto& p) { return p.medianFilter(); }, kColourVolume, kColourVolumeDims, kMedianVolume},
  };
  for (const Case& c : cases) {
    CBioAnaDataqv image;
    fill(image, c.dims, c.input);
    // A spacing different from the usual default would expose an operation that resets the image's
    // geometry along with its words.
    image.spaceX = 0.5;
    CBioAnaDataBmPrcoessqv processor;
    processor.anaData = &image;
    ASSERT_EQ(c.op(processor), 1) << c.name;
    EXPECT_EQ(wordsOf(image), vec(c.expected, c.dims)) << c.name;
    EXPECT_EQ(image.dimX, c.dims[0]) << c.name;
    EXPECT_EQ(image.dimY, c.dims[1]) << c.name;
    EXPECT_EQ(image.dimZ, c.dims[2]) << c.name;
    EXPECT_EQ(image.spaceX, 0.5) << c.name;
  }
}

TEST(BioAnaDataBmPrcoess, GreyTintAndInversionOfSinglePixels) {
  // The grey values fit weights of 0.30, 0.59 and 0.11, rounded down. For 0x123456 red is 86,
  // green 52 and blue 18, so 25.8 + 30.68 + 1.98 = 58.46 gives 58 or 0x3A. A white tint keeps that
  // grey and a black one gives 0. Tint and inversion keep the top byte, while grey clears it.
  struct Case {
    UINT32 word;
    std::function<int(CBioAnaDataBmPrcoessqv&)> op;
    UINT32 expected;
  } cases[] = {
      {0x300000FF, [](auto& p) { return p.toGray(); }, 0x004C4C4C},  // red 76, marks dropped
      {0x0000FF00, [](auto& p) { return p.toGray(); }, 0x00969696},  // green 150
      {0x00FF0000, [](auto& p) { return p.toGray(); }, 0x001C1C1C},  // blue 28
      {0x20123456, [](auto& p) { return p.colorize(-1, -1, -1, -1, 0x00FFFFFF); }, 0x203A3A3A},
      {0x20123456, [](auto& p) { return p.colorize(-1, -1, -1, -1, 0); }, 0x20000000},
      {0x40123456, [](auto& p) { return p.reverse(-1, -1, -1, -1); }, 0x40EDCBA9},
  };
  for (const Case& c : cases) {
    CBioAnaDataqv image;
    const INT64 d[3] = {1, 1, 1};
    fill(image, d, &c.word);
    CBioAnaDataBmPrcoessqv processor;
    processor.anaData = &image;
    ASSERT_EQ(c.op(processor), 1);
    EXPECT_EQ(image.words[0], c.expected) << std::hex << c.word;
  }
}

TEST(BioAnaDataBmPrcoess, ReverseTwiceRestoresTheImage) {
  CBioAnaDataqv image;
  // Inversion maps each channel c to 255 - c, which undoes itself. The comparison takes whole
  // words, so a lost mark byte would also fail.
  fill(image, kPictureDims, kPicture);
  CBioAnaDataBmPrcoessqv processor;
  processor.anaData = &image;
  ASSERT_EQ(processor.reverse(-1, -1, -1, -1), 1);
  ASSERT_EQ(processor.reverse(-1, -1, -1, -1), 1);
  EXPECT_EQ(wordsOf(image), vec(kPicture, kPictureDims));
}

TEST(BioAnaDataBmPrcoess, EdgeIsClampedAtWhiteAndBlackOnUniformOrTinyImages) {
  // Around (1, 1): red differences 65 along y and 65 along x, 2 * 130 = 260 -> 255, not 4.
  const INT64 d[3] = {3, 3, 1};
  // Words are indexed x * 3 + y, so the only interior pixel is word 4. Its neighbours below and to
  // the left keep red 0, which makes each difference the full 0x41 = 65.
  std::vector<UINT32> w(9, 0x30000000);
  w[(1 * 3 + 2)] = 0x30000041;  // (1, 2): above
  w[(2 * 3 + 1)] = 0x30000041;  // (2, 1): right
  w[(1 * 3 + 1)] = 0x300000FF;
  CBioAnaDataqv image;
  fill(image, d, w.data());
  CBioAnaDataBmPrcoessqv processor;
  processor.anaData = &image;
  ASSERT_EQ(processor.edgeEnhence(), 1);
  // The expected word has no 0x30 on top: the edge image drops the marks that the input carried.
  EXPECT_EQ(at(image, 1, 1, 0), 0x000000FFu);
  // Pixels on the rim lack a neighbour on one side and come out as 0. Index 4 is left out because
  // it is the centre checked above.
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_EQ(image.words[i], 0u) << i;

  // Size 2 has no interior pixel at all, while size 5 has one whose differences are all 0. Both
  // must end fully black, marks included, in each of the two slices.
  for (const INT64 size : {2, 5}) {
    const INT64 dims[3] = {size, size, 2};
    std::vector<UINT32> uniform(static_cast<size_t>(size * size * 2), 0x10808080);
    CBioAnaDataqv flat;
    fill(flat, dims, uniform.data());
    processor.anaData = &flat;
    ASSERT_EQ(processor.edgeEnhence(), 1);
    EXPECT_EQ(wordsOf(flat), std::vector<UINT32>(uniform.size(), 0u)) << size;
  }
}

TEST(BioAnaDataBmPrcoess, MedianIsTheMeanOfTheTwoLineMeansAndKeepsAUniformInterior) {
  // Around (1, 1): blue is a bright outlier in a dark cross, (16 + 240 + 16) / 3 = 90 on both
  // lines, where a true median would give 16. Green: across x (0 + 0 + 30) / 3 = 10, along y
  // (0 + 0 + 2) / 3 = 0, (10 + 0) / 2 = 5, where the five-pixel mean is 6 and the median 0.
  const INT64 d[3] = {3, 3, 1};
  std::vector<UINT32> w(9, 0x00100000);
  w[4] = 0x20F00000;             // (1, 1): the centre
  w[2 * 3 + 1] = 0x00101E00;     // (2, 1): right
  w[1 * 3 + 2] = 0x00100200;     // (1, 2): above
  CBioAnaDataqv image;
  fill(image, d, w.data());
  CBioAnaDataBmPrcoessqv processor;
  processor.anaData = &image;
  ASSERT_EQ(processor.medianFilter(), 1);
  // Read byte by byte: 0x20 are the centre's marks, 0x5A is blue 90, 0x05 is green 5, and red
  // stays 0.
  EXPECT_EQ(at(image, 1, 1, 0), 0x205A0500u);  // the centre's marks stay
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_EQ(image.words[i], 0u) << i;

  const INT64 d5[3] = {5, 4, 1};
  // In a uniform picture each line mean equals the pixel itself, so any interior change would be a
  // rounding or indexing error.
  std::vector<UINT32> uniform(20, 0x30405060);
  CBioAnaDataqv flat;
  fill(flat, d5, uniform.data());
  processor.anaData = &flat;
  ASSERT_EQ(processor.medianFilter(), 1);
  for (INT64 x = 0; x < 5; ++x)
    for (INT64 y = 0; y < 4; ++y) {
      // The filter leaves the outermost pixels at 0, marks included. Of the 5 x 4 pixels only the
      // inner 3 x 2 keep their value.
      const bool border = x == 0 || x == 4 || y == 0 || y == 3;
      EXPECT_EQ(at(flat, x, y, 0), border ? 0u : 0x30405060u) << x << "," << y;
    }
}

TEST(BioAnaDataBmPrcoess, NothingIsDoneWithoutAnImageOrWords) {
  CBioAnaDataBmPrcoessqv processor;
  CBioAnaDataqv empty;
  // Covers both ways of having nothing to work on: no image attached, and an image that holds no
  // words.
  for (CBioAnaDataqv* image : {static_cast<CBioAnaDataqv*>(nullptr), &empty}) {
    processor.anaData = image;
    EXPECT_EQ(processor.toGray(), 0);
    EXPECT_EQ(processor.colorize(-1, -1, -1, -1, 0xFF), 0);
    EXPECT_EQ(processor.reverse(-1, -1, -1, -1), 0);
    EXPECT_EQ(processor.edgeEnhence(), 0);
    EXPECT_EQ(processor.medianFilter(), 0);
    EXPECT_EQ(processor.scramble(), 0);
    EXPECT_EQ(processor.scrambleX(-1, -1, -1, -1, 1, 1, 0, 0), 0);
  }
  // The loop leaves the processor pointing at the empty image, so it is detached before these two
  // calls are checked with no image.
  processor.anaData = nullptr;
  EXPECT_EQ(processor.scrambleP(), 0);
  EXPECT_EQ(processor.updateAnaData2DShow(1), 0);
}

TEST(BioAnaDataBmPrcoess, ChangedPixelsDropTheRenderersPlaneCaches) {
  CBioAnaDataqv image;
  fill(image, kPictureDims, kPicture);
  auto renderer = std::make_unique<CBioAnaDataRnd2Dqv>();
  CBioAnaDataBmPrcoessqv processor;
  processor.anaData = &image;
  processor.renderer = renderer.get();
  // The operations share one image and run on each other's results. That is harmless here, because
  // only the return value and the renderer's caches are examined.
  const std::function<int()> ops[] = {
      [&] { return processor.toGray(); },
      [&] { return processor.colorize(-1, -1, -1, -1, 0xFF); },
      [&] { return processor.reverse(-1, -1, -1, -1); },
      [&] { return processor.edgeEnhence(); },
      [&] { return processor.medianFilter(); },
      [&] { return processor.scramble(); },
  };
  for (const auto& op : ops) {
    // Planted again before each operation, since the previous one has cleared both. The renderer
    // takes over the two allocations, and null afterwards shows that they were dropped.
    renderer->coronalPixels.reset(new RGBQUAD[4]);
    renderer->bmiCoronal = new SliceBitmapHeader();
    ASSERT_EQ(op(), 1);
    EXPECT_EQ(renderer->coronalPixels, nullptr);
    EXPECT_EQ(renderer->bmiCoronal, nullptr);
  }
  // The grid scramble leaves the caches to its caller.
  renderer->coronalPixels.reset(new RGBQUAD[4]);
  ASSERT_EQ(processor.scrambleX(-1, -1, -1, -1, 1, 1, 0, 0), 1);
  EXPECT_NE(renderer->coronalPixels, nullptr);
  // Without the flag only the colour buffers go.
  renderer->bmiAxial = new SliceBitmapHeader();
  // The pixel buffer that survived the grid scramble is still in place, so this call has something
  // to clear. The header must outlive it, because the flag is 0.
  EXPECT_EQ(processor.updateAnaData2DShow(0), 1);
  EXPECT_EQ(renderer->coronalPixels, nullptr);
  EXPECT_NE(renderer->bmiAxial, nullptr);
}

TEST(BioAnaDataBmPrcoess, ScrambleAddsCarryingOffsetsAboveTheBottomRowAndKeepsTheMarks) {
  CBioAnaDataqv image;
  fill(image, kColourVolumeDims, kColourVolume);
  // A red of 255 carries into green, a blue of 255 stops short of the mark byte.
  at(image, 1, 2, 0) = 0x400000FF;
  at(image, 2, 3, 0) = 0x30FFFFFF;
  const std::vector<UINT32> before = wordsOf(image);
  CBioAnaDataBmPrcoessqv processor;
  processor.anaData = &image;
  const INT64 nx = image.dimX, ny = image.dimY, nz = image.dimZ;
  // Replays the scramble from the untouched copy. Each word consumes three random numbers, so the
  // loops must visit x, y and z in the processor's nesting order and skip y = 0 without drawing,
  // or all later offsets shift.
  auto expect = [&](unsigned seed) {
    Offsets offsets(seed);
    std::vector<UINT32> w = before;
    for (INT64 x = 0; x < nx; ++x)
      for (INT64 y = 1; y < ny; ++y)
        for (INT64 z = 0; z < nz; ++z) {
          // Separate declarators are evaluated left to right, which fixes the draw order as red,
          // green, blue. As arguments of a single call the order would be unspecified.
          const UINT32 r1 = offsets.next(254, 1), r2 = offsets.next(254, 1), r3 = offsets.next(254, 1);
          UINT32& v = w[static_cast<size_t>((x * ny + y) * nz + z)];
          v = addChannels(v, r1, r2, r3);
        }
    return w;
  };
  EXPECT_TRUE(matchesSomeSecond([&] { processor.scramble(); }, expect, image));
  // Checks the fixed properties independently of any seed, so a failure here points to the exact
  // word, which the comparison above cannot do.
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y)
      for (INT64 z = 0; z < nz; ++z) {
        const size_t i = static_cast<size_t>((x * ny + y) * nz + z);
        const UINT32 now = image.words[i], old = before[i];
        EXPECT_EQ(now & 0xFF000000, old & 0xFF000000);
        if (y == 0) {
          EXPECT_EQ(now, old);
        }
      }
}

TEST(BioAnaDataBmPrcoess, GridScrambleVisitsTheNormalisedBoxOnItsSteps) {
  struct Case {
    // The first six numbers are passed to the call; the last six are the box and steps used for
    // the prediction. The second case is expected to visit x = 1, 3, 5 and y = 1, 4, which makes
    // six pixels.
    int x0, y0, x1, y1, stepX, stepY;
    int bx0, by0, bx1, by1, sx, sy;  // the box and steps it stands for
  } cases[] = {
      {-1, -1, -1, -1, 1, 1, 0, 0, 6, 5, 1, 1},  // every pixel
      {5, 4, 1, 1, 2, 3, 1, 1, 5, 4, 2, 3},      // ends ordered
      {2, 1, 50, 40, 0, -2, 2, 1, 6, 5, 1, 1},   // clamped, steps below 1 count as 1
  };
  for (const Case& c : cases) {
    CBioAnaDataqv image;
    fill(image, kPictureDims, kPicture);
    const std::vector<UINT32> before = wordsOf(image);
    CBioAnaDataBmPrcoessqv processor;
    processor.anaData = &image;
    const INT64 ny = image.dimY;
    // Here the rows form the outer loop and the columns the inner one, the reverse of the full
    // scramble. The nesting decides which pixel receives which random numbers.
    auto expect = [&](unsigned seed) {
      Offsets offsets(seed);
      std::vector<UINT32> w = before;
      for (int y = c.by0; y <= c.by1; y += c.sy)
        for (int x = c.bx0; x <= c.bx1; x += c.sx) {
          // With base 0 an offset may be 0, so a visited pixel can legitimately keep its value.
          // That is why the test compares with a prediction and does not simply look for changed
          // pixels.
          const UINT32 r1 = offsets.next(255, 0), r2 = offsets.next(255, 0), r3 = offsets.next(255, 0);
          UINT32& v = w[static_cast<size_t>(x * ny + y)];
          v = addChannels(v, r1, r2, r3);
        }
      return w;
    };
    // The scramble seeds itself from the clock, so its result can be recognised only by trying the
    // seconds during which it ran.
    EXPECT_TRUE(matchesSomeSecond(
        [&] { EXPECT_EQ(processor.scrambleX(c.x0, c.y0, c.x1, c.y1, c.stepX, c.stepY, 0, 0), 1); }, expect, image))
        << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1;
  }
}

TEST(BioAnaDataBmPrcoess, ScrambleDialogShowsTheImageAndRunsTheCorrectedBox) {
  // The strings are what gets typed, the numbers are the box and steps that should result. In the
  // first case x runs from 1 to 5, half that range limits the step of 9 to 2, and the columns
  // visited are 1, 3 and 5. In the second case a Y step of 0 counts as 1.
  struct Case {
    const char* startX;
    const char* endX;
    const char* startY;
    const char* endY;
    const char* stepX;
    const char* stepY;
    int bx0, by0, bx1, by1, sx, sy;
  } cases[] = {
      // End X < Start X is exchanged; the steps are limited to half the ranges.
      {"5", "1", "0", "5", "9", "1", 1, 0, 5, 5, 2, 1},
      // End Y < Start Y: the rows are ordered by the box normalisation and still scrambled.
      {"0", "6", "4", "1", "1", "0", 0, 1, 6, 4, 1, 1},
  };
  for (const Case& c : cases) {
    CBioAnaDataqv image;
    fill(image, kPictureDims, kPicture);
    const std::vector<UINT32> before = wordsOf(image);
    CBioAnaDataBmPrcoessqv processor;
    processor.anaData = &image;
    // The script has to be filled before scrambleP runs, because the dialog is modal and the call
    // does not return until a button has closed it.
    DialogScript script;
    script.then([&](CDialog& d) {
      // The dialog opens on the whole picture: the end values are the last indices, 6 and 5, of a
      // 7 x 6 image, and the ranges match them.
      EXPECT_EQ(textOf(d, IDC_START_X), CString("0"));
      EXPECT_EQ(textOf(d, IDC_END_X), CString("6"));
      EXPECT_EQ(textOf(d, IDC_START_Y), CString("0"));
      EXPECT_EQ(textOf(d, IDC_END_Y), CString("5"));
      EXPECT_EQ(textOf(d, IDC_STEP_X), CString("1"));
      EXPECT_EQ(textOf(d, IDC_STEP_Y), CString("1"));
      EXPECT_EQ(textOf(d, IDC_RANGE_X), CString("6"));
      EXPECT_EQ(textOf(d, IDC_RANGE_Y), CString("5"));
      typeInto(d, IDC_START_X, c.startX);
      typeInto(d, IDC_END_X, c.endX);
      typeInto(d, IDC_START_Y, c.startY);
      typeInto(d, IDC_END_Y, c.endY);
      typeInto(d, IDC_STEP_X, c.stepX);
      typeInto(d, IDC_STEP_Y, c.stepY);
      // OK triggers the transfer from the boxes to the dialog's members, so all typing has to come
      // before it.
      clickButton(d, IDOK);
    });
    const INT64 ny = image.dimY;
    auto expect = [&](unsigned seed) {
      Offsets offsets(seed);
      std::vector<UINT32> w = before;
      for (int y = c.by0; y <= c.by1; y += c.sy)
        for (int x = c.bx0; x <= c.bx1; x += c.sx) {
          const UINT32 r1 = offsets.next(255, 0), r2 = offsets.next(255, 0), r3 = offsets.next(255, 0);
          UINT32& v = w[static_cast<size_t>(x * ny + y)];
          v = addChannels(v, r1, r2, r3);
        }
      return w;
    };
    // The time spent in the dialog lies inside the measured interval, so the seed is found whether
    // it is taken before or after the dialog closes.
    EXPECT_TRUE(matchesSomeSecond([&] { EXPECT_EQ(processor.scrambleP(), 1); }, expect, image)) << c.startX;
    // A script left unfinished would mean that the dialog did not open or did not reach the step.
    // The single caption shows that no second dialog followed.
    EXPECT_EQ(script.unfinished(), 0);
    EXPECT_EQ(script.captions(), std::vector<CString>{CString("Image Scramble")});
  }
}

TEST(BioAnaDataBmPrcoess, CancelledScrambleDialogChangesNothing) {
  CBioAnaDataqv image;
  fill(image, kPictureDims, kPicture);
  CBioAnaDataBmPrcoessqv processor;
  processor.anaData = &image;
  DialogScript script;
  script.then([](CDialog& d) {
    // A changed step makes sure that there is an edit to discard, so the unchanged words show that
    // Cancel stops the scramble and not merely that nothing was entered.
    typeInto(d, IDC_STEP_X, "2");
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(processor.scrambleP(), 0);
  EXPECT_EQ(wordsOf(image), vec(kPicture, kPictureDims));
}

TEST(BioAnaDataBmPrcoess, RefusedBuffersLeaveTheImageAsItWas) {
  const std::function<int(CBioAnaDataBmPrcoessqv&)> ops[] = {
      [](auto& p) { return p.edgeEnhence(); },
      [](auto& p) { return p.medianFilter(); },
  };
  for (const auto& op : ops) {
    CBioAnaDataqv image;
    fill(image, kPictureDims, kPicture);
    // The address is kept as well as the contents, so replacing the buffer with an equal copy
    // would also be noticed.
    const UINT32* words = image.words.get();
    CBioAnaDataBmPrcoessqv processor;
    processor.anaData = &image;
    MessageBoxRecorder boxes;
    // Created only after the image and the processor are set up, so that the refusal falls on the
    // buffer the operation requests.
    allocfail::FailNothrowAllocation failure;
    EXPECT_EQ(op(processor), 0);
    // Confirms that the 0 came from the refused allocation and not from an earlier exit that
    // requested no memory.
    EXPECT_TRUE(failure.happened());
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Not enough memory")});
    EXPECT_EQ(image.words.get(), words);
    EXPECT_EQ(wordsOf(image), vec(kPicture, kPictureDims));
  }
}
