// Virtual-sensor values from sensor data through beamformer weights.
#pragma once

#include "source/meg_beamformer/BeamFormerTime.h"

class CMDTrialqv;

class CVirtualSns08Filter : public CBeamFormerTime07BlockBF {
 public:
  // Empties the squared-inverse work matrices; 1 when the host's window check succeeds.
  int initBeamformer(CMDTrialqv* trial);
  // The virtual-sensor value of one sample b of n sensors: the sum over sensors and the three
  // orientations of b(k) w_o(k) / d, or of its square with vsSquare; d = 1 with vsMean, else
  // n. With vsNormalize each orientation's weights are divided by their largest square first,
  // in a copy: W is left as it is. 0 for n <= 0 or a W of another shape. W has 3 rows by n
  // columns (3S) or n rows by 3 columns (S3).
  double filterSensorData3S(const CMMatrix2Dqv* W, const double* b, int n) const;
  double filterSensorDataS3(const CMMatrix2Dqv* W, const double* b, int n) const;
  // out[i][j] = |data[i]| lf[j][column] + data[i][j] / 2 for the rows and n columns; 1.
  static int filtData4LeadField(double** lf, double** data, double** out, int n, int rows, int column);

 private:
  double filterSensorData(const CMMatrix2Dqv* W, const double* b, int n, bool sensorsInRows) const;
};

class CVirtualSns09Src : public CVirtualSns08Filter {
 public:
  // Makes and owns time-inverse data when none is bound; 1 (0 when memory runs out).
  int initBeamformer4vc();
  int setRemoveDC(bool remove) { return removeDc = remove, 1; }
  int setVcScaleFactor(double factor) { return vcScaleFactor = factor, 1; }
  // No virtual-sensor source is computed here: 0, out untouched (1 would report a value that
  // was never computed).
  int computeVc(const CString& name, double* out) { return (void)name, (void)out, 0; }

  bool removeDc = false;
  double vcScaleFactor = 1e-17;
};
