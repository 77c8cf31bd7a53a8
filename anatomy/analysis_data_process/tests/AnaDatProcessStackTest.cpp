// Slice-stack utilities: centring, resampling across slices, the Sobel magnitude against SciPy,
// erosion, reversal, transposes, and the six viewer orientations.
#include "anatomy/analysis_data_process/AnaDatProcess5Ctf.h"

#include "testsupport/AllocFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

#include "data/VolumeScaleGoldens.inc"

using P = CAnaDatProcess5Ctf;

// n slices of n x n 16-bit voxels with the slice pointer array the functions take.
struct Stack {
  int n;
  std::vector<std::vector<unsigned short>> data;
  std::vector<unsigned short*> ptr;
  explicit Stack(int size) : n(size), data(static_cast<size_t>(size), std::vector<unsigned short>(size * size)) {
    for (auto& s : data) ptr.push_back(s.data());
  }
  unsigned short& at(int s, int r, int c) { return data[s][static_cast<size_t>(r) * n + c]; }
  unsigned short** slices() { return ptr.data(); }
  unsigned char** bytes() { return reinterpret_cast<unsigned char**>(ptr.data()); }
};

TEST(AnaDatProcessStack, VectorHelpersAndRounding) {
  CPoint3Du a{1, 2, 3}, b{0.5, -2, 4}, out;
  P::Add_Vect(&a, &b, &out);
  EXPECT_EQ(out.x, 1.5);
  EXPECT_EQ(out.y, 0);
  EXPECT_EQ(out.z, 7);
  P::Subtract_Vect(&a, &b, &out);
  EXPECT_EQ(out.x, 0.5);
  EXPECT_EQ(out.y, 4);
  EXPECT_EQ(out.z, -1);
  P::Round(CPoint3Du{2.5, -2.5, 0.49}, out);
  EXPECT_EQ(out.x, 3);
  EXPECT_EQ(out.y, -3);
  EXPECT_EQ(out.z, 0);
  P::Round(CPoint3Du{70000.0, -1e9, -0.5}, out);  // kept within 16 bits
  EXPECT_EQ(out.x, 32767);
  EXPECT_EQ(out.y, -32768);
  EXPECT_EQ(out.z, -1);
  std::vector<int> v = {5, -3, 9, 0, -3};
  std::qsort(v.data(), v.size(), sizeof(int), P::CompareInt);
  EXPECT_EQ(v, (std::vector<int>{-3, -3, 0, 5, 9}));
}

TEST(AnaDatProcessStack, ViewsAndVectorsAreInversesWithinTheTolerance) {
  for (int view = 1; view <= 6; ++view) {
    CPoint3Du row, column;
    ASSERT_TRUE(P::getVectorsFromView(view, row, column));
    int back = 0;
    EXPECT_TRUE(P::getViewFromVectors(row, column, back));
    EXPECT_EQ(back, view);
    // A tilt below sin(0.004) still snaps to the view.
    row.x += 0.003, row.y += 0.003, column.z -= 0.002;
    EXPECT_TRUE(P::getViewFromVectors(row, column, back));
    EXPECT_EQ(back, view);
    EXPECT_FALSE(P::isOrientationVectorRotated(row));
  }
  CPoint3Du row{5, 5, 5}, column{5, 5, 5};
  EXPECT_FALSE(P::getVectorsFromView(7, row, column));
  EXPECT_EQ(row.x + row.y + row.z + column.x + column.y + column.z, 0);
  int view = 9;
  EXPECT_FALSE(P::getViewFromVectors(CPoint3Du{0, 0, 1}, CPoint3Du{1, 0, 0}, view));  // not one of the six
  EXPECT_EQ(view, 0);
  EXPECT_TRUE(P::isOrientationVectorRotated(CPoint3Du{0.6, 0.8, 0}));
  EXPECT_TRUE(P::isValidOrientationVector(CPoint3Du{0, -1, 0}));
  EXPECT_FALSE(P::isValidOrientationVector(CPoint3Du{0.6, 0.8, 0}));
}

