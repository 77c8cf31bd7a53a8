// The control's base layers: owning and replacing the engine, binding to the document's list,
// the sensor visibility rule, the EEG position question and the information texts.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sensortest::DatasetList;

// Opens the protected information text for the tests.
class Control : public CStatD3DMqv {
 public:
  using CStatD3DMqv::snsInfoText;
};

TEST(StatD3DM, ANewControlHasTheDocumentedSettings) {
  Control c;
  EXPECT_EQ(c.m_iMouseMode, 301);
  EXPECT_EQ(c.m_iSurfaceStyle, 1);
  EXPECT_EQ(c.m_iCoilShape, 2);
  EXPECT_EQ(c.m_iDirShape, 1);
  EXPECT_EQ(c.m_iEltShape, 1);
  EXPECT_EQ(c.m_iVtxColorMode, 10);
  EXPECT_EQ(c.m_crText, COLORREF(0xFFFF00));
  EXPECT_DOUBLE_EQ(c.m_dMaxMegFanDist, 90.0);
  EXPECT_DOUBLE_EQ(c.m_dMaxEegFanDist, 140.0);
  EXPECT_EQ(c.m_iAutofitColor, 1);
  EXPECT_EQ(c.m_iViewNumber, 0);
  // Materials from their colours: MEG and surface grey, EEG (0.9, 0.5, 0.5).
  EXPECT_FLOAT_EQ(c.m_matMeg.m_mat.Diffuse.x, 0.5f);
  EXPECT_FLOAT_EQ(c.m_matEeg.m_mat.Diffuse.x, 0.9f);
  EXPECT_FLOAT_EQ(c.m_matEeg.m_mat.Diffuse.y, 0.5f);
  EXPECT_FLOAT_EQ(c.m_fColorEeg[0], 1.0f);
  EXPECT_EQ(c.m_pM3D, nullptr);
  EXPECT_EQ(c.m_pPick, nullptr);
}

TEST(StatD3DM, TheEngineIsOwnedAndReplaced) {
  Control c;
  auto* first = new CM3Dqv;
  EXPECT_EQ(c.setM3D(first), 1);
  EXPECT_EQ(c.setM3D(first), 1);  // the same engine again is kept, not deleted
  EXPECT_EQ(c.m_pM3D, first);
  EXPECT_EQ(c.setM3D(new CM3Dqv), 1);  // the first is deleted (leak checkers see it)
  EXPECT_NE(c.m_pM3D, nullptr);
  c.m_iInitialized = 1;
  EXPECT_EQ(c.cleanM3D(), 1);
  EXPECT_EQ(c.m_pM3D, nullptr);
  EXPECT_EQ(c.m_iInitialized, 0);
  EXPECT_EQ(c.cleanM3D(), 1);
}

TEST(StatD3DM, BindingTakesTheListsCurrentDatasetAndTrial) {
  DatasetList d;
  Control c;
  EXPECT_EQ(c.setCbfGetMEGData(&d.list), 1);
  EXPECT_EQ(c.m_pArrayMEData, &d.list);
  EXPECT_EQ(c.m_pMEGData, d.data);
  EXPECT_EQ(c.m_pTrial, d.data->getCurrentTrialPt());
  EXPECT_EQ(c.checkGetNewMEGData(), 1);

  // Unbinding stores null and leaves the current dataset alone.
  EXPECT_EQ(c.setCbfGetMEGData(nullptr), 1);
  EXPECT_EQ(c.m_pArrayMEData, nullptr);
  EXPECT_EQ(c.m_pMEGData, d.data);

  // A list that has become empty leaves neither dataset nor trial behind.
  EXPECT_EQ(c.setCbfGetMEGData(&d.list), 1);
  d.list.cleanData();
  EXPECT_EQ(c.updateMEGData(), 0);
  EXPECT_EQ(c.m_pMEGData, nullptr);
  EXPECT_EQ(c.m_pTrial, nullptr);
  EXPECT_EQ(c.checkGetNewMEGData(), 0);
  EXPECT_EQ(c.m_pTrial, nullptr);
}

TEST(StatD3DM, ASelectionEndingBeforeItsStartIsRefusedAfterTakingTheDataset) {
  // A trial without samples clamps the selection to start 0, end -1.
  CArrayMEDataSetqv list;
  CMEGDataqv* data = sensortest::makeDataset(0);
  list.addNewData(data);
  Control c;
  c.m_pArrayMEData = &list;
  EXPECT_EQ(c.checkGetNewMEGData(), 0);
  EXPECT_EQ(c.m_pMEGData, data);
  EXPECT_EQ(c.m_pTrial, data->getCurrentTrialPt());
}

