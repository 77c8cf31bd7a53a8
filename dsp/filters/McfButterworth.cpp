// State-space Butterworth design with its own matrix and eigenvalue routines, and its
// zero-phase run through second-order sections.
#include "dsp/filters/McfButterworth.h"

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "dsp/math/basic/ArrayCopy.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <new>
#include <vector>

namespace {

// The design routines report a singular matrix or a stalled eigenvalue search on the standard
// error stream.
void toStandardError(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

// An n x m row table with storage of its own.
class Rows {
 public:
  Rows(int n, int m) : m_data(static_cast<size_t>(n) * m, 0.0), m_rows(static_cast<size_t>(n)) {
    // The row pointers refer to this object's own m_data, whose size is fixed here, so they stay
    // valid as long as the object does.
    for (int i = 0; i < n; ++i) m_rows[i] = m_data.data() + static_cast<size_t>(i) * m;
  }
  double** get() { return m_rows.data(); }
  double* operator[](int i) { return m_rows[i]; }

 private:
  std::vector<double> m_data;
  std::vector<double*> m_rows;
};

using arraycopy::duplicate;

using cplx = std::complex<double>;

// Coefficients of prod (z - r) from z^n down, multiplied out one root after another.
std::vector<cplx> expand(const std::vector<cplx>& roots) {
  std::vector<cplx> c(1, 1.0);
  for (const cplx& r : roots) {
    c.push_back(0.0);
    // Runs from the end down so that c[k - 1] still holds the value from before this root. Roots 1
    // and 2 take {1} to {1, -1} and then to {1, -3, 2}.
    for (size_t k = c.size() - 1; k > 0; --k) c[k] -= r * c[k - 1];
  }
  return c;
}

}  // namespace

CMcfButterworth::CMcfButterworth(const CMcfButterworth& other) : CDigitFiltCoefMak(other) { copyArrays(other); }

CMcfButterworth& CMcfButterworth::operator=(const CMcfButterworth& other) {
  // Without this test a self-assignment would free the arrays it is about to copy.
  if (this != &other) {
    CDigitFiltCoefMak::operator=(other);
    release();
    copyArrays(other);
  }
  return *this;
}

CMcfButterworth::~CMcfButterworth() { release(); }

void CMcfButterworth::release() {
  delete[] numeratorB;
  delete[] denominatorA;
  delete[] initialState;
  numeratorB = denominatorA = initialState = nullptr;
}

void CMcfButterworth::copyArrays(const CMcfButterworth& other) {
  designOrder = other.designOrder;
  coefLength = other.coefLength;
  numeratorB = duplicate(other.numeratorB, other.coefLength);
  denominatorA = duplicate(other.denominatorA, other.coefLength);
  initialState = duplicate(other.initialState, other.designOrder);
  sections = other.sections;
}

void CMcfButterworth::complex_expl(LONG_COMPLEX* z, LONG_COMPLEX* result) {
  const double m = std::exp(z->re);
  *result = {m * std::cos(z->im), m * std::sin(z->im)};
}

void CMcfButterworth::complex_multl(LONG_COMPLEX* a, LONG_COMPLEX* b, LONG_COMPLEX* result) {
  *result = {a->re * b->re - a->im * b->im, a->re * b->im + a->im * b->re};
}

void CMcfButterworth::complex_divl(LONG_COMPLEX* a, LONG_COMPLEX* b, LONG_COMPLEX* result) {
  const cplx q = cplx(a->re, a->im) / cplx(b->re, b->im);
  *result = {q.real(), q.imag()};
}

// Gauss-Jordan inversion with full pivoting, done in place in out, so in and out may be the same
// table. Returns 1, or -1 for a singular matrix, in which case out holds a half-reduced matrix.
int CMcfButterworth::invert_matrix(double** in, double** out, int n) {
  if (in != out)
    for (int i = 0; i < n; ++i) std::copy(in[i], in[i] + n, out[i]);
  double** a = out;
  std::vector<int> indxc(n), indxr(n), ipiv(n, 0);
  for (int i = 0; i < n; ++i) {
    double big = 0;
    int irow = -1, icol = -1;
    for (int j = 0; j < n; ++j) {
      // ipiv marks the rows and columns that have already served as pivot; the search covers only
      // the remaining ones.
      if (ipiv[j] == 1) continue;
      for (int k = 0; k < n; ++k) {
        if (ipiv[k] == 0 && std::fabs(a[j][k]) >= big) {
          big = std::fabs(a[j][k]);
          irow = j;
          icol = k;
        }
      }
    }
    // icol stays -1 when the remaining entries are all NaN, because no comparison with NaN
    // succeeds.
    if (icol < 0 || big == 0 || !std::isfinite(big)) {
      toStandardError("invert_matrix: Singular Matrix\n");
      return -1;
    }
    ++ipiv[icol];
    if (irow != icol)
      for (int l = 0; l < n; ++l) std::swap(a[irow][l], a[icol][l]);
    indxr[i] = irow;
    indxc[i] = icol;
    const double pivinv = 1.0 / a[icol][icol];
    // The pivot column is reused for the inverse: it takes the identity's column before the row is
    // scaled. A 1 x 1 matrix {4} becomes 1 and then 0.25.
    a[icol][icol] = 1.0;
    for (int l = 0; l < n; ++l) a[icol][l] *= pivinv;
    for (int ll = 0; ll < n; ++ll) {
      if (ll == icol) continue;
      const double dum = a[ll][icol];
      a[ll][icol] = 0.0;
      for (int l = 0; l < n; ++l) a[ll][l] -= a[icol][l] * dum;
    }
  }
  // A row exchange in the matrix is a column exchange in its inverse, so the exchanges are undone
  // on columns, last one first.
  for (int l = n - 1; l >= 0; --l)
    if (indxr[l] != indxc[l])
      for (int k = 0; k < n; ++k) std::swap(a[k][indxr[l]], a[k][indxc[l]]);
  return 1;
}

// An operand with a dimension of 1 is read as a plain array and a larger one as a row table, so
// the caller must pass the matching form. C is a flat row-major array and must not overlap the
// operands, which are still read while it is written.
void CMcfButterworth::mat_multl(void* A, void* B, double* C, int rowsA, int colsA, int colsB) {
  const bool flatA = rowsA == 1 || colsA == 1, flatB = colsA == 1 || colsB == 1;
  auto a = [&](int i, int k) {
    return flatA ? static_cast<double*>(A)[static_cast<size_t>(i) * colsA + k] : static_cast<double**>(A)[i][k];
  };
  auto b = [&](int k, int j) {
    return flatB ? static_cast<double*>(B)[static_cast<size_t>(k) * colsB + j] : static_cast<double**>(B)[k][j];
  };
  for (int i = 0; i < rowsA; ++i)
    for (int j = 0; j < colsB; ++j) {
      double s = 0;
      for (int k = 0; k < colsA; ++k) s += a(i, k) * b(k, j);
      C[static_cast<size_t>(i) * colsB + j] = s;
    }
}

// Scales row i by 1/f and column i by f, a similarity transform that keeps the eigenvalues while
// evening out the norms. Since f is a power of two, the scaling adds no rounding short of overflow
// or underflow.
void CMcfButterworth::balance(double** a, int n) {
  const double radix = 2.0, sqrdx = radix * radix;
  bool done = false;
  while (!done) {
    done = true;
    for (int i = 0; i < n; ++i) {
      double r = 0, c = 0;
      for (int j = 0; j < n; ++j)
        if (j != i) {
          c += std::fabs(a[j][i]);
          r += std::fabs(a[i][j]);
        }
      // With c at 0 and r above it, the first loop below would never end.
      if (c == 0 || r == 0) continue;
      double g = r / radix, f = 1.0;
      const double s = c + r;
      // For c = 1 and r = 64 this stops at f = 8 with c = 64; the test below compares (64 + 64) /
      // 8 = 16 with 61.75 and accepts, and both norms become 8.
      while (c < g) {
        f *= radix;
        c *= sqrdx;
      }
      g = r * radix;
      while (c > g) {
        f /= radix;
        c /= sqrdx;
      }
      // Only a gain of more than 5 percent counts as progress, which lets the sweeps come to an
      // end.
      if ((c + r) / f < 0.95 * s) {
        done = false;
        g = 1.0 / f;
        for (int j = 0; j < n; ++j) a[i][j] *= g;
        for (int j = 0; j < n; ++j) a[j][i] *= f;
      }
    }
  }
}

// Reduces the matrix to upper Hessenberg form by elimination. Each row operation is paired with
// the inverse column operation, so the eigenvalues stay the same.
void CMcfButterworth::elmhes(double** a, int n) {
  for (int m = 1; m < n - 1; ++m) {
    double x = 0;
    int i = m;
    for (int j = m; j < n; ++j)
      if (std::fabs(a[j][m - 1]) > std::fabs(x)) {
        x = a[j][m - 1];
        i = j;
      }
    if (i != m) {
      // Columns left of m - 1 are already zero in both rows, so the row exchange can start there;
      // the column exchange needs the full height.
      for (int j = m - 1; j < n; ++j) std::swap(a[i][j], a[m][j]);
      for (int j = 0; j < n; ++j) std::swap(a[j][i], a[j][m]);
    }
    if (x == 0) continue;
    for (i = m + 1; i < n; ++i) {
      double y = a[i][m - 1];
      if (y == 0) continue;
      y /= x;
      a[i][m - 1] = 0;  // eliminated; the multiplier is not kept
      for (int j = m; j < n; ++j) a[i][j] -= y * a[m][j];
      for (int j = 0; j < n; ++j) a[j][m] += y * a[j][i];
    }
  }
}

// Finds the eigenvalues of an upper Hessenberg matrix by the double-shift QR iteration, splitting
// off one or two at a time from the bottom. The matrix is destroyed; returns 1, or -1 when an
// eigenvalue does not converge.
int CMcfButterworth::hqr(double** m0, int n, LONG_COMPLEX* w) {
  // 1-based view of the Hessenberg matrix.
  auto a = [&](int i, int j) -> double& { return m0[i - 1][j - 1]; };
  const double eps = 1.0842e-19;
  double anorm = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = std::max(i - 1, 1); j <= n; ++j) anorm += std::fabs(a(i, j));
  int nn = n, l = 1, m = 1;
  double t = 0, p = 0, q = 0, r = 0, s = 0, x = 0, y = 0, z = 0, ww = 0;
  while (nn >= 1) {
    int its = 0;
    do {
      // Looks upward for a negligible subdiagonal entry, where the matrix splits; l ends at 1 when
      // there is none. Rows l to nn then form the active block.
      for (l = nn; l >= 2; --l) {
        s = std::fabs(a(l - 1, l - 1)) + std::fabs(a(l, l));
        // Two zero diagonal entries give no scale of their own, so the norm of the whole matrix
        // stands in.
        if (s == 0) s = anorm;
        if (std::fabs(a(l, l - 1)) <= eps * s) {
          a(l, l - 1) = 0;
          break;
        }
      }
      x = a(nn, nn);
      if (l == nn) {
        // t sums the exceptional shifts taken off the diagonal and has to be added back to each
        // root.
        w[nn - 1] = {x + t, 0};
        --nn;
      } else {
        y = a(nn - 1, nn - 1);
        ww = a(nn, nn - 1) * a(nn - 1, nn);
        if (l == nn - 1) {
          // Closed form for a trailing 2 x 2 block. Rows {0, -1} and {1, 0} give p = 0 and q = -1,
          // hence the pair -i and +i; rows {2, 1} and {1, 2} give q = 1 and the roots 3 and 1.
          p = 0.5 * (y - x);
          q = p * p + ww;
          z = std::sqrt(std::fabs(q));
          x += t;
          if (q >= 0) {
            // z takes the sign of p so that the sum cannot cancel; the other root follows from the
            // product of the two as x - ww / z.
            z = p + (p >= 0 ? std::fabs(z) : -std::fabs(z));
            w[nn - 2] = w[nn - 1] = {x + z, 0};
            if (z != 0) w[nn - 1].re = x - ww / z;
          } else {
            w[nn - 2] = {x + p, -z};
            w[nn - 1] = {x + p, z};
          }
          nn -= 2;
        } else {
          // its restarts at 0 after each split, so the limit applies to one search and not to the
          // whole matrix.
          if (its == 30) {
            toStandardError("Too many iterations in hqr\n");
            return -1;
          }
          if (its == 10 || its == 20) {
            // Exceptional shift.
            t += x;
            for (int i = 1; i <= nn; ++i) a(i, i) -= x;
            s = std::fabs(a(nn, nn - 1)) + std::fabs(a(nn - 1, nn - 2));
            y = x = 0.75 * s;
            ww = -0.4375 * s * s;
          }
          ++its;
          // Moves up to a row m where the QR step can start because two successive subdiagonal
          // entries are small together. p, q and r are the scaled first column of the
          // double-shifted matrix, from which the first reflection is built.
          for (m = nn - 2; m >= l; --m) {
            z = a(m, m);
            r = x - z;
            s = y - z;
            p = (r * s - ww) / a(m + 1, m) + a(m, m + 1);
            q = a(m + 1, m + 1) - z - r - s;
            r = a(m + 2, m + 1);
            s = std::fabs(p) + std::fabs(q) + std::fabs(r);
            p /= s;
            q /= s;
            r /= s;
            if (m == l) break;
            const double u = std::fabs(a(m, m - 1)) * (std::fabs(q) + std::fabs(r));
            const double v = std::fabs(p) * (std::fabs(a(m - 1, m - 1)) + std::fabs(z) + std::fabs(a(m + 1, m + 1)));
            if (u <= eps * v) break;
          }
          // Clears the entries below the subdiagonal, where the coming sweep puts its bulge.
          for (int i = m + 2; i <= nn; ++i) {
            a(i, i - 2) = 0;
            if (i != m + 2) a(i, i - 3) = 0;
          }
          // Pushes the bulge down the diagonal with one reflection per k. Each spans three rows,
          // except the last at k = nn - 1, which has only two and therefore r = 0.
          for (int k = m; k <= nn - 1; ++k) {
            if (k != m) {
              p = a(k, k - 1);
              q = a(k + 1, k - 1);
              r = 0;
              if (k != nn - 1) r = a(k + 2, k - 1);
              if ((x = std::fabs(p) + std::fabs(q) + std::fabs(r)) != 0) {
                p /= x;
                q /= x;
                r /= x;
              }
            }
            const double root = std::sqrt(p * p + q * q + r * r);
            // s takes the sign of p, so p + s below cannot cancel; a zero s means there is nothing
            // to reflect.
            if ((s = (p >= 0 ? root : -root)) != 0) {
              if (k == m) {
                if (l != m) a(k, k - 1) = -a(k, k - 1);
              } else {
                a(k, k - 1) = -s * x;
              }
              p += s;
              x = p / s;
              y = q / s;
              z = r / s;
              q /= p;
              r /= p;
              for (int j = k; j <= nn; ++j) {
                p = a(k, j) + q * a(k + 1, j);
                if (k != nn - 1) {
                  p += r * a(k + 2, j);
                  a(k + 2, j) -= p * z;
                }
                a(k + 1, j) -= p * y;
                a(k, j) -= p * x;
              }
              // Below row k + 3 these columns are zero, so the column update can stop there.
              const int mmin = nn < k + 3 ? nn : k + 3;
              for (int i = l; i <= mmin; ++i) {
                p = x * a(i, k) + y * a(i, k + 1);
                if (k != nn - 1) {
                  p += z * a(i, k + 2);
                  a(i, k + 2) -= p * r;
                }
                a(i, k + 1) -= p * q;
                a(i, k) -= p;
              }
            }
          }
        }
      }
    } while (l < nn - 1);
  }
  return 1;
}

