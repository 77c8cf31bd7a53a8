// Where report pages are drawn: a device context (the preview bitmap, a caller's DC), or a page
// of a PDF file or a printer through Qt's painter, where text stays text. The page layout talks
// to either through ReportCanvas, so both produce the same page.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Gdi.h"

#include <memory>
#include <vector>

class CDC;
class CBioAnaDataView2Dfaceqv;

namespace medreport {

class ReportCanvas {
 public:
  virtual ~ReportCanvas() = default;
  virtual int dpiX() const = 0;
  virtual int dpiY() const = 0;
  // A printer keeps a strip at the bottom of its page free.
  virtual bool isPrinter() const = 0;
  virtual void fillRect(const CRect& rect, COLORREF color) = 0;
  // A solid line `width` device pixels wide.
  virtual void line(int x0, int y0, int x1, int y1, int width, COLORREF color) = 0;
  virtual void selectFont(const LOGFONT& font) = 0;
  // Width and one-line height of the text in the selected font.
  virtual CSize textExtent(const CString& text) = 0;
  // The text with its top-left corner at (x, y), on the background colour.
  virtual void text(int x, int y, const CString& text, COLORREF color, COLORREF background) = 0;
  virtual void image(CBioAnaDataView2Dfaceqv* view, int x, int y, int w, int h) = 0;
  virtual void invertRect(const CRect& rect) = 0;
  virtual void frameRect(const CRect& rect, int width, COLORREF color) = 0;
};

// On a device context of 96 pixels per inch.
class DCCanvas : public ReportCanvas {
 public:
  explicit DCCanvas(CDC* dc, bool printer = false);
  ~DCCanvas() override;
  int dpiX() const override;
  int dpiY() const override;
  bool isPrinter() const override { return m_printer; }
  void fillRect(const CRect& rect, COLORREF color) override;
  void line(int x0, int y0, int x1, int y1, int width, COLORREF color) override;
  void selectFont(const LOGFONT& font) override;
  CSize textExtent(const CString& text) override;
  void text(int x, int y, const CString& text, COLORREF color, COLORREF background) override;
  void image(CBioAnaDataView2Dfaceqv* view, int x, int y, int w, int h) override;
  void invertRect(const CRect& rect) override;
  void frameRect(const CRect& rect, int width, COLORREF color) override;

 private:
  CDC* m_dc;
  bool m_printer;
  CFont m_font;
  CFont* m_oldFont = nullptr;
};

// The lines of a text broken at spaces to fit `width` on the canvas (and at its line breaks);
// a word wider than the width is broken between characters (which is also how text without
// spaces, Chinese, wraps). With `trailingSpace` a space ending a paragraph stays on its line.
std::vector<CString> wrapText(ReportCanvas& canvas, const CString& text, int width, bool trailingSpace);

// Pages of a PDF file or of a printer; each page is drawn on canvas() between beginPage and
// the next beginPage or finish.
class PrintJob {
 public:
  // A PDF file of the paper size (in inches) at `dpi` dots per inch.
  static std::unique_ptr<PrintJob> pdf(const CString& path, double widthInches, double heightInches, int dpi);
  // The printer by name (empty: the default one) or, with outputFile, a PDF file through the
  // printer layer; the paper size in inches.
  static std::unique_ptr<PrintJob> printer(const CString& printerName, const CString& outputFile,
                                           double widthInches, double heightInches, int dpi);
  virtual ~PrintJob() = default;
  // False when the output could not be opened.
  virtual bool ok() const = 0;
  // Starts the next page (the first one too); false when the output refuses it.
  virtual bool beginPage() = 0;
  virtual ReportCanvas& canvas() = 0;
  // The page in device pixels, from (0, 0).
  virtual CRect pageRect() const = 0;
  // Ends the document; false when it could not be written.
  virtual bool finish() = 0;
};

}  // namespace medreport
