// The spectral channel-by-channel source pipeline: the cross-channel spectra of a trial (a time x
// frequency array of complex values per channel pair) localised per voxel, time point and
// frequency, with the voxel's pairs chosen by combined lead-field strength and by component.
//
// Sums and differences of two channels' spectra are linear in the complex source moment; cross
// spectra (covariance and correlation kinds) are quadratic: their real parts are L_a^T Re(Q) L_b
// with Re(Q) symmetric and their imaginary parts L_a^T Im(Q) L_b with Im(Q) antisymmetric, Q the
// source's cross-spectral density. Each part is solved linearly for what it carries. Derived
// values (the data's own magnitudes or phases) are not linear in anything: the complex parts are
// fitted and the measured derived values compared with the magnitudes of the computed complex
// values.
//
// The computed-field pick estimates the moments of a row from the voxel's pairs, computes their
// field at every forward sensor, keeps per frequency the key sensors of largest field and scores
// these against the trial's own channel spectra of those sensors.
#pragma once

#include "afx/String.h"
#include "source/scan_pipelines/meg_basic_process_cxc/CxcPairLf.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmBcmSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmCube.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmPatternFit.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmSpatioFilter.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDialog;
class CFISrcSnsBcm;
class CMarkerData;
class CMDTrialqv;
class CMEGDataqv;
class CMDataForwardqv;
class CMDataSpctrmInverseqv;
class CMForwardqv;
class CSpctmTrlCCDataqv;
class CVolumSourcImagqv;

// One voxel's work over the working window: fits of both parts, the measured and computed
// cubes (time x frequency x pairs) of the real, imaginary and derived values, the moments and
// the scorers; for the computed-field pick the moments of the real and imaginary parts (time x
// frequency x components) and the beam processor. A scan gives each thread its own.
struct CSpctmCxcVoxelWork {
  int64_t voxel = -1;
  CCxcVoxelFit fitRe, fitIm;
  CSpctmCube measured[3], computed[3];
  std::vector<double> moments;  // time x frequency x 3, of the kind's part (real for derived)
  CSpctmPatternFitqv fit;
  CSpctmSpatioFilterqv filter;
  std::vector<double> re, im;
  CSpctmCube momRe, momIm;
  CSpctmBcmSrcPrcsqv beam;
};

// The named lead-field operators are those of the spectral family (codes 0 and 6 have none).
class CMEGSpctmCxCSrcPrcsqv : public CCxcLfdOperators<cxc::kSpectralFamily> {
 public:
  enum { kReal = 0, kImag = 1, kDerived = 2, kRealImag = 4 };
  static constexpr int64_t kMaxSlices = 12000;

  CMEGSpctmCxCSrcPrcsqv();
  CMEGSpctmCxCSrcPrcsqv(const CMEGSpctmCxCSrcPrcsqv&) = delete;
  CMEGSpctmCxCSrcPrcsqv& operator=(const CMEGSpctmCxCSrcPrcsqv&) = delete;
  ~CMEGSpctmCxCSrcPrcsqv();

  // Forgets (without deleting) the dataset, trial and cross spectra, frees the forward and
  // inverse data of its own and the template image, and restores the selection settings.
  void init();
  CVolumSourcImagqv* getSamSettings(bool create);
  int checkSamSettings();
  // The default box x -80..80, y 20..120, z -100..100 mm, step 6, floor(extent/step)+1 points
  // per axis (27 x 17 x 34).
  int resetSamSettings();
  void showMessage(const CString& text);
  int askYesNo(const CString& text);

