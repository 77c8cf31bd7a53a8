/*
 * Matches measured channel data against the fields that each voxel's lead field can explain, using
 * single sensors, sensor pairs or both. The set-up runs in order: setVoxelLeadFields, then the
 * per-voxel picks, then _07aInitSrcSnsLfAmpGrd4MomBcm to prepare their fits, with
 * checkPatternMatchParam sizing the matchers. For each trial prepareTrial comes before
 * normTrialChannels; for each voxel the selection fills the measured matrices,
 * _08bGetMom_LfPickSnsBcm solves one row and _08cBmeaCmp2SI scores it. Lead fields, picks and fits
 * sit in m_shared, which copies of the pipeline have in common, while the measured, moment and
 * computed buffers belong to each copy.
 */
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanNotes.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanRootServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcBeamPickT.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcPairSeries.h"
#include "source/scan_pipelines/meg_basic_process_cxc/CxcMatchSetup.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

// The kind of a pair record is passed unchanged to ampcxc::pairSeries in selectParts. If the two
// sets of constants drifted apart, a pick chosen for one operator would be measured with another.
static_assert(ampcxc::kCovariance == cxc::kRunningCovariance && ampcxc::kPearson == cxc::kRunningCorrelation &&
                  ampcxc::kDifference == cxc::kDifference && ampcxc::kSum == cxc::kSum &&
                  ampcxc::kProduct == cxc::kProduct,
              "the pair records' kinds are the kinds of the pair series");

namespace {
// These two kinds give fewer values than samples, so the rows that can be scored depend on whether
// a slot holds one of them.
bool windowed(int kind) { return kind == cxc::kRunningCovariance || kind == cxc::kRunningCorrelation; }
}  // namespace

// m_shared is made here and setVoxelLeadFields replaces it with another non-null object, so the
// methods read it without a null test. Before lead fields are loaded its part vectors are empty.
CMEGAmpCxcSrcPrcs::CMEGAmpCxcSrcPrcs()
    : beamPick(std::make_unique<ampcxc::BeamPickT<CSrcSnsBcmCvCPickMatchqv, CFISrcSnsLf>>()),
      m_shared(std::make_shared<Shared>()) {
  windows[0].active = 1;
  // The first matcher keeps its key-sensor switch; the one for pair values starts without it.
  cxcMatch.m_bPickSns = 0;
}

void CMEGAmpCxcSrcPrcs::showMessage(const CString& text) { srcscan::tellUser(lastMessage, autoConfirm != 0, text); }

int CMEGAmpCxcSrcPrcs::askYesNo(const CString& text) { return srcscan::askUser(lastMessage, autoConfirm != 0, text); }

int CMEGAmpCxcSrcPrcs::setInfDialog(CDialog* dialog) {
  infDialog = dialog;
  return 1;
}

int CMEGAmpCxcSrcPrcs::updateProgressInf(int64_t total, int64_t done) {
  return srcscan::showScanProgress(infDialog, infText, progressPrefix, total, done, kInfoMessage);
}

int CMEGAmpCxcSrcPrcs::setDlgInfo(const CString& text) {
  return srcscan::showScanInfo(infDialog, infText, text, kInfoMessage);
}

int CMEGAmpCxcSrcPrcs::checkCurrentFiltersetting(bool setup) {
  if (dataProcFace == nullptr) return 0;
  // With setup set, a missing filter is made through the standard set-up. The pointer is tested
  // once more afterwards, so a set-up that reports success without leaving a filter still gives 0.
  if (setup && dataProcFace->megFilter == nullptr && !setupCurrentFilters(1)) return 0;
  return dataProcFace->megFilter != nullptr ? 1 : 0;
}

int CMEGAmpCxcSrcPrcs::setupCurrentFilters(int standard) {
  if (dataProcFace == nullptr) return 0;
  return standard ? dataProcFace->doFilterStd(megData, dataSets, parentWnd)
                  : dataProcFace->doFilterBasic(megData, dataSets, parentWnd);
}

CMEGFilterqv* CMEGAmpCxcSrcPrcs::getCurrentFilter() {
  if (dataProcFace == nullptr) return nullptr;
  // A worker (autoConfirm) never opens the profile dialog.
  if (dataProcFace->megFilter == nullptr && !autoConfirm &&
      AfxMessageBox(CString("Would you like to setup filter?!"), MB_YESNO) == IDYES)
    dataProcFace->doFilterProf(megData, dataSets, parentWnd);
  // Null is a normal result: it is returned when the user declines, and for a worker whose filter
  // has not been set up.
  return dataProcFace->megFilter;
}

int CMEGAmpCxcSrcPrcs::setVoxelLeadFields(int64_t voxels, int64_t sensors, int64_t components, const double* lf,
                                          const int64_t* channel) {
  // More than three components are refused because solveRow holds the moment in three values and
  // the covariance in six.
  if (voxels < 1 || sensors < 1 || components < 1 || components > 3 || lf == nullptr || channel == nullptr) return 0;
  // A new object is filled and swapped in at the end instead of changing the old one. Copies of
  // the pipeline that hold the old object keep their lead fields and picks, and this pipeline has
  // to pick again, since the new one carries none.
  auto s = std::make_shared<Shared>();
  s->voxels = voxels;
  s->sensors = sensors;
  s->components = components;
  const int64_t per = sensors * components;
  // Values are ordered by voxel, then sensor, then component: (v * sensors + j) * components + k.
  // With 4 sensors and 2 components, voxel 1, sensor 2, component 1 is value 13.
  s->lf.assign(lf, lf + voxels * per);
  s->channel.assign(channel, channel + sensors);
  s->inUse.assign(static_cast<size_t>(voxels), 1);
  // The trial samples get the same treatment through prepareTrial and selectParts. Referencing
  // only one side would make measured and computed values incomparable.
  if (m_averageReference) {
    // The average reference of the lead fields: each component minus its mean over sensors.
    for (int64_t v = 0; v < voxels; ++v) {
      double* L = s->lf.data() + v * per;
      for (int64_t k = 0; k < components; ++k) {
        double mean = 0.0;
        for (int64_t j = 0; j < sensors; ++j) mean += L[j * components + k];
        mean /= static_cast<double>(sensors);
        for (int64_t j = 0; j < sensors; ++j) L[j * components + k] -= mean;
      }
    }
  }
  // This has to follow the average reference, because removing the mean changes the root mean
  // square. All sensors and components of a voxel share one divisor, so the shape of its field is
  // kept and only its overall size goes.
  if (normVoxLfRms) {
    for (int64_t v = 0; v < voxels; ++v) {
      double* L = s->lf.data() + v * per;
      double ss = 0.0;
      for (int64_t i = 0; i < per; ++i) ss += L[i] * L[i];
      const double rms = std::sqrt(ss / static_cast<double>(per));
      // A voxel whose lead field is all zero is left as it is, which avoids a division by zero.
      if (rms > 0.0)
        for (int64_t i = 0; i < per; ++i) L[i] /= rms;
    }
  }
  m_shared = std::move(s);
  return 1;
}

