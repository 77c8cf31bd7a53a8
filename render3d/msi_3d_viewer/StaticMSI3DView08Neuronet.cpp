// The MSI 3D view's network layers: the renderers' lifetime; the drawings are empty steps.
#include "render3d/msi_3d_viewer/StaticMSI3DView08Neuronet.h"

#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"

CVICS3Drenderqv* CStaticMSI3DView01Basic::getVICS3Drenderqv(int create) {
  if (!m_pVICS3Drender && create) m_pVICS3Drender = new CVICS3Drenderqv;
  return m_pVICS3Drender;
}

CSrcNet3Drenderqv* CStaticMSI3DView01Basic::getSwNet3Drender(int create) {
  if (!m_pSrcNet3Drender && create) m_pSrcNet3Drender = new CSrcNet3Drenderqv;
  return m_pSrcNet3Drender;
}

void CStaticMSI3DView01Basic::deleteNetworkRenderers() {
  delete m_pVICS3Drender;
  m_pVICS3Drender = nullptr;
  delete m_pSrcNet3Drender;
  m_pSrcNet3Drender = nullptr;
}

int CStaticMSI3DView08Neuronet::synchNeuronetData() { return 0; }

int CStaticMSI3DView08Neuronet::rendNeuronetLink() { return 0; }

int CStaticMSI3DView08Neuronet::rendNeuronetLinkSRR() { return 0; }

int CStaticMSI3DView08Neuronet::hasSeedResultRegions() { return 0; }

int CStaticMSI3DView08Neuronet::autoFitColor2Sci() { return 0; }

int CStaticMSI3DView08Neuronet::rendNeuronetAxes() { return 0; }

int CStaticMSI3DView08Neuronet::rendNeuronetFiducialPts() { return 0; }

int CStaticMSI3DView08NeuronetVw::synchSrcWaveNetData() { return 0; }

int CStaticMSI3DView08NeuronetVw::rendSrcWaveLink() { return 0; }

int CStaticMSI3DView08NeuronetVw::autoFitColor2Swn() { return 0; }
