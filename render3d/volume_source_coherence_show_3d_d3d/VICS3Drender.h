// CVICS3Drenderqv: the settings record with which a host 3D view draws the volume source network
// of the current trial into its own scene. The host reads the fields and draws the connections;
// the renderer keeps the bindings, fits the coherence range, maps a value to a thickness and a
// graded colour, owns the network region and archives its settings ("VICS3DRENDER").
#pragma once

#include "afx/Types.h"
#include "render3d/d3d_11/MMaterial.h"

#include <cstdint>

class CArchive;
class CArrayMEDataSetqv;
class CDlgNetworkAdvancedSettings;
class CDlgVicsSettings;
class CFaceVolumSourceCoherenceImageqv;
class CM3Dqv;
class CMDTrialqv;
class CMEGDataqv;
class CNtwkRegionqv;
class CStatD3DMqv;

namespace netgraded {

// The graded colour of v on the device's colour table: entry 0 between lower and upper, else the
// integer part of the distance past the threshold over the step (0 when not finite) held at 510,
// on the positive ramp above upper and the negative one below lower. The material takes the
// entry's colour and becomes the device's current material; the packed colour (0xFFRRGGBB) is
// written when asked for. 0 without a device or material.
int setV2MaterialPro(CM3Dqv* device, double v, double upper, double lower, double upStep, double downStep,
                     CMMaterialqv* material, uint32_t* colour);

}  // namespace netgraded

// The renderer's settings and bindings, copied member by member.
class CVICS3DrenderFields {
 public:
  int showConnect = 1;
  CMMaterialqv connectMaterial;          // 0.5, 0.5, 0.5
  CMMaterialqv connectMaterialPositive;  // 0.9, 0, 0
  CMMaterialqv connectMaterialNegative;  // 0, 0, 0.9
  CMMaterialqv connectMaterialGraded;    // 0.9, 0, 0.9: filled by setV2MaterialProx
  int connectWeighted = 0;
  double connectSizeMin = 1.0;
  double connectSizeMax = 2.0;
  double connectSizeSlope = 0.5;
  double connectSize = 1.0;
  int connectColor = 1;
  int gradedColor = 0;
  int connectDirection = 1;
  int64_t connectMax = 300;
  int64_t drawnCount = 0;
  double rangeMin = 0.0;
  double rangeMax = 1.0;
  double threshold = 0.5;
  double colorStepPositive = 1.0;
  double colorStepNegative = -1.0;
  int animationFlag = 0;
  int animationInterval = 100;
  CMMaterialqv sourceVoxelMaterial;  // 0.9, 0.9, 0
  CMMaterialqv targetVoxelMaterial;  // 0.9, 0, 0.9
  int showSources = 0;
  double sourceSize = 3.0;
  int showAxes = 0;
  double axisSize = 2.0;
  int axisDirection = 0;
  int showFiducials = 0;
  int showInformation = 0;
  uint32_t textColor = 0xFFFFFFFFu;
  uint32_t limitTextColor = 0xFFFF0000u;
  int autofitColor = 0;
  int autofitPlace = 0;
  CStatD3DMqv* hostControl = nullptr;  // not owned
  CNtwkRegionqv* region = nullptr;     // owned
  CArrayMEDataSetqv* dataSetList = nullptr;  // not owned
  CMEGDataqv* currentData = nullptr;
  CMDTrialqv* currentTrial = nullptr;
  CFaceVolumSourceCoherenceImageqv* imageFace = nullptr;
};

class CVICS3Drender : public CVICS3DrenderFields {
 public:
  CVICS3Drender();
  // A copy holds its own copy of the region; bindings are copied as pointers.
  CVICS3Drender(const CVICS3Drender& other);
  CVICS3Drender& operator=(const CVICS3Drender& other);
  ~CVICS3Drender();

  // Current dataset and trial from the bound dataset list; 1 when there is a current trial.
  int updateMEGData();
  // The current trial's network image facade (remembered), null when it has none. When
  // updateMEGData fails: null with a list bound (its trial is gone), else the remembered one.
  CFaceVolumSourceCoherenceImageqv* getFaceVolumSourceCoherenceImage();
  // The region; an empty one is made first when there is none and create is true.
  CNtwkRegionqv* getNtwkRegionqv(bool create);
};

class CVICS3Drender02Process : public CVICS3Drender {
 public:
  // Range minimum/maximum := smallest/largest |value| of the current slice, threshold := their
  // mean. 1, or 0 without a current image or slice.
  int autoFitColor2Sci();
  // Repaints the host control without erasing; 0 without one.
  int updateViewers();
  // The thickness of a connection of value v (1 when threshold >= range maximum).
  double getConnectSz4CohValue(double v) const;
  // The graded colour of v from the device's colour table into the material (made current) and
  // the packed colour (when given). 0 without a device.
  int setV2MaterialPro(CM3Dqv* device, double v, double upper, double lower, double upStep, double downStep,
                       CMMaterialqv* material, uint32_t* colour);
  // setV2MaterialPro with +/- threshold, the two colour steps and the graded material.
  int setV2MaterialProx(CM3Dqv* device, double v);
};

class CVICS3Drender09File : public CVICS3Drender02Process {
 public:
  static constexpr int kVersion = 20160823;
  // Stores or loads the "VICS3DRENDER" record; 1, or 0 after "CVICS3Drender09File File format
  // error". A refused or cut record leaves the renderer as it was.
  int serialize(CArchive& ar);

 private:
  // The record after the version into (or from) r; 0 when a material or the region fails.
  static int serializeBody(CArchive& ar, CVICS3Drender& r);
};

class CVICS3Drenderqv : public CVICS3Drender09File {
 public:
  CVICS3Drenderqv() = default;
  // A copy starts without dialogs; an assigned renderer keeps its own.
  CVICS3Drenderqv(const CVICS3Drenderqv& other);
  CVICS3Drenderqv& operator=(const CVICS3Drenderqv& other);
  ~CVICS3Drenderqv();

  // Bind to the list and control, then open "Neuronet Settings" on this renderer.
  int showDlgVlmSrcCohShow3DDx(CArrayMEDataSetqv* list, CStatD3DMqv* host);
  // Bind (non-null arguments replace), then open "Advanced Settings" on this renderer's region.
  int showDlgVlmSrcCohShowAdvancedSet(CArrayMEDataSetqv* list, CStatD3DMqv* host);

  CDlgVicsSettings* dlgSettings = nullptr;                  // owned
  CDlgNetworkAdvancedSettings* dlgAdvancedSettings = nullptr;  // owned
};
