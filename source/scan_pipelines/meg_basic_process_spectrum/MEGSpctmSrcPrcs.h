// The spectral source pipeline: the settings of a spectral scan, its default grid, slice and
// selection checks, the image-type switch, the per-voxel inverse operators and, per voxel and
// time point, the moments of the picked sensors' spectra, the sensor spectra they produce and
// the voxel's fit values.
//
// Magnitude scans (data type 2) estimate the moment from the real and imaginary parts and
// compare the measured magnitudes with the magnitudes of the computed complex field: a
// magnitude is not linear in the source, so it cannot be fitted with the signed lead field.
// A voxel whose operator cannot be made is marked unused and counted; the scan goes on.
#pragma once

#include "afx/String.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmBcmSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmCube.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmPatternFit.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmSpatioFilter.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmVoxelProduceStore.h"
#include "dsp/algebra/FaceSVD.h"
#include "dsp/algebra/SortItm.h"
#include "outside/matrix_work/SFFMatri.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/solver_core/meg/MInverseqv.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CArrayMEDataSetqv;
class CDialog;
class CDlgFwdSet4Spctm;
class CDlgInvSet4Spctm;
class CMarkerData;
class CMDataFwdSpctmqv;
class CMDataSpctrmInverseqv;
class CMDTrialqv;
class CMEGDataqv;
class CMDataForwardqv;
class CMDataTimeInverseqv;
class CVolumSourcImagqv;

class CMEGSpctmSrcPrcsqv {
 public:
  enum { kReal = 0, kImag = 1, kMagnitude = 2, kRealImag = 4 };
  static constexpr int64_t kMaxSlices = 12000;

  CMEGSpctmSrcPrcsqv() = default;
  CMEGSpctmSrcPrcsqv(const CMEGSpctmSrcPrcsqv&) = delete;
  CMEGSpctmSrcPrcsqv& operator=(const CMEGSpctmSrcPrcsqv&) = delete;
  ~CMEGSpctmSrcPrcsqv();

  static constexpr unsigned kInfoMessage = 32777;

  CVolumSourcImagqv* getSamSettings(bool create);
  // The pipeline owns the image from now on (a former one is deleted).
  int setSamSettings(CVolumSourcImagqv* image);
  int checkSamSettings();

  // The spectral forward and inverse data belong to the pipeline: made on request, or handed
  // over by the setters (a former one is deleted), and destroyed with the pipeline. fwdData
  // and invData point at the data in use (the owned ones once made or set).
  CMDataFwdSpctmqv* getFwd(bool create);
  int setFwd(CMDataFwdSpctmqv* data);
  CMDataSpctrmInverseqv* getInvSpctm(bool create);
  int setInvSpctm(CMDataSpctrmInverseqv* data);
  int setMDTrialqv(CMDTrialqv* trial);
  int setMEGDataqv(CMEGDataqv* data);
  int setInfDialog(CDialog* dialog);
  // The dataset list's current dataset, then that dataset's current trial; 0 without a
  // dataset or trial.
  int updateMEGdata();
  // "<prefix><total>-><current>" or the text into the information text, sent to the visible
  // information dialog; 0 (dropped) while either is missing or the dialog is hidden.
  int updateProgressInf(int64_t total, int64_t current);
  int setDlgInfo(const CString& text);
  // Takes another pipeline's references and scan settings; its forward data, inverse data
  // and settings image are used, not owned (the settings image is copied). 0 for null.
  int setParams(const CMEGSpctmSrcPrcsqv* other);
  // The modeless forward and inverse settings dialogs (made on first use, owned): each call
  // points them at the forward model, operator and data in use, shows and reloads them.
  int showDlgFwd4SnsSpctm();
  int showDlgInvs4SnsSpctm();
  CDlgFwdSet4Spctm* getDlgFwd() const { return m_dlgFwd; }
  CDlgInvSet4Spctm* getDlgInv() const { return m_dlgInv; }
  // Set while a voxel scan of this pipeline runs: the dialogs store nothing then.
  std::atomic<int32_t> scanning{0};

