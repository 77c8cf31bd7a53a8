// CMEGData: the base of the dataset chain, holding the state of a dataset in named groups, its
// trial store with one trial file a trial, and the accessors, conversions and selection on top
// of it.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "analysis/wave_result/FaceWaveAnalyzedResult.h"
#include "core/colour/M3DIndex2Color.h"
#include "dataset/megdata/MEGDataState.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CDocument;
class CMDTrialqv;
class CVirtSnsPOXlistqv;
class CFreqDatasetFaceqv;

class CMEGData {
 public:
  // Index of each kind's display gain in CWaveDisplay::zoom.
  enum ZoomKind : int {
    zoomMEGSensor = 0,   // types 100-120
    zoomMEGRef = 1,      // types 10-20
    zoomEEGSensor = 2,   // types 302, 303
    zoomEEGRef = 3,      // types 300, 301, 310-354
    zoomVirtual = 4,     // type 903
    zoomType902 = 5,
    zoomType904 = 6,
    zoomTrig = 7,        // types 600-602
    zoomOthers = 8,
    zoomSourceSns = 9,   // types 900, 901
    zoomType420 = 10,
    zoomKinds = 11
  };
  static_assert(zoomKinds == kDatasetZoomKinds);
  // Rate that replaces a sample rate not above 0, so that no conversion divides by 0.
  static constexpr double minSampleRate = 1e-15;

  CMEGData();
  CMEGData(const CMEGData&) = delete;
  CMEGData& operator=(const CMEGData&) = delete;
  virtual ~CMEGData();

  // ---- Trial store and trial files ----

  // Makes the trial (-1 the current one) current and loaded, unloading first the loaded trials
  // that are held unchanged elsewhere (saveAllTrials); 1 when it is loaded, 0 when not.
  int openTrial(int trial);
  // openTrial, then the current trial; null when the open fails.
  CMDTrialqv* getTrialqv(int trial);
  // Unloads every loaded trial that its file or the recording still holds as it is; a trial that
  // changed, or lives nowhere else, stays loaded until the document is saved, so nothing is lost
  // and nothing is written. 0 without trials.
  int saveAllTrials();
  // Writes the trials to their trial files in one batch (one flush of the disk for them all, each
  // file put in place only when all are complete): every trial no trial file holds as it is, or
  // with `target` every trial, to the path target gives (empty: the trial keeps the file it has
  // when that holds it). Without target a trial goes to its stored path. Afterwards each trial
  // written is held by its file under the path written, and those not current are unloaded.
  // 1; 0 after "Save trial data error!" ("File path and trial error!" for a trial to be written
  // that has no path), with the paths, the trials and every file as they were.
  int saveTrialFiles(const std::function<CString(int trial, CMDTrialqv& loaded)>& target = {});
  // Whether a trial lives only in the working store (changed since its file or the recording
  // gave it, or made and never saved): what a save would write.
  bool hasUnsavedTrials();
  // The trial in the slot, without opening it; null for an empty slot or a bad index.
  CMDTrialqv* getMDTrial(int trial) const;
  CMDTrialqv* getCurrentTrialPt() const;
  int getTotalTrial() const { return m_trials.slots.count(); }
  int getCurrentTrialIndx() const { return m_trials.current; }
  // Mode 0 the kept counts, 1 counted from the last trial, 2 from the first; the number of
  // trials, 0 on failure or for another mode.
  int getTrialRecordVirtual(int& recorded, int& virtualTrials, int mode);
  // The trial's path and its file title; "Error > total", "Error < 0", "Error No Trials" or
  // "Error Path Array" for a trial that has none.
  CString getTrialFilePath(int trial) const;
  CString getTrialFileName(int trial) const;
  // Opens the trial and returns its good flag; 0 when the open fails.
  int getTrialComments(int trial);
  // Trials built in memory (no paths), trial 0 current.
  int initMEGData(int trials, int channels, INT64 samples);
  int setDataL2F(int trials, int channels, INT64 samples, const INT32* data);
  int _cleanDatasetTrials();
  int _cleanChnlParam();
  // Look for a trial file that may have moved; `path` becomes where it was found.
  // _checkFindFile: 1 found beside, 2 chosen by the user, 0 not found.
  int _checkFindFile(CString& path);
  // The path found, or an empty string.
  CString _checkGetFileSameFold4Path(CString& path);

