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

double CMEGData5VirtualSns::getLatencyMs4VirtSpctmTimePt(INT64 timePoint) {
  CMDTrialqv* trial = getTrialqv(-1);
  CFaceVirtChnlSpctmqv* set = trial ? trial->getFaceVirtChnlSpctmqv(0) : nullptr;
  if (!set) return -1;
  // The record's timing is put right first, as for every spectrum latency.
  checkedSpctmRate();
  // An empty set or a missing current spectrum has no sample for the point: no latency, rather
  // than the latency of sample -1.
  const INT64 sample = set->getSpctmTimePt(timePoint);
  if (sample < 0) return -1;
  return latencyMs4Sample(sample);
}

int CMEGData5VirtualSns::getVirtSpctmSelectTime2LatencyMsec(double& from, double& to) {
  from = to = 0;
  CMDTrialqv* trial = getTrialqv(-1);
  CFaceVirtChnlSpctmqv* set = trial ? trial->getFaceVirtChnlSpctmqv(0) : nullptr;
  if (!set || !set->getVirtChnlSpctm(-1)) return 0;
  INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  set->getSelect(t0, t1, f0, f1);
  from = getLatencyMs4VirtSpctmTimePt(t0);
  if (t0 == t1) {
    to = getLatencyMs4VirtSpctmTimePt(t0 + 1);
    return 1;
  }
  to = getLatencyMs4VirtSpctmTimePt(t1);
  return 2;
}
