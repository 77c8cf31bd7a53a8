// The channel-by-channel source-processing pipeline: the services of the beamformers it hosts
// (matrix operations, dataset, forward and time-inverse data, the active and control windows,
// the scan settings, result images on the scan grid and its information line) and its own
// pair scan: per voxel the channel pairs chosen by combined lead-field strength, the trial's
// pair values over a window, the moment (linear pairs) or source covariance (quadratic pairs)
// of every time row, the computed pair values and their match.
#pragma once

#include "afx/String.h"
#include "dsp/algebra/FaceSVD.h"
#include "outside/matrix_work/SFFMatri.h"
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/scan_pipelines/meg_basic_process_cxc/CxcPairLf.h"

#include <cstdint>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CDialog;
class CFISrcSnsLf;
class CMDataForwardqv;
class CMDataTimeInverseqv;
class CMarkerData;
class CMDTrialqv;
class CMForwardqv;
class CMInverseqv;
class CWnd;
class CMEGDataqv;
class CMMatrix2Dqv;
class CSnsCohDataqv;
class CSnsCohFaceqv;
class CVolumSourcImagqv;

class CMEGCxcSrcPrcs00GetSet : public CSFFMatriqv {
 public:
  CMEGCxcSrcPrcs00GetSet() = default;
  // The pipeline refers to data it does not own; a copy would alias them.
  CMEGCxcSrcPrcs00GetSet(const CMEGCxcSrcPrcs00GetSet&) = delete;
  CMEGCxcSrcPrcs00GetSet& operator=(const CMEGCxcSrcPrcs00GetSet&) = delete;

  // L (at least the record's sensors x components, kept in its shape) takes the record's lead
  // field, one row per sensor entry; 0 for a null argument or an L too small.
  int getMtxSnsVxgn(const CFISrcSnsLf* voxel, CMMatrix2Dqv* L) const;

  CFaceSVDqv svdFace;                           // the decompositions of its beamformers
  CArrayMEDataSetqv* dataSets = nullptr;        // not owned: the document's datasets
  CMEGDataqv* megData = nullptr;                // not owned
  CMDataForwardqv* fwdData = nullptr;           // not owned
  CMDataTimeInverseqv* timeInverse = nullptr;   // not owned
  CSnsCohFaceqv* snsCohFace = nullptr;          // the trial's coherence, not owned
  int64_t activeStart = 0, activeEnd = 0, activeCount = 0;
  int64_t controlStart = 0, controlEnd = 0, controlCount = 0;
  int useControl = 0;
  int64_t stepValue = 1;
  int64_t scanStep = 1200;  // the accumulation count; the window check sets it to the slices
  int scanMethod = 1;    // selects the beamformer variants
  int normalizeCxc = 1;
  int64_t pointsPerVoxel = 1;
  CString progressCaption = CString("Volumetrically estimating sources for Cxc data");
};

class CMEGCxcSrcPrcs01ResultImag : public CMEGCxcSrcPrcs00GetSet {
 public:
  // A new zero-filled image owned by the caller: on the grid of the time-inverse data (without
  // them, of the forward data; with no grid of that size, one row of its voxels), values per
  // voxel and slices (-1: the host's values and the active count). Null after a message when the size is refused or memory
  // runs out. With a template the image is a copy of it that receives its own samples.
  CVolumSourcImagqv* _91getSam4Default(int64_t values, int64_t slices, const CVolumSourcImagqv* templateImage = nullptr);
};

class CMEGCxcSrcPrcs06TrlCxc : public CMEGCxcSrcPrcs01ResultImag {
 public:
  // Active count from the window, step clamped into 1 .. active count; 0 with a message when
  // the window is empty. Unequal active and control counts clear the use-control flag.
  int checkdata4srcscan();
};

class CMEGCxcSrcPrcs : public CMEGCxcSrcPrcs06TrlCxc {
 public:
  // The information line: the text (or "<progressCaption><total>-><current>") is kept in
  // infoText. With an information dialog and its text (infDialog, infText) it is copied into
  // the dialog's text and the dialog is told by message 32777 with a copy, while the dialog is
  // visible; without them infoWindowVisible says whether it counts as shown. 1 when shown.
  static constexpr unsigned kInfoMessage = 32777;
  int setDlgInfo(const CString& text);
  int updateProgressInf(int64_t total, int64_t current);

  CString infoText;
  bool infoWindowVisible = false;  // no information window is attached yet
  CDialog* infDialog = nullptr;    // not owned
  CString* infText = nullptr;      // not owned: the dialog's info text
};