  // ---- The trial store as it is kept, for those that lay out a dataset's trials themselves ----

  // The trial store as it is: slots, current index, kept counts and trial file paths.
  const CDatasetTrials& getTrialStore() const { return m_trials; }
  // Replaces the paths; the operations that need one path a trial report it when the numbers
  // differ. 1.
  int setTrialFilePaths(const CStringArray& paths);
  // Replaces the slots by `count` empty ones, their trials living in their files, and deletes the
  // loaded trials without writing them; without `block` only the number is kept, as an archive
  // that stored no slot block leaves it. The paths and the current index stay. 1.
  int setTrialSlots(int count, bool block);
  // Puts the trial into its slot as the loaded one, which the dataset owns from then on; null
  // empties the slot, deleting the trial loaded there without writing it. 0 for an index outside
  // the slots (a trial given is deleted).
  int setLoadedTrial(int trial, CMDTrialqv* loaded);
  // Whether the dataset's recorded trials are made from one model of their channels.
  bool hasRecordedModel() const;
  // Applies a change meant for every recorded trial to the model they are made from and to
  // those loaded, so that they stay what the recording gives; 0 without a model or when the
  // change fails.
  int changeRecordedModel(const std::function<bool(CMDTrialqv&)>& change);
  // The current index as given, without opening that trial or writing the loaded ones back. 1.
  int setCurrentTrialIndx(int trial);
  // The kept counts of recorded and virtual trials, as given (getTrialRecordVirtual mode 0). 1.
  int setTrialRecordVirtual(int recorded, int virtualTrials);

  // ---- Trials read by a worker ----

  // A worker that reads the trials on its own thread while the window's thread shows the
  // dataset (a source scan over the trials). Made on the window's thread before the worker
  // starts and finished there after it is done; the worker binds its thread for the time it
  // reads. Meanwhile the worker's thread has a current trial of its own, which starts at the
  // dataset's and which its opens move (openTrial, getTrialqv): the dataset's current trial, and
  // every trial the window may hold, stay as they are, and the worker's opens unload only trials
  // it loaded itself. An open from any other thread that would load, unload or move a trial is
  // refused with "MEG data processing in progress...", and saveAllTrials unloads nothing.
  class CWorkerTrials {
   public:
    explicit CWorkerTrials(CMEGData& data);
    ~CWorkerTrials();  // finish()
    CWorkerTrials(const CWorkerTrials&) = delete;
    CWorkerTrials& operator=(const CWorkerTrials&) = delete;

    // On the worker's thread, for the time it reads the trials.
    class CBinding {
     public:
      explicit CBinding(CWorkerTrials& trials);
      ~CBinding();
      CBinding(const CBinding&) = delete;
      CBinding& operator=(const CBinding&) = delete;

     private:
      friend class CMEGData;
      CWorkerTrials& m_trials;
      CCurrentTrial::CThreadIndex m_index;
      CBinding* m_outer;
    };

    // On the window's thread once the worker no longer reads: the trial the worker left current
    // becomes the dataset's current trial (opened there), as a pass over the trials leaves it
    // when it runs on the window's thread. The worker's current trial; -1 when it was finished
    // already. The destructor only ends the worker's hold, leaving the current trial.
    int finish();

   private:
    friend class CMEGData;
    CMEGData* m_data;
    int m_current;                 // the worker's current trial, kept when its binding goes
    std::vector<char> m_loadedHere;  // per slot: loaded by the worker's own opens
  };

  // ---- Timing and conversions ----

  double getSampleRate();
  INT64 getPreTrigPts() const;
  double getPreTrigMsc();
  double dataPoints2TimeMs(INT64 points);
  INT64 timeMs2DataPoints(double ms);
  double getLatency4ptSecond(INT64 point);
  INT64 getPts4LatencyMs(double ms);
  int getAverageTrigValue() const;
  // The number of marker classes the trigger manager holds.
  int getTotalTrigs() const { return m_markers.triggers.getTotalMarkqv(); }
  CMEGRecordInfoqvProqv* getMEGRecordInfoqv() { return &m_recordInfo; }
  int setMEGRecordInfoqv(const CMEGRecordInfoqvProqv* info);
  CString getSessionName() const { return m_files.sessionName; }
  int setSessionName(CString name);

