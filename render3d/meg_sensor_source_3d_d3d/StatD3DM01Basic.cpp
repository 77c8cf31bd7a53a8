// The value colours, the colour autofit and the fitted sensor spheres.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM01Basic.h"

#include "afx/MessageBox.h"
#include "core/colour/M3DIndex2Color.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns sensor values into ramp colours, fits the colour scale to the current trial and measures
// the extent of the sensor array. A value passes through proEntry (thresholds and steps) or
// stdEntry (a magnitude range) to a held index, through rampEntry to a colour, and from there into
// a caller's vector, a material or the meshes. The scale lives in the dataset's display settings,
// so a colour fit must run before the lookups that are meant to use it. The box and sphere fits
// share isKindChannel with the colour fit, so all three take the same channels.
constexpr int kLastEntry = 510;

// An index truncated towards zero and held in 0..510; not a finite number gives 0.
int holdEntry(double index) {
  // This test must come first: NaN fails both comparisons below and would reach the cast, where
  // converting it to int is undefined. Infinity also ends here, so it gives 0 and not 510.
  if (!std::isfinite(index)) return 0;
  index = std::trunc(index);
  if (index <= 0.0) return 0;
  // The bound is tested before the cast, so a huge quotient never overflows an int: 595.2 becomes
  // 510, and 254.9 becomes 254.
  return index >= kLastEntry ? kLastEntry : static_cast<int>(index);
}

// Both ends count, so 3..5 averages three samples. The range is not compared with the length of
// the array; the caller must pass indices that lie inside it.
double meanOf(const double* samples, INT64 start, INT64 end) {
  if (end < start) return 0.0;
  double sum = 0.0;
  for (INT64 i = start; i <= end; ++i) sum += samples[i];
  return sum / static_cast<double>(end - start + 1);
}

// A bounding box that grows by points.
struct Box {
  double lo[3] = {}, hi[3] = {};
  int count = 0;
  void add(double x, double y, double z) {
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
      // The first point sets both bounds. Without the test on count, the initial zeros would
      // stretch the box to the origin.
      lo[k] = count ? std::min(lo[k], p[k]) : p[k];
      hi[k] = count ? std::max(hi[k], p[k]) : p[k];
    }
    // Raised after all three axes are done, since each axis still asks whether this is the first
    // point. Callers read a count of 0 as an empty box.
    ++count;
  }
  double extent(int k) const { return hi[k] - lo[k]; }
};

// Whether the channel is of the kind: every channel of it with `all`, else its measurement
// channels.
bool isOfKind(const CMDChannelqv& channel, int kind, int all) {
  if (kind == 0) return all ? channel.isMEGChannel() : channel.isMEGMeasureChannel() != 0;
  if (kind == 1) return all ? channel.isEEGChannel() != 0 : channel.isEEGMeasureChannel() != 0;
  return false;
}

}  // namespace

// The raw quotient, neither truncated nor held, so it is no table index as it stands; proEntry
// makes one.
double CStatD3DM01Basic::getVscale(double v, double upper, double lower, double upStep, double downStep) {
  if (v > upper) return (v - upper) / upStep;
  if (v < lower) return (lower - v) / downStep;
  return 0.0;
}

int CStatD3DM01Basic::proEntry(double v, double upper, double lower, double upStep, double downStep,
                               bool& positive) {
  positive = true;
  if (v > upper) return holdEntry((v - upper) / upStep);
  if (v < lower) {
    positive = false;
    // The fit stores a negative downStep when the smallest mean is negative, and the absolute
    // value makes the quotient usable. With lower -50 and downStep -50/380, a value of -100 gives
    // -380 and so about entry 380 of the negative ramp.
    return holdEntry(std::fabs((lower - v) / downStep));
  }
  // Values between the thresholds, and those equal to one of them, share entry 0 of the positive
  // ramp.
  return 0;
}

int CStatD3DM01Basic::stdEntry(double v, double minimum, double maximum, bool& positive) {
  double range = maximum - minimum;
  // Avoids a division by zero when both limits are equal. The tiny range makes the scale very
  // steep: a magnitude well above the minimum goes straight to 510, one at or below it to 0.
  if (range == 0.0) range = 1e-7;
  positive = v > 0.0;
  // The magnitude selects the entry and the sign only the ramp. With limits 30 and 90, a value of
  // -60 gives (60 - 30) * 8.5 = 255 on the negative ramp, 100 is held at 510, and magnitudes up to
  // 30 give 0.
  return holdEntry((std::fabs(v) - minimum) * (kLastEntry / range));
}

