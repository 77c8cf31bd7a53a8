// The owned parts of a trial's state: the channel array and the groups that own results.
#include "dataset/trial/MDTrialState.h"

#include "analysis/channel_coherence/GroupMeegCxcFace.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "outside/me_ica_data/FaceIca.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

// The old channels are deleted first, so a count of zero or less, or a failed allocation, leaves
// the array empty. On success every entry starts null until put fills it.
bool CTrialChannels::makeEntries(int count) {
  clear();
  if (count <= 0) return false;
  m_array = static_cast<CMDChannelqv**>(std::calloc(static_cast<size_t>(count), sizeof(CMDChannelqv*)));
  if (!m_array) return false;
  m_count = count;
  return true;
}

// Takes ownership even when it fails: a channel for an index out of range is deleted, so the
// caller must not use it after false.
bool CTrialChannels::put(int index, CMDChannelqv* channel) {
  if (!inRange(index)) {
    delete channel;
    return false;
  }
  // Putting back the pointer already stored must not delete it.
  if (m_array[index] != channel) delete m_array[index];
  m_array[index] = channel;
  return true;
}

// Unlike put, a failure here leaves the channel with the caller, and the array is unchanged
// because the larger block is allocated before the old one is freed.
bool CTrialChannels::append(CMDChannelqv* channel) {
  const int n = count();
  auto** array = static_cast<CMDChannelqv**>(std::calloc(static_cast<size_t>(n) + 1, sizeof(CMDChannelqv*)));
  if (!array) return false;
  if (m_array) std::copy(m_array, m_array + n, array);
  array[n] = channel;
  // Frees only the pointer block; the channels live on in the new one.
  std::free(m_array);
  m_array = array;
  m_count = n + 1;
  return true;
}

void CTrialChannels::clear() {
  if (m_array) {
    for (int i = 0; i < m_count; ++i) delete m_array[i];
    std::free(m_array);
  }
  m_array = nullptr;
  m_count = 0;
  m_current = 0;
}

void CTrialChannels::takeFrom(CTrialChannels& from) {
  // Without this check, clear would delete the very channels about to be taken.
  if (&from == this) return;
  clear();
  // Emptying the source leaves each channel with one owner, so the source's own clear deletes
  // nothing.
  m_array = std::exchange(from.m_array, nullptr);
  m_count = std::exchange(from.m_count, 0);
  m_current = std::exchange(from.m_current, 0);
}

CTrialMontageUnits::CTrialMontageUnits() = default;
CTrialMontageUnits::~CTrialMontageUnits() = default;
CTrialSeegProbes::CTrialSeegProbes() = default;
CTrialSeegProbes::~CTrialSeegProbes() = default;

CTrialSpectra::CTrialSpectra() = default;
// Goes through releaseSpectrum so that _cleanAll runs on each spectrum before it is destroyed.
CTrialSpectra::~CTrialSpectra() {
  for (int kind = 0; kind < 3; ++kind) releaseSpectrum(kind);
}
// The kind is not range-checked. An empty slot is allowed, so releasing twice does nothing more.
void CTrialSpectra::releaseSpectrum(int kind) {
  if (spectra[kind]) spectra[kind]->_cleanAll();
  spectra[kind].reset();
}

CTrialCoherence::CTrialCoherence() = default;
CTrialCoherence::~CTrialCoherence() = default;
CTrialVirtualSensors::CTrialVirtualSensors() = default;
// The body runs before the members are destroyed, so waves is still whole for this call.
CTrialVirtualSensors::~CTrialVirtualSensors() { waves.cleanFaceVirtSnsWav(); }
CTrialSourceImages::CTrialSourceImages() = default;
CTrialSourceImages::~CTrialSourceImages() = default;
