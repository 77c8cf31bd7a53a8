// The three field maps of the magnetic modelling window, all one class (CStaticModelDxQv) on the
// sensor and source 3D control: view 100 the measured field b over the MEG sensors of the scan's
// current voxel, view 200 the field L q of the least-squares moment q = L+ b of the voxel's lead
// fields (or one lead-field column), view 300 the residual b - L q in the unit of the data, with
// the goodness of fit 1 - |b - L q|^2 / |b|^2.
//
// View 100 owns the engine; views 200 and 300 borrow it from their engine view (one device,
// so one GL share group) and draw through it, each on its own frame, which they show in their
// own window: the engine's one chain presents into the measured view's window only.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "source/meg_basic_modeling/ModelFit.h"
#include "source/solver_core/basic/SrcSnsBcm.h"

class CFISrcSnsLf;
class CMEGSensorqv;
class CMEGVolumLocalqvTimeqv;

inline constexpr int kModelViewMeasured = 100;
inline constexpr int kModelViewComputed = 200;
inline constexpr int kModelViewDifference = 300;

class CStaticModelDx01Meas : public CStatD3DMqv {
 public:
  CStaticModelDx01Meas();

  // The lead fields of the current voxel: the forward data's or the inverse data's after
  // useForwardData; null without a scan or data.
  CFISrcSnsLf* leadFields(CMEGVolumLocalqvTimeqv* scan = nullptr) const;
  // The scan's dataset; null without one.
  CMEGDataqv* scanDataset(CMEGVolumLocalqvTimeqv* scan = nullptr) const;
  // The sensor drawn for a record of the holder: the forward data's copy of its channel, else
  // the trial channel's own sensor; null when neither exists.
  CMEGSensorqv* entrySensor(const CFISrcSnsLf& holder, int64_t record) const;
  // b per record of the holder: the mean of the record's channel over the dataset's selection
  // of the current trial (the sample itself for one sample; 0 for a channel without samples).
  // 0 without a dataset, trial or selection.
  int measuredMeans(CMEGDataqv* dataset, const CFISrcSnsLf& holder, std::vector<double>& b) const;
  // Dataset, current trial, a selection that does not end before it starts and lead fields.
  int measuredReady();
  // Every sensor of the lead-field records coloured by its channel's measured mean.
  int drawMeasuredMap();

  CMEGVolumLocalqvTimeqv* scan = nullptr;  // not owned
  CMMaterialqv cubeMaterial;
  float cubeSize = 6.0f;
  CMMaterialqv localSphereMaterial;
  float localSphereRadius = 3.0f;
  CMMaterialqv globalSphereMaterial;
  float globalSphereRadius = 9.0f;
  INT32 useForwardData = 1;

 protected:
  // Sizes the coil and direction meshes from the dataset; false when they cannot be made.
  bool makeSensorShapes(const CSnsShow3DSettings& s);
  // The colour of the threshold scale into the meshes the next sensor is drawn with.
  void colourNextSensor(double v, double upper, double lower, double upStep, double downStep);
  // The sensors of the lead-field records, each coloured by colourOf(record index, value out)
  // when the dataset colours by value; a record whose colour cannot be given ends the map (0).
  template <class ColourOf>
  int drawEntryMap(ColourOf&& colourOf);
};

class CStaticModelDx02Comput : public CStaticModelDx01Meas {
 public:
  // The value of a record: lead-field component 0 to 2, the strength (3) or the modelled field
  // L q (4, from fit). false for another component or a record outside the fit.
  bool entryValue(const CFISrcSnsLf& holder, int64_t record, const CModelFit& fit, double& v) const;
  // The fit of the lead fields to the measured map; 0 when there is no measurement or no
  // lead field (fit cleared).
  int fitToMeasurement(CMEGVolumLocalqvTimeqv* scan, CModelFit& fit) const;
  // Refits the computed colour scale (scan null: the view's). 0 and no change when the scan,
  // its lead fields or a valid component is missing.
  int autofitComputed(CMEGVolumLocalqvTimeqv* scan);
  // Divides the selected values of the lead-field records by their largest magnitude, into
  // the scan's stored lead fields. 0 when they are missing or all zero (nothing changes).
  int normalizeLeadfields();
  // Engine view, scan and lead-field records.
  int sourceReady();
  int drawComputedMap();
  // The frame of view 200: begun, computed map, spheres, source cube, ended. 0 when no frame.
  int paintComputed();
  // The cube at the voxel position. 0 without lead fields or engine.
  int drawSourceCube();

  INT32 leadfieldComponent = 4;
  CStaticModelDx02Comput* engineView = nullptr;  // the view owning the engine; null in it
  INT32 computedSwapChain = 0;
  double computedViewMax = 0.01;
  double computedViewMin = -0.01;
  double computedRatioN = 1.0;
  double computedRatioP = 1.0;
  CDataParameters computedStats;
  bool showLocalSphere = false;
  INT32 showGlobalSphere = 0;

 protected:
  // Borrows the engine view's engine and its additional chain `chain` on the first paint. 0
  // when the engine view has no engine.
  int borrowEngine(INT32& swapChain, INT32 chain);
};

class CStaticModelDx03DiffMeasComp : public CStaticModelDx02Comput {
 public:
  // Refits the computed scale, then the difference scale to the residual b - L q (dataset
  // null: the scan's). 0 and no change of the difference scale when something is missing.
  int autofitDifference(CMEGVolumLocalqvTimeqv* scan, CMEGDataqv* dataset);
  int drawDifferenceMap();

  INT32 differenceSwapChain = 0;
  double differenceRatioN = 1.0;
  double differenceRatioP = 1.0;
  double differenceViewMax = 0.01;
  double differenceViewMin = -0.01;
  CDataParameters differenceStats;
  // The goodness of fit of the last difference refit or paint, 0 to 1.
  double goodnessOfFit = 0.0;
};

class CStaticModelDxQv : public CStaticModelDx03DiffMeasComp {
 public:
  CStaticModelDxQv() = default;
  // A view with an engine view lets go of the borrowed engine; only the measured view
  // releases it.
  ~CStaticModelDxQv() override;

  // One paint of the view by its number. The text shown instead of a map is kept in
  // lastText (empty when a map was drawn). 1 when a frame was presented.
  int paintView();
  // Views 200 and 300 take the engine and their chain now (Refresh). 0 without the engine.
  int takeEngineNow();

  CString lastText;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // A frame begun with the engine's light, material, camera and world. false without one.
  bool beginFrame();
  // Ends the frame and shows it: view 100 through the engine's chain, views 200 and 300 read
  // back into their own window through the platform's window presenter (through the chain when
  // there is none: the frame then stays in the back buffer).
  void endFrame();
  void presentFrame();
};