void CMEGAmpCxcSrcPrcs::setImageGrid(CGrid3D* grid) {
  // The old grid is cleared before the null test, so a null grid means no grid and not the
  // previous one.
  m_grid = ImageGrid();
  if (grid == nullptr) return;
  m_grid.dims[0] = grid->width;
  m_grid.dims[1] = grid->height;
  m_grid.dims[2] = grid->depth;
  m_grid.start[0] = grid->startX;
  m_grid.start[1] = grid->startY;
  m_grid.start[2] = grid->startZ;
  m_grid.end[0] = grid->endX;
  m_grid.end[1] = grid->endY;
  m_grid.end[2] = grid->endZ;
  m_grid.step = grid->step;
}

// Recounts the active windows and settles how many slices each one stores. An active window
// without points is switched off and ends the check with 0, leaving the windows after it unread.
// With quiet set, a window that is too long goes over to accumulation without a question.
int CMEGAmpCxcSrcPrcs::checkSelectBE4ScanStor(int quiet) {
  activeWindows = 0;
  for (Window& w : windows) {
    if (!w.active) {
      w.points = w.slices = 0;
      continue;
    }
    ++activeWindows;
    // Both ends belong to the window: begin 10 and end 19 make 10 points.
    w.points = w.end - w.begin + 1;
    if (w.points < 1) {
      showMessage(CString("Too few selections for source scan!"));
      w.active = 0;
      w.points = w.slices = 0;
      return 0;
    }
    int64_t limit = w.points;
    if (w.points > kMaxPoints && storeMode != kAccumulation) {
      CString q;
      q.Format("The data size (%d) is too big for real-time source scan, use accumulation instead?",
               static_cast<int>(w.points));
      if (quiet || askYesNo(q)) {
        storeMode = kAccumulation;
        limit = kMaxPoints;
      }
    }
    if (storeMode == kRealTime) {
      w.slices = w.points;
    } else if (storeMode == kAccumulation) {
      // The requested slices are kept within 1 and the limit: 0 becomes 1, and 500 slices for 200
      // points become 200.
      w.slices = std::max<int64_t>(1, std::min(w.slices, limit));
    } else {
      return 0;
    }
  }
  return 1;
}

int CMEGAmpCxcSrcPrcs::setMDTrialqv(CMDTrialqv* trial) {
  mdTrial = trial;
  return 1;
}

int CMEGAmpCxcSrcPrcs::setMEGDataqv(CMEGDataqv* data) {
  megData = data;
  return 1;
}

int CMEGAmpCxcSrcPrcs::updateMEGData() {
  // When there is a dataset list it decides, and its answer replaces megData even if it is null,
  // which then ends the update with 0.
  if (dataSets != nullptr) megData = dataSets->getSessionData(-1);
  if (megData == nullptr) return 0;
  mdTrial = megData->getCurrentTrialPt();
  return mdTrial != nullptr ? 1 : 0;
}

int CMEGAmpCxcSrcPrcs::checkTrl(int a, int b) const {
  return srcscan::trialInSelection(trialSelectMode, markerData, a, b);
}

CMDTrialqv* CMEGAmpCxcSrcPrcs::openCheckTril(int index, bool recorded) const {
  // The trial where it is: a scan does not make another trial current.
  if (megData == nullptr) return nullptr;
  return srcscan::checkedTrial(megData->getMDTrial(index), goodTrialsOnly != 0, recorded);
}

int64_t CMEGAmpCxcSrcPrcs::findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel) {
  return srcscan::maxSourceCubeEdge(limit, perVoxel);
}

int CMEGAmpCxcSrcPrcs::getMtxSnsVxgn(const CFISrcSnsLf* lf, CMMatrix2Dqv* m) const {
  if (lf == nullptr || m == nullptr || lf->snsLf == nullptr || lf->numSns < 1 || lf->numLf < 1) return 0;
  if (m->checkInit(lf->numSns, lf->numLf) == nullptr) return 0;
  return srcscan::leadFieldRows(lf, m);
}

int CMEGAmpCxcSrcPrcs::findFirstTrl4SrcScan(CArrayMEDataSetqv* list, CMEGDataqv* data, CMDTrialqv* trial) {
  return srcscan::firstPairPipelineTrial(*this, list, data, trial);
}

// Real-time storage needs one slice per point, accumulation needs fewer slices than points. A
// window with 200 points and 200 slices passes in the first mode and not in the second.
int CMEGAmpCxcSrcPrcs::checkSrcImgStoreParam(int window, int64_t) const {
  if (window < 0 || window > 2) return 0;
  const Window& w = windows[window];
  if (storeMode == kRealTime) return w.points == w.slices ? 1 : 0;
  if (storeMode == kAccumulation) return w.slices < w.points ? 1 : 0;
  return 0;
}

int CMEGAmpCxcSrcPrcs::setCxcSrcScanImgType(int mode) {
  // A mode of -1 leaves the present one alone and still returns 1.
  if (mode != -1) cxcMode = mode;
  return 1;
}

int CMEGAmpCxcSrcPrcs::checkInitDataInvAmpCxc() {
  // All three codes are cleared first, so that a slot used by the previous scan mode does not stay
  // active. CxC modes 0, 1 and 2 then give slot 0 the codes 3, 5 and 6, and any other mode gives
  // 8. A mixed scan keeps 3 in slot 0 and puts 5 or 6 in slot 1.
  for (int32_t& c : slotCode) c = -1;
  slotCode[0] = 3;
  if (scanMode == kAmplitude) return 1;
  if (scanMode == kCxc) {
    slotCode[0] = cxcMode == 0 ? 3 : cxcMode == 1 ? 5 : cxcMode == 2 ? 6 : 8;
  } else if (scanMode == kMixed) {
    slotCode[0] = 3;
    slotCode[1] = cxcMode == 0 ? 5 : 6;
  } else {
    return 0;
  }
  return 1;
}

