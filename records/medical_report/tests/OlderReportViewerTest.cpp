// The older page viewer: page 1 (information pairs, sections), the appendix page, image pages,
// margin lines, title and footer, printing at four times the screen's resolution, continuation
// pages for text that does not fit, the page count and printing to PDF.
#include "records/medical_report/StatMedicalReportViewer.h"

#include "OlderReportTestSupport.h"
#include "afxui/DC.h"
#include "anatomy/bio_analysis_data/FaceBioAnaData.h"
#include "records/medical_report/DlgMedicalReportSetup.h"
#include "records/medical_report/MedicalReportFace.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using OlderDlg = older_report::CDlgMedicalReportSetup;
using oldertest::RecordingCanvas;

namespace {

constexpr int kW = 816, kH = 1056;  // Letter at 96 pixels per inch

struct Report {
  Report() {
    d.putSampleContent();
    d.m_viewer.m_nPaperWidth = kW;
    d.m_viewer.m_nPaperHeight = kH;
  }
  // Page p drawn on a recording canvas of the dpi, on a page of the paper's size at that dpi.
  RecordingCanvas page(int p, int dpi = 96) {
    RecordingCanvas c(dpi);
    CPrintInfo info;
    info.m_nCurPage = static_cast<UINT>(p);
    info.m_rectDraw = CRect(0, 0, kW * dpi / 96, kH * dpi / 96);
    EXPECT_EQ(d.m_viewer.renderOn(c, &info), 1);
    return c;
  }
  OlderDlg d;
};

CString numbered(const char* format, int i) {
  CString s;
  s.Format(format, i);
  return s;
}

std::vector<int> ysOf(const RecordingCanvas& c, std::initializer_list<const char*> names) {
  std::vector<int> ys;
  for (const char* n : names) {
    const RecordingCanvas::Text* t = c.find(n);
    ys.push_back(t ? t->y : -1);
  }
  return ys;
}

// The page's pixels at screen resolution.
std::vector<unsigned char> screenPixels(older_report::CStatMedicalReportViewer& v, int page) {
  CBitmap bitmap;
  bitmap.CreateBitmap(kW, kH, 1, 32, nullptr);
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap* old = mem.SelectObject(&bitmap);
  CPrintInfo info;
  info.m_nCurPage = static_cast<UINT>(page);
  info.m_rectDraw = CRect(0, 0, kW, kH);
  v.Render(&mem, &info);
  mem.SelectObject(old);
  std::vector<unsigned char> bits(static_cast<size_t>(kW) * kH * 4);
  bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
  return bits;
}

}  // namespace

TEST(OlderReportViewer, PageOnePlacesSevenItemsOnFourLinesThenTheSections) {
  Report r;
  const RecordingCanvas c = r.page(1);
  const std::vector<int> y = ysOf(c, {"Name", "Sex", "Age", "HID", "Department", "Doctor", "Operator"});
  EXPECT_EQ(y[0], 31);  // the top margin + 1
  EXPECT_EQ(y[0], y[1]);
  EXPECT_EQ(y[2], y[3]);
  EXPECT_EQ(y[4], y[5]);
  const int line = y[2] - y[0];
  EXPECT_GT(line, 10);
  EXPECT_EQ(y[4] - y[2], line);
  EXPECT_EQ(y[6] - y[4], line);
  EXPECT_EQ(std::set<int>(y.begin(), y.end()).size(), 4u);
  // Left column at the left margin, right column at half the width inside the margins.
  const int half = (kW - 30 - 30) / 2;
  for (const char* n : {"Name", "Age", "Department", "Operator"}) EXPECT_EQ(c.find(n)->x, 30) << n;
  for (const char* n : {"Sex", "HID", "Doctor"}) EXPECT_EQ(c.find(n)->x, half) << n;
  // Each text beside its name, after the gap.
  const RecordingCanvas::Text* name = c.find("Name");
  const RecordingCanvas::Text* patient = c.find("Patient");
  ASSERT_NE(patient, nullptr);
  EXPECT_GT(patient->x, name->x + 10);
  EXPECT_EQ(patient->font.lfHeight, -12);
  EXPECT_EQ(name->font.lfHeight, -16);
  // The sections follow in order at the left margin, below the information block.
  const std::vector<int> s =
      ysOf(c, {"Clinical Findings", "Brain Function Test Results", "Conclusion", "Suggestion", "Neurophysiologist"});
  EXPECT_GT(s[0], y[6]);
  for (size_t i = 1; i < s.size(); ++i) EXPECT_GT(s[i], s[i - 1]);
  EXPECT_EQ(c.find("Conclusion")->x, 30);
  EXPECT_EQ(c.count("Dr. Vane"), 1);
  // Title above the top margin line, footer below the bottom one, both in the note font.
  const RecordingCanvas::Text* title = c.find("Medical Report");
  const RecordingCanvas::Text* footer = c.find("MR Page:1");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(footer, nullptr);
  EXPECT_LT(title->y, 30);
  EXPECT_EQ(footer->y, kH - 30 + 1);
  EXPECT_EQ(title->font.lfHeight, -12);
  EXPECT_EQ(c.count("Appendix"), 0);
}

