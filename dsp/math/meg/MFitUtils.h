// Fits of simple shapes to 3D point sets by downhill simplex (CMFitUtils): a sphere, a direction
// through the origin, and a rigid transform that brings points onto a surface by direct
// nearest-point search or through a distance transform of the surface; and linear least-squares
// fits by an LDL decomposition of the normal equations (CMFitUtilsqv).
//
// The state the cost functions read is per thread, so fits on different threads do not meet.
#pragma once

#include "outside/matrix/Vector.h"
#include "outside/matrix/Vector03Meg.h"

#include <cstdint>
#include <vector>

class CMFitUtils : public CVectorqv {
 public:
  using Cost = double (*)(double*);

  static double GetIPointLength(const CPoint3Di& p);
  static CPoint3Di GetIPointMin(const CPoint3Di& a, const CPoint3Di& b);
  static CPoint3Di GetIPointMin(const CPoint3Di& a, const CPoint3Di& b, const CPoint3Di& c, const CPoint3Di& d);

  // Nelder-Mead from x with the given first steps; x receives the best vertex. True when the
  // tolerance test stopped it; false at the iteration limit, after 200 stalls or when memory
  // runs out (x unchanged then).
  static bool DoSimplexMinimization(int n, double* x, double* steps, int maxIter, double tol, Cost cost);

  // The grid of the surface: the bounding box of the points, widened by half its largest side
  // on every side, mapped onto at most 256 cells along each axis with one cell size. Each cell
  // holds its exact offset (cell minus nearest surface cell, in cells). False when memory runs
  // out or there is no point.
  static bool ComputeDistanceTransform(std::vector<CPoint3Du>& surface);

  // Cost functions over the registered point sets.
  static double FitSphere(double* centre);
  static double FitVector(double* v);
  static double FitSurfaces(double* params);
  static double FitSurfacesUsingDT(double* params);

  // Centre and radius of the sphere through the points; returns the relative residual (the
  // root mean square of the radial misfit over the radius), or 0 with the outputs untouched
  // for fewer than 3 points.
  static double FitSphereToPoints(CPoint3Du* centre, double* radius, std::vector<CPoint3Du>* points);
  // The unit direction of the line through the origin closest to the points; returns the mean
  // squared distance, or 0 with direction untouched for fewer than 2 points.
  static double FitVectorToPoints(CPoint3Du* direction, std::vector<CPoint3Du>* points);
  // Moves the points rigidly onto the surface; returns the final mean distance.
  static double FitPointsToSurface(std::vector<CPoint3Du>& surface, std::vector<CPoint3Du>& points, bool useDT);

  // The moved point p of the rigid transform (tx, ty, tz, rx, ry, rz): rotations about axes 1,
  // 2 and 3 applied to p - t.
  static CPoint3Du MovePoint(const CPoint3Du& p, const double* params);

  static thread_local std::vector<CPoint3Du>* sPointArray;
  static thread_local std::vector<CPoint3Du>* sSurfaceArray;
  static thread_local double sNormalizationFactor;
  // The grid: W x H x D cells indexed [x][y][z] at iArray[(x H + y) D + z]; null when none.
  static thread_local CPoint3Di* iArray;
  static thread_local int W, H, D;
  static thread_local CPoint3Du sGridOrigin;  // centre of cell (0, 0, 0)
  static thread_local double sGridSpacing;    // cell size

  // Releases the grid.
  static void ReleaseDistanceTransform();
};

class CMFitUtilsqv : public CMFitUtils {
 public:
  using Vector = std::vector<double>;
  using Matrix = std::vector<std::vector<double>>;

  // y ~ sum_j a_j basis[j]; each returns the fit error of the coefficients it writes.
  static double LeastSqFitData(const Vector& y, const Matrix& basis, Vector* a);
  static double LeastSqFitData(const Vector& y, double sumSq, const Matrix& basis, Vector* a);
  static double FitData(const Vector& y, const Matrix& basis, Vector* a);
  static double FitData(const Vector& y, double sumSq, const Matrix& basis, Vector* a);
  static double WeightedLeastSqFitData(const Vector& y, const Vector& w, const Matrix& basis, Vector* a);
  static double ChiSqFitData(const Vector& y, const Vector& v, const Matrix& basis, Vector* a);
  static double CalcLeastSqFitError(const Vector& y, const Matrix& basis, const Vector& a);
  static double CalcWeightedLeastSqFitError(const Vector& y, const Vector& w, const Matrix& basis, const Vector& a);
  static double CalcChiSqFitError(const Vector& y, const Vector& v, const Matrix& basis, const Vector& a);

 private:
  static void CreateEqnsMatrixForLeastSqFit(const Vector& y, double sumSq, const Matrix& basis, Matrix* m, Vector* tol);
  static void CreateEqnsMatrixForWeightedLeastSqFit(const Vector& y, const Vector& w, const Matrix& basis, Matrix* m,
                                                    Vector* tol);
  static void CreateEqnsMatrixForChiSqFit(const Vector& y, const Vector& v, const Matrix& basis, Matrix* m,
                                          Vector* tol);
  // In place; a parameter whose pivot falls below its tolerance (or is 0) is skipped.
  static void DecomposeLDL(const Vector& tol, Matrix* m, std::vector<bool>* skipped);
  static void BackSolveDecomposedLDL(const Matrix& m, std::vector<bool>& skipped, Vector* a);
  // Build with g, decompose, solve into a.
  static void Solve(const Vector& y, const Vector* g, bool inverse, const double* sumSq, const Matrix& basis, Vector* a);

  static thread_local Matrix sEqns;
  static thread_local Vector sTol;
  static thread_local std::vector<bool> sSkipped;
};
