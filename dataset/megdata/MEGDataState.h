// The state a dataset holds, grouped by meaning: its trial slots and trial store, where its
// files are, its per-channel flags, marker managers, fiducials, filter settings, processing
// state, display settings and dewar region of interest.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "core/geometry/Fiducial.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "core/settings/FilterDcLtSetting.h"
#include "dataset/megdata/TrialPathList.h"

#include <memory>
#include <vector>

class CDocument;
class CMDTrialqv;
class CRecordedTrials;

// The trial slots of a dataset, one a trial. A slot owns the trial loaded in it, or is empty
// while its trial lives elsewhere: in its trial file, or in the recording the dataset was read
// from. A trial that lives nowhere else (made by the system, read from a recording that is not
// kept, or changed since it was made) stays loaded. Without a slot block (none made yet, or an
// archive that stored none) the dataset still has its number of trials; every slot then reads
// as empty.
class CTrialSlots {
 public:
  // Where a slot's trial lives when it is not loaded.
  enum class Origin : int {
    file,       // its trial file holds it
    recording,  // the dataset's recorded trials make it again (recordedIndex)
    memory,     // only the loaded trial holds it: it stays loaded until it is saved
  };

  CTrialSlots();
  ~CTrialSlots();
  CTrialSlots(const CTrialSlots&) = delete;
  CTrialSlots& operator=(const CTrialSlots&) = delete;

  // The number of trials.
  int count() const { return m_count; }
  // Whether the slot block exists (the dataset archive stores this).
  bool exist() const { return m_block; }
  // The trial loaded in the slot; null for an empty slot, an index outside the slots or
  // without a slot block.
  CMDTrialqv* at(int slot) const;
  // The slot whose trial this is; -1 when none holds it.
  int slotOf(const CMDTrialqv* trial) const;

  // Deletes every loaded trial and leaves `count` empty slots (below 0: none), in a slot block
  // unless `block` is false; a block of no slots is what deleting the last trial leaves.
  void reset(int count, bool block = true);
  // No trials and no slot block.
  void clear() { reset(0, false); }
  // `count` slots in a block, keeping the first ones; the trials of the slots cut off are
  // deleted. 0 leaves no trials and no block; below 0 changes nothing and gives false.
  bool resize(int count);
  // Puts the trial into the slot; a different trial the slot held is unloaded (below). False,
  // and the trial deleted, for an index outside the slots or without a slot block.
  bool put(int slot, std::unique_ptr<CMDTrialqv> trial);
  // Takes the trial out of its slot, which is left empty; null when it was empty.
  std::unique_ptr<CMDTrialqv> take(int slot);
  // The same for a trial lent out: the borrower owns it until it is put back.
  CMDTrialqv* release(int slot);
  // Deletes the slot's trial and closes the gap: the slots after it move down by one. The
  // block stays, also when no slot is left.
  void erase(int slot);
  // Unloads the slot's trial once its file or the recording holds it: the slot is left empty
  // and the trial is deleted, or kept for the check below.
  void unload(int slot);
  // Makes the room of every slot now, so that putting a trial into one slot (or telling where
  // one lives) never moves the others: a worker may then load and unload its slots while
  // another thread reads a different one. False when the memory is not there.
  bool reserveAll();

  // A check for callers that keep a trial pointer across an open of another trial (which
  // unloads the trial they hold). While it is on, an unloaded trial is not deleted but kept
  // without channels at its own address, which no later trial can take, and its channels are
  // kept apart with every sample not-a-number: a kept pointer then finds an empty trial that is
  // not the current one, a kept channel finds no numbers, and what is written there is lost
  // visibly. Every process starts with it off unless SORAVEX_CHECK_UNLOADED_TRIALS is 1 (the
  // tests' main sets it where no sanitizer watches the heap).
  static void setUnloadCheck(bool on);
  static bool unloadCheck();
  // Whether the trial is one unloaded while the check was on, of any dataset.
  static bool wasUnloaded(const CMDTrialqv* trial);

