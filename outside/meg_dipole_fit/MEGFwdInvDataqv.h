// CMEGFwdInvDataqv: the forward/inverse package of the MEG dipole fit: the conducting sphere
// (centre and radius in millimetres, in the dataset's head frame) and the fit settings the
// dialogs share.
#pragma once

#include "afx/String.h"

class CMEGFwdInvDataqv {
 public:
  // The sphere: centre x, y, z and radius r in millimetres. Returns 1.
  int getSphereXYZR(double& x, double& y, double& z, double& r) const;
  int setSphereXYZR(double x, double y, double z, double r);

  double sphere[4] = {0.0, 40.0, 0.0, 90.0};  // the system frame: y up
  int firstSample = 0;  // the sample range a scan fits, both ends included
  int lastSample = 0;
  CString channels;     // channel name prefixes; blank for every MEG channel
  double bandLow = 1.0;  // the frequency scan's band in Hz
  double bandHigh = 40.0;
};
