/*
 * Checks the page layout by drawing into bitmaps and reading the hit lists the viewer fills, with
 * page counts and single pixels where hits do not suffice. A Page ties lists, print state and
 * viewer together; a test fills the lists, draws a page and looks at its hits before the next draw
 * replaces them. Text pages come first and image pages follow.
 */
#include "records/medimage_report/StatMedicalReportViewer.h"

#include "ReportTestSupport.h"
#include "afxui/DC.h"
#include "afxui/Print.h"
#include "records/medimage_report/ListBoxImageqv.h"
#include "records/medimage_report/ListBoxTextqv.h"
#include "records/medimage_report/ReportCanvas.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// A viewer on a Letter page at 96 pixels per inch with its own lists.
struct Page {
  // The viewer is given plain pointers to the lists, state and strings beside it, so a copied Page
  // would still point into the first one.
  CListBoxTextqv info, sections, signatures;
  CListBoxImageqv images;
  CStatMedicalReportViewerqv viewer;
  CPrintInfo state;
  CString title = "Medical Report", footnote = "MR";
  Page() {
    viewer.m_nPaperWidth = 816;
    viewer.m_nPaperHeight = 1056;
    viewer.m_pInfoList = &info;
    viewer.m_pSectionList = &sections;
    viewer.m_pSignatureList = &signatures;
    viewer.m_pImageList = &images;
    viewer.m_pPageState = &state;
    viewer.m_pTitle = &title;
    viewer.m_pFootnote = &footnote;
    images.m_pViewer = &viewer;
  }
  // Draws a page into a bitmap of paper size, as the preview does.
  void draw(int page, CBitmap* out = nullptr) {
    state.m_nCurPage = static_cast<UINT>(page);
    CBitmap own;
    CBitmap& bitmap = out ? *out : own;
    ASSERT_TRUE(viewer.renderPreview(bitmap));
  }
};

// Entries in one row share a top, so the number of distinct tops is the number of rows.
std::set<int> tops(const std::vector<HIT_ENTRY>& hits) {
  std::set<int> t;
  for (const HIT_ENTRY& h : hits) t.insert(h.rect.top);
  return t;
}

}  // namespace

TEST(StatMedicalReportViewer, ThirteenItemsTakeFiveRowsOfThree) {
  Page p;
  for (int i = 0; i < 13; ++i) p.info.addItem("Label", "value", 1, true, static_cast<UINT32>(i + 1));
  p.draw(1);
  ASSERT_EQ(p.viewer.m_infoHits.size(), 13u);
  EXPECT_EQ(tops(p.viewer.m_infoHits).size(), 5u);
  // The two side margins of 40 leave 736 pixels, and a third is 245 in whole numbers: columns
  // start at 40, 285 and 530.
  const int columnWidth = (816 - 40 - 40) / 3;
  for (size_t i = 0; i < 13; ++i) {
    EXPECT_EQ(p.viewer.m_infoHits[i].rect.left, 40 + static_cast<int>(i % 3) * columnWidth) << i;
    EXPECT_EQ(p.viewer.m_infoHits[i].nIndex, static_cast<int>(i));
  }
  // The first row starts 12 pixels below the first line under the top margin.
  EXPECT_EQ(p.viewer.m_infoHits[0].rect.top, 60 + 1 + 12);
  EXPECT_EQ(p.viewer.m_infoHits[12].rect.top, p.viewer.m_infoHits[11].rect.bottom);
}

TEST(StatMedicalReportViewer, HiddenItemsDrawNothingAndSectionsStartBelowTheMargin) {
  Page p;
  p.info.addItem("Hidden", "secret", 1, false, 1);
  p.sections.addItem("Findings", "Normal.", 1, true, 86);
  p.draw(1);
  EXPECT_TRUE(p.viewer.m_infoHits.empty());
  ASSERT_EQ(p.viewer.m_sectionHits.size(), 1u);
  // With no visible item the information block takes no height: the section starts one pixel under
  // the margin at 60, without the 12 pixels added above an information row.
  EXPECT_EQ(p.viewer.m_sectionHits[0].rect.top, 61);
  EXPECT_EQ(p.viewer.m_sectionHits[0].rect.left, 40);
  EXPECT_EQ(p.viewer.m_sectionHits[0].rect.right, 816 - 40);
}

