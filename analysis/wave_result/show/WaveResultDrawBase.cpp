// The layout state, background, time grid and archived settings of the wave-result drawers.
#include "analysis/wave_result/show/WaveResultDrawBase.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <cmath>

namespace waveresultdraw {

// Made before the first object is selected or colour set, it holds what the DC had, and its
// destructor puts that back on every way out of the scope. `dc` must not be null and must outlive
// this object.
DcState::DcState(CDC* dc)
    : dc(dc), pen(dc->GetCurrentPen()), font(dc->GetCurrentFont()), text(dc->GetTextColor()), back(dc->GetBkColor()) {}

// Pens and the font belong to the drawer, and giving the old ones back leaves none of them
// selected in the DC when they are deleted. Brush, background mode and current position are not
// restored.
DcState::~DcState() {
  if (pen) dc->SelectObject(pen);
  if (font) dc->SelectObject(font);
  dc->SetTextColor(text);
  dc->SetBkColor(back);
}

// Large gains and far-off samples give coordinates beyond an int, and a plain cast could wrap them
// to the opposite side of the view. Here 5000000 becomes 1000000, still far outside on the correct
// side.
int px(INT64 v) { return static_cast<int>(std::clamp<INT64>(v, -1000000, 1000000)); }

}  // namespace waveresultdraw

using waveresultdraw::DcState;
using waveresultdraw::px;

CWaveResultDrawBase::CWaveResultDrawBase() {
  tracePen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  baseLinePen.CreatePen(PS_SOLID, 1, RGB(255, 125, 44));
  gridMinorPen.CreatePen(PS_DOT, 1, RGB(80, 116, 248));
  gridMajorPen.CreatePen(PS_SOLID, 1, RGB(40, 116, 248));
  axisPen.CreatePen(PS_SOLID, 1, RGB(255, 20, 20));
  // Held by pointer and owned by the drawer, so that setupFont can exchange it as a whole.
  font = new CFont;
  font->CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Arial");
}

CWaveResultDrawBase::~CWaveResultDrawBase() { delete font; }

// Mode 0 is the overlay, 1 the columns, 2 the overlay beside the columns. A negative number
// arrives as a huge unsigned one and is refused like any other above 2, with the current mode
// kept.
int CWaveResultDrawBase::setDisplayMode(unsigned mode) {
  if (mode > 2) {
    AfxMessageBox("Set wrong display mode!");
    return 0;
  }
  displayMode = static_cast<int>(mode);
  return 1;
}

// The dialog opens on the current font and colour. Cancelling it, or a font that cannot be
// created, leaves font, colour and size as they were. The name column keeps its measured size
// until fitNameColumn runs again.
int CWaveResultDrawBase::setupFont() {
  LOGFONT current;
  font->GetLogFont(&current);
  CFontDialog chooser(&current, CF_SCREENFONTS | CF_EFFECTS);
  chooser.m_cf.rgbColors = textColor;
  if (chooser.DoModal() != IDOK) return 0;
  LOGFONT chosen;
  chooser.GetCurrentFont(&chosen);
  // The new font is created before the old one is deleted, so the drawer has a usable font at
  // every moment.
  CFont* replacement = new CFont;
  if (!replacement->CreateFontIndirect(&chosen)) {
    delete replacement;
    return 0;
  }
  delete font;
  font = replacement;
  textColor = chooser.GetColor();
  // CFontDialog::GetSize counts in tenths of a point, so 12 points are stored as 120.
  fontPointSize = chooser.GetSize();
  return 0;
}

// The range matches the seven entries of the column box, and the lower bound matters because the
// count is used as a divisor.
int CWaveResultDrawBase::setDisplayColumn(int columns) { return displayColumn = std::clamp(columns, 1, 7); }

int CWaveResultDrawBase::setOverlayType(int type) { return overlayType = std::clamp(type, 0, 2); }

// These are the overlay's axes: a vertical line where the names end and the baseline from there to
// the right edge. With showBaseLines off nothing is drawn, and the result is still 1.
int CWaveResultDrawBase::drawbackground(CDC* dc, CRect rect) {
  if (!dc) return 0;
  if (showBaseLines) {
    DcState keep(dc);
    dc->SelectObject(&baseLinePen);
    dc->MoveTo(px(nameWidth), rect.top);
    dc->LineTo(px(nameWidth), rect.bottom);
    dc->MoveTo(px(nameWidth), px(baseLineY));
    dc->LineTo(rect.right, px(baseLineY));
  }
  return 1;
}

