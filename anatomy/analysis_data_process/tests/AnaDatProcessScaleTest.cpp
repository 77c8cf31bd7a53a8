// Doubling, halving, size limits, cubic resampling and cropping of the bound volume: the word
// maps against NumPy, the marks, the edges, and that the anatomy stays at its millimetres.
#include "anatomy/analysis_data_process/AnaDatProcess3Scale.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "ui/3DSelect.h"

#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "ui/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

#include "data/VolumeScaleGoldens.inc"

// Keeps every message text and answers from a queue (No once it is empty).
struct Messages {
  std::vector<std::string> texts;
  std::deque<int> answers;
  AfxMessageBoxHandler previous;
  Messages() {
    // The handler captures this, so it works only while the object stays alive at its address.
    // Because the destructor puts the previous handler back, a Messages has to live in the scope
    // whose questions it answers.
    previous = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
      texts.push_back(text.toUtf8());
      if (answers.empty()) return int(IDNO);
      const int a = answers.front();
      answers.pop_front();
      return a;
    });
  }
  ~Messages() { AfxSetMessageBoxHandler(previous); }
};

// Hands a fresh copy of the words to the volume. Nothing here deletes the block after setVoxels,
// and the reference arrays are const, so they cannot be passed on directly. The source must hold
// at least dims[0] * dims[1] * dims[2] words.
void fill(CAnaDataqv& v, const INT64 dims[3], const WORD* words) {
  const INT64 n = dims[0] * dims[1] * dims[2];
  WORD* block = new WORD[static_cast<size_t>(n)];
  std::copy(words, words + n, block);
  v.setVoxels(block, dims[0], dims[1], dims[2]);
}

// Copies the words in storage order, where z runs fastest: voxel (x, y, z) sits at (x * dimY + y)
// * dimZ + z.
std::vector<WORD> wordsOf(const CAnaDataqv& v) { return {v.voxels, v.voxels + v.dimX * v.dimY * v.dimZ}; }

// A line of words along one axis of a 1-voxel-thick volume.
void line(CAnaDataqv& v, int axis, const std::vector<WORD>& w) {
  // With the other two sizes at 1 the words are contiguous whichever axis is chosen, so the same
  // input list and the same expected list serve x, y and z.
  INT64 d[3] = {1, 1, 1};
  d[axis] = static_cast<INT64>(w.size());
  fill(v, d, w.data());
}

TEST(AnaDatProcessScale, DoubleAndHalfEveryAxisMatchTheNumpyWordMaps) {
  struct Case {
    const char* name;
    int (CAnaDatProcess3Scale::*op)();
    int axis;
    bool doubling;
    const WORD* want;
  };
  const Case cases[] = {
      {"doubleX", &CAnaDatProcess3Scale::doubleX, 0, true, kDoubleX},
      {"doubleY", &CAnaDatProcess3Scale::doubleY, 1, true, kDoubleY},
      {"doubleZ", &CAnaDatProcess3Scale::doubleZ, 2, true, kDoubleZ},
      {"halfX", &CAnaDatProcess3Scale::halfX, 0, false, kHalfX},
      {"halfY", &CAnaDatProcess3Scale::halfY, 1, false, kHalfY},
      {"halfZ", &CAnaDatProcess3Scale::halfZ, 2, false, kHalfZ},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAnaDataqv v;
    fill(v, kDimsA, kVolumeA);
    v.spaceX = 0.8, v.spaceY = 1.2, v.spaceZ = 2.0;
    v.planeX = 3, v.planeY = 3, v.planeZ = 1;
    CAnaDatProcess3Scale p;
    p.anaData = &v;
    ASSERT_EQ((p.*c.op)(), 1);
    INT64 d[3] = {kDimsA[0], kDimsA[1], kDimsA[2]};
    // Halving divides as integers, so an axis with an odd count loses its last voxel. The sizes
    // are asserted before the words are compared because they also give the length read from the
    // reference array.
    d[c.axis] = c.doubling ? 2 * d[c.axis] : d[c.axis] / 2;
    ASSERT_EQ(v.dimX, d[0]);
    ASSERT_EQ(v.dimY, d[1]);
    ASSERT_EQ(v.dimZ, d[2]);
    EXPECT_EQ(wordsOf(v), std::vector<WORD>(c.want, c.want + d[0] * d[1] * d[2]));
    const double space[3] = {0.8, 1.2, 2.0};
    const INT64 plane[3] = {3, 3, 1};
    // The factor applies to the spacing and is also what the resample field must hold: doubling y
    // takes 1.2 mm to 0.6 mm and records 0.5, halving takes it to 2.4 mm and records 2.0. The two
    // other axes keep their spacing and 1.0.
    const double f = c.doubling ? 0.5 : 2.0;
    const double gotSpace[3] = {v.spaceX, v.spaceY, v.spaceZ};
    const double gotScale[3] = {v.resampleX, v.resampleY, v.resampleZ};
    const INT64 gotPlane[3] = {v.planeX, v.planeY, v.planeZ};
    for (int a = 0; a < 3; ++a) {
      EXPECT_DOUBLE_EQ(gotSpace[a], a == c.axis ? space[a] * f : space[a]) << a;
      EXPECT_DOUBLE_EQ(gotScale[a], a == c.axis ? f : 1.0) << a;
      // The current slice index goes the opposite way to the spacing: x index 3 becomes 6 when
      // doubled and 3 / 2 = 1 when halved, and z index 1 becomes 2 or 0.
      EXPECT_EQ(gotPlane[a], a != c.axis ? plane[a] : c.doubling ? 2 * plane[a] : plane[a] / 2) << a;
    }
  }
}