TEST(OlderReportViewer, HiddenItemsTakeNoSpace) {
  Report r;
  r.d.m_infoList.m_shows[1] = 0;     // Sex
  r.d.m_sectionList.m_shows[0] = 0;  // Clinical Findings
  const RecordingCanvas c = r.page(1);
  EXPECT_EQ(c.count("Sex"), 0);
  EXPECT_EQ(c.count("Male"), 0);
  EXPECT_EQ(c.count("Clinical Findings"), 0);
  // "Age" moves up into the right column of the first line.
  EXPECT_EQ(c.find("Age")->y, c.find("Name")->y);
  EXPECT_EQ(c.find("Age")->x, (kW - 60) / 2);
  // Six items fill three lines; the first section starts where the hidden one would have.
  Report full;
  const RecordingCanvas f = full.page(1);
  EXPECT_LT(c.find("Brain Function Test Results")->y, f.find("Brain Function Test Results")->y);
}

TEST(OlderReportViewer, TitleAndFooterOnlyWhenTheirTextsAreSet) {
  Report r;
  r.d.m_strTitle = "";
  r.d.m_strFootnote = "";
  const RecordingCanvas c = r.page(1);
  for (const RecordingCanvas::Text& t : c.texts) {
    EXPECT_NE(t.text, CString("Medical Report"));
    EXPECT_EQ(t.text.Find(CString("Page:")), -1) << t.text.toUtf8();
  }
  r.d.m_strFootnote = "EEG";
  EXPECT_EQ(r.page(4).count("EEG Page:4"), 1);
}

TEST(OlderReportViewer, PageTwoHoldsTheAppendixAndLaterPagesOnlyTheFrame) {
  Report r;
  r.d.m_viewer.m_strAppendix = "Reviewed twice";
  const RecordingCanvas two = r.page(2);
  EXPECT_EQ(two.count("Reviewed twice"), 1);
  EXPECT_EQ(two.find("Reviewed twice")->y, 31);
  EXPECT_EQ(two.count("Name"), 0);
  EXPECT_EQ(two.count("MR Page:2"), 1);
  const RecordingCanvas three = r.page(3);
  std::vector<CString> texts;
  for (const auto& t : three.texts) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<CString>{CString("Medical Report"), CString("MR Page:3")}));
  EXPECT_FALSE(three.lines.empty());
  // The appendix goes with the information: none without a shown information item.
  for (BYTE& s : r.d.m_infoList.m_shows) s = 0;
  EXPECT_EQ(r.page(2).count("Reviewed twice"), 0);
}

TEST(OlderReportViewer, MarginLinesAreDashedAlongTheFourMargins) {
  Report r;
  r.d.m_viewer.m_nTopMargin = 40;
  r.d.m_viewer.m_nBottomMargin = 50;
  r.d.m_viewer.m_nLeftMargin = 60;
  r.d.m_viewer.m_nRightMargin = 70;
  const RecordingCanvas c = r.page(3);
  struct Edge {
    bool horizontal;
    int at;
  } edges[] = {{true, 40}, {true, kH - 50}, {false, 60}, {false, kW - 70}};
  for (const Edge& e : edges) {
    std::vector<RecordingCanvas::Line> dashes;
    for (const auto& l : c.lines)
      if (e.horizontal ? (l.y0 == e.at && l.y1 == e.at) : (l.x0 == e.at && l.x1 == e.at)) dashes.push_back(l);
    ASSERT_GT(dashes.size(), 10u) << e.at;
    // 18 pixels on, 6 off, from one edge of the page to the other.
    EXPECT_EQ(e.horizontal ? dashes[0].x0 : dashes[0].y0, 0);
    EXPECT_EQ(e.horizontal ? dashes[0].x1 - dashes[0].x0 : dashes[0].y1 - dashes[0].y0, 18);
    EXPECT_EQ(e.horizontal ? dashes[1].x0 - dashes[0].x1 : dashes[1].y0 - dashes[0].y1, 6);
    const int end = e.horizontal ? dashes.back().x1 : dashes.back().y1, edge = e.horizontal ? kW : kH;
    EXPECT_LE(end, edge);
    EXPECT_GT(end, edge - 24);
    EXPECT_EQ(dashes[0].width, 1);
  }
}

