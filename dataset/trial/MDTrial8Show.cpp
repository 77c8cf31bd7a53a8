// The trial's 2D layout of its measuring MEG sensors and EEG electrodes for contour maps and
// sensor-layout displays: projections, scaling, array radius and location names.
#include "dataset/trial/MDTrial8Show.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SensorExtent.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"

namespace {

const char* noSensorText(bool meg) { return meg ? "No MEG sensor!?, Continue?" : "No EEG channel!?, Continue?"; }

bool isMeasuring(const CMDChannelqv& channel, bool meg) {
  return meg ? channel.isMEGMeasureChannel() != 0 : channel.isEEGMeasureChannel() != 0;
}

// The 3D position the layouts use: coil 0 of a measuring MEG sensor, or the electrode of an
// EEG channel of type 302. False when the channel has none.
bool layoutPosition(const CMDChannelqv& channel, bool meg, double& x, double& y, double& z) {
  if (meg) {
    const CMEGSensorqv* sensor = channel.isMEGMeasureChannel() ? channel.getMEGSensorqv() : nullptr;
    if (!sensor) return false;
    sensor->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
    return true;
  }
  const CEEGelectrodeqv* electrode = channel.getEegElectrode(1);
  if (!electrode) return false;
  electrode->getElectrodePositionD(x, y, z);
  return true;
}

double& layoutX(CMDChannelqv& channel, bool meg) { return meg ? channel.meg2DX : channel.eeg2DX; }
double& layoutY(CMDChannelqv& channel, bool meg) { return meg ? channel.meg2DY : channel.eeg2DY; }

// Running minima (and maxima) of 2D positions; 0 while nothing was seen.
struct Bounds {
  bool any = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  void add(double x, double y) {
    if (!any) {
      minX = maxX = x;
      minY = maxY = y;
      any = true;
      return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

// Heights above the lowest point of the array, so that every perspective divisor is at least 1:
// the layout is never mirrored and never divided by zero. The stored box gives the lowest point;
// a box measured before positions changed cannot push a height below 0 either.
struct Heights {
  std::unique_ptr<double[]> h;  // one per channel; valid where `has` is set
  std::unique_ptr<bool[]> has;
  double top = DBL_MIN;  // the largest height, starting from the smallest normal double
};

}  // namespace

template <class Takes>
void CMDTrial8Show::finishLayout(bool meg, double minX, double minY, double divisor, double scale, Takes takes) {
  Bounds bounds;
  for (int i = 0; i < m_channels.count(); ++i) {
    CMDChannelqv* channel = m_channels.at(i);
    if (!channel || !takes(*channel, i)) continue;
    double& x = layoutX(*channel, meg);
    double& y = layoutY(*channel, meg);
    x = (x - minX) / divisor;
    y = (y - minY) / divisor;
    bounds.add(x, y);
  }
  CContourMap2DInfoqv& extent = meg ? m_sensorLayout.megExtent : m_sensorLayout.eegExtent;
  extent.xMin2D = bounds.minX;
  extent.xMax2D = bounds.maxX;
  extent.yMin2D = bounds.minY;
  extent.yMax2D = bounds.maxY;
  extent.projScale = scale;
  (meg ? m_sensorLayout.megLaidOut2D : m_sensorLayout.eegLaidOut2D) = 1;
}

// Fills the heights of the channels `takes` accepts that have a position, and their maximum.
// False when the buffers cannot be allocated.
template <class Takes>
static bool measureHeights(const CTrialChannels& channels, bool meg, double yMin3D, Heights& out, Takes takes) {
  const int count = channels.count();
  out.h.reset(new (std::nothrow) double[count]);
  if (!out.h) return false;
  out.has.reset(new (std::nothrow) bool[count]);
  if (!out.has) return false;
  double lowest = yMin3D;
  for (int i = 0; i < count; ++i) {
    double x, y, z;
    CMDChannelqv* channel = channels.at(i);
    out.has[i] = channel && takes(*channel, i) && layoutPosition(*channel, meg, x, y, z);
    if (!out.has[i]) continue;
    out.h[i] = y;
    lowest = std::min(lowest, y);
  }
  const double base = lowest < 0 ? lowest : 0.0;
  for (int i = 0; i < count; ++i) {
    if (!out.has[i]) continue;
    out.h[i] -= base;
    out.top = std::max(out.top, out.h[i]);
  }
  return true;
}

int CMDTrial8Show::project3Dto2Dstd(bool meg, double divisor, bool refresh) {
  if (!m_channels.exist() || m_channels.count() < 2) return 0;
  // A divisor of 0 would divide the layout by zero, a negative one mirror it.
  if (!(divisor > 0) || !std::isfinite(divisor)) return 0;
  if (refresh) {
    const int counted = meg ? getMeasureMegCoilADimension() : getMeasureEegElctDimension();
    if (counted == 0 && AfxMessageBox(noSensorText(meg), MB_YESNO) == IDNO) return 0;
  }
  const CContourMap2DInfoqv& extent = meg ? m_sensorLayout.megExtent : m_sensorLayout.eegExtent;
  const double cx = (extent.xMin3D + extent.xMax3D) / 2;
  const double cz = (extent.zMin3D + extent.zMax3D) / 2;
  Heights heights;
  const auto measuring = [meg](const CMDChannelqv& c, int) { return isMeasuring(c, meg); };
  if (!measureHeights(m_channels, meg, extent.yMin3D, heights, measuring)) return 0;

  Bounds projected;
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!heights.has[i]) continue;
    double x, y, z;
    layoutPosition(*m_channels.at(i), meg, x, y, z);
    const double d = heights.h[i] / heights.top + 1;
    layoutX(*m_channels.at(i), meg) = (x - cx) / d;
    layoutY(*m_channels.at(i), meg) = (z - cz) / d;
    projected.add(layoutX(*m_channels.at(i), meg), layoutY(*m_channels.at(i), meg));
  }
  if (!projected.any && AfxMessageBox(noSensorText(meg), MB_YESNO) == IDNO) return 0;
  finishLayout(meg, projected.minX, projected.minY, divisor, divisor, measuring);
  return 1;
}

int CMDTrial8Show::projectMegMeasureSns3Dto2Dstd(double divisor, bool refresh) {
  return project3Dto2Dstd(true, divisor, refresh);
}

int CMDTrial8Show::projectEegMeasureElectrode3Dto2Dstd(double divisor, bool refresh) {
  return project3Dto2Dstd(false, divisor, refresh);
}

int CMDTrial8Show::project3Dto2Dpro(bool meg, int count, const int* use) {
  if (!m_channels.exist() || m_channels.count() < 2) return 0;
  if (count != m_channels.count()) {
    AfxMessageBox("Bad channel setting error!", MB_OK);
    return 0;
  }
  if (!use) return 0;
  const CContourMap2DInfoqv& extent = meg ? m_sensorLayout.megExtent : m_sensorLayout.eegExtent;
  const double cx = (extent.xMin3D + extent.xMax3D) / 2;
  const double cz = (extent.zMin3D + extent.zMax3D) / 2;
  const auto takesPart = [meg, use](const CMDChannelqv& c, int i) { return use[i] != 0 && isMeasuring(c, meg); };
  Heights heights;
  if (!measureHeights(m_channels, meg, extent.yMin3D, heights, takesPart)) return 0;

  constexpr double limit = 400.0;
  bool asking = true;
  Bounds projected;
  for (int i = 0; i < m_channels.count(); ++i) {
    if (!heights.has[i]) continue;
    double x, y, z;
    layoutPosition(*m_channels.at(i), meg, x, y, z);
    const double d = heights.h[i] / (2 * heights.top) + 1;
    double u = (x - cx) / d;
    double v = (z - cz) / d;
    if (std::fabs(u) > limit || std::fabs(v) > limit) {
      if (asking && AfxMessageBox("Limit contcour map size to 300 mm?", MB_YESNO) == IDYES) asking = false;
      u = std::clamp(u, -limit, limit);
      v = std::clamp(v, -limit, limit);
    }
    layoutX(*m_channels.at(i), meg) = u;
    layoutY(*m_channels.at(i), meg) = v;
    projected.add(u, v);
  }
  finishLayout(meg, projected.minX, projected.minY, 1.0, 1.0, takesPart);
  return 1;
}

int CMDTrial8Show::projectMegMeasureSns3Dto2Dpro(int count, const int* use) { return project3Dto2Dpro(true, count, use); }

int CMDTrial8Show::projectEegMeasureSns3Dto2Dpro(int count, const int* use) {
  return project3Dto2Dpro(false, count, use);
}

int CMDTrial8Show::projectCart3DTo2DPlanVsm(bool meg) {
  if (!m_channels.exist() || m_channels.count() < 2) return 0;
  Bounds projected;
  for (int i = 0; i < m_channels.count(); ++i) {
    CMDChannelqv* channel = m_channels.at(i);
    if (!channel) continue;
    double x, y, z;
    if (meg) {
      const CBscMagSnsqv* coil = channel->isMEGMeasureChannel() ? channel->getMEGCoilqv(0) : nullptr;
      if (!coil) continue;
      coil->getCoilPositionD(x, y, z);
    } else if (!layoutPosition(*channel, false, x, y, z)) {
      continue;
    }
    double u, v;
    // The first and third coordinates span the plane, the second is the height.
    CBscMagSns::flatten3Dto2D(x, z, y, u, v);
    layoutX(*channel, meg) = u;
    layoutY(*channel, meg) = v;
    projected.add(u, v);
  }
  finishLayout(meg, projected.minX, projected.minY, 1.0, 1.0,
               [meg](const CMDChannelqv& c, int) { return isMeasuring(c, meg); });
  return 1;
}

int CMDTrial8Show::projectMegCart3DCoilTo2DPlanVsm() { return projectCart3DTo2DPlanVsm(true); }

int CMDTrial8Show::projectEegCart3DCoilTo2DPlanVsm() { return projectCart3DTo2DPlanVsm(false); }

int CMDTrial8Show::scale2Dsz(bool meg, double size) {
  if (!(meg ? m_sensorLayout.megLaidOut2D : m_sensorLayout.eegLaidOut2D)) {
    AfxMessageBox(meg ? "Please compute sensor 2D position first!" : "Please compute EEG electrode 2D position first!",
                  MB_OK);
    return 0;
  }
  CContourMap2DInfoqv& extent = meg ? m_sensorLayout.megExtent : m_sensorLayout.eegExtent;
  const double side = std::max(extent.xMax2D - extent.xMin2D, extent.yMax2D - extent.yMin2D);
  if (!(side > 0) || !std::isfinite(side)) return 0;
  // A size that is not positive would collapse or mirror the layout.
  if (!(size > 0) || !std::isfinite(size)) return 0;
  const double factor = size / side;
  if (m_channels.exist()) {
    for (int i = 0; i < m_channels.count(); ++i) {
      CMDChannelqv* channel = m_channels.at(i);
      if (!channel || !isMeasuring(*channel, meg)) continue;
      layoutX(*channel, meg) *= factor;
      layoutY(*channel, meg) *= factor;
    }
  }
  scaleLimits2D(extent, factor);
  return 1;
}

int CMDTrial8Show::scanMegMeasureSns2Dsz(double size) { return scale2Dsz(true, size); }

int CMDTrial8Show::scanEegMeasureSns2Dsz(double size) { return scale2Dsz(false, size); }

double CMDTrial8Show::radiusMax(bool meg, bool refresh) {
  if (refresh && (meg ? getMeasureMegCoilADimension() : getMeasureEegElctDimension()) == 0) return -1.0;
  const CContourMap2DInfoqv& e = meg ? m_sensorLayout.megExtent : m_sensorLayout.eegExtent;
  return std::max({(e.xMax3D - e.xMin3D) / 2, (e.yMax3D - e.yMin3D) / 2, (e.zMax3D - e.zMin3D) / 2});
}

double CMDTrial8Show::getRadius1stCoilMaxMeg(bool refresh) { return radiusMax(true, refresh); }

double CMDTrial8Show::getRadiusElectrodeMaxEeg(bool refresh) { return radiusMax(false, refresh); }

int CMDTrial8Show::getChnlLoci_PhycVirt(int index, bool measuringOnly, int coil, double* position,
                                        double* direction) {
  if (position) std::fill(position, position + 3, 0.0);
  if (direction) std::fill(direction, direction + 3, 0.0);
  if (index < 0 || !position || !m_channels.exist() || index >= m_channels.count()) return 0;
  const CMDChannelqv* channel = m_channels.at(index);
  if (!channel) return 0;
  if (measuringOnly ? !channel->isMEGMeasureChannel() : !channel->isMEGChannel()) return 0;
  const CBscMagSnsqv* element = channel->getMEGCoilqv(coil);
  if (!element) return 0;
  element->getCoilPositionD(position[0], position[1], position[2]);
  if (direction) element->getNmlDirXYZ(direction[0], direction[1], direction[2]);
  return 1;
}

int CMDTrial8Show::codeSnsLocation2Name() {
  if (!m_sensorLayout.megLaidOut2D) projectMegMeasureSns3Dto2Dstd(2.0, true);
  const CContourMap2DInfoqv& e = m_sensorLayout.megExtent;
  const double width = e.xMax2D - e.xMin2D;
  const double height = e.yMax2D - e.yMin2D;
  // The centre of the layout; the projections start their layouts at 0, where it is the half
  // width and half height.
  const double centreX = e.xMin2D + width * 0.5;
  const double centreY = e.yMin2D + height * 0.5;
  if (!m_channels.exist()) return 1;
  for (int i = 0; i < m_channels.count(); ++i) {
    CMDChannelqv* channel = m_channels.at(i);
    if (!channel || !channel->isMEGMeasureChannel()) continue;
    const double dx = channel->meg2DX - centreX;
    const char* side = std::fabs(dx) < 10 ? "MZ" : (dx > 0 ? "ML" : "MR");
    const char* region;
    if (std::fabs(dx) > width * 0.25) {
      region = "T";
    } else {
      const double dy = channel->meg2DY - centreY;
      const bool outer = std::fabs(dy) > height * 0.25;
      region = dy < 0 ? (outer ? "F" : "C") : (outer ? "O" : "P");
    }
    CString name = channel->recordedName;
    name.Replace(CString("MEG"), CString(side) + CString(region));
    channel->setChannelName(name, false);
  }
  return 1;
}
