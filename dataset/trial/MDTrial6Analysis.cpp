// The trial's wave-analysis summary, its ICA facade, its SEEG probes and its virtual-sensor
// waves, spectra and source coherence facade.
#include "dataset/trial/MDTrial6Analysis.h"

#include <algorithm>
#include <memory>
#include <new>

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "source/source_coherence/SrcCohFace.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

namespace {

// The facade in slot, made when it is missing and create is set; null when that fails.
template <class Face>
Face* faceIn(std::unique_ptr<Face>& slot, bool create) {
  // The slot keeps ownership, so callers must not delete the pointer they get. If the allocation
  // fails the slot stays empty, and a later call with create tries again.
  if (!slot && create) slot.reset(new (std::nothrow) Face);
  return slot.get();
}

// Pointers handed out earlier by faceIn dangle after this. Releasing an empty slot is harmless and
// also gives 1; the next request with create starts with a new facade.
template <class Face>
int releaseFace(std::unique_ptr<Face>& slot) {
  slot.reset();
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wave-analysis results

int CMDTrial6Analysis::getWadChnl(int) {
  // Only a missing channel array is refused here. With zero channels the loop does not run, and a
  // count of 0 is stored like any other.
  if (!m_channels.exist() || m_channels.count() < 0) return 0;
  int withResult = 0;
  for (int i = 0; i < m_channels.count(); ++i)
    if (m_channels.at(i) && m_channels.at(i)->getWaveAnalyzeResultA(0)) ++withResult;
  // The count is kept in the summary as well as returned; getWadMaxSample refreshes the same
  // field.
  m_waveResults.trialValue1 = withResult;
  return withResult;
}

INT64 CMDTrial6Analysis::getWadMaxSample(int type) {
  if (!m_channels.exist() || m_channels.count() < 0) return 0;
  int withResult = 0;
  // Starting at 0 means that trials without results, or with only negative answers, give 0.
  INT64 largest = 0;
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!m_channels.at(i)) continue;
    const CChnlWaveAnalyzedResultqv* result = m_channels.at(i)->getWaveAnalyzeResultA(0);
    if (!result) continue;
    ++withResult;
    largest = std::max<INT64>(largest, result->getMaxSample(type));
  }
  m_waveResults.trialValue1 = withResult;
  m_waveResults.trialValue2 = largest;
  return largest;
}

bool CMDTrial6Analysis::hasWaveAnalyzDataX4draw(int kind, int type) {
  if (!m_channels.exist()) return false;
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!m_channels.at(i)) continue;
    CChnlWaveAnalyzedResultqv* result = m_channels.at(i)->getWaveAnalyzeResult(0, kind);
    if (!result || !result->getWadX(type, 0)) continue;
    // The current channel only moves forward: with the first match at 5, a current channel of 2
    // becomes 5, while 7 stays 7. The search ends at this match, so later channels are not looked
    // at.
    if (m_channels.current() < i) m_channels.setCurrent(i);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// ICA data

void* CMDTrial6IcaFace::getFaceIca(int create) { return faceIn(m_ica, create != 0); }

int CMDTrial6IcaFace::cleanIcaFace() { return releaseFace(m_ica); }

// ---------------------------------------------------------------------------------------------
// SEEG probes

int CMDTrial6SeegIeeg::addSeegProbe(CSeegProbeqv* probe) {
  if (!probe) return 0;
  // Ownership is taken before the append, because growing the vector can throw. The probe is then
  // still held by owned and is freed on return.
  std::unique_ptr<CSeegProbeqv> owned(probe);
  try {
    m_seegProbes.probes.push_back(std::move(owned));
  } catch (const std::bad_alloc&) {
    // The caller handed the probe over; it is gone with the failed append.
    return 0;
  }
  // The appended probe becomes the current one.
  m_seegProbes.current = getTotalSeegProbe() - 1;
  return m_seegProbes.current;
}

int CMDTrial6SeegIeeg::getTotalSeegProbe() const { return static_cast<int>(m_seegProbes.probes.size()); }

CSeegProbeqv* CMDTrial6SeegIeeg::getSeegProbe(int index) {
  const int count = getTotalSeegProbe();
  if (count <= 0) return nullptr;
  if (index == -1) index = m_seegProbes.current;
  // Out-of-range indexes are pulled to the nearest probe instead of being refused: with three
  // probes, 7 gives the last and -5 the first. This also covers a stored current index that no
  // longer fits the list.
  index = std::clamp(index, 0, count - 1);
  return m_seegProbes.probes[static_cast<size_t>(index)].get();
}