// The fallback ramp is built on the first call without an engine and then kept until the program
// ends. A reference to the engine's ramp is good only as long as the engine exists, so it must not
// be stored.
const CM3DIndex2Colorqv& CStatD3DM01Basic::colourRamp() const {
  if (m_pM3D) return m_pM3D->m_index2Color;
  static const CM3DIndex2Colorqv ramp;
  return ramp;
}

// Does not check the entry; pass only indices that proEntry or stdEntry has already held in range.
const double* CStatD3DM01Basic::rampEntry(int entry, bool positive) const {
  const CM3DIndex2Colorqv& ramp = colourRamp();
  return positive ? ramp.rgbaRedYellow[entry] : ramp.rgbaBlueCyan[entry];
}

// A null colour is accepted and skipped, which is why the lookups still return 1 without one.
// Alpha is set to 1 whatever the ramp holds.
void CStatD3DM01Basic::writeColour(const double* rgba, DirectX::XMVECTOR* colour) {
  if (!colour) return;
  for (int k = 0; k < 3; ++k) colour->vector4_f32[k] = static_cast<float>(rgba[k]);
  colour->vector4_f32[3] = 1.0f;
}

// Thresholds and steps come from the kind's 2D colour settings, so the 2D and 3D views share them.
// On false the scale is left as the caller passed it.
bool CStatD3DM01Basic::getColourScale3D(const CMEGDataqv* dataset, int kind, CSnsColourScale3D& scale) {
  if (!dataset || (kind != 0 && kind != 1)) return false;
  const CDatasetDisplay& display = dataset->getDisplaySettings();
  const CColourScale& steps = kind == 0 ? display.sensors.colours2D : display.electrodes.colours2D;
  scale.downStep = steps.stepNegative;
  scale.upStep = steps.stepPositive;
  scale.upper = steps.thresholdPositive;
  scale.lower = steps.thresholdNegative;
  scale.stdMin = kind == 0 ? display.maps.measureColourLow : display.electrodes.rangeLow;
  scale.stdMax = kind == 0 ? display.maps.measureColourHigh : display.electrodes.rangeHigh;
  return true;
}

bool CStatD3DM01Basic::setColourScale3D(CMEGDataqv* dataset, int kind, const CSnsColourScale3D& scale) {
  if (!dataset || (kind != 0 && kind != 1)) return false;
  // Works on a copy of the whole settings and writes it back, so that the settings outside the six
  // scale values keep what they had.
  CDatasetDisplay display = dataset->getDisplaySettings();
  CColourScale& steps = kind == 0 ? display.sensors.colours2D : display.electrodes.colours2D;
  steps.stepNegative = scale.downStep;
  steps.stepPositive = scale.upStep;
  steps.thresholdPositive = scale.upper;
  steps.thresholdNegative = scale.lower;
  (kind == 0 ? display.maps.measureColourLow : display.electrodes.rangeLow) = scale.stdMin;
  (kind == 0 ? display.maps.measureColourHigh : display.electrodes.rangeHigh) = scale.stdMax;
  dataset->setDisplaySettings(display);
  return true;
}

int CStatD3DM01Basic::getD3DColor4V(CMEGDataqv* dataset, double* samples, INT64 start, INT64 end,
                                    DirectX::XMVECTOR* colour) {
  CSnsColourScale3D scale;
  // A negative start is refused, but an end before the start is not: its mean of 0 is then
  // coloured like any other value.
  if (!samples || start < 0 || !getColourScale3D(dataset, m_iSnsType, scale)) return 0;
  bool positive = true;
  const int entry = proEntry(meanOf(samples, start, end), scale.upper, scale.lower, scale.upStep, scale.downStep,
                             positive);
  writeColour(rampEntry(entry, positive), colour);
  return 1;
}

int CStatD3DM01Basic::getD3DColor4ChnVPro(CMEGDataqv* dataset, CMDTrialqv* trial, int channel,
                                          DirectX::XMVECTOR* colour) {
  if (!dataset || !trial) return 0;
  INT64 start = 0, end = 0;
  dataset->getSelect(start, end);
  // Refused here because getD3DColor4V would colour an empty selection as the value 0.
  if (end < start) return 0;
  double* samples = trial->getChannMEGData(channel);
  if (!samples) return 0;
  return getD3DColor4V(dataset, samples, start, end, colour);
}

