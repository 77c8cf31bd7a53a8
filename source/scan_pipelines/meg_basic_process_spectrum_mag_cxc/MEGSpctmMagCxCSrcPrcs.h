// The spectral-magnitude channel-by-channel source pipeline: the time-frequency spectra of a
// trial's sensors in up to three analysis windows, localised per voxel, time row and frequency
// from the voxel's strongest sensors (amplitude mode), from combinations of sensor pairs (CxC
// mode: difference, sum, product, windowed covariance or correlation) or from both (mixed).
//
// Linear data (sensor spectra, differences and sums) are fitted with the lead fields; a
// magnitude is fitted through the real and imaginary parts and compared as the magnitude of the
// computed complex field. Products, covariances and correlations are quadratic in the moment
// (l_a' Q l_b), so they are solved linearly for the source covariance Q; for magnitude data
// the products are those of the cross-spectral density, Re(A conj(B)), whose diagonal is power.
#pragma once

#include "afx/String.h"
#include "analysis/spectral_post/micro_setting/MicroTimeFreqAnalyz.h"
#include "dsp/algebra/FaceSVD.h"
#include "outside/matrix_work/SFFMatri.h"
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/solver_core/meg/MInverseqv.h"
#include "source/scan_pipelines/meg_basic_process_cxc/CxcPairLf.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/SpctmMagCxCRowSteps.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CCwtData01CMorletqv;
class CDialog;
class CFISrcSnsLf;
class CGaborTransform;
class CMMatrix2Dqv;
class CMarkerData;
class CMDTrialqv;
class CMDataForwardqv;
class CMDataTimeInverseqv;
class CMEGDataProcFaceqv;
class CMEGFilterqv;
class CWnd;
class CMEGDataqv;
class CVirtSnsPOXlistqv;
class CVolumSourcImagqv;

// The named lead-field operators are those of the series family (every code 0 to 9). The
// pipeline's own data selection, moment and image-value steps are those of its rows
// (CSpctmMagCxCRowSteps); a scan engine's workers run the same steps over this pipeline.
class CMEGSpctmMagCxCSrcPrcsqv : public CCxcLfdOperators<cxc::kSeriesFamily>, public CSpctmMagCxCRowSteps {
 public:
  enum { kReal = 0, kImag = 1, kMagnitude = 2, kRealImag = 4 };
  enum { kDifference = 0, kSum = 1, kProduct = 2, kCovariance = 3, kCorrelation = 4 };
  static constexpr int64_t kMaxRealTimePoints = 12000;
  // A scan image holds 2 x (lead-field components) + kImageExtraValues values per voxel and
  // slice. A row's image values are the pattern matchers' six measures, summed over the
  // frequencies, in its first positions (CSpctmMagCxCRowSteps::_08cBmeaCmp2SI).
  static constexpr int64_t kImageExtraValues = 12;

  struct Window {
    int32_t active = 0;
    int64_t begin = 0, end = 0;
    int64_t points = 0, timeCount = 0;  // written by the window check
  };
  // A picked pair: the forward sensor indices and the pair's kind.
  using Pair = CCxcPair;

  CMEGSpctmMagCxCSrcPrcsqv();
  CMEGSpctmMagCxCSrcPrcsqv(const CMEGSpctmMagCxCSrcPrcsqv&) = delete;
  CMEGSpctmMagCxCSrcPrcsqv& operator=(const CMEGSpctmMagCxCSrcPrcsqv&) = delete;
  ~CMEGSpctmMagCxCSrcPrcsqv();

