// The DICOM header parser against pydicom and nibabel (the goldens of
// scripts/make_dicom_header_goldens.py), on refused files, on small made-up files that show
// the walk's rules, and on every cut and every length change of real files.
#include "readers/dicom/DicomParse.h"
#include "readers/dicom/DicomPixels.h"
#include "readers/dicom/tests/DicomParseFixtures.h"

#include <testsupport/Mutate.h>
#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace parse_fixture;

namespace {

// Stands for a number that is absent. near takes two NaNs as equal, so a NaN golden passes when
// the record holds NaN too, and a NaN bValue switches that comparison off.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One file's expected record. The arrays here count from 0, while the parser's record is compared
// from index 1, so spacing[0] is held against pixelSpacing[1]. Initialisers without field names
// fill the fields by position, so moving a field shifts the goldens.
struct Golden {
  const char* source;
  const char* name;
  bool valid;
  int rows, columns, frames, bitsAllocated, bitsStored, samples;
  bool isSigned;
  float spacing[3];
  float orientation[6];
  float position[3];
  float slope, intercept;
  int series, instance;
  const char* seriesUid;
  const char* sopUid;
  const char* syntax;
  int compression;
  int offset;  // -1 where pydicom finds no usable pixel data
  // Compared with memcmp over headLength bytes, not as a C string, so pixel bytes of zero may
  // stand in it.
  const char* head;
  int headLength;
  // When false, none of the fields from mosaic to times is compared.
  bool hasCsa;
  // A negative count means that nothing is compared.
  int mosaic;
  // NaN means no comparison. A negative b value is expected as 0 in the record.
  float bValue;
  // The vector is compared just when this is 3; normalCount works the same way for normal.
  int gradientCount;
  float gradient[3];
  int normalCount;
  float normal[3];
  // The number of entries read from times, which must hold at least as many. The table row after
  // them must hold the end mark -1.
  int timeCount;
  std::vector<float> times;
};

const Golden kGoldens[] = {
#include "readers/dicom/tests/data/parse/header_goldens.inc"
};

const std::string kPydicomFiles = "/usr/lib/python3/dist-packages/pydicom/data/test_files";
const std::string kNibabelFiles = "/usr/lib/python3/dist-packages/nibabel/nicom/tests/data";

// The file's path, gunzipped into `dir` when it is compressed; empty when it is missing.
std::string testFile(const Golden& g, const std::string& dir) {
  const std::string name = g.name;
  const std::string source = g.source;
  // Two sources map to the installed packages; any other source name falls to the folder that the
  // build passes in as a macro, where the project's own fixtures lie.
  const std::string folder =
      source == "pydicom" ? kPydicomFiles : source == "nibabel" ? kNibabelFiles : std::string(SORAVEX_DICOM_PARSE_DATA);
  const std::string path = folder + "/" + name;
  if (!fs::exists(path)) return {};
  // The length check comes first because name.size() - 3 is unsigned and would wrap round for a
  // name shorter than three characters.
  if (name.size() < 3 || name.substr(name.size() - 3) != ".gz") return path;
  const std::string plain = dir + "/" + name.substr(0, name.size() - 3);
  // Two goldens with the same file name share one unpacked copy in this folder.
  if (fs::exists(plain)) return plain;
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) return {};
  std::vector<unsigned char> bytes, chunk(1 << 16);
  int got;
  // gzread gives 0 at the end of the data and a negative number on an error; both end the loop.
  // The last chunk is usually short, so just the first `got` bytes are appended.
  while ((got = gzread(in, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0)
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
  gzclose(in);
  testsupport::writeFileBytes(plain, bytes);
  return plain;
}

// The tolerance is relative to the golden b, but never below 1e-5: for b = 1000 a difference of
// 0.01 passes, for b = 0.5 one of 0.00001. With a NaN on one side alone the comparison is false
// and the check fails.
bool near(float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(b)); }

std::string writeTemp(const testsupport::TempDir& dir, const std::string& name, const Bytes& bytes) {
  const std::string path = dir.path() + "/" + name;
  testsupport::writeFileBytes(path, bytes);
  return path;
}

// Writes the bytes to a file in a folder that belongs to this call and parses it. A test that
// needs the file afterwards, as for readDicomDataBytes, writes it with writeTemp into its own
// folder instead. Without a table from the caller a temporary one is used, and its rows are lost
// on return.
DicomFileHeader parseBytes(const Bytes& bytes, std::string* why = nullptr, DicomVolumeTable* table = nullptr) {
  testsupport::TempDir dir;
  const std::string path = writeTemp(dir, "f.dcm", bytes);
  std::unique_ptr<DicomVolumeTable> own;
  if (!table) {
    own = std::make_unique<DicomVolumeTable>();
    table = own.get();
  }
  return parseDicomHeader(path, table, why);
}

}  // namespace

