// The multi-wave drawer: layout, drawing and the multiple-waves file.
#include "display/multi_wave/DrawWaveMC.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "dataset/channel/MDChannelqv.h"
#include "display/multi_wave/MultiLineDrawing.h"
#include "display/multi_wave/WaveDataChnl.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

namespace M = multi_line_drawing;
using M::toInt;
using M::validScale;
// Maps the samples of one epoch's waves to pixels, draws them with axes, scale bars and selection,
// and stores the result as an archive. The drawing methods share the layout in Frame, the epoch
// pointer and its lead wave, whose time base labels the picture; without a lead they draw nothing
// and return 0. A pending fit is settled by drawWave or drawLineNote, whichever runs first.
// Loading fills local objects and touches the drawer only once everything has been read.
constexpr INT32 kVersion = 20221128;
// Accepted for reading only; its record puts the wave list before the settings, so it needs its
// own branch in serialize.
constexpr INT32 kOldVersion = 20170619;

// The five values this puts at the end of the block must match the tail count of 5 that serialize
// passes to readSettings.
void writeStored(CArchive& ar, const CDrawWaveMC& d) { M::writeSettings(ar, d, d.timeScale, d.timeTicks, d.ampTicks); }

void applyStored(const M::Settings& s, CDrawWaveMC& d) { M::applySettings(s, d, d.timeScale, d.timeTicks, d.ampTicks); }

}  // namespace

CDrawWaveMC::CDrawWaveMC() { M::createTools(*this); }

// The epoch is emptied here but not deleted, so it must still exist when the drawer goes.
CDrawWaveMC::~CDrawWaveMC() {
  if (epoch) epoch->cleanWaveShowData();
}

int CDrawWaveMC::cleanWaveShowData() { return epoch ? epoch->cleanWaveShowData() : 0; }

int CDrawWaveMC::updateWaveShowData() { return epoch ? epoch->updateWaveShowData() : 0; }

// Inverse of the drawing scale: 50 pixels at a scale of 0.5 are 100 fT. The limited scale keeps
// the divisor above zero.
double CDrawWaveMC::getAmpfT4DrawYid(int pixels) const { return pixels / shownAmpScale(); }

int CDrawWaveMC::hasData2Draw() const { return epoch && !epoch->waves.empty() ? 1 : 0; }

double CDrawWaveMC::shownTimeScale() const { return validScale(timeScale); }

double CDrawWaveMC::shownAmpScale() const { return validScale(ampScale); }

INT64 CDrawWaveMC::lastVisibleSample() const {
  // With waveWidth 600, a scale of 0.5 and bgnID 100 this is 600 / 0.5 + 100 = 1300. The sum is
  // made in double so that it cannot overflow before the limits below.
  const double e = std::trunc(waveWidth / shownTimeScale() + static_cast<double>(bgnID));
  // Casting a double outside the INT64 range is undefined, hence the limits; half the extreme
  // value leaves room for later sums and differences.
  if (!(e > -9.0e18)) return INT64_MIN / 2;
  if (e > 9.0e18) return INT64_MAX / 2;
  return static_cast<INT64>(e);
}

// ---- Processing ----

int CDrawWaveMC02Prcs::autofit(CRect rect) {
  M::autofit(*this, rect);
  return 1;
}

int CDrawWaveMC02Prcs::getMultiWaveSelect4MousePt(CPoint point, INT64& sample) {
  if (!epoch || !epoch->getLeadShowData()) return 0;
  // Inverse of the x mapping in drawWave: x 150 with waveX 100, scale 2 and bgnID 10 gives 50 / 2
  // + 10 = 35. A point left of waveX gives a sample before bgnID; setCorrectSelectPts does the
  // limiting.
  const double s = std::trunc((point.x - waveX) / shownTimeScale() + static_cast<double>(bgnID));
  sample = s > 9.0e18 ? INT64_MAX / 2 : (s < -9.0e18 ? INT64_MIN / 2 : static_cast<INT64>(s));
  return 1;
}

