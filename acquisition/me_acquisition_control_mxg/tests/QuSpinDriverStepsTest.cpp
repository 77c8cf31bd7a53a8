// The QuSpin driver's facade steps on QZFM peers: find, connect, geometry and trials, the rate
// list, the profile section, and a monitoring run that wraps its trial until stopped.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriverqv.h"

#include "QuSpinDriverRig.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_mxg/DlgSetupQuSpinMagsns.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afxui/Controls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QuSpinSteps : public qzfmtest::QuSpinDriverRig {
 protected:
  CHdwrConfigqv quspinConfig() {
    CHdwrConfigqv c;
    c.m_nDriverType = 4;
    c.m_nHardwareType = LINK_QUSPIN_OPM;
    c.m_sHardwareName = "QuSpin QZFM";
    return c;
  }
};

TEST_F(QuSpinSteps, FindConnectGeometryAndTrialsKeepOneChannelPerSensor) {
  addOther("D1");  // an EEG board dongle: never written
  for (int i = 0; i < 2; ++i) addSensor(std::to_string(i + 1));
  m_drv->m_logConfig.m_nDetectVariant = 1;
  CHdwrConfigqv c = quspinConfig();
  ASSERT_EQ(m_drv->_01findConnectHdwr(&c, &m_data), 1) << m_boxes.last().toUtf8();
  ASSERT_EQ(m_drv->getMagsnsTotal(), 2);
  EXPECT_EQ(m_drv->m_arrSnsParam[0]->m_nPortIndex, 1) << "port 0 is the dongle";
  EXPECT_EQ(peerRead(0, 1, 50), "") << "nothing was written to the dongle";
  ASSERT_NE(m_drv->m_pDevice, nullptr);
  EXPECT_EQ(m_drv->m_pDevice->m_nHwFound, 1);

  // The second step connects the sensors found again: one geometry each, none listed twice.
  ASSERT_EQ(m_drv->_02connectCom2Device(&c, &m_data), 1);
  ASSERT_EQ(m_drv->getMagsnsTotal(), 2);
  ASSERT_EQ(m_drv->m_pDevice->m_arrQuspinGeom.Size(), 2u);
  for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(m_drv->m_arrSnsParam[i]->m_pSnsGeom, m_drv->m_pDevice->m_arrQuspinGeom[i]);
  ASSERT_EQ(m_drv->_03makeAcgSns(), 1);
  EXPECT_EQ(m_drv->getHdwrAcg(), &m_drv->m_pDevice->m_arrQuspinGeom);

  m_data.recordInfo.samplesPerTrial = 50;
  m_data.recordInfo.setTrial(1);
  ASSERT_EQ(m_drv->_09CheckInitTrlChn(&m_data, 0), 1);
  EXPECT_EQ(m_data.recordInfo.sampleRate, 200.0);
  ASSERT_NE(m_data.trials, nullptr);
  EXPECT_EQ(m_data.trials[0]->getTotalChannel(), 2);
  EXPECT_EQ(m_data.trials[0]->getTotalSample(0), 50);

  m_drv->m_pConfigDetect->m_nHardwareType = 9;
  EXPECT_EQ(m_drv->_09CheckInitTrlChn(&m_data, 0), 0) << "another hardware type";
  EXPECT_EQ(m_boxes.count(), 0u) << m_boxes.last().toUtf8();
}

TEST_F(QuSpinSteps, FindWithoutSensorsSaysSo) {
  addOther("D1");
  CHdwrConfigqv c = quspinConfig();
  EXPECT_EQ(m_drv->_01findConnectHdwr(&c, &m_data), 0);
  EXPECT_EQ(m_boxes.last(), CString("Cannot open any QZFM!?, Please check connections and turn them on!"));
  EXPECT_EQ(m_drv->_03makeAcgSns(), 0) << "no device record";
  EXPECT_EQ(m_drv->_09CheckInitTrlChn(&m_data, 0), 0);
  ASSERT_NE(m_drv->getHdwrAcg(), nullptr);
  EXPECT_EQ(m_drv->getHdwrAcg()->Size(), 0u);
}

TEST_F(QuSpinSteps, RateListAndProfileSection) {
  // A combo box with a window: the setup dialog's gain list.
  CDlgSetupQuSpinMagsns dlg;
  ASSERT_TRUE(dlg.Create(CDlgSetupQuSpinMagsns::IDD, nullptr));
  CComboBox& combo = dlg.m_comboGain;
  const struct {
    int device;  // -1 none
    const char* text;
  } cases[] = {{-1, "No Device"}, {LINK_QUSPIN_OPM, "200 Hz"}, {9, "? Hz"}};
  for (const auto& c : cases) {
    if (c.device < 0)
      m_drv->cleanDevice();
    else
      m_drv->getDevice(1)->m_nLinkType = c.device;
    EXPECT_EQ(m_drv->setCombSamplingRate(combo), 1);
    ASSERT_EQ(combo.GetCount(), 1);
    CString text;
    combo.GetLBText(0, text);
    EXPECT_EQ(text, CString(c.text));
    EXPECT_EQ(combo.GetCurSel(), 0);
  }
  EXPECT_EQ(m_drv->manageAcqInitInfo(0), 0) << "no detected configuration";
  ASSERT_EQ(m_drv->checkInitConfigUserDetect(1, 1), 1);
  m_drv->manageAcqInitInfo(1);
  EXPECT_EQ(m_drv->m_pConfigDetect->m_sSection, CString("MeAcqDeviceQuSpinV1ConfigSection"));
  dlg.DestroyWindow();
}