// The files of pydicom and nibabel that are installed, and the fixtures made with pydicom.
TEST(DicomParse, RecordsMatchPydicomAndNibabel) {
  testsupport::TempDir dir;
  // One table serves all the files, so rows left by an earlier file with more slice times would
  // show up at the check of the end mark below.
  auto table = std::make_unique<DicomVolumeTable>();
  int compared = 0;
  for (const Golden& g : kGoldens) {
    const std::string path = testFile(g, dir.path());
    if (path.empty()) continue;
    ++compared;
    SCOPED_TRACE(std::string(g.source) + "/" + g.name);
    std::string why;
    const DicomFileHeader r = parseDicomHeader(path, table.get(), &why);
    EXPECT_EQ(r.isValid, g.valid) << why;
    // A record is valid exactly when no reason was given: a refusal without a reason fails here,
    // and so does a reason beside a valid record.
    EXPECT_EQ(r.isValid, why.empty()) << why;
    EXPECT_EQ(r.rows, g.rows);
    EXPECT_EQ(r.columns, g.columns);
    EXPECT_EQ(r.numberOfFrames, g.frames);
    EXPECT_EQ(r.bitsAllocated, g.bitsAllocated);
    EXPECT_EQ(r.bitsStored, g.bitsStored);
    EXPECT_EQ(r.samplesPerPixel, g.samples);
    EXPECT_EQ(r.isSigned, g.isSigned);
    for (int k = 0; k < 3; ++k) { EXPECT_PRED2(near, r.pixelSpacing[k + 1], g.spacing[k]) << "spacing " << k + 1; }
    for (int k = 0; k < 6; ++k) EXPECT_PRED2(near, r.imageOrientation[k + 1], g.orientation[k]) << "orientation " << k + 1;
    for (int k = 0; k < 3; ++k) { EXPECT_PRED2(near, r.imagePositionPatient[k + 1], g.position[k]) << "position " << k + 1; }
    EXPECT_PRED2(near, r.rescaleSlope, g.slope);
    EXPECT_PRED2(near, r.rescaleIntercept, g.intercept);
    EXPECT_EQ(r.seriesNumber, g.series);
    EXPECT_EQ(r.instanceNumber, g.instance);
    EXPECT_STREQ(r.seriesInstanceUid, g.seriesUid);
    EXPECT_STREQ(r.sopInstanceUid, g.sopUid);
    EXPECT_STREQ(r.transferSyntaxUid, g.syntax);
    EXPECT_EQ(r.compression, g.compression);
    // The offset alone could match by chance of the layout, so the first pixel bytes are compared
    // as well. They are taken from readDicomDataBytes rather than from the file, because for a
    // deflated file imageStart counts in the inflated form.
    if (g.offset > 0) {
      EXPECT_EQ(r.imageStart, g.offset);
      std::vector<unsigned char> bytes;
      ASSERT_TRUE(readDicomDataBytes(path, r, bytes, &why)) << why;
      // Must be an ASSERT: the memcmp after it would otherwise read past the end of a short
      // buffer.
      ASSERT_GE(bytes.size(), static_cast<size_t>(r.imageStart + g.headLength));
      EXPECT_EQ(0, std::memcmp(bytes.data() + r.imageStart, g.head, static_cast<size_t>(g.headLength)));
    }
    if (g.hasCsa) {
      if (g.mosaic >= 0) { EXPECT_EQ(r.csa.mosaicSlices, g.mosaic); }
      if (!std::isnan(g.bValue)) {
        // dtiV holds the b value at index 0 and the gradient at 1 to 3. A golden of -1, for
        // example, expects 0 here.
        EXPECT_PRED2(near, r.csa.dtiV[0], std::max(0.0f, g.bValue));
        EXPECT_EQ(r.csa.numDti, 1);
      }
      if (g.gradientCount == 3)
        for (int k = 0; k < 3; ++k) { EXPECT_PRED2(near, r.csa.dtiV[k + 1], g.gradient[k]); }
      if (g.normalCount == 3)
        for (int k = 0; k < 3; ++k) { EXPECT_PRED2(near, r.csa.sliceNormV[k + 1], g.normal[k]); }
      for (int k = 0; k < g.timeCount; ++k) EXPECT_PRED2(near, table->rows[k].sliceTime, g.times[k]) << "time " << k;
      // The row after the last time must be -1, which is how a reader of the table finds the end
      // of the list: four times fill rows 0 to 3 and row 4 holds the mark.
      if (g.timeCount > 0) { EXPECT_EQ(table->rows[g.timeCount].sliceTime, -1.0f); }
    }
  }
  // With no file compared at all the loop would pass silently, so at least one golden must have
  // been found, even on a machine without the two packages.
  EXPECT_GT(compared, 0);
  // Checked after the loop, so the files that do exist are compared first. A failure recorded
  // above still counts, since GoogleTest reports a failed test as failed even when it is skipped
  // later.
  if (!fs::exists(kPydicomFiles) || !fs::exists(kNibabelFiles))
    GTEST_SKIP() << "only part of the goldens compared: pydicom's (" << kPydicomFiles << ") or nibabel's ("
                 << kNibabelFiles << ") test files are not installed";
}

// Files the import cannot use: each is refused with its reason, none crashes the parser.
TEST(DicomParse, RefusesUnusableFilesWithAReason) {
  if (!fs::exists(kPydicomFiles)) GTEST_SKIP() << "pydicom's test files are not installed (" << kPydicomFiles << ")";
  // Each reason is a fragment looked up inside the parser's message, so the wording around it may
  // change without breaking the test.
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"MR_truncated.dcm", "cut short inside its pixel data"},
      {"UN_sequence.dcm", "no pixel data"},
      {"waveform_ecg.dcm", "waveform"},
      {"rtplan_truncated.dcm", "cut short before its pixel data"},
      {"rtplan.dcm", "no pixel data"},
      {"meta_missing_tsyntax.dcm", "names no transfer syntax"},
      {"no_meta.dcm", "not a DICOM file"},
      {"does_not_exist.dcm", "cannot be opened"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = kPydicomFiles + "/" + c.name;
    // A file that the installed package lacks is left out. The last case is the exception, since
    // its absence is what is being tested.
    if (!fs::exists(path) && std::string(c.name) != "does_not_exist.dcm") continue;
    std::string why;
    const DicomFileHeader r = parseDicomHeader(path, nullptr, &why);
    EXPECT_FALSE(r.isValid);
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
  // Whatever they hold, these are walked without a crash.
  for (const char* name : {"JPEG2000-embedded-sequence-delimiter.dcm", "badVR.dcm"}) {
    std::string why;
    // The result is ignored on purpose: both outcomes are acceptable, and the test is that the
    // call returns.
    parseDicomHeader(kPydicomFiles + "/" + name, nullptr, &why);
  }
}

TEST(DicomParse, RefusesSmallAndNonDicomFiles) {
  // The fixture comes to 648 bytes: 186 for the preamble, "DICM" and the meta group, 50 for the
  // five image elements and 412 for the pixel element. With 32 bytes of pixels, as in the tests
  // below, the file has 280 bytes, still above the limit of 255; keep that in mind when shrinking
  // a fixture.
  const Bytes good = explicitLittle(join({imageElements(), pixels(400)}));
  // 255 bytes or less: too small, whatever they hold.
  Bytes small(good.begin(), good.begin() + 255);
  std::string why;
  DicomFileHeader r = parseBytes(small, &why);
  EXPECT_FALSE(r.isValid);
  EXPECT_NE(why.find("too small"), std::string::npos) << why;
  EXPECT_STREQ(r.protocolName, "");
  EXPECT_STREQ(r.seriesDescription, "");
  EXPECT_STREQ(r.sequenceName, "");
  // The preset date and time stay in a record refused for its size. A file that is walked but has
  // no Study Date gives 1000011 instead, as PostProcessingRules checks.
  EXPECT_EQ(r.dateTime, 19770703150928.0);
  // A meta group without preamble and "DICM".
  Bytes noPreamble(good.begin() + 132, good.end());
  // The cut takes off 132 bytes and leaves 516, so the size limit does not apply and the refusal
  // must come from the missing preamble.
  r = parseBytes(noPreamble, &why);
  EXPECT_FALSE(r.isValid);
  EXPECT_NE(why.find("preamble"), std::string::npos) << why;
  // Again well above 255 bytes, so that the content and not the size is what gets refused.
  Bytes junk(600, 'x');
  r = parseBytes(junk, &why);
  EXPECT_NE(why.find("not a DICOM file"), std::string::npos) << why;
}

