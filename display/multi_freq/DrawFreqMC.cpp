// The multi-frequency drawer: entries, combination, drawing and the drawing file.
#include "display/multi_freq/DrawFreqMC.h"

#include "afx/MessageBox.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/multi_wave/MultiLineDrawing.h"
#include "display/multi_wave/WaveDataChnl.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDatasetFace.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

namespace {

namespace M = multi_line_drawing;
using M::toInt;
using M::validScale;
using PenFont = CWaveDataChnl09File;
// The drawer writes this version and passes it as both version arguments when reading. Entries
// carry a version of their own, so a change to one record leaves the other's number alone.
constexpr INT32 kFileVersion = 20170619;

// Casting a double that an INT64 cannot hold is undefined, so values beyond 9.0e18 in size become
// plus or minus 2^62. The first test is negated so that NaN, which fails every comparison, takes
// the negative value too.
INT64 toInt64(double v) {
  if (!(v >= -9.0e18)) return -(INT64{1} << 62);
  if (v > 9.0e18) return INT64{1} << 62;
  return static_cast<INT64>(v);
}

// The list owns its raw pointers. Null elements do no harm, and the emptied list can be filled
// again.
void deleteAll(std::vector<CFreqShowData*>& list) {
  for (CFreqShowData* e : list) delete e;
  list.clear();
}

}  // namespace

// ---- Entry ----

CFreqShowData::CFreqShowData() { pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); }

CFreqShowData::~CFreqShowData() {
  delete channel;
  delete freqData;
}

// The spectrum in freqData is not written, so an entry read from a file has a name and a pen but
// nothing to draw. The order of the fields must match loadAfterTag.
int CFreqShowData::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("FREQDATAONE") << static_cast<INT32>(20210112) << static_cast<INT32>(channel ? 1 : 0);
    if (channel && !channel->serializeqv(ar)) return 0;
    PenFont::writePen(ar, pen);
    ar << name;
    ar.Flush();
    return 1;
  }
  return M::readTag(ar, "FREQDATAONE") ? loadAfterTag(ar) : 0;
}

// Expects the tag to be consumed already, because the drawer reads it itself to tell the kinds of
// file apart. Everything is read into locals first, so a refused version or channel leaves the
// entry as it was.
int CFreqShowData::loadAfterTag(CArchive& ar) {
  INT32 version = 0;
  if (!M::readVersion(ar, version, 20210112, 20170619)) return 0;
  INT32 present = 0;
  ar >> present;
  std::unique_ptr<CMDChannelqv> fresh;
  if (present == 1) {
    fresh = std::make_unique<CMDChannelqv>();
    if (!fresh->serializeqv(ar)) return 0;
  }
  LOGPEN p;
  PenFont::readPen(ar, p);
  CString freshName;
  ar >> freshName;
  // The members change only from here on, after the last read from the archive.
  delete channel;
  channel = fresh.release();
  PenFont::applyPen(pen, p);
  name = freshName;
  return 1;
}

// ---- Drawer ----

CDrawFreqMC::CDrawFreqMC() { M::createTools(*this); }

CDrawFreqMC::~CDrawFreqMC() { deleteAll(entries); }

int CDrawFreqMC::cleanFreqShowData() {
  deleteAll(entries);
  // With no entries there is no current one; getLeadShowData turns the -1 into 0 once an entry has
  // been added.
  currentIndex = -1;
  return 1;
}

// The lead entry supplies the frequency axis for labels and scale bars. Looking it up also repairs
// currentIndex: with 3 entries a stored 7 becomes 2 and -1 becomes 0. The drawer keeps ownership
// of the returned entry.
CFreqShowData* CDrawFreqMC::getLeadShowData() {
  if (entries.empty()) return nullptr;
  currentIndex = std::clamp<INT64>(currentIndex, 0, static_cast<INT64>(entries.size()) - 1);
  return entries[static_cast<size_t>(currentIndex)];
}

// An index of -1 means the current entry; other values are clamped into the list, so with 3
// entries 10 deletes the last and -5 the first. Returns 0 only when the list is empty.
int CDrawFreqMC::deleteFreqShowData(INT64 index) {
  if (entries.empty()) return 0;
  if (index == -1) {
    getLeadShowData();
    index = currentIndex;
  }
  index = std::clamp<INT64>(index, 0, static_cast<INT64>(entries.size()) - 1);
  delete entries[static_cast<size_t>(index)];
  entries.erase(entries.begin() + index);
  // Called for its side effect: it brings currentIndex back into the shortened list.
  getLeadShowData();
  return 1;
}

