// The source-wave spectral pipeline (a wavelet beamformer): the trial's sensor waves over the
// active window, transformed with a bank of complex kernels (one row per frequency), give for
// every voxel the complex spectrum of its source wave, the spectra that source produces at the
// picked sensors and the power values of the voxel at every window sample.
//
// The kernels are linear, so the pipeline transforms every forward sensor's window once per
// trial and forms each voxel's spectra from those: source spectrum = sum over the picked sensors
// of lead field x sensor spectrum, computed field = sum over the sensors of projection x sensor
// spectrum. These are the same numbers as convolving the sensor waves with per-voxel kernels
// (lead field x kernel), without their voxels x sensors x components x frequencies x taps
// storage and without re-convolving the window for every row. Row j of every spectrum belongs to
// window sample j (the kernel sees zeros outside the window), so no row is left unwritten.
//
// The trial is never changed: its window is copied, and the normalisation divides the copy.
#pragma once

#include "afx/String.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/solver_core/source_wave/MDataSrcWave.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CFISrcSnsBcm;
class CFISrcSnsBcmSrcWave;
class CFISrcSnsLf;
class CFISrcSnsLfdSrcWave;
class CGrid3D;
class CMarkerData;
class CMDTrialqv;

// The spectra of one voxel: the scratch of one thread.
struct CSrcWaveVoxelWork {
  int64_t voxel = -1;
  int64_t rows = 0, freqs = 0, components = 0, sensors = 0;
  int64_t rowBase = 0, held = 0;         // the rows the spectra and fields hold
  std::vector<double> srcRe, srcIm;      // [component][row - rowBase][frequency]
  std::vector<double> projRe, projIm;    // [frequency][sensor] of projRow
  int64_t projRow = -1;
  std::vector<double> fieldRe, fieldIm;  // [row - rowBase][frequency]; a row is written when asked for
  std::vector<double> projAllRe, projAllIm;  // [row - rowBase][frequency][sensor]: all held rows at once
  std::vector<double> timeNorm;          // [row]
  std::vector<int64_t> slots;            // per picked sensor its row in the trial spectra
  std::vector<double> lf;                // [picked sensor][component]
  bool holds(int64_t row) const { return row >= rowBase && row < rowBase + held && row < rows; }
  size_t at(int64_t c, int64_t row, int64_t r) const {
    return static_cast<size_t>((c * held + row - rowBase) * freqs + r);
  }
  // Bytes of the scratch for the given sizes.
  static double bytes(int64_t rows, int64_t freqs, int64_t components, int64_t sensors);
};

class CMEGDataProcFaceqv;
class CMEGFilterqv;
class CWnd;

class CSrcSnsSpctmPrcsqv : public CMEGSpctmSrcPrcsqv {
 public:
  // Values written by the power functions; the store must hold at least as many.
  static constexpr int64_t kPowerValues = 9;

  CSrcSnsSpctmPrcsqv();
  ~CSrcSnsSpctmPrcsqv();

  // The kernel bank: rows (frequencies) x taps, tap 0 the centre, the real part used as an even
  // kernel and the imaginary part as an odd one. 0 for a size below 1; a bank of the same size
  // is reused, another size replaces it.
  int checkInitFIRBuff(int64_t rows, int64_t taps);
  int cleanFirKernel();
  // The same on any pipeline's bank (real and imaginary rows x taps, its sizes and margin).
  static int checkInitKernelBank(CMMatrix2Dqv& real, CMMatrix2Dqv& imag, int64_t& rows, int64_t& taps,
                                 int64_t& margin, int64_t newRows, int64_t newTaps);
  static int cleanKernelBank(CMMatrix2Dqv& real, CMMatrix2Dqv& imag, int64_t& rows, int64_t& taps, int64_t& margin);
  int setFirKernel(int64_t rows, int64_t taps, double* const* real, double* const* imag, int64_t margin);
  int setSrcScnAlg(int first, int second);
  // The settings and references of another source-wave pipeline (the spectral pipeline's set,
  // good channels only, the scan-algorithm selections, the stop flag, the information text and
  // the parent window); its forward and inverse data are used, not owned, and the settings image
  // is copied. The kernel bank and the image functions stay this pipeline's own. 0 for null.
  int setParams(const CSrcSnsSpctmPrcsqv* other);
  using CMEGSpctmSrcPrcsqv::setParams;

  // The owned forward and inverse data (made on request); the inherited pick and image steps
  // use them.
  CMDataFwdSrcWaveqv* getFwd(bool create);
  CMDataInvSrcWaveqv* getInvSpctm(bool create);
  // Install forward or inverse data, which the pipeline owns from then on (the former ones are
  // deleted); 1.
  int setFwd(CMDataFwdSrcWaveqv* data);
  int setInvSpctm(CMDataInvSrcWaveqv* data);

