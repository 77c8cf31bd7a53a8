// The value-colour layer of the sensor and source 3D control: a sensor's value over the selected
// time range becomes an entry of the engine's positive (black-red-yellow) or negative
// (black-blue-cyan) ramp and, through it, a material; the colour scale is fitted to the means of
// the current trial, and centres and sizes are fitted to the sensor array.
//
// Every ramp lookup truncates its index towards zero and holds it in 0..510; an index that is not
// a finite number (a zero step or an empty range) takes entry 0. Colours are written as
// (r, g, b, 1) floats.
#pragma once

#include "dxmath/DirectXMath.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM.h"

class CM3DIndex2Colorqv;

// The 3D colour scale of one sensor kind as the dataset keeps it.
struct CSnsColourScale3D {
  double downStep = 0.0;
  double upStep = 0.0;
  double upper = 0.0;
  double lower = 0.0;
  double stdMin = 0.0;
  double stdMax = 100.0;
};

class CStatD3DM01Basic : public CStatD3DM00MEGData {
 public:
  // (v - upper) / upStep above the upper threshold, (lower - v) / downStep below the lower one,
  // else 0.
  static double getVscale(double v, double upper, double lower, double upStep, double downStep);

  // The mean of samples[start..end] (0 when end < start) on the threshold scale of the control's
  // kind. 0 for another kind or without samples.
  int getD3DColor4V(CMEGDataqv* dataset, double* samples, INT64 start, INT64 end, DirectX::XMVECTOR* colour);
  // The channel's samples over the dataset's selection, as getD3DColor4V. 0 when the selection
  // ends before it starts or the channel has no samples.
  int getD3DColor4ChnVPro(CMEGDataqv* dataset, CMDTrialqv* trial, int channel, DirectX::XMVECTOR* colour);
  // The channel's mean over the selection on the standard scale of the control's kind; 1 also
  // when colour is null.
  int getD3DColor4ChnVStd(CMEGDataqv* dataset, CMDTrialqv* trial, int channel, DirectX::XMVECTOR* colour);
  // The threshold-scale entry of v into the material (null: the kind's value material) and the
  // colour (null: the kind's value colour); the material becomes the engine's current one.
  int setV2MaterialPro(int kind, double v, double upper, double lower, double upStep, double downStep,
                       CMMaterialqv* material, DirectX::XMVECTOR* colour);
  // The standard-scale entry of v into the material and colour, then into the meshes of the
  // current coil shape and the current direction shape, so that the next coil and direction
  // drawn take it.
  int setV2MaterialStd(int kind, double v, double minimum, double maximum, CMMaterialqv* material,
                       DirectX::XMVECTOR* colour);
  // setV2MaterialStd of the channel's mean over the selection with the dataset's standard range
  // of the control's kind and the kind's value material and colour.
  int setChnlV2Material(CMEGDataqv* dataset, CMDTrialqv* trial, int channel);

  // Fits the colour scale of the control's kind to the channel means of the selection (null: the
  // bound dataset).
  int autofitColor2MeasureData(CMEGDataqv* dataset);
  // Fits the kind's box sphere (and display sphere) to the sensor bounding box.
  int autofitSensorCenter(CMEGDataqv* dataset);
  // Fit the seven sphere values of the surfaces (null: the current dataset).
  int findMegSnsSphere(CMEGDataqv* dataset);
  int findEegEltSphere(CMEGDataqv* dataset);

  // The dataset's 3D colour scale of the kind (0 MEG, 1 EEG); false for another kind or no
  // dataset.
  static bool getColourScale3D(const CMEGDataqv* dataset, int kind, CSnsColourScale3D& scale);
  static bool setColourScale3D(CMEGDataqv* dataset, int kind, const CSnsColourScale3D& scale);

  // The entry of the threshold and the standard scale: index into the positive (positive true)
  // or negative table, already held in 0..510.
  static int proEntry(double v, double upper, double lower, double upStep, double downStep, bool& positive);
  static int stdEntry(double v, double minimum, double maximum, bool& positive);

 protected:
  // The engine's ramp, or a process-wide one of the same colours without an engine.
  const CM3DIndex2Colorqv& colourRamp() const;
  const double* rampEntry(int entry, bool positive) const;
  static void writeColour(const double* rgba, DirectX::XMVECTOR* colour);
  CMMaterialqv& kindMaterial(int kind) { return kind == 0 ? m_matMeg : m_matEeg; }
  float* kindColour(int kind) { return kind == 0 ? m_fColorMeg : m_fColorEeg; }
  // setChnlV2Material with the scale and meshes of the given kind.
  int setChnlV2MaterialOfKind(CMEGDataqv* dataset, int channel, int kind);
  // The channel filter of the fits and drawings on the given dataset: the channel exists, is good
  // in all trials unless bad channels are included, and is of the kind (all channels of it or
  // only its measurement channels, by the kind's own switch).
  bool isKindChannel(const CMEGDataqv* dataset, const CMDChannelqv* channel, int index, int kind) const;
  // Clears and fills seven sphere values from the positions of the fitted channels.
  int findSphere(CMEGDataqv* dataset, int kind);
  // The meshes that the next sensor is drawn with: the current coil and direction shapes for
  // MEG, the electrode shape (never the coil's) for EEG, the second null.
  void sensorMeshes(bool meg, CShapeT* (&meshes)[2]);
};
