// Jacobi eigen decomposition, Powell's method with Brent's line search, and the optimal
// constrained linear inverse.
#include "source/solver_core/basic/MFwdInvsUtil.h"

#include "source/solver_core/basic/LineSearch.h"

#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix_work/SFFMatri.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace {

// Diagonalises symmetric matrices, minimises functions of several variables and builds linear
// inverse operators. powell calls linmin for each direction; linmin stores the line in the object,
// brackets the minimum with mnbrak and refines it with brent, both of which evaluate the function
// through f1dim. Those line members are shared state, so f1dim works only while linmin's buffers
// exist. Separately, oclim_1S wraps one sample for oclim, which gets a single operator from
// oclim_solve and applies it to each sample.
constexpr double kZeps = 2.220446049250313e-16;
// Bracketing a function that falls without end would never stop; after this many steps the
// bracket search gives up with the points it has.
constexpr int kBracketSteps = 1000;
// The cut of small singular values in the pseudo-inverses, as the algebra library's.
constexpr double kPinvCut = 1e-6;

// Turns one pair of elements by a Jacobi rotation. With tau = s / (1 + c) the results equal c g -
// s h and s g + c h, written as small corrections to the old values to limit rounding. For c =
// 0.8, s = 0.6, g = 1 and h = 0 they are 0.8 and 0.6. Both elements are read before either is
// written.
void rotate(double** a, int64_t i, int64_t j, int64_t k, int64_t l, double s, double tau) {
  const double g = a[i][j], h = a[k][l];
  a[i][j] = g - s * (h + g * tau);
  a[k][l] = h + s * (g - h * tau);
}

// Cs and Cn multiples of the identity (a 1 x 1 matrix always is).
bool scaledIdentity(double** M, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      // The comparison is exact: a diagonal of 2, 2 passes, while 2, 2.0000001 fails and sends
      // oclim_solve to its general case.
      if (i == j ? M[i][i] != M[0][0] : M[i][j] != 0.0) return false;
    }
  }
  return true;
}

}  // namespace

CMFwdInvsUtil::CMFwdInvsUtil(const CMFwdInvsUtil& other) : lineDim(other.lineDim), lineFunc(other.lineFunc) {}

CMFwdInvsUtil& CMFwdInvsUtil::operator=(const CMFwdInvsUtil& other) {
  lineDim = other.lineDim;
  lineFunc = other.lineFunc;
  return *this;
}

CMFwdInvsUtil::~CMFwdInvsUtil() {
  delete[] linePoint;
  delete[] lineDir;
}

double CMFwdInvsUtil::pythag(double a, double b) {
  const double absa = std::fabs(a), absb = std::fabs(b);
  // Factoring out the larger value keeps the squares in range: 3e200 and 4e200 give 4e200 *
  // sqrt(1.5625) = 5e200, where squaring them directly would overflow.
  if (absa > absb) return absa * std::sqrt(1.0 + (absb / absa) * (absb / absa));
  return absb == 0.0 ? 0.0 : absb * std::sqrt(1.0 + (absa / absb) * (absa / absb));
}

