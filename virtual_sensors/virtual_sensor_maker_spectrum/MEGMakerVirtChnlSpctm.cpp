// The virtual spectrum maker: lead fields at the virtual sensors, their beams, the unit-gain
// beamformer per trial and frequency, and the walk over the trials.
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"

#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSpctmBeamFilter.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSpctmWindow.h"

#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "afxui/Dialog.h"
#include "afxui/Ui.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <thread>

namespace {

constexpr const char* kChannelsMessage = "The forward and inverse data must have the same number of channels!";
constexpr const char* kSampleMessage = " data sample has not been initialized correctly!";

// The spectrum tables of kind `kind` of a trial's channel; null when it has none.
CSpctmChnlqv* channelSpectrum(CMDTrialqv* t, int64_t channel, int kind) {
  // The range is tested before the index is narrowed to int, so channel ids taken from the lead
  // field records can be passed in directly and a wrong one gives null.
  if (!t || channel < 0 || channel >= t->getTotalChannel()) return nullptr;
  CMDChannelqv* c = t->getChannel(static_cast<int>(channel));
  return c ? c->getSpctmChnl(false, kind) : nullptr;
}

// A trial with channels and a window of more than one cell; otherwise the message says which.
bool usableTrialWindow(CMDTrialqv* t, INT64 timeCount, INT64 freqCount) {
  if (t->getTotalChannel() < 1) {
    AfxMessageBox(kChannelsMessage);
    return false;
  }
  // Both counts must be at most one for a refusal: 1 time by 20 frequencies passes, 1 by 1 does
  // not.
  if (timeCount <= 1 && freqCount <= 1) {
    AfxMessageBox(kSampleMessage);
    return false;
  }
  return true;
}

}  // namespace

void CVirtSpctmBeamStore::clear() {
  // inv01posSnsLf4BeamLfnxFwd appends to forwardChannels, so without emptying the store first a
  // second run would list the sensors of both runs.
  components = forwardSensors = 0;
  forwardChannels.clear();
  rows.clear();
  channels.clear();
  leadFields.clear();
  direction.clear();
}

// ---- CMEGMakerVirtChnlSpctm ----

CMEGMakerVirtChnlSpctm::CMEGMakerVirtChnlSpctm() = default;

CMEGMakerVirtChnlSpctm::CMEGMakerVirtChnlSpctm(const CMEGMakerVirtChnlSpctm& other) { copySettings(other); }

CMEGMakerVirtChnlSpctm& CMEGMakerVirtChnlSpctm::operator=(const CMEGMakerVirtChnlSpctm& other) {
  if (this != &other) copySettings(other);
  return *this;
}

CMEGMakerVirtChnlSpctm::~CMEGMakerVirtChnlSpctm() {
  // The maker owns its three stores. Those that were not made yet are null, and deleting null does
  // nothing.
  delete m_dataFwd;
  delete m_dataInvs;
  delete m_dataWts;
}

void CMEGMakerVirtChnlSpctm::copySettings(const CMEGMakerVirtChnlSpctm& o) {
  // Assigns just the settings base of the two makers. The store pointers must not be copied with
  // it, since each maker deletes its own in the destructor.
  static_cast<CVirtSpctmMakerSettings&>(*this) = o;
  beamSensors = o.beamSensors;
  beamPerComponent = o.beamPerComponent;
  regularisation = o.regularisation;
  threads = o.threads;
  // The stores and what was computed with them stay with the original.
}

CMDataForwardqv* CMEGMakerVirtChnlSpctm::getDataFwd(bool create) { return virtSpctmStoreOf(m_dataFwd, create); }

CVirtSpctmBeamStore* CMEGMakerVirtChnlSpctm::getDataInvs(int create) {
  return virtSpctmStoreOf(m_dataInvs, create != 0);
}

CVirtSpctmWeightStore* CMEGMakerVirtChnlSpctm::getDataWtsRI(int create) {
  return virtSpctmStoreOf(m_dataWts, create != 0);
}

int CMEGMakerVirtChnlSpctm::checkMEGData4cmpVirtSpctm() {
  const CSpctmTrialqv* s = trial ? trial->getSpctmTrial(false, spectrumKind) : nullptr;
  // The counts change only when the window fits.
  INT64 nt = 0, nf = 0;
  if (!checkVirtSpctmWindow(s, timeStart, timeEnd, nt, freqStart, freqEnd, nf)) return 0;
  timeCount = nt;
  freqCount = nf;
  return 1;
}

double CMEGMakerVirtChnlSpctm::estimateOutputBytes() const {
  const double sensors = virtSnsList ? static_cast<double>(virtSnsList->GetSize()) : 0.0;
  // Outside trial mode 0 all trials of the dataset are counted, also those that the walk may skip
  // for their marker or quality, so the estimate can be higher than the need.
  double trials = 1.0;
  if (dataset && trialMode != 0 && dataset->getTotalTrial() > 1) trials = dataset->getTotalTrial();
  // A window whose end lies before its start counts as zero cells, not as a negative size. The
  // products are formed in double, where large windows cannot overflow an integer.
  const double nt = static_cast<double>(std::max<INT64>(timeEnd - timeStart + 1, 0));
  const double nf = static_cast<double>(std::max<INT64>(freqEnd - freqStart + 1, 0));
  // Two tables of nt rows of nf doubles, with a row pointer each, per virtual sensor and trial,
  // and the cross-spectral density of a trial (nf matrices over its channels).
  const double channels = trial ? static_cast<double>(trial->getTotalChannel()) : 0.0;
  // For 1 trial, 2 sensors, 100 times, 50 frequencies and 150 channels, with 8-byte pointers: 2 x
  // 2 x (40000 + 800) = 163200 bytes for the tables and 50 x 150 x 150 x 8 = 9000000 for the
  // cross-spectra. The second part is not multiplied by the trials because m_csd is reused from
  // one trial to the next.
  return trials * sensors * 2.0 * (nt * nf * sizeof(double) + nt * sizeof(double*)) +
         nf * channels * channels * sizeof(double);
}

