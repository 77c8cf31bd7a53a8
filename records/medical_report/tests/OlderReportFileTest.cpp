// The older build's report file: the setup window archive against hand-built bytes, its round
// trip through a .MRT file, cuts at every byte, refused versions and counts, the facade archive,
// owner-only saves and each build refusing the other build's files.
#include "records/medical_report/DlgMedicalReportSetup.h"

#include "OlderReportTestSupport.h"
#include "anatomy/bio_analysis_data/FaceBioAnaData.h"
#include "records/medical_report/MedicalReportFace.h"
#include "records/medimage_report/DlgMedicalReportSetup.h"

#include <testsupport/ArchiveBytes.h>
#include <testsupport/Mutate.h>
#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

#include <cstring>

using OlderDlg = older_report::CDlgMedicalReportSetup;
using testsupport::Bytes;
using testsupport::MessageBoxRecorder;

namespace {

const char* const kWrongFormat = "Wrong file format or version ";

// What the hand-built file holds; a case changes one field to damage it.
struct Golden {
  // The defaults describe a sound file; a test overrides just the field it wants to damage. The
  // version fields are separate because each nested list and the viewer carry their own version in
  // the archive.
  INT32 reportVersion = 20030320;
  INT32 imageVersion = 20030109;
  INT32 sectionVersion = 20030109;
  INT32 infoVersion = 20030109;
  INT32 viewerVersion = 20030320;
  INT32 imageCount = 2;
  INT32 sectionCount = 2;
  uint16_t pathCount = 2;
  INT32 paperHeight = 1056;
  std::vector<INT32> moreSlots;  // present flags of slots after the two (imageCount counts them)
};

// Slots 3 to 256 empty, an image in slot 257.
std::vector<INT32> pastLastSlot() {
  // With the two slots that goldenBytes() writes itself, 254 empty flags reach slot 256 and the
  // last flag falls on slot 257. No image data follows that flag, so the refusal has to come from
  // the flag alone.
  std::vector<INT32> flags(254, 0);
  flags.push_back(1);
  return flags;
}

// Writes the archive by hand, field by field, so that a change in the order or width of a stored
// field shows even when saving and loading still agree with each other.
Bytes goldenBytes(const Golden& g = Golden()) {
  Bytes b;
  b.i32(g.reportVersion).i32(1).str("MR").str("Brain MEG");
  b.i32(g.imageVersion).u16(2).u8(1).u8(0);
  b.u16(g.pathCount).str("/data/a.BMP").str("/data/b.JPG");
  b.u16(2).str("a.BMP").str("b.JPG");
  // Each image slot is a present flag, followed by the image's own bytes only when the flag is 1;
  // the second slot is therefore just a 0.
  b.i32(1).i32(g.imageCount).i32(1).append(oldertest::emptyBioSetBytes()).i32(0);
  for (INT32 flag : g.moreSlots) b.i32(flag);
  b.i32(g.sectionVersion).i32(0).i32(g.sectionCount);
  // An item is stored as kind, show flag, text and then name, the reverse of the name and text
  // order that append() takes.
  b.i32(1).u8(1).str("Normal").str("Conclusion");
  b.i32(7).u8(0).str("x").str("Hidden");
  b.i32(g.infoVersion).i32(0).i32(1).i32(1).u8(1).str("Lee").str("Name");
  // The four margins differ from each other, in the order bottom, top, right, left, so that two
  // exchanged fields cannot pass unnoticed.
  b.i32(g.viewerVersion).i32(41).i32(42).i32(43).i32(44).u32(0xFFFFFF).u32(0x010203);
  // The older viewer record has neither these six fields nor the appendix text at the end; the
  // spare, position and page between them are in both versions.
  if (g.viewerVersion == 20030320) b.u32(0x040506).u32(0x070809).i32(g.paperHeight).i32(816).i32(5).i32(6);
  b.i32(2).i32(77).i32(1);
  if (g.viewerVersion == 20030320) b.str("Notes");
  return b;
}

// A report holding what goldenBytes() describes.
void fillGolden(OlderDlg& d) {
  d.m_strTitle = "Brain MEG";
  // The lists are emptied first, so the stored items are exactly those added below.
  d.m_infoList.clear();
  d.m_sectionList.clear();
  auto& img = d.m_imageList;
  img.m_images.clear();
  img.m_images.push_back(std::make_unique<CFaceBioAnaDataqv>());
  // A null entry is an empty slot and is stored as the present flag 0.
  img.m_images.push_back(nullptr);
  img.m_paths = {CString("/data/a.BMP"), CString("/data/b.JPG")};
  img.m_names = {CString("a.BMP"), CString("b.JPG")};
  img.m_shows = {1, 0};
  img.m_nCount = 2;
  img.m_nCurrent = 1;
  d.m_sectionList.append("Conclusion", "Normal", 1, true);
  d.m_sectionList.append("Hidden", "x", 7, false);
  d.m_sectionList.m_nCurrent = 0;
  d.m_infoList.append("Name", "Lee", 1, true);
  // Footnote, background colour, spare and layout page are not set here: for these the golden
  // bytes hold the window's own defaults.
  auto& v = d.m_viewer;
  v.m_nBottomMargin = 41;
  v.m_nTopMargin = 42;
  v.m_nRightMargin = 43;
  v.m_nLeftMargin = 44;
  v.m_noteColor = 0x010203;
  v.m_bodyColor = 0x040506;
  v.m_headColor = 0x070809;
  v.m_nPaperHeight = 1056;
  v.m_nPaperWidth = 816;
  v.m_nOffsetX = 5;
  v.m_nOffsetY = 6;
  v.m_nLayoutPosition = 77;
  v.m_strAppendix = "Notes";
}

// A report that a refused load must leave as it is.
void fillOpen(OlderDlg& d) {
  // The title and top margin differ from the golden file's, so anything taken over from a refused
  // load would change the stored bytes.
  d.putSampleContent();
  d.m_strTitle = "Open";
  d.m_viewer.m_nTopMargin = 99;
}

// Tells three outcomes apart: 1 for loaded, 0 for refused by the reader, -1 when the archive ended
// early and threw.
int loadInto(OlderDlg& d, const std::vector<BYTE>& bytes) {
  try {
    return testsupport::loadWith(bytes, [&](CArchive& ar) { return d.serializeReport(ar); });
  } catch (const CArchiveException&) {
    return -1;
  }
}

LOGFONT headFontOf(const older_report::CStatMedicalReportViewer& v) {
  LOGFONT lf{};
  v.m_headFont.GetLogFont(&lf);
  return lf;
}

}  // namespace

