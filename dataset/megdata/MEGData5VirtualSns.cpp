// The virtual-sensor layer of the dataset chain.
#include "dataset/megdata/MEGData5VirtualSns.h"

#include "dataset/trial/MDTrialqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <new>

CMEGData5VirtualSns::~CMEGData5VirtualSns() = default;

CVirtSnsPOXlistqv* CMEGData5VirtualSns::listOf(std::unique_ptr<CVirtSnsPOXlistqv>& slot, int create) {
  if (!slot && create) slot.reset(new (std::nothrow) CVirtSnsPOXlistqv);
  return slot.get();
}

CVirtSnsPOXlistqv* CMEGData5VirtualSns::getVirtSnsPOXlist4Wave(int create) {
  return listOf(m_virtualWaveSensors, create);
}

CVirtSnsPOXlistqv* CMEGData5VirtualSns::getVirtSnsPOXlist4Spctm(int create) {
  return listOf(m_virtualSpectrumSensors, create);
}

double CMEGData5VirtualSns::getLatencyMs4VirtSpctmTimePt(INT64) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial || !trial->getFaceVirtChnlSpctmqv(0)) return -1;
  // The record's timing is put right first, as for every spectrum latency.
  checkedSpctmRate();
  // The virtual-channel spectrum set holds no spectra yet, so no time point has a sample.
  return -1;
}

int CMEGData5VirtualSns::getVirtSpctmSelectTime2LatencyMsec(double& from, double& to) {
  from = to = 0;
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial || !trial->getFaceVirtChnlSpctmqv(0)) return 0;
  // Without spectra in the set there is no current spectrum and so no selection.
  return 0;
}
