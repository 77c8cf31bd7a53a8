// The image record "SAM3DDATA": its byte layout, round trips, older versions and damaged input.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/tests/SourceImageFixture.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include "afx/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>

using srcimgtest::Bytes;

namespace {

// Runs serializeSam3D in both directions over byte vectors and compares the bytes, fields, return
// values and message boxes with what is expected. The store and load helpers carry the data: 1
// means done and 0 refused, while a CArchiveException from a short record passes through them to
// the caller. Expected bytes come from two sources, records assembled section by section with the
// srcimgtest helpers and ready-made fixture arrays included further down. A MessageBoxRecorder has
// to exist before the call whose messages it counts, so loops that check messages for each case
// create a new one in each pass.
int store(CVolumSourcImagqv& image, std::vector<BYTE>& bytes) {
  // Neither 0 nor 1, so a result that was not filled in cannot pass for a refusal or a success.
  int result = -1;
  bytes = testsupport::storeWith([&](CArchive& ar) { return image.serializeSam3D(ar); }, &result);
  return result;
}

// The optional left receives the number of bytes still unread after the call. Callers preset it to
// a nonzero number and then expect 0, so a value that was not written would also fail.
int load(CVolumSourcImagqv& image, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return image.serializeSam3D(ar); }, left);
}

}  // namespace

TEST(VolumSourcImag09File, WritesTheLayoutItemByItem) {
  testsupport::MessageBoxRecorder boxes;
  CVolumSourcImagqv image;
  srcimgtest::fillImage(image);
  std::vector<BYTE> bytes;
  ASSERT_EQ(store(image, bytes), 1);
  EXPECT_EQ(bytes, srcimgtest::imageRecord(image).b);
  // The voxel section: counts slices, current, Z, Y, X, values, then 240 doubles.
  const size_t head = Bytes().str("SAM3DDATA").i32(20180804).b.size();
  int64_t counts[6];
  // Copied rather than read through a cast pointer, because the counts start after a string and an
  // int and need not be aligned for int64_t.
  std::memcpy(counts, bytes.data() + head, sizeof counts);
  EXPECT_EQ(std::vector<int64_t>(counts, counts + 6), (std::vector<int64_t>{2, 1, 5, 4, 3, 2}));
  // Six 8-byte counts, one 4-byte field and the samples: 2 x 5 x 4 x 3 x 2 = 240 doubles, so 48 +
  // 4 + 1920 = 1972 bytes.
  EXPECT_EQ(srcimgtest::voxelBytes(image).b.size(), 6 * 8 + 4 + 240 * 8u);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VolumSourcImag09File, ReadsEveryStoredFieldBack) {
  testsupport::MessageBoxRecorder boxes;
  CVolumSourcImagqv image;
  srcimgtest::fillImage(image);
  // The show data number is stored twice; the second copy is the one that counts.
  const Bytes record = srcimgtest::imageRecord(image, 1234);
  CVolumSourcImagqv read;
  ULONGLONG left = 99;
  ASSERT_EQ(load(read, record.b, &left), 1);
  EXPECT_EQ(left, 0u);
  srcimgtest::expectSameStoredFields(image, read);
  // The record was built with 1234 as the other copy, so 9 shows which of the two the reader took.
  EXPECT_EQ(read.showDataID, 9);
  ASSERT_EQ(read.freqBands.size(), 1u) << "the empty band entry adds nothing";
  EXPECT_EQ(read.freqBands[0]->high, 12.0);
  EXPECT_EQ(read.getSamName(), image.getSamName());
  ASSERT_TRUE(read.peaks.hasSrcPeaks());
  EXPECT_EQ(read.peaks.records[0][1].name, CString("Peak A"));
  EXPECT_EQ(read.peaks.records[0][0].name, CString("VxlID:0 Peak:0"));
  // Written again, the bytes are those it was read from (with the band entry gone).
  CVolumSourcImagqv again;
  srcimgtest::fillImage(again);
  // The filled image has two band entries and the last one is empty. Loading drops it, so the
  // expected image must drop it too before the bytes can match.
  again.freqBands.pop_back();
  std::vector<BYTE> rewritten;
  ASSERT_EQ(store(read, rewritten), 1);
  EXPECT_EQ(rewritten, srcimgtest::imageRecord(again).b);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VolumSourcImag09File, AnImageWithoutSamplesKeepsItsSizes) {
  CVolumSourcImagqv image;
  // These sizes would call for 4 x 2 x 3 x 1 x 1 = 24 values, but no samples are set. The sizes
  // must survive the round trip while the sample pointer stays null, so nonzero sizes alone do not
  // prove that samples exist.
  image.sliceTotal = 4;
  image.dimX = 2;
  image.dimY = 3;
  image.dimZ = 1;
  image.ptsPerVoxel = 1;
  std::vector<BYTE> bytes;
  ASSERT_EQ(store(image, bytes), 1);
  EXPECT_EQ(bytes, srcimgtest::imageRecord(image).b);
  CVolumSourcImagqv read;
  ASSERT_EQ(load(read, bytes), 1);
  EXPECT_EQ(read.getTimeVoxelPt(), nullptr);
  EXPECT_EQ(read.sliceTotal, 4);
  EXPECT_EQ(read.dimY, 3);
  EXPECT_EQ(read.bkData.size(), 0u);
}