int64_t CMFwdInvsUtil::jacobi(double** a, int64_t n, double* d, double** v, int64_t& nrot) {
  if (a == nullptr || d == nullptr || v == nullptr || n < 1) return 0;
  double* b = new (std::nothrow) double[static_cast<size_t>(n)];
  double* z = new (std::nothrow) double[static_cast<size_t>(n)];
  if (b == nullptr || z == nullptr) {
    delete[] b;
    delete[] z;
    return 0;
  }
  for (int64_t ip = 0; ip < n; ++ip) {
    for (int64_t iq = 0; iq < n; ++iq) v[ip][iq] = 0.0;
    v[ip][ip] = 1.0;
    // d holds the running eigenvalues, b their values at the start of the sweep and z the changes
    // summed during it.
    b[ip] = d[ip] = a[ip][ip];
    z[ip] = 0.0;
  }
  nrot = 0;
  for (int sweep = 0; sweep < 50; ++sweep) {
    double sm = 0.0;
    for (int64_t ip = 0; ip < n - 1; ++ip) {
      for (int64_t iq = ip + 1; iq < n; ++iq) sm += std::fabs(a[ip][iq]);
    }
    // Eliminated elements are stored as exact zeros, so the sum can reach 0. A 1 x 1 matrix stops
    // here at once.
    if (sm == 0.0) break;
    // The first four sweeps rotate only the larger elements: n = 3 with sm = 9 gives a threshold
    // of 0.2. Later sweeps rotate every nonzero element that is not negligible.
    const double tresh = sweep < 4 ? 0.2 * sm / static_cast<double>(n * n) : 0.0;
    for (int64_t ip = 0; ip < n - 1; ++ip) {
      for (int64_t iq = ip + 1; iq < n; ++iq) {
        const double g = 100.0 * std::fabs(a[ip][iq]);
        // From the sixth sweep on, an element is dropped without a rotation when even 100 times
        // its size changes neither diagonal value in double precision.
        if (sweep > 4 && std::fabs(d[ip]) + g == std::fabs(d[ip]) && std::fabs(d[iq]) + g == std::fabs(d[iq])) {
          a[ip][iq] = 0.0;
        } else if (std::fabs(a[ip][iq]) > tresh) {
          double h = d[iq] - d[ip];
          double t;
          if (std::fabs(h) + g == std::fabs(h)) {
            // theta would be huge here and its square could overflow, so t takes its limit for
            // large theta.
            t = a[ip][iq] / h;
          } else {
            const double theta = 0.5 * h / a[ip][iq];
            // The smaller root of t^2 + 2 theta t - 1 = 0 keeps the rotation within 45 degrees.
            // For diagonal 2, 2 and off-diagonal 1, theta is 0 and t is 1, which gives the
            // eigenvalues 1 and 3.
            t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
            if (theta < 0.0) t = -t;
          }
          const double c = 1.0 / std::sqrt(1.0 + t * t), s = t * c, tau = s / (1.0 + c);
          h = t * a[ip][iq];
          z[ip] -= h;
          z[iq] += h;
          d[ip] -= h;
          d[iq] += h;
          a[ip][iq] = 0.0;
          // The three ranges of j keep each access above the diagonal; the lower triangle of a is
          // never read or changed.
          for (int64_t j = 0; j < ip; ++j) rotate(a, j, ip, j, iq, s, tau);
          for (int64_t j = ip + 1; j < iq; ++j) rotate(a, ip, j, j, iq, s, tau);
          for (int64_t j = iq + 1; j < n; ++j) rotate(a, ip, j, iq, j, s, tau);
          for (int64_t j = 0; j < n; ++j) rotate(v, j, ip, j, iq, s, tau);
          ++nrot;
        }
      }
    }
    for (int64_t ip = 0; ip < n; ++ip) {
      // Rebuilding d from the summed changes once a sweep keeps rounding errors of the single
      // updates from piling up.
      b[ip] += z[ip];
      d[ip] = b[ip];
      z[ip] = 0.0;
    }
  }
  delete[] b;
  delete[] z;
  return 0;
}

void CMFwdInvsUtil::eigsrt(double* d, double** v, int64_t n) {
  if (d == nullptr || v == nullptr) return;
  for (int64_t i = 0; i < n - 1; ++i) {
    int64_t k = i;
    double p = d[i];
    for (int64_t j = i + 1; j < n; ++j) {
      if (d[j] >= p) {
        p = d[j];
        k = j;
      }
    }
    // d = 1, 5, 3 becomes 5, 1, 3 and then 5, 3, 1; column i of v still belongs to d[i].
    if (k != i) {
      d[k] = d[i];
      d[i] = p;
      for (int64_t j = 0; j < n; ++j) std::swap(v[j][i], v[j][k]);
    }
  }
}

double CMFwdInvsUtil::f1dim(double x) {
  std::vector<double> xt(static_cast<size_t>(lineDim));
  for (int64_t j = 0; j < lineDim; ++j) xt[static_cast<size_t>(j)] = linePoint[j] + x * lineDir[j];
  return lineFunc(xt.data());
}

void CMFwdInvsUtil::mnbrak(double& ax, double& bx, double& cx, double& fa, double& fb, double& fc, Member f) {
  auto g = [this, f](double x) { return (this->*f)(x); };
  linesearch::bracketStart(ax, bx, cx, fa, fb, fc, g);
  // bracketStart leaves fb <= fa, so fb <= fc completes the bracket. For (x - 1)^2 from 0 and 1,
  // the third point 2.618 does so without a step.
  for (int step = 0; fb > fc && step < kBracketSteps; ++step)
    if (linesearch::bracketStep(ax, bx, cx, fa, fb, fc, g)) return;
}

