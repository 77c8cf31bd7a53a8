/*
 * Runs the DICOM pixel loader on buffers with known contents and checks the image bytes, the NIfTI
 * header and the reason given for a refusal. Input comes from sample files that pydicom and
 * nibabel install, matched against a table of hashes and matrices, and from small synthetic or
 * deliberately damaged buffers. Most tests build a DicomFileHeader, change a few fields, call
 * loadDicomImageFromBytes and compare the result; the tests of encapsulated data also call
 * splitDicomFrames directly. Tests that rely on sample files skip or pass over what is not
 * installed, while the synthetic ones run everywhere.
 */
#include "readers/dicom/DicomPixels.h"

#include "readers/dicom/DicomDecoders.h"
#include "readers/dicom/DicomNiftiHeader.h"
#include "readers/dicom/DicomPixelsInternal.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

// One row of the table: the fields down to normal are the input that recordOf copies into a
// record, and hash, bytes and affine are the result expected of it. The rows are filled by
// position, so a field moved here must move in the included data too.
struct PixelGolden {
  const char* file;
  int source;  // 0 pydicom's test files, 1 nibabel's nicom test data
  int columns, rows, frames, bitsAllocated, bitsStored, samples;
  bool isSigned, planar, little;
  int compression, imageStart, mosaic;
  float orientation[6], position[3], spacing[3], normal[3];
  uint64_t hash;
  // Size of the finished image. TruncatedSampleFilesAreRefused also takes it as the stored size,
  // to find where the pixel data end.
  int64_t bytes;
  bool hasAffine;
  // Three rows of four, so row i, column j is affine[i * 4 + j]; read only when hasAffine is set.
  double affine[12];
};

const PixelGolden kGoldens[] = {
#include "data/pixels/DicomPixelGoldens.inc"
};

const char* kPydicomFiles = "/usr/lib/python3/dist-packages/pydicom/data/test_files";
const char* kNibabelFiles = "/usr/lib/python3/dist-packages/nibabel/nicom/tests/data";

// 64-bit FNV-1a. The xor comes before the multiplication and the product wraps at 64 bits;
// changing either would make every stored hash mismatch.
uint64_t fnv1a(const Bytes& data) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char b : data) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

// The file's bytes, a gzipped one inflated; empty when it cannot be read.
Bytes readSample(const std::string& path) {
  Bytes out;
  // gzopen also reads files that are not gzipped, passing their bytes through, so plain and .gz
  // samples share this path.
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return out;
  unsigned char block[65536];
  // gzread gives 0 at the end and -1 on an error, and both end the loop.
  int n = 0;
  while ((n = gzread(f, block, sizeof block)) > 0) out.insert(out.end(), block, block + n);
  gzclose(f);
  return out;
}

// Builds the record by hand from a table row, so the loader can be tested without the header
// parser. Fields not set here stay as the DicomFileHeader constructor leaves them.
DicomFileHeader recordOf(const PixelGolden& g) {
  DicomFileHeader r;
  r.columns = g.columns;
  r.rows = g.rows;
  r.numberOfFrames = g.frames;
  r.bitsAllocated = g.bitsAllocated;
  r.bitsStored = g.bitsStored;
  r.samplesPerPixel = g.samples;
  r.isSigned = g.isSigned;
  r.isPlanarRGB = g.planar;
  r.isLittleEndian = g.little;
  r.compression = g.compression;
  r.imageStart = g.imageStart;
  r.csa.mosaicSlices = g.mosaic;
  // The record's vectors count from 1: orientation[0] goes to imageOrientation[1], and element 0
  // is left alone. The same shift applies to position, spacing and normal.
  for (int i = 0; i < 6; ++i) r.imageOrientation[i + 1] = g.orientation[i];
  for (int i = 0; i < 3; ++i) {
    r.imagePositionPatient[i + 1] = g.position[i];
    r.pixelSpacing[i + 1] = g.spacing[i];
    r.csa.sliceNormV[i + 1] = g.normal[i];
  }
  return r;
}

// Probes a decoder by handing it zero bytes: only the exact answer "not built" means it is absent,
// and any other complaint about the empty input means it is there.
bool decoderBuilt(int compression) {
  unsigned char none[4] = {};
  const DicomFrameSpec spec;
  if (compression == kDicomJpeg2000) return decodeJpeg2000Frame(none, 0, spec, none) != "not built";
  if (compression == kDicomLosslessJpeg) return decodeLosslessJpegFrame(none, 0, spec, none) != "not built";
  if (compression == kDicomBaselineJpeg) return decodeBaselineJpegFrame(none, 0, spec, none) != "not built";
  // Encodings without a probe count as built, so their samples are not passed over.
  return true;
}

// The index counts values of T, not bytes. The copy through memcpy avoids reading a T from a byte
// buffer through a cast pointer; the caller keeps the index in range.
template <typename T>
T valueAt(const Bytes& b, size_t i) {
  T v;
  std::memcpy(&v, b.data() + i * sizeof(T), sizeof(T));
  return v;
}

// Counterpart of valueAt with the same indexing: behind eight leading bytes the first 16-bit pixel
// is element 4.
template <typename T>
void putValue(Bytes& b, size_t i, T v) {
  std::memcpy(b.data() + i * sizeof(T), &v, sizeof(T));
}

