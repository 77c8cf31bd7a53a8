// The numerical toolkit of the EEG source code: 1-based vectors and matrices, Powell's direction
// set minimiser with bracketing and Brent's line search, the singular value decomposition with
// back-substitution, and the channel statistics of CEegMathqv. Everything is in double.
#pragma once

#include "afx/String.h"

#include <functional>
#include <vector>

// Vectors and matrices are addressed from a lower bound (the EEG code always uses 1). A vector
// lo..hi is one block of hi - lo + 2 doubles in which element lo is the second one; a matrix is
// a table of row pointers (one spare entry in front) over one block holding all rows in turn.
// Neither allocator clears the elements.
double* allocVector(int lo, int hi);
double** allocMatrix(int rlo, int rhi, int clo, int chi);
void freeVector(double* v, int lo, int hi);
void freeMatrix(double** m, int rlo, int rhi, int clo);

// Owners that release what the allocators above made; addressed like the raw pointers.
class CEegVector {
 public:
  CEegVector(int lo, int hi);
  CEegVector(const CEegVector&) = delete;
  CEegVector& operator=(const CEegVector&) = delete;
  ~CEegVector();
  double* data() const { return m_v; }
  operator double*() const { return m_v; }  // NOLINT: used where the raw vector is expected
  double& operator[](int i) const { return m_v[i]; }

 private:
  double* m_v;
  int m_lo;
  int m_hi;
};

class CEegMatrix {
 public:
  CEegMatrix(int rlo, int rhi, int clo, int chi);
  CEegMatrix(const CEegMatrix&) = delete;
  CEegMatrix& operator=(const CEegMatrix&) = delete;
  ~CEegMatrix();
  double** data() const { return m_m; }
  operator double**() const { return m_m; }  // NOLINT: used where the raw matrix is expected
  double* operator[](int r) const { return m_m[r]; }

 private:
  double** m_m;
  int m_rlo;
  int m_rhi;
  int m_clo;
};

// The objective of the minimiser: called with a 1-based point p[1..n].
using EegObjective = std::function<double(const double* point)>;
// A function of one variable for bracketing and Brent's search.
using EegLineFunction = std::function<double(double x)>;

// Largest number of Powell iterations before minimizePowell gives up.
inline constexpr int kPowellIterationCap = 1000;
// Largest number of Brent iterations before minimizeBrent gives up.
inline constexpr int kBrentIterationCap = 100;
// Relative tolerance of the line searches inside Powell's method.
inline constexpr double kLineTolerance = 2.0e-4;

// The state of one line search: a point and a direction of n elements (1-based) and the
// objective. It lives as long as the search that made it, so searches may run side by side.
class CEegLine {
 public:
  CEegLine(const double* point, const double* direction, int n, const EegObjective& f);
  // f(point + x * direction).
  double lineObjective(double x) const;

 private:
  std::vector<double> m_point;      // [0] unused, 1..n
  std::vector<double> m_direction;  // [0] unused, 1..n
  mutable std::vector<double> m_work;
  int m_n;
  const EegObjective& m_f;
};

// Moves p (1..n) to a minimum of f, starting with the directions in the columns of xi (n x n),
// which are updated. Stops when 2 |fp - f| <= ftol (|fp| + |f|) between iterations. Returns 1;
// returns 0 with the reason in *message when maxIterations pass without convergence or a line
// search fails, leaving p at the best point reached.
int minimizePowell(double* p, double** xi, int n, double ftol, int* iterations, double* minimum,
                   const EegObjective& f, CString* message = nullptr,
                   int maxIterations = kPowellIterationCap);

// Moves p (1..n) to the minimum of f along d; d becomes the step taken. Returns 1, or 0 with
// the reason in *message (p and d unchanged then).
int lineMinimize(double* p, double* d, int n, double* minimum, const EegObjective& f,
                 CString* message = nullptr);

// Golden-ratio bracketing with parabolic extrapolation from a and b: on return g(b) is below
// g(a) and g(c). Returns 1, or 0 with the reason in *message when no bracket is found.
int bracketMinimum(double* a, double* b, double* c, double* fa, double* fb, double* fc,
                   const EegLineFunction& g, CString* message = nullptr);

// Brent's search in the bracket a, b, c to the relative tolerance: *xmin and *fmin receive the
// best point and g there. Returns 1; after maxIterations iterations it stops at the best point
// found so far, with no message (message is left as it was).
int minimizeBrent(double a, double b, double c, const EegLineFunction& g, double tolerance,
                  double* xmin, double* fmin, CString* message = nullptr,
                  int maxIterations = kBrentIterationCap);

// a (m x n) = U diag(w) V^T: a receives U (m x n), w (1..n) the singular values in descending
// order, v (n x n) V. When m < n the columns of U beyond m and their singular values are 0.
// Returns 1, or 0 with the reason in *message when the input is not finite or the
// decomposition fails (the outputs are then undefined).
int svdDecompose(double** a, int m, int n, double* w, double** v, CString* message = nullptr);

// x (1..n) solves a x = b (1..m) in the least-squares, minimum-norm sense from the factors of
// svdDecompose. Singular values at or below max(m, n) * epsilon * max(w) count as zero, as
// do those a caller set to zero.
void svdBackSubstitute(double** u, const double* w, double** v, int m, int n, const double* b,
                       double* x);

// sqrt(a^2 + b^2) without overflow or underflow on the way.
double hypotenuse(double a, double b);

class CEegMath {
 public:
  CEegMath() = default;
  CEegMath(const CEegMath&) = default;
  CEegMath& operator=(const CEegMath&) = default;
  virtual ~CEegMath() = default;
};

class CEegMathqv : public CEegMath {
 public:
  // 1 - residual energy / data energy, with the residual r = d - m over 1..n; with a weight
  // matrix W the energies are x^T W x. Gives 0 when the data energy is not positive.
  double goodnessOfFit(const double* d, const double* m, double** W, int n) const;
  // cov (n x n) = covariance over T samples of the rows of data (T x n), divided by T. Returns
  // 1, or 0 after the message "Covariance data error!" (cov untouched) when data is null or
  // there are no samples (nothing to divide by).
  int covarianceMatrix(double** data, double** cov, int n, int T) const;
  // Subtracts from each row 1..r its mean over columns 1..c. Returns 0.
  int removeRowMeans(double** M, int c, int r) const;
  // Subtracts column k from every column 1..c of each row 1..r. Returns 1, or 0 (nothing
  // changed) when k is outside 1..c.
  int rereferenceRows(double** M, int k, int c, int r) const;
};
