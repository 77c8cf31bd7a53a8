// The drawing pieces and the drawing-file handling both multi-line drawers share.
#include "display/multi_wave/MultiLineDrawing.h"

#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <cmath>

namespace multi_line_drawing {

// Holds the stateless drawing steps and archive helpers that the drawers call with their own
// Frame, scales and tick counts. Scales and coordinates pass through validScale and toInt, so
// stored values can be read as they are and limited at drawing time. The small scope classes
// restore what they changed in a DC. For files, the path choosers, the archive wrappers and the
// tag, version and settings readers are used in that order.
void ensureMemoryPicture(std::unique_ptr<CDC>& memDC, std::unique_ptr<CBitmap>& bitmap, CDC* paintDC, CRect client) {
  // An existing picture is kept whatever the client size is now; to get a new size, one of the two
  // parts has to be dropped first.
  if (bitmap && memDC) return;
  // The DC goes before the bitmap, since GDI does not delete a bitmap that is still selected into
  // a DC.
  memDC.reset();
  bitmap.reset();
  memDC = std::make_unique<CDC>();
  memDC->CreateCompatibleDC(paintDC);
  bitmap = std::make_unique<CBitmap>();
  // Made from the paint DC: a new memory DC holds a monochrome bitmap, and one compatible with it
  // would have no colours.
  bitmap->CreateCompatibleBitmap(paintDC, std::max(client.Width(), 1), std::max(client.Height(), 1));
  memDC->SelectObject(bitmap.get());
}

namespace {
const char* const kFilter = "Multiple Waves(*.mwd)|*.mwd|All Files(*.*)|*.*||";
}  // namespace

double validScale(double s) {
  // Tested first because std::clamp would hand a NaN through. Zero and negative scales become
  // 1e-6, so the result can be used as a divisor.
  if (!std::isfinite(s)) return 1.0;
  return std::clamp(s, 1e-6, 1e6);
}

int toInt(double v) {
  // The negated comparison is also true for NaN. The limits lie well inside the int range, leaving
  // room to add offsets.
  if (!(v >= -1.0e9)) v = -1.0e9;
  if (v > 1.0e9) v = 1.0e9;
  return static_cast<int>(v);
}

Selection::Selection(CDC* dc, CPen* pen, CFont* font, COLORREF text) : dc(dc) {
  if (pen) oldPen = dc->SelectObject(pen);
  if (font) oldFont = dc->SelectObject(font);
  oldText = dc->SetTextColor(text);
}

Selection::~Selection() {
  dc->SetTextColor(oldText);
  if (oldFont) dc->SelectObject(oldFont);
  if (oldPen) dc->SelectObject(oldPen);
}

PenTurns::~PenTurns() {
  if (selected) dc->SelectObject(oldPen);
}

void PenTurns::select(CPen* pen) {
  CPen* prev = dc->SelectObject(pen);
  // Only the first call remembers the DC's pen; on later calls the previous pen is merely the one
  // selected here before.
  if (!selected) {
    oldPen = prev;
    selected = true;
  }
}

void drawXAxis(CDC* dc, const Frame& f, int ticks) {
  dc->MoveTo(f.waveX, f.axisY);
  dc->LineTo(f.waveX + f.waveWidth, f.axisY);
  // 600 pixels and 10 ticks give a step of 60. The inner limit prevents a division by zero for a
  // stored count of 0, the outer one keeps the loop below advancing.
  const int step = std::max(f.waveWidth / std::max(ticks, 1), 2);
  for (int x = f.waveX; x <= f.waveX + f.waveWidth; x += step) {
    dc->MoveTo(x, f.axisY);
    dc->LineTo(x, f.axisY - f.tickLength);
  }
}

void drawXAxisLabels(CDC* dc, const Frame& f, int height, const CString& first, const CString& last) {
  dc->TextOut(f.waveX, f.axisY + height, first);
  dc->TextOut(f.waveX + f.waveWidth, f.axisY + height, last);
}

void drawYAxis(CDC* dc, const Frame& f, int ticks) {
  // The axis reaches as far above the zero line as axisY lies below it: waveY 200 and axisY 350
  // run from 350 up to 50.
  const int span = f.axisY - f.waveY;
  dc->MoveTo(f.waveX, f.axisY);
  dc->LineTo(f.waveX, f.waveY - span);
  const int step = std::max(span / std::max(ticks, 1), 2);
  for (int k = 0; f.waveY + k * step <= f.axisY; ++k) {
    for (int y : {f.waveY + k * step, f.waveY - k * step}) {
      dc->MoveTo(f.waveX, y);
      dc->LineTo(f.waveX + f.tickLength, y);
    }
  }
}

void drawScaleBars(CDC* dc, const Frame& f, int x0, CSize ext, const CString& xLabel, const CString& yLabel) {
  dc->MoveTo(x0, f.axisY);
  dc->LineTo(x0 + f.lineSize, f.axisY);
  dc->TextOut(x0 + f.lineSize + ext.cx, toInt(f.axisY - ext.cy * 0.5), xLabel);
  dc->MoveTo(x0, f.axisY);
  dc->LineTo(x0, f.axisY - f.lineSize);
  dc->TextOut(x0 + ext.cx, f.axisY - f.lineSize - ext.cy, yLabel);
}

CString amplitudeBarLabel(double fT, const char* mark) {
  CString label;
  if (fT > 1000.0)
    label.Format("%0.3f %spT", fT / 1000.0, mark);
  else
    label.Format("%0.3f %sfT", fT, mark);
  return label;
}

bool readTag(CArchive& ar, const char* tag) {
  CString read;
  ar >> read;
  if (read == CString(tag)) return true;
  AfxMessageBox("MEG draw file is corrupted!");
  return false;
}

bool readVersion(CArchive& ar, INT32& version, INT32 accepted, INT32 alsoAccepted) {
  ar >> version;
  if (version == accepted || version == alsoAccepted) return true;
  AfxMessageBox("Wrong one-wave draw file format!!?");
  return false;
}

void drawTrace(CDC* dc, const double* v, INT64 n, INT64 bgnID, double xScale, double ampScale, double x0, double xEnd,
               double y0, CRect rect) {
  bool first = true;
  // A bgnID at or past the end draws nothing, and testing it first keeps the + 1 from overflowing.
  // A negative one starts at sample 0: with bgnID -5 that sample lies 5 steps right of x0.
  const INT64 start = bgnID < n ? std::max<INT64>(bgnID + 1, 0) : n;
  for (INT64 j = start; j < n; ++j) {
    const double xd = std::trunc((static_cast<double>(j) - static_cast<double>(bgnID)) * xScale + x0);
    // With a positive scale x only grows, so the remaining samples are outside too.
    if (xd > xEnd) break;
    // Positive values go up the screen: y0 200, value 300 and scale 0.5 give 50. Values beyond the
    // rectangle run along its edge.
    const double yd = std::clamp(std::trunc(y0 - v[j] * ampScale), static_cast<double>(rect.top),
                                 static_cast<double>(rect.bottom));
    const int x = toInt(xd), y = toInt(yd);
    if (first) {
      dc->MoveTo(x, y);
      first = false;
    } else {
      dc->LineTo(x, y);
    }
  }
}

void readSettings(CArchive& ar, Settings& s, int tailCount) {
  using F = CWaveDataChnl09File;
  // The reads follow writeSettings field by field; a change in order or width there must be made
  // here as well.
  for (INT32& v : s.layout) ar >> v;
  ar >> s.bgnID >> s.selectBgn >> s.selectEnd >> s.xScale >> s.ampScale;
  F::readPen(ar, s.selectPen);
  ar >> s.selectColor;
  s.selectFontFlag = F::readFont(ar, s.selectFont);
  F::readPen(ar, s.baselinePen);
  F::readPen(ar, s.axisPen);
  ar >> s.textColor;
  s.axisFontFlag = F::readFont(ar, s.axisFont);
  // Limited to the six places of tail, whatever count is passed.
  for (int i = 0; i < std::clamp(tailCount, 0, 6); ++i) ar >> s.tail[i];
}

void applyFont(CFont& font, int flag, const LOGFONT& f) {
  // Without a stored font the drawer keeps the one it has.
  if (!flag) return;
  // The old handle must be released before the CFont object can take a new one.
  font.DeleteObject();
  font.CreateFontIndirect(&f);
}

int saveArchive(const CString& path, const std::function<int(CArchive&)>& write) {
  return afx::saveArchive(path, [&](CArchive& ar) { return write(ar) != 0; }) ? 1 : 0;
}

int openArchive(const CString& path, const std::function<int(CArchive&)>& read) {
  CFile file;
  // A file that cannot be opened gives 0 without a message from here.
  if (!file.Open(path, CFile::modeRead)) return 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    // The archive throws when the data ends early. The message below holds only if the reader
    // fills local objects and hands them over at the end, as the drawer's serialize does.
    return read(ar);
  } catch (const CException&) {
    AfxMessageBox("The multiple-waves file is incomplete or damaged; nothing was read.");
    return 0;
  }
}

bool chooseSavePath(CString& path) {
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kFilter));
  // Cancelling leaves the caller's path as it was.
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  if (path.Find(".mwd") < 0) path += ".mwd";
  return true;
}

bool chooseOpenPath(CString& path) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                     CString(kFilter));
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

}  // namespace multi_line_drawing
