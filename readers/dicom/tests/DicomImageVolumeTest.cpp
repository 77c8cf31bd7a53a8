// Image values to anatomical volumes: the value rule, the datatype table, shared and per-volume
// ranges, the turn into the volume frame, the size question, the resampling and a full list.
#include "readers/dicom/DicomImageVolumes.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include <testsupport/TestSupport.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Builds the smallest header a test needs: three dimensions for one volume, four when there are
// several. nifti_make_new_header allocates its result, so the header is copied out and the
// allocation freed here, which lets callers hold it by value. The three spacings are 1, so a case
// gets uneven voxels only by changing pixdim itself.
nifti_1_header headerOf(int nx, int ny, int nz, int volumes, int datatype) {
  const int dims[8] = {volumes > 1 ? 4 : 3, nx, ny, nz, volumes, 1, 1, 1};
  nifti_1_header* made = nifti_make_new_header(dims, datatype);
  nifti_1_header h = *made;
  std::free(made);
  h.pixdim[1] = h.pixdim[2] = h.pixdim[3] = 1.0f;
  return h;
}

// Copies the values bit for bit in the machine's own byte order, which is how the converter gets
// its image buffer; three int16_t values become six bytes.
template <class T>
std::vector<unsigned char> bytesOf(const std::vector<T>& v) {
  std::vector<unsigned char> b(v.size() * sizeof(T));
  std::memcpy(b.data(), v.data(), b.size());
  return b;
}

// The volume stores x slowest and z fastest, the reverse of the image buffer, where i runs
// fastest. In a volume of 4 x 2 x 3, voxel (1, 1, 2) is at 1 * 6 + 1 * 3 + 2 = 11. No bounds are
// checked, so tests compare sizes or the number of volumes first.
WORD wordAt(const CAnaDataqv& v, int64_t x, int64_t y, int64_t z) { return v.voxels[x * v.dimY * v.dimZ + y * v.dimZ + z]; }

// One run's surroundings: an empty list, a processing object and the recorder that counts and
// answers message boxes. The recorder is declared first, so it is built before the other two and
// destroyed after them. Each run takes a new one, because counts and list entries would otherwise
// carry over.
struct Converted {
  testsupport::MessageBoxRecorder boxes;
  CFaceAnaDataqv list;
  CAnaDatProcessqv process;
};

// A word is (value - min) * 4094 / (max - min), cut to a whole number. Here the range is 4194 -
// 100 = 4094, so the factor is exactly 1 and a step of one in the value must be a step of one in
// the word, at both ends as well as in the middle.
TEST(DicomImageVolume, ValueRuleSpreadsTheRangeOverTwelveBits) {
  // 100 .. 4194 in a 3 x 1 x 1 image: 100 gives 0, 4194 gives 4094, the middle 2047.
  struct Case {
    int16_t value;
    WORD word;
  } cases[] = {{100, 0}, {4194, 4094}, {2147, 2047}, {101, 1}, {4193, 4093}};
  std::vector<int16_t> values;
  for (const Case& c : cases) values.push_back(c.value);
  // The width comes from the number of cases, so a case can be added without touching the header,
  // as long as 100 and 4194 stay the extremes.
  nifti_1_header h = headerOf(static_cast<int>(values.size()), 1, 1, 1, DT_INT16);
  Converted run;
  const auto bytes = bytesOf(values);
  ASSERT_EQ(convertDicomImageToVolumes(nullptr, &run.list, h, bytes.data(), bytes.size()), 1);
  ASSERT_EQ(run.list.getTotalVolumeItem(), 1);
  const CAnaDataqv& v = *run.list.getAnaData(0);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(wordAt(v, static_cast<int64_t>(i), 0, 0), cases[i].word) << i;
  EXPECT_EQ(run.boxes.count(), 0u);
}

