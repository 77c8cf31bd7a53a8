// The source-scan workspace facade and its record.
#include "render3d/meg_source_scan/MEGSourceScanFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include <new>

namespace {
const char* const kFormatError = "CMEGSourceScanFace9File File format error";
}

CMEGSourceScanFace::~CMEGSourceScanFace() { delete renderer; }

// Without a window object there is nothing to keep the services in.
int CMEGSourceScanFace::setMultiModalUtilityqv(CMultiModalUtilityqv*) { return 0; }
int CMEGSourceScanFace::setFaceAnaData(CFaceAnaDataqv*) { return 0; }
int CMEGSourceScanFace::setMSI3DViewFaceqv(CMSI3DViewFaceqv*, C3DSurfaceMakerqv*) { return 0; }
int CMEGSourceScanFace::setMEGTimeFreqAnalyzFace(CMEGTimeFreqAnalyzFaceqv*) { return 0; }
int CMEGSourceScanFace::setMEGDataPrcsFace(CMEGDataProcFaceqv*) { return 0; }
int CMEGSourceScanFace::setMEGSpctmPrcsFaceqv(CSpctmCCDataPrcsFaceqv*) { return 0; }
int CMEGSourceScanFace::setMSI2DViewFaceqv(CFaceMsi2DViewerqv*, C3DSurfaceMakerqv*) { return 0; }
int CMEGSourceScanFace::setFaceVlmSrcImgPrcsqv(CFaceVlmSrcImgPrcsqv*) { return 0; }
int CMEGSourceScanFace02SrcLocaliz::setMEGVolumetricLocalizeFaceqv(CMEGVolumetricLocalizeFaceqv*) { return 0; }
int CMEGSourceScanFace02SrcLocaliz::setMEGVolumeLocalSpctmFace(CMEGVolumetricLocalizeSpctmFaceqv*) { return 0; }

int CMEGSourceScanFace9File::serializeRenderer(CArchive& ar) {
  INT32 present = renderer ? 1 : 0;
  exchange(ar, present);
  if (!present) return 1;
  if (ar.IsLoading() && !renderer) {
    renderer = new (std::nothrow) CAtmDta2DRndqv;
    if (!renderer) return 0;
  }
  if (renderer->serializeAtmDta2DRndqvx(ar)) return 1;
  if (ar.IsLoading()) {
    // A renderer that was not read must not be stored later as if it had been.
    delete renderer;
    renderer = nullptr;
  }
  return 0;
}

int CMEGSourceScanFace9File::serializeSSF20101003(CArchive& ar) { return serializeRenderer(ar); }

int CMEGSourceScanFace9File::serializeSSF20130328(CArchive& ar) {
  if (!serializeRenderer(ar)) return 0;
  INT32 window = 0;
  exchange(ar, window);
  return window ? 0 : 1;
}

int CMEGSourceScanFace9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGSSCF") << static_cast<INT32>(kVersion);
    if (!serializeSSF20130328(ar)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  int result = 0;
  if (tag == CString("MEGSSCF")) {
    INT32 version = 0;
    ar >> version;
    if (version == 20101003)
      result = serializeSSF20101003(ar);
    else if (version == 20130328)
      result = serializeSSF20130328(ar);
  }
  if (!result) AfxMessageBox(kFormatError);
  return result;
}

CMEGSourceScanFaceqv::~CMEGSourceScanFaceqv() {
  // The window borrows the renderer, which the base deletes after this.
  closeWindow();
}

void CMEGSourceScanFaceqv::closeWindow() {
  delete window;
  window = nullptr;
}

CDialog* CMEGSourceScanFaceqv::showDlgSrcScan(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy,
                                              CAnaDatProcessqv* processing, CMultiModalUtilityqv* utility) {
  if (!list) return nullptr;
  if (!renderer) renderer = new (std::nothrow) CAtmDta2DRndqv;
  if (!renderer) return nullptr;
  if (!window) {
    window = new (std::nothrow) CDlgMEGSourceScanqv;
    if (!window) return nullptr;
  }
  window->m_pRnd = renderer;
  window->m_pAnaDatProcess = processing;
  window->m_pMultiModal = utility;
  window->m_view3D.setMultiModalUtilit(utility);
  window->bindDatasetList(list);
  window->bindAnaData(anatomy);
  if (!window->GetSafeHwnd()) {
    if (!window->Create(megsrcscn::IDD_WORKSPACE)) return nullptr;
  } else {
    window->updateWorkspace();
  }
  window->m_view3D.m_iMarkCurrentChannel = window->m_iMarkCurrentChannel;
  window->ShowWindow(SW_SHOW);
  return window;
}

int CMEGSourceScanFaceqv::updateDlgSrcScan(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy,
                                           CAnaDatProcessqv* processing, CWnd*) {
  if (!window || !window->GetSafeHwnd()) return 0;
  window->m_pAnaDatProcess = processing;
  window->bindDatasetList(list);
  window->bindAnaData(anatomy);
  window->updateWorkspace();
  return window->refreshViews(true);
}
