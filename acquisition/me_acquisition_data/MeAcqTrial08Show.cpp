// 2D layouts of the MEG measurement sensors and EEG measurement electrodes: three projections,
// scaling, array radius, coil location and location codes in MEG channel names.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SensorExtent.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"

namespace {
// Computes flat 2D positions for the MEG sensors or EEG electrodes of a trial and keeps them in
// the channels. Each projection writes raw positions while tracking the lowest x and y;
// finishLayout() then shifts the layout to start at 0, scales it, stores its limits and marks it
// done. scaleLayout() and the name coding work on those stored limits, so a projection has to come
// first. An eeg flag chooses between the two sets of channels and layouts throughout.
bool inShiftedSet(const CMeAcgChannelqv* c, bool eeg) {
  if (!c) return false;
  return eeg ? (c->channelType == 302 || c->channelType == 303) : (c->channelType >= 100 && c->channelType <= 103);
}
// Returns a reference, so the same expression reads and writes the position of either kind.
double& pos2DX(CMeAcgChannelqv* c, bool eeg) { return eeg ? c->eeg2DPosX : c->meg2DPosX; }
double& pos2DY(CMeAcgChannelqv* c, bool eeg) { return eeg ? c->eeg2DPosY : c->meg2DPosY; }
const char* noSensorQuestion(bool eeg) { return eeg ? "No EEG channel!?, Continue?" : "No MEG sensor!?, Continue?"; }

// Writes a channel's new 2D position and keeps the smallest x and y written (0 and 0 for none).
struct Lowest {
  double x = 0, y = 0;
  bool any = false;
  void place(CMeAcgChannelqv* c, bool eeg, double u, double v) {
    pos2DX(c, eeg) = u;
    pos2DY(c, eeg) = v;
    // The first point is taken as it is: starting from 0, positions 5 and 8 would give a minimum
    // of 0 instead of 5.
    x = any ? std::min(x, u) : u;
    y = any ? std::min(y, v) : v;
    any = true;
  }
};
}  // namespace

// Shifts and scales in place, then measures the result. With minX = -50 and scale 2, an x of 30
// becomes (30 + 50) / 2 = 40. Where flags are given, unflagged channels are neither moved nor
// counted in the limits. The scale must not be 0.
void CMeAcqTrial08Show::finishLayout(bool eeg, double minX, double minY, double scale, const int* flags) {
  double lo[2] = {0, 0}, hi[2] = {0, 0};
  bool any = false;
  for (int i = 0; i < channelCount; ++i) {
    CMeAcgChannelqv* c = channels[i];
    if (!inShiftedSet(c, eeg) || (flags && !flags[i])) continue;
    double& x = pos2DX(c, eeg);
    double& y = pos2DY(c, eeg);
    x = (x - minX) / scale;
    y = (y - minY) / scale;
    lo[0] = any ? std::min(lo[0], x) : x;
    hi[0] = any ? std::max(hi[0], x) : x;
    lo[1] = any ? std::min(lo[1], y) : y;
    hi[1] = any ? std::max(hi[1], y) : y;
    any = true;
  }
  CContourMap2DInfoqv& l = eeg ? eegLayout2D : megLayout2D;
  l.xMin2D = lo[0];
  l.xMax2D = hi[0];
  l.yMin2D = lo[1];
  l.yMax2D = hi[1];
  l.projScale = scale;
  (eeg ? eegLayoutDone : megLayoutDone) = 1;
}

namespace {
// The projection frame taken from the stored 3D extent: centre in the x-z plane and the lift
// that puts the lowest point at height 0 (lowering a low array instead gives t <= 0 for its
// lowest points: infinite or mirrored positions).
struct Frame {
  double cx, cz, lift;
};
// A yMin3D of -30 gives a lift of 30, and one of 20 gives no lift.
Frame frameOf(const CContourMap2DInfoqv& l) {
  return {(l.xMin3D + l.xMax3D) * 0.5, (l.zMin3D + l.zMax3D) * 0.5, l.yMin3D < 0 ? -l.yMin3D : 0.0};
}

// Raises the lift so that no projected point lies below height 0 either: an extent measured
// before the positions changed (or never measured) would otherwise give a point a divisor of
// 0 or less, an infinite or mirrored 2D position.
template <class Placed>
void liftToLowest(Frame& f, int count, Placed placed) {
  // With a lift of 30, a point at y = -45 raises it to 45, which puts that point at height 0. The
  // lift never gets smaller here.
  for (int i = 0; i < count; ++i) {
    double x, y, z;
    if (placed(i, x, y, z) && y + f.lift < 0) f.lift = -y;
  }
}
}  // namespace