  // The dataset's current trial; 1 when there is one.
  int updateMEGdata();
  // The current trial's cross spectra of the class setting; 1 when found.
  int updateSpctmCxCdata();
  // Time and frequency points of the windows; an end before its start gives "The selection of
  // spectral time point is wrong!" or "... frequency point is wrong!" and 0.
  int checkMEGDataSpctmSelect4srcScan();
  // More than 12000 slices asks to limit them (Yes: 12000 and accumulate); below 1 becomes 1.
  int checkSrcSlices();
  // -1: the slices; mode 0 needs slices equal to the time points, 1 fewer; else 0.
  int checkSrcImgStoreParam(int64_t slices) const;
  // The scorers of both picks: 0 the goodness of fit, 1 the spatial filter; other types are
  // stored and refused with "Set spectral source image type error!", the scorers left as they
  // were. -1 re-applies the stored type.
  int setSpctmSrcScanImgType(int type);
  int setMDTrialqv(CMDTrialqv* trial);
  int setMEGDataqv(CMEGDataqv* data);
  int setInfDialog(CDialog* dialog);
  // The text into infText, announced to infDialog by message 32777; 0 (nothing written) without
  // a visible dialog or a text.
  int setDlgInfo(const CString& text);
  // Takes another pipeline's references and scan settings: dataset, trial, good trials only,
  // reference sensors, marker class and selection mode, information dialog and text, source
  // scan and image types, forward and inverse data (used, not owned), a copy of its settings
  // image, store mode, multi-trial sum and recorded trials only. 0 for null.
  int setParams(const CMEGSpctmCxCSrcPrcsqv* other);
  // The spectral inverse data whose counts the pair lists take (beam kind, sensor-normal count
  // N and sensor-vector count M); made on request with the pipeline's counts, and the pipeline's
  // own then. setInvSpctm hands over others (the caller's); replacing data held asks "Would you
  // like to delete the old inverse data?": No keeps them and answers 0, Yes deletes the
  // pipeline's own.
  CMDataSpctrmInverseqv* getInvSpctm(bool create);
  int setInvSpctm(CMDataSpctrmInverseqv* data);
  // The first trial of the selection mode (one-trial datasets: mode 0); the current trial of
  // the dataset is not changed.
  int findFirstTrl4SrcScan(CMEGDataqv* data, CMDTrialqv* trial);

  // Forward data made on request are the pipeline's own. Replacing forward data the pipeline
  // holds asks "Would you like to delete the old forward data?": No answers 0 and keeps them;
  // Yes deletes them when they are the pipeline's own (handed-over data stay with their owner).
  CMDataForwardqv* getFwd(bool create);
  int setFwd(CMDataForwardqv* data);
  // The forward lead fields: the settings image's box as the voxel grid (_11), the forward
  // channels of the current trial (basic channel mode) with the good-sensor and reference
  // flags of its class-0 cross spectra (_12), the holders for 2 tangential or 3 components
  // (_13), the spherical model's grid lead fields (_14), post-processing and, with
  // normVoxLfRms, their root mean square normalisation. 0 when a step fails.
  int _11setVxlPos();
  int _12setSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  int grdSrcDewar2VoxSnsLfx();
  // Record i of out becomes the forward sensor record of the voxel at the first-sensor
  // position of the voxel's pair i (out sized to the voxel's pairs). 0 without forward lead
  // fields or pair lists, or for a voxel outside them.
  int matchInvVxlSns4SrcFwd(int64_t voxel, CFISrcSnsLf* out) const;

  // The operator of the code on all S x S sensor pairs (the spectral family: no code 0 or 6;
  // covariance and correlation kinds 8 and 9).
  int cmpLfdCxcSelect(const CFISrcSnsLf* sensors, std::vector<CCxcPairRec>& out) const;
  // Every voxel keeps its N strongest pairs, then for each component the M largest in that
  // component (a pair may appear more than once). Beam kinds 0 to 5 (6 and above: 0). The lists'
  // memory is estimated first. 0 on failure (no lists kept).
  int fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
  // With forward data, pair lists and the voxel's forward lead field: the progress prefix
  // " Bcmp sensor grid add-sub sort has done : " and 1; nothing is computed.
  int fwdGrdSrcSnsLfxMom2InvGrdSrcPickSnsBcm(int64_t voxel, double* moment, int components);