// A record for synthetic data: 16-bit unsigned grey, little-endian, pixels from byte 0.
DicomFileHeader syntheticRecord(int columns, int rows, int frames) {
  DicomFileHeader r;
  r.columns = columns;
  r.rows = rows;
  r.numberOfFrames = frames;
  r.bitsAllocated = 16;
  r.bitsStored = 16;
  // Pixels begin at byte 8, so every synthetic buffer carries eight leading bytes before its first
  // pixel.
  r.imageStart = 8;
  // Element 0 is unused; rows then run along (1, 0, 0) and columns along (0, 1, 0).
  const float o[7] = {0, 1, 0, 0, 0, 1, 0};
  std::memcpy(r.imageOrientation, o, sizeof o);
  for (int i = 1; i <= 3; ++i) r.imagePositionPatient[i] = 0;
  return r;
}

// Voxel i holds i * 7 + 3, cut to 16 bits, so voxel 0 is 3 and voxel 9 is 66. The values stay
// distinct in the sizes used here, which makes a misplaced voxel visible.
Bytes rampBytes(const DicomFileHeader& r, int64_t voxels) {
  Bytes b(static_cast<size_t>(r.imageStart + voxels * 2));
  // imageStart / 2 turns the byte position into a 16-bit index, which needs an even imageStart.
  for (int64_t i = 0; i < voxels; ++i) putValue<uint16_t>(b, size_t(i) + r.imageStart / 2, uint16_t(i * 7 + 3));
  return b;
}

// Applies one row of the sform to a voxel index, giving its x, y or z in mm for axis 0, 1 or 2.
double mmOf(const nifti_1_header& h, int axis, double i, double j, double k) {
  const float* row = axis == 0 ? h.srow_x : axis == 1 ? h.srow_y : h.srow_z;
  return row[0] * i + row[1] * j + row[2] * k + row[3];
}

// The image's hash, and nibabel's matrix where it gives one: its first two columns and the
// origin, and for a mosaic, whose slice normal the file gives, the third column too.
void expectGolden(const Bytes& image, const nifti_1_header& h, const PixelGolden& g) {
  EXPECT_EQ(fnv1a(image), g.hash);
  if (g.mosaic > 1) {
    // Tiles sit in a square grid whose side is the square root of their number, rounded up: 8
    // tiles give a side of 3, so a 192-column mosaic has slices 64 wide.
    EXPECT_EQ(h.dim[1], g.columns / int(std::ceil(std::sqrt(double(g.mosaic)))));
    EXPECT_EQ(h.dim[3], g.mosaic);
  }
  if (!g.hasAffine) return;
  const float* rows[3] = {h.srow_x, h.srow_y, h.srow_z};
  // nibabel takes the direction cosines as written (in the mosaics of length 0.9999997) where
  // the header normalises them; over the 384-voxel move to the first tile that differs by
  // 2e-4 mm, so the origin is held to 5e-4 mm and the steps to 1e-4 mm.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      if (j != 2 || g.mosaic > 1)
        EXPECT_NEAR(rows[i][j], g.affine[i * 4 + j], j == 3 ? 5e-4 : 1e-4) << "row " << i << " column " << j;
}

// Missing files and absent decoders are passed over one by one; the test reports itself skipped
// only when not a single sample was checked.
TEST(DicomPixels, SampleFilesGiveTheReferencePixelsAndGeometry) {
  int checked = 0;
  for (const PixelGolden& g : kGoldens) {
    SCOPED_TRACE(g.file);
    const std::string path = std::string(g.source == 0 ? kPydicomFiles : kNibabelFiles) + "/" + g.file;
    if (!std::filesystem::exists(path)) continue;
    if (!decoderBuilt(g.compression)) continue;  // its decoder is not in this build yet
    const Bytes bytes = readSample(path);
    ASSERT_FALSE(bytes.empty());
    nifti_1_header h;
    std::string why;
    // The first flag asks for conversion to 32-bit reals, as ConversionToRealsAppliesTheScaling
    // uses it; the second allows JPEG 2000, which RefusalsNameTheirReason turns off.
    const Bytes image = loadDicomImageFromBytes(bytes, path, h, recordOf(g), false, true, &why);
    // The size is asserted first, so a refusal stops here with its reason instead of showing up as
    // a bare hash mismatch.
    ASSERT_EQ(int64_t(image.size()), g.bytes) << why;
    expectGolden(image, h, g);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "pydicom's and nibabel's test files are not installed";
}

TEST(DicomPixels, BigEndianTwinEqualsLittleEndian) {
  const PixelGolden* little = nullptr;
  const PixelGolden* big = nullptr;
  for (const PixelGolden& g : kGoldens) {
    if (std::string(g.file) == "MR_small.dcm") little = &g;
    if (std::string(g.file) == "MR_small_bigendian.dcm") big = &g;
  }
  ASSERT_TRUE(little && big);
  const std::string a = std::string(kPydicomFiles) + "/" + little->file;
  const std::string b = std::string(kPydicomFiles) + "/" + big->file;
  if (!std::filesystem::exists(a) || !std::filesystem::exists(b)) GTEST_SKIP() << "pydicom's test files are missing";
  nifti_1_header ha, hb;
  const Bytes ia = loadDicomImageFromBytes(readSample(a), a, ha, recordOf(*little), false, true, nullptr);
  const Bytes ib = loadDicomImageFromBytes(readSample(b), b, hb, recordOf(*big), false, true, nullptr);
  // Two refusals would both give an empty image and compare equal, so one image must be shown to
  // hold data first.
  ASSERT_FALSE(ia.empty());
  EXPECT_EQ(ia, ib);
}

// A 192 x 192 image holds a 3 x 3 grid of 64 x 64 tiles, but the record names 8 slices. Tile 8,
// whose values start at 8000, must not reach the output.
TEST(DicomPixels, MosaicTilesBecomeSlicesAndTheLastTileIsDropped) {
  DicomFileHeader r = syntheticRecord(192, 192, 1);
  r.csa.mosaicSlices = 8;
  Bytes bytes(8 + 192 * 192 * 2);
  // Each pixel holds its tile number times 1000 plus its place inside the tile.
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 192; ++x) {
      // Tiles are numbered left to right, then down: x = 70, y = 130 lies in tile 2 * 3 + 1 = 7
      // and stores 7000 + 2 * 10 + 6 = 7026.
      const int tile = (y / 64) * 3 + x / 64;
      putValue<uint16_t>(bytes, 4 + size_t(y) * 192 + x, uint16_t(tile * 1000 + (y % 64) * 10 + (x % 64) % 10));
    }
  nifti_1_header h;
  std::string why;
  const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, &why);
  ASSERT_EQ(image.size(), size_t(64 * 64 * 8 * 2)) << why;
  EXPECT_EQ(h.dim[1], 64);
  EXPECT_EQ(h.dim[2], 64);
  EXPECT_EQ(h.dim[3], 8);
  // Slice k must be tile k with its rows in stored order; 4096 is the 64 * 64 pixels of a slice.
  // Corners and one inner row and column are enough to show a shifted or flipped tile.
  for (int k = 0; k < 8; ++k)
    for (int y : {0, 17, 63})
      for (int x : {0, 5, 63})
        EXPECT_EQ(valueAt<uint16_t>(image, size_t(k) * 4096 + y * 64 + x), k * 1000 + y * 10 + x % 10)
            << k << " " << x << " " << y;
}

