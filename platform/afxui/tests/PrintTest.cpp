// Printing a view into PDF files: the printing hooks in order, one page for each page of the
// document, a chosen page range, Print Direct on the printer of Print Setup, a cancelled
// dialog, and the print preview's pages.
#include "afxui/Print.h"

#include "NoteApp.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "afxui/detail/PreviewPage.h"
#include "testsupport/PrintSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>

#include <filesystem>

namespace noteapp {
namespace {

using Log = std::vector<std::string>;
using testsupport::PrintDialogScript;

class PrintTest : public NoteAppTest {
 protected:
  void SetUp() override {
    NoteAppTest::SetUp();
    doc = newDoc();
    ASSERT_NE(doc, nullptr);
    doc->text = "printed note";
    view = activeView();
  }
  CNoteDoc* doc = nullptr;
  CNoteView* view = nullptr;
};

TEST_F(PrintTest, PrintingIntoAPdfFileGivesAPageForEachPageOfTheDocument) {
  CNoteView::pagesToPrint = 3;
  const CString pdf = tmp.file("three.pdf");
  PrintDialogScript dialogs;
  dialogs.printToFile(pdf);
  command(ID_FILE_PRINT);
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_FALSE(dialogs.requests()[0].setupOnly);
  EXPECT_EQ(dialogs.requests()[0].minPage, 1);
  EXPECT_EQ(dialogs.requests()[0].maxPage, 3);
  EXPECT_EQ(view->printing, (Log{"prepare", "begin", "page 1", "page 2", "page 3", "end"}));
  EXPECT_EQ(testsupport::pdfPageCount(pdf.toUtf8()), 3);
  // Each page is drawn on a page image of 96 pixels per inch: at least 5 by 7 inches.
  ASSERT_EQ(view->printRects.size(), 3u);
  for (const CRect& r : view->printRects) {
    EXPECT_EQ(r.left, 0);
    EXPECT_GT(r.Width(), 5 * 96);
    EXPECT_GT(r.Height(), 7 * 96);
  }
}

TEST_F(PrintTest, ADocumentWithoutAKnownLengthPrintsOnePageAndARangeOnlyItsPages) {
  const CString one = tmp.file("one.pdf"), range = tmp.file("range.pdf");
  PrintDialogScript dialogs;
  dialogs.printToFile(one);
  command(ID_FILE_PRINT);
  EXPECT_EQ(testsupport::pdfPageCount(one.toUtf8()), 1);
  EXPECT_EQ(view->printing, (Log{"prepare", "begin", "page 1", "end"}));
  CNoteView::pagesToPrint = 5;
  view->printing.clear();
  dialogs.printToFile(range, 2, 3);
  command(ID_FILE_PRINT);
  EXPECT_EQ(view->printing, (Log{"prepare", "begin", "page 2", "page 3", "end"}));
  EXPECT_EQ(testsupport::pdfPageCount(range.toUtf8()), 2);
}

TEST_F(PrintTest, ACancelledPrintDialogPrintsNothing) {
  PrintDialogScript dialogs;
  dialogs.cancel();
  command(ID_FILE_PRINT);
  EXPECT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(view->printing, Log{"prepare"});
}

TEST_F(PrintTest, PrintDirectUsesThePrinterOfPrintSetupWithoutADialog) {
  const CString pdf = tmp.file("direct.pdf");
  PrintDialogScript dialogs;
  dialogs.printToFile(pdf);
  command(ID_FILE_PRINT_SETUP);
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_TRUE(dialogs.requests()[0].setupOnly);
  EXPECT_FALSE(std::filesystem::exists(pdf.toUtf8()));
  command(ID_FILE_PRINT_DIRECT);
  EXPECT_EQ(dialogs.requests().size(), 1u);  // no second dialog
  EXPECT_EQ(testsupport::pdfPageCount(pdf.toUtf8()), 1);
  // The next Print dialog opens on that choice.
  dialogs.cancel();
  command(ID_FILE_PRINT);
  ASSERT_EQ(dialogs.requests().size(), 2u);
  EXPECT_EQ(dialogs.requests()[1].outputFile, pdf);
}

TEST_F(PrintTest, PrintDirectWithoutAnyPrinterSaysSo) {
  CPrintDialog probe(FALSE);
  if (probe.GetDefaults()) GTEST_SKIP() << "this machine has a default printer";
  testsupport::MessageBoxRecorder boxes;
  command(ID_FILE_PRINT_DIRECT);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No printers are installed. Use Print Setup to choose a printer or a PDF file."));
  EXPECT_EQ(view->printing, Log{"prepare"});
}

TEST_F(PrintTest, ThePreviewShowsThePagesAsTheyWouldBePrinted) {
  CNoteView::pagesToPrint = 2;
  std::vector<COLORREF> corners, frames;
  testsupport::PrintPreviewScript previews([&](PrintPreviewJob& job) {
    for (int page = 1; page <= job.pageCount(); ++page) {
      CBitmap image;
      ASSERT_TRUE(job.renderPage(page, image));
      corners.push_back(image.pixel(0, 0));
      frames.push_back(image.pixel(10, 30));  // on the frame OnPrint draws
    }
    CBitmap past;
    EXPECT_FALSE(job.renderPage(3, past));
  });
  command(ID_FILE_PRINT_PREVIEW);
  EXPECT_EQ(previews.previews(), 1);
  EXPECT_EQ(previews.pageCounts(), std::vector<int>{2});
  EXPECT_EQ(corners, (std::vector<COLORREF>{RGB(255, 255, 255), RGB(255, 255, 255)}));
  EXPECT_EQ(frames, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(0, 0, 0)}));
  EXPECT_EQ(view->printing.front(), "prepare");
  EXPECT_EQ(view->printing.back(), "end");
}

}  // namespace
}  // namespace noteapp

// A page shown in a zoomed-out preview (38.8 %, as the preview window offers it) keeps its thin
// lines: a one-pixel line that plain sampling would step over still shows across the page.
TEST(PreviewPage, AOnePixelLineSurvivesAZoomedOutPreview) {
  QImage page(794, 1123, QImage::Format_RGB32);
  page.fill(Qt::white);
  for (int x = 100; x < 700; ++x) page.setPixel(x, 500, qRgb(0, 0, 0));
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewWidget preview(&printer);
  QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* target) {
    QPainter painter(target);
    afxui::detail::drawPreviewPage(painter, page);
  });
  preview.resize(800, 900);
  preview.show();
  preview.setZoomMode(QPrintPreviewWidget::CustomZoom);
  preview.setZoomFactor(0.388);
  preview.updatePreview();
  QCoreApplication::processEvents();
  const QImage shown = preview.grab().toImage();
  // The page is the white area of the picture.
  int left = shown.width(), right = -1, top = shown.height(), bottom = -1;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if ((shown.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GT(right - left, 200);
  int marked = 0;
  for (int x = left + 2; x < right - 2; ++x) {
    bool inked = false;
    for (int y = top + 2; y < bottom - 2; ++y) inked = inked || qGray(shown.pixel(x, y)) < 230;
    marked += inked;
  }
  // The line covers three quarters of the page's width.
  EXPECT_GT(marked, (right - left) * 7 / 10);
}