TEST(OlderReportFile, StoresTheHandBuiltBytes) {
  OlderDlg d;
  fillGolden(d);
  EXPECT_EQ(oldertest::reportBytes(d), goldenBytes().b);
}

TEST(OlderReportFile, ReadsEveryFieldAndKeepsTheViewersFonts) {
  MessageBoxRecorder boxes;
  OlderDlg d;
  fillOpen(d);
  LOGFONT courier = headFontOf(d.m_viewer);
  // GDI keeps the face name as 16-bit characters; the size of the literal includes its terminator,
  // so no rest of the old name stays behind.
  std::memcpy(courier.lfFaceName, u"Courier New", sizeof(u"Courier New"));
  // The font object has to be free before a new font is created in it.
  d.m_viewer.m_headFont.DeleteObject();
  d.m_viewer.m_headFont.CreateFontIndirect(&courier);
  // The window already held sample content, so the exact list comparisons below also show that
  // loading replaces items and does not append to them.
  ASSERT_EQ(loadInto(d, goldenBytes().b), 1);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(d.m_strFootnote, CString("MR"));
  EXPECT_EQ(d.m_strTitle, CString("Brain MEG"));
  EXPECT_EQ(d.m_nDragState, 1);
  const auto& img = d.m_imageList;
  ASSERT_EQ(img.m_nCount, 2);
  ASSERT_EQ(img.m_images.size(), 2u);
  EXPECT_NE(img.m_images[0], nullptr);
  EXPECT_EQ(img.m_images[1], nullptr);
  EXPECT_EQ(img.m_names, (std::vector<CString>{CString("a.BMP"), CString("b.JPG")}));
  EXPECT_EQ(img.m_paths, (std::vector<CString>{CString("/data/a.BMP"), CString("/data/b.JPG")}));
  EXPECT_EQ(img.m_shows, (std::vector<BYTE>{1, 0}));
  EXPECT_EQ(img.m_nCurrent, 1);
  const auto& s = d.m_sectionList;
  EXPECT_EQ(s.m_names, (std::vector<CString>{CString("Conclusion"), CString("Hidden")}));
  EXPECT_EQ(s.m_texts, (std::vector<CString>{CString("Normal"), CString("x")}));
  EXPECT_EQ(s.m_kinds, (std::vector<INT32>{1, 7}));
  EXPECT_EQ(s.m_shows, (std::vector<BYTE>{1, 0}));
  EXPECT_EQ(s.m_nCurrent, 0);
  EXPECT_EQ(d.m_infoList.m_names, std::vector<CString>{CString("Name")});
  EXPECT_EQ(d.m_infoList.m_texts, std::vector<CString>{CString("Lee")});
  const auto& v = d.m_viewer;
  EXPECT_EQ(v.m_nBottomMargin, 41);
  EXPECT_EQ(v.m_nTopMargin, 42);
  EXPECT_EQ(v.m_nRightMargin, 43);
  EXPECT_EQ(v.m_nLeftMargin, 44);
  EXPECT_EQ(v.m_backgroundColor, 0xFFFFFFu);
  EXPECT_EQ(v.m_noteColor, 0x010203u);
  EXPECT_EQ(v.m_bodyColor, 0x040506u);
  EXPECT_EQ(v.m_headColor, 0x070809u);
  EXPECT_EQ(v.m_nPaperHeight, 1056);
  EXPECT_EQ(v.m_nPaperWidth, 816);
  EXPECT_EQ(v.m_nOffsetX, 5);
  EXPECT_EQ(v.m_nOffsetY, 6);
  EXPECT_EQ(v.m_nSpare, 2);
  EXPECT_EQ(v.m_nLayoutPosition, 77);
  EXPECT_EQ(v.m_nLayoutPage, 1);
  EXPECT_EQ(v.m_strAppendix, CString("Notes"));
  // Fonts are not in the file.
  EXPECT_EQ(CString(headFontOf(v).lfFaceName), CString("Courier New"));
}