// The middle word is 3 * 4094 / 8 = 1535.25, cut to 1535. Only differences from the minimum count,
// so any three values spaced 0, 3, 8 must give the same words.
TEST(DicomImageVolume, EveryScalarDatatypeIsReadWithItsOwnType) {
  // Values -3, 0, 5 (unsigned types 0, 3, 8): the words 0, 1535, 4094 whatever the type.
  auto check = [](int datatype, std::vector<unsigned char> bytes) {
    SCOPED_TRACE(datatype);
    nifti_1_header h = headerOf(3, 1, 1, 1, datatype);
    Converted run;
    // A failing ASSERT returns from the lambda only, so the remaining datatypes are still checked.
    ASSERT_EQ(convertDicomImageToVolumes(nullptr, &run.list, h, bytes.data(), bytes.size()), 1);
    const CAnaDataqv& v = *run.list.getAnaData(0);
    EXPECT_EQ(wordAt(v, 0, 0, 0), 0);
    EXPECT_EQ(wordAt(v, 1, 0, 0), 1535);
    EXPECT_EQ(wordAt(v, 2, 0, 0), 4094);
  };
  check(DT_UINT8, bytesOf(std::vector<uint8_t>{0, 3, 8}));
  // Read as unsigned, -3 would be 253 and become the maximum, so the first word would no longer be
  // 0.
  check(DT_INT8, bytesOf(std::vector<int8_t>{-3, 0, 5}));
  check(DT_INT16, bytesOf(std::vector<int16_t>{-3, 0, 5}));
  // These lie above the int16_t maximum but keep the distances 0, 3 and 8.
  check(DT_UINT16, bytesOf(std::vector<uint16_t>{60000, 60003, 60008}));
  check(DT_INT32, bytesOf(std::vector<int32_t>{-3, 0, 5}));
  // Near 4000000000 neighbouring floats are 256 apart, so single precision would merge the three
  // values and leave no range; the range has to be worked out more finely than that.
  check(DT_UINT32, bytesOf(std::vector<uint32_t>{4000000000u, 4000000003u, 4000000008u}));
  check(DT_INT64, bytesOf(std::vector<int64_t>{-3, 0, 5}));
  check(DT_UINT64, bytesOf(std::vector<uint64_t>{0, 3, 8}));
  check(DT_FLOAT32, bytesOf(std::vector<float>{-3, 0, 5}));
  check(DT_FLOAT64, bytesOf(std::vector<double>{-3, 0, 5}));
}

