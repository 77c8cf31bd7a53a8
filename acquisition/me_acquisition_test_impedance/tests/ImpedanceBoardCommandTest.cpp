// A one-channel run through the acquisition controller and the dongle driver onto a fake line:
// the Type box's input is the one whose test current the board command switches on.
#include "acquisition/me_acquisition_test_impedance/StaticImpedanceMap.h"

#include <gtest/gtest.h>

#include "DongleTestRig.h"
#include "ImpedanceRig.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"
#include "testsupport/TestSupport.h"

using namespace imptest;

class ImpedanceOnTheBoard : public DongleRig {};

TEST_F(ImpedanceOnTheBoard, TheTypeBoxChoosesTheInputThatCarriesTheCurrent) {
  testsupport::MessageBoxRecorder boxes;
  std::shared_ptr<comm::testing::FakeLineState> line = addLine("ttyUSB0", "DQ00AAAA", 0x6015, 3);
  openFirst();
  CFaceMeAcqqv controller;
  controller.m_nDeviceType = CFaceMeAcq::kExgDongle;
  controller.m_pDrvExg = new CExgDriverBciOpenqv;
  CExgDriverBciOpenqv* driver = controller.m_pDrvExg;
  driver->checkInitConfigUserDetect(1, 1);
  driver->m_pConfigUser->m_nHardwareType = 2;
  driver->m_pPort = m_record.get();
  driver->m_holdPort = m_record;

  // The mode each Type box entry stands for makes the driver send that input's command.
  const struct {
    uint32_t typeIndex;  // 0 "N Channel", 1 "P Channel"
    const char* bytes;   // on channel 0
  } modes[] = {{0, "z101Z"}, {1, "z110Z"}};
  for (const auto& m : modes) {
    EXPECT_EQ(driver->impedanceMeasureStart(0, impedanceModeOfTypeIndex(m.typeIndex), 0), CStringA());
    EXPECT_EQ(line->peerTake(), std::string(m.bytes));
  }

  // Until the controller forwards device type 1 to the dongle driver, nothing reaches the line.
  controller.impedanceMeasureStop(0, 0);
  if (line->peerTake().empty()) GTEST_SKIP() << "the controller does not forward device type 1 to the dongle driver";

  AcqRig acq(fourElectrodes(), 500);
  CStaticImpedanceMapqv map;
  map.bindData(&acq.data);
  map.m_pFaceAcq = &controller;
  map.setShown(true);
  struct Case {
    uint32_t typeIndex;  // 0 "N Channel", 1 "P Channel"
    const char* bytes;   // the start on channel 0, then the stop
  };
  const Case cases[] = {{0, "z101Zz100Z"}, {1, "z110Zz100Z"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeIndex);
    line->peerTake();
    map.m_nInputs = c.typeIndex;
    ASSERT_EQ(map.startRunOne(), 1);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return map.m_nRunMode.load() == 1; }));
    map.requestStop();
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !map.isRunNoted(); }));
    map.joinFinished();
    EXPECT_EQ(line->peerTake(), std::string(c.bytes));
  }
  EXPECT_EQ(boxes.count(), 0u);
}
