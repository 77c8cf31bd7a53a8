// The radiator scan pipeline: beams, window checks, matcher set-up and the per-voxel imaging.
#include "source/scan_pipelines/meg_basic_process_radiator/MEGWaveRadiatorSrcPrcs.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/radiator/MDataInvRadiator.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

// Builds beams of strongly coupled sensors for each voxel and direction, then matches each beam
// against the measured field and stores the result in a source image. The beams come first, from
// the forward data into radInvData. Then the window check, the vector set-up and the choice of
// window and trial prepare the pass, and imagingPass handles one voxel at a time: computed
// pattern, measured pattern, match, store, average. The passes share the pattern vectors,
// m_channelRows and resultVec as members, so one object can run only one pass at a time.
// radInvData may be owned or borrowed, as ownsRadInvData tells.
CMEGWaveRadiatorSrcPrcs::CMEGWaveRadiatorSrcPrcs() {
  matchType = 1;
  progressPrefix = CString("Volumetrically estimating sources ");
}

// Borrowed inverse data, as left by setSettings, belongs to another pipeline and is not deleted
// here.
CMEGWaveRadiatorSrcPrcs::~CMEGWaveRadiatorSrcPrcs() {
  if (ownsRadInvData) delete radInvData;
  radInvData = nullptr;
}

int CMEGWaveRadiatorSrcPrcs::getSnsLfd4SA(int64_t& sensors, int64_t& beamSensorCount, int64_t& leadFields) const {
  sensors = fwdData != nullptr ? fwdData->getNumSns() : 0;
  leadFields = fwdData != nullptr ? fwdData->getNumLf() : 0;
  beamSensorCount = radInvData != nullptr ? radInvData->m_nBeamSns : 0;
  return fwdData != nullptr && radInvData != nullptr ? 1 : 0;
}

int CMEGWaveRadiatorSrcPrcs::cleanTimDataB() {
  for (CMMatrix1Dqv& v : snsPatVec) v.cleanData();
  return 1;
}

int64_t CMEGWaveRadiatorSrcPrcs::getRadiatorCount() const {
  return radInvData != nullptr && radInvData->getVxlSnsLfPt() != nullptr ? radInvData->m_nRadiators : 0;
}

CMDataInvRadiatorqv* CMEGWaveRadiatorSrcPrcs00Bsc::getInvTime(bool create) {
  if (radInvData == nullptr && create) {
    radInvData = new (std::nothrow) CMDataInvRadiatorqv;
    ownsRadInvData = true;
  }
  return radInvData;
}

// Takes ownership of data. The old object is deleted only if it is owned and is not the same
// pointer; otherwise the pipeline would keep a deleted object.
int CMEGWaveRadiatorSrcPrcs00Bsc::setInvTime(CMDataInvRadiatorqv* data) {
  if (data != radInvData && ownsRadInvData) delete radInvData;
  radInvData = data;
  ownsRadInvData = true;
  return 1;
}

int CMEGWaveRadiatorSrcPrcs01Fwd::_16fwdVoxSnsLfd2Svd() {
  return fwdData != nullptr && fwdData->getFwPos(false) != nullptr && fwdData->getFwChSC() != nullptr ? 1 : 0;
}

double CMEGWaveRadiatorSrcPrcs02Inv::beamBytes(int64_t voxels, int64_t n, int64_t sensors) {
  return CMDataInvRadiator::beamBytes(voxels, CMDataInvRadiator::radiatorCount(n), sensors) +
         CMDataInvRadiator::directionBytes(n);
}

int CMEGWaveRadiatorSrcPrcs02Inv::fwdVoxSnsLf2InvsVoxSnsLf() {
  if (fwdData == nullptr || radInvData == nullptr) return 0;
  return _22setInvVxlSnsLf4BeamLfnFwd();
}

