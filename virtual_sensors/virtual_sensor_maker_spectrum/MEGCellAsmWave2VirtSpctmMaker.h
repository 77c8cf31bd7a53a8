// The wave-to-virtual-spectrum maker: drives the spectral-magnitude channel-by-channel source
// pipeline over the trials of a dataset and, for each virtual sensor, time row and frequency,
// stores one pattern-match measure of computed against measured sensor spectra in a new
// virtual channel spectrum. A trial's new spectra are made privately and attached to the
// trial's virtual spectrum set in one step, on the user-interface thread (through the pipeline's
// info dialog when the walk runs on a worker), and only when the trial was computed whole: a
// failed or stopped trial gets none of them.
//
// The measured values are the sensors' spectral coefficients at [t][f] (real part for the real
// plane, imaginary part for the imaginary plane), never time samples. With "Filter: Current" the
// maker filters a private copy of each trial; the trial and its spectra are never changed. The
// walk reads its stop flag between virtual sensors and after each trial and ends the whole walk
// when it is set.
//
// Layers, each adding one step (single inheritance, no virtual functions); the facade of the
// program derives from the complete layer CMEGCellAsmWave2VirtSpctm08Dataset.
#pragma once

#include "afx/String.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmMagCxCSrcPrcsqv;
class CVirtChnlSpctmqv;
class CVirtSnsParamqv;
class CVirtSnsPOXlistqv;
class CVolumSourcImagqv;

class CMEGCellAsmWave2VirtSpctm {
 public:
  // Entries a measure row has room for (the count handed to the stores).
  static constexpr int64_t kMeasureRoom = 19;
  // Virtual sensors computed in one run at most.
  static constexpr int64_t kMaxVirtualSensors = 9;
  enum { kStoreMag = 0, kStoreCxc = 1, kStoreMix = 2 };

  CMEGCellAsmWave2VirtSpctm();
  // Copies take the measure column and the pattern-match settings; never the pipeline.
  CMEGCellAsmWave2VirtSpctm(const CMEGCellAsmWave2VirtSpctm& other);
  CMEGCellAsmWave2VirtSpctm& operator=(const CMEGCellAsmWave2VirtSpctm& other);
  ~CMEGCellAsmWave2VirtSpctm();

  // The maker takes the pipeline and owns it from now on (an earlier one is deleted). 1.
  int setSettings(CMEGSpctmMagCxCSrcPrcsqv* pipeline);
  // The pipeline; with create and none, a new one in virtual-sensor mode with component kind
  // real and imaginary (4).
  CMEGSpctmMagCxCSrcPrcsqv* getMEGSpctmMagCxCSrcPrcsqv(int create);
  // 1 with a pipeline; else "No information is available" is appended to note and 0.
  int getSrcCmpNote(CString& note);
  // Nothing to do for these spectra; 0.
  int normTrlData(CMDTrialqv* trial);
  // Labels a finished spectrum: the parameter record copied in (its name, else `name`), the
  // transform's border, type and frequency axis, and the active window's samples. 1; 0 without
  // a spectrum or pipeline.
  int setInfo2VirtSpctm(CVirtChnlSpctmqv* spectrum, const CVirtSnsParamqv* param, const CString& name);

  // The stop flag the walk reads after each virtual sensor (owned by the caller, null for
  // none); a non-zero value ends the walk.
  void setStopFlag(std::atomic<int>* flag) { m_stopFlag = flag; }
  std::atomic<int>* getStopFlag() const { return m_stopFlag; }
  bool stopRequested() const { return m_stopFlag != nullptr && m_stopFlag->load() != 0; }

  // Which entry of the measure row goes into the spectrum ("Voxel ID" in the dialog). It must
  // lie below the number of measures the match makes (6); larger columns make the run fail.
  int measureColumn = 1;
  // The pattern-match settings: measure set, key-sensor flag and the beam count (m_nKeySns),
  // the number of sensors with the strongest computed field that each match runs on.
  CSrcSnsAmpMatchqv ampMatch;

