// The display-settings layer of the acquired data set: zooms by channel kind, shown channels,
// the windows that show the data set and the colours of the 2D sensor and electrode maps.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

#include <algorithm>
#include <cmath>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Wnd.h"

namespace {

bool in(int kind, int lo, int hi) { return kind >= lo && kind <= hi; }

// The zoom member that a channel of the kind sets; null for kinds whose zoom is only read.
double* settableZoom(CMeAcqData& d, int kind) {
  if (in(kind, 10, 13)) return &d.zoomMEGRef;
  if (in(kind, 100, 103)) return &d.zoomMEGSensor;
  if (kind == 300) return &d.zoomEEGRef;
  if (kind == 302 || kind == 303) return &d.zoomEEGSensor;
  if (in(kind, 400, 402)) return &d.zoomOthers;
  if (kind == 420) return &d.zoomKind420;
  if (in(kind, 600, 602)) return &d.zoomTrig;
  if (in(kind, 900, 903)) return &d.zoomAccelerometer;
  return nullptr;
}

// The zoom a channel of the kind is drawn with.
double zoomOfKind(const CMeAcqData& d, int kind) {
  if (in(kind, 10, 20)) return d.zoomMEGRef;
  if (in(kind, 100, 120)) return d.zoomMEGSensor;
  if (kind == 302 || kind == 303) return d.zoomEEGSensor;
  if (kind == 300 || kind == 301 || in(kind, 310, 354)) return d.zoomEEGRef;
  if (kind == 420) return d.zoomKind420;
  if (in(kind, 600, 602)) return d.zoomTrig;
  if (in(kind, 900, 903)) return d.zoomAccelerometer;
  return d.zoomOthers;
}

// The trial's channel at the index (-1 its current one), null outside or for an empty entry.
CMeAcgChannelqv* channelAt(const CMeAcqTrialqv* t, int channel) {
  if (!t || !t->channels || t->channelCount <= 0) return nullptr;
  if (channel == -1) channel = t->currentChannel;
  if (channel < 0 || channel >= t->channelCount) return nullptr;
  return t->channels[channel];
}

int setZoomOf(CMeAcqData& d, const CMeAcqTrialqv* t, int channel, double value) {
  const CMeAcgChannelqv* c = channelAt(t, channel);
  if (!c) return 0;
  if (double* z = settableZoom(d, c->channelType)) *z = value;
  return 1;
}

// Shows exactly the channels of the trial that `accept` takes and hides every other one (empty
// entries too); the number shown, -1 when the flags cannot be made.
template <class Accept>
int showExactly(CMeAcqData& d, CMeAcqTrialqv* t, Accept accept) {
  if (t->getTotalChannel() > 0 && !d.checkInitChnlParam(t)) return -1;
  const int n = std::min(t->getTotalChannel(), d.showChnl ? d.chnlParamCount : 0);
  int shown = 0;
  for (int i = 0; i < n; ++i) {
    const CMeAcgChannelqv* c = t->channels[i];
    const bool on = c && accept(*c);
    d.showChnl[i] = on ? 1 : 0;
    shown += on;
  }
  return shown;
}

bool isMEGMeasure(const CMeAcgChannelqv& c) { return in(c.channelType, 100, 103); }
bool isEEGMeasure(const CMeAcgChannelqv& c) { return c.channelType == 302 || c.channelType == 303; }

// The colour table of the 2D maps: entries 0 to 511 above the upper threshold, 512 to 1023 below
// the lower one.
COLORREF mapColour(const CM3DIndex2Colorqv& map, int entry) {
  return entry < 512 ? map.colorNpPositive[entry] : map.colorNpNegative[entry - 512];
}

// A table step from a quotient or product: truncated and clamped into 0 ... 510. Done in double
// first, so that a zero step (infinite quotient) or a NaN never reaches an integer conversion.
int tableStep(double x) {
  if (!(x > 0)) return 0;
  if (x >= 510) return 510;
  return static_cast<int>(x);
}

// The entry and result of a value on a map with settings {negative step, positive step, upper,
// lower}; `divide` is the brush rule, the pen rule multiplies by the steps.
int mapEntry(const double settings[4], double v, bool divide, int& entry) {
  const double n = settings[0], p = settings[1], upper = settings[2], lower = settings[3];
  if (v > upper) {
    entry = tableStep(divide ? (v - upper) / p : (v - upper) * p);
    return 2;
  }
  if (v < lower) {
    // The brush grades by the absolute quotient; the pen's product keeps its sign, so a negative
    // step gives the first entry of the lower half.
    entry = 512 + tableStep(divide ? std::fabs((lower - v) / n) : (lower - v) * n);
    return 1;
  }
  entry = 0;  // inside the band, and a NaN value
  return 0;
}

// The map colour of a value as a new solid brush or pen of width 1, selected into the DC. Nothing
// is made while the map colours are switched off.
int colourBrush(const CMeAcqData00sensorInf& d, const double settings[4], CDC* dc, CBrush* brush, double v) {
  if (d.getShowMEGSensorActive() == 0 || !brush) return 0;
  int entry = 0;
  const int r = mapEntry(settings, v, true, entry);
  brush->CreateSolidBrush(mapColour(d.colourMap, entry));
  if (dc) dc->SelectObject(brush);
  return r;
}

int colourPen(const CMeAcqData00sensorInf& d, const double settings[4], CDC* dc, CPen* pen, double v) {
  if (d.getShowMEGSensorActive() == 0 || !pen) return 0;
  int entry = 0;
  const int r = mapEntry(settings, v, false, entry);
  pen->CreatePen(PS_SOLID, 1, mapColour(d.colourMap, entry));
  if (dc) dc->SelectObject(pen);
  return r;
}

}  // namespace