TEST(OlderReportViewer, FourTimesTheResolutionQuadruplesMarginsGapsAndFontsAndLeavesTheScreenPage) {
  Report r;
  const std::vector<unsigned char> before = screenPixels(r.d.m_viewer, 1);
  const RecordingCanvas screen = r.page(1);
  const RecordingCanvas print = r.page(1, 384);
  // Margin lines at four times the distance from the page edges.
  bool top = false, bottom = false;
  for (const auto& l : print.lines) {
    top = top || (l.y0 == 120 && l.y1 == 120);
    bottom = bottom || (l.y0 == kH * 4 - 120 && l.y1 == kH * 4 - 120);
  }
  EXPECT_TRUE(top);
  EXPECT_TRUE(bottom);
  EXPECT_EQ(print.find("Name")->x, 120);
  EXPECT_EQ(print.find("Name")->y, 121);
  EXPECT_EQ(print.find("Name")->font.lfHeight, -64);
  EXPECT_EQ(print.find("Patient")->font.lfHeight, -48);
  EXPECT_EQ(print.find("MR Page:1")->font.lfHeight, -48);
  // The gap between a name and its text is four times as wide.
  const auto gapOf = [](const RecordingCanvas& c, int scale) {
    RecordingCanvas m(96 * scale);
    m.selectFont(c.find("Name")->font);
    return c.find("Patient")->x - c.find("Name")->x - m.textExtent(CString("Name")).cx;
  };
  EXPECT_EQ(gapOf(screen, 1), 10);
  EXPECT_EQ(gapOf(print, 4), 40);
  // Every line of the page lands where the screen puts it, four times as far down (within the
  // rounding of the text heights).
  for (const char* n : {"Operator", "Conclusion", "Neurophysiologist"})
    EXPECT_NEAR(print.find(n)->y, 4 * screen.find(n)->y, 12) << n;
  EXPECT_EQ(screenPixels(r.d.m_viewer, 1), before);
}

TEST(OlderReportViewer, TextThatDoesNotFitGoesOnContinuationPagesBeforeTheAppendix) {
  Report r;
  CString longText;
  for (int i = 0; i < 900; ++i) longText += numbered("word%d ", i);
  r.d.m_sectionList.append("Findings in full", longText, 1, true);
  r.d.m_viewer.m_strAppendix = "The appendix";
  const int T = r.d.m_viewer.textPageCount();
  ASSERT_GE(T, 2);
  EXPECT_EQ(r.d.m_viewer.appendixPageCount(), 1);
  EXPECT_EQ(r.d.m_viewer.extraPageCount(), T - 1);
  // Every word of the long text is on the text pages, in order, and none below the bottom
  // margin line.
  CString all;
  for (int p = 1; p <= T; ++p) {
    const RecordingCanvas c = r.page(p);
    EXPECT_EQ(c.count(numbered("MR Page:%d", p).toUtf8().c_str()), 1) << p;
    EXPECT_EQ(c.count("The appendix"), 0) << p;
    for (const auto& t : c.texts) {
      if (t.text.Find(CString("word")) != 0) continue;
      EXPECT_LE(t.y + 15, kH - 30) << p;
      EXPECT_GE(t.y, 31) << p;
      all += t.text + " ";
    }
  }
  int from = 0;
  for (int i = 0; i < 900; ++i) {
    const int at = all.Find(numbered("word%d ", i), from);
    ASSERT_GE(at, from) << i;
    from = at;
  }
  EXPECT_EQ(r.page(T + 1).count("The appendix"), 1);
  EXPECT_EQ(r.page(T + 2).texts.size(), 2u);  // an image page: title and footer
}