  // Forward lead fields of the settings grid from the forward model, over the channels of the
  // pipeline's trial (without one the dataset's current trial, which becomes the pipeline's).
  int _11setVxlPos();
  int _12setSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  int grdSrcDewar2VoxSnsLfx();
  // The lead fields of the voxels of a cube (x0.., y0.., z0.. up to size per axis, clipped to the
  // grid; x outermost, z innermost) into columns of out, one per component; out must be sized
  // sensors x columns (0 when a voxel does not fit it).
  int _18getCubVxlLfd(const CGrid3D* grid, int64_t x0, int64_t y0, int64_t z0, int64_t size, const CFISrcSnsLf* voxels,
                      CMMatrix2Dqv* out) const;
  // The sensor-time matrix made rows x cols (emptied first when its size differs); 0 below 1.
  int checkIniMSnSnTm(int64_t rows, int64_t cols);
  int cleanMSnSnTm();

  // The window length becomes end - start + 1; with a trial its samples must hold the window
  // ("Trial data sample <= 0!", " data selection is incorrect!"); then the slices must equal
  // the length (real time) or be fewer (accumulating).
  int checkTrlData4SrcSpctmScn(CMDTrialqv* trial);
  int checkCorrectSelect(CMDTrialqv* trial, int64_t& start, int64_t& end, int64_t& length);
  // The trial's shift of the window: its mark's trigger shift minus the class mean (0 without
  // fix trigger shift, class or mark).
  int64_t getTrialTriggerShift(const CMDTrialqv* trial) const;
  // The same for any pipeline's marker class and switch.
  static int64_t triggerShiftOf(const CMarkerData* marker, int32_t fixShift, const CMDTrialqv* trial);
  // The common RMS of the forward sensors over the (shifted, clamped) window into trialNorm;
  // the trial's samples stay. Without normalisation trialNorm is 1 and the answer 0.
  int normTrlChnlFwd(CMDTrialqv* trial);
  // The picked sensors' window samples of a voxel (-1: the inverse data's current one), divided
  // by trialNorm, into the sensor-time matrix.
  int getSrcPikSnsData2SnsTimMtx(int64_t voxel, CMDTrialqv* trial);
  // Divides the sensor-time matrix by its RMS ("Trial Sns-Sns-time Matrix: is smaller than
  // zero!?" for a norm not above 0).
  int normTrlMsst_rootMeanSquare();

  // Validates the bank against the inverse data and hands it the kernel with every voxel's
  // spectral lead-field records (products formed when read).
  int _07aCheckSetWavKnl2InvData4MomBcm();
  // The same for a given bank (rows x taps, real and imaginary): the inverse data's kernel
  // store for its voxels, picked sensors and components, each voxel's records made from its
  // picked lead fields, progress per voxel. 0 for sizes below 1, a missing part or inverse
  // data without picked sensors.
  int setFirKnl2InvSrcSnsLf(int64_t rows, int64_t taps, double* const* real, double* const* imag);
  // Once per trial: every forward sensor's window (shifted, normalised, a copy) and its spectra
  // [sensor][row][frequency]. Sensors are independent, so `threads` do not change the values.
  // 0 for a missing trial, bank or forward data, a window outside the trial or a channel
  // without a wave.
  int prepareTrialSpectra(CMDTrialqv* trial, int threads = 1);
  double trialSpectraBytes() const;