CMeAcqTrialqv* CMeAcqData08Show::recordTrial() {
  if (!openTrialRecord(-1)) return nullptr;
  return testedTrial(-1);
}

// Zoom and time scale.

int CMeAcqData08Show::setShowZoomChnlMonitor(int channel, double value) {
  return setZoomOf(*this, clampedTrial(-1), channel, value);
}

int CMeAcqData08Show::setShowZoomChnlRecord(int channel, double value) {
  return setZoomOf(*this, recordTrial(), channel, value);
}

double CMeAcqData08Show::getShowZoomChnlMonit(int channel) const {
  const CMeAcgChannelqv* c = channelAt(clampedTrial(-1), channel);
  return c ? zoomOfKind(*this, c->channelType) : 1.0;
}

double CMeAcqData08Show::getShowZoomChnlRecord(int channel) {
  const CMeAcgChannelqv* c = channelAt(recordTrial(), channel);
  return c ? zoomOfKind(*this, c->channelType) : 1.0;
}

int CMeAcqData08Show::zoomAllChnlShow(double factor) {
  for (double* z : {&zoomMEGSensor, &zoomMEGRef, &zoomEEGSensor, &zoomEEGRef, &zoomTrig, &zoomAccelerometer,
                    &zoomKind420, &zoomOthers})
    *z *= factor;
  return 1;
}

double CMeAcqData08Show::getShowZoomUsed() {
  const CMeAcqTrialqv* t = recordTrial();
  if (!t || t->getTotalChannel() <= 0) return 0.0;
  bool megRef = false, eegSensor = false, eegRef = false, trig = false, others = false;
  for (int i = 0; i < t->channelCount; ++i) {
    const CMeAcgChannelqv* c = t->channels[i];
    if (!c) continue;
    if (showChnl && i < chnlParamCount && showChnl[i] == 0) continue;  // beyond the flags: shown
    const int k = c->channelType;
    if (in(k, 100, 103)) return zoomMEGSensor;
    megRef |= in(k, 10, 13);
    eegSensor |= k == 302 || k == 303;
    eegRef |= k == 300;
    trig |= in(k, 600, 602);
    others |= in(k, 400, 402);
  }
  if (megRef) return zoomMEGRef;
  if (eegSensor) return zoomEEGSensor;
  if (eegRef) return zoomEEGRef;
  if (trig) return zoomTrig;
  if (others) return zoomOthers;
  return 1.0;
}

int CMeAcqData08Show::setShowTimeScaleX(double v) {
  timeScaleX = std::fabs(v);
  return 1;
}

// Shown channels.

int CMeAcqData08Show::setShowChannelType(int group, int all) {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t) return 0;
  int lo = 0, hi = 0;
  switch (group) {
    case 1: all ? (lo = 10, hi = 200) : (lo = 100, hi = 103); break;
    case 2: all ? (lo = 300, hi = 354) : (lo = 302, hi = 303); break;
    case 3: lo = 600, hi = 607; break;
    default: return 1;
  }
  showExactly(*this, t, [lo, hi](const CMeAcgChannelqv& c) { return in(c.channelType, lo, hi); });
  return 1;
}

int CMeAcqData08Show::setShowGroup4Word(const CString& word) {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t) return 0;
  showExactly(*this, t, [&word](const CMeAcgChannelqv& c) { return isMEGMeasure(c) && c.showName.Find(word) >= 0; });
  return 1;
}

int CMeAcqData08Show::setShowGroup4WordTrial(const CString& word, int trial, int) {
  if (!trials || trialCount <= 0) return 0;
  if (trial == -1) trial = currentTrial;
  if (trial < 0 || trial >= trialCount) return 0;
  return setShowGroup4Word(word);
}

int CMeAcqData08Show::setShowGroup4WordEeg(const CString&, int group) {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t) return 0;
  showExactly(*this, t, [group](const CMeAcgChannelqv& c) {
    const int k = c.channelType;
    switch (group) {
      case 1: return in(k, 300, 354);
      case 2: return k == 302 || k == 303;
      case 3: return k == 300;
      case 4: return k == 330;
      case 5: return k == 340;
      case 6: return k == 350;
      default: return true;
    }
  });
  return 1;
}

