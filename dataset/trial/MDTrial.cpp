// The trial base: construction and release of everything a trial owns, and channel access.
#include "dataset/trial/MDTrial.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "analysis/channel_coherence/GroupMeegCxcFace.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "core/sensors/electric/SeegProbe.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "outside/me_ica_data/FaceIca.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

// Defined here and not in the header, because the header only forward-declares types held through
// unique_ptr, and constructor and destructor need them complete.
CMDTrial::CMDTrial() = default;

CMDTrial::~CMDTrial() {
  // Released in this order, each only when still present; the groups then free what is left.
  m_coherence.channels.reset();
  m_coherence.groups.reset();
  m_coherence.crossSpectra.reset();
  m_virtualSensors.waves.cleanFaceVirtSnsWav();
  m_virtualSensors.spectra.reset();
  m_virtualSensors.sourceCoherence.reset();
  m_sourceImages.images.reset();
  m_sourceImages.coherenceImages.reset();
  m_ica.reset();
  // The three kinds are the values 0 to 2 of ResultKind; a new kind needs this bound raised as
  // well.
  for (int kind = 0; kind < 3; ++kind) m_spectra.releaseSpectrum(kind);
  for (auto& data : m_spectra.frequencyData) data.reset();
  m_montageUnits.commonRef.reset();
  m_seegProbes.probes.clear();
  m_seegProbes.current = -1;
  m_montageUnits.individualRefs.clear();
  _cleanTrialChannels();
}

CMDChannelqv* CMDTrial::channelAtStrict(int index) const { return m_channels.at(index); }

// The stored current index may be out of range, since setStoredCurrentChannel takes it unchecked.
// It is not repaired here; such an index gives null.
CMDChannelqv* CMDTrial::channelAt(int index) const {
  return channelAtStrict(index == -1 ? m_channels.current() : index);
}

CMDChannelqv* CMDTrial::getChannel(int index) const { return channelAt(index); }

int CMDTrial::getCurntChnlIndx() {
  const int count = m_channels.count();
  // std::clamp needs its lower bound not above its upper one, and without channels the upper one
  // would be -1.
  if (count <= 0) return -1;
  // With 5 channels a stored 7 becomes 4 and a stored -3 becomes 0. The repaired value is kept,
  // which is why this getter is not const.
  m_channels.setCurrent(std::clamp(m_channels.current(), 0, count - 1));
  return m_channels.current();
}

int CMDTrial::setCurrentChannel(int index) {
  if (!m_channels.inRange(index)) return 0;
  m_channels.setCurrent(index);
  return 1;
}

int CMDTrial::getChannType(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  return channel ? channel->getChannelType() : -1;
}

// A missing channel and a channel with an empty name both give "Unknown", so the result cannot
// serve as a test for existence.
CString CMDTrial::getChannelName(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  if (!channel || channel->getSensorTypeName().IsEmpty()) return CString("Unknown");
  return channel->getSensorTypeName();
}

int CMDTrial::setChannelName(CString name, int index, bool recorded) {
  CMDChannelqv* channel = channelAtStrict(index);
  return channel ? channel->setChannelName(name, recorded) : 0;
}

// 1 says that the channel exists, not that it has samples: data is whatever getDataWave gives and
// needs its own null check. On 0 it is null.
int CMDTrial::getChannMEGDataS(double*& data, int index) const {
  data = nullptr;
  const CMDChannelqv* channel = channelAt(index);
  if (!channel) return 0;
  data = channel->getDataWave();
  return 1;
}

int CMDTrial::findChannelContaining(const CString& text) const {
  const int count = m_channels.count();
  // A channel of exactly that name first: by containment alone MLC1 would find MLC11 first.
  for (int i = 0; i < count; ++i)
    if (const CMDChannelqv* c = m_channels.at(i); c && c->getSensorTypeName() == text) return i;
  for (int i = 0; i < count; ++i)
    if (const CMDChannelqv* c = m_channels.at(i); c && c->getSensorTypeName().Find(text) >= 0) return i;
  return -1;
}

double* CMDTrial::getChannMEGData4Name(CString text) const {
  const int i = findChannelContaining(text);
  // No null check is needed on the entry, because findChannelContaining passes over empty ones.
  return i >= 0 ? m_channels.at(i)->getDataWave() : nullptr;
}

int CMDTrial::setChannelSizeData(UINT count, double* data, int index) {
  CMDChannelqv* channel = channelAt(index);
  // On 0 the channel has not taken data, so the array still belongs to the caller.
  if (!channel) return 0;
  channel->setSizeData(static_cast<INT64>(count), data);
  return 1;
}