int CMDTrial6SeegIeeg::getSeegProbeCrntID() {
  const int count = getTotalSeegProbe();
  if (count <= 0) return 0;
  // The corrected index is written back, since setSeegProbeCrntID stores its argument unchecked
  // and setSeegProbeList replaces the probes without touching the current index.
  m_seegProbes.current = std::clamp(m_seegProbes.current, 0, count - 1);
  return m_seegProbes.current;
}

int CMDTrial6SeegIeeg::setSeegProbeList(std::vector<std::unique_ptr<CSeegProbeqv>> probes) {
  // The previous probes are destroyed here, so pointers obtained from getSeegProbe before the call
  // must not be used afterwards.
  m_seegProbes.probes = std::move(probes);
  return 1;
}

int CMDTrial6SeegIeeg::setSeegProbeCrntID(int index) {
  m_seegProbes.current = index;
  return 1;
}

int CMDTrial6SeegIeeg::deleteSeegProbe(int index) {
  int count = getTotalSeegProbe();
  if (count <= 0) return 0;
  if (index == -1) index = m_seegProbes.current;
  index = std::clamp(index, 0, count - 1);
  if (m_seegProbes.probes[static_cast<size_t>(index)]) {
    // Erasing destroys the probe and shifts the later ones down by one, so indexes held elsewhere
    // may then mean another probe.
    m_seegProbes.probes.erase(m_seegProbes.probes.begin() + index);
    --count;
  }
  // With three probes and the last one current, deleting it moves the current index from 2 to 1.
  // An emptied list gets -1.
  m_seegProbes.current = count > 0 ? std::clamp(m_seegProbes.current, 0, count - 1) : -1;
  return count;
}

// The count is read before clearing, so the result is the number of probes removed.
int CMDTrial6SeegIeeg::cleanSeegProbe() {
  const int count = getTotalSeegProbe();
  m_seegProbes.probes.clear();
  m_seegProbes.current = -1;
  return count;
}

// ---------------------------------------------------------------------------------------------
// Virtual-sensor waves, spectra and source coherence

CMDTrial6VirtSns::~CMDTrial6VirtSns() {
  // The coherence facade goes first, then the spectra, then the waves, whatever order the members
  // are declared in.
  cleanFaceSrcCoh();
  cleanFaceVirtSpctm();
  cleanFaceVirtWave();
}

CFaceVirtChnlWaveqv* CMDTrial6VirtSns::getFaceVirtChnlWave(int index, int create) {
  return m_virtualSensors.waves.getFaceVirtChnlWave(index, create);
}

int CMDTrial6VirtSns::getTotalFaceVirtSnsWave() { return m_virtualSensors.waves.getTotalFvcw(); }

// Fits the caller's index in place to the wave packages: with four of them, 9 becomes 3 and -1
// becomes 0, so -1 does not mean a current one here. The result is the package count, and 0 comes
// together with an index of -1.
int CMDTrial6VirtSns::correctFaceVirtualSnsPkgID(int& index) {
  const int count = m_virtualSensors.waves.getTotalFvcw();
  if (count <= 0) {
    index = -1;
    return 0;
  }
  index = std::clamp(index, 0, count - 1);
  return count;
}

CFaceVirtChnlSpctmqv* CMDTrial6VirtSns::getFaceVirtChnlSpctmqv(int create) {
  return faceIn(m_virtualSensors.spectra, create != 0);
}

// The facade is made on the first request with a non-zero create; until then the result is null.
CSrcCohFaceqv* CMDTrial6VirtSns::getFaceSrcCoh(int create) { return faceIn(m_virtualSensors.sourceCoherence, create != 0); }

int CMDTrial6VirtSns::cleanFaceVirtWave() {
  m_virtualSensors.waves.cleanFaceVirtSnsWav();
  return 1;
}

int CMDTrial6VirtSns::cleanFaceVirtSpctm() { return releaseFace(m_virtualSensors.spectra); }

int CMDTrial6VirtSns::cleanFaceSrcCoh() { return releaseFace(m_virtualSensors.sourceCoherence); }