bool CMEGMakerVirtChnlSpctm::outputFits() const {
  ULONGLONG available = 0;
  // When the free memory cannot be read the run is allowed; a shortage then shows up as a failed
  // allocation while a trial is computed.
  if (!afx::sys::availableMemory(available)) return true;
  return estimateOutputBytes() <= static_cast<double>(available);
}

// ---- CMEGMakerVirtChnlSpctm00DataPrcs ----

int CMEGMakerVirtChnlSpctm00DataPrcs::setMDTrialqv(CMDTrialqv* t) {
  trial = t;
  return 1;
}

int CMEGMakerVirtChnlSpctm00DataPrcs::setMEGDataqv(CMEGDataqv* d) {
  dataset = d;
  return 1;
}

int CMEGMakerVirtChnlSpctm00DataPrcs::setInfDialog(CDialog* dialog) {
  infoDialog = dialog;
  return 1;
}

int CMEGMakerVirtChnlSpctm00DataPrcs::updateMEGdata() {
  // With a dataset list, the dataset and trial set through the setters are replaced by what the
  // list gives; without one they stay as they are. Pointers to either that were read before this
  // call may therefore differ from the members after it.
  if (dataSets) {
    dataset = dataSets->getSessionData(-1);
    trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  }
  return 1;
}

int CMEGMakerVirtChnlSpctm00DataPrcs::updateProgressInf(INT64 count, INT64 index) {
  CString text;
  // The prefix set by the trial walk comes first: with last trial 4, trial 2 and 9 sensors, index
  // 3 reads "Computing virtual sensor:4->2::9->3".
  text.Format("%s%I64d->%I64d", progressPrefix.GetString(), count, index);
  return setDlgInfo(text);
}

int CMEGMakerVirtChnlSpctm00DataPrcs::setDlgInfo(const CString& text) {
  // The text is kept before the early returns, so infoText holds it even when the result 0 says
  // that nothing was shown.
  infoText = text;
  if (!infoDialog) return 0;
  if (afxui::isUiThread()) {
    if (!infoDialog->IsWindowVisible()) return 0;
    infoDialog->SetWindowText(text);
    return 1;
  }
  // A worker never touches the window: the text goes to it as a posted copy.
  return settingsparts::postText(infoDialog->GetSafeHwnd(), kVirtSpctmProgressMessage, text) ? 1 : 0;
}

int CMEGMakerVirtChnlSpctm00DataPrcs::checkSrcSlices() {
  constexpr int kLimit = 12000;
  if (sliceLength > kLimit) {
    CString q;
    q.Format("Active source time window is too wide, would you like to limit to %d with accumulated spectrogram?",
             kLimit);
    // A length of 15000 becomes 12000 on Yes and stays 15000 on any other answer.
    if (AfxMessageBox(q, MB_YESNO) == IDYES) sliceLength = kLimit;
  }
  // Zero and negative lengths become 1, so the length is at least one after this call.
  if (sliceLength <= 0) sliceLength = 1;
  return 1;
}

// ---- CMEGMakerVirtChnlSpctm01Ldfd ----

int CMEGMakerVirtChnlSpctm01Ldfd::_11setVirtSnsPos() {
  // This step and the next one make the forward store when there is none. The later lead field
  // steps just look it up and return 0 without it.
  CMDataForwardqv* fwd = getDataFwd(true);
  if (!fwd || !virtSnsList || virtSnsList->GetSize() < 1) return 0;
  // No anatomy constrains the positions; lead fields in SI units from millimetre positions.
  fwd->constrained = 0;
  fwd->toMetre = 1;
  fwd->unitFactor = 0.001;
  return fwd->initFwdPosVsp(virtSnsList);
}

int CMEGMakerVirtChnlSpctm01Ldfd::_11setPhysSnsPos() {
  // This may put another trial in place, so inv02InitSrcSnsLfd4MomBcmp, which runs later, fits the
  // window to `trial` again.
  updateMEGdata();
  CMDataForwardqv* fwd = getDataFwd(true);
  CSpctmTrialqv* s = trial ? trial->getSpctmTrial(false, spectrumKind) : nullptr;
  // The trial's spectra must have been computed before the run; without them there is no sensor
  // choice to take over.
  if (!fwd || !s) return 0;
  m_trialSpectrum = s;
  // The forward sensors are the channels the spectra were computed for, with the spectrum's
  // good-sensor and visible-sensor flags. The spectral channel mode takes the channels that carry
  // spectra (those are the visible ones the spectra were made for); the forward set's last
  // argument selects reference sensors, so the visible flag is not passed there.
  goodSensorsOnly = s->m_analysisFlag[0];
  visibleSensorsOnly = s->m_analysisFlag[1];
  return fwd->initFwdChn(dataset, trial, 1, goodSensorsOnly, 0);
}

