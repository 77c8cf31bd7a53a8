// Closed-form rigid fit of two point sets by unit quaternions, and the cyclic Jacobi solver.
#include "core/geometry/ICP.h"

#include <cmath>
#include <limits>

namespace {
// Finds the rotation R and translation T that carry P onto Q in the least-squares sense, pairing
// column j of P with column j of Q. Centroids and the cross-covariance of the pairs form a
// symmetric 4x4 matrix; Jacobi_Cyclic_Method finds its eigenvectors, and the one with the largest
// eigenvalue is the unit quaternion of R. The translation follows from R and the centroids. A
// closest-point match, made once, only feeds the error that ends the loop. The small matrix
// helpers work on row-major arrays.
constexpr int kMaxIterations = 10000;
constexpr double kErrorStep = 0.0002;
constexpr double kEpsilon = 2.220446049250313e-16;
}  // namespace

int CICP::ICPCommon(double R[3][3], double* T, double* P, double* Q, int nPts) { return ICP(R, T, P, Q, nPts); }

int CICP::ICP(double R[3][3], double* T, double* P, double* Q, int nPts) {
  // The upper bound protects the local arrays, which have room for kCols points. On refusal R and
  // T are left untouched.
  if (!R || !T || !P || !Q || nPts < 1 || nPts > kCols) return 0;
  const int n = nPts;
  double p[kCols][3], q[kCols][3];
  for (int j = 0; j < n; ++j) {
    // The inputs have three rows of kCols entries, so coordinate r of point j is at P[r * kCols +
    // j]. The row stride stays kCols even when nPts is smaller.
    Get_Column(p[j], P, j, 3, kCols);
    Get_Column(q[j], Q, j, 3, kCols);
  }

  // Closest points, once, on the untransformed sets; they enter only the error. Ties go to
  // the later column.
  int match[kCols];
  for (int i = 0; i < n; ++i) {
    match[i] = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int j = 0; j < n; ++j) {
      double d[3];
      Subtract_Vectors(d, p[i], q[j], 3);
      // Squared distances suffice, as only their order matters here.
      const double dist = Vector_L2_Norm_Square(d, 3);
      if (dist <= best) {
        best = dist;
        match[i] = j;
      }
    }
  }

  // Centroids and cross-covariance do not depend on R and T.
  double muP[3] = {0, 0, 0}, muQ[3] = {0, 0, 0};
  for (int j = 0; j < n; ++j) {
    Add_Vectors(muP, muP, p[j], 3);
    Add_Vectors(muQ, muQ, q[j], 3);
  }
  Divide_3d_Vector_by_Scalar(muP, n);
  Divide_3d_Vector_by_Scalar(muQ, n);
  double S[9], outer[9];
  Zero_Matrix(S, 3, 3);
  for (int j = 0; j < n; ++j) {
    Multiply_Vector_by_Vector(outer, 3, 3, p[j], q[j]);
    Add_Matrices(S, S, outer, 3, 3);
  }
  Divide_3x3_Matrix_by_Scalar(S, n);
  // Subtracting the product of the centroids from the mean product gives the covariance without
  // centring each point first.
  Multiply_Vector_by_Vector(outer, 3, 3, muP, muQ);
  Subtract_Matrices_3x3(S, S, outer);

  double St[9], A[9], B[9];
  Copy_Matrix(St, S, 3, 3);
  Transpose_Square_Matrix(St, 3);
  Subtract_Matrices_3x3(A, S, St);
  // The three independent entries of the antisymmetric part, taken in cyclic order (1,2), (2,0),
  // (0,1); they fill the border of N.
  const double delta[3] = {A[1 * 3 + 2], A[2 * 3 + 0], A[0 * 3 + 1]};
  const double tr = Trace_of_Matrix(S, 3);
  Add_Matrices(B, S, St, 3, 3);
  for (int i = 0; i < 3; ++i) B[i * 3 + i] -= tr;

  Identity_Matrix_3x3(R);
  double t[3] = {0, 0, 0};
  double ePrev = 0;
  // The matrix N is the same in every pass, and so are R and t. Pass 1 measures the error of the
  // identity pose, pass 2 that of the fit. If the error falls from 5.0 to 0.01, pass 3 measures
  // 0.01 again, sees no gain and stops. The k >= 2 test is there because pass 1 has no earlier
  // error to compare with.
  for (int k = 1;; ++k) {
    double e = 0;
    for (int i = 0; i < n; ++i) {
      double rp[3], d[3];
      Multiply_Matrix_by_Vector(rp, &R[0][0], 3, 3, p[i]);
      Subtract_Vectors(d, q[match[i]], rp, 3);
      Subtract_Vectors(d, d, t, 3);
      e += Vector_L2_Norm_Square(d, 3);
    }
    e /= n;

    // Built anew in each pass because the solver overwrites its input.
    double N[16] = {tr,       delta[0], delta[1], delta[2],  //
                    delta[0], B[0],     B[1],     B[2],      //
                    delta[1], B[3],     B[4],     B[5],      //
                    delta[2], B[6],     B[7],     B[8]};
    double lambda[4], V[16];
    Jacobi_Cyclic_Method(lambda, V, N, 4);
    int chosen = 0;
    for (int i = 1; i < 4; ++i)
      if (lambda[i] >= lambda[chosen]) chosen = i;
    // Eigenvectors are the columns of V. They have unit length, so R needs no scaling, and the
    // sign of the vector does not matter since each term is a product of two components. With q0 =
    // q3 = 0.7071 and the others 0, R turns x into y, a quarter turn about z.
    const double q0 = V[0 * 4 + chosen], q1 = V[1 * 4 + chosen], q2 = V[2 * 4 + chosen], q3 = V[3 * 4 + chosen];
    R[0][0] = q0 * q0 + q1 * q1 - q2 * q2 - q3 * q3;
    R[0][1] = 2 * (q1 * q2 - q0 * q3);
    R[0][2] = 2 * (q1 * q3 + q0 * q2);
    R[1][0] = 2 * (q1 * q2 + q0 * q3);
    R[1][1] = q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3;
    R[1][2] = 2 * (q2 * q3 - q0 * q1);
    R[2][0] = 2 * (q1 * q3 - q0 * q2);
    R[2][1] = 2 * (q2 * q3 + q0 * q1);
    R[2][2] = q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3;

    double rmu[3];
    Multiply_Matrix_by_Vector(rmu, &R[0][0], 3, 3, muP);
    // Makes the rotated centroid of P land on the centroid of Q.
    Subtract_Vectors(t, muQ, rmu, 3);

    // An error that grew stops too.
    if ((k >= 2 && ePrev - e < kErrorStep) || k >= kMaxIterations) break;
    ePrev = e;
  }
  Copy_Vector(T, t, 3);
  return 1;
}

