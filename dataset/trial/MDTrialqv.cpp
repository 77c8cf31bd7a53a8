// The complete trial: channel allocation, sample installation and electrode placing.
#include "dataset/trial/MDTrialqv.h"

#include <cstdlib>
#include <new>

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"

int CMDTrialqv::allocateChannels(int n) {
  if (channels) {
    for (int i = 0; i < channelCount; ++i)
      if (channels[i]) channels[i]->_cleanSpctmDataChnl();
    _cleanTrialChannels();
  }
  if (n <= 0) return 0;
  auto** array = static_cast<CMDChannelqv**>(std::calloc(static_cast<size_t>(n), sizeof(CMDChannelqv*)));
  if (!array) return 0;
  for (int i = 0; i < n; ++i) {
    array[i] = new (std::nothrow) CMDChannelqv;
    if (!array[i]) {
      AfxMessageBox("Not enough memory?", MB_OK);
      for (int k = 0; k < i; ++k) delete array[k];
      std::free(array);
      return 0;
    }
  }
  channels = array;
  channelCount = n;
  currentChannel = 0;
  return 1;
}

int CMDTrialqv::setChnlWaveData(int n, INT64 samples, const double* data) {
  if (n != channelCount && channels) _cleanTrialChannels();
  if (n <= 0) return 0;
  if (!channels && !allocateChannels(n)) return 0;
  if (samples <= 0 || !data) return 0;
  for (int i = 0; i < n; ++i)
    if (channels[i]) channels[i]->addData(samples, data + static_cast<INT64>(i) * samples);
  return 1;
}

int CMDTrialqv::copyRawData(bool meg, bool eeg, bool, bool all) {
  if (!channels) return 1;
  for (int i = 0; i < channelCount; ++i) {
    CMDChannelqv* channel = channels[i];
    if (!channel) continue;
    if (all || (meg && channel->isMEGChannel()) || (eeg && channel->isEEGChannel())) channel->reverseRawData();
  }
  return 1;
}

int CMDTrialqv::copyTrialInfo(const CMDTrialqv* source) {
  if (!source) return 0;
  if (!channels || !source->channels) return 1;
  // Only the indexes both trials have: a shorter source is not read past its end.
  const int n = channelCount < source->channelCount ? channelCount : source->channelCount;
  for (int i = 0; i < n; ++i)
    if (channels[i] && source->channels[i]) channels[i]->copyChannelInfo(source->channels[i]);
  return 1;
}

int CMDTrialqv::setEEG_electrodes(const CEEGelectrodeqv* electrode) {
  if (!channels || channelCount <= 0 || !electrode) return 0;
  for (int i = 0; i < channelCount; ++i) {
    CMDChannelqv* channel = channels[i];
    if (!channel || !channel->isEEGChannel()) continue;
    // Only an electrode object takes the electrode, whatever other sensor object a channel holds.
    CEEGelectrodeqv* own = channel->getEegElectrode(0);
    if (own && channel->recordedName == electrode->electrodeName) {
      *own = *electrode;
      break;
    }
  }
  return 1;
}

int CMDTrialqv::setEEG_electrodesPositionMe(CPtrArray* positions) {
  if (!channels || channelCount <= 0) return 0;
  for (int i = 0; i < channelCount; ++i) {
    CMDChannelqv* channel = channels[i];
    if (!channel || !channel->isEEGChannel()) continue;
    if (CEEGelectrodeqv* electrode = channel->getEegElectrode(0)) electrode->findPosReadPea(positions);
  }
  return 1;
}

int CMDTrialqv::setEEG_electrodesPositionPohemus(int number, double x, double y, double z) {
  if (!channels || channelCount <= 0) return 0;
  for (int i = 0; i < channelCount; ++i) {
    CMDChannelqv* channel = channels[i];
    if (!channel || !channel->isEEGChannel()) continue;
    CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
    if (electrode && electrode->digitizerId == number) {
      electrode->position[0] = x;
      electrode->position[1] = y;
      electrode->position[2] = z;
      break;
    }
  }
  return 1;
}