// 60 frames over 20 locations make 3 volumes. The frames are already in volume order, so only the
// dimensions change and the bytes must equal the input behind its eight leading bytes.
TEST(DicomPixels, FramesWithRepeatedLocationsBecomeVolumes) {
  DicomFileHeader r = syntheticRecord(4, 3, 60);
  r.locationsInAcquisition = 20;
  const Bytes bytes = rampBytes(r, 4 * 3 * 60);
  nifti_1_header h;
  const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, nullptr);
  ASSERT_EQ(image.size(), size_t(4 * 3 * 60 * 2));
  EXPECT_EQ(h.dim[0], 4);
  EXPECT_EQ(h.dim[3], 20);
  EXPECT_EQ(h.dim[4], 3);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), bytes.begin() + 8));
}

TEST(DicomPixels, RepeatedPositionsAreRegroupedRepeatByRepeat) {
  // 3 slices, each stored twice in a row (repeat 0, repeat 1): 2 volumes.
  DicomFileHeader r = syntheticRecord(2, 1, 3);
  // numberOfFrames is 3 here and volumeCount multiplies it, so the data hold 6 frames of 2 pixels.
  r.volumeCount = 2;
  r.positionRepeats = 2;
  Bytes bytes(8 + 12 * 2);
  // Stored frame slice * 2 + repeat must land at repeat * 3 + slice: frame 1 (slice 0, repeat 1)
  // moves to 3, and frame 2 (slice 1, repeat 0) moves to 1.
  const uint16_t stored[12] = {0, 1, 100, 101, 10, 11, 110, 111, 20, 21, 120, 121};  // slice*10 + repeat*100
  for (int i = 0; i < 12; ++i) putValue<uint16_t>(bytes, 4 + i, stored[i]);
  nifti_1_header h;
  const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, nullptr);
  ASSERT_EQ(image.size(), size_t(24));
  const uint16_t expected[12] = {0, 1, 10, 11, 20, 21, 100, 101, 110, 111, 120, 121};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(valueAt<uint16_t>(image, i), expected[i]) << i;
}

TEST(DicomPixels, ConversionToRealsAppliesTheScaling) {
  DicomFileHeader r = syntheticRecord(5, 2, 1);
  // Voxel 0 stores 3 and becomes 3 * 2 - 100 = -94; voxel 9 stores 66 and becomes 32.
  r.rescaleSlope = 2;
  r.rescaleIntercept = -100;
  const Bytes bytes = rampBytes(r, 10);
  nifti_1_header h;
  const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, true, true, nullptr);
  ASSERT_EQ(image.size(), size_t(40));
  EXPECT_EQ(h.datatype, DT_FLOAT32);
  EXPECT_EQ(h.bitpix, 32);
  // The scaling is already in the voxels, so the header must carry slope 1 and intercept 0;
  // otherwise a reader of the image would apply it a second time.
  EXPECT_FLOAT_EQ(h.scl_slope, 1);
  EXPECT_FLOAT_EQ(h.scl_inter, 0);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(valueAt<float>(image, i), 2.0f * (i * 7 + 3) - 100) << i;
}

TEST(DicomPixels, PackedTwelveBitSamplesAreWidenedAsTheStandardPacksThem) {
  DicomFileHeader r = syntheticRecord(4, 1, 1);
  r.bitsAllocated = 12;
  r.bitsStored = 12;
  // 0xABC, 0x123, 0xFFF, 0x001 packed: low 12 bits first.
  const Bytes bytes = {0, 0, 0, 0, 0, 0, 0, 0, 0xBC, 0x3A, 0x12, 0xFF, 0x1F, 0x00};
  nifti_1_header h;
  std::string why;
  const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, &why);
  ASSERT_EQ(image.size(), size_t(8)) << why;
  // The record is unsigned, yet 12-bit values reach only 4095, which fits a signed 16-bit type.
  EXPECT_EQ(h.datatype, DT_INT16);
  const uint16_t expected[4] = {0xABC, 0x123, 0xFFF, 0x001};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(valueAt<uint16_t>(image, i), expected[i]) << i;
}