int CWaveResultDrawBase::drawTimeDmnScaleBar(CDC* dc, CRect rect) {
  if (!dc) return 0;
  DcState keep(dc);
  dc->SetTextColor(textColor);
  dc->SetBkColor(textBkColor);
  dc->SelectObject(&axisPen);
  dc->SelectObject(font);
  // A step of 0 would keep the loop below at the same x for ever.
  const INT64 step = std::max<INT64>(gridStep, 1);
  INT64 sum = 0;
  for (INT64 x = rect.left; x < rect.right; x += step) {
    // `sum` holds the pixels covered by minor lines since the last major one; once it reaches
    // gridMajorSpan, the next line is major and the count restarts. With step 10 and span 50, five
    // minor lines stand between two major ones.
    if (sum < gridMajorSpan) {
      dc->SelectObject(&gridMinorPen);
      sum += step;
    } else {
      dc->SelectObject(&gridMajorPen);
      sum = 0;
    }
    dc->MoveTo(px(x), rect.top);
    dc->LineTo(px(x), rect.bottom);
    dc->SelectStockObject(BLACK_PEN);
  }
  return 1;
}

// The methods here that divide by pixelsPerSample call this first, directly or through their
// caller, since the member can be set to anything from outside. NaN and infinity become 1 because
// std::clamp would let a NaN pass.
void CWaveResultDrawBase::clampScale() {
  pixelsPerSample = std::isfinite(pixelsPerSample)
                        ? std::clamp(pixelsPerSample, waveresultdraw::kMinScale, waveresultdraw::kMaxScale)
                        : 1.0;
}

// In the overlay, a point over the names counts as the first visible sample: with nameWidth 60,
// scale 0.5 and beginSample 1000, x 160 in a rect starting at 0 gives 1000 + 100 / 0.5 = 1200. In
// columns, a point outside every trace gives 0, which looks the same as sample 0; traceSampleAt
// tells the two apart. The result is not limited to the length of the data.
INT64 CWaveResultDrawBase::sampleAtX(INT64 x, CRect rect) {
  clampScale();
  if (displayMode == 0) {
    INT64 c = std::max<INT64>(x - nameWidth - rect.left, 0);
    if (c > rect.right) c = rect.right - 1;
    return beginSample + static_cast<INT64>(c / pixelsPerSample);
  }
  for (int i = 0; i < displayColumn; ++i) {
    const INT64 left = traceLeft(rect.left, i);
    if (x > left && x < left + columnWidth) return beginSample + static_cast<INT64>((x - left) / pixelsPerSample);
  }
  return 0;
}

// On false neither `hit` nor `sample` is written. In mode 2 a true result leaves `hit` untouched,
// so the caller has to initialise it.
bool CWaveResultDrawBase::traceSampleAt(CPoint point, CRect rect, int& hit, INT64& sample) {
  clampScale();
  if (displayMode == 0) {
    INT64 c = std::max<INT64>(point.x - nameWidth - rect.left, 0);
    if (c > rect.right) c = rect.right - 1;
    hit = 1;
    sample = beginSample + static_cast<INT64>(c / pixelsPerSample);
    return true;
  }
  // Beside the overlay the view is divided into one part more than there are columns.
  const int columns = displayMode == 2 ? displayColumn + 1 : displayColumn;
  for (int i = 0; i < columns; ++i) {
    const INT64 left = traceLeft(rect.left, i);
    if (point.x > left && point.x < left + columnWidth) {
      INT64 offset = point.x - left;
      if (displayMode == 2) offset -= nameWidth;
      offset = std::max<INT64>(offset, 0);
      if (displayMode == 1) hit = 1;
      sample = beginSample + static_cast<INT64>(offset / pixelsPerSample);
      return true;
    }
  }
  return false;
}

// The row under a point in the name area, counted through all columns: with 8 rows per column, the
// third name of the second column is 10. rowsPerColumn is a divisor and must not be 0.
int CWaveResultDrawBase::nameRowAt(CPoint point, CRect rect, int rows) const {
  if (displayMode != 1) return -1;
  for (int r = 0; r < rows; ++r) {
    const int column = r / rowsPerColumn, row = r % rowsPerColumn;
    if (column >= displayColumn) break;
    const INT64 left = traceLeft(rect.left, column);
    INT64 top = 0, bottom = 0;
    waveview::rowBand(*this, row, top, bottom);
    // Only the lower edge of the band is tested. Rows are tried from the top down, so the first
    // match is the right one, and a point above the first band counts as that column's first row.
    if (point.x >= left - nameWidth && point.x <= left && point.y <= bottom + 1) return r;
  }
  return -1;
}

