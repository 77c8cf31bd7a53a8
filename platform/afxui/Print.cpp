// Printing on QPrinter: the print dialog and preview behind their handlers, the application's
// printer, and the print loop of a view that paints every page into a page image.
#include "afxui/Print.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/DC.h"
#include "afxui/Document.h"
#include "afxui/StringTable.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"
#include "afxui/detail/PreviewPage.h"
#include "afxui/detail/WindowImpl.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <mutex>
#include <vector>

using afxui::detail::fromQ;
using afxui::detail::toQ;

namespace {

// Page images and the paint rectangle both use this resolution, so one image pixel is 1/96 inch on
// paper.
constexpr int kPageDpi = 96;

// Guards the handlers and the printer choice below. It is not recursive, so callers hold it only
// while copying or replacing a value, never while a handler runs.
std::mutex& printMutex() {
  static std::mutex m;
  return m;
}
PrintDialogHandler& dialogHandler() {
  static PrintDialogHandler h;
  return h;
}
PrintPreviewHandler& previewHandler() {
  static PrintPreviewHandler h;
  return h;
}
CString& printerName() {
  static CString s;
  return s;
}
CString& outputFile() {
  static CString s;
  return s;
}

// Works on a local QPrinter and writes to the request only after the dialog is accepted, so a
// cancel leaves the request as it was.
int qtPrintDialog(PrintDialogRequest& r) {
  // The cast also gives null without an application object or with a plain QCoreApplication;
  // widgets need a QApplication, so both cases count as a cancel.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return IDCANCEL;
  QPrinter printer;
  if (!r.outputFile.IsEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(toQ(r.outputFile));
  } else if (!r.printerName.IsEmpty()) {
    printer.setPrinterName(toQ(r.printerName));
  }
  QPrintDialog dialog(&printer);
  if (r.setupOnly) {
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  } else {
    // An unknown page count (0xFFFF) is offered as 9999, or as minPage if that is larger, so the
    // maximum never falls below the minimum.
    dialog.setMinMax(r.minPage, r.maxPage == 0xFFFF ? std::max(r.minPage, 9999) : r.maxPage);
  }
  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
  // Exactly one kind of target is reported: a PDF choice clears the printer name, and a printer
  // choice clears the file.
  r.printerName = pdf ? CString() : fromQ(printer.printerName());
  r.outputFile = pdf ? fromQ(printer.outputFileName()) : CString();
  r.copies = std::max(1, printer.copyCount());
  r.pageRange = printer.printRange() == QPrinter::PageRange;
  if (r.pageRange) {
    r.fromPage = printer.fromPage();
    r.toPage = printer.toPage();
  }
  return IDOK;
}

// The printer of a dialog's choice (a PDF file or a printer by name).
void setUpPrinter(QPrinter& printer, const CPrintDialog& pd) {
  // The file wins when both are set; with both empty the QPrinter keeps the printer it was
  // constructed with.
  if (!pd.m_outputFile.IsEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(toQ(pd.m_outputFile));
  } else if (!pd.m_printerName.IsEmpty()) {
    printer.setPrinterName(toQ(pd.m_printerName));
  }
  printer.setCopyCount(std::max<int>(1, pd.m_pd.nCopies));
}

// A page's pixels (blue, green, red and an unused byte each) as an image of its own. The unused
// byte becomes opaque: a paint engine that scales the image (the preview's) would take it for
// the alpha of a transparent page.
QImage pageImage(std::vector<unsigned char> bits, int width, int height) {
  // The fourth byte of each pixel sits at offsets 3, 7, 11 and so on.
  for (size_t i = 3; i < bits.size(); i += 4) bits[i] = 0xFF;
  // This QImage constructor only wraps the vector's buffer, which dies on return; copy() gives the
  // result its own pixels.
  return QImage(bits.data(), width, height, width * 4, QImage::Format_RGB32).copy();
}

// One page as an image of 96 pixels per inch that the view paints through a memory DC.
class PageImage {
 public:
  // Sizes below one pixel are raised to one, so the bitmap is never asked for with an empty area.
  PageImage(int width, int height) : m_width(std::max(1, width)), m_height(std::max(1, height)) {
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateCompatibleBitmap(&m_dc, m_width, m_height);
    m_dc.SelectObject(&m_bitmap);
  }
  CDC& dc() { return m_dc; }
  CRect rect() const { return CRect(0, 0, m_width, m_height); }
  void clear() {
    // FillSolidRect changes the DC's background colour. Putting it back keeps the colour that
    // OnPrepareDC may have set, since the page is cleared between OnPrepareDC and OnPrint.
    const COLORREF background = m_dc.GetBkColor();
    m_dc.FillSolidRect(0, 0, m_width, m_height, RGB(255, 255, 255));
    m_dc.SetBkColor(background);
  }
  std::vector<unsigned char> bits() const {
    // The factors are widened to size_t before multiplying, so a large page does not overflow int.
    std::vector<unsigned char> out(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
    m_bitmap.GetBitmapBits(static_cast<DWORD>(out.size()), out.data());
    return out;
  }
  QImage image() const { return pageImage(bits(), m_width, m_height); }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  int m_width, m_height;
  CDC m_dc;
  CBitmap m_bitmap;
};

// Measures the area inside the margins: a printable area of 8 by 10 inches gives 768 by 960
// pixels. An invalid rectangle falls back to a fixed size.
QSize pageSizeOf(QPrinter& printer) {
  const QRect r = printer.pageLayout().paintRectPixels(kPageDpi);
  return r.isValid() ? r.size() : QSize(794, 1123);
}

}  // namespace

namespace afxui {

// Stretches the page over the whole device, whatever its resolution; the smooth transform keeps
// scaled text readable.
void detail::drawPreviewPage(QPainter& painter, const QImage& page) {
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(0, 0, painter.device()->width(), painter.device()->height()), page);
}

// Reading the old handler and storing the new one happen under one lock, so two concurrent callers
// cannot both get the same old handler back.
PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler) {
  std::lock_guard<std::mutex> lock(printMutex());
  PrintDialogHandler old = dialogHandler();
  dialogHandler() = std::move(handler);
  return old;
}

