// The contour map's sensors, values, range check, colours, fans, spheres and picking names.
#include "render3d/meg_render_contour_map_3d_gl/Show3DCntMap.h"

#include "afx/MessageBox.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/gl/GLShapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <limits>

namespace {

// Gives the channel's coil 0, or null for a null or non-MEG channel, a missing coil or a coil
// without a position. Read x, y and z only after a non-null answer.
const CBscMagSnsqv* firstCoil(CMDChannelqv* channel, double& x, double& y, double& z) {
  if (!channel || !channel->isMEGMeasureChannel()) return nullptr;
  CBscMagSnsqv* coil = channel->getMEGCoilqv(0);
  return coil && coil->getCoilPositionD(x, y, z) ? coil : nullptr;
}

bool coilPosition(CMDChannelqv* channel, double& x, double& y, double& z) {
  return firstCoil(channel, x, y, z) != nullptr;
}

// Counts the whole steps between a value and its threshold. With threshold 3 and step 3/380, a
// value of 4.5 gives index 190 and 6 gives about 380. The absolute value and the upper clamp keep
// the index inside the table whatever the signs of value and step.
int colourIndex(float value, double threshold, double step) {
  const double q = (double(value) - threshold) / step;
  // Written as a negated "less than" so that NaN, such as 0/0 from a zero step, also takes this
  // exit; NaN fails every ordered comparison.
  if (!(std::fabs(q) < 2147483648.0)) return 0;  // the conversion would overflow
  const int index = std::abs(int(q));
  return std::min(index, CIndex2ColorOpenGLqv::kEntries - 1);
}

// Emission shows the colour whatever the lighting. Ambient and diffuse are left alone, so the
// front faces keep the grey that setGreyFrontMaterial gave them.
void setMaterialColour(const float rgba[4]) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, rgba);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, rgba);
}

}  // namespace

CSpctmTrialqv* CShow3DCntMap::trialSpectrum() const {
  return trial ? trial->getSpctmTrial(false, spectrumKind) : nullptr;
}

bool CShow3DCntMap::valueOf(Kind kind, CMDChannelqv* channel, float& value) const {
  if (kind == Kind::Time) {
    const double* wave = channel->getDataWave();
    if (!wave || !dataset) return false;
    INT64 first = 0, last = 0;
    dataset->getSelect(first, last);
    // A selection that starts outside the channel's samples means no value here, whereas the
    // spectrum branch below clamps its selection instead.
    if (first < 0 || first >= channel->getTotalSample()) return false;
    value = float(wave[first]);
    return true;
  }
  CSpctmTrialqv* spectrum = trialSpectrum();
  CSpctmChnlqv* chnl = channel->getSpctmChnl(false, spectrumKind);
  if (!spectrum || !chnl) return false;
  INT64 rows = 0, cols = 0;
  const double* data = chnl->getSpctmDataPtr(spectrumDataKind, &rows, &cols);
  if (!data || rows < 1 || cols < 1) return false;
  INT64 timeBegin = 0, freqBegin = 0;
  spectrum->getTrialSpctmSelectTimeFreqBB(timeBegin, freqBegin);
  // The selection is held inside the channel's own plane.
  const INT64 col = std::clamp<INT64>(freqBegin, 0, cols - 1);
  // The plane is stored row by row, one row per time point. With 100 columns, time 2 and frequency
  // 5, the spectral kind reads element 205; the frequency kind stays in row 0 and reads element 5.
  const INT64 row = kind == Kind::Spectral ? std::clamp<INT64>(timeBegin, 0, rows - 1) : 0;
  value = float(data[row * cols + col]);
  return true;
}

// The common source of sensors for the range check, the fans and the spheres. A channel without a
// placed coil is skipped, so an entry's place in the list can differ from its channel index; use
// `channel` to get back to the trial.
std::vector<CShow3DCntMap::Sensor> CShow3DCntMap::mapSensors(Kind kind, bool withoutValue) const {
  std::vector<Sensor> out;
  if (!trial || (kind != Kind::Time && !trialSpectrum())) return out;
  CMDChannelqv** channels = trial->getAllChannelPt();
  const int n = trial->getTotalChannel();
  if (!channels) return out;
  for (int i = 0; i < n; ++i) {
    Sensor s;
    s.channel = i;
    const CBscMagSnsqv* coil = firstCoil(channels[i], s.x, s.y, s.z);
    if (!coil) continue;
    for (int a = 0; a < 3; ++a) s.normal[a] = coil->nmlDirXYZW[a];
    s.hasValue = valueOf(kind, channels[i], s.value);
    // A time-domain sensor stays in the list without a value, because its position still counts
    // for the box and the fans.
    if (kind != Kind::Time && !s.hasValue && !withoutValue) continue;  // without the spectrum
    // Only the time domain asks the dataset; for the other kinds `good` keeps its default of true.
    if (kind == Kind::Time) s.good = dataset && dataset->isGoodChnl4Alltrials(i);
    out.push_back(s);
  }
  return out;
}