// Turns the forward lead fields into beams: for every voxel and direction the lead field of each
// sensor is projected on the direction, and the k sensors with the largest magnitude form the
// beam. Inputs, memory and buffers are checked before the parallel pass starts. radInvData must
// exist already, for instance from getInvTime(true).
int CMEGWaveRadiatorSrcPrcs02Inv::_22setInvVxlSnsLf4BeamLfnFwd() {
  progressPrefix = CString("Preparing Source-radiation (multipolar) forward->inverse:");
  if (fwdData == nullptr || radInvData == nullptr) return 0;
  CForwardSrcqv* positions = fwdData->getFwPos(false);
  const CFISrcSnsLf* leadFields = fwdData->getVoxSnsLfx();
  if (positions == nullptr || fwdData->getFwChSC() == nullptr || leadFields == nullptr) return 0;
  const int64_t voxels = fwdData->getNumSrc(), sensors = fwdData->getNumSns(), n = dirDivisions, k = beamSensors;
  // A direction has three coordinates, so lead-field components past the third take no part.
  const int64_t components = std::min<int64_t>(fwdData->getNumLf(), 3);
  if (voxels < 1 || sensors < 1 || components < 1) return 0;
  // A beam picks fewer sensors than there are.
  if (k < 1 || k >= sensors) return 0;
  // The count of directions has a closed form: the memory of the table and of the beams is
  // checked from it before either is allocated, and the store takes the table itself.
  const int64_t count = CMDataInvRadiator::radiatorCount(n);
  if (count < 1) {
    CString text;
    text.Format("The radiator directions need 2 to 1000 lattice values per axis, not %I64d.", n);
    showMessage(text);
    return 0;
  }
  CString message;
  if (!srcscan::checkScanMemory(beamBytes(voxels, n, k), "the radiator beams", message)) {
    showMessage(message);
    return 0;
  }
  std::vector<std::array<double, 3>> directions = CMDataInvRadiator::radiatorDirections(n);
  CMDataInvRadiatorqv& inv = *radInvData;
  if (!inv.initSrcRadSnsLfB(voxels, n, k, std::move(directions))) return 0;
  inv.m_nFwdSns = sensors;
  if (!inv.setGrid3D(positions->getGrid3D()) || inv.getVxlSnsLfPt() == nullptr || !inv.checkInitPickBuff() ||
      !inv.m_workBeam.initSnsBeam(sensors))
    return 0;
  const int64_t radiators = inv.m_nRadiators;
  // Checked for all voxels here because the workers below have no way to report a failure.
  for (int64_t v = 0; v < voxels; ++v) {
    if (leadFields[v].numSns < sensors || leadFields[v].numLf < components || leadFields[v].snsLf == nullptr) return 0;
  }
  const int threads = beamThreads > 0 ? std::min(beamThreads, 64) : srcscan::defaultScanThreads();
  struct Scratch {
    std::vector<double> projected;
    std::vector<int64_t> order;
  };
  // One scratch per worker, sized in advance: workers share no buffer, and each voxel writes its
  // own record, so no lock is needed.
  std::vector<Scratch> scratch(static_cast<size_t>(threads));
  for (Scratch& s : scratch) {
    s.projected.resize(static_cast<size_t>(sensors));
    s.order.resize(static_cast<size_t>(sensors));
  }
  std::atomic<int64_t> done{0};
  srcscan::parallelVoxelPass(voxels, threads, 16, nullptr, [&](int t, int64_t v) {
    Scratch& s = scratch[static_cast<size_t>(t)];
    const CFISrcSnsLf& lf = leadFields[v];
    CSrcRadSnsBeamqv* record = inv.getVxlSnsLf4VxlID(v);
    record->copySrcSnsLf(&lf);
    for (int64_t d = 0; d < radiators; ++d) {
      const double* dir = inv.getRadDirection(d);
      for (int64_t j = 0; j < sensors; ++j) {
        const double* l = lf.snsLf[j].lf;
        double p = 0.0;
        // For direction (0, 0.6, 0.8) and lead field (1, 5, 10) p is 0 + 3 + 8 = 11.
        for (int64_t c = 0; c < components; ++c) p += dir[c] * l[c];
        s.projected[static_cast<size_t>(j)] = p;
      }
      // The insertion pick, whose slot order the beam keeps: the first K sensors take the K
      // slots; every later sensor is carried along the slots in turn and swapped into each slot
      // whose |p| it exceeds, the displaced sensor carried on. A sensor not above the smallest
      // slot changes nothing, so only those are carried.
      auto size = [&](int64_t j) { return std::fabs(s.projected[static_cast<size_t>(j)]); };
      for (int64_t i = 0; i < k; ++i) s.order[static_cast<size_t>(i)] = i;
      double smallest = HUGE_VAL;
      for (int64_t i = 0; i < k; ++i) smallest = std::min(smallest, size(i));
      // With k = 2 and |p| = 3, 5, 4, 6 the slots start as sensors 0, 1. Sensor 2 replaces 0,
      // giving 2, 1; sensor 3 replaces 2, giving 3, 1. The slots are not sorted by size in
      // general, and on a tie the sensor already in place stays.
      for (int64_t j = k; j < sensors; ++j) {
        if (!(size(j) > smallest)) continue;
        int64_t carry = j;
        for (int64_t i = 0; i < k; ++i) {
          int64_t& slot = s.order[static_cast<size_t>(i)];
          if (size(carry) > size(slot)) std::swap(carry, slot);
        }
        smallest = HUGE_VAL;
        for (int64_t i = 0; i < k; ++i) smallest = std::min(smallest, size(s.order[static_cast<size_t>(i)]));
      }
      CRadSnsBeamqv& beam = record->beams[d];
      for (int64_t i = 0; i < k; ++i) {
        const int64_t j = s.order[static_cast<size_t>(i)];
        beam.entries[i].snsID = static_cast<int32_t>(lf.snsLf[j].snsID);
        beam.entries[i].chnlID = static_cast<int32_t>(lf.snsLf[j].chnlID);
        // The signed projection is stored; the magnitude served only the pick.
        beam.entries[i].lfB = s.projected[static_cast<size_t>(j)];
      }
      beam.computSnsBeamRms();
    }
    const int64_t finished = ++done;
    // Only worker 0 reports, with the count of all workers, so progress updates never run side by
    // side.
    if (t == 0) updateProgressInf(voxels, finished);
  });
  return 1;
}