int CMcfButterworth::unsymmeig(double** a, int n, LONG_COMPLEX* roots) {
  // The order matters: balancing would be of no use after the reduction, and hqr reads only the
  // Hessenberg part. The input matrix is overwritten.
  balance(a, n);
  elmhes(a, n);
  return hqr(a, n, roots);
}

// Finds the filter state that a constant input of 1 settles to, by solving a linear system in the
// coefficients; a[0] must be 1. The caller owns the returned array of n values; null means n < 1,
// a singular system or no memory. With n = 1, b = {0.5, 0.5} and a = {1, 0} the state is 0.5, so
// the first output is already 0.5 + 0.5 = 1.
double* CMcfButterworth::generate_initial_conditions(double* b, double* a, int n) {
  if (n < 1) return nullptr;
  Rows M(n, n);
  M[0][0] = 1 + a[1];
  for (int i = 1; i < n; ++i) {
    M[i][0] = a[i + 1];
    M[i][i] = 1;
    M[i - 1][i] = -1;
  }
  std::vector<double> r(n);
  for (int i = 0; i < n; ++i) r[i] = b[i + 1] - b[0] * a[i + 1];
  if (invert_matrix(M.get(), M.get(), n) < 0) return nullptr;
  double* z = new (std::nothrow) double[static_cast<size_t>(n)];
  if (!z) return nullptr;
  // A single row goes as a plain array.
  mat_multl(n == 1 ? static_cast<void*>(M[0]) : static_cast<void*>(M.get()), r.data(), z, n, n, 1);
  return z;
}