  // Progress of the last walk: trials done, trials of the mode, and the trial being computed.
  int64_t trialsDone = 0;
  int64_t trialsTotal = 0;
  int64_t trialCurrent = 0;
  // The last error text of a failed step (empty when none), for the tests and the info text.
  CString lastError;
  // The last text the walk gave to the pipeline's info text (also kept without a dialog).
  CString lastInfo;

  // The copy of the virtual sensor list the run works on (null before init).
  const CVirtSnsPOXlistqv* runList() const { return m_runList.get(); }

 protected:
  CMEGSpctmMagCxCSrcPrcsqv* m_pipeline = nullptr;  // owned
  std::atomic<int>* m_stopFlag = nullptr;          // not owned
  std::unique_ptr<CVirtSnsPOXlistqv> m_runList;
};

class CMEGCellAsmWave2VirtSpctm00FwdInv : public CMEGCellAsmWave2VirtSpctm {
 public:
  // Virtual-sensor mode and component kind 4 on an existing pipeline; 0 without one.
  int defaultSettings();
};

// The three stores: one time row of one virtual sensor into the spectrum's real and
// imaginary rows (indexed by frequency), from the sensor spectra the pipeline computed last.
// The moments are fitted to the voxel's strongest sensors (the pipeline's ampSensors by lead
// field); "Spectral Mag" matches the beam of the m_nKeySns sensors with the strongest computed
// field, real and imaginary parts apart; "Spectral Cxc" matches the pair values (the pair kind
// of the pipeline's slot 0, over its pairs) of measured against computed coefficients, on the
// key pairs or all pairs as the matcher's key-sensor flag says, into the real plane only;
// "Spectral Mix" adds both into the real plane.
class CMEGCellAsmWave2VirtSpctm01Store : public CMEGCellAsmWave2VirtSpctm00FwdInv {
 public:
  // By the pipeline's store kind; 0 for another kind. count: in, the room in a measure row;
  // out (Cxc and Mix), the number of measures made. Returns 1 (Mag) or the count made (Cxc,
  // Mix) on success, 0 on failure.
  int64_t _08cBmeaCmp2virtSpctm(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count,
                                double* realRow, double* imagRow, int column);
  int64_t _08cBmeaCmp2virtSpctm01Amp(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count,
                                     double* realRow, double* imagRow, int column);
  int64_t _08cBmeaCmp2virtSpctm02Cxc(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count,
                                     double* realRow, double* imagRow, int column);
  int64_t _08cBmeaCmp2virtSpctm03Mix(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count,
                                     double* realRow, double* imagRow, int column);

  // The measure rows of the last store call, F rows of kMeasureRoom entries: amplitude real
  // and imaginary, cross-channel first (real pairs) and second (imaginary pairs).
  std::vector<double> ampResultRe, ampResultIm, cxcResultRe, cxcResultIm;

 protected:
  // The per-voxel state the stores need, made by the init of the run.
  struct VoxelModel {
    bool ready = false;
    std::vector<double> lf;        // all forward sensors x C lead fields
    std::vector<double> pinvPick;  // C x K pseudo-inverse of the picked sensors' lead fields
    std::vector<int32_t> picks;    // the picked sensors of the inverse
  };
  // What one thread of the stores works with: its own matcher, buffers and result rows.
  struct StoreWork {
    // The matcher is copied whole (its assignment would keep the target's flags).
    explicit StoreWork(const CSrcSnsAmpMatchqv& settings) : match(settings) {}
    CSrcSnsAmpMatchqv match;
    std::vector<double> moment, measuredRe, measuredIm, fieldRe, fieldIm;
    std::vector<double> ampRe, ampIm, cxcRe, cxcIm, slot1Re, slot1Im;
    std::vector<double> mre, mim, cre, cim, xa, xb;
    std::vector<std::vector<double>> rowMeasRe, rowMeasIm, rowCmpRe, rowCmpIm;
    CString error;
  };
  int prepareVoxelModels();
  // 1 when column lies below made, else lastError and 0.
  int checkColumn(int column, int64_t made);
  // One row by the pipeline's store kind with the given work; reads only shared state besides
  // w, so rows may run on several threads at once. The result as _08cBmeaCmp2virtSpctm's.
  int64_t storeRow(StoreWork& w, int64_t voxel, int window, int64_t row, int64_t& count, double* realRow,
                   double* imagRow, int column) const;
  std::vector<VoxelModel> m_voxels;
  int64_t m_numSensors = 0, m_numComponents = 0;

