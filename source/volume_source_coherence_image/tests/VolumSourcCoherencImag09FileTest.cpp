/*
 * Takes a CVolumSourcCoherencImagqv through its binary record and its backup file and checks what
 * comes back. Expected records are joined from a head fixture, freshly serialized coordinate
 * objects and a tail fixture, while store and load run serializeSam3D between an image and a byte
 * vector. fillFixtureImage sets the values the fixtures hold, so the writer can be compared byte
 * for byte and the reader field by field. Further tests damage a good record at computed offsets
 * and expect a refusal. The backup tests redirect TMPDIR before any image writes a backup, then
 * follow which image owns and removes which file.
 */
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include "afx/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Image = CVolumSourcCoherencImagqv;
using testsupport::Bytes;

// The check on the stream is not fatal: a missing fixture gives an empty vector, and the test that
// asked for it goes on with a record that is too short.
std::vector<BYTE> fixture(const std::string& name) {
  std::ifstream in(std::string(SORAVEX_NW_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  // The empty braces build a default istreambuf_iterator, which marks the end of the stream, so
  // the whole file is read.
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// The fiducial and sphere records of default objects, as their own classes write them.
std::vector<BYTE> coordinateObjects() {
  CFiducialqv f;
  CSphereqv s;
  Bytes b;
  // Three fiducials come before two spheres because the record holds them in that order between
  // head and tail. Serializing them here keeps the bytes of those two classes out of the fixtures.
  for (int i = 0; i < 3; ++i) b.append(testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); }));
  for (int i = 0; i < 2; ++i) b.append(testsupport::storeWith([&](CArchive& ar) { return s.serialize(ar); }));
  return b.b;
}

// A whole record of the fixture script for one version.
std::vector<BYTE> record(int version) {
  Bytes b;
  b.append(fixture("sam3d_" + std::to_string(version) + "_head.bin"));
  b.append(coordinateObjects());
  b.append(fixture("sam3d_" + std::to_string(version) + "_tail.bin"));
  return b.b;
}

// Gives every cell of the 2 x 3 x 3 data its own value, so a swapped index shows up: value(1, 2,
// 0) is 100 + 20 + 0 + 0.5 = 120.5. The halves are exact in a double, which lets the tests compare
// with EXPECT_EQ.
double value(int64_t t, int64_t n, int64_t m) { return t * 100.0 + n * 10.0 + m + 0.5; }