// Older layouts, built from their section tables: skipped legacy blocks, and legacy backups,
// which now land in the image's backup.
TEST(VolumSourcImag09File, ReadsTheOlderVersions) {
  CVolumSourcImagqv model;
  srcimgtest::fillImage(model);
  // The legacy blocks are skipped by length, not interpreted. A skip that is off by one byte would
  // shift each count and string after it, which the later field checks would notice.
  const Bytes legacyHeader = Bytes().raw(std::vector<BYTE>(1176, 0xAB).data(), 1176);
  const Bytes legacyPeaks = Bytes().raw(std::vector<BYTE>(380, 0xCD).data(), 380);
  CFiducialqv legacyFids;
  legacyFids.setTopf(0, 0, 110);
  // The legacy backup starts with a present flag and a path. Its five counts run slices, X, Y, Z,
  // values, unlike the voxel section, which has Z before Y and X. Here they are 1, 1, 1, 3, 1, so
  // Z is 3 and 1 x 1 x 1 x 3 x 1 = 3 doubles close the block.
  const Bytes legacyBackup = Bytes()
                                 .i32(1)
                                 .str("C:\\old\\backup")
                                 .i64(1).i64(1).i64(1).i64(3).i64(1)
                                 .i64(0)
                                 .append(srcimgtest::nestedBytes(legacyFids))
                                 .f64s({1.0, 2.0, 3.0});
  // With the flag at 0 the section is just these four bytes: no path, counts or samples follow.
  const Bytes noLegacyBackup = Bytes().i32(0);
  // Puts the sections in file order for one version. The version decides whether the legacy header
  // is there, which form the peaks take, whether the backup holds data and whether notes close the
  // record.
  auto body = [&](int version) {
    Bytes b;
    b.str("SAM3DDATA").i32(version);
    if (version == 20110412) b.append(legacyHeader);
    b.append(srcimgtest::voxelBytes(model));
    b.append(version == 20130117 ? srcimgtest::peakBytes(model.peaks) : legacyPeaks);
    b.append(version == 20130126 ? noLegacyBackup : legacyBackup);
    b.append(srcimgtest::othersBytes(model)).append(srcimgtest::scanWindowBytes(model));
    b.append(srcimgtest::showBytes(model, 0)).append(srcimgtest::coordinateBytes(model));
    if (version == 20131003 || version == 20130117) b.append(srcimgtest::notesBytes(model));
    return b;
  };
  // The features do not grow with the version number: 20130117 has real peaks and notes, the
  // higher 20130126 has neither, and 20131003 has notes but a skipped peak block. A reader that
  // tests for "at least version N" would misread some of these, so each version needs its own
  // choice of sections.
  struct Case {
    int version;
    bool peaks;
    bool backup;
    bool notes;
  } cases[] = {
      {20110412, false, true, false},
      {20130117, true, true, true},
      {20130126, false, false, false},
      {20131003, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder boxes;
    CVolumSourcImagqv read;
    ULONGLONG left = 99;
    ASSERT_EQ(load(read, body(c.version).b, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_NE(read.getTimeVoxelPt(), nullptr);
    // Element 239 is the last of the 240 samples, so it is right only if the whole block was read
    // from the right offset.
    EXPECT_EQ(read.getTimeVoxelPt()[239], model.getTimeVoxelPt()[239]);
    EXPECT_EQ(read.getSamName(), model.getSamName());
    EXPECT_EQ(read.stepZ, 7.0);
    EXPECT_EQ(read.showDataID, 9);
    EXPECT_EQ(read.peaks.hasSrcPeaks(), c.peaks ? 1 : 0);
    if (c.backup) {
      EXPECT_EQ(read.bkData, (std::vector<double>{1.0, 2.0, 3.0}));
      EXPECT_EQ(read._00bkHasData(), 1);
      EXPECT_TRUE(srcimgtest::sameFiducials(read.bkFiducials, legacyFids));
    } else {
      EXPECT_TRUE(read.bkData.empty());
    }
    EXPECT_EQ(read.mriName, c.notes ? CString("subject01") : CString());
  }
}

TEST(VolumSourcImag09File, RefusesOtherTagsAndVersions) {
  // The last row pairs a valid version with a tag that differs in its final letter, so its message
  // shows that the tag is checked on its own. The other rows have the right tag and fail on the
  // version, with another message.
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"SAM3DDATA", 20140117, "CVolumSourcImag09File: Wrong file format!"},
      {"SAM3DDATA", 20180807, "CVolumSourcImag09File: Wrong file format!"},
      {"SAM3DDATA", 0, "CVolumSourcImag09File: Wrong file format!"},
      {"SAM3DDATB", 20180804, "Source Imaging File format error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder boxes;
    CVolumSourcImagqv read;
    read.setSamName(CString("kept"));
    // The record ends right after the version. The refusal must come before anything more is read,
    // or the archive would raise its exception, which is not caught here.
    EXPECT_EQ(load(read, Bytes().str(c.tag).i32(c.version).b), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(read.getSamName(), CString("kept"));
  }
}

// Cut at every byte, the record is refused or raises the archive error; never more.
TEST(VolumSourcImag09File, EveryTruncationIsRefused) {
  testsupport::MessageBoxRecorder boxes;
  CVolumSourcImagqv image;
  srcimgtest::fillImage(image);
  const Bytes record = srcimgtest::imageRecord(image);
  // The loop stops one short of the full length, because the complete record loads and returns 1.
  for (size_t n = 0; n < record.b.size(); ++n) {
    CVolumSourcImagqv read;
    int result = -1;
    try {
      result = load(read, record.cut(n).b);
    } catch (const CArchiveException&) {
      result = 0;
    }
    ASSERT_EQ(result, 0) << "cut at " << n;
  }
}

// Counts from the file that cannot be there are refused before anything is allocated.
TEST(VolumSourcImag09File, RefusesCountsTheFileCannotHold) {
  CVolumSourcImagqv model;
  srcimgtest::fillImage(model);
  const int64_t huge = 0x7FFFFFFF;
  // The parameters stand in file order: slices, then Z, Y, X and values, with the current slice
  // fixed at 0. Whatever the counts claim, four doubles (32 bytes) follow them.
  auto voxels = [&](int64_t s, int64_t z, int64_t y, int64_t x, int64_t p) {
    return Bytes().i64(s).i64(0).i64(z).i64(y).i64(x).i64(p).i32(1).f64s({1, 2, 3, 4});
  };
  auto withVoxels = [&](const Bytes& v) {
    return Bytes().str("SAM3DDATA").i32(20180804).append(v).append(srcimgtest::peakBytes(model.peaks));
  };
  // The voxel section before these counts is complete, so loading gets as far as the peaks. After
  // the header there is no peak record at all, which makes even 1000 x 1000 too many.
  auto peaks = [&](int64_t items, int64_t perItem) {
    return Bytes().str("SAM3DDATA").i32(20180804).append(srcimgtest::voxelBytes(model))
        .str("SRC_PEAKS").i32(20140117).i64(items).i64(0).i64(perItem).i64(0).i32(1).i32(1);
  };
  // With n = 2^31 - 1 the first two counts multiply to just under 2^62, which still fits a signed
  // 64-bit number. Times 8 bytes it no longer does, so the byte size has to be guarded as well as
  // the count. One double is all that follows.
  auto backup = [&](int64_t n) {
    return Bytes().str("SAM3DDATA").i32(20180804).append(srcimgtest::voxelBytes(model))
        .append(srcimgtest::peakBytes(model.peaks))
        .i64(n).i64(n).i64(1).i64(1).i64(1).f64s({1, 1, 1})
        .append(srcimgtest::nestedBytes(model.bkOriginSphere)).append(srcimgtest::nestedBytes(model.bkFiducials))
        .i32(1).f64(1.0);
  };
  // Each section before the band count is complete, so the count itself is what gets refused. Four
  // bytes follow it.
  auto bands = [&](int64_t n) {
    return Bytes().str("SAM3DDATA").i32(20180804).append(srcimgtest::voxelBytes(model))
        .append(srcimgtest::peakBytes(model.peaks)).append(srcimgtest::backupBytes(model))
        .append(srcimgtest::othersBytes(model)).i32(0).i64(1).i32(3)
        .append(Bytes().raw(std::vector<BYTE>(3 * 48, 0).data(), 3 * 48)).i64(n).i32(0);
  };
  // Several rows get past a check that looks only at the product. 2^40 x 2^40 wraps to 0 in 64
  // bits, and 2^40 cut to 32 bits is also 0. The sizes -2 and -2 give 4, which matches the four
  // doubles present, so each size needs its own sign check. "More than the bytes" is a plausible
  // count, 2^20 doubles or 8 MiB, that the record does not contain.
  struct Case {
    const char* what;
    Bytes bytes;
    bool samples = true;  // the voxel section before the refused count is whole
  } cases[] = {
      {"slices", withVoxels(voxels(huge, 1, 1, 1, 1)), false},
      {"all sizes", withVoxels(voxels(huge, huge, huge, huge, huge)), false},
      {"overflowing product", withVoxels(voxels(int64_t{1} << 40, int64_t{1} << 40, 1, 1, 1)), false},
      {"2^40 along X", withVoxels(voxels(1, 1, 1, int64_t{1} << 40, 1)), false},
      {"negative size", withVoxels(voxels(-2, -2, 1, 1, 1)), false},
      {"more than the bytes", withVoxels(voxels(1 << 20, 1, 1, 1, 1)), false},
      {"peak counts", peaks(huge, huge)},
      {"peaks beyond the bytes", peaks(1000, 1000)},
      {"backup counts", backup(huge)},
      {"band count", bands(huge)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CVolumSourcImagqv read;
    int result = -1;
    try {
      result = load(read, c.bytes.b);
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes.count(), 1u);
    // A refusal after the voxel section does not undo it: the samples already read stay in the
    // image although load returns 0. A caller must not take 0 to mean that the image is unchanged.
    EXPECT_EQ(read.getTimeVoxelPt() != nullptr, c.samples);
    if (!c.samples) {
      // When the voxel section itself is refused, at least one of these sizes must be 0, so loops
      // over the sizes find nothing to index behind the null pointer.
      EXPECT_EQ(read.sliceTotal * read.dimX, 0);
    }
  }
}

// Display indexes and the current slice from a file stay inside the image.
TEST(VolumSourcImag09File, ClampsIndexesFromTheFile) {
  CVolumSourcImagqv model;
  srcimgtest::fillImage(model);
  model.sliceCurrent = 50;
  model.viewMode = 7;
  model.showComp[0] = 9;
  model.showComp[1] = -4;
  CVolumSourcImagqv read;
  ASSERT_EQ(load(read, srcimgtest::imageRecord(model).b), 1);
  // The image has 2 slices and 2 values a voxel, so the highest index is 1 for both: 50 becomes 1,
  // view mode 7 becomes 1, component 9 becomes 1 and -4 becomes 0.
  EXPECT_EQ(read.sliceCurrent, 1);
  EXPECT_EQ(read.viewMode, 1);
  EXPECT_EQ(read.showComp[0], 1);
  EXPECT_EQ(read.showComp[1], 0);
  // Values a voxel of any 64-bit count (an image without samples keeps its sizes): the component
  // indexes stay between 0 and the count less one, the view mode among the first three.
  struct Case {
    // The rows sit where narrow arithmetic goes wrong. 2^31 turns negative when cut to an int, and
    // INT64_MAX less one does not fit an int, so the limit has to be worked out in 64 bits.
    // INT64_MIN less one overflows, so counts of zero or below must be handled before subtracting.
    // An ordinary row: with 2 values, component 9 becomes 1 and view mode 5 becomes 1.
    int64_t values;
    int comp, wantComp, wantView;
  } cases[] = {{int64_t{0x80000000}, 5, 5, 2}, {int64_t{0x80000000}, -3, 0, 2}, {INT64_MAX, INT_MAX, INT_MAX, 2},
               {INT64_MIN, 4, 0, 0},          {0, 4, 0, 0},                    {2, 9, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    CVolumSourcImagqv sizesOnly;
    sizesOnly.ptsPerVoxel = c.values;
    sizesOnly.viewMode = 5;
    sizesOnly.showComp[2] = c.comp;
    std::vector<BYTE> bytes;
    ASSERT_EQ(store(sizesOnly, bytes), 1);
    CVolumSourcImagqv back;
    ASSERT_EQ(load(back, bytes), 1);
    EXPECT_EQ(back.showComp[2], c.wantComp);
    EXPECT_EQ(back.viewMode, c.wantView);
  }
}

// A block of 4 GiB or more does not fit the record's 32-bit byte count: refused, nothing written.
TEST(VolumSourcImag09File, RefusesToStoreABlockOfFourGigabytes) {
  testsupport::MessageBoxRecorder boxes;
  CVolumSourcImagqv image;
  double* samples = new double[8]();
  // The sizes 1 x 2 x 2 x 2 x 1 match the eight doubles allocated above. The array is handed to
  // the image and nothing here deletes it.
  ASSERT_EQ(image.setSamTimVxlData(1, 2, 2, 2, 1, samples), 1);
  // 4 GiB is 2^32 bytes, one more than a 32-bit count can hold, and it would be cut to 0. The
  // refusal has to be worked out from the sizes before a sample is touched, because only eight
  // doubles really exist.
  image.sliceTotal = int64_t{1} << 26;  // 2^26 x 8 values = 4 GiB of doubles; never read
  image.setSamName(CString("big"));
  std::vector<BYTE> bytes;
  EXPECT_EQ(store(image, bytes), 0);
  // Not even the tag is written, so the size check comes before the first output. A later check
  // would leave the start of a record in the archive.
  EXPECT_TRUE(bytes.empty());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("The source image big is too large to be stored (4 GB or more)!"));
  // Makes the size agree with the eight allocated doubles again before the image is destroyed.
  image.sliceTotal = 1;
}

TEST(VolumSourcImag09File, ACopyKeepsEveryStoredField) {
  CVolumSourcImagqv image;
  srcimgtest::fillImage(image);
  CVolumSourcImagqv copy(image);
  srcimgtest::expectSameStoredFields(image, copy);
  // Copying keeps the empty band entry, whereas storing and loading drops it.
  EXPECT_EQ(copy.freqBands.size(), 2u);
  // The copy must own its band objects. If both images shared one, a change through either would
  // show in the other.
  EXPECT_NE(copy.freqBands[0].get(), image.freqBands[0].get());
}

// Records made by scripts/make_volume_image_fixtures.py from the layout, independently of the
// writer above.
namespace fixtures {
#include "source/volume_source_image/tests/data/VolumSourcImagFixtures.inc"
}  // namespace fixtures

namespace {

// Taking the array by reference lets the compiler supply its length, so zero bytes inside the
// record do not end it early.
template <size_t N>
std::vector<BYTE> bytesOf(const unsigned char (&data)[N]) {
  return std::vector<BYTE>(data, data + N);
}

// Gives each sample of the 2 x 3 x 4 x 5 x 2 fixture a value of its own, so swapped axes show up.
// For t 1, x 2, y 3, z 4, p 1 it is 1000 + 200 + 30 + 4 + 0.5 = 1234.5. An axis of more than ten
// entries could make values collide.
double layoutValue(int64_t t, int64_t x, int64_t y, int64_t z, int64_t p) {
  return 1000.0 * t + 100.0 * x + 10.0 * y + z + 0.5 * p;
}

// The fields every fixture holds, whatever its version.
void expectFixtureImage(const CVolumSourcImagqv& m) {
  // These checks guard the indexing below. A failed ASSERT leaves this helper only; the calling
  // test carries on.
  ASSERT_NE(m.getTimeVoxelPt(), nullptr);
  ASSERT_EQ(m.sliceTotal, 2);
  ASSERT_EQ(m.dimX, 3);
  ASSERT_EQ(m.dimY, 4);
  ASSERT_EQ(m.dimZ, 5);
  ASSERT_EQ(m.ptsPerVoxel, 2);
  EXPECT_EQ(m.sliceCurrent, 1);
  // In memory the order is slice, X, Y, Z, value, with the value running fastest, although the
  // file lists its counts as Z, Y, X. The last sample, t 1, x 2, y 3, z 4, p 1, is at (((1 x 3 +
  // 2) x 4 + 3) x 5 + 4) x 2 + 1 = 239.
  for (int64_t t = 0; t < 2; ++t)
    for (int64_t x = 0; x < 3; ++x)
      for (int64_t y = 0; y < 4; ++y)
        for (int64_t z = 0; z < 5; ++z)
          for (int64_t p = 0; p < 2; ++p)
            ASSERT_EQ(m.getTimeVoxelPt()[(((t * 3 + x) * 4 + y) * 5 + z) * 2 + p], layoutValue(t, x, y, z, p))
                << t << x << y << z << p;
  // A pointer cannot come from the file, so loading has to set it again to match the current
  // slice, which is 1 here.
  EXPECT_EQ(m.sliceData, m.getTimeSliceData(1));
  EXPECT_EQ(m.meanHalfExtent, 33.25);
  EXPECT_EQ(m.samName, CString("Scan \u00e4 1"));
  EXPECT_EQ(m.nmlNegScale, 0.5);
  EXPECT_EQ(m.nmlPosScale, 0.25);
  EXPECT_EQ(m.nmlRangeDone, 1);
  EXPECT_EQ(m.valueKind, 1);
  EXPECT_EQ(m.origDataCount, 6);
  EXPECT_EQ(m.srcMoments, 2);
  // The values differ by field and, nearly everywhere, by index, so exchanged fields or shifted
  // elements fail. The component indexes 0, 1, 0 are within the limit for two values a voxel, so
  // clamping leaves them alone.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m.ctlPoints[i], 10 + i);
    EXPECT_EQ(m.actPoints[i], 20 + i);
    EXPECT_EQ(m.ctlLatencyMs[i], -100.0 + i);
    EXPECT_EQ(m.actLatencyMs[i], 100.0 + i);
    EXPECT_EQ(m.actFreqHz[i], 8.0 + i);
    EXPECT_EQ(m.ctlFreqHz[i], 1.0 + i);
    EXPECT_EQ(m.showComp[i], i % 2);
    EXPECT_EQ(m.compMax[i], 10.0 + i);
    EXPECT_EQ(m.compMin[i], -10.0 - i);
    EXPECT_EQ(m.cutPos[i], 1.0 + i);
    EXPECT_EQ(m.cutNeg[i], -1.0 - i);
    EXPECT_EQ(m.showLow[i], -5.0 - i);
    EXPECT_EQ(m.showHigh[i], 5.0 + i);
    EXPECT_EQ(m.colorScaleRatio[i], 0.5 + i);
    EXPECT_EQ(m.absThreshold[i], 0.2 + i);
    EXPECT_EQ(m.mousePtVoxel[i], 1 + i);
  }
  ASSERT_EQ(m.freqBands.size(), 1u) << "the empty band entry adds nothing";
  EXPECT_EQ(m.freqBands[0]->low, 8.0);
  EXPECT_EQ(m.freqBands[0]->width, 4.0);
  EXPECT_EQ(m.viewMode, 1);
  EXPECT_EQ(m.shown, 0);
  EXPECT_EQ(m.colorMode, 4);
  EXPECT_EQ(m.colorOne, 0x112233);
  EXPECT_EQ(m.colorSuppressive, 0x445566);
  EXPECT_EQ(m.colorActive, 0x778899);
  EXPECT_EQ(m.showDataID, 9) << "the second of the two copies";
  EXPECT_EQ(m.dispSpareA, 3);
  EXPECT_EQ(m.showFiducialPt, 0);
  EXPECT_EQ(m.hideSelectRegion, 1);
  EXPECT_EQ(m.dispSpareB, 4);
  // Each row holds element i of the three arrays and each column is one axis: rangeX is -60, 60, 1
  // and rangeZ is -50, 50, 3.
  const double ranges[3][3] = {{-60, -40, -50}, {60, 40, 50}, {1, 2, 3}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m.rangeX[i], ranges[i][0]);
    EXPECT_EQ(m.rangeY[i], ranges[i][1]);
    EXPECT_EQ(m.rangeZ[i], ranges[i][2]);
  }
  EXPECT_EQ(m.stepX, 5.0);
  EXPECT_EQ(m.stepY, 6.0);
  EXPECT_EQ(m.stepZ, 7.0);
  // Point k of a fixture set with seed s has the position s + 10 k + i along axis i.
  EXPECT_EQ(m.fidMegSns.fidPt[0].posXYZ[0], 100.0);
  // Seed 200 gives 200 + 10 x 2 + 1 = 221 here, and seed 300 gives 300 + 10 x 5 + 2 = 352 on the
  // next line. Different seeds reveal fiducial sets read in the wrong order.
  EXPECT_EQ(m.fidMriVoxel.fidPt[2].posXYZ[1], 221.0);
  EXPECT_EQ(m.fidSamWork.fidPt[5].posXYZ[2], 352.0);
  EXPECT_EQ(m.fidSamWork.fidPt[5].name, CString("Bottom"));
  // Point 5 was read above although the total is 3, so the total does not limit how many points
  // the record holds.
  EXPECT_EQ(m.fidSamWork.totalFidPts, 3);
  EXPECT_EQ(m.originSphere.centreY, -40.0);
  EXPECT_EQ(m.originSphere.name, CString("Origin"));
  EXPECT_EQ(m.rotationSphere.centreZ, 0.3);
}

void expectFixturePeaks(const CVolumSourcImagqv& m) {
  // Must hold before records is indexed below, first by item and then by peak.
  ASSERT_EQ(m.peaks.hasSrcPeaks(), 1);
  EXPECT_EQ(m.peaks.itemTotal, 1);
  EXPECT_EQ(m.peaks.peakTotal, 2);
  EXPECT_EQ(m.peaks.peakCurrent, 1);
  const SAM_PEAK& p = m.peaks.records[0][1];
  EXPECT_EQ(p.flag, 1);
  EXPECT_EQ(p.gridZ, 4);
  EXPECT_EQ(p.locX, -1.5);
  EXPECT_EQ(p.value, 42.0);
  EXPECT_EQ(p.latency, 125.0);
  EXPECT_EQ(p.name, CString("Peak A"));
  EXPECT_EQ(p.listID, 7);
  EXPECT_EQ(m.peaks.records[0][0].name, CString("VxlID:0 Peak:0"));
  EXPECT_EQ(m.peaks.peakType, 1);
  EXPECT_EQ(m.peaks.separation, 3.5);
  EXPECT_EQ(m.peaks.mergeRadius, 12.0);
  EXPECT_EQ(m.peaks.sliceTo, 1);
}

// Without stored notes the texts must be those of a new image, so callers load into a newly
// constructed one. The notes field reads "None" either way; the other five fields tell the two
// cases apart.
void expectNotes(const CVolumSourcImagqv& m, bool stored) {
  EXPECT_EQ(m.notes, CString("None")) << "the stored notes, or a new image's";
  EXPECT_EQ(m.notesExtra, stored ? CString("extra") : CString());
  EXPECT_EQ(m.mriName, stored ? CString("subject01") : CString());
  EXPECT_EQ(m.clinicalNotes, stored ? CString("clinic") : CString("Clinical Notes"));
  EXPECT_EQ(m.analysisNotes, stored ? CString("analysis") : CString("Data Analysis Notes"));
  EXPECT_EQ(m.acquisitionNotes, stored ? CString("acquired") : CString("Data Acquisition Notes"));
}

// Loading must end in a result or the archive's exception, never in anything else.
int loadOrRefuse(const std::vector<BYTE>& bytes) {
  CVolumSourcImagqv read;
  try {
    return load(read, bytes);
  } catch (const CArchiveException&) {
    return 0;
  }
}

}  // namespace

TEST(VolumSourcImag09File, TheCurrentVersionFixtureLoadsAndIsWrittenBackByteForByte) {
  testsupport::MessageBoxRecorder boxes;
  const std::vector<BYTE> fixture = bytesOf(fixtures::kSam3D20180804);
  CVolumSourcImagqv read;
  ULONGLONG left = 99;
  ASSERT_EQ(load(read, fixture, &left), 1);
  EXPECT_EQ(left, 0u);
  expectFixtureImage(read);
  expectFixturePeaks(read);
  expectNotes(read, true);
  EXPECT_EQ(read.bkData, (std::vector<double>{7.5, -7.5}));
  EXPECT_EQ(read.bkDimX, 2);
  EXPECT_EQ(read.bkStepZ, 4.0);
  EXPECT_EQ(read.bkOriginSphere.radius, 4.0);
  EXPECT_EQ(read.bkFiducials.fidPt[1].posXYZ[0], 510.0);
  // Written, the bytes are those of the record but for the first show data number, which the
  // reader does not keep, and the empty band entry; read again, every field is the same.
  std::vector<BYTE> written;
  // The first rewrite differs from the fixture in the two places named above, so it is compared
  // with a second array. From then on the bytes must be stable: loading and storing once more
  // gives the same record.
  ASSERT_EQ(store(read, written), 1);
  EXPECT_EQ(written, bytesOf(fixtures::kSam3D20180804Written));
  CVolumSourcImagqv again;
  ASSERT_EQ(load(again, written), 1);
  srcimgtest::expectSameStoredFields(read, again);
  std::vector<BYTE> rewritten;
  ASSERT_EQ(store(again, rewritten), 1);
  EXPECT_EQ(rewritten, written);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VolumSourcImag09File, OlderVersionFixturesLoadAndAreWrittenAsTheCurrentVersion) {
  struct Case {
    int version;
    std::vector<BYTE> bytes;
    std::vector<BYTE> written;  // empty: not compared
    bool peaks, backup, notes;
  } cases[] = {
      {20110412, bytesOf(fixtures::kSam3D20110412), bytesOf(fixtures::kSam3D20110412Written), false, true, false},
      {20130126, bytesOf(fixtures::kSam3D20130126), {}, false, false, false},
      {20131003, bytesOf(fixtures::kSam3D20131003), bytesOf(fixtures::kSam3D20131003Written), false, true, true},
      {20130117, bytesOf(fixtures::kSam3D20130117), bytesOf(fixtures::kSam3D20130117Written), true, true, true},
  };
  // Nothing is written beside the working folder (old readers sent legacy backups there).
  testsupport::TempDir folder;
  const auto workingFolder = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  // Restores the working folder on each way out, including the early return of a failed ASSERT.
  // Being declared after the temporary folder, it is destroyed first, so the process has left that
  // folder by the time the folder object goes.
  struct Restore {
    std::filesystem::path path;
    ~Restore() { std::filesystem::current_path(path); }
  } restore{workingFolder};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder boxes;
    CVolumSourcImagqv read;
    // A backup the image held before is not kept: the record says what backup the image has.
    read.bkData = {4, 4};
    // The sizes agree with the two values, 1 x 1 x 2 x 1 x 1 = 2, so the image starts with a
    // consistent backup. Version 20130126 has none, and loading it must clear this one rather than
    // leave it.
    read.bkSliceTotal = read.bkDimX = read.bkPtsPerVoxel = read.bkDimZ = 1;
    read.bkDimY = 2;
    ULONGLONG left = 99;
    ASSERT_EQ(load(read, c.bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    expectFixtureImage(read);
    expectNotes(read, c.notes);
    if (c.peaks)
      expectFixturePeaks(read);
    else
      EXPECT_EQ(read.peaks.hasSrcPeaks(), 0);
    if (c.backup) {
      // The legacy backup lands in the image's own backup, counts slices, X, Y, Z, values.
      EXPECT_EQ(read.bkData, (std::vector<double>{1.0, 2.0, 3.0}));
      EXPECT_EQ(read._00bkHasData(), 1);
      EXPECT_EQ(read.bkDimZ, 3);
      EXPECT_EQ(read.bkFiducials.fidPt[0].posXYZ[0], 600.0);
    } else {
      EXPECT_TRUE(read.bkData.empty());
      EXPECT_EQ(read._00bkHasData(), 0);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    // An empty vector skips the comparison, which applies to 20130126.
    if (!c.written.empty()) {
      std::vector<BYTE> written;
      ASSERT_EQ(store(read, written), 1);
      EXPECT_EQ(written, c.written);
    }
  }
}

TEST(VolumSourcImag09File, RefusedVersionFixturesLeaveTheImage) {
  for (const auto& bytes : {bytesOf(fixtures::kSam3D20140117), bytesOf(fixtures::kSam3D20180807)}) {
    testsupport::MessageBoxRecorder boxes;
    CVolumSourcImagqv read;
    // Loading into a filled image rather than a new one shows any field that was reset or
    // overwritten before the version was refused. The second, identically filled image is the
    // reference.
    srcimgtest::fillImage(read);
    CVolumSourcImagqv before;
    srcimgtest::fillImage(before);
    EXPECT_EQ(load(read, bytes), 0);
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("CVolumSourcImag09File: Wrong file format!")}));
    srcimgtest::expectSameStoredFields(read, before);
  }
}

// Every fixture cut at every byte is refused; every byte of the current and an older record
// changed ends in a result or the archive's exception.
TEST(VolumSourcImag09File, TruncatedAndMutatedFixturesEndInAResultOrTheArchiveError) {
  testsupport::MessageBoxRecorder boxes;
  const std::vector<BYTE> all[] = {bytesOf(fixtures::kSam3D20180804), bytesOf(fixtures::kSam3D20110412),
                                   bytesOf(fixtures::kSam3D20130126), bytesOf(fixtures::kSam3D20131003),
                                   bytesOf(fixtures::kSam3D20130117)};
  for (const auto& bytes : all) {
    for (size_t n = 0; n < bytes.size(); n += 1) {
      ASSERT_EQ(loadOrRefuse(std::vector<BYTE>(bytes.begin(), bytes.begin() + n)), 0) << "cut at " << n;
    }
  }
  // Picks by position in the array above: 0 is the current version and 3 is 20131003. Reordering
  // the array would change which records are mutated.
  for (const auto& bytes : {all[0], all[3]}) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      // In the highest byte of a count, 0xFF and 0x80 set the sign bit, while 0x00 can turn a
      // count or flag into zero.
      for (BYTE value : {BYTE(0xFF), BYTE(0x80), BYTE(0x00)}) {
        std::vector<BYTE> mutated = bytes;
        if (mutated[i] == value) continue;
        mutated[i] = value;
        const int result = loadOrRefuse(mutated);
        // A changed byte may still leave a readable record, for instance inside a sample, so 1 is
        // accepted here, unlike for the cuts above.
        ASSERT_TRUE(result == 0 || result == 1) << "byte " << i;
      }
    }
  }
}