// Three equal values give a range of zero, and an image of only NaN and infinities has no finite
// value to take a range from; both end in the range error. A result of 1 does not prove that a
// volume was made: the 256-bit complex and 128-bit float cases return 1 and leave the list empty.
TEST(DicomImageVolume, RefusedAndEmptyImagesSayWhy) {
  struct Case {
    int datatype;
    std::vector<unsigned char> bytes;
    int result;
    const char* message;
  } cases[] = {
      {DT_INT16, bytesOf(std::vector<int16_t>{7, 7, 7}), 0, "Data range error!"},
      {DT_FLOAT32, bytesOf(std::vector<float>{NAN, INFINITY, -INFINITY}), 0, "Data range error!"},
      {DT_COMPLEX256, std::vector<unsigned char>(96), 1, "NIFTI_TYPE_COMPLEX256 is not supported"},
      {DT_FLOAT128, std::vector<unsigned char>(48), 1, "NIFTI_TYPE_COMPLEX256 is not supported"},
      {999, std::vector<unsigned char>(48), 0, "NIFTI data type:999 is not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The header is made with a type the library knows and the case's code is written in
    // afterwards, so that a number such as 999 reaches the converter unchanged.
    nifti_1_header h = headerOf(3, 1, 1, 1, DT_INT16);
    h.datatype = static_cast<short>(c.datatype);
    Converted run;
    EXPECT_EQ(convertDicomImageToVolumes(&run.process, &run.list, h, c.bytes.data(), c.bytes.size()), c.result);
    EXPECT_EQ(run.list.getTotalVolumeItem(), 0);
    // Exactly one box per refusal: a second message for the same image would fail here.
    ASSERT_EQ(run.boxes.count(), 1u);
    EXPECT_EQ(run.boxes.last(), CString(c.message));
  }
}

TEST(DicomImageVolume, ShortBufferAndMissingInputMakeNothing) {
  nifti_1_header h = headerOf(4, 4, 4, 2, DT_INT16);
  // 4 * 4 * 4 voxels * 2 volumes * 2 bytes is 256, and the buffer holds 255. The first volume
  // alone would fit in its 128 bytes, yet nothing is converted: the size is judged for the whole
  // image.
  std::vector<unsigned char> bytes(4 * 4 * 4 * 2 * 2 - 1, 1);
  Converted run;
  EXPECT_EQ(convertDicomImageToVolumes(nullptr, &run.list, h, bytes.data(), bytes.size()), 0);
  EXPECT_EQ(convertDicomImageToVolumes(nullptr, nullptr, h, bytes.data(), bytes.size()), 0);
  EXPECT_EQ(convertDicomImageToVolumes(nullptr, &run.list, h, nullptr, bytes.size()), 0);
  h.dim[0] = 1;
  EXPECT_EQ(convertDicomImageToVolumes(nullptr, &run.list, h, bytes.data(), bytes.size()), 0);
  EXPECT_EQ(run.list.getTotalVolumeItem(), 0);
}

// The range is taken from the finite values, 10 to 20, so 10 gives 0 and 20 gives 4094. Positive
// infinity also becomes 0 and is not clamped to the top word.
TEST(DicomImageVolume, NonFiniteValuesAreIgnoredAndBecomeGreyZero) {
  nifti_1_header h = headerOf(5, 1, 1, 1, DT_FLOAT32);
  const auto bytes = bytesOf(std::vector<float>{NAN, 10, INFINITY, 20, -INFINITY});
  Converted run;
  ASSERT_EQ(convertDicomImageToVolumes(nullptr, &run.list, h, bytes.data(), bytes.size()), 1);
  const CAnaDataqv& v = *run.list.getAnaData(0);
  const WORD expected[5] = {0, 0, 0, 4094, 0};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(wordAt(v, x, 0, 0), expected[x]) << x;
}

// The converter at once takes minimum and maximum over the whole buffer, so grey values stay
// comparable between volumes; volume by volume, each is stretched to the full 0 to 4094 and that
// relation is lost.
TEST(DicomImageVolume, TwoVolumesShareOneRangeAtOnceAndHaveTheirOwnOneByOne) {
  // Volume 0 holds 0 and 100, volume 1 holds 0 and 1000.
  nifti_1_header h = headerOf(2, 1, 1, 2, DT_INT16);
  const auto bytes = bytesOf(std::vector<int16_t>{0, 100, 0, 1000});
  {
    Converted run;
    ASSERT_EQ(convertDicomImageToVolumes(nullptr, &run.list, h, bytes.data(), bytes.size()), 1);
    ASSERT_EQ(run.list.getTotalVolumeItem(), 2);
    EXPECT_EQ(wordAt(*run.list.getAnaData(0), 1, 0, 0), 409);  // 100 * 4094 / 1000, truncated
    EXPECT_EQ(wordAt(*run.list.getAnaData(1), 1, 0, 0), 4094);
  }
  {
    Converted run;
    ASSERT_EQ(convertDicomImageVolumeByVolume(nullptr, &run.list, h, bytes.data(), bytes.size(), DicomImportOptions()),
              1);
    ASSERT_EQ(run.list.getTotalVolumeItem(), 2);
    EXPECT_EQ(wordAt(*run.list.getAnaData(0), 1, 0, 0), 4094);
    EXPECT_EQ(wordAt(*run.list.getAnaData(1), 1, 0, 0), 4094);
  }
  {
    // Volume by volume, the first failing volume ends the loop; the earlier one stays.
    const auto flat = bytesOf(std::vector<int16_t>{0, 100, 5, 5, 0, 9});
    // Volume 1 holds 5 and 5 and has no range. Volume 2, with 0 and 9, could be converted but is
    // not reached, so a result of 0 can come with a partly filled list.
    nifti_1_header three = headerOf(2, 1, 1, 3, DT_INT16);
    Converted run;
    EXPECT_EQ(convertDicomImageVolumeByVolume(nullptr, &run.list, three, flat.data(), flat.size(), DicomImportOptions()),
              0);
    EXPECT_EQ(run.list.getTotalVolumeItem(), 1);
    EXPECT_EQ(run.boxes.last(), CString("Data range error!"));
  }
}

// Channels lie interleaved in the buffer and are split into volumes, real part before imaginary
// and red before green before blue. The complex range is -3 to 5, so 3 gives 6 * 4094 / 8 =
// 3070.5, cut to 3070. For RGB it is 0 to 50, and 10 gives 818. Alpha counts in the range too:
// with 70 as maximum the same 10 gives 584.
TEST(DicomImageVolume, MultiChannelTypesMakeOneVolumePerChannelWithOneRange) {
  // Two voxels. Complex: (1, 3), (5, -3); RGB: (0, 10, 20), (30, 40, 50); RGBA adds alpha 60, 70.
  struct Case {
    int datatype;
    std::vector<unsigned char> bytes;
    std::vector<std::vector<WORD>> words;  // per volume, the words of voxels 0 and 1
  } cases[] = {
      {DT_COMPLEX64, bytesOf(std::vector<float>{1, 3, 5, -3}), {{2047, 4094}, {3070, 0}}},
      {DT_COMPLEX128, bytesOf(std::vector<double>{1, 3, 5, -3}), {{2047, 4094}, {3070, 0}}},
      {DT_RGB24, std::vector<unsigned char>{0, 10, 20, 30, 40, 50}, {{0, 2456}, {818, 3275}, {1637, 4094}}},
      {DT_RGBA32,
       std::vector<unsigned char>{0, 10, 20, 60, 30, 40, 50, 70},
       {{0, 1754}, {584, 2339}, {1169, 2924}, {3509, 4094}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datatype);
    nifti_1_header h = headerOf(2, 1, 1, 1, c.datatype);
    Converted run;
    ASSERT_EQ(convertDicomImageToVolumes(nullptr, &run.list, h, c.bytes.data(), c.bytes.size()), 1);
    // The result above is 1 even where two, three or four volumes are added; it is a status, not a
    // count.
    ASSERT_EQ(run.list.getTotalVolumeItem(), static_cast<int>(c.words.size()));
    for (size_t k = 0; k < c.words.size(); ++k) {
      EXPECT_EQ(wordAt(*run.list.getAnaData(static_cast<int>(k)), 0, 0, 0), c.words[k][0]) << k;
      EXPECT_EQ(wordAt(*run.list.getAnaData(static_cast<int>(k)), 1, 0, 0), c.words[k][1]) << k;
    }
  }
}

// An axial stack: voxel (i, j, k) at LPS (i, j, k) mm (the sform as the DICOM steps fill it).
TEST(DicomImageVolume, TheSformTurnsTheImageIntoTheVolumeFrame) {
  // Three different sizes, so that swapped axes already show in the dimensions.
  const int nx = 4, ny = 3, nz = 2;
  nifti_1_header h = headerOf(nx, ny, nz, 1, DT_INT16);
  // The three rows count as the voxel-to-patient matrix only with a positive sform code. Their
  // offsets differ, so that each one can be recognised in the position afterwards.
  h.sform_code = 1;
  const float rows[3][4] = {{1, 0, 0, -10}, {0, 1, 0, -20}, {0, 0, 1, -30}};
  std::memcpy(h.srow_x, rows[0], sizeof rows[0]);
  std::memcpy(h.srow_y, rows[1], sizeof rows[1]);
  std::memcpy(h.srow_z, rows[2], sizeof rows[2]);
  // Each value spells its own index: voxel (3, 2, 1) holds 3 + 20 + 100 = 123, the maximum, and no
  // two voxels are alike, so a wrong turn or a mirrored axis cannot pass unnoticed.
  std::vector<int16_t> values(nx * ny * nz);
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) values[i + j * nx + k * nx * ny] = static_cast<int16_t>(i + 10 * j + 100 * k);
  const auto bytes = bytesOf(values);
  Converted run;
  ASSERT_EQ(convertDicomImageToVolumes(&run.process, &run.list, h, bytes.data(), bytes.size()), 1);
  const CAnaDataqv& v = *run.list.getAnaData(0);
  // x toward the left takes i, y toward superior takes k, z toward posterior takes j.
  ASSERT_EQ(v.dimX, nx);
  ASSERT_EQ(v.dimY, nz);
  ASSERT_EQ(v.dimZ, ny);
  // Image voxel (i, j, k) is looked up at (i, k, j). For (1, 2, 1) the value is 121 and the word
  // 121 * 4094 / 123 = 4027.
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      for (int k = 0; k < nz; ++k)
        EXPECT_EQ(wordAt(v, i, k, j), static_cast<WORD>((i + 10 * j + 100 * k) * 4094.0 / 123.0)) << i << j << k;
  // The orientation keeps the patient order left, posterior, superior: the column direction toward
  // posterior stays (0, 1, 0). The position below follows the volume's axes instead, so its second
  // and third numbers change places.
  const double rowDirection[3] = {1, 0, 0}, columnDirection[3] = {0, 1, 0};
  for (int c = 0; c < 3; ++c) {
    EXPECT_DOUBLE_EQ(v.orientation[c], rowDirection[c]);
    EXPECT_DOUBLE_EQ(v.orientation[3 + c], columnDirection[c]);
  }
  EXPECT_DOUBLE_EQ(v.position[0], -10);  // left
  EXPECT_DOUBLE_EQ(v.position[1], -30);  // superior
  EXPECT_DOUBLE_EQ(v.position[2], -20);  // posterior

  // Without a processing object the image keeps its axes.
  Converted plain;
  ASSERT_EQ(convertDicomImageToVolumes(nullptr, &plain.list, h, bytes.data(), bytes.size()), 1);
  const CAnaDataqv& p = *plain.list.getAnaData(0);
  EXPECT_EQ(p.dimX, nx);
  EXPECT_EQ(p.dimY, ny);
  EXPECT_EQ(p.dimZ, nz);
  // The last image voxel holds the maximum, 123, and is found at its own index without a turn.
  EXPECT_EQ(wordAt(p, 3, 2, 1), 4094);
}

// The question depends on the size within the slice: 300 slices of 256 x 256 are not asked about.
// Yes halves all three axes, 512 x 512 x 300 becoming 256 x 150 x 256 with the slices on y; No
// keeps them. A spacing that is 1 percent off is accepted as even, one that is 5 percent off is
// resampled.
TEST(DicomImageVolume, LargeSlicesAskOnceAboutScalingAndUnevenSpacingResamples) {
  struct Case {
    int nx, ny, nz;
    float dz;
    int answer;
    bool asked;
    int64_t x, y, z;  // volume sizes afterwards
  } cases[] = {
      {512, 512, 3, 1.0f, IDNO, true, 512, 3, 512},
      {512, 512, 300, 1.0f, IDYES, true, 256, 150, 256},
      {256, 256, 300, 1.0f, IDNO, false, 256, 300, 256},
      {16, 16, 8, 1.01f, IDNO, false, 16, 8, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nx * 1000 + c.nz);
    nifti_1_header h = headerOf(c.nx, c.ny, c.nz, 1, DT_UINT8);
    h.pixdim[3] = c.dz;
    std::vector<unsigned char> bytes(static_cast<size_t>(c.nx) * c.ny * c.nz);
    // The bytes must vary, since a constant image would end in the range error before any size is
    // compared.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i % 251);
    Converted run;
    // The answer has to be set before the conversion, which asks while it runs.
    run.boxes.answer(c.answer);
    ASSERT_EQ(convertDicomImageToVolumes(&run.process, &run.list, h, bytes.data(), bytes.size()), 1);
    EXPECT_EQ(run.boxes.count(), c.asked ? 1u : 0u);
    if (c.asked) EXPECT_EQ(run.boxes.last(), CString("Image Size > 256, Scale it?"));
    const CAnaDataqv& v = *run.list.getAnaData(0);
    EXPECT_EQ(v.dimX, c.x);
    EXPECT_EQ(v.dimY, c.y);
    EXPECT_EQ(v.dimZ, c.z);
  }
  // 1.05 mm between slices against 1 mm in the plane: resampled to cubic voxels.
  nifti_1_header h = headerOf(16, 16, 8, 1, DT_UINT8);
  h.pixdim[3] = 1.05f;
  std::vector<unsigned char> bytes(16 * 16 * 8);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i % 7);
  Converted run;
  ASSERT_EQ(convertDicomImageToVolumes(&run.process, &run.list, h, bytes.data(), bytes.size()), 1);
  const CAnaDataqv& v = *run.list.getAnaData(0);
  // After the turn y counts the slices. The stack is 8 * 1.05 = 8.4 mm long; the exact new count
  // is left open, only that it changed and that the voxels became cubic.
  EXPECT_NE(v.dimY, 8);
  EXPECT_DOUBLE_EQ(v.spaceX, v.spaceY);
  EXPECT_DOUBLE_EQ(v.spaceY, v.spaceZ);
  // Without a processing object nothing is asked and nothing resampled.
  Converted plain;
  nifti_1_header big = headerOf(512, 512, 2, 1, DT_UINT8);
  big.pixdim[3] = 3.0f;
  std::vector<unsigned char> many(512 * 512 * 2, 1);
  // One differing voxel gives the image a range of 0 to 1; all ones would be refused.
  many[0] = 0;
  ASSERT_EQ(convertDicomImageToVolumes(nullptr, &plain.list, big, many.data(), many.size()), 1);
  EXPECT_EQ(plain.boxes.count(), 0u);
  // Both triggers are present, 512 x 512 slices and 3 mm against 1 mm, yet the slices stay on z
  // and remain two.
  EXPECT_EQ(plain.list.getAnaData(0)->dimZ, 2);
}