CVolumSourcImagqv* CMEGWaveRadiatorSrcPrcs04ResultImag::_91getSam4Default(int64_t points, int64_t slices) {
  if (points < 0 || slices < 0 || fwdData == nullptr) return nullptr;
  return _91getSam4DataFwd(fwdData, points, slices);
}

// An empty name becomes the session name and trial index, such as "run_trail_4", or "FV" without
// MEG data.
int CMEGWaveRadiatorSrcPrcs04ResultImag::addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial,
                                                              const CString& name) {
  if (image == nullptr || trial == nullptr) return 0;
  CString label = name;
  if (label.IsEmpty()) {
    if (megData != nullptr)
      label.Format("%s_trail_%d", megData->getSessionName(), static_cast<int>(trial->getTrialIdentity().index));
    else
      label = CString("FV");
  }
  image->setSamName(label);
  image->autoFocusCurrentSlice();
  image->resetSamPeaks();
  return trial->addVolumeSrc(image, false);
}

int CMEGWaveRadiatorSrcPrcs05Trl::checkdata4srcscan(int force) {
  // Above the limit the slices are cut to it; every sample of the window is still scanned.
  if (!checkWindowsByAccumulation(force, kRealTimeLimit)) return 0;
  accumSliceCount = sliceCount[0];
  return 1;
}

int CMEGWaveRadiatorSrcPrcs07SrcSnsBcmp::_60aInitSrcSnsLfd4MomBcmp() {
  if (radInvData == nullptr) return 0;
  radCxcMatch.m_pAmpMatch = &radAmpMatch;
  if (resultVecLen > 0 && resultVec.checkInitData(resultVecLen) == nullptr) return 0;
  return 1;
}

// Sizes for each window the two pattern vectors of k sensors and one vector with an entry per
// direction. The beams must exist, since k and the direction count come from them. Accumulation
// mode also changes the windows: window 0 is forced on and the other two are switched off.
int CMEGWaveRadiatorSrcPrcs07SrcSnsBcmp::_60bInitWavMtx4MomBcmp() {
  if (!checkdata4srcscan(1) || radInvData == nullptr) return 0;
  const int64_t k = radInvData->m_nBeamSns, beams = getRadiatorCount();
  if (k < 1 || beams < 1) return 0;
  auto size = [&](int w) {
    return snsPatVec[w].checkInitData(k) != nullptr && lfdPatVec[w].checkInitData(k) != nullptr &&
           beamVec[w].checkInitData(beams) != nullptr;
  };
  if (scanMode == kScanAccumulation) {
    windowOn[0] = 1;
    windowOn[1] = windowOn[2] = 0;
    return size(0) ? 1 : 0;
  }
  if (scanMode != kScanRealTime) return 0;
  for (int w = 0; w < 3; ++w)
    if (windowOn[w] && windowSize[w] > 0 && !size(w)) return 0;
  return 1;
}

