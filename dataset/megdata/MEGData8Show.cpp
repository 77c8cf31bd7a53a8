// The display layer of the dataset chain: shown channels, zoom, 2D colours and viewers.
#include "dataset/megdata/MEGData8Show.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

namespace {

// Stands for the distance that a step of 0 gives; colourIndex turns it into the last colour before
// any cast to int.
constexpr double kInfinite = std::numeric_limits<double>::infinity();

// The zoom a channel type reads and the zoom it may set (-1: none).
struct ZoomSlots {
  // Holds a valid index for every type, so callers index the zoom array with it unchecked; `set`
  // has to be tested for -1 first.
  int get;
  int set;
};

// The tests run in order and the first hit returns, which lets a few types of a kind set its zoom
// while the rest only read it. Type 12 reads and sets zoomMEGRef, type 16 reads it but sets
// nothing, and an unlisted type such as 500 reads zoomOthers and sets nothing.
ZoomSlots zoomSlots4Type(int type) {
  using D = CMEGData;
  auto in = [type](int lo, int hi) { return type >= lo && type <= hi; };
  if (in(10, 13)) return {D::zoomMEGRef, D::zoomMEGRef};
  if (in(14, 20)) return {D::zoomMEGRef, -1};
  if (in(100, 103)) return {D::zoomMEGSensor, D::zoomMEGSensor};
  if (in(104, 120)) return {D::zoomMEGSensor, -1};
  if (type == 300) return {D::zoomEEGRef, D::zoomEEGRef};
  // Types 302 and 303 are left out of these ranges on purpose of the next test, which gives them
  // the EEG sensor zoom.
  if (type == 301 || in(310, 354)) return {D::zoomEEGRef, -1};
  if (in(302, 303)) return {D::zoomEEGSensor, D::zoomEEGSensor};
  if (in(400, 402)) return {D::zoomOthers, D::zoomOthers};
  if (type == 420) return {D::zoomType420, -1};
  if (in(600, 602)) return {D::zoomTrig, D::zoomTrig};
  if (in(900, 901)) return {D::zoomSourceSns, -1};
  if (type == 902) return {D::zoomType902, D::zoomType902};
  if (type == 903) return {D::zoomVirtual, D::zoomVirtual};
  if (type == 904) return {D::zoomType904, D::zoomType904};
  return {D::zoomOthers, -1};
}

// A colour index from a distance measured in colour steps: truncated, limited to 0 .. 510; a
// distance that is not a number takes the first colour, an infinite one (step 0) the last.
int colourIndex(double steps) {
  // Both colour tables must hold at least 511 entries, since this index is used on them without
  // another check.
  constexpr int kLastIndex = 510;
  // The negated comparison is also true for a value that is not a number; `steps <= 0.0` would let
  // it through to the cast, whose result is then undefined.
  if (!(steps > 0.0)) return 0;
  // Has to come before the cast, because converting an infinite or too large double to int is
  // undefined. A distance of 3.9 steps passes and is cut to index 3.
  if (steps >= kLastIndex) return kLastIndex;
  return static_cast<int>(steps);
}

// Guards every dataset's viewer list: workers invalidate viewers while the user-interface
// thread adds and removes them.
std::mutex& viewerMutex() {
  // One mutex serves all datasets and is created on first use. It is not recursive, so a function
  // that holds it must not call another one that locks it.
  static std::mutex m;
  return m;
}

// Takes no lock itself: the caller holds viewerMutex. That is why viewerInvalidate registers a
// window through this function and not through viewerAdd, which would lock a second time.
int addViewer(CPtrArray& viewers, CWnd* window) {
  if (!window) return 0;
  for (void* v : viewers)
    if (v == window) return 0;
  viewers.Add(window);
  return static_cast<int>(viewers.GetSize());
}

// Invalidates a window that exists; false when nothing was done. On a worker thread the window
// is not looked at: the platform queues the repaint to the user-interface thread, which skips a
// window destroyed meanwhile, and a hidden window does not paint.
bool invalidateViewer(CWnd* window, bool erase, bool visibleOnly) {
  const HWND handle = window->GetSafeHwnd();
  if (!handle) return false;
  if (afxui::isUiThread()) {
    if (!::IsWindow(handle)) return false;
    if (visibleOnly && !window->IsWindowVisible()) return false;
  }
  window->InvalidateRect(nullptr, erase ? TRUE : FALSE);
  return true;
}

}  // namespace