TEST(StatD3DM, UpdateOpensTheCurrentTrialOfTheListsCurrentDataset) {
  DatasetList d;
  CMEGDataqv* second = sensortest::makeDataset();
  d.list.addNewData(second);
  Control c;
  c.setCbfGetMEGData(&d.list);
  ASSERT_EQ(c.m_pMEGData, d.data);
  d.list.setCurrentSession(1);
  EXPECT_EQ(c.updateMEGData(), 1);
  EXPECT_EQ(c.m_pMEGData, second);
  EXPECT_EQ(c.m_pTrial, second->getCurrentTrialPt());
  // Without a list the dataset stays and its trial is opened again.
  c.m_pArrayMEData = nullptr;
  c.m_pTrial = nullptr;
  EXPECT_EQ(c.updateMEGData(), 1);
  EXPECT_EQ(c.m_pTrial, second->getCurrentTrialPt());
}

TEST(StatD3DM, VisibilityFollowsKindSwitchesAndGoodChannels) {
  DatasetList d;
  Control c;
  c.setCbfGetMEGData(&d.list);
  struct Case {
    int kind, sensorKind, allMeg, allEeg;
    int expected[sensortest::kChannelCount];  // M1 R1 M2 E1 E2 M3
  };
  const Case cases[] = {
      {0, 0, 0, 0, {1, 0, 1, 0, 0, 1}},   // MEG measurement channels
      {0, 0, 1, 0, {1, 1, 1, 0, 0, 1}},   // every MEG channel
      {1, 0, 0, 0, {0, 0, 0, 1, 0, 0}},   // EEG measurement channels
      {1, 0, 0, 1, {0, 0, 0, 1, 1, 0}},   // every EEG channel
      {1, 0, 1, 0, {0, 0, 0, 1, 0, 0}},   // the MEG switch does not widen EEG
      {-1, 1, 0, 0, {0, 0, 0, 1, 0, 0}},  // -1 is the control's kind
      {-1, 0, 0, 0, {1, 0, 1, 0, 0, 1}},
      {2, 0, 1, 1, {0, 0, 0, 0, 0, 0}},   // no other kind
  };
  CMDTrialqv* trial = d.data->getCurrentTrialPt();
  for (const Case& k : cases) {
    c.m_iSnsType = k.sensorKind;
    c.m_iAllMegChnl = k.allMeg;
    c.m_iAllEegChnl = k.allEeg;
    for (int i = 0; i < sensortest::kChannelCount; ++i)
      EXPECT_EQ(c.checkMegEegSensorVisibility(trial->getChannel(i), i, k.kind), k.expected[i])
          << "kind " << k.kind << " sensor kind " << k.sensorKind << " all " << k.allMeg << k.allEeg << " channel "
          << i;
  }
  c.m_iSnsType = 0;
  EXPECT_EQ(c.checkMegEegSensorVisibility(nullptr, 0, 0), 0);

  // A channel bad in a trial is hidden unless bad channels are included.
  const int good[] = {1, 1, 0, 1, 1, 1}, shown[] = {1, 1, 1, 1, 1, 1}, zero[] = {0, 0, 0, 0, 0, 0};
  ASSERT_EQ(d.data->setChannelFlags(sensortest::kChannelCount, good, shown, zero, zero), 1);
  EXPECT_EQ(c.checkMegEegSensorVisibility(trial->getChannel(2), 2, 0), 0);
  EXPECT_EQ(c.checkMegEegSensorVisibility(trial->getChannel(0), 0, 0), 1);
  // An index outside the dataset's flags is not a good channel either.
  EXPECT_EQ(c.checkMegEegSensorVisibility(trial->getChannel(0), 99, 0), 0);
  c.m_iIncludeBadChnl = 1;
  EXPECT_EQ(c.checkMegEegSensorVisibility(trial->getChannel(2), 2, 0), 1);

  // Without a dataset nothing is visible.
  c.m_pMEGData = nullptr;
  EXPECT_EQ(c.checkMegEegSensorVisibility(trial->getChannel(0), 0, 0), 0);
}

TEST(StatD3DM, EegPositionCheckAsksOnlyForASmallElectrodeBox) {
  const CString noData("No MEG/EEG/ECoG data?!");
  const CString question("The electrodes may not be applied to head, Adjust the location or unit?");
  {
    testsupport::MessageBoxRecorder messages;
    Control c;
    EXPECT_EQ(c.checkEegElectrodePosition4CntMap(), 0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), noData);
  }
  DatasetList d;
  Control c;
  c.setCbfGetMEGData(&d.list);
  {
    testsupport::MessageBoxRecorder messages;
    c.m_sphEegBox.radius = 10.0;  // a head-sized box: no question
    EXPECT_EQ(c.checkEegElectrodePosition4CntMap(), 0);
    EXPECT_EQ(messages.count(), 0u);
  }
  {
    testsupport::MessageBoxRecorder messages;
    messages.answer(IDNO);
    c.m_sphEegBox.radius = 9.5;
    EXPECT_EQ(c.checkEegElectrodePosition4CntMap(), 0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), question);
    EXPECT_EQ(messages.types()[0] & 0xF, UINT(MB_YESNO));
  }
  {
    testsupport::MessageBoxRecorder messages;
    messages.answer(IDYES);  // the channel manager opens
    EXPECT_EQ(c.checkEegElectrodePosition4CntMap(), 1);
    EXPECT_EQ(messages.count(), 1u);
  }
}