// Sensors, picking spheres and fiducials all pass through this shift. A position that bypassed it
// would sit apart from the rest of the map while autofit place is on.
void CShow3DCntMap::drawnPosition(double x, double y, double z, float out[3]) const {
  if (autofitPlace) {
    x -= float(centerX);
    y -= float(centerY);
    z -= float(centerZ);
  }
  out[0] = float(x);
  out[1] = float(y);
  out[2] = float(z);
}

// Recomputes colours and centre from one pass over the sensors. With both autofits off it answers
// 1 and leaves thresholds, steps and centre as they were.
int CShow3DCntMap::checkRange(Kind kind) {
  if (!trial) return 0;
  if (kind != Kind::Time) {
    CSpctmTrialqv* spectrum = trialSpectrum();
    if (!spectrum || !trial->getAllChannelPt()) return 0;
    if (kind == Kind::Spectral &&
        (spectrum->getTrialSpctmTimePt() < 1 || spectrum->getTrialSpctmFreqPt() < 1))
      return 0;
  }
  if (!autofitColor && !autofitPlace) return 1;
  const std::vector<Sensor> sensors = mapSensors(kind);
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  float vmin = 0, vmax = 0;
  // Positions and values are seeded separately, since a sensor may have a place but no value.
  // Starting from the first real value keeps the initial 0 out of the extremes: for 1, 2 and 3 the
  // minimum is 1.
  bool seeded = false, valueSeeded = false;
  for (const Sensor& s : sensors) {
    const float p[3] = {float(s.x), float(s.y), float(s.z)};
    for (int a = 0; a < 3; ++a) {
      lo[a] = seeded ? std::min(lo[a], p[a]) : p[a];
      hi[a] = seeded ? std::max(hi[a], p[a]) : p[a];
    }
    seeded = true;
    if (!s.hasValue) continue;
    vmin = valueSeeded ? std::min(vmin, s.value) : s.value;
    vmax = valueSeeded ? std::max(vmax, s.value) : s.value;
    valueSeeded = true;
  }
  if (autofitColor) {
    // The thresholds are half the extremes, and each step is 1/380 of the other half. For values
    // from -4 to 6 they become -2 and 3, with steps -2/380 and 3/380. The negative lower step
    // cancels the negative distance below the lower threshold in colourIndex.
    lowerThreshold = vmin * 0.5;
    upperThreshold = vmax * 0.5;
    lowerStep = (vmin - vmin * 0.5) / 380.0;
    upperStep = (vmax - vmax * 0.5) / 380.0;
    // A step is zero when its extreme is 0 or when no sensor had a value; the small substitute
    // keeps colourIndex from dividing by zero.
    if (lowerStep == 0) lowerStep = 0.0001;
    if (upperStep == 0) upperStep = 0.0001;
  }
  // The centre follows the box whichever autofit is on; it moves only with a sensor to place.
  if (seeded) {
    centerX = (double(lo[0]) + hi[0]) / 2;
    centerY = (double(lo[1]) + hi[1]) / 2;
    centerZ = (double(lo[2]) + hi[2]) / 2;
  }
  return 1;
}

int CShow3DCntMap::_checkSensorPosVlm() { return checkRange(Kind::Time); }
int CShow3DCntMap::_checkSensorPosVlmFrqc() { return checkRange(Kind::Frequency); }
int CShow3DCntMap::_checkSensorPosVlmSpctm() { return checkRange(Kind::Spectral); }

// The upper threshold is tested first, so it wins where both conditions hold, as for a value of 0
// with both thresholds at 0. In the neutral band the material turns black, but the current GL
// colour is not changed.
int CShow3DCntMap::_setColor(float value) {
  const CIndex2ColorOpenGLqv::Rgba* entry = nullptr;
  int side = 0;
  if (value >= upperThreshold) {
    entry = &colorTables.warmRamp[size_t(colourIndex(value, upperThreshold, upperStep))];
    side = 2;
  } else if (value <= lowerThreshold) {
    entry = &colorTables.coolRamp[size_t(colourIndex(value, lowerThreshold, lowerStep))];
    side = 1;
  }
  if (!entry) {
    const float black[4] = {0, 0, 0, 1};
    setMaterialColour(black);
    return 0;
  }
  setMaterialColour(entry->data());
  glColor4fv(entry->data());
  return side;
}

