// CMultipleSignalClassificationScan ... qv: the MUSIC scan of EEG data over grid points inside
// the head, on the sphere lead field.
#pragma once

#include "afx/String.h"
#include "source/eeg_source_process/EegMath.h"
#include "source/eeg_source_process/Eeg_leadfield.h"

// Inputs are addressed from 1 like the rest of the EEG numerics.
class CMultipleSignalClassificationScan {
 public:
  CMultipleSignalClassificationScan() = default;
  CMultipleSignalClassificationScan(const CMultipleSignalClassificationScan&) = default;
  CMultipleSignalClassificationScan& operator=(const CMultipleSignalClassificationScan&) = default;
  virtual ~CMultipleSignalClassificationScan() = default;

  // gridPoints[1..P] each point to four elements 1..4: x, y, z and the value the scan writes,
  // −½·ln of the part of the point's average-referenced lead field outside the signal subspace
  // (the p strongest eigenvectors of the data covariance); 0 outside the innermost sphere.
  // data is T x n (rows are samples). Returns 0; -1 when the covariance or its decomposition
  // cannot be formed, every value then 0: null data shows the covariance's "Covariance data
  // error!", a failed decomposition sets *message (when given).
  int musicScan(double** gridPoints, const double* radii, const double* conductivities,
                double** electrodes, double** data, int P, int shellModel, int n, int T, int p,
                CString* message = nullptr) const;

  CEegMathqv m_statistics;      // covariance and row mean removal
  CEeg_leadfieldqv m_leadField;  // the forward model of the grid points, default settings
};

class CMultipleSignalClassificationScanqv : public CMultipleSignalClassificationScan {
 public:
  CMultipleSignalClassificationScanqv() = default;
  ~CMultipleSignalClassificationScanqv() override = default;
};