TEST(StatMedicalReportViewer, FiveSignaturesTakeFiveColumnsAtTheFoot) {
  Page p;
  for (int i = 0; i < 5; ++i) p.signatures.addItem("Sign", "x", 1, true, static_cast<UINT32>(100 + i));
  p.draw(1);
  ASSERT_EQ(p.viewer.m_signatureHits.size(), 5u);
  EXPECT_EQ(tops(p.viewer.m_signatureHits).size(), 1u);
  EXPECT_EQ(p.viewer.m_nSignatureColumns, 5);
  const int labelHeight = p.viewer.m_signatureHits[0].rect.Height() - p.viewer.m_nGapY;
  EXPECT_EQ(p.viewer.m_signatureHits[0].rect.top, 1056 - 10 - 60 - labelHeight);
  // A hidden signature keeps its column: the count stays at five while four are hit.
  p.signatures.m_shows[4] = 0;
  p.draw(1);
  EXPECT_EQ(p.viewer.m_nSignatureColumns, 5);
  EXPECT_EQ(p.viewer.m_signatureHits.size(), 4u);
}

TEST(StatMedicalReportViewer, SevenImagesFillPageTwoAndStartPageThree) {
  testsupport::TempDir dir;
  Page p;
  for (int i = 0; i < 7; ++i) p.images.addImage(reporttest::pictureView(dir.path(), "i.bmp", 30, 20));
  // One text page, six images on page 2 and the seventh on page 3.
  EXPECT_EQ(p.viewer.pageCount(), 3);
  p.draw(2);
  ASSERT_EQ(p.viewer.m_imageHits.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(p.viewer.m_imageHits[i].nIndex, static_cast<int>(i));
    EXPECT_EQ(p.viewer.m_imageHits[i].nPage, 2);
  }
  p.draw(3);
  ASSERT_EQ(p.viewer.m_imageHits.size(), 1u);
  EXPECT_EQ(p.viewer.m_imageHits[0].nIndex, 6);
  // Selecting the seventh image shows page 3 with that image framed in red.
  EXPECT_EQ(p.images.pageOfImage(6), 3);
  CBitmap bitmap;
  p.draw(3, &bitmap);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  const CRect cell = p.viewer.m_imageHits[0].rect;
  EXPECT_EQ(dc.GetPixel(cell.left - 1, cell.top + 5), RGB(255, 0, 0));
  dc.SelectObject(old);
}

