// CAtmDta2DRnd2FidCnt03Snsr: the recording's MEG sensors over a slice, the fitted sphere and
// the dewar region cut by the slice, and an empty volume placed around the sensor array.
// CAtmDta2DRnd2FidCnt03VirtSns completes the sensor layers.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2FidCnt03SeegProbe.h"

class CAtmDta2DRnd2FidCnt03Snsr : public CAtmDta2DRnd2FidCnt03SeegProbe {
 public:
  CAtmDta2DRnd2FidCnt03Snsr() = default;
  ~CAtmDta2DRnd2FidCnt03Snsr() override = default;

  bool setShowAllMEGSensors(bool show) { return showAllMEGSensors = show; }
  bool setShowVirtChnlOnly(bool show) { return showVirtChnlOnly = show; }

  // MEG sensors near the current slice, as showElectrode draws electrodes; nothing while
  // only virtual channels are shown. 0 without dataset or current trial, else 1.
  int showMEGSensor(CMEGDataqv* data, CDC* dc, CRect rect, int colour, int plane);
  // The MEG counterparts of the sphere and region overlays of the electrode layer.
  int showSphere(CDC* dc, CRect rect, CSphereqv* sphere, int plane);
  int showSphereXYZR(CDC* dc, CRect rect, double* xyzr, int plane);
  int showROIDewar_Sphere(CDC* dc, CRect rect, double* box, int plane);
  int showSnsDewarROI(CDC* dc, CRect rect, double* box, int plane);
  // Makes the volume an empty 256-voxel cube around the MEG sensor array, placed by the
  // dataset's working MEG fiducials. 1 on success; 0 without volume, dataset, fiducials or
  // when a step fails.
  int setMEG2AnaWHDFids(CMEGDataqv* data);

  bool showAllMEGSensors = false;
  bool showVirtChnlOnly = false;
  CSphereqv* megSphere = nullptr;  // not owned
};

class CAtmDta2DRnd2FidCnt03VirtSns : public CAtmDta2DRnd2FidCnt03Snsr {
 public:
  CAtmDta2DRnd2FidCnt03VirtSns() = default;
  ~CAtmDta2DRnd2FidCnt03VirtSns() override = default;
};