  // Where the slot's trial lives (a file for a slot never told otherwise) and, for a recorded
  // one, which trial of the recording it is.
  Origin origin(int slot) const;
  int recordedIndex(int slot) const;
  // For a slot inside the block; nothing otherwise.
  void setOrigin(int slot, Origin origin, int recordedIndex = -1);
  // Whether a slot's trial is held by its trial file (and so needs no writing at a save).
  bool inFile(int slot) const { return origin(slot) == Origin::file; }
  // The fingerprint of what the last save wrote to the slot's file (0: not known); setting the
  // origin forgets it.
  unsigned long long written(int slot) const;
  void setWritten(int slot, unsigned long long fingerprint);

 private:
  struct Place {
    Origin origin = Origin::file;
    int recorded = -1;
    unsigned long long written = 0;
  };
  struct Unloaded;
  // Deletes an unloaded trial, or keeps it for the check.
  void retire(std::unique_ptr<CMDTrialqv> trial);
  int m_count = 0;
  bool m_block = false;
  // Where the trials of the first slots live; slots after it are held by their files.
  std::vector<Place> m_places;
  // The trials unloaded under the check, the latest last.
  std::vector<std::unique_ptr<Unloaded>> m_unloaded;
  // The slots up to the last one that held a trial; those after it are empty. It grows only as
  // trials are put in, so a large stored number of trials takes no memory before it is used.
  std::vector<std::unique_ptr<CMDTrialqv>> m_loaded;
};

// The index of a dataset's current trial, read and set as an int. A thread bound to an index of
// its own (CThreadIndex, which a worker that reads the trials beside the window's thread holds)
// reads and moves that one instead, so the trial the window shows does not move under it; every
// other thread reads and moves the dataset's.
class CCurrentTrial {
 public:
  CCurrentTrial() = default;
  CCurrentTrial(const CCurrentTrial&) = delete;
  CCurrentTrial& operator=(const CCurrentTrial&) = delete;

  operator int() const { return *place(); }
  CCurrentTrial& operator=(int index) {
    *place() = index;
    return *this;
  }
  CCurrentTrial& operator++() { return *this = *this + 1; }
  CCurrentTrial& operator--() { return *this = *this - 1; }
  // The dataset's index, whichever thread asks.
  int shared() const { return m_index; }

  // While it lives, the calling thread has an index of its own for `owner`, which starts at
  // `start`. Bindings of one thread nest.
  class CThreadIndex {
   public:
    CThreadIndex(const CCurrentTrial& owner, int start);
    ~CThreadIndex();
    CThreadIndex(const CThreadIndex&) = delete;
    CThreadIndex& operator=(const CThreadIndex&) = delete;
    int index() const { return m_index; }

   private:
    friend class CCurrentTrial;
    const CCurrentTrial* m_owner;
    int m_index;
    CThreadIndex* m_outer;
  };

 private:
  int* place() const;
  mutable int m_index = -1;
};

// The trials of a dataset: the slots, the current trial (normally the only one loaded), the
// kept counts of recorded and virtual trials and the trial file paths, one a trial. A virtual
// trial is one the system made (averages, results) rather than recorded.
struct CDatasetTrials {
  CTrialSlots slots;
  // The recording's samples and channel model, from which recorded trials are made again; null
  // when the dataset keeps none.
  std::shared_ptr<CRecordedTrials> recording;
  CCurrentTrial current;
  int recordedCount = 0;
  int virtualCount = 0;
  CTrialPathList paths;
};

// Where the dataset's files are and what they are called.
struct CDatasetFiles {
  CDocument* document = nullptr;  // the owning document; not owned
  CString trialFolder;            // where trial files are made and looked for; ends in a separator
  CString datasetFilePath;        // the document or dataset file path without extension
  CString documentTitle;          // the title of the document last bound
  CString sessionName;
  int datasetFlag = 1;  // stored and restored unchanged
};

