// The ICA controllers' shared walk over trials and channels.
#include "analysis/ica_process_bin/MeIcaRun.h"

#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"

#include "afx/MessageBox.h"

#include <memory>
#include <new>

// Runs an ICA over the chosen trials of the current dataset and files each result with its trial.
// computeAllTrials freezes the settings in run, walks the trials, filters a trial temporarily when
// asked, and calls the derived class's computeTrial. That in turn uses icaChannels to choose
// channels and storeResult to append the decomposition. The dataset, trial and running members are
// shared by these steps: the channel choice reads run while running is set, and settings
// otherwise.
int CMeIcaRun::message(const char* text) { return AfxMessageBox(CString(text)); }

// Both pointers are replaced even on failure: without a list or a dataset they become null rather
// than keep an earlier value.
int CMeIcaRun::refreshDataset() {
  dataset = datasetList ? datasetList->getSessionData(-1) : nullptr;
  trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  return dataset && trial ? 1 : 0;
}

void takeIcaWindow(CMEGDataqv* data, CIcaRunSettings& s) {
  INT64 first = 0, last = 0;
  data->getSelect(first, last);
  // A selection of sample 10 alone becomes 10 to 13, so count is 4.
  if (last - first + 1 <= 1) {
    first = last;
    last = last + 3;
    data->setSelect(first, last);
  }
  s.first = first;
  s.last = last;
  s.count = last - first + 1;
  s.firstMs = data->getLatency4ptSecond(first) * 1000.0;
  s.lastMs = data->getLatency4ptSecond(last) * 1000.0;
  // The duration runs from the first sample's latency to the last one's, so it spans count - 1
  // intervals: 4 samples spaced 1 ms apart give 3 ms.
  s.durationMs = s.lastMs - s.firstMs;
}

void copyIcaWindow(const CIcaRunSettings& from, CIcaRunSettings& to) {
  to.first = from.first;
  to.last = from.last;
  to.count = from.count;
  to.firstMs = from.firstMs;
  to.lastMs = from.lastMs;
  to.durationMs = from.durationMs;
}

int CMeIcaRun::refreshSelection() {
  if (!refreshDataset()) return 0;
  takeIcaWindow(dataset, settings);
  return 1;
}

// index is the channel's position in the trial, by which the dataset looks up the good and visible
// flags. When either flag is asked for and there is no dataset, the channel is refused.
int CMeIcaRun::isIcaChannel(const CMDChannelqv* channel, int index) const {
  if (!channel || !channel->getDataWave()) return 0;
  const CIcaRunSettings& s = running ? run : settings;
  switch (s.modality) {
    case 1:
      if (!channel->isMEGMeasureChannel()) return 0;
      break;
    case 2:
      if (!channel->isEEGMeasureChannel()) return 0;
      break;
    default:
      if (!channel->isMEGMeasureChannel() && !channel->isEEGMeasureChannel()) return 0;
  }
  if (s.goodChannels && !(dataset && dataset->isGoodChnl4Alltrials(index))) return 0;
  if (s.visibleChannels && !(dataset && dataset->isShowChnl4Alltrials(index))) return 0;
  return 1;
}

std::vector<int> CMeIcaRun::icaChannels(CMDTrialqv* t) const {
  std::vector<int> out;
  if (!t || !t->getAllChannelPt()) return out;
  for (int j = 0; j < t->getTotalChannel(); ++j)
    if (isIcaChannel(t->getChannel(j), j)) out.push_back(j);
  return out;
}

// 0 stands both for an unusable trial, which also shows the message, and for a trial in which no
// channel passes the choice.
INT64 CMeIcaRun::countIcaChannels(CMDTrialqv* t) {
  if (!t || t->getTotalChannel() < 1 || t->getTotalSample(-1) < 1) {
    message("The forward and inverse data must have the same number of channels!");
    return 0;
  }
  return static_cast<INT64>(icaChannels(t).size());
}

int CMeIcaRun::postStatus(const CString& text) {
  if (!status) return 0;
  status(text);
  return 1;
}

// Builds tables of row pointers into the caller's vectors, lets addIcaData fill a new entry from
// them, adds the channel list and names, and appends the entry last. A failure on the way
// therefore leaves the trial's ICA list without a half-filled entry.
CTrialIcaDataqv* CMeIcaRun::storeResult(CMDTrialqv* t, int components, int channels, INT64 samples,
                                        const std::vector<double>& unmixing, const std::vector<double>& mixing,
                                        const std::vector<double>& activations,
                                        const std::vector<int>& channelIndex, INT64 first,
                                        const char* algorithm) {
  auto* face = static_cast<CFaceIcaqv*>(t->getFaceIca(1));
  if (!face) return nullptr;
  // u and y have one row per component, a has one per channel. With 1000 samples, y[2] starts at
  // entry 2000 of activations.
  std::vector<double*> u(components), a(channels), y(components);
  for (int i = 0; i < components; ++i) {
    u[i] = const_cast<double*>(unmixing.data()) + static_cast<size_t>(i) * channels;
    y[i] = const_cast<double*>(activations.data()) + static_cast<size_t>(i) * samples;
  }
  for (int i = 0; i < channels; ++i) a[i] = const_cast<double*>(mixing.data()) + static_cast<size_t>(i) * components;
  auto data = std::unique_ptr<CTrialIcaDataqv>(new (std::nothrow) CTrialIcaDataqv());
  if (!data || !data->addIcaData(components, channels, static_cast<int>(samples), u.data(), a.data(), y.data()))
    return nullptr;
  CIcaParamqv* params = data->getIcaParamqv(1);
  if (!params) return nullptr;
  params->channelIndices.RemoveAll();
  for (int c : channelIndex) params->channelIndices.Add(static_cast<UINT>(c));
  params->count = channels;
  params->usedChannels = channels;
  params->trialChannels = t->getTotalChannel();
  data->name = run.icaName;
  data->algorithm = CString(algorithm);
  // The components' sample 0 is the window's first sample of the trial.
  data->sampleOffset = first;
  data->endSampleOffset = first;
  // Until here the unique_ptr deletes the entry on an early return; from here on it belongs to
  // face.
  CTrialIcaDataqv* stored = data.release();
  face->appendIcaData(stored);
  return stored;
}