TEST(StatMedicalReportViewer, ImageIsFittedIntoItsCellLessTheBorder) {
  testsupport::TempDir dir;
  Page p;
  p.viewer.m_nPaperWidth = 206;
  p.viewer.m_nPaperHeight = 109;
  p.viewer.m_nLeftMargin = p.viewer.m_nRightMargin = p.viewer.m_nTopMargin = p.viewer.m_nBottomMargin = 0;
  p.viewer.m_pTitle = nullptr;
  p.viewer.m_pFootnote = nullptr;
  // One cell fills the page, and its green border can be told from the blue picture.
  p.images.m_layouts[0] = IMAGE_PAGE_LAYOUT{1, 1, 2, RGB(0, 255, 0)};
  p.images.addImage(reporttest::pictureView(dir.path(), "w.bmp", 100, 50, 0x0000ff));
  CBitmap bitmap;
  p.draw(2, &bitmap);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  // The bounds start inside out, so the first picture pixel sets both ends, and a page without one
  // keeps 1000 and -1 and fails.
  int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
  for (int y = 3; y < 106; ++y)
    for (int x = 0; x < 206; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      // Border green and paper white are skipped; what is left, the picture with its black frame,
      // must span x from 2 to 199 and y from 5 to 102, close to the 2:1 shape of the source.
      if (c == RGB(0, 255, 0) || c == RGB(255, 255, 255)) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  dc.SelectObject(old);
  EXPECT_EQ(x0, 2);
  EXPECT_EQ(y0, 5);
  EXPECT_EQ(x1 - x0 + 1, 198);
  EXPECT_EQ(y1 - y0 + 1, 98);
}

TEST(StatMedicalReportViewer, TextThatDoesNotFitContinuesOnTheNextPages) {
  Page p;
  for (int i = 0; i < 150; ++i) {
    CString v;
    v.Format("v%03d", i);
    p.info.addItem("Item", v, 1, true, static_cast<UINT32>(i + 1));
  }
  CString paragraph;
  for (int i = 0; i < 400; ++i) paragraph += "word ";
  p.sections.addItem("Findings", paragraph, 1, true, 86);
  p.signatures.addItem("Reporter", "Dr. Wu", 1, true, 101);
  const int textPages = p.viewer.textPageCount();
  EXPECT_GE(textPages, 2);
  EXPECT_EQ(p.viewer.pageCount(), textPages + 1);
  // The hits summed over the text pages must come to 150, so an item dropped or repeated at a page
  // break shows up.
  int placed = 0;
  for (int page = 1; page <= textPages; ++page) {
    p.draw(page);
    placed += static_cast<int>(p.viewer.m_infoHits.size());
    // A hit may reach 10 pixels past the bottom margin line at 996, but no further.
    for (const HIT_ENTRY& h : p.viewer.m_infoHits) EXPECT_LE(h.rect.top + h.rect.Height() - 10, 1056 - 60) << page;
    if (page == 1) {
      EXPECT_GT(p.viewer.m_infoHits.size(), 100u);  // more hits than a fixed table of 100 held
    }
    if (page < textPages) {
      EXPECT_TRUE(p.viewer.m_signatureHits.empty());
    }
  }
  EXPECT_EQ(placed, 150);
  EXPECT_EQ(p.viewer.m_signatureHits.size(), 1u);  // on the last text page
  // Far past the image layouts: the last layout serves, nothing is read beyond it.
  Page many;
  for (IMAGE_PAGE_LAYOUT& l : many.images.m_layouts) l.nRows = l.nColumns = 1;
  testsupport::TempDir dir;
  const std::string path = reporttest::writePicture(dir.path(), "s.bmp", 4, 4, 0x808080);
  for (int i = 0; i < 300; ++i) many.images.addImageFile(CString(path.c_str()));
  // Page 1 is text and pages 2 to 301 hold one image each; since the last of them is full, one
  // more page is counted.
  EXPECT_EQ(many.viewer.pageCount(), 302);
  many.draw(301);
  ASSERT_EQ(many.viewer.m_imageHits.size(), 1u);
  EXPECT_EQ(many.viewer.m_imageHits[0].nIndex, 299);
}

TEST(StatMedicalReportViewer, DrawPageNeedsAContextAndPrintInformation) {
  Page p;
  CPrintInfo info;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  EXPECT_EQ(p.viewer.drawPage(nullptr, &info), 0);
  EXPECT_EQ(p.viewer.drawPage(&dc, nullptr), 0);
  info.m_rectDraw = CRect(0, 0, 10, 10);
  info.m_nCurPage = 0;
  EXPECT_EQ(p.viewer.drawPage(&dc, &info), 1);
}

TEST(StatMedicalReportViewer, PrinterFootStripMovesTheLastRowsToAnotherPage) {
  Page p;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  medreport::DCCanvas printer(&dc, true);
  const CRect page(0, 0, 816, 1056);
  int items = 0;
  // Two pages are one of text and one counted for images even while there are none. Items go in
  // until a second text page appears, and the cap of 1000 ends the loop if it never does.
  while (p.viewer.pageCountOn(printer, page) == 2 && items < 1000) {
    p.info.addItem("Label", "value", 1, true, static_cast<UINT32>(++items));
  }
  // The first item that needs a second text page on the printer still fits on the screen.
  EXPECT_EQ(p.viewer.pageCountOn(printer, page), 3);
  EXPECT_EQ(p.viewer.pageCount(), 2);
  CPrintInfo info;
  info.m_rectDraw = page;
  info.m_nCurPage = 2;
  p.viewer.drawPageOn(printer, &info);
  EXPECT_FALSE(p.viewer.m_infoHits.empty());
  info.m_nCurPage = 1;
  p.viewer.drawPageOn(printer, &info);
  // On a printer a further 60 pixels stay free at the foot, so hits end by 936 plus the 10
  // allowed, against 996 plus 10 on the screen.
  for (const HIT_ENTRY& h : p.viewer.m_infoHits) EXPECT_LE(h.rect.bottom - 10, 1056 - 60 - 60);
}
