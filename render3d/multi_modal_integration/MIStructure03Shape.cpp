// Head-shape point set: landmarks, voxel size, MRI <-> head switch and outlier removal.
#include "render3d/multi_modal_integration/MIStructure.h"
#include "render3d/multi_modal_integration/MIStructureMath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

const char* const CMIStructure03Shape::ShapeCoordinateSystem[2] = {"MRI", "HEAD"};
// getSurfaceTypeName indexes this table with the integer value of the surface type, so the order
// of the entries must follow the enum. Entry 0 also serves as the name for values outside the
// table.
const CString CMIStructure03Shape::ShapeSurfaceTypeStrs[4] = {CString("UNDEFINED"), CString("SCALP"),
                                                              CString("CORTICAL_HULL"), CString("SKULL")};

CMIStructure03Shape::CMIStructure03Shape() { initDefaults(); }

// Leaves the landmark coordinates and m_dimensions as they are; the cleared m_fidSet is what marks
// the landmarks as not set.
void CMIStructure03Shape::initDefaults() {
  m_points.clear();
  m_fidSet = false;
  m_coordinates = HEAD;
  m_surfaceType = UNDEFINED;
  m_version = SHAPE_VERSION_2;
}

bool CMIStructure03Shape::operator==(const CMIStructure03Shape& other) const {
  if (this == &other) return true;
  throw std::logic_error("Not implemented");
}

void CMIStructure03Shape::copyData(const std::vector<CPoint3Du>& points, bool replace) {
  if (replace) {
    m_points = points;
  } else {
    // insert may reallocate m_points, which would leave iterators into the source dangling if both
    // were the same array. With the copy, three points appended to themselves give six.
    const std::vector<CPoint3Du> added(points);  // the source may be our own array
    m_points.insert(m_points.end(), added.begin(), added.end());
  }
}

// The landmarks are kept in voxels; setCoordinates scales copies of them to millimetres. Points
// already stored are not touched by new landmarks.
void CMIStructure03Shape::setFidPoints(CPoint3Du nasion, CPoint3Du leftEar, CPoint3Du rightEar) {
  m_nasion = nasion;
  m_leftEar = leftEar;
  m_rightEar = rightEar;
  m_fidSet = true;
}

// Each output may be null. The values are copied without looking at m_fidSet, so they mean
// something only once setFidPoints has run.
void CMIStructure03Shape::getFidPoints(CPoint3Du* nasion, CPoint3Du* leftEar, CPoint3Du* rightEar) const {
  if (nasion != nullptr) *nasion = m_nasion;
  if (leftEar != nullptr) *leftEar = m_leftEar;
  if (rightEar != nullptr) *rightEar = m_rightEar;
}

