// Trial copies for filtering.
#include "analysis/data_process/FilteredTrialCopy.h"

#include "analysis/data_process/MEGFilter.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <cstring>
#include <new>

namespace dataprocess {

// Builds a second trial in memory and runs the dataset filter on that, so the source's samples
// stay as they are. The copy must be complete before the filter sees it. It is held by a
// unique_ptr throughout, so an early return frees a half-built copy and a successful one passes to
// the caller.
std::unique_ptr<CMDTrialqv> copyTrialData(const CMDTrialqv& trial) {
  const int n = trial.getTotalChannel();
  std::unique_ptr<CMDTrialqv> copy(new (std::nothrow) CMDTrialqv());
  if (!copy || n <= 0 || !copy->allocateChannels(n)) return nullptr;
  for (int i = 0; i < n; ++i) {
    const CMDChannelqv* from = trial.getChannel(i);
    CMDChannelqv* to = copy->getChannel(i);
    if (!from || !to) continue;
    if (!to->copyChannelInfo(from)) return nullptr;
    const INT64 samples = from->getTotalSample();
    if (samples <= 0 || !from->getDataWave()) continue;
    const INT64 backup = from->hasBkData() ? from->getBkDataSample() : 0;
    // Sizes the sample and backup buffers that the two copies below write into, so it has to come
    // first.
    if (!to->initDataBk(samples, backup, false)) return nullptr;
    std::memcpy(to->getDataWave(), from->getDataWave(), static_cast<size_t>(samples) * sizeof(double));
    // Read from the trial's backup without making one it does not hold.
    if (backup > 0) from->copyBkData(0, backup, to->getBkData());
  }
  CTrialIdentity identity = trial.getTrialIdentity();
  identity.filePath.Empty();  // the copy has no file: nothing may save it over the trial's
  copy->setTrialIdentity(identity);
  copy->setTrialGood(trial.isGoodTrial() != 0);
  copy->setTrigMark(trial.getTrigMark());
  copy->setSensorLayout(trial.getSensorLayout());
  *copy->getTrialHeadLocat() = *trial.getTrialHeadLocat();
  return copy;
}

std::unique_ptr<CMDTrialqv> filteredTrialCopy(CMEGFilter09FilterSelection& filter, const CMDTrialqv& trial) {
  std::unique_ptr<CMDTrialqv> copy = copyTrialData(trial);
  if (!copy) return nullptr;
  // The filter sets its trial member to the copy and leaves it there. Restoring it on success and
  // failure alike keeps it from pointing at a copy that is freed here or later by the caller.
  CMDTrialqv* const before = filter.trial;
  const int filtered = filter.filterOffsetMEGTrl(copy.get(), -1, nullptr, nullptr, nullptr);
  filter.trial = before;
  return filtered ? std::move(copy) : nullptr;
}

}  // namespace dataprocess
