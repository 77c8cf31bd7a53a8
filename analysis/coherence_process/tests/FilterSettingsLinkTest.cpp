// "Setup Filter" of the waveform cross-channel dialog opens the dataset filter's Butterworth
// window, or goes to the handler set in its place.
#include "analysis/coherence_process/FilterSettingsLink.h"

#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {
// Takes openFilterSettings through a null filter, the built-in window and a replaced handler. The
// handler is state shared by the whole process, so the test keeps the previous one and puts it
// back at the end.
int g_calls = 0;
// The first call returns 1, so a result of 1 from openFilterSettings shows that the handler ran
// and that its return value reached the caller.
int countingHandler(CMEGFilterqv*, CMEGDataqv*, CArrayMEDataSetqv*, CWnd*) { return ++g_calls; }
}  // namespace

TEST(FilterSettingsLink, OpensTheFiltersButterworthWindowUnlessAHandlerIsSet) {
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  wavetest::makeMemoryDataset(*data, 2, 200, [](int, int c, INT64 t) { return c + 0.01 * static_cast<double>(t); });
  list.addNewData(data);
  EXPECT_EQ(cohprocess::openFilterSettings(nullptr, data, &list, nullptr), 0);
  CMEGFilterqv filter;
  // The result is not checked here; the dialog pointer left in the filter is the evidence.
  cohprocess::openFilterSettings(&filter, data, &list, nullptr);
  EXPECT_NE(filter.dlgButterworthSettings, nullptr);
  const cohprocess::FilterSettingsHandler previous = cohprocess::setFilterSettingsHandler(&countingHandler);
  EXPECT_EQ(cohprocess::openFilterSettings(&filter, data, &list, nullptr), 1);
  EXPECT_EQ(g_calls, 1);
  cohprocess::setFilterSettingsHandler(previous);
}