// Divides each offset from the centre by a factor that grows with height, so higher points are
// drawn inwards. An offset of 80 stays 80 at height 0 and becomes 40 at the top, where t is 2.
int CMeAcqTrial08Show::projectStd(bool eeg, double scale, bool ask) {
  if (getTotalChannel() < 2) return 0;
  // A scale of 0 (or below) would turn every position into an infinity or mirror the layout.
  if (!(scale > 0)) return 0;
  if (ask && measureExtent(eeg) == 0 && AfxMessageBox(noSensorQuestion(eeg), MB_YESNO) != IDYES) return 0;
  Frame f = frameOf(eeg ? eegLayout2D : megLayout2D);
  auto placed = [&](const CMeAcgChannelqv* c, double& x, double& y, double& z) {
    return eeg ? eegPlacedPoint(c, x, y, z) : megPlacedPoint(c, x, y, z);
  };
  liftToLowest(f, channelCount, [&](int i, double& x, double& y, double& z) { return placed(channels[i], x, y, z); });
  // DBL_MIN is the smallest positive normal double, not a negative number. It keeps top above 0,
  // so a flat array at height 0 gives 0 / top + 1 = 1 and not a division by zero.
  double top = DBL_MIN;
  for (int i = 0; i < channelCount; ++i) {
    double x, y, z;
    if (placed(channels[i], x, y, z)) top = std::max(top, y + f.lift);
  }
  Lowest lowest;
  for (int i = 0; i < channelCount; ++i) {
    double x, y, z;
    if (!placed(channels[i], x, y, z)) continue;
    const double t = (y + f.lift) / top + 1;
    lowest.place(channels[i], eeg, (x - f.cx) / t, (z - f.cz) / t);
  }
  if (!lowest.any && AfxMessageBox(noSensorQuestion(eeg), MB_YESNO) != IDYES) return 0;
  finishLayout(eeg, lowest.x, lowest.y, scale, nullptr);
  return 1;
}

// Like projectStd(), but for flagged channels only and with a weaker pull inwards: t runs from 1
// to 1.5, so an offset of 90 at the top becomes 60. flags needs one entry per channel slot, which
// the count check enforces.
int CMeAcqTrial08Show::projectPro(bool eeg, int count, const int* flags) {
  if (getTotalChannel() < 2) return 0;
  if (count != channelCount || !flags) {
    AfxMessageBox("Bad channel setting error!");
    return 0;
  }
  Frame f = frameOf(eeg ? eegLayout2D : megLayout2D);
  auto placed = [&](int i, double& x, double& y, double& z) {
    if (!flags[i]) return false;
    return eeg ? eegPlacedPoint(channels[i], x, y, z) : megPlacedPoint(channels[i], x, y, z);
  };
  liftToLowest(f, channelCount, placed);
  double top = DBL_MIN;
  for (int i = 0; i < channelCount; ++i) {
    double x, y, z;
    if (placed(i, x, y, z)) top = std::max(top, y + f.lift);
  }
  constexpr double kLimit = 400.0;
  bool limitAccepted = false;
  Lowest lowest;
  for (int i = 0; i < channelCount; ++i) {
    double x, y, z;
    if (!placed(i, x, y, z)) continue;
    const double t = (y + f.lift) / (2 * top) + 1;
    double u = (x - f.cx) / t, v = (z - f.cz) / t;
    if (std::abs(u) > kLimit || std::abs(v) > kLimit) {
      if (!limitAccepted) limitAccepted = AfxMessageBox("Limit contcour map size to 300 mm?", MB_YESNO) == IDYES;
      u = std::clamp(u, -kLimit, kLimit);
      v = std::clamp(v, -kLimit, kLimit);
    }
    lowest.place(channels[i], eeg, u, v);
  }
  finishLayout(eeg, lowest.x, lowest.y, 1.0, flags);
  return 1;
}

// Height is y in this class, so the flattening gets the in-plane pair x and z first and y last. No
// extent or frame is used.
int CMeAcqTrial08Show::projectAzimuthal(bool eeg) {
  if (getTotalChannel() < 2) return 0;
  Lowest lowest;
  for (int i = 0; i < channelCount; ++i) {
    CMeAcgChannelqv* c = channels[i];
    double x, y, z, u, v;
    if (eeg) {
      if (!eegPlacedPoint(c, x, y, z)) continue;
      electrodeOf(c)->flatten3Dto2D(x, z, y, u, v);
    } else {
      if (!megPlacedPoint(c, x, y, z)) continue;
      CBscMagSns::flatten3Dto2D(x, z, y, u, v);
    }
    lowest.place(c, eeg, u, v);
  }
  finishLayout(eeg, lowest.x, lowest.y, 1.0, nullptr);
  return 1;
}

