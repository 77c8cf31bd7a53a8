/*
 * Pins down the stored form of a report and how loading treats good, old and damaged data. The
 * helpers build the expected archive by hand from its parts (fonts, item lists, template, viewer),
 * and fillReport makes the window state that must store to those same bytes, so the two have to
 * change together. The tests compare them directly, load them back, wrap them in the facade's
 * archive and write them to disk. The rest cut or alter the bytes and check that a refused load
 * leaves the open report alone and that an accepted one can still be drawn.
 */
#include "records/medimage_report/DlgMedicalReportSetup.h"

#include "ReportTestSupport.h"
#include "records/medimage_report/MedicalReportFace.h"
#include "afxui/DC.h"
#include "records/medimage_report/ReportCanvas.h"
#include "records/medimage_report/ReportTemplate.h"

#include <testsupport/ArchiveBytes.h>
#include <testsupport/Mutate.h>
#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using testsupport::Bytes;
using testsupport::MessageBoxRecorder;

namespace {

// A stored font has the layout of a LOGFONT with a wide face name: five 32-bit values, eight
// single bytes and 32 UTF-16 units, 20 + 8 + 64 = 92 bytes.
Bytes font(int32_t height, int32_t weight, const char16_t* face) {
  Bytes b;
  // The viewer's fonts are point fonts: the default character set (1), everything else 0.
  b.i32(height).i32(0).i32(0).i32(0).i32(weight);
  b.u8(0).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0);
  bool ended = false;
  for (int i = 0; i < 32; ++i) {
    // Once the end is seen, face is not read again, so a short name such as "Arial" is padded with
    // zeros without reading past its terminator.
    ended = ended || face[i] == u'\0';
    b.u16(ended ? u'\0' : face[i]);
  }
  return b;
}

// The template's form of an item list: version, count, then the items. The text is written before
// the name, the reverse of addItem's order, and the tuples follow the stored order.
Bytes itemList(std::initializer_list<std::tuple<uint8_t, int32_t, uint32_t, const char16_t*, const char16_t*>> items) {
  Bytes b;
  b.i32(20040114).i32(static_cast<int32_t>(items.size()));
  for (const auto& [show, kind, id, text, name] : items) b.u8(show).i32(kind).u32(id).str(text).str(name);
  return b;
}

// Takes and returns the buffer by value, so the caller has to assign the result back.
Bytes f32(Bytes b, float f) { return b.raw(&f, 4); }

// The report whose archive the fixtures below spell out byte by byte.
void fillReport(CDlgMedicalReportSetup& d) {
  d.m_nMode = 2;
  d.m_strFootnote = "MR";
  d.m_strTitle = "脑磁图报告";
  d.m_infoList.addItem("Name", "Li", 1, true, 1);
  d.m_sectionList.addItem("Findings", "None", 1, false, 86);
  d.m_signatureList.addItem("Reporter", "Wu", 1, true, 101);
  // The second number is the column count. The archive stores the colour first and then 5, 4, 3,
  // so four different values reveal a swapped field.
  d.m_imageList.m_layouts[1] = IMAGE_PAGE_LAYOUT{4, 5, 3, RGB(1, 2, 3)};
  d.m_viewer.m_strAppendix = "A";
}

// The facade's window starts from the English template; the fixtures spell out a report made
// from the document's own defaults, which this brings back.
void startFromTheDocumentsDefaults(CDlgMedicalReportSetup& d) {
  const CDlgMedicalReportSetup fresh;
  // The lists must be empty before fillReport adds its items, or the archive would hold more than
  // the one item per list that the fixtures spell out.
  d.m_infoList.clear();
  d.m_sectionList.clear();
  d.m_signatureList.clear();
  CStatMedicalReportViewer& v = d.m_viewer;
  const CStatMedicalReportViewer& w = fresh.m_viewer;
  v.setFont(v.m_titleFont, w.logFontOf(w.m_titleFont));
  v.setFont(v.m_labelFont, w.logFontOf(w.m_labelFont));
  v.setFont(v.m_valueFont, w.logFontOf(w.m_valueFont));
  v.setFont(v.m_noteFont, w.logFontOf(w.m_noteFont));
}

