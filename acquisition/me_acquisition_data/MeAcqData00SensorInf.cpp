// The data set's sensor information over its trials, the MEG head localisation with its fiducial
// sets and dewar region, and the EEG fiducial points taken from digitised points.
#include <algorithm>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SensorExtent.h"
#include "core/sensors/magnetic/MEGSensor.h"

namespace {

// The channel's MEG sensor: geometry kind 1 with an object of the sensor class.
CMEGSensorqv* megSensor(const CMeAcgChannelqv* c) {
  if (!c || c->geomType != CMeAcgChannel::kGeomMEGSensor) return nullptr;
  return dynamic_cast<CMEGSensorqv*>(c->geomHw);
}

constexpr double kDefaultRegion[6] = {-90, 90, 20, 120, -100, 100};

}  // namespace

// Sensor information.

int CMeAcqData00sensorInf::updateCoilADimension(int trial) {
  if (trial == -1) {
    for (int i = 0; trials && i < trialCount; ++i)
      if (trials[i]) trials[i]->getMeasureMegCoilADimension();
    return 1;
  }
  if (!trials || trial < 0 || trial >= trialCount) return 0;
  if (trials[trial]) trials[trial]->getMeasureMegCoilADimension();
  return 1;
}

int CMeAcqData00sensorInf::replaceDataChannlName(const CString& oldName, const CString& newName, int value,
                                                 bool flag) {
  int sum = 0;
  for (int i = 0; trials && i < trialCount; ++i) {
    if (!trials[i]) continue;
    // A trial without that channel answers -1; it replaced nothing and must not lower the count.
    sum += std::max(0, trials[i]->replaceDataChannlName(oldName, newName, value, flag));
  }
  return sum;
}

int CMeAcqData00sensorInf::initSensorInfo(int a, int channel, int b, int c, int d, double e, double f, double g,
                                          double h) {
  for (int i = 0; trials && i < trialCount; ++i) {
    CMeAcqTrialqv* t = trials[i];
    if (!t || channel < 0 || channel >= t->getTotalChannel() || !t->channels[channel]) continue;
    t->channels[channel]->initSensorInfo(a, b, c, d, e, f, g, h);
  }
  return 1;
}

int CMeAcqData00sensorInf::getChannelPos(int trial, int channel, double& x, double& y, double& z) const {
  if (trial < -1 || trial >= trialCount) return 0;
  CMeAcqTrialqv* t = testedTrial(trial);
  if (!t) return 0;
  x = y = z = 0;
  if (channel >= 0 && channel < t->getTotalChannel())
    if (CMEGSensorqv* s = megSensor(t->channels[channel])) s->getSnsPos(-1, 0, x, y, z);
  return 1;
}

CMEGSensorqv* CMeAcqData00sensorInf::getMEGSensorqv(int channel, int trial) const {
  CMeAcqTrialqv* t = testedTrial(trial);
  if (!t) return nullptr;
  if (channel == -1) channel = t->currentChannel;
  if (channel < 0 || channel >= t->getTotalChannel()) return nullptr;
  return megSensor(t->channels[channel]);
}

int CMeAcqData00sensorInf::setMEGSensorParameter(const CMEGSensorqv* sensor, int a, int trial, int all) {
  if (all) {
    for (int i = 0; trials && i < trialCount; ++i)
      if (trials[i]) trials[i]->setMEGSensorParameter(sensor, a);
    return 0;
  }
  CMeAcqTrialqv* t = testedTrial(trial);
  return t ? t->setMEGSensorParameter(sensor, a) : 0;
}

int CMeAcqData00sensorInf::setMEGSensorAll(const CMEGSensorqv* sensor, int a, int trial, int all) {
  if (all) {
    for (int i = 0; trials && i < trialCount; ++i)
      if (trials[i]) trials[i]->setMEGSensorAll(sensor, a);
    return 0;
  }
  CMeAcqTrialqv* t = testedTrial(trial);
  return t ? t->setMEGSensorAll(sensor, a) : 0;
}

int CMeAcqData00sensorInf::setMEGSensorName(const CString& name, const CString& shownName, int channel, int trial,
                                            int all) {
  auto rename = [&](CMeAcqTrialqv* t) {
    const int k = channel == -1 ? t->currentChannel : channel;
    if (k < 0 || k >= t->getTotalChannel() || !t->channels[k]) return false;
    t->channels[k]->rawName = name;
    t->channels[k]->showName = shownName;
    return true;
  };
  if (all) {
    for (int i = 0; trials && i < trialCount; ++i)
      if (trials[i]) rename(trials[i]);
    return 0;
  }
  CMeAcqTrialqv* t = testedTrial(trial);
  return t && rename(t) ? 1 : 0;
}

bool CMeAcqData00sensorInf::getShow4SensorType01(int type) {
  switch (type) {
    case 100: case 101: case 102: case 103: case 300: case 302: case 303: case 600:
      return true;
    default:
      return false;
  }
}

int CMeAcqData00sensorInf::findSensorGradOrderNo(const CString& name, int trial) const {
  CMeAcqTrialqv* t = testedTrial(trial);
  return t ? t->findSensorGradOrderNo(name) : -1;
}

CMeAcgChannelqv* CMeAcqData00sensorInf::findChannel4SensorName(const CString& name, int trial) const {
  CMeAcqTrialqv* t = testedTrial(trial);
  return t ? t->findChannel4SensorName(name) : nullptr;
}