  // Calls the source-modelling callback with 0 and the pipeline; without one says "Dialog for
  // source modeling has not been initialized?!" and answers 0.
  int cbfshowDlgSrcModeling();
  // Sets dataset and trial and finds the first trial of the selection mode (0 the current
  // trial, 1 all trials, 2 the marks of the marker class), skipping the sum trial and, with
  // recorded trials only, virtual trials. The dataset's current trial is not moved.
  int findFirstTrl4SrcScan(CArrayMEDataSetqv* list, CMEGDataqv* data, CMDTrialqv* trial);
  // Whether the trial at index is scanned in trial modes 1 and 2 (not the sum trial, not
  // virtual with recorded trials only).
  bool trialEligible(int index) const;
  // The trial at index: the loaded one as it is, else opened from its file (which makes it
  // the dataset's current trial: only one trial of a stored dataset is held in memory).
  CMDTrialqv* trialAt(int index) const;

  // The forward computation: grid of the settings image, forward sensors from the trial's
  // active spectra (channel mode 1), lead fields by the forward model, post-processing and,
  // with normVoxLfRms, their common RMS normalisation.
  int _11setVxlPos();
  int _12setSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  int grdSrcDewar2VoxSnsLfx();

  // The per-frequency RMS of the trial's spectra of the kind over all channels and times,
  // kept as the scale of the spectra the scan picks: the trial itself is not changed, so a
  // trial scanned again is scaled once. One scale per frequency for every part (from the
  // complex values when the real and imaginary parts are present), so phases and magnitudes
  // stay consistent. 0 for a null trial or no spectra of the kind.
  int normTrlSpctmData_rootMeanSquare(CMDTrialqv* trial, int kind);
  // The trial check, then with normTrlSpctm the scales above; without it no scaling.
  int _06bCheckSetTrlSpctmData4MomBcm(CMDTrialqv* trial, int kind, bool checkSensors);
  // The default box x -80..80, y 20..120, z -100..100 mm, step 6, floor(extent/step)+1
  // points per axis (27 x 17 x 34); 0 when the settings image cannot be made.
  int resetSamSettings();
  // More than 12000 slices asks to limit them (Yes: 12000 and accumulate); below 1 becomes 1.
  int checkSrcSlices();
  // -1 takes the source time slices: 1 when they equal the active time points (not
  // accumulating) or are fewer (accumulating), else 0.
  int checkSrcImgStoreParam(int64_t slices) const;
  // Active time and frequency points from the active selection; 0 with a message for an end
  // before its begin.
  int checkMEGDataSpctmSelect4srcScan();
  // The working selection of a kind (0 A, 1 C, 2 R) against a spectrogram of the given time
  // and frequency points; 0 for a kind not computed, "The selection of spectral size is
  // wrong!!" for a selection outside the spectrogram.
  int getSpctmSelect4Work(int kind, int64_t timePoints, int64_t freqPoints);
  // The same for the trial's spectrogram of the kind: 0 without the trial, inverse data with
  // sensors, that spectrogram (with time and frequency points) or the trial's channels.
  int getSpctmSelect4Work(CMDTrialqv* trial, int kind);
  // The moment methods of the three scan kinds become the "keep" methods with keep source
  // moment set, else the "use" methods; then the image methods become the goodness-of-fit (0)
  // or spatial-filter (1) methods (-1 the stored type); another type is stored, refused with
  // "Set spectral source image type error!" and answers 0, the image methods left as they were.
  int setSpctmSrcScanImgType(int type);

  // Builds every voxel's picked sensor list from the forward lead fields by the inverse data's
  // pick mode: 0 all sensors; 1 the total count strongest by lead-field strength; 2 and 5 the
  // normal count strongest, then for each component the vector count largest in that
  // component (a sensor may appear in several groups; 5 is stored as 2); 3 the total count
  // largest in the component of the lead-field ID; 4 the total count by SVD weight. A count
  // above the forward sensor count takes every sensor once: lists hold no empty places. 0 without forward or inverse
  // data, for an unknown mode, a list of 2 sensors or less, or a component outside the field.
  int fwdVoxSnsLf2InvsVoxSnsLf();
  // The SVD of every voxel's forward lead field (positions, channel set and lead fields
  // required); 0 at the first voxel that cannot be decomposed, naming it.
  int _16fwdVoxSnsLfd2Svd();

