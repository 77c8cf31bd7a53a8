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

// Puts the working coils of one trial's MEG sensors into the head or dewar frame. Null channels
// and channels without a MEG sensor are skipped, so a trial with no MEG sensors passes through
// unchanged. The fiducials are left to the caller.
void moveTrialSensors(CMDTrialqv& trial, bool toHead) {
  for (int c = 0; c < trial.getTotalChannel(); ++c) {
    CMDChannelqv* channel = trial.getChannel(c);
    CMEGSensorqv* sensor = channel ? channel->getMEGSensorqv() : nullptr;
    if (!sensor) continue;
    if (toHead) {
      // The coils must move first, so that the gain call runs with the head coordinates already in
      // place. The dewar branch makes no gain call.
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

CFiducialqv* CMEGData1Localization01Meg::getFidDewarStd() { return &m_fiducials.headLocalization.fidDewarStd; }
CFiducialqv* CMEGData1Localization01Meg::getFidDewarMsr() { return &m_fiducials.headLocalization.fidDewarMsr; }
CFiducialqv* CMEGData1Localization01Meg::getFidHeadMsr() { return &m_fiducials.headLocalization.fidHeadMsr; }
// Points at the live member. The setters below assign into that same object, so a pointer kept by
// a caller shows the new set after a frame change.
CFiducialqv* CMEGData1Localization01Meg::getFidWorkMeg() { return &m_fiducials.headLocalization.fidCurrent; }

// Assigns the fiducials only: neither the sensors nor fidWorkMode change here. To keep sensors and
// fiducials in one frame, go through the setSnsFid functions.
int CMEGData1Localization01Meg::setFidDewarStandard2work() {
  m_fiducials.headLocalization.fidCurrent = m_fiducials.headLocalization.fidDewarStd;
  return 1;
}

int CMEGData1Localization01Meg::setFidDewarMeasure2work() {
  m_fiducials.headLocalization.fidCurrent = m_fiducials.headLocalization.fidDewarMsr;
  return 1;
}

int CMEGData1Localization01Meg::setFidHeadMeasure2work() {
  m_fiducials.headLocalization.fidCurrent = m_fiducials.headLocalization.fidHeadMsr;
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
  for (int t = 0; t < m_trials.slots.count(); ++t)
    if (CMDTrialqv* opened = getTrialqv(t)) moveTrialSensors(*opened, toHead);
  // The result is 1 even when there are no slots or no trial could be opened, so the callers below
  // still switch the working fiducials in the all-trials form.
  return 1;
}

// Each dewar frame takes the fiducial set it is named after: crossed, coordinate mode 0 (dewar
// standard) would work with the measured fiducials and mode 1 (dewar measured) with the standard.
int CMEGData1Localization01Meg::setSnsFidDewar2work(int trial, bool allTrials) {
  // The sensors go first and the fiducials follow only on success, so a trial that cannot be
  // opened leaves the old working set in place.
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
  // The mode is only read here, and the functions called do not store it. With mode 2, for
  // example, the sensors take their head coils and fidHeadMsr is copied into fidCurrent. An
  // unknown mode returns before any sensor is touched.
  switch (m_fiducials.headLocalization.fidWorkMode) {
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
  return m_fiducials.headLocalization.initDefaultHeadLocalParams();
}

// ---- Dewar region of interest -------------------------------------------------------------------

int CMEGData1Localization01Meg::getROIDewar(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
                                            double& zMax) const {
  xMin = m_region.minX;
  xMax = m_region.maxX;
  yMin = m_region.minY;
  yMax = m_region.maxY;
  zMin = m_region.minZ;
  zMax = m_region.maxZ;
  return 1;
}

int CMEGData1Localization01Meg::setROIDewar(double xMin, double xMax, double yMin, double yMax, double zMin,
                                            double zMax) {
  m_region.minX = xMin;
  m_region.maxX = xMax;
  m_region.minY = yMin;
  m_region.maxY = yMax;
  m_region.minZ = zMin;
  m_region.maxZ = zMax;
  // The sizes are derived from the bounds just stored: x from -90 to 90 gives sizeX 180, while 90
  // to -90 gives -180. The bounds are neither swapped nor rejected.
  m_region.sizeX = xMax - xMin;
  m_region.sizeY = yMax - yMin;
  m_region.sizeZ = zMax - zMin;
  return 1;
}

int CMEGData1Localization01Meg::resetROIDewar() {
  m_region.minX = kRoiMinX;
  m_region.maxX = kRoiMaxX;
  m_region.minY = kRoiMinY;
  m_region.maxY = kRoiMaxY;
  m_region.minZ = kRoiMinZ;
  m_region.maxZ = kRoiMaxZ;
  return 1;
}

// ---- EEG fiducials ------------------------------------------------------------------------------

CFiducialqv* CMEGData1Localization02Eeg::getFidWorkEeg() { return &m_fiducials.eegWorking; }

int CMEGData1Localization02Eeg::setupFiducialPtsEeg(int mode) {
  return m_fiducials.eegWorking.setUpFiducialPoint(mode);
}

// Matches by name, taking the points in list order for each fiducial. A fiducial without a match
// keeps the position it had, and one point may serve several fiducials because matched points are
// not removed.
int CMEGData1Localization02Eeg::setEegFiducialPts(CPtrArray* points) {
  if (!points) return 0;
  int found = 0;
  for (CFiduciaryPtqv& fiducial : m_fiducials.eegWorking.fidPt) {
    // Lower-casing works on a copy, so the stored fiducial name keeps its case.
    CString fiducialName = fiducial.name;
    fiducialName.MakeLower();
    for (INT_PTR i = 0; i < points->GetSize(); ++i) {
      const auto* point = static_cast<const ELCTD_POS_NAME_PXYZ*>(points->GetAt(i));
      if (!point) continue;
      CString pointName = point->name;
      // An empty name occurs in every name and would match any fiducial.
      if (pointName.IsEmpty()) continue;
      pointName.MakeLower();
      // The point's name must lie inside the fiducial's name, not the reverse: a point "Left"
      // matches a fiducial "left ear", but a point "left ear 1" does not.
      if (fiducialName.Find(pointName) < 0) continue;
      fiducial.setFidPtPosition(point->x, point->y, point->z);
      ++found;
      // Stopping at the first match lets earlier points win over later ones and counts each
      // fiducial at most once.
      break;
    }
  }
  // Three matches are the least that update the EEG set. With two, the working set already holds
  // the new positions while the EEG set stays as it was.
  if (found > 2) m_fiducials.eeg = m_fiducials.eegWorking;
  return found;
}
