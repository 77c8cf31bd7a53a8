// Maps of the CTF and 4D/BTi test recordings: cross-channel data over their MEG sensors drawn
// as links, small waves and a contour field, without a message box while painting.
#include "display/cc_wave/CxcCntMap.h"

#include "afxui/DC.h"
#include "afxui/Document.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/bti4d/MEGReadFaceBiomag4D.h"
#include "readers/ctf/CtfDatasetReader.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Class-0 data over every channel of the current trial: pair (r, c) is a smooth function of
// the second channel's laid-out position, so the seed row makes a field.
void addCxcData(CArrayMEDataSetqv& list) {
  CMDTrialqv* trial = list.getSessionData(-1)->getTrialqv(-1);
  ASSERT_NE(trial, nullptr);
  const int n = trial->getTotalChannel();
  CSnsCohDataqv* d = trial->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(n, 3, 0, true);
  ASSERT_NE(d, nullptr);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      CWavChnlChnlDataqv& cell = d->matrices[r][c];
      cell.rowChannel = r;
      cell.colChannel = c;
      for (int t = 0; t < 3; ++t) cell.data[t] = std::sin(0.07 * c + 0.3 * t) * (r == 0 ? 100.0 : 0.9);
    }
  d->setSelect(0, 1);
}

// With `hostLaysOut` the plane is laid out as the map's window does when it opens; without it
// the map only takes the trial (one that became current after the host laid its plane out) and
// the first paint lays the plane out. Then every mode is painted.
void paintEveryMode(CArrayMEDataSetqv& list, bool hostLaysOut = true) {
  CStatMEGCClCntMap map;
  map.dataSets = &list;
  if (hostLaysOut) {
    testsupport::MessageBoxRecorder setup(IDNO);
    ASSERT_EQ(map.checkCurrentTrial(), 1);
  } else {
    map.dataSet = list.getSessionData(-1);
    map.trial = map.dataSet->getTrialqv(-1);
  }
  ASSERT_EQ(map.trial->isMegSnsr2dPlaneDone(), hostLaysOut);
  testsupport::MessageBoxRecorder boxes;
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    map.displayMode = mode;
    map.fieldLineMode = 2;
    map.showHeadShape = 1;
    map.releaseMemory();
    ASSERT_EQ(map.drawToMemory(&screen, CRect(0, 0, 500, 500)), 1);
    EXPECT_TRUE(map.lastMapError().IsEmpty()) << map.lastMapError().toUtf8();
    if (mode == 0) {
      EXPECT_GT(map.linkCount, 0);
    }
  }
  EXPECT_TRUE(map.trial->isMegSnsr2dPlaneDone());
  EXPECT_GT(map.grid.sensorCount, 100);
  EXPECT_GT(map.grid.maxAbs, 0.0);
  EXPECT_TRUE(map.contourLines.hasContourLines());
  EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toUtf8();
}

// The shared CTF recording read whole into the list, its first trial open, with cross-channel data.
void openCtfRecording(const std::string& root, CDocument& doc, CArrayMEDataSetqv& list, const testsupport::TempDir& work) {
  doc.SetPathName(work.file("Session.meg"), false);
  auto* data = new CMEGDataqv();
  CCtfDatasetReader reader;
  reader.setDocument(&doc);
  const CString meg4((root + "/ctf/somMDYO-18av.ds/somMDYO-18av.meg4").c_str());
  {
    testsupport::MessageBoxRecorder reading(IDNO);
    ASSERT_EQ(reader.readCtfDataset(meg4, data, nullptr), 1);
    reader.readAllTrials(meg4);
  }
  list.addNewData(data);
  list.setCurrentSession(0);
  data->openTrial(0);
  addCxcData(list);
}

TEST(CxcCntMapRecording, CtfRecording) {
  SORAVEX_REQUIRE_TESTDATA(root);
  testsupport::TempDir work;
  CDocument doc;
  CArrayMEDataSetqv list;
  openCtfRecording(root, doc, list, work);
  if (HasFatalFailure()) return;
  paintEveryMode(list);
}

// A trial whose plane the host has not laid out: the paint lays it out, without a message box.
TEST(CxcCntMapRecording, APaintLaysOutAPlaneTheHostHasNot) {
  SORAVEX_REQUIRE_TESTDATA(root);
  testsupport::TempDir work;
  CDocument doc;
  CArrayMEDataSetqv list;
  openCtfRecording(root, doc, list, work);
  if (HasFatalFailure()) return;
  paintEveryMode(list, false);
}

TEST(CxcCntMapRecording, BtiRecording) {
  SORAVEX_REQUIRE_TESTDATA(root);
  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("run.meg"), false);
  CPtrArray datasets;
  CMEGReadFaceBiomag4Dqv face;
  {
    testsupport::MessageBoxRecorder reading(IDNO);
    ASSERT_EQ(face.readData2PA(CString((root + "/bti/4Dsim/c,rfDC").c_str()), &datasets, &doc, nullptr), 1);
  }
  ASSERT_EQ(datasets.GetSize(), 1);
  CArrayMEDataSetqv list;
  list.addNewData(static_cast<CMEGDataqv*>(datasets[0]));
  list.setCurrentSession(0);
  addCxcData(list);
  paintEveryMode(list);
}

}  // namespace
