// What the multi-wave and the multi-frequency drawers share: the layout's fit, the selection's
// correction, one trace's polyline, the stored settings block of their drawing files, and the
// files themselves (a temporary file that replaces the target only when written whole). The
// drawers name their x scale and tick counts differently; these take them as arguments.
#pragma once

#include "afx/Archive.h"
#include "afx/Types.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "display/multi_wave/WaveDataChnl.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace multi_line_drawing {

// The layout, the selection, the amplitude scale and the drawing tools both drawers keep; each
// adds its x scale and tick counts under its own names.
struct Frame {
  int waveY = 20, axisY = 40, waveX = 20, noteX = 100, waveWidth = 60, lineSize = 20;
  INT64 bgnID = 0, selectBgn = 0, selectEnd = 1;
  double ampScale = 1.0;
  CPen selectPen;
  int selectColor = 0x0000FF;
  CFont selectFont;
  CPen baselinePen;
  CPen axisPen;
  int textColor = 0;
  CFont axisFont;
  int tickLength = 6;
  int bkColor = 0xFFFFFF;
  int autofitPending = 0;
};

// The memory picture of a display control: when either part is missing both are made anew for
// the client area (at least 1 x 1), the bitmap selected into the memory DC.
void ensureMemoryPicture(std::unique_ptr<CDC>& memDC, std::unique_ptr<CBitmap>& bitmap, CDC* paintDC, CRect client);

// The scale as drawn: finite and within 1e-6..1e6 (the nearest bound; 1 when not finite).
double validScale(double s);
// A double limited into an int's range (NaN gives the lower bound), then truncated.
int toInt(double v);

// Selects a pen, a font and a text colour into a DC and puts the previous ones back at the end
// of the scope.
class Selection {
 public:
  Selection(CDC* dc, CPen* pen, CFont* font, COLORREF text);
  ~Selection();
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  CDC* dc;
  CPen* oldPen = nullptr;
  CFont* oldFont = nullptr;
  COLORREF oldText = 0;
};

// Selects pens into a DC in turn and puts the DC's pen from before the first back at the end of
// the scope (nothing when none was selected).
class PenTurns {
 public:
  explicit PenTurns(CDC* dc) : dc(dc) {}
  ~PenTurns();
  PenTurns(const PenTurns&) = delete;
  PenTurns& operator=(const PenTurns&) = delete;
  void select(CPen* pen);

 private:
  CDC* dc;
  CPen* oldPen = nullptr;
  bool selected = false;
};

// The x axis along axisY from waveX over waveWidth with a tick of tickLength up every
// waveWidth / ticks pixels (at least 2).
void drawXAxis(CDC* dc, const Frame& f, int ticks);
// The axis' first and last labels below it, `height` pixels under the axis.
void drawXAxisLabels(CDC* dc, const Frame& f, int height, const CString& first, const CString& last);
// The y axis at waveX from axisY up to as far above the zero line (waveY), with ticks of
// tickLength on both sides of the zero line every (axisY - waveY) / ticks pixels (at least 2).
void drawYAxis(CDC* dc, const Frame& f, int ticks);
// The two scale bars from (x0, axisY): lineSize pixels to the right labelled xLabel at half a
// text height up, and lineSize up labelled yLabel one text height above; both one letter's
// width (ext) off their bar.
void drawScaleBars(CDC* dc, const Frame& f, int x0, CSize ext, const CString& xLabel, const CString& yLabel);
// The amplitude bar's label for a fT value: "%0.3f fT", or in pT above 1000 fT, the unit after
// `mark`.
CString amplitudeBarLabel(double fT, const char* mark);

// The values v[bgnID + 1 ..] as a polyline from x0 to xEnd around the line y0, clipped to the
// rectangle's height, in the pen the DC holds.
void drawTrace(CDC* dc, const double* v, INT64 n, INT64 bgnID, double xScale, double ampScale, double x0, double xEnd,
               double y0, CRect rect);

// The settings a drawing file stores, as plain values, read whole before a drawer takes them.
struct Settings {
  INT32 layout[6] = {};  // waveY, axisY, waveX, noteX, waveWidth, lineSize
  INT64 bgnID = 0, selectBgn = 0, selectEnd = 0;
  double xScale = 1.0, ampScale = 1.0;
  LOGPEN selectPen;
  INT32 selectColor = 0;
  int selectFontFlag = 0;
  LOGFONT selectFont;
  LOGPEN baselinePen, axisPen;
  INT32 textColor = 0;
  int axisFontFlag = 0;
  LOGFONT axisFont;
  INT32 tail[6] = {};  // x ticks, y ticks, tick length, background, fit flag, then the drawer's own
};

// The file's tag: false, after telling the user the file is corrupted, when the next string is
// not `tag`.
bool readTag(CArchive& ar, const char* tag);
// The record's version: false, after telling the user the format is wrong, when it is neither
// of the two accepted (pass one twice to accept only it).
bool readVersion(CArchive& ar, INT32& version, INT32 accepted, INT32 alsoAccepted);

// Reads the block with `tailCount` values at its end, every value as stored: the drawers limit
// scales and tick steps where they draw.
void readSettings(CArchive& ar, Settings& s, int tailCount);

