// CEeg_leadfield ... CEeg_leadfieldqv: the EEG lead field of a current dipole in a homogeneous
// sphere (closed form) or in four concentric shells (Legendre series).
#pragma once

#include "source/eeg_source_process/CoordinateTransformation.h"
#include "source/eeg_source_process/EegMath.h"

// Vectors and matrices are addressed from 1, as everywhere in the EEG fit: a position is
// p[1..3], radii and conductivities r[1..4] innermost (brain) first, an electrode table or an
// output table has rows 1..n and columns 1..3. Lengths are in one unit of the caller's choice
// (the fit uses metres); a row holds the potentials at one electrode of unit dipoles along x,
// y and z. A dipole nearer the centre than the minimum dipole radius is moved, in the caller's
// position, to (0, 0, that radius) before the potentials are computed; nothing is shown to the
// user. The operations only read the object and may run on any thread at once.
class CEeg_leadfield : public CEegMathqv {
 public:
  CEeg_leadfield() = default;
  CEeg_leadfield(const CEeg_leadfield&) = default;  // copies the settings
  CEeg_leadfield& operator=(const CEeg_leadfield&) = default;
  ~CEeg_leadfield() override = default;

  // Shell model 1: the closed form with conductivity σ1; 2 and 3: mapped onto four shells
  // (the inner shells take the innermost radius and conductivity); 4: four shells. Returns the
  // model operation's result, or 0 and writes nothing for any other model.
  int computeLeadField(double* position, const double* radii, const double* conductivities,
                       double* const* electrodes, double* const* output, int shellModel,
                       int n) const;
  // Each electrode's own distance from the centre is its sphere's radius, so `radius` does
  // not enter. Returns 1.
  int singleSphereLeadField(double* position, double radius, double conductivity,
                            double* const* electrodes, double* const* output, int n) const;
  // The electrodes are taken on the outer sphere (radius R4); only their directions enter.
  // Returns 1.
  int fourShellLeadField(double* position, const double* radii, const double* conductivities,
                         double* const* electrodes, double* const* output, int n) const;

  // Series settings. Both series (radial and tangential) stop after the order at which the
  // term bound (H/R4)^n, H the dipole's distance from the centre, has stayed below the
  // tolerance times |radial sum| + |tangential sum| for the small-term run of orders, or at
  // the maximum order.
  double m_termTolerance = 1e-12;
  int m_maxTerms = 200;
  int m_smallTermRun = 4;
  // A dipole closer to the centre is moved, in the caller's vector, to (0, 0, this).
  double m_minDipoleRadius = 1e-5;

  // Spherical conversion and Legendre functions for callers; the series runs the same upward
  // Legendre recurrence itself, one order per term.
  CCoordinateTransformationqv m_transformer;
};

class CEeg_leadfieldqv : public CEeg_leadfield {
 public:
  using CEeg_leadfield::CEeg_leadfield;
};

// The process-wide lead field with the default settings, which the dipole fit uses.
const CEeg_leadfieldqv& processEegLeadfield();