int CStatD3DM01Basic::getD3DColor4ChnVStd(CMEGDataqv* dataset, CMDTrialqv*, int channel, DirectX::XMVECTOR* colour) {
  CSnsColourScale3D scale;
  if (!getColourScale3D(dataset, m_iSnsType, scale)) return 0;
  bool positive = true;
  // The value comes from the dataset, so the trial argument has no influence on the colour.
  const int entry = stdEntry(dataset->getSelectData(channel, -1, -1), scale.stdMin, scale.stdMax, positive);
  writeColour(rampEntry(entry, positive), colour);
  return 1;
}

int CStatD3DM01Basic::setV2MaterialPro(int kind, double v, double upper, double lower, double upStep,
                                       double downStep, CMMaterialqv* material, DirectX::XMVECTOR* colour) {
  if (kind != 0 && kind != 1) return 0;
  CMMaterialqv* target = material ? material : &kindMaterial(kind);
  bool positive = true;
  const int entry = proEntry(v, upper, lower, upStep, downStep, positive);
  const double* rgba = rampEntry(entry, positive);
  target->mapFrgba2Material(float(rgba[0]), float(rgba[1]), float(rgba[2]), float(rgba[3]));
  // The target may be the caller's own material; it is handed to the engine as current either way.
  if (m_pM3D) m_pM3D->setMaterial(target);
  if (colour) {
    writeColour(rgba, colour);
  } else {
    // The kind's own colour changes only when no colour is passed, so a caller that supplies one
    // leaves the control's state alone.
    float* own = kindColour(kind);
    for (int k = 0; k < 3; ++k) own[k] = float(rgba[k]);
    own[3] = 1.0f;
  }
  return 1;
}

int CStatD3DM01Basic::setV2MaterialStd(int kind, double v, double minimum, double maximum, CMMaterialqv* material,
                                       DirectX::XMVECTOR* colour) {
  if (kind != 0 && kind != 1) return 0;
  CMMaterialqv* target = material ? material : &kindMaterial(kind);
  bool positive = true;
  const int entry = stdEntry(v, minimum, maximum, positive);
  const double* rgba = rampEntry(entry, positive);
  target->mapFrgba2Material(float(rgba[0]), float(rgba[1]), float(rgba[2]), float(rgba[3]));
  // The drawn colour gets alpha 1, while the material above keeps the ramp's fourth value.
  float rgb1[4] = {float(rgba[0]), float(rgba[1]), float(rgba[2]), 1.0f};
  if (colour) {
    writeColour(rgba, colour);
  } else {
    std::copy(rgb1, rgb1 + 4, kindColour(kind));
  }
  // The meshes that the next sensor of the kind is drawn with: the coil and its direction for
  // MEG, the electrode for EEG (an electrode never takes the coil's mesh).
  CShapeT* meshes[2] = {};
  sensorMeshes(kind == 0, meshes);
  for (CShapeT* mesh : meshes) {
    if (!mesh) continue;
    // The material goes into the meshes and the engine's current material is left alone, unlike in
    // setV2MaterialPro. A mesh keeps this colour until the next call, so call this before each
    // sensor is drawn.
    mesh->material.m_mat = target->m_mat;
    std::copy(rgb1, rgb1 + 4, mesh->fColor);
  }
  return 1;
}

void CStatD3DM01Basic::sensorMeshes(bool meg, CShapeT* (&meshes)[2]) {
  meshes[0] = meshes[1] = nullptr;
  if (meg) {
    // Values other than 0 and 1 mean the torus, matching the default branches that make and draw
    // the coil. The choice must stay in step with them, or the colour lands on a mesh that is not
    // drawn.
    meshes[0] = m_iCoilShape == 0   ? static_cast<CShapeT*>(&m_basicShape.m_shapeCube)
                : m_iCoilShape == 1 ? static_cast<CShapeT*>(&m_basicShape.m_shapeSphere)
                                    : static_cast<CShapeT*>(&m_basicShape.m_shapeTorus);
    meshes[1] = m_iDirShape == 1 ? static_cast<CShapeT*>(&m_basicShape.m_shapeArrow)
                                 : static_cast<CShapeT*>(&m_basicShape.m_shapeCylinder);
  } else {
    // A sphere electrode uses the same mesh object as a sphere coil, and likewise for cubes, so
    // colour and size carry over from one array to the other unless they are set again.
    meshes[0] = m_iEltShape == 1 ? &m_basicShape.m_shapeSphere : &m_basicShape.m_shapeCube;
  }
}