 protected:
  // The builders of the pick modes: 0 every sensor, 1 the strongest, 2 (and 5) the strongest
  // then the largest per component, 3 the largest in `component` (null arguments take the
  // pipeline's own data), 4 the largest SVD weights.
  int _22setInvVxlSnsLf4AllFwd() { return buildInverseLists(0, 0); }
  int _22setInvVxlSnsLf4BeamLfnFwd() { return buildInverseLists(1, 0); }
  int _22setInvVxlSnsLf4BeamLfnxFwd() { return buildInverseLists(2, 0); }
  int _22setInvVxlSnsLf4BeamLf1Fwd(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t component);
  int _22setInvVxlSnsLf4BeamWtFwd() { return buildInverseLists(4, 0); }

 public:

  // Makes every used voxel's operator from its lead fields; a voxel whose operator fails is
  // marked unused and counted in failedVoxels. 0 without voxels, sensors or components.
  int _06aInitSrcSnsLfGrd4MomBcm();
  // The voxel's measured blocks of the kind (its picked sensors' spectra over the working
  // selection, with the magnitudes under source phase match; a magnitude scan picks the complex
  // parts it estimates its moments from), then its moment and computed blocks.
  int _06cPickSrcSnsTrlSpctmData4MomBcm(CMDTrialqv* trial, int kind, int64_t voxel);
  // Sizes the moment and computed blocks of the data type for the measured blocks of the
  // working selection (T x F x picked sensors of the voxel); 0 for an unknown data type,
  // a voxel without a usable record or measured blocks of another sensor count.
  int _06cPrepareVoxelMatrices(int64_t voxel);

  // Scan kind 0, the lead-field picks. The preparation hands the phase factor to the pattern
  // fit. The moment entry calls the chosen moment method: moments and computed spectra of the
  // voxel at a time point over all frequencies, the "keep" method also keeping the largest and
  // the mean moment power. The image entry calls the chosen image method (count in: length of
  // values, out: values written; the spatial filter writes 9 and leaves count) and, with keep
  // source moment and more than 20 values per voxel, puts the kept powers into slots 6 and 15.
  int _07aCheckInitLfdPickSns();
  int _07bGetMom_LfPickSnsBcm(int64_t voxel, int64_t time) { return (this->*m_lfdMoment)(voxel, time) ? 1 : 0; }
  int _07elfdPickSnsSpctmSI(int64_t voxel, int64_t time, int64_t& count, double* values);
  int _getUseMom_LfPickSnsBcm(int64_t voxel, int64_t time) { return lfdMoments(voxel, time, false); }
  int _getKeepMom_LfPickSnsBcm(int64_t voxel, int64_t time) { return lfdMoments(voxel, time, true); }
  int _lfdPickSnsSpctmGof(int64_t voxel, int64_t time, int64_t& count, double* values);
  int _lfdPickSnsSpctmSpatialFilter(int64_t voxel, int64_t time, int64_t& count, double* values);