TEST(DicomParse, TransferSyntaxIsStrippedAndUnsupportedOnesNamed) {
  // Shared by all the cases, so the outcome depends on the transfer syntax value alone.
  const Bytes data = join({imageElements(), pixels(32)});
  // The syntax is given as raw value bytes because the padding is under test: text() turns the 19
  // characters of the first UID into 20 with a space, and the second value adds a space and two
  // zero bytes. Both must be stored as the bare 19 characters.
  const struct {
    Bytes syntax;
    int compression;
    bool valid;
    const char* stored;
    const char* reason;
  } cases[] = {
      {text("1.2.840.10008.1.2.1"), kDicomUncompressed, true, "1.2.840.10008.1.2.1", ""},
      {Bytes{'1', '.', '2', '.', '8', '4', '0', '.', '1', '0', '0', '0', '8', '.', '1', '.', '2', '.', '1', ' ', 0, 0},
       kDicomUncompressed, true, "1.2.840.10008.1.2.1", ""},
      {text("1.2.840.10008.1.2.4.100"), kDicomUncompressed, false, "1.2.840.10008.1.2.4.100",
       "The transfer syntax 1.2.840.10008.1.2.4.100 (MPEG2 Main Profile) is not supported."},
      {text("1.2.3.4"), kDicomUncompressed, false, "1.2.3.4", "The transfer syntax 1.2.3.4 (unknown) is not supported."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string why;
    const DicomFileHeader r = parseBytes(file(c.syntax, data), &why);
    EXPECT_EQ(r.isValid, c.valid);
    EXPECT_STREQ(r.transferSyntaxUid, c.stored);
    EXPECT_EQ(r.compression, c.compression);
    // The whole message is compared, and a valid file must leave it empty.
    EXPECT_EQ(why, c.reason);
    // 1 is the value for "no pixel position taken"; SurvivesCutsAndLengthChanges relies on this
    // when it tests imageStart > 1.
    if (!c.valid) { EXPECT_EQ(r.imageStart, 1); }
  }
}

// Item 0 of encapsulated data is the basic offset table, whatever its size: the first fragment
// after it holds the first pixel byte, however small it is.
TEST(DicomParse, EncapsulatedPixelsStartAtTheFirstFragmentAfterTheOffsetTable) {
  // The sizes include a table smaller than one 4-byte offset entry would suggest (none), one
  // larger than the fragment (160 against 20), and a fragment of just 2 bytes, so choosing the
  // fragment by its size would fail.
  const struct {
    uint32_t tableBytes;
    uint32_t fragmentBytes;
  } cases[] = {{0, 200}, {4, 200}, {40 * 4, 200}, {160, 20}, {0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tableBytes) + " " + std::to_string(c.fragmentBytes));
    Bytes value;
    put16(value, 0xFFFE), put16(value, 0xE000), put32(value, c.tableBytes);
    value.insert(value.end(), c.tableBytes, 0xAA);
    put16(value, 0xFFFE), put16(value, 0xE000), put32(value, c.fragmentBytes);
    // Taken after the fragment's item header and before its bytes. With a table of 4 bytes it is 8
    // + 4 + 8 = 20.
    const size_t fragmentAt = value.size();
    value.insert(value.end(), c.fragmentBytes, 0xBB);
    put16(value, 0xFFFE), put16(value, 0xE0DD), put32(value, 0);
    // The undefined length replaces the real one, so the end of the pixel data can be found only
    // from the items and the closing delimiter.
    const Bytes data = join({imageElements(), element(0x7FE0, 0x0010, "OB", value, 0xFFFFFFFF)});
    const Bytes bytes = file(uid("1.2.840.10008.1.2.4.90"), data);
    std::string why;
    const DicomFileHeader r = parseBytes(bytes, &why);
    EXPECT_TRUE(r.isValid) << why;
    EXPECT_EQ(r.compression, kDicomJpeg2000);
    // The value is the last thing in the file, so bytes.size() - value.size() is where it starts.
    // For the case {0, 2} the file has 276 bytes and the value 26, which gives 250, and with 16
    // bytes of item headers the first pixel byte is at 266.
    EXPECT_EQ(r.imageStart, static_cast<int>(bytes.size() - value.size() + fragmentAt));
    // The fragment's own bytes, without the offset table, the item headers or the delimiter.
    EXPECT_EQ(r.imageBytes, static_cast<int>(c.fragmentBytes));
  }
}

// The standard's 4-byte-length VRs: a long value of each before the image is stepped over
// whole, so the image's own elements after it are read.
TEST(DicomParse, LongVrsCarryFourByteLengths) {
  // SQ also carries a 4-byte length but is left out here: its value is a list of items, not plain
  // bytes that can be stepped over. NestedValuesComeOnlyFromFunctionalGroups covers it.
  for (const char* vr : {"OB", "OD", "OF", "OL", "OV", "OW", "SV", "UC", "UN", "UR", "UT", "UV"}) {
    SCOPED_TRACE(vr);
    // 0x0202 bytes: read with a 2-byte length at the reserved bytes, the walk would go astray.
    const Bytes data = join({element(0x0009, 0x1001, vr, Bytes(0x202, 0x28)), imageElements(6, 8), pixels(96)});
    std::string why;
    const DicomFileHeader r = parseBytes(explicitLittle(data), &why);
    EXPECT_TRUE(r.isValid) << why;
    // 6 and 8 differ from the fixture's default of 4 × 4, and 6 × 8 pixels of 2 bytes make the 96
    // bytes of pixel data, so the record passes only if these elements were really reached.
    EXPECT_EQ(r.rows, 6);
    EXPECT_EQ(r.columns, 8);
  }
}

