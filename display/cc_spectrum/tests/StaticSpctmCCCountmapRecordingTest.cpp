// Maps of the CTF and 4D/BTi test recordings: cross-channel spectra over their MEG sensors
// drawn as links, patches and a contour field, without a message box while painting.
#include "display/cc_spectrum/StaticSpctmCCCountmap.h"

#include "afxui/DC.h"
#include "afxui/Document.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_spectrum/MEGSpctmCCDraw.h"
#include "readers/bti4d/MEGReadFaceBiomag4D.h"
#include "readers/ctf/CtfDatasetReader.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Class-0 spectra over every channel of the current trial: pair (r, c) is a smooth function of
// the second channel, so the main row makes a field.
void addSpectra(CArrayMEDataSetqv& list) {
  CMDTrialqv* trial = list.getSessionData(-1)->getTrialqv(-1);
  ASSERT_NE(trial, nullptr);
  const INT64 n = trial->getTotalChannel();
  CSpctmTrlCCDataqv* d = trial->getTrlSpctmCCDataFace(1)->getCCSpctmTrlData4Class(true, 0);
  ASSERT_EQ(d->checkInitSpctmCCData(n, n, 3, 2, true, 0, 0, nullptr, nullptr), 1);
  d->setSpctmTimePtFreqPt(3, 2, 1);
  for (INT64 r = 0; r < n; ++r)
    for (INT64 c = 0; c < n; ++c) {
      CSpctmChnChnDataqv& cell = d->spctmCC[r][c];
      cell.firstChannel = r;
      cell.secondChannel = c;
      for (INT64 t = 0; t < 3; ++t)
        for (INT64 f = 0; f < 2; ++f) cell.spctmR[t][f] = std::sin(0.07 * c + 0.3 * t + f) * (r == 0 ? 100.0 : 0.95);
    }
  d->setTrialSpctmSelectTime(0, 1);
  d->setTrialSpctmSelectFreq(0, 1);
}

// With `hostLaysOut` the plane is laid out before the first paint, as the facade's show does;
// without it the first paint lays it out.
void paintEveryKind(CArrayMEDataSetqv& list, bool hostLaysOut = true) {
  CMEGSpctmCCDrawqv draw;
  CStaticSpctmCCCountmapqv map;
  int on = 1, size = 4;
  map.showSensorPtr = map.showLabelPtr = &on;
  map.sensorSizePtr = &size;
  map.dataSets = &list;
  map.spctmDraw = &draw;
  {
    testsupport::MessageBoxRecorder setup(IDNO);
    ASSERT_TRUE(map.checkCurrentTrial());
    if (hostLaysOut) map.checkSensorPlane2D(0);
  }
  ASSERT_EQ(map.trial->isMegSnsr2dPlaneDone(), hostLaysOut);
  testsupport::MessageBoxRecorder boxes;
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    map.mapKind = kind;
    map.fieldLineMode = 2;
    map.showHeadShape = 1;
    map.linkThreshold = 0.9;
    map.releaseMemory();
    ASSERT_EQ(map.drawToMemory(&screen, CRect(0, 0, 500, 500)), 1);
    EXPECT_TRUE(map.lastMapError().IsEmpty()) << map.lastMapError().toUtf8();
    if (kind == 0) {
      EXPECT_GT(map.linkCount, 0);
    }
  }
  EXPECT_TRUE(map.trial->isMegSnsr2dPlaneDone());
  EXPECT_GT(map.grid.sensorCount, 100);
  EXPECT_GT(map.grid.maxAbs, 0.0);
  EXPECT_TRUE(map.contourMap.hasContourLines());
  EXPECT_TRUE(boxes.texts().empty()) << boxes.texts()[0].toUtf8();
}

TEST(SpctmCCMapRecording, CtfRecording) {
  SORAVEX_REQUIRE_TESTDATA(root);
  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("Session.meg"), false);
  CArrayMEDataSetqv list;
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
  addSpectra(list);
  paintEveryKind(list);
}

// A trial that became current after the host laid its plane out: the paint lays it out,
// without a message box.
TEST(SpctmCCMapRecording, APaintLaysOutAPlaneTheHostHasNot) {
  SORAVEX_REQUIRE_TESTDATA(root);
  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("Session.meg"), false);
  CArrayMEDataSetqv list;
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
  addSpectra(list);
  paintEveryKind(list, false);
}

// The contour grid's sensor locations lay the plane out themselves when the host has not,
// as the contour window's grid does when it is asked for values before the first paint.
TEST(SpctmCCMapRecording, SensorLocationsLayThePlaneOut) {
  SORAVEX_REQUIRE_TESTDATA(root);
  testsupport::TempDir work;
  CDocument doc;
  doc.SetPathName(work.file("Session.meg"), false);
  CArrayMEDataSetqv list;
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
  addSpectra(list);
  CMEGSpctmCCDrawqv draw;
  CStaticSpctmCCCountmapqv map;
  map.dataSets = &list;
  map.spctmDraw = &draw;
  testsupport::MessageBoxRecorder boxes(IDNO);
  ASSERT_TRUE(map.checkCurrentTrial());
  ASSERT_FALSE(map.trial->isMegSnsr2dPlaneDone());
  ASSERT_EQ(map.initSensorLocations(0), 1);
  EXPECT_TRUE(map.trial->isMegSnsr2dPlaneDone());
  EXPECT_GT(map.grid.sensorCount, 100);
  EXPECT_GE(map.grid.xMax - map.grid.xMin, 50.0);
}

TEST(SpctmCCMapRecording, BtiRecording) {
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
  addSpectra(list);
  paintEveryKind(list);
}

}  // namespace
