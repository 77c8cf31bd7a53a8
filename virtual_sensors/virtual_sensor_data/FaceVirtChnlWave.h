// CFaceVirtChnlWave...: a set of virtual channel waves with its set-wide state (current channel,
// selection, sample rate, montage settings, markers, group records), its sorter CQuickSortVs
// and its archive "VIRTCHNLWAVEQV".
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "core/markers/MarkerManager.h"
#include "ui/RichInfo.h"
#include "virtual_sensors/virtual_sensor_data/WaveParamX.h"

class CArchive;
class CDlgVirtWaveManager;
class CFaceVirtChnlWave;
class CVirtChnlWaveqv;

// Orders the channels of a set by one of their measures, largest first.
class CQuickSortVs {
 public:
  // key -1 repeats the set's sortKey; any other key is stored in it. Keys: 0 kurtosis,
  // 1 skewness, 2 standard deviation, 3 rms, 4 absolute maximum, others kurtosis. Empty slots
  // are dropped; current is not changed. 0 with fewer than two slots or when memory runs out.
  int sort(CFaceVirtChnlWave* set, int key);
};

// The channel list is the set itself: a pointer array of CVirtChnlWaveqv*, owned; a slot may be
// null. Index arguments: -1 means current; other indexes are limited into 0 .. count - 1.
class CFaceVirtChnlWave : public CPtrArray {
 public:
  static constexpr int kGroups = 9;  // lobe groups of the group records

  CFaceVirtChnlWave();
  CFaceVirtChnlWave(const CFaceVirtChnlWave&) = delete;
  CFaceVirtChnlWave& operator=(const CFaceVirtChnlWave&) = delete;
  ~CFaceVirtChnlWave() override;

  // Deletes every channel, empties the list, current -1; returns 1.
  int cleanVirtSnsWav();
  int getTotalSns() const { return static_cast<int>(GetSize()); }
  // Removes the null slots (current is not adjusted); the new count.
  INT64 checkVirtChnl();
  // Limits current into the list (-1 on an empty set); the count, 0 for an empty set.
  int checkCurrentID();
  // Makes index (limited into the list) current and returns it; -1 on an empty set.
  int setCurrent(int index);
  CVirtChnlWaveqv* getVirtChnlWaveqv(INT64 index) const;
  double* getVirtChnlWaveData(INT64 index) const;
  CString getChannelName(INT64 index) const;
  // The longest name among the shown channels (the first of equal length); "Non" when none
  // is longer than three characters.
  CString getLongestChannelName() const;
  int setFilterParam(double value1, double value2, INT64 from, INT64 to);
  // The selection and its sample count; 0 (and 0, 0) for an empty set.
  int getSelect(INT64& start, INT64& end) const;
  // Selects min(a, b) .. b within the current channel's samples; 0 for an empty set or an
  // empty current slot.
  int setSelect(INT64 a, INT64 b);
  // Recomputes both cached channel lengths; returns largest - smallest.
  int updateSampleRange();
  INT64 getMaxSample(int refresh);
  INT64 getMinSample(int refresh);
  double getLatency4PtSecond(INT64 sample) const;
  INT64 getDataPt4LatencySecond(double seconds) const;
  // 1 when the montages and amplifications work on this channel under the set's settings.
  int isWorkVirtSns(CVirtChnlWaveqv* channel) const;
  // Moves the current channel to newIndex (front below 1, end at or beyond the count);
  // returns newIndex, which becomes current, or 0 when nothing moved.
  int moveCurrent2VsID(int newIndex);

  CVirtChnlWaveqv* channelAt(INT_PTR i) const { return static_cast<CVirtChnlWaveqv*>(GetAt(i)); }

  INT64 current = -1;
  double setValueA = 80.0;
  double setValueB = 3.0;
  double sampleRate = 1.0;
  INT64 minSampleCache = -1;  // -1: not computed
  INT64 maxSampleCache = -1;
  INT64 selectStart = 0;
  INT64 selectEnd = 0;  // inclusive
  double amplitudeScale = 0.001;  // display pixels per unit of the samples
  CString setName = CString("Virtual Channels");
  double montageWeight = 1.0;
  int montageState = 0;  // code of the last montage or amplification applied
  int montageVisibleOnly = 1;
  int montageExcludeAverage = 1;
  int montagePrimaryOnly = 0;
  int currentEffectPasses = 3;
  int keepAverageChannel = 0;
  int montageSpare = 0;
  int focalPeak = 0;
  CMarkerManagerqv markerManagers[4];
  WAVE_PARAMX waveParamAll;
  double auxArrays[6][4] = {};
  int sortKey = 0;
  double startTime = 0;  // seconds of sample 0
  int redrawNeeded = 1;
  WAVE_PARAMX grpMinParam[kGroups];
  WAVE_PARAMX grpMeanParam[kGroups];
  WAVE_PARAMX grpMaxParam[kGroups];
  WAVE_PARAMX grpPooledParam[kGroups];
  int grpTwoColumn = 1;
  CString grpText;
  CString grpNote;
  CRichInfoqv grpInfo;
  int pkgListRow = 0;
  int busy = 0;
  CQuickSortVs sorter;
};