// The per-channel flags valid for every trial, one value a channel of the trials in each array:
// good (1 when made), shown (1), selected (0) and a fourth flag (0) that the acquisition archive
// carries and the dataset only keeps, clears and copies. An array that does not exist reads as
// 0 for every channel; arrays are made, with a non-throwing allocation, on first use.
class CChannelFlags {
 public:
  enum Kind : int { good = 0, shown = 1, selected = 2, acquisition = 3, kinds = 4 };

  CChannelFlags() = default;
  CChannelFlags(const CChannelFlags&) = delete;
  CChannelFlags& operator=(const CChannelFlags&) = delete;

  // The number of channels the arrays cover.
  int count() const { return m_count; }
  bool has(Kind kind) const { return m_values[kind] != nullptr; }
  // The array, or null when it does not exist.
  const int* values(Kind kind) const { return m_values[kind].get(); }
  // Whether the channel's flag is set: false outside the arrays or without the array.
  bool isSet(Kind kind, int channel) const;
  // 0 for a channel outside the arrays or without the array.
  int set(Kind kind, int channel, int value);
  // Every channel takes the value; 0 without the array or channels.
  int setAll(Kind kind, int value);
  // The flags follow a channel moved from `from` to `to` (the others keeping their order) or,
  // without `move`, two channels changing places; nothing for an index outside the arrays.
  void reorder(int from, int to, bool move);

  // Arrays for `channels` channels: unchanged when all four exist for that many; otherwise all
  // four are made anew with the values of new flags. False (the flags as they were) when an
  // allocation fails.
  bool fit(int channels);
  // Replaces the flags by copies of the arrays given, `channels` values each (null: that array
  // does not exist); false, the flags as they were, for a negative count or a failed allocation.
  bool assign(int channels, const int* goodValues, const int* shownValues, const int* selectedValues,
              const int* acquisitionValues);
  // An array of `channels` values of the kind, made for a reader to fill (zeroed with
  // `cleared`); null when it cannot be made. An array the kind had is deleted first. The reader
  // sets the count once its arrays are filled.
  int* make(Kind kind, int channels, bool cleared);
  void setCount(int channels) { m_count = channels; }
  // No arrays, no channels.
  void clear();

 private:
  int m_count = 0;
  std::unique_ptr<int[]> m_values[kinds];
};

// The dataset's nine marker managers.
struct CDatasetMarkers {
  CMarkerManagerqv triggers;
  CMarkerManagerqv recordedTriggers;  // the copy of the triggers that setTrig2Record takes
  CMarkerManagerqv markers;
  CMarkerManagerqv segments;
  CMarkerManagerqv classes;
  CMarkerManagerqv thresholdMarks;
  CMarkerManagerqv patternMarks;
  CMarkerManagerqv aiMarks;
  CMarkerManagerqv selectedSegments;  // segments selected for moving and cutting
};

// The dataset's head localisation (with the MEG fiducial sets) and its two EEG fiducial sets.
struct CDatasetFiducials {
  CHeadLocalizationqv headLocalization;
  CFiducialqv eeg;
  CFiducialqv eegWorking;
};

// The dataset's two filter settings, each with the number of times one was installed (above 0:
// the data are filtered).
struct CDatasetFilters {
  CFilterDcLtSettingqv setting;
  INT64 settingInstalls = 0;
  CFilterDcLtSettingqv secondSetting;
  INT64 secondSettingInstalls = 0;
};

// What processing has done to the dataset, and the selected range of data points that the
// display, measurement and classification share.
struct CDatasetProcessing {
  int segmentsRemoved = 0;  // the selected segments are blanked, also in trials opened later
  int removalMode = 1;      // 1 holds the value before a segment, 0 puts zeros
  INT64 selectFirst = 1;
  INT64 selectLast = 1;
};

// The colour scale of 2D sensor or electrode symbols: the value step a colour below and above
// the thresholds, and the two thresholds.
struct CColourScale {
  double stepNegative = 0.0;
  double stepPositive = 0.0;
  double thresholdPositive = 0.0;
  double thresholdNegative = 0.0;
};