// The image the script describes (version 20150703).
void fillFixtureImage(Image& im) {
  // Two slices of a 1 x 1 x 3 grid give N = 3, hence a 3 x 3 matrix per slice. A fatal assertion
  // leaves only this helper, not the test that called it.
  ASSERT_NE(im.checkInit(2, 1, 1, 3, false), nullptr);
  for (int t = 0; t < 2; ++t)
    for (int n = 0; n < 3; ++n)
      for (int m = 0; m < 3; ++m) im.netTimVxlData[t][n][m] = value(t, n, m);
  // Slice 1 rather than 0 is made current, so a reader that ignored the stored slice number would
  // be noticed.
  im.setTimeSliceData(1);
  for (int k = 0; k < 12; ++k) {
    im.samPeaks[k].flag = k % 2;
    im.samPeaks[k].gridX = k;
    im.samPeaks[k].gridY = k + 1;
    im.samPeaks[k].gridZ = k + 2;
  }
  im.minSeparatD = 2.5;
  im.crntPeakID = 3;
  im.totalPeaks = 4;
  im.peakMode = 1;
  im.mergeSamPeak = 1;
  im.nearestPeak = 0;
  im.peakSize = 7.5;
  im.halfExtent = 12.5;
  im.samName = "netA";
  im.normFactorNegative = 0.5;
  im.normFactorPositive = 2.0;
  im.normalized = 1;
  im.origDataKind = 1;
  im.origDataCount = 5;
  im.srcMoments = 2;
  // Numbers the cells 1 to 18 with the column as the outer loop: origRanges[4][1] is 1 + 6 + 4 =
  // 11 and origRanges[5][2] is 1 + 12 + 5 = 18, the two values the reading test checks.
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 6; ++r) im.origRanges[r][k] = 1 + k * 6 + r;
  // The order of the two bands matters, since the reading test expects the first one to have a
  // high limit of 12.
  im.addMFB4SI(8, 12);
  im.addMFB4SI(1, 4);
  im.showComponentID = 1;
  for (int i = 0; i < 3; ++i) {
    im.componentOffset[i] = i;
    im.samMax[i] = 10 + i;
    im.samMin[i] = -10 - i;
    im.cutActive[i] = 1 + i;
    im.cutSuppress[i] = -1 - i;
    im.limitSuppress[i] = -5 - i;
    im.limitActive[i] = 5 + i;
    im.colorRatio[i] = 1.5 + i;
    im.showExtraI3[i] = 7 + i;
  }
  im.samShown = 0;
  im.colorMode = 2;
  im.colorBasic = 0x123456;
  im.colorSuppress = 0x654321;
  im.colorActive = 0x0000FF;
  im.showDataID = 3;
  im.showExtraD[0] = 0.25;
  im.showExtraD[1] = -0.75;
  im.showExtraD[2] = 1e-3;
  im.showExtraI = 4;
  im.showFiducialPt = 0;
  im.hideSelectRegion = 1;
  im.showExtraI2 = 5;
  im.setSAMstartPoint(-30, -40, -50);
  im.setSAMendPoint(30, 40, 50);
  im.samRangeX[2] = 0.1;
  im.samRangeY[2] = 0.2;
  im.samRangeZ[2] = 0.3;
  im.samStep[0] = 5;
  im.samStep[1] = 6;
  im.samStep[2] = 7;
  im.netSliceMode = 0;
  im.netExtraI = 2;
  im.cohRangeMin = 0.05;
  im.cohRangeMax = 0.95;
  im.netThreshold[0] = 0.3;
  im.netThreshold[1] = 0.4;
  im.netThreshold[2] = 0.5;
  im.showConnect = 0;
  im.connectMax = 50;
  im.connectDirection = 1;
  im.connectColor = 0;
  im.connectSize = 4.5;
  im.connectWeighted = 1;
  im.linkSizeMax = 8;
  im.linkSizeMin = 2;
  im.showSources = 0;
  im.sourceSize = 5;
  im.netExtraI2 = 3;
  im.netColor1 = 0x111111;
  im.netColor2 = 0x222222;
}

// Points TMPDIR at a folder of the test for its lifetime.
struct TempFolderForBackups {
  // As a member, the folder is destroyed after the destructor body has run, so TMPDIR no longer
  // names it when it goes. Tests declare this struct before their images so that the folder also
  // outlives them.
  testsupport::TempDir dir;
  std::string previous;
  bool had = false;
  TempFolderForBackups() {
    if (const char* p = std::getenv("TMPDIR")) {
      had = true;
      // The text is copied because the pointer from getenv may become invalid once setenv changes
      // the variable.
      previous = p;
    }
    setenv("TMPDIR", dir.path().c_str(), 1);
  }
  ~TempFolderForBackups() {
    // An unset variable and an empty one are different states, so the flag decides between
    // restoring and unsetting.
    if (had)
      setenv("TMPDIR", previous.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
};

// Returns the result of serializeSam3D and passes the bytes out by reference. The initial -1 is
// neither of the results 0 and 1 that the tests look for.
int store(Image& im, std::vector<BYTE>& bytes) {
  int result = -1;
  bytes = testsupport::storeWith([&](CArchive& ar) { return im.serializeSam3D(ar); }, &result);
  return result;
}

// When left is given, it receives the number of bytes the reader did not consume.
int load(Image& im, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return im.serializeSam3D(ar); }, left);
}

}  // namespace

