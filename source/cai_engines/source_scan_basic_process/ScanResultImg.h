// The result-image layer and the scale conversions that the EEG and MEG scan pipelines share:
// result images (creation on the scan grid, active-minus-control, sums, naming and attachment to
// trials, the work trial's results). Base is the pipeline's lead-field layer; it supplies the
// dataset binding, the settings image, the windows, the forward and inverse data and the
// message and memory services. Each pipeline instantiates these in its own library.
#pragma once

#include "afx/String.h"

#include <cstdint>
#include <type_traits>

class CGrid3D;
class CMDTrialqv;
class CMEGDataqv;
class CVolumSourcImagqv;

template <class Base>
class CScanResultImg : public Base {
 public:
  using Forward = std::remove_pointer_t<decltype(Base::fwdData)>;
  using Inverse = std::remove_pointer_t<decltype(Base::timInvData)>;

  // New zero-filled images owned by the caller; null on failure (nothing else changes).
  CVolumSourcImagqv* _91getSam4Grid(const CVolumSourcImagqv* pattern, CGrid3D* grid, int64_t moments, int64_t points,
                                    int64_t slices);
  CVolumSourcImagqv* _91getSam4DataFwd(Forward* forward, int64_t points, int64_t slices);
  CVolumSourcImagqv* _91getSam4DataInv(Inverse* inverse, int64_t points, int64_t slices);
  // -1 takes pointsPerVoxel and the slice count of the current window.
  CVolumSourcImagqv* _91getSam4Default(int64_t points, int64_t slices);

  int _10ActCtlSubCGCQ(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control, CVolumSourcImagqv* out);
  int _10ActCtlSubCGCQF(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control, CVolumSourcImagqv* out);
  int _10ActCtlSubSelect(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control, CVolumSourcImagqv* out);
  int _11Sam2SumCGCQ(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum);
  // The last value of each voxel is a code: the sum keeps the code of the image whose code
  // has the larger magnitude.
  int _11Sam2SumCGCQF(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum);
  int _11Sam2SumSelect(const CVolumSourcImagqv* source, CVolumSourcImagqv* sum);
  int _12CodeFreqStoreImagMFA(CVolumSourcImagqv* image, CMDTrialqv* trial);

  // On success the trial owns the image; on 0 the caller still does.
  int addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& suffix);
  int addNewSrcVolume2Data(double* values, int64_t slices, CVolumSourcImagqv* image);
  int _99addSamACX2wkVtTrl(CVolumSourcImagqv* image, CMDTrialqv* work, int n);
  int _99addSamMultiTrl2CrntOWkTrl(CVolumSourcImagqv* image);
  int _99addSamSum2TrlSum(CVolumSourcImagqv* image1, CVolumSourcImagqv* image2, CVolumSourcImagqv* image3,
                          CMDTrialqv* work, int n);

  using Base::checkMemory;
  using Base::fwdData;
  using Base::markerData;
  using Base::mdTrial;
  using Base::megData;
  using Base::pointsPerVoxel;
  using Base::samSettings;
  using Base::showMessage;
  using Base::sliceCount;
  using Base::trialSelectMode;
  using Base::windowIndex;
  using Base::workTrial;
  using Base::workTrialIndex;

 protected:
  CString multiTrialLabel() const;
  // Hands the work trial back to its dataset (once) and forgets it.
  int returnWorkTrial(CMDTrialqv* work);
};

template <class Base>
class CScanScales : public Base {
 public:
  using Base::megData;

  double getFreq4Scale(int64_t n);
  double getTime4Scale(int64_t n);
  static double getNormalZ(int64_t n, int flag);
  // The noise bandwidth in Hz of the dataset's filter, as the beamformers compute it; 1.0
  // without a dataset.
  static double getSamBWFreq(CMEGDataqv* data);
  // 2 x noise bandwidth / sample rate: the share of the band the filter lets through; 1.0
  // without a dataset or with a zero rate.
  static double getEffectSigFilt(CMEGDataqv* data);
};
