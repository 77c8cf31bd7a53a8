// Rigid co-registration of two fiducial sets by their nasion, left and right points: the
// rotation R and translation T with target ~ R*source + T, kept and applied to further points.
#pragma once

class CFiducialqv;

class Ccoregistration {
 public:
  // Starts as the identity map (R = I, T = 0).
  Ccoregistration();
  Ccoregistration(const Ccoregistration&) = default;
  Ccoregistration& operator=(const Ccoregistration&) = default;

  // Fits target ~ R*source + T from left, right and nasion (set or not) and keeps R and T.
  // Returns 0; a null argument leaves R and T as they were.
  int coregistration(const CFiducialqv* source, const CFiducialqv* target);
  // Fits target against a copy of source moved by (nx*sx/2, ny*sy/2, nz*sz/2); the callers'
  // sets stay as they are. Returns what coregistration returns.
  int coregistrationqv(const CFiducialqv* target, const CFiducialqv* source, int nx, int ny, int nz, double sx,
                       double sy, double sz);
  // out = R*in + T; in and out may be the same array. Returns 0.
  int rotateandtransmitPt(const double* in, double* out) const;

  double rotation[3][3];  // row-major
  double translation[3];

 private:
  static void Add_Vectors(double* w, const double* u, const double* v, int n);
  static void Multiply_Matrix_by_Vector(double* u, const double* A, int rows, int cols, const double* v);
  static void Set_Column(double* A, const double* v, int col, int rows, int cols);
};

class Ccoregistrationqv : public Ccoregistration {
 public:
  Ccoregistrationqv() = default;
};