int CMEGMakerVirtChnlSpctm01Ldfd::_13prepareData4GridSnsLf() {
  CMDataForwardqv* fwd = getDataFwd(false);
  if (!fwd) return 0;
  // Asks for two lead field components per position in the tangential case and three otherwise.
  // The beams accept one to three, and take over a sensor's direction with three only.
  return fwd->prepare4VoxSnsLfdScan(fwd->isTangentialLfd() ? 2 : 3);
}

int CMEGMakerVirtChnlSpctm01Ldfd::_14computeVoxSnsLfx() {
  CMDataForwardqv* fwd = getDataFwd(false);
  if (!fwd) return 0;
  CMForwardqv model;
  // Matches the forward set, which _11setPhysSnsPos builds without reference sensors.
  model.useReferenceSensors = 0;
  const int done = model.isFwdOptimized() ? model.gridDewarLfx(fwd) : model.gridDewarLfd(fwd);
  // The post-processing runs only when the scan succeeded, and either failing gives 0.
  return done && fwd->postScanLfProcess() ? 1 : 0;
}

int CMEGMakerVirtChnlSpctm01Ldfd::_16fwdVoxSnsLfd2Svd() {
  CMDataForwardqv* fwd = getDataFwd(false);
  if (!fwd || fwd->getNumSrc() < 1 || !fwd->getVoxSnsLfx()) return 0;
  // Without normalisation the fields keep their physical scale, and that counts as success.
  if (!normaliseLeadFields) return 1;
  for (int64_t s = 0; s < fwd->getNumSrc(); ++s) {
    CFISrcSnsLf* lf = fwd->getVoxSnsLfx4ID(s);
    if (!lf || lf->numSns < 1 || lf->numLf < 1) continue;
    double sum = 0.0;
    for (int64_t j = 0; j < lf->numSns; ++j)
      for (int64_t k = 0; k < lf->numLf; ++k) sum += lf->snsLf[j].getLf(k) * lf->snsLf[j].getLf(k);
    // One factor serves the whole source, so the ratios between its sensors and components, and
    // with them the later choice of the strongest sensors, stay the same. For two sensors with one
    // component, 3 and 4, the value is sqrt(25 / 2) = 3.54 and the fields become 0.85 and 1.13.
    const double rms = std::sqrt(sum / static_cast<double>(lf->numSns * lf->numLf));
    // Written as a negation so that NaN is caught together with zero; dividing by either would
    // spoil all fields of the source.
    if (!(rms > 0.0) || !std::isfinite(rms)) continue;  // left as it is; its beam is refused
    for (int64_t j = 0; j < lf->numSns; ++j)
      for (int64_t k = 0; k < lf->numLf; ++k) lf->snsLf[j].setLf(k, lf->snsLf[j].getLf(k) / rms);
  }
  return 1;
}

int CMEGMakerVirtChnlSpctm01Ldfd::doAllFwd4VirtSns() {
  // The order matters: positions and sensors define the forward set, which is then prepared and
  // computed, and scaling needs finished fields. The first step that fails ends the chain.
  if (!_11setVirtSnsPos() || !_11setPhysSnsPos() || !_13prepareData4GridSnsLf() || !_14computeVoxSnsLfx()) return 0;
  return _16fwdVoxSnsLfd2Svd();
}

// ---- CMEGMakerVirtChnlSpctm02PosLfdBeam ----

