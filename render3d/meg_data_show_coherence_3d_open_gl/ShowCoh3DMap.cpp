// The coherence map's colours, sensor values and positions, ranges, spheres, fans, fiducials and
// primitives.
#include "render3d/meg_data_show_coherence_3d_open_gl/ShowCoh3DMap.h"

#include "core/geometry/Fiducial.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/gl/GLObject.h"
#include "render3d/gl/GLShapes.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// std::acos answers in radians, glRotated takes degrees.
constexpr double kDegreesPerRadian = 57.29577950924861;

// |trunc((value - threshold) / step)| held to the ramp; 0 when the quotient leaves the int range.
size_t rampIndex(double value, double threshold, double step) {
  // With threshold 0.88 and step 0.12 / 380, a value of 0.95 gives 0.07 / 0.000316 = 221.7, so
  // entry 221. On the negative side both difference and step are negative, and -0.95 reaches the
  // same entry of its ramp.
  const double q = (value - threshold) / step;
  // Written as a negated comparison so that NaN, as from 0 / 0, also ends here. Converting such a
  // quotient to int would be undefined, and the bound keeps std::abs from meeting the smallest
  // int.
  if (!(std::fabs(q) < 2147483648.0)) return 0;
  const int index = std::abs(int(q));
  // Values past the end of the ramp share its last colour.
  return size_t(std::min(index, CIndex2ColorOpenGLqv::kEntries - 1));
}

// Emission shows the colour at full strength whatever the lights do; the current colour serves
// drawing with lighting off, where materials are ignored.
void setEmissionSpecularColor(const float rgba[4]) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, rgba);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, rgba);
  glColor4fv(rgba);
}

}  // namespace

// ---- binding ----

int CShowCoh3DMap::setMEGDataqv(CMEGDataqv* data) {
  dataset = data;
  getCohDataqv(0);
  return 1;
}

void* CShowCoh3DMap::getCohDataqv(int) {
  trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  // Without a trial the facade held before stays in place.
  if (trial) cohFace = trial->getCoherenceFaceqvTime(false);
  return nullptr;
}

int CShowCoh3DMap::defaultCohDataRange() {
  cohThresholdN = -0.88;
  cohThresholdP = 0.88;
  // The 380 steps cover the stretch from 0.88 to 1.0, the largest coherence. Each step carries the
  // sign of its own side.
  cohStepN = -0.12 / 380;
  cohStepP = 0.12 / 380;
  return 1;
}

// ---- colours ----

int CShowCoh3DMap::setRampColor(double value, double thresholdN, double thresholdP, double stepN, double stepP) {
  // The positive side is tested first, so it wins where the two thresholds meet or overlap. NaN
  // fails both tests and comes out black.
  if (value >= thresholdP) {
    setEmissionSpecularColor(colorRamps.warmRamp[rampIndex(value, thresholdP, stepP)].data());
    return 2;
  }
  if (value <= thresholdN) {
    setEmissionSpecularColor(colorRamps.coolRamp[rampIndex(value, thresholdN, stepN)].data());
    return 1;
  }
  setBlackColor();
  return 0;
}

int CShowCoh3DMap::_setCoherenceColor(double value) {
  return setRampColor(value, cohThresholdN, cohThresholdP, cohStepN, cohStepP);
}

void CShowCoh3DMap::setBlackColor() {
  const float black[4] = {0, 0, 0, 1};
  setEmissionSpecularColor(black);
}

// The black emission at the end clears whatever ramp colour an earlier drawing left in the
// context.
void CShowCoh3DMap::setDefaultMaterial() {
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, grey);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, grey);
  setBlackColor();
}

// The centre is the one checkSensorPosition stored last, so it must be run again after the shown
// channels change. `in` and `out` may be the same array, as each axis is read before it is
// written.
void CShowCoh3DMap::drawnPosition(const double in[3], double out[3]) const {
  for (int a = 0; a < 3; ++a) out[a] = centerFlag ? in[a] - center[a] : in[a];
}

// ---- primitives ----

int CShowCoh3DMap::_01drawCylinderBetween2Pts(double x1, double y1, double z1, double x2, double y2, double z2) {
  const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(length > 0) || !std::isfinite(length)) return 0;  // no direction to turn to
  // The cylinder's axis (z) turned onto d: about z x d = (-dy, dx, 0) by the angle between them.
  // When d lies along z that axis vanishes; then any axis across z does.
  const double angle = std::acos(std::clamp(dz / length, -1.0, 1.0)) * kDegreesPerRadian;
  // For d = (3, 0, 0) this is the y axis with an angle of 90, which carries z onto x. For d = (0,
  // 0, -5) it is the substitute x axis with 180, which turns the cylinder right over.
  double ax = -dy, ay = dx;
  if (ax == 0 && ay == 0) ax = 1;
  glPushMatrix();
  // The translation comes first so that the rotation turns about p1 and not about the origin.
  glTranslated(x1, y1, z1);
  glRotated(angle, ax, ay, 0);
  drawQuadric(GLU_FILL, GLU_SMOOTH, [&](GLUquadric* q) { gluCylinder(q, linkRadius, linkRadius, length, 16, 16); });
  glPopMatrix();
  return 1;
}

