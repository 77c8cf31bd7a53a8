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
  // The fit of every voxel in use at every sample of trial's window `selection` (as many as
  // image has slices; samples past them have no slice) into image (moments M, at least M + 3
  // values per voxel): with m the voxel's least-squares moment, d^2 the squared residual of the
  // measured field b against m's field and ratio = d^2 / |b|^2, value k := m_k / |m|^2 / d^2
  // (where m_k is not 0), value M := 1 / d^2, value M + 1 := ratio and value M + 2 :=
  // (1 - ratio) x 100, the goodness of fit in percent. A sample with m, d or b of 0 is left. 0
  // without trial, image, pipeline or inverse data, for an image too small, or when the
  // pipeline cannot give a voxel's data or moment.
  int gridTGofScanCmpt(CMDTrialqv* trial, int selection, CVolumSourcImagqv* image);
  // The scan: set-up, the image of window 0's slices and the rented work trial (the last of
  // the dataset), then every selected trial (the work trial itself left out) fitted and summed
  // into the image, which is filed in the work trial as the sum of the trials scanned. 0 with
  // "Error in GOF source estimation" when the image or the work trial cannot be had, when only
  // the current trial is selected (it has no sum to file) or when no trial could be scanned;
  // nothing is then filed.
  int gridSrcScan();
  // The driver after the set-up: the sum over trials and its filing.
  int gridSrcScanPrepared();

  CMEGVolumLocalqvTimeqv* pipeline = nullptr;  // not owned
};
