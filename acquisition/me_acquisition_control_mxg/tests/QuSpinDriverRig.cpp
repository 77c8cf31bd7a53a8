// The QuSpin driver rig: discovery on the fake tree, the dataset set-up and the wait for the acquisition thread.
#include "QuSpinDriverRig.h"

#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"

#include <chrono>
#include <string>
#include <thread>

namespace qzfmtest {

void QuSpinDriverRig::TearDown() {
  // The driver's threads end while the sensors and the clock are still there.
  if (m_drv) m_drv->AcqStop();
  m_drv.reset();
  QuSpinTree::TearDown();
}

bool QuSpinDriverRig::discover(int n) {
  for (int i = 0; i < n; ++i) addSensor(std::to_string(i + 1));
  m_drv->m_logConfig.m_nDetectVariant = 1;
  return m_drv->detectDevices() == 1 && m_drv->getMagsnsTotal() == n;
}

bool QuSpinDriverRig::prepareDataset(int trials, int64_t perTrial, bool record) {
  m_data.recordInfo.samplesPerTrial = perTrial;
  m_data.recordInfo.setTrial(trials);
  m_data.recordFolder = CString(m_tmp.path().c_str());
  m_data.dataSetName = "qzfm";
  m_data.recordMode = record ? 1 : 0;
  return m_drv->_03makeAcgSns() == 1 && m_drv->_09CheckInitTrlChn(&m_data, record ? 1 : 0) == 1;
}

bool QuSpinDriverRig::waitAcquisitionEnd(int realMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
  while (m_drv->m_pThreadStream.load()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m_drv->joinAcquisition();
  return true;
}

}  // namespace qzfmtest