  // The computed-field family of the operators: one computed value per sensor record combined
  // over all S x S ordered pairs (pair (a, b) at a x S + b) by the operator code's kinds, as the
  // lead-field operators combine lead fields: A - B, A + B or A x B. out holds both sensors'
  // identities and positions, the kind and the value, and is marked a CxC result. 0 for a code
  // without operator, no sensors or no memory.
  int cmpBmeCxcSelect(const CFISrcSnsBcm* sensors, CFISrcSnsBcm* out) const;
  static int bmeCxcOperate(int code, const CFISrcSnsBcm* sensors, CFISrcSnsBcm* out);
  static int srcSnsBmeCxC_AddSub0D(const CFISrcSnsBcm* in, CFISrcSnsBcm* out) { return bmeCxcOperate(1, in, out); }
  static int srcSnsBmeCxC_AddSub2D(const CFISrcSnsBcm* in, CFISrcSnsBcm* out) { return bmeCxcOperate(2, in, out); }
  static int srcSnsBmeCxC_SubAll0D(const CFISrcSnsBcm* in, CFISrcSnsBcm* out) { return bmeCxcOperate(3, in, out); }
  static int srcSnsBmeCxC_SubAll2D(const CFISrcSnsBcm* in, CFISrcSnsBcm* out) { return bmeCxcOperate(4, in, out); }
  static int srcSnsBmeCxC_AddAll(const CFISrcSnsBcm* in, CFISrcSnsBcm* out) { return bmeCxcOperate(5, in, out); }
  static int srcSnsBmeCxC_AddTime(const CFISrcSnsBcm* in, CFISrcSnsBcm* out) { return bmeCxcOperate(7, in, out); }
  static int srcSnsBmeCxC_Covx(const CFISrcSnsBcm* in, CFISrcSnsBcm* out) { return bmeCxcOperate(8, in, out); }
  static int srcSnsBmeCxC_Crlx(const CFISrcSnsBcm* in, CFISrcSnsBcm* out) { return bmeCxcOperate(9, in, out); }

  // "%s%I64d->%I64d" with the progress prefix into infText, announced to infDialog by message
  // 32777; 0 (nothing written) without a visible dialog or a text.
  static constexpr unsigned kInfoMessage = 32777;
  int updateProgressInf(int64_t total, int64_t done);
  int64_t pairVoxels() const { return m_offset.empty() ? 0 : static_cast<int64_t>(m_offset.size()) - 1; }
  const CCxcPair* pairsOf(int64_t v, int64_t& n) const;
  bool voxelUsable(int64_t v) const;

  // The working windows against the trial's cross spectra of the class: "The selection of
  // spectral size is wrong!!" and 0 when they do not lie inside. On success they are the
  // pipeline's and the beam processor's working windows.
  int getSpctmSelect4Work(CMDTrialqv* trial, int cls);
  // The voxel's pair values of the working windows (T x F x pairs, divided by the trial's root
  // mean square) into the cubes of the value kind: 0 real parts, 1 imaginary parts, 2 the data's
  // own derived values, 4 real and imaginary parts. The variant with derived values also fills
  // the derived cube for kinds 0, 1 and 4. Voxel -1 is the voxel of the last pick. 1 for kinds 0
  // to 2; 0 for kind 4 (after filling), other kinds, missing parts or a window the data lack.
  int getSrcSnsSpctmGrdBeam2MtFrqSnsTimS(int64_t voxel, CMDTrialqv* trial, int cls, CSpctmCube* re, CSpctmCube* im,
                                         CSpctmCube* derived);
  int getSrcSnsSpctmGrdBeam2MtFrqSnsTimSP(int64_t voxel, CMDTrialqv* trial, int cls, CSpctmCube* re, CSpctmCube* im,
                                          CSpctmCube* derived);
  // The class's cross spectra against the forward sensors (MEG only; with check the channel of
  // every pair row equal to the forward sensors'); kept as the current ones. 0 with "The
  // sensors in Forward-Inverse and the channel-cross spectral data do not match!?".
  int checkMatch4TrlSpctmCxC_SrcLfdCxC(CMDTrialqv* trial, int cls, bool check);
  // The root mean square of the class's values becomes the divisor of every picked value; the
  // trial's spectra are not changed.
  int normTrlSpctmCCData_rootMeanSquare(CMDTrialqv* trial, int cls);
  // Every voxel's fits; a voxel whose fit cannot be made is set unused and counted.
  int _07aInitSrcSnsLfGrd4MomBcm();
  int _07bCheckSetTrlSpctmCCData4MomBcm(CMDTrialqv* trial, int cls, bool check);
  // The voxel's pair values of the working windows into the member work.
  int _07cPickSrcSnsTrlSpctmCCData4MomBcm(CMDTrialqv* trial, int cls, int64_t voxel);
  int _08aCheckInitLfdPickSns();
  int _08bGetMom_LfPickSnsBcm(int64_t voxel, int64_t time);
  // The 18 values of the pattern fit over the frequencies of the row.
  int lfdPickSnsSpctmGof(int64_t voxel, int64_t time, int64_t& count, double* values);
  // The spatial filter of the row (9 values after clearing the count passed, which stays).
  int lfdPickSnsSpctmSpatialFilter(int64_t voxel, int64_t time, int64_t& count, double* values);
  // The scorer setSpctmSrcScanImgType chose.
  int _08eLfddPickSnsSpctmSI(int64_t voxel, int64_t time, int64_t& count, double* values) {
    return voxel == work.voxel ? scoreRow(work, time, count, values) : 0;
  }