  // The beam-pick helpers of scan kinds 1 and 2: the inverse sensor count, phase match and
  // factor, and buffers for the active (or wider control) time and frequency points, every
  // forward sensor and the key sensors of the inverse data as the beam. 0 without forward
  // sensors, inverse sensors or key sensors, or for a beam wider than the forward sensors.
  int _08aCheckInitBcmPickSns();
  int _09aCheckInitBcmPickCxC();
  // Kind 1/2 moments at a time point: the moments of the voxel's picked sensors, the field at
  // every forward sensor, the beam and its measured spectra (with phase match their
  // magnitudes too; for kind 2 then the pair differences). 0 on failure.
  // The entries call the moment method chosen for the kind ("use", or "keep" the moment powers).
  int _08bGetMom_AllSnsBcm(CMDTrialqv* trial, int kind, int64_t voxel, int64_t time) {
    return (this->*m_bcmMoment)(trial, kind, voxel, time) ? 1 : 0;
  }
  int _09bGetMom_AllSnsCxc(CMDTrialqv* trial, int kind, int64_t voxel, int64_t time) {
    return (this->*m_cxcMoment)(trial, kind, voxel, time) ? 1 : 0;
  }
  int _getUseMom_AllSnsBcm(CMDTrialqv* trial, int kind, int64_t voxel, int64_t time) {
    return beamMoments(trial, kind, voxel, time, false, false);
  }
  int _getKeepMom_AllSnsBcm(CMDTrialqv* trial, int kind, int64_t voxel, int64_t time) {
    return beamMoments(trial, kind, voxel, time, true, false);
  }
  int _getUseMom_AllSnsCxc(CMDTrialqv* trial, int kind, int64_t voxel, int64_t time) {
    return beamMoments(trial, kind, voxel, time, false, true);
  }
  int _getKeepMom_AllSnsCxc(CMDTrialqv* trial, int kind, int64_t voxel, int64_t time) {
    return beamMoments(trial, kind, voxel, time, true, true);
  }
  // Their image values: the image method chosen (the helper's fit, 18 values, or its spatial
  // filter, 9), with the kept moment powers in slots 6 and 15 as for kind 0. The image methods
  // answer what the helper answers: a beam whose fit failed stores nothing.
  int _08eBcmPickSnsSpctmSI(int64_t voxel, int64_t time, int64_t& count, double* values);
  int _09eBcmPickCxCSpctmSI(int64_t voxel, int64_t time, int64_t& count, double* values);
  int _bcmPickSnsSpctmGof(int64_t, int64_t time, int64_t& count, double* values) {
    return sensorBeam.bcmPickSnsGof(time, count, values);
  }
  int _bcmPickSnsSpctmSpatialFilter(int64_t, int64_t time, int64_t& count, double* values) {
    return sensorBeam.bcmPickSnsBsf(time, count, values);
  }
  int _bcmPickCxCSpctmGof(int64_t, int64_t time, int64_t& count, double* values) {
    return cxcBeam.bcmPickSnsGof(time, count, values);
  }
  int _bcmPickCxCSpctmSpatialFilter(int64_t, int64_t time, int64_t& count, double* values) {
    return cxcBeam.bcmPickSnsBsf(time, count, values);
  }

  // The trial holds a channel spectrum of the kind with the parts the data type needs (0 real,
  // 1 imaginary, 2 magnitude, 4 real and imaginary) and the spectrogram of the kind, and the
  // forward data a voxel 0; with checkSensors every forward sensor of voxel 0 names a channel
  // of the trial and the forward channel set holds as many channels as the trial (else "The
  // sensors in Forward-Inverse and the channel spectral data does not match!?"). Nothing of
  // the trial is changed (its current channel stays).
  int checkTrlSpctmData4SrcScn(CMDTrialqv* trial, int kind, bool checkSensors);

  // The working selection of the kind from the trial's spectrogram, then the spectra of the
  // voxel's picked sensors over it: M[t][f][s] from the channel the s-th pick names (data type
  // 0 real, 1 imaginary, 2 magnitude, 4 real and imaginary; the SP form always adds the
  // magnitude). A voxel of -1 is the inverse data's current voxel. 0 for a missing trial,
  // spectrogram, pick list or channel spectrum, a channel index outside the trial, or an
  // unknown data type.
  int getSrcSnsSpctmBeam2MtFrqSnsTimS(int64_t voxel, CMDTrialqv* trial, int kind, CSpctmCube* re, CSpctmCube* im,
                                      CSpctmCube* mag);
  int getSrcSnsSpctmBeam2MtFrqSnsTimSP(int64_t voxel, CMDTrialqv* trial, int kind, CSpctmCube* re, CSpctmCube* im,
                                       CSpctmCube* mag);
  // A new zeroed image on the forward grid (values per voxel and source time slices for -1),
  // owned by the caller; null when the slices fail the store check, without a grid, or when
  // its memory is not available (with "Not enough memory for ..." as the message).
  CVolumSourcImagqv* _91getSam4Default(int64_t values, int64_t slices);
  // The rows dealt to each slice in turn when rows exceed slices (the remainder's slices get
  // one more); empty, with remainder unchanged, otherwise.
  static std::vector<double> acumDivisors(int64_t rows, int64_t slices, int64_t& remainder);
  // Every voxel at every time point of the working selection of `kind` into image slice
  // t - time begin (accumulating: slice t mod slices, through the voxel store's bests of the
  // first 9 values and sums of the others, the sums then divided by the rows stored in their
  // slice; a row without values is not stored),
  // on `threads` threads (each with its own work blocks and operator copy, so
  // the values do not depend on the thread count). Unused voxels stay 0; voxels whose values
  // cannot be made are counted in failedVoxels. 0 when the selection, the image layout or the
  // trial does not fit, or when stopped (the image is then incomplete and must not be kept).
  int scanTrialSpectra(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image, int threads,
                       const std::atomic<int32_t>* stop = nullptr);

