// CMFwdInvsUtilqv: classical numerics of the forward and inverse work on zero-based row-pointer
// arrays: Jacobi eigen decomposition with sorting, Powell's direction-set minimiser with its
// line search (bracketing, Brent's method), and the optimal constrained linear inverse
// (OCLIM) with its one- and many-sample applications.
//
// The line-search state lives in the object, so two objects can minimise at the same time;
// one object serves one minimisation at a time.
#pragma once

#include "dsp/math/basic/MathBasic.h"
#include "outside/matrix/Vector.h"

#include <cstdint>

class CMFwdInvsUtil {
 public:
  using Function = double (*)(double*);
  using Member = double (CMFwdInvsUtil::*)(double);

  CMFwdInvsUtil() = default;
  // The line buffers exist only while linmin runs; a copy never shares them.
  CMFwdInvsUtil(const CMFwdInvsUtil& other);
  CMFwdInvsUtil& operator=(const CMFwdInvsUtil& other);
  ~CMFwdInvsUtil();

  // sqrt(a^2 + b^2) without destructive overflow; 0 when both are 0.
  static double pythag(double a, double b);
  static double dpythag(double a, double b) { return pythag(a, b); }
  // The cyclic Jacobi method (at most 50 sweeps); a's elements above the diagonal are
  // destroyed, d gets the eigenvalues and v the eigenvectors as columns. Always 0; a caller
  // that needs to know about non-convergence compares nrot or the off-diagonal sum itself.
  int64_t jacobi(double** a, int64_t n, double* d, double** v, int64_t& nrot);
  // Descending order by selection (among equal largest values the last one found is taken);
  // the columns of v move with their values.
  static void eigsrt(double* d, double** v, int64_t n);
  // The function at linePoint + x lineDir.
  double f1dim(double x);
  void mnbrak(double& ax, double& bx, double& cx, double& fa, double& fb, double& fc, Member f);
  // The minimum value, its abscissa in xmin (at most 100 iterations).
  double brent(double ax, double bx, double cx, Member f, double tol, double& xmin);
  // p moves to the minimum along xi, xi becomes the step taken, fret the value there.
  void linmin(double* p, double* xi, int64_t n, double& fret, Function func);
  // The direction-set method from p with the n x n directions xi; stops at the fractional
  // tolerance ftol or after kPowellIterations iterations (iter then equals that limit).
  void powell(double* p, double** xi, int64_t n, double ftol, int64_t& iter, double& fret, Function func);
  static constexpr int64_t kPowellIterations = 200;

  // G (n x m) mapping a measured field (m sensors) to n source amplitudes from the lead field
  // A (m x n), the source covariance Cs (n x n), the noise covariance Cn (m x m, added in
  // full) and the source-noise term D (n x m); each may be null (see the cases in the .cpp).
  // 1 when G was made, 0 when the arguments fit no case or a pseudo-inverse fails.
  int64_t oclim_solve(double** A, double** Cs, double** Cn, double** D, double** G, int64_t m, int64_t n);
  // X (t rows of n) from B (t rows of m) through G; X is cleared first. The result of
  // oclim_solve (X stays cleared when no operator could be made).
  int64_t oclim(double** A, double** Cs, double** Cn, double** D, double** B, double** X, int64_t m, int64_t n,
                int64_t t);
  int64_t oclim_1S(double** A, double** Cs, double** Cn, double** D, double* b, double* x, int64_t m, int64_t n);

  int64_t lineDim = 0;
  double* linePoint = nullptr;
  double* lineDir = nullptr;
  CMMathBasicqv m_mathBasic;
  CVectorqv m_vector;
  Function lineFunc = nullptr;
};

class CMFwdInvsUtilqv : public CMFwdInvsUtil {};
