// The network layers of the MSI 3D view control: CStaticMSI3DView08Neuronet (the volumetric
// source network of the volume-source network renderer) and CStaticMSI3DView08NeuronetVw (the
// source wave network of the source-network renderer). The link, axis and fiducial drawings
// are still empty steps that draw nothing.
#pragma once

#include "render3d/msi_3d_viewer/StaticMSI3DView04MRI.h"

class CStaticMSI3DView08Neuronet : public CStaticMSI3DView06SrcImg {
 public:
  // The current dataset and trial refreshed and handed, with the view, to the volumetric
  // network renderer (built when missing); 1 when it yields a current network image.
  int synchNeuronetData();
  // The links over the whole grid, or between the seed and result regions.
  int rendNeuronetLink();
  int rendNeuronetLinkSRR();
  // 1 when the renderer's network region has its seed or result switch on.
  int hasSeedResultRegions();
  // The renderer's colour scale fitted to the current network image.
  int autoFitColor2Sci();
  int rendNeuronetAxes();
  int rendNeuronetFiducialPts();
};

class CStaticMSI3DView08NeuronetVw : public CStaticMSI3DView08Neuronet {
 public:
  // The source wave network renderer (built when missing) bound to the view; 1 when it yields
  // a coherence facade for the current trial.
  int synchSrcWaveNetData();
  int rendSrcWaveLink();
  int autoFitColor2Swn();
};