TEST(DicomPixels, SignedSamplesTakeTheSignOfTheirTopStoredBit) {
  DicomFileHeader r = syntheticRecord(3, 1, 1);
  r.isSigned = true;
  // With 12 stored bits the sign is bit 11: 0x0FFF has it set and becomes 0xFFF - 0x1000 = -1,
  // while 0x07FF has it clear and stays 2047. In 0xF800 the upper four bits are ignored and 0x800
  // gives -2048.
  r.bitsStored = 12;
  Bytes bytes(8 + 6);
  putValue<uint16_t>(bytes, 4, 0x0FFF);  // -1
  putValue<uint16_t>(bytes, 5, 0x07FF);  // 2047
  putValue<uint16_t>(bytes, 6, 0xF800);  // high bits beyond the stored ones, -2048
  nifti_1_header h;
  const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, nullptr);
  ASSERT_EQ(image.size(), size_t(6));
  EXPECT_EQ(valueAt<int16_t>(image, 0), -1);
  EXPECT_EQ(valueAt<int16_t>(image, 1), 2047);
  EXPECT_EQ(valueAt<int16_t>(image, 2), -2048);
}

TEST(DicomPixels, InterleavedColourBecomesPlanes) {
  DicomFileHeader r = syntheticRecord(2, 1, 1);
  r.bitsAllocated = 8;
  r.samplesPerPixel = 3;
  // Two pixels, (1, 2, 3) and (4, 5, 6); as planes they become 1 4, then 2 5, then 3 6.
  const Bytes bytes = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  nifti_1_header h;
  const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, nullptr);
  EXPECT_EQ(image, (Bytes{1, 4, 2, 5, 3, 6}));
  // The same bytes now count as planes already and must pass through unchanged.
  r.isPlanarRGB = true;
  EXPECT_EQ(loadDicomImageFromBytes(bytes, "", h, r, false, true, nullptr), (Bytes{1, 2, 3, 4, 5, 6}));
}