TEST(OlderReportFile, RoundTripThroughAnOwnerOnlyFile) {
  testsupport::TempDir dir;
  const CString path = dir.file("report.MRT");
  // The target already exists with wider permissions and other content, so the 0600 checked below
  // cannot come just from creating a new file.
  testsupport::writeFileBytes(path.toUtf8(), {1, 2, 3});
  ::chmod(path.toUtf8().c_str(), 0644);
  OlderDlg d;
  fillGolden(d);
  // Adds text outside ASCII, which has to survive the trip as well.
  d.m_sectionList.append(CString(u"结论"), CString(u"正常"), 1, true);
  ASSERT_EQ(d.saveReportFile(path), 1);
  struct stat st {};
  ASSERT_EQ(::stat(path.toUtf8().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  OlderDlg back;
  ASSERT_EQ(back.loadReportFile(path), 1);
  // Comparing the archives of both windows covers each stored field at once.
  EXPECT_EQ(oldertest::reportBytes(back), oldertest::reportBytes(d));
  EXPECT_EQ(back.m_sectionList.m_names.back(), CString(u"结论"));

  MessageBoxRecorder boxes;
  EXPECT_EQ(d.saveReportFile(dir.file("missing/folder/x.MRT")), 0);
  EXPECT_EQ(back.loadReportFile(dir.file("none.MRT")), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("File could not be opened"), CString("File could not be opened")}));
}

// A cut in the viewer record, the last part of the file, comes after the lists have been read.
// Leaving the window unchanged even then requires that nothing is taken over before the whole file
// was read.
TEST(OlderReportFile, CutAtEveryByteLeavesTheOpenReportAsItWas) {
  const std::vector<BYTE> good = goldenBytes().b;
  OlderDlg reference;
  fillOpen(reference);
  const std::vector<BYTE> before = oldertest::reportBytes(reference);
  MessageBoxRecorder boxes;
  for (size_t cut = 0; cut < good.size(); ++cut) {
    OlderDlg open;
    fillOpen(open);
    // Cuts may end in a refusal or in an archive exception, so the test asks only that the load
    // did not succeed.
    ASSERT_NE(loadInto(open, std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(cut))), 1) << cut;
    // The stored bytes serve as a fingerprint of the window: whatever is saved must be the same as
    // before the load.
    ASSERT_EQ(oldertest::reportBytes(open), before) << cut;
  }
}