// Unpacks one voxel's block of the flat lead-field array into sensor records. The caller's holder
// is reused from voxel to voxel and set up again only when its size differs, which saves an
// allocation per voxel. If that set-up fails, snsLf stays null for the caller to test.
void CMEGAmpCxcSrcPrcs::voxelRecords(int64_t v, CFISrcSnsLf& out) const {
  const Shared& s = *m_shared;
  if (out.numSns != s.sensors || out.numLf != s.components || out.snsLf == nullptr)
    out.initSnsLfx(s.sensors, s.components);
  if (out.snsLf == nullptr) return;
  const double* L = s.lf.data() + v * s.sensors * s.components;
  for (int64_t j = 0; j < s.sensors; ++j) {
    CFISnsLf& r = out.snsLf[j];
    r.chnlID = s.channel[static_cast<size_t>(j)];
    r.snsID = j;
    std::copy(L + j * s.components, L + (j + 1) * s.components, r.lf);
  }
}

int CMEGAmpCxcSrcPrcs::_41BsetSnsBeam4Invs_LfdAmpPikOpt() {
  Shared& s = *m_shared;
  const int64_t K = ampTotalSensors;
  // K = 1 gives 1 and is refused with the message; K = 2 gives 4 and passes here, but the next
  // test ends the pick without one.
  if (K * K < 2 || K > s.sensors) {
    showMessage(CString("Number of sensor-beam is out of range?!"));
    return 0;
  }
  if (K < 3) return 0;  // inverse data take no fewer records
  progressPrefix = CString("Leadfield Amp pick-operating:");
  // Starting from empty operators drops the picks and fits of an earlier run, otherwise push_back
  // would add to them.
  s.amp.assign(static_cast<size_t>(s.voxels), VoxelOperator());
  CFISrcSnsLf records;
  for (int64_t v = 0; v < s.voxels; ++v) {
    voxelRecords(v, records);
    if (records.snsLf == nullptr) return 0;
    VoxelOperator& op = s.amp[static_cast<size_t>(v)];
    // Strongest first; of equal strengths the earlier sensor.
    for (const int64_t j : cxc::strongestSensors(records, K))
      op.picks.push_back({static_cast<int32_t>(j), static_cast<int32_t>(j), cxc::kSingle});
    updateProgressInf(s.voxels, v);
  }
  return 1;
}

// Checks that an operator code and a beam count are usable, then empties the slot for all voxels.
// The windowed flag starts false, and the pick methods raise it once a pair needs a window of
// samples.
bool CMEGAmpCxcSrcPrcs::startSlot(int code, int slot, int64_t beams) {
  Shared& s = *m_shared;
  if (beams * beams < 2 || beams > s.sensors) {
    showMessage(CString("Number of sensor-beam is out of range?!"));
    return false;
  }
  if (cxc::pairKind(code, 0, 0, cxc::kSeriesFamily) < 0) return false;
  s.slot[slot].assign(static_cast<size_t>(s.voxels), VoxelOperator());
  s.slotOperator[slot] = code;
  s.slotWindowed[slot] = false;
  return true;
}

// Picks first and operates afterwards: the K strongest sensors of a voxel are copied into work,
// and the operator is applied to those alone. The pairs it returns are therefore numbered by
// position in work and not by sensor.
int CMEGAmpCxcSrcPrcs::_42aBsetSnsBeam4Invs_LfdCxcPikOpt(int code, int slot) {
  Shared& s = *m_shared;
  if (slot < 0 || slot > 2) return 0;
  const int64_t K = slotTotalSensors[slot];
  if (!startSlot(code, slot, K)) return 0;
  progressPrefix = CString("Leadfield Cxc pick-operating:");
  CFISrcSnsLf records, work;
  std::vector<CCxcPairRec> pairs;
  if (!work.initSnsLfx(K, s.components)) return 0;
  for (int64_t v = 0; v < s.voxels; ++v) {
    voxelRecords(v, records);
    if (records.snsLf == nullptr) return 0;
    // The K strongest sensors, strongest first, are the work records the operator combines.
    const std::vector<int64_t> order = cxc::strongestSensors(records, K);
    for (int64_t i = 0; i < K; ++i) {
      const CFISnsLf& from = records.snsLf[order[static_cast<size_t>(i)]];
      CFISnsLf& to = work.snsLf[i];
      to.chnlID = from.chnlID;
      to.snsID = from.snsID;
      std::copy(from.lf, from.lf + s.components, to.lf);
    }
    if (!cmpLfdCxcSelect(code, &work, pairs)) return 0;
    VoxelOperator& op = s.slot[slot][static_cast<size_t>(v)];
    for (const CCxcPairRec& r : pairs) {
      // order translates positions back to sensors. If order is {7, 2, 5}, a pair at positions 0
      // and 2 is stored as sensors 7 and 5.
      op.picks.push_back({static_cast<int32_t>(order[static_cast<size_t>(r.posA)]),
                          static_cast<int32_t>(order[static_cast<size_t>(r.posB)]), r.kind});
      // One windowed pair in one voxel marks the whole slot, and scoredRows then shortens the rows
      // for every voxel.
      s.slotWindowed[slot] = s.slotWindowed[slot] || windowed(r.kind);
    }
    updateProgressInf(s.voxels, v);
  }
  return 1;
}

// Operates first and picks afterwards: the operator sees all sensors of the voxel and the
// strongest pairs are kept. The pair positions are already sensor numbers, so they need no
// translation, unlike those of the pick-first method.
int CMEGAmpCxcSrcPrcs::_42bBsetSnsBeam4Invs_LfdCxcOptPik(int code, int slot) {
  Shared& s = *m_shared;
  if (slot < 0 || slot > 2) return 0;
  // Vector sensors count once per component: 2 components, 4 vector sensors and 3 normal ones give
  // 11 beams, hence up to 121 pairs per voxel.
  const int64_t B = s.components * slotVectorSensors[slot] + slotNormalSensors[slot];
  if (!startSlot(code, slot, B)) return 0;
  progressPrefix = CString("Leadfield Cxc operate-picking:");
  CFISrcSnsLf records;
  std::vector<CCxcPairRec> pairs;
  for (int64_t v = 0; v < s.voxels; ++v) {
    voxelRecords(v, records);
    if (!cmpLfdCxcSelect(code, &records, pairs)) return 0;
    // The B x B strongest of all pairs, strongest first, of equal strengths the earlier pair;
    // only their positions and kinds are kept.
    VoxelOperator& op = s.slot[slot][static_cast<size_t>(v)];
    for (const int64_t i : cxc::strongest(pairs, B * B)) {
      const CCxcPairRec& r = pairs[static_cast<size_t>(i)];
      op.picks.push_back({static_cast<int32_t>(r.posA), static_cast<int32_t>(r.posB), r.kind});
      s.slotWindowed[slot] = s.slotWindowed[slot] || windowed(r.kind);
    }
    updateProgressInf(s.voxels, v);
  }
  return 1;
}