  // ---- Channels and data of a trial ----

  int getTotalChannel(int trial);
  INT64 getTotalSample() const;
  int getTotalChnl_Visible(bool shownOnly) const;
  int getCurntTrialCSD(int* channels, INT64* samples, CMDTrialqv** trial) const;
  int getCurntTrialChannelSample(int* channels, INT64* samples) const;
  double* getCurntTrialCurntChannDataWave() const;
  int getDataB(int* trials, int* channels, INT64* samples, double** data) const;
  double* getChannMEGData(int channel, int trial) const;
  int getChannMEGDataS(INT64* samples, double** data, int trial, int channel) const;
  CString getCurrentTrialChannelName(int channel) const;
  int getChannelTypeX(unsigned& type, bool& shown, int channel) const;
  int setChannelType(unsigned type, bool shown, int channel, int trial);
  // Trial -1 passes the call to every loaded trial.
  int setChannelName(CString name, int part, int trial, bool flag);
  int setChannelPos(int trial, int channel, double x, double y, double z);
  int setCurrentChannel(int trial, int channel);
  int applyMEGSnsrGainDirTrial(int trial, bool flag);
  int hasData2Draw() const;

  // ---- Selection ----

  INT64 getSelect(INT64& first, INT64& last);
  int setSelect(INT64 first, INT64 last);
  INT64 nextSelect(int step, bool wrap);
  double getSelectData(int channel, INT64 first, INT64 last);
  CString getSelectDataValueUnit(int channel, INT64 first, INT64 last, bool extreme);
  CString getSelectUnit(int channel) const;

  // ---- Settings kept for the displays and the region of interest, as whole values ----

  const CDatasetDisplay& getDisplaySettings() const { return m_display; }
  int setDisplaySettings(const CDatasetDisplay& display) {
    m_display = display;
    return 1;
  }
  const CDewarRegion& getDewarRegion() const { return m_region; }
  // Bounds and sizes as given (setROIDewar works the sizes out from the bounds).
  int setDewarRegion(const CDewarRegion& region) {
    m_region = region;
    return 1;
  }

  // Where the dataset's files are and what they are called; setDocument binds a document and
  // names them after it.
  const CDatasetFiles& getDatasetFiles() const { return m_files; }
  int setDatasetFiles(const CDatasetFiles& files) {
    m_files = files;
    return 1;
  }
  // The per-channel flags valid for every trial (CMEGData2Process reads and sets them one by one).
  const CChannelFlags& getChannelFlags() const { return m_channelFlags; }
  // Replaces them by copies of the arrays given, `channels` values each (null: that array does
  // not exist); 0, the flags as they were, for a negative count or when memory runs out.
  int setChannelFlags(int channels, const int* good, const int* shown, const int* selected, const int* acquisition) {
    return m_channelFlags.assign(channels, good, shown, selected, acquisition) ? 1 : 0;
  }
  const CDatasetFilters& getFilterSettings() const { return m_filters; }
  int setFilterSettings(const CDatasetFilters& filters) {
    m_filters = filters;
    return 1;
  }
  const CDatasetProcessing& getProcessingState() const { return m_processing; }
  int setProcessingState(const CDatasetProcessing& processing) {
    m_processing = processing;
    return 1;
  }
  CString getMEGOtherInfo() const { return m_otherInfo; }
  int setMEGOtherInfo(CString info) {
    m_otherInfo = info;
    return 1;
  }
  // 1 while a worker builds or changes the dataset, when the views show that processing is in
  // progress; any thread may ask.
  int getProcessing() const { return m_processingFlag.load(); }
  void setProcessing(int processing) { m_processingFlag.store(processing); }
  // Sets the processing flag only when it is clear, in one step, so that of two operations that
  // start together only one gets the dataset; false when it was set already.
  bool claimProcessing() {
    int idle = 0;
    return m_processingFlag.compare_exchange_strong(idle, 1);
  }
  // The dataset-level wave-analysis display state: zoom per result kind and the selection.
  CFaceWaveAnalyzedResultqv* getWaveResults() { return &m_waveResults; }