 private:
  // The model of voxel when it is ready, row lies inside the computed spectra (T rows of F
  // frequencies) and count holds the match's results; null otherwise.
  const VoxelModel* scoredVoxel(int64_t voxel, int64_t row, int64_t count, int64_t& T, int64_t& F) const;
  int amplitudeResults(StoreWork& w, int64_t voxel, int64_t row, int64_t count) const;
  // The cross-channel results of the pairs of a slot (0, or 1 for the sums or products of the
  // mixed kind) into w.cxcRe and w.cxcIm.
  int cxcResults(StoreWork& w, int64_t voxel, int64_t row, int64_t count, int64_t& made, int slot = 0) const;
  // The checks every store starts with: true to go on; false with the store's result, which is
  // passValue for the single-component kinds 0 to 2 and 0 for anything unusable.
  bool storeGate(StoreWork& w, int window, const double* realRow, int64_t passValue, int column,
                 int64_t& result) const;
  // A store of the given kind on this maker's own work, its result rows copied out.
  int64_t storeOnce(int mode, int64_t voxel, int window, int64_t row, int64_t& count, double* realRow,
                    double* imagRow, int column);
};

class CMEGCellAsmWave2VirtSpctm02aRealTime : public CMEGCellAsmWave2VirtSpctm01Store {
 public:
  // One trial in one piece over the active window; 0 on failure.
  int virtSpctm01RealTime(CMDTrialqv* trial);

 protected:
  // 1 for 1 to 9 virtual sensors with lead fields, else lastError and 0.
  int checkVoxelCount();
  // All rows of one voxel's spectrum, shared out over threads; 0 (lastError) when a row fails.
  int storeRows(int64_t voxel, int64_t rows, double** re, double** im);
  // The voxel loop over the spectra computed last, adding to the trial's new spectra; 1 done, 0
  // on failure. stopped is set when the stop flag ended it before its last virtual sensor.
  int voxelLoop(CMDTrialqv* trial, int64_t firstSample, bool& stopped);
  // The sensor spectra of the trial over the active window (from its private filtered copy
  // when one is given).
  int transformTrial(CMDTrialqv* trial);
  CMDTrialqv* m_dataTrial = nullptr;  // the trial whose samples are transformed (a copy when filtered)
  // The spectra of the trial being computed, not yet attached to it; a copy of the maker starts
  // with none.
  struct MadeSpectra {
    MadeSpectra();
    MadeSpectra(const MadeSpectra&);
    MadeSpectra& operator=(const MadeSpectra&) { return *this; }
    ~MadeSpectra();
    std::vector<std::unique_ptr<CVirtChnlSpctmqv>> list;
  };
  MadeSpectra m_made;
  // Set when the stop flag ended the trial before all its spectra were made.
  bool m_trialStopped = false;
};

class CMEGCellAsmWave2VirtSpctm02bAcumulat : public CMEGCellAsmWave2VirtSpctm02aRealTime {
 public:
  // One trial in segments of the pipeline's accumulation length, overlapping by two kernel
  // borders; a final partial segment is not computed. 0 on failure.
  int virtSpctm02Acumul(CMDTrialqv* trial);
};