int CShowCoh3DMap::_02drawline(double x1, double y1, double z1, double x2, double y2, double z2) {
  glBegin(GL_LINES);
  glNormal3d(x1, y1, z1);
  glVertex3d(x1, y1, z1);
  glNormal3d(x2, y2, z2);
  glVertex3d(x2, y2, z2);
  glEnd();
  return 1;
}

int CShowCoh3DMap::_03drawSphere(double x, double y, double z, double r) { return glDrawSphere(x, y, z, r); }

int CShowCoh3DMap::_04drawFiduciaryPt3D(CFiduciaryPtqv* pt, unsigned long colour, double r) {
  if (!pt || !pt->isSet) return 0;
  material.setCurrentColorAmbt(DWORD(colour & 0xFFFFFF));
  double p[3];
  drawnPosition(pt->posXYZ, p);  // placed with the sensors
  _03drawSphere(p[0], p[1], p[2], r);
  return 1;
}

int CShowCoh3DMap::_05drawSelectMark(double x, double y, double z, double d) {
  const float white[4] = {1, 1, 1, 1};
  setEmissionSpecularColor(white);
  // Neither the width nor the white material is put back here; drawSensor deals with the colour
  // itself.
  glLineWidth(6);
  const double x0 = x - d, x1 = x + d, y0 = y - d, y1 = y + d, z0 = z - d, z1 = z + d;
  glDrawBoxEdges(x0, x1, y0, y1, z0, z1);
  return 1;
}

int CShowCoh3DMap::drawFiducial() {
  CFiducialqv* fiducials = dataset ? dataset->getFidWorkMeg() : nullptr;
  if (!fiducials) return 0;
  material.initMaterial();
  // Red is the lowest byte: 0x0000FE makes point 2 red, 0xFE0000 makes point 0 blue.
  static const struct {
    int number;
    unsigned long colour;
  } kPoints[] = {{1, 0x00FE00}, {2, 0x0000FE}, {0, 0xFE0000}, {4, 0x00FEFE}, {3, 0xFEFE00}, {5, 0xFE00FE}};
  const double radius = float(fiducialRadius);
  // By the set's storage order: 0 nasion, 1 left ear, 2 right ear, 3 inion, 4 top, 5 bottom.
  for (const auto& p : kPoints) _04drawFiduciaryPt3D(&fiducials->fidPt[p.number], p.colour, radius);
  // Unset points are skipped without a trace in the result, so 1 does not mean that a sphere was
  // drawn.
  return 1;
}

// ---- sensors ----

int CShowCoh3DMap01Sensor::_setSensorColor(float value) {
  return setRampColor(value, sensorThresholdN, sensorThresholdP, sensorStepN, sensorStepP);
}

// The spectrum trial is required in waveform mode too, although sensorValue would not read it
// there.
bool CShowCoh3DMap01Sensor::hasValueSource() const {
  return trial && trial->getSpctmTrial(false, spectrumClass) != nullptr;
}

int CShowCoh3DMap01Sensor::channelCount() const {
  // The smaller count keeps a channel index valid for both the trial and the dataset. Without a
  // dataset it is 0.
  return trial ? std::min(trial->getTotalChannel(), dataset ? dataset->getTotalChannel(-1) : 0) : 0;
}

bool CShowCoh3DMap01Sensor::sensorValue(int channel, double& value) const {
  if (!dataset || !trial) return false;
  if (spectrumFlag) {
    CSpctmTrialqv* spectrum = trial->getSpctmTrial(false, spectrumClass);
    if (!spectrum) return false;
    INT64 time = 0, frequency = 0, times = 0, count = 0;
    spectrum->getTrialSpctmSelectTimeFreqBB(time, frequency);
    const double* data = dataset->getChnlSpctmData(channel, true, spectrumClass, spectrumData, &times, &count);
    // The selection is the trial's; a channel whose spectrum is smaller has no value there.
    if (!data || time < 0 || frequency < 0 || time >= times || frequency >= count) return false;
    // Times are the rows and frequencies the columns: with 100 frequencies, time 2 and frequency 5
    // read entry 205.
    value = data[time * count + frequency];
    return true;
  }
  const double* wave = dataset->getTrlChnlDataWave(channel, true);
  CMDChannelqv* ch = trial->getChannel(channel);
  if (!wave || !ch) return false;
  INT64 first = 0, last = 0;
  dataset->getSelect(first, last);
  // The selection belongs to the dataset, so it is checked against this channel's own length
  // before it indexes the waveform.
  if (first < 0 || first >= ch->getTotalSample()) return false;
  value = wave[first];
  return true;
}

bool CShowCoh3DMap01Sensor::sensorPosition(int channel, double position[3]) const {
  double direction[3];
  return trial && trial->getChnlLoci_PhycVirt(channel, false, 0, position, direction) != 0;
}