// Only the pointer is kept and the destructor does not delete it, so the list has to outlive its
// use here.
int CWaveResultDrawBase::setDrawMEGData(CArrayMEDataSetqv* list) {
  dataSetList = list;
  return updateMEGData();
}

// Rows fill a column downwards before the next begins: with 8 rows per column, r 10 is column 1,
// row 2. Callers stop at the first false, since later rows lie even further right.
bool CWaveResultDrawBase::cellOf(int r, int& column, int& row) const {
  column = r / rowsPerColumn;
  row = r % rowsPerColumn;
  return column < displayColumn;
}

void CWaveResultDrawBase::drawRowBaselines(CDC* dc, CRect rect, int rows) {
  if (!showBaseLines) return;
  waveresultdraw::DcState keep(dc);
  dc->SelectObject(&baseLinePen);
  int column = 0, row = 0;
  for (int r = 0; r < rows && cellOf(r, column, row); ++r) {
    const int y = waveresultdraw::px(rowBase(row));
    dc->MoveTo(waveresultdraw::px(traceLeft(rect.left, column)), y);
    dc->LineTo(waveresultdraw::px(traceRight(rect.left, column)), y);
  }
}

CPoint CWaveResultDrawBase::rowNamePoint(CRect rect, int column, int row) const {
  return CPoint(waveresultdraw::px(traceLeft(rect.left, column) - nameWidth),
                waveresultdraw::px(waveview::rowTextTop(*this, row)));
}

CPoint CWaveResultDrawBase::rowValuePoint(CRect rect, int column, int row) const {
  return CPoint(waveresultdraw::px(traceRight(rect.left, column) + 6), waveresultdraw::px(waveview::rowTextTop(*this, row)));
}

void CWaveResultDrawBase::writeRowTexts(CDC* dc, CRect rect, int rows, bool valuePlace,
                                        const std::function<CString(int)>& text,
                                        const std::function<bool(int)>& isCurrent) {
  constexpr COLORREF kCurrentRow = RGB(255, 0, 0);
  DcState keep(dc);
  dc->SelectObject(font);
  dc->SetBkColor(textBkColor);
  int column = 0, row = 0;
  for (int r = 0; r < rows && cellOf(r, column, row); ++r) {
    const CString t = text(r);
    // An empty text skips the cell, whose earlier pixels stay.
    if (t.IsEmpty()) continue;
    dc->SetTextColor(isCurrent(r) ? kCurrentRow : textColor);
    const CPoint at = valuePlace ? rowValuePoint(rect, column, row) : rowNamePoint(rect, column, row);
    dc->TextOut(at.x, at.y, t);
  }
}

// Sets up one step of the movie: turns the page when the pen has left the first column, redraws
// baselines and grid, and returns the pen's x in that column. movieStep counts samples from
// beginSample, and the scale must already be valid.
INT64 CWaveResultDrawBase::startMovieStep(CDC* dc, CRect rect, INT64 maxSample, INT64& movieStep,
                                          const std::function<void()>& redrawTexts,
                                          const std::function<void()>& drawBaselines, INT64& sample) {
  INT64 x = rect.left + nameWidth + static_cast<INT64>(movieStep * pixelsPerSample);
  if (x >= traceLeft(rect.left, 0) + columnWidth) {
    movieStep = 0;
    // A page is as many samples as fit a column: 400 pixels at scale 0.5 move beginSample on by
    // 800. Past the end of the data it returns to 0.
    beginSample += static_cast<INT64>(columnWidth / pixelsPerSample);
    if (beginSample >= maxSample) beginSample = 0;
    redrawTexts();
    x = rect.left + nameWidth;
  }
  drawBaselines();
  for (int i = 0; i < displayColumn && showGrid; ++i) {
    const INT64 left = traceLeft(rect.left, i);
    drawTimeDmnScaleBar(dc, CRect(waveresultdraw::px(left), rect.top, waveresultdraw::px(left + columnWidth), rect.bottom));
  }
  sample = movieStep + beginSample;
  if (sample >= maxSample) {
    // The data ended inside a page. The pen keeps its x and goes on with the first page: with
    // beginSample 800, movieStep 200 and 1000 samples, the next sample is 200.
    beginSample = 0;
    sample = movieStep;
  }
  return x;
}

int CWaveResultDrawBase::_calculateColumnBlockH(CRect rect) {
  // The rows are counted only after the data update succeeded; on failure the layout is not
  // recalculated.
  if (!updateMEGData()) return 0;
  waveview::layoutColumns(*this, rect, columnRows());
  return 1;
}

int CWaveResultDrawBase::_drawColumnChannelBaseLine(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData()) return 0;
  drawRowBaselines(dc, rect, baselineRows());
  return 1;
}