  // The voxel's source spectra, one row's sensor projections, one row's computed field (the
  // sensor spectra weighted by the projections, which is the sum of the squared source spectra)
  // and the power values, on the pipeline's own scratch (the forms with a work record are the same on
  // a thread's scratch). The trial spectra must be prepared.
  int _07cGetSrcSpctm4LfSpctmFilteMsst(int64_t voxel);
  int _08aGetMom_LfPickSnsBcm(int64_t voxel, int64_t row);
  int _08bGetBcm_srcWavMom(int64_t voxel, int64_t row);
  int _08eLdfPickSnsSpctmSI(int64_t voxel, int64_t row, int& values, double* out);
  // The field-beam pick: 1 when the forward data have sensors and the inverse data picked ones;
  // the sensor projections of every row the voxel's source spectra hold (the trial is not read;
  // 0 unless the spectra of that voxel are held); the field-beam image function (by default it
  // writes nothing and answers 1).
  int _09aCheckInitBcmPickSns();
  int _09bGetMom_AllSnsBcm(CMDTrialqv* trial, int64_t voxel);
  int allProjections(int64_t voxel, CSrcWaveVoxelWork& w) const;
  int _09bcmPickSnsSpctmSI(int64_t voxel, int64_t row, int& values, double* out);
  int bcmPickSnsSpctmGof(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w, int& values, double* out) const;
  // The same default field-beam image function under its spatial-filter name.
  int bcmPickSnsSpctmSpatialFilter(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w, int& values,
                                   double* out) const {
    return bcmPickSnsSpctmGof(voxel, row, w, values, out);
  }
  // Kernels weighted by one value per entry: out holds, for every entry of values, value x bank
  // [row][tap] (real and imaginary) and the entry's sensor indexes. 0 for a missing argument, no
  // entries, sizes below 1 or no memory.
  static int srcSnsBcm2Spctm(const CFISrcSnsBcm* values, CFISrcSnsBcmSrcWave* out, int64_t rows, int64_t taps,
                             double* const* real, double* const* imag);
  // The spectral lead-field kernels of one voxel: for every picked sensor its lead field with
  // the bank (real and imaginary) and its indexes; out must hold at least the picked sensors.
  static int srcSnsLfd2Spctm(const CFISrcSnsLf* picked, CFISrcSnsLfdSrcWave* out, int64_t rows, int64_t taps,
                             double* const* real, double* const* imag);
  // srcSnsBcm2Spctm of the inverse data's computed-field list into its computed-field kernels,
  // with the progress prefix "Set Source Spectral Kernel: ". 0 for sizes below 1 or inverse data
  // without picked sensors.
  int setFirKnl2OneSrcSnsBcm(int64_t rows, int64_t taps, double* const* real, double* const* imag);
  int srcSpectra(int64_t voxel, CSrcWaveVoxelWork& w) const;
  // srcSpectra in two steps for a group of voxels: the voxel's picks, lead fields and time norms,
  // then the source spectra of rows [j0, j1) of every voxel of the group at once.
  int beginVoxel(int64_t voxel, CSrcWaveVoxelWork& w) const;
  int spectraBlock(CSrcWaveVoxelWork* const* works, int64_t count, int64_t j0, int64_t j1) const;
  // The products run on the calling thread: BLAS is kept to one thread of its own.
  static void blasOneThread();
  int projections(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w) const;
  int computedField(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w) const;
  int imageValues(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w, int& values, double* out) const;
  // Values 0-8 of the computed field (or of the source spectra) at a row; the first `values`
  // entries are zeroed first; 0 when fewer than 9 fit.
  int ldfPickSns_SrcBcmPowSI(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w, int& values, double* out) const;
  int ldfPickSns_SrcMomPowSI(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w, int& values, double* out) const;
  // A further power variant on the pipeline's own scratch (no scan calls it): the RMS over the
  // voxel's picked sensors of window sample `column` becomes the time norm of that row; then,
  // with per frequency re2 and im2 the sums over the components of the squared source spectra,
  // values 0-2 are the means over the frequencies of (re2 + im2) / 2, re2 and im2, values 3-5
  // the squares of their largest values divided by the time norm (0 for a norm not above 0),
  // value 6 the frequency of the largest first one. 0 unless the voxel's spectra of that row
  // are held and 7 values fit.
  int _07SIpower_SrcSpctmSpatialFlt(int64_t voxel, int64_t column, int& values, double* out);

