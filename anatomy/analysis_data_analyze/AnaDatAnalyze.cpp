// The analyser's base and measurement layers: pixels to millimetres through the renderer's zoom
// and spacing, the measurements, and the headers and values they append to the result window.
#include "anatomy/analysis_data_analyze/AnaDatAnalyze.h"

#include "anatomy/analysis_data_analyze/DlgMedImagAnalyze.h"

#include "afxui/StringTable.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Measures between points on the slice shown and logs each value as text. Apart from getAngle, a
// measurement takes its scale from viewScale, calls beginResult, which writes a header when the
// kind differs from lastAnalysis, and then hands its value to appendResult. With the window hidden
// the text is skipped but the value is still returned. lastAnalysis and datePending carry the
// header state from one call to the next; reset restarts both and drops the renderer, which must
// be set again before measuring.
const afxui::StringTableRegistration registerTitles({
    {IDS_MIA_ANGLE, "Angle"},
    {IDS_MIA_DISTANCE, "Distance"},
    {IDS_MIA_ANALYSIS_TIME, "Analysis Time"},
    {IDS_MIA_ELLIPSE_AREA, "Elipse Area"},
    {IDS_MIA_RECT_AREA, "Rectangle Area"},
    {IDS_MIA_POLYGON_AREA, "Polygon Area"},
});

}  // namespace

int CAnaDatAnalyze::setAnaDat(CAnaDataqv* volume) {
  anaData = volume;
  return 1;
}

int CAnaDatAnalyze::reset() {
  // With datePending at 1 the next header written empties the old text. kAnalysisNone matches no
  // measurement's kind, so repeating the last measurement still counts as a change.
  datePending = 1;
  lastAnalysis = kAnalysisNone;
  renderer = nullptr;
  return 1;
}

CAnaDatAnalyze1Measurement::CAnaDatAnalyze1Measurement() = default;

// m_resultDlg is left to its null initialiser: the destructor deletes it, so a shared pointer
// would be deleted twice.
CAnaDatAnalyze1Measurement::CAnaDatAnalyze1Measurement(const CAnaDatAnalyze1Measurement& other)
    : CAnaDatAnalyze(other) {}

// Copies the base state only; the target keeps the window it already owns.
CAnaDatAnalyze1Measurement& CAnaDatAnalyze1Measurement::operator=(const CAnaDatAnalyze1Measurement& other) {
  CAnaDatAnalyze::operator=(other);
  return *this;
}

CAnaDatAnalyze1Measurement::~CAnaDatAnalyze1Measurement() { delete m_resultDlg; }

CDlgMedImagAnalyze* CAnaDatAnalyze1Measurement::makeResultWindow() {
  if (!m_resultDlg) {
    auto* dlg = new CDlgMedImagAnalyze();
    // m_resultDlg is set only after Create succeeds, so a failure leaves it null and the next call
    // tries again.
    if (!dlg->Create(CDlgMedImagAnalyze::IDD, nullptr)) {
      delete dlg;
      return nullptr;
    }
    m_resultDlg = dlg;
  }
  return m_resultDlg;
}

bool CAnaDatAnalyze1Measurement::resultShown() const {
  return m_resultDlg && m_resultDlg->GetSafeHwnd() && m_resultDlg->IsWindowVisible();
}

bool CAnaDatAnalyze1Measurement::viewScale(double& zoom, double& h, double& v) const {
  if (!renderer) return false;
  zoom = renderer->fullScreenOn ? renderer->getFullScreenZoom() : renderer->getViewPlaneZoom(-1);
  float fh = 1.0f, fv = 1.0f;
  renderer->getViewPlaneSpace(fh, fv);
  h = fh, v = fv;
  return true;
}

void CAnaDatAnalyze1Measurement::beginResult(int kind, UINT titleId, const char* firstHeader, const char* laterHeader,
                                             const CString& caption) {
  if (kind == lastAnalysis) return;
  const CString title = afxui::loadString(titleId);
  CString first, later;
  first.Format(firstHeader, title);
  later.Format(laterHeader, title);
  const CString shownCaption = caption.IsEmpty() ? title : caption;
  beginResultText(kind, first, later, shownCaption, shownCaption);
}

void CAnaDatAnalyze1Measurement::beginResultText(int kind, const CString& firstHeader, const CString& laterHeader,
                                                 const CString& firstCaption, const CString& laterCaption) {
  if (kind == lastAnalysis) return;
  // Stored before the visibility test, so a hidden window still tracks the kind. datePending is
  // not touched on that path: the date line waits for the first header really written.
  lastAnalysis = kind;
  if (!resultShown()) return;
  CDlgMedImagAnalyze& dlg = *m_resultDlg;
  if (datePending == 1) {
    // "Analysis Time: y m d \n", the same line for the measurements and the voxel counts.
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    dlg.m_szResult.Empty();
    dlg.m_szResult.AppendFormat("%s: %d %d %d \n", afxui::loadString(IDS_MIA_ANALYSIS_TIME),
                                static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month())),
                                static_cast<int>(static_cast<unsigned>(today.day())));
    dlg.m_szResult += firstHeader;
    dlg.m_szCaption = firstCaption;
    datePending = 0;
  } else {
    dlg.m_szResult += laterHeader;
    dlg.m_szCaption = laterCaption;
  }
  // Only the caption changes here; the header text reaches the control with the next
  // appendResultText, through UpdateData(FALSE).
  dlg.SetWindowText(dlg.m_szCaption);
}