// The record reads exactly its own bytes: what follows it in the archive is read intact.
TEST(VolumSourcImag09File, ANestedRecordLeavesWhatFollowsIt) {
  CVolumSourcImagqv image;
  srcimgtest::fillImage(image);
  int result = 0;
  const auto bytes = testsupport::storeWith(
      [&](CArchive& ar) {
        ar << int{0x5EC0};
        // The result is held until the trailing values are written, so that they follow the record
        // directly.
        const int r = image.serializeSam3D(ar);
        ar << int{0x5EC1} << CString("after");
        return r;
      },
      &result);
  ASSERT_EQ(result, 1);
  // The second record is put together by hand because store writes the current layout only. Its
  // skipped legacy blocks make it the stricter case: one byte too many or too few would spoil the
  // marker behind it.
  for (const auto& record : {bytes, [&] {
         // The older records nested the same way.
         return Bytes().i32(0x5EC0).append(bytesOf(fixtures::kSam3D20110412)).i32(0x5EC1).str("after").b;
       }()}) {
    CVolumSourcImagqv read;
    int before = 0, after = 0;
    CString tail;
    ULONGLONG left = 9;
    ASSERT_EQ(testsupport::loadWith(
                  record,
                  [&](CArchive& ar) {
                    ar >> before;
                    const int r = read.serializeSam3D(ar);
                    ar >> after >> tail;
                    return r;
                  },
                  &left),
              1);
    EXPECT_EQ(before, 0x5EC0);
    EXPECT_EQ(after, 0x5EC1);
    EXPECT_EQ(tail, CString("after"));
    EXPECT_EQ(left, 0u);
  }
}