int CDrawWaveMC02Prcs::setCorrectSelectPts(INT64 first, INT64 last) {
  // Both ends may fall together: with bgnID 0 and last visible sample 60, a request for 80 to 70
  // becomes 60 to 60.
  M::correctSelection(*this, first, last, lastVisibleSample());
  return 1;
}

// ---- Background ----

double CDrawWaveMC03Bkgrnd::leadLatencyMs(INT64 sample) {
  CWaveDataChnlqv* lead = epoch ? epoch->getLeadShowData() : nullptr;
  return lead ? lead->getLatencyMs4TimePt(sample) : 0.0;
}

int CDrawWaveMC03Bkgrnd::drawBaseline(CDC* dc, CRect) {
  if (!dc || !epoch || !epoch->getLeadShowData()) return 0;
  CPen* old = dc->SelectObject(&baselinePen);
  dc->MoveTo(waveX, waveY);
  dc->LineTo(waveX + waveWidth, waveY);
  dc->SelectObject(old);
  return 1;
}

int CDrawWaveMC03Bkgrnd::drawAxis(CDC* dc, CRect) {
  CWaveDataChnlqv* lead = epoch ? epoch->getLeadShowData() : nullptr;
  if (!dc || !lead || !lead->channel || !lead->channel->getDataWave()) return 0;
  M::Selection sel(dc, &axisPen, &axisFont, static_cast<COLORREF>(textColor));
  M::drawXAxis(dc, *this, timeTicks);
  double t0 = leadLatencyMs(bgnID), t1 = leadLatencyMs(lastVisibleSample());
  CString a, b;
  // The right end alone picks the unit, so both labels share it: -100 ms and 1500 ms are shown as
  // -0.100 s and 1.500 s.
  if (t1 < 1000.0) {
    a.Format("%0.3f ms", t0);
    b.Format("%0.3f ms", t1);
  } else {
    a.Format("%0.3f s", t0 / 1000.0);
    b.Format("%0.3f s", t1 / 1000.0);
  }
  const int cy = dc->GetTextExtent(a).cy;
  M::drawXAxisLabels(dc, *this, cy, a, b);
  // Amplitude axis, symmetric about the zero line.
  M::drawYAxis(dc, *this, ampTicks);
  const int h = axisY - waveY;
  // The fT value at the axis ends: 150 pixels at a scale of 0.1 are 1500 fT, labelled 1.500 pT.
  // Exactly 1000 stays in fT.
  const double amp = h / shownAmpScale();
  CString top, mid, bottom;
  if (amp > 1000.0) {
    top.Format(" %0.3f pT", amp / 1000.0);
    mid.Format(" %0.3f pT", 0.0);
    bottom.Format("-%0.3f pT", amp / 1000.0);
  } else {
    top.Format(" %0.3f fT", amp);
    mid.Format(" %0.3f fT", 0.0);
    bottom.Format("-%0.3f fT", amp);
  }
  // The widest use is the top label plus a space; all three labels start at this common offset
  // left of the axis.
  const int cx = dc->GetTextExtent(top + CString(" ")).cx;
  // Half the text height centres a label on its level: waveY 200, h 150 and cy 20 put the top at
  // 40, around y 50.
  dc->TextOut(waveX - cx, toInt(waveY - cy * 0.5 - h), top);
  dc->TextOut(waveX - cx, toInt(waveY - cy * 0.5), mid);
  dc->TextOut(waveX - cx, toInt(axisY - cy * 0.5), bottom);
  return 1;
}