void CShow3DCntMap::setGreyFrontMaterial() {
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
  glMaterialfv(GL_FRONT, GL_AMBIENT, grey);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, grey);
}

// Draws one fan per sensor: collect the neighbours in reach, keep the nearest, order them by angle
// around the sensor, then emit the triangles. Neighbouring fans overlap, because each sensor is
// the centre of its own fan and a rim point in others.
int CShow3DCntMap::drawFans(Kind kind) {
  if (!trial || (kind == Kind::Time && !dataset)) return 0;
  if (kind != Kind::Time && !trialSpectrum()) return 0;
  setGreyFrontMaterial();
  const std::vector<Sensor> sensors = mapSensors(kind);
  // Distances are compared squared, which needs no square root and gives the same order.
  const double reach2 = kNeighbourDistance * kNeighbourDistance;
  struct Near {
    const Sensor* s;
    double d2;
    double angle;
  };
  for (const Sensor& c : sensors) {
    float pc[3];
    drawnPosition(c.x, c.y, c.z, pc);
    // The nearest good sensors within reach, not the sensor itself.
    std::vector<Near> near;
    for (const Sensor& s : sensors) {
      // A sensor that is not good is kept out of other fans but still gets a fan of its own.
      if (&s == &c || !s.good) continue;
      const double dx = s.x - c.x, dy = s.y - c.y, dz = s.z - c.z;
      const double d2 = dx * dx + dy * dy + dz * dz;
      if (d2 <= reach2) near.push_back({&s, d2, 0});
    }
    if (near.size() < 2) continue;  // no triangle
    // The sort by distance must come before the cut, or the cut would drop arbitrary neighbours
    // instead of the farthest.
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.d2 < b.d2; });
    if (near.size() > size_t(kMaxNeighbours)) near.resize(size_t(kMaxNeighbours));
    // Angles around the sensor in the plane across its coil normal (else its drawn direction).
    double n[3] = {c.normal[0], c.normal[1], c.normal[2]};
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // The negated test also catches a NaN length. The drawn position, taken as a direction from
    // the origin, then stands in for the coil normal.
    if (!(len > 0) || !std::isfinite(len)) {
      n[0] = pc[0], n[1] = pc[1], n[2] = pc[2];
      len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    // Last resort for a sensor drawn at the origin without a usable normal: the z axis, with
    // length 1 so that the division below holds.
    if (!(len > 0) || !std::isfinite(len)) n[0] = n[1] = 0, n[2] = len = 1;
    for (double& v : n) v /= len;
    double u[3] = {0, 0, 0};
    // Starts from the x axis, or from the y axis when the normal lies close to x. The start vector
    // is thus never parallel to the normal, and `ul` below cannot become zero.
    u[std::fabs(n[0]) < 0.9 ? 0 : 1] = 1;
    const double un = u[0] * n[0] + u[1] * n[1] + u[2] * n[2];
    // Removes the part along the normal, which leaves `u` in the plane across it.
    for (int a = 0; a < 3; ++a) u[a] -= un * n[a];
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& v : u) v /= ul;
    // The cross product of the normal and `u` is the second axis of the plane. Both are unit
    // vectors at right angles, so `w` needs no scaling.
    const double w[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    for (Near& e : near) {
      const double d[3] = {e.s->x - c.x, e.s->y - c.y, e.s->z - c.z};
      // Projecting on `u` and `w` ignores how far the neighbour lies above or below the plane. The
      // angle runs from -pi to pi.
      e.angle = std::atan2(d[0] * w[0] + d[1] * w[1] + d[2] * w[2], d[0] * u[0] + d[1] * u[1] + d[2] * u[2]);
    }
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.angle < b.angle; });
    // Closed around the sensor unless the neighbours leave a gap of half a turn or more.
    const double gap = near.front().angle + 2 * M_PI - near.back().angle;
    if (gap < M_PI) near.push_back(near.front());

    auto vertex = [&](const Sensor& s) {
      // OpenGL allows material and colour changes between glBegin and glEnd, so each vertex has
      // its own colour and the triangles blend between them. A sensor without a value sets none
      // and takes the state left by the vertex before.
      if (colorMap && s.hasValue) _setColor(s.value);
      float p[3];
      drawnPosition(s.x, s.y, s.z, p);
      glNormal3fv(p);
      glVertex3fv(p);
    };
    glBegin(GL_TRIANGLE_FAN);
    // The centre has to come first: GL_TRIANGLE_FAN shares its first vertex among all triangles.
    vertex(c);
    for (const Near& e : near) vertex(*e.s);
    glEnd();
  }
  return 1;
}

