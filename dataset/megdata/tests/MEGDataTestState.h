// Test helpers that give a dataset settings for which it has no operation of their own: each
// changes a copy of the whole settings value and hands it back through the dataset's setter.
#pragma once

#include "dataset/megdata/MEGData.h"

#include <gtest/gtest.h>

#include <vector>

namespace datasettest {

template <class F>
void changeDisplay(CMEGData& data, F&& change) {
  CDatasetDisplay display = data.getDisplaySettings();
  change(display);
  data.setDisplaySettings(display);
}

template <class F>
void changeRegion(CMEGData& data, F&& change) {
  CDewarRegion region = data.getDewarRegion();
  change(region);
  data.setDewarRegion(region);
}

template <class F>
void changeFiles(CMEGData& data, F&& change) {
  CDatasetFiles files = data.getDatasetFiles();
  change(files);
  data.setDatasetFiles(files);
}

// The dataset file path and the trial folder, as binding a document sets them.
inline void placeFiles(CMEGData& data, const CString& datasetFilePath, const CString& trialFolder) {
  changeFiles(data, [&](CDatasetFiles& f) {
    f.datasetFilePath = datasetFilePath;
    f.trialFolder = trialFolder;
  });
}

template <class F>
void changeProcessing(CMEGData& data, F&& change) {
  CDatasetProcessing processing = data.getProcessingState();
  change(processing);
  data.setProcessingState(processing);
}

// The stored selection as given, not fitted to a trial as setSelect fits it.
inline void storeSelection(CMEGData& data, INT64 first, INT64 last) {
  changeProcessing(data, [&](CDatasetProcessing& p) {
    p.selectFirst = first;
    p.selectLast = last;
  });
}

// The trial file paths changed in a copy and handed back.
template <class F>
void changeTrialPaths(CMEGData& data, F&& change) {
  CStringArray paths;
  paths.Copy(data.getTrialStore().paths.paths());
  change(paths);
  data.setTrialFilePaths(paths);
}
inline void addTrialPath(CMEGData& data, const CString& path) {
  changeTrialPaths(data, [&](CStringArray& paths) { paths.Add(path); });
}
inline void setTrialPath(CMEGData& data, int trial, const CString& path) {
  changeTrialPaths(data, [&](CStringArray& paths) { paths.SetAt(trial, path); });
}
inline void removeTrialPath(CMEGData& data, int trial) {
  changeTrialPaths(data, [&](CStringArray& paths) { paths.RemoveAt(trial); });
}
inline void clearTrialPaths(CMEGData& data) { data.setTrialFilePaths(CStringArray()); }

// One channel's flag of one kind, which only some layers set one at a time; the dataset needs
// flags of that kind for the channel.
inline void setChannelFlag(CMEGData& data, CChannelFlags::Kind kind, int channel, int value) {
  const CChannelFlags& flags = data.getChannelFlags();
  const int count = flags.count();
  ASSERT_TRUE(flags.has(kind) && channel >= 0 && channel < count);
  std::vector<int> copies[CChannelFlags::kinds];
  const int* arrays[CChannelFlags::kinds] = {};
  for (int k = 0; k < CChannelFlags::kinds; ++k) {
    const int* values = flags.values(static_cast<CChannelFlags::Kind>(k));
    if (!values) continue;
    copies[k].assign(values, values + count);
    if (k == kind) copies[k][static_cast<size_t>(channel)] = value;
    arrays[k] = copies[k].data();
  }
  data.setChannelFlags(count, arrays[0], arrays[1], arrays[2], arrays[3]);
}

}  // namespace datasettest