// Stores the window and the trial that later matching reads through mdTrial. In accumulation mode
// it also prepares the divisors, so it has to run before imagingPass and after the window check
// that fills sliceCount.
int CMEGWaveRadiatorSrcPrcs07SrcSnsBcmp::_60cInitSelectTrl4SrcScan(int window, CMDTrialqv* trial) {
  if (window < 0 || window > 2) return 0;
  windowIndex = window;
  mdTrial = trial;
  if (scanMode == kScanAccumulation) {
    windowSize[window] = windowEnd[window] - windowStart[window] + 1;
    if (acumUnit.initAcumDivid(windowSize[window], sliceCount[window]) == nullptr) {
      showMessage(CString("Initializing accumulation dividen error!"));
      return 0;
    }
  } else if (scanMode != kScanRealTime) {
    return 0;
  }
  if (matchType != 1 && matchType != 2) {
    showMessage(CString("Pattern Match parameter error!"));
    return 0;
  }
  return 1;
}

// Turns a window into sample positions of the trial: the trigger shift is added and both ends are
// inclusive. Window 100 to 199 with shift 50 gives begin 150 and count 100. A window that reaches
// past the trial is refused without a message, not cut; begin and count are to be used only when 1
// is returned.
int CMEGWaveRadiatorSrcPrcs07SrcSnsBcmp::imagingRange(int window, const CMDTrialqv* trial, int64_t& begin,
                                                      int64_t& count) {
  if (window < 0 || window > 2 || trial == nullptr) return 0;
  const int64_t samples = trial->getTotalChannel() > 0 ? trial->getTotalSample(-1) : 0;
  if (samples < 1) {
    showMessage(CString("The forward and inverse data must have the same number of channels!"));
    return 0;
  }
  const int64_t shift = getTrialTriggerShift(trial);
  begin = windowStart[window] + shift;
  const int64_t end = windowEnd[window] + shift;
  if (begin < 0 || begin >= samples || end < 0 || end >= samples) return 0;
  count = end - begin + 1;
  if (count <= 0) {
    showMessage(CString(" data sample has not been initialized correctly!"));
    return 0;
  }
  return 1;
}

// Copies the beam's projections into lfdPatVec[w]; false means that the buffer failed or the
// pattern has no magnitude to divide by.
bool CMEGWaveRadiatorSrcPrcs08SrcImg::computedPattern(const CRadSnsBeamqv& beam, int w, bool realTime) {
  const int64_t k = beam.count;
  if (lfdPatVec[w].getSize() != k && lfdPatVec[w].checkInitData(k) == nullptr) return false;
  double* c = lfdPatVec[w].getData();
  double ss = 0.0;
  for (int64_t i = 0; i < k; ++i) {
    c[i] = beam.entries[i].lfB;
    ss += c[i] * c[i];
  }
  // Only the amplitude match of real time divides by the root mean square: there a zero
  // pattern, which has none, stores nothing.
  if (!realTime || matchType != 1) return true;
  const double rms = std::sqrt(ss / static_cast<double>(k));
  if (rms == 0.0) return false;
  // Afterwards the mean square is 1: the values 1 and 7 have ss = 50 and rms = 5 and become 0.2
  // and 1.4.
  for (int64_t i = 0; i < k; ++i) c[i] /= rms;
  return true;
}

// Looks up the beam's channel rows once, so the sample loop only indexes them. The pointers belong
// to the current trial and must be fetched again for each beam before measuredPattern.
bool CMEGWaveRadiatorSrcPrcs08SrcImg::beamChannels(const CRadSnsBeamqv& beam) {
  const int channels = mdTrial != nullptr ? mdTrial->getTotalChannel() : 0;
  m_channelRows.resize(static_cast<size_t>(beam.count));
  for (int64_t i = 0; i < beam.count; ++i) {
    const int ch = beam.entries[i].chnlID;
    if (ch < 0 || ch >= channels) return false;
    const double* x = mdTrial->getChannel(ch)->getDataWave();
    if (x == nullptr) return false;
    m_channelRows[static_cast<size_t>(i)] = x;
  }
  return true;
}

// Returns -1 on a failure, 0 for an all-zero field that cannot be normalised, and 1 when
// snsPatVec[w] is filled. The caller must keep at inside the trial, as imagingRange ensures; it is
// not tested here.
int CMEGWaveRadiatorSrcPrcs08SrcImg::measuredPattern(int64_t k, int w, int64_t at, bool realTime) {
  if (static_cast<int64_t>(m_channelRows.size()) != k) return -1;
  if (snsPatVec[w].getSize() != k && snsPatVec[w].checkInitData(k) == nullptr) return -1;
  double* m = snsPatVec[w].getData();
  double ss = 0.0;
  for (int64_t i = 0; i < k; ++i) {
    m[i] = m_channelRows[static_cast<size_t>(i)][at];
    ss += m[i] * m[i];
  }
  if (!realTime || matchType != 1) return 1;
  if (ss == 0.0) return 0;
  const double rms = std::sqrt(ss / static_cast<double>(k));
  for (int64_t i = 0; i < k; ++i) m[i] /= rms;
  return 1;
}

