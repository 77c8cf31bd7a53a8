// CSrcNet3Drenderqv: the settings record with which a host 3D view draws the source wave network
// of the current trial (links between pairs of source points) into its own scene: it remembers
// the trial's source coherence set, keeps thresholds, colour ratios and switches, fits the
// thresholds to the values, maps a value to a link thickness and a graded colour, builds the
// locus shape, draws the network into a device and opens its settings dialog.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "render3d/d3d_11/MBasicShape.h"
#include "render3d/d3d_11/MMaterial.h"

#include <cstdint>

class CArrayMEDataSetqv;
class CDlgSettingSrcNet;
class CM3Dqv;
class CMDTrialqv;
class CSrcCohFaceqv;
class CStatD3DMqv;

class CSrcNet3Drender {
 public:
  CSrcNet3Drender();
  CSrcNet3Drender(const CSrcNet3Drender&) = delete;
  CSrcNet3Drender& operator=(const CSrcNet3Drender&) = delete;
  ~CSrcNet3Drender();

  // The trial's source coherence set, remembered (null for a trial without one); without a
  // trial the remembered set.
  CSrcCohFaceqv* getSrcCohFace(CMDTrialqv* trial);
  // Counts, current item, range text and slices from the remembered set; 0 without one.
  int getSrcCohParam();
  // Thresholds at half the largest and smallest value, ratios from them; 0 without a set.
  int autoFitColor2WCC();
  // The locus shape (sphere or cube of the set's hub size minimum); 0 without a set.
  int makeSrcLociShape();
  // The graded colour of the device's colour table (as the volume network renderer) into the
  // material (made current) and the packed colour when given; 0 without a device.
  int setV2MaterialPro(CM3Dqv* device, double v, double upper, double lower, double upStep, double downStep,
                       CMMaterialqv* material, uint32_t* colour);
  // setV2MaterialPro with the two thresholds, the two ratios and the graded link material.
  int setV2MaterialProx(CM3Dqv* device, double v);
  // No connection picking: 0.
  int pick3DSrcConnect(CPoint point);

  CMMaterialqv linkMaterial;          // 0.9, 0.5, 0.5
  CMMaterialqv linkMaterialPositive;  // 0.9, 0, 0
  CMMaterialqv linkMaterialNegative;  // 0, 0, 0.9
  CMMaterialqv linkMaterialGraded;    // 0.9, 0.5, 0
  CMMaterialqv lociMaterial;          // 0.8, 0.25, 0.25
  CMMaterialqv lociMaterial2;         // 0.25, 0.25, 0.8 (not used here)
  int lociShapeKind = 1;              // 0 cube, 1 ball, 2 torus (drawn as a ball)
  CMBasicShapeqv lociShape;
  CString rangeText;
  double thresholdNegative = -2.0;
  double thresholdPositive = 2.0;
  double ratioNegative = -0.1;
  double ratioPositive = 0.1;
  int autofitColor = 1;
  int autofitPlace = 1;
  int showLinks = 1;
  int colorLinks = 1;
  int gradedColor = 0;
  int sizeLinks = 0;
  int directLinks = 0;
  int showHubs = 1;
  int markSelect = 1;
  int showFiducials = 1;
  int showActiveOnly = 0;
  int animationFlag = 0;
  int animationInterval = 100;
  int lociRebuild = 1;
  int autofitRequest = 0;
  CSrcCohFaceqv* srcCohFace = nullptr;  // not owned
  int64_t totalConnections = 0;
  int64_t currentConnection = 0;
  int64_t totalSlices = 0;
  int64_t activeSlice = 0;
  CStatD3DMqv* hostControl = nullptr;  // not owned
};

class CSrcNet3Drender02Prcs : public CSrcNet3Drender {
 public:
  // The link thickness of value v on the set's link size range; 1 without a set or range.
  double getConnectSz4CohValue(double v) const;
  // Draws the hubs and links of the remembered set into the device; 0 without device or set,
  // or when an item is missing.
  int rendCCSrcFibers(CM3Dqv* device);
};

class CSrcNet3Drenderqv : public CSrcNet3Drender02Prcs {
 public:
  CSrcNet3Drenderqv() = default;
  ~CSrcNet3Drenderqv();

  // Binds the host control and opens "Settings for Source Coherence 3D Rendering" on this
  // renderer (the list is not used). 1, or 0 when the dialog cannot be made.
  int showDlgSettingSrcNet(CArrayMEDataSetqv* list, CStatD3DMqv* host);

  CDlgSettingSrcNet* dlgSettings = nullptr;  // owned
};
