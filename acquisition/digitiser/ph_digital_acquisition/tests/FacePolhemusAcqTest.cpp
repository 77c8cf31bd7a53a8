/*
 * Checks which acquisition window the facade makes, reuses or destroys for a face, and which
 * dataset, reader and callback that window is given. The fixture supplies a fresh face and facade
 * for each test, and its recorder answers the new-record question with No unless a test changes
 * the answer. The window pointers belong to the facade object, while the professional reader and
 * the USB flag are static members of the class. Each show call needs a face with a current
 * dataset, so the tests add a record first except where they want a null result.
 */
#include "acquisition/digitiser/ph_digital_acquisition/FacePolhemusAcq.h"

#include "acquisition/digitiser/ph_digital_acquisition/AdcPhCom.h"
#include "acquisition/digitiser/ph_digital_acquisition/UsbComPhFastRak.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::MessageBoxRecorder;

namespace {

int ignorePoint(float, float, float) { return 0; }

// Members are destroyed in reverse order, so the facade goes before the face it was given, and the
// temporary folder goes last.
class Facade : public ::testing::Test {
 protected:
  // The settings folder is static state of CPhAcqConfig and outlives the fixture, so it is set
  // before each test and cleared after it.
  void SetUp() override { CPhAcqConfig::setSettingsFolder(CString((dir.path() + "/cfg").c_str())); }
  void TearDown() override { CPhAcqConfig::setSettingsFolder(CString()); }
  testsupport::TempDir dir;
  MessageBoxRecorder boxes{IDNO};
  CDigitTrackFaceqv face;
  CFacePolhemusAcqqv facade;
};

}  // namespace