// The remembered heights return to the baseline. beginSample stays, so the movie restarts at the
// page now shown.
int CWaveResultDrawBase::restartMovie(size_t slots) {
  movieLastY.assign(slots, 0.0);
  movieStep = 0;
  return 1;
}

// Each call draws one sample of every shown row and returns its number. Only mode 1 draws traces
// and advances; the other modes get just the texts, baselines and grid. Every slot in the traces
// must be below `slots`.
unsigned CWaveResultDrawBase::drawMovieStep(CDC* dc, CRect rect, INT64 maxSample, size_t slots, double factor,
                                            const std::function<std::vector<MovieTrace>()>& traces) {
  using waveresultdraw::px;
  if (maxSample <= 0) return 0;
  clampScale();
  // A changed number of traces discards the old heights, which keeps the slot index below within
  // the vector.
  if (movieLastY.size() != slots) movieLastY.assign(slots, 0.0);
  INT64 s = 0;
  INT64 x = startMovieStep(
      dc, rect, maxSample, movieStep,
      [&] {
        _drawColumnChannelName(dc, rect);
        _drawColumnDataValues(dc, rect);
      },
      [&] { _drawColumnChannelBaseLine(dc, rect); }, s);
  if (displayMode == 1) {
    DcState keep(dc);
    // Wipes the strip just ahead of the pen, where the previous pass left its traces.
    dc->FillSolidRect(px(x + 1), rect.top, 2, rect.Height(), RGB(255, 255, 255));
    dc->SelectObject(&tracePen);
    const std::vector<MovieTrace> drawn = traces();
    int column = 0;
    for (size_t r = 0; r < drawn.size(); ++r) {
      const int c = static_cast<int>(r) / rowsPerColumn, row = static_cast<int>(r) % rowsPerColumn;
      if (c >= displayColumn) break;
      // Traces come in column order, so each further column is wiped once, before its first
      // segment; wiping later would erase segments of this step.
      if (c != column) {
        column = c;
        x = traceLeft(rect.left, column) + static_cast<INT64>(movieStep * pixelsPerSample);
        dc->FillSolidRect(px(x + 1), rect.top, 2, rect.Height(), RGB(255, 255, 255));
      }
      const INT64 base = rowBase(row);
      // A series that has ended runs on at 0. The limit keeps the later conversion to INT64
      // defined, and px then narrows the result to what can be drawn.
      const double v = std::clamp(s < drawn[r].count ? drawn[r].values[s] * factor * drawn[r].gain : 0.0, -1e9, 1e9);
      double& last = movieLastY[drawn[r].slot];
      dc->MoveTo(px(x), px(base - static_cast<INT64>(last)));
      dc->LineTo(px(x + 1), px(base - static_cast<INT64>(v)));
      // Stored in whole pixels, so the next segment starts at the y where this one ended: 7.9 is
      // drawn and kept as 7.
      last = static_cast<double>(static_cast<INT64>(v));
    }
    // Advanced once after all rows, so they stay on the same sample. At scale 0.25 the pen moves
    // one pixel every four calls.
    ++movieStep;
  }
  return static_cast<unsigned>(s);
}

// The scale spreads the samples over the width: 1000 pixels and 4000 samples give 0.25, and in
// four columns 0.0625. Without clampEach the value is not limited until a later clampScale.
int CWaveResultDrawBase::fitViewTo(CRect rect, INT64 maxSample, bool fitScale, bool fitBaseLine, bool clampEach) {
  if (maxSample <= 0) return 0;
  if (displayMode == 0) {
    if (fitScale) pixelsPerSample = static_cast<float>(rect.Width()) / static_cast<float>(maxSample);
    if (clampEach) clampScale();
    // The first overlay fit centres the baseline even when fitBaseLine is false. The column modes
    // leave firstFit set.
    if (firstFit) {
      firstFit = 0;
      baseLineY = static_cast<INT64>(rect.Height() * 0.5);
      return 1;
    }
    if (fitBaseLine) baseLineY = rect.Height() / 2;
    return 1;
  }
  if (fitScale) pixelsPerSample = static_cast<float>(rect.Width()) / static_cast<float>(maxSample * displayColumn);
  if (clampEach) clampScale();
  if (fitBaseLine) baseLineY = rect.Height() / 2;
  return 1;
}

