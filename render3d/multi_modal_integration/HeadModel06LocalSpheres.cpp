// The local-sphere fit: one sphere per MEG sensor fitted to the head-shape points beneath it.
#include "render3d/multi_modal_integration/HeadModel.h"

#include "afx/MessageBox.h"
#include "render3d/multi_modal_integration/DigitalShape.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/meg/MFitUtils.h"

#include <algorithm>
#include <cmath>

namespace {
// Stays squared so that the patch test can compare against searchRadius * searchRadius without a
// root for each point.
double squaredDistance(const CPoint3Du& a, const CPoint3Du& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

// The fit takes its points by non-const pointer, so callers pass a vector of their own, not
// shape->points. Both callers also fill centre and radius before the call.
double fitSphere(std::vector<CPoint3Du>& points, CPoint3Du& centre, double& radius) {
  return CMFitUtils::FitSphereToPoints(&centre, &radius, &points);
}

bool finite(const CPoint3Du& c, double r) {
  return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(r);
}
}  // namespace

int CHeadModel06LocalSpheres::addLocalSphere(CPoint3Du& centre, double radius, CString name) {
  CSphereqv sphere;
  sphere.setSphere(centre.x, centre.y, centre.z, radius);
  sphere.name = name;
  localSpheres.push_back(sphere);
  return 0;
}

// Runs before the local fits and supplies their fallback sphere, search radius and distance
// reference. A null shape or rejected fiducials return before any member is set from the shape.
bool CHeadModel06LocalSpheres::fitGlobalSphere(CDigitalShapeqv* shape) {
  if (!shape) return false;
  if (shape->hasFidPoints() && !validateMriFidPts(&shape->landmarks, nullptr, &fiducialTolerance)) return false;
  shapeKind = shape->shapeKind;
  // In mm, like the points. fitLocalSpheres squares it, so kinds 2 and 3 gather points within 2025
  // mm² of the patch centre and the other kinds within 4900 mm².
  searchRadius = (shapeKind == 2 || shapeKind == 3) ? 45 : 70;
  if (shape->points.size() < 3) return false;
  std::vector<CPoint3Du> points = shape->points;
  globalCentre = {0, 0, 50};
  globalRadius = 70;
  fitSphere(points, globalCentre, globalRadius);
  return finite(globalCentre, globalRadius);
}

// Collects a name and a position in mm for each usable MEG channel and passes them to
// fitLocalSpheres. Without a trial only the global sphere is fitted, and the result is 0 even when
// that fit succeeds.
int CHeadModel06LocalSpheres::createLocalSpheres(CDigitalShapeqv* shape, CMEGDataqv* data, double distanceLimit,
                                                 bool) {
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (!trial) {
    fitGlobalSphere(shape);
    return 0;
  }
  std::vector<CString> names;
  std::vector<CPoint3Du> sensors;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    // A skipped channel adds neither a name nor a position, which keeps the two vectors index for
    // index.
    if (!channel || !channel->isMEGChannel()) continue;
    const CBscMagSnsqv* coil = channel->getMEGCoilqv(0);
    if (!coil) continue;
    // The coil keeps metres times its unit scale.
    const double toMm = 1000.0 / (coil->unitScale > 0 ? coil->unitScale : 1.0);
    // With a unit scale of 100, a coil at 0.12 m is stored as 12; toMm is then 10 and gives 120
    // mm.
    CPoint3Du p;
    coil->getCoilPositionD(p.x, p.y, p.z);
    sensors.push_back({p.x * toMm, p.y * toMm, p.z * toMm});
    names.push_back(channel->getSensorTypeName());
  }
  return fitLocalSpheres(shape, names, sensors, distanceLimit);
}

int CHeadModel06LocalSpheres::fitLocalSpheres(CDigitalShapeqv* shape, const std::vector<CString>& names,
                                              const std::vector<CPoint3Du>& sensors, double distanceLimit) {
  // The global fit also rejects a null shape and fewer than three points; the code below relies on
  // both.
  if (!fitGlobalSphere(shape) || names.size() != sensors.size()) return 0;
  // Without a positive limit, a local centre may lie up to one global radius from the global
  // centre.
  if (distanceLimit <= 0) distanceLimit = globalRadius;
  // Cleared only after the global fit, so a failed one leaves the earlier spheres in place.
  localSpheres.clear();
  fallbackSensors.clear();
  localSpheresValid = 0;
  const std::vector<CPoint3Du>& points = shape->points;
  const double r2 = searchRadius * searchRadius;
  double largestError = 0;
  std::vector<CPoint3Du> patch;
  for (size_t s = 0; s < sensors.size(); ++s) {
    size_t nearest = 0;
    double best = 1e12;
    for (size_t i = 0; i < points.size(); ++i) {
      const double d = squaredDistance(points[i], sensors[s]);
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
    patch.clear();
    // The patch is centred on the head point nearest the sensor, not on the sensor, which may sit
    // well off the head.
    for (const CPoint3Du& p : points)
      if (squaredDistance(p, points[nearest]) < r2) patch.push_back(p);
    CPoint3Du centre = globalCentre;
    double radius = globalRadius;
    const double error = fitSphere(patch, centre, radius);
    const bool diverged = !finite(centre, radius) || !std::isfinite(error) ||
                          std::sqrt(squaredDistance(centre, globalCentre)) > distanceLimit;
    if (diverged) {
      // A flat or sparse patch has no sphere of its own: the sensor takes the global one.
      centre = globalCentre;
      radius = globalRadius;
      fallbackSensors.push_back(names[s]);
    } else {
      // Only accepted fits count towards the error limit; a fallback sensor does not raise it.
      largestError = std::max(largestError, error);
    }
    addLocalSphere(centre, radius, names[s]);
  }
  if (!fallbackSensors.empty()) {
    CString text;
    text.Format("%d of %d sensors use the global sphere: their local fit diverged",
                static_cast<int>(fallbackSensors.size()), static_cast<int>(sensors.size()));
    AfxMessageBox(text, MB_OK);
  }
  // The spheres stay in the list here, but localSpheresValid remains 0 and megSphere keeps its
  // former value.
  if (largestError > fitErrorLimit) {
    AfxMessageBox("fit error exceeds default limit", MB_OK);
    return 0;
  }
  localSpheresValid = 1;
  megSphere.setSphere(globalCentre.x, globalCentre.y, globalCentre.z, globalRadius);
  return 1;
}