// Pixels per frequency index. The drawing and the index arithmetic here use this value instead of
// the raw freqScale, so that traces, labels and selection agree.
double CDrawFreqMC::shownFreqScale() const { return validScale(freqScale); }

double CDrawFreqMC::shownAmpScale() const { return validScale(ampScale); }

// With waveWidth 600, a scale of 2 and bgnID 100 this gives 600 / 2 + 100 = 400. It is not limited
// to the number of points in the data.
INT64 CDrawFreqMC::lastVisibleIndex() const {
  return toInt64(std::trunc(waveWidth / shownFreqScale() + static_cast<double>(bgnID)));
}

// Linear from m_freqMin at index 0 to m_freqMax at index m_halfPts: for 0 to 500 Hz over 1000
// steps, index 250 is 125 Hz. Indices outside that span are extrapolated, and without a lead
// spectrum the result is 0.
double CDrawFreqMC::frequencyOf(INT64 i) {
  CFreqShowData* lead = getLeadShowData();
  if (!lead || !lead->freqData) return 0.0;
  const CFreqDataChnlqv& d = *lead->freqData;
  if (d.m_halfPts <= 0) return d.m_freqMin;
  return d.m_freqMin + (d.m_freqMax - d.m_freqMin) * static_cast<double>(i) / static_cast<double>(d.m_halfPts);
}

// Scrolls so that the range selected in the dataset's frequency face sits in the middle. For a
// selection of 100 to 300, width 600 and scale 2, the centre is 200, 300 indices fit, and bgnID
// becomes 50. Without data or a face the centre is 0, so the view starts at 0.
void CDrawFreqMC::placeBegin(INT64 n) {
  CMEGDataqv* data = datasets ? datasets->getSessionData(-1) : nullptr;
  INT64 s = 0, e = 0;
  if (data) {
    if (CFreqDatasetFaceqv* face = data->getFreqDatasetFace(false)) face->getSelect(s, e);
  }
  const double centre = std::trunc((static_cast<double>(s) + static_cast<double>(e)) * 0.5);
  // The wave width in pixels shows width / scale indices, half of them before the centre.
  INT64 b = toInt64(std::trunc(centre - waveWidth / shownFreqScale() * 0.5));
  if (b < 0) b = 0;
  // Keeps the first index on an existing point; the max covers n = 0, where n - 1 would be
  // negative.
  if (b >= n) b = std::max<INT64>(n - 1, 0);
  bgnID = b;
}

// The channel itself is not stored in the entry, only its spectrum and names. Each successful call
// also moves the view through placeBegin.
int CDrawFreqMC::addFreqChnl2MultiFreq(CMDChannelqv* channel, CString name, int kind) {
  CMEGDataqv* data = datasets ? datasets->getSessionData(-1) : nullptr;
  if (!data || !channel) {
    AfxMessageBox("Adding channel-wave data failed!?");
    return 0;
  }
  auto* source = static_cast<CFreqDataChnlqv*>(channel->getFreqChnl(false, kind));
  if (!source) {
    AfxMessageBox("No frequency data?!");
    return 0;
  }
  auto entry = std::make_unique<CFreqShowData>();
  // With nothrow a failed allocation comes back as null, which the next test reports as a message.
  entry->freqData = new (std::nothrow) CFreqDataChnlqv;
  if (!entry->freqData) {
    AfxMessageBox("Adding channel-wave data failed!?");
    return 0;
  }
  *entry->freqData = *source;
  // Set after the assignment above, so these values from the session and the channel are the ones
  // that remain.
  entry->freqData->m_sampleRate = data->getSampleRate();
  entry->freqData->m_preTrigPts = data->getPreTrigPts();
  entry->freqData->m_label = channel->recordedName;
  entry->freqData->m_name = channel->channelName;
  entry->name = name;
  entries.push_back(entry.release());
  placeBegin(source->m_nFreq);
  return 1;
}