int CMEGAmpCxcSrcPrcs::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  if (m_shared->voxels < 1 || !checkInitDataInvAmpCxc()) return 0;
  Shared& s = *m_shared;
  // An empty part vector means that the part is not in use, and the later steps skip it on that
  // ground. Clearing all four before picking keeps the parts of another scan mode out of the fit
  // and the selection.
  s.amp.clear();
  for (auto& o : s.slot) o.clear();
  for (int32_t& k : s.slotOperator) k = -1;
  for (bool& w : s.slotWindowed) w = false;
  switch (scanMode) {
    case kAmplitude:
      if (!_41BsetSnsBeam4Invs_LfdAmpPikOpt()) return 0;
      break;
    case kCxc:
      // CxC mode 0 operates before it picks, the other modes pick before they operate. partEntries
      // repeats this choice to size the matcher, so the two have to be changed together.
      if (cxcMode == 0 ? !_42bBsetSnsBeam4Invs_LfdCxcOptPik(slotCode[0], 0)
                       : !_42aBsetSnsBeam4Invs_LfdCxcPikOpt(slotCode[0], 0))
        return 0;
      break;
    case kMixed:
      // A mixed scan fills the amplitude part and slots 0 and 1, while slot 2 stays empty. A
      // failure part way leaves the parts already picked in place.
      if (!_41BsetSnsBeam4Invs_LfdAmpPikOpt() || !_42bBsetSnsBeam4Invs_LfdCxcOptPik(slotCode[0], 0) ||
          !_42aBsetSnsBeam4Invs_LfdCxcPikOpt(slotCode[1], 1))
        return 0;
      break;
    default:
      return 0;
  }
  progressPrefix.Format("Computing LfNml pick(Type:%d Mode:%d Mtx:%d)", scanMode, cxcMode, slotCode[0]);
  return 1;
}

// Gives the number of entries the matcher must hold for a part. Here -1 is the amplitude part and
// 0 to 2 are the slots, whereas the measured and moment arrays use 0 for the amplitude part and 1
// to 3 for the slots. A slot's beams are squared: 5 beams give 25 entries.
int64_t CMEGAmpCxcSrcPrcs::partEntries(int part) const {
  if (part < 0) return ampTotalSensors;
  const bool operateFirst = part == 0 && ((scanMode == kCxc && cxcMode == 0) || scanMode == kMixed);
  const int64_t beams = operateFirst ? m_shared->components * slotVectorSensors[part] + slotNormalSensors[part]
                                     : slotTotalSensors[part];
  return beams * beams;
}

int CMEGAmpCxcSrcPrcs::setUpMatcher(CSrcSnsAmpMatchqv& m, int64_t total, int64_t& key, int64_t n, bool lower) {
  if (n < 1) return 0;
  // key is a reference to the pipeline's own count, so lowering it here changes that count, and
  // storeInverseCounts passes it on.
  if (lower && key > total) key = total;
  // The question below arises only in the electrode pipeline with the key-sensor match switched on
  // and as many keys as entries or more. In that case the keys no longer single out a subset.
  if (!m_electrodeMatch || !m.m_bPickSns || key < n) return cxc::setUpScanMatcher(m, total, key, n);
  // The electrode twin asks before the key entries are given up.
  m.m_nTotalSelect = total;
  m.m_nKeySelect = key;
  m.m_nSns = n;
  m.m_nKeySns = n;
  if (!askYesNo(CString("Disable Pick Sensor match?!"))) {
    // A No puts the requested key count back into the matcher and leaves the key-sensor switch on,
    // so the next set-up asks again.
    m.m_nKeySns = key;
    return 0;
  }
  m.m_bPickSns = 0;
  // Amplitude mode goes on with the set-up, CxC mode starts, mixed mode starts next time.
  if (scanMode == kMixed) return 0;
  if (scanMode == kCxc) return 1;
  m.ccgCmpSelect(-1);
  return 1;
}

int CMEGAmpCxcSrcPrcs::checkPatternMatchParam() {
  if (scanMode < kAmplitude || scanMode > kMixed) return 0;
  int ok = 1;
  // The electrode twin lowers the key count to the total, in mixed mode for the amplitude part only.
  if (scanMode != kCxc) {
    ok = setUpMatcher(ampMatch, ampTotalSensors, ampKeySensors, partEntries(-1), m_electrodeMatch);
    // The amplitude matcher is set up before the beam pick, which receives it and the key count
    // that setUpMatcher may have lowered.
    if (ok) ok = beamPick && beamPick->checkInitSnBcmBuf(&ampMatch, m_shared->sensors, ampTotalSensors, ampKeySensors);
  }
  if (ok && scanMode != kAmplitude) {
    const int64_t pairs = partEntries(0);
    ok = setUpMatcher(cxcMatch, pairs, slotKeySensors[0], pairs, m_electrodeMatch && scanMode == kCxc);
  }
  // Runs after a failed set-up too, because the key counts can have been lowered before the
  // failure.
  storeInverseCounts();
  return ok;
}

int CMEGAmpCxcSrcPrcs::_08aCheckInitLfdPickSns() {
  if (scanMode < kAmplitude || scanMode > kMixed) return 0;
  if (scanMode != kCxc && !cxc::checkPickBuffers(ampMatch, ampTotalSensors, ampKeySensors)) return 0;
  if (scanMode != kAmplitude && !cxc::checkPickBuffers(cxcMatch, partEntries(0), slotKeySensors[0])) return 0;
  return 1;
}