  // The computed-field pick. The preparation needs forward sensors, pair lists and the spectral
  // inverse data's key sensors (at most the forward sensors); the beam processor takes the pair
  // count, the with-derived-values setting and the fit parameter, and buffers for the value kind,
  // the time and frequency points of the windows, the forward and the key sensors.
  int _09aCheckInitBcmPickSns();
  // Row `time` of the picked voxel: per frequency the moment of the kind's pair values (the
  // moments of both parts for the derived kind, whose field is |L m_re + i L m_im|), its field
  // at every forward sensor, the key sensors of largest field and the trial's channel spectra of
  // the class at those sensors (with their derived values when that setting is on). 0 for kind
  // 4 and on any failure.
  int _09bGetMom_AllSnsBcm(CMDTrialqv* trial, int cls, int64_t voxel, int64_t time);
  // The beam processor's fit (18 values) or spatial filter (9 values, count kept) of the row; 1.
  int bcmPickSnsSpctmGof(int64_t voxel, int64_t time, int64_t& count, double* values);
  int bcmPickSnsSpctmSpatialFilter(int64_t voxel, int64_t time, int64_t& count, double* values);
  // The computed-field scorer setSpctmSrcScanImgType chose.
  int _09eBcmPickSnsSpctmSI(int64_t voxel, int64_t time, int64_t& count, double* values) {
    return voxel == work.voxel ? beamScore(work, time, count, values) : 0;
  }

  // The same steps on a caller's work (read-only use of the pipeline, for several threads).
  int pickVoxel(CSpctmCxcVoxelWork& work, int64_t voxel) const;
  int momentRow(CSpctmCxcVoxelWork& work, int64_t time) const;
  int scoreRow(CSpctmCxcVoxelWork& work, int64_t time, int64_t& count, double* values) const;
  // The beam processor of a caller's work readied as _09aCheckInitBcmPickSns readied the
  // pipeline's (whose pattern fit and spatial filter settings it takes); that must have run.
  int prepareBeam(CSpctmCxcVoxelWork& work) const;
  int beamRow(CSpctmCxcVoxelWork& work, CMDTrialqv* trial, int cls, int64_t time) const;
  int beamScore(CSpctmCxcVoxelWork& work, int64_t time, int64_t& count, double* values) const;

