// Volume conversions and view orientation codes.
#include "render3d/multi_modal_integration/MIStructure.h"
#include "render3d/multi_modal_integration/tests/data/HeadShapeFitsGoldens.inc"

#include "testsupport/AllocFailure.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using C = CMIStructureqv;

// A cubic volume of n slices of n x n voxels, with the slice pointers the conversions take.
template <typename T>
struct Volume {
  int n;
  // Owns the voxels; ptrs only points into these vectors. A copied Volume would still point at the
  // original's slices, so the tests construct each one in place.
  std::vector<std::vector<T>> slices;
  std::vector<T*> ptrs;
  // data must hold n * n * n * width elements, where width is the number of elements per voxel.
  // They are copied, so goldens and inputs stay intact when a conversion works in place.
  Volume(int n_, const T* data, int width = 1) : n(n_), slices(n_), ptrs(n_) {
    const size_t plane = size_t(n) * n * width;
    for (int s = 0; s < n; ++s) {
      slices[s].assign(data + s * plane, data + (s + 1) * plane);
      // Taken after assign, which allocates the slice's storage; an earlier pointer would not
      // refer to it.
      ptrs[s] = slices[s].data();
    }
  }
  // Reads the owned slices instead of ptrs, so a conversion that only swapped the caller's
  // pointers would show up as unchanged data.
  std::vector<T> flat() const {
    std::vector<T> out;
    for (const auto& s : slices) out.insert(out.end(), s.begin(), s.end());
    return out;
  }
};

std::vector<uint16_t> golden(const uint16_t* p, size_t count) { return std::vector<uint16_t>(p, p + count); }

TEST(MIStructureConversions, SobelMatchesScipyExactly) {
  Volume<uint16_t> v(7, kSobelInput);
  int lo = 0, hi = 0;
  ASSERT_TRUE(C::SobelTransformDataArray(v.ptrs.data(), 7, &lo, &hi, nullptr));
  const std::vector<uint16_t> want = golden(kSobelOutput, std::size(kSobelOutput));
  EXPECT_EQ(v.flat(), want);
  // The reported range covers interior voxels only, indices 1 to 5 of 0 to 6, since a border voxel
  // lacks neighbours for the gradient. The minimum starts at 32767, so wantLo cannot exceed that
  // value.
  int wantLo = 32767, wantHi = 0;
  for (int s = 1; s < 6; ++s)
    for (int y = 1; y < 6; ++y)
      for (int x = 1; x < 6; ++x) {
        wantLo = std::min<int>(wantLo, want[(s * 7 + y) * 7 + x]);
        wantHi = std::max<int>(wantHi, want[(s * 7 + y) * 7 + x]);
      }
  EXPECT_EQ(lo, wantLo);
  EXPECT_EQ(hi, wantHi);
}

TEST(MIStructureConversions, ThresholdMatchesNumPyAndIsStrict) {
  Volume<uint16_t> v(7, kSobelInput);
  // The arguments after the size are the threshold, 500, and the value written to voxels above it,
  // 7; that this equals the edge length is a coincidence.
  ASSERT_TRUE(C::ThresholdDataArray(v.ptrs.data(), 7, 500, 7, nullptr));
  EXPECT_EQ(v.flat(), golden(kThresholdOutput, std::size(kThresholdOutput)));
  // Values around the threshold 100: 100 itself becomes 0 and 101 becomes 1. 65535 also becomes 1,
  // which a comparison in signed 16 bits would miss.
  const uint16_t edge[8] = {100, 101, 0, 65535, 99, 100, 101, 5};
  Volume<uint16_t> w(2, edge);
  C::ThresholdDataArray(w.ptrs.data(), 2, 100, 1, nullptr);
  EXPECT_EQ(w.flat(), (std::vector<uint16_t>{0, 1, 0, 1, 0, 0, 1, 0}));
}