// Values inside referenced, source, icon and private items never replace the image's own;
// the functional groups' frame macros are read.
TEST(DicomParse, NestedValuesComeOnlyFromFunctionalGroups) {
  const Bytes position = element(0x0020, 0x0032, "DS", text("1\\2\\3"));
  const Bytes otherPosition = element(0x0020, 0x0032, "DS", text("-50\\60\\-70"));
  // Each of the nested sequences carries values unlike the image's own, so a leak shows in a
  // particular field: here a row count of 99 and a position of -50, below a series number of 77.
  const Bytes referenced = sequence(0x0008, 0x1140, {item(join({otherPosition, element(0x0028, 0x0010, "US", us(99))}))});
  const Bytes source = sequence(0x0008, 0x2112, {item(join({element(0x0020, 0x0011, "IS", text("77"))}))});
  // The icon has its own size, depth and pixel data element. The walk must neither take the 2 × 3
  // size nor stop at the icon's 6 bytes as if they were the image.
  const Bytes icon = sequence(0x0088, 0x0200, {item(join({imageElements(2, 3), element(0x0028, 0x0100, "US", us(8)),
                                                          element(0x7FE0, 0x0010, "OB", Bytes(6, 1))}))});
  // A private sequence with a spacing of 9, which must lose to the 0.5 and 0.75 of the shared
  // group.
  const Bytes privateSq = sequence(0x0029, 0x1020, {item(join({element(0x0028, 0x0030, "DS", text("9\\9"))}))});
  // The shared group nests two sequences in one item. The spacing and thickness of the first are
  // wanted; the orientation in the second is not, since that one is a referenced-image sequence
  // even though it lies inside a functional group.
  const Bytes shared = sequence(
      0x5200, 0x9229,
      {item(join({sequence(0x0028, 0x9110, {item(join({element(0x0018, 0x0050, "DS", text("2.5")),
                                                       element(0x0028, 0x0030, "DS", text("0.5\\0.75"))}))}),
                  sequence(0x0008, 0x1140, {item(element(0x0020, 0x0037, "DS", text("0\\1\\0\\0\\0\\1")))})}))});
  // Two frames, each with its own position. The first repeats the top-level position and the
  // second moves 2 along z, so the first and the last position can be told apart.
  const Bytes perFrame = sequence(
      0x5200, 0x9230,
      {item(sequence(0x0020, 0x9113, {item(element(0x0020, 0x0032, "DS", text("1\\2\\3")))})),
       item(sequence(0x0020, 0x9113, {item(element(0x0020, 0x0032, "DS", text("1\\2\\5")))}))});
  const Bytes data = join({element(0x0020, 0x0011, "IS", text("4")), position, referenced, source,
                           element(0x0020, 0x0037, "DS", text("1\\0\\0\\0\\1\\0")), imageElements(4, 4), icon, privateSq,
                           shared, perFrame, pixels(32)});
  std::string why;
  const DicomFileHeader r = parseBytes(explicitLittle(data), &why);
  ASSERT_TRUE(r.isValid) << why;
  EXPECT_EQ(r.rows, 4);
  EXPECT_EQ(r.columns, 4);
  EXPECT_EQ(r.bitsAllocated, 16);
  EXPECT_EQ(r.seriesNumber, 4);
  EXPECT_EQ(r.imagePositionPatient[1], 1.0f);
  EXPECT_EQ(r.imagePositionPatient[3], 3.0f);
  // The last position is that of the second frame, 1\2\5, while imagePositionPatient keeps the
  // first one, 1\2\3.
  EXPECT_EQ(r.imagePositionPatientLast[3], 5.0f);
  // The position 1\2\3 is met twice, at the top level and in the first frame; 1\2\5 does not add
  // to the count.
  EXPECT_EQ(r.positionRepeats, 2);
  // From the top-level orientation 1\0\0\0\1\0. The one nested in the shared group, 0\1\0\0\0\1,
  // would give 0 at both index 1 and index 5.
  EXPECT_EQ(r.imageOrientation[1], 1.0f);
  EXPECT_EQ(r.imageOrientation[5], 1.0f);
  EXPECT_EQ(r.pixelSpacing[1], 0.5f);
  EXPECT_EQ(r.pixelSpacing[2], 0.75f);
  // The third spacing comes from the slice thickness in the shared group, as the data give no
  // spacing between slices.
  EXPECT_EQ(r.pixelSpacing[3], 2.5f);
  // The image's pixels are the file's last 32 bytes; a position further forward would be the
  // icon's.
  EXPECT_EQ(r.imageStart, static_cast<int>(explicitLittle(data).size() - 32));
}

// Real World Value slope and intercept live only inside items of the Real World Value Mapping
// Sequence; a classic image carries that sequence at its top level. They replace the rescale
// values only while those are 1 and 0, and a mapping nested in another item is not the image's.
TEST(DicomParse, RealWorldValuesFromTheTopLevelMappingSequence) {
  // Copies the double in the machine's own byte order, which matches the explicit little-endian
  // file just on a little-endian machine. The helper fl further down has the same condition.
  auto real64 = [](double v) {
    Bytes b(8);
    std::memcpy(b.data(), &v, 8);
    return b;
  };
  // Intercept first, slope second. Neither is a round default, so a record left at 0 and 1 cannot
  // pass the first case.
  const Bytes mapping = sequence(0x0040, 0x9096, {item(join({element(0x0040, 0x9224, "FD", real64(-7.5)),
                                                             element(0x0040, 0x9225, "FD", real64(2.25))}))});
  const Bytes rescale = join({element(0x0028, 0x1052, "DS", text("3")), element(0x0028, 0x1053, "DS", text("4"))});
  const Bytes referenced = sequence(0x0008, 0x1140, {item(mapping)});
  const struct {
    const char* name;
    Bytes elements;
    float intercept, slope;
  } cases[] = {
      {"mapping alone", mapping, -7.5f, 2.25f},
      {"rescale given first", join({rescale, mapping}), 3.0f, 4.0f},
      {"mapping inside a referenced item", referenced, 0.0f, 1.0f},
  };
  // In the second case the rescale pair 3 and 4 is already set when the mapping arrives and must
  // stay; in the third the mapping lies one level too deep, so the defaults 0 and 1 remain.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const DicomFileHeader r = parseBytes(explicitLittle(join({c.elements, imageElements(), pixels(32)})), &why);
    ASSERT_TRUE(r.isValid) << why;
    EXPECT_EQ(r.rescaleIntercept, c.intercept);
    EXPECT_EQ(r.rescaleSlope, c.slope);
  }
}

// Files without preamble: implicit or explicit little-endian, explicit big-endian, from a
// group-0008 element at byte 0.
TEST(DicomParse, ReadsFilesWithoutPreamble) {
  // Implicit little-endian, as the import reads them.
  Bytes implicit;
  // An implicit element is the tag, a 4-byte length and the value, with no VR letters. That is why
  // element() cannot be used here.
  auto add = [&](uint16_t g, uint16_t e, const Bytes& v) {
    put16(implicit, g), put16(implicit, e), put32(implicit, static_cast<uint32_t>(v.size()));
    implicit.insert(implicit.end(), v.begin(), v.end());
  };
  add(0x0008, 0x0060, text("MR"));
  add(0x0008, 0x0070, text("SIEMENS"));
  add(0x0010, 0x0010, text(std::string(120, 'P')));
  add(0x0018, 0x0050, text("3"));
  add(0x0028, 0x0010, us(20));
  add(0x0028, 0x0011, us(30));
  add(0x0028, 0x0100, us(16));
  add(0x7FE0, 0x0010, Bytes(20 * 30 * 2, 0));
  std::string why;
  DicomFileHeader r = parseBytes(implicit, &why);
  EXPECT_TRUE(r.isValid) << why;
  EXPECT_FALSE(r.isExplicitVR);
  EXPECT_EQ(r.rows, 20);
  EXPECT_EQ(r.columns, 30);
  EXPECT_EQ(r.manufacturer, 1);
  // The pixel data are the last 20 × 30 × 2 = 1200 bytes, so the image starts at byte 202: 194
  // bytes of elements before it and 8 for its tag and length.
  EXPECT_EQ(r.imageStart, static_cast<int>(implicit.size() - 1200));

  if (!fs::exists(kPydicomFiles)) GTEST_SKIP() << "pydicom's test files are not installed (" << kPydicomFiles << ")";
  // pydicom reads these RT plans with force=True; they hold no image.
  for (const char* name : {"ExplVR_LitEndNoMeta.dcm", "ExplVR_BigEndNoMeta.dcm"}) {
    SCOPED_TRACE(name);
    r = parseDicomHeader(kPydicomFiles + "/" + name, nullptr, &why);
    EXPECT_FALSE(r.isValid);
    // Refused for the lack of pixels and not for the missing preamble. This shows that the walk
    // went through the file, and the fields it met on the way are still in the record.
    EXPECT_EQ(why, "The file holds no pixel data.");
    EXPECT_TRUE(r.isExplicitVR);
    // The expected byte order is read off the file name: "Lit" for little-endian, else big-endian.
    EXPECT_EQ(r.isLittleEndian, std::string(name).find("Lit") != std::string::npos);
    EXPECT_STREQ(r.sopInstanceUid, "1.2.333.4444.5.6.7.8");
    EXPECT_STREQ(r.seriesInstanceUid, "1.2.333.4444.5.6.7.8.99");
    EXPECT_STREQ(r.manufacturersModelName, "XiO");
    EXPECT_EQ(r.dateTime, 20150515.0 * 1e6 + 105351.0);
  }
}