TEST(AnaDatProcessStack, ThresholdAndCentring) {
  Stack s(2);
  s.at(0, 0, 0) = 100, s.at(0, 0, 1) = 101, s.at(1, 1, 1) = 65535;
  EXPECT_TRUE(P::ThresholdDataArray(s.slices(), 2, 100, 1, nullptr));
  EXPECT_EQ(s.data[0], (std::vector<unsigned short>{0, 1, 0, 0}));
  EXPECT_EQ(s.data[1], (std::vector<unsigned short>{0, 0, 0, 1}));

  // n = 8 with 5 present slices: one zero slice, the five, two zero slices.
  Stack c(8);
  for (int k = 0; k < 8; ++k) std::fill(c.data[k].begin(), c.data[k].end(), static_cast<unsigned short>(k + 1));
  ASSERT_TRUE(P::CenterImage(c.slices(), 8, 5, nullptr));
  const unsigned short want[8] = {0, 1, 2, 3, 4, 5, 0, 0};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(c.at(k, 3, 2), want[k]) << k;
  EXPECT_FALSE(P::CenterImage(nullptr, 8, 5, nullptr));
}

TEST(AnaDatProcessStack, RebuildsGoThroughTheProcessorsScratchFile) {
  // The scratch file is the one the base layer's static path names.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ana_dat_process_scratch";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "swap.raw";
  std::filesystem::remove(file);
  CAnaDatProcess::m_sSwapFilePath = CString(file.string().c_str());
  Stack c(4);
  for (int k = 0; k < 4; ++k) std::fill(c.data[k].begin(), c.data[k].end(), static_cast<unsigned short>(k + 1));
  const bool done = P::CenterImage(c.slices(), 4, 2, nullptr);
  CAnaDatProcess::m_sSwapFilePath = CString();
  ASSERT_TRUE(done);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 4u * 4u * 4u * sizeof(unsigned short));
  const unsigned short want[4] = {0, 1, 2, 0};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c.at(k, 1, 2), want[k]) << k;
  std::filesystem::remove_all(dir);
}

TEST(AnaDatProcessStack, InterpolationAcrossSlices) {
  // Equal spacings: nothing changes.
  Stack same(3);
  same.at(1, 0, 0) = 7;
  EXPECT_TRUE(P::InterpolateDataArray(same.slices(), 3, 3, 1.0, 1.0, nullptr));
  EXPECT_EQ(same.at(1, 0, 0), 7);
  // Two present slices of 2 mm into 1 mm: pad = trunc((4 - 4) / 1 + 0.5) = 0; new slice i
  // (i = 1 ... 4) lies at i mm: f = trunc(i / 2), h = (i - 2f) / 2, neighbour f + 1, or f when
  // that is no present slice.
  Stack s(4);
  std::fill(s.data[0].begin(), s.data[0].end(), 100);
  std::fill(s.data[1].begin(), s.data[1].end(), 201);
  ASSERT_TRUE(P::InterpolateDataArray(s.slices(), 4, 2, 2.0, 1.0, nullptr));
  // i = 1: f 0, h 0.5: 150.5 -> 151; i = 2: slice 1; i = 3: f 1, neighbour 2 is not present -> 1.
  // i = 4: f 2, exact: slice 2 as it was (0).
  const unsigned short want[4] = {151, 201, 201, 0};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.at(k, 1, 1), want[k]) << k;
  // A new spacing that reads past the stack is refused and leaves it.
  Stack t(3);
  t.at(0, 0, 0) = 9;
  EXPECT_FALSE(P::InterpolateDataArray(t.slices(), 3, 3, 1.0, 1.6, nullptr));  // i = 2: f = 3
  EXPECT_EQ(t.at(0, 0, 0), 9);
  EXPECT_FALSE(P::InterpolateDataArray(t.slices(), 3, 3, 0.0, 2.0, nullptr));
}

TEST(AnaDatProcessStack, SobelMagnitudeMatchesScipyCorrelation) {
  Stack s(6);
  for (int k = 0; k < 6; ++k) std::copy(kSobelIn + k * 36, kSobelIn + (k + 1) * 36, s.data[k].begin());
  int lo = -1, hi = -1;
  ASSERT_TRUE(P::SobelTransformDataArray(s.slices(), 6, &lo, &hi, nullptr));
  int inLo = 32767, inHi = 0;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(s.data[k], std::vector<unsigned short>(kSobelOut + k * 36, kSobelOut + (k + 1) * 36)) << k;
    if (k > 0 && k < 5)
      for (int r = 1; r < 5; ++r)
        for (int c = 1; c < 5; ++c) {
          inLo = std::min<int>(inLo, kSobelOut[k * 36 + r * 6 + c]);
          inHi = std::max<int>(inHi, kSobelOut[k * 36 + r * 6 + c]);
        }
  }
  EXPECT_EQ(lo, inLo);
  EXPECT_EQ(hi, inHi);
}