int CShow3DCntMap::drawSensorMapTriFan() { return drawFans(Kind::Time); }
int CShow3DCntMap::drawSensorMapTriFanFrqc() { return drawFans(Kind::Frequency); }
int CShow3DCntMap::drawSensorMapTriFanSpctm() { return drawFans(Kind::Spectral); }

int CShow3DCntMap::drawSpheres(Kind kind) {
  if (!trial || (kind != Kind::Time && !trialSpectrum())) return 0;
  setGreyFrontMaterial();
  // Channel indices start at 0, so -1 matches no sensor and the other kinds draw no selection box.
  const int current = kind == Kind::Time ? trial->getCurntChnlIndx() : -1;
  // The frequency pass draws every map sensor as the time-domain pass does, coloured only with a
  // value; the spectral pass only those with the spectrum.
  for (const Sensor& s : mapSensors(kind, kind == Kind::Frequency)) {
    if (colorSensors && s.hasValue) _setColor(s.value);
    float p[3];
    drawnPosition(s.x, s.y, s.z, p);
    _drawSphere(p[0], p[1], p[2], sensorSize);
    // The flag is read through its pointer at each draw, so a change by its owner shows in the
    // next frame without a new binding.
    if (s.channel == current && markFlag && *markFlag) _drawSelectMark(p[0], p[1], p[2], sensorSize);
  }
  return 1;
}

int CShow3DCntMap::drawSensors() { return drawSpheres(Kind::Time); }
int CShow3DCntMap::drawSensorsFrqc() { return drawSpheres(Kind::Frequency); }
int CShow3DCntMap::drawSensorsSpctm() { return drawSpheres(Kind::Spectral); }

// Uses the same centre shift and radius as drawSpheres, so a hit falls on the sphere the user
// sees. The names take effect only in GL_SELECT mode with an initialised name stack, which the
// caller has to set up.
int CShow3DCntMap::pickSensor() {
  if (!trial) return 1;
  setGreyFrontMaterial();
  CMDChannelqv** channels = trial->getAllChannelPt();
  const int n = channels ? trial->getTotalChannel() : 0;
  for (int i = 0; i < n; ++i) {
    double x, y, z;
    // Having samples is enough here; unlike valueOf, no valid selection start is asked for.
    if (!channels[i] || !channels[i]->getDataWave() || !coilPosition(channels[i], x, y, z)) continue;
    float p[3];
    drawnPosition(x, y, z, p);
    glPushName(GLuint(i));
    _drawSphere(p[0], p[1], p[2], sensorSize);
    glPopName();
  }
  return 1;
}

int CShow3DCntMap::_drawSphere(double x, double y, double z, double radius) {
  glShadeModel(GL_SMOOTH);
  glDrawSphere(x, y, z, radius);
  return 1;
}

// Four square loops draw all twelve edges of the cube: the two z squares give eight, and the y
// squares add the four that run along z.
int CShow3DCntMap::_drawSelectMark(double x, double y, double z, double half) {
  const float white[4] = {1, 1, 1, 1};
  setMaterialColour(white);
  glColor4fv(white);
  // The width must be set outside glBegin and glEnd, and it stays in force for lines drawn later.
  glLineWidth(6);
  const double x0 = x - half, x1 = x + half, y0 = y - half, y1 = y + half, z0 = z - half, z1 = z + half;
  using Corner = std::array<double, 3>;
  auto loop = [](std::initializer_list<Corner> corners) {
    glBegin(GL_LINE_LOOP);
    for (const Corner& c : corners) {
      glNormal3d(c[0], c[1], c[2]);
      glVertex3d(c[0], c[1], c[2]);
    }
    glEnd();
  };
  loop({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}});  // z + half
  loop({{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}});  // z - half
  loop({{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}});  // y + half
  loop({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}});  // y - half
  return 1;
}