double CMFwdInvsUtil::brent(double ax, double bx, double cx, Member f, double tol, double& xmin) {
  double fmin = 0.0;
  // The convergence flag is not used: after 100 iterations the best point so far is returned.
  // kZeps keeps the tolerance above zero when x is 0.
  linesearch::brentMinimum(ax, bx, cx, [this, f](double x) { return (this->*f)(x); }, tol, kZeps, 100, xmin, fmin);
  return fmin;
}

void CMFwdInvsUtil::linmin(double* p, double* xi, int64_t n, double& fret, Function func) {
  if (p == nullptr || xi == nullptr || n < 1 || func == nullptr) return;
  delete[] linePoint;
  delete[] lineDir;
  linePoint = new (std::nothrow) double[static_cast<size_t>(n)];
  lineDir = new (std::nothrow) double[static_cast<size_t>(n)];
  // If either buffer cannot be made, p, xi and fret stay as they were.
  if (linePoint != nullptr && lineDir != nullptr) {
    lineDim = n;
    lineFunc = func;
    std::copy(p, p + n, linePoint);
    std::copy(xi, xi + n, lineDir);
    // xx is the middle point of the bracket. The search starts from steps 0 and 1, so the length
    // of xi sets its first scale.
    double ax = 0.0, xx = 1.0, bx = 0.0, fa = 0.0, fx = 0.0, fb = 0.0, xmin = 0.0;
    mnbrak(ax, xx, bx, fa, fx, fb, &CMFwdInvsUtil::f1dim);
    fret = brent(ax, xx, bx, &CMFwdInvsUtil::f1dim, 1e-8, xmin);
    for (int64_t j = 0; j < n; ++j) {
      // xi must be scaled first, as p moves by the scaled step: p = (1, 2), xi = (1, 0) and xmin =
      // 3 give xi = (3, 0) and p = (4, 2).
      xi[j] *= xmin;
      p[j] += xi[j];
    }
  }
  delete[] linePoint;
  delete[] lineDir;
  // The destructor and the next linmin delete these pointers again, so they must be null.
  linePoint = lineDir = nullptr;
}

void CMFwdInvsUtil::powell(double* p, double** xi, int64_t n, double ftol, int64_t& iter, double& fret,
                           Function func) {
  iter = 0;
  if (p == nullptr || xi == nullptr || n < 1 || func == nullptr) return;
  std::vector<double> pt(p, p + n), ptt(static_cast<size_t>(n)), xit(static_cast<size_t>(n));
  fret = func(p);
  while (iter < kPowellIterations) {
    const double fp = fret;
    int64_t ibig = 0;
    double del = 0.0;
    for (int64_t i = 0; i < n; ++i) {
      // The directions are the columns of xi. linmin overwrites its direction with the step, so it
      // gets a copy.
      for (int64_t j = 0; j < n; ++j) xit[static_cast<size_t>(j)] = xi[j][i];
      const double fptt = fret;
      linmin(p, xit.data(), n, fret, func);
      if (fptt - fret > del) {
        del = fptt - fret;
        ibig = i;
      }
    }
    ++iter;
    // The added 1e-25 lets the test succeed when both function values are 0.
    if (2.0 * (fp - fret) <= ftol * (std::fabs(fp) + std::fabs(fret)) + 1e-25) return;
    for (int64_t j = 0; j < n; ++j) {
      const size_t s = static_cast<size_t>(j);
      // Reflects the sweep's start through its end point to test whether the sweep's overall
      // direction still leads downhill. pt then becomes the start of the next sweep.
      ptt[s] = 2.0 * p[j] - pt[s];
      xit[s] = p[j] - pt[s];
      pt[s] = p[j];
    }
    const double fptt = func(ptt.data());
    if (fptt < fp) {
      const double t = 2.0 * (fp - 2.0 * fret + fptt) * (fp - fret - del) * (fp - fret - del) -
                       del * (fp - fptt) * (fp - fptt);
      // With fp = 10, fret = 4, fptt = 1 and del = 3, t is 54 - 243 = -189 and the new direction
      // is taken.
      if (t < 0.0) {
        linmin(p, xit.data(), n, fret, func);
        for (int64_t j = 0; j < n; ++j) {
          // Dropping the direction of the largest decrease, which tends to resemble the new one,
          // helps keep the set linearly independent.
          xi[j][ibig] = xi[j][n - 1];
          xi[j][n - 1] = xit[static_cast<size_t>(j)];
        }
      }
    }
  }
}

