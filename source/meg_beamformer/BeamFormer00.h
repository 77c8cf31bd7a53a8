// The root of the time-domain beamformers: every member of the chain, the type names and the
// noise bandwidth of a dataset's filter.
#pragma once

#include "afx/String.h"
#include "dsp/algebra/DataSvd.h"
#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"
#include "source/solver_core/basic/SrcSnsBcm.h"

#include <cstdint>
#include <memory>

class CMDataTimeInverseqv;
class CMEGCxcSrcPrcsqv;
class CMEGDataqv;
class CVolumSourcImagqv;

class CBeamFormer00 {
 public:
  static constexpr int kStates = 3;  // 0 active, 1 control, 2 the third coherence class
  // Diagonal loading of every covariance inversion, relative to the mean eigenvalue.
  static constexpr double kLoading = 0.05;

  CBeamFormer00();
  // The chain owns its time-inverse data and result image and points into its host: not
  // copyable.
  CBeamFormer00(const CBeamFormer00&) = delete;
  CBeamFormer00& operator=(const CBeamFormer00&) = delete;
  ~CBeamFormer00();

  // 0 when there is no host or the time-inverse data are the host's; else frees the owned
  // time-inverse data; 1.
  int cleanDatInvTim();
  int cleanEigSpcMtrx();
  int cleanWorkMatrix();
  CString getBeamformerParameters() const;
  // Noise bandwidth in hertz of the dataset's filter: the sum of |H(f)|^2 x 0.1 over f = 0,
  // 0.1, ... below half the sample rate of the Butterworth filter the settings describe; 1
  // without dataset, rate or filter, 0 for inconsistent corners.
  static double getSamBWFreq(CMEGDataqv* data);

  // The result image of the last scan, handed to the caller (null when none).
  CVolumSourcImagqv* takeResultImage() { return resultImage.release(); }

  CMEGCxcSrcPrcsqv* host = nullptr;
  CMDataTimeInverseqv* timeInverse = nullptr;  // the host's or owned (ownsTimeInverse)
  bool ownsTimeInverse = false;
  int beamformerType = 0;
  int activationPatternType = 1;
  int derivedSetting = 0;
  double lfFactor = 1.0;
  int derivedSettings[6] = {0, 2, 0, 0, 0, 0};
  int& addSourceCovariance = derivedSettings[4];
  double zeroSubstitute = 1e-20;
  double covarianceNoise = 0.0;
  double noiseDensity = 0.0;
  double regularisationRatio = 0.0;
  int perMomentVariant = 1;
  int virtualSensorType = 0;
  int vsMean = 0;
  int vsSquare = 0;
  int vsNormalize = 0;
  int64_t kernelSize = 0;
  int zChoice = 0;
  int statisticChoice = 2;
  CMMatrix2Dqv* eigenSpace1 = nullptr;  // owned
  CMMatrix2Dqv* eigenSpace2 = nullptr;  // owned
  CMMatrix2Dqv sensorData[kStates];
  CMMatrix2Dqv stateMoment[kStates];
  CMMatrix2Dqv stateCov[kStates];
  CMMatrix2Dqv covSum[kStates];
  CMMatrix2Dqv covInv[kStates];
  CMMatrix2Dqv covInv2[kStates];
  CMMatrix2Dqv voxelLf;
  CMMatrix2Dqv voxelLfT;
  CMMatrix2Dqv weights[kStates];
  CMMatrix2Dqv sensorDataT[kStates];
  CMMatrix2Dqv momentData[kStates];
  CBFDatax bfData[kStates];
  CDataSvdqv covSvd[kStates];    // the loaded covariance sums, decomposed
  CMMatrix1Dqv sortedSv[kStates];  // their singular values, largest first
  CMMatrix1Dqv workVector;
  int stateCount = 0;

 protected:
  std::unique_ptr<CVolumSourcImagqv> resultImage;
};