// The template as it is stored inside a report. It repeats the report's texts, colours, page
// settings and fonts, and it alone carries the signature items and the item identifiers.
Bytes templateBytes() {
  Bytes b;
  b.i32(20040110).i32(0).i32(0).str("MR").str("MUser").str(u"脑磁图报告");
  b.u32(0xFFFFFF).u32(0x010101).u32(0x010101).u32(0x010101).u32(0x010101);
  // Margins and paper from 48/57 and 1056/816 pixels at 96 per inch.
  for (float f : {0.5f, 57 / 96.0f, 57 / 96.0f, 0.5f, 11.0f, 8.5f}) b = f32(b, f);
  // All 256 layouts are written whether used or not, 16 bytes each, 4096 in total. Only entry 1
  // differs from the default, because fillReport changed it.
  for (int k = 0; k < 256; ++k) {
    if (k == 1)
      b.u32(RGB(1, 2, 3)).i32(5).i32(4).i32(3);
    else
      b.u32(0).i32(2).i32(3).i32(2);
  }
  b.append(itemList({{1, 1, 1, u"Li", u"Name"}}));
  b.append(itemList({{0, 1, 86, u"None", u"Findings"}}));
  b.append(itemList({{1, 1, 101, u"Wu", u"Reporter"}}));
  // Negative heights are character heights in pixels: 10 points at 96 per inch is 10 * 96 / 72 =
  // 13.3, stored as -13.
  b.append(font(-13, 400, u"Arial")).append(font(-16, 400, u"Arial")).append(font(-12, 400, u"Arial"));
  b.append(font(-21, 400, u"Arial"));
  return b;
}

// The viewer's part in its current version. Margins and paper are whole pixels here, while the
// template holds the same sizes in inches: 48 here is 0.5 there, and 1056 is 11.
Bytes viewerBytes() {
  Bytes b;
  b.i32(20040110).i32(48).i32(48).i32(57).i32(57).u32(0xFFFFFF).u32(0x010101).u32(0x010101).u32(0x010101);
  b.u32(0x010101).i32(1056).i32(816).i32(0).i32(0).i32(2).i32(60).i32(1).str("A").i32(3).i32(2).i32(10).i32(10);
  b.append(font(-13, 400, u"Arial")).append(font(-16, 400, u"Arial")).append(font(-12, 400, u"Arial"));
  b.append(font(-21, 400, u"Arial"));
  return b;
}

// The whole report in stored order: tag, version, mode, footnote and title, then the template, the
// images, the two text lists and the viewer.
Bytes reportBytes() {
  Bytes b;
  b.str("MEDIMAGEREPORT").i32(20040101).i32(2).str("MR").str(u"脑磁图报告");
  b.append(templateBytes());
  b.i32(20040101).i32(-1).i32(0).i32(0).i32(0).i32(0);  // no images
  // The sections come before the information items. These lists carry no identifiers, and the
  // signature list is not among them.
  b.i32(20030109).i32(0).i32(1).i32(1).u8(0).str("None").str("Findings");
  b.i32(20030109).i32(0).i32(1).i32(1).u8(1).str("Li").str("Name");
  b.append(viewerBytes());
  return b;
}

}  // namespace

TEST(MedicalReportFile, ReportArchiveMatchesTheHandBuiltBytes) {
  CDlgMedicalReportSetup d;
  fillReport(d);
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { return d.serializeReport(ar); });
  const Bytes golden = reportBytes();
  // The sizes must agree first, since the loop indexes both buffers; it then names the first byte
  // that differs.
  ASSERT_EQ(stored.size(), golden.b.size());
  for (size_t i = 0; i < stored.size(); ++i) ASSERT_EQ(stored[i], golden.b[i]) << "byte " << i;
}