TEST(AnaDatProcessStack, ErosionKeepsTheOutline) {
  // A solid 3 x 3 x 3 block in a 5-stack: rows keep their ends, columns their first voxel, lines
  // across the slices their ends; the merge of the three leaves the block's centre voxel empty.
  Stack s(5);
  for (int k = 1; k <= 3; ++k)
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) s.at(k, r, c) = 50;
  EXPECT_TRUE(P::ErodeSurface(s.slices(), 5, false, nullptr));
  EXPECT_EQ(s.at(2, 2, 2), 0);
  EXPECT_EQ(s.at(2, 2, 1), 50);  // row end
  EXPECT_EQ(s.at(2, 1, 2), 50);  // first in its column
  EXPECT_EQ(s.at(1, 2, 2), 50);  // first across the slices
  EXPECT_EQ(s.at(3, 2, 2), 50);  // last across the slices
  EXPECT_EQ(s.at(2, 3, 2), 0);   // below the column's first and inside every row and line
  // Single pass: only the rows; a lone voxel in its row goes.
  Stack t(3);
  t.at(0, 0, 0) = 4, t.at(0, 0, 1) = 4, t.at(0, 0, 2) = 4, t.at(1, 1, 1) = 4;
  EXPECT_TRUE(P::ErodeSurface(t.slices(), 3, true, nullptr));
  EXPECT_EQ(t.data[0], (std::vector<unsigned short>{4, 0, 4, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t.at(1, 1, 1), 0);
}

TEST(AnaDatProcessStack, ErosionWithoutMemoryForItsCopiesDropsTheirPasses) {
  // The 3 x 3 x 3 block again: (2, 1, 2) survives only by the column pass, (1, 2, 2) only by
  // the slice pass, (2, 2, 1) by the row pass.
  struct Case {
    const char* what;
    int refused;  // the non-throwing allocation refused; -1: none
    unsigned short column, slice;
  };
  const Case cases[] = {{"both copies", -1, 50, 50}, {"no first copy", 0, 0, 0}, {"no second copy", 1, 50, 0}};
  for (const Case& c : cases) {
    Stack s(5);
    for (int k = 1; k <= 3; ++k)
      for (int r = 1; r <= 3; ++r)
        for (int col = 1; col <= 3; ++col) s.at(k, r, col) = 50;
    {
      std::unique_ptr<allocfail::FailNothrowAllocation> fail;
      if (c.refused >= 0) fail = std::make_unique<allocfail::FailNothrowAllocation>(c.refused);
      EXPECT_TRUE(P::ErodeSurface(s.slices(), 5, false, nullptr)) << c.what;
      if (fail) EXPECT_TRUE(fail->happened()) << c.what;
    }
    EXPECT_EQ(s.at(2, 2, 1), 50) << c.what;
    EXPECT_EQ(s.at(2, 1, 2), c.column) << c.what;
    EXPECT_EQ(s.at(1, 2, 2), c.slice) << c.what;
    EXPECT_EQ(s.at(2, 2, 2), 0) << c.what;
  }
}

TEST(AnaDatProcessStack, StackRebuildsWithoutMemoryChangeNothing) {
  Stack s(4);
  for (int k = 0; k < 4; ++k) std::fill(s.data[k].begin(), s.data[k].end(), static_cast<unsigned short>(10 * k));
  const auto before = s.data;
  for (int refused : {0, 1}) {
    allocfail::FailNothrowAllocation fail(refused);
    EXPECT_FALSE(P::ReverseImageInMemory(s.bytes(), 4, 2)) << refused;
    EXPECT_TRUE(fail.happened());
  }
  {
    allocfail::FailNothrowAllocation fail;
    int lo = -1, hi = -1;
    EXPECT_FALSE(P::SobelTransformDataArray(s.slices(), 4, &lo, &hi, nullptr));
    EXPECT_TRUE(fail.happened());
  }
  {
    // The resampling and the transposes refuse without their slice buffer instead of throwing.
    allocfail::FailNothrowAllocation fail;
    EXPECT_FALSE(P::InterpolateDataArray(s.slices(), 4, 2, 2.0, 1.0, nullptr));
    EXPECT_TRUE(fail.happened());
  }
  for (int mode : {0, 2}) {
    allocfail::FailNothrowAllocation fail;
    EXPECT_FALSE(P::TransposeDataArray(s.bytes(), 4, 2, mode, nullptr)) << mode;
    EXPECT_TRUE(fail.happened()) << mode;
  }
  EXPECT_EQ(s.data, before);
}

TEST(AnaDatProcessStack, ReversalAndTransposes) {
  auto code = [](int s, int r, int c) { return static_cast<unsigned short>(100 * s + 10 * r + c); };
  Stack s(3);
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) s.at(k, r, c) = code(k, r, c);
  EXPECT_FALSE(P::ReverseImageInMemory(s.bytes(), 3, 3));  // three bytes per voxel: nothing
  EXPECT_EQ(s.at(0, 1, 2), code(0, 1, 2));
  ASSERT_TRUE(P::ReverseImageInMemory(s.bytes(), 3, 2));
  EXPECT_EQ(s.at(0, 1, 0), code(2, 1, 2));
  EXPECT_EQ(s.at(2, 0, 2), code(0, 0, 0));
  EXPECT_EQ(s.at(1, 1, 0), code(1, 1, 0));  // the middle slice stays as it is
  ASSERT_TRUE(P::ReverseImageInMemory(s.bytes(), 3, 2));  // back

  Stack t = s;
  for (size_t k = 0; k < 3; ++k) t.ptr[k] = t.data[k].data();
  EXPECT_TRUE(P::TransposeDataArray(t.bytes(), 3, 2, 1, nullptr));
  EXPECT_EQ(t.data, s.data);
  ASSERT_TRUE(P::TransposeDataArray(t.bytes(), 3, 2, 2, nullptr));
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(t.at(k, r, c), code(c, r, k));
  Stack u = s;
  for (size_t k = 0; k < 3; ++k) u.ptr[k] = u.data[k].data();
  ASSERT_TRUE(P::TransposeDataArray(u.bytes(), 3, 2, 0, nullptr));
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(u.at(k, r, c), code(r, c, k));  // new (s, i, r) = old (i, r, s)
  EXPECT_FALSE(P::TransposeDataArray(u.bytes(), 3, 4, 2, nullptr));

  // One byte per voxel reverses bytes, not words.
  std::vector<unsigned char> a = {1, 2, 3, 4}, b = {5, 6, 7, 8};
  unsigned char* bs[2] = {a.data(), b.data()};
  ASSERT_TRUE(P::ReverseImageInMemory(bs, 2, 1));
  EXPECT_EQ(a, (std::vector<unsigned char>{6, 5, 8, 7}));
  EXPECT_EQ(b, (std::vector<unsigned char>{2, 1, 4, 3}));
}

