// CMDTrial7Coh01TimeData and CMDTrial7Coh02SpctmData: a trial's channel coherence in time and its
// cross-channel spectra.
#pragma once

#include "dataset/trial/MDTrial6Analysis.h"

// Channel coherence in time.
class CMDTrial7Coh01TimeData : public CMDTrial6VirtSns {
 public:
  CMDTrial7Coh01TimeData() = default;
  // The trial base deletes the group facade.
  ~CMDTrial7Coh01TimeData() override;

  // The facades, made when missing and create is set; null when that fails.
  CSnsCohFaceqv* getCoherenceFaceqvTime(bool create);
  CGroupMeegCxcFaceqv* getGroupCxcData(int create);
  // The trial takes face (null empties the slot). An occupied slot is given up only when the
  // user agrees to delete the old facade; 0 (and the caller keeps face) when not.
  int setCoherenceFaceqvTime(CSnsCohFaceqv* face);
  int _cleanTrialCoherenceFaceqvTime();
  // Minimum, mean, maximum and RMS of the current point of the current group over the pairs of
  // the coherence data of `kind` (-1 the facade's current kind); 0 without facade or data.
  // Without pairs the minimum and maximum are 0 and the mean and RMS NaN. The bool plays no
  // part.
  int getCohMeasurementResults(int kind, double& minimum, double& mean, double& maximum, double& rms, bool unused);
  // The same four values as text, or "None" without facade or data.
  CString getCohMeasurementResults(int kind);
  // The same over the pairs of the current group whose trial channel's name contains text
  // (case-sensitive); 0 also without channels.
  int getCohMeasurementResultsSN(int kind, CString text, double& minimum, double& mean, double& maximum, double& rms,
                                 bool unused);
};

// Cross-channel spectra.
class CMDTrial7Coh02SpctmData : public CMDTrial7Coh01TimeData {
 public:
  CMDTrial7Coh02SpctmData() = default;
  ~CMDTrial7Coh02SpctmData() override;

  // The facade, made when missing and create is set; null when that fails.
  CMEGSpctmCCDataFaceqv* getTrlSpctmCCDataFace(int create);
  // As setCoherenceFaceqvTime, for the cross-channel spectral facade.
  int setCoherenceFaceqvSpctm(CMEGSpctmCCDataFaceqv* face);
  int _cleanTrialCoherenceFaceqvSpctm();
};