TEST(DicomImageVolume, AFullListIsAskedAboutOnceForAllVolumes) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    Converted run;
    // Fills the list up to one free place, so the first of the four volumes fits and the other
    // three do not.
    for (int i = 0; i < CFaceAnaData::kMaxItems - 1; ++i) {
      auto* filler = new CAnaDataqv();
      ASSERT_EQ(run.list.addAnaData(-1, filler), 1);
    }
    // Remembered to show that Yes, despite the wording of the question, leaves the earlier entries
    // in place.
    CAnaDataqv* kept = run.list.getAnaData(0);
    nifti_1_header h = headerOf(2, 1, 1, 4, DT_INT16);
    // The four volumes share the range 0 to 4, so voxel 1 reads 1023, 2047, 3070 or 4094 and tells
    // which volume ended up in the last place.
    const auto bytes = bytesOf(std::vector<int16_t>{0, 1, 0, 2, 0, 3, 0, 4});
    run.boxes.answer(answer);
    convertDicomImageToVolumes(nullptr, &run.list, h, bytes.data(), bytes.size());
    // Three volumes find no room, but the first answer holds for all of them.
    ASSERT_EQ(run.boxes.count(), 1u);
    EXPECT_EQ(run.boxes.last(), CString("Delete the existing structural data?"));
    EXPECT_EQ(run.list.getTotalVolumeItem(), CFaceAnaData::kMaxItems);
    EXPECT_EQ(run.list.getAnaData(0), kept);
    const CAnaDataqv& last = *run.list.getAnaData(CFaceAnaData::kMaxItems - 1);
    // The first volume took the free item; Yes lets each later one take its place, so the
    // final item holds the fourth volume (1 of 4 is 1023, 4 of 4 is 4094).
    EXPECT_EQ(wordAt(last, 1, 0, 0), answer == IDYES ? 4094 : 1023);
  }
}

