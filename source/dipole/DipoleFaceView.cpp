// Display state of a dipole set: slice drawing with the set's volume, 3D flags, display positions
// and the colour of the dipole nearest a rendered point.
#include "source/dipole/DipoleFace.h"

#include <algorithm>
#include <cmath>

// Until a volume is given, the set assumes 128 voxels of 3.0 on each axis, so drawAll gets a half
// extent of 128 * 3 / 2 = 192. The null callback means that no host has asked for dipole positions
// yet.
CDipoleFace2On2DView::CDipoleFace2On2DView() {
  volumeDimensions[0] = volumeDimensions[1] = volumeDimensions[2] = 128;
  voxelSpacing[0] = voxelSpacing[1] = voxelSpacing[2] = 3.0;
  cbfDipoleXYZ = nullptr;
}

int CDipoleFace2On2DView::setShowDipoleArray(int v) {
  showDipoleArray = v;
  return 1;
}

// Any nonzero value counts as on and becomes 0. The toggles return the new state, while
// setShowDipole2DOverlap returns the one it replaced.
int CDipoleFace2On2DView::toggleShowDipoleArray() { return showDipoleArray = showDipoleArray ? 0 : 1; }

int CDipoleFace2On2DView::setShowDipoleLatencySelected(int v) {
  showLatencySelected = v;
  return 1;
}

int CDipoleFace2On2DView::toggleShowDipoleLatencySelected() { return showLatencySelected = showLatencySelected ? 0 : 1; }

int CDipoleFace2On2DView::setShowDipole2DOverlap(int v) {
  const int previous = show2DOverlap;
  show2DOverlap = v;
  return previous;
}

int CDipoleFace2On2DView::toggleShowDipole2DOverlap() { return show2DOverlap = show2DOverlap ? 0 : 1; }

namespace {
enum class View { axial, coronal, sagittal };
}

// Shared by the three views. volumeDimensions holds the counts as y, x, z but voxelSpacing is x,
// y, z, hence the crossed indices. Axial slices step along y, coronal along z and sagittal along
// x, with slice count / 2 at coordinate 0. Axial slice 70 of 128 with spacing 3 is centred at (70
// - 64) * 3 = 18 and takes 16.5 to 19.5. Both bounds are inclusive, so a dipole at exactly 19.5 is
// drawn on slices 70 and 71.
static int drawAll(CDipoleFace2On2DView& set, CDC* dc, int slice, int zoom, View view) {
  const int dx = set.volumeDimensions[1], dy = set.volumeDimensions[0], dz = set.volumeDimensions[2];
  const double sx = set.voxelSpacing[0], sy = set.voxelSpacing[1], sz = set.voxelSpacing[2];
  const double halfX = dx * sx / 2, halfY = dy * sy / 2, halfZ = dz * sz / 2;
  // Each view draws the dipoles within half a voxel of the slice's centre plane.
  double lower = 0, upper = 0;
  switch (view) {
    case View::axial:
      lower = (slice - dy / 2) * sy - sy / 2;
      upper = (slice - dy / 2) * sy + sy / 2;
      break;
    case View::coronal:
      lower = (slice - dz / 2) * sz - sz / 2;
      upper = (slice - dz / 2) * sz + sz / 2;
      break;
    case View::sagittal:
      lower = (slice - dx / 2) * sx - sx / 2;
      upper = (slice - dx / 2) * sx + sx / 2;
      break;
  }
  for (int i = 0; i < set.totalDipoles; ++i) {
    CDipolesqv* d = set.dipoles[i];
    if (!d) continue;
    // The dipole limits its pixel position by its own voxel counts, so it must have this volume's
    // counts before it draws.
    d->setDimensionXYZ(dx, dy, dz);
    switch (view) {
      case View::axial: d->drawDipoleAxial(dc, lower, upper, zoom, halfX, sx, halfZ, sz); break;
      case View::coronal: d->drawDipoleCoronal(dc, lower, upper, zoom, halfX, sx, halfY, sy); break;
      // Here the pair is y, then z. drawDipoleSagittal itself turns them round so that z runs
      // along the columns and y along the rows.
      case View::sagittal: d->drawDipoleSagittal(dc, lower, upper, zoom, halfY, sy, halfZ, sz); break;
    }
  }
  return 1;
}

int CDipoleFace2On2DView::drawDipoleAxial(CDC* dc, int slice, int zoom) {
  return drawAll(*this, dc, slice, zoom, View::axial);
}

int CDipoleFace2On2DView::drawDipoleCoronal(CDC* dc, int slice, int zoom) {
  return drawAll(*this, dc, slice, zoom, View::coronal);
}

int CDipoleFace2On2DView::drawDipoleSagittal(CDC* dc, int slice, int zoom) {
  return drawAll(*this, dc, slice, zoom, View::sagittal);
}

CDipoleFace3On3DView::CDipoleFace3On3DView() {
  showCurrentDipoleOnly = 0;
  mergeRadius = 15.0f;
}

// Applies the set's shift (headSphere) and its rotation angles in degrees (rotationSphere). The
// searches below compare these display positions, and the dipole's stored position does not
// change.
void CDipoleFace3On3DView::displayXYZ(const CDipolesqv* d, double& x, double& y, double& z) const {
  d->getDipoleXYZ(&headSphere, &rotationSphere, x, y, z);
}

int CDipoleFace3On3DView::setShowFiducialPt(int v) {
  showFiducialPoints = v;
  return 1;
}

int CDipoleFace3On3DView::setShowCurrentDipoleOnly(int v) {
  showCurrentDipoleOnly = v;
  return 1;
}