int CMEGMakerVirtChnlSpctm02PosLfdBeam::inv01posSnsLf4BeamLfnxFwd() {
  CMDataForwardqv* fwd = getDataFwd(false);
  CVirtSpctmBeamStore* beams = getDataInvs(1);
  if (!fwd || !beams || fwd->getNumSrc() < 1 || !fwd->getVoxSnsLfx()) return 0;
  const int64_t sources = fwd->getNumSrc();
  // The old beams are dropped before the new ones are checked, so a failure below cannot leave
  // those of an earlier run in use.
  beams->clear();
  beams->components = fwd->getNumLf();
  beams->forwardSensors = fwd->getNumSns();
  // Each source gets its entry up front, even if it is skipped below, so the source number stays
  // the index into all lists and matches the position in virtSnsList.
  beams->rows.assign(static_cast<size_t>(sources), {});
  beams->channels.assign(static_cast<size_t>(sources), {});
  beams->leadFields.assign(static_cast<size_t>(sources), {});
  beams->direction.assign(static_cast<size_t>(sources), std::vector<double>(3, 0.0));
  const int64_t comps = beams->components;
  if (comps < 1 || comps > 3 || beams->forwardSensors < 1) return 0;
  // Every holder has a record per forward sensor, in the same order.
  const CFISrcSnsLf* first = fwd->getVoxSnsLfx4ID(0);
  // Source 0 sets the channel order that the other sources are compared with, so without its
  // holder no beam can be made at all.
  if (!first || first->numSns != beams->forwardSensors) return 0;
  for (int64_t j = 0; j < first->numSns; ++j) beams->forwardChannels.push_back(first->snsLf[j].chnlID);
  for (int64_t s = 0; s < sources; ++s) {
    const CFISrcSnsLf* lf = fwd->getVoxSnsLfx4ID(s);
    // A skipped source keeps empty lists. cmp01GetTimSnsMtx4SrcTrlSlc later reports it as
    // kVoxelNoLeadField while the other sources go on.
    if (!lf || lf->inUse == 0 || lf->numLf != comps || lf->numSns != beams->forwardSensors) continue;
    const int64_t c = lf->numSns;
    bool finite = true;
    std::vector<double> strength(static_cast<size_t>(c));
    for (int64_t j = 0; j < c; ++j) {
      double sum = 0.0;
      for (int64_t k = 0; k < comps; ++k) sum += lf->snsLf[j].getLf(k) * lf->snsLf[j].getLf(k);
      // The strength of a sensor is the root mean square over its components: 3 and 4 give
      // sqrt(12.5) = 3.54.
      strength[static_cast<size_t>(j)] = std::sqrt(sum / static_cast<double>(comps));
      // Sensor j must be the same channel as in source 0, because j is later used as row and
      // column of the one cross-spectral matrix shared by all sources. A different order would
      // pair fields with the wrong channels.
      finite = finite && std::isfinite(sum) && lf->snsLf[j].chnlID == beams->forwardChannels[static_cast<size_t>(j)];
    }
    if (!finite) continue;
    // Only as many sensors as there are can be picked; the beam holds no unfilled entries.
    std::vector<int64_t> picked;
    std::vector<int64_t> order(static_cast<size_t>(c));
    // Appends the `count` sensors with the largest key to `picked`, strongest first. Different
    // picks can take the same sensor, which then has one row for each of them.
    auto pick = [&](int64_t count, const std::function<double(int64_t)>& key) {
      // Asking for 30 of 20 sensors takes 20; zero or a negative number takes none.
      count = std::min(count, c);
      if (count <= 0) return;
      std::iota(order.begin(), order.end(), 0);
      // Equal keys are ordered by the lower index, so the choice is the same on each run. With
      // strengths 5, 9, 9, 2 and a count of 2, sensors 1 and 2 are taken in that order.
      auto larger = [&](int64_t a, int64_t b) { return key(a) > key(b) || (key(a) == key(b) && a < b); };
      // Brings the wanted sensors to the front without sorting the rest, so the sort below handles
      // just `count` entries.
      std::nth_element(order.begin(), order.begin() + (count - 1), order.end(), larger);
      std::sort(order.begin(), order.begin() + count, larger);
      picked.insert(picked.end(), order.begin(), order.begin() + count);
    };
    pick(beamSensors, [&](int64_t j) { return strength[static_cast<size_t>(j)]; });
    for (int64_t k = 0; k < comps; ++k) pick(beamPerComponent, [&](int64_t j) { return std::fabs(lf->snsLf[j].getLf(k)); });
    auto& rows = beams->rows[static_cast<size_t>(s)];
    auto& ch = beams->channels[static_cast<size_t>(s)];
    auto& g = beams->leadFields[static_cast<size_t>(s)];
    for (int64_t j : picked) {
      rows.push_back(j);
      ch.push_back(lf->snsLf[j].chnlID);
      // The fields lie sensor by sensor: component k of beam sensor b is at b x comps + k, so with
      // three components sensor 4, component 1 is entry 13. Rows, channels and fields must be
      // appended together to stay aligned.
      for (int64_t k = 0; k < comps; ++k) g.push_back(lf->snsLf[j].getLf(k));
    }
    // The sensor's direction in the lead fields' components.
    const CVirtSnsParamqv* p = s < virtSnsList->GetSize() ? virtSnsList->elementAt(static_cast<INT_PTR>(s)) : nullptr;
    // The direction has three coordinates and fits the fields only when these have three
    // components too. Otherwise it stays zero, as it does for a source without a parameter record.
    if (p && comps == 3) {
      auto& d = beams->direction[static_cast<size_t>(s)];
      for (int k = 0; k < 3; ++k) d[static_cast<size_t>(k)] = p->direction[k];
    }
  }
  return 1;
}

int CMEGMakerVirtChnlSpctm02PosLfdBeam::inv02InitSrcSnsLfd4MomBcmp() {
  CVirtSpctmBeamStore* beams = getDataInvs(0);
  if (!beams) return 0;
  // Needs the beams of inv01posSnsLf4BeamLfnxFwd, since there is one status per beam. The steps
  // for a single voxel refuse to run while the two sizes differ.
  voxelStatus.assign(beams->channels.size(), kVoxelNotComputed);
  return checkMEGData4cmpVirtSpctm();
}

// ---- CMEGMakerVirtChnlSpctm03MomBcmp ----

int CMEGMakerVirtChnlSpctm03MomBcmp::cmp01GetTimSnsMtx4SrcTrlSlc(INT64 voxel, CMDTrialqv* t) {
  CVirtSpctmBeamStore* beams = getDataInvs(0);
  if (!beams || !t || voxel < 0 || voxel >= static_cast<INT64>(beams->channels.size()) ||
      voxelStatus.size() != beams->channels.size())
    return 0;
  if (!usableTrialWindow(t, timeCount, freqCount)) return 0;
  // Writes go to this voxel's own entry only, which lets trialVirtSns call this for different
  // voxels on several threads.
  int& status = voxelStatus[static_cast<size_t>(voxel)];
  const auto& ch = beams->channels[static_cast<size_t>(voxel)];
  if (ch.empty()) {
    status = kVoxelNoLeadField;
    return 0;
  }
  // The beam's sensors must carry spectra of the kind over the window in this very trial.
  int64_t carrying = 0;
  for (int64_t c : ch) {
    INT64 times = 0, freqs = 0;
    const CSpctmChnlqv* sp = channelSpectrum(t, c, spectrumKind);
    // Tables 0 and 1 are the real and imaginary parts. timeEnd and freqEnd are the last cells
    // used, so they must lie below the sizes: with 200 times, 199 fits and 200 does not.
    if (sp && sp->getSpctmDataPtr(0, &times, &freqs) && sp->getSpctmDataPtr(1) && timeEnd < times && freqEnd < freqs)
      ++carrying;
  }
  // One sensor without a fitting spectrum rules out the whole beam, because weights for it could
  // not be applied. A beam also needs at least two sensors.
  if (carrying != static_cast<int64_t>(ch.size()) || carrying < 2) {
    status = kVoxelNoBeam;
    return 0;
  }
  return 1;
}

