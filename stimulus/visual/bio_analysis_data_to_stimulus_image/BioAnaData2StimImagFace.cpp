// The stimulus image processor: the shared renderer, the processing dialog and the drawings.
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"

#include "afxui/DC.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBmPrcoess.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataProcess.h"
#include "display/bio_render/BioAnaDataRnd2Dqv.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/DlgImgPrcs4Stim.h"

#include <new>

int CBioAnaData2StimImagFace::m_bMiniMemoryUsage = 0;
CBioAnaDataRnd2Dqv* CBioAnaData2StimImagFace::s_pBioAnaDataRnd2Dqv = nullptr;

namespace {

HDC handleOf(CDC* dc) { return dc ? dc->GetSafeHdc() : nullptr; }

}  // namespace

// The call has to be made here, because a base destructor no longer reaches this class's version,
// which unhooks the shared renderer.
CBioAnaData2StimImagFace::~CBioAnaData2StimImagFace() { cleanClass(); }

// Only a renderer pointing at this object's own picture is reset; one that last drew another
// object's picture keeps it.
int CBioAnaData2StimImagFace::cleanClass() {
  // The shared renderer must not keep pointing at a picture freed here.
  if (s_pBioAnaDataRnd2Dqv && bioImage && s_pBioAnaDataRnd2Dqv->bioImage == bioImage)
    s_pBioAnaDataRnd2Dqv->_resetRender();
  return CBioAnaDataView2Dfaceqv::cleanClass();
}

// A failed allocation leaves the pointer null and gives 0 instead of throwing, so the next call
// tries again.
int CBioAnaData2StimImagFace::checkInitStaticAnaRnd() {
  if (!s_pBioAnaDataRnd2Dqv) s_pBioAnaDataRnd2Dqv = new (std::nothrow) CBioAnaDataRnd2Dqv;
  return s_pBioAnaDataRnd2Dqv ? 1 : 0;
}

// The processors are pointed at the current picture before the dialog borrows them. Its buttons
// change that picture directly, so closing without OK gives 0 but does not take the changes back.
int CBioAnaData2StimImagFace01Prcs::processImage(CWnd* preview) {
  if (!checkInitClass() || !bioImage || !bioImage->get3DPtData()) return 0;
  pointProcessors();
  CDlgImgPrcs4Stim dlg;
  dlg.m_pPreview = preview;
  dlg.m_pColourPrcs = colourProcessor;
  dlg.m_pDataPrcs = geometryProcessor;
  dlg.m_opened = 1;
  return dlg.DoModal() == IDOK ? 1 : 0;
}

CBioAnaDataRnd2Dqv* CBioAnaData2StimImagFace08Show::drawingRenderer() {
  if (m_bMiniMemoryUsage) {
    checkInitStaticAnaRnd();
    if (!bioImage || !s_pBioAnaDataRnd2Dqv) return nullptr;
    // Another object may have drawn through the shared renderer since the last call, so it is
    // brought to this picture before every drawing.
    s_pBioAnaDataRnd2Dqv->checkUpdateBM(bioImage);
    return s_pBioAnaDataRnd2Dqv;
  }
  if (!bioImage || !renderer) return nullptr;
  renderer->bioImage = bioImage;
  return renderer;
}

int CBioAnaData2StimImagFace08Show::draw2XYWH(CDC* dc, int x, int y, int w, int h) {
  CBioAnaDataRnd2Dqv* r = drawingRenderer();
  return r ? r->show2XYWH(handleOf(dc), x, y, w, h) : 0;
}

int CBioAnaData2StimImagFace08Show::drawMoveXY(CDC* dc, int x, int y) {
  CBioAnaDataRnd2Dqv* r = drawingRenderer();
  return r ? r->showMoveXY(handleOf(dc), x, y) : 0;
}

int CBioAnaData2StimImagFace08Show::drawFitCnt(CDC* dc, int& x, int& y, int& w, int& h) {
  CBioAnaDataRnd2Dqv* r = drawingRenderer();
  return r ? r->showFitCnt(handleOf(dc), x, y, w, h, 1, 1, fitQuality) : 0;
}

int CBioAnaData2StimImagFace08Show::drawExactImag(CDC* dc) {
  CBioAnaDataRnd2Dqv* r = drawingRenderer();
  int w = 0, h = 0;
  return r ? r->showExact(handleOf(dc), w, h) : 0;
}

// The rectangle drawn is written into these local copies, so the caller does not learn it;
// drawFitCnt reports it.
int CBioAnaData2StimImagFace08Show::drawFitCntRect(CDC* dc, CRect rect) {
  int x = rect.left, y = rect.top, w = rect.right - rect.left, h = rect.bottom - rect.top;
  return drawFitCnt(dc, x, y, w, h);
}
