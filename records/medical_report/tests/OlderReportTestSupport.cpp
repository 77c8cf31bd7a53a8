/*
 * Records what a page draws while a 96-dpi screen canvas measures its text. Fonts go to that
 * canvas scaled down and extents come back scaled up, so a measurement depends on the font
 * selected last. The byte helpers turn a report or an empty image set into archive bytes.
 */
#include "OlderReportTestSupport.h"

#include "afxui/DC.h"
#include "anatomy/bio_analysis_data/FaceBioAnaData.h"

#include <testsupport/ArchiveBytes.h>

#include <cmath>
#include <cstring>

namespace oldertest {

RecordingCanvas::RecordingCanvas(int dpi) : m_dpi(dpi), m_dc(new CDC) {
  m_dc->CreateCompatibleDC(nullptr);
  m_screen = new medreport::DCCanvas(m_dc);
}

RecordingCanvas::~RecordingCanvas() {
  // The screen canvas was built on m_dc, so it goes first.
  delete m_screen;
  delete m_dc;
}

void RecordingCanvas::selectFont(const LOGFONT& font) {
  m_font = font;
  fonts.push_back(font);
  // At 384 dpi a height of -64 becomes -16 here; the recorded font keeps -64.
  LOGFONT screen = font;
  screen.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * 96.0 / m_dpi));
  m_screen->selectFont(screen);
}

CSize RecordingCanvas::textExtent(const CString& text) {
  const CSize s = m_screen->textExtent(text);
  const double k = m_dpi / 96.0;
  return CSize(static_cast<int>(std::lround(s.cx * k)), static_cast<int>(std::lround(s.cy * k)));
}

int RecordingCanvas::count(const char* s) const {
  int n = 0;
  for (const Text& t : texts)
    if (t.text == CString(s)) ++n;
  return n;
}

const RecordingCanvas::Text* RecordingCanvas::find(const char* s) const {
  for (const Text& t : texts)
    if (t.text == CString(s)) return &t;
  return nullptr;
}

std::vector<BYTE> emptyBioSetBytes() {
  CFaceBioAnaDataqv set;
  return testsupport::storeWith([&](CArchive& ar) { return set.serialize(ar); });
}

std::vector<BYTE> reportBytes(older_report::CDlgMedicalReportSetup& d) {
  return testsupport::storeWith([&](CArchive& ar) { return d.serializeReport(ar); });
}

}  // namespace oldertest
