// Frequency data of a trial: access to the channel-summed records.
#include "dsp/math/frequency_data/FreqDataTrial.h"

CSumChnlFreqData2Trialqv* CFreqDataTrial::getSumChnlFreqData(int part) {
  if (part < 0 || part > 3) return nullptr;
  return &m_sumChnlFreqData[part];
}