// Needs room for four values in out: the matcher writes three and the moment goes to index 3. The
// return is 4, or 0 when the match failed. Both pattern vectors must already hold k values for
// window w.
int CMEGWaveRadiatorSrcPrcs08SrcImg::matchPatterns(int64_t k, int w, double* out) {
  const double* m = snsPatVec[w].getData();
  const double* c = lfdPatVec[w].getData();
  int count = 0;
  if (matchType == 1) {
    if (radAmpMatch.patternMatch01AllSns(k, m, c, count, out) != 3) return 0;
    out[3] = CSrcMomentDirPrcs::getRadMom(k, m, c);
    return 4;
  }
  if (matchType == 2) {
    if (radCxcMatch.m_nSns != k && !radCxcMatch.checkInitPMGrdBuff(k)) return 0;
    radCxcMatch.m_pAmpMatch = &radAmpMatch;
    if (!radCxcMatch.setPairs(m, k, radCxcMatch.m_measured) || !radCxcMatch.setPairs(c, k, radCxcMatch.m_computed) ||
        radCxcMatch.patternMatch04RadGrdCgc(count, out) != 3)
      return 0;
    out[3] = CSrcMomentDirPrcs::getRadMom3(k, m, c);
    return 4;
  }
  return 0;
}

// Matches a single beam at a single sample and stores nothing in an image. Here t counts from the
// window's start, and a zero measured field in real time, which imagingPass skips, gives 0.
int CMEGWaveRadiatorSrcPrcs08SrcImg::matchBeamSample(int64_t voxel, int64_t b, int window, int64_t t, bool realTime,
                                                     double* out) {
  if (radInvData == nullptr || mdTrial == nullptr || out == nullptr) return 0;
  const CSrcRadSnsBeamqv* record = radInvData->getVxlSnsLf4VxlID(voxel);
  int64_t begin = 0, count = 0;
  if (record == nullptr || b < 0 || b >= record->count || t < 0 || !imagingRange(window, mdTrial, begin, count) ||
      t >= count)
    return 0;
  const CRadSnsBeamqv& beam = record->beams[b];
  if (beam.count < 1 || !computedPattern(beam, window, realTime) || !beamChannels(beam) ||
      measuredPattern(beam.count, window, begin + t, realTime) != 1)
    return 0;
  return matchPatterns(beam.count, window, out);
}

// Runs all beams of one voxel over the whole window. Real time gives each sample its own slice;
// accumulation folds the samples onto the slices. The final steps work on the sums of all beams,
// so they stand after the loop. Values stored before a failure are not taken back here.
int CMEGWaveRadiatorSrcPrcs08SrcImg::imagingPass(int64_t v, int w, CVolumSourcImagqv* image, bool realTime) {
  if (radInvData == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr || mdTrial == nullptr) return 0;
  const CSrcRadSnsBeamqv* record = radInvData->getVxlSnsLf4VxlID(v);
  if (record == nullptr || record->beams == nullptr || v >= image->getSizeWHD()) return 0;
  if (matchType != 1 && matchType != 2) return 0;
  int64_t begin = 0, count = 0;
  if (!imagingRange(w, mdTrial, begin, count)) return 0;
  // Voxels lie side by side within a slice: with 1000 voxels of 12 points, stride is 12000, and
  // voxel 5 in slice 2 starts at 60 + 24000 = 24060.
  const int64_t points = image->getDataPts4Voxel(), stride = image->getSizeWHD() * points;
  const int64_t slices = image->getTimeSliceTotal();
  if (points < 12 || slices < 1 || (realTime && slices < count)) return 0;
  if (resultVec.getSize() != points && resultVec.checkInitData(points) == nullptr) return 0;
  double* out = resultVec.getData();
  const int64_t beams = record->count;
  for (int64_t b = 0; b < beams; ++b) {
    const CRadSnsBeamqv& beam = record->beams[b];
    if (beam.count < 1) continue;
    if (!computedPattern(beam, w, realTime)) continue;  // a beam no sensor sees stores nothing
    if (!beamChannels(beam)) return 0;
    for (int64_t t = 0; t < count; ++t) {
      const int measured = measuredPattern(beam.count, w, begin + t, realTime);
      if (measured < 0) return 0;
      if (measured == 0) continue;  // a zero measured field in real time stores nothing
      if (matchPatterns(beam.count, w, out) != 4) return 0;
      // When accumulating 1000 samples on 300 slices, sample 650 lands in slice 50. Slices 0 to 99
      // receive 4 samples per beam and the others 3, so one common divisor would not do.
      const int64_t slice = realTime ? t : t % slices;
      if (!voxelStore.srcRadImgStor(v * points + slice * stride, image, 4, out)) return 0;
    }
  }
  // Divided once after every beam has added its samples: a division after each beam would
  // divide the sums of the earlier beams again and again (a wrong result).
  if (!realTime && !voxelStore.srcRadAcumDivid(image, v, stride, 4, &acumUnit.divisors())) return 0;
  return voxelStore.srcRadAvrg(image, v, stride, 4, beams);
}

