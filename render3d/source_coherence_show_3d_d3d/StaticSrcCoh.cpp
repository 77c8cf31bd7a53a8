// The source coherence viewer's 3D control: the frame around the network of the shared
// source-network drawing, the rebuild of the locus and mark shapes and the threshold fit.
#include "render3d/source_coherence_show_3d_d3d/StaticSrcCoh.h"

#include "afxui/DC.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "source/source_coherence/SrcCohFace.h"

BEGIN_MESSAGE_MAP(CStaticSrcCohqv, CStatD3DMqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticSrcCohqv::CStaticSrcCohqv() {
  m_pPick = nullptr;
  setDefaults();
}

CStaticSrcCohqv::~CStaticSrcCohqv() = default;

void CStaticSrcCohqv::setDefaults() {
  net.linkMaterial.initMaterialDAS(0.9f, 0.5f, 0.5f);
  net.linkMaterialGraded.initMaterialDAS(0.9f, 0.0f, 0.0f);
  net.lociMaterial.initMaterialDAS(0.5f, 0.25f, 0.25f);
  net.lociShapeKind = 1;
  // The viewer colours every link beyond a threshold from the graded table, with the link
  // size minimum as thickness and no arrow.
  net.gradedColor = 1;
  net.sizeLinks = 0;
  net.directLinks = 0;
  net.hostControl = this;
}

CSrcCohFaceqv* CStaticSrcCohqv::refreshSet() {
  // The set belongs to the trial: without one the remembered set may be gone with it.
  if (!updateMEGData() || !m_pTrial) {
    net.srcCohFace = nullptr;
    return nullptr;
  }
  return net.getSrcCohFace(m_pTrial);
}

int CStaticSrcCohqv::rendCCSrcFibers() {
  CSrcCohFaceqv* face = refreshSet();
  if (!m_pM3D || !face) return 0;
  if (net.lociRebuild) {
    const auto size = static_cast<float>(face->hubSize3D);
    // The mark follows the locus; the locus shape clears the switch once it is built.
    makeMarkShape(size, 6 * size);
  }
  return net.rendCCSrcFibers(m_pM3D);
}

int CStaticSrcCohqv::autoFitColor2WCC() {
  refreshSet();
  return net.autoFitColor2WCC();
}

void CStaticSrcCohqv::OnPaint() {
  CPaintDC dc(this);
  paintFrame();
}

int CStaticSrcCohqv::paintFrame() {
  if (!GetSafeHwnd() || !IsWindowVisible()) return 0;
  if (!m_iInitialized || !m_pM3D) {
    if (!snsSrc3Dinit(m_pWndOwner ? m_pWndOwner : GetParent())) return 0;
    net.lociShape.m_pEngine = m_pM3D;
    m_iInitialized = 1;
  }
  CM3Dqv& e = *m_pM3D;
  if (!beginDefaultFrame()) return 0;
  if (net.showHubs || net.showLinks) rendCCSrcFibers();
  e.rendE();
  e.show(-1, nullptr);
  e.releaseTargetSCB(0);
  return 1;
}