// Builds one entry from two spectra with the operation in operatorID. The drawer is untouched
// until the entry is complete, so each early return leaves the list and the view as they were.
int CDrawFreqMC::addTwoFreqChnl2MultiFreq(CMDChannelqv* ca, int kindA, CMDChannelqv* cb, int kindB, CString name) {
  CMEGDataqv* data = datasets ? datasets->getSessionData(-1) : nullptr;
  if (!data || !ca || !cb) return 0;
  auto* a = static_cast<CFreqDataChnlqv*>(ca->getFreqChnl(false, kindA));
  auto* b = static_cast<CFreqDataChnlqv*>(cb->getFreqChnl(false, kindB));
  if (!a || !b) {
    AfxMessageBox("No frequency data1?!");
    return 0;
  }
  // Only the points both sources have can be combined; the tail of the longer one is dropped.
  const INT64 n = std::min(a->m_nFreq, b->m_nFreq);
  const INT64 nb = std::min(a->m_nBk, b->m_nBk);
  auto entry = std::make_unique<CFreqShowData>();
  auto d = std::make_unique<CFreqDataChnlqv>();
  const bool arrays = a->m_real && a->m_imag && b->m_real && b->m_imag && a->m_bkReal && a->m_bkImag &&
                      b->m_bkReal && b->m_bkImag;
  // The order matters: the counts and source arrays are tested before checkInit and checkInitBk
  // are asked to prepare the result.
  if (n <= 0 || nb <= 0 || !arrays || !d->checkInit(n) || !d->checkInitBk(nb)) {
    AfxMessageBox("Making virtual channel-wave data failed!?");
    return 0;
  }
  // The spectra are combined as complex values and their magnitude and phase taken from the
  // result: combining magnitudes and phases element by element (|A| - |B|, phase A times phase B)
  // gives values that are no spectrum's magnitude or phase.
  const int op = operatorID;
  // An operatorID other than 0, 1 or 2 is not refused: it yields zeros, and the entry is still
  // added.
  auto combine = [op](std::complex<double> x, std::complex<double> y) {
    switch (op) {
      case 0: return x - y;
      case 1: return x + y;
      case 2: return x * y;
      default: return std::complex<double>();
    }
  };
  auto fill = [&](double* re, double* im, double* mag, double* ang, const double* ar, const double* ai,
                  const double* br, const double* bi, INT64 count) {
    for (INT64 i = 0; i < count; ++i) {
      // For x = 3 and y = 4i, subtraction gives 3 - 4i with magnitude 5, where subtracting the
      // magnitudes would give -1.
      const std::complex<double> z = combine({ar[i], ai[i]}, {br[i], bi[i]});
      re[i] = z.real();
      im[i] = z.imag();
      mag[i] = std::abs(z);
      ang[i] = std::arg(z);
    }
  };
  fill(d->m_real, d->m_imag, d->m_magnitude, d->m_angle, a->m_real, a->m_imag, b->m_real, b->m_imag, n);
  fill(d->m_bkReal, d->m_bkImag, d->m_bkMagnitude, d->m_bkAngle, a->m_bkReal, a->m_bkImag, b->m_bkReal, b->m_bkImag,
       nb);
  // The frequency axis is the sources' when they share it.
  if (a->m_freqMin == b->m_freqMin && a->m_freqMax == b->m_freqMax && a->m_halfPts == b->m_halfPts &&
      a->m_freqStep == b->m_freqStep) {
    // When the axes differ these fields are left as the new object has them, since no single axis
    // would describe both sources.
    d->m_freqMin = a->m_freqMin;
    d->m_freqMax = a->m_freqMax;
    d->m_freqStep = a->m_freqStep;
    d->m_halfPts = a->m_halfPts;
    d->m_fftPts = a->m_fftPts == b->m_fftPts ? a->m_fftPts : 0;
  }
  d->m_sampleRate = data->getSampleRate();
  d->m_preTrigPts = data->getPreTrigPts();
  d->m_name = ca->channelName + CString("-") + cb->channelName;
  d->m_label = ca->recordedName + CString("-") + cb->recordedName;
  entry->freqData = d.release();
  entry->name = name;
  entries.push_back(entry.release());
  placeBegin(n);
  return 1;
}

// The limit comes from the current scale, wave width and bgnID, so those must be up to date before
// the call.
int CDrawFreqMC::setCorrectSelectPts(INT64 start, INT64 end) {
  M::correctSelection(*this, start, end, lastVisibleIndex());
  return 1;
}

// Clearing the flag makes a pending fit happen once; later drawing keeps the scales, including any
// changed afterwards.
int CDrawFreqMC::autofit(CRect rect) {
  M::autofit(*this, rect);
  autofitPending = 0;
  return 1;
}

