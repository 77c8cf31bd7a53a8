// The trial-trigger list of the waveform cross-channel settings: a trigger class deleted while the
// list still shows it must not stay the class the run reads.
#include "analysis/coherence_process/DlgCoherenceSettings.h"

#include "analysis/coherence_process/MEGDataProcesCoherenceFace.h"
#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;
using D = CDlgCoherenceSettings;

// Lets the processing face open its settings dialog on a small dataset with one marker class, then
// picks the same trigger item before and after that class is deleted. The first pick must give the
// class itself, the second a null pointer.
TEST(DlgCoherenceSettingsTrigger, AClassDeletedSinceTheListWasFilledIsNotKept) {
  MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  wavetest::makeDataset(*data, dir, 3, 2, 100, [](int, int c, INT64 t) { return c + 0.5 * static_cast<double>(t); }, 1);
  list.addNewData(data);
  auto* cls = new CMarkerDataqv;
  cls->m_strName = "Stim";
  cls->addClassifyTrial(1, 0, 5, 5, 1000.0, 0.0);
  data->getTrigManager()->addMarker(cls);
  CMEGDataProcesCoherenceFaceqv face;
  ASSERT_EQ(face.computTimeDataCoh(&list, nullptr), 1);
  D& dlg = *face.settingsDialog();
  // One class gives three items, so the class sits last, at index 2.
  ASSERT_EQ(itemsOf(dlg, D::IDC_TRIAL_TRIGGER).size(), 3u);
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 2);
  EXPECT_EQ(dlg.m_pTriggerClass, cls);

  // Index 0 is the only class added. The test does not refill the list, so the next pick goes
  // through the old item.
  data->getTrigManager()->deleteMegMarkerqv(0);
  chooseItem(dlg, D::IDC_TRIAL_TRIGGER, 2);
  EXPECT_EQ(dlg.m_pTriggerClass, nullptr);
}
