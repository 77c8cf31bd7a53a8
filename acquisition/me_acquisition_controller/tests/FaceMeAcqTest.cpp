/*
 * Checks how the acquisition facade behaves for each device type: which driver it creates, where
 * its calls end up and what it answers when there is no driver. A configuration goes through
 * _00checkInitHdwr or _01findConnectHdwr, which take over its type and make the driver; later
 * calls act on the driver of the current type. Drivers of earlier types stay in their own members
 * of the facade until cleanHdwr. A message box recorder in each test shows which failures reach
 * the user and which stay silent. The last two tests run on the FtTree fixture, because their
 * drivers search through an FTDI port facade.
 */
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"

#include <gtest/gtest.h>

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_simulate/DeviceVirtual.h"
#include "acquisition/me_acquisition_control_simulate/DlgSimulSignalSet.h"
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "outside/me_acquisition_control_eeg_multi_board_ob/DriveOpnBciMutiBoard.h"
#include "outside/x_face_brain_flow/DriverBrnFlwOpnBci.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "FtTestTree.h"
#include "testsupport/TestSupport.h"

namespace {

// Sets only the two type fields; everything else keeps the value from the default constructor.
CHdwrConfigqv configOfType(int type, int hardware = 0) {
  CHdwrConfigqv c;
  c.m_nDriverType = type;
  c.m_nHardwareType = hardware;
  return c;
}

// Type 0 is already current in a new facade, but its driver does not exist yet. The calls
// therefore give the answers for a missing driver: 0 from start and stop, 1 from the impedance and
// settings calls, null for pointers and 1.0 for the rate.
TEST(FaceMeAcq, FreshFacade) {
  testsupport::MessageBoxRecorder boxes;
  CFaceMeAcqqv face;
  EXPECT_EQ(face.m_nDeviceType, 0);
  EXPECT_EQ(face.acqStop(), 0);
  EXPECT_EQ(face.setupChnl(nullptr, nullptr), 1);
  EXPECT_EQ(face.getDeviceDriver(), nullptr);
  EXPECT_EQ(face.getHdwrAcg(), nullptr);
  EXPECT_EQ(face.getHdwrDevice(), nullptr);
  EXPECT_EQ(face.getComFaceFtdi(), nullptr);
  EXPECT_EQ(face.getComFaceMe(), nullptr);
  EXPECT_EQ(face.manageAcqInitInfo(1), 1);
  EXPECT_EQ(face.impedanceMeasureStart(0, 1, 0), 1);
  EXPECT_EQ(face.impedanceMeasureStop(0, 0), 1);
  EXPECT_EQ(face.impedanceMeasureAllChnl(1000, 1, 0), 1);
  EXPECT_EQ(face.impedanceCheckToggle(2), 1);
  int index = 2;
  EXPECT_EQ(face.getSmpRate4scale(index, nullptr), 1.0);
  EXPECT_EQ(face.acqMonitor(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(face.acqStart(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(face.clearDevices(), 1);
  // Checked before the next two steps, so that it proves all the calls above silent. The full text
  // list further down then shows exactly one message from each of the two steps.
  EXPECT_EQ(boxes.count(), 0u);
  // Only the two last start-up steps tell the user.
  EXPECT_EQ(face._03makeAcqSns(), 0);
  EXPECT_EQ(face._09CheckInitTrlChn(nullptr, 0), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Please select hardware system first!",
                                                 "Please select hardware system first!"}));
  // None of the calls above makes the simulated driver; that is left to the steps that receive a
  // configuration.
  EXPECT_EQ(face.m_pDrvVirtual, nullptr);
}

// The values -1 and 8 lie just outside the valid range 0 to 7. A rejected type leaves the current
// type alone, here 0, and the call still answers 1 because it makes the driver of that type.
TEST(FaceMeAcq, DeviceTypeTakenOnlyFromValidConfigurations) {
  testsupport::MessageBoxRecorder boxes;
  CFaceMeAcqqv face;
  for (int bad : {9, -1, 8}) {
    SCOPED_TRACE(bad);
    CHdwrConfigqv c = configOfType(bad);
    EXPECT_EQ(face._00checkInitHdwr(&c), 1);
    EXPECT_EQ(face.m_nDeviceType, 0);
  }
  EXPECT_NE(face.m_pDrvVirtual, nullptr);
  // A null configuration also keeps the current type, whose driver exists by now, so the answer is
  // 1.
  EXPECT_EQ(face._00checkInitHdwr(nullptr), 1);

  CHdwrConfigqv seven = configOfType(7);
  // Type 7 answers 1 although it has no driver, since it needs none. The steps after it answer 0.
  EXPECT_EQ(face._00checkInitHdwr(&seven), 1);
  EXPECT_EQ(face.m_nDeviceType, 7);
  EXPECT_EQ(face._01findConnectHdwr(&seven, nullptr), 0);
  EXPECT_EQ(face._02connectCom2Device(&seven, nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(face._03makeAcqSns(), 0);
  EXPECT_EQ(boxes.last(), CString("Please select hardware system first!"));
  EXPECT_EQ(face.getHdwrAcg(), nullptr);
  EXPECT_EQ(face.getDeviceDriver(), nullptr);
  CComboBox* none = nullptr;
  int index = 0;
  EXPECT_EQ(face.getSmpRate4scale(index, none), 1.0);
  EXPECT_EQ(face.setupDevices(&seven, nullptr), 0);
  // The simulated driver made before stays alive until cleanHdwr.
  EXPECT_NE(face.m_pDrvVirtual, nullptr);
  // The current type is 7 here, yet the simulated driver of type 0 is deleted too: cleaning is not
  // limited to the current type. It also sets the type back to 0.
  EXPECT_EQ(face.cleanHdwr(), 1);
  EXPECT_EQ(face.m_nDeviceType, 0);
  EXPECT_EQ(face.m_pDrvVirtual, nullptr);
  EXPECT_EQ(face.getDeviceDriver(), nullptr);
}

// Type 2: the Wi-Fi shield board's controller is made on first need and goes with cleanHdwr;
// it has no FTDI or serial port facade.
TEST(FaceMeAcq, WifiShieldBoardControllerIsMadeAndDeleted) {
  testsupport::MessageBoxRecorder boxes;
  CFaceMeAcqqv face;
  CHdwrConfigqv c = configOfType(2, LINK_OPENBCI8_WIFI_CYTON);
  ASSERT_EQ(face._00checkInitHdwr(&c), 1);
  EXPECT_EQ(face.m_nDeviceType, 2);
  ASSERT_NE(face.m_pDrvBoardShim, nullptr);
  // getDeviceDriver returns the base class pointer, so the member is converted to the same type
  // before the comparison.
  EXPECT_EQ(face.getDeviceDriver(), static_cast<CAcqDriverqv*>(face.m_pDrvBoardShim));
  EXPECT_EQ(face.getComFaceFtdi(), nullptr);
  EXPECT_EQ(face.getComFaceMe(), nullptr);
  EXPECT_EQ(face.manageAcqInitInfo(0), 1);
  EXPECT_EQ(face.cleanHdwr(), 1);
  EXPECT_EQ(face.m_pDrvBoardShim, nullptr);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
}

// Types 3 and 6: the stub drivers exist and fail every step, naming the missing library.
TEST(FaceMeAcq, OutsideBoardDriversFailNamingTheirLibrary) {
  // Each expected text is the name of the step followed by a common tail with the library name.
  struct Case {
    int type;
    const char* library;
  } cases[] = {{3, "me_acquisition_control_eeg_multi_board_ob"}, {6, "x_face_brain_flow"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    testsupport::MessageBoxRecorder boxes;
    CFaceMeAcqqv face;
    CHdwrConfigqv c = configOfType(k.type);
    // Without the driver, type 3's settings answer 1.
    face.m_nDeviceType = k.type;
    // The type is set by hand, so no driver exists yet and the default answer 1 comes back. The
    // same call near the end of the loop, with the driver made, gives 0 for type 3 and still 1 for
    // type 6, because CFaceAcqDriverType drops the driver's result and only type 3 passes it on.
    EXPECT_EQ(face.manageAcqInitInfo(1), 1);
    EXPECT_EQ(face._00checkInitHdwr(&c), 1);
    ASSERT_NE(face.getDeviceDriver(), nullptr);
    const CString tail = CString(" failed: the outside library ") + k.library + " is not part of this build!";
    EXPECT_EQ(face._01findConnectHdwr(&c, nullptr), 0);
    EXPECT_EQ(boxes.last(), CString("Finding the hardware") + tail);
    EXPECT_EQ(face._02connectCom2Device(&c, nullptr), 0);
    // The second step is the only one whose text differs between the two drivers.
    EXPECT_EQ(boxes.last(), CString(k.type == 3 ? "Connecting the boards" : "Preparing the board session") + tail);
    EXPECT_EQ(face._03makeAcqSns(), 0);
    EXPECT_EQ(boxes.last(), CString("Making the channel geometry") + tail);
    EXPECT_EQ(face._09CheckInitTrlChn(nullptr, 1), 0);
    EXPECT_EQ(boxes.last(), CString("Preparing the trials") + tail);
    // The dialog is never created as a window; the test only compares its address.
    CDlgSimulSignalSet someDialog;
    EXPECT_EQ(face.acqMonitor(nullptr, nullptr, &someDialog), 0);
    EXPECT_EQ(boxes.last(), CString("Monitoring") + tail);
    EXPECT_EQ(face.acqStart(nullptr, nullptr, &someDialog), 0);
    EXPECT_EQ(boxes.last(), CString("Recording") + tail);
    EXPECT_EQ(face.setupDevices(&c, nullptr), 0);
    EXPECT_EQ(boxes.last(), CString("Device settings") + tail);
    EXPECT_EQ(face.manageAcqInitInfo(1), k.type == 3 ? 0 : 1);
    // The count is taken here to show that the calls below add no message. Their impedance answers
    // of 1 come from the facade itself, as the impedance operations of a device type return
    // nothing.
    const size_t shown = boxes.count();
    EXPECT_EQ(face.impedanceMeasureStart(0, 1, 0), 1);
    EXPECT_EQ(face.impedanceMeasureAllChnl(100, 1, 0), 1);
    EXPECT_EQ(face.acqStop(), 0);
    EXPECT_EQ(face.getHdwrAcg(), nullptr);
    EXPECT_EQ(face.getHdwrDevice(), nullptr);
    EXPECT_EQ(face.getComFaceMe(), nullptr);
    EXPECT_EQ(boxes.count(), shown);
    // The dialog is stored before the driver is asked to start, so it is set even though both
    // starts failed.
    if (k.type == 3) EXPECT_EQ(face.m_pDrvMultiBoard->m_pDlgAcq, &someDialog);
    else EXPECT_EQ(face.m_pDrvBrnFlw->m_pDlgAcq, &someDialog);
    EXPECT_EQ(face.cleanHdwr(), 1);
    EXPECT_EQ(face.m_pDrvMultiBoard, nullptr);
    EXPECT_EQ(face.m_pDrvBrnFlw, nullptr);
  }
}

// The types run 0, 3, 5 and back to 0. A driver is created only when its member is empty, so the
// return to 0 must find the first object again, and three drivers exist until cleanHdwr deletes
// them.
TEST(FaceMeAcq, SwitchingTypesKeepsTheOtherDriversUntilCleaned) {
  testsupport::MessageBoxRecorder boxes;
  CFaceMeAcqqv face;
  CHdwrConfigqv sim = configOfType(0);
  CHdwrConfigqv multi = configOfType(3);
  CHdwrConfigqv ni = configOfType(5);
  ASSERT_EQ(face._00checkInitHdwr(&sim), 1);
  // Kept to compare addresses later; a driver made anew would not be noticed by a null check.
  CDriverVirtualqv* simulated = face.m_pDrvVirtual;
  ASSERT_NE(simulated, nullptr);
  ASSERT_EQ(face._00checkInitHdwr(&multi), 1);
  ASSERT_EQ(face._00checkInitHdwr(&ni), 1);
  EXPECT_EQ(face.m_nDeviceType, 5);
  ASSERT_NE(face.m_pDrvNi, nullptr);
  EXPECT_EQ(face.getDeviceDriver(), static_cast<CAcqDriverqv*>(face.m_pDrvNi));
  // The NI rate needs the host's box; without one the scale rate is 1.
  int index = 0;
  EXPECT_EQ(face.getSmpRate4scale(index, nullptr), 1.0);
  EXPECT_EQ(face.m_pDrvVirtual, simulated);
  EXPECT_NE(face.m_pDrvMultiBoard, nullptr);
  ASSERT_EQ(face._00checkInitHdwr(&sim), 1);
  EXPECT_EQ(face.m_pDrvVirtual, simulated);
  EXPECT_EQ(face.getDeviceDriver(), static_cast<CAcqDriverqv*>(simulated));
  face.cleanHdwr();
  EXPECT_EQ(face.m_pDrvVirtual, nullptr);
  EXPECT_EQ(face.m_pDrvMultiBoard, nullptr);
  EXPECT_EQ(face.m_pDrvNi, nullptr);
}

TEST(FaceMeAcq, SimulatedTypeForwarding) {
  testsupport::MessageBoxRecorder boxes;
  CFaceMeAcqqv face;
  CHdwrConfigqv c;
  c.virtualDevice();
  c.m_nHardwareType = 1;
  CMeAcqDataqv data;
  // _00checkInitHdwr is not called first: this step makes the driver itself when it is missing.
  ASSERT_EQ(face._01findConnectHdwr(&c, &data), 1);
  ASSERT_EQ(face._02connectCom2Device(&c, &data), 1);
  ASSERT_EQ(face._03makeAcqSns(), 1);
  CDriverVirtualqv* drv = face.m_pDrvVirtual;
  EXPECT_EQ(face.getHdwrDevice(), static_cast<CHardWareInfoqv*>(drv->m_pDevice));
  EXPECT_EQ(face.getHdwrAcg(), &drv->m_pDevice->m_arrGeomEeg);
  int index = 2;
  // Index 2 is the third rate of the list 150, 300, 600, 1200. The call also sets the driver's own
  // rate, so it is more than a lookup.
  EXPECT_EQ(face.getSmpRate4scale(index, nullptr), 600.0);
  EXPECT_EQ(drv->m_dSmpRate, 600.0);
  // The rate list goes into the host's combo box (here the one of an open dialog).
  CDlgSimulSignalSet host;
  // The dialog must be created first, as GetDlgItem finds a control only in an existing window.
  ASSERT_TRUE(host.Create(CDlgSimulSignalSet::IDD, nullptr));
  auto* box = static_cast<CComboBox*>(host.GetDlgItem(CDlgSimulSignalSet::kIdSignalType));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(face.setCombSamplingRate(*box), 1);
  EXPECT_EQ(testsupport::itemsOf(host, CDlgSimulSignalSet::kIdSignalType),
            (std::vector<CString>{"150Hz", "300Hz", "600Hz", "1200Hz"}));
  // The selection follows the rate set above: 600Hz stands at index 2.
  EXPECT_EQ(testsupport::selectionOf(host, CDlgSimulSignalSet::kIdSignalType), 2);
  // The index goes in as -1 and the box has entry 3 selected. The rate comes from the box, 1200,
  // and the index is written back through the reference as 3.
  index = -1;
  box->SetCurSel(3);
  EXPECT_EQ(face.getSmpRate4scale(index, box), 1200.0);
  EXPECT_EQ(index, 3);
  // The simulated driver's settings dialog.
  EXPECT_EQ(face.setupDevices(&c, &data), 1);
  ASSERT_NE(drv->m_pDlgSignal, nullptr);
  EXPECT_TRUE(drv->m_pDlgSignal->IsWindowVisible());
  // Only the device goes here. The driver stays, which is why drv can still be read on the next
  // line; cleanHdwr would delete it as well.
  EXPECT_EQ(face.clearDevices(), 1);
  EXPECT_EQ(drv->m_pDevice, nullptr);
  EXPECT_EQ(face.getHdwrDevice(), nullptr);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  host.DestroyWindow();
}

}  // namespace

// Type 1: the dongle driver is made with an FTDI facade of the facade's own, which its search
// uses and which goes with the driver; with no converter present the search fails and says so.
class FaceMeAcqDongle : public FtTree {};

TEST_F(FaceMeAcqDongle, DriverGetsItsPortFacadeAndASearchWithoutConvertersFails) {
  testsupport::MessageBoxRecorder boxes;
  CFaceMeAcqqv face;
  CHdwrConfigqv c = configOfType(1, 2);
  ASSERT_EQ(face._00checkInitHdwr(&c), 1);
  ASSERT_NE(face.m_pDrvExg, nullptr);
  ASSERT_NE(face.getComFaceFtdi(), nullptr);
  // The facade and the driver must hold the same object, otherwise the search would run on another
  // port facade than the one handed out to callers.
  EXPECT_EQ(face.getComFaceFtdi(), face.m_pDrvExg->m_pFtdi);
  EXPECT_EQ(face.getDeviceDriver(), static_cast<CAcqDriverqv*>(face.m_pDrvExg));
  // The device record is the driver's device member, whatever hardware type is configured.
  EXPECT_EQ(face.getHdwrDevice(), nullptr);
  // Put in by hand, since no device record exists before a search has found something.
  // getHdwrDevice follows m_pDevice, so that pointer has to be set along with the typed one.
  face.m_pDrvExg->m_pDeviceCyton = new CExgDeviceBciOpenCyton();
  face.m_pDrvExg->m_pDevice = face.m_pDrvExg->m_pDeviceCyton;
  EXPECT_EQ(face.getHdwrDevice(), static_cast<CHardWareInfoqv*>(face.m_pDrvExg->m_pDevice));
  CMeAcqDataqv data;
  EXPECT_EQ(face._01findConnectHdwr(&c, &data), 0);
  // Only a lower bound, so the test does not depend on how many messages a failed search shows.
  EXPECT_GE(boxes.count(), 1u);
  EXPECT_EQ(face.getHdwrAcg(), nullptr);
  EXPECT_EQ(face.cleanHdwr(), 1);
  EXPECT_EQ(face.m_pDrvExg, nullptr);
  // The port facade sits in a facade member of its own, so it is checked apart from the driver.
  EXPECT_EQ(face.m_pFtdiExg, nullptr);
}

// Type 4: the QuSpin driver with the FTDI facade it keeps; with no sensor present its search
// fails, and the driver goes with cleanHdwr.
TEST_F(FaceMeAcqDongle, QuSpinDriverKeepsItsPortFacadeAndASearchWithoutSensorsFails) {
  testsupport::MessageBoxRecorder boxes;
  CFaceMeAcqqv face;
  CHdwrConfigqv c = configOfType(4, LINK_QUSPIN_OPM);
  ASSERT_EQ(face._00checkInitHdwr(&c), 1);
  ASSERT_NE(face.m_pDrvQuSpin, nullptr);
  EXPECT_EQ(face.getDeviceDriver(), static_cast<CAcqDriverqv*>(face.m_pDrvQuSpin));
  CMeAcqDataqv data;
  EXPECT_EQ(face._01findConnectHdwr(&c, &data), 0);
  // The expected pointer is asked from the driver itself, at index 0, and must be compared before
  // cleanHdwr deletes that driver.
  EXPECT_EQ(face.getComFaceFtdi(), face.m_pDrvQuSpin->getFaceFtdiCdm(0));
  EXPECT_EQ(face.cleanHdwr(), 1);
  EXPECT_EQ(face.m_pDrvQuSpin, nullptr);
}