int CMEGWaveRadiatorSrcPrcs08SrcImg::_81GetMatchCgcMn4BmeaBcmp_realTime(int64_t voxel, int window,
                                                                      CVolumSourcImagqv* image) {
  return imagingPass(voxel, window, image, true);
}

int CMEGWaveRadiatorSrcPrcs08SrcImg::_81GetMatchCgcMn4BmeaBcmp_accumulat(int64_t voxel, int window,
                                                                       CVolumSourcImagqv* image) {
  return imagingPass(voxel, window, image, false);
}

int CMEGWaveRadiatorSrcPrcs09ScnSet::checkPatternMatchParam() {
  if (matchType != 1 && matchType != 2) {
    showMessage(CString("Pattern Match parameter error!"));
    return 0;
  }
  if (radInvData == nullptr) return 0;
  const int64_t k = radInvData->m_nBeamSns;
  // The key sensors cannot outnumber the beam's sensors: a setting of 20 with k = 12 becomes 12,
  // and stays so.
  if (radAmpMatch.m_nKeySns > k) radAmpMatch.m_nKeySns = k;
  if (matchType == 1) return k > 0 ? 1 : 0;
  radCxcMatch.m_pAmpMatch = &radAmpMatch;
  return radCxcMatch.checkInitPMGrdBuff(k);
}

// Copies the settings and borrows the data: the pointers are shared, so the other pipeline's
// inverse data must outlive its use here.
int CMEGWaveRadiatorSrcPrcsqv::setSettings(const CMEGWaveRadiatorSrcPrcsqv* other) {
  if (other == nullptr) return 0;
  // Without this return a self-copy would clear ownsRadInvData and the destructor would leak the
  // data.
  if (other == this) return 1;
  matrixWork = other->matrixWork;
  svdFace = other->svdFace;
  // The cast limits the copy to the CSrcRadSnsAmpMatch part; what the derived matcher adds stays
  // as it is.
  static_cast<CSrcRadSnsAmpMatch&>(radAmpMatch) = static_cast<const CSrcRadSnsAmpMatch&>(other->radAmpMatch);
  dataSets = other->dataSets;
  megData = other->megData;
  mdTrial = other->mdTrial;
  goodTrialsOnly = other->goodTrialsOnly;
  goodChannelsOnly = other->goodChannelsOnly;
  withReferenceSensors = other->withReferenceSensors;
  markerData = other->markerData;
  fixTriggerShift = other->fixTriggerShift;
  trialSelectMode = other->trialSelectMode;
  copyWindows(*other);
  parentWnd = other->parentWnd;
  infDialog = other->infDialog;
  infText = other->infText;
  stopFlag = other->stopFlag;
  autoConfirm = other->autoConfirm;
  srcImagingType = other->srcImagingType;
  matchType = other->matchType;
  dirDivisions = other->dirDivisions;
  beamSensors = other->beamSensors;
  if (fwdData != other->fwdData) setFwd(other->fwdData);  // shared, not owned by the copy
  if (ownsRadInvData && radInvData != other->radInvData) delete radInvData;
  radInvData = other->radInvData;
  ownsRadInvData = false;
  return copySamAndScanMode(*other);
}

// Passes the callback's result through; with no callback set it shows a message and returns 0.
int CMEGWaveRadiatorSrcPrcsqv::cbfshowDlgSrcModeling() {
  if (srcModelingCallback != nullptr) return srcModelingCallback(0, this);
  showMessage(CString("Dialog for source modeling has not been initialized?!"));
  return 0;
}