TEST_F(Facade, FaceWithoutRecordAsksNothingAndOpensNothing) {
  EXPECT_EQ(facade.showDlgAcqPolhemusPro(&face, nullptr, &ignorePoint), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(CFacePolhemusAcq::m_nPhUsbFstrk, 0);
}

// The answer to the question decides the dataset: No keeps one record and its dataset, Yes raises
// the count to two and moves the window to the new dataset.
TEST_F(Facade, ProfessionalShowAsksReusesAndSwitchesDatasets) {
  face.addNewDigitTrackRecords();
  CDigitDataqv* first = face.getCurrentDataset(-1, true);
  CWnd viewer;
  CDialog* dlg = facade.showDlgAcqPolhemusPro(&face, &viewer, &ignorePoint);  // No: same record
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Would you like to make a new DigitTrack record?"));
  EXPECT_EQ(face.recordCount(), 1);
  EXPECT_EQ(first->stage.load(), DIGIT_STAGE_START);
  EXPECT_EQ(first->viewer, &viewer);
  EXPECT_TRUE(dlg->IsWindowVisible());
  ASSERT_NE(CFacePolhemusAcq::m_pDigitalTrackADCqv, nullptr);
  EXPECT_EQ(CFacePolhemusAcq::m_pDigitalTrackADCqv->dataset(), first);
  EXPECT_EQ(facade.m_pDlgAcqPro->m_pCallback, &ignorePoint);
  EXPECT_EQ(facade.showDlgAcqPolhemusAct(-1), dlg);
  EXPECT_EQ(facade.showDlgAcqPolhemusAct(1), nullptr);
  EXPECT_EQ(facade.getSnsPosition(nullptr), 1);

  first->stage = DIGIT_STAGE_SENSOR;
  boxes.answer(IDYES);  // a new record this time; the window is reused, its stage not reset
  CAdcPhComqv* reader = CFacePolhemusAcq::m_pDigitalTrackADCqv;
  EXPECT_EQ(facade.showDlgAcqPolhemusPro(&face, nullptr, &ignorePoint), dlg);
  EXPECT_EQ(face.recordCount(), 2);
  CDigitDataqv* second = face.getCurrentDataset(-1, true);
  EXPECT_NE(second, first);
  EXPECT_EQ(facade.m_pDlgAcqPro->m_pDataset, second);
  // The start stage is set only when the window is made. This dataset arrived at a reused window,
  // so it keeps the open stage.
  EXPECT_EQ(second->stage.load(), DIGIT_STAGE_OPEN);
  EXPECT_EQ(CFacePolhemusAcq::m_pDigitalTrackADCqv, reader);  // one reader for the library

  CWnd* bars[3] = {nullptr, nullptr, nullptr};
  // Without toolbars in the face the call returns 0. Once both are set it returns 1, with the
  // active window in slot 0 and the second bar in slot 2.
  EXPECT_EQ(facade.get3MainDigitTraceToolbars(bars), 0);
  CWnd bar1, bar2;
  face.toolBar1 = &bar1;
  face.toolBar2 = &bar2;
  ASSERT_EQ(facade.get3MainDigitTraceToolbars(bars), 1);
  EXPECT_EQ(bars[0], dlg);
  EXPECT_EQ(bars[2], &bar2);
  EXPECT_EQ(facade.setCurntDigiTrackRecord2AllDlg(), 1);
  EXPECT_EQ(face.recordPushes, 1);
}

TEST_F(Facade, NoCurrentDatasetAfterRefusedRecordGivesNull) {
  face.addNewDigitTrackRecords();
  ASSERT_NE(facade.showDlgAcqPolhemusPro(&face, nullptr, &ignorePoint), nullptr);
  // A null face gives a null result although a window exists, so callers can't take null to mean
  // that the window is gone.
  EXPECT_EQ(facade.showDlgAcqPolhemusPro(nullptr, nullptr, &ignorePoint), nullptr);
  EXPECT_NE(facade.m_pDlgAcqPro, nullptr);  // the window of the same kind stays
  EXPECT_EQ(facade.setCurntDigiTrackRecord2AllDlg(), 0);
}

// One kind at a time: the standard show destroys the professional window and back; the
// standard window is reused and its stage set only when it is made.
TEST_F(Facade, StandardAndProfessionalReplaceEachOther) {
  face.addNewDigitTrackRecords();
  CDigitDataqv* ds = face.getCurrentDataset(-1, true);
  ASSERT_NE(facade.showDlgAcqPolhemusPro(&face, nullptr, &ignorePoint), nullptr);
  boxes.clear();
  CDialog* std1 = facade.showDlgAcqPolhemusStd(&face, nullptr, &ignorePoint);
  ASSERT_NE(std1, nullptr);
  // The standard question has three spaces after "you", which sets it apart from the professional
  // one in this exact comparison.
  EXPECT_EQ(boxes.last(), CString("Would you   like to make a new DigitTrack record?"));
  EXPECT_EQ(facade.m_pDlgAcqPro, nullptr);
  EXPECT_EQ(CFacePolhemusAcq::m_nPhUsbFstrk, 1);
  EXPECT_EQ(facade.showDlgAcqPolhemusAct(-1), std1);
  EXPECT_EQ(facade.getSnsPosition(nullptr), 0);
  ASSERT_NE(facade.m_pDlgAcqStd->m_pReader, nullptr);
  // The USB reader reports to this window and its log, and records into the current dataset.
  EXPECT_EQ(facade.m_pDlgAcqStd->m_pReader->m_pDlgWnd, std1);
  EXPECT_EQ(facade.m_pDlgAcqStd->m_pReader->m_pLogCtrl, facade.m_pDlgAcqStd->logControl());
  EXPECT_EQ(facade.m_pDlgAcqStd->m_pReader->m_parse.dataset, ds);
  EXPECT_EQ(facade.m_pDlgAcqStd->m_pCallback, &ignorePoint);
  EXPECT_EQ(facade.m_pDlgAcqStd->m_pDataset, ds);
  EXPECT_EQ(facade.m_pDlgAcqStd->m_uTimer, CDlgAcqPolhemusStd::kInfoTimer);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_START);
  // Moving the stage on makes a second initialisation visible: if the reused window set it again,
  // it would read as start instead of sensor.
  ds->stage = DIGIT_STAGE_SENSOR;
  EXPECT_EQ(facade.showDlgAcqPolhemusStd(&face, nullptr, &ignorePoint), std1);
  EXPECT_EQ(ds->stage.load(), DIGIT_STAGE_SENSOR);
  ASSERT_NE(facade.showDlgAcqPolhemusPro(&face, nullptr, &ignorePoint), nullptr);
  EXPECT_EQ(facade.m_pDlgAcqStd, nullptr);
  EXPECT_EQ(facade.showDlgAcqPolhemusAct(-1), facade.m_pDlgAcqPro);
}