int64_t CMFwdInvsUtil::oclim_solve(double** A, double** Cs, double** Cn, double** D, double** G, int64_t m,
                                   int64_t n) {
  if (A == nullptr || G == nullptr || m < 1 || n < 1) return 0;
  CSFFMatriqv work;
  work.m_dRelCut = kPinvCut;
  const CMMatrix2Dqv a(A, m, n);
  CMMatrix2Dqv g(G, n, m);
  // Without Cs, G is the plain pseudo-inverse of A, and Cn or D is then refused.
  if (Cs == nullptr) {
    if (Cn != nullptr || D != nullptr) return 0;
    return CMatrixInvMxNPseudo00Svd::pinv(&a, kPinvCut, &g);
  }
  if (Cn != nullptr && D == nullptr && scaledIdentity(Cs, n) && scaledIdentity(Cn, m) && Cs[0][0] != 0.0) {
    const double lambda = Cn[0][0] / Cs[0][0];
    CMMatrix2Dqv M, Minv;
    if (!work.multiplyAAt2C(&a, &M)) return 0;
    for (int64_t i = 0; i < m; ++i) M[i][i] += lambda;
    if (!CMatrixInvMxNPseudo00Svd::pinv(&M, kPinvCut, &Minv)) return 0;
    return work.multiplyAtB2C(&a, &Minv, &g);
  }
  const CMMatrix2Dqv cs(Cs, n, n);
  CMMatrix2Dqv P, S(m, m), Sinv;
  if (S.getDataPP() == nullptr || !work.multiplyABt2C(&cs, &a, &P)) return 0;
  if (D != nullptr) {
    const CMMatrix2Dqv d(D, n, m);
    if (!work.multiplyAB2C(&a, &d, &S)) return 0;
    for (int64_t i = 0; i < m; ++i) {
      // Adds the transpose of A D. Starting j at i handles each pair once; a second visit would
      // add sums already formed. Rows (1, 2) and (4, 3) become (2, 6) and (6, 6).
      for (int64_t j = i; j < m; ++j) S[i][j] = S[j][i] = S[i][j] + S[j][i];
    }
  }
  if (Cn != nullptr) {
    for (int64_t i = 0; i < m; ++i) {
      for (int64_t j = 0; j < m; ++j) S[i][j] += Cn[i][j];
    }
  }
  CMMatrix2Dqv AP;
  // Must come before D is added to P, or A D would enter S a second time. The general result is G
  // = (Cs A^T + D) (A Cs A^T + A D + (A D)^T + Cn)^-1.
  if (!work.multiplyAB2C(&a, &P, &AP) || !work.addA2B(&AP, &S)) return 0;
  if (D != nullptr) {
    const CMMatrix2Dqv d(D, n, m);
    if (!work.addA2B(&d, &P)) return 0;
  }
  if (!CMatrixInvMxNPseudo00Svd::pinv(&S, kPinvCut, &Sinv)) return 0;
  return work.multiplyAB2C(&P, &Sinv, &g);
}

int64_t CMFwdInvsUtil::oclim(double** A, double** Cs, double** Cn, double** D, double** B, double** X, int64_t m,
                             int64_t n, int64_t t) {
  if (B == nullptr || X == nullptr || m < 1 || n < 1 || t < 0) return 0;
  for (int64_t k = 0; k < t; ++k) std::fill(X[k], X[k] + n, 0.0);
  double** G = CAryVctMtxBasic::newMatrix2D(n, m, true);
  if (G == nullptr) return 0;
  // G does not depend on the samples, so it is made once for all t rows of B.
  const int64_t made = oclim_solve(A, Cs, Cn, D, G, m, n);
  if (made) {
    for (int64_t k = 0; k < t; ++k) {
      for (int64_t i = 0; i < n; ++i) {
        double s = 0.0;
        for (int64_t j = 0; j < m; ++j) s += G[i][j] * B[k][j];
        X[k][i] = s;
      }
    }
  }
  CAryVctMtxBasic::freeMatrix2D(G);
  return made ? 1 : 0;
}

int64_t CMFwdInvsUtil::oclim_1S(double** A, double** Cs, double** Cn, double** D, double* b, double* x, int64_t m,
                                int64_t n) {
  if (b == nullptr || x == nullptr) return 0;
  // One-row pointer arrays present b and x as a single sample; oclim writes straight into the
  // caller's x.
  double* B[1] = {b};
  double* X[1] = {x};
  return oclim(A, Cs, Cn, D, B, X, m, n, 1);
}