// The progress windows count what their operation names, each slice once: doubling and halving
// the source's z slices, the X-Z exchange the source's x slices, whatever order the walk takes.
TEST(AnaDatProcessScale, ProgressCountsTheSourceSlicesOnce) {
  struct Watch : CProgressqv::Watcher {
    std::vector<int> seen;
    // Starts at -1, which matches none of the expected counts, so an operation that reports no
    // range fails the comparison.
    int high = -1;
    void shown(const CString&) override {}
    void range(int, int h) override { high = h; }
    void position(int at) override { seen.push_back(at); }
  };
  const auto upTo = [](int n) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
    return v;
  };
  const struct {
    const char* name;
    int (*run)(CAnaDatProcessqv&);
    int slices;
  } cases[] = {
      {"doubleX", [](CAnaDatProcessqv& p) { return p.doubleX(); }, 5},
      {"doubleZ", [](CAnaDatProcessqv& p) { return p.doubleZ(); }, 5},
      {"halfX", [](CAnaDatProcessqv& p) { return p.halfX(); }, 5},
      {"halfY", [](CAnaDatProcessqv& p) { return p.halfY(); }, 5},
      {"flipX2Z", [](CAnaDatProcessqv& p) { return p.flipX2Z(); }, 3},
  };
  // The three sizes differ so that the reported count shows which axis was walked: 5 can only be
  // the z slices and 3 only the x slices. The words are uniform because only the progress calls
  // are checked.
  const INT64 dims[3] = {3, 4, 5};
  const std::vector<WORD> words(3 * 4 * 5, 100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAnaDataqv v;
    fill(v, dims, words.data());
    CAnaDatProcessqv p;
    p.anaData = &v;
    Watch watch;
    CProgressqv::setWatcher(&watch);
    const int result = c.run(p);
    // The watcher is a pointer to a local, so it is taken away before the ASSERT below, which can
    // return from the test and would leave the progress window pointing at a dead object.
    CProgressqv::setWatcher(nullptr);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(watch.high, c.slices);
    // The whole sequence is compared, so a skipped slice, a repeated one or a step backwards fails
    // even when the range is right.
    EXPECT_EQ(watch.seen, upTo(c.slices));
  }
}

