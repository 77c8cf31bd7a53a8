// Rigid co-registration of two fiducial sets by their nasion, left and right points.
#include "core/geometry/Coregistration.h"

#include "core/geometry/Fiducial.h"
#include "core/geometry/ICP.h"

namespace {
// The three landmarks of the fit, in their column order.
constexpr int kFitPoints = 3;

// Puts the left ear in column 0, the right ear in column 1 and the nasion in column 2. Source and
// target both pass through here, so equal columns hold the same landmark, which the fit relies on.
// Set_Column is private to the class, so this free function receives it as a pointer from
// coregistration.
void fillColumns(const CFiducialqv& fids, double* M, void (*setColumn)(double*, const double*, int, int, int)) {
  double p[3];
  fids.getLeftEar(p[0], p[1], p[2]);
  setColumn(M, p, 0, 3, CICP::kCols);
  fids.getRightEar(p[0], p[1], p[2]);
  setColumn(M, p, 1, 3, CICP::kCols);
  fids.getNasion(p[0], p[1], p[2]);
  setColumn(M, p, 2, 3, CICP::kCols);
}
}  // namespace

Ccoregistration::Ccoregistration() {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) rotation[i][j] = i == j ? 1.0 : 0.0;
    translation[i] = 0;
  }
}

int Ccoregistration::coregistration(const CFiducialqv* source, const CFiducialqv* target) {
  if (!source || !target) return 0;
  // Only the three supplied columns take part in the fit; the rest stay zero and unused.
  double P[3 * CICP::kCols] = {}, Q[3 * CICP::kCols] = {};
  fillColumns(*source, P, &Set_Column);
  fillColumns(*target, Q, &Set_Column);
  CICP icp;
  // P is the source and Q the target; swapping them would give the opposite transform.
  icp.ICPCommon(rotation, translation, P, Q, kFitPoints);
  return 0;
}

int Ccoregistration::coregistrationqv(const CFiducialqv* target, const CFiducialqv* source, int nx, int ny, int nz,
                                      double sx, double sy, double sz) {
  if (!target || !source) return 0;
  CFiducialqv moved(*source);
  // The product is formed in double, so odd counts keep their half: nx = 5 with sx = 0.5 shifts x
  // by 1.25.
  moved.addXYZ2FidPts(nx * sx * 0.5, ny * sy * 0.5, nz * sz * 0.5);
  // The argument order turns round here: this method takes the target first, coregistration the
  // source.
  return coregistration(&moved, target);
}

int Ccoregistration::rotateandtransmitPt(const double* in, double* out) const {
  if (!in || !out) return 0;
  // The temporary lets in and out be one array: every row of the product still reads the unrotated
  // input.
  double rotated[3];
  Multiply_Matrix_by_Vector(rotated, &rotation[0][0], 3, 3, in);
  Add_Vectors(out, rotated, translation, 3);
  return 0;
}

void Ccoregistration::Add_Vectors(double* w, const double* u, const double* v, int n) {
  for (int i = 0; i < n; ++i) w[i] = u[i] + v[i];
}

void Ccoregistration::Multiply_Matrix_by_Vector(double* u, const double* A, int rows, int cols, const double* v) {
  for (int i = 0; i < rows; ++i) {
    double s = 0;
    for (int j = 0; j < cols; ++j) s += A[i * cols + j] * v[j];
    u[i] = s;
  }
}

void Ccoregistration::Set_Column(double* A, const double* v, int col, int rows, int cols) {
  // Row-major storage puts consecutive components cols apart: column 2 fills A[2], A[cols + 2] and
  // A[2 * cols + 2].
  for (int i = 0; i < rows; ++i) A[i * cols + col] = v[i];
}
