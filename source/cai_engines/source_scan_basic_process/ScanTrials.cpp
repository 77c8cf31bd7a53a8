// The trials of a scan told by their dataset and index.
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGData.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"

#include <cmath>

// Prepares trial copies for a scan and keeps track of which trial a scan means while datasets load
// and unload trial objects. toScanSamples rewrites a copy's samples in place, CScanTrialRef
// remembers a dataset and index in place of an object, and holdCurrentAfterPass picks the trial
// left open after a pass.
void srcscan::toScanSamples(CMDTrialqv& copy, int64_t baseline) {
  for (int c = 0; c < copy.getTotalChannel(); ++c) {
    CMDChannelqv* channel = copy.getChannel(c);
    double* x = channel != nullptr ? channel->getDataWave() : nullptr;
    const int64_t n = channel != nullptr ? channel->getTotalSample() : 0;
    if (x == nullptr || n <= 0) continue;
    const double factor = channel->getUnitFactor();
    const double size = std::fabs(factor);
    double offset = 0.0;
    if (baseline > 0 && baseline < n) {
      for (int64_t t = 0; t < baseline; ++t) offset += x[t];
      offset /= static_cast<double>(baseline);
    }
    if (size == 1.0 && offset == 0.0) continue;
    // With factor -2, a baseline of 2 and samples 1, 3, 5, the mean is 2 and the samples become
    // -2, 2, 6. The unit is then set to -1, so the size is not applied twice.
    for (int64_t t = 0; t < n; ++t) x[t] = (x[t] - offset) * size;
    channel->setUnit(factor < 0.0 ? -1.0 : 1.0, channel->infoText1);
  }
}

bool CScanTrialRef::refer(const CMEGData* data, const CMDTrialqv* trial) {
  clear();
  if (data == nullptr || trial == nullptr) return false;
  int index = data->getCurrentTrialIndx();
  // The current trial is tried first, and the slots are searched only when it is another object.
  if (data->getMDTrial(index) != trial) {
    index = -1;
    for (int i = 0; i < data->getTotalTrial() && index < 0; ++i)
      if (data->getMDTrial(i) == trial) index = i;
  }
  if (index < 0) return false;
  m_data = data;
  m_index = index;
  return true;
}

bool CScanTrialRef::is(const CMDTrialqv* trial) const {
  if (trial == nullptr || m_data == nullptr || m_index < 0) return false;
  return trial == m_standIn || trial == m_data->getMDTrial(m_index);
}

namespace srcscan {

CMDTrialqv* holdCurrentAfterPass(CMEGData& data, int last, int before) {
  const int index = last >= 0 ? last : before;
  if (index < 0 || index >= data.getTotalTrial()) return data.getTrialqv(-1);
  // Without a file for every trial only the current one can be opened (the others live in
  // memory where they are).
  if (index != data.getCurrentTrialIndx() && data.getTrialStore().paths.GetSize() != data.getTotalTrial())
    return data.getTrialqv(-1);
  return data.getTrialqv(index);
}

}  // namespace srcscan
