// CStaticSrcCohqv: the 3D control of the source coherence viewer. It draws the source wave
// network of the bound list's current trial: the loci at both points of every shown item and a
// link where the item's value in the active slice lies beyond a threshold, coloured from the
// graded table or with the basic link material.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"

class CSrcCohFaceqv;

class CStaticSrcCohqv : public CStatD3DMqv {
 public:
  CStaticSrcCohqv();
  ~CStaticSrcCohqv() override;

  // The viewer's defaults: basic link material 0.9, 0.5, 0.5; graded link material 0.9, 0, 0;
  // locus material 0.5, 0.25, 0.25; ball loci; links coloured from the graded table.
  void setDefaults();
  // The binding refreshed and the current trial's source coherence set remembered; null
  // (and nothing remembered) without a trial or set.
  CSrcCohFaceqv* refreshSet();
  // The loci and links of the current trial's set into the engine's frame; the locus and mark
  // shapes rebuilt first when asked. 0 without engine, trial or set, or when an item is missing.
  int rendCCSrcFibers();
  // Thresholds at half the largest and smallest value of all items, ratios from them; 0
  // without a set.
  int autoFitColor2WCC();
  // One frame: the engine set up on the host window when missing, the network when loci or
  // links are shown, presented. 1 when a frame was drawn; 0 when the control is hidden or the
  // engine could not be set up.
  int paintFrame();

  // The settings of the panel and of the drawing, with the trial's set (not owned).
  CSrcNet3Drenderqv net;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
