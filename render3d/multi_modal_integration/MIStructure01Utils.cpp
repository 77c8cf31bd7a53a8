// Head frame, voxel <-> head conversions, landmark comparison, sorting and the downhill simplex.
#include "render3d/multi_modal_integration/MIStructure.h"
#include "render3d/multi_modal_integration/MIStructureMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace mistructure;

void CMIStructure01Utils::MakeCTFCoordinateSystem(const Fid3Points& fid, MATRIX4X4d* full, MATRIX4X4d* rotation,
                                                  CPoint3Du* origin) {
  const CPoint3Du o{(fid.leftEar.x + fid.rightEar.x) * 0.5, (fid.leftEar.y + fid.rightEar.y) * 0.5,
                    (fid.leftEar.z + fid.rightEar.z) * 0.5};
  CPoint3Du a, b;
  CVector03Meg::Subtract_Vect(fid.nasion, o, a);
  CVector03Meg::Subtract_Vect(fid.leftEar, o, b);
  CPoint3Du ex = a;
  CVector03Meg::Unit_Vect(ex);
  // b minus its component along a: the y axis at right angles to x.
  const double along = CVector03Meg::SDot_Prod(b, ex);
  CPoint3Du ey{b.x - along * ex.x, b.y - along * ex.y, b.z - along * ex.z};
  CVector03Meg::Unit_Vect(ey);
  const CPoint3Du ez = cross(ex, ey);
  MATRIX4X4d r;
  CVector03Meg::SIdentMatrix(r);
  const CPoint3Du axes[3] = {ex, ey, ez};
  for (int c = 0; c < 3; ++c) {
    r[0][c] = axes[c].x;
    r[1][c] = axes[c].y;
    r[2][c] = axes[c].z;
  }
  MATRIX4X4d t = r;
  t[0][3] = o.x;
  t[1][3] = o.y;
  t[2][3] = o.z;
  if (rotation != nullptr) *rotation = r;
  if (full != nullptr) *full = t;
  if (origin != nullptr) *origin = o;
}

void CMIStructure01Utils::ConvertMRIFidToHead(Fid3Points* fid, const CPoint3Du& voxelSize) {
  if (fid == nullptr) return;
  // The frame is built from the landmarks in millimetres, so that an anisotropic voxel does not
  // tilt it.
  Fid3Points mm = *fid;
  for (CPoint3Du* p : {&mm.nasion, &mm.leftEar, &mm.rightEar}) VoxelsToMM(p, float(voxelSize.x), float(voxelSize.y), float(voxelSize.z));
  MATRIX4X4d t, r;
  MakeCTFCoordinateSystem(mm, &t, &r, nullptr);
  for (CPoint3Du* p : {&fid->nasion, &fid->leftEar, &fid->rightEar}) MRIToHead(p, t, r, voxelSize, false, false);
}

void CMIStructure01Utils::ConvertFidDewarToHead(Fid3Points* fid) {
  if (fid == nullptr) return;
  MATRIX4X4d t, r;
  MakeCTFCoordinateSystem(*fid, &t, &r, nullptr);
  for (CPoint3Du* p : {&fid->nasion, &fid->leftEar, &fid->rightEar}) *p = inverseRigid(*p, t);
}

void CMIStructure01Utils::HeadToMRI(CPoint3Du* p, const MATRIX4X4d& full, const MATRIX4X4d& rotation,
                                    const CPoint3Du& voxelSize, bool isVector, bool round) {
  if (p == nullptr) return;
  CPoint3Du q;
  CVector03Meg::STransform(*p, rotation, q);
  if (!isVector) {
    q.x += full[0][3];
    q.y += full[1][3];
    q.z += full[2][3];
  }
  MMToVoxels(&q, float(voxelSize.x), float(voxelSize.y), float(voxelSize.z));
  if (round) q = {std::rint(q.x), std::rint(q.y), std::rint(q.z)};
  *p = q;
}

void CMIStructure01Utils::MRIToHead(CPoint3Du* p, const MATRIX4X4d& full, const MATRIX4X4d& rotation,
                                    const CPoint3Du& voxelSize, bool isVector, bool round) {
  if (p == nullptr) return;
  CPoint3Du q = *p;
  // The frame's translation is in mm (landmarks are scaled before the frame is built, or an
  // anisotropic voxel tilts it), so it is taken off after the scaling.
  VoxelsToMM(&q, float(voxelSize.x), float(voxelSize.y), float(voxelSize.z));
  if (!isVector) {
    q.x -= full[0][3];
    q.y -= full[1][3];
    q.z -= full[2][3];
  }
  q = inverseRigid(q, rotation);
  if (round) q = {std::rint(q.x), std::rint(q.y), std::rint(q.z)};
  *p = q;
}

void CMIStructure01Utils::MMToVoxels(CPoint3Du* p, float sagittal, float coronal, float axial) {
  if (p == nullptr) return;
  const auto floor = [](float s) { return std::fabs(s) < 1e-7f ? 1e-7 : double(s); };
  p->x /= floor(sagittal);
  p->y /= floor(coronal);
  p->z /= floor(axial);
}