class CMEGCellAsmWave2VirtSpctm04SetScanStore : public CMEGCellAsmWave2VirtSpctm02bAcumulat {
 public:
  // Run mode 0 real time, 1 accumulation; another mode returns 0. The trial's new spectra are
  // attached when the whole trial was computed; a failed or stopped trial (0) gets none.
  int trial2VirtSpctm(CMDTrialqv* trial);

 protected:
  // The new spectra into the trial's set in one step on the user-interface thread: here when
  // called there or without an info dialog, else in a handler of the info dialog (which must
  // handle kVirtSpctmRunOnUiMessage). 1 when all were attached; 0 leaves the set as it was.
  int attachMade(CMDTrialqv* trial);
};

class CMEGCellAsmWave2VirtSpctm06Filter : public CMEGCellAsmWave2VirtSpctm04SetScanStore {
 public:
  // Filter mode 1: a private copy of the trial filtered with the current filter is computed
  // (the trial is never changed); mode 0 the trial itself. Then the trial step. The image
  // arguments are not used.
  int filter4VirtSpctm(CMDTrialqv* trial, CVolumSourcImagqv* image1, CVolumSourcImagqv* image2);
};

class CMEGCellAsmWave2VirtSpctm07Trl : public CMEGCellAsmWave2VirtSpctm06Filter {
 public:
  // Refreshes the pipeline's dataset and trial; one trial means trial mode 0. 1 when the mode
  // has a first trial.
  int getCheck1stTrl4InitFwdInvData();
};

class CMEGCellAsmWave2VirtSpctm08Dataset : public CMEGCellAsmWave2VirtSpctm07Trl {
 public:
  CMEGCellAsmWave2VirtSpctm08Dataset();
  ~CMEGCellAsmWave2VirtSpctm08Dataset();

  // Lead fields at a copy of the pipeline's virtual sensor list (else the dataset's list for
  // spectra), then wave2virtSpctmInitPicks; 0 at the first failure (lastError says which).
  int wave2virtSpctmInit();
  // The steps after the lead fields, on the pipeline's forward data as they are (with a copy of
  // the list when init did not make one): picks, the
  // beam count and measure column checks, the window and transform checks, the per-voxel
  // models. In accumulation mode the pipeline's accumulationPoints (the dialog's time slice)
  // must be at least 7.
  int wave2virtSpctmInitPicks();
  // The walk over the trials of the trial mode; 1 when every handled trial succeeded, 0 when
  // any failed or the walk was stopped. The walk claims the dataset's processing flag itself
  // (the caller must not set it; a flag already set refuses the walk) and clears it at its
  // end. The dataset's current trial is the same after the walk.
  int gridSrcScan01AllTrials();
  // Claims the dataset's processing flag, then init (lead fields) and the walk under that one
  // claim, cleared at the end; "Initializing scan error!" when init fails, "Data Processing in
  // progress...?!" when the dataset is busy (nothing is computed then).
  int wave2virtSpctmStart();
  // The time-frequency test of the dialog: the sensor spectra of the dataset's current trial
  // over the active window (lead fields are computed first when missing); nothing is stored.
  int timeFreqTest();
  // Its two halves: the settings check and the lead fields at the virtual positions for the
  // dataset's current trial (on the dialog's thread, before any worker starts), then the
  // transform of that trial's forward sensors (on the worker). 1 or 0.
  int prepareTimeFreqTest();
  int runTimeFreqTest();

 protected:
  // m_runList becomes a copy of the list the run reads (more than 9 records are copied too;
  // each trial step refuses them).
  int copyRunList();
  // The walk with the dataset's processing flag held (claimed true) or to be claimed here; the
  // flag is cleared at the end either way.
  int walkTrials(bool claimed);
  // The dataset's processing flag in one step; lastError and 0 when it is set already.
  int claimDataset(CMEGDataqv* data);

  CMDTrialqv* m_testTrial = nullptr;  // the trial the prepared test transforms
};