// Writes the series of one channel pair into a column of a matrix given as row pointers. The rows
// need not be contiguous, so the values are first made in a plain buffer and then spread over the
// rows. The caller must provide as many rows as there are values.
int CMEGAmpCxcSrcPrcs::trlDataCxcOperator(int kind, const double* a, const double* b, int64_t start, int64_t n,
                                           double** out, int64_t column) {
  if (a == nullptr || b == nullptr || out == nullptr || start < 0 || n < 0 || column < 0) return 0;
  if (kind < ampcxc::kDifference || kind > ampcxc::kPearson) return 0;
  const bool windows = kind == ampcxc::kCovariance || kind == ampcxc::kPearson;
  // Windows that fit: 10 samples, a window of 4 and a step of 3 give 6 / 3 + 1 = 3 rows. The count
  // must agree with the loop in pairSeriesStep, which fills the buffer sized from it.
  const int64_t rows = windows ? (cxcStep > 0 && n >= cxcWindow ? (n - cxcWindow) / cxcStep + 1 : 0) : n;
  std::vector<double> column0(static_cast<size_t>(std::max<int64_t>(rows, 1)));
  // Zeroed beforehand, so that a refused call does not leave the count of an earlier one. Kinds
  // without a window leave cxcValues alone.
  if (windows) cxcValues = 0;
  const int64_t written = ampcxc::pairSeriesStep(kind, a, b, start, n, cxcWindow, cxcStep, column0.data(), 1);
  if (written < 0) return 0;
  for (int64_t r = 0; r < written; ++r) out[r][column] = column0[static_cast<size_t>(r)];
  if (windows) cxcValues = written;
  return 1;
}

int CMEGAmpCxcSrcPrcs::_07aInitSrcSnsLfAmpGrd4MomBcm() {
  Shared& s = *m_shared;
  // This order, amplitude first and then the three slots, also indexes the measured, moment,
  // computed and last-row arrays and the bits of use in selectParts.
  std::vector<VoxelOperator>* parts[4] = {&s.amp, &s.slot[0], &s.slot[1], &s.slot[2]};
  bool any = false;
  failedVoxels = 0;
  if (beamPick) beamPick->link(&ampMatch);
  CFISrcSnsLf records;
  // Takes a voxel out of the scan; selectParts then refuses it. The test of the flag counts a
  // voxel once even if its fit fails in several parts.
  auto unusable = [&](int64_t v) {
    if (s.inUse[static_cast<size_t>(v)]) ++failedVoxels;
    s.inUse[static_cast<size_t>(v)] = 0;
  };
  for (int p = 0; p < 4; ++p) {
    if (parts[p]->empty()) continue;
    any = true;
    for (int64_t v = 0; v < s.voxels; ++v) {
      VoxelOperator& op = (*parts[p])[static_cast<size_t>(v)];
      // The amplitude part's moment from the picked sensors' lead fields; a slot's moment from
      // its linear pairs and its source covariance from its quadratic ones. Directions the
      // picks cannot see (the radial moment of a sphere) are left out.
      voxelRecords(v, records);
      if (records.snsLf == nullptr || !op.fit.prepare(records, op.picks.data(), static_cast<int64_t>(op.picks.size())))
        unusable(v);
    }
  }
  // The result tells whether there was a part to prepare, not whether its voxels succeeded;
  // failedVoxels gives the number taken out of use.
  return any ? 1 : 0;
}

int CMEGAmpCxcSrcPrcs::_60bInitWavMtx4MomBcmp() {
  if (!checkSelectBE4ScanStor(1)) return 0;
  // Accumulation works on the first window alone. This comes after the check, which may itself
  // have changed the storage mode to accumulation.
  if (storeMode == kAccumulation) {
    windows[0].active = 1;
    windows[1].active = windows[2].active = 0;
  }
  const Shared& s = *m_shared;
  if (s.amp.empty() && s.slot[0].empty()) return 0;
  for (int p = 0; p < 4; ++p) {
    m_measured[p].clear();
    m_moment[p].clear();
    m_computed[p].clear();
    // A last row of -1 means that no row has been solved, so matchPart and beamPickPart refuse to
    // score before _08bGetMom_LfPickSnsBcm has run.
    m_lastRow[p] = -1;
  }
  return 1;
}

// Checks that each forward sensor has samples in the trial and builds the average reference over
// them. It must run before normTrialChannels, which reads that reference, and it sets the trial
// scale back to 1, so running it afterwards would undo the normalisation.
int CMEGAmpCxcSrcPrcs::prepareTrial(CMDTrialqv* trial) {
  if (trial == nullptr) return 0;
  const Shared& s = *m_shared;
  int64_t samples = -1;
  for (int64_t j = 0; j < s.sensors; ++j) {
    const CMDChannelqv* ch = trial->getChannel(static_cast<int>(s.channel[static_cast<size_t>(j)]));
    if (ch == nullptr || ch->getDataWave() == nullptr || ch->getTotalSample() < 1) return 0;
    // The shortest channel sets the length, since the average needs a sample from every sensor:
    // channels of 1200 and 1000 samples give a reference of 1000.
    samples = samples < 0 ? ch->getTotalSample() : std::min<int64_t>(samples, ch->getTotalSample());
  }
  m_reference.clear();
  m_trialScale = 1.0;
  if (m_averageReference) {
    m_reference.assign(static_cast<size_t>(samples), 0.0);
    for (int64_t j = 0; j < s.sensors; ++j) {
      const double* x = trial->getChannel(static_cast<int>(s.channel[static_cast<size_t>(j)]))->getDataWave();
      for (int64_t t = 0; t < samples; ++t) m_reference[static_cast<size_t>(t)] += x[t];
    }
    for (double& r : m_reference) r /= static_cast<double>(s.sensors);
  }
  return 1;
}

// Derives one scale for the whole trial from the mean square of each channel over the first two
// windows. Channels weigh equally whatever their sample count: mean squares of 9 and 16 average to
// 12.5, the root is about 3.54 and the scale about 0.283. A single scale keeps the ratios between
// sensors, on which the match depends.
int CMEGAmpCxcSrcPrcs::normTrialChannels(CMDTrialqv* trial) {
  m_trialScale = 1.0;
  const Shared& s = *m_shared;
  if (trial == nullptr) return 0;
  const int64_t offset = triggerOffset(trial);
  std::vector<int64_t> seen;
  double total = 0.0;
  int64_t counted = 0;
  for (int64_t j = 0; j < s.sensors; ++j) {
    const int64_t c = s.channel[static_cast<size_t>(j)];
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;  // each channel once
    seen.push_back(c);
    const CMDChannelqv* ch = trial->getChannel(static_cast<int>(c));
    const double* x = ch != nullptr ? ch->getDataWave() : nullptr;
    if (x == nullptr || ch->getTotalSample() < 1) continue;
    const int64_t n = ch->getTotalSample();
    double sum = 0.0;
    int64_t count = 0;
    for (int w = 0; w < 2; ++w) {
      if (!windows[w].active) continue;
      // A window that reaches past the trial is cut to it: with 100 samples, 90 to 120 becomes 90
      // to 99. selectParts is stricter and refuses such a window.
      const int64_t a = std::clamp<int64_t>(windows[w].begin + offset, 0, n - 1);
      const int64_t b = std::clamp<int64_t>(windows[w].end + offset, 0, n - 1);
      for (int64_t t = a; t <= b; ++t, ++count) {
        // Samples past the end of the reference, which is as long as the shortest channel, enter
        // without it.
        const double v = m_averageReference && t < static_cast<int64_t>(m_reference.size())
                             ? x[t] - m_reference[static_cast<size_t>(t)]
                             : x[t];
        sum += v * v;
      }
    }
    if (count > 0) {
      total += sum / static_cast<double>(count);
      ++counted;
    }
  }
  if (counted == 0) return 0;
  const double r = std::sqrt(total / static_cast<double>(counted));
  // A flat trial or one with non-finite samples gives 0, and the scale keeps the value 1 set at
  // the start.
  if (!(r > 0.0) || !std::isfinite(r)) return 0;
  m_trialScale = 1.0 / r;
  return 1;
}