// Stores the full extremes, while checkRange stores half of them: values 1, 2 and 3 give 3 and 1
// here, but 1.5 and 0.5 there. The steps are not touched, and without any value the old thresholds
// stay.
int CShow3DCntMap::autofitThresholds(Kind kind) {
  if (!trial) return 0;
  CMDChannelqv** channels = trial->getAllChannelPt();
  const int n = channels ? trial->getTotalChannel() : 0;
  bool seeded = false;
  for (int i = 0; i < n; ++i) {
    float v;
    if (!channels[i] || !channels[i]->isMEGMeasureChannel() || !valueOf(kind, channels[i], v)) continue;
    upperThreshold = seeded ? std::max(upperThreshold, double(v)) : v;
    lowerThreshold = seeded ? std::min(lowerThreshold, double(v)) : v;
    seeded = true;
  }
  return seeded;
}

// ---- fiducials ----

int CShow3DCntMap03Sensor::drawFiducial() {
  CFiducialqv* fiducials = dataset ? dataset->getFidWorkMeg() : nullptr;
  if (!fiducials) return 0;
  material.initMaterial();
  // Left ear, right ear, nasion, top, inion, bottom (by the set's numbering 0, 1, 2, 4, 3, 5).
  static const struct {
    int number;
    unsigned long colour;
  } kPoints[] = {{0, 0x00FE00}, {1, 0x0000FE}, {2, 0xFE0000}, {4, 0x00FEFE}, {3, 0xFEFE00}, {5, 0xFE00FE}};
  // The result is ignored, so a point that is missing or not set is passed over and the others are
  // still drawn.
  for (const auto& p : kPoints) drawFiduciaryPt3D(fiducials->getFiducialNum(p.number), p.colour, fiducialRadius);
  return 1;
}

int CShow3DCntMap03Sensor::drawFiduciaryPt3D(CFiduciaryPtqv* pt, unsigned long colour, double radius) {
  if (!pt || !pt->isSet) return 0;
  material.setCurrentColorAmbt(DWORD(colour & 0xFFFFFF));
  float p[3];
  drawnPosition(pt->posXYZ[0], pt->posXYZ[1], pt->posXYZ[2], p);  // placed with the sensors
  _drawSphere(p[0], p[1], p[2], radius);
  return 1;
}

// ---- frames ----

int CShow3DCntMap06Show::show3DCntMap() {
  // The results of the parts are ignored: a part with nothing to draw returns early, and the frame
  // still answers 1.
  if (showSensors) drawSensors();
  if (showMap) drawSensorMapTriFan();
  if (showFiducials) drawFiducial();
  return 1;
}

int CShow3DCntMap06Show::show3DCntMapFrqc() {
  if (showSensors) drawSensorsFrqc();
  if (showMap) drawSensorMapTriFanFrqc();
  return 1;
}

int CShow3DCntMap06Show::show3DCntMapSpctm() {
  if (showSensors) drawSensorsSpctm();
  if (showMap) drawSensorMapTriFanSpctm();
  return 1;
}

// ---- binding ----

int CShow3DCntMapqv::setMegData(CMEGDataqv* data) {
  CMDTrialqv* current = nullptr;
  if (data) {
    int channels = 0;
    INT64 samples = 0;
    const int index = data->getCurntTrialCSD(&channels, &samples, &current);
    if (channels <= 0 || !current || index < 0) {
      CString text;
      text.Format("setMegData Data error: sample%I64d channel:%d!", samples, channels);
      AfxMessageBox(text);
    }
  }
  // The dataset is bound even after the message. A missing trial is then stored as null, and the
  // drawing methods draw nothing.
  dataset = data;
  trial = data ? current : nullptr;
  if (!trial) return 0;
  // Must follow the two assignments above, because autofitThresholds reads the bound trial and
  // dataset.
  if (autofitColor) autofitThresholds(Kind::Time);
  return 1;
}

int CShow3DCntMapqv::bindCurrentTrial(CMEGDataqv* data) {
  dataset = data;
  trial = data ? data->getTrialqv(-1) : nullptr;
  // trialSpectrum looks at the `trial` member, so this test must come after the assignment. The
  // new pointers stay bound even when the answer is 0.
  return data && trial && trialSpectrum();
}

int CShow3DCntMapqv::setMegDataFrqc(CMEGDataqv* data) {
  if (!bindCurrentTrial(data)) return 0;
  if (autofitColor) autofitThresholds(Kind::Frequency);
  return 1;
}

// Unlike setMegData, a failed binding shows no message; the caller learns of it only from the 0.
int CShow3DCntMapqv::setMegDataSpctm(CMEGDataqv* data) {
  if (!bindCurrentTrial(data)) return 0;
  if (autofitColor) autofitThresholds(Kind::Spectral);
  return 1;
}
