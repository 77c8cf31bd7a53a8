// The MSI 3D view's structural and source image layers: bindings and the reset command; the
// drawings, pointer modes and picks are empty steps.
#include "render3d/msi_3d_viewer/StaticMSI3DView04MRI.h"

#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"

BEGIN_MESSAGE_MAP(CStaticMSI3DView04MRI, CStaticMSI3DView03MEG)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_VIEW_RESET, &CStaticMSI3DView04MRI::OnViewReset)
END_MESSAGE_MAP()

int CStaticMSI3DView04MRI::rendMri3D() { return 0; }

int CStaticMSI3DView04MRI::rendMriSelector() { return 0; }

int CStaticMSI3DView04MRI::rendMriFidPts() { return 0; }

int CStaticMSI3DView04MRI::updateAnaData() {
  m_pAnaData = m_pFaceAnaData ? m_pFaceAnaData->getAnaData(-1) : nullptr;
  return m_pAnaData ? 1 : 0;
}

int CStaticMSI3DView04MRI::setFaceAna(CFaceAnaDataqv* list) {
  m_pFaceAnaData = list;
  m_pAnaData = list ? list->getAnaData(-1) : nullptr;
  return 1;
}

int CStaticMSI3DView04MRI::setupMsi3Drender() { return 0; }

int CStaticMSI3DView04MRI::pick3DPtLink2DViews(int, int) { return 0; }

int CStaticMSI3DView04MRI::pickPtSgmnt3D(int, int) { return 0; }

int CStaticMSI3DView04MRI::mouseMoveMRI(CPoint) { return 0; }

int CStaticMSI3DView04MRI::mouseWheelMRI(UINT, short) { return 0; }

void CStaticMSI3DView04MRI::OnViewReset() {
  if (m_pM3D) m_pM3D->resetWorldArchBall();
  redraw(TRUE);
}

int CStaticMSI3DView06SrcImg::updateSrcFace() {
  updateMEGData();
  m_pFaceSam = m_pTrial ? m_pTrial->getVolumeSrcFaceqv(false) : nullptr;
  return m_pFaceSam ? 1 : 0;
}

int CStaticMSI3DView06SrcImg::rendSam3D() { return 0; }

int CStaticMSI3DView06SrcImg::rendSrcSelector() { return 0; }

int CStaticMSI3DView06SrcImg::mouseMoveSrc(CPoint) { return 0; }

int CStaticMSI3DView06SrcImg::mouseWheelSrc(UINT, short, CPoint) { return 0; }