// Slots 3 to 300 all empty: a list longer than 256 loads when no image lies past slot 256.
TEST(OlderReportFile, EmptySlotsPastTheLastImageSlotLoad) {
  MessageBoxRecorder boxes;
  OlderDlg open;
  fillOpen(open);
  Golden g;
  g.imageCount = 300;
  // Together with the two slots written by goldenBytes() this makes the 300 that imageCount names,
  // so the section list starts where the reader expects it.
  g.moreSlots.assign(298, 0);
  ASSERT_EQ(loadInto(open, goldenBytes(g).b), 1);
  EXPECT_EQ(open.m_imageList.m_images.size(), 300u);
  EXPECT_NE(open.m_imageList.m_images[0], nullptr);
  EXPECT_TRUE(boxes.texts().empty());
}

// Each case damages one field. The viewer cases come at the end of the file, after sound lists,
// and so show that those lists were not taken over either.
TEST(OlderReportFile, RefusedVersionsAndCountsChangeNothing) {
  struct Case {
    const char* what;
    Golden g;
    const char* message;
  } cases[] = {
      {"report version", {.reportVersion = 20040101}, kWrongFormat},
      {"image list version", {.imageVersion = 20040101}, kWrongFormat},
      {"section list version", {.sectionVersion = 20030110}, kWrongFormat},
      {"information list version", {.infoVersion = 0}, kWrongFormat},
      {"newer viewer version", {.viewerVersion = 20040110}, kWrongFormat},
      {"an image in slot 257", {.imageCount = 257, .moreSlots = pastLastSlot()}, "Too many images!"},
      {"negative image count", {.imageCount = -1}, kWrongFormat},
      {"section count beyond the file", {.sectionCount = 0x7FFFFFFF}, kWrongFormat},
      {"path count beyond the file", {.pathCount = 0xFFFE}, kWrongFormat},
      {"paper of no height", {.paperHeight = 0}, kWrongFormat},
      {"paper too large to show", {.paperHeight = 100000}, kWrongFormat},
  };
  OlderDlg reference;
  fillOpen(reference);
  const std::vector<BYTE> before = oldertest::reportBytes(reference);
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    OlderDlg open;
    fillOpen(open);
    // Watches the largest single allocation: a count such as 0x7FFFFFFF must be refused before
    // memory is set aside for that many items.
    testsupport::LargestAllocation largest;
    // Exactly 0, not -1: these files have to be recognised as bad and reported, not run into the
    // archive's end.
    EXPECT_EQ(loadInto(open, goldenBytes(c.g).b), 0) << c.what;
    EXPECT_LT(largest.bytes(), 1u << 20) << c.what;
    // One message for each refusal, so a nested reader and its caller must not both report it.
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)}) << c.what;
    EXPECT_EQ(oldertest::reportBytes(open), before) << c.what;
  }
}

TEST(OlderReportFile, DamagedFilesAreReadWholeOrNotAtAll) {
  const testsupport::SystematicMutants mutants(goldenBytes().b);
  OlderDlg reference;
  fillOpen(reference);
  const std::vector<BYTE> before = oldertest::reportBytes(reference);
  MessageBoxRecorder boxes;
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant m = mutants[i];
    OlderDlg open;
    fillOpen(open);
    testsupport::LargestAllocation largest;
    const int result = loadInto(open, m.bytes);
    ASSERT_LT(largest.bytes(), 1u << 20) << m.what;
    // Some changes still leave a readable file, such as another letter in a title, so a result of
    // 1 is accepted. The comparison applies to the loads that failed.
    if (result != 1) ASSERT_EQ(oldertest::reportBytes(open), before) << m.what;
  }
}

