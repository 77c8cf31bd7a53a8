// The EEG forward model's root and point layers: the potential at an electrode of a current
// dipole in up to four concentric spherical shells (brain, CSF, skull, scalp).
//
// "Type 1" sums the closed multi-shell series (one shell: the closed form of the homogeneous
// sphere); "Type 2" sums a Legendre series over four shells about the model's origin. Both
// series are summed until a term's bound falls below 1e-12 of the terms summed so far, so the
// potential is exact to about that (the sums are cut for no other reason). Lengths are the
// forward data's; conductivities in S/m; the potential of a moment in A m is in volts when the
// lengths are metres. An EEG potential is a true scalar, so the handedness of the system's
// frames does not enter. The model keeps no per-potential state, so several threads may
// compute with one model.
#pragma once

#include "outside/matrix/Vector.h"

#include <mutex>
#include <vector>

class CMeDataForwardqv;
class CSphereqv;
class CWnd;
struct R3Q3x3;

class CEegForward {
 public:
  CEegForward();
  CEegForward(const CEegForward& other);
  CEegForward& operator=(const CEegForward& other);
  ~CEegForward() = default;

  int isFwdOptimized() const { return forwardExpress; }
  // Radii and conductivity sets of the model (innermost first).
  int setRadi(int set);
  int setConductivity(int set);
  // The standard tangent method: q0 = x and q1 = z (OpenGL convention) or y (Matlab);
  // frame position = pos - sphere centre; 0 for another convention or a null argument.
  int set2DVect4SrcAll(const double* pos, const CSphereqv* sphere, R3Q3x3* frame) const;
  int set3DVect4SrcAll(const double* pos, const CSphereqv* sphere, R3Q3x3* frame) const;
  int findTangVect00Std(R3Q3x3* frame) const;

  CVectorqv vecTools;
  CMeDataForwardqv* data = nullptr;  // not owned: the forward data last handed over
  int numSpheres = 4;                 // shells of "Type 1", 1 to 4
  double origin[3] = {0, 0, 0};       // centre of the shells of "Type 2"
  double spare = 0.0;
  double radii[5] = {84.0, 86.67, 94.64, 95.0, 96.0};
  double conductivities[5] = {1.0, 3.0, 0.0125, 1.0, 1.0};
  int seriesSwitch = 1;               // 0 turns "Type 2" off
  double seriesOffLevel = 0.0;
  int forwardType = 1;                // 0 "Type 1", 1 "Type 2"
  CWnd* parentWnd = nullptr;
  int forwardExpress = 0;
  // Threads of the grid passes; 0 uses every core. Each source is computed by one thread.
  int threadCount = 0;

 protected:
  // Coefficients of the series for the current radii and conductivities, by n (index n - 1):
  // "Type 1" four shells (2n+1)^4 / Den_n for the given radii and conductivities, "Type 2" k_n
  // without its source factor. Made (at least `terms` long) when the parameters change; a grid
  // pass takes copies before its threads start.
  std::vector<double> shellTable(const double* radii4, const double* sigma4, int64_t terms) const;
  std::vector<double> legendreTable(int64_t terms) const;
  // The radii and conductivities of "Type 1" for numSpheres 2 to 4; false for another count.
  bool shellParameters(double* radii4, double* sigma4) const;

 private:
  struct Table {
    double key[8] = {};
    std::vector<double> values;
  };
  mutable Table shell4_;
  mutable Table ctf_;
  mutable std::mutex tableLock_;
};

class CEegForward01Point02rtp : public CEegForward {
 public:
  // "Type 2": the potential at the electrode of the dipole (positions relative to origin is
  // done here; a source at the origin has the limit of the series there); 0 when the series is
  // switched off (v 0 when seriesOffLevel is below 1e-20) or for a source outside the outer
  // shell.
  int pointPotentialCtf(const double* electrode, const double* source, const double* moment, double& v) const;
  // The same as a lead field: the potential of unit moments along x, y and z.
  int leadfieldCtf(const double* electrode, const double* source, double* L) const;
  // With a coefficient table of legendreTable (long enough for the source).
  int leadfieldCtfWith(const std::vector<double>& table, const double* electrode, const double* source,
                       double* L) const;
  // Coefficient k_n of the series (with the source's factor) for a source at radius rhoS.
  double calcCoeff(int n, double rhoS) const;
  // P_n(cos theta) and P_n^1(cos theta) (without the Condon-Shortley phase) for n = 0 .. nMax.
  static int calcLegendre(int nMax, double theta, std::vector<double>& p, std::vector<double>& p1);
};

class CEegForward01Point03xyz : public CEegForward01Point02rtp {
 public:
  // "Type 1" by numSpheres; "number of sphere error!" and 0 for another count.
  int pointPotentialMsa(const double* electrode, const double* source, const double* moment, double& v) const;
  int leadfieldMsa(const double* electrode, const double* source, double* L) const;
  // Homogeneous sphere of conductivity sigma (radius only checked); 0 for a radius or sigma
  // that is not positive. A source within 1e-5 of the centre is taken at (0, 0, 1e-5), here
  // and in the four-shell form (which keeps its distance for the eccentricity).
  int leadfield_sphere1(const double* r0, double radius, double sigma, const double* r, double* L) const;
  // Four shells radii4 (innermost first) and sigma4; the electrode is taken on the outer
  // shell (only its direction is used). 0 for a source outside the outer shell.
  int leadfield_sphere4(const double* r0, const double* radii4, const double* sigma4, const double* r, double* L) const;
  // With a coefficient table of shellTable for these radii and conductivities.
  int leadfield_sphere4With(const std::vector<double>& table, const double* r0, const double* radii4,
                            const double* sigma4, const double* r, double* L) const;
};