TEST(OlderReportViewer, AWordWiderThanThePageBreaksBetweenCharacters) {
  Report r;
  r.d.m_sectionList.clear();
  r.d.m_sectionList.append("Code", CString(std::string(400, 'W').c_str()), 1, true);
  const RecordingCanvas c = r.page(1);
  int ws = 0;
  for (const auto& t : c.texts) {
    if (t.text.GetLength() == 0 || t.text[0] != u'W') continue;
    ws += t.text.GetLength();
    RecordingCanvas m;
    m.selectFont(t.font);
    EXPECT_LE(m.textExtent(t.text).cx, kW - 60);
  }
  EXPECT_EQ(ws, 400);
}

TEST(OlderReportViewer, TotalPagesCountFullGridsOfShownImages) {
  struct Case {
    int images, hidden, columns, rows, pages;
  } cases[] = {
      {0, 0, 1, 1, 2}, {5, 0, 2, 2, 2}, {8, 0, 2, 2, 3}, {8, 3, 2, 2, 2}, {3, 0, 1, 1, 4}, {12, 0, 3, 2, 3},
  };
  older_report::CMedicalReportFaceqv none;
  EXPECT_EQ(none.getTotalPage(), 2);
  EXPECT_EQ(none.setupDlg(), nullptr);
  for (const Case& k : cases) {
    older_report::CMedicalReportFaceqv face;
    face._initSetupDlg();
    auto& list = face.setupDlg()->m_imageList;
    for (int i = 0; i < k.images; ++i) {
      list.m_images.push_back(std::make_unique<CFaceBioAnaDataqv>());
      list.m_names.push_back(CString("i.BMP"));
      list.m_paths.push_back(CString("/i.BMP"));
      list.m_shows.push_back(i < k.hidden ? 0 : 1);
    }
    list.m_nCount = k.images;
    list.m_nColumns = k.columns;
    list.m_nRows = k.rows;
    EXPECT_EQ(face.getTotalPage(), k.pages) << k.images << " images, " << k.columns << "x" << k.rows;
  }
}

namespace {

bool havePoppler() {
  return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

std::string run(const std::string& command, const std::string& outFile) {
  const int rc = std::system((command + " > '" + outFile + "' 2>/dev/null").c_str());
  EXPECT_EQ(rc, 0) << command;
  std::ifstream in(outFile);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(OlderReportViewer, PrintsEveryPageToPdfWithItsText) {
  if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
  testsupport::TempDir dir;
  older_report::CMedicalReportFaceqv face;
  face._initSetupDlg();
  OlderDlg& d = *face.setupDlg();
  d.m_viewer.m_nPaperWidth = kW;
  d.m_viewer.m_nPaperHeight = kH;
  CString longText;
  for (int i = 0; i < 900; ++i) longText += numbered("term%d ", i);
  face.addInfoItem("Long findings", longText, 1, true);
  face.setAppendix("Signed by the lab");
  const int pages = face.getTotalPage();
  ASSERT_EQ(pages, d.m_viewer.textPageCount() + 1);
  ASSERT_GE(pages, 3);
  const std::string pdf = dir.path() + "/report.pdf";
  ASSERT_EQ(face.printToPdf(CString(pdf.c_str())), pages);
  const std::string info = run("pdfinfo '" + pdf + "'", dir.path() + "/info.txt");
  EXPECT_NE(info.find("Pages:           " + std::to_string(pages)), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
  const std::string first = run("pdftotext -f 1 -l 1 '" + pdf + "' -", dir.path() + "/p1.txt");
  for (const char* s : {"Medical Report", "Patient", "Ms. Talva", "Clinical Findings", "MR Page:1"})
    EXPECT_NE(first.find(s), std::string::npos) << s << "\n" << first;
  const std::string all = run("pdftotext '" + pdf + "' -", dir.path() + "/all.txt");
  EXPECT_NE(all.find("term899"), std::string::npos);
  // Text pages, then the appendix as the last page (there are no images).
  const std::string appendix = run("pdftotext -f " + std::to_string(pages) + " -l " + std::to_string(pages) +
                                       " '" + pdf + "' -",
                                   dir.path() + "/ap.txt");
  EXPECT_NE(appendix.find("Signed by the lab"), std::string::npos) << appendix;
  EXPECT_EQ(appendix.find("term"), std::string::npos);
  // A file that cannot be written: nothing printed.
  EXPECT_EQ(face.printToPdf(CString((dir.path() + "/missing/report.pdf").c_str())), 0);
}