// The work of one voxel over one window: its fit, measured and computed pair values (rows x
// pairs), moments (rows x 3), source covariances (rows x 6: xx, yy, zz, xy, xz, yz) and a
// matcher. A scan gives each thread its own.
struct CCxcVoxelWork {
  int64_t voxel = -1, rows = 0, pairs = 0;
  CCxcVoxelFit fit;
  std::vector<double> measured, computed, moments, covariances;
  std::vector<double> m, c;  // the matcher's copies of one row
  CSrcSnsAmpMatchqv match;
};

// The named lead-field operators are those of the wave family (code 6 has none).
class CMEGCxcSrcPrcs07MomBcm : public CMEGCxcSrcPrcs, public CCxcLfdOperators<cxc::kWaveFamily> {
 public:
  // Values the scorer writes per voxel and row: the matcher's results.
  static constexpr int64_t kValues = CSrcSnsAmpMatch::kResults;

  CMEGCxcSrcPrcs07MomBcm();
  ~CMEGCxcSrcPrcs07MomBcm();

  // The settings image (the voxel box), made on request; resetSamSettings gives it the default
  // box x -80..80, y 20..120, z -100..100 mm, step 6, floor(extent/step)+1 points per axis
  // (27 x 17 x 34).
  CVolumSourcImagqv* getSamSettings(bool create);
  int checkSamSettings();
  int resetSamSettings();
  // Forward data made on request are the pipeline's own; setFwd hands over another (the own
  // one is deleted), which the caller keeps owning.
  CMDataForwardqv* getFwd(bool create);
  // Replacing forward data the pipeline holds asks "Would you like to delete the old forward
  // data?": No answers 0 and keeps them; Yes deletes them when they are the pipeline's own
  // (handed-over data stay with their owner).
  int setFwd(CMDataForwardqv* data);
  // The inverse settings the inverse dialog edits (beam counts and key sensors), made on
  // request with 30 sensors, 30 normal and 0 vector beams; their counts become the scan's
  // (beamNormal, beamVector, keySensors) at the pair-list set-up and in setParams.
  CMDataTimeInverseqv* getInvData(bool create);
  void takeInverseSettings();
  // The forward engine's settings dialog for the forward data, and the inverse engine's for
  // the inverse settings and forward data (both made when missing); the dialog's answer.
  int showDlgForwardSettings();
  int showDlgInverseSettings();
  // The inverse engine's SVD of every voxel lead field; voxels whose decomposition fails are
  // counted in svdFailedVoxels. 0 without positions, channels or lead fields, or when no
  // voxel could be decomposed.
  int _16fwdVoxSnsLfd2Svd();
  // The active-control result of the first count values: values[i] -= momBcmpRef[i]. 0 when
  // momBcmpRef holds fewer than 10 values, or count is below 1 or beyond them.
  int _62GetMomBcmp4LfdTimData(int64_t voxel, int64_t row, int& count, double* values);
  // The forward lead fields: the settings image's box as the voxel grid, the forward channels
  // of the current trial's pair data (measuring MEG channels the pairs name), the spherical
  // model's lead fields (2 tangential or 3 components) and, with normalSrcSnsLfd, their root
  // mean square normalisation. 0 when a step fails.
  int grdSrcDewar2VoxSnsLfx();

  // Questions and messages: lastMessage keeps the text; with autoConfirm clear it is also shown
  // (questions answered Yes when it is set, as on a worker).
  void showMessage(const CString& text);
  int askYesNo(const CString& text);

  // -1 takes the slices: store mode 0 needs slices equal to the active points, 1 fewer, 2 at
  // most as many; other modes 0.
  int checkSrcImgStoreParam(int64_t slices) const;
  // The default image of the scan grid; slices -1 take the slice setting, which store mode 0
  // needs equal to the active points and mode 1 fewer (any other mode: null).
  CVolumSourcImagqv* _91getSam4Default(int64_t values, int64_t slices);
  // Mode 0: a == b; 1: 1; 2: the marker class has a mark in trial a; else 0.
  int checkTrl(int a, int b) const;
  // The trial at index, or null when missing, not good (good trials only) or virtual (recorded
  // trials only).
  CMDTrialqv* openCheckTril(int index, bool recordedOnly) const;
  // The dataset's current trial and its coherence package; 0 when one is missing.
  int updateMegSnsCxcData();
  // The first trial of the selection mode (a dataset of one trial scans mode 0) that holds pair
  // data: 1 with mdTrial and snsCohFace set, 0 when there is none ("Selected trial-trigger
  // error!" for a mode other than 0 to 2). The dataset's current trial is not changed.
  int findFirstTrl4SrcScan(CArrayMEDataSetqv* list, CMEGDataqv* data, CMDTrialqv* trial);
  int findFirstTrl4SrcScan(CMEGDataqv* data, CMDTrialqv* trial) { return findFirstTrl4SrcScan(nullptr, data, trial); }

