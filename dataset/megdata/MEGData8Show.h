// The display layer of the dataset chain: shown channels, zoom, 2D colours and viewers.
#pragma once

#include "dataset/megdata/MEGData7Measure.h"

class CBrush;
class CDC;
class CMDChannelqv;
class CPen;
class CWnd;

// Display state of the waveform windows. Channel operations work on the current trial
// (getTrialqv(-1)); a channel index names a channel of that trial.
class CMEGData8Show : public CMEGData7Measure {
 public:
  CMEGData8Show();
  ~CMEGData8Show() override;

  // ---- Channel queries (shownOnly: only channels shown in all trials answer) ----

  // The channel's name; empty without a current trial, for an index outside the channels, a
  // missing channel or, with shownOnly, a hidden one.
  CString getChnlName_PhycVirt(int channel, bool shownOnly);
  // True when the channel exists and is shown in all trials.
  bool getChnlShow_PhycVirt(int channel);
  // The channel's samples; null when missing or hidden under shownOnly.
  double* getTrlChnlDataWave(int channel, bool shownOnly);
  // Plane `part` of the channel's spectrum of kind `spectrum` (0, 1, 2) with its time and
  // frequency counts; null (and both counts 0) when anything is missing or the channel is hidden
  // under shownOnly.
  double* getChnlSpctmData(int channel, bool shownOnly, int spectrum, int part, INT64* count1,
                           INT64* count2);
  // The longest name of the channels shown in all trials of the loaded current trial, when
  // longer than "Non"; else "Non". Does not open the trial.
  CString getLongestChannelName();

  // ---- Shown channels ----

  // Channel -1 is the trial's current channel; 0 without a trial or for a bad index.
  int setMEGSensorShow(bool show, int channel);
  using CMEGData2Process::setMEGSensorShow;
  // Shows exactly the MEG measuring channels whose names contain the word (case-sensitive).
  int setShowGroup4Word(CString word);
  // Shows exactly the channels of an EEG kind: 1 EEG, 2 EEG measuring, 3 EEG reference, 4 EKG,
  // 5 iEEG, 6 SEEG, any other kind every channel. The word is not used.
  int setShowGroup4WordEeg(CString word, int kind);
  // setShowGroup4Word when the trial (-1 the current one) is one of the dataset's; else 0.
  int setShowGroup4WordTrial(CString word, int trial, bool unused);
  // Shows the MEG measuring channels; without any, asks to fall back to the EEG measuring
  // channels, then to all MEG/EEG channels, then to every channel.
  int setShowMEGMeasureChannel();

  // ---- Zoom and time scale ----

  double getShowZoomMEGSensor() const { return m_display.waves.zoom[zoomMEGSensor]; }
  double getShowZoomMEGRef() const { return m_display.waves.zoom[zoomMEGRef]; }
  double getShowZoomEEGSensor() const { return m_display.waves.zoom[zoomEEGSensor]; }
  double getShowZoomEEGRef() const { return m_display.waves.zoom[zoomEEGRef]; }
  double getShowZoomTrig() const { return m_display.waves.zoom[zoomTrig]; }
  double getShowZoomOthers() const { return m_display.waves.zoom[zoomOthers]; }
  int setShowZoomMEGSensor(double zoom) { return setZoomSlot(zoomMEGSensor, zoom); }
  int setShowZoomMEGRef(double zoom) { return setZoomSlot(zoomMEGRef, zoom); }
  int setShowZoomEEGSensor(double zoom) { return setZoomSlot(zoomEEGSensor, zoom); }
  int setShowZoomEEGRef(double zoom) { return setZoomSlot(zoomEEGRef, zoom); }
  int setShowZoomTrig(double zoom) { return setZoomSlot(zoomTrig, zoom); }
  int setShowZoomOthers(double zoom) { return setZoomSlot(zoomOthers, zoom); }
  // The zoom of the channel's kind (channel -1 the current one); 1.0 without a trial with
  // channels or for a bad index.
  double getShowZoomChnl(int channel);
  // What the waveforms multiply a stored sample by: the zoom of the channel's kind, which is
  // per unit (femtotesla, microvolts), times the factor of the channel's unit within its kind
  // (getShowUnitFactor) and the channel's unit factor, so that a channel kept as recorded counts
  // is drawn at the size of its value. 1.0 where getShowZoomChnl gives 1.0.
  double getShowScaleChnl(int channel);
  // Sets the zoom of the channel's kind where that kind has a settable zoom; 1 once the type
  // has been looked at, 0 where getShowZoomChnl gives 1.0 for a missing channel.
  int setShowZoomChnl(int channel, double zoom);
  // The zoom kind (ZoomKind) whose gain a channel of the type is drawn with.
  static int zoomKindOfType(int type);
  // The gain of a zoom kind; 0.0 for an index outside the kinds.
  double getShowZoomKind(int kind) const {
    return kind >= 0 && kind < zoomKinds ? m_display.waves.zoom[kind] : 0.0;
  }
  // Sets the gain of a zoom kind; an index outside the kinds, or a gain that is not a positive
  // finite number (the waves would vanish or leave the picture for good), is refused with 0.
  int setShowZoomKind(int kind, double zoom);
  // The zoom of the main kind among the shown channels; 0.0 without a trial with channels.
  double getShowZoomUsed();
  // That kind itself (-1 without a trial with channels): the first of MEG sensor, MEG reference,
  // EEG sensor, EEG reference, trigger and other channels that a shown channel has.
  int getShowZoomKindUsed();
  // The gains of the units within a kind (CUnitGain): a channel whose unit the list names for its
  // kind is drawn with the kind's gain times the unit's factor (getShowScaleChnl); the kind's main
  // unit, in which its gain is, comes first with the factor 1. The list replaces the former one
  // and marks the gains fitted (an empty list too: every kind holds one unit); factors that are
  // not positive finite numbers are refused with 0 and nothing changes.
  int setShowUnitGains(std::vector<CUnitGain> gains);
  const std::vector<CUnitGain>& getShowUnitGains() const { return m_unitGains; }
  bool getShowUnitGainsFitted() const { return m_unitGainsFitted; }
  // The factor of a unit within a kind; 1.0 for a unit the list does not name.
  double getShowUnitFactor(int kind, const CString& unit) const;
  // Multiplies every zoom but the source-analysis and type-420 ones by the factor; a factor
  // that is 0 or not finite would destroy them for good and is refused with 0.
  int zoomAllChnlShow(double factor);
  double getShowTimeScaleX() const { return m_display.waves.timeScaleX; }
  // Stores the absolute value; 0 and non-finite values are refused with 0 (the scale divides
  // sample positions in the drawings).
  int setShowTimeScaleX(double scale);
  bool getShowVirtChnl() const { return m_display.waves.showVirtualChannels != 0; }
  int setShowVirtChnl(bool show);
  // Whether the waveforms draw and process only the channels good in all trials.
  int getUseGoodChnlOnly() const { return m_display.waves.goodChannelsOnly; }
  // The mark-line type the waveforms draw (see getShowMarkLineManager).
  int getMarkLineType() const { return m_display.waves.markLineType; }
  // Whether the fast-draw buffer is to be built again; the drawing clears it once it has.
  int getFastDrawRebuild() const { return m_display.waves.rebuildFastDraw; }
  void setFastDrawRebuild(int rebuild) { m_display.waves.rebuildFastDraw = rebuild; }