int CMeAcqData00sensorInf::getSnsDimension(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
                                           double& zMax, bool recompute) {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t) return 0;
  if (recompute && t->getMeasureMegCoilADimension() == 0) return 0;
  limits3D(t->megLayout2D, xMin, xMax, yMin, yMax, zMin, zMax);
  return 1;
}

int CMeAcqData00sensorInf::removeSpaceInChannelName(int all) {
  if (!trials) return 0;
  if (trialCount > 0) currentTrial = std::clamp(currentTrial, 0, trialCount - 1);
  auto trim = [](CMeAcqTrialqv* t) {
    for (int k = 0; k < t->getTotalChannel(); ++k)
      if (t->channels[k]) t->channels[k]->showName.Trim();
  };
  if (!all) {
    CMeAcqTrialqv* t = trialCount > 0 ? trials[currentTrial] : nullptr;
    if (!t) return 0;
    trim(t);
    return 1;
  }
  for (int i = 0; i < trialCount; ++i) {
    if (!trials[i]) return 0;
    trim(trials[i]);
  }
  return 1;
}

// MEG head localisation.

int CMeAcqData01Localize01Meg::setFidHeadMeasure2work() {
  *getFidWorkMeg() = headLocation.fidHeadMsr;
  return 1;
}

int CMeAcqData01Localize01Meg::setFidDewarMeasure2work() {
  *getFidWorkMeg() = headLocation.fidDewarMsr;
  return 1;
}

int CMeAcqData01Localize01Meg::setFidDewarStandard2work() {
  *getFidWorkMeg() = headLocation.fidDewarStd;
  return 1;
}

int CMeAcqData01Localize01Meg::moveSensors(int trial, int all, bool head, const CFiducialqv& source) {
  auto move = [head](CMeAcqTrialqv* t) {
    for (int k = 0; k < t->getTotalChannel(); ++k) {
      CMEGSensorqv* s = megSensor(t->channels[k]);
      if (!s) continue;
      if (head) {
        s->setCoilsHead2work();
        s->sensorGain();
      } else {
        s->setCoilsDewar2work();
      }
    }
  };
  if (all) {
    for (int i = 0; trials && i < trialCount; ++i)
      if (trials[i]) move(trials[i]);
  } else {
    CMeAcqTrialqv* t = clampedTrial(trial);
    if (!t) return 0;
    move(t);
  }
  // Copy through a temporary: source may be the working set itself.
  const CFiducialqv copy = source;
  *getFidWorkMeg() = copy;
  return 1;
}

// The two dewar operations take the standard and the measured set crossed, as stored files
// expect; resetSnsFidCoordinate2work maps the work modes through them.
int CMeAcqData01Localize01Meg::setSnsFidDewar2work(int trial, int all) {
  return moveSensors(trial, all, false, headLocation.fidDewarStd);
}

int CMeAcqData01Localize01Meg::setSnsFidDewarStd2work(int trial, int all) {
  return moveSensors(trial, all, false, headLocation.fidDewarMsr);
}

int CMeAcqData01Localize01Meg::setSnsFidHead2work(int trial, int all) {
  return moveSensors(trial, all, true, headLocation.fidHeadMsr);
}

int CMeAcqData01Localize01Meg::resetSnsFidCoordinate2work(int trial, int all) {
  switch (headLocation.fidWorkMode) {
    case 0:
      return setSnsFidDewarStd2work(trial, all);
    case 1:
      return setSnsFidDewar2work(trial, all);
    case 2:
      return setSnsFidHead2work(trial, all);
    default:
      return 0;
  }
}

int CMeAcqData01Localize01Meg::resetROIDewar() {
  return setROIDewar(kDefaultRegion[0], kDefaultRegion[1], kDefaultRegion[2], kDefaultRegion[3], kDefaultRegion[4],
                     kDefaultRegion[5]);
}

int CMeAcqData01Localize01Meg::setROIDewar(double xMin, double xMax, double yMin, double yMax, double zMin,
                                           double zMax) {
  const double v[6] = {xMin, xMax, yMin, yMax, zMin, zMax};
  std::copy(v, v + 6, dewarRegion);
  dewarExtent[0] = xMax - xMin;
  dewarExtent[1] = yMax - yMin;
  dewarExtent[2] = zMax - zMin;
  return 1;
}

int CMeAcqData01Localize01Meg::getROIDewar(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
                                           double& zMax) const {
  xMin = dewarRegion[0];
  xMax = dewarRegion[1];
  yMin = dewarRegion[2];
  yMax = dewarRegion[3];
  zMin = dewarRegion[4];
  zMax = dewarRegion[5];
  return 1;
}

// EEG fiducial points.

int CMeAcqData01Localize02Eeg::setEegFiducialPts(const CPtrArray* points) {
  if (!points) return 0;
  int matched = 0;
  for (CFiduciaryPtqv& fid : eegWorkFiducials.fidPt) {
    CString fidName = fid.name;
    fidName.MakeLower();
    for (INT_PTR i = 0; i < points->GetSize(); ++i) {
      const auto* p = static_cast<const ELCTD_POS_NAME_PXYZ*>(points->GetAt(i));
      if (!p) continue;
      CString name = p->name;
      name.MakeLower();
      if (fidName.Find(name) < 0) continue;
      fid.setFidPtPosition(p->x, p->y, p->z);
      ++matched;
      break;
    }
  }
  if (matched >= 3) eegFiducials = eegWorkFiducials;
  return matched;
}

int CMeAcqData01Localize02Eeg::setupFiducialPtsEeg(int index) {
  if (index < 0 || index > 5) return 0;
  return eegWorkFiducials.setUpFiducialPoint(index);
}