// Each brick is scaled alone: under a shared range the 10 of the first brick would give 10 * 4094
// / 1000 = 40 and not 4094. The third brick is flat, so the call returns 0 while the two volumes
// made before it stay in the list.
TEST(DicomImageVolume, BricksHaveTheirOwnRange) {
  const int dims[8] = {4, 2, 1, 1, 3, 1, 1, 1};
  // The last argument 0 makes the image without voxel data; the values come from the brick list
  // alone.
  nifti_image* image = nifti_make_new_nim(dims, DT_INT16, 0);
  ASSERT_NE(image, nullptr);
  std::vector<int16_t> b0{0, 10}, b1{0, 1000}, b2{4, 4};
  void* blocks[3] = {b0.data(), b1.data(), b2.data()};
  nifti_brick_list list{3, 4, blocks};
  Converted run;
  EXPECT_EQ(convertNiftiBricksToVolumes(nullptr, image, &list, &run.list), 0);
  ASSERT_EQ(run.list.getTotalVolumeItem(), 2);
  EXPECT_EQ(wordAt(*run.list.getAnaData(0), 1, 0, 0), 4094);
  EXPECT_EQ(wordAt(*run.list.getAnaData(1), 1, 0, 0), 4094);
  EXPECT_EQ(run.boxes.last(), CString("Data range error!"));
  // No bricks means nothing to do, which counts as success.
  nifti_brick_list none{0, 4, nullptr};
  EXPECT_EQ(convertNiftiBricksToVolumes(nullptr, image, &none, &run.list), 1);
  // Two voxels of two bytes need 4 bytes, and a brick size of 3 is refused.
  nifti_brick_list shortBricks{1, 3, blocks};
  EXPECT_EQ(convertNiftiBricksToVolumes(nullptr, image, &shortBricks, &run.list), 0);
  // Only the image was allocated by the library. The blocks belong to the vectors above and must
  // not be freed through the brick list.
  nifti_image_free(image);
}

}  // namespace