TEST(MIStructureConversions, ErosionMatchesTheRestatementInBothModes) {
  Volume<uint16_t> rows(7, kErodeInput);
  ASSERT_TRUE(C::ErodeSurface(rows.ptrs.data(), 7, true, nullptr));
  EXPECT_EQ(rows.flat(), golden(kErodeRowsOnly, std::size(kErodeRowsOnly)));
  Volume<uint16_t> full(7, kErodeInput);
  ASSERT_TRUE(C::ErodeSurface(full.ptrs.data(), 7, false, nullptr));
  EXPECT_EQ(full.flat(), golden(kErodeFull, std::size(kErodeFull)));

  // The row pass on its own rows: 0 5 5 5 0 keeps its ends, a lone voxel goes.
  std::vector<uint16_t> data(125, 0);
  // The middle 5 has set neighbours on both sides and is cleared, while the outer two each have
  // one and stay, giving 0 5 0 5 0. The 9 in the second row has none and is cleared as well.
  const uint16_t r0[5] = {0, 5, 5, 5, 0};
  std::copy(r0, r0 + 5, data.begin());
  data[5 + 2] = 9;
  Volume<uint16_t> v(5, data.data());
  C::ErodeSurface(v.ptrs.data(), 5, true, nullptr);
  // The first ten voxels of slice 0 are its first two rows, the ones filled above.
  EXPECT_EQ(std::vector<uint16_t>(v.slices[0].begin(), v.slices[0].begin() + 10),
            (std::vector<uint16_t>{0, 5, 0, 5, 0, 0, 0, 0, 0, 0}));
}

TEST(MIStructureConversions, ReverseTurnsTheVolumeWithWholeVoxelsButNotTheMiddleSlice) {
  // Edge lengths 2 and 3 cover an even slice count, where each slice has a partner, and an odd one
  // with a middle slice. Widths 1 and 2 check that the elements inside a voxel keep their order.
  for (int n : {2, 3}) {
    for (int w : {1, 2}) {
      const size_t count = size_t(n) * n * n * w;
      std::vector<wchar_t> data(count);
      // Distinct values starting at 1, so each element found later names the place it came from.
      for (size_t i = 0; i < count; ++i) data[i] = wchar_t(i + 1);
      Volume<wchar_t> v(n, data.data(), w);
      wchar_t** before = v.ptrs.data();
      std::vector<wchar_t*> pointers(v.ptrs);
      ASSERT_TRUE(C::ReverseImageInMemory(v.ptrs.data(), n, w, nullptr));
      // The contents move between the slices while the pointers stay, so each pointer still
      // matches the storage that Volume owns.
      EXPECT_EQ(v.ptrs, pointers);  // the caller's slice pointers stay
      EXPECT_EQ(before, v.ptrs.data());
      for (int s = 0; s < n; ++s)
        for (int y = 0; y < n; ++y)
          for (int x = 0; x < n; ++x)
            for (int k = 0; k < w; ++k) {
              // An odd count's middle slice keeps its place and is not mirrored.
              const bool middle = n % 2 == 1 && s == n / 2;
              // Slices and columns are reversed, rows are not. With n = 3 and w = 1, voxel (0, 0,
              // 0) takes its value from slice 2, row 0, column 2: index (2 * 3 + 0) * 3 + 2 = 20,
              // value 21.
              const size_t from = middle ? ((size_t(s) * n + y) * n + x) * w + k
                                         : ((size_t(n - 1 - s) * n + y) * n + (n - 1 - x)) * w + k;
              EXPECT_EQ(v.slices[s][(size_t(y) * n + x) * w + k], data[from]) << n << w << s << y << x << k;
            }
    }
  }
  std::vector<wchar_t> data(8, L'a');
  Volume<wchar_t> v(2, data.data());
  // A width of 3 is refused before anything moves.
  EXPECT_FALSE(C::ReverseImageInMemory(v.ptrs.data(), 2, 3, nullptr));
  EXPECT_EQ(v.flat(), data);
}

