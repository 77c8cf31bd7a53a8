// The goodness-of-fit volume scan's image operations: its result image (moments + 3 values per
// voxel), sums of images over trials and the active-minus-control difference.
#pragma once

#include <cstdint>

class CMDataTimeInverseqv;
class CMDTrialqv;
class CMEGVolumLocalqvTimeqv;
class CVolumSourcImagqv;

class CMEGVolumLocal02GOF {
 public:
  // The pipeline's lead fields, moments and data check, in the scan's order; 1 when all succeed.
  int gridSrcScanInit();
  // The zeroed image of T slices on the inverse data's grid with moments + 3 values per voxel;
  // null (with the message) on failure.
  CVolumSourcImagqv* _07cInitStorage4GofMp3(const CMDataTimeInverseqv* inv, int64_t T);
  // S += A value by value; 0 (S unchanged) when either is missing or empty or their voxels,
  // values per voxel or slices differ.
  static int _10SingleSam2Sum(const CVolumSourcImagqv* A, CVolumSourcImagqv* S);
  // out = active - (the control's mean over its slices), per voxel and value, for every slice
  // of the active image; out is shaped as the active image. 0 (out unchanged) for a missing or
  // empty image or a control of other voxels or values per voxel.
  static int _10ActCtlSub2X(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control, CVolumSourcImagqv* out);
  // Names the trial-summed image A (nA trials), control sum C (nC) and their difference X (nX)
  // after the run's label, files each given one in the work trial and gives the work trial
  // back to its dataset. An image the trial does not take is deleted. 0 without a trial.
  int _11KeepSumSam2SumTrl(CVolumSourcImagqv* A, CVolumSourcImagqv* C, CVolumSourcImagqv* X, CMDTrialqv* trial, int nA,
                           int nC, int nX);
  // The fit values of a voxel are not defined for this scan, so the driver cannot scan: it says
  // so, files nothing and returns 0.
  int gridSrcScan();

  CMEGVolumLocalqvTimeqv* pipeline = nullptr;  // not owned
};