TEST(MedicalReportFile, LoadingGivesBackTheReportAndAddsItsTemplate) {
  testsupport::TempDir dir;
  CDlgMedicalReportSetup d;
  fillReport(d);
  // A hidden item of another kind, so that flags and kinds are compared on more than default
  // values.
  d.m_infoList.addItem("Hidden", "h", 3, false, 2);
  d.m_imageList.addImage(reporttest::pictureView(dir.path(), "a.bmp", 12, 9));
  d.m_viewer.m_nGapX = 14;
  d.m_viewer.m_labelColor = RGB(9, 8, 7);
  d.m_pageState.m_nCurPage = 2;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return d.serializeReport(ar); });

  CDlgMedicalReportSetup back;
  // Identifiers set beforehand show that loading leaves them alone: the second item was stored
  // from one with identifier 2, yet 7 must remain.
  back.m_infoList.m_ids = {1, 7};
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serializeReport(ar); }), 1);
  EXPECT_EQ(back.m_nMode, 2);
  EXPECT_EQ(back.m_strTitle, CString("脑磁图报告"));
  EXPECT_EQ(back.m_strFootnote, CString("MR"));
  EXPECT_EQ(back.m_infoList.m_names, d.m_infoList.m_names);
  EXPECT_EQ(back.m_infoList.m_texts, d.m_infoList.m_texts);
  EXPECT_EQ(back.m_infoList.m_kinds, d.m_infoList.m_kinds);
  EXPECT_EQ(back.m_infoList.m_shows, d.m_infoList.m_shows);
  EXPECT_EQ(back.m_infoList.m_ids, (std::vector<UINT32>{1, 7}));  // the identifiers in memory stay
  EXPECT_EQ(back.m_sectionList.m_texts, d.m_sectionList.m_texts);
  EXPECT_TRUE(back.m_signatureList.m_names.empty());  // only in the template
  // After the three built-in templates.
  ASSERT_EQ(back.m_templates.size(), 4u);
  EXPECT_EQ(back.m_templates[3]->m_strName, CString("MUser"));
  EXPECT_EQ(back.m_templates[3]->m_signatureItems.m_names, std::vector<CString>{CString("Reporter")});
  EXPECT_EQ(back.m_templates[3]->m_layouts[1].nColumns, 5);
  // The template that came with the report is appended and becomes the current one.
  EXPECT_EQ(back.m_nCurrentTemplate, 3);
  ASSERT_EQ(back.m_imageList.m_nCount, 1);
  EXPECT_EQ(back.m_imageList.m_images[0]->getWidth(), 12);
  EXPECT_EQ(back.m_viewer.m_nGapX, 14);
  EXPECT_EQ(back.m_viewer.m_labelColor, RGB(9, 8, 7));
  EXPECT_EQ(back.m_viewer.m_nPaperWidth, 816);
  // The page number travels with the viewer's part, through its pointer to the page state.
  EXPECT_EQ(back.m_pageState.m_nCurPage, 2u);
  // A second load adds a second template.
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serializeReport(ar); }), 1);
  EXPECT_EQ(back.m_templates.size(), 5u);
  EXPECT_EQ(back.m_templates[4]->m_nBoxIndex, 4);
}

TEST(MedicalReportFile, RefusedOrDamagedReportsLeaveTheOpenReportAsItWas) {
  const Bytes good = reportBytes();
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"other tag", Bytes().str("ANARENDDATA").i32(20040101), "ANARENDDATA file format error!"},
      {"older build", Bytes().i32(20030109).append(std::vector<BYTE>(64, 0)), "ANARENDDATA file format error!"},
      {"other version", Bytes().str("MEDIMAGEREPORT").i32(20040102), "Wrong file format or version "},
  };
  for (Case& c : cases) {
    MessageBoxRecorder boxes;
    CDlgMedicalReportSetup d;
    d.m_infoList.addItem("Kept", "k", 1, true, 1);
    // Starts at a value that is neither result, so a load that throws also counts as not accepted.
    int result = -1;
    try {
      result = testsupport::loadWith(c.bytes.b, [&](CArchive& ar) { return d.serializeReport(ar); });
    } catch (const CArchiveException&) {
    }
    EXPECT_NE(result, 1) << c.what;
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)}) << c.what;
    EXPECT_EQ(d.m_infoList.m_names, std::vector<CString>{CString("Kept")}) << c.what;
  }
  // The tag in any letter case.
  Bytes lower = Bytes().str("medimagereport");
  // Storing the tag alone gives the length of its stored form, prefix included. Everything after
  // it is taken from the good report, so only the letter case differs.
  lower.append(std::vector<BYTE>(good.b.begin() + static_cast<long>(Bytes().str("MEDIMAGEREPORT").b.size()), good.b.end()));
  CDlgMedicalReportSetup d;
  EXPECT_EQ(testsupport::loadWith(lower.b, [&](CArchive& ar) { return d.serializeReport(ar); }), 1);
  EXPECT_EQ(d.m_infoList.m_names, std::vector<CString>{CString("Name")});

  // A cut at every byte reads nothing into the open report.
  MessageBoxRecorder boxes;
  // The full length is left out, because that load would succeed. Even with just the last byte
  // missing nothing may change, so the loader must not alter the open report before it has read
  // everything.
  for (size_t cut = 0; cut < good.b.size(); ++cut) {
    CDlgMedicalReportSetup open;
    open.m_infoList.addItem("Kept", "k", 1, true, 1);
    open.m_strTitle = "Open";
    // Stays 0 when the load throws, so an exception and a plain refusal pass the same check.
    int result = 0;
    try {
      result = testsupport::loadWith(good.cut(cut).b, [&](CArchive& ar) { return open.serializeReport(ar); });
    } catch (const CArchiveException&) {
    }
    ASSERT_EQ(result, 0) << cut;
    ASSERT_EQ(open.m_strTitle, CString("Open")) << cut;
    ASSERT_EQ(open.m_infoList.m_nCount, 1) << cut;
    ASSERT_EQ(open.m_templates.size(), 3u) << cut;  // the built-in ones only
  }
}