// Fits the longer side to target and keeps the proportions: a layout of 300 by 200 with target 600
// gets f = 2 and becomes 600 by 400.
int CMeAcqTrial08Show::scaleLayout(bool eeg, double target) {
  if (!(eeg ? eegLayoutDone : megLayoutDone)) {
    AfxMessageBox(eeg ? "Please compute EEG electrode 2D position first!" : "Please compute sensor 2D position first!");
    return 0;
  }
  CContourMap2DInfoqv& l = eeg ? eegLayout2D : megLayout2D;
  const double extent = std::max(l.xMax2D - l.xMin2D, l.yMax2D - l.yMin2D);
  // Stops a layout whose points all coincide, which would make f a division by zero.
  if (!(extent > 0)) return 0;
  const double f = target / extent;
  for (int i = 0; i < getTotalChannel(); ++i) {
    if (!inShiftedSet(channels[i], eeg)) continue;
    pos2DX(channels[i], eeg) *= f;
    pos2DY(channels[i], eeg) *= f;
  }
  scaleLimits2D(l, f);
  return 1;
}

// Half the longest side of the 3D box: sides of 160, 120 and 200 give 100. A result of -1 means
// that the recomputation measured nothing.
double CMeAcqTrial08Show::layoutRadius(bool eeg, bool recompute) {
  if (recompute && measureExtent(eeg) == 0) return -1;
  const CContourMap2DInfoqv& l = eeg ? eegLayout2D : megLayout2D;
  return std::max({l.xMax3D - l.xMin3D, l.yMax3D - l.yMin3D, l.zMax3D - l.zMin3D}) * 0.5;
}

// Both outputs need room for three doubles and are zeroed first, so every later refusal leaves
// zeros rather than old values. axis may be null.
int CMeAcqTrial08Show::getChnlLoci_PhycVirt(int index, bool measureOnly, int coil, double* position,
                                            double* axis) const {
  if (!position) return 0;
  std::fill(position, position + 3, 0.0);
  if (axis) std::fill(axis, axis + 3, 0.0);
  // Refused before the lookup, so -1 does not select the current channel here.
  if (index < 0) return 0;
  const CMeAcgChannelqv* c = entry(index);
  if (!c) return 0;
  const int kind = c->channelType;
  if (measureOnly ? (kind < 100 || kind > 103) : (kind < 10 || kind > 200)) return 0;
  const CMEGSensorqv* s = megSensorOf(c);
  const CBscMagSnsqv* k = s ? s->getCoil(coil) : nullptr;
  if (!k) return 0;
  k->getCoilPositionD(position[0], position[1], position[2]);
  if (axis) {
    double rotation;
    k->getCoilAxisRotateRr(axis[0], axis[1], axis[2], rotation);
  }
  return 1;
}

// Builds a region code from the sensor's offset from the middle of the layout. With w and h both
// 400, an offset of (-120, 0) gives MRT, (50, 30) gives MLP and (5, -120) gives MZF. The side test
// beyond w / 4 comes first, so T wins over the front and back codes.
int CMeAcqTrial08Show::codeSnsLocation2Name() {
  if (!megLayoutDone) projectStd(false, 2.0, true);
  const double w = megLayout2D.xMax2D - megLayout2D.xMin2D;
  const double h = megLayout2D.yMax2D - megLayout2D.yMin2D;
  for (int i = 0; i < getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = channels[i];
    if (!c || c->channelType < 100 || c->channelType > 103) continue;
    const double dx = c->meg2DPosX - w * 0.5, dy = c->meg2DPosY - h * 0.5;
    CString code = std::abs(dx) < 10 ? "MZ" : (dx > 0 ? "ML" : "MR");
    if (std::abs(dx) > w * 0.25) code += "T";
    else if (dy < 0) code += std::abs(dy) > h * 0.25 ? "F" : "C";
    else code += std::abs(dy) > h * 0.25 ? "O" : "P";
    // Starts again from rawName, so repeated calls do not stack codes: MEG012 becomes MLP012 each
    // time.
    c->showName = c->rawName;
    c->showName.Replace(CString("MEG"), code);
  }
  return 1;
}