// The number of channel kinds with a display gain of their own (CMEGData::ZoomKind).
inline constexpr int kDatasetZoomKinds = 11;

// The waveform windows: display gains by channel kind, time scale and what they draw.
struct CWaveDisplay {
  double zoom[kDatasetZoomKinds] = {0.005, 0.001, 0.001, 0.001, 0.005, 0.005, 0.005, 180.0, 0.001, 128.0, 1.0};
  double timeScaleX = 1.0;
  int showVirtualChannels = 1;
  int markLineType = 1;  // which marker manager the mark lines show (CMEGData6Classify::MarkLineType)
  int showMarkLines = 1;
  INT64 markLineOffset = 10;
  int markLineParam = 0;
  int goodChannelsOnly = 0;  // draw and process only the channels good in all trials
  int rebuildFastDraw = 1;   // the fast-draw buffer is to be built again
};

// The gain of the channels of one unit within a zoom kind, as a factor over the kind's gain: a kind
// may hold channels of different quantities (the planar gradiometers of a whole-head system, in
// fT/cm, beside its magnetometers, in fT, are both MEG sensors), and each is drawn at its own size.
struct CUnitGain {
  int kind = 0;
  CString unit;  // as CMDChannel::getUnitShortName gives it
  double factor = 1.0;
};

// MEG sensors in 2D and 3D drawings.
struct CSensorDisplay {
  int showSensors = 1;
  int showActiveSensors = 1;  // 0: the 2D colours select nothing
  int overlap2D = 1;          // 2D sensor drawings may overlap
  int style3D = 0;
  int size2D = 4;
  double coilSize3D = 4.0;
  CColourScale colours2D;
  double directionMarkSizes3D[2] = {1.0, 1.0};
  // 3D settings the archive does not keep: lines between the sensors, whether they take the
  // value colours, and their width.
  int showConnect3D = 0;
  int showConnectColour3D = 0;
  double connectLineSize3D = 1.0;
};

// EEG electrodes and SEEG probes.
struct CElectrodeDisplay {
  int showElectrodes = 1;
  int showActiveElectrodes = 1;  // "Show Electrode Active"; the archive does not keep it
  double size = 3.0;
  int drawMode = 2;
  CColourScale colours2D{-1.0, 1.0, 1.0, -1.0};
  double rangeLow = 0.0;  // the EEG display range
  double rangeHigh = 100.0;
  int showSeegProbes = 1;
  int seegFlag = 1;
  int showSeegContacts = 0;
  int seegValues[2] = {0, 0};
};

// Maps of measured values and 3D views.
struct CMapDisplay {
  double measureColourLow = 0.0;  // the colour range of measured values
  double measureColourHigh = 100.0;
  int contourGridSize = 512;  // 256, 512, 768 or 1024
  double sizeScale3D = 2.0;
};

// Display flags that the dataset archive stores and restores unchanged and no operation reads,
// named by where the archive keeps them.
struct CKeptDisplayFlags {
  int afterSensorSwitches[2] = {1, 1};  // after the four sensor switches of the display settings
  int afterGridSize = 1;                // after the contour grid size
  int view3D[2] = {1, 1};               // the two 3D flags of the late settings
};

// Everything the displays keep about a dataset.
struct CDatasetDisplay {
  CWaveDisplay waves;
  CSensorDisplay sensors;
  CElectrodeDisplay electrodes;
  CMapDisplay maps;
  CKeptDisplayFlags kept;
};

// The dewar region of interest: bounds of x, y and z and the three sizes, and how it is shown.
struct CDewarRegion {
  double minX = -90.0;
  double maxX = 90.0;
  double minY = 20.0;
  double maxY = 120.0;
  double minZ = -100.0;
  double maxZ = 100.0;
  double sizeX = 180.0;
  double sizeY = 100.0;
  double sizeZ = 200.0;
  int shown = 0;
  COLORREF colour = 0x0000FF00;
  COLORREF colour3D = 0xFF00FF00;
  int shape = 0;  // 1 a sphere, else a box
};