int CMEGMakerVirtChnlSpctm03MomBcmp::prepareTrialCsd(CMDTrialqv* t) {
  // Cleared first, so that after a failure below cmp02GetMomBcmp4LfdTimData and computVirtSns
  // refuse to work with the matrices of an earlier trial.
  m_csdTrial = nullptr;
  CVirtSpctmBeamStore* beams = getDataInvs(0);
  if (!beams || !t || beams->forwardChannels.empty()) return 0;
  const size_t n = beams->forwardChannels.size();
  m_fwdRe.assign(n, nullptr);
  m_fwdIm.assign(n, nullptr);
  m_fwdRow.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    INT64 times = 0, freqs = 0;
    const CSpctmChnlqv* sp = channelSpectrum(t, beams->forwardChannels[i], spectrumKind);
    const double* re = sp ? sp->getSpctmDataPtr(0, &times, &freqs) : nullptr;
    const double* im = sp ? sp->getSpctmDataPtr(1) : nullptr;
    // The matrices span all forward sensors, so a single channel without a fitting spectrum fails
    // the trial, even if no beam uses that channel.
    if (!re || !im || timeEnd >= times || freqEnd >= freqs) {
      CString text;
      text.Format("Channel %d of trial %d has no spectrum that covers the time and frequency window!",
                  static_cast<int>(beams->forwardChannels[i]), static_cast<int>(t->getTrialIdentity().index));
      AfxMessageBox(text);
      return 0;
    }
    // The pointers are borrowed from the trial's channel spectra, which must not be changed or
    // freed while the matrices are computed.
    m_fwdRe[i] = re;
    m_fwdIm[i] = im;
    // Each channel keeps its own row length, since its table may hold more frequencies than the
    // window uses.
    m_fwdRow[i] = freqs;
  }
  try {
    if (!virtspctm::windowCrossSpectra(m_fwdRe.data(), m_fwdIm.data(), static_cast<int>(n), m_fwdRow.data(), timeStart,
                                       timeCount, freqStart, freqCount, m_csd, threads))
      return 0;
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  // Set last: it marks m_csd as complete and as belonging to this trial.
  m_csdTrial = t;
  return 1;
}

int CMEGMakerVirtChnlSpctm03MomBcmp::cmp02GetMomBcmp4LfdTimData(INT64 voxel) {
  CVirtSpctmBeamStore* beams = getDataInvs(0);
  CVirtSpctmWeightStore* wts = getDataWtsRI(0);
  // Needs prepareTrialCsd for the trial and wts01posSnsBcm4Mom for the records. It reads the
  // shared matrices and writes just this voxel's record and status, so voxels can run side by
  // side.
  if (!beams || !wts || !m_csdTrial || voxel < 0 || voxel >= static_cast<INT64>(beams->channels.size()) ||
      wts->voxels.size() != beams->channels.size() || voxelStatus.size() != beams->channels.size())
    return 0;
  int& status = voxelStatus[static_cast<size_t>(voxel)];
  const auto& rows = beams->rows[static_cast<size_t>(voxel)];
  const int beam = static_cast<int>(rows.size());
  const int comps = static_cast<int>(beams->components);
  if (beam < 2) {
    status = rows.empty() ? kVoxelNoLeadField : kVoxelNoBeam;
    return 0;
  }
  CVirtSpctmWeightRecord& rec = wts->voxels[static_cast<size_t>(voxel)];
  const int n = static_cast<int>(beams->forwardChannels.size());
  try {
    rec.beamSensors = beam;
    // The weights are stored as one row of `beam` values per frequency, and the orientation as
    // three values per frequency. Sizing both here keeps the writes in the loop inside the
    // buffers.
    rec.weights.assign(static_cast<size_t>(freqCount) * beam, 0.0);
    rec.orientation.assign(static_cast<size_t>(freqCount) * 3, 0.0);
    const double* g = beams->leadFields[static_cast<size_t>(voxel)].data();
    const double* dir = beams->direction[static_cast<size_t>(voxel)].data();
    for (INT64 f = 0; f < freqCount; ++f) {
      // Each frequency of the window has its own n x n matrix and filter. For f = 2, n = 150 and a
      // beam of 20, the matrix starts at entry 45000, the weights at 40 and the orientation at 6.
      const int r = virtspctm::beamWeights(g, beam, comps, m_csd.data() + static_cast<size_t>(f) * n * n, n, rows.data(),
                                           regularisation, dir, rec.weights.data() + static_cast<size_t>(f) * beam,
                                           rec.orientation.data() + static_cast<size_t>(f) * 3);
      // The first frequency without a filter gives up the voxel and its code becomes the status.
      // Success sets no status here, because the voxel counts as done only after its estimate has
      // been made.
      if (r != kVoxelDone) {
        status = r;
        return 0;
      }
    }
  } catch (const std::bad_alloc&) {
    // Caught here so that a memory shortage costs this voxel alone and does not end the pass over
    // the others.
    status = kVoxelNoMemory;
    return 0;
  }
  return 1;
}