// The low twelve bits of a word hold the grey and the bits above them the mark. Averaging whole
// words would mix them, (4096 + 800 + 800) / 2 = 2848, so the greys are averaged alone and the
// mark is taken from the first voxel of the pair. Doubling keeps each old voxel and puts the mean
// of it and its successor behind it, as 10, 20 gives 10, 15, 20 and then the repeated 20.
TEST(AnaDatProcessScale, LinesKeepMarksApartFromTheGreyAndRepeatTheEdge) {
  struct Case {
    const char* name;
    int (CAnaDatProcess3Scale::*op)();
    int axis;
    std::vector<WORD> in, want;
  };
  const Case cases[] = {
      // The last new voxel repeats the last old one instead of fading to half.
      {"doubleZ", &CAnaDatProcess3Scale::doubleZ, 2, {10, 20}, {10, 15, 20, 20}},
      {"halfX drops the odd voxel", &CAnaDatProcess3Scale::halfX, 0, {10, 20, 30, 40, 50}, {15, 35}},
      // Mark1 grey 800 beside grey 800: grey 800 with the first voxel's mark, not grey 2848.
      {"halfY marks", &CAnaDatProcess3Scale::halfY, 1, {0x1000 | 800, 800, 800, 0x2000 | 800}, {0x1000 | 800, 800}},
      {"doubleX marks", &CAnaDatProcess3Scale::doubleX, 0, {0x1000 | 800, 0x3000 | 1000},
       {0x1000 | 800, 0x1000 | 900, 0x3000 | 1000, 0x3000 | 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAnaDataqv v;
    line(v, c.axis, c.in);
    CAnaDatProcess3Scale p;
    p.anaData = &v;
    ASSERT_EQ((p.*c.op)(), 1);
    EXPECT_EQ(wordsOf(v), c.want);
  }
}

TEST(AnaDatProcessScale, RefusalsLeaveTheVolumeAndSayWhy) {
  Messages m;
  CAnaDatProcess3Scale p;
  EXPECT_EQ(p.doubleX(), 0);  // nothing bound
  CAnaDataqv v;
  p.anaData = &v;
  EXPECT_EQ(p.halfY(), 0);  // no voxels, no message
  EXPECT_TRUE(m.texts.empty());
  const struct {
    int (CAnaDatProcess3Scale::*op)();
    int axis;
    const char* text;
  } cases[] = {{&CAnaDatProcess3Scale::halfX, 0, "X dimension is smaller than 1"},
               {&CAnaDatProcess3Scale::halfY, 1, "Y dimension is smaller than 1"},
               {&CAnaDatProcess3Scale::halfZ, 2, "Z dimension is smaller than 1"}};
  for (const auto& c : cases) {
    // One voxel along the axis would halve to none, 1 / 2 = 0, so the operation has to refuse and
    // keep the word with its mark. The volume is filled again for each case.
    line(v, c.axis, {0x1000 | 7});
    // Cleared for each case so that the list compared below holds just the one message of this
    // operation.
    m.texts.clear();
    EXPECT_EQ((p.*c.op)(), 0);
    EXPECT_EQ(m.texts, std::vector<std::string>{c.text});
    EXPECT_EQ(wordsOf(v), std::vector<WORD>{0x1000 | 7});
    EXPECT_EQ(v.dimX * v.dimY * v.dimZ, 1);
  }
}

// Millimetre position of a voxel position along each axis: index * spacing + origin.
void mmOf(const CAnaDataqv& v, const double* p, double out[3]) {
  // Voxel position 0 lies exactly at lftPstBtmMm, so that corner is the centre of the first voxel
  // and not its outer face.
  out[0] = p[0] * v.spaceX + v.lftPstBtmMm.centreX;
  out[1] = p[1] * v.spaceY + v.lftPstBtmMm.centreY;
  out[2] = p[2] * v.spaceZ + v.lftPstBtmMm.centreZ;
}

// Spacing, corner and voxel positions have to change together. Halving x moves the corner by half
// an old spacing s and doubles s, so a landmark at 1.0 must become (1.0 - 0.5) / 2 = 0.25: 0.25 *
// 2s + s / 2 is again 1.0 * s.
TEST(AnaDatProcessScale, FiducialsAndHeadOriginKeepTheirMillimetres) {
  const struct {
    const char* name;
    int (CAnaDatProcess3Scale::*op)();
  } cases[] = {{"doubleX", &CAnaDatProcess3Scale::doubleX}, {"doubleY", &CAnaDatProcess3Scale::doubleY},
               {"doubleZ", &CAnaDatProcess3Scale::doubleZ}, {"halfX", &CAnaDatProcess3Scale::halfX},
               {"halfY", &CAnaDatProcess3Scale::halfY},     {"halfZ", &CAnaDatProcess3Scale::halfZ},
               {"spatial3Dformat", &CAnaDatProcess3Scale::spatial3Dformat}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CAnaDataqv v;
    fill(v, kDimsB, kVolumeB);
    v.spaceX = kSpacingB[0], v.spaceY = kSpacingB[1], v.spaceZ = kSpacingB[2];
    v.lftPstBtmMm.centreX = -31.5, v.lftPstBtmMm.centreY = 12.25, v.lftPstBtmMm.centreZ = 4.0;
    v.fiducialsVoxel.fidPt[0].setFidPtPosition(1.0, 2.0, 3.0);
    // Fractional positions are used because an operation that rounded landmarks to whole voxels
    // would move them by more than the tolerance.
    v.fiducialsVoxel.fidPt[4].setFidPtPosition(2.7, 0.4, 4.1);
    v.originVoxel.centreX = 1.5, v.originVoxel.centreY = 1.0, v.originVoxel.centreZ = 2.5;
    // The rows are landmark 0, landmark 4 and the head origin, in the same order in both arrays.
    // They must be taken before the operation, which rewrites the positions, the spacing and the
    // corner in place.
    double before[3][3];
    mmOf(v, v.fiducialsVoxel.fidPt[0].posXYZ, before[0]);
    mmOf(v, v.fiducialsVoxel.fidPt[4].posXYZ, before[1]);
    const double o[3] = {v.originVoxel.centreX, v.originVoxel.centreY, v.originVoxel.centreZ};
    mmOf(v, o, before[2]);
    CAnaDatProcess3Scale p;
    p.anaData = &v;
    ASSERT_EQ((p.*c.op)(), 1);
    double after[3][3];
    mmOf(v, v.fiducialsVoxel.fidPt[0].posXYZ, after[0]);
    mmOf(v, v.fiducialsVoxel.fidPt[4].posXYZ, after[1]);
    const double o2[3] = {v.originVoxel.centreX, v.originVoxel.centreY, v.originVoxel.centreZ};
    mmOf(v, o2, after[2]);
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(after[k][a], before[k][a], 1e-9) << k << " " << a;
  }
}

TEST(AnaDatProcessScale, HalvingMovesTheOriginToTheCentreOfEachPair) {
  // Old voxels 0 and 1 (at 10 and 12 mm) become one voxel whose centre is 11 mm.
  CAnaDataqv v;
  line(v, 0, {100, 200, 300, 400});
  v.spaceX = 2.0;
  v.lftPstBtmMm.centreX = 10.0;
  CAnaDatProcess3Scale p;
  p.anaData = &v;
  ASSERT_EQ(p.halfX(), 1);
  // The corner moves by half the old spacing, 10 + 2.0 / 2 = 11. Leaving it at 10 would shift the
  // whole anatomy by 1 mm.
  EXPECT_DOUBLE_EQ(v.lftPstBtmMm.centreX, 11.0);
  EXPECT_DOUBLE_EQ(v.spaceX, 4.0);
}

TEST(AnaDatProcessScale, TheSelectionBoxFollowsTheGrid) {
  CAnaDataqv v;
  line(v, 2, std::vector<WORD>(10, 100));  // 1 x 1 x 10 at 1 mm
  C3DSelectqv box;
  box.m_nLocX = 0, box.m_nLocY = 0, box.m_nLocZ = 5;
  box.m_nSizeX = 1, box.m_nSizeY = 1, box.m_nSizeZ = 4;
  v.set3DSelectqv(&box);
  CAnaDatProcess3Scale p;
  p.anaData = &v;
  ASSERT_EQ(p.doubleZ(), 1);
  EXPECT_EQ(box.m_nLocZ, 10);
  EXPECT_EQ(box.m_nSizeZ, 8);
  // Halving undoes the doubling and brings z back to 10 voxels of 1 mm, which the resampling
  // numbers further down start from.
  ASSERT_EQ(p.halfZ(), 1);
  EXPECT_EQ(box.m_nLocZ, 5);
  EXPECT_EQ(box.m_nSizeZ, 4);
  // Resampling 10 voxels of 1 mm with x and y at 0.5 mm: z gets 22 voxels of 0.5 mm with a
  // margin of 0.5 mm, so old centre 5 lies at (5 + 0.5) / 0.5 = 11 and the size doubles.
  v.spaceX = v.spaceY = 0.5;
  ASSERT_EQ(p.spatial3Dformat(), 1);
  // The 10 mm along z need 10 / 0.5 = 20 voxels at the finest spacing, and one more is added at
  // each end: 22. The box size follows the spacing only, 4 / 0.5 = 8, while its centre also moves
  // by the margin.
  ASSERT_EQ(v.dimZ, 22);
  EXPECT_EQ(box.m_nLocZ, 11);
  EXPECT_EQ(box.m_nSizeZ, 8);
  // The volume holds a pointer to the box, and the box, declared later, is destroyed first.
  // Unbinding it keeps the volume from ending its life with a dangling pointer.
  v.set3DSelectqv(nullptr);
}

// A limit halves an axis at most once, so a result may stay above the target: 300 taken to 64 goes
// 150, 75 and stops there, and 1024 taken to 256 stops at 512. An axis equal to the limit is left
// alone, and odd counts round down, as 513 becomes 256.
TEST(AnaDatProcessScale, SizeLimitsHalveEachAxisOncePerLimit) {
  const struct {
    INT64 in[3];
    int (CAnaDatProcess3Scale::*op)();
    INT64 want[3];
  } cases[] = {
      {{300, 200, 100}, &CAnaDatProcess3Scale::scaleDimensionTo64, {75, 50, 50}},
      {{256, 3, 256}, &CAnaDatProcess3Scale::scaleDimensionTo256, {256, 3, 256}},
      {{1024, 1, 2}, &CAnaDatProcess3Scale::scaleDimensionTo256, {512, 1, 2}},
      {{513, 600, 2}, &CAnaDatProcess3Scale::scaleDimensionTo512, {256, 300, 2}},
      {{130, 129, 128}, &CAnaDatProcess3Scale::scaleDimensionTo128, {65, 64, 128}},
      {{300, 66, 33}, &CAnaDatProcess3Scale::scaleDimensionTo32, {37, 16, 16}},  // 150, 75, 37; 33, 16; 16
  };
  for (const auto& c : cases) {
    CAnaDataqv v;
    v.setVoxels(new WORD[static_cast<size_t>(c.in[0] * c.in[1] * c.in[2])](), c.in[0], c.in[1], c.in[2]);
    CAnaDatProcess3Scale p;
    p.anaData = &v;
    // The call also reports 1 when no axis needs halving, as with 256 x 3 x 256 and the limit 256.
    EXPECT_EQ((p.*c.op)(), 1);
    EXPECT_EQ(v.dimX, c.want[0]) << c.in[0];
    EXPECT_EQ(v.dimY, c.want[1]) << c.in[1];
    EXPECT_EQ(v.dimZ, c.want[2]) << c.in[2];
  }
}

TEST(AnaDatProcessScale, CubicResamplingMatchesTheNumpyIndexMapWithMarks) {
  CAnaDataqv v;
  fill(v, kDimsB, kVolumeB);
  v.spaceX = kSpacingB[0], v.spaceY = kSpacingB[1], v.spaceZ = kSpacingB[2];
  CAnaDatProcess3Scale p;
  p.anaData = &v;
  ASSERT_EQ(p.spatial3Dformat(), 1);
  ASSERT_EQ(v.dimX, kDimsResampled[0]);
  ASSERT_EQ(v.dimY, kDimsResampled[1]);
  ASSERT_EQ(v.dimZ, kDimsResampled[2]);
  EXPECT_EQ(wordsOf(v), std::vector<WORD>(kResampledB, kResampledB + v.dimX * v.dimY * v.dimZ));
  // All axes take the smallest of the three old spacings, here 1.0, so no axis gets coarser.
  EXPECT_DOUBLE_EQ(v.spaceX, 1.0);
  EXPECT_DOUBLE_EQ(v.spaceY, 1.0);
  EXPECT_DOUBLE_EQ(v.spaceZ, 1.0);
  // The resample field holds new spacing over old spacing, the same sense as the 0.5 that doubling
  // records.
  EXPECT_DOUBLE_EQ(v.resampleZ, 1.0 / 2.3);
  // The grey range follows the new voxels.
  WORD top = 0;
  // The mark bits are masked off first; a marked word is at least 0x1000 and would otherwise
  // outweigh every grey.
  for (WORD w : wordsOf(v)) top = std::max<WORD>(top, w & 0x0FFF);
  EXPECT_EQ(v.grayMax, top);
}

TEST(AnaDatProcessScale, CubicResamplingOfThickSlicesGainsABorder) {
  // 256 x 256 x 100 at 1, 1, 2 mm: 258 x 258 x 202 at 1 mm, source z = trunc((k - 1) / 2).
  CAnaDataqv v;
  const INT64 nx = 256, ny = 256, nz = 100;
  WORD* block = new WORD[nx * ny * nz];
  for (INT64 i = 0; i < nx * ny * nz; ++i) block[i] = static_cast<WORD>(1 + i % nz);  // grey = z + 1
  v.setVoxels(block, nx, ny, nz);
  v.spaceZ = 2.0;
  CAnaDatProcess3Scale p;
  p.anaData = &v;
  ASSERT_EQ(p.spatial3Dformat(), 1);
  // Each size is the length in millimetres over the new spacing plus one border voxel at each end:
  // 256 / 1 + 2 = 258 and 100 * 2 / 1 + 2 = 202.
  ASSERT_EQ(v.dimX, 258);
  ASSERT_EQ(v.dimY, 258);
  ASSERT_EQ(v.dimZ, 202);
  // Start of the z line at x = 5, y = 7, well inside the x and y borders, so its only zeros are
  // the two ends.
  const WORD* row = v.voxels + (5 * 258 + 7) * 202;
  EXPECT_EQ(row[0], 0);
  // Each source slice fills two voxels: k = 1 and 2 give grey 1, k = 3 and 4 give 2, and k = 199
  // and 200 give 100, the last slice.
  for (int k = 1; k < 201; ++k) ASSERT_EQ(row[k], (k - 1) / 2 + 1) << k;
  EXPECT_EQ(row[201], 0);
  EXPECT_EQ(v.voxels[(0 * 258 + 7) * 202 + 9], 0);    // x border
  EXPECT_EQ(v.voxels[(257 * 258 + 7) * 202 + 9], 0);  // x border
}

TEST(AnaDatProcessScale, CubicResamplingQuestionsAndRefusals) {
  {  // Nearly equal spacings: No leaves everything, Yes adds a one-voxel border.
    Messages m;
    CAnaDataqv v;
    v.setVoxels(new WORD[8](), 2, 2, 2);
    // The largest difference is 0.009 mm, under the 0.01 mm of the question. The answer queue is
    // empty, so the reply is No, which counts as a normal end: the call returns 1 with grid and
    // spacings unchanged.
    v.spaceX = 1.000, v.spaceY = 1.005, v.spaceZ = 1.009;
    CAnaDatProcess3Scale p;
    p.anaData = &v;
    EXPECT_EQ(p.spatial3Dformat(), 1);
    EXPECT_EQ(m.texts,
              std::vector<std::string>{"Pixel space in X, Y, and Z direction seems to be similar (<0.01 mm), Continue?"});
    EXPECT_EQ(v.dimX * v.dimY * v.dimZ, 8);
    EXPECT_DOUBLE_EQ(v.spaceY, 1.005);
    v.spaceY = v.spaceZ = 1.0;
    m.answers.push_back(IDYES);
    EXPECT_EQ(p.spatial3Dformat(), 1);
    EXPECT_EQ(v.dimX, 4);
    EXPECT_EQ(v.dimY, 4);
    EXPECT_EQ(v.dimZ, 4);
  }
  {  // No voxels, a spacing of almost nothing, and a grid too large to make.
    // The calls with nothing bound and with no voxels are silent, so the list compared at the end
    // holds only the messages of the two calls with tiny spacings.
    Messages m;
    CAnaDatProcess3Scale p;
    EXPECT_EQ(p.spatial3Dformat(), 0);
    CAnaDataqv v;
    p.anaData = &v;
    EXPECT_EQ(p.spatial3Dformat(), 0);
    v.setVoxels(new WORD[8](), 2, 2, 2);
    v.spaceZ = 1e-8;
    EXPECT_EQ(p.spatial3Dformat(), 0);
    // This spacing passes the 0.0000001 limit and fails on size alone: 2 / 1e-6 is two million
    // voxels along x and along y. The old block and spacings must survive, so the size has to be
    // refused before the volume is changed.
    v.spaceZ = 1e-6;  // 2e6 x 2e6 x 4 voxels
    EXPECT_EQ(p.spatial3Dformat(), 0);
    EXPECT_EQ(m.texts, (std::vector<std::string>{"New standard spatial resolution (pixel space) is < 0.0000001!",
                                                 "Not enough memory to squeeze 3D points"}));
    EXPECT_EQ(v.dimX * v.dimY * v.dimZ, 8);
    EXPECT_DOUBLE_EQ(v.spaceX, 1.0);
  }
}

TEST(AnaDatProcessScale, CropKeepsTheVisibleBlockAtItsMillimetres) {
  Messages m;
  // 6 x 5 x 4 of grey 0 with a bright block x 2..3, y 1..3, z 1..2 (one voxel marked).
  CAnaDataqv v;
  v.setVoxels(new WORD[6 * 5 * 4](), 6, 5, 4);
  // The factors 5 and 4 are the sizes before the crop, so this accessor must not be used once
  // squeeze3DPts has changed the grid. The checks below index with 3 and 2 instead.
  auto at = [&](INT64 x, INT64 y, INT64 z) -> WORD& { return v.voxels[(x * 5 + y) * 4 + z]; };
  // The grey spells out its own coordinates, 1000 + 100x + 10y + z, for example 1332 at (3, 3, 2),
  // so a voxel copied from the wrong place shows up by its value.
  for (int x = 2; x <= 3; ++x)
    for (int y = 1; y <= 3; ++y)
      for (int z = 1; z <= 2; ++z) at(x, y, z) = static_cast<WORD>(1000 + 100 * x + 10 * y + z);
  at(3, 3, 2) |= 0x2000;
  // Grey 0 falls below this display minimum and the block's greys lie above it, so only the block
  // counts as visible.
  v.showMin2D = 10;
  v.spaceX = 0.5, v.spaceY = 2.0, v.spaceZ = 1.5;
  v.lftPstBtmMm.centreX = 3.0;
  v.planeX = 5, v.planeY = 2, v.planeZ = 0;
  v.fiducialsVoxel.fidPt[1].setFidPtPosition(2.5, 2.0, 1.25);
  CAtmDta2DRndqv r;
  r.attachAnaData(&v);
  CAnaDatProcess3Scale p;
  p.anaData = &v;
  EXPECT_EQ(p.squeeze3DPts(), 0);  // the crop needs the renderer's visible ranges
  p.renderer = &r;
  ASSERT_EQ(p.squeeze3DPts(), 1);
  ASSERT_EQ(v.dimX, 2);
  ASSERT_EQ(v.dimY, 3);
  ASSERT_EQ(v.dimZ, 2);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 2; ++z) {
        // The expected word is built from the old coordinates, new index plus the block's start
        // (2, 1, 1). The mark set at old (3, 3, 2) therefore has to appear at new (1, 2, 1).
        const WORD want = static_cast<WORD>(((x == 1 && y == 2 && z == 1) ? 0x2000 : 0) | (1000 + 100 * (x + 2) +
                                                                                           10 * (y + 1) + z + 1));
        EXPECT_EQ(v.voxels[(x * 3 + y) * 2 + z], want) << x << y << z;
      }
  // The corner moves by the removed voxels times the spacing: 3.0 + 2 * 0.5 = 4.0 in x, 1 * 2.0 in
  // y and 1 * 1.5 in z. Landmarks lose the same voxel counts, so x 2.5 becomes 0.5 and stays at
  // 4.25 mm.
  EXPECT_DOUBLE_EQ(v.lftPstBtmMm.centreX, 4.0);
  EXPECT_DOUBLE_EQ(v.lftPstBtmMm.centreY, 2.0);
  EXPECT_DOUBLE_EQ(v.lftPstBtmMm.centreZ, 1.5);
  EXPECT_DOUBLE_EQ(v.fiducialsVoxel.fidPt[1].posXYZ[0], 0.5);
  EXPECT_DOUBLE_EQ(v.fiducialsVoxel.fidPt[1].posXYZ[1], 1.0);
  EXPECT_DOUBLE_EQ(v.fiducialsVoxel.fidPt[1].posXYZ[2], 0.25);
  EXPECT_EQ(v.planeX, 1);  // 5 - 2, brought into the new size
  EXPECT_EQ(v.planeY, 1);
  EXPECT_EQ(v.planeZ, 0);
  EXPECT_DOUBLE_EQ(v.spaceY, 2.0);

  // Now everything is visible; a volume with nothing visible is refused the same way.
  m.texts.clear();
  // The visible block already fills the 2 x 3 x 2 grid, so there is nothing to cut off, and the
  // call refuses with a message instead of reporting success.
  EXPECT_EQ(p.squeeze3DPts(), 0);
  std::fill(v.voxels, v.voxels + 12, WORD(0));
  v.showMin2D = 10;
  EXPECT_EQ(p.squeeze3DPts(), 0);
  EXPECT_EQ(m.texts, (std::vector<std::string>{"3D points can't be squeeze anymor", "3D points can't be squeeze anymor"}));
  EXPECT_EQ(v.dimX * v.dimY * v.dimZ, 12);
}

}  // namespace