int CStatD3DM01Basic::setChnlV2MaterialOfKind(CMEGDataqv* dataset, int channel, int kind) {
  CSnsColourScale3D scale;
  if (!getColourScale3D(dataset, kind, scale)) return 0;
  return setV2MaterialStd(kind, dataset->getSelectData(channel, -1, -1), scale.stdMin, scale.stdMax, nullptr,
                          nullptr);
}

int CStatD3DM01Basic::setChnlV2Material(CMEGDataqv* dataset, CMDTrialqv*, int channel) {
  return setChnlV2MaterialOfKind(dataset, channel, m_iSnsType);
}

bool CStatD3DM01Basic::isKindChannel(const CMEGDataqv* dataset, const CMDChannelqv* channel, int index,
                                     int kind) const {
  if (!dataset || !channel) return false;
  // Goodness is looked up by index, so the index must be the channel's own position in the trial.
  if (!m_iIncludeBadChnl && !dataset->isGoodChnl4Alltrials(index)) return false;
  // EEG follows its own switch: by the MEG switch the fits would take electrodes that are not drawn.
  return isOfKind(*channel, kind, kind == 0 ? m_iAllMegChnl : m_iAllEegChnl);
}

int CStatD3DM01Basic::autofitColor2MeasureData(CMEGDataqv* dataset) {
  if (!checkSnsType(m_iSnsType)) return 0;
  if (!dataset) {
    checkGetNewMEGData();
    dataset = m_pMEGData;
  }
  if (!dataset) return 0;
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  if (!trial) return 0;
  INT64 start = 0, end = 0;
  dataset->getSelect(start, end);
  if (end < start) return 0;

  double largest = 0.0, smallest = 0.0;
  bool first = true;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* channel = trial->getChannel(i);
    if (!isKindChannel(dataset, channel, i, m_iSnsType)) continue;
    const double* samples = channel->getDataWave();
    // A channel without samples still takes part, with a mean of 0, and can therefore become the
    // smallest or largest.
    const double mean = samples ? meanOf(samples, start, end) : 0.0;
    largest = first ? mean : std::max(largest, mean);
    smallest = first ? mean : std::min(smallest, mean);
    first = false;
  }

  CSnsColourScale3D scale;
  getColourScale3D(dataset, m_iSnsType, scale);
  // Half of the largest mean becomes the threshold and the other half spans 380 entries. For a
  // largest mean of 100 the threshold is 50 and the step 50/380, so 100 lands near entry 380 and
  // stronger values have room up to 510.
  scale.upStep = (largest - largest / 2) / 380;
  scale.downStep = (smallest - smallest / 2) / 380;
  // Reached when a mean is 0 or no channel passed the filter. A zero step would make the quotient
  // infinite, which holdEntry turns into entry 0.
  if (scale.upStep == 0.0) scale.upStep = 1e-4;
  if (scale.downStep == 0.0) scale.downStep = 1e-4;
  scale.upper = largest / 2;
  scale.lower = smallest / 2;
  // The standard scale ignores the sign, so the stronger side sets it: means from -100 to 40 give
  // the range 30 to 90.
  const double peak = std::max(std::fabs(largest), std::fabs(smallest));
  scale.stdMin = 0.3 * peak;
  scale.stdMax = 0.9 * peak;
  setColourScale3D(dataset, m_iSnsType, scale);

  double* fit = m_iSnsType == 0 ? &m_dMegFitMin : &m_dEegFitMin;
  double* fitMax = m_iSnsType == 0 ? &m_dMegFitMax : &m_dEegFitMax;
  double* fitRange = m_iSnsType == 0 ? &m_dMegFitRange : &m_dEegFitRange;
  *fit = smallest;
  *fitMax = largest;
  *fitRange = largest - smallest;
  m_llFitSelStart = start;
  m_llFitSelEnd = end;
  m_llFitSelLength = end - start;
  return 1;
}