  // ---- 2D colours ----

  // The colour a 2D sensor or electrode symbol of `value` takes and the side of the thresholds
  // it lies on: 2 above the upper threshold, 1 below the lower one, 0 between them. -1 (colour
  // untouched) while the show-active-MEG-sensors flag is 0, when nothing is to be selected.
  // The brush rule divides the distance from the threshold by the step, the pen rule
  // multiplies it; the index is limited to 0 .. 510.
  int get2DSensorColorBrush(double value, COLORREF& colour) const;
  int get2DElectrodeColorBrush(double value, COLORREF& colour) const;
  int get2DSensorColorPen(double value, COLORREF& colour) const;
  int get2DElectrodeColorPen(double value, COLORREF& colour) const;
  // The same colour made into a solid brush (or a solid pen of width 1) in the given object and
  // selected into the device context; the same result, or 0 without selecting anything while
  // the show-active-MEG-sensors flag is 0. The object keeps the new brush or pen (the caller
  // deletes it); one it held before is deleted first, so reusing an object leaks nothing. A
  // null device context or object gives 0 and changes nothing.
  int set2DSensorColorBrush(CDC* dc, CBrush* brush, double value) const;
  int set2DElectrodeColorBrush(CDC* dc, CBrush* brush, double value) const;
  int set2DSensorColorPen(CDC* dc, CPen* pen, double value) const;
  int set2DElectrodeColorPen(CDC* dc, CPen* pen, double value) const;

  // ---- Viewers (windows not owned; a window removes itself before it is destroyed) ----

  // The registered windows, normally added and removed by the operations below.
  const CPtrArray& getViewers() const { return m_viewers; }
  CPtrArray* getViewerArray() { return &m_viewers; }
  // 0 when the window is null or already registered; else the new number of viewers.
  int viewerAdd(CWnd* window);
  // all: empties the list, 0. Else the remaining number, or -1 when it was not registered.
  int viewerRemove(CWnd* window, bool all);
  // A given window is registered first. all false: invalidates that window, 1, or 0 without a
  // window that exists; all true: every registered visible window, the number of viewers. From a
  // worker thread the repaints are queued to the user-interface thread.
  int viewerInvalidate(bool erase, CWnd* window, bool all);

 private:
  int setZoomSlot(int slot, double zoom) {
    m_display.waves.zoom[slot] = zoom;
    return 1;
  }
  // The channel at index 0 .. count-1 of the current trial (getTrialqv(-1)); null without a
  // trial, for a bad index, a missing channel or, with shownOnly, a hidden one.
  CMDChannelqv* channelAt(int channel, bool shownOnly);
  // The channel at index (-1 the current one) of the current trial, opened with openTrial.
  CMDChannelqv* zoomChannel(int channel);
  // Fits the per-channel flag arrays to the trial; false when they could not be made.
  bool fitShowFlags(CMDTrialqv* trial);
  // Shows each channel for which `show` answers true and hides the others (a missing channel
  // too); the number shown.
  template <class Pred>
  int showWhere(CMDTrialqv* trial, Pred show);
  int pick2DColor(double value, bool electrode, bool pen, COLORREF& colour) const;
  int select2DBrush(CDC* dc, CBrush* brush, double value, bool electrode) const;
  int select2DPen(CDC* dc, CPen* pen, double value, bool electrode) const;
};
