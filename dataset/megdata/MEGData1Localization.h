// The localisation layers of the dataset chain: MEG fiducials and head frame, EEG fiducial points.
#pragma once

#include "dataset/megdata/MEGData0SensorInfo.h"

class CFiducialqv;
class CHeadLocalizationqv;

// MEG fiducials in the dewar and head frames, head location, dewar region of interest. The
// head localisation's coordinate mode (fidWorkMode: 0 dewar standard, 1 dewar measured, 2 head)
// names the working frame; its current fiducial set is the working MEG set.
class CMEGData1Localization01Meg : public CMEGData0SensorInfo {
 public:
  CMEGData1Localization01Meg() = default;
  ~CMEGData1Localization01Meg() override;

  CHeadLocalizationqv* getHeadLocationDataset() { return &m_fiducials.headLocalization; }
  CFiducialqv* getFidDewarStd();
  CFiducialqv* getFidDewarMsr();
  CFiducialqv* getFidHeadMsr();
  CFiducialqv* getFidWorkMeg();

  // Copy the named set into the working MEG set; 1.
  int setFidDewarStandard2work();
  int setFidDewarMeasure2work();
  int setFidHeadMeasure2work();

  // In the trial (opened, -1 the current) or in every trial (each opened in turn; those that
  // cannot be opened are skipped), every MEG sensor takes its coils' coordinates of the frame as
  // its working ones, then the frame's fiducials become the working MEG set. The one-trial
  // form gives 0, and changes nothing, when its trial cannot be opened.
  // Dewar frame with the measured dewar fiducials.
  int setSnsFidDewar2work(int trial, bool allTrials);
  // Dewar frame with the standard dewar fiducials.
  int setSnsFidDewarStd2work(int trial, bool allTrials);
  // Head frame with the measured head fiducials; the sensors' gains are computed again.
  int setSnsFidHead2work(int trial, bool allTrials);
  // The frame that the coordinate mode names; 0 for another mode.
  int resetSnsFidCoordinate2work(int trial, bool allTrials);

  int initDefaultHeadLocalizationParams();
  CString headCoilChannelName(int, int) const { return CString("Unknown"); }

  int getROIDewar(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin, double& zMax) const;
  // Stores the bounds as given and the sizes max - min (negative for bounds in the wrong order).
  int setROIDewar(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);
  // The default bounds; the sizes stay as they are.
  int resetROIDewar();

 private:
  // Runs the sensor step of a frame change; see setSnsFidDewar2work.
  int moveSensors(int trial, bool allTrials, bool toHead);
};

// EEG fiducial points.
class CMEGData1Localization02Eeg : public CMEGData1Localization01Meg {
 public:
  CMEGData1Localization02Eeg() = default;
  ~CMEGData1Localization02Eeg() override;

  CFiducialqv* getFidWorkEeg();
  // The EEG fiducial set (the working set is copied into it once enough points are found).
  CFiducialqv* getFidEeg() { return &m_fiducials.eeg; }
  // The working set's setUpFiducialPoint(mode).
  int setupFiducialPtsEeg(int mode);
  // Fills the working EEG fiducials from named points (ELCTD_POS_NAME_PXYZ*, null entries
  // allowed): each fiducial point takes the position of the first point whose name, in lower
  // case, occurs in its own lower-cased name. With more than two found, the working set is
  // copied into the EEG fiducial set. The number found; 0 for a null list.
  int setEegFiducialPts(CPtrArray* points);
};