// Diagonalises the symmetric matrix A in place: each rotation zeroes one off-diagonal entry and is
// also applied to V. The eigenvalues come out unsorted, each matching the column of V with its
// index. With n below 1 the outputs are not written.
void CICP::Jacobi_Cyclic_Method(double* eigenvalues, double* V, double* A, int n) {
  if (n < 1) return;
  if (n == 1) {
    eigenvalues[0] = A[0];
    V[0] = 1;
    return;
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) V[i * n + j] = i == j ? 1.0 : 0.0;

  double threshold = 0;
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j) threshold += A[i * n + j] * A[i * n + j];
  // The doubled sum counts both triangles. An already diagonal matrix gives 0, so the loop is
  // skipped and V stays the identity.
  threshold = std::sqrt(threshold + threshold);
  const double limit = threshold * kEpsilon;
  // Starts above the threshold so that the first sweep is not skipped.
  double max = threshold + 1;

  while (threshold > limit) {
    threshold /= 10;
    // A threshold above the largest entry recorded by the last sweep is passed over without a new
    // sweep. Tenfold steps down to the limit end the loop after about 16 rounds.
    if (max < threshold) continue;
    max = 0;
    for (int k = 0; k < n - 1; ++k) {
      double* Ak = A + k * n;
      for (int m = k + 1; m < n; ++m) {
        double* Am = A + m * n;
        // While the threshold is positive this also passes over a zero Ak[m], by which c divides.
        if (std::fabs(Ak[m]) < threshold) continue;
        // tan(phi) = d - c with d = sign(c) * sqrt(c^2 + 1), written without the difference,
        // which cancels to nothing (or to one rounding step of c) once |c| is large.
        const double c = 0.5 * (Ak[k] - Am[m]) / Ak[m];
        const double t = (c < 0 ? -1.0 : 1.0) / (std::fabs(c) + std::hypot(c, 1.0));
        const double sin2 = t * t / (1 + t * t);
        const double cos2 = 1 - sin2;
        double sinPhi = std::sqrt(sin2);
        if (t < 0) sinPhi = -sinPhi;
        const double cosPhi = std::sqrt(cos2);
        const double sin2Phi = 2 * sinPhi * cosPhi;
        const double akk = Ak[k], amm = Am[m], akm = Ak[m];
        // With both diagonal entries 2 and Ak[m] = 1, c is 0 and t is 1, so sin2 and cos2 are 0.5
        // and sin2Phi is 1: the diagonal becomes 3 and 1, the eigenvalues of that block.
        Ak[k] = akk * cos2 + amm * sin2 + akm * sin2Phi;
        Am[m] = akk * sin2 + amm * cos2 - akm * sin2Phi;
        Ak[m] = 0;
        Am[k] = 0;
        for (int i = 0; i < n; ++i) {
          if (i == k || i == m) continue;
          // Picks the copy of each entry that lies in the upper triangle, the one the rotations
          // read and keep up to date.
          double* a = i < k ? &A[i * n + k] : &Ak[i];
          double* b = i < m ? &A[i * n + m] : &Am[i];
          const double na = *a * cosPhi + *b * sinPhi;
          *b = -*a * sinPhi + *b * cosPhi;
          *a = na;
        }
        for (int i = 0; i < n; ++i) {
          double* Vi = V + i * n;
          const double vk = Vi[k] * cosPhi + Vi[m] * sinPhi;
          Vi[m] = -Vi[k] * sinPhi + Vi[m] * cosPhi;
          Vi[k] = vk;
        }
      }
      for (int i = 0; i < n; ++i)
        if (i != k && max < std::fabs(Ak[i])) max = std::fabs(Ak[i]);
    }
  }
  for (int k = 0; k < n; ++k) eigenvalues[k] = A[k * n + k];
}