TEST(DicomParse, PostProcessingRules) {
  // Without Study Date and Time: the numbers at the start of the default texts.
  std::string why;
  DicomFileHeader r = parseBytes(explicitLittle(join({imageElements(), pixels(32)})), &why);
  // Date and time are joined as date × 1000000 + time, so 1000011 is what a date of 1 and a time
  // of 11 give.
  EXPECT_EQ(r.dateTime, 1000011.0);
  r = parseBytes(explicitLittle(join({element(0x0008, 0x0020, "DA", text("20240131")),
                                      element(0x0008, 0x0030, "TM", text("101530.5")), imageElements(), pixels(32)})));
  // Gives 20240131101530.5. A double holds this exactly, with the fraction of a second, so the
  // comparison needs no tolerance.
  EXPECT_EQ(r.dateTime, 20240131.0 * 1e6 + 101530.5);
  // A Siemens mosaic of 384 × 384 pixels with 64 phase encoding steps and no mosaic count.
  r = parseBytes(explicitLittle(join({element(0x0008, 0x0008, "CS", text("ORIGINAL\\PRIMARY\\M\\ND\\MOSAIC")),
                                      element(0x0008, 0x0070, "LO", text("SIEMENS")),
                                      element(0x0018, 0x0089, "IS", text("64")), imageElements(384, 384),
                                      pixels(384 * 384 * 2)})));
  EXPECT_STREQ(r.imageType, "ORIGINAL_PRIMARY_M_ND_MOSAIC");
  // The mosaic is 384 / 64 = 6 tiles wide and 6 high, which makes 36 slices.
  EXPECT_EQ(r.csa.mosaicSlices, 36);
  // One pixel spacing only: the other takes it; the slice distance from Spacing Between Slices.
  r = parseBytes(explicitLittle(join({element(0x0018, 0x0050, "DS", text("2")), element(0x0018, 0x0088, "DS", text("2.5")),
                                      element(0x0028, 0x0030, "DS", text("0\\0.9")), imageElements(), pixels(32)})));
  EXPECT_EQ(r.pixelSpacing[1], 0.9f);
  EXPECT_EQ(r.pixelSpacing[2], 0.9f);
  // Both a thickness of 2 and a spacing between slices of 2.5 are given; the spacing wins because
  // it counts any gap between the slices.
  EXPECT_EQ(r.pixelSpacing[3], 2.5f);
  // GE: the series description names the protocol.
  r = parseBytes(explicitLittle(join({element(0x0008, 0x0070, "LO", text("GE MEDICAL")),
                                      element(0x0008, 0x103E, "LO", text("AX T1")),
                                      element(0x0018, 0x1030, "LO", text("proto")), imageElements(), pixels(32)})));
  // The protocol name element holds "proto", yet for this maker the series description replaces
  // it. The space has become an underscore, as in the cleaner's own test below.
  EXPECT_STREQ(r.protocolName, "AX_T1");
  // A single row is no image.
  r = parseBytes(explicitLittle(join({imageElements(1, 8), pixels(16)})), &why);
  EXPECT_FALSE(r.isValid);
  EXPECT_NE(why.find("rows or columns"), std::string::npos) << why;
}