CMEGData8Show::CMEGData8Show() { m_files.sessionName = "Unknown"; }

CMEGData8Show::~CMEGData8Show() = default;

// ---- Channel queries ----

CMDChannelqv* CMEGData8Show::channelAt(int channel, bool shownOnly) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial || channel < 0 || channel >= trial->getTotalChannel()) return nullptr;
  CMDChannelqv* ch = trial->getChannel(channel);
  // The shown flag is asked for last, so only for an index within the trial whose channel exists.
  if (!ch || (shownOnly && !isShowChnl4Alltrials(channel))) return nullptr;
  return ch;
}

CString CMEGData8Show::getChnlName_PhycVirt(int channel, bool shownOnly) {
  CMDChannelqv* ch = channelAt(channel, shownOnly);
  return ch ? ch->getSensorTypeName() : CString();
}

bool CMEGData8Show::getChnlShow_PhycVirt(int channel) { return channelAt(channel, true) != nullptr; }

double* CMEGData8Show::getTrlChnlDataWave(int channel, bool shownOnly) {
  CMDChannelqv* ch = channelAt(channel, shownOnly);
  return ch ? ch->getDataWave() : nullptr;
}

double* CMEGData8Show::getChnlSpctmData(int channel, bool shownOnly, int spectrum, int part,
                                        INT64* count1, INT64* count2) {
  // Stays null when the channel, its spectrum or the plane is missing, so the one test after the
  // chain covers all three and overwrites whatever a failed call left in the counts.
  double* plane = nullptr;
  if (CMDChannelqv* ch = channelAt(channel, shownOnly))
    if (CSpctmChnlqv* sp = ch->getSpctmChnl(false, spectrum)) plane = sp->getSpctmDataPtr(part, count1, count2);
  if (!plane) {
    if (count1) *count1 = 0;
    if (count2) *count2 = 0;
  }
  return plane;
}

CString CMEGData8Show::getLongestChannelName() {
  CString longest("Non");
  CMDTrialqv* trial = m_trials.slots.count() > 0 ? loadedTrial(-1) : nullptr;
  if (!trial) return longest;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    if (!ch || !isShowChnl4Alltrials(i)) continue;
    CString name = ch->getSensorTypeName();
    // Only a strictly longer name replaces the held one, so names of up to three characters never
    // displace "Non" and the first of equally long names wins: "A1", "MLC11", "MRC12" give
    // "MLC11".
    if (name.GetLength() > longest.GetLength()) longest = name;
  }
  return longest;
}

// ---- Shown channels ----

int CMEGData8Show::setMEGSensorShow(bool show, int channel) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return 0;
  // Resolved before the range check, so a trial whose own current index is negative is refused
  // like any other bad index.
  if (channel == -1) channel = trial->getCurntChnlIndx();
  if (channel < 0 || channel >= trial->getTotalChannel()) return 0;
  return setShowChnl4Alltrials(channel, show ? 1 : 0) ? 1 : 0;
}

bool CMEGData8Show::fitShowFlags(CMDTrialqv* trial) {
  // A trial without channels has nothing to fit; otherwise a failure means the arrays could
  // not be made and no flag can be set.
  return checkInitChnlParam(trial) != 0 || trial->getTotalChannel() <= 0;
}