  // The largest n with n^3 x perVoxel < limit, at least 1.
  static int64_t findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel);
  // Forward sensors, pairs of the largest pair list and lead-field components; 0 without
  // forward data (the forward values are written first) or pair lists.
  int getSnsLfd4SA(int64_t& forward, int64_t& pairs, int64_t& components) const;
  // Stores the image type unless -1 (no scan reads it); 1.
  int setCxcSrcScanImgType(int type);
  int _60aInitSrcSnsLfd4MomBcmp() { return 0; }
  int cbfshowDlgSrcModeling() { return 0; }
  // The scan settings and references of other (forward data, dataset, trial, marker class,
  // windows, modes, counts, matcher settings); the copy shares what other refers to and owns
  // nothing of it. 0 for null.
  int setParams(const CMEGCxcSrcPrcs07MomBcm* other);

  // The operator of the pipeline's code on all sensor records of `sensors`: S x S pair records
  // into `out`; 0 for a code without operator.
  int cmpLfdCxcSelect(const CFISrcSnsLf* sensors, std::vector<CCxcPairRec>& out) const;
  // The code of the active pair data (when held), then every voxel's pair list: operate and
  // sort, or with sortThenOperate sort and operate.
  int fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf();
  // B = normal + components x vector beams. Operate and sort: refuses B outside 8..3000, asks
  // above 3600 pairs, keeps the B x B strongest of the S x S pairs per voxel. Sort and
  // operate: the B strongest sensors' B x B pairs (B x B >= 2, B <= S). The pair lists' memory
  // is checked first ("Not enough memory for ..."). 0 on any failure (no lists kept).
  int _23AsetSnsBeam4Invs_LfdOptSrt();
  int _23BsetSnsBeam4Invs_LfdSrtOpt();
  int64_t beamCount() const;
  int64_t pairVoxels() const { return m_pairOffset.empty() ? 0 : static_cast<int64_t>(m_pairOffset.size()) - 1; }
  // The pairs of voxel v (count in n); null outside the lists.
  const CCxcPair* pairsOf(int64_t v, int64_t& n) const;
  // Whether voxel v is scanned: its forward record in use and its fit could be made.
  bool voxelUsable(int64_t v) const;

  // Classes 0 and 2 the active window, 1 the control window inside the class's series.
  int checkSelect4Class(const CSnsCohDataqv* data, int cls) const;
  // The trial's pair data of the class against the forward and pair data: MEG channels only,
  // with check the channel of every pair row equal to the forward sensors' channels, and the
  // pair lists made with the data's operator. Keeps the data for the picks; 0 with the message.
  int checkMatch4TrlCxC_SrcLfdCxC(CMDTrialqv* trial, int cls, bool check);
  // The root mean square of the class's pair values becomes the divisor of every value picked
  // from it; the trial's data are not changed. 0 without data.
  int normTrlChnlCxc(CMDTrialqv* trial, int cls);
  // Every voxel's fit, made once: a voxel whose fit cannot be made is set unused and counted
  // in failedVoxels. 0 without pair lists or forward lead fields, and 0 with "No qualified
  // source cube!?" when no voxel is left to scan.
  int _07aInitSrcSnsLfGrd4MomBcm();
  // checkMatch4TrlCxC_SrcLfdCxC of every class the scan uses, then the normalisation divisors.
  int _07bCheckSetTrlCxcData4MomBcm(CMDTrialqv* trial, int cls, bool check);
  // The voxel's measured pair values of the class's window into the member work (voxel -1:
  // the last one); computed values and moments zeroed.
  int _07cPickSrcSnsTrlCxcData4MomBcm(CMDTrialqv* trial, int cls, int64_t voxel);
  // Matcher buffers for the pairs and key sensors; 0 for 3 pairs or fewer.
  int _08aCheckInitLfdPickSns();
  int _08bGetMom_LfPickSnsBcm(int64_t voxel, int64_t row);
  // The match of measured against computed values of the row: kValues values (count in: room;
  // out: written); 0 for less room or another voxel.
  int lfdPickSnsSpctmGof(int64_t voxel, int64_t row, int64_t& count, double* values);
  int _08eLfddPickSnsSpctmSI(int64_t voxel, int64_t row, int64_t& count, double* values) {
    return lfdPickSnsSpctmGof(voxel, row, count, values);
  }
  // The matcher's counts; with key-sensor matching and key count squared >= pairs matching
  // is switched off and 0 is answered once.
  int checkPatternMatchParam();
  CString getSettingInfo() const;

  // The same steps on a work of the caller's, for scans on several threads (read-only use of
  // the pipeline).
  int pickVoxel(CCxcVoxelWork& work, int cls, int64_t voxel) const;
  int momentRow(CCxcVoxelWork& work, int64_t row) const;
  int scoreRow(CCxcVoxelWork& work, int64_t row, int64_t& count, double* values) const;

  // Names the image (the name, or "<session>_trail_<index>" when empty with a dataset), focuses
  // it and hands it to the trial; on success the trial owns it.
  int addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name);
  // Adds image into sum of the same layout; 0 otherwise.
  static int addImage2Sum(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum);
  // The note "<label> <count> trl summational image", division by count and attachment of each
  // image given; images the trial does not take are deleted; the trial goes back to the
  // dataset. 0 without a trial or a count below 1.
  int _99addSamSum2TrlSum(CVolumSourcImagqv* a, CVolumSourcImagqv* b, CVolumSourcImagqv* c, CMDTrialqv* trial,
                          int count);

  CMarkerData* markerData = nullptr;  // not owned
  CMDTrialqv* mdTrial = nullptr;      // the trial found or scanned, not owned
  CMDTrialqv* sumTrial = nullptr;     // receives summed images, not owned
  int32_t trialSelectMode = 0;
  int32_t goodTrialsOnly = 1;
  int32_t recordedTrialsOnly = 1;
  int32_t multiTrialSum = 0;
  int32_t selectedTrial = 1;  // the index of sumTrial, skipped in modes 1 and 2 while it is held
  int32_t computeActCtl = 0;
  int32_t normalSrcSnsLfd = 1;
  int32_t sortThenOperate = 0;
  int32_t srcScanType = 0;   // 0 lead-field pick, 1 wave beamformer
  int32_t srcScanType2 = 1;
  int32_t imageType = 0;
  int64_t storeMode = 0;     // 0 real time, 1 accumulation, 2 sequence
  int32_t checkCxcSensors = 1;
  int32_t cxcOperator = 1;
  int32_t keySensorMatch = 0;
  int64_t beamNormal = 30;   // without time-inverse data; else its normal and vector counts
  int64_t beamVector = 0;
  int64_t keySensors = 60;
  int32_t autoConfirm = 0;
  int32_t trialIndex = -1;
  int64_t failedVoxels = 0;
  CString lastMessage;
  CString methodText = CString("Cxc PkSn Gof");
  int32_t goodSensorsOnly = 1;
  int32_t referenceSensors = 0;
  CSrcSnsAmpMatchqv patternMatch;
  // The moment-direction settings of the front end's "Moment Mode"; the pair scan's values
  // carry no moment values, so it reads none of them.
  CSrcMomentDirPrcsqv momDirPrcs;
  CVoxelProduceStoreqv voxelStore;
  CCxcVoxelWork work;
  CVolumSourcImagqv* samSettings = nullptr;  // owned unless shared by setParams
  bool ownsSamSettings = true;
  std::unique_ptr<CMForwardqv> forwardModel;  // the spherical model, made with the pipeline
  std::unique_ptr<CMInverseqv> inverseModel;  // holds the inverse settings dialog
  CWnd* parentWnd = nullptr;                  // of the settings dialogs, not owned
  std::vector<double> momBcmpRef;             // the control values of _62GetMomBcmp4LfdTimData
  int64_t svdFailedVoxels = 0;

 protected:
  const CSnsCohDataqv* classData(int cls) const;
  int storeLists(std::vector<CCxcPair>&& pairs, std::vector<int64_t>&& offsets);
  int64_t components() const;

  std::vector<CCxcPair> m_pairs;
  std::vector<int64_t> m_pairOffset;  // voxel v: m_pairs[offset[v] .. offset[v + 1])
  std::vector<char> m_usable;
  // By channel: the pair data are made of stored samples (cxc::storedUnitScales).
  std::vector<double> m_unitScale;
  const CSnsCohDataqv* m_data[3] = {nullptr, nullptr, nullptr};
  double m_divisor[3] = {1.0, 1.0, 1.0};
  bool m_ownsFwd = false;
  std::unique_ptr<CMDataTimeInverseqv> m_invSettings;
};

class CMEGCxcSrcPrcsqv : public CMEGCxcSrcPrcs07MomBcm {};
