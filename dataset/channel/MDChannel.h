// CMDChannel: the base of the channel chain, holding every data member of a channel, its samples
// with their raw-data backup, and the release of every object the channel owns.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "core/sensors/magnetic/MegBalInfo.h"
#include "virtual_sensors/virtual_sensor_data/ShowShrinkData.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CEvent;
class CGeomqv;
class CSpctmChnlqv;
class CFreqDataChnlqv;
class CChnlWaveAnalyzedResultqv;

// Where the raw-data backup of channels comes from while it is not held in memory: values that
// can be made again at any time, bit for bit those the backup was made of (a recording's bytes).
class CChannelBackupSource {
 public:
  virtual ~CChannelBackupSource() = default;
  // Values first .. first + n - 1 of channel `channel` of the source into `out`; false (and
  // zeros) when the source cannot give them any more (a recording changed on disk).
  virtual bool fill(int channel, INT64 first, INT64 n, double* out) const = 0;
};

class CMDChannel {
 public:
  // Geometry kinds of the sensor object.
  enum GeomKind : int {
    geomNone = 0,
    geomMEGSensor = 1,
    geomEEGElectrode = 2,
    geomStimTrig = 3,
    geomMisceSensor = 4,
    geomAccelerator = 5,
  };
  // Kinds of spectra, frequency data and wave-analysis results.
  enum ResultKind : int { kindA = 0, kindC = 1, kindX = 2 };

  CMDChannel();
  CMDChannel(const CMDChannel&) = delete;
  CMDChannel& operator=(const CMDChannel&) = delete;
  virtual ~CMDChannel();

  double* getDataWave() const { return samples; }
  INT64 getTotalSample() const { return sampleCount; }
  // The backup's values; a backup not held yet is made here (null without a backup, or when
  // the memory for it cannot be had).
  double* getBkData() const {
    double* held = rawBackup.load(std::memory_order_acquire);
    return held || !backupSource ? held : makeBackup();
  }
  INT64 getBkDataSample() const { return backupCount; }
  // Whether the channel has a backup, held or to be made from its source.
  bool hasBkData() const { return backupCount > 0 && (rawBackup.load(std::memory_order_acquire) || backupSource); }
  // Whether the backup is held in memory.
  bool isBkDataHeld() const { return rawBackup.load(std::memory_order_acquire) != nullptr; }
  // Backup values first .. first + n - 1 into `out` without making a backup not held; the number
  // copied (0 outside the backup, or when its source cannot give them).
  INT64 copyBkData(INT64 first, INT64 n, double* out) const;
  // The whole backup handed to `put` in pieces, in order, without making a backup not held;
  // false when its source stops giving values (the pieces handed so far are then not whole).
  bool forBkDataPieces(const std::function<void(const double* values, INT64 n)>& put) const;
  // Takes `values` (new[], n of them; null or n <= 0 for none) as the backup in place of the
  // present one.
  void setBkData(double* values, INT64 n);
  MEG_BalInfo* getMegBalInf() const { return balanceList; }
  // The balancing count; 0 (and the count reset to 0) when there is no list.
  int getMegChnlNumBal();

  // Cleaning; each returns 1.
  int _cleanTimeDataC(bool backupToo);
  int _cleanGeomHw();
  int _cleanSpctmDataChnl();
  int _cleanFreqDataChnl();
  int _cleanWaveAnlzRsltChnl();
  int _cleanShowShrinkData();

  // A new, empty sensor object for geometry kind 1 to 4 after _cleanGeomHw (so the channel type
  // is -1 and the type name empty afterwards); other kinds leave the channel without one.
  // 0 when the object cannot be allocated.
  int _initGeomHw(int kind);

  // The one place where the sensor object and the geometry kind change: the present object is
  // deleted and a new empty object of `kind` (1 to 5) is made; kind 0 or an unknown kind leaves
  // none. Channel type, names and balancing stay. 0 when the allocation fails (no object, kind 0).
  int _replaceGeomHw(int kind);
  // Hands an object built elsewhere to the channel (an archive, a copy): it must be of the class
  // that `kind` names, else it is deleted and 0 returned with the channel left without an
  // object. A null object only removes the present one.
  int _attachGeomHw(int kind, CGeomqv* object);

  // Filling; each returns the resulting sample count (0 on failure).
  INT64 addData(INT64 n, const double* v);
  INT64 addDataF(INT64 n, const float* v);
  INT64 addDataFscaleD(INT64 n, const float* v, double scale);
  INT64 addDataInt(INT64 n, const int* v);
  INT64 addDataL(INT64 n, const LONG* v);
  // Takes ownership of `v` (allocated with new[]) as the samples and makes a backup copy.
  INT64 setSizeData(INT64 n, double* v);
  // Takes ownership of `v` as the samples; the backup, equal to what channel `index` of `source`
  // gives (as `v` must be), is made from the source only when something needs it.
  INT64 setSizeData(INT64 n, double* v, std::shared_ptr<const CChannelBackupSource> source, int index);
  INT64 addData1(INT64 index, double value);
  INT64 addDataInt4ID(INT64 start, INT64 n, const int* v);

  // Overwrites the samples (not the backup); n must equal the sample count.
  int updateHDTrialDataL(INT64 n, const LONG* v);

  int initData(INT64 n, bool zero);
  int initDataBk(INT64 n, INT64 nBackup, bool zero);

  // The current samples become the raw data.
  int backup2RawData();
  // The raw data become the current samples again.
  int reverseRawData();
  // Zeroed samples of the backup's length, for a montage computed from the raw data; the
  // sample count, -1 without a backup, 0 when the allocation fails.
  INT64 checkInitData4MontageIr();
  // Both buffers become n samples taken from samples first..last placed by align (1 start,
  // 2 centre, 3 end); positions outside the selection or the samples give 0.0.
  int chopSize4Select(INT64 n, int align, INT64 first, INT64 last);
  int applyMEGSnsrGainDir2Data(bool once);
  // The sign the samples carry against the values the vendor recorded: the sign of the MEG
  // sensor's proper gain when it was applied an odd number of times, else 1.
  double getMEGSampleSign() const;