TEST(MedicalReportFile, ViewerReadsItsOlderVersions) {
  CStatMedicalReportViewer v;
  CPrintInfo state;
  // The viewer does not own its page state; the stored page number is read into this one.
  v.m_pPageState = &state;
  // The oldest form has two colours and no paper size. Neighbouring fields get different numbers,
  // so reading them in the wrong order would show.
  const Bytes v1 = Bytes().i32(20030109).i32(70).i32(71).i32(72).i32(73).u32(0xABCDEF).u32(0x123456).i32(5).i32(99).i32(3);
  ASSERT_EQ(testsupport::loadWith(v1.b, [&](CArchive& ar) { return v.serialize(ar); }), 1);
  EXPECT_EQ(v.m_nBottomMargin, 70);
  EXPECT_EQ(v.m_nLeftMargin, 73);
  EXPECT_EQ(v.m_backgroundColor, 0xABCDEFu);
  EXPECT_EQ(v.m_footnoteColor, 0x123456u);
  EXPECT_EQ(v.m_nReserved, 5);
  EXPECT_EQ(state.m_nCurPage, 3u);
  // Loaded over the same viewer. This version adds the value and label colours, the paper size,
  // the scroll position and the appendix.
  const Bytes v2 = Bytes()
                       .i32(20030320).i32(1).i32(2).i32(3).i32(4).u32(5).u32(6).u32(7).u32(8)
                       .i32(900).i32(800).i32(11).i32(12).i32(2).i32(13).i32(1).str("Appendix 2");
  ASSERT_EQ(testsupport::loadWith(v2.b, [&](CArchive& ar) { return v.serialize(ar); }), 1);
  EXPECT_EQ(v.m_valueColor, 7u);
  EXPECT_EQ(v.m_labelColor, 8u);
  EXPECT_EQ(v.m_nPaperHeight, 900);
  EXPECT_EQ(v.m_nPaperWidth, 800);
  EXPECT_EQ(v.m_nScrollY, 12);
  EXPECT_EQ(v.m_strAppendix, CString("Appendix 2"));
  MessageBoxRecorder boxes;
  // One above the current version. The archive holds nothing else, so the refusal has to come from
  // the version alone.
  EXPECT_EQ(testsupport::loadWith(Bytes().i32(20040111).b, [&](CArchive& ar) { return v.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong file format or version "));
}

TEST(MedicalReportFile, FacadeArchiveWrapsTheReport) {
  CMedicalReportFaceqv empty;
  const std::vector<BYTE> none = testsupport::storeWith([&](CArchive& ar) { return empty.serialize(ar); });
  // Without a window the facade stores only its version and a 0 flag. Loading that succeeds and
  // makes no window.
  EXPECT_EQ(none, Bytes().i32(20030320).i32(0).b);
  CMedicalReportFaceqv loaded;
  EXPECT_EQ(testsupport::loadWith(none, [&](CArchive& ar) { return loaded.serialize(ar); }), 1);
  EXPECT_EQ(loaded.setupDlg(), nullptr);

  CMedicalReportFaceqv face;
  face._initSetupDlg();
  // Has to run before fillReport, because it clears the lists that fillReport adds to.
  startFromTheDocumentsDefaults(*face.setupDlg());
  fillReport(*face.setupDlg());
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); });
  EXPECT_EQ(bytes, Bytes().i32(20030320).i32(1).append(reportBytes()).b);
  // This facade has no window yet, so the flag of 1 makes the load create one.
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return loaded.serialize(ar); }), 1);
  ASSERT_NE(loaded.setupDlg(), nullptr);
  EXPECT_EQ(loaded.setupDlg()->m_strTitle, CString("脑磁图报告"));
  MessageBoxRecorder boxes;
  CMedicalReportFaceqv wrong;
  EXPECT_EQ(testsupport::loadWith(Bytes().i32(20030321).i32(1).b, [&](CArchive& ar) { return wrong.serialize(ar); }), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong file format or version ")});
  // The version is refused before a window is made, although the flag after it announces a report.
  EXPECT_EQ(wrong.setupDlg(), nullptr);
}