// Monitoring fills the same trial again and again until stopped; the sample counter keeps
// counting and the state goes from 3 to 4.
TEST_F(QuSpinSteps, MonitoringWrapsUntilStopped) {
  ASSERT_TRUE(discover(2));
  ASSERT_TRUE(prepareDataset(1, 100, false));
  ASSERT_EQ(m_drv->AcqMonit(&m_data, nullptr), 1);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return m_data.getAcqPosition().total > 350; }, 20000));
  EXPECT_EQ(m_data.acqStatus.load(), kAcqMonitoring);
  EXPECT_EQ(m_drv->isMonitRecordStream(), 1);
  EXPECT_EQ(m_drv->AcqMonit(&m_data, nullptr), 0) << "one acquisition at a time";
  // Nothing replaces the sensors or closes their ports under the reader.
  CHdwrConfigqv c = quspinConfig();
  EXPECT_EQ(m_drv->_01findConnectHdwr(&c, &m_data), 0);
  EXPECT_EQ(m_drv->_02connectCom2Device(&c, &m_data), 0);
  EXPECT_EQ(m_drv->getMagsnsTotal(), 2);
  m_drv->AcqStop();
  ASSERT_TRUE(waitAcquisitionEnd());
  EXPECT_EQ(m_drv->isMonitRecordStream(), 0);
  EXPECT_EQ(m_data.acqStatus.load(), kAcqMonitEnded);
  EXPECT_EQ(m_data.getAcqPosition().total % 100, m_data.getAcqPosition().samples);
  // The peers send 8388708: 1.0 x the default output gain 0.33 x channel gain 1.0.
  for (int k = 0; k < 2; ++k)
    for (int64_t j = 0; j < 100; ++j) ASSERT_DOUBLE_EQ(m_data.trials[0]->channels[k]->dataWave[j], 0.33) << k << " " << j;
  for (const auto& c : m_drv->getStreamCounts()) EXPECT_EQ(c.received, c.stored + c.dropped);
}

// Monitoring asked for while the status reader runs: the acquisition thread makes it end
// before the stream reader touches the ports.
TEST_F(QuSpinSteps, MonitoringTakesThePortsOverFromTheStatusReader) {
  ASSERT_TRUE(discover(2));
  ASSERT_EQ(m_drv->readQzfmStat(), 1);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return m_drv->m_nReadState.load() == 3; }, 5000));
  ASSERT_TRUE(prepareDataset(1, 100, false));
  ASSERT_EQ(m_drv->AcqMonit(&m_data, nullptr), 1);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return m_data.getAcqPosition().total > 150; }, 20000));
  EXPECT_EQ(m_drv->m_pThreadStatus.load(), nullptr);
  EXPECT_EQ(m_drv->m_nReadState.load(), 4);
  for (auto& s : m_sensors) EXPECT_TRUE(s->streaming());
  m_drv->AcqStop();
  ASSERT_TRUE(waitAcquisitionEnd());
  EXPECT_EQ(m_drv->m_nReadState.load(), 2);
  for (auto& s : m_sensors)
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !s->streaming(); }, 5000)) << "stopped with \"8\"";
}

// The first trigger channel behind the sensors is handed to the trigger watcher with its
// buffers; a trial without one hands none.
TEST_F(QuSpinSteps, TheTriggerChannelBehindTheSensorsIsLinked) {
  CQuSpinDeviceqv& device = *m_drv->getDevice(1);
  QZFM4DTParamV1 a, b;
  ASSERT_EQ(device.addAcgSns(0, &a), 1);
  ASSERT_EQ(device.addAcgSns(1, &b), 1);
  ASSERT_EQ(device.addQuspinGeom(device.makeChnGeom(CString("Trig"), CAcqChnlGeom::kindTrigger, 0)), 1);
  device.selectChnGeom2Link(LINK_QUSPIN_OPM);
  ASSERT_EQ(device.acgSns2chnl(&m_data, 1, 20, 0), 1);
  CMeAcqTrialqv* trial = m_data.trials[0];
  ASSERT_EQ(trial->getTotalChannel(), 3);
  EXPECT_EQ(m_drv->findSetStimTrigTrlData(5, trial, 2), 1);
  EXPECT_EQ(m_drv->m_nTrialStimTrig.load(), 5);
  EXPECT_EQ(m_drv->m_nChnlStimTrig.load(), 2);
  EXPECT_EQ(m_drv->m_pWaveStimTrig, trial->channels[2]->getDataWave());
  EXPECT_EQ(m_drv->m_pBackupStimTrig, trial->channels[2]->getBkData());
  m_drv->findSetStimTrigTrlData(5, trial, 3);
  EXPECT_EQ(m_drv->m_nChnlStimTrig.load(), 0);
  EXPECT_EQ(m_drv->m_pWaveStimTrig, nullptr);
  EXPECT_EQ(m_drv->findSetStimTrigTrlData(0, nullptr, 0), 0);
}

}  // namespace