  // Reading. A position of -1 is the current sample; positions past the end are the last sample.
  INT64 getSelectData(double*& out, INT64 from, INT64 to) const;
  double getCurrentV(INT64 from, INT64 to) const;
  INT64 getSelectMinMeaMaxV(INT64 from, INT64 to, double* min, double* mean, double* max, double* meanSquare) const;
  INT64 getSelectMinMeaMaxSdV(INT64 from, INT64 to, double* min, double* mean, double* max, double* rms, double* sd,
                              double* meanPlus2Sd) const;
  CString traceDataInfo() const;

  // Units. A stored sample times getUnitFactor() is the channel's value in its unit. Readers of
  // calibrated formats store samples in the unit (femtotesla for MEG channels, microvolts for
  // the EEG family, or the file's own unit) and leave the factor unset, that is 1; a CTF dataset
  // keeps the recorded counts and each channel the size of one count (negative where the gain
  // is). The factor is kept in info value 1, 0 meaning unset; the unit's name in info text 1
  // (empty: the unit of the channel's kind).
  double getUnitFactor() const;
  void setUnit(double factor, const CString& name);
  // The unit as the value texts show it: "fT", "uV", the file's own unit, or "u" for a channel
  // of no known unit.
  CString getUnitShortName() const;

  // Data members of the whole channel chain, in their order. The layers above add operations
  // only.
  // (The raw-data backup, the first of them, is kept private below.)
  double* samples = nullptr;  // owned working samples
  INT64 sampleCount = 0;
  INT64 currentSample = 0;
  CString channelTypeName;
  int channelType = -1;
  int geomType = geomNone;       // kind of sensorObject; changed only with it
  CGeomqv* sensorObject = nullptr;  // owned, of the class geomType names
  int balanceKind = 0;
  int balanceCount = 0;
  MEG_BalInfo* balanceList = nullptr;  // owned, balanceCount entries
  double infoValue1 = 0.0;
  int gainAppliedCount = 0;
  int infoInt1 = 0;
  int infoInt2 = 0;
  double infoValue2 = 0.0;
  int spareInt = 0;
  CString recordedName;
  CSpctmChnlqv* spectra[3] = {nullptr, nullptr, nullptr};            // owned; A, C, R
  CFreqDataChnlqv* freqData[3] = {nullptr, nullptr, nullptr};         // owned; A, C, X
  CChnlWaveAnalyzedResultqv* waveResults[3] = {nullptr, nullptr, nullptr};  // owned; A, C, X
  double meg2DX = 0.0;
  double meg2DY = 0.0;
  double eeg2DX = 0.0;
  double eeg2DY = 0.0;
  CString channelName;
  int highlight = 0;
  int flag2 = 1;
  int flag3 = 1;
  INT64 infoCount = 0;
  int megListIndex = -1;
  int eegListIndex = -1;
  int sourceIndex = -1;
  double dataMin = 0.0;
  double dataMean = 0.0;
  double dataMax = 0.0;
  double maxAbsValue = 0.0;
  double physicalMin = 0.0;
  double physicalMax = 0.0;
  CString infoText1;
  CString infoText2;
  double infoValue5 = 0.0;
  double infoValue6 = 0.0;
  double infoValue7 = 0.0;
  SHOW_SHRINK_DATAF* showShrink = nullptr;  // owned
  CEvent* workEvent = nullptr;              // owned

 protected:
  // The backup times `factor`, value by value: noted while it is not held (and applied as it is
  // made, so that it comes out as it would have), else applied to it.
  void scaleBackup(double factor);
  // new double[n] that gives null instead of throwing, also for counts no array can hold.
  static double* allocSamples(INT64 n);
  // The inclusive range from..to of a reading operation after the position rules; false without
  // samples.
  bool resolveRange(INT64& from, INT64& to) const;

 private:
  // The raw-data backup: an owned copy of the raw samples of backupCount values, or, while
  // rawBackup is null and backupSource set, channel backupSourceIndex of the source times
  // backupFactors in their order. Made at most once (under a lock, as readers may run on
  // several threads); the source then stays unused until the backup is replaced.
  mutable std::atomic<double*> rawBackup{nullptr};
  INT64 backupCount = 0;
  std::shared_ptr<const CChannelBackupSource> backupSource;
  int backupSourceIndex = 0;
  std::vector<double> backupFactors;

  // The backup made from its source and held; null without memory.
  double* makeBackup() const;
  // Forgets the backup and its source.
  void dropBackup();
  // Source values first .. first + n - 1 with the factors applied.
  bool fillFromSource(INT64 first, INT64 n, double* out) const;

  struct SelectStats {
    double min = 0.0, mean = 0.0, max = 0.0, meanSquare = 0.0, sd = 0.0;
  };
  INT64 selectStats(INT64 from, INT64 to, SelectStats& out) const;
  // The same, its minimum, mean and maximum also given to the pointers that are set (0 and
  // nothing given for an empty selection).
  INT64 selectStats(INT64 from, INT64 to, SelectStats& out, double* min, double* mean, double* max) const;
  // Allocates the samples (n) and the backup (nBackup, none when 0) where they are missing;
  // "Not enough memory!" and false when that fails, the buffers present kept.
  bool allocMissing(INT64 n, INT64 nBackup);
  template <class T>
  INT64 fillFrom(INT64 n, const T* v, double scale);
  void deleteSensorObject();
};