  // A new zeroed image on the forward grid (values per voxel and slices; -1 the settings, the
  // slices then checked against the store mode), memory checked first; null on failure.
  CVolumSourcImagqv* _91getSam4Default(int64_t values, int64_t slices);
  int addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name);
  int _99addSamSum2TrlSum(CVolumSourcImagqv* a, CVolumSourcImagqv* b, CVolumSourcImagqv* c, CMDTrialqv* trial,
                          int count);

  CMEGDataqv* megData = nullptr;        // not owned
  CMarkerData* markerData = nullptr;    // not owned
  CMDTrialqv* mdTrial = nullptr;        // not owned
  CMDTrialqv* sumTrial = nullptr;       // not owned
  CMDataForwardqv* fwdData = nullptr;   // not owned: voxel x forward sensor lead fields
  CSpctmTrlCCDataqv* currentCC = nullptr;  // the trial's cross spectra last checked, not owned
  CMDataSpctrmInverseqv* invData = nullptr;  // the pipeline's own when getInvSpctm made it
  CVolumSourcImagqv* samSettings = nullptr;  // owned

  int32_t normVoxLfRms = 1;
  int32_t normTrlSpctm = 1;
  int32_t trialSelectMode = 0;
  int32_t goodSensorsOnly = 1;
  int32_t referenceSensors = 0;
  int32_t goodTrialsOnly = 1;
  int32_t recordedTrialsOnly = 1;
  int32_t multiTrialSum = 1;
  int32_t selectedTrial = 0;
  int32_t cxcOperator = 2;  // the scan window sets the code of its "CxC Type" choice
  int32_t spectralClass = 0;
  int32_t valueKind = kReal;
  int64_t timeSelect[3] = {0, 0, 0};  // start, end, points
  int64_t freqSelect[3] = {0, 0, 0};
  int64_t workSelect[4] = {0, 0, 0, 0};  // time start, end, frequency start, end
  int32_t srcScanType = 0;  // 0 lead-field pick, 1 computed-field pick
  int32_t imageType = 0;
  int64_t valuesPerVoxel = 21;
  int64_t srcTimeSlices = 1;
  int32_t storeMode = 0;
  int32_t withDerived = 0;
  double fitParameter = 1.0;
  int64_t beamNormal = 30;  // N: strongest pairs per voxel
  int64_t beamVector = 0;   // M: pairs per component
  int32_t beamKind = 0;
  int32_t trialIndex = -1;
  int64_t failedVoxels = 0;
  int32_t autoConfirm = 0;
  CString lastMessage;
  CString progressPrefix = CString("Unknown");
  CDialog* infDialog = nullptr;  // not owned: the front end's window
  CString* infText = nullptr;    // not owned: the front end's text
  CString methodNote = CString("PkSn:1 Gof:1");
  CSpctmPatternFitqv patternFit;
  // The pipeline's own work; its beam processor is the pipeline's computed-field beam processor,
  // whose pattern fit and spatial filter settings the scan threads' processors take.
  CSpctmCxcVoxelWork work;
  std::unique_ptr<CMForwardqv> forwardModel;  // the spherical model, made with the pipeline

 private:
  // The voxel's fits and its zeroed cubes over the working windows.
  int prepareVoxel(CSpctmCxcVoxelWork& work, int64_t voxel) const;
  int fillPairs(const CSpctmTrlCCDataqv* d, int64_t voxel, bool withDerivedValues, CSpctmCube* re, CSpctmCube* im,
                CSpctmCube* derived) const;
  int pairFiller(int64_t voxel, CMDTrialqv* trial, int cls, bool withDerivedValues, CSpctmCube* re, CSpctmCube* im,
                 CSpctmCube* derived);
  // Per frequency of the windows the divisor of the trial's channel spectra that brings them to
  // the units of the pairs' moments: the root mean square of the pair values for moments of
  // linear pairs [0], its square root for moments of covariances alone [1].
  std::vector<double> m_beamScale[2];
  std::vector<CCxcPair> m_pairs;
  std::vector<int64_t> m_offset;
  std::vector<char> m_usable;
  // By channel: the pair data are made of stored spectra (cxc::storedUnitScales).
  std::vector<double> m_unitScale;
  double m_divisor = 1.0;
  bool m_ownsFwd = false;
  bool m_ownsInv = false;
  int32_t m_scorer = 0;  // 0 goodness of fit, 1 spatial filter
};