TEST(AnaDatProcessStack, ImageLocationMovesBetweenViews) {
  const CPoint3Du loc{10, 20, 30}, ext{1, 2, 4};
  auto move = [&](int from, int to, CPoint3Du& out) {
    CPoint3Du r0, c0, r1, c1;
    P::getVectorsFromView(from, r0, c0);
    P::getVectorsFromView(to, r1, c1);
    return P::updateImageLocation(loc, r0, c0, r1, c1, ext, out);
  };
  const struct {
    int from, to;
    double x, y, z;
  } cases[] = {{4, 5, 10, 20, 26}, {2, 5, 9, 18, 26}, {1, 2, 10, 22, 30}, {3, 2, 10, 22, 30},
               {5, 1, 11, 20, 34}, {6, 1, 11, 18, 30}, {5, 6, 10, 22, 34}, {2, 4, 9, 18, 30},
               {6, 2, 11, 20, 30}, {5, 5, 10, 20, 30}, {1, 3, 10, 20, 30}};
  for (const auto& c : cases) {
    CPoint3Du out;
    ASSERT_TRUE(move(c.from, c.to, out)) << c.from << " " << c.to;
    EXPECT_EQ(out.x, c.x) << c.from << " " << c.to;
    EXPECT_EQ(out.y, c.y) << c.from << " " << c.to;
    EXPECT_EQ(out.z, c.z) << c.from << " " << c.to;
  }
  CPoint3Du out;
  EXPECT_FALSE(P::updateImageLocation(loc, CPoint3Du{0.6, 0.8, 0}, CPoint3Du{0, 0, 1}, CPoint3Du{1, 0, 0},
                                      CPoint3Du{0, 1, 0}, ext, out));
  EXPECT_FALSE(P::updateImageLocation(loc, CPoint3Du{0, 0, 1}, CPoint3Du{1, 0, 0}, CPoint3Du{1, 0, 0},
                                      CPoint3Du{0, 1, 0}, ext, out));
  EXPECT_EQ(out.x, 10);  // the location is already copied
}

}  // namespace