PrintPreviewHandler setPrintPreviewHandler(PrintPreviewHandler handler) {
  std::lock_guard<std::mutex> lock(printMutex());
  PrintPreviewHandler old = previewHandler();
  previewHandler() = std::move(handler);
  return old;
}

// Both values are replaced together, so an earlier PDF file does not survive the choice of a
// printer and take precedence over it.
void choosePrinter(const CString& name, const CString& file) {
  std::lock_guard<std::mutex> lock(printMutex());
  printerName() = name;
  outputFile() = file;
}

CString chosenPrinterName() {
  std::lock_guard<std::mutex> lock(printMutex());
  return printerName();
}

CString chosenOutputFile() {
  std::lock_guard<std::mutex> lock(printMutex());
  return outputFile();
}

}  // namespace afxui

// ---- CPrintDialog, CPrintInfo ---------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd*) : m_setupOnly(printSetupOnly != FALSE) {
  m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : 0);
}

// Fills a request from the members, passes it to the installed handler or to Qt's dialog, and
// copies the answer back only on IDOK; any other result leaves the members unchanged.
INT_PTR CPrintDialog::DoModal() {
  PrintDialogRequest r;
  r.setupOnly = m_setupOnly;
  r.minPage = m_pd.nMinPage;
  r.maxPage = m_pd.nMaxPage;
  r.fromPage = m_pd.nFromPage;
  r.toPage = m_pd.nToPage;
  r.copies = m_pd.nCopies;
  // The application's choice is used only if this dialog has neither a name nor a file. Testing
  // each alone could pair this dialog's printer with the application's PDF file, which would then
  // win.
  r.printerName = m_printerName.IsEmpty() && m_outputFile.IsEmpty() ? afxui::chosenPrinterName() : m_printerName;
  r.outputFile = m_printerName.IsEmpty() && m_outputFile.IsEmpty() ? afxui::chosenOutputFile() : m_outputFile;
  // The handler is copied under the lock and called after its release, so it may itself call
  // choosePrinter or replace the handler without deadlock.
  PrintDialogHandler h;
  {
    std::lock_guard<std::mutex> lock(printMutex());
    h = dialogHandler();
  }
  const int result = h ? h(r) : qtPrintDialog(r);
  if (result != IDOK) return result;
  m_printerName = r.printerName;
  m_outputFile = r.outputFile;
  // Clamping comes before the narrowing to WORD: 0 becomes 1, and 70000 becomes 65535 instead of
  // wrapping to 4464.
  m_pd.nCopies = static_cast<WORD>(std::clamp(r.copies, 1, 0xFFFF));
  if (r.pageRange && !m_setupOnly) {
    m_pd.Flags |= PD_PAGENUMS;
    m_pd.nFromPage = static_cast<WORD>(std::clamp(r.fromPage, 1, 0xFFFF));
    m_pd.nToPage = static_cast<WORD>(std::clamp(r.toPage, 1, 0xFFFF));
  } else {
    // Drops a range left from an earlier run, so GetFromPage and GetToPage return the full limits
    // again.
    m_pd.Flags &= ~PD_PAGENUMS;
  }
  return IDOK;
}