double CAnaDatAnalyze1Measurement::appendResult(double value) {
  CString line;
  line.Format(" %0.04f \n", value);
  appendResultText(line);
  return value;
}

void CAnaDatAnalyze1Measurement::appendResultText(const CString& lines) {
  if (!resultShown()) return;
  m_resultDlg->m_szResult += lines;
  m_resultDlg->UpdateData(FALSE);
}

double CAnaDatAnalyze1Measurement::directionDegrees(double dx, double dy) {
  if (dx == 0.0 && dy == 0.0) return 90.0;
  // atan2 gives -180 to 180, so (0, -1) yields -90 and becomes 270. A tiny negative angle plus 360
  // can round to exactly 360, which the last line turns into 0.
  double a = std::atan2(dy, dx) * (180.0 / std::numbers::pi);
  if (a < 0.0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}

float CAnaDatAnalyze1Measurement::get2PtDistanceZS(float x1, float y1, float x2, float y2) {
  double zoom, h, v;
  if (!viewScale(zoom, h, v)) return 0;
  beginResult(kAnalysisDistance, IDS_MIA_DISTANCE, "**%s (mm)**\n", "**%s (mm)**\n");
  // At zoom 2 and 0.5 mm spacing, offsets of 30 and 40 pixels become 7.5 and 10 mm, a distance of
  // 12.5.
  const double dx = (double(x2) - x1) / zoom * h;
  const double dy = (double(y1) - y2) / zoom * v;
  const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  return appendResult(d);
}

double CAnaDatAnalyze1Measurement::getAngle2PtZS(int x1, int y1, int x2, int y2) {
  double zoom, h, v;
  if (!anaData || !viewScale(zoom, h, v)) return 0;
  beginResult(kAnalysisAngle2Pt, IDS_MIA_ANGLE, "**%s**\n", "**%s**\n");
  // y1 - y2 turns the downward client y upwards. Scaling each axis matters when the spacings
  // differ: a 45 degree pixel line with h = 1 and v = 2 measures about 63.4.
  const double a = directionDegrees((double(x2) - x1) / zoom * h, (double(y1) - y2) / zoom * v);
  return appendResult(a);
}

// Works on raw pixels: needs no renderer, ignores spacing and logs nothing.
double CAnaDatAnalyze1Measurement::getAngle(int xv, int yv, int x, int y) {
  return directionDegrees(double(x) - xv, double(yv) - y);
}

double CAnaDatAnalyze1Measurement::getAngle3PtZS(int x1, int y1, int xv, int yv, int x2, int y2) {
  double zoom, h, v;
  if (!viewScale(zoom, h, v)) return 0;
  beginResult(kAnalysisAngle3Pt, IDS_MIA_ANGLE, "**%s**\n", "\n**%s**\n");
  // Millimetres in double: whole-millimetre vertices would bend short legs by many degrees.
  const auto mx = [&](int c) { return c / zoom * h; };
  const auto my = [&](int c) { return c / zoom * v; };
  const double a1 = directionDegrees(mx(x1) - mx(xv), my(yv) - my(y1));
  const double a2 = directionDegrees(mx(x2) - mx(xv), my(yv) - my(y2));
  double a = std::fabs(a1 - a2);
  // Directions of 350 and 10 differ by 340, but the angle between the legs is 20.
  if (a > 180.0) a = 360.0 - a;
  return appendResult(a);
}

double CAnaDatAnalyze1Measurement::getRectAreaZS(int x1, int y1, int x2, int y2) {
  double zoom, h, v;
  if (!viewScale(zoom, h, v)) return 0;
  beginResult(kAnalysisRectArea, IDS_MIA_RECT_AREA, "**%s(mm^2)**\n", "**%s(mm^2)**\n");
  // fabs lets the corners come in any order.
  const double area = std::fabs(((double(y2) - y1) / zoom * v) * ((double(x2) - x1) / zoom * h));
  return appendResult(area);
}

double CAnaDatAnalyze1Measurement::getEllipseAreaZS(int x1, int y1, int x2, int y2) {
  double zoom, h, v;
  if (!viewScale(zoom, h, v)) return 0;
  beginResult(kAnalysisEllipseArea, IDS_MIA_ELLIPSE_AREA, "**%s(mm^2)**\n", "\n**%s(mm^2)**\n");
  // Half the scaled width and height are the semi-axes: 5 by 2.5 mm gives pi * 2.5 * 1.25, about
  // 9.82.
  const double a = std::fabs(double(x2) - x1) / zoom * h / 2.0;
  const double b = std::fabs(double(y2) - y1) / zoom * v / 2.0;
  const double area = std::numbers::pi * a * b;
  return appendResult(area);
}