// The pens and fonts a new drawer starts with.
template <class Drawer>
void createTools(Drawer& d) {
  d.selectPen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  d.selectFont.CreatePointFont(120, "Arial");
  d.baselinePen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  d.axisPen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  d.axisFont.CreatePointFont(120, "Arial");
}

// The block up to the fit flag; a drawer with more values writes them after it.
template <class Drawer>
void writeSettings(CArchive& ar, const Drawer& d, double xScale, int xTicks, int yTicks) {
  using F = CWaveDataChnl09File;
  for (int v : {d.waveY, d.axisY, d.waveX, d.noteX, d.waveWidth, d.lineSize}) ar << static_cast<INT32>(v);
  ar << static_cast<INT64>(d.bgnID) << static_cast<INT64>(d.selectBgn) << static_cast<INT64>(d.selectEnd) << xScale
     << d.ampScale;
  F::writePen(ar, d.selectPen);
  ar << static_cast<INT32>(d.selectColor);
  F::writeFont(ar, d.selectFont);
  F::writePen(ar, d.baselinePen);
  F::writePen(ar, d.axisPen);
  ar << static_cast<INT32>(d.textColor);
  F::writeFont(ar, d.axisFont);
  for (int v : {xTicks, yTicks, d.tickLength, d.bkColor, d.autofitPending}) ar << static_cast<INT32>(v);
}

void applyFont(CFont& font, int flag, const LOGFONT& f);

// Takes the block up to the fit flag; a drawer with more values takes them from s.tail.
template <class Drawer>
void applySettings(const Settings& s, Drawer& d, double& xScale, int& xTicks, int& yTicks) {
  using F = CWaveDataChnl09File;
  d.waveY = s.layout[0];
  d.axisY = s.layout[1];
  d.waveX = s.layout[2];
  d.noteX = s.layout[3];
  d.waveWidth = s.layout[4];
  d.lineSize = s.layout[5];
  d.bgnID = s.bgnID;
  d.selectBgn = s.selectBgn;
  d.selectEnd = s.selectEnd;
  xScale = s.xScale;
  d.ampScale = s.ampScale;
  F::applyPen(d.selectPen, s.selectPen);
  d.selectColor = s.selectColor;
  applyFont(d.selectFont, s.selectFontFlag, s.selectFont);
  F::applyPen(d.baselinePen, s.baselinePen);
  F::applyPen(d.axisPen, s.axisPen);
  d.textColor = s.textColor;
  applyFont(d.axisFont, s.axisFontFlag, s.axisFont);
  xTicks = s.tail[0];
  yTicks = s.tail[1];
  d.tickLength = s.tail[2];
  d.bkColor = s.tail[3];
  d.autofitPending = s.tail[4];
}

// The layout for a rectangle: the zero line at half its height, the x axis 100 pixels above
// its bottom, the waves over two thirds of its width and the notes to their right.
template <class Drawer>
void autofit(Drawer& d, CRect rect) {
  const int h = rect.Height();
  d.axisY = h - 100;
  d.waveY = static_cast<int>(h * 0.5);
  if (d.axisY <= d.waveY) d.axisY = d.waveY + 2;
  d.waveX = 100;
  d.waveWidth = static_cast<int>((rect.Width() - 80) * 0.6666666666666666);
  d.noteX = d.waveWidth + 120;
}

// The selection from first to last (-1 keeps an end), within the first and the last visible
// sample and in order.
template <class Drawer>
void correctSelection(Drawer& d, INT64 first, INT64 last, INT64 lastVisible) {
  if (first == -1) first = d.selectBgn;
  if (last == -1) last = d.selectEnd;
  d.selectBgn = std::min(std::max(first, d.bgnID), lastVisible);
  d.selectEnd = std::min(std::max(last, d.selectBgn), lastVisible);
}

// The archive written through a temporary file that replaces `path` only when `write` returned
// 1 and the whole file was written; 1 when saved.
int saveArchive(const CString& path, const std::function<int(CArchive&)>& write);
// The archive of `path` read by `read`; a file that ends early or is damaged is a message and 0.
int openArchive(const CString& path, const std::function<int(CArchive&)>& read);
// The file dialogs for drawing files; a chosen name to save without ".mwd" gets it appended.
bool chooseSavePath(CString& path);
bool chooseOpenPath(CString& path);

// A drawer's file through its serialize, saved whole or opened whole (saveArchive, openArchive).
template <class Drawer>
int saveDrawer(Drawer& d, const CString& path) {
  return saveArchive(path, [&d](CArchive& ar) { return d.serialize(ar); });
}
// The result is the reading's own: answering 1 for a file that could not be read would report
// a failed open as success.
template <class Drawer>
int openDrawer(Drawer& d, const CString& path) {
  return openArchive(path, [&d](CArchive& ar) { return d.serialize(ar); });
}
// The same behind the file dialogs, through the drawer's saveFile and openFile; 0 when cancelled.
template <class Drawer>
int saveDrawerByDialog(Drawer& d) {
  CString path;
  return chooseSavePath(path) ? d.saveFile(path) : 0;
}
template <class Drawer>
int openDrawerByDialog(Drawer& d) {
  CString path;
  return chooseOpenPath(path) ? d.openFile(path) : 0;
}

}  // namespace multi_line_drawing
