/*
 * Prints reports to PDF through the report facade and checks the files with command-line tools:
 * pdfinfo for pages and paper, pdftotext for wording and order, pdftoppm for pictures held against
 * the on-screen preview. A test fills a facade, prints into its own temporary folder, runs a tool
 * whose output lands in that folder too, and reads it back. Cases that call these tools skip
 * themselves where they are not installed. The hit rectangles compared with the printed cells are
 * recorded by drawing, so a page has to be previewed before its rectangles are read.
 */
#include "records/medimage_report/MedicalReportFace.h"

#include "ReportTestSupport.h"
#include "afxui/DC.h"
#include "afx/ProfileSettings.h"
#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"
#include "records/medimage_report/DlgMedicalReportSetup.h"
#include "records/medimage_report/ReportBuiltins.h"
#include "records/patient_record/PatientRecordFace.h"

#include <testsupport/PrintSupport.h>
#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The three lookups are joined by &&, so one missing tool is enough to give a nonzero status and
// false.
bool havePoppler() {
  return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1 && "
                     "command -v pdftoppm >/dev/null 2>&1") == 0;
}

// A macro rather than a function because GTEST_SKIP returns from the function it stands in: inside
// a helper it would end the helper and the test would run on.
#define REQUIRE_POPPLER() \
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) are not installed"

// Runs a shell command with its standard output sent to outFile and returns what that file then
// holds. A failing command is reported by EXPECT, which does not stop the test, so the caller
// still gets whatever text was written. Both the output file and the callers' paths are wrapped in
// single quotes for the shell, so a path must not contain one.
std::string run(const std::string& command, const std::string& outFile) {
  const int rc = std::system((command + " > '" + outFile + "' 2>/dev/null").c_str());
  EXPECT_EQ(rc, 0) << command;
  std::ifstream in(outFile);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A report with Chinese and Latin items, hidden ones, sections, a signature and seven images.
struct Report {
  CMedicalReportFaceqv face;
  testsupport::TempDir dir;
  CDlgMedicalReportSetup* doc = nullptr;
  Report() {
    // The dialog has to be set up first: doc is taken from the face and the lines below write
    // straight into its lists.
    face._initSetupDlg();
    doc = face.setupDlg();
    // Only the items below, not the English template's.
    face.removeClinicalItems();
    face.removeConclusionItems();
    doc->m_signatureList.clear();
    face.setReportHeadnote("Medical Report");
    face.setReportFootnote("MEG Center");
    CListBoxTextqv& info = doc->m_infoList;
    info.addItem("姓名", "张伟", 1, true, 1);
    info.addItem("Sex", "Male", 1, true, 2);
    info.addItem("Age", "45 Y", 1, true, 3);
    // The fourth argument is the show flag. This item and the "Internal" section are false, and
    // both values start with HIDDEN so that one search over the printed text finds either.
    info.addItem("Secret", "HIDDENVALUE", 1, false, 4);
    info.addItem("HID", "12345", 1, true, 5);
    face.addInfoItem("Test Findings", "Interictal spikes over the left temporal lobe, most frequent during sleep, "
                     "with a dipole cluster in the anterior temporal region.", 1, true, 86);
    face.addInfoItem("Internal", "HIDDENSECTION", 1, false, 90);
    face.addInfoItem("结论", "左侧颞叶癫痫", 1, true, 109);
    doc->m_signatureList.addItem("Reporter", "Dr. Li", 1, true, 101);
    const unsigned colours[] = {0xc03030, 0x30c030, 0x3030c0, 0xc0c030, 0x30c0c0, 0xc030c0, 0x808080};
    // Seven pictures spill over by one: page 2 holds six cells and the seventh makes page 3. The
    // widths run from 64 to 160 in steps of 16 at a fixed height of 48, so the proportions differ
    // from cell to cell.
    for (int i = 0; i < 7; ++i) face.addImageqvx(reporttest::pictureView(dir.path(), "p.bmp", 64 + 16 * i, 48, colours[i]));
  }
  // Draws one page as the setup window would show it and returns it as an image. It moves the
  // document's current page and leaves the viewer's hit rectangles describing that page, which the
  // cell comparison relies on.
  QImage preview(int page) {
    doc->m_pageState.m_nCurPage = static_cast<UINT>(page);
    CBitmap bitmap;
    EXPECT_TRUE(doc->m_viewer.renderPreview(bitmap));
    BITMAP info;
    bitmap.GetBitmap(&info);
    // Four bytes per pixel, which matches both the row length and the format given to QImage
    // below.
    std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight) * 4);
    bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    // Sets the fourth byte of each pixel to 0xFF, the value Format_RGB32 expects there.
    for (size_t i = 3; i < bits.size(); i += 4) bits[i] = 0xFF;
    // QImage only wraps the buffer it is given, so copy() is needed: bits is gone when this
    // function returns.
    return QImage(bits.data(), info.bmWidth, info.bmHeight, info.bmWidth * 4, QImage::Format_RGB32).copy();
  }
};