template <class Pred>
int CMEGData8Show::showWhere(CMDTrialqv* trial, Pred show) {
  // Every flag is rewritten, so the result replaces the former selection and does not add to it;
  // without a match all channels end up hidden. Callers run fitShowFlags first so that the flag
  // arrays match the trial.
  int shown = 0, first = -1;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    const bool on = ch && show(*ch);
    setShowChnl4Alltrials(i, on ? 1 : 0);
    // The count rises only for a shown channel, and the first one is noted while the count is
    // still 0: matches at 4 and 7 give first 4 and shown 2.
    if (on && shown++ == 0) first = i;
  }
  // The current channel is the one the picture marks and the channel commands act on: a group
  // that hides it hands that part to its first shown channel.
  const int current = trial->getCurntChnlIndx();
  // With channels 4 and 7 shown, a current channel 2 becomes 4 while a current 7 stays. When
  // nothing is shown, `first` is still -1 and the current channel is left alone.
  if (first >= 0 && (current < 0 || !isShowChnl4Alltrials(current))) trial->setCurrentChannel(first);
  return shown;
}

int CMEGData8Show::setShowGroup4Word(CString word) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial || !fitShowFlags(trial)) return 0;
  showWhere(trial, [&word](const CMDChannelqv& ch) {
    return ch.isMEGMeasureChannel() && ch.getSensorTypeName().Find(word) >= 0;
  });
  // Means that the selection was applied, not that a name matched: a word found in no name hides
  // every channel and still gives 1.
  return 1;
}

int CMEGData8Show::setShowGroup4WordEeg(CString, int kind) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial || !fitShowFlags(trial)) return 0;
  showWhere(trial, [kind](const CMDChannelqv& ch) {
    switch (kind) {
      case 1: return ch.isEEGChannel() != 0;
      case 2: return ch.isEEGMeasureChannel() != 0;
      case 3: return ch.isEEGReferenceChannel() != 0;
      case 4: return ch.isEKGChannel() != 0;
      case 5: return ch.isIeegChannel() != 0;
      case 6: return ch.isSeegChannel() != 0;
      default: return true;
    }
  });
  return 1;
}

int CMEGData8Show::setShowGroup4WordTrial(CString word, int trial, bool) {
  if (trial == -1) trial = m_trials.current;
  // The index is only checked for being in the dataset; the names compared are those of the
  // current trial, whichever index is given.
  if (m_trials.slots.count() <= 0 || trial < 0 || trial >= m_trials.slots.count()) return 0;
  return setShowGroup4Word(word);
}

int CMEGData8Show::setShowMEGMeasureChannel() {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial || !fitShowFlags(trial)) return 0;
  // Each attempt hides whatever does not match, so when a question appears all channels are
  // already hidden, and answering no leaves them so. A result of 1 tells that one of the first
  // three groups had a channel.
  if (showWhere(trial, [](const CMDChannelqv& ch) { return ch.isMEGMeasureChannel() != 0; }) > 0) return 1;
  if (AfxMessageBox("No MEG measure channels, show EEG?", MB_YESNO) != IDYES) return 0;
  if (showWhere(trial, [](const CMDChannelqv& ch) { return ch.isEEGMeasureChannel() != 0; }) > 0) return 1;
  if (AfxMessageBox("No MEG/EEG measure channels, show all MEG/EEG?", MB_YESNO) != IDYES) return 0;
  if (showWhere(trial, [](const CMDChannelqv& ch) { return ch.isMEG_EEG_Channel() != 0; }) > 0) return 1;
  if (AfxMessageBox("No MEG/EEG channels, show all channels?", MB_YESNO) != IDYES) return 0;
  if (showWhere(trial, [](const CMDChannelqv&) { return true; }) == 0) AfxMessageBox("No channel to show");
  return 0;
}

// ---- Zoom and time scale ----

CMDChannelqv* CMEGData8Show::zoomChannel(int channel) {
  // The trial is opened before its pointer is fetched. Unlike channelAt, this lookup accepts -1
  // for the current channel and ignores the shown flags.
  if (!openTrial(-1)) return nullptr;
  CMDTrialqv* trial = getCurrentTrialPt();
  if (!trial || trial->getTotalChannel() <= 0) return nullptr;
  if (channel == -1) channel = trial->getCurntChnlIndx();
  if (channel < 0 || channel >= trial->getTotalChannel()) return nullptr;
  return trial->getChannel(channel);
}