TEST(VolumSourcCoherencImag09File, WritesTheFixtureBytes) {
  testsupport::MessageBoxRecorder boxes;
  Image im;
  fillFixtureImage(im);
  std::vector<BYTE> bytes;
  ASSERT_EQ(store(im, bytes), 1);
  const std::vector<BYTE> expected = record(20150703);
  // Sizes must agree first: the three-iterator form of std::mismatch reads as many bytes from
  // expected as there are in bytes, and would run past a shorter expected record.
  ASSERT_EQ(bytes.size(), expected.size());
  const auto diff = std::mismatch(bytes.begin(), bytes.end(), expected.begin());
  EXPECT_EQ(diff.first, bytes.end()) << "first difference at byte " << (diff.first - bytes.begin());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VolumSourcCoherencImag09File, ReadsEveryVersion) {
  struct Case {
    int version;
    size_t bands;
    int showDataID;
    double threshold;  // the network block's when the version has one
    int extra3;
  };
  // Older records carry fewer fields, which shows in the bands read (2, 1, 1, 0), in the
  // showDataID of 6 and in the threshold of 0.2 for the two oldest versions.
  const Case cases[] = {{20150703, 2, 3, 0.3, 7}, {20150328, 1, 6, 0.3, 0}, {20130126, 1, 6, 0.2, 0},
                        {20110412, 0, 6, 0.2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder boxes;
    Image im;
    // Starting at 99 makes the later check for 0 prove that the count was written and that the
    // record was consumed to its last byte.
    ULONGLONG left = 99;
    ASSERT_EQ(load(im, record(c.version), &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(im.getTimeSliceTotal(), 2);
    EXPECT_EQ(im.getSizeWHD(), 3);
    EXPECT_EQ(im.timeSliceID, 1);
    EXPECT_EQ(im.crntSliceData, im.netTimVxlData[1]);
    for (int t = 0; t < 2; ++t)
      for (int n = 0; n < 3; ++n)
        for (int m = 0; m < 3; ++m) ASSERT_EQ(im.netTimVxlData[t][n][m], value(t, n, m));
    EXPECT_EQ(im.samPeaks[11].flag, 1);
    EXPECT_EQ(im.samPeaks[11].gridZ, 13);
    EXPECT_EQ(im.peakSize, 7.5);
    EXPECT_EQ(im.samName, CString("netA"));
    EXPECT_EQ(im.origRanges[4][1], 11.0);
    EXPECT_EQ(im.origRanges[5][2], 18.0);
    ASSERT_EQ(im.mfb4SI.size(), c.bands);
    if (c.bands) {
      EXPECT_EQ(im.mfb4SI[0]->high, 12.0);
    }
    EXPECT_EQ(im.showDataID, c.showDataID);
    EXPECT_DOUBLE_EQ(im.netThreshold[0], c.threshold);
    EXPECT_EQ(im.showExtraI3[0], c.extra3);
    EXPECT_EQ(im.showExtraD[1], -0.75);
    EXPECT_EQ(im.samRangeZ[1], 50.0);
    EXPECT_EQ(im.samRangeY[2], 0.2);
    EXPECT_EQ(im.samStep[2], 7.0);
    EXPECT_EQ(im.colorSuppress, 0x654321);
  }
}

TEST(VolumSourcCoherencImag09File, RefusesOtherTagsAndVersionsWithTheirMessages) {
  std::vector<BYTE> lower = record(20150703);
  lower[5] = 's';  // "sAM3DDATA"
  std::vector<BYTE> version = record(20150703);
  const size_t at = Bytes().str("SAM3DDATA").b.size();
  // Clears the lowest byte of the little-endian version number that follows the encoded tag:
  // 20150703 is 0x13379AF, so it becomes 0x1337900, or 20150528, which is none of the four
  // versions read above.
  version[at] = 0x00;
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    const char* message;
  };
  const Case cases[] = {{"tag case", lower, "Source Imaging File format error"},
                        {"version", version, "CVolumSourcCoherencImag09File:Wrong file format!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    Image im;
    EXPECT_EQ(load(im, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
  }
}

TEST(VolumSourcCoherencImag09File, AnImageWithoutDataKeepsItsSizesOnly) {
  testsupport::MessageBoxRecorder boxes;
  Image im;
  // Sizes are set directly and nothing is allocated, so the writer meets nonzero counts without
  // voxel data.
  im.sizeW = 4;
  im.sizeH = 5;
  im.sizeD = 6;
  im.timeSliceTotal = 3;
  std::vector<BYTE> bytes;
  ASSERT_EQ(store(im, bytes), 1);
  int flag = -1;
  // The data flag follows the tag, the 4-byte version and five 8-byte counts, which are the 40
  // bytes skipped here. memcpy avoids an unaligned read.
  std::memcpy(&flag, bytes.data() + Bytes().str("SAM3DDATA").i32(0).b.size() + 40, 4);
  EXPECT_EQ(flag, 0);
  Image read;
  // The reading image starts with data of its own, so the null pointer expected below shows that
  // loading released it.
  ASSERT_NE(read.checkInit(1, 1, 1, 1, true), nullptr);
  ASSERT_EQ(load(read, bytes), 1);
  EXPECT_EQ(read.getTimeVoxelPt(), nullptr);
  EXPECT_EQ(read.sizeH, 5);
  EXPECT_EQ(read.timeSliceTotal, 3);
}

TEST(VolumSourcCoherencImag09File, ARecordCutAnywhereEndsInZeroOrTheArchiveException) {
  const std::vector<BYTE> full = record(20150703);
  // Every proper prefix is tried, from the empty record up to one missing byte. Any other
  // exception type, or a result other than 0, fails the test.
  for (size_t n = 0; n < full.size(); ++n) {
    testsupport::MessageBoxRecorder boxes;
    Image im;
    const std::vector<BYTE> cut(full.begin(), full.begin() + n);
    try {
      EXPECT_EQ(load(im, cut), 0) << n;
    } catch (const CArchiveException&) {
    }
    // Whatever was read, the image stays consistent: data only with its sizes.
    if (im.getTimeVoxelPt()) {
      EXPECT_EQ(im.getSizeWHD(), 3) << n;
    }
  }
}

TEST(VolumSourcCoherencImag09File, CountsTheRecordCannotHoldAreRefusedBeforeAllocating) {
  const size_t counts = Bytes().str("SAM3DDATA").i32(0).b.size();
  struct Case {
    const char* what;
    size_t offset;  // from the start of the voxel counts
    int64_t value;
  };
  // Each case overwrites one 8-byte count of a good record. The large ones would overflow or
  // exhaust memory if multiplied and allocated unchecked; the negative and zero ones describe no
  // grid at all.
  const Case cases[] = {{"slices", 0, int64_t{1} << 40},  {"size z", 16, int64_t{1} << 31},
                        {"size x", 32, int64_t{1} << 62}, {"negative size", 24, -3},
                        {"zero slices", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> bytes = record(20150703);
    std::memcpy(bytes.data() + counts + c.offset, &c.value, 8);
    testsupport::MessageBoxRecorder boxes;
    Image im;
    EXPECT_EQ(load(im, bytes), 0);
    EXPECT_EQ(boxes.last(), CString("Source Imaging File format error"));
    EXPECT_EQ(im.getTimeVoxelPt(), nullptr);
  }
  // A band count far beyond the bytes left.
  std::vector<BYTE> bytes = record(20150703);
  // Adds up the bytes in front of the band count: five counts, the data flag and 2 x 3 x 3 doubles
  // make 40 + 4 + 144 = 188. A change to the record layout or to the fixture sizes must be
  // repeated in these sums.
  const size_t voxel = 5 * 8 + 4 + 2 * 3 * 3 * 8;
  const size_t marks = 12 * 28 + 8 + 16 + 12 + 8;
  const size_t others = 4 + 8 + Bytes().str("netA").b.size() + 20;
  const size_t bandCount = counts + voxel + marks + 4 + others + 16 + 18 * 8;
  int64_t stored = 0;
  std::memcpy(&stored, bytes.data() + bandCount, 8);
  // Finding the fixture's two bands here proves the summed offset right before the count is
  // overwritten.
  ASSERT_EQ(stored, 2);
  const int64_t huge = int64_t{1} << 60;
  std::memcpy(bytes.data() + bandCount, &huge, 8);
  testsupport::MessageBoxRecorder boxes;
  Image im;
  EXPECT_EQ(load(im, bytes), 0);
  EXPECT_EQ(boxes.last(), CString("Source Imaging File format error"));
}

TEST(VolumSourcCoherencImag09File, BackupRowsTravelThroughTheRecordIntoAFileOfTheirOwn) {
  TempFolderForBackups tmp;
  testsupport::MessageBoxRecorder boxes;
  std::string path;
  {
    Image im;
    fillFixtureImage(im);
    // The backup must exist before the image is stored, as its rows go into the record only then.
    ASSERT_EQ(im._bkStoreFvData(), 1);
    ASSERT_NE(im.bkFile, nullptr);
    EXPECT_EQ(im._sameBkSrcSize(), 1);
    std::vector<BYTE> bytes;
    ASSERT_EQ(store(im, bytes), 1);

    // Two images of the same name read the record: each gets its own backup file.
    Image a, b;
    ASSERT_EQ(load(a, bytes), 1);
    ASSERT_EQ(load(b, bytes), 1);
    ASSERT_NE(a.bkFile, nullptr);
    ASSERT_NE(b.bkFile, nullptr);
    path = a.bkFileName.toUtf8();
    EXPECT_NE(path, b.bkFileName.toUtf8());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(path.substr(path.size() - 7), ".fvdata");
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the temporary folder.
    EXPECT_EQ(path.rfind(tmp.dir.path(), 0), 0u) << path;
    EXPECT_EQ(a.bkTimeSlices, 2);
    EXPECT_EQ(a.bkSizeD, 3);

    // The file holds the rows: loading it replaces the image's data.
    a.operatorDivide(2);
    ASSERT_EQ(a._bkLoadFvData(), 1);
    EXPECT_EQ(a.netTimVxlData[1][2][0], value(1, 2, 0));
    EXPECT_EQ(a.crntSliceData, a.netTimVxlData[1]);

    // Written again, the record carries the same rows.
    std::vector<BYTE> again;
    ASSERT_EQ(store(a, again), 1);
    Image c;
    ASSERT_EQ(load(c, again), 1);
    c._bkLoadFvData();
    EXPECT_EQ(c.netTimVxlData[0][1][2], value(0, 1, 2));

    a._clean();
    EXPECT_FALSE(std::filesystem::exists(path)) << "cleaning removes the backup file";
    // The path of b is taken while b still exists; the end of the block then destroys it, and its
    // file must go too.
    path = b.bkFileName.toUtf8();
  }
  EXPECT_FALSE(std::filesystem::exists(path)) << "destruction removes the backup file";
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VolumSourcCoherencImag09File, ABackupFileShorterThanItsHeaderSaysIsNotWritten) {
  TempFolderForBackups tmp;
  testsupport::MessageBoxRecorder boxes;
  Image im;
  fillFixtureImage(im);
  ASSERT_EQ(im._bkStoreFvData(), 1);
  // Cuts the last 8 bytes, the size of one double, so the file no longer holds all the rows.
  // Storing the image still succeeds, but without a backup in the record.
  im.bkFile->SetLength(im.bkFile->GetLength() - 8);
  std::vector<BYTE> bytes;
  ASSERT_EQ(store(im, bytes), 1);
  Image read;
  ASSERT_EQ(load(read, bytes), 1);
  EXPECT_EQ(read.bkFile, nullptr) << "the flag said no backup";
  EXPECT_EQ(im._bkLoadFvData(), 0);
  EXPECT_EQ(im.netTimVxlData[1][2][0], value(1, 2, 0)) << "the image keeps its data";
}

TEST(VolumSourcCoherencImag09File, AssignmentNeverMakesAnImageRemoveAnotherImagesBackup) {
  TempFolderForBackups tmp;
  testsupport::MessageBoxRecorder boxes;
  Image a, b;
  fillFixtureImage(a);
  fillFixtureImage(b);
  ASSERT_EQ(a._bkStoreFvData(), 1);
  ASSERT_EQ(b._bkStoreFvData(), 1);
  const std::string pathA = a.bkFileName.toUtf8(), pathB = b.bkFileName.toUtf8();
  b = a;  // copies a's backup name, keeps b's own open file
  EXPECT_EQ(b.bkFileName.toUtf8(), pathA);
  // After the assignment the name says pathA while the open file is pathB. Closing has to remove
  // the file b opened itself, or a would lose the backup it reloads below.
  b._bkFileClose();
  EXPECT_TRUE(std::filesystem::exists(pathA));
  EXPECT_FALSE(std::filesystem::exists(pathB));
  ASSERT_EQ(a._bkLoadFvData(), 1);
  EXPECT_EQ(a.netTimVxlData[1][2][2], value(1, 2, 2));
}