// Overwrites this dialog's own choice with the application's, and asks the system for its default
// printer only if that is empty.
BOOL CPrintDialog::GetDefaults() {
  m_printerName = afxui::chosenPrinterName();
  m_outputFile = afxui::chosenOutputFile();
  if (!m_printerName.IsEmpty() || !m_outputFile.IsEmpty()) return TRUE;
  if (!QCoreApplication::instance()) return FALSE;
  m_printerName = fromQ(QPrinterInfo::defaultPrinterName());
  return m_printerName.IsEmpty() ? FALSE : TRUE;
}

// The stored from and to pages count only while PD_PAGENUMS is set; otherwise the document's
// limits are returned.
int CPrintDialog::GetFromPage() const { return PrintRange() ? m_pd.nFromPage : m_pd.nMinPage; }
int CPrintDialog::GetToPage() const { return PrintRange() ? m_pd.nToPage : m_pd.nMaxPage; }

CPrintInfo::CPrintInfo() : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
  SetMinPage(1);
  // 0xFFFF marks the page count as unknown until a view sets a real maximum.
  SetMaxPage(0xFFFF);
}

CPrintInfo::~CPrintInfo() { delete m_pPD; }

// Together these intersect the chosen range with the document's: limits 1 to 5 and a choice of 4
// to 9 print pages 4 and 5.
UINT CPrintInfo::GetFromPage() const { return std::max<UINT>(GetMinPage(), static_cast<UINT>(m_pPD->GetFromPage())); }
UINT CPrintInfo::GetToPage() const { return std::min<UINT>(GetMaxPage(), static_cast<UINT>(m_pPD->GetToPage())); }

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* dialog) {
  if (!dialog) return IDCANCEL;
  const INT_PTR result = dialog->DoModal();
  // The choice is the application's printer from now on (Print Direct uses it).
  if (result == IDOK) afxui::choosePrinter(dialog->m_printerName, dialog->m_outputFile);
  return result;
}

// The dialog object is temporary; the choice outlasts it because DoPrintDialog stores it as the
// application's printer.
void CWinApp::OnFilePrintSetup() {
  CPrintDialog dialog(TRUE);
  DoPrintDialog(&dialog);
}