double CMEGData8Show::getShowZoomChnl(int channel) {
  CMDChannelqv* ch = zoomChannel(channel);
  return ch ? m_display.waves.zoom[zoomSlots4Type(ch->getChannelType()).get] : 1.0;
}

double CMEGData8Show::getShowScaleChnl(int channel) {
  CMDChannelqv* ch = zoomChannel(channel);
  if (!ch) return 1.0;
  const int kind = zoomSlots4Type(ch->getChannelType()).get;
  // An empty list skips the lookup, which would give 1.0 as well. A zoom of 0.02, a listed factor
  // of 10 and a channel unit factor of 0.5 make a scale of 0.1.
  const double unit = m_unitGains.empty() ? 1.0 : getShowUnitFactor(kind, ch->getUnitShortName());
  return m_display.waves.zoom[kind] * unit * ch->getUnitFactor();
}

int CMEGData8Show::setShowUnitGains(std::vector<CUnitGain> gains) {
  // The whole list is checked before anything is stored, so one bad entry leaves the former list
  // and the fitted mark as they were. The negated comparison also catches a factor that is not a
  // number.
  for (const CUnitGain& g : gains)
    if (g.kind < 0 || g.kind >= zoomKinds || !(g.factor > 0.0) || !std::isfinite(g.factor)) return 0;
  m_unitGains = std::move(gains);
  m_unitGainsFitted = true;
  return 1;
}

double CMEGData8Show::getShowUnitFactor(int kind, const CString& unit) const {
  // Kind and unit must both match, so one unit can have different factors in different kinds. Of
  // duplicate entries, which setShowUnitGains accepts, the first counts.
  for (const CUnitGain& g : m_unitGains)
    if (g.kind == kind && g.unit == unit) return g.factor;
  return 1.0;
}

int CMEGData8Show::setShowZoomChnl(int channel, double zoom) {
  CMDChannelqv* ch = zoomChannel(channel);
  if (!ch) return 0;
  const int slot = zoomSlots4Type(ch->getChannelType()).set;
  // The slot is shared by the kind: setting it through a channel of type 11 changes what types 10
  // to 20 are drawn with. For type 16 the slot is -1, so nothing is written although the result is
  // 1.
  if (slot >= 0) m_display.waves.zoom[slot] = zoom;
  return 1;
}

int CMEGData8Show::zoomKindOfType(int type) { return zoomSlots4Type(type).get; }

int CMEGData8Show::setShowZoomKind(int kind, double zoom) {
  // The range check protects the array index. This setter also reaches kinds that no channel type
  // may set through setShowZoomChnl, such as zoomSourceSns.
  if (kind < 0 || kind >= zoomKinds || !(zoom > 0.0) || !std::isfinite(zoom)) return 0;
  m_display.waves.zoom[kind] = zoom;
  return 1;
}

int CMEGData8Show::getShowZoomKindUsed() {
  if (!openTrial(-1)) return -1;
  CMDTrialqv* trial = getCurrentTrialPt();
  if (!trial || trial->getTotalChannel() <= 0) return -1;
  // These kinds are collected over all channels because a later one may rank higher: shown types
  // 600, 302 and 11 give zoomMEGRef, whatever their order.
  bool megRef = false, eegSensor = false, eegRef = false, trig = false, others = false;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    if (!ch) continue;
    // A channel the shown flags do not cover counts as shown.
    const bool shown = i >= m_channelFlags.count() || !m_channelFlags.has(CChannelFlags::shown) ||
                       m_channelFlags.isSet(CChannelFlags::shown, i);
    if (!shown) continue;
    const int t = ch->getChannelType();
    // Nothing ranks above this kind, so the search can end at once.
    if (t >= 100 && t <= 103) return zoomMEGSensor;
    megRef = megRef || (t >= 10 && t <= 13);
    eegSensor = eegSensor || t == 302 || t == 303;
    eegRef = eegRef || t == 300;
    trig = trig || (t >= 600 && t <= 602);
    others = others || (t >= 400 && t <= 402);
  }
  if (megRef) return zoomMEGRef;
  if (eegSensor) return zoomEEGSensor;
  if (eegRef) return zoomEEGRef;
  if (trig) return zoomTrig;
  if (others) return zoomOthers;
  // Also reached with a trial open, when no channel is shown or the shown ones have other types,
  // such as 110 or 902.
  return -1;
}