// Compares channel by channel with the bound included: at tolerance 60, reds of 100 and 160 still
// match, 100 and 161 do not.
bool near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The share of pixels of `a` that no pixel of `b` within one pixel matches.
double differingShare(const QImage& a, const QImage& b) {
  // The measure is one-sided: something drawn only in b goes unnoticed as long as each pixel of a
  // finds a partner. Callers therefore ask in both directions.
  long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy)
        for (int dx = -1; dx <= 1 && !matched; ++dx) {
          const int u = x + dx, v = y + dy;
          // Neighbours outside b are skipped, so b may be smaller than a; pixels of a that reach
          // no part of b count as differing.
          if (u >= 0 && v >= 0 && u < b.width() && v < b.height() && near(a.pixel(x, y), b.pixel(u, v), 60)) matched = true;
        }
      if (!matched) ++differing;
    }
  return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

// Rows that are dark across most of the page: the margin lines and the grid's closing line.
std::vector<int> lineRows(const QImage& image) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    int dark = 0;
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    // The dark pixels must exceed eight tenths of the width, so a page 816 wide needs at least
    // 653. The second condition keeps a line two rows thick from counting twice: with rows 10 and
    // 11 dark, only 10 is kept.
    if (dark > image.width() * 8 / 10 && (rows.empty() || rows.back() != y - 1)) rows.push_back(y);
  }
  return rows;
}

}  // namespace

TEST(MedicalReportPrint, PdfHasEveryPageAndEveryShownTextInOrder) {
  REQUIRE_POPPLER();
  Report r;
  const int pages = r.face.getTotalPage();
  // One page of text and two of pictures, six and one.
  EXPECT_EQ(pages, 3);
  const CString pdf = r.dir.file("report.pdf");
  ASSERT_EQ(r.face.printToPdf(pdf, 300), pages);
  const std::string p = pdf.toUtf8();
  const std::string info = run("pdfinfo '" + p + "'", r.dir.path() + "/info.txt");
  EXPECT_NE(info.find("Pages:           " + std::to_string(pages)), std::string::npos) << info;
  // PDF sizes are in points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
  EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;  // Letter at 8.5 x 11 inches
  const std::string text = run("pdftotext -layout -f 1 -l 1 '" + p + "' -", r.dir.path() + "/text.txt");
  // Each search starts where the previous match ended, so the list checks the order as well as the
  // presence of the texts.
  size_t at = 0;
  for (const char* expected : {"Medical Report", "姓名", "张伟", "Sex", "Male", "Age", "45 Y", "HID", "12345",
                               "Test Findings", "Interictal spikes", "anterior temporal", "region.", "结论", "左侧颞叶癫痫",
                               "Reporter", "Dr. Li", "MEG Center"}) {
    const size_t found = text.find(expected, at);
    // Stops the test on a miss, since npos plus a length would be a meaningless place to search
    // from next.
    ASSERT_NE(found, std::string::npos) << expected << " after " << at << " in\n" << text;
    at = found + std::strlen(expected);
  }
  EXPECT_EQ(text.find("HIDDEN"), std::string::npos);
  EXPECT_EQ(text.find("Secret"), std::string::npos);
  EXPECT_EQ(text.find("Internal"), std::string::npos);
}

