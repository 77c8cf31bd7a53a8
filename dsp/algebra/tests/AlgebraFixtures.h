// The test matrices of the algebra tests, built exactly as scripts/make_algebra_goldens.py
// builds them (seeded splitmix64 doubles, exact integer products, Hilbert entries, scaled
// copies), the NumPy/SciPy references it wrote, and small matrix checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

using Matrix = std::vector<std::vector<double>>;

// Doubles in [-1, 1), filled row by row.
Matrix uniform(int rows, int cols, uint64_t seed);
// Integers in [-k, k], filled row by row.
Matrix integers(int rows, int cols, uint64_t seed, int k);
Matrix hilbert(int n);
Matrix product(const Matrix& a, const Matrix& b);  // exact for the small integer matrices
Matrix transpose(const Matrix& a);
Matrix scaled(Matrix a, double factor);
Matrix identity(int n);
// The SVD fixture of that name (as the script lists them).
Matrix svdFixture(const std::string& name);

// Row pointers into a matrix (valid while the matrix lives and keeps its shape).
std::vector<double*> rows(Matrix& a);

double maxAbs(const Matrix& a);
// max |A - U diag(S) V^T| over m x n, U m x n and V n x n given as row pointers.
double reconstructionError(const Matrix& a, double* const* U, const double* S, double* const* V);
// max |Q^T Q - I| of the cols columns of Q (rows x cols).
double orthogonalityError(double* const* Q, int rows, int cols);

struct GoldenSvd {
  const char* name;
  int m, n;
  int rank;
  bool rankIsClear;  // no singular value near numpy's cutoff
  std::vector<double> s;
};
struct GoldenMatrix {
  const char* name;
  int rows, cols;
  std::vector<double> values;  // row by row
};
struct GoldenVector {
  const char* name;
  std::vector<double> values;
};
struct GoldenGeig22 {
  const char* name;
  std::vector<double> a, b, lambda, x;  // x row k: the vector of lambda[k]
};

const std::vector<GoldenSvd>& goldenSvd();
const std::vector<GoldenMatrix>& goldenPinv();
const std::vector<GoldenVector>& goldenEigh();
const std::vector<GoldenGeig22>& goldenGeig22();
const GoldenSvd& svdGolden(const std::string& name);
const GoldenVector& eighGolden(const std::string& name);
extern const int kCovarianceRank;
extern const std::vector<double> kGeneral6Real;
extern const std::vector<double> kGeneral6Imag;
extern const double kDet50;
extern const std::vector<double> kCholesky10;
extern const int kSemidefiniteRank;
extern const std::vector<double> kLstsq40x12;

// The matrices behind the eigen and solve references.
Matrix covariance306();  // X X^T of integer X 306 x 300
Matrix symmetric50();
Matrix general6();
Matrix spd10();          // X X^T + 10 I of integer X 10 x 10
Matrix semidefinite8();  // X X^T of integer X 8 x 5
Matrix det50();
std::vector<double> lstsqRightSide();

}  // namespace fixtures
