// Test helpers that give a dataset settings for which it has no operation of their own: each
// changes a copy of the whole settings value and hands it back through the dataset's setter.
#pragma once

#include "dataset/megdata/MEGData.h"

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

}  // namespace datasettest