const double* CMEGAmpCxcSrcPrcs::sensorSamples(CMDTrialqv* trial, int64_t sensor) const {
  const CMDChannelqv* ch = trial->getChannel(static_cast<int>(m_shared->channel[static_cast<size_t>(sensor)]));
  return ch != nullptr ? ch->getDataWave() : nullptr;
}

int CMEGAmpCxcSrcPrcs::selectTrlData2AmpCxc(CMDTrialqv* trial, int window, int64_t voxel) {
  switch (scanMode) {
    case kAmplitude: return selectTrlData2Mtx01Amp(trial, window, voxel);
    case kCxc: return selectTrlData2Mtx02Cxc(trial, window, voxel);
    case kMixed: return selectTrlData2Mtx03MixAmpCxc(trial, window, voxel);
    default: return 0;
  }
}

// Fills the measured matrix of each part that has picks and is asked for in use, where bit 0 is
// the amplitude part and bits 1 to 3 are the slots; 5 selects the amplitude part and slot 1. Each
// matrix has one row per sample of the window and one column per pick. Former rows count as
// unsolved afterwards.
int CMEGAmpCxcSrcPrcs::selectParts(CMDTrialqv* trial, int window, int64_t voxel, int use) {
  const Shared& s = *m_shared;
  if (s.voxels < 1) return 0;
  if (voxel < 0 || voxel >= s.voxels) {
    showMessage(CString("The source ID is out of range which has been initialized!"));
    return 0;
  }
  if (!s.inUse[static_cast<size_t>(voxel)]) return 0;
  if (trial == nullptr) return 0;
  const CMDChannelqv* first = trial->getTotalChannel() > 0 ? trial->getChannel(0) : nullptr;
  if (first == nullptr || first->getTotalSample() < 1) {
    showMessage(CString("The forward and inverse data must have the same number of channels!"));
    return 0;
  }
  if (window != 0 && window != 1) return 0;
  const int64_t offset = triggerOffset(trial);
  // Both ends move by the trial's trigger offset, and a window that then leaves the trial is
  // refused, not cut.
  const int64_t begin = windows[window].begin + offset, end = windows[window].end + offset;
  const int64_t samples = first->getTotalSample();
  if (begin < 0 || begin >= samples || end < 0 || end >= samples) return 0;
  const int64_t m = end - begin + 1;
  if (m < 1) {
    showMessage(CString(" data sample has not been initialized correctly!"));
    return 0;
  }
  // The reference must reach the last sample of the window. This also refuses a trial for which
  // prepareTrial has not built one.
  if (m_averageReference && static_cast<int64_t>(m_reference.size()) <= end) return 0;
  // The length test above used channel 0 only. Here the channel of each forward sensor is tested,
  // because take reads their samples without further checks.
  for (int64_t j = 0; j < s.sensors; ++j) {
    const CMDChannelqv* ch = trial->getChannel(static_cast<int>(s.channel[static_cast<size_t>(j)]));
    if (begin < 0 || ch == nullptr || ch->getDataWave() == nullptr || end >= ch->getTotalSample()) return 0;
  }
  m_sensorWork.resize(static_cast<size_t>(m));
  m_sensorWorkB.resize(static_cast<size_t>(m));
  // The samples of a sensor over the window, minus the reference when there is one.
  auto take = [&](int64_t sensor, std::vector<double>& out) {
    const double* x = sensorSamples(trial, sensor) + begin;
    if (m_averageReference)
      for (int64_t r = 0; r < m; ++r)
        out[static_cast<size_t>(r)] = (x[r] - m_reference[static_cast<size_t>(begin + r)]) * m_trialScale;
    else if (m_trialScale != 1.0)
      for (int64_t r = 0; r < m; ++r) out[static_cast<size_t>(r)] = x[r] * m_trialScale;
    else
      std::copy(x, x + m, out.begin());
  };
  const std::vector<VoxelOperator>* parts[4] = {&s.amp, &s.slot[0], &s.slot[1], &s.slot[2]};
  m_rows = m;
  m_validRows = m;
  for (int p = 0; p < 4; ++p) {
    m_lastRow[p] = -1;
    if (parts[p]->empty() || !(use & (1 << p))) {
      m_measured[p].clear();
      continue;
    }
    const VoxelOperator& op = (*parts[p])[static_cast<size_t>(voxel)];
    const int64_t n = static_cast<int64_t>(op.picks.size());
    m_measured[p].assign(static_cast<size_t>(m * n), 0.0);
    for (int64_t i = 0; i < n; ++i) {
      // Amplitude picks are single sensors, so their kind is not looked up. For a single pick the
      // second sensor is not read.
      const int kind = p == 0 ? cxc::kSingle : op.picks[i].kind;
      take(op.picks[i].a, m_sensorWork);
      if (kind == cxc::kSingle) {
        for (int64_t r = 0; r < m; ++r) m_measured[p][static_cast<size_t>(r * n + i)] = m_sensorWork[r];
        continue;
      }
      take(op.picks[i].b, m_sensorWorkB);
      // The stride n writes the series down column i. A window of 10 over 100 samples fills 91
      // rows, and the remaining 9 keep the zeros from the assignment above.
      const int64_t valid =
          ampcxc::pairSeries(kind, m_sensorWork.data(), m_sensorWorkB.data(), m, cxcWindow, m_measured[p].data() + i, n);
      if (valid < 0) return 0;
      // The pick with the fewest values limits the rows for all parts, so that a solved row holds
      // real values in every column. If the selection is shorter than the window this becomes 0
      // and no row can be solved.
      m_validRows = std::min(m_validRows, valid);
      if (windowed(kind)) cxcValues = valid;
    }
  }
  // _08bGetMom_LfPickSnsBcm and _08cBmeaCmp2SI compare their window with this one, and the beam
  // pick reads its samples from the trial kept here. The trial must therefore outlive the scoring
  // of its rows.
  m_lastWindow = window;
  m_lastTrial = trial;
  return 1;
}