// Must run before the rows are laid out, because layoutColumns uses both results, nameHeight also
// as the smallest row height. The text is measured in the drawer's own font, selected just for
// that.
int CWaveResultDrawBase::fitNameColumn(CDC* dc, CRect rect, const CString& longestName) {
  if (!dc) return 0;
  CFont* old = dc->SelectObject(font);
  const CSize size = dc->GetTextExtent(longestName);
  if (old) dc->SelectObject(old);
  // At most a quarter of the view and at least 6 pixels: in a width of 800, a name of 250 gets
  // 200. In a very narrow view the 6 wins.
  nameWidth = std::max<INT64>(6, std::min<INT64>(size.cx, rect.Width() / 4));
  nameHeight = size.cy;
  return 1;
}

// Keeps the start within 0 to total - 1, and at 0 without samples: of 5000 samples, a request for
// 5000 gives 4999.
int CWaveResultDrawBase::setBeginSample(INT64 sample, INT64 total) {
  beginSample = std::max<INT64>(sample, 0);
  if (beginSample >= total) beginSample = total > 0 ? total - 1 : 0;
  return static_cast<int>(beginSample);
}

INT64 CWaveResultDrawBase::samplesForPixels(INT64 pixels) {
  clampScale();
  INT64 step = static_cast<INT64>(pixels / pixelsPerSample);
  // A short movement still moves by one sample: at 4 pixels per sample, 3 pixels would truncate to
  // 0 and become 1, and -3 becomes -1.
  if (step == 0 && pixels != 0) step = pixels > 0 ? 1 : -1;
  return step;
}

// The tag is checked before the version is read, as the bytes after a foreign tag need not be a
// version. Either mismatch shows a message and returns 0 before any setting is changed.
int CWaveResultDrawBase::serializeSettings(CArchive& ar, const char* tag, int version, const char* badTag,
                                           INT64* selection) {
  if (!ar.IsLoading()) {
    ar << CString(tag) << version;
    storeSettings(ar, selection);
    ar.Flush();
    return 1;
  }
  CString stored;
  int storedVersion = 0;
  ar >> stored;
  if (stored != CString(tag)) {
    AfxMessageBox(badTag);
    return 0;
  }
  ar >> storedVersion;
  if (storedVersion != version) {
    AfxMessageBox("Wrong draw wave file format!!?");
    return 0;
  }
  loadSettings(ar, selection);
  return 1;
}

// The order and types here are the format, and loadSettings must mirror them; a change needs a new
// version number. `selection` has to be given both when storing and loading or neither time, since
// its two values sit in the middle and would shift the rest. Font, pens, row height and column
// width are not stored, so the layout has to be calculated after loading.
void CWaveResultDrawBase::storeSettings(CArchive& ar, const INT64* selection) const {
  ar << reservedFlag << displayMode << static_cast<UINT32>(textBkColor) << static_cast<UINT32>(textColor) << columnGap
     << bottomMargin << nameWidth << nameHeight << baseLineY;
  if (selection) ar << selection[0] << selection[1];
  ar << gridStep << gridMajorSpan << displayColumn << reservedWidth << beginSample << pixelsPerSample << showBaseLines
     << showNames << firstFit;
}

void CWaveResultDrawBase::loadSettings(CArchive& ar, INT64* selection) {
  // Read into copies, so that a short archive leaves the settings as they were.
  int reserved, mode, columns, reservedW, baseLines, names, fit;
  UINT32 bk, text;
  INT64 gap, bottom, nw, nh, base, sb = 0, se = 0, step, span, begin;
  double scale;
  ar >> reserved >> mode >> bk >> text >> gap >> bottom >> nw >> nh >> base;
  if (selection) ar >> sb >> se;
  ar >> step >> span >> columns >> reservedW >> begin >> scale >> baseLines >> names >> fit;
  // All reads are done at this point, so the members are changed together or not at all.
  reservedFlag = reserved;
  displayMode = mode;
  textBkColor = bk;
  textColor = text;
  columnGap = gap;
  bottomMargin = bottom;
  nameWidth = nw;
  nameHeight = nh;
  baseLineY = base;
  if (selection) {
    selection[0] = sb;
    selection[1] = se;
  }
  // A grid step below one pixel would never end the grid loop.
  gridStep = std::max<INT64>(step, 1);
  gridMajorSpan = span;
  displayColumn = std::clamp(columns, 1, 7);
  reservedWidth = reservedW;
  // Only the lower bound can be checked, as the number of samples is not known here;
  // setBeginSample applies the upper one.
  beginSample = std::max<INT64>(begin, 0);
  // A scale of 0 or below makes the decimation step infinite or negative.
  pixelsPerSample = std::isfinite(scale) ? std::clamp(scale, waveresultdraw::kMinScale, waveresultdraw::kMaxScale) : 1.0;
  showBaseLines = baseLines;
  showNames = names;
  firstFit = fit;
}