TEST(MedicalReportPrint, PdfPagesAtScreenResolutionMatchThePreview) {
  REQUIRE_POPPLER();
  Report r;
  const CString pdf = r.dir.file("report.pdf");
  ASSERT_EQ(r.face.printToPdf(pdf, 300), 3);
  // At 96 dots per inch the 8.5 x 11 inch page becomes 816 x 1056 pixels, the size of the preview.
  // pdftoppm writes the pages to files starting with "page"; ppm.txt only takes its standard
  // output.
  run("pdftoppm -r 96 -png '" + pdf.toUtf8() + "' '" + r.dir.path() + "/page'", r.dir.path() + "/ppm.txt");
  for (int page : {1, 2}) {
    SCOPED_TRACE(page);
    // The page number in the file name has a single digit because the report has fewer than ten
    // pages; pdftoppm pads it with zeros for longer ones.
    const QImage printed(QString::fromStdString(r.dir.path() + "/page-" + std::to_string(page) + ".png"));
    ASSERT_FALSE(printed.isNull());
    const QImage shown = r.preview(page);
    // The pixel loops below read both images by the same coordinates, so unequal sizes end the
    // test here.
    ASSERT_EQ(printed.size(), shown.size());
    if (page == 1) {
      const std::vector<int> printedLines = lineRows(printed), shownLines = lineRows(shown);
      ASSERT_EQ(shownLines.size(), 3u);  // the two margin lines and the grid's closing line
      ASSERT_EQ(printedLines.size(), shownLines.size());
      for (size_t i = 0; i < shownLines.size(); ++i) EXPECT_LE(std::abs(printedLines[i] - shownLines[i]), 1) << i;
    }
    // Up to one pixel in a hundred may lack a partner, which leaves room for small differences in
    // how the two renderers smooth text.
    EXPECT_LE(differingShare(printed, shown), 0.01);
    EXPECT_LE(differingShare(shown, printed), 0.01);
    if (page == 2) {
      // Each cell's edges, found along the black band above and below its picture (the pictures
      // are fitted by width), lie within a pixel of the preview's cell.
      ASSERT_EQ(r.doc->m_viewer.m_imageHits.size(), 6u);
      auto dark = [&](int x, int y) { return qGray(printed.pixel(x, y)) < 128; };
      for (const HIT_ENTRY& h : r.doc->m_viewer.m_imageHits) {
        const CRect c = h.rect;
        // The edge is where the page's white gap turns into the cell's black.
        int left = c.left - 2, right = c.right + 1, top = c.top - 2, bottom = c.bottom + 1;
        while (left < c.left + 3 && !(dark(left, c.top + 3) && !dark(left - 1, c.top + 3))) ++left;
        while (right > c.right - 4 && !(dark(right, c.bottom - 4) && !dark(right + 1, c.bottom - 4))) --right;
        while (top < c.top + 3 && !(dark(c.left + 3, top) && !dark(c.left + 3, top - 1))) ++top;
        while (bottom > c.bottom - 4 && !(dark(c.right - 4, bottom) && !dark(c.right - 4, bottom + 1))) --bottom;
        // When no edge is found, the scan stops three pixels inside the cell, at c.left + 3, and
        // this bound of 1 fails.
        EXPECT_LE(std::abs(left - c.left), 1);
        // A rectangle's right side lies one past its last pixel, hence the comparison with c.right
        // - 1; the bottom is treated alike.
        EXPECT_LE(std::abs(right - (c.right - 1)), 1);
        EXPECT_LE(std::abs(top - c.top), 1);
        EXPECT_LE(std::abs(bottom - (c.bottom - 1)), 1);
      }
    }
  }
}