  // Names the image with the label (without a label "<session>_trail_<trial>"), focuses it,
  // resets its peaks and hands it to the trial, which then owns it.
  int addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& label);

  // The rest of the result-image layer (the scan engine needs none of it). New zeroed images of
  // `values` values and `slices` slices per voxel of a grid, from the settings image, owned by
  // the caller: the grid's voxel count is written back as its total; null for a grid without
  // voxels, sizes below 1 or no memory ("Is memory enough for time domain source
  // estimation?!", "Initialize functional volume error: is memory enough").
  CVolumSourcImagqv* _91getSam4Grid(const CVolumSourcImagqv* settings, CGrid3D* grid, int64_t moments, int64_t values,
                                    int64_t slices);
  // The same on the inverse data's grid with its moment components, or on the forward data's
  // position grid with its lead-field components; both need the pipeline's settings image.
  CVolumSourcImagqv* _91getSam4DataInv(CMDataInvSrcWaveqv* inverse, int64_t values, int64_t slices);
  CVolumSourcImagqv* _91getSam4DataFwd(CMDataFwdSrcWaveqv* forward, int64_t values, int64_t slices);
  // The image takes data (slices of its own dimensions and values per voxel; its former data
  // freed), is named "<session>_trail_<current trial>", focused, its peaks reset and, when the
  // pipeline has a trial, given to it. 0 without an image.
  int addNewSrcVolume2Data(double* data, int64_t slices, CVolumSourcImagqv* image);
  // sum += image (value kinds both 0; both 1: the last value of a voxel, a code, is kept from
  // the image of the larger code); 0 for other kinds or layouts.
  static int _11Sam2SumSelect(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum);
  static int _11Sam2SumCGCQ(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum);
  static int _11Sam2SumCGCQF(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum);
  // out = active - the control's mean over its slices (kinds both 0: every value, and
  // "Active-Control substract\n" noted; both 1: all but the last value of a voxel).
  static int _10ActCtlSubSelect(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                CVolumSourcImagqv* out);
  static int _10ActCtlSubCGCQ(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                              CVolumSourcImagqv* out);
  static int _10ActCtlSubCGCQF(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                               CVolumSourcImagqv* out);
  // The code-frequency image (codes and frequencies in the last two values), attached to the
  // trial with an empty label.
  int _12CodeFreqStoreImagMFA(CVolumSourcImagqv* image, CMDTrialqv* trial);
  // With an image: noted "<label> <count> trl summational image" and attached to the trial with
  // the label ("All" in mode 1, the marker class's name in mode 2); an image the trial does not
  // take is deleted. The trial then goes back to its dataset either way. 0 without a trial.
  int _99addSamACX2wkVtTrl(CVolumSourcImagqv* image, CMDTrialqv* trial, int count);
  // Noted by the trial selection ("(all trials)", "Trigger<class>", "current trail") and
  // attached with an empty label to the current trial (mode 0) or to the work trial at the sum
  // trial index, which is rented for it and handed back. 1 when attached.
  int _99addSamMultiTrl2CrntOWkTrl(CVolumSourcImagqv* image);
  int updateMEGdata();
  void setDlgInfo(const CString& text);

  using ImageFn = int (CSrcSnsSpctmPrcsqv::*)(int64_t, int64_t, CSrcWaveVoxelWork&, int&, double*) const;
  ImageFn lfPickImage = &CSrcSnsSpctmPrcsqv::ldfPickSns_SrcBcmPowSI;
  ImageFn bcmPickImage = &CSrcSnsSpctmPrcsqv::bcmPickSnsSpctmGof;

  CMForwardqv forwardModel;
  CSrcSnsAmpMatchqv ampMatch;  // the sensor amplitude matcher; its settings travel with setParams
  int32_t fixTriggerShift = 0;
  int32_t filterMode = 0;  // 0 none; 1 each trial filtered with the current filter
  CMEGDataProcFaceqv* dataProcFace = nullptr;  // not owned: holds the current filter
  // The facade's current filter; without one the user is asked "Would you like to setup
  // filter?!" (never while autoConfirm) and Yes runs the facade's filter profile dialog. Null
  // when there is still none.
  CMEGFilterqv* getCurrentFilter();
  // With `setup` and no current filter the facade's standard filter dialog runs first (its 0 is
  // the answer); then 1 when the facade has a current filter, else 0.
  int checkCurrentFiltersetting(bool setup);
  // The facade's standard (non-zero) or basic filter dialog; its answer, 0 without a facade.
  int setupCurrentFilters(int standard);
  CWnd* parentWnd = nullptr;  // not owned: the parent of the filter dialogs
  int32_t kernelKind = 0;  // 0 wavelet, 1 Gabor; recorded for the front end
  int32_t scanAlg[2] = {0, 0};
  int64_t windowStart = 0, windowEnd = 0, windowLength = 0;
  int64_t knlRows = 0, knlTaps = 0, knlMargin = 0;
  CMMatrix2Dqv knlReal, knlImag;
  CMMatrix2Dqv snsTimMtx;  // picked sensors x window samples of snsTimVoxel
  int64_t snsTimVoxel = -1;
  double trialNorm = 1.0;
  const std::atomic<int32_t>* stopFlag = nullptr;  // the front end's; not owned
  CString* infoText = nullptr;                      // not owned
  CSrcWaveVoxelWork work;

  // The prepared trial spectra: per forward sensor its window and spectra; slotOfChannel maps a
  // trial channel to its sensor row (-1 for none).
  int64_t tfrSensors = 0, tfrRows = 0, tfrFreqs = 0;
  std::vector<double> tfrRe, tfrIm, tfrWave;
  std::vector<int64_t> slotOfChannel;

 private:
  std::unique_ptr<CMDataFwdSrcWaveqv> m_fwd;
  std::unique_ptr<CMDataInvSrcWaveqv> m_inv;
};