namespace {

// Keeps a trial's samples while a filter changes them in place, and puts them back.
class SampleKeeper {
 public:
  // A channel without samples still gets an empty vector, so that kept[j] stays matched to channel
  // j.
  explicit SampleKeeper(CMDTrialqv* t) : trial(t) {
    for (int j = 0; j < t->getTotalChannel(); ++j) {
      const CMDChannelqv* c = t->getChannel(j);
      if (c && c->getDataWave()) kept.emplace_back(c->getDataWave(), c->getDataWave() + c->getTotalSample());
      else kept.emplace_back();
    }
  }
  // Restoring in the destructor covers a failed filter and a failed computation alike. A channel
  // whose length no longer equals the kept one is left as it is, since the copy would not fit.
  ~SampleKeeper() {
    for (int j = 0; j < trial->getTotalChannel() && j < static_cast<int>(kept.size()); ++j) {
      CMDChannelqv* c = trial->getChannel(j);
      if (c && c->getDataWave() && static_cast<size_t>(c->getTotalSample()) == kept[j].size())
        std::copy(kept[j].begin(), kept[j].end(), c->getDataWave());
    }
  }

 private:
  CMDTrialqv* trial;
  std::vector<std::vector<double>> kept;
};

}  // namespace

int CMeIcaRun::computeAllTrials() {
  // The copy is made before running is set, because isIcaChannel switches to run as soon as that
  // flag is true.
  run = settings;
  stoppedInTrial = false;
  running = true;
  // This guard acts on every return below. It clears running first, so afterRun already sees the
  // run as ended.
  struct Running {
    CMeIcaRun* self;
    ~Running() {
      self->running = false;
      self->afterRun();
    }
  } going{this};
  // A failure ends the whole walk, but results stored for earlier trials stay with them.
  auto fail = [&] {
    statusText = CString("Computing ICA failed!?");
    postStatus(statusText);
    return 0;
  };
  if (!refreshDataset()) return fail();
  const int total = dataset->getTotalTrial();
  int from = 0, to = total - 1;
  if (total == 1 || run.trialMode == 0) from = to = dataset->getCurrentTrialIndx();
  run.selectedTrials = 0;
  settings.selectedTrials = 0;
  for (int a = from; a <= to; ++a) {
    // A trial skipped here or by the good-trial test is neither counted nor treated as a failure.
    if (run.trialMode == 2 && run.marker && !run.marker->findTrial(a)) continue;
    CMDTrialqv* t = dataset->getTrialqv(a);
    if (!t || (run.goodTrials && !t->isGoodTrial())) continue;
    // The trial knows its place in the dataset's trial list.
    CTrialIdentity identity = t->getTrialIdentity();
    identity.index = a;
    t->setTrialIdentity(identity);
    auto* face = static_cast<CFaceIcaqv*>(t->getFaceIca(1));
    if (!face) return fail();
    // The number of entries before the computation is the index of the first one it will add.
    const INT64 before = face->getTotalIca();
    int ok = 0;
    double low = 0, high = 0;
    if (run.filter && filter) {
      // The band is read before filtering, so that it can be recorded with the results after the
      // samples have been put back.
      filter->getFilterRange(low, high);
      // The filter works on the trial in place; the trial gets its own samples back afterwards.
      SampleKeeper keep(t);
      if (filter->filterOffsetMEGTrl(t, -1, nullptr, nullptr, nullptr))
        ok = computeTrial(t, run.first, run.last);
      else
        message("Filtering the trial failed: no ICA was computed.");
    } else {
      ok = computeTrial(t, run.first, run.last);
    }
    if (!ok) {
      if (stoppedInTrial) {
        statusText = CString("ICA stopped; the trials computed before were kept.");
        postStatus(statusText);
        return 0;
      }
      return fail();
    }
    // The band is noted for the new entries only: with 2 entries before and 1 added, the range is
    // 2 to 2.
    if (run.filter && filter) face->setFilterParam(low, high, before, face->getTotalIca() - 1);
    ++run.selectedTrials;
    settings.selectedTrials = run.selectedTrials;
    // A stop noticed here falls between trials: the finished one is already counted, and the run
    // still returns 1.
    if (stop && stop->load()) break;
  }
  statusText = CString("All ICA have been computed successfully");
  postStatus(statusText);
  return 1;
}