TEST(MIStructureConversions, ConversionsWithoutMemoryForTheirCopies) {
  // A solid 3 x 3 x 3 block in a 5-volume: (2, 1, 2) survives only by the column pass, (1, 2, 2)
  // only by the slice pass, (2, 2, 1) by the row pass.
  std::vector<uint16_t> block(125, 0);
  // Indices run slice, row, column. Each of the three probed voxels is the centre of a block face:
  // an end along one axis, with set neighbours on both sides along the other two. It stays only if
  // the pass along its own axis contributes, so each probe tells whether one pass ran.
  for (int s = 1; s <= 3; ++s)
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 3; ++x) block[(s * 5 + y) * 5 + x] = 50;
  struct Case {
    const char* what;
    int refused;  // the non-throwing allocation refused; -1: none
    uint16_t column, slice;
  };
  // The columns record a graceful loss: without the first copy only the row pass counts, without
  // the second the column pass still does but the slice pass does not. ErodeSurface returns true
  // in all three cases, so its result does not reveal a skipped pass.
  const Case cases[] = {{"both copies", -1, 50, 50}, {"no first copy", 0, 0, 0}, {"no second copy", 1, 50, 0}};
  for (const Case& c : cases) {
    Volume<uint16_t> v(5, block.data());
    {
      // Created only when a refusal is wanted, and destroyed at the end of this block, so that the
      // checks after it allocate normally.
      std::unique_ptr<allocfail::FailNothrowAllocation> fail;
      if (c.refused >= 0) fail = std::make_unique<allocfail::FailNothrowAllocation>(c.refused);
      EXPECT_TRUE(C::ErodeSurface(v.ptrs.data(), 5, false, nullptr)) << c.what;
      // Confirms that the refused allocation was really requested. If ErodeSurface allocated less
      // often, the case would otherwise test an ordinary run.
      if (fail) EXPECT_TRUE(fail->happened()) << c.what;
    }
    EXPECT_EQ(v.slices[2][2 * 5 + 1], 50) << c.what;
    EXPECT_EQ(v.slices[2][1 * 5 + 2], c.column) << c.what;
    EXPECT_EQ(v.slices[1][2 * 5 + 2], c.slice) << c.what;
  }
  // The gradient and the reversal refuse without their buffers and leave the volume.
  Volume<uint16_t> g(5, block.data());
  {
    allocfail::FailNothrowAllocation fail;
    int lo = 0, hi = 0;
    EXPECT_FALSE(C::SobelTransformDataArray(g.ptrs.data(), 5, &lo, &hi, nullptr));
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(g.flat(), block);
  std::vector<wchar_t> wide(27);
  for (size_t i = 0; i < wide.size(); ++i) wide[i] = wchar_t(i + 1);
  Volume<wchar_t> r(3, wide.data());
  // The reversal needs two buffers, and each is refused in turn. One volume serves both rounds
  // because a refused call leaves it unchanged, as the comparison after the loop confirms.
  for (int refused : {0, 1}) {
    allocfail::FailNothrowAllocation fail(refused);
    EXPECT_FALSE(C::ReverseImageInMemory(r.ptrs.data(), 3, 1, nullptr)) << refused;
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(r.flat(), wide);
}

TEST(MIStructureConversions, ViewCodesAndVectors) {
  for (int view = 1; view <= 6; ++view) {
    CPoint3Du r, c;
    ASSERT_TRUE(C::getVectorsFromView(view, r, c));
    int back = 0;
    EXPECT_TRUE(C::getViewFromVectors(r, c, back));
    EXPECT_EQ(back, view);
  }
  // Filled with ones so that the zero sum below shows that an unknown view code clears both
  // vectors.
  CPoint3Du r{1, 1, 1}, c{1, 1, 1};
  EXPECT_FALSE(C::getVectorsFromView(7, r, c));
  EXPECT_EQ(r.x + r.y + r.z + c.x + c.y + c.z, 0.0);

  int view = -1;
  // Slightly inexact vectors are matched to the nearby axes: row about (1, 0, 0) and column about
  // (0, 0, -1) are view 4. A column such as (0, 0.5, 0.5) matches no view, and the code is then
  // reset to 0.
  EXPECT_TRUE(C::getViewFromVectors({0.9999, 0.001, 0}, {0, 0.001, -0.9999}, view));
  EXPECT_EQ(view, 4);
  EXPECT_FALSE(C::getViewFromVectors({0.9999, 0.001, 0}, {0, 0.5, 0.5}, view));
  EXPECT_EQ(view, 0);

  // Validity does not follow unit length: (0.5, 0.5, 0) is valid though shorter than 1, and (0,
  // 0.7071, 0.7071) is not. The results fit absolute components summing to 1. (0.9999, 0.001, 0)
  // fails here although getViewFromVectors accepts it above.
  const struct {
    CPoint3Du v;
    bool rotated, valid;
  } cases[] = {
      {{1, 0, 0}, false, true},       {{0.5, 0.5, 0}, true, true},      {{0.6, 0.6, 0}, true, false},
      {{0.9999, 0.001, 0}, false, false}, {{0, -1, 0}, false, true}, {{0, 0.7071, 0.7071}, true, false},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(C::isOrientationVectorRotated(k.v), k.rotated) << k.v.x << " " << k.v.y;
    EXPECT_EQ(C::isValidOrientationVector(k.v), k.valid) << k.v.x << " " << k.v.y;
  }
}

TEST(MIStructureConversions, ImageLocationMovesByTheViewOffsets) {
  const CPoint3Du size{10, 20, 30}, loc{1, 2, 3};
  const auto vectors = [](int view) {
    CPoint3Du r, c;
    C::getVectorsFromView(view, r, c);
    return std::pair{r, c};
  };
  const struct {
    int from, to;
    CPoint3Du want;
  } cases[] = {{5, 2, {11, 22, 33}}, {2, 5, {-9, -18, -27}}, {5, 1, {11, 2, 33}}, {4, 6, {1, 22, 3}},
               {3, 3, {1, 2, 3}},    {1, 3, {1, 2, 3}}};
  for (const auto& k : cases) {
    const auto [r0, c0] = vectors(k.from);
    const auto [r1, c1] = vectors(k.to);
    CPoint3Du out;
    ASSERT_TRUE(C::updateImageLocation(loc, r0, c0, r1, c1, size, out)) << k.from << k.to;
    EXPECT_EQ(out.x, k.want.x) << k.from << k.to;
    EXPECT_EQ(out.y, k.want.y);
    EXPECT_EQ(out.z, k.want.z);
  }
  CPoint3Du out;
  EXPECT_FALSE(C::updateImageLocation(loc, {1, 0, 0}, {0, 1, 0}, {0.6, 0.6, 0}, {0, 0, 1}, size, out));
  EXPECT_FALSE(C::updateImageLocation(loc, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, size, out));  // not a view
  // After a refusal out.x is that of loc, without the 10 an offset would add.
  EXPECT_EQ(out.x, 1.0);
}

TEST(MIStructureConversions, PlaceholderEntryPoints) {
  const int32_t a = 1, b = 2;
  EXPECT_EQ(C::CompareInt(&a, &b), -1);
  EXPECT_EQ(C::CompareInt(&b, &a), 1);
  EXPECT_EQ(C::CompareInt(&a, &a), 0);
  EXPECT_TRUE(C::GetTemporaryFilePath().empty());
  // A volume of one voxel: slice points at it and &slice serves as the slice array, so the check
  // on voxel below shows whether a call wrote to it.
  uint16_t voxel = 7;
  uint16_t* slice = &voxel;
  EXPECT_FALSE(C::CenterImage(&slice, 1, 0, nullptr));
  EXPECT_TRUE(C::InterpolateDataArray(&slice, 1, 1.0f, 2.0, 2.0, nullptr));
  EXPECT_FALSE(C::InterpolateDataArray(&slice, 1, 1.0f, 2.0, 3.0, nullptr));
  EXPECT_EQ(voxel, 7);
  wchar_t wv = L'x';
  wchar_t* ws = &wv;
  EXPECT_TRUE(C::TransposeDataArray(&ws, 1, 1, 1, nullptr));
  EXPECT_FALSE(C::TransposeDataArray(&ws, 1, 2, 0, nullptr));
  EXPECT_FALSE(C::TransposeDataArray(&ws, 1, 3, 1, nullptr));
}

}  // namespace