// The result only tells whether the index is in range; an empty entry or a channel without a
// magnetic sensor also gives 1, with no position set.
int CMDTrial::setChannelPos(int index, double x, double y, double z) {
  if (!m_channels.inRange(index)) return 0;
  if (CMDChannelqv* channel = m_channels.at(index)) {
    if (CMEGSensorqv* sensor = channel->getMEGSensorqv()) sensor->setSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  }
  return 1;
}

int CMDTrial::setSensorListID(int index, int id) {
  CMDChannelqv* channel = channelAtStrict(index);
  if (!channel) return 0;
  channel->megListIndex = id;
  return 1;
}

int CMDTrial::setCurntChannel2MegListID(int id) {
  const int count = m_channels.count();
  if (count <= 0) return 0;
  for (int i = 0; i < count; ++i) {
    const CMDChannelqv* channel = m_channels.at(i);
    // Both the channel kind and the id must match, so a channel that is not MEG is passed over
    // even when its megListIndex equals id. The first match in index order wins, and without one
    // the current channel stays.
    if (channel && channel->isMEGChannel() && channel->megListIndex == id) {
      m_channels.setCurrent(i);
      return i;
    }
  }
  return -1;
}

int CMDTrial::setCurntChannel2EegListID(int id) {
  const int count = m_channels.count();
  if (count <= 0) return 0;
  for (int i = 0; i < count; ++i) {
    const CMDChannelqv* channel = m_channels.at(i);
    // Only the list index decides here; unlike the MEG search, the channel kind is not asked.
    if (channel && channel->eegListIndex == id) {
      m_channels.setCurrent(i);
      return i;
    }
  }
  return -1;
}

int CMDTrial::setCurrentChannel2Name(CString text) {
  const int i = findChannelContaining(text);
  if (i >= 0) m_channels.setCurrent(i);
  return i;
}

// Channels are searched one after the other, so the hit is not the earliest in time over all of
// them: sample 900 of channel 2 wins over sample 10 of channel 5.
template <class Matches>
int CMDTrial::searchTrig(INT64& first, INT64& rest, Matches matches) const {
  const int count = m_channels.count();
  for (int i = 0; i < count; ++i) {
    const CMDChannelqv* channel = m_channels.at(i);
    if (!channel || channel->getChannelType() != stimChannelType) continue;
    const INT64 n = channel->getTotalSample();
    for (INT64 j = 0; j < n; ++j) {
      if (matches(i, *channel, j, n)) {
        first = j;
        // The hit itself counts as part of the rest: a hit at 900 of 1000 samples leaves 100.
        rest = n - j;
        return 1;
      }
    }
  }
  return 0;
}

// A sample truncated toward zero equals code; a value no int can hold, or NaN, equals none.
static bool truncatesTo(double v, int code) {
  // The range test comes before the cast because converting a double outside int is undefined. The
  // bounds are one wider and exclusive, so -2147483648.5 still passes and truncates to INT_MIN.
  // NaN fails both comparisons, and the negation turns that into a refusal.
  if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0)) return false;
  return static_cast<int>(v) == code;
}

int CMDTrial::find1stTrig(int code, INT64& first, INT64& rest) const {
  return searchTrig(first, rest, [code](int, const CMDChannelqv& channel, INT64 j, INT64) {
    const double* samples = channel.getDataWave();
    // A stimulus channel without samples in memory matches nothing, and the search moves on to the
    // next one. Truncation means that code 5 is met by 5.9, and code 0 by values between -1 and 1.
    return samples && truncatesTo(samples[j], code);
  });
}

int CMDTrial::find1stTrigHD(int code, INT64& first, INT64& rest, const int* values) const {
  if (!values || m_channels.count() <= 0) return 0;
  // The row number i counts all channels, not just stimulus ones, so values needs room for the
  // rows before a stimulus channel too. For channel 3 with 1000 samples, sample 20 is read at
  // 3020.
  return searchTrig(first, rest,
                    [values, code](int i, const CMDChannelqv&, INT64 j, INT64 n) { return values[i * n + j] == code; });
}

// Asks only whether some stimulus channel holds the code; the position found is dropped.
int CMDTrial::isSameTrig(int code) const {
  INT64 first = 0, rest = 0;
  return find1stTrig(code, first, rest);
}

int CMDTrial::backupAllChnlData() {
  const int count = m_channels.count();
  if (count <= 0) return 0;
  int done = 0;
  for (int i = 0; i < count; ++i) {
    if (CMDChannelqv* channel = m_channels.at(i)) {
      channel->backup2RawData();
      ++done;
    }
  }
  // The number of channels backed up, which is below the channel count when entries are empty.
  return done;
}

int CMDTrial::_cleanTrialChannels() {
  m_channels.clear();
  return 1;
}