int CStatD3DM01Basic::autofitSensorCenter(CMEGDataqv* dataset) {
  if (!dataset) dataset = m_pMEGData;
  if (!dataset || (m_iSnsType != 0 && m_iSnsType != 1)) return 0;
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  if (!trial) return 0;
  const bool meg = m_iSnsType == 0;
  Box box;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* channel = trial->getChannel(i);
    if (!isKindChannel(dataset, channel, i, m_iSnsType)) continue;
    double x = 0, y = 0, z = 0;
    if (meg) {
      const CMEGSensorqv* sensor = channel->getMEGSensorqv();
      if (!sensor) continue;
      const int coils = m_iShowAllCoils ? sensor->getTotalCoils() : 1;
      // With one coil per sensor, a missing first coil ends the fit and leaves the spheres as they
      // were; with all coils shown, gaps are just skipped.
      if (!m_iShowAllCoils && !sensor->getCoil(0)) return 0;
      for (int c = 0; c < coils; ++c) {
        if (const CBscMagSnsqv* coil = sensor->getCoil(c)) {
          coil->getCoilPositionD(x, y, z);
          box.add(x, y, z);
        }
      }
    } else if (const CEEGelectrodeqv* electrode = channel->getEegElectrode(m_iAllEegChnl ? 0 : 1)) {
      electrode->getElectrodePositionD(x, y, z);
      box.add(x, y, z);
    }
  }
  if (!box.count) {
    AfxMessageBox(meg ? " No MEG channels!" : " No EEG channels!");
    return 0;
  }
  CSphereqv& target = meg ? m_sphMegBox : m_sphEegBox;
  target.centreX = (box.lo[0] + box.hi[0]) / 2;
  target.centreY = (box.lo[1] + box.hi[1]) / 2;
  target.centreZ = (box.lo[2] + box.hi[2]) / 2;
  // The mean of the three full edge lengths, not half of it: a box of 30 by 24 by 18 gives 24.
  target.radius = (std::fabs(box.extent(0)) + std::fabs(box.extent(1)) + std::fabs(box.extent(2))) / 3;
  if (meg) {
    m_sphMegShow = m_sphMegBox;
    return 1;
  }
  m_sphEegShow = m_sphEegBox;
  // Must follow the box assignment, because the check judges the size of the box just fitted. Its
  // answer does not change the result.
  checkEegElectrodePosition4CntMap();
  return 1;
}

int CStatD3DM01Basic::findSphere(CMEGDataqv* dataset, int kind) {
  float* sphere = kind == 0 ? m_fMegSphere : m_fEegSphere;
  // Cleared before any check, so a failed fit leaves zeros and not the values of an earlier
  // dataset.
  std::fill(sphere, sphere + 7, 0.0f);
  if (!dataset) dataset = m_pMEGData;
  if (!dataset) return 0;
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  if (!trial) return 0;
  Box box;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* channel = trial->getChannel(i);
    if (!isKindChannel(dataset, channel, i, kind)) continue;
    double x = 0, y = 0, z = 0;
    if (kind == 0) {
      // Takes the first coil whether or not all coils are shown, so this fit can differ from the
      // box of autofitSensorCenter.
      const CBscMagSnsqv* coil = channel->getMEGCoilqv(0);
      if (!coil) continue;
      coil->getCoilPositionD(x, y, z);
    } else {
      const CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
      if (!electrode) continue;
      electrode->getElectrodePositionD(x, y, z);
    }
    box.add(x, y, z);
  }
  // No positions is no error here: the result is 1, without a message, and the seven values stay
  // 0.
  if (!box.count) return 1;
  const double dx = box.extent(0), dy = box.extent(1), dz = box.extent(2);
  // x and z take the middle of the box and y its lower bound: a box from -40 to 60 on each axis
  // stores 10, -40, 10.
  sphere[0] = float((box.lo[0] + box.hi[0]) / 2);
  sphere[1] = float(box.lo[1]);
  sphere[2] = float((box.lo[2] + box.hi[2]) / 2);
  sphere[3] = sphere[6] = float((dx + dy + dz) / 3);
  sphere[4] = float(std::min({dx, dy, dz}));
  sphere[5] = float(std::max({dx, dy, dz}));
  return 1;
}

int CStatD3DM01Basic::findMegSnsSphere(CMEGDataqv* dataset) { return findSphere(dataset, 0); }

int CStatD3DM01Basic::findEegEltSphere(CMEGDataqv* dataset) { return findSphere(dataset, 1); }
