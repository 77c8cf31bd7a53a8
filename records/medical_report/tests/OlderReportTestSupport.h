// Helpers of the older report's tests: a canvas that records what a page draws, the bytes of
// an empty bio-image data set, and a setup window with known content.
#pragma once

#include "afx/String.h"
#include "afxui/Gdi.h"
#include "records/medical_report/DlgMedicalReportSetup.h"
#include "records/medimage_report/ReportCanvas.h"

#include <vector>

namespace oldertest {

// Records every line, font and text of a page on a device of `dpi` dots per inch; text
// extents are those of the 96-dpi screen scaled to it.
class RecordingCanvas : public medreport::ReportCanvas {
 public:
  struct Line {
    int x0, y0, x1, y1, width;
  };
  struct Text {
    int x, y;
    CString text;
    LOGFONT font;
    COLORREF color;
  };
  explicit RecordingCanvas(int dpi = 96);
  ~RecordingCanvas() override;
  int dpiX() const override { return m_dpi; }
  int dpiY() const override { return m_dpi; }
  bool isPrinter() const override { return false; }
  void fillRect(const CRect&, COLORREF) override {}
  void line(int x0, int y0, int x1, int y1, int width, COLORREF) override { lines.push_back({x0, y0, x1, y1, width}); }
  void selectFont(const LOGFONT& font) override;
  CSize textExtent(const CString& text) override;
  void text(int x, int y, const CString& text, COLORREF color, COLORREF) override {
    texts.push_back({x, y, text, m_font, color});
  }
  void image(CBioAnaDataView2Dfaceqv*, int, int, int, int) override {}
  void invertRect(const CRect&) override {}
  void frameRect(const CRect&, int, COLORREF) override {}

  // The recorded texts equal to `s`; their count.
  int count(const char* s) const;
  const Text* find(const char* s) const;
  std::vector<Line> lines;
  std::vector<Text> texts;
  std::vector<LOGFONT> fonts;

 private:
  int m_dpi;
  LOGFONT m_font{};
  CDC* m_dc;
  medreport::DCCanvas* m_screen;
};

// The bytes an empty bio-image data set stores.
std::vector<BYTE> emptyBioSetBytes();

// The setup window archive of a report (for before/after comparisons).
std::vector<BYTE> reportBytes(older_report::CDlgMedicalReportSetup& d);

}  // namespace oldertest