  // Scans one trial: its active spectrogram, the control one with compute control and the
  // active-control one with compute active-control, each into a new image of its own time
  // points, attached to the trial as "Spectral source scan Act", "... Ctl", "... Act-Ctl" and
  // added into the matching summed image (any may be null). A stopped or failed scan
  // attaches and adds nothing from the trial and says "Spectral source scan stopped." or
  // "... failed."; 0 then.
  int scanTrialKinds(CMDTrialqv* trial, CVolumSourcImagqv* const sums[3], int threads,
                     const std::atomic<int32_t>* stop = nullptr);

  // Names the image "<session>_trail_<trial>" (then the label when not empty; "FV" without a
  // dataset), focuses its slices, resets its peaks and hands it to the trial. On success the
  // trial owns the image; on 0 the caller still does.
  int addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& label);
  // Adds a trial's image into a summed image of the same layout; 0 for another layout.
  static int addImage2Sum(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum);
  // Finishes the summed images A, C, R (any may be null): the note "<label> <count> trl
  // summational image", division by the count, attachment to the sum trial (an image the
  // trial does not take is deleted), then the sum trial goes back to the dataset. 0 without
  // a sum trial or when an image was not taken.
  int _99addSamSum2TrlSum(CVolumSourcImagqv* active, CVolumSourcImagqv* control, CVolumSourcImagqv* activeControl,
                          CMDTrialqv* sumTrial, int count);

  // Messages go to lastMessage; with autoConfirm clear they are also shown, and questions
  // asked, in message boxes (with it set every question is answered Yes).
  void showMessage(const CString& text);
  int askYesNo(const CString& text);

  CArrayMEDataSetqv* dataSets = nullptr;  // not owned
  CMEGDataqv* megData = nullptr;        // not owned
  CMDTrialqv* mdTrial = nullptr;        // not owned
  CMDTrialqv* sumTrial = nullptr;       // not owned: receives the summed images
  CMarkerData* markerData = nullptr;    // not owned: the class of trial mode 2
  CMDataForwardqv* fwdData = nullptr;      // in use: voxel x forward sensor lead fields
  CMDataTimeInverseqv* invData = nullptr;  // in use: the picked sensors and lead fields
  // The matrix-inverse and SVD settings of the scan, reported in its computation note.
  CSFFMatriqv matrixWork;
  CFaceSVDqv svdFace;
  CMForwardqv forwardModel;
  CMInverseqv inverse;
  CDialog* infDialog = nullptr;  // not owned
  CString* infText = nullptr;    // not owned
  void* hostRefs[2] = {nullptr, nullptr};
  int (*srcModeling)(int, CMEGSpctmSrcPrcsqv*) = nullptr;
  int64_t trgMarkCount = 0;
  int64_t currentMark = 0;
  int64_t scannedTrials = 0;
  // Per-frequency divisors of the picked spectra of each kind (empty: none).
  std::vector<double> spectrumScale[3];
  CSpctmPatternFitqv patternFit;
  CSpctmSpatioFilterqv spatialFilter;
  CSpctmVoxelProduceStoreqv voxelStore;
  CSpctmBcmSrcPrcsqv sensorBeam;
  CSpctmBcmCxCSrcPrcsqv cxcBeam;
  CVolumSourcImagqv* samSettings = nullptr;  // owned

  int32_t normVoxLfRms = 1;
  int32_t normTrlSpctm = 1;
  int32_t trialSelectMode = 0;
  int32_t goodSensorsOnly = 1;
  int32_t referenceSensors = 0;
  int32_t goodTrialsOnly = 1;
  int32_t recordedTrialsOnly = 1;
  int32_t multiTrialSum = 1;
  int32_t sumTrialIndex = 0;
  int32_t spectralClass = 0;
  int32_t dataType = kRealImag;
  int32_t computeControl = 0;
  int32_t computeActCtl = 0;
  int64_t activeSelect[6] = {0, 0, 0, 0, 0, 0};   // time begin, end, points, frequency begin, end, points
  int64_t controlSelect[6] = {0, 0, 0, 0, 0, 0};
  int64_t workSelect[4] = {0, 0, 0, 0};           // time begin, end, frequency begin, end
  int32_t scanKind = 0;
  int32_t imageType = 0;
  int64_t valuesPerVoxel = 21;
  int64_t srcTimeSlices = 1;
  int32_t accumulate = 0;
  int32_t keepSourceMoment = 0;
  int32_t sourcePhaseMatch = 0;
  double phaseFactor = 1.0;
  double maxMomentPower = 0.0;
  double meanMomentPower = 0.0;
  int64_t failedVoxels = 0;
  int32_t autoConfirm = 0;
  CString lastMessage;
  CString progressPrefix = CString("Unknown");
  CString methodNote = CString("PkSn:1 Gof:1");

  // 0 real, 1 imaginary, 2 magnitude measured; 3, 4, 5 moments; 6, 7, 8 computed.
  CSpctmCube work[9];

 private:
  using MomentLfd = int (CMEGSpctmSrcPrcsqv::*)(int64_t, int64_t);
  using MomentBeam = int (CMEGSpctmSrcPrcsqv::*)(CMDTrialqv*, int, int64_t, int64_t);
  using ImageMethod = int (CMEGSpctmSrcPrcsqv::*)(int64_t, int64_t, int64_t&, double*);
  // The methods of the three scan kinds: the "keep" moments and goodness of fit until
  // setSpctmSrcScanImgType chooses.
  MomentLfd m_lfdMoment = &CMEGSpctmSrcPrcsqv::_getKeepMom_LfPickSnsBcm;
  ImageMethod m_lfdImage = &CMEGSpctmSrcPrcsqv::_lfdPickSnsSpctmGof;
  MomentBeam m_bcmMoment = &CMEGSpctmSrcPrcsqv::_getKeepMom_AllSnsBcm;
  ImageMethod m_bcmImage = &CMEGSpctmSrcPrcsqv::_bcmPickSnsSpctmGof;
  MomentBeam m_cxcMoment = &CMEGSpctmSrcPrcsqv::_getKeepMom_AllSnsCxc;
  ImageMethod m_cxcImage = &CMEGSpctmSrcPrcsqv::_bcmPickCxCSpctmGof;
  bool voxelPicked(int64_t voxel) const;
  int lfdMoments(int64_t voxel, int64_t time, bool keep);
  int beamMoments(CMDTrialqv* trial, int kind, int64_t voxel, int64_t time, bool keep, bool cxc);
  void keepMomentSlots(double* values) const;
  template <class Beam>
  int initBeam(Beam& beam);
  int pickSpectra(int64_t voxel, CMDTrialqv* trial, int kind, CSpctmCube* re, CSpctmCube* im, CSpctmCube* mag,
                  bool withMagnitude);
  void copyScanSettings(const CMEGSpctmSrcPrcsqv& other);
  int prepareLists(int64_t k, int mode);
  int buildInverseLists(int mode, int64_t component);
  template <class Key>
  void pick(const CFISrcSnsLf& forward, CFISrcSnsLf& out, int64_t from, int64_t count, Key key);
  CSortItmqv m_sort;
  CMDataFwdSpctmqv* m_ownFwd = nullptr;
  CMDataSpctrmInverseqv* m_ownInv = nullptr;
  CDlgFwdSet4Spctm* m_dlgFwd = nullptr;
  CDlgInvSet4Spctm* m_dlgInv = nullptr;
};