int CShowCoh3DMap01Sensor::checkSensorDataRange() {
  if (!dataset || !hasValueSource()) return 0;
  const int n = channelCount();
  float lo = 0, hi = 0;
  // The first value sets both ends; starting from 0 would pull 0 into a range such as 10 to 40.
  bool seeded = false;
  for (int i = 0; i < n; ++i) {
    double v = 0;
    if (!dataset->getChnlShow_PhycVirt(i) || !sensorValue(i, v)) continue;
    const float f = float(v);
    lo = seeded ? std::min(lo, f) : f;
    hi = seeded ? std::max(hi, f) : f;
    seeded = true;
  }
  if (!seeded) return 0;  // nothing to measure: the range stays
  // Values from -80 to 40 give thresholds -40 and 20 and steps of about -0.105 and 0.053, so each
  // extreme lands about 380 entries into its ramp and values between the thresholds stay black.
  sensorMin = lo;
  sensorThresholdN = lo * 0.5;
  sensorMax = hi;
  sensorThresholdP = hi * 0.5;
  sensorStepN = (lo - lo * 0.5) / 380;
  sensorStepP = (hi - hi * 0.5) / 380;
  // An extreme of 0 gives a step of 0, which rampIndex would divide by. The substitute is positive
  // on the negative side as well; rampIndex takes the absolute value, so the sign does no harm.
  if (sensorStepN == 0) sensorStepN = 1e-4;
  if (sensorStepP == 0) sensorStepP = 1e-4;
  return 1;
}

int CShowCoh3DMap01Sensor::checkSensorPosition() {
  if (!trial) return 0;
  // This is 0 without a dataset, so the loop does not reach the dataset calls with a null pointer.
  const int n = channelCount();
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool seeded = false;
  for (int i = 0; i < n; ++i) {
    double p[3];
    if (!dataset->getChnlShow_PhycVirt(i) || !sensorPosition(i, p)) continue;
    for (int a = 0; a < 3; ++a) {
      lo[a] = seeded ? std::min(lo[a], p[a]) : p[a];
      hi[a] = seeded ? std::max(hi[a], p[a]) : p[a];
    }
    seeded = true;
  }
  // The middle of the box, not the mean of the positions: x from -50 to 90 gives 20. With no
  // positioned channel the centre becomes the origin.
  for (int a = 0; a < 3; ++a) center[a] = (lo[a] + hi[a]) / 2;
  return 1;
}

int CShowCoh3DMap01Sensor::drawSensor() {
  if (!dataset || !hasValueSource()) return 0;
  setDefaultMaterial();
  const int n = channelCount();
  const int current = trial->getCurntChnlIndx();
  for (int i = 0; i < n; ++i) {
    double stored[3], p[3], v = 0;
    if (!dataset->getChnlShow_PhycVirt(i) || !sensorPosition(i, stored)) continue;
    if (spectrumFlag ? drawSensors : sensorColor) {
      if (sensorValue(i, v)) _setSensorColor(float(v));
    }
    drawnPosition(stored, p);
    _03drawSphere(p[0], p[1], p[2], sensorRadius);
    if (markSelect && *markSelect && i == current) {
      // Half the cube's edge equals the radius, so the box just encloses the sphere.
      _05drawSelectMark(p[0], p[1], p[2], sensorRadius);
      // The mark leaves white behind, which the following spheres would take on in waveform mode
      // when they are not coloured by value.
      if (!sensorColor) setBlackColor();
    }
  }
  return 1;
}

int CShowCoh3DMap01Sensor::drawSensorTriFan() {
  if (!dataset || !hasValueSource()) return 0;
  setDefaultMaterial();
  const int n = channelCount();
  // Squared distances are compared, which saves the root: an offset of (30, 40, 30) gives 3400,
  // within 3600, while (40, 40, 30) gives 4100 and is left out.
  const double reach2 = kFanReach * kFanReach;
  for (int i = 0; i < n; ++i) {
    double si[3], pi[3], v = 0;
    if (!dataset->getChnlShow_PhycVirt(i) || !sensorPosition(i, si)) continue;
    glBegin(GL_TRIANGLE_FAN);
    // Material and colour calls are allowed between glBegin and glEnd; set before the first
    // vertex, the centre's colour holds for the whole fan.
    if ((!spectrumFlag || sensorColor) && sensorValue(i, v)) _setSensorColor(float(v));
    drawnPosition(si, pi);
    glNormal3dv(pi);
    glVertex3dv(pi);
    // Neighbours follow in channel order, so triangles join channels that are consecutive among
    // those in reach. Channel i itself passes too, at distance 0, and adds only triangles without
    // area.
    for (int j = 0; j < n; ++j) {
      double sj[3], pj[3];
      if (!dataset->getChnlShow_PhycVirt(j) || !sensorPosition(j, sj)) continue;
      const double dx = sj[0] - si[0], dy = sj[1] - si[1], dz = sj[2] - si[2];
      if (dx * dx + dy * dy + dz * dz > reach2) continue;
      drawnPosition(sj, pj);
      glNormal3dv(pj);
      glVertex3dv(pj);
    }
    // A fan with fewer than three vertices draws nothing.
    glEnd();
  }
  return 1;
}