TEST(DicomParse, TextCleaner) {
  // Runs of separators and of bytes without a plain counterpart become one underscore, and padding
  // at the end is dropped. Accented Latin-1 letters turn into their base letter: \xC0 gives A and
  // \xFF gives y. The input is a std::string with a length because one case holds a zero byte.
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"Doe^John", "Doe_John"},
      {"ORIGINAL\\PRIMARY\\M\\ND\\MOSAIC", "ORIGINAL_PRIMARY_M_ND_MOSAIC"},
      {"a  b,,c%*d/e", "a_b_c_d_e"},
      {"MR ", "MR"},
      {std::string("MR\0", 3), "MR"},
      {"\xC0\xC7\xC8\xCC\xD0\xD1\xD2\xD7\xD8\xD9\xDD\xE0\xE7\xE8\xEC\xF0\xF1\xF2\xF8\xF9\xFD\xFF", "ACEIDNOxOUYaceionoouyy"},
      {"\xF7\x80z", "_z"},
      {std::string(50, 'A'), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {std::string(38, 'A') + "_BBBB", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {std::string(38, 'A') + "  ", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {std::string(39, 'A') + " ", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    char out[kDicomTextSize];
    // Filled with '#' beforehand, so a missing terminator cannot hide behind a zero that happened
    // to be in the buffer.
    std::memset(out, '#', sizeof out);
    cleanDicomText(static_cast<int>(c.in.size()), reinterpret_cast<const unsigned char*>(c.in.data()), out);
    EXPECT_STREQ(out, c.out);
  }
  char keep[kDicomTextSize] = "kept";
  cleanDicomText(0, reinterpret_cast<const unsigned char*>("x"), keep);
  // An empty value leaves the text as it was, so an empty element does not wipe out one read
  // before.
  EXPECT_STREQ(keep, "kept");
}

TEST(DicomParse, NumberListReader) {
  // `count` is how many numbers are asked for, `read` how many are expected. Seven numbers with
  // room for six give 6, and a single 7 where three are asked for gives 1. Characters that cannot
  // be part of a number separate the numbers, so "1 2/3" gives three.
  const struct {
    std::string in;
    int count;
    int read;
    std::vector<float> values;
  } cases[] = {
      {"1\\2\\3", 3, 3, {1, 2, 3}},
      {"-83.9063\\-91.2\\6.6406 ", 3, 3, {-83.9063f, -91.2f, 6.6406f}},
      {"1e-3\\+.5\\-2", 3, 3, {1e-3f, 0.5f, -2}},
      {"0.3125\\0.3125", 2, 2, {0.3125f, 0.3125f}},
      {"1\\2\\3\\4\\5\\6\\7", 6, 6, {1, 2, 3, 4, 5, 6}},
      {"1 2/3", 3, 3, {1, 2, 3}},
      {"", 3, 0, {}},
      {"abc", 3, 0, {}},
      {"7", 3, 1, {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // -9 marks untouched slots. Numbers are stored from index 1, so slot 0 and the slot after the
    // last number must still be -9. With at most 6 numbers read, that slot is index 7, the last of
    // the 8.
    float values[8] = {-9, -9, -9, -9, -9, -9, -9, -9};
    EXPECT_EQ(readDicomNumbers(static_cast<int>(c.in.size()), reinterpret_cast<const unsigned char*>(c.in.data()), c.count,
                               values),
              c.read);
    EXPECT_EQ(values[0], -9);
    for (int k = 0; k < c.read; ++k) { EXPECT_FLOAT_EQ(values[k + 1], c.values[k]); }
    EXPECT_EQ(values[c.read + 1], -9);
  }
  // The number may end exactly at the end of the value: nothing past it is read.
  std::vector<unsigned char> exact = {'4', '2'};
  float v[2] = {0, 0};
  // The buffer is exactly two bytes on the heap with no terminator, so a look at a third byte is
  // an error that an address sanitizer reports.
  EXPECT_EQ(readDicomNumbers(2, exact.data(), 1, v), 1);
  EXPECT_EQ(v[1], 42.0f);

  // 1.0 as an IEEE double is 3F F0 followed by six zero bytes; the two arrays hold it in both byte
  // orders.
  const unsigned char le[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  const unsigned char be[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(readDicomDouble(8, le, true), 1.0);
  EXPECT_EQ(readDicomDouble(8, be, false), 1.0);
  // A value shorter than 8 bytes is no double and gives 0.
  EXPECT_EQ(readDicomDouble(7, le, true), 0.0);
}

// Every cut of a file and every change of one element's length: no crash, no read past the
// data (checked under the sanitizers), and the record is never valid with pixels past the end.
TEST(DicomParse, SurvivesCutsAndLengthChanges) {
  std::vector<std::pair<std::string, Bytes>> files;
  files.push_back({"made", explicitLittle(join({element(0x0008, 0x0070, "LO", text("SIEMENS")),
                                                sequence(0x0008, 0x1140, {item(element(0x0020, 0x0032, "DS", text("1\\2\\3")))}),
                                                imageElements(), pixels(32)}))});
  for (const char* name : {"MR_small.dcm", "CT_small.dcm", "JPEG2000.dcm", "MR_small_jp2klossless.dcm", "693_J2KI.dcm",
                           "MR_small_implicit.dcm", "MR_small_bigendian.dcm", "image_dfl.dcm", "nested_priv_SQ.dcm"}) {
    const std::string path = kPydicomFiles + "/" + name;
    // Files that are not installed are left out, so without pydicom the made file still goes
    // through the loop.
    if (fs::exists(path)) files.push_back({name, testsupport::readFileBytes(path)});
  }
  // Tens of thousands of short files: in a folder of their own in memory where the system has
  // a memory file system.
  testsupport::TempDir dir;
  std::string folder = dir.path();
  if (fs::is_directory("/dev/shm")) {
    char pattern[] = "/dev/shm/dicom-parse-cuts-XXXXXX";
    // mkdtemp writes the unique name into `pattern` and returns null when it fails; then the
    // folder stays that of `dir`.
    if (::mkdtemp(pattern)) folder = pattern;
  }
  // Removes the folder made in /dev/shm however the test ends, a failed assertion included. The
  // folder of `dir` is left alone, since the TempDir looks after it. The error_code form keeps the
  // destructor from throwing.
  struct Remove {
    std::string folder, kept;
    ~Remove() {
      std::error_code ec;
      if (folder != kept) fs::remove_all(folder, ec);
    }
  } remove{folder, dir.path()};
  const std::string path = folder + "/cut.dcm";
  auto table = std::make_unique<DicomVolumeTable>();
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    // The lambda writes the untouched file before its path is handed to the parser, so the
    // starting point for the cuts comes from a complete file.
    const DicomFileHeader whole = parseDicomHeader([&] {
      testsupport::writeFileBytes(path, bytes);
      return path;
    }(), table.get());
    // An imageStart of 1 means that no pixels were found; then the whole file counts as header.
    const size_t pixelStart = whole.imageStart > 1 ? static_cast<size_t>(whole.imageStart) : bytes.size();
    // The header and the first 2048 bytes of pixels are cut at each byte, where the structure is.
    // Beyond that one cut in 997 bytes is enough, and the odd step gives both even and odd
    // lengths.
    const size_t dense = std::min(bytes.size(), pixelStart + 2048);
    for (size_t n = 0; n < bytes.size(); n += (n < dense ? 1 : 997)) {
      testsupport::writeFileBytes(path, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
      std::string why;
      const DicomFileHeader r = parseDicomHeader(path, table.get(), &why);
      if (r.isValid) {
        // Equality is allowed: a valid record may start its pixels exactly at the end of the cut
        // file, but not beyond it.
        EXPECT_LE(static_cast<size_t>(r.imageStart), n);
      } else {
        EXPECT_FALSE(why.empty()) << n;
      }
    }
    // Every 2-byte and 4-byte length word before the pixels, set to each hostile value.
    const size_t headerEnd = std::min(pixelStart, bytes.size());
    // Starts after the 128-byte preamble and "DICM". A step of 2 reaches each length field, as
    // DICOM values have even lengths. The words hit are not only lengths, so tags, VRs and values
    // get damaged too. The bound at + 4 keeps the four writes below inside the copy.
    for (size_t at = 132; at + 4 <= headerEnd; at += 2) {
      // Empty, odd and tiny, the largest signed 32-bit number, and the undefined-length mark,
      // which is also -1 when taken as signed.
      for (uint32_t value : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        Bytes mutated = bytes;
        for (int k = 0; k < 4; ++k) mutated[at + k] = static_cast<unsigned char>(value >> (8 * k));
        testsupport::writeFileBytes(path, mutated);
        std::string why;
        const DicomFileHeader r = parseDicomHeader(path, table.get(), &why);
        if (r.isValid) { EXPECT_LT(static_cast<size_t>(r.imageStart), mutated.size() + 1); }
      }
    }
  }
}

namespace {

Bytes fl(float v) {
  Bytes b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}
Bytes ul(uint32_t v) {
  Bytes b;
  put32(b, v);
  return b;
}

}  // namespace

// Philips per-frame slice numbers and diffusion values, read inside the per-frame groups.
TEST(DicomParse, PhilipsSliceNumbersAndDiffusion) {
  // One per-frame item: position, b value, slice number and the gradient's three parts. The
  // position comes first because the diffusion values are accepted or passed over according to the
  // position in force when they are met.
  auto frame = [](const char* position, const char* slice, float b, float gx) {
    return item(join({sequence(0x0020, 0x9113, {item(element(0x0020, 0x0032, "DS", text(position)))}),
                      element(0x2001, 0x1003, "FL", fl(b)), element(0x2001, 0x100A, "IS", text(slice)),
                      element(0x2005, 0x10B0, "FL", fl(gx)), element(0x2005, 0x10B1, "FL", fl(0)),
                      element(0x2005, 0x10B2, "FL", fl(0))}));
  };
  // Positions 10, 10, 20 with slice numbers 2, 1, 3 and b values 0, 1000, 2000: two frames at the
  // first position, then one at another, with the slices out of order.
  const Bytes perFrame = sequence(0x5200, 0x9230,
                                  {frame("0\\0\\10", "2", 0, 0), frame("0\\0\\10", "1", 1000, 1),
                                   frame("0\\0\\20", "3", 2000, 0.5f)});
  const Bytes data = join({element(0x0008, 0x0070, "LO", text("Philips Medical Systems")),
                           element(0x2001, 0x100B, "CS", text("SAGITTAL")), element(0x2001, 0x1018, "SL", ul(3)),
                           imageElements(), perFrame, pixels(32)});
  auto table = std::make_unique<DicomVolumeTable>();
  std::string why;
  const DicomFileHeader r = parseBytes(explicitLittle(data), &why, table.get());
  ASSERT_TRUE(r.isValid) << why;
  EXPECT_EQ(r.manufacturer, 3);
  EXPECT_EQ(r.philipsSliceOrientation, 2);
  EXPECT_EQ(r.philipsSliceCount, 3);
  EXPECT_EQ(table->rows[0].philipsSliceNumber, 2);
  EXPECT_EQ(table->rows[1].philipsSliceNumber, 1);
  EXPECT_EQ(table->rows[2].philipsSliceNumber, 3);
  // The numbers run 2, 1, 3, so they do not rise from frame to frame.
  EXPECT_FALSE(r.philipsSlicesSequential);
  EXPECT_EQ(r.locationsInAcquisition, 3);
  // Not sequential and no dynamics: the first and last slices' positions stand.
  EXPECT_EQ(r.imagePositionPatient[3], 10.0f);
  EXPECT_EQ(r.imagePositionPatientLast[3], 20.0f);
  // Diffusion values only while at the first position: the third frame's are not taken.
  EXPECT_EQ(r.csa.numDti, 2);
  EXPECT_EQ(table->rows[0].bValue, 0.0f);
  EXPECT_EQ(table->rows[1].bValue, 1000.0f);
  EXPECT_EQ(table->rows[1].gradientX, 1.0f);
  // The b value of the second frame, the last one whose diffusion values were taken; the 2000 of
  // the third must not appear.
  EXPECT_EQ(r.csa.dtiV[0], 1000.0f);
  // Two frames lie at 0\0\10. There is no position at the top level here to add to the count.
  EXPECT_EQ(r.positionRepeats, 2);
}

TEST(DicomParse, VendorElements) {
  // GE diffusion values.
  std::string why;
  // The manufacturer element stands first in the data, as its low tag demands, so the maker is
  // known when the private elements come. The b value is the first number of the list 1000\8\0\0,
  // and the three separate elements hold the gradient.
  DicomFileHeader r = parseBytes(explicitLittle(join(
      {element(0x0008, 0x0070, "LO", text("GE MEDICAL SYSTEMS")), element(0x0019, 0x10BB, "DS", text("0.25")),
       element(0x0019, 0x10BC, "DS", text("-0.5")), element(0x0019, 0x10BD, "DS", text("0.75")),
       element(0x0020, 0x1002, "IS", text("24")), element(0x0043, 0x1039, "IS", text("1000\\8\\0\\0")), imageElements(),
       pixels(32)})));
  EXPECT_EQ(r.csa.dtiV[0], 1000.0f);
  EXPECT_EQ(r.csa.dtiV[1], 0.25f);
  EXPECT_EQ(r.csa.dtiV[2], -0.5f);
  EXPECT_EQ(r.csa.dtiV[3], 0.75f);
  EXPECT_EQ(r.csa.numDti, 1);
  EXPECT_EQ(r.locationsInAcquisition, 24);
  // The same elements of another maker are not diffusion values.
  r = parseBytes(explicitLittle(join({element(0x0008, 0x0070, "LO", text("SIEMENS")),
                                      element(0x0019, 0x10BD, "DS", text("0.75")), imageElements(), pixels(32)})));
  EXPECT_EQ(r.csa.dtiV[3], 0.0f);
  // Group 0019 is private, so the same tag may mean something else to another maker; not even the
  // count of diffusion values may change.
  EXPECT_EQ(r.csa.numDti, 0);

  // Siemens coil names.
  const struct {
    const char* coil;
    int number;
  } coils[] = {{"C12", 12}, {"HEA;HEP", 0}, {"1 2", 0}, {"H32 ", 32}, {"7", 7}};
  for (const auto& c : coils) {
    SCOPED_TRACE(c.coil);
    r = parseBytes(explicitLittle(join({element(0x0008, 0x0070, "LO", text("SIEMENS")),
                                        element(0x0051, 0x100F, "LO", text(c.coil)), imageElements(), pixels(32)})));
    EXPECT_EQ(r.coilNumber, c.number);
  }

  // The CSA image header inside a file: read, and its phase flag taken.
  const Bytes csa = csaBlock({csaTag("NumberOfImagesInMosaic", {"16"}), csaTag("ImageHistory", {"CC:ComplexAdd"}),
                              csaTag("MosaicRefAcqTimes", {"0", "20", "10", "30"})});
  auto table = std::make_unique<DicomVolumeTable>();
  r = parseBytes(explicitLittle(join({element(0x0008, 0x0070, "LO", text("SIEMENS")), element(0x0029, 0x1010, "OB", csa),
                                      imageElements(), pixels(32)})),
                 &why, table.get());
  EXPECT_TRUE(r.isValid) << why;
  EXPECT_EQ(r.csa.mosaicSlices, 16);
  // Set by "CC:ComplexAdd" in the ImageHistory tag; no image type is given here that could say the
  // same.
  EXPECT_TRUE(r.isPhase);
  // The times 0, 20, 10, 30 mean that the slices were taken in the order 1, 3, 2, 4. This is
  // alternating and increasing, which NIfTI codes as 3.
  EXPECT_EQ(r.csa.sliceOrder, 3);
  EXPECT_EQ(table->rows[2].sliceTime, 10.0f);

  // Float pixel data (OF, a 4-byte length): the image starts at its value.
  const Bytes floatData = join({imageElements(), element(0x7FE0, 0x0008, "OF", Bytes(64, 0))});
  r = parseBytes(explicitLittle(floatData), &why);
  EXPECT_TRUE(r.isValid) << why;
  EXPECT_TRUE(r.isFloat);
  // The image is the file's last 64 bytes, 4 × 4 pixels of 4 bytes, even though the elements
  // before it still say 16 bits.
  EXPECT_EQ(r.imageStart, static_cast<int>(explicitLittle(floatData).size() - 64));
}

// A deflated data set is walked in its inflated form, which readDicomDataBytes gives back; a
// damaged stream is refused with the reason.
TEST(DicomParse, DeflatedDataSets) {
  // A private value that deflate cannot shrink keeps the file above the smallest size read.
  Bytes noise(300);
  // A fixed seed gives the same bytes on each run. The shift by 16 takes the higher bits, because
  // the lowest bits of such a generator repeat after a short cycle.
  unsigned seed = 7;
  for (unsigned char& b : noise) b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 16);
  const Bytes dataSet = join({element(0x0009, 0x1001, "OB", noise), element(0x0020, 0x0011, "IS", text("6")),
                              imageElements(), pixels(32)});
  // Raw deflate of the data set.
  Bytes packed(compressBound(static_cast<uLong>(dataSet.size())) + 64);
  z_stream z{};
  // Negative window bits make zlib write a raw deflate stream without its header and checksum,
  // which is the form this transfer syntax uses.
  ASSERT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  z.next_in = const_cast<unsigned char*>(dataSet.data());
  z.avail_in = static_cast<uInt>(dataSet.size());
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  // All the input goes through in one call, so anything but Z_STREAM_END would mean that the
  // output buffer was too small and the stream incomplete.
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  packed.resize(z.total_out);
  deflateEnd(&z);
  const Bytes bytes = file(uid("1.2.840.10008.1.2.1.99"), packed);
  // The meta group is never deflated. This is where the packed data set begins, at byte 188 for
  // this UID.
  const size_t metaEnd = bytes.size() - packed.size();

  testsupport::TempDir dir;
  const std::string path = writeTemp(dir, "deflated.dcm", bytes);
  std::string why;
  const DicomFileHeader r = parseDicomHeader(path, nullptr, &why);
  ASSERT_TRUE(r.isValid) << why;
  EXPECT_EQ(r.compression, kDicomDeflated);
  EXPECT_EQ(r.seriesNumber, 6);
  // Counts in the inflated form: 188 bytes of meta and 416 of data set less the 32 pixel bytes
  // make 572. It must not be used as a position in the file on disk.
  EXPECT_EQ(r.imageStart, static_cast<int>(metaEnd + dataSet.size() - 32));
  EXPECT_EQ(r.imageBytes, 32);
  std::vector<unsigned char> data;
  ASSERT_TRUE(readDicomDataBytes(path, r, data, &why)) << why;
  // The result is the meta part as stored, followed by the data set unpacked, so the record's
  // positions fit this buffer directly.
  EXPECT_EQ(data, join({Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(metaEnd)), dataSet}));

  // Not deflated: the file's own bytes.
  const Bytes plain = explicitLittle(dataSet);
  const std::string plainPath = writeTemp(dir, "plain.dcm", plain);
  // The plain file is given a record of its own, since the record says whether the bytes need
  // inflating.
  ASSERT_TRUE(readDicomDataBytes(plainPath, parseDicomHeader(plainPath, nullptr), data, &why)) << why;
  EXPECT_EQ(data, plain);
  EXPECT_FALSE(readDicomDataBytes(dir.path() + "/missing.dcm", r, data, &why));
  EXPECT_FALSE(why.empty());

  // A stream that is not deflate.
  Bytes damaged = bytes;
  // The meta group is left whole, so the file is still taken for a deflated one. A raw deflate
  // stream starting with 0xFF names a reserved block type and fails at once.
  for (size_t k = metaEnd; k < damaged.size(); ++k) damaged[k] = 0xFF;
  const DicomFileHeader bad = parseBytes(damaged, &why);
  EXPECT_FALSE(bad.isValid);
  EXPECT_NE(why.find("deflated data set is damaged"), std::string::npos) << why;
}

// A file over 2 GB whose pixel data lie beyond the first 2 GB, after a long private value (a
// hole of a sparse file, which costs no disk): the walk steps over the value unread, the record
// holds the 64-bit position and the pixels are read from there, without loading the rest.
TEST(DicomParse, AFileOver2GBIsReadWithItsPixelsBeyondTheFirst2GB) {
  // As a signed 32-bit number this length would be negative, so it also checks that lengths are
  // kept unsigned or wider.
  constexpr uint32_t kHole = 0x90000000u;  // 2.25 GiB of a private value
  Bytes head = explicitLittle(imageElements(4, 4));
  // Writes just the 12-byte element header: the value is empty but its stated length is that of
  // the hole.
  const Bytes blob = element(0x0009, 0x1010, "OB", Bytes(), kHole);
  head.insert(head.end(), blob.begin(), blob.end());
  Bytes samples;
  // Sixteen different values from 1000 to 1555. None is zero, so pixels read from the hole, which
  // gives zeros, or from a shifted position would not match.
  for (uint16_t v = 0; v < 16; ++v) put16(samples, static_cast<uint16_t>(1000 + 37 * v));
  const Bytes pixelElement = element(0x7FE0, 0x0010, "OW", samples);
  // The head has 248 bytes, so the pixel element goes to byte 2415919352, above the 2147483647
  // that a signed 32-bit integer can hold.
  const int64_t pixelsAt = static_cast<int64_t>(head.size()) + kHole;

  testsupport::TempDir dir;
  const std::string path = dir.path() + "/large.dcm";
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Two writes at distant positions; the gap between them is never written, and a file system
    // that supports holes stores nothing for it. A short or refused second write leads to the skip
    // below.
    const bool written =
        ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
        ::pwrite(fd, pixelElement.data(), pixelElement.size(), pixelsAt) == static_cast<ssize_t>(pixelElement.size());
    ::close(fd);
    if (!written) GTEST_SKIP() << "the file system of the temporary folder takes no file of 2.25 GB";
  }
  // Guards the test itself: with a smaller file the checks that follow would prove nothing about
  // large positions.
  ASSERT_GT(static_cast<int64_t>(fs::file_size(path)), int64_t(INT32_MAX));

  // Set up after the file has been written and before the parser runs, so that it covers both the
  // header walk and the loading of the image.
  testsupport::LargestAllocation largest;
  std::string why;
  const DicomFileHeader r = parseDicomHeader(path, nullptr, &why);
  ASSERT_TRUE(r.isValid) << why;
  // The 12 bytes are the header of the OW element: tag 4, VR 2, reserved 2 and length 4.
  EXPECT_EQ(r.imageStart, pixelsAt + 12);
  EXPECT_EQ(r.imageBytes, 32);
  nifti_1_header h;
  const std::vector<unsigned char> image = loadDicomImage(path, h, r, false, true, 0, &why);
  ASSERT_EQ(image, samples) << why;
  // The limit is 1 MiB, far below the 2.25 GiB value, yet with room for the parser's own buffers.
  EXPECT_LT(largest.bytes(), size_t(1) << 20) << "nothing of the hole is loaded";
}