// ---- Printing of a view ---------------------------------------------------------------------

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
  if (!info) return FALSE;
  CPrintDialog* pd = info->m_pPD;
  // The range starts as the whole document, so a view must set its page limits before calling
  // this.
  pd->m_pd.nFromPage = pd->m_pd.nMinPage;
  pd->m_pd.nToPage = pd->m_pd.nMaxPage;
  // Both cases skip the dialog. GetDefaults runs for a preview too, because the printer it finds
  // determines the preview's page size; only its failure is ignored there.
  if (info->m_bPreview || info->m_bDirect) {
    // A preview needs no printer: it shows pages of the default size.
    if (!pd->GetDefaults() && !info->m_bPreview) {
      AfxMessageBox(AFX_IDP_NO_PRINTER, MB_ICONEXCLAMATION);
      return FALSE;
    }
    return TRUE;
  }
  CWinApp* app = AfxGetApp();
  // Going through the application makes it remember the choice; without an application object the
  // dialog runs directly.
  return (app ? app->DoPrintDialog(pd) : pd->DoModal()) == IDOK;
}

// Called before each page, and the flag it leaves decides whether the page loops go on. An
// override can set the flag to end a document whose length is found while printing.
void CView::OnPrepareDC(CDC*, CPrintInfo* info) {
  // Without a known number of pages the document prints on one page.
  if (info) info->m_bContinuePrinting = info->GetMaxPage() != 0xFFFF || info->m_nCurPage == 1;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }

// One handler can serve both print commands; the id of the running command tells whether to skip
// the dialog.
void CView::OnFilePrint() { printPages(afxui::currentCommandId() == ID_FILE_PRINT_DIRECT); }
void CView::OnFilePrintDirect() { printPages(true); }

void CView::printPages(bool direct) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  CPrintInfo info;
  info.m_bDirect = direct ? TRUE : FALSE;
  // The dialog and the view's overrides can destroy the window, so the handle is kept in a local
  // and tested before members are used again.
  const HWND handle = m_hWnd;
  if (!OnPreparePrinting(&info) || !IsWindow(handle)) return;
  QPrinter printer(QPrinter::HighResolution);
  setUpPrinter(printer, *info.m_pPD);
  if (m_pDocument) printer.setDocName(toQ(m_pDocument->GetTitle()));
  QPainter painter;
  // Failure is handled before OnBeginPrinting, so no OnEndPrinting is owed on this path.
  if (!printer.isValid() || !painter.begin(&printer)) {
    AfxMessageBox(AFX_IDP_FAILED_TO_PRINT, MB_ICONEXCLAMATION);
    return;
  }
  const QSize size = pageSizeOf(printer);
  PageImage page(size.width(), size.height());
  OnBeginPrinting(&page.dc(), &info);
  bool first = true;
  // GetToPage is read again each turn, so the view may lower the maximum while printing. The UINT
  // counter can pass 0xFFFF, where a WORD would wrap and never end the loop.
  for (UINT n = info.GetFromPage(); n <= info.GetToPage() && IsWindow(handle); ++n) {
    info.m_nCurPage = n;
    OnPrepareDC(&page.dc(), &info);
    // Stopping before newPage avoids a blank sheet at the end.
    if (!info.m_bContinuePrinting) break;
    info.m_rectDraw = page.rect();
    page.clear();
    OnPrint(&page.dc(), &info);
    // painter.begin already opened the first page, so three pages need two newPage calls.
    if (!first) printer.newPage();
    first = false;
    painter.drawImage(QRect(0, 0, painter.device()->width(), painter.device()->height()), page.image());
  }
  // OnEndPrinting pairs with OnBeginPrinting but is skipped once the window is gone; the painter
  // is ended either way to finish the job.
  if (IsWindow(handle)) OnEndPrinting(&page.dc(), &info);
  painter.end();
}

namespace {

// The pages of a view for a preview.
class ViewPreview : public PrintPreviewJob {
 public:
  // Keeps the window handle, to notice a destroyed view before using the callbacks, and a
  // reference to the print info, which must outlive this job.
  ViewPreview(CView* view, CPrintInfo& info, std::function<void(CDC*, CPrintInfo*)> prepare,
              std::function<void(CDC*, CPrintInfo*)> print, QSize size)
      : m_view(view->GetSafeHwnd()), m_info(info), m_prepare(std::move(prepare)), m_print(std::move(print)),
        m_page(size.width(), size.height()) {}