// The output may be one of the inputs, as in the running sum over S, because each entry depends
// only on its own index.
void CICP::Add_Matrices(double* C, const double* A, const double* B, int rows, int cols) {
  for (int i = 0; i < rows * cols; ++i) C[i] = A[i] + B[i];
}

void CICP::Add_Vectors(double* w, const double* u, const double* v, int n) {
  for (int i = 0; i < n; ++i) w[i] = u[i] + v[i];
}

void CICP::Subtract_Vectors(double* w, const double* u, const double* v, int n) {
  for (int i = 0; i < n; ++i) w[i] = u[i] - v[i];
}

void CICP::Subtract_Matrices_3x3(double* C, const double* A, const double* B) {
  for (int i = 0; i < 9; ++i) C[i] = A[i] - B[i];
}

void CICP::Copy_Matrix(double* dst, const double* src, int rows, int cols) {
  for (int i = 0; i < rows * cols; ++i) dst[i] = src[i];
}

void CICP::Copy_Vector(double* dst, const double* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i];
}

void CICP::Divide_3d_Vector_by_Scalar(double* v, double x) {
  const double r = 1.0 / x;
  for (int i = 0; i < 3; ++i) v[i] *= r;
}

void CICP::Divide_3x3_Matrix_by_Scalar(double* A, double x) {
  const double r = 1.0 / x;
  for (int i = 0; i < 9; ++i) A[i] *= r;
}

void CICP::Multiply_Matrix_by_Scalar(double* A, double x, int rows, int cols) {
  for (int i = 0; i < rows * cols; ++i) A[i] *= x;
}

// The output must not be v: u[i] is stored while later rows still read all of v.
void CICP::Multiply_Matrix_by_Vector(double* u, const double* A, int rows, int cols, const double* v) {
  for (int i = 0; i < rows; ++i) {
    double s = 0;
    for (int j = 0; j < cols; ++j) s += A[i * cols + j] * v[j];
    u[i] = s;
  }
}

void CICP::Multiply_Vector_by_Vector(double* C, int rows, int cols, const double* u, const double* v) {
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) C[i * cols + j] = u[i] * v[j];
}

void CICP::Get_Column(double* v, const double* A, int col, int rows, int cols) {
  for (int i = 0; i < rows; ++i) v[i] = A[i * cols + col];
}

void CICP::Set_Column(double* A, const double* v, int col, int rows, int cols) {
  for (int i = 0; i < rows; ++i) A[i * cols + col] = v[i];
}

void CICP::Identity_Matrix_3x3(double A[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) A[i][j] = i == j ? 1.0 : 0.0;
}

double CICP::Trace_of_Matrix(const double* A, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += A[i * n + i];
  return s;
}

void CICP::Transpose_Square_Matrix(double* A, int n) {
  // Only pairs above the diagonal are visited; going over the full square would swap each pair
  // back.
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double x = A[i * n + j];
      A[i * n + j] = A[j * n + i];
      A[j * n + i] = x;
    }
}

double CICP::Vector_L2_Norm_Square(const double* v, int n) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += v[i] * v[i];
  return s;
}

void CICP::Zero_Matrix(double* A, int rows, int cols) {
  // Tested separately because two negative sizes have a positive product: -2 and -3 would clear 6
  // entries.
  if (rows <= 0 || cols <= 0) return;
  for (int i = 0; i < rows * cols; ++i) A[i] = 0;
}

void CICP::Zero_Vector(double* v, int n) {
  for (int i = 0; i < n; ++i) v[i] = 0;
}