TEST(StatD3DM, InformationTextNamesTheCurrentChannelOfTheSensorKind) {
  DatasetList d;
  Control c;
  c.setCbfGetMEGData(&d.list);
  CString text;
  ASSERT_TRUE(c.snsInfoText(text));
  EXPECT_EQ(text, CString("M1:(P1.0000 2.0000 3.0000;O0.0000 0.0000 1.0000)"));

  // An EEG current channel is no MEG sensor; as EEG it is.
  d.data->getCurrentTrialPt()->setCurrentChannel(3);
  EXPECT_FALSE(c.snsInfoText(text));
  EXPECT_TRUE(text.IsEmpty());
  c.m_iSnsType = 1;
  ASSERT_TRUE(c.snsInfoText(text));
  EXPECT_EQ(text.Left(3), CString("E1:"));

  testsupport::MessageBoxRecorder messages;
  c.m_iSnsType = 2;
  EXPECT_FALSE(c.snsInfoText(text));
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("Contour map channel type error!"));
}

TEST(StatD3DM, TheEngineTextNeedsDatasetEngineSwitchAndAChannelOfTheKind) {
  DatasetList d;
  struct Case {
    bool engine, bound;
    int showInfo, kind, channel, expected;
  };
  const Case cases[] = {
      {true, true, 1, 0, 0, 1},  {true, true, 1, 1, 3, 1},   // M1 as MEG, E1 as EEG
      {true, true, 1, 0, 3, 0},  {true, true, 1, 1, 1, 0},   // E1 as MEG, R1 as EEG
      {true, true, 0, 0, 0, 0},  {false, true, 1, 0, 0, 0},  // switch off, no engine
      {true, false, 1, 0, 0, 0},
  };
  for (const Case& k : cases) {
    Control c;
    if (k.engine) c.setM3D(new CM3Dqv);
    if (k.bound) c.setCbfGetMEGData(&d.list);
    c.m_iShowSnsInfo = k.showInfo;
    c.m_iSnsType = k.kind;
    d.data->getCurrentTrialPt()->setCurrentChannel(k.channel);
    EXPECT_EQ(c.draw3DSnsInfLT(), k.expected) << "engine " << k.engine << " bound " << k.bound << " switch "
                                              << k.showInfo << " kind " << k.kind << " channel " << k.channel;
  }
}

// The number of text pixels in the colour 0xFFFF00 (green and blue, no red; smoothed edges
// count when they are clearly of it).
int cyanPixels(CBitmap& bitmap, int width, int height) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF p = dc.GetPixel(x, y);
      n += GetRValue(p) < 40 && GetGValue(p) > 150 && GetBValue(p) > 150;
    }
  dc.SelectObject(old);
  return n;
}

TEST(StatD3DM, TwoDimensionalTextIsWrittenInTheTextColourBelowTheTop) {
  DatasetList d;
  Control c;
  c.setCbfGetMEGData(&d.list);
  constexpr int kW = 400, kH = 60;
  CBitmap bitmap;
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, kW, kH));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, kW, kH, RGB(255, 255, 255));
  const COLORREF oldText = dc.SetTextColor(RGB(1, 2, 3));
  EXPECT_EQ(c.draw2DSnsInfLT(nullptr), 0);
  ASSERT_EQ(c.draw2DSnsInfLT(&dc), 1);
  // The device context's own text colour comes back.
  EXPECT_EQ(dc.SetTextColor(oldText), RGB(1, 2, 3));
  const CSize extent = [&] {
    CFont* f = dc.SelectObject(&c.m_font);
    const CSize s = dc.GetTextExtent(CString("M1:(P1.0000 2.0000 3.0000;O0.0000 0.0000 1.0000)"));
    dc.SelectObject(f);
    return s;
  }();
  dc.SelectObject(old);
  // Text pixels in cyan (0xFFFF00) on black, all of them below one text height from the top.
  const int cyan = cyanPixels(bitmap, kW, kH);
  EXPECT_GT(cyan, 50);
  {
    CDC check;
    check.CreateCompatibleDC(nullptr);
    CBitmap* o = check.SelectObject(&bitmap);
    for (int y = 0; y < extent.cy; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(check.GetPixel(x, y), RGB(255, 255, 255)) << x << ", " << y;
    EXPECT_EQ(check.GetPixel(2, extent.cy + extent.cy / 2), RGB(0, 0, 0));  // the black background
    check.SelectObject(o);
  }

  // No dataset: nothing is written.
  Control unbound;
  CDC dc2;
  dc2.CreateCompatibleDC(nullptr);
  EXPECT_EQ(unbound.draw2DSnsInfLT(&dc2), 0);
}

}  // namespace