double CMEGData8Show::getShowZoomUsed() {
  if (!openTrial(-1)) return 0.0;
  CMDTrialqv* trial = getCurrentTrialPt();
  if (!trial || trial->getTotalChannel() <= 0) return 0.0;
  const int kind = getShowZoomKindUsed();
  // The checks above repeat those of getShowZoomKindUsed to tell its two -1 cases apart: no usable
  // trial gives 0.0, a trial without a shown channel of the ranked kinds gives 1.0.
  return kind >= 0 ? m_display.waves.zoom[kind] : 1.0;
}

int CMEGData8Show::zoomAllChnlShow(double factor) {
  if (factor == 0.0 || !std::isfinite(factor)) return 0;
  // Works on the slots, not on the channels, so each listed zoom is multiplied once however many
  // channels share it: 2.0 with a factor of 1.5 becomes 3.0.
  for (int slot : {zoomMEGSensor, zoomMEGRef, zoomEEGSensor, zoomEEGRef, zoomVirtual, zoomType902,
                   zoomType904, zoomTrig, zoomOthers})
    m_display.waves.zoom[slot] *= factor;
  return 1;
}

int CMEGData8Show::setShowTimeScaleX(double scale) {
  if (scale == 0.0 || !std::isfinite(scale)) return 0;
  m_display.waves.timeScaleX = std::fabs(scale);
  return 1;
}

int CMEGData8Show::setShowVirtChnl(bool show) {
  m_display.waves.showVirtualChannels = show ? 1 : 0;
  return 1;
}

// ---- 2D colours ----

int CMEGData8Show::pick2DColor(double value, bool electrode, bool pen, COLORREF& colour) const {
  // Leaves before `colour` is written, so callers must test for -1 before they use it.
  if (m_display.sensors.showActiveSensors == 0) return -1;
  const CColourScale& scale = electrode ? m_display.electrodes.colours2D : m_display.sensors.colours2D;
  const double upper = scale.thresholdPositive;
  const double upperStep = scale.stepPositive;
  const double lower = scale.thresholdNegative;
  const double lowerStep = scale.stepNegative;
  // A step of 0 gives an infinite distance (the last colour), never a division fault.
  if (value > upper) {
    const double d = value - upper;
    // With a threshold of 100, a step of 4 and a value of 120 the distance is 20: the brush rule
    // gives 20 / 4 = index 5, the pen rule 20 * 4 = index 80.
    const double steps = pen ? d * upperStep : (upperStep == 0.0 ? kInfinite : d / upperStep);
    colour = m_indexColours.colorRedYellow[colourIndex(steps)];
    return 2;
  }
  if (value < lower) {
    const double d = lower - value;
    // The absolute value lets the brush rule take a negative lower step: threshold -50, step -2
    // and value -60 give |10 / -2| = index 5.
    const double steps = pen ? d * lowerStep : (lowerStep == 0.0 ? kInfinite : std::fabs(d / lowerStep));
    colour = m_indexColours.colorBlueCyan[colourIndex(steps)];
    return 1;
  }
  colour = m_indexColours.colorRedYellow[0];
  return 0;
}

// This getter and the next three differ only in the flags they pass: the first picks electrode or
// sensor thresholds and steps, the second the pen or brush rule. The colour tables are the same
// for all.
int CMEGData8Show::get2DSensorColorBrush(double value, COLORREF& colour) const {
  return pick2DColor(value, false, false, colour);
}