// ---- CMEGMakerVirtChnlSpctm04SnsWts ----

int CMEGMakerVirtChnlSpctm04SnsWts::wts01posSnsBcm4Mom() {
  CVirtSpctmBeamStore* beams = getDataInvs(0);
  CVirtSpctmWeightStore* wts = getDataWtsRI(1);
  if (!beams || !wts || beams->channels.empty()) return 0;
  // Must follow inv01posSnsLf4BeamLfnxFwd, which sets the number of beams. The fresh records drop
  // the weights of an earlier run.
  wts->voxels.assign(beams->channels.size(), CVirtSpctmWeightRecord());
  return 1;
}

// ---- CMEGMakerVirtChnlSpctm06CmpVirtSpctm ----

int CMEGMakerVirtChnlSpctm06CmpVirtSpctm::computVirtSns(INT64 voxel, CMDTrialqv* t, CVirtChnlSpctmqv* spectrum) {
  // Computes a single virtual sensor into a spectrum of the caller, in one piece instead of
  // blocks. It has to come after prepareTrialCsd and cmp02GetMomBcmp4LfdTimData for the same
  // trial; trialVirtSns withdraws the matrices at its end, and then this returns 0.
  CVirtSpctmBeamStore* beams = getDataInvs(0);
  CVirtSpctmWeightStore* wts = getDataWtsRI(0);
  if (!beams || !wts || !t || !spectrum || voxel < 0 || voxel >= static_cast<INT64>(wts->voxels.size()) ||
      t != m_csdTrial)
    return 0;
  if (!usableTrialWindow(t, timeCount, freqCount)) return 0;
  const CVirtSpctmWeightRecord& rec = wts->voxels[static_cast<size_t>(voxel)];
  const auto& ch = beams->channels[static_cast<size_t>(voxel)];
  // Filters made for this trial and this voxel's beam only.
  if (rec.beamSensors < 2 || rec.beamSensors != static_cast<int64_t>(ch.size()) ||
      rec.weights.size() != static_cast<size_t>(freqCount * rec.beamSensors))
    return 0;
  if (!spectrum->initSpctmSpace(timeCount, freqCount, true, 1, 0)) return 0;
  return applyWeights(voxel, t, spectrum, 0, timeCount);
}

int CMEGMakerVirtChnlSpctm06CmpVirtSpctm::applyWeights(INT64 voxel, CMDTrialqv* t, CVirtChnlSpctmqv* spectrum,
                                                       INT64 rowFirst, INT64 rowEnd) {
  // The stores and the voxel number are not tested here; both callers have done so.
  const CVirtSpctmBeamStore* beams = getDataInvs(0);
  const CVirtSpctmWeightStore* wts = getDataWtsRI(0);
  const CVirtSpctmWeightRecord& rec = wts->voxels[static_cast<size_t>(voxel)];
  const auto& ch = beams->channels[static_cast<size_t>(voxel)];
  double** re = spectrum->realTable;
  double** im = spectrum->imaginaryTable;
  // The estimate writes straight through the row pointers, so the tables must have exactly the
  // window's shape.
  if (!re || !im || spectrum->timePoints != timeCount || spectrum->frequencyBands != freqCount) return 0;
  const size_t beam = static_cast<size_t>(rec.beamSensors);
  std::vector<const double*> zr(beam), zi(beam);
  std::vector<int64_t> rows(beam);
  for (size_t b = 0; b < beam; ++b) {
    INT64 times = 0, freqs = 0;
    const CSpctmChnlqv* sp = channelSpectrum(t, ch[b], spectrumKind);
    zr[b] = sp ? sp->getSpctmDataPtr(0, &times, &freqs) : nullptr;
    zi[b] = sp ? sp->getSpctmDataPtr(1) : nullptr;
    if (!zr[b] || !zi[b] || timeEnd >= times || freqEnd >= freqs) return 0;
    // The channel's own row length: its value at (t, f) sits at t x (its frequencies) + f.
    rows[b] = freqs;
  }
  // rowFirst and rowEnd count from the start of the window and the end is exclusive, while the
  // channel tables are read from timeStart on. Calls with separate row ranges write separate rows,
  // so they may run at the same time.
  virtspctm::accumulateEstimate(rec.weights.data(), rec.beamSensors, zr.data(), zi.data(), rows.data(), timeStart,
                                freqStart, freqCount, rowFirst, rowEnd, re, im);
  return 1;
}