  // The template image of the scan grid: getSamSettings makes one on request (the pipeline's
  // own then); setSamSettings takes the caller's instead. resetSamSettings gives it the default
  // box (made when missing); checkSamSettings makes and resets a missing one and answers the
  // builder's check of it.
  CVolumSourcImagqv* getSamSettings(bool create);
  int setSamSettings(CVolumSourcImagqv* image);
  int checkSamSettings();
  int resetSamSettings();
  int setMDTrialqv(CMDTrialqv* trial);
  int setMEGDataqv(CMEGDataqv* data);
  int setInfDialog(CDialog* dialog);
  // Mode 0: a == b; 1: 1; 2: the marker class has a mark in trial a; else 0.
  int checkTrl(int a, int b) const;
  // The trial at index, or null when missing, not good (good trials only) or virtual (recorded).
  CMDTrialqv* openCheckTril(int index, bool recordedOnly) const;
  // The largest n with n^3 x perVoxel < limit, at least 1.
  static int64_t findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel);
  // The list's current dataset (when a list is held) and its current trial; 0 without either.
  int updateMEGData();
  // Forward sensors and lead-field components, then slot 0's sensors; 0 without forward data,
  // without slot 0 or with slot 0's code negative (the forward values written first).
  int getSnsLfd4SA(int64_t& fwdSensors, int64_t& invSensors, int64_t& leadFields) const;
  // The window's points against its time count: store mode 0 equal, 1 fewer time counts; other
  // modes and windows 0. The second argument is not read.
  int checkSrcImgStoreParam(int window, int64_t) const;
  int cleanTimDataB() { return 1; }
  int cbfshowDlgSrcModeling() { return 0; }
  // Row i of m takes the lead field of record i of lf; 0 for missing arguments.
  int getMtxSnsVxgn(const CFISrcSnsLf* lf, CMMatrix2Dqv* m) const;
  // The first trial of the selection mode (a dataset of one trial scans mode 0, its current
  // trial): in modes 1 and 2 the first existing trial, recorded when recordedTrialsOnly, not the
  // result trial; mode 2 also counts the marks. 1 with mdTrial and trialIndex set; "Selected
  // trial-trigger error!" and 0 for another mode.
  int findFirstTrl4SrcScan(CArrayMEDataSetqv* list, CMEGDataqv* data, CMDTrialqv* trial);
  // The dataset's virtual-sensor position list of spectra (kind), kept when updateMEGData
  // succeeds; the list held.
  CVirtSnsPOXlistqv* getVirtSnsPOXlistqv(int kind);
  // The filter layer on the owner's dataset-processing facade (0 without one): whether a current
  // filter exists, with setup running the standard filter dialog first when there is none; the
  // standard (non-zero) or basic filter set-up.
  int checkCurrentFiltersetting(bool setup);
  int setupCurrentFilters(int standard);

  // Takes from other the references (dataset, trial, marker class, forward data, settings
  // image, information dialog and text), the trial selection settings, the good-sensor and
  // reference-sensor settings, the slot codes, the scan mode and sub-mode and the store mode;
  // the forward data and settings image are then shared. 0 for null, else 1.
  int setParams(const CMEGSpctmMagCxCSrcPrcsqv* other);
  // Two sample series from start combined into column `column` of rows: kind 0 a - b, 1 a + b
  // (the sum, as kind 1 of the pairs is; not a second difference), 2 a x b (n rows); 3 the covariance and 4 the Pearson correlation of windows of covWindow
  // samples every covStep samples, one row per whole window. The rows written; 0 for another
  // kind or missing arguments.
  int64_t trlDataCxcOperator(int kind, const double* a, const double* b, int64_t start, int64_t n, double** rows,
                             int64_t column) const;

  // Takes the other pipeline's references (forward data, dataset, settings image), settings,
  // windows, transform kernels, the settings of its forward model and matchers and of its moment
  // processor and voxel store (not their dialogs); picks, spectra and messages are not taken. A scan runs on
  // such a copy so that edits to the owner's settings while it runs cannot reach it.
  void copySettingsFrom(const CMEGSpctmMagCxCSrcPrcsqv& other);

  // Forward data made here belong to the pipeline; data given by setFwd stay the caller's.
  // Replacing forward data the pipeline made asks "Would you like to delete the old forward
  // data?": No keeps them (1, nothing replaced).
  CMDataForwardqv* getFwd(bool create);
  int setFwd(CMDataForwardqv* data);
  // The voxel-by-sensor lead fields over the voxel grid of the settings image (or over the
  // virtual-sensor positions): forward sensors of the trial's plain channels, lead fields of
  // the spherical forward model, post-processing and, with normaliseLeadFields, the RMS
  // normalisation. 0 when a step fails.
  int posGridDewar2VxlSnsLfd();
  int posVirtDewar2VxlSnsLfd();
  // posVirtDewar2VxlSnsLfd with useVirtualSensors, else posGridDewar2VxlSnsLfd.
  int defaultAllSndFwdLfd();

  // The inverse data the scan mode starts from, which the inverse settings dialog edits: the
  // amplitude data in mode 0 (made when asked), CxC slot 0 in mode 1 (always made), in mode 2
  // the amplitude data made when asked and then slot 0. New data take the pipeline's pick
  // counts; the counts edited there become the pick counts at the next picking. Null for
  // another mode or when memory runs out.
  CMDataTimeInverseqv* getInvTime(bool create);
  // The forward engine's settings dialog for the forward data (made when missing) and the
  // inverse engine's settings dialog for getInvTime(true) and the forward data, both with the
  // parent window; the dialog's result, 0 when the data cannot be made.
  int showDlgForwardSettings();
  int showDlgInverseSettings();

  // The CxC sub-mode becomes `type` unless it is -1; 1.
  int setCxcSrcScanImgType(int type);
  // The matchers for the scan mode, after the picks: the amplitude part (modes 0 and 2) with
  // the amplitude matcher over the picked sensors, the CxC part (modes 1 and 2) with the CxC
  // matcher over slot 0's pairs, each with the key count of its inverse data (the matcher's own
  // without them). A key-sensor switch on with the key count not below the part's entries is
  // turned off and the answer is 0 (the next start runs without it); otherwise the amplitude
  // part makes the beam pick's buffers (forward sensors, picked sensors, key count), a failure
  // answering 0. 0 for another mode.
  int checkPatternMatchParam();
  // The slot operator codes by scan mode and sub-mode (slot 0: amplitude 3; CxC 3, 5, 6 or 8;
  // mixed 3 with 5 or 6 in slot 1); 0 for an unknown scan mode.
  int checkInitDataInvAmpCxc();
  // The kind every pair of an operator code has: 3 differences, 5 sums, 6 products, 8 windowed
  // covariances, 9 windowed correlations; -1 for the codes whose pairs mix kinds (0, 1, 2, 4,
  // 7) and for a code outside 0..9. (The scan fits mixed kinds too: differences and sums for the
  // moment, products beside them for the source covariance.)
  static int pairKindOfCode(int code);
  // The operator of code (0 to 9) on all S sensor records: S x S pair records, pair (a, b) at
  // a x S + b; 1 when an operator ran, 0 for another code or a null field.
  static int cmpLfdCxcSelect(int code, const CFISrcSnsLf* sensors, std::vector<CCxcPairRec>& pairs) {
    return cxc::operateCode(code, cxc::kSeriesFamily, sensors, pairs);
  }

  // Windows 0..2: points = end - begin + 1 for active ones ("Too few selections for source
  // scan!" and the window off below 1); more than 12000 points in real time switches to
  // accumulation when quiet, else asks, and No keeps the real-time scan of the whole window;
  // time count = the transform's rows of the window in real time, in accumulation those of a
  // segment of the accumulation points (no more than the window's points, at least 1). 0 for an
  // unknown store mode.
  int checkSelectBE4ScanStor(int quiet);
  // The scan's work after the quiet window check: the transform's frequencies and the picks of
  // the scan mode (amplitude sensors, slot 0's pairs, both) must be there, in accumulation window
  // 0 alone is scanned (windows 1 and 2 off), and the steps' rows are cleared. Each voxel's
  // rows are solved one row at a time from the spectra (a window's blocks of rows x frequencies
  // x pairs are not held). 0 otherwise.
  int _60bInitWavMtx4MomBcmp();
  // The fits of every voxel in use for the scan mode's parts; a voxel whose fit cannot be made
  // is taken out of use and counted in failedVoxels, and the others go on. 0 without forward
  // data or picks of the scan mode, or for another scan mode.
  int _07aInitSrcSnsLfAmpGrd4MomBcm();
  // The matchers' key buffers: the amplitude part (modes 0 and 2) with more than 3 picked
  // sensors and key sensors, the CxC part (modes 1 and 2) likewise with slot 0's pairs; 1 when
  // all are made.
  int _08aCheckInitLfdPickSns();
  // Calls the image-value hook (which by default gives no values and answers 0).
  int _08eLfddPickSnsSpctmSI(int64_t voxel, int64_t row, int64_t& count, double* values) {
    return (this->*m_imageHook)(voxel, row, count, values);
  }
  // Every active window (or the accumulation segment) holds at least 7 samples, and then the
  // analyser of the time-frequency mode checks that it can run (its settings dialog's run check;
  // a scan's copy, which has no dialog, runs the kernels it was copied with). The messages of the
  // checks; 0 for another mode. The argument is not read.
  int checkTimeFreqSettings(int = 0);
  // The analyser of the time-frequency mode set up for the dataset's sample rate (1.0 when
  // updateMEGData fails) and the points of window 0: setupCWT in mode 0, setupGabor in mode 1,
  // which show its settings dialog; its answer, 0 for another mode.
  int setupTimeFreqCompute();
  // The transform's frequencies, time points and kernel border (samples) of the analyser of the
  // time-frequency mode; 0 for another mode.
  int64_t getSpctmKFreq() const;
  int64_t getSpctmKTime() const;
  int64_t getSpctmKBorder() const;
  // The time rows and frequencies of the spectra last computed; 1 when both are above 0. Another
  // mode leaves them as they are.
  int getComputedSpctmSize(int64_t& times, int64_t& freqs) const;
  // The samples from the window's begin to the sample of row 0 of the spectra last computed (row
  // t is that sample + t).
  int64_t getComputedSpctmOffset() const { return m_rowOffset; }

  // Every voxel's picks from the forward lead fields by scan mode: amplitude the amplitude pick;
  // CxC with sub-mode 0 operate then pick, else pick then operate, with slot 0's code; mixed the
  // amplitude pick, operate then pick with slot 0's code and pick then operate with slot 1's.
  // Pairs are kept as sensor indices with their kinds. 0 without forward data, when the pick
  // lists need more memory than is available or when a pick fails (the first failing ends it).
  int fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();

  // Memory a scan needs beyond its images: the spectra of all forward sensors in one window
  // and the pick lists; with images images of V x P x S doubles.
  double estimateScanBytes(int64_t valuesPerVoxel, int64_t slices, int64_t images) const;
  // 1 when the estimate fits the available memory; else the message and 0.
  int checkScanMemory(int64_t valuesPerVoxel, int64_t slices, int64_t images);

  // Spectra of every forward sensor of the trial (null: the current trial) over window w (0 or
  // 1): the analyser of the time-frequency mode, its count of transformed channels reset, runs on
  // each sensor's channel over the window widened by pad samples each side (zeros stand outside
  // the samples), and the rows whose samples lie in the window are kept: with pad 0 those where
  // the transform's kernel lies inside the window, with pad at least the kernel border one row for
  // every sample. A run on the analyser that has the settings dialog runs on a copy of it, so that
  // the dialog cannot change a transform in use. With useTriggerShift and a marker class the
  // class's mean trigger shift becomes triggerShift and the window moves by the trial's mark minus
  // that shift (triggerOffset). 0 for a trial without the sensors' channels, a window outside the
  // samples (no message) or, inside them, with an end before its begin (" data sample has not
  // been initialized correctly!"), without kernels, without rows, or when a channel fails.
  int computeAllFwdSnsSpctm(CMDTrialqv* trial, int window, int64_t pad = 0);
  // The spectra last computed for a window into the trial: every forward sensor's channel holds
  // them (real, imaginary and magnitude planes) as its spectrum of class `window` (0 active,
  // 1 control), and the trial's spectral header of that class says how they were made
  // (setCwtData2Trial or setGbtData2Trial with the analyser's transform). 0 without spectra of
  // the window or when a channel cannot take them.
  int storeSpectra2Trial(CMDTrialqv* trial, int window);
  // The spectral header of class cls (0 and 2 from window 0, 1 from window 1) from the Morlet or
  // Gabor transform: the time points computed last and its frequency points, time step 1,
  // frequency range and steps, the window's samples with the samples to row 0 as begin offset,
  // `channels`, the trigger shift, the trial's channels and the good-sensor setting; then the
  // dataset's summed spectra of the class. "Getting spectral trial failed !?" and 0 when the
  // trial gives no header; 0 for another class or a transform without frequencies.
  int setCwtData2Trial(const CCwtData01CMorletqv* cwt, CMDTrialqv* trial, int cls, int value, int channels, int,
                       bool flag);
  int setGbtData2Trial(const CGaborTransform* gabor, CMDTrialqv* trial, int cls, int value, int channels,
                       int value2, bool flag);
  // Spectrum of forward sensor s at computed row t and frequency f.
  double spectrumRe(int64_t s, int64_t t, int64_t f) const { return m_re[index(s, t, f)]; }
  double spectrumIm(int64_t s, int64_t t, int64_t f) const { return m_im[index(s, t, f)]; }

  // The move of the windows for the trial: its mark of the marker class minus the class's
  // mean trigger shift; 0 without the shift setting, a class or a mark for the trial.
  int64_t triggerOffset(const CMDTrialqv* trial) const;

  // Whether the voxel is a forward voxel in use whose fits could be made.
  int voxelInUse(int64_t voxel) const;
  // Whether row j of T computed rows is scored: every row, or for the covariance and
  // correlation pairs only rows that start a whole window (and fall on the window step).
  bool rowScored(int64_t j, int64_t T) const;
  // One voxel's values over rows 0..rows-1 of the spectra last computed, through the steps of
  // its rows (rows x P, row j at out + j * P, summed over frequencies); valid[j] says whether row
  // j was scored. 0 for a voxel not in use or out of range, or when its data cannot be selected.
  // Runs its own steps, so voxels may run on several threads at once.
  int scanVoxelRows(int64_t voxel, int64_t rows, int64_t P, double* out, std::vector<char>& valid) const;

  // Least-squares source covariance Q (C x C) from values y_k = l_a' Q l_b (symmetric Q) of
  // the pairs (a, b) of lead-field rows (rows x C); with `hermitian` the imaginary values of
  // yi give the antisymmetric imaginary part. Minimum-norm solution on the lead fields' span.
  // 0 for mismatched sizes.
  static int solveSourceCovariance(const double* lf, int64_t rows, int64_t C, const std::vector<Pair>& pairs,
                                   const double* y, const double* yi, std::vector<double>& Qre,
                                   std::vector<double>& Qim);

  // A new zeroed image on the forward grid: valuesPerVoxel -1 takes the points-per-voxel
  // setting, slices -1 the time count of window 0. Memory is checked first ("Not enough memory
  // for ..."); null without a grid or when refused. The caller owns it.
  CVolumSourcImagqv* _91getSam4Default(int64_t valuesPerVoxel, int64_t slices);
  // The image's name, then the trial takes it; 0 (caller keeps it) when image or trial is null.
  int addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name);

  // The summed images of a multi-trial scan (any of them null) are divided by count, noted
  // "%s %d trl summational image" with "All" (selection mode 1) or the marker class's name
  // (mode 2) and taken by the trial; the work trial goes back to the dataset. The images are
  // owned here from the call on: those not taken are freed. 0 without a trial.
  int _99addSamSum2TrlSum(CVolumSourcImagqv* a, CVolumSourcImagqv* b, CVolumSourcImagqv* c, CMDTrialqv* trial,
                          int count);

  // "Normal SrcSnsLfd for Inv:%d \n", "Source scan:%d %d \n", "Multi Trail %d results:%d sum:%d\n".
  CString getSettingInfo() const;
  // The information dialog's line: "%s%I64d->%I64d" with the progress prefix, or the text,
  // written into infText and announced to the dialog by message 32777; 0 (nothing written)
  // without a dialog and text or while the dialog is hidden.
  static constexpr unsigned kInfoMessage = 32777;
  int updateProgressInf(int64_t total, int64_t current);
  int setDlgInfo(const CString& text);
  void showMessage(const CString& text);
  int askYesNo(const CString& text);

  CMDataForwardqv* fwdData = nullptr;  // owned only when made by getFwd
  CMEGDataqv* megData = nullptr;       // not owned
  CMDTrialqv* mdTrial = nullptr;       // not owned: the trial the forward sensors come from
  CVirtSnsPOXlistqv* virtSnsList = nullptr;  // not owned
  CMForwardqv forwardModel;
  CMInverseqv inverse;
  int32_t useVirtualSensors = 0;
  int32_t goodSensorsOnly = 1;
  int32_t referenceSensors = 0;
  CVolumSourcImagqv* samSettings = nullptr;  // template of the images, the pipeline's own when getSamSettings made it
  CArrayMEDataSetqv* dataSets = nullptr;      // not owned
  int64_t trialIndex = 0;                     // the trial found or scanned

  int32_t trialSelectMode = 0;  // 0 current trial, 1 every trial, 2 the trials of the marker class
  CMarkerData* markerData = nullptr;  // not owned: the class of mode 2 and of the trigger shift
  CMDTrialqv* resultTrial = nullptr;  // not owned: receives the summed images
  int32_t useTriggerShift = 1;
  int64_t triggerShift = 0;
  int64_t triggerMarks = 0;
  int32_t goodTrialsOnly = 1;
  int32_t recordedTrialsOnly = 1;
  int32_t multiTrialResults = 0;
  int64_t resultTrialIndex = 0;
  int32_t scanMode = 0;     // 0 amplitude, 1 CxC, 2 mixed
  int32_t cxcSubMode = 1;
  int32_t dataType = kReal;
  int32_t timeFreqMode = 0;  // 0 Morlet wavelets, 1 Gabor transform
  // What the front-end hands over for a transform before its settings window opens: the sample
  // rate, a flag (cleared), the data points (twice) and half of them.
  struct TimeFreqBlock {
    double sampleRate = 0;
    int32_t flag = 0;
    int64_t points = 0, totalPoints = 0, halfPoints = 0;
  };
  TimeFreqBlock cwtBlock, gaborBlock;
  Window windows[3];
  int64_t storeMode = 0;     // 0 real time, 1 accumulation
  int64_t accumulationPoints = 0;
  int32_t normaliseLeadFields = 1;
  int32_t slotCodes[3] = {-1, -1, -1};
  int64_t ampSensors = 30;        // total sensors of the amplitude picks
  int64_t slotSensors[3] = {30, 30, 30};  // K: strongest sensors per slot (pick then operate)
  // Operate then pick keeps B x B pairs, B = components x vector count + normal count.
  int64_t slotNormalSensors[3] = {30, 30, 30};
  int64_t slotVectorSensors[3] = {0, 0, 0};
  int64_t covWindow = 3;
  int64_t covStep = 1;
  int64_t pointsPerVoxel = 21;
  int32_t filterMode = 0;  // 0 the dataset's filter band, 1 each trial filtered with the current filter
  int32_t autoConfirm = 0;
  CMEGDataProcFaceqv* dataProcFace = nullptr;  // not owned: holds the current filter
  // The facade's current filter; without one the user is asked "Would you like to setup
  // filter?!" (never while autoConfirm) and Yes runs the facade's filter profile dialog. Null
  // when there is still none.
  CMEGFilterqv* getCurrentFilter();
  CString scanName = CString("AmpCxc Source Scan");
  CString progressPrefix = CString("Volumetrically estimating sources for AmpCxc data");
  CString lastMessage;
  CDialog* infDialog = nullptr;  // not owned
  CWnd* parentWnd = nullptr;     // not owned: parent of the settings dialogs
  // Inverse data of the amplitude part and of the CxC slots (shared by setParams).
  std::shared_ptr<CMDataTimeInverseqv> ampInverse;
  std::shared_ptr<CMDataTimeInverseqv> slotInverse[3];
  CString* infText = nullptr;    // not owned
  // The wavelet analyser (time-frequency mode 0) and the Gabor analyser (mode 1): their settings
  // dialogs set their kernels up, their transforms make the spectra.
  CMicroTimeFreqAnalyzCwtqv cwtAnalyser;
  CMicroTimeFreqAnalyzGaborqv gaborAnalyser;
  // The amplitude matcher and the CxC matcher (key-sensor switches off after construction); a
  // scan works on copies, so voxels may run on several threads.
  CSrcSnsAmpMatchqv ampMatch;
  CSrcSnsAmpMatchqv cxcMatch;
  // The beam pick of the amplitude part, linked to ampMatch: per frequency the moment's field at
  // every forward sensor and the sensors of largest field, whose spectra it is matched with.
  CSrcSnsBcmCvCPickMatchqv beamPick;
  // The moment-direction settings ("Moment Mode"), and how the engine stores a voxel's values:
  // raw, or best and accumulated by the store's accumulation type ("Voxel Acum Mode").
  CSrcMomentDirPrcsqv momentDir;
  CVoxelProduceStoreqv voxelStore;
  // The matrix-inverse and SVD settings ("Matrix Operation", "SVD Operation"), reported in the
  // settings text.
  CSFFMatriqv matrixWork;
  CFaceSVDqv svdFace;

  // Picks: amplitude V x K sensors; per slot V x P pairs.
  int64_t numVoxels = 0, numSensors = 0, numComponents = 0;
  std::vector<int32_t> ampPicks;
  int64_t ampK = 0;
  std::vector<Pair> slotPairs[3];
  int64_t slotP[3] = {0, 0, 0};
  int64_t failedVoxels = 0;  // voxels whose fits could not be made, by the last preparation
  std::unique_ptr<CVolumSourcImagqv> m_ownSamSettings;  // the template getSamSettings made

 protected:
  // The amplitude pick: the K strongest sensors of every voxel in use (K the amplitude total).
  // Pick then operate: the operator of code on the slot's K strongest sensors, all K x K pairs.
  // Operate then pick: the operator on all S x S pairs, the B x B strongest kept (B = C x the
  // slot's vector count + its normal count). "Number of sensor-beam is out of range?!" for a
  // count giving fewer than 2 pairs or above the sensors; the amplitude pick fails silently
  // below 3 sensors (the fewest inverse data take), the CxC picks for a code without operator.
  int _41BsetSnsBeam4Invs_LfdAmpPikOpt();
  int _42aBsetSnsBeam4Invs_LfdCxcPikOpt(int code, int slot);
  int _42bBsetSnsBeam4Invs_LfdCxcOptPik(int code, int slot);
  int _11setGrdVxlPos();
  int _11setVirtSnsPos();
  int _12setSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  // The SVD of every voxel's lead field; 0 naming the first voxel that fails.
  int _16fwdVoxSnsLfd2Svd();

 private:
  const CFISrcSnsLf* pickRecords(int64_t v) const;
  friend class CSpctmMagCxCRowSteps;
  bool beamsInRange(int64_t beams);
  bool startSlot(int code, int slot, int64_t side);
  int noImageValues(int64_t, int64_t, int64_t&, double*) { return 0; }
  int (CMEGSpctmMagCxCSrcPrcsqv::*m_imageHook)(int64_t, int64_t, int64_t&, double*) =
      &CMEGSpctmMagCxCSrcPrcsqv::noImageValues;
  int finishForward();
  // Whether the analyser of the time-frequency mode has its kernels.
  bool transformReady() const;
  // The samples from the first of a transformed stretch to the sample of its first row: the
  // wavelet transform's border less one, the Gabor transform's border; 0 without a transform.
  int64_t rowOffset() const;
  // The spectra of the S sensors of rec over window w, the stretch widened by pad, with the
  // analyser a of the time-frequency mode (Run: its kind's calls).
  template <class Run>
  int transformSensors(typename Run::Analyser& a, CMDTrialqv* trial, int window, const CFISrcSnsLf& rec, int64_t S,
                       int64_t pad);
  std::shared_ptr<CMDataTimeInverseqv> makeInverse(int part);
  void takeInverseCounts();
  bool m_ownsFwd = false;
  size_t index(int64_t s, int64_t t, int64_t f) const {
    return static_cast<size_t>((s * m_T + t) * m_F + f);
  }
  std::vector<char> m_unfit;  // per voxel: its fits could not be made

  int64_t m_T = 0, m_F = 0;  // computed rows and frequencies
  int64_t m_rowOffset = 0;   // samples from the window's begin to row 0
  std::vector<double> m_re, m_im;  // sensors x T x F
  int m_spectraWindow = -1;         // the window m_re and m_im belong to
  CMDTrialqv* m_spectraTrial = nullptr;  // and their trial (null for explicit samples)
  // The rows the transform gives for a window of `points` samples in real time: those whose
  // kernel lies inside the window; 0 for another time-frequency mode.
  int64_t transformRows(int64_t points) const;
  int writeSpectralHeader(CMDTrialqv* trial, int cls, int value, int channels, bool flag, int64_t freqPts,
                          double freqLow, double freqHigh, double freqStep, int logStep, double freqRatio,
                          double sampleRate, int thirdFlag);
};