void CMIStructure01Utils::VoxelsToMM(CPoint3Du* p, float sagittal, float coronal, float axial) {
  if (p == nullptr) return;
  p->x *= sagittal;
  p->y *= coronal;
  p->z *= axial;
}

bool CMIStructure01Utils::CompareFidPoints(const Fid3Points& a, const Fid3Points& b, double tolerance,
                                           double* largest) {
  const double d = std::max({CVector03Meg::Get_Distance(a.nasion, b.nasion),
                             CVector03Meg::Get_Distance(a.leftEar, b.leftEar),
                             CVector03Meg::Get_Distance(a.rightEar, b.rightEar)});
  if (largest != nullptr) *largest = d;
  return !(d > tolerance);
}

bool CMIStructure01Utils::SortDoubleVector(std::vector<double>& values, int32_t descending) {
  if (values.size() < 2) return false;
  std::vector<double> copy(values);
  std::qsort(copy.data(), copy.size(), sizeof(double), CompareDouble);
  if (descending != 0) std::reverse(copy.begin(), copy.end());
  values.swap(copy);
  return true;
}

int32_t CMIStructure01Utils::CompareDouble(const void* a, const void* b) {
  const double x = *static_cast<const double*>(a);
  const double y = *static_cast<const double*>(b);
  if (x < y) return -1;
  if (y < x) return 1;
  return 0;
}

bool CMIStructure01Utils::DoSimplexMinimization(int32_t n, double* start, const double* steps, int32_t maxIter,
                                                double tol, Function f) {
  if (n < 1 || start == nullptr || steps == nullptr || f == nullptr) return false;
  const size_t dim = size_t(n);
  std::vector<std::vector<double>> v(dim + 1, std::vector<double>(start, start + dim));
  std::vector<double> fv(dim + 1);
  for (size_t k = 1; k <= dim; ++k) v[k][k - 1] += steps[k - 1];
  for (size_t k = 0; k <= dim; ++k) fv[k] = f(v[k].data());
  std::vector<double> centroid(dim), reflected(dim), trial(dim);

  // The search stops when, over a window of 100 iterations, the best value fell by less than
  // tol / 100; the first window never stops it.
  double reference = 0.0, window = 0.0, lastBest = 0.0;
  int inWindow = 0;
  // The limit is tested after each iteration: a limit below 1 runs one.
  for (int32_t iter = 0;;) {
    size_t best = 0, worst = 0;
    for (size_t k = 1; k <= dim; ++k) {
      if (fv[k] < fv[best]) best = k;
      if (fv[k] > fv[worst]) worst = k;
    }
    if (iter == 0) {
      // 100 x best, not 100^2 x best: with a negative first value 100^2 drives the window sum
      // below the tolerance and ends the search after its first window while still descending.
      reference = 100.0 * fv[best];
      window = tol + 100.0;
    } else if (fv[best] < lastBest) {
      std::copy(v[best].begin(), v[best].end(), start);
      window += reference - 100.0 * fv[best];
      reference = 100.0 * fv[best];
    }
    lastBest = fv[best];

    std::fill(centroid.begin(), centroid.end(), 0.0);
    for (size_t k = 0; k <= dim; ++k)
      if (k != worst)
        for (size_t i = 0; i < dim; ++i) centroid[i] += v[k][i];
    for (size_t i = 0; i < dim; ++i) {
      centroid[i] /= double(n);
      reflected[i] = 2.0 * centroid[i] - v[worst][i];
    }
    const double f1 = f(reflected.data());
    if (!(f1 > fv[best])) {
      for (size_t i = 0; i < dim; ++i) trial[i] = reflected[i] + 0.5 * (reflected[i] - v[worst][i]);
      const double fe = f(trial.data());
      if (fe > fv[best]) {
        v[worst] = reflected;
        fv[worst] = f1;
      } else {
        v[worst] = trial;
        fv[worst] = fe;
      }
    } else if (f1 > fv[worst]) {
      for (size_t i = 0; i < dim; ++i) trial[i] = (v[worst][i] + centroid[i]) * 0.5;
      const double fc = f(trial.data());
      if (!(fc > fv[worst])) {
        v[worst] = trial;
        fv[worst] = fc;
      } else {
        for (size_t k = 0; k <= dim; ++k) {
          if (k == best) continue;
          for (size_t i = 0; i < dim; ++i) v[k][i] = (v[k][i] + v[best][i]) * 0.5;
          fv[k] = f(v[k].data());
        }
      }
    } else {
      v[worst] = reflected;
      fv[worst] = f1;
    }

    if (++inWindow > 100) {
      if (tol > window) break;
      window = 0.0;
      inWindow = 0;
    }
    if (++iter >= maxIter) break;
  }
  // At the stop or the iteration limit the start point holds the best vertex of the last improvement.
  return true;
}

bool CMIStructure01Utils::isDirectory(const CString&) { return false; }
bool CMIStructure01Utils::ProvideExportedMriFolder(const CString&) { return false; }
void CMIStructure01Utils::StripFilePath(CString&, CString&) {}
void CMIStructure01Utils::ExtractFilePath(CString&, CString&) {}
void CMIStructure01Utils::RemoveDotExtension(CString&, CString&) {}