const double* CMEGAmpCxcSrcPrcs::measuredRow(int part, int64_t r) const {
  if (part < 0 || part > 3 || r < 0 || r >= m_rows || m_measured[part].empty()) return nullptr;
  // The number of picks follows from the matrix size. Rows from m_validRows on are handed out as
  // well, and their windowed columns hold zeros.
  const int64_t n = static_cast<int64_t>(m_measured[part].size()) / m_rows;
  return m_measured[part].data() + r * n;
}

int64_t CMEGAmpCxcSrcPrcs::triggerOffset(const CMDTrialqv* trial) const {
  if (!alignTrigger || markerData == nullptr || trial == nullptr) return 0;
  const MarkTrigClass* point = markerData->getMarkPt4Trl(static_cast<int>(trial->getTrialIdentity().index));
  // The shift is the trial's own marker start less the mean one: 512 against 500 moves the windows
  // 12 samples later. Without a marker for the trial nothing moves.
  return point != nullptr ? point->ptBegin - markerData->getMeanTrgShft2Syn() : 0;
}

int64_t CMEGAmpCxcSrcPrcs::scoredRows(int64_t m) const {
  // One windowed slot shortens the result for all parts: 100 samples and a window of 10 leave 91
  // rows, and a window longer than the samples leaves none.
  for (int slot = 0; slot < 3; ++slot)
    if (!m_shared->slot[slot].empty() && m_shared->slotWindowed[slot])
      return std::max<int64_t>(0, m - cxcWindow + 1);
  return m;
}

// Fits one measured row and returns the source values and the pick values they predict. The moment
// vector holds the C linear components when there are linear picks, followed by the C(C+1)/2
// covariance values when there are quadratic ones. With three components and both kinds of pick
// that makes 9 values.
int CMEGAmpCxcSrcPrcs::solveRow(const VoxelOperator& op, const double* y, std::vector<double>& moment,
                                std::vector<double>& computed) const {
  const int64_t n = static_cast<int64_t>(op.picks.size());
  if (op.fit.pairs() < 1) return 0;
  // The moment from the linear picks, then the upper triangle of the source covariance (row by
  // row) from the quadratic pairs.
  const int64_t C = op.fit.components();
  double m3[3], cov[6];
  computed.assign(static_cast<size_t>(n), 0.0);
  op.fit.solve(y, computed.data(), m3, cov);
  moment.clear();
  if (op.fit.linearPairs() > 0) moment.assign(m3, m3 + C);
  if (op.fit.quadraticPairs() > 0) {
    // The solver keeps the diagonal in positions 0 to 2 and the off-diagonal values in 3 to 5.
    // Reading the upper triangle row by row takes positions 0, 3, 4, 1, 5, 2 for three components
    // and 0, 3, 1 for two.
    const int slotOf[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};
    for (int64_t i = 0; i < C; ++i)
      for (int64_t j = i; j < C; ++j) moment.push_back(cov[slotOf[i][j]]);
  }
  return 1;
}

// Solves one row in each part that was selected. The window must be the one last selected, and the
// row must lie below m_validRows, since later rows lack values for windowed pairs. The voxel has
// to be the one selected too, because the measured matrices are overwritten by each selection.
int CMEGAmpCxcSrcPrcs::_08bGetMom_LfPickSnsBcm(int window, int64_t voxel, int64_t row) {
  const Shared& s = *m_shared;
  if (window != m_lastWindow || voxel < 0 || voxel >= s.voxels || row < 0 || row >= m_validRows) return 0;
  const std::vector<VoxelOperator>* parts[4] = {&s.amp, &s.slot[0], &s.slot[1], &s.slot[2]};
  bool any = false;
  for (int p = 0; p < 4; ++p) {
    if (parts[p]->empty() || m_measured[p].empty()) continue;
    const VoxelOperator& op = (*parts[p])[static_cast<size_t>(voxel)];
    const int64_t n = static_cast<int64_t>(op.picks.size());
    if (!solveRow(op, m_measured[p].data() + row * n, m_moment[p], m_computed[p])) return 0;
    // Marks the row as solved; scoring any other row of this part gives 0.
    m_lastRow[p] = row;
    any = true;
  }
  return any ? 1 : 0;
}

// Scores the measured row of a part against the values computed from its fit. Part 0 goes to the
// amplitude matcher, the slots share the other one.
int64_t CMEGAmpCxcSrcPrcs::matchPart(const VoxelOperator& op, int part, int64_t row, double* out) {
  const int64_t n = static_cast<int64_t>(op.picks.size());
  if (m_lastRow[part] != row || n < 1) return 0;
  // The matcher receives modifiable buffers, so it works on copies. The stored row and its
  // computed values stay intact for another call.
  std::vector<double> y(m_measured[part].begin() + row * n, m_measured[part].begin() + (row + 1) * n);
  std::vector<double> c = m_computed[part];
  int64_t count = kMatchValues;
  CSrcSnsAmpMatchqv& matcher = part == 0 ? ampMatch : cxcMatch;
  return cxc::scanMatch(matcher, n, y.data(), c.data(), count, out) > 0 ? count : 0;
}

int64_t CMEGAmpCxcSrcPrcs::beamPickPart(int64_t voxel, int window, int64_t sample, int64_t row, int64_t room,
                                         double* values) {
  const Shared& s = *m_shared;
  // The row's measured, computed and moment values, and the voxel's lead field at every sensor.
  if (s.amp.empty() || m_lastRow[0] != row || m_measured[0].empty() || m_moment[0].empty() || !beamPick ||
      s.lf.empty() || m_lastTrial == nullptr)
    return 0;
  // The beam pick expects a plain moment with one value per component. A vector that also carries
  // covariance values is longer and is refused.
  if (static_cast<int64_t>(m_moment[0].size()) != s.components) return 0;
  // The sample read as the selection read the window: moved by the trial's trigger offset, else
  // an aligned scan would match the picks' samples of another time than the row's moment.
  const int64_t at = sample + triggerOffset(m_lastTrial);
  int64_t count = room;
  return beamPick->pickMatch(&ampMatch, s.sensors, s.components, s.lf.data() + voxel * s.sensors * s.components,
                             s.channel.data(), m_moment[0].data(), m_lastTrial, window, at, voxel, m_trialScale, count,
                             values);
}