 protected:
  // The state of the whole dataset chain; the layers above add operations only.
  CDatasetTrials m_trials;
  CDatasetFiles m_files;
  CMEGRecordInfoqvProqv m_recordInfo;
  CChannelFlags m_channelFlags;
  CDatasetMarkers m_markers;
  CDatasetFiducials m_fiducials;
  CDatasetFilters m_filters;
  CDatasetProcessing m_processing;
  CDatasetDisplay m_display;
  // The gains of the units within the zoom kinds, fitted by the display from the data; not
  // archived (a dataset read back is fitted again), empty until the display fits them.
  std::vector<CUnitGain> m_unitGains;
  bool m_unitGainsFitted = false;
  CDewarRegion m_region;
  CString m_otherInfo;               // free text of further MEG information
  CM3DIndex2Colorqv m_indexColours;  // the colour map of 3D index colouring and 2D symbols
  CFaceWaveAnalyzedResultqv m_waveResults;
  CPtrArray m_viewers;  // CWnd*, not owned
  // Lists of virtual-sensor positions and orientations for waves and for spectra, and the
  // frequency-data facade; each made on first use.
  std::unique_ptr<CVirtSnsPOXlistqv> m_virtualWaveSensors;
  std::unique_ptr<CVirtSnsPOXlistqv> m_virtualSpectrumSensors;
  std::unique_ptr<CFreqDatasetFaceqv> m_frequencyFace;
  // Set by a worker while it builds or changes the dataset; read from every thread.
  std::atomic<int> m_processingFlag{0};
  // The worker reading the trials, set and cleared on the window's thread (CWorkerTrials).
  CWorkerTrials* m_pWorkerTrials = nullptr;

  // The trial in slot `trial` (-1 the current one) when it is loaded; null otherwise.
  CMDTrialqv* loadedTrial(int trial) const;
  // Replaces a rate not above 0 by minSampleRate and a negative pre-trigger count by 0, in the
  // record information; returns the rate.
  double checkedRate();
  // The folder of a path (ending in its separator; empty without one), either separator.
  static CString folderOf(const CString& path);
  // The file name of a path (after its last '\\' or '/').
  static CString nameOf(const CString& path);
  // Makes the folder of `path` the trial folder.
  void setTrialFolderFrom(const CString& path);
  // Where the trial file stored as `path` is now: the document's folder, the dataset file's
  // folder, the trial folder (each with the file's name) and the stored path itself when it is
  // absolute, in this order; an empty string when none holds the file. Never the process's
  // current directory. Both '\\' and '/' separate folders.
  CString locateTrialFile(const CString& path) const;

 protected:
  // Whether the slot's loaded trial stores exactly what its file or the recording gives.
  bool trialUnchanged(int trial);

 private:
  // The trial of the slot as the recording or its file gives it; null when it cannot be made.
  std::unique_ptr<CMDTrialqv> remakeTrial(int trial);
  // saveAllTrials, leaving the trial `keep` loaded as it is.
  int releaseUnchangedTrials(int keep);
  // The worker whose thread this is, when one reads this dataset's trials; else null.
  CWorkerTrials* boundWorker() const;
  // Whether an open of `trial` (not -1) would load, unload or move a trial while a worker reads
  // the trials on another thread: then it is refused.
  bool refusedBesideWorker(int trial);
  // Reads the trial's file into `trial`; `path` becomes the path read. 1 or 0.
  int readTrialFile(CMDTrialqv* trial, CString& path);
  // Where a trial stored as `path` is written: its existing file, else a new one at the stored
  // path when that folder exists, else in the document's, the dataset file's or the trial
  // folder; empty when there is nowhere to write.
  CString trialWriteTarget(const CString& path) const;
  // Writes `trial` to its file; `path` becomes the path written. 1 or 0.
  int writeTrialFile(CMDTrialqv* trial, CString& path);
  // The file picked by the user for a missing trial file; empty when declined or cancelled.
  CString askForMovedFile(const CString& path, DWORD& filterIndex);
};
