// The complete trial: channel allocation, sample installation and electrode placing.
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <new>

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"

// The old channels go before n is tested, so a call with n = 0 still empties the trial. The
// spectrum clean-up runs first, while the channels it works on still exist.
int CMDTrialqv::allocateChannels(int n) {
  if (m_channels.exist()) {
    _cleanSpctmChnlDataAll();
    _cleanTrialChannels();
  }
  if (n <= 0 || !m_channels.makeEntries(n)) return 0;
  for (int i = 0; i < n; ++i) {
    auto* channel = new (std::nothrow) CMDChannelqv;
    // A failure part way drops the channels already made, so a caller finds either n channels or
    // none.
    if (!channel) {
      AfxMessageBox("Not enough memory?", MB_OK);
      _cleanTrialChannels();
      return 0;
    }
    m_channels.put(i, channel);
  }
  return 1;
}

int CMDTrialqv::setChnlWaveData(int n, INT64 samples, const double* data) {
  // This comes before the check of n, so n = 0 on a trial of 3 channels removes them and returns
  // 0.
  if (n != m_channels.count() && m_channels.exist()) _cleanTrialChannels();
  if (n <= 0) return 0;
  if (!m_channels.exist() && !allocateChannels(n)) return 0;
  if (samples <= 0 || !data) return 0;
  // The blocks lie one after another: with 1000 samples, channel 2 reads from data + 2000. The
  // cast keeps the product in 64 bits.
  for (int i = 0; i < n; ++i)
    if (m_channels.at(i)) m_channels.at(i)->addData(samples, data + static_cast<INT64>(i) * samples);
  return 1;
}

// The third flag is unnamed and has no effect. A trial without channels counts as success.
int CMDTrialqv::copyRawData(bool meg, bool eeg, bool, bool all) {
  if (!m_channels.exist()) return 1;
  for (int i = 0; i < m_channels.count(); ++i) {
    CMDChannelqv* channel = m_channels.at(i);
    if (!channel) continue;
    if (all || (meg && channel->isMEGChannel()) || (eeg && channel->isEEGChannel())) channel->reverseRawData();
  }
  return 1;
}

int CMDTrialqv::copyTrialInfo(const CMDTrialqv* source) {
  if (!source) return 0;
  if (!m_channels.exist() || !source->m_channels.exist()) return 1;
  // Only the indexes both trials have: a shorter source is not read past its end.
  const int n = std::min(m_channels.count(), source->m_channels.count());
  // Channels are paired by index, not by name. With 8 channels here and 5 in the source, channels
  // 5 to 7 keep their information.
  for (int i = 0; i < n; ++i)
    if (m_channels.at(i) && source->m_channels.at(i)) m_channels.at(i)->copyChannelInfo(source->m_channels.at(i));
  return 1;
}

int CMDTrialqv::setEEG_electrodes(const CEEGelectrodeqv* electrode) {
  if (!m_channels.exist() || m_channels.count() <= 0 || !electrode) return 0;
  for (int i = 0; i < m_channels.count(); ++i) {
    CMDChannelqv* channel = m_channels.at(i);
    if (!channel || !channel->isEEGChannel()) continue;
    // Only an electrode object takes the electrode, whatever other sensor object a channel holds.
    CEEGelectrodeqv* own = channel->getEegElectrode(0);
    // The name compared is the channel's recorded one, not that of the electrode it holds. Without
    // a match nothing changes and the result is still 1.
    if (own && channel->recordedName == electrode->electrodeName) {
      *own = *electrode;
      break;
    }
  }
  return 1;
}

int CMDTrialqv::setEEG_electrodesPositionMe(CPtrArray* positions) {
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  for (int i = 0; i < m_channels.count(); ++i) {
    CMDChannelqv* channel = m_channels.at(i);
    if (!channel || !channel->isEEGChannel()) continue;
    // Every EEG electrode searches the same list, and the outcome of a search does not reach the
    // caller.
    if (CEEGelectrodeqv* electrode = channel->getEegElectrode(0)) electrode->findPosReadPea(positions);
  }
  return 1;
}

int CMDTrialqv::setEEG_electrodesPositionPohemus(int number, double x, double y, double z) {
  if (!m_channels.exist() || m_channels.count() <= 0) return 0;
  for (int i = 0; i < m_channels.count(); ++i) {
    CMDChannelqv* channel = m_channels.at(i);
    if (!channel || !channel->isEEGChannel()) continue;
    CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
    // Only the first three position values are written, and an unknown number also returns 1.
    if (electrode && electrode->digitizerId == number) {
      electrode->position[0] = x;
      electrode->position[1] = y;
      electrode->position[2] = z;
      break;
    }
  }
  return 1;
}