int CMeAcqData08Show::setShowMEGMeasureChannel() {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t) return 0;
  auto anyMEG_EEG = [](const CMeAcgChannelqv& c) { return in(c.channelType, 10, 200) || in(c.channelType, 300, 354); };
  int shown = showExactly(*this, t, isMEGMeasure);
  if (shown != 0) return shown > 0 ? 1 : 0;
  if (AfxMessageBox("No MEG measure channels, show EEG?", MB_YESNO) != IDYES) return 0;
  if ((shown = showExactly(*this, t, isEEGMeasure)) != 0) return shown > 0 ? 1 : 0;
  if (AfxMessageBox("No MEG/EEG measure channels, show all MEG/EEG?", MB_YESNO) != IDYES) return 0;
  if ((shown = showExactly(*this, t, anyMEG_EEG)) != 0) return shown > 0 ? 1 : 0;
  if (AfxMessageBox("No MEG/EEG channels, show all channels?", MB_YESNO) != IDYES) return 0;
  if (showExactly(*this, t, [](const CMeAcgChannelqv&) { return true; }) == 0) AfxMessageBox("No channel to show");
  return 0;
}

int CMeAcqData08Show::setMEGSensorShow(int shown, int channel) {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t || t->getTotalChannel() <= 0) return 0;
  if (channel == -1) channel = t->currentChannel;
  if (channel < 0 || channel >= t->channelCount) return 0;
  if (!checkInitChnlParam(t) || channel >= chnlParamCount) return 0;
  showChnl[channel] = shown;
  return 1;
}

bool CMeAcqData08Show::getChnlShow_PhycVirt(int channel) const {
  if (channel < 0 || !channelAt(clampedTrial(-1), channel)) return false;
  return showChnl && channel < chnlParamCount && showChnl[channel] != 0;
}

double* CMeAcqData08Show::getMonitTrlChnlDataWave(int channel, int shownOnly) const {
  if (channel < 0) return nullptr;
  const CMeAcgChannelqv* c = channelAt(clampedTrial(-1), channel);
  if (!c || (shownOnly && !getChnlShow_PhycVirt(channel))) return nullptr;
  return c->dataWave;
}

CString CMeAcqData08Show::getChnlNameMonit(int channel, int shownOnly) const {
  if (channel < 0) return CString();
  const CMeAcgChannelqv* c = channelAt(clampedTrial(-1), channel);
  if (!c || (shownOnly && !getChnlShow_PhycVirt(channel))) return CString();
  return c->showName;
}

CString CMeAcqData08Show::getLongestChannelName() const {
  const CMeAcqTrialqv* t = clampedTrial(-1);
  CString longest = "Non";
  int best = 3;  // only names longer than three characters
  for (int i = 0; t && i < t->getTotalChannel(); ++i) {
    if (!getChnlShow_PhycVirt(i)) continue;
    const CString& name = t->channels[i]->showName;
    if (name.GetLength() > best) {
      best = name.GetLength();
      longest = name;
    }
  }
  return longest;
}

// Windows.

int CMeAcqData08Show::viewerAdd(CWnd* wnd) {
  if (!wnd) return 0;
  for (INT_PTR i = 0; i < viewers.GetSize(); ++i)
    if (viewers[i] == wnd) return 0;
  viewers.Add(wnd);
  return static_cast<int>(viewers.GetSize());
}

int CMeAcqData08Show::viewerRemove(CWnd* wnd, int all) {
  if (all) {
    viewers.RemoveAll();
    return 0;
  }
  for (INT_PTR i = 0; i < viewers.GetSize(); ++i) {
    if (viewers[i] == wnd) {
      viewers.RemoveAt(i);
      return static_cast<int>(viewers.GetSize());
    }
  }
  return -1;
}

int CMeAcqData08Show::viewerInvalidate(int erase, CWnd* wnd, int all) {
  if (wnd) viewerAdd(wnd);
  if (all) {
    for (INT_PTR i = 0; i < viewers.GetSize(); ++i) {
      CWnd* w = static_cast<CWnd*>(viewers[i]);
      if (w && w->GetSafeHwnd() && w->IsWindowVisible()) w->Invalidate(erase);
    }
    return static_cast<int>(viewers.GetSize());
  }
  if (!wnd) return 0;
  wnd->Invalidate(erase);
  return 1;
}

// Map colours.

int CMeAcqData08Show::set2DSensorColorBrush(CDC* dc, CBrush* brush, double value) {
  return colourBrush(*this, megMapColour, dc, brush, value);
}

int CMeAcqData08Show::set2DSensorColorPen(CDC* dc, CPen* pen, double value) {
  return colourPen(*this, megMapColour, dc, pen, value);
}

int CMeAcqData08Show::set2DElectrodeColorBrush(CDC* dc, CBrush* brush, double value) {
  return colourBrush(*this, eegMapColour, dc, brush, value);
}

int CMeAcqData08Show::set2DElectrodeColorPen(CDC* dc, CPen* pen, double value) {
  return colourPen(*this, eegMapColour, dc, pen, value);
}
