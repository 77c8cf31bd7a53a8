// The settings block of the trace display. Loading reads the whole body into a scratch display
// and checks it before this display takes it over, so that a short or damaged block leaves the
// display as it was.
#include "acquisition/me_acquisition_data_show/AcqDraw09File.h"

#include "acquisition/me_acquisition_data/AcqArchiveHeader.h"
#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/GdiRecords.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

const char* const kTag = "MEGSHOWDRAW";
const char* const kCorrupted = "MEG draw file is corrupted!";

void exchangePen(CArchive& ar, LOGPEN& lp) {
  UINT32 colour = lp.lopnColor;
  UINT32 style = lp.lopnStyle;
  INT32 width[2] = {lp.lopnWidth.x, lp.lopnWidth.y};
  exchange(ar, colour);
  exchange(ar, style);
  exchange(ar, {&width[0], &width[1]});
  lp = LOGPEN{style, POINT{width[0], width[1]}, colour};
}

// The font record: 1 and the LOGFONT when there is a font (storing: when GDI gives one), else 0.
INT32 exchangeFont(CArchive& ar, const CFont& font, LOGFONT& lf) {
  INT32 present = ar.IsStoring() && font.GetLogFont(&lf) ? 1 : 0;
  exchange(ar, present);
  if (present == 0) return 0;
  if (ar.IsStoring())
    afxui::writeLogFontRecord(ar, lf);
  else
    afxui::readLogFontRecord(ar, lf);
  return 1;
}

// The stored members of a display in the order of the body, for a visitor.
template <class V>
void eachStored(V& v) {
  v(&CAcqDraw::spareInt1);
  v(&CAcqDraw::displayMode);
  v(&CAcqDraw::spareInt2);
  for (CPen CAcqDraw::*pen : {&CAcqDraw::penCurrentChnl, &CAcqDraw::penGoodChnl, &CAcqDraw::penBadChnl,
                              &CAcqDraw::penBaseLine, &CAcqDraw::penGridMinor, &CAcqDraw::penGridMajor,
                              &CAcqDraw::penSpare, &CAcqDraw::penAxis})
    v(pen);
  for (COLORREF CAcqDraw::*c : {&CAcqDraw::backgroundColor, &CAcqDraw::textBkColor, &CAcqDraw::textColor}) v(c);
  v(&CAcqDraw::font);
  v(&CAcqDraw::monitChannelCount);
  v(&CAcqDraw::selectedChannelOrder);
  v(&CAcqDraw::viewRect);
  v(&CAcqDraw::mainRect);
  for (INT32 CAcqDraw::*f : {&CAcqDraw::firstFitPending, &CAcqDraw::gridLinesX, &CAcqDraw::gridLinesY}) v(f);
  v(&CAcqDraw::gridStep);
  v(&CAcqDraw::gridMajorStep);
  for (INT32 CAcqDraw::*f : {&CAcqDraw::showBaseLine, &CAcqDraw::showChannelName, &CAcqDraw::showDataValues,
                             &CAcqDraw::showTrialInfo, &CAcqDraw::showMarkLines})
    v(f);
  for (INT64 CAcqDraw::*f : {&CAcqDraw::drawBeginSampleIDX, &CAcqDraw::drawEndSampleIDX, &CAcqDraw::selectStartX,
                             &CAcqDraw::selectEndX, &CAcqDraw::columnGap, &CAcqDraw::bottomMargin,
                             &CAcqDraw::nameBarWidth, &CAcqDraw::topMargin, &CAcqDraw::baseLineY})
    v(f);
  v(&CAcqDraw::pixelsPerSample);
  v(&CAcqDraw::nameTextSize);
  v(&CAcqDraw::timeAxisRect);
  v(&CAcqDraw::displayColumn);
  v(&CAcqDraw::spareInt3);
  v(&CAcqDraw::channelsPerColumn);
  v(&CAcqDraw::columnWidth);
  v(&CAcqDraw::rowHeight);
  v.widthOnly(&CAcqDraw::dataValueSize);
  v(&CAcqDraw::overlayType);
  v(&CAcqDraw::spareInt4);
  v(&CAcqDraw::penScaleBar);
  for (INT32 CAcqDraw::*f : {&CAcqDraw::showScaleNote, &CAcqDraw::scaleBarWidth, &CAcqDraw::scaleBarHeight,
                             &CAcqDraw::showPeak})
    v(f);
}

// Writes the members of a display, or reads them into one, by the archive's direction.
struct ArchiveIo {
  ArchiveIo(CArchive& ar, CAcqDraw& d) : ar(ar), d(d) {}
  CArchive& ar;
  CAcqDraw& d;
  INT32 fontPresent = 0;
  LOGFONT logFont;

  template <class T>
  void operator()(T CAcqDraw::*m) {
    exchange(ar, d.*m);
  }
  void operator()(CPen CAcqDraw::*m) {
    LOGPEN lp = (d.*m).logPen();
    exchangePen(ar, lp);
    if (ar.IsLoading()) (d.*m).CreatePenIndirect(&lp);
  }
  // The font itself is made only when the display takes the block over.
  void operator()(CFont CAcqDraw::*m) { fontPresent = exchangeFont(ar, d.*m, logFont); }
  void operator()(CRect CAcqDraw::*m) {
    CRect& r = d.*m;
    exchange(ar, {&r.left, &r.top, &r.right, &r.bottom});
  }
  void operator()(CSize CAcqDraw::*m) { exchange(ar, {&(d.*m).cx, &(d.*m).cy}); }
  void widthOnly(CSize CAcqDraw::*m) { exchange(ar, (d.*m).cx); }
};

