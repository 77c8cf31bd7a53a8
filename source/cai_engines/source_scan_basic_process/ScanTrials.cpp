// The trials of a scan told by their dataset and index.
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"

#include "dataset/megdata/MEGData.h"

bool CScanTrialRef::refer(const CMEGData* data, const CMDTrialqv* trial) {
  clear();
  if (data == nullptr || trial == nullptr) return false;
  int index = data->getCurrentTrialIndx();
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