int CDrawFreqMC::drawWave(CDC* dc, CRect rect) {
  if (!dc || !getLeadShowData()) return 0;
  // Must precede the reading of positions and scales below. Of the drawing methods only this one
  // and drawLineNote carry out a pending fit, so one of them has to run before the axis, scale
  // bars and selection are drawn.
  if (autofitPending) autofit(rect);
  // The power style has its zero line on the x axis at axisY; otherwise zero is at waveY, with
  // room for negative values below. drawAxis places its labels by the same rule.
  const double y0 = rect.top + (powerStyle ? axisY : waveY);
  const double x0 = rect.left + waveX;
  const double xMax = x0 + waveWidth;
  const double fs = shownFreqScale(), as = shownAmpScale();
  M::PenTurns pens(dc);
  for (CFreqShowData* e : entries) {
    // Entries read from a file have no spectrum and are passed over here.
    if (!e || !e->freqData) continue;
    double* v = nullptr;
    INT64 n = 0;
    e->freqData->getFreqData(valueKind, v, n);
    if (!v || n <= 0) continue;
    pens.select(&e->pen);
    M::drawTrace(dc, v, n, bgnID, fs, as, x0, xMax, y0, rect);
  }
  return 1;
}

int CDrawFreqMC::drawAxis(CDC* dc) {
  CFreqShowData* lead = getLeadShowData();
  if (!dc || !lead || !lead->freqData) return 0;
  double* v = nullptr;
  INT64 n = 0;
  lead->freqData->getFreqData(-1, v, n);
  if (!v || n <= 0) return 0;
  M::Selection sel(dc, &axisPen, &axisFont, static_cast<COLORREF>(textColor));
  M::drawXAxis(dc, *this, xTicks);
  const double fb = frequencyOf(bgnID), fe = frequencyOf(lastVisibleIndex());
  CString lb, le;
  // The upper end picks the unit for both labels, so 500 to 1500 Hz reads 0.5 kHz and 1.5 kHz.
  if (fe > 1000.0) {
    lb.Format("%0.1f kHz", static_cast<double>(static_cast<float>(fb / 1000.0)));
    le.Format("%0.1f kHz", static_cast<double>(static_cast<float>(fe / 1000.0)));
  } else {
    lb.Format("%0.1f Hz", fb);
    le.Format("%0.1f Hz", fe);
  }
  const int h = dc->GetTextExtent(le).cy;
  M::drawXAxisLabels(dc, *this, h, lb, le);
  M::drawYAxis(dc, *this, yTicks);
  const int span = axisY - waveY;
  // The amplitude at the top of the axis, which lies span pixels above waveY. With span 100 and
  // scale 0.5 that is 200; in the power style zero is a further span lower, so it is 400.
  const double top = (powerStyle ? 2.0 * span : span) / shownAmpScale();
  const bool pico = top > 1000.0;
  const double shown = pico ? top / 1000.0 : top;
  const char* unit = pico ? "pT" : "fT";
  CString tl, zl, bl;
  tl.Format(" %0.1f ^%s", shown, unit);
  zl.Format(" %0.1f ^%s", 0.0, unit);
  bl.Format("-%0.1f ^%s", shown, unit);
  // The top label is the model for the width of all of them. Its leading space takes the place of
  // the minus sign in the bottom label, which keeps them lined up.
  const int w = dc->GetTextExtent(tl + CString(" ")).cx;
  dc->TextOut(waveX - w, toInt(waveY - span - h * 0.5), tl);
  if (powerStyle) {
    dc->TextOut(waveX - w, toInt(axisY - h * 0.5), zl);
  } else {
    dc->TextOut(waveX - w, toInt(waveY - h * 0.5), zl);
    dc->TextOut(waveX - w, toInt(axisY - h * 0.5), bl);
  }
  return 1;
}

int CDrawFreqMC::drawScaleBars(CDC* dc, CRect rect) {
  CFreqShowData* lead = getLeadShowData();
  // m_halfPts is a divisor below, so a spectrum without a frequency axis gets no scale bars.
  if (!dc || !lead || !lead->freqData || lead->freqData->m_halfPts <= 0) return 0;
  const CFreqDataChnlqv& d = *lead->freqData;
  M::Selection sel(dc, &lead->pen, &axisFont, static_cast<COLORREF>(textColor));
  const CSize ext = dc->GetTextExtent(CString("A"));
  CString freq;
  // The frequency covered by a bar of lineSize pixels: 50 pixels at scale 2 are 25 indices, and at
  // 500 Hz over 1000 steps that reads 12.500 Hz.
  freq.Format("%0.3f Hz", lineSize / shownFreqScale() * (d.m_freqMax - d.m_freqMin) / static_cast<double>(d.m_halfPts));
  M::drawScaleBars(dc, *this, rect.left + noteX, ext, freq, M::amplitudeBarLabel(lineSize / shownAmpScale(), "^"));
  return 1;
}

