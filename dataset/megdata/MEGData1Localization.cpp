// The MEG and EEG localisation layers of the dataset chain: working fiducial sets, the frame of
// the MEG sensors, the dewar region of interest and the EEG fiducials from named points.
#include "dataset/megdata/MEGData1Localization.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

// The default dewar region of interest.
constexpr double kRoiMinX = -90.0, kRoiMaxX = 90.0;
constexpr double kRoiMinY = 20.0, kRoiMaxY = 120.0;
constexpr double kRoiMinZ = -100.0, kRoiMaxZ = 100.0;

void moveTrialSensors(CMDTrialqv& trial, bool toHead) {
  for (int c = 0; c < trial.getTotalChannel(); ++c) {
    CMDChannelqv* channel = trial.getChannel(c);
    CMEGSensorqv* sensor = channel ? channel->getMEGSensorqv() : nullptr;
    if (!sensor) continue;
    if (toHead) {
      sensor->setCoilsHead2work();
      sensor->sensorGain();
    } else {
      sensor->setCoilsDewar2work();
    }
  }
}

}  // namespace

CMEGData1Localization01Meg::~CMEGData1Localization01Meg() = default;
CMEGData1Localization02Eeg::~CMEGData1Localization02Eeg() = default;

// ---- MEG fiducial sets --------------------------------------------------------------------------

CFiducialqv* CMEGData1Localization01Meg::getFidDewarStd() { return &m_headLocalization.fidDewarStd; }
CFiducialqv* CMEGData1Localization01Meg::getFidDewarMsr() { return &m_headLocalization.fidDewarMsr; }
CFiducialqv* CMEGData1Localization01Meg::getFidHeadMsr() { return &m_headLocalization.fidHeadMsr; }
CFiducialqv* CMEGData1Localization01Meg::getFidWorkMeg() { return &m_headLocalization.fidCurrent; }

int CMEGData1Localization01Meg::setFidDewarStandard2work() {
  m_headLocalization.fidCurrent = m_headLocalization.fidDewarStd;
  return 1;
}

int CMEGData1Localization01Meg::setFidDewarMeasure2work() {
  m_headLocalization.fidCurrent = m_headLocalization.fidDewarMsr;
  return 1;
}

int CMEGData1Localization01Meg::setFidHeadMeasure2work() {
  m_headLocalization.fidCurrent = m_headLocalization.fidHeadMsr;
  return 1;
}

// ---- Frame of the MEG sensors -------------------------------------------------------------------

int CMEGData1Localization01Meg::moveSensors(int trial, bool allTrials, bool toHead) {
  if (!allTrials) {
    CMDTrialqv* opened = getTrialqv(trial);
    if (!opened) return 0;
    moveTrialSensors(*opened, toHead);
    return 1;
  }
  // Opening a trial writes the one left back to its file.
  for (int t = 0; t < m_nTotalTrial; ++t)
    if (CMDTrialqv* opened = getTrialqv(t)) moveTrialSensors(*opened, toHead);
  return 1;
}

int CMEGData1Localization01Meg::setSnsFidDewar2work(int trial, bool allTrials) {
  if (!moveSensors(trial, allTrials, false)) return 0;
  return setFidDewarMeasure2work();
}

int CMEGData1Localization01Meg::setSnsFidDewarStd2work(int trial, bool allTrials) {
  if (!moveSensors(trial, allTrials, false)) return 0;
  return setFidDewarStandard2work();
}

int CMEGData1Localization01Meg::setSnsFidHead2work(int trial, bool allTrials) {
  if (!moveSensors(trial, allTrials, true)) return 0;
  return setFidHeadMeasure2work();
}

int CMEGData1Localization01Meg::resetSnsFidCoordinate2work(int trial, bool allTrials) {
  switch (m_headLocalization.fidWorkMode) {
    case 0:
      return setSnsFidDewarStd2work(trial, allTrials);
    case 1:
      return setSnsFidDewar2work(trial, allTrials);
    case 2:
      return setSnsFidHead2work(trial, allTrials);
    default:
      return 0;
  }
}

int CMEGData1Localization01Meg::initDefaultHeadLocalizationParams() {
  return m_headLocalization.initDefaultHeadLocalParams();
}

// ---- Dewar region of interest -------------------------------------------------------------------

int CMEGData1Localization01Meg::getROIDewar(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
                                            double& zMax) const {
  xMin = m_dRoiMinX;
  xMax = m_dRoiMaxX;
  yMin = m_dRoiMinY;
  yMax = m_dRoiMaxY;
  zMin = m_dRoiMinZ;
  zMax = m_dRoiMaxZ;
  return 1;
}

int CMEGData1Localization01Meg::setROIDewar(double xMin, double xMax, double yMin, double yMax, double zMin,
                                            double zMax) {
  m_dRoiMinX = xMin;
  m_dRoiMaxX = xMax;
  m_dRoiMinY = yMin;
  m_dRoiMaxY = yMax;
  m_dRoiMinZ = zMin;
  m_dRoiMaxZ = zMax;
  m_dRoiSizeX = xMax - xMin;
  m_dRoiSizeY = yMax - yMin;
  m_dRoiSizeZ = zMax - zMin;
  return 1;
}

int CMEGData1Localization01Meg::resetROIDewar() {
  m_dRoiMinX = kRoiMinX;
  m_dRoiMaxX = kRoiMaxX;
  m_dRoiMinY = kRoiMinY;
  m_dRoiMaxY = kRoiMaxY;
  m_dRoiMinZ = kRoiMinZ;
  m_dRoiMaxZ = kRoiMaxZ;
  return 1;
}

// ---- EEG fiducials ------------------------------------------------------------------------------

CFiducialqv* CMEGData1Localization02Eeg::getFidWorkEeg() { return &m_fidWorkEeg; }

int CMEGData1Localization02Eeg::setupFiducialPtsEeg(int mode) { return m_fidWorkEeg.setUpFiducialPoint(mode); }

int CMEGData1Localization02Eeg::setEegFiducialPts(CPtrArray* points) {
  if (!points) return 0;
  int found = 0;
  for (CFiduciaryPtqv& fiducial : m_fidWorkEeg.fidPt) {
    CString fiducialName = fiducial.name;
    fiducialName.MakeLower();
    for (INT_PTR i = 0; i < points->GetSize(); ++i) {
      const auto* point = static_cast<const ELCTD_POS_NAME_PXYZ*>(points->GetAt(i));
      if (!point) continue;
      CString pointName = point->name;
      // An empty name occurs in every name and would match any fiducial.
      if (pointName.IsEmpty()) continue;
      pointName.MakeLower();
      if (fiducialName.Find(pointName) < 0) continue;
      fiducial.setFidPtPosition(point->x, point->y, point->z);
      ++found;
      break;
    }
  }
  if (found > 2) m_fidEeg = m_fidWorkEeg;
  return found;
}