// Each case changes one valid 4 x 4 record and expects a particular phrase in the reason. 40000
// rows exceed 32767, the most a 16-bit NIfTI dimension can hold.
TEST(DicomPixels, RefusalsNameTheirReason) {
  struct Case {
    const char* name;
    void (*change)(DicomFileHeader&);
    // Whole buffer size, leading eight bytes included. The plain record needs 8 + 32; the 24-bit
    // and 32-bit cases get 64 data bytes, enough for their 16 pixels, so the format and not the
    // length must be what refuses them.
    size_t bytes;
    const char* reason;
  } cases[] = {
      {"24-bit pixels", [](DicomFileHeader& r) { r.bitsAllocated = 24; }, 8 + 64, "unsupported pixel format"},
      {"two bytes short", [](DicomFileHeader&) {}, 8 + 30, "short file"},
      {"pixel data past the end", [](DicomFileHeader& r) { r.imageStart = 100; }, 8 + 32, "short file"},
      {"no pixel position", [](DicomFileHeader& r) { r.imageStart = 1; }, 8 + 32, "short file"},
      {"frames without end", [](DicomFileHeader& r) { r.numberOfFrames = 30000; }, 8 + 32, "short file"},
      {"rows beyond the header's range", [](DicomFileHeader& r) { r.rows = 40000; }, 8 + 32,
       "unsupported pixel format"},
      {"JPEG 2000 not allowed", [](DicomFileHeader& r) { r.compression = kDicomJpeg2000; }, 8 + 32,
       "JPEG 2000 pixel data are not allowed"},
      {"compressed 32-bit", [](DicomFileHeader& r) { r.compression = kDicomLosslessJpeg; r.bitsAllocated = 32; },
       8 + 64, "unsupported pixel format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DicomFileHeader r = syntheticRecord(4, 4, 1);
    c.change(r);
    nifti_1_header h;
    std::string why;
    // JPEG 2000 is not allowed in this call, which the case of that name depends on.
    EXPECT_TRUE(loadDicomImageFromBytes(Bytes(c.bytes, 0), "", h, r, false, false, &why).empty());
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

TEST(DicomPixels, TruncatedSampleFilesAreRefused) {
  for (const char* name : {"MR_small.dcm", "rtdose.dcm", "SC_rgb_small_odd.dcm"}) {
    SCOPED_TRACE(name);
    const PixelGolden* g = nullptr;
    for (const PixelGolden& x : kGoldens)
      if (std::string(x.file) == name) g = &x;
    ASSERT_TRUE(g);
    const std::string path = std::string(kPydicomFiles) + "/" + name;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "pydicom's test files are missing";
    const Bytes whole = readSample(path);
    // One past the last pixel byte, so the cut at end - 1 loses a single byte. The other cuts
    // leave nothing, only what precedes the pixels, or half of that length.
    const size_t end = size_t(g->imageStart + g->bytes);
    for (size_t cut : {size_t(0), size_t(g->imageStart), end - 1, end / 2}) {
      // The minimum keeps the end iterator inside the file when a cut lies beyond it.
      const Bytes part(whole.begin(), whole.begin() + std::min(cut, whole.size()));
      nifti_1_header h;
      std::string why;
      EXPECT_TRUE(loadDicomImageFromBytes(part, path, h, recordOf(*g), false, true, &why).empty()) << cut;
      EXPECT_NE(why.find("short file"), std::string::npos) << why;
    }
  }
}

// Encapsulated pixel data: item tags, lengths and data, little-endian.
struct Items {
  Bytes bytes;
  // Adds 8 bytes of tag and length before the data, so offsets to later items must count those as
  // well. The length is written byte by byte, low byte first, whatever the host's order.
  void item(const Bytes& data) {
    const unsigned char tag[4] = {0xFE, 0xFF, 0x00, 0xE0};
    bytes.insert(bytes.end(), tag, tag + 4);
    const uint32_t n = uint32_t(data.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(n >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  // The table is itself an item whose data are 32-bit offsets; an empty list gives an item of
  // length 0, which stands for no table.
  void table(const std::vector<uint32_t>& offsets) {
    Bytes data;
    for (uint32_t o : offsets)
      for (int i = 0; i < 4; ++i) data.push_back(static_cast<unsigned char>(o >> (8 * i)));
    item(data);
  }
  void end() { bytes.insert(bytes.end(), {0xFE, 0xFF, 0xDD, 0xE0, 0, 0, 0, 0}); }
};

// The same fragments give different frames depending on the table and the count asked for: a1, a2,
// b1 make three frames, or one when joined, and cannot make four. Where the counts differ, a
// fragment beginning FF D8 or FF 4F opens a new frame, so a2, which begins 2 2, joins a1. Offset 5
// in the fallback case falls inside an item; b1's tag is at 12.
TEST(DicomPixels, EncapsulatedFramesFollowTheOffsetTableOrTheFragments) {
  const Bytes a1 = {0xFF, 0xD8, 1, 1}, a2 = {2, 2}, b1 = {0xFF, 0xD8, 3, 3}, c1 = {0xFF, 0x4F, 0xFF, 0x51, 4, 4};
  struct Case {
    const char* name;
    std::vector<uint32_t> table;
    std::vector<Bytes> fragments;
    int frames;
    std::vector<Bytes> expected;  // empty: refused
  } cases[] = {
      // Offsets from the first fragment's item tag: a1 at 0 (12 bytes), a2 at 12 (10), b1 at 22.
      {"offset table joins a frame's fragments", {0, 22}, {a1, a2, b1}, 2, {{0xFF, 0xD8, 1, 1, 2, 2}, b1}},
      {"empty table, one fragment per frame", {}, {a1, a2, b1}, 3, {a1, a2, b1}},
      {"empty table, one frame from all fragments", {}, {a1, a2, b1}, 1, {{0xFF, 0xD8, 1, 1, 2, 2, 0xFF, 0xD8, 3, 3}}},
      {"split at codestream starts", {}, {a1, a2, b1, c1}, 3, {{0xFF, 0xD8, 1, 1, 2, 2}, b1, c1}},
      {"table naming no fragment falls back", {0, 5}, {a1, b1}, 2, {a1, b1}},
      {"fewer frames than the header says", {}, {a1, a2, b1}, 4, {}},
      {"a frame as small as the table", {}, {Bytes{0xFF, 0xD8}, b1}, 2, {Bytes{0xFF, 0xD8}, b1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Items items;
    items.table(c.table);
    for (const Bytes& f : c.fragments) items.item(f);
    items.end();
    std::vector<Bytes> frames;
    std::string why;
    const bool ok = splitDicomFrames(items.bytes.data(), items.bytes.size(), 0, true, c.frames, frames, &why);
    // An empty expected list stands for a refusal, so success and emptiness must be opposites.
    ASSERT_EQ(ok, !c.expected.empty()) << why;
    if (ok) EXPECT_EQ(frames, c.expected);
  }
}

TEST(DicomPixels, DamagedEncapsulatedItemsAreRefused) {
  Items items;
  items.table({});
  items.item({0xFF, 0xD8, 1, 2, 3, 4});
  for (uint32_t length : {0x7FFFFFFFu, 0xFFFFFFFFu, 7u}) {
    Bytes damaged = items.bytes;
    // The empty table takes bytes 0 to 7 and the fragment's tag 8 to 11, so its length is at 12 to
    // 15. The true length is 6 and the buffer ends with the fragment, which makes 7 one byte too
    // many.
    for (int i = 0; i < 4; ++i) damaged[12 + i] = static_cast<unsigned char>(length >> (8 * i));
    std::vector<Bytes> frames;
    std::string why;
    EXPECT_FALSE(splitDicomFrames(damaged.data(), damaged.size(), 0, true, 1, frames, &why)) << length;
    EXPECT_FALSE(why.empty());
  }
  // Cut anywhere inside the items.
  for (size_t cut = 0; cut < items.bytes.size(); ++cut) {
    std::vector<Bytes> frames;
    EXPECT_FALSE(splitDicomFrames(items.bytes.data(), cut, 0, true, 1, frames, nullptr)) << cut;
  }
}

TEST(DicomPixels, FlipsKeepEveryVoxelAtItsPlace) {
  DicomFileHeader r = syntheticRecord(3, 4, 5);
  // The rows run obliquely along (0.6, 0.8, 0) and the columns along (0, 0, -1), so a flip that
  // moves the origin along the wrong axis cannot pass by symmetry. The three unequal spacings
  // serve the same end.
  const float o[7] = {0, 0.6f, 0.8f, 0, 0, 0, -1};
  std::memcpy(r.imageOrientation, o, sizeof o);
  r.pixelSpacing[1] = 0.5f;
  r.pixelSpacing[2] = 0.9f;
  r.pixelSpacing[3] = 2;
  r.volumeCount = 2;
  const Bytes bytes = rampBytes(r, 3 * 4 * 5 * 2);
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "slices" : "rows");
    nifti_1_header h;
    Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, nullptr);
    ASSERT_EQ(image.size(), size_t(3 * 4 * 5 * 2 * 2));
    // The flips change image and header in place, so copies are needed to compare with.
    const Bytes before = image;
    const nifti_1_header hb = h;
    if (which == 0)
      flipSlices(image, h);
    else
      flipRows(image, h);
    for (int v = 0; v < 2; ++v)
      for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 3; ++i) {
            // Where the flip puts the voxel: row j goes to 3 - j, or slice k to 4 - k. Its value
            // must be found there and the new matrix must give that index the same position in mm
            // as before. Volumes are not reversed.
            const int fj = which == 1 ? 3 - j : j, fk = which == 0 ? 4 - k : k;
            ASSERT_EQ(valueAt<uint16_t>(image, size_t(((v * 5 + fk) * 4 + fj) * 3 + i)),
                      valueAt<uint16_t>(before, size_t(((v * 5 + k) * 4 + j) * 3 + i)));
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(mmOf(h, a, i, fj, fk), mmOf(hb, a, i, j, k), 1e-4);
          }
    // The qform follows the sform.
    const mat44 q = nifti_quatern_to_mat44(h.quatern_b, h.quatern_c, h.quatern_d, h.qoffset_x, h.qoffset_y,
                                           h.qoffset_z, h.pixdim[1], h.pixdim[2], h.pixdim[3], h.pixdim[0]);
    // Flipping one axis changes the handedness, which a quaternion cannot hold; it is carried by
    // the sign in pixdim[0], passed last above.
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(q.m[1][j], h.srow_y[j], 1e-4);
  }
}

TEST(DicomPixels, FlipRowsTurnsEachColourPlane) {
  DicomFileHeader r = syntheticRecord(1, 2, 1);
  r.bitsAllocated = 8;
  r.samplesPerPixel = 3;
  r.isPlanarRGB = true;
  // Three planes of one column and two rows: each pair swaps inside its own plane. Treating the
  // data as a single run of six rows would mix the colours.
  const Bytes bytes = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  nifti_1_header h;
  Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, nullptr);
  flipRows(image, h);
  EXPECT_EQ(image, (Bytes{2, 1, 4, 3, 6, 5}));
}

TEST(DicomPixels, PhilipsSlicesGoToTheirNumbers) {
  DicomFileHeader r = syntheticRecord(1, 1, 4);
  r.volumeCount = 2;
  const Bytes bytes = rampBytes(r, 8);
  nifti_1_header h;
  Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, nullptr);
  auto table = std::make_unique<DicomVolumeTable>();
  // Numbers count from 1: stored slice 0 goes to slot 2, slice 1 to slot 0 and slice 3 to slot 1.
  const int numbers[4] = {3, 1, 0, 2};  // slice 2 has no number and keeps its place; 4 keeps its own
  for (int i = 0; i < 4; ++i) table->rows[i].philipsSliceNumber = numbers[i];
  reorderPhilipsSlices(image, h, *table);
  auto in = [&](int i) { return uint16_t(i * 7 + 3); };
  // No slice is numbered 4, so slot 3 keeps in(3), which therefore appears twice, while in(2)
  // appears nowhere. The second volume follows the same four table rows, with its voxels starting
  // at 4.
  const uint16_t expected[8] = {in(1), in(3), in(0), in(3), in(5), in(7), in(4), in(7)};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(valueAt<uint16_t>(image, i), expected[i]) << i;
}

}  // namespace

namespace {

// Unlike RefusalsNameTheirReason, these cases fix no wording: the image must be empty and some
// reason given.
TEST(DicomPixels, HostileRecordValuesAreRefusedWithoutReadingPastTheData) {
  struct Case {
    const char* name;
    void (*change)(DicomFileHeader&);
  } cases[] = {
      {"no columns", [](DicomFileHeader& r) { r.columns = 0; }},
      {"negative rows", [](DicomFileHeader& r) { r.rows = -5; }},
      {"huge frame count", [](DicomFileHeader& r) { r.numberOfFrames = 0x7FFFFFFF; }},
      {"negative volumes", [](DicomFileHeader& r) { r.volumeCount = -1; }},
      {"pixel position far past the end", [](DicomFileHeader& r) { r.imageStart = 0x7FFFFFFF; }},
      {"negative pixel position", [](DicomFileHeader& r) { r.imageStart = -100; }},
      {"encapsulated with the position past the end",
       [](DicomFileHeader& r) { r.compression = kDicomLosslessJpeg; r.imageStart = 0x7FFFFFF0; }},
      {"encapsulated with the position at the start",
       [](DicomFileHeader& r) { r.compression = kDicomBaselineJpeg; r.imageStart = 0; }},
      {"unknown encoding", [](DicomFileHeader& r) { r.compression = 99; }},
      {"mosaic of more tiles than pixels", [](DicomFileHeader& r) { r.csa.mosaicSlices = 30000; r.imageStart = 8; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DicomFileHeader r = syntheticRecord(4, 4, 1);
    c.change(r);
    // 32 data bytes are just what the unchanged 4 x 4 record needs, so a refusal comes from the
    // changed field and not from a short buffer.
    const Bytes bytes(8 + 32, 0x5A);
    nifti_1_header h;
    std::string why;
    const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, &why);
    EXPECT_TRUE(image.empty());
    EXPECT_FALSE(why.empty());
  }
}

TEST(DicomPixels, DamagedRleFileIsRefusedByItsDecoder) {
  const std::string source = std::string(kPydicomFiles) + "/MR_small_RLE.dcm";
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "pydicom's test files are missing";
  const PixelGolden* g = nullptr;
  for (const PixelGolden& x : kGoldens)
    if (std::string(x.file) == "MR_small_RLE.dcm") g = &x;
  ASSERT_TRUE(g);
  testsupport::TempDir dir;
  const Bytes whole = readSample(source);
  // The first cut drops the file's last 100 bytes; the second leaves only 20 bytes from the start
  // of the pixel data.
  for (size_t cut : {whole.size() - 100, size_t(g->imageStart + 20)}) {
    const std::string path = dir.path() + "/cut.dcm";
    // The cut file is really written, so the path and the bytes handed to the loader describe the
    // same damaged data.
    testsupport::writeFileBytes(path, Bytes(whole.begin(), whole.begin() + cut));
    nifti_1_header h;
    std::string why;
    EXPECT_TRUE(loadDicomImageFromBytes(readSample(path), path, h, recordOf(*g), false, true, &why).empty()) << cut;
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace

#include "testsupport/Mutate.h"

#include <climits>

namespace {

TEST(DicomPixels, EveryDamageOfEncapsulatedItemsIsSplitOrRefusedWithinTheirSize) {
  Items items;
  // The first fragment takes 8 + 6 = 14 bytes, so the second starts at offset 14. The third has no
  // offset of its own and belongs to the second frame.
  items.table({0, 14});
  items.item({0xFF, 0xD8, 1, 2, 3, 4});
  items.item({0xFF, 0xD8, 5, 6});
  items.item({7, 8});
  items.end();
  const testsupport::SystematicMutants mutants(items.bytes);
  testsupport::LargestAllocation largest;
  for (size_t m = 0; m < mutants.size(); ++m) {
    const testsupport::Mutant mutant = mutants[m];
    for (int frames : {1, 2, 3}) {
      std::vector<Bytes> out;
      std::string why;
      const bool ok = splitDicomFrames(mutant.bytes.data(), mutant.bytes.size(), 0, true, frames, out, &why);
      // Damage may leave the data splittable, so either outcome is accepted; success must yield
      // exactly the number of frames asked for, and a refusal must say why.
      if (ok) {
        ASSERT_EQ(out.size(), size_t(frames)) << mutant.what;
      } else {
        EXPECT_FALSE(why.empty()) << mutant.what;
      }
    }
  }
  // The undamaged items take 60 bytes, so a single allocation of 4096 would mean that a damaged
  // length or count had been believed before it was checked against the data.
  EXPECT_LT(largest.bytes(), size_t(4096));
}

TEST(DicomPixels, BoundaryValuesInTheRecordNeverReadOrAllocateBeyondTheData) {
  // 0x7FFF and 0x8000 lie on either side of the largest signed 16-bit value, the limit of a NIfTI
  // dimension.
  const int values[] = {0, -1, 1, 3, 0x7FFF, 0x8000, INT_MAX, INT_MIN};
  // Pointers to members let one loop put each value into each field in turn. They fit only 32-bit
  // fields, so imageStart, which is wider, has its own loop below.
  int32_t DicomFileHeader::*fields[] = {
      &DicomFileHeader::columns,       &DicomFileHeader::rows,          &DicomFileHeader::numberOfFrames,
      &DicomFileHeader::volumeCount,   &DicomFileHeader::bitsAllocated,
      &DicomFileHeader::bitsStored,    &DicomFileHeader::samplesPerPixel, &DicomFileHeader::positionRepeats,
      &DicomFileHeader::locationsInAcquisition, &DicomFileHeader::compression,
  };
  // Exactly the eight leading bytes and three 4 x 4 frames of 16 bits, so values that ask for more
  // run past the end.
  const Bytes bytes(8 + 4 * 4 * 2 * 3, 0x11);
  testsupport::LargestAllocation largest;
  for (auto field : fields)
    for (int value : values)
      for (int mosaic : {0, 4}) {
        DicomFileHeader r = syntheticRecord(4, 4, 3);
        r.*field = value;
        r.csa.mosaicSlices = mosaic;
        // The values that mean RLE and JPEG-LS are passed over when compression is the field under
        // test.
        if (field == &DicomFileHeader::compression && (value == kDicomRle || value == kDicomJpegLs)) continue;
        nifti_1_header h;
        std::string why;
        // Even values, 0 and INT_MIN among them, also ask for conversion to reals, so both output
        // paths meet extreme values.
        const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, value % 2 == 0, true, &why);
        EXPECT_TRUE(!image.empty() || !why.empty()) << value;
      }
  // The 64-bit position of the first pixel byte.
  for (int64_t value : {int64_t(0), int64_t(-1), int64_t(1), int64_t(8), int64_t(INT_MAX), int64_t(1) << 32,
                        INT64_MAX, INT64_MIN})
    for (int compression : {int(kDicomUncompressed), int(kDicomBaselineJpeg)}) {
      DicomFileHeader r = syntheticRecord(4, 4, 3);
      // 1 << 32 has only zeros in its low 32 bits, so a position narrowed to 32 bits somewhere
      // would pass for 0.
      r.imageStart = value;
      r.compression = compression;
      nifti_1_header h;
      std::string why;
      const Bytes image = loadDicomImageFromBytes(bytes, "", h, r, false, true, &why);
      EXPECT_TRUE(!image.empty() || !why.empty()) << value;
    }
  EXPECT_LT(largest.bytes(), size_t(65536));
}

}  // namespace

#include "readers/dicom/DicomParse.h"

namespace {

// The same sample files read the way the import reads them: the parser's record, then the loader.
TEST(DicomPixels, SampleFilesThroughTheHeaderParser) {
  // Holds the inflated copies; it must outlive the loop body because parser and loader both open
  // the file by its path.
  testsupport::TempDir dir;
  int checked = 0;
  for (const PixelGolden& g : kGoldens) {
    SCOPED_TRACE(g.file);
    std::string path = std::string(g.source == 0 ? kPydicomFiles : kNibabelFiles) + "/" + g.file;
    if (!std::filesystem::exists(path) || !decoderBuilt(g.compression)) continue;
    // The parser gets a path and not bytes, so a gzipped sample is first written out inflated,
    // under its name without the last three characters.
    if (path.size() > 3 && path.substr(path.size() - 3) == ".gz") {
      const std::string inflated = dir.path() + "/" + std::string(g.file).substr(0, std::strlen(g.file) - 3);
      testsupport::writeFileBytes(inflated, readSample(path));
      path = inflated;
    }
    auto table = std::make_unique<DicomVolumeTable>();
    std::string why;
    const DicomFileHeader record = parseDicomHeader(path, table.get(), &why);
    if (!record.isValid && why.find("not built") != std::string::npos) GTEST_SKIP() << why;
    ASSERT_TRUE(record.isValid) << why;
    nifti_1_header h;
    const Bytes image = loadDicomImage(path, h, record, false, true, 0, &why);
    ASSERT_EQ(int64_t(image.size()), g.bytes) << why;
    // The expected values are those used with the hand-built record, so the parser must supply
    // everything the loader needs to reach the same pixels and matrix.
    expectGolden(image, h, g);
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "pydicom's and nibabel's test files are not installed";
}

}  // namespace

namespace {

// Lossless JPEG frames, each in a fragment of its own or split across two, decode into one slice
// each.
TEST(DicomPixels, LosslessFramesInSeparateFragmentsDecodeEveryFrame) {
  if (!decoderBuilt(kDicomLosslessJpeg)) GTEST_SKIP() << "the lossless JPEG decoder is not in this build";
  const std::string source = std::string(kPydicomFiles) + "/MR_small.dcm";
  if (!std::filesystem::exists(source) || std::system("command -v dcmcjpeg >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "MR_small.dcm or dcmcjpeg (dcmtk) is missing";
  testsupport::TempDir dir;
  const std::string encoded = dir.path() + "/lossless.dcm";
  ASSERT_EQ(std::system(("dcmcjpeg +e1 '" + source + "' '" + encoded + "'").c_str()), 0);
  auto table = std::make_unique<DicomVolumeTable>();
  std::string why;
  const DicomFileHeader parsed = parseDicomHeader(encoded, table.get(), &why);
  if (!parsed.isValid && why.find("not built") != std::string::npos) GTEST_SKIP() << why;
  ASSERT_TRUE(parsed.isValid) << why;
  // Guards the rest of the test: the frames below are built from this stream and declared lossless
  // JPEG.
  ASSERT_EQ(parsed.compression, kDicomLosslessJpeg);
  const Bytes file = readSample(encoded);
  // One complete codestream, cut out of the encoded file to serve as the raw material for all
  // three frames.
  const Bytes stream(file.begin() + parsed.imageStart, file.begin() + parsed.imageStart + parsed.imageBytes);
  const PixelGolden* mr = nullptr;
  for (const PixelGolden& g : kGoldens)
    if (std::string(g.file) == "MR_small.dcm") mr = &g;
  ASSERT_TRUE(mr);

  for (bool withTable : {true, false}) {
    SCOPED_TRACE(withTable ? "offset table" : "no offset table");
    const size_t half = stream.size() / 2;
    const Bytes first(stream.begin(), stream.begin() + half), second(stream.begin() + half, stream.end());
    Items items;
    items.bytes.resize(16, 0);  // room before the pixel data
    // Offsets count from the first fragment's tag, 8 bytes of tag and length per item. With a
    // stream of 1000 bytes, b is 1008 and c is 1008 + 508 + 508 = 2024.
    const uint32_t a = 0, b = uint32_t(8 + stream.size()), c = b + uint32_t(8 + first.size() + 8 + second.size());
    // Without a table the second frame's halves are told apart by where codestreams start.
    items.table(withTable ? std::vector<uint32_t>{a, b, c} : std::vector<uint32_t>{});
    // Taken after the table is added and before the first fragment: the position is that of the
    // fragment's data, 8 bytes past its tag, so the table lies ahead of it.
    const int32_t imageStart = int32_t(items.bytes.size() + 8);
    items.item(stream);
    items.item(first);
    items.item(second);
    items.item(stream);
    items.end();
    // The uncompressed file's row supplies size, format and geometry; only the frame count,
    // encoding and position differ.
    DicomFileHeader r = recordOf(*mr);
    r.numberOfFrames = 3;
    r.compression = kDicomLosslessJpeg;
    r.imageStart = imageStart;
    nifti_1_header h;
    const Bytes image = loadDicomImageFromBytes(items.bytes, "", h, r, false, true, &why);
    ASSERT_EQ(int64_t(image.size()), 3 * mr->bytes) << why;
    EXPECT_EQ(h.dim[3], 3);
    // The coding is lossless, so each slice must hash to the uncompressed file's value, the middle
    // one, joined from two halves, included.
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(fnv1a(Bytes(image.begin() + k * mr->bytes, image.begin() + (k + 1) * mr->bytes)), mr->hash) << k;
  }
}

}  // namespace