// Re-referencing montages, DC offset and raw reload.
class CFaceVirtChnlWave2Process : public CFaceVirtChnlWave {};

// Focal amplification.
class CFaceVirtChnlWave2FocalAmplify : public CFaceVirtChnlWave2Process {};

// Neighbour, surround and mirror montages.
class CFaceVirtChnlWave2SpatialMontage : public CFaceVirtChnlWave2FocalAmplify {};

// Showing and hiding channels.
class CFaceVirtChnlWave3Draw : public CFaceVirtChnlWave2SpatialMontage {};

// Measures across channels.
class CFaceVirtChnlWave6Measure : public CFaceVirtChnlWave3Draw {};

// Group analysis and the sort entry.
class CFaceVirtChnlWave7operator : public CFaceVirtChnlWave6Measure {
 public:
  // Sorts the channels through the set's sorter; key -1 repeats sortKey.
  int shortVs(int key) { return sorter.sort(this, key); }
};

class CFaceVirtChnlWave9File : public CFaceVirtChnlWave7operator {
 public:
  static constexpr int kFirstVersion = 20120207;  // the oldest version read
  static constexpr int kVersion = 20190827;

  // Stores version 20190827 and flushes, or loads any of the seven versions read; 1 done,
  // 0 after a message. A wrong tag or an unknown version leaves the set untouched; a load that
  // fails later keeps what was read so far. Damaged or cut-off data gives 0, never an exception.
  int serializeqv(CArchive& ar);

  // Writes the samples (the selection with useSelection set) of every channel, or of the current
  // one, into one text file the user names, or one file per channel with filePerChannel set.
  // 0 for an empty set, a cancelled file dialog and after a message when a file cannot be
  // written; 1 when every file was written.
  int exportVirtualData2TxtFile(int useSelection, int filePerChannel);
  // Shows a table of every channel's position and measures in the modal info dialog; 0 without
  // showing anything when a channel has no sensor record.
  int showExportVirtWaves();
  // The text showExportVirtWaves shows; 0 (and an empty text) when a channel has no sensor record.
  int channelTable(CString& text) const;

  CRichInfoqv exportInfo;

 private:
  int serializeqv20120207(CArchive& ar);
  int serializeqv20180601(CArchive& ar);
  int serializeqv20180724(CArchive& ar);
  int serializeqv20190609(CArchive& ar);
  int serializeqv20190730(CArchive& ar);
  int serializeqv20190803(CArchive& ar);
  int serializeqv20190827(CArchive& ar);
  int read(CArchive& ar, int version);

  // current, the slot count and the slots with their channel archives.
  int _01SerializeVs(CArchive& ar);
  int _02SerializeWp(WAVE_PARAMX& record, CArchive& ar);
  // Minimum, maximum, mean and pooled groups, the layout flag and both texts.
  int _03SerializeGrpAnalyz(CArchive& ar);
  // The group block without the minimum groups.
  int _03SerializeGrpAnalyz_obsolete20190827(CArchive& ar);

  // Pieces shared by several versions.
  int ioSelectScaleName(CArchive& ar);  // selection, scale and name
  int ioValuesRate(CArchive& ar);       // setValueA, setValueB, sampleRate
  // All eight montage settings after montageWeight (full), or only the first three.
  int ioMontage(CArchive& ar, bool full);
  int ioParamsAuxTime(CArchive& ar);    // waveParamAll, auxArrays, sortKey, startTime, reserved
  int ioMarkers(CArchive& ar);
};

class CWnd;

class CFaceVirtChnlWaveqv : public CFaceVirtChnlWave9File {
 public:
  CFaceVirtChnlWaveqv() = default;
  // Deletes the manager dialog first, then the channels.
  ~CFaceVirtChnlWaveqv() override;

  // Makes the set's modeless wave manager (a child of parent) on the first call; every call
  // binds it to this set, shows it and refreshes it. 1, or 0 when the dialog cannot be made.
  int showDlgVirtWaveManager(CWnd* parent);

  CDlgVirtWaveManager* managerDlg = nullptr;  // owned; null until first shown
};