int CDrawWaveMC03Bkgrnd::drawScaleBars(CDC* dc, CRect rect) {
  CWaveDataChnlqv* lead = epoch ? epoch->getLeadShowData() : nullptr;
  if (!dc || !lead) return 0;
  // The bars take the lead wave's own pen, the one drawWave uses for its trace.
  M::Selection sel(dc, &lead->pen, &axisFont, static_cast<COLORREF>(textColor));
  const CSize ext = dc->GetTextExtent(CString("A"));
  // A rate of zero, a negative one or NaN fails the comparison and becomes the small positive
  // floor, so the division below stays defined.
  const double rate = lead->sampleRate >= 1e-15 ? lead->sampleRate : 1e-15;
  // Pixels to samples to seconds: a 20 pixel bar at scale 0.5 covers 40 samples, which at a rate
  // of 1000 is 0.04 s, shown as 40.000 ms.
  const double t = lineSize / shownTimeScale() / rate;
  CString time;
  if (t < 1.0)
    time.Format("%0.3f ms", t * 1000.0);
  else
    time.Format("%0.3f s", t);
  M::drawScaleBars(dc, *this, rect.left + noteX, ext, time, M::amplitudeBarLabel(lineSize / shownAmpScale(), ""));
  return 1;
}

int CDrawWaveMC03Bkgrnd::drawSelectLine(CDC* dc, CRect rect) {
  if (!dc || !epoch || !epoch->getLeadShowData()) return 0;
  M::Selection sel(dc, &selectPen, &selectFont, static_cast<COLORREF>(selectColor));
  const double ts = shownTimeScale();
  auto column = [&](INT64 s) {
    // Both samples are converted before the subtraction, since an INT64 difference of extreme
    // values could overflow.
    const double x = std::trunc(rect.left + waveX + (static_cast<double>(s) - static_cast<double>(bgnID)) * ts);
    return toInt(std::clamp(x, static_cast<double>(rect.left), static_cast<double>(rect.right)));
  };
  const int x0 = column(selectBgn);
  int x1 = column(selectEnd);
  // An empty selection, or one pushed against an edge, still shows as a band one pixel wide.
  if (x1 <= x0) x1 = x0 + 1;
  // DSTINVERT needs no source DC; it inverts the pixels already there, so anything drawn earlier
  // stays visible inside the band.
  dc->BitBlt(x0, rect.top, x1 - x0, rect.Height(), nullptr, 0, 0, DSTINVERT);
  const double s0 = leadLatencyMs(selectBgn), s1 = leadLatencyMs(selectEnd);
  CString label;
  // Seconds are used only when both ends lie above 1000 ms; 900 to 1500 stays in ms, with 600.000
  // in brackets.
  if (s0 > 1000.0 && s1 > 1000.0)
    label.Format("%0.3f->%0.3f (%0.3f) s", s0 / 1000.0, s1 / 1000.0, (s1 - s0) / 1000.0);
  else
    label.Format("%0.3f->%0.3f (%0.3f) ms", s0, s1, s1 - s0);
  dc->TextOut(x0, 0, label);
  return 1;
}

// ---- Waves ----

int CDrawWaveMC06Show::drawWave(CDC* dc, CRect rect) {
  if (!dc || !epoch || !epoch->getLeadShowData()) return 0;
  // The fit must come before the coordinates below are taken from waveX, waveY and waveWidth.
  // Clearing the flag makes it happen once, so later layout changes are kept.
  if (autofitPending) {
    autofit(rect);
    autofitPending = 0;
  }
  const double y0 = rect.top + waveY;
  const double x0 = rect.left + waveX;
  const double xEnd = x0 + waveWidth;
  const double ts = shownTimeScale(), as = shownAmpScale();
  // Puts the DC's former pen back at the end, so that no wave's pen stays selected after drawing.
  M::PenTurns pens(dc);
  for (CWaveDataChnlqv* w : epoch->waves) {
    if (!w || !w->channel || !w->channel->getDataWave() || w->channel->getTotalSample() <= 0) continue;
    const double* v = w->channel->getDataWave();
    const INT64 n = w->channel->getTotalSample();
    pens.select(&w->pen);
    M::drawTrace(dc, v, n, bgnID, ts, as, x0, xEnd, y0, rect);
  }
  return 1;
}