// Compares exactly, without a tolerance, and does not consult m_fidSet.
bool CMIStructure03Shape::fidPointsMatch(const CPoint3Du& nasion, const CPoint3Du& leftEar,
                                         const CPoint3Du& rightEar) const {
  const auto same = [](const CPoint3Du& a, const CPoint3Du& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  return same(nasion, m_nasion) && same(leftEar, m_leftEar) && same(rightEar, m_rightEar);
}

void CMIStructure03Shape::setDimensions(double d0, double d1, double d2) {
  m_dimensions[0] = d0;
  m_dimensions[1] = d1;
  m_dimensions[2] = d2;
}

void CMIStructure03Shape::getDimensions(double* d0, double* d1, double* d2) const {
  if (d0 != nullptr) *d0 = m_dimensions[0];
  if (d1 != nullptr) *d1 = m_dimensions[1];
  if (d2 != nullptr) *d2 = m_dimensions[2];
}

const CString& CMIStructure03Shape::getSurfaceTypeName(ShapeSurfaceType type) {
  const int i = int(type);
  return ShapeSurfaceTypeStrs[i >= 0 && i <= 3 ? i : 0];
}

// Converts the stored points in place, using a head frame built from the landmarks. Landmarks and
// voxel size must be set before the call, and both must stay the same between two switches if the
// second is to undo the first.
void CMIStructure03Shape::setCoordinates(ShapeCoordinates target) {
  // Without this return, points already in the target system would be transformed a second time.
  if (target == m_coordinates) return;
  if (!m_points.empty() && m_fidSet) {
    const CPoint3Du size{m_dimensions[0], m_dimensions[1], m_dimensions[2]};
    // The frame of the landmarks in millimetres.
    Fid3Points mm{m_nasion, m_leftEar, m_rightEar};
    // Only the local copies are scaled, so the member landmarks stay in voxels for the next
    // switch.
    for (CPoint3Du* p : {&mm.nasion, &mm.leftEar, &mm.rightEar})
      VoxelsToMM(p, float(size.x), float(size.y), float(size.z));
    MATRIX4X4d full, rotation;
    MakeCTFCoordinateSystem(mm, &full, &rotation, nullptr);
    for (CPoint3Du& p : m_points) {
      if (target == HEAD)
        MRIToHead(&p, full, rotation, size, false, false);
      else
        HeadToMRI(&p, full, rotation, size, false, false);
    }
  }
  // Also reached with no points or no landmarks; then only the label changes and no coordinate is
  // converted.
  m_coordinates = target;
}

bool CMIStructure03Shape::readHeadShapeFiles(const CString&) {
  m_fidSet = false;
  return true;
}

bool CMIStructure03Shape::saveHeadShapeFile(const CString&) { return true; }

namespace {

// Takes its argument by value, so sorting leaves the caller's order intact; removeOutliers relies
// on that to match residuals to points. The input must not be empty. For example {5, 1, 3} gives
// 3, and {1, 2, 4, 9} gives 0.5 * (2 + 4) = 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

// The callback receives the total 36 first, 0 once a sphere has been fitted, and -1 at the end.
// With fewer than eight points or no sphere, -1 follows 36 directly and the points stay unchanged.
void CMIStructure03Shape::removeOutliers(Progress progress, void* caller) {
  int32_t total = 36;
  if (progress != nullptr) progress(caller, &total);
  // Distance of every point from the sphere fitted to all of them; a point whose distance lies
  // more than three robust standard deviations (1.4826 median absolute deviations) from the
  // median distance is an outlier. Too few points to fit a sphere: nothing is judged.
  if (m_points.size() >= 8) {
    // Sphere by linear least squares: |p|^2 = 2 c . p + (r^2 - |c|^2).
    double m[6][6] = {}, rhs[6] = {};
    for (const CPoint3Du& p : m_points) {
      // Each point adds one equation to the normal equations: (1, 2, 3) gives the row (2, 4, 6, 1)
      // and the right side 14. Only the top left 4 x 4 block of m is used; the size 6 is what
      // solveLinear takes.
      const double row[4] = {2 * p.x, 2 * p.y, 2 * p.z, 1.0}, y = p.x * p.x + p.y * p.y + p.z * p.z;
      for (int r = 0; r < 4; ++r) {
        rhs[r] += row[r] * y;
        for (int k = 0; k < 4; ++k) m[r][k] += row[r] * row[k];
      }
    }
    if (!mistructure::solveLinear(m, rhs, 4)) {  // all points in a plane or a line: no sphere
      int32_t done = -1;
      if (progress != nullptr) progress(caller, &done);
      return;
    }
    // solveLinear has replaced rhs with the solution: the centre in the first three entries and
    // r^2 - |c|^2 in the fourth. With centre (1, 2, 2) and a fourth entry of 91, the radius is
    // sqrt(91 + 9) = 10.
    const CPoint3Du c{rhs[0], rhs[1], rhs[2]};
    const double radius = std::sqrt(std::max(0.0, rhs[3] + c.x * c.x + c.y * c.y + c.z * c.z));
    std::vector<double> residual(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i) {
      const CPoint3Du& p = m_points[i];
      // Signed: positive outside the sphere, negative inside.
      residual[i] = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) + (p.z - c.z) * (p.z - c.z)) - radius;
    }
    int32_t step = 0;
    if (progress != nullptr) progress(caller, &step);
    // Medians keep a few far points from widening the limit. Residuals -2, -1, -1, 0, 0, 1, 1, 20
    // have median 0 and median deviation 1, so the limit is about 4.45 and only the last point
    // goes.
    const double mid = median(residual);
    std::vector<double> deviation(residual.size());
    for (size_t i = 0; i < residual.size(); ++i) deviation[i] = std::fabs(residual[i] - mid);
    // The floor keeps a noise-free surface whole when the deviation is rounding only.
    const double limit = std::max(3.0 * 1.4826 * median(deviation), 1e-6 * std::max(1.0, radius));
    std::vector<CPoint3Du> kept;
    kept.reserve(m_points.size());
    // Written as a negated comparison so that a NaN deviation keeps its point. The points kept
    // stay in their order.
    for (size_t i = 0; i < m_points.size(); ++i)
      if (!(deviation[i] > limit)) kept.push_back(m_points[i]);
    m_points.swap(kept);
  }
  int32_t done = -1;
  if (progress != nullptr) progress(caller, &done);
}