TEST(MedicalReportFile, SavedFilesAreOwnerOnlyAndReplacedWhole) {
  testsupport::TempDir dir;
  CDlgMedicalReportSetup d;
  fillReport(d);
  const CString path = dir.file("report.MRT");
  ASSERT_EQ(d.saveReportFile(path), 1);
  struct stat st {};
  ASSERT_EQ(::stat(path.toUtf8().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(testsupport::readFileBytes(path.toUtf8()), reportBytes().b);
  // An existing file of wider permissions is replaced and made owner-only.
  ::chmod(path.toUtf8().c_str(), 0644);
  // A different title lets the load below tell the second save from the first.
  d.m_strTitle = "Second";
  ASSERT_EQ(d.saveReportFile(path), 1);
  ASSERT_EQ(::stat(path.toUtf8().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);  // no temporary file left beside it

  CDlgMedicalReportSetup back;
  ASSERT_EQ(back.loadReportFile(path), 1);
  EXPECT_EQ(back.m_strTitle, CString("Second"));
  // A damaged file says so and changes nothing.
  std::vector<unsigned char> cut = testsupport::readFileBytes(path.toUtf8());
  cut.resize(cut.size() / 2);
  testsupport::writeFileBytes(dir.path() + "/cut.MRT", cut);
  MessageBoxRecorder boxes;
  EXPECT_EQ(back.loadReportFile(dir.file("cut.MRT")), 0);
  EXPECT_EQ(boxes.count(), 1u);
  // Three built-in templates and the one from the good load; the damaged file must not add a
  // fifth.
  EXPECT_EQ(back.m_templates.size(), 4u);
  EXPECT_EQ(d.saveReportFile(dir.file("missing/folder/x.MRT")), 0);
  // A file that cannot be read says so in the window's own words.
  boxes.clear();
  EXPECT_EQ(back.loadReportFile(dir.file("none.MRT")), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("File could not be opened")});
}

TEST(MedicalReportFile, DamagedFieldsAreRefusedOrLaidOutSafely) {
  // Every count, size, flag and value of the report set to boundary values at every offset:
  // each load either fails cleanly or gives a report whose pages can be laid out.
  MessageBoxRecorder boxes;
  const testsupport::SystematicMutants mutants(reportBytes().b);
  // Drawing needs a bitmap selected into the memory context. A small one is enough, since only the
  // layout and drawing code is exercised, not the picture.
  CBitmap small;
  ASSERT_TRUE(small.CreateBitmap(64, 64, 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // Kept so that the context gets its original bitmap back before the small one is destroyed.
  CBitmap* old = dc.SelectObject(&small);
  int loaded = 0;
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant m = mutants[i];
    CDlgMedicalReportSetup d;
    int result = 0;
    {
      // Watches the load only; its scope ends before the pages are laid out. The limit is 1 MiB,
      // so a count must not be turned into memory before it has been checked against the data.
      testsupport::LargestAllocation largest;
      try {
        result = testsupport::loadWith(m.bytes, [&](CArchive& ar) { return d.serializeReport(ar); });
      } catch (const CArchiveException&) {
      }
      // Nothing near what a damaged count could ask for: the record is a few kilobytes.
      ASSERT_LT(largest.bytes(), 1u << 20) << m.what;
    }
    // A refused or thrown load is an accepted outcome for an altered record, and there is nothing
    // to draw.
    if (!result) continue;
    ++loaded;
    const int pages = d.m_viewer.pageCount();
    // At least one text page and one page after it, even though this report has no images. Pages 1
    // and 2 below therefore exist for every report that loads.
    ASSERT_GE(pages, 2) << m.what;
    CPrintInfo info;
    // The paper size comes from the loaded record, so altered sizes reach the drawing code as
    // well.
    info.m_rectDraw = CRect(0, 0, d.m_viewer.m_nPaperWidth, d.m_viewer.m_nPaperHeight);
    for (UINT p : {1u, 2u}) {
      info.m_nCurPage = p;
      d.m_viewer.drawPage(&dc, &info);
    }
  }
  dc.SelectObject(old);
  // Guards the test itself: if every altered record were refused, the layout checks would never
  // have run.
  EXPECT_GT(loaded, 0);
}