int CDrawFreqMC::drawSelectLine(CDC* dc, CRect rect) {
  if (!dc || !getLeadShowData()) return 0;
  M::Selection sel(dc, &selectPen, &selectFont, static_cast<COLORREF>(selectColor));
  const double fs = shownFreqScale();
  // The subtraction is done in doubles so that distant indices cannot overflow. With waveX 40,
  // bgnID 100 and scale 2, index 150 lands at 140.
  const double xs = std::trunc(waveX + (static_cast<double>(selectBgn) - static_cast<double>(bgnID)) * fs);
  const double xe = std::trunc(waveX + (static_cast<double>(selectEnd) - static_cast<double>(bgnID)) * fs);
  const double width = rect.right - rect.left;
  CString label;
  // Both positions are whole pixels, so a narrow range can collapse into the single line below: at
  // scale 0.1 with waveX 40 and bgnID 0, indices 100 and 104 both give 50.
  if (xs < xe) {
    // The inner max keeps the upper limit from falling below 0 for an empty rectangle, since
    // std::clamp requires ordered limits.
    const int left = toInt(std::clamp(xs, 0.0, std::max(width - 1, 0.0))) + rect.left;
    const int right = toInt(std::clamp(xe, 0.0, std::max(width - 1, 0.0))) + rect.left;
    selectLeftX = left;
    selectRightX = right;
    const double f0 = frequencyOf(selectBgn), f1 = frequencyOf(selectEnd);
    // The unit follows the width of the range, not its ends: 1200 to 1500 Hz is 300 Hz wide and
    // stays in Hz.
    if (f1 - f0 > 1000.0)
      label.Format("%0.1f->%0.1f (%0.1f) kHz", f0 / 1000.0, f1 / 1000.0, (f1 - f0) / 1000.0);
    else
      label.Format("%0.1f->%0.1f (%0.1f) Hz", f0, f1, f1 - f0);
    const int tw = dc->GetTextExtent(label).cx;
    dc->TextOut(toInt(std::trunc((right - tw - left) * 0.5 + left)), 0, label);
    // DSTINVERT uses no source, hence the null DC. It inverts what is already there, so the waves
    // must be drawn first, and a second call over the same pixels would undo the band. The label,
    // written before it, is inverted where it lies inside.
    dc->BitBlt(left, rect.top, right - left, rect.Height(), nullptr, 0, 0, DSTINVERT);
  } else {
    // A position off either side is pinned to that edge, so the line is still drawn.
    const int x = xe <= 0 ? rect.left : (xe < width ? toInt(xe) + rect.left : rect.right);
    selectLeftX = selectRightX = x;
    dc->MoveTo(x, rect.top);
    dc->LineTo(x, rect.bottom);
    const double f = frequencyOf(selectBgn);
    if (f > 1000.0)
      label.Format("%0.1f kHz", f / 1000.0);
    else
      label.Format("%0.1f Hz", f);
    dc->TextOut(x - dc->GetTextExtent(label).cx / 2, 0, label);
  }
  return 1;
}

int CDrawFreqMC::drawLineNote(CDC* dc, CRect rect) {
  if (!dc || !getLeadShowData()) return 0;
  if (autofitPending) autofit(rect);
  const int x1 = rect.left + noteX, x2 = x1 + lineSize, y0 = rect.top + waveY;
  const CSize ext = dc->GetTextExtent(CString("A"));
  int s = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    CFreqShowData* e = entries[i];
    if (!e || !e->freqData || !e->pen.GetSafeHandle()) continue;
    int y = y0 + s;
    // Lines fan out around y0. With a text height of 16 and no entry skipped, the offsets run 0,
    // +32, -32, +64, -64: even entries go up and then widen the step, odd ones use the widened
    // step downwards.
    if (i % 2 == 0) {
      y = y0 - s;
      s += 2 * ext.cy;
    }
    CPen* old = dc->SelectObject(&e->pen);
    dc->MoveTo(x1, y);
    dc->LineTo(x2, y);
    dc->TextOut(x2 + ext.cx, toInt(y - ext.cy * 0.5), e->name);
    // The old pen goes back at once, so the entry's pen is not left selected in the DC, where it
    // could not be deleted.
    dc->SelectObject(old);
  }
  return 1;
}