  CDC& dc() { return m_page.dc(); }

  // With a known maximum the count is arithmetic: pages 1 to 5 give 5. Otherwise it runs the
  // prepare callback page by page, painting nothing, until the view stops.
  int pageCount() override {
    if (m_info.GetMaxPage() != 0xFFFF) return static_cast<int>(m_info.GetToPage() - m_info.GetFromPage() + 1);
    int count = 0;
    for (UINT n = m_info.GetFromPage(); n <= m_info.GetToPage() && IsWindow(m_view); ++n) {
      m_info.m_nCurPage = n;
      m_prepare(&m_page.dc(), &m_info);
      if (!m_info.m_bContinuePrinting) break;
      ++count;
    }
    return count;
  }

  BOOL renderPage(int page, CBitmap& image) override {
    if (!IsWindow(m_view) || page < 1) return FALSE;
    // The page number is relative to the range: with a first page of 3, page 2 is document page 4.
    const UINT n = m_info.GetFromPage() + static_cast<UINT>(page - 1);
    if (n > m_info.GetToPage()) return FALSE;
    m_info.m_nCurPage = n;
    m_prepare(&m_page.dc(), &m_info);
    if (!m_info.m_bContinuePrinting) return FALSE;
    m_info.m_rectDraw = m_page.rect();
    m_page.clear();
    m_print(&m_page.dc(), &m_info);
    const std::vector<unsigned char> bits = m_page.bits();
    // Frees any earlier bitmap, so the caller may pass the same object for several pages.
    image.DeleteObject();
    return image.CreateBitmap(m_page.width(), m_page.height(), 1, 32, bits.data());
  }

 private:
  HWND m_view;
  CPrintInfo& m_info;
  std::function<void(CDC*, CPrintInfo*)> m_prepare, m_print;
  PageImage m_page;
};

}  // namespace

void CView::OnFilePrintPreview() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  CPrintInfo info;
  // Must be set before OnPreparePrinting, which reads it to skip the print dialog.
  info.m_bPreview = TRUE;
  const HWND handle = m_hWnd;
  if (!OnPreparePrinting(&info) || !IsWindow(handle)) return;
  QPrinter printer(QPrinter::HighResolution);
  setUpPrinter(printer, *info.m_pPD);
  ViewPreview job(
      this, info, [this](CDC* dc, CPrintInfo* i) { OnPrepareDC(dc, i); }, [this](CDC* dc, CPrintInfo* i) { OnPrint(dc, i); },
      pageSizeOf(printer));
  OnBeginPrinting(&job.dc(), &info);
  PrintPreviewHandler h;
  {
    std::lock_guard<std::mutex> lock(printMutex());
    h = previewHandler();
  }
  if (h) {
    // The job lives in this call's frame, so a handler must not keep a reference to it after
    // returning.
    h(job);
  } else {
    QPrintPreviewDialog dialog(&printer);
    // Qt may emit this signal more than once while the dialog is open, so each time all pages are
    // rendered anew. Capturing the local job is valid because exec() returns only after the dialog
    // closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&job](QPrinter* target) {
      QPainter painter(target);
      const int pages = job.pageCount();
      for (int p = 1; p <= pages; ++p) {
        CBitmap image;
        if (!job.renderPage(p, image)) break;
        BITMAP info;
        image.GetBitmap(&info);
        std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight) * 4);
        image.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
        // The preview keeps what is painted and replays it later: the image owns its pixels.
        const QImage q = pageImage(std::move(bits), info.bmWidth, info.bmHeight);
        if (p > 1) target->newPage();
        afxui::detail::drawPreviewPage(painter, q);
      }
    });
    dialog.exec();
  }
  if (IsWindow(handle)) OnEndPrinting(&job.dc(), &info);
}