int CDrawWaveMC06Show::drawLineNote(CDC* dc, CRect rect) {
  if (!dc || !epoch || !epoch->getLeadShowData()) return 0;
  if (autofitPending) {
    autofit(rect);
    autofitPending = 0;
  }
  const int x0 = rect.left + noteX, x1 = x0 + lineSize, y0 = rect.top + waveY;
  const CSize ext = dc->GetTextExtent(CString("A"));
  CPen* old = dc->GetCurrentPen();
  int d = 0;
  for (size_t i = 0; i < epoch->waves.size(); ++i) {
    CWaveDataChnlqv* w = epoch->waves[i];
    if (w && w->pen.GetSafeHandle()) {
      // Even entries go up from the zero line and odd ones down. With a text height of 16 the
      // first four lie at 0, +32, -32 and +64 from y0.
      const int y = i % 2 == 0 ? y0 - d : y0 + d;
      dc->SelectObject(&w->pen);
      dc->MoveTo(x0, y);
      dc->LineTo(x1, y);
      dc->TextOut(x1 + ext.cx, toInt(y - ext.cy * 0.5), w->name);
    }
    // Outside the check above, so a wave without a pen still uses up its slot and the others keep
    // their places.
    if (i % 2 == 0) d += 2 * ext.cy;
  }
  if (old) dc->SelectObject(old);
  return 1;
}

// ---- File ----

int CDrawWaveMC09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("DRAWWAVEMC") << kVersion;
    writeStored(ar, *this);
    // Tells the reader whether an epoch record follows; without it a drawer saved with no epoch
    // could not be told apart.
    ar << static_cast<INT32>(epoch ? 1 : 0);
    if (epoch && !epoch->serialize(ar)) return 0;
    ar.Flush();
    return 1;
  }
  INT32 version = 0;
  // The order matters: the tag is consumed before the version, and a wrong tag stops the reading
  // there.
  if (!M::readTag(ar, "DRAWWAVEMC") || !M::readVersion(ar, version, kVersion, kOldVersion)) return 0;
  M::Settings s;
  CWaveDataEpochqv fresh;
  WaveListOwner owner(fresh.waves);
  // The bound epoch is emptied, not replaced: it keeps everything but its waves, whose lead
  // becomes -1, until the file gives them.
  if (epoch) {
    fresh.virtualPkgID = epoch->virtualPkgID;
    fresh.operatorID = epoch->operatorID;
    fresh.shortestSamples = epoch->shortestSamples;
    fresh.longestSamples = epoch->longestSamples;
    fresh.meanSamples = epoch->meanSamples;
    fresh.dataKind = epoch->dataKind;
    fresh.recordKind = epoch->recordKind;
    fresh.title = epoch->title;
  }
  fresh.leadWaveID = -1;
  if (version == kVersion) {
    M::readSettings(ar, s, 5);
    INT32 present = 0;
    ar >> present;
    // A nested epoch that cannot be read leaves the drawer as it was: emptying the shown waves for it would lose them.
    if (present == 1 && !fresh.serialize(ar)) return 0;
  } else {
    // The older record runs wave list, lead index, settings, operator; the reads must keep this
    // order because the archive has no field markers.
    if (!CWaveDataEpoch09File::readWaveList(ar, fresh.waves)) return 0;
    INT64 lead = 0;
    ar >> lead;
    fresh.leadWaveID = lead;
    M::readSettings(ar, s, 5);
    INT32 op = 0;
    ar >> op;
    fresh.operatorID = op;
  }
  // Everything was read and checked: take it over.
  if (!epoch) {
    // The last step that can fail by returning 0, placed before the drawer is changed.
    epoch = new (std::nothrow) CWaveDataEpochqv;
    if (!epoch) return 0;
  }
  applyStored(s, *this);
  epoch->swapContents(fresh);
  return 1;
}

int CDrawWaveMC09File::saveFile(const CString& path) { return M::saveDrawer(*this, path); }

int CDrawWaveMC09File::openFile(const CString& path) { return M::openDrawer(*this, path); }

int CDrawWaveMC09File::saveDrawWaveMc() { return M::saveDrawerByDialog(*this); }

int CDrawWaveMC09File::openFaceAnaDataStd() {
  CWaitCursor wait;
  return M::openDrawerByDialog(*this);
}