// Counts every entry that has a spectrum, because serialize never writes one.
int CDrawFreqMC::entriesWithUnsavedData() const {
  int n = 0;
  for (const CFreqShowData* e : entries) n += e && e->freqData ? 1 : 0;
  return n;
}

int CDrawFreqMC::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("DRAWWAVEMC") << kFileVersion;
    return serialize20170619(ar);
  }
  INT32 version = 0;
  if (!M::readTag(ar, "DRAWWAVEMC") || !M::readVersion(ar, version, kFileVersion, kFileVersion)) return 0;
  return serialize20170619(ar);
}

// Reading builds a separate list and swaps it in at the end, so a refused file leaves the drawer
// as it was. The reads must follow the order of the writes exactly, as the fields carry no names.
int CDrawFreqMC::serialize20170619(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<INT32>(entries.size());
    for (CFreqShowData* e : entries) {
      ar << static_cast<INT32>(e ? 1 : 0);
      if (e && !e->serialize(ar)) return 0;
    }
    ar << static_cast<INT64>(currentIndex);
    M::writeSettings(ar, *this, freqScale, xTicks, yTicks);
    ar << static_cast<INT32>(operatorID);
    ar.Flush();
    return 1;
  }
  std::vector<CFreqShowData*> fresh;
  // Frees whatever the local list holds on every way out, exceptions included. After the swap that
  // is the drawer's former entries, so this is also what deletes them.
  struct Owner {
    std::vector<CFreqShowData*>& list;
    ~Owner() { deleteAll(list); }
  } owner{fresh};
  INT32 count = 0;
  ar >> count;
  // Each entry takes at least the 4 bytes of its presence flag, so a count the archive cannot hold
  // is refused before the loop.
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), 4)) return 0;
  for (INT32 i = 0; i < count; ++i) {
    INT32 present = 0;
    ar >> present;
    // A null entry was stored as a bare flag; it is dropped here, so the list can end up shorter
    // than count.
    if (present != 1) continue;
    CString tag;
    ar >> tag;
    if (tag == CString("WAVESHOWDATA")) {
      // The multi-wave drawer's old files share this tag and version; their entries are waves.
      AfxMessageBox("This file holds multiple waves, not frequency data: open it in the multi-wave viewer.");
      return 0;
    }
    if (tag != CString("FREQDATAONE")) {
      AfxMessageBox("MEG draw file is corrupted!");
      return 0;
    }
    // A record that cannot be read ends the reading with the drawer unchanged: going on after it
    // would read the rest of the file out of step, as entries and settings it does not hold.
    auto e = std::make_unique<CFreqShowData>();
    if (!e->loadAfterTag(ar)) return 0;
    fresh.push_back(e.release());
  }
  INT64 current = 0;
  ar >> current;
  M::Settings s;
  // The sixth tail value is operatorID, which saving writes after writeSettings. The 6 here and
  // the index 5 below have to change together.
  M::readSettings(ar, s, 6);
  // Whole and checked: take it over.
  std::swap(entries, fresh);
  // Taken as read; getLeadShowData clamps it to the list on its next use.
  currentIndex = current;
  M::applySettings(s, *this, freqScale, xTicks, yTicks);
  operatorID = s.tail[5];
  return 1;
}

int CDrawFreqMC::saveFile(const CString& path) {
  // This only informs: the box has just an OK button, and the file is saved afterwards in either
  // case.
  if (const int unsaved = entriesWithUnsavedData()) {
    CString text;
    text.Format("The file keeps the waves' names, pens and settings but not their frequency data: "
                "opened again, %d wave(s) will have nothing to draw.",
                unsaved);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
  }
  return M::saveDrawer(*this, path);
}

int CDrawFreqMC::openFile(const CString& path) { return M::openDrawer(*this, path); }

int CDrawFreqMC::saveDrawFreqMc() { return M::saveDrawerByDialog(*this); }

int CDrawFreqMC::openDrawFreqMc() { return M::openDrawerByDialog(*this); }
