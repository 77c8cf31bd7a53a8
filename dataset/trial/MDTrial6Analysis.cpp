// The trial's wave-analysis summary, its ICA facade, its SEEG probes and its virtual-sensor
// waves, spectra and source coherence facade.
#include "dataset/trial/MDTrial6Analysis.h"

#include <algorithm>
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
Face* faceIn(Face*& slot, bool create) {
  if (!slot && create) slot = new (std::nothrow) Face;
  return slot;
}

template <class Face>
int releaseFace(Face*& slot) {
  delete slot;
  slot = nullptr;
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wave-analysis results

int CMDTrial6Analysis::getWadChnl(int) {
  if (!channels || channelCount < 0) return 0;
  int withResult = 0;
  for (int i = 0; i < channelCount; ++i)
    if (channels[i] && channels[i]->getWaveAnalyzeResultA(0)) ++withResult;
  waveResults.trialValue1 = withResult;
  return withResult;
}

INT64 CMDTrial6Analysis::getWadMaxSample(int type) {
  if (!channels || channelCount < 0) return 0;
  int withResult = 0;
  INT64 largest = 0;
  for (int i = 0; i < channelCount; ++i) {
    if (!channels[i]) continue;
    const CChnlWaveAnalyzedResultqv* result = channels[i]->getWaveAnalyzeResultA(0);
    if (!result) continue;
    ++withResult;
    largest = std::max<INT64>(largest, result->getMaxSample(type));
  }
  waveResults.trialValue1 = withResult;
  waveResults.trialValue2 = largest;
  return largest;
}

bool CMDTrial6Analysis::hasWaveAnalyzDataX4draw(int kind, int type) {
  if (!channels) return false;
  for (int i = 0; i < channelCount; ++i) {
    if (!channels[i]) continue;
    CChnlWaveAnalyzedResultqv* result = channels[i]->getWaveAnalyzeResult(0, kind);
    if (!result || !result->getWadX(type, 0)) continue;
    if (currentChannel < i) currentChannel = i;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// ICA data

void* CMDTrial6IcaFace::getFaceIca(int create) { return faceIn(icaData, create != 0); }

int CMDTrial6IcaFace::cleanIcaFace() { return releaseFace(icaData); }

// ---------------------------------------------------------------------------------------------
// SEEG probes

int CMDTrial6SeegIeeg::addSeegProbe(CSeegProbeqv* probe) {
  if (!probe) return 0;
  currentSeegProbe = static_cast<int>(seegProbes.Add(probe));
  return currentSeegProbe;
}

CSeegProbeqv* CMDTrial6SeegIeeg::getSeegProbe(int index) {
  const int count = static_cast<int>(seegProbes.GetSize());
  if (count <= 0) return nullptr;
  if (index == -1) index = currentSeegProbe;
  index = std::clamp(index, 0, count - 1);
  return static_cast<CSeegProbeqv*>(seegProbes.GetAt(index));
}

int CMDTrial6SeegIeeg::getSeegProbeCrntID() {
  const int count = static_cast<int>(seegProbes.GetSize());
  if (count <= 0) return 0;
  currentSeegProbe = std::clamp(currentSeegProbe, 0, count - 1);
  return currentSeegProbe;
}

int CMDTrial6SeegIeeg::deleteSeegProbe(int index) {
  int count = static_cast<int>(seegProbes.GetSize());
  if (count <= 0) return 0;
  if (index == -1) index = currentSeegProbe;
  index = std::clamp(index, 0, count - 1);
  if (auto* probe = static_cast<CSeegProbeqv*>(seegProbes.GetAt(index))) {
    delete probe;
    seegProbes.RemoveAt(index);
    --count;
  }
  currentSeegProbe = count > 0 ? std::clamp(currentSeegProbe, 0, count - 1) : -1;
  return count;
}

int CMDTrial6SeegIeeg::cleanSeegProbe() {
  const int count = static_cast<int>(seegProbes.GetSize());
  for (int i = 0; i < count; ++i) delete static_cast<CSeegProbeqv*>(seegProbes.GetAt(i));
  seegProbes.RemoveAll();
  currentSeegProbe = -1;
  return count;
}

// ---------------------------------------------------------------------------------------------
// Virtual-sensor waves, spectra and source coherence

CMDTrial6VirtSns::~CMDTrial6VirtSns() {
  cleanFaceSrcCoh();
  cleanFaceVirtSpctm();
  cleanFaceVirtWave();
}

CFaceVirtChnlWaveqv* CMDTrial6VirtSns::getFaceVirtChnlWave(int index, int create) {
  return virtChnlWaves.getFaceVirtChnlWave(index, create);
}

int CMDTrial6VirtSns::getTotalFaceVirtSnsWave() { return virtChnlWaves.getTotalFvcw(); }

int CMDTrial6VirtSns::correctFaceVirtualSnsPkgID(int& index) {
  const int count = virtChnlWaves.getTotalFvcw();
  if (count <= 0) {
    index = -1;
    return 0;
  }
  index = std::clamp(index, 0, count - 1);
  return count;
}

CFaceVirtChnlSpctmqv* CMDTrial6VirtSns::getFaceVirtChnlSpctmqv(int create) {
  return faceIn(virtChnlSpectra, create != 0);
}

CSrcCohFaceqv* CMDTrial6VirtSns::getFaceSrcCoh(int create) { return faceIn(sourceCoherence, create != 0); }

int CMDTrial6VirtSns::cleanFaceVirtWave() {
  virtChnlWaves.cleanFaceVirtSnsWav();
  return 1;
}

int CMDTrial6VirtSns::cleanFaceVirtSpctm() { return releaseFace(virtChnlSpectra); }

int CMDTrial6VirtSns::cleanFaceSrcCoh() { return releaseFace(sourceCoherence); }