TEST(OlderReportFile, OlderViewerRecordKeepsWhatItDoesNotHold) {
  MessageBoxRecorder boxes;
  OlderDlg d;
  fillOpen(d);
  // These values differ from the golden file's, so each check below can tell a kept value from a
  // loaded one. The paper height is not set and must stay at the viewer's 2794.
  d.m_viewer.m_bodyColor = 0x112233;
  d.m_viewer.m_headColor = 0x445566;
  d.m_viewer.m_nPaperWidth = 700;
  d.m_viewer.m_nOffsetY = 9;
  d.m_viewer.m_strAppendix = "Kept";
  ASSERT_EQ(loadInto(d, goldenBytes({.viewerVersion = 20030109}).b), 1);
  // Top margin and note colour are part of the older record and do change, which shows that the
  // load took effect.
  EXPECT_EQ(d.m_viewer.m_nTopMargin, 42);
  EXPECT_EQ(d.m_viewer.m_noteColor, 0x010203u);
  EXPECT_EQ(d.m_viewer.m_bodyColor, 0x112233u);
  EXPECT_EQ(d.m_viewer.m_headColor, 0x445566u);
  EXPECT_EQ(d.m_viewer.m_nPaperWidth, 700);
  EXPECT_EQ(d.m_viewer.m_nPaperHeight, 2794);
  EXPECT_EQ(d.m_viewer.m_nOffsetY, 9);
  EXPECT_EQ(d.m_viewer.m_strAppendix, CString("Kept"));
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(OlderReportFile, FacadeArchiveNestsTheWindowArchive) {
  MessageBoxRecorder boxes;
  older_report::CMedicalReportFaceqv none;
  // A facade without a window stores its version and a 0 in place of the window archive.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return none.serialize(ar); }), Bytes().i32(20030320).i32(0).b);

  older_report::CMedicalReportFaceqv face;
  face._initSetupDlg();
  ASSERT_NE(face.setupDlg(), nullptr);
  fillGolden(*face.setupDlg());
  int stored = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }, &stored);
  EXPECT_EQ(stored, 1);
  // The 1 announces the window archive, which follows with a version of its own.
  EXPECT_EQ(bytes, Bytes().i32(20030320).i32(1).append(goldenBytes()).b);

  // Read into a facade without a window: the window is made first.
  older_report::CMedicalReportFaceqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  ASSERT_NE(back.setupDlg(), nullptr);
  EXPECT_EQ(oldertest::reportBytes(*back.setupDlg()), goldenBytes().b);
  // No window stored: none is made.
  older_report::CMedicalReportFaceqv empty;
  EXPECT_EQ(testsupport::loadWith(Bytes().i32(20030320).i32(0).b, [&](CArchive& ar) { return empty.serialize(ar); }), 1);
  EXPECT_EQ(empty.setupDlg(), nullptr);
  // Checked before the refusal below, as the recorder goes on collecting and the later comparison
  // expects a single message.
  EXPECT_TRUE(boxes.texts().empty());
  // Another version is refused and reads nothing more.
  ULONGLONG left = 0;
  EXPECT_EQ(testsupport::loadWith(Bytes().i32(20040101).i32(1).b, [&](CArchive& ar) { return back.serialize(ar); }, &left), 0);
  // The input is 8 bytes long: 4 were read for the version, and the 4 of the window flag remain.
  EXPECT_EQ(left, 4u);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(kWrongFormat)});
  // The facade that refused the archive already had a loaded window, which must still hold the
  // golden content.
  EXPECT_EQ(oldertest::reportBytes(*back.setupDlg()), goldenBytes().b);
}

// Both builds use the same file extension, so either may be handed the other's file. Each must
// refuse it with its own message and keep the report that is open.
TEST(OlderReportFile, EachBuildRefusesTheOtherBuildsFile) {
  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  CDlgMedicalReportSetup newer;
  newer.m_infoList.addItem("Newer", "n", 1, true, 1);
  ASSERT_EQ(newer.saveReportFile(dir.file("newer.MRT")), 1);
  OlderDlg older;
  fillGolden(older);
  ASSERT_EQ(older.saveReportFile(dir.file("older.MRT")), 1);
  const std::vector<BYTE> olderBefore = oldertest::reportBytes(older);

  EXPECT_EQ(older.loadReportFile(dir.file("newer.MRT")), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(kWrongFormat)});
  EXPECT_EQ(oldertest::reportBytes(older), olderBefore);

  // Empties the recorder, so that the next comparison sees only the newer build's message.
  boxes.clear();
  EXPECT_EQ(newer.loadReportFile(dir.file("older.MRT")), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("ANARENDDATA file format error!")});
  EXPECT_EQ(newer.m_infoList.m_names, std::vector<CString>{CString("Newer")});
}
