// The trial base: construction and release of everything a trial owns, and channel access.
#include "dataset/trial/MDTrial.h"

#include <climits>
#include <cmath>
#include <cstdlib>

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

CMDTrial::CMDTrial() = default;

// Deletes an owned object when present and clears its pointer.
template <class T>
static void release(T*& p) {
  delete p;
  p = nullptr;
}

CMDTrial::~CMDTrial() {
  release(channelCoherence);
  release(groupCxcCoherence);
  release(cxcSpectra);
  virtChnlWaves.cleanFaceVirtSnsWav();
  release(virtChnlSpectra);
  release(sourceCoherence);
  release(volumeSourceImages);
  release(volumeSourceCohImages);
  release(icaData);
  // Spectra, frequency data and the common-reference unit belong to their layers; whatever is
  // still present here is released as well, so nothing a trial owns can leak.
  for (CSpctmTrialqv*& spectrum : trialSpectra) {
    if (spectrum) {
      spectrum->_cleanAll();
      delete spectrum;
      spectrum = nullptr;
    }
  }
  for (void*& data : trialFreqData) {
    delete static_cast<CFreqDataTrialqv*>(data);
    data = nullptr;
  }
  release(commonRefUnit);
  for (INT_PTR i = 0; i < seegProbes.GetSize(); ++i) delete static_cast<CSeegProbeqv*>(seegProbes.GetAt(i));
  seegProbes.RemoveAll();
  currentSeegProbe = -1;
  for (INT_PTR i = 0; i < individualRefUnits.GetSize(); ++i)
    delete static_cast<CMtgUnit4IndividualRefqv*>(individualRefUnits.GetAt(i));
  individualRefUnits.RemoveAll();
  _cleanTrialChannels();
}

CMDChannelqv* CMDTrial::channelAtStrict(int index) const {
  if (!channels || index < 0 || index >= channelCount) return nullptr;
  return channels[index];
}

CMDChannelqv* CMDTrial::channelAt(int index) const {
  return channelAtStrict(index == -1 ? currentChannel : index);
}

CMDChannelqv* CMDTrial::getChannel(int index) const { return channelAt(index); }

int CMDTrial::getCurntChnlIndx() {
  if (!channels || channelCount <= 0) return -1;
  if (currentChannel < 0) currentChannel = 0;
  if (currentChannel >= channelCount) currentChannel = channelCount - 1;
  return currentChannel;
}

int CMDTrial::setCurrentChannel(int index) {
  if (!channels || index < 0 || index >= channelCount) return 0;
  currentChannel = index;
  return 1;
}

int CMDTrial::getChannType(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  return channel ? channel->getChannelType() : -1;
}

CString CMDTrial::getChannelName(int index) const {
  const CMDChannelqv* channel = channelAt(index);
  if (!channel || channel->getSensorTypeName().IsEmpty()) return CString("Unknown");
  return channel->getSensorTypeName();
}

int CMDTrial::setChannelName(CString name, int index, bool recorded) {
  CMDChannelqv* channel = channelAtStrict(index);
  return channel ? channel->setChannelName(name, recorded) : 0;
}

int CMDTrial::getChannMEGDataS(double*& data, int index) const {
  data = nullptr;
  const CMDChannelqv* channel = channelAt(index);
  if (!channel) return 0;
  data = channel->getDataWave();
  return 1;
}

int CMDTrial::findChannelContaining(const CString& text) const {
  if (!channels) return -1;
  for (int i = 0; i < channelCount; ++i)
    if (channels[i] && channels[i]->getSensorTypeName() == text) return i;
  for (int i = 0; i < channelCount; ++i)
    if (channels[i] && channels[i]->getSensorTypeName().Find(text) >= 0) return i;
  return -1;
}

double* CMDTrial::getChannMEGData4Name(CString text) const {
  const int i = findChannelContaining(text);
  return i >= 0 ? channels[i]->getDataWave() : nullptr;
}

int CMDTrial::setChannelSizeData(UINT count, double* data, int index) {
  CMDChannelqv* channel = channelAt(index);
  if (!channel) return 0;
  channel->setSizeData(static_cast<INT64>(count), data);
  return 1;
}

int CMDTrial::setChannelPos(int index, double x, double y, double z) {
  if (!channels || index < 0 || index >= channelCount) return 0;
  if (CMDChannelqv* channel = channels[index]) {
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
  if (!channels || channelCount <= 0) return 0;
  for (int i = 0; i < channelCount; ++i) {
    const CMDChannelqv* channel = channels[i];
    if (channel && channel->isMEGChannel() && channel->megListIndex == id) {
      currentChannel = i;
      return i;
    }
  }
  return -1;
}

int CMDTrial::setCurntChannel2EegListID(int id) {
  if (!channels || channelCount <= 0) return 0;
  for (int i = 0; i < channelCount; ++i) {
    if (channels[i] && channels[i]->eegListIndex == id) {
      currentChannel = i;
      return i;
    }
  }
  return -1;
}

int CMDTrial::setCurrentChannel2Name(CString text) {
  const int i = findChannelContaining(text);
  if (i >= 0) currentChannel = i;
  return i;
}

template <class Matches>
int CMDTrial::searchTrig(int& first, int& rest, Matches matches) const {
  if (!channels) return 0;
  for (int i = 0; i < channelCount; ++i) {
    const CMDChannelqv* channel = channels[i];
    if (!channel || channel->getChannelType() != stimChannelType) continue;
    const INT64 n = channel->getTotalSample();
    for (INT64 j = 0; j < n; ++j) {
      if (matches(i, *channel, j, n)) {
        first = static_cast<int>(j);
        rest = static_cast<int>(n) - static_cast<int>(j);
        return 1;
      }
    }
  }
  return 0;
}

// A sample truncated toward zero equals code; a value no int can hold, or NaN, equals none.
static bool truncatesTo(double v, int code) {
  if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0)) return false;
  return static_cast<int>(v) == code;
}

int CMDTrial::find1stTrig(int code, int& first, int& rest) const {
  return searchTrig(first, rest, [code](int, const CMDChannelqv& channel, INT64 j, INT64) {
    const double* samples = channel.getDataWave();
    return samples && truncatesTo(samples[j], code);
  });
}

int CMDTrial::find1stTrigHD(int code, int& first, int& rest, const int* values) const {
  if (!values || !channels || channelCount <= 0) return 0;
  return searchTrig(first, rest,
                    [values, code](int i, const CMDChannelqv&, INT64 j, INT64 n) { return values[i * n + j] == code; });
}

int CMDTrial::isSameTrig(int code) const {
  int first = 0, rest = 0;
  return find1stTrig(code, first, rest);
}

int CMDTrial::backupAllChnlData() {
  if (!channels || channelCount <= 0) return 0;
  int done = 0;
  for (int i = 0; i < channelCount; ++i) {
    if (channels[i]) {
      channels[i]->backup2RawData();
      ++done;
    }
  }
  return done;
}

int CMDTrial::_cleanTrialChannels() {
  if (channels) {
    for (int i = 0; i < channelCount; ++i) delete channels[i];
    std::free(channels);
  }
  channels = nullptr;
  channelCount = 0;
  currentChannel = 0;
  return 1;
}