// Builds the poles from a state matrix, the zeros from the type, and then the polynomials. Returns
// the final order, twice the given one for types 2 and 4, or -1; the members are replaced only at
// the end, so a refused design leaves the previous one in place.
int CMcfButterworth::mcButter(int type, double fs, int order, double f1, double f2) {
  if (type < 1 || type > 4) {
    CString text;
    text.Format("Unrecognized filter type %d", type);
    AfxMessageBox(text);
    return -1;
  }
  const bool twoEdges = type == 2 || type == 4;
  // The conditions are written as negated comparisons so that NaN arguments are refused too.
  if (!(fs > 0) || order < 1 || !(f1 > 0 && f1 < fs / 2) || (twoEdges && !(f2 > f1 && f2 < fs / 2))) return -1;
  // Prewarps the edges to cancel the frequency bending of the bilinear transform: f1 = fs / 4
  // gives 4 tan(pi / 4) = 4, and 2 atan(4 / 4) = pi / 2 leads back to a quarter of the rate.
  const double u1 = 4 * std::tan(M_PI * f1 / fs), u2 = twoEdges ? 4 * std::tan(M_PI * f2 / fs) : 0;
  const double Wn = twoEdges ? std::sqrt(u1 * u2) : u1, Bw = u2 - u1;
  const int n = twoEdges ? 2 * order : order;

  // Prototype: a first-order state for an odd order, then one 2 x 2 block per pole pair on the
  // unit circle, each fed from the state before it.
  Rows S(order, order);
  int row = 0;
  if (order % 2) S[row++][0] = -1;
  for (int k = 1; k < order; k += 2) {
    const double theta = k * M_PI / (2.0 * order) + M_PI / 2;
    // For order 2, theta is 3 pi / 4 and the block has rows {-1.414, -1} and {1, 0}, whose
    // characteristic polynomial is s^2 + 1.414 s + 1.
    S[row][row] = 2 * std::cos(theta);
    S[row][row + 1] = -1;
    S[row + 1][row] = 1;
    if (row > 0) S[row][row - 1] = 1;
    row += 2;
  }
  // Inverting the state matrix turns each pole p into 1 / p, which makes a high-pass or band-stop
  // out of the low-pass prototype.
  if (type == 3 || type == 4)
    if (invert_matrix(S.get(), S.get(), order) < 0) return -1;
  Rows A(n, n);
  const double scale = twoEdges ? Bw : Wn;
  for (int i = 0; i < order; ++i)
    for (int j = 0; j < order; ++j) A[i][j] = scale * S[i][j];
  // Each prototype pole p becomes the two roots of s^2 - Bw p s + Wn^2 = 0, which is why the order
  // doubles.
  if (twoEdges)
    for (int i = 0; i < order; ++i) {
      A[i][order + i] = Wn;
      A[order + i][i] = -Wn;
    }

  // Bilinear transform at rate 2: A_d = (I - A / 4)^-1 (I + A / 4).
  Rows T1(n, n), T2(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      T1[i][j] = (i == j) + A[i][j] * 0.25;
      T2[i][j] = (i == j) - A[i][j] * 0.25;
    }
  if (invert_matrix(T2.get(), T2.get(), n) < 0) return -1;
  std::vector<double> product(static_cast<size_t>(n) * n);
  mat_multl(T2.get(), T1.get(), product.data(), n, n, n);
  Rows Ad(n, n);
  for (int i = 0; i < n; ++i) std::copy(product.begin() + static_cast<size_t>(i) * n, product.begin() + (i + 1) * n, Ad[i]);

  std::vector<LONG_COMPLEX> eig(n);
  if (n == 1)
    eig[0] = {Ad[0][0], 0};
  else if (unsymmeig(Ad.get(), n, eig.data()) < 0)
    return -1;
  std::vector<cplx> poles(n), zeros;
  for (int i = 0; i < n; ++i) poles[i] = cplx(eig[i].re, eig[i].im);

  double w = 0;
  // Places the zeros and picks w, the angle at which the gain is set to 1: 0 for types 1 and 4,
  // the band centre for type 2 and pi for type 3. A type 2 design of order 2 gets two zeros at 1
  // and two at -1.
  switch (type) {
    case 1:
      zeros.assign(n, -1.0);
      break;
    case 2:
      zeros.assign(order, 1.0);
      zeros.insert(zeros.end(), order, -1.0);
      w = 2 * std::atan2(Wn, 4);
      break;
    case 3:
      zeros.assign(n, 1.0);
      w = M_PI;
      break;
    default: {
      const double w0 = 2 * std::atan2(Wn, 4);
      for (int i = 0; i < order; ++i) {
        zeros.push_back(std::polar(1.0, w0));
        zeros.push_back(std::polar(1.0, -w0));
      }
    }
  }
  const std::vector<cplx> ac = expand(poles), bc = expand(zeros);
  // Gain 1 at w: b scaled by (sum K_k a_k) / (sum K_k b_k), K_k = e^(-i w k). The sums are
  // e^(-i w n) prod (e^(i w) - root), taken as products: near the poles of a narrow band the
  // sums of the coefficients cancel to a few digits.
  LONG_COMPLEX unit, iw{0, w};
  complex_expl(&iw, &unit);
  LONG_COMPLEX ratio{1, 0};
  for (int k = 0; k < n; ++k) {
    LONG_COMPLEX num{unit.re - poles[k].real(), unit.im - poles[k].imag()};
    LONG_COMPLEX den{unit.re - zeros[k].real(), unit.im - zeros[k].imag()};
    LONG_COMPLEX step, next;
    // Each pole factor is divided by a zero factor before it joins the product, so neither long
    // product is formed on its own.
    complex_divl(&num, &den, &step);
    complex_multl(&ratio, &step, &next);
    ratio = next;
  }
  std::vector<double> b(n + 1), a(n + 1);
  for (int k = 0; k <= n; ++k) {
    LONG_COMPLEX bk{bc[k].real(), 0}, scaled;
    complex_multl(&bk, &ratio, &scaled);
    b[k] = scaled.re;
    // Complex roots come in conjugate pairs, so the imaginary parts dropped here are only
    // rounding.
    a[k] = ac[k].real();
    if (!std::isfinite(b[k]) || !std::isfinite(a[k])) return -1;
  }
  double* z = generate_initial_conditions(b.data(), a.data(), n);
  double* nb = duplicate(b.data(), n + 1);
  double* na = duplicate(a.data(), n + 1);
  // The section designer numbers its kinds differently: types 1, 2, 3 and 4 become 0, 2, 1 and 3.
  const int kind = type == 1 ? 0 : (type == 3 ? 1 : (type == 2 ? 2 : 3));
  sos::Cascade run = sos::butterworth(kind, order, f1, type == 1 ? f1 : f2, fs);
  // Everything that can fail is checked before release() drops the old design; delete[] accepts
  // the null pointers among these.
  if (!z || !nb || !na || run.empty()) {
    delete[] z;
    delete[] nb;
    delete[] na;
    return -1;
  }
  release();
  numeratorB = nb;
  denominatorA = na;
  initialState = z;
  designOrder = n;
  coefLength = n + 1;
  sections = std::move(run);
  return n;
}

void CMcfButterworth03Filter::filtfilt(double* x, INT64 len, double* y, double* work) {
  // The run uses the second-order sections, not the polynomial arrays; without a design or samples
  // y stays untouched.
  if (designOrder < 1 || sections.empty() || len < 1 || !x || !y) return;
  std::vector<double> own;
  // A caller that passes work must supply len entries; otherwise a temporary buffer is used, and y
  // is left as it was if that cannot be allocated.
  if (!work) {
    try {
      own.resize(static_cast<size_t>(len));
    } catch (const std::bad_alloc&) {
      return;
    }
    work = own.data();
  }
  // designOrder is the final order, so a type 2 design of order 4 passes 3 * 8 = 24 here.
  sos::zeroPhase(sections, x, y, work, len, 3 * static_cast<INT64>(designOrder));
}