// A backup flagged present whose sizes are not positive carries no samples: said, and read on.
TEST(VolumSourcImag09File, ABackupWithoutSizeIsSaidAndTheRecordReadOn) {
  testsupport::MessageBoxRecorder boxes;
  CVolumSourcImagqv model;
  srcimgtest::fillImage(model);
  // Here the backup section is written out by hand: its first size is 0, its flag is 1 and no
  // samples follow. The next section starts right after the flag, so a reader that expected even
  // one value would lose its place.
  const Bytes record = Bytes()
                           .str("SAM3DDATA")
                           .i32(20180804)
                           .append(srcimgtest::voxelBytes(model))
                           .append(srcimgtest::peakBytes(model.peaks))
                           .i64(0).i64(2).i64(1).i64(1).i64(1)
                           .f64s({1, 1, 1})
                           .append(srcimgtest::nestedBytes(model.bkOriginSphere))
                           .append(srcimgtest::nestedBytes(model.bkFiducials))
                           .i32(1)
                           .append(srcimgtest::othersBytes(model))
                           .append(srcimgtest::scanWindowBytes(model))
                           .append(srcimgtest::showBytes(model, 0))
                           .append(srcimgtest::coordinateBytes(model))
                           .append(srcimgtest::notesBytes(model));
  CVolumSourcImagqv read;
  ULONGLONG left = 9;
  // Unlike the oversized counts, which end the load with 0, this backup costs one message and the
  // load still succeeds.
  ASSERT_EQ(load(read, record.b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("open backup data size  <0???")}));
  EXPECT_TRUE(read.bkData.empty());
  // The notes are the last section, so a correct name here shows that the sections after the
  // backup were read from the right place.
  EXPECT_EQ(read.mriName, CString("subject01"));
}