int CMEGMakerVirtChnlSpctm06CmpVirtSpctm::trialVirtSns(CMDTrialqv* t) {
  if (!getDataWtsRI(1) || !t) return 0;
  CVirtSpctmBeamStore* beams = getDataInvs(0);
  const INT64 sensors = virtSnsList ? virtSnsList->GetSize() : 0;
  CSpctmTrialqv* spectrumOfTrial = t->getSpctmTrial(false, spectrumKind);
  // There must be one beam per list entry, since i below serves as the list position, the beam and
  // the weight record. A list whose size changed after the beams were made is refused.
  if (sensors < 1 || !spectrumOfTrial || !beams || static_cast<INT64>(beams->channels.size()) != sensors) return 0;
  // Tested here on the calling thread; the same test in cmp01GetTimSnsMtx4SrcTrlSlc then sees the
  // same counts and raises no message box from a worker.
  if (!usableTrialWindow(t, timeCount, freqCount)) return 0;
  if (!prepareTrialCsd(t)) return 0;
  voxelStatus.assign(static_cast<size_t>(sensors), kVoxelNotComputed);
  std::vector<std::unique_ptr<CVirtChnlSpctmqv>> made(static_cast<size_t>(sensors));
  std::atomic<INT64> done{0};
  const std::thread::id caller = std::this_thread::get_id();
  // Blocks on different threads can clear the flag of the same sensor, so the flags are atomic.
  std::unique_ptr<std::atomic<int>[]> applied(new (std::nothrow) std::atomic<int>[static_cast<size_t>(sensors)]);
  if (!applied) return 0;
  for (INT64 i = 0; i < sensors; ++i) applied[static_cast<size_t>(i)] = 1;
  try {
    // The filters of every virtual sensor, and its spectrum's tables.
    virtspctm::parallelFor(sensors, threads, [&](int64_t i) {
      // After a stop request the remaining sensors are passed over quickly; the test after both
      // passes then ends the trial.
      if (stopRequested()) return;
      if (cmp01GetTimSnsMtx4SrcTrlSlc(i, t) && cmp02GetMomBcmp4LfdTimData(i)) {
        auto spectrum = std::unique_ptr<CVirtChnlSpctmqv>(new (std::nothrow) CVirtChnlSpctmqv);
        if (spectrum && spectrum->initSpctmSpace(timeCount, freqCount, true, 1, 0) && spectrum->realTable &&
            spectrum->imaginaryTable)
          made[static_cast<size_t>(i)] = std::move(spectrum);
        else
          voxelStatus[static_cast<size_t>(i)] = kVoxelNoMemory;
      }
      const INT64 count = ++done;
      // Only the thread that called this method reports progress, so some counts are skipped. The
      // first sensor finished is shown as index 0.
      if (std::this_thread::get_id() == caller) updateProgressInf(sensors, count - 1);
    });
    // The estimates, in blocks of time points: a block of the channel spectra stays in the cache
    // while every virtual sensor reads it.
    constexpr INT64 kRows = 16;
    // Rounded up so that a short last block is included: 100 time points give 7 blocks, the last
    // with rows 96 to 99.
    const INT64 blocks = (timeCount + kRows - 1) / kRows;
    // The filter pass must be over before this one starts, because each block reads the weights
    // and tables of all sensors made.
    virtspctm::parallelFor(blocks, threads, [&](int64_t blk) {
      if (stopRequested()) return;
      const INT64 first = blk * kRows;
      const INT64 end = std::min(timeCount, first + kRows);
      for (INT64 i = 0; i < sensors; ++i)
        if (made[static_cast<size_t>(i)] && !applyWeights(i, t, made[static_cast<size_t>(i)].get(), first, end))
          applied[static_cast<size_t>(i)] = 0;
    });
  } catch (const std::bad_alloc&) {
    m_csdTrial = nullptr;
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  for (INT64 i = 0; i < sensors; ++i) {
    if (!made[static_cast<size_t>(i)]) continue;
    if (applied[static_cast<size_t>(i)]) {
      // A sensor is done only when all of its blocks were written; one failed block drops its
      // whole spectrum.
      voxelStatus[static_cast<size_t>(i)] = kVoxelDone;
    } else {
      made[static_cast<size_t>(i)].reset();
      voxelStatus[static_cast<size_t>(i)] = kVoxelNoBeam;
    }
  }
  // The matrices count for this trial only, so they are withdrawn before the next one.
  m_csdTrial = nullptr;
  // A stop may have skipped blocks and left rows without estimates, so none of the trial's spectra
  // are named or attached.
  if (stopRequested()) return 0;

  // Names, parameter records and the trial spectrum's description.
  INT64 failed = 0;
  for (INT64 i = 0; i < sensors; ++i) {
    CVirtChnlSpctmqv* s = made[static_cast<size_t>(i)].get();
    if (!s) {
      // A missing sensor makes the result 0 but does not keep the spectra of the others from being
      // attached.
      ++failed;
      continue;
    }
    const CVirtSnsParamqv* p = virtSnsList->elementAt(static_cast<INT_PTR>(i));
    CString name;
    if (p) {
      s->setVirtSnsParamqv(p);
      name = p->name;
    } else {
      // Without a parameter record the position in the list gives the name, such as "Source3".
      name.Format("Source%I64d", i);
    }
    s->setNameRawShow(name);
    const CSpctmTrialqv& d = *spectrumOfTrial;
    s->transformType = d.m_cmptType;
    s->transformOption = d.m_resultType;
    s->accumulated = d.m_cmptMode;
    s->firstSample = d.m_winBegin;
    s->lastSample = d.m_winEnd;
    s->kernelBorder = d.m_beginOffset;
    s->timeStep = d.m_timeStep;
    s->firstFrequency = d.m_freqLow;
    s->lastFrequency = d.m_freqHigh;
    s->logScale = d.m_logFreq;
    s->frequencyStep = d.m_freqStep;
    s->frequencyRatio = d.m_freqRatio;
  }

  // The set is drawn by the windows: it changes on their thread only, in one step.
  int attached = 0;
  // The function refers to locals of this method. That works through SendMessage, which returns
  // after the handler has finished; a posted message could run when they are gone.
  std::function<void()> attach = [&] {
    CFaceVirtChnlSpctmqv* set = t->getFaceVirtChnlSpctmqv(1);
    if (!set) return;
    for (auto& s : made)
      if (s) set->addVirtChnlSpctm(std::move(s));
    // Stays 0 when the trial gives no set or when the dialog does not run the function, and the
    // trial then counts as failed.
    attached = 1;
  };
  // Without a dialog there is no window to hand the step to, so it runs on the calling thread.
  if (afxui::isUiThread() || !infoDialog) {
    attach();
  } else {
    ::SendMessage(infoDialog->GetSafeHwnd(), kVirtSpctmRunOnUiMessage, 0, reinterpret_cast<LPARAM>(&attach));
  }
  return attached && failed == 0 ? 1 : 0;
}

// ---- CMEGMakerVirtChnlSpctm08Trial ----

int CMEGMakerVirtChnlSpctm08Trial::startVirtSpctmCmp() {
  updateMEGdata();
  if (!dataset || !trial) {
    setDlgInfo("Computing virtual sensors stoped or failed!?");
    return 0;
  }
  // From here on the dataset is marked as busy, so the branches below set a result instead of
  // returning, and all of them reach the release at the end.
  if (!dataset->claimProcessing()) {
    AfxMessageBox("The data are being processed: wait until that has finished.");
    return 0;
  }
  // The run works on its own copy of the list, so that editing the dataset's list meanwhile
  // changes nothing of it.
  CVirtSnsPOXlistqv* shared = virtSnsList;
  CVirtSnsPOXlistqv copy;
  if (shared) {
    for (INT_PTR i = 0; i < shared->GetSize(); ++i) {
      const CVirtSnsParamqv* p = shared->elementAt(i);
      // A null record is copied as null, so the positions in the copy match those in the shared
      // list.
      copy.Add(p ? new CVirtSnsParamqv(*p) : nullptr);
    }
  }
  // The lead field, beam and trial steps all read this member, so they work on the copy without
  // being told.
  virtSnsList = shared ? &copy : nullptr;
  int result = 0;
  if (!virtSnsList || virtSnsList->GetSize() < 1) {
    setDlgInfo("No virtual sensor to compute!");
  } else if (!checkMEGData4cmpVirtSpctm()) {
    setDlgInfo("The time-frequency window does not fit the trial spectrum!");
  } else if (!outputFits()) {
    AfxMessageBox("Not enough memory!");
    setDlgInfo("Not enough memory!");
  } else if (!doAllFwd4VirtSns()) {
    setDlgInfo("The lead fields of the virtual sensors cannot be computed!");
  } else if (!inv01posSnsLf4BeamLfnxFwd() || !inv02InitSrcSnsLfd4MomBcmp() || !wts01posSnsBcm4Mom() ||
             !checkMEGData4cmpVirtSpctm()) {
    setDlgInfo("The sensor beams of the virtual sensors cannot be made!");
  } else {
    // Reached only with lead fields, beams, weight records and window counts in place, in that
    // order, as each of them is sized from the one before or from the trial.
    result = cmpVirtSns4AllTrials();
  }
  copy.cleanAllParam();
  // The member must point back to the shared list before the local copy goes out of scope.
  virtSnsList = shared;
  dataset->setProcessing(0);
  return result;
}

int CMEGMakerVirtChnlSpctm08Trial::cmpVirtSns4AllTrials() {
  if (!dataset) return 0;
  const int current = dataset->getCurrentTrialIndx();
  const int trials = dataset->getTotalTrial();
  // This changes the setting itself, so mode 0 is still set after the run.
  if (trials == 1) trialMode = 0;
  const int first = trialMode == 0 ? current : 0;
  // With 5 trials and trial 2 current, mode 0 walks 2 to 2 and the other modes 0 to 4.
  const int last = trialMode == 0 ? current : trials - 1;
  trialsComputed = 0;
  INT64 failed = 0;
  bool stopped = false;
  // The test for i >= 0 covers mode 0 when the current trial index is negative; nothing is
  // computed then.
  for (int i = first; i <= last && i >= 0; ++i) {
    progressPrefix.Format("Computing virtual sensor:%d->%d::", last, i);
    // Mode 2 keeps the trials the marker finds; without a marker it takes them all, like the other
    // modes that walk the dataset.
    if (trialMode == 2 && marker && !marker->findTrial(i)) continue;
    CMDTrialqv* t = dataset->getTrialqv(i);
    if (!t) continue;
    if (goodTrialsOnly && !t->isGoodTrial()) continue;
    CTrialIdentity identity = t->getTrialIdentity();
    // prepareTrialCsd names the trial by this index in its message, so it is set to the position
    // in the dataset first.
    identity.index = i;
    t->setTrialIdentity(identity);
    trial = t;
    // A failed trial does not end the walk; the others are still computed and the result is 0 at
    // the end.
    if (!trialVirtSns(t)) ++failed;
    ++trialsComputed;
    if (stopRequested()) {
      stopped = true;
      break;
    }
  }
  // The trial that was current before the run is current again.
  if (trialMode != 0 && current >= 0 && current < trials) trial = dataset->getTrialqv(current);
  CString text;
  // A walk in which the filters left no trial is reported as failed too.
  if (stopped || failed > 0 || trialsComputed == 0) {
    text = "Computing virtual sensors stoped or failed!?";
    setDlgInfo(text);
    // The final text replaces the prefix of the last trial.
    progressPrefix = text;
    return 0;
  }
  text = "All virtual senosors have been computed successfully";
  setDlgInfo(text);
  progressPrefix = text;
  return 1;
}