// Scores the row that _08bGetMom_LfPickSnsBcm has just solved. On entry count is the room in
// values, at least kMatchValues, and on success it is the number written. sample is given without
// the trigger offset, which beamPickPart adds itself.
int64_t CMEGAmpCxcSrcPrcs::_08cBmeaCmp2SI(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count,
                                          double* values) {
  const Shared& s = *m_shared;
  if (values == nullptr || window != m_lastWindow || voxel < 0 || voxel >= s.voxels || count < kMatchValues) return 0;
  const int64_t room = count;
  if (scanMode == kAmplitude) {
    const int64_t n = beamPickPart(voxel, window, sample, row, room, values);
    // The direction values follow the match measures in the same array, so there must be room left
    // for at least one per component.
    if (n < 1 || room - n < s.components) return 0;
    CMMatrix2Dqv moments;
    double** m = moments.checkInit(1, static_cast<int64_t>(m_moment[0].size()));
    if (m == nullptr) return 0;
    std::copy(m_moment[0].begin(), m_moment[0].end(), m[0]);
    int64_t left = room - n;
    // With the correction switched on, the direction step also receives the first match measure,
    // which is why the pick match has to come first.
    const int64_t k = momentDir.m_bMatchCorrect ? momentDir.mom2SrcImg_crl(&moments, 0, left, values + n, values[0])
                                                : momentDir.mom2SrcImg(&moments, 0, left, values + n);
    count = n + k;
    return count;
  }
  if (scanMode == kCxc) {
    if (s.slot[0].empty()) return 0;
    // Slot 0 is part 1 in the measured and computed arrays.
    count = matchPart(s.slot[0][static_cast<size_t>(voxel)], 1, row, values);
    return count;
  }
  if (scanMode != kMixed) return 0;
  // The amplitude measures are written into values first and the slots are then folded into them
  // one by one. If the amplitude part or a slot in use gives no measures, the voxel gets no
  // result.
  const int64_t na = beamPickPart(voxel, window, sample, row, room, values);
  if (na < 1) return 0;
  int parts = 1;
  double buffer[kMatchValues];
  for (int slot = 0; slot < 3; ++slot) {
    if (s.slot[slot].empty()) continue;
    const int64_t ns = matchPart(s.slot[slot][static_cast<size_t>(voxel)], slot + 1, row, buffer);
    if (ns < 1) return 0;
    for (int64_t k = 0; k < std::min(ns, na); ++k) values[k] = mixedCombination == 1 ? values[k] + buffer[k] : values[k] * buffer[k];
    ++parts;
  }
  for (int64_t k = 0; k < na; ++k) {
    // A sum becomes a mean and a product a geometric mean, so the result stays on the scale of one
    // part. With two parts of 0.8 and 0.5 the mean is 0.65 and the root of 0.4 about 0.63. A
    // product that is not positive gives 0, since its fractional power may not be a real number.
    if (mixedCombination == 1)
      values[k] /= parts;
    else
      values[k] = values[k] > 0.0 ? std::pow(values[k], 1.0 / parts) : 0.0;
  }
  count = na;
  return count;
}

// Three components give 18 values per voxel, two give 16.
int64_t CMEGAmpCxcSrcPrcs::valuesPerVoxelImage() const { return 2 * m_shared->components + 12; }

CVolumSourcImagqv* CMEGAmpCxcSrcPrcs::_91getSam4Default(int64_t values, int64_t slices) {
  // -1 asks for the pipeline's own value count or for the slices of the first window; any other
  // number below 1 is refused further down.
  if (values == -1) values = pointsPerVoxel;
  if (slices == -1) slices = windows[0].slices;
  const int64_t voxels = m_shared->voxels;
  if (values < 1 || slices < 1 || slices > INT32_MAX || voxels < 1) return nullptr;
  std::unique_ptr<double[]> data;
  std::unique_ptr<CVolumSourcImagqv> image =
      srcscan::newScanImage(*this, voxels, values, slices, "the amplitude CxC source image", data);
  if (!image) return nullptr;
  // The template is copied before the sizes, the grid and the data are set, so that these replace
  // its own.
  if (const CVolumSourcImagqv* pattern = templateImage()) *image = *pattern;
  // The grid is used only when it accounts for every voxel: 27 by 17 by 34 points need exactly
  // 15606. Otherwise, as with virtual sensors, the voxels are laid out in a single row.
  const bool onGrid = m_grid.dims[0] * m_grid.dims[1] * m_grid.dims[2] == voxels;
  if (onGrid) {
    // release() gives up the buffer, so from here on the image has to own it.
    image->setSamTimVxlData(static_cast<int>(slices), m_grid.dims[0], m_grid.dims[1], m_grid.dims[2], values,
                            data.release());
    image->setSAMstartPoint(m_grid.start[0], m_grid.start[1], m_grid.start[2]);
    image->setSAMendPoint(m_grid.end[0], m_grid.end[1], m_grid.end[2]);
    image->setSAMstep(m_grid.step);
  } else {
    image->setSamTimVxlData(static_cast<int>(slices), voxels, 1, 1, values, data.release());
  }
  image->setSrcMoments(static_cast<int>(m_shared->components));
  image->zeroVolume();
  // The caller takes over the image and has to attach it to a trial or delete it.
  return image.release();
}

int CMEGAmpCxcSrcPrcs::addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name) {
  if (image == nullptr || trial == nullptr) return 0;
  CString label = name;
  // An empty name is replaced by the session name and current trial number, for example
  // name_trial_3. Without a dataset it stays empty.
  if (label.IsEmpty() && megData != nullptr)
    label.Format("%s_trial_%d", megData->getSessionName(), megData->getCurrentTrialIndx());
  return srcscan::attachImageToTrial(image, trial, label);
}

int CMEGAmpCxcSrcPrcs::addImage2Sum(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum) {
  return srcscan::addImageToSum(image, sum);
}

int CMEGAmpCxcSrcPrcs::_99addSamSum2TrlSum(CVolumSourcImagqv* a, CVolumSourcImagqv* b, CVolumSourcImagqv* c,
                                           CMDTrialqv* trial, int count) {
  return srcscan::attachSumImages(*this, a, b, c, trial, count, false);
}

CString CMEGAmpCxcSrcPrcs::getSettingInfo() const {
  return srcscan::scanSettingNote(normVoxLfRms, scanMode, cxcMode, static_cast<int>(resultTrialIndex),
                                  multiTrialResults, recordedTrialsOnly, matrixWork.m_nInvMethod, svdFace.m_nSvdType,
                                  markerData);
}