// Copies the stored members of a checked scratch display into the display.
struct TakeOver {
  const CAcqDraw& from;
  CAcqDraw& to;
  const ArchiveIo& read;

  template <class T>
  void operator()(T CAcqDraw::*m) {
    to.*m = from.*m;
  }
  void operator()(CPen CAcqDraw::*m) { (to.*m).CreatePenIndirect(&(from.*m).logPen()); }
  void operator()(CFont CAcqDraw::*m) {
    if (read.fontPresent) (to.*m).CreateFontIndirect(&read.logFont);
  }
  void widthOnly(CSize CAcqDraw::*m) { (to.*m).cx = (from.*m).cx; }
};

// Lengths and positions in pixels beyond this are beyond any window: the block is damaged.
constexpr INT64 kFarPixels = INT64(1) << 20;

bool within(INT64 v, INT64 lo, INT64 hi) { return v >= lo && v <= hi; }

bool soundPen(const CPen& pen) {
  const LOGPEN& lp = pen.logPen();
  return lp.lopnStyle <= static_cast<UINT>(PS_INSIDEFRAME) && lp.lopnWidth.x >= 0;
}

// A face name ends inside its 32 units; sizes are those of a text on a screen (a weight is
// drawn in the font's nearest one).
bool soundFont(const LOGFONT& lf) {
  return std::find(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), 0) != std::end(lf.lfFaceName) &&
         within(lf.lfHeight, -4096, 4096) && within(lf.lfWidth, -4096, 4096);
}

bool soundRect(const CRect& r) {
  return std::all_of(&r.left, &r.left + 4, [](LONG v) { return within(v, -kFarPixels, kFarPixels); });
}

// The values a display can draw with: the modes and counts in their ranges, a usable scale, a
// grid step that advances, no length or position beyond any window.
bool sound(const CAcqDraw& s, const ArchiveIo& read) {
  if (read.fontPresent && !soundFont(read.logFont)) return false;
  for (const CPen* p : {&s.penCurrentChnl, &s.penGoodChnl, &s.penBadChnl, &s.penBaseLine, &s.penGridMinor,
                        &s.penGridMajor, &s.penSpare, &s.penAxis, &s.penScaleBar})
    if (!soundPen(*p)) return false;
  for (const CRect* r : {&s.viewRect, &s.mainRect, &s.timeAxisRect})
    if (!soundRect(*r)) return false;
  for (INT64 length : {s.gridMajorStep, s.columnGap, s.bottomMargin, s.nameBarWidth, s.topMargin,
                       INT64(s.nameTextSize.cx), INT64(s.nameTextSize.cy), INT64(s.channelsPerColumn),
                       INT64(s.columnWidth), INT64(s.rowHeight), INT64(s.dataValueSize.cx), INT64(s.scaleBarWidth),
                       INT64(s.scaleBarHeight)})
    if (!within(length, 0, kFarPixels)) return false;
  for (INT64 position : {s.selectStartX, s.selectEndX, s.baseLineY})
    if (!within(position, -kFarPixels, kFarPixels)) return false;
  // Modes outside their lists are kept: a display mode outside 0 ... 2 draws nothing, a record
  // draw mode other than 0 or 1 draws from the last points; the monitored count is counted again
  // from the data before it is used.
  return within(s.displayColumn, 1, CAcqDraw::kMaxColumns) &&
         within(s.gridStep, 1, kFarPixels) && std::isfinite(s.pixelsPerSample) && s.pixelsPerSample > 0 &&
         s.drawBeginSampleIDX >= 0 && s.drawEndSampleIDX >= 0;
}

}  // namespace

int CAcqDraw09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag);
    ar << kVersion;
    serialize20170619(ar);
    ar.Flush();
    return 1;
  }
  if (!acqarchive::readHeader(ar, kTag, kVersion, kCorrupted, "Wrong draw wave file format!!?")) return 0;
  return serialize20170619(ar);
}

int CAcqDraw09File::serialize20170619(CArchive& ar) {
  if (ar.IsStoring()) {
    ArchiveIo io(ar, *this);
    eachStored(io);
    return 1;
  }
  CAcqDraw scratch;
  ArchiveIo io(ar, scratch);
  eachStored(io);
  if (!sound(scratch, io)) {
    AfxMessageBox(kCorrupted);
    return 0;
  }
  TakeOver take{scratch, *this, io};
  eachStored(take);
  return 1;
}

int CAcqDraw09File::_01BaseSerialPen(CArchive& ar, CPen& pen) {
  LOGPEN lp = pen.logPen();
  exchangePen(ar, lp);
  if (ar.IsLoading()) pen.CreatePenIndirect(&lp);
  return 1;
}

int CAcqDraw09File::_02serializeFont(CArchive& ar, CFont& font) {
  LOGFONT lf;
  if (!exchangeFont(ar, font, lf)) return 0;
  if (ar.IsLoading()) font.CreateFontIndirect(&lf);
  return 1;
}