TEST(MedicalReportPrint, ContinuedTextReachesThePdf) {
  REQUIRE_POPPLER();
  Report r;
  for (int i = 0; i < 200; ++i) {
    CString v;
    v.Format("val%03d", i);
    // The ids run from 200 to 399, clear of those the fixture uses, the highest of which is 109.
    r.doc->m_infoList.addItem("Item", v, 1, true, static_cast<UINT32>(200 + i));
  }
  const int pages = r.face.getTotalPage();
  EXPECT_GE(pages, 4);
  const CString pdf = r.dir.file("long.pdf");
  ASSERT_EQ(r.face.printToPdf(pdf, 300), pages);
  const std::string text = run("pdftotext -layout '" + pdf.toUtf8() + "' -", r.dir.path() + "/t.txt");
  // The early, middle and last values, then the section and the signature that follow the long
  // list: none may be lost where the text runs on to another page.
  for (const char* expected : {"val000", "val150", "val199", "左侧颞叶癫痫", "Dr. Li"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_EQ(testsupport::pdfPageCount(pdf.toUtf8()), pages);
}

TEST(MedicalReportPrint, PrintDialogChoosesTheOutput) {
  Report r;
  testsupport::PrintDialogScript script;
  // The script answers print dialogs in the order given, so each answer has to be queued before
  // the call that opens the dialog.
  script.cancel();
  EXPECT_EQ(r.face.printReport(), 0);
  const CString pdf = r.dir.file("chosen.pdf");
  script.printToFile(pdf, 2, 3);
  // Pages 2 to 3 make two pages; a cancelled dialog gives 0.
  EXPECT_EQ(r.face.printReport(), 2);
  EXPECT_EQ(testsupport::pdfPageCount(pdf.toUtf8()), 2);
  ASSERT_EQ(script.requests().size(), 2u);
  EXPECT_EQ(script.requests()[1].maxPage, 3);
}

TEST(MedicalReportPrint, FacadePrintDrawsThePageIntoTheCallersContext) {
  CMedicalReportFaceqv face;
  // Asked before the setup dialog is created, and again at the end: a report without pictures
  // counts two pages in both cases.
  EXPECT_EQ(face.getTotalPage(), 2);
  face._initSetupDlg();
  face.removeConclusionItems();
  face.addInfoItem("Conclusions", "Normal", 1, true, 109);
  CBitmap bitmap;
  // 816 x 1056 is the Letter page at 96 pixels per inch, the same area as m_rectDraw below.
  ASSERT_TRUE(bitmap.CreateBitmap(816, 1056, 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  CPrintInfo info;
  info.m_nCurPage = 1;
  info.m_rectDraw = CRect(0, 0, 816, 1056);
  EXPECT_EQ(face.print(&dc, &info), 1);
  // The bitmap is taken out of the context before both are destroyed.
  dc.SelectObject(old);
  // One hit for the one section added after the others were removed shows that print() went
  // through the viewer's drawing.
  ASSERT_EQ(face.setupDlg()->m_viewer.m_sectionHits.size(), 1u);
  EXPECT_EQ(face.getTotalPage(), 2);
}

TEST(MedicalReportPrint, AReportFilledFromBothRecordsPrintsItsGridInOrder) {
  REQUIRE_POPPLER();
  testsupport::TempDir dir;
  afx::profile::setFile(dir.path() + "/settings.ini");
  CMedicalReportFaceqv face;
  face._initSetupDlg();
  CDavAredar2DFaceqv images;
  images.m_pRecord = new CDavAredar2DRecordqv;
  CDavAredar2DRecordqv& rec = *images.m_pRecord;
  // This name and the age of 44.5 must give way to the patient record's "Li Lei" and "45 Y", set
  // further down.
  rec.cMedImagePtntName = "Someone Else";
  rec.fMedImagePtntAge = 44.5f;
  rec.uMedImageID = 2202348065195776LL;
  rec.cMedImageScanModality = "MEG";
  rec.cMedImageScanProtocol = "Resting";
  rec.cMedImageInfo = "Left temporal spikes";
  rec.cMedImageReportDiagnos02 = "Focal epilepsy";
  face.setMedimageRecordFace(&images, true);
  CPatientRecordFaceqv patient;
  patient.m_patientData.m_strName = "Li";
  patient.m_patientData.m_strName2 = " Lei";
  patient.m_patientData.m_strSex = "Female";
  patient.m_patientData.m_nAgeYears = 45;
  patient.m_patientData.m_uPatientID = 12;
  patient.m_hospitalRecord.m_strScanner = "MEG-306";
  patient.m_hospitalRecord.m_strApplyPhysician = "Dr. Zhao";
  patient.m_hospitalRecord.m_strApplyDepartment = "Neurology";
  // Comes after the image record, so the patient's own details replace those the image record
  // brought.
  face.setPatientRecordFace2Report(&patient);
  const CString pdf = dir.file("filled.pdf");
  ASSERT_EQ(face.printToPdf(pdf, 300), 2);
  const std::string text = run("pdftotext -layout -f 1 -l 1 '" + pdf.toUtf8() + "' -", dir.path() + "/t.txt");
  // The grid's rows of three: each row on one line, labels and values in their order.
  const std::vector<std::vector<const char*>> rows = {
      {"Patient Name", "Li Lei", "Patient Sex", "Female", "Patient Age", "45 Y"},
      {"Hospital ID", "12", "Image ID", "2202348065195776", "Scan Date"},
      {"Scan Modality", "MEG", "Scan Type", "Scan Protocol", "Resting"},
      {"Scanner", "MEG-306", "Apply Department", "Neurology", "Apply Doctor", "Dr. Zhao"},
      {"Others"}};
  std::istringstream lines(text);
  std::string line;
  size_t row = 0;
  while (row < rows.size() && std::getline(lines, line)) {
    // Lines before the next row's first label are passed over. Once that label turns up, the whole
    // row must stand on that one line, or the test stops.
    if (line.find(rows[row][0]) == std::string::npos) continue;
    size_t at = 0;
    for (const char* expected : rows[row]) {
      const size_t found = line.find(expected, at);
      ASSERT_NE(found, std::string::npos) << expected << " in row " << row << ": " << line << "\n" << text;
      at = found + std::strlen(expected);
    }
    ++row;
  }
  // Falls short when the text runs out before each row's first label was seen.
  EXPECT_EQ(row, rows.size()) << text;
  EXPECT_EQ(text.find("Someone Else"), std::string::npos);
  size_t at = 0;
  for (const char* expected : {"Corvelis Magnetic Source Imaging Report", "Patient Name", "Others", "Clinical Data",
                               "Test Notes", "MEG notes: 15 trials", "Test Findings", "Left temporal spikes",
                               "Conclusions", "Focal epilepsy", "Reporter", "Report Date",
                               "This report is for reference only"}) {
    const size_t found = text.find(expected, at);
    ASSERT_NE(found, std::string::npos) << expected << " after " << at << " in\n" << text;
    at = found + std::strlen(expected);
  }
  EXPECT_NE(text.find(medreport::reportDate().toUtf8()), std::string::npos);
  // images is declared after face and so is destroyed first; the face must let go of the pointer
  // before that.
  face.setMedimageRecordFace(nullptr, false);
  // The settings file is set for the whole process, so it is moved off this test's folder before
  // other tests run.
  afx::profile::setFile(std::string());
}