// In current-only mode the answer is 1 without a look at the shown flags; otherwise the shown
// dipoles are counted and empty slots skipped.
int CDipoleFace3On3DView::getTotalDipolesShowed() const {
  if (showDipoleArray == 0 || totalDipoles <= 0) return 0;
  if (showCurrentDipoleOnly) return 1;
  int n = 0;
  for (int i = 0; i < totalDipoles; ++i)
    if (dipoles[i] && dipoles[i]->shown) ++n;
  return n;
}

int CDipoleFace3On3DView::setShowAllDipole(int flag) {
  for (int i = 0; i < totalDipoles; ++i)
    if (dipoles[i]) dipoles[i]->shown = flag;
  return 1;
}

// Index -1 stands for the current dipole. Showing a dipole also makes it current. Hiding the
// current one passes that role to the highest index still shown: with 0, 2 and 3 shown, hiding
// current 3 makes 2 current. If none is left shown, the current index stays.
int CDipoleFace3On3DView::setShowDipole(int index, int flag) {
  if (index == -1) index = currentDipole;
  if (!inList(index) || !dipoles[index]) return 0;
  // Stored before the scan below, so a dipole being hidden cannot be picked again as the current
  // one.
  dipoles[index]->shown = flag;
  if (flag) {
    currentDipole = index;
  } else if (index == currentDipole) {
    for (int i = totalDipoles - 1; i >= 0; --i)
      if (dipoles[i] && dipoles[i]->shown) {
        currentDipole = i;
        break;
      }
  }
  return 1;
}

int CDipoleFace3On3DView::setShowDipoleOrientationAll(int flag) {
  showOrientationAll = flag;
  for (int i = 0; i < totalDipoles; ++i)
    if (dipoles[i]) dipoles[i]->showOrientation = flag;
  return 1;
}

// Returns 1 even without a current dipole and then leaves x, y and z untouched, so callers should
// set them first.
int CDipoleFace3On3DView::getCurrentDipoleXYZ(double& x, double& y, double& z) const {
  if (const CDipolesqv* d = getCurrentDipole()) displayXYZ(d, x, y, z);
  return 1;
}

// The first match in storage order wins and both latency limits are inclusive. Without a match the
// position is zero and the result 0.
int CDipoleFace3On3DView::getDipoleXYZ4Latency(double from, double to, double& x, double& y, double& z) const {
  x = y = z = 0;
  for (int i = 0; i < totalDipoles; ++i) {
    const CDipolesqv* d = dipoles[i];
    if (d && d->latency >= from && d->latency <= to) {
      displayXYZ(d, x, y, z);
      return 1;
    }
  }
  return 0;
}

// Takes the minimum of each axis on its own, so the point need not be a dipole's: (10, 50, 30) and
// (20, 40, 35) give (10, 40, 30). With no dipoles it returns 0 and leaves the outputs alone.
int CDipoleFace3On3DView::getRightPosteriorInferiorDipole(double& x, double& y, double& z) const {
  bool any = false;
  for (int i = 0; i < totalDipoles; ++i) {
    const CDipolesqv* d = dipoles[i];
    if (!d) continue;
    double px, py, pz;
    displayXYZ(d, px, py, pz);
    if (!any) {
      x = px, y = py, z = pz;
      any = true;
    } else {
      x = std::min(x, px), y = std::min(y, py), z = std::min(z, pz);
    }
  }
  return any ? 1 : 0;
}

// The colour is black with result 0 when nothing is near enough. Otherwise the nearest dipole must
// lie in a box of mergeRadius on each side of the point. In current-only mode the limit is a
// sphere of twice that radius, so with radius 15 a current dipole 20 away along x still matches,
// though the box would reject it.
int CDipoleFace3On3DView::getDipolePtColorF(const double* point, float* colour) const {
  colour[0] = colour[1] = colour[2] = 0;
  if (totalDipoles <= 0) return 0;
  const double m = mergeRadius;
  const CDipolesqv* found = nullptr;
  if (showCurrentDipoleOnly == 0) {
    // The farthest corner of the box is about 1.73 * m away, so any dipole inside it beats this
    // start value. The strict comparison below keeps the earlier dipole on a tie.
    double best = 2 * m;
    for (int i = 0; i < totalDipoles; ++i) {
      const CDipolesqv* d = dipoles[i];
      if (!d) continue;
      double p[3];
      displayXYZ(d, p[0], p[1], p[2]);
      bool inside = true;
      for (int a = 0; a < 3; ++a) inside = inside && p[a] >= point[a] - m && p[a] <= point[a] + m;
      if (!inside) continue;
      const double dist = std::sqrt((p[0] - point[0]) * (p[0] - point[0]) + (p[1] - point[1]) * (p[1] - point[1]) +
                                    (p[2] - point[2]) * (p[2] - point[2]));
      if (dist < best) {
        best = dist;
        found = d;
      }
    }
  } else {
    const CDipolesqv* d = getCurrentDipole();
    if (!d) return 0;
    double p[3];
    displayXYZ(d, p[0], p[1], p[2]);
    const double dist = std::sqrt((p[0] - point[0]) * (p[0] - point[0]) + (p[1] - point[1]) * (p[1] - point[1]) +
                                  (p[2] - point[2]) * (p[2] - point[2]));
    if (2 * m > dist) found = d;
  }
  if (!found) return 0;
  std::copy(found->colourRGB, found->colourRGB + 3, colour);
  return 1;
}

int CDipoleFace3On3DView::showCurrentDipole() {
  if (CDipolesqv* d = getCurrentDipole()) d->drawDipole(&headSphere, &rotationSphere, 1);
  return 1;
}
