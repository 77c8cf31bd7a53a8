// CMDTrial8Show: the 2D layouts of a trial's MEG sensors and EEG electrodes.
#pragma once

#include "dataset/trial/MDTrial7Coherence.h"

// 2D sensor and electrode layout.
class CMDTrial8Show : public CMDTrial7Coh02SpctmData {
 public:
  CMDTrial8Show() = default;
  ~CMDTrial8Show() override = default;

  // Perspective layout of the measuring MEG sensors (EEG electrodes) seen from above the array:
  // the 2D positions start at 0 and are divided by `divisor`, which becomes the layout scale.
  // With `refresh` the 3D box is measured first. 0 when refused (also for a divisor that is not
  // positive, or when the work buffer cannot be allocated).
  int projectMegMeasureSns3Dto2Dstd(double divisor, bool refresh);
  int projectEegMeasureElectrode3Dto2Dstd(double divisor, bool refresh);
  // The same perspective, flatter, for the channels whose flag is non-zero; `count` must be the
  // channel count. Positions are kept within -400 to 400 before the shift; layout scale 1.
  int projectMegMeasureSns3Dto2Dpro(int count, const int* use);
  int projectEegMeasureSns3Dto2Dpro(int count, const int* use);
  // Azimuthal equidistant layout about the height axis; layout scale 1.
  int projectMegCart3DCoilTo2DPlanVsm();
  int projectEegCart3DCoilTo2DPlanVsm();
  // Scales an existing layout so that its larger side becomes `size` (> 0).
  int scanMegMeasureSns2Dsz(double size);
  int scanEegMeasureSns2Dsz(double size);
  bool isMegSnsr2dPlaneDone() const { return m_sensorLayout.megLaidOut2D != 0; }
  bool isEegElectrod2dPlaneDone() const { return m_sensorLayout.eegLaidOut2D != 0; }
  // The largest half extent of the 3D box; with `refresh` the box is measured first and an
  // array without sensors gives -1.
  double getRadius1stCoilMaxMeg(bool refresh);
  double getRadiusElectrodeMaxEeg(bool refresh);
  // Working position (and normal direction when `direction` is given) of coil `coil` (-1 the
  // current coil) of the MEG channel at `index`; the outputs are zeroed first; 0 when there is
  // no such channel or coil.
  int getChnlLoci_PhycVirt(int index, bool measuringOnly, int coil, double* position, double* direction = nullptr);
  // Renames the measuring MEG channels after their place in the MEG layout: "MEG" in the
  // recorded name becomes side (MZ, ML, MR) and region (T, F, C, O, P).
  int codeSnsLocation2Name();
  int neuromagNum2name() { return 1; }

 private:
  // The shared steps of the MEG (meg true) and EEG layouts.
  int project3Dto2Dstd(bool meg, double divisor, bool refresh);
  int project3Dto2Dpro(bool meg, int count, const int* use);
  int projectCart3DTo2DPlanVsm(bool meg);
  int scale2Dsz(bool meg, double size);
  double radiusMax(bool meg, bool refresh);
  // Subtracts (minX, minY) from the layout position of every channel `takes` accepts, divides
  // by `divisor` and stores the new bounds and `scale` in the extent; sets the done flag.
  template <class Takes>
  void finishLayout(bool meg, double minX, double minY, double divisor, double scale, Takes takes);
};