int CMEGData8Show::get2DElectrodeColorBrush(double value, COLORREF& colour) const {
  return pick2DColor(value, true, false, colour);
}

int CMEGData8Show::get2DSensorColorPen(double value, COLORREF& colour) const {
  return pick2DColor(value, false, true, colour);
}

int CMEGData8Show::get2DElectrodeColorPen(double value, COLORREF& colour) const {
  return pick2DColor(value, true, true, colour);
}

int CMEGData8Show::select2DBrush(CDC* dc, CBrush* brush, double value, bool electrode) const {
  if (!dc || !brush) return 0;
  COLORREF colour = 0;
  const int side = pick2DColor(value, electrode, false, colour);
  // Tested before the old brush is deleted, so the caller's object is untouched when there is
  // nothing to select. The -1 becomes 0 here, so callers cannot tell this case from a value
  // between the thresholds.
  if (side < 0) return 0;
  brush->DeleteObject();
  brush->CreateSolidBrush(colour);
  dc->SelectObject(brush);
  return side;
}

int CMEGData8Show::select2DPen(CDC* dc, CPen* pen, double value, bool electrode) const {
  if (!dc || !pen) return 0;
  COLORREF colour = 0;
  // Uses the pen rule, so the outline of a symbol can differ in colour from its fill for the same
  // value.
  const int side = pick2DColor(value, electrode, true, colour);
  if (side < 0) return 0;
  pen->DeleteObject();
  pen->CreatePen(PS_SOLID, 1, colour);
  dc->SelectObject(pen);
  return side;
}

int CMEGData8Show::set2DSensorColorBrush(CDC* dc, CBrush* brush, double value) const {
  return select2DBrush(dc, brush, value, false);
}

int CMEGData8Show::set2DElectrodeColorBrush(CDC* dc, CBrush* brush, double value) const {
  return select2DBrush(dc, brush, value, true);
}

int CMEGData8Show::set2DSensorColorPen(CDC* dc, CPen* pen, double value) const {
  return select2DPen(dc, pen, value, false);
}

int CMEGData8Show::set2DElectrodeColorPen(CDC* dc, CPen* pen, double value) const {
  return select2DPen(dc, pen, value, true);
}

// ---- Viewers ----

int CMEGData8Show::viewerAdd(CWnd* window) {
  // Held over both the search and the append, so two threads adding the same window cannot both
  // find it absent.
  std::lock_guard<std::mutex> lock(viewerMutex());
  return addViewer(m_viewers, window);
}

int CMEGData8Show::viewerRemove(CWnd* window, bool all) {
  // Waits for a viewerInvalidate that is under way, so once this returns that call no longer uses
  // the removed window.
  std::lock_guard<std::mutex> lock(viewerMutex());
  if (all) {
    m_viewers.RemoveAll();
    return 0;
  }
  bool found = false;
  // Every entry of the window goes, so that none is left to dangle once it is destroyed.
  for (INT_PTR i = m_viewers.GetSize() - 1; window && i >= 0; --i) {
    if (m_viewers[i] != window) continue;
    m_viewers.RemoveAt(i);
    found = true;
  }
  // A result of 0 means that the last viewer was removed; only -1 reports a window that was not in
  // the list.
  return found ? static_cast<int>(m_viewers.GetSize()) : -1;
}

int CMEGData8Show::viewerInvalidate(bool erase, CWnd* window, bool all) {
  std::lock_guard<std::mutex> lock(viewerMutex());
  if (window) addViewer(m_viewers, window);
  // A single window is invalidated even while hidden, unlike the windows in the loop below.
  if (!all) return window && invalidateViewer(window, erase, false) ? 1 : 0;
  for (void* v : m_viewers)
    if (v) invalidateViewer(static_cast<CWnd*>(v), erase, true);
  // Counts every registered window, including those skipped because they are hidden or no longer
  // exist.
  return static_cast<int>(m_viewers.GetSize());
}
