// The source-scan workspace facade: the services handed to the window, showing and updating
// the window, and its record.
#include "render3d/meg_source_scan/MEGSourceScanFace.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include <array>
#include <memory>
#include <new>
#include <optional>

namespace {
const char* const kFormatError = "CMEGSourceScanFace9File File format error";
}

CMEGSourceScanFace::~CMEGSourceScanFace() {
  // The window borrows the renderer: it goes first.
  delete window;
  window = nullptr;
  delete renderer;
}

CDlgMEGSourceScanqv* CMEGSourceScanFace::ensureWindowObject() {
  if (!window) window = new (std::nothrow) CDlgMEGSourceScanqv;
  return window;
}

namespace {
// Makes the window object when missing and lets `keep` store the services in it; 1, or 0 when
// the window object cannot be allocated.
template <class Keep>
int keepInWindow(CMEGSourceScanFace& face, Keep&& keep) {
  CDlgMEGSourceScanqv* w = face.ensureWindowObject();
  if (!w) return 0;
  keep(*w);
  return 1;
}

std::array<CStaticMEGSrcScn2Dqv*, 3> sliceViews(CDlgMEGSourceScanqv& w) {
  return {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial};
}
}  // namespace

int CMEGSourceScanFace::setMultiModalUtilityqv(CMultiModalUtilityqv* utility) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) { w.m_pMultiModal = utility; });
}

int CMEGSourceScanFace::setFaceAnaData(CFaceAnaDataqv* anatomy) {
  // The window hands the list to its slice views and its 3D view (or its placeholder volume
  // while the list has no current volume).
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) { w.bindAnaData(anatomy); });
}

int CMEGSourceScanFace::setMSI3DViewFaceqv(CMSI3DViewFaceqv* viewer, C3DSurfaceMakerqv* tools) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) {
    w.m_pMsi3DFace = viewer;
    w.m_pSegTools = tools;
  });
}

int CMEGSourceScanFace::setMEGTimeFreqAnalyzFace(CMEGTimeFreqAnalyzFaceqv* timeFrequency) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) { w.m_pTimeFreq = timeFrequency; });
}

int CMEGSourceScanFace::setMEGDataPrcsFace(CMEGDataProcFaceqv* processing) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) { w.m_pDataProc = processing; });
}

int CMEGSourceScanFace::setMEGSpctmPrcsFaceqv(CSpctmCCDataPrcsFaceqv* spectral) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) { w.m_pSpctmProc = spectral; });
}

int CMEGSourceScanFace::setMSI2DViewFaceqv(CFaceMsi2DViewerqv* viewer, C3DSurfaceMakerqv* tools) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) {
    for (CStaticMEGSrcScn2Dqv* v : sliceViews(w)) {
      v->m_pMsi2DFace = viewer;
      v->m_pSegTools = tools;
    }
  });
}

int CMEGSourceScanFace::setFaceVlmSrcImgPrcsqv(CFaceVlmSrcImgPrcsqv* images) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) { w.m_pSrcImgPrcs = images; });
}

int CMEGSourceScanFace02SrcLocaliz::setMEGVolumetricLocalizeFaceqv(CMEGVolumetricLocalizeFaceqv* localize) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) {
    w.m_pLocalize = localize;
    for (CStaticMEGSrcScn2Dqv* v : sliceViews(w)) v->m_pLocalize = localize;
    w.m_view3D.m_pLocalize = localize;
  });
}

int CMEGSourceScanFace02SrcLocaliz::setMEGVolumeLocalSpctmFace(CMEGVolumetricLocalizeSpctmFaceqv* localize) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) {
    w.m_pLocalizeSpctm = localize;
    for (CStaticMEGSrcScn2Dqv* v : sliceViews(w)) v->m_pLocalizeSpctm = localize;
    w.m_view3D.m_pLocalizeSpctm = localize;
  });
}

int CMEGSourceScanFace02SrcLocaliz::setMEGVolumetricLocalizeSrcWaveFaceqv(CMEGVolumetricLocalizeSrcWaveFaceqv* localize) {
  return keepInWindow(*this, [&](CDlgMEGSourceScanqv& w) { w.m_pLocalizeSrcWave = localize; });
}

// ---- the record

// What a record gave, taken over only when the whole record was read.
struct CMEGSourceScanFace9File::Loaded {
  std::optional<CAtmDta2DRndSettings> rendererSettings;
  std::unique_ptr<CDlgMEGSourceScanqv> builtWindow;
};

int CMEGSourceScanFace9File::loadRenderer(CArchive& ar, Loaded& loaded) {
  INT32 present = 0;
  ar >> present;
  if (!present) return 1;
  // The settings start from the renderer's own (or a new renderer's) and take what is read.
  CAtmDta2DRndqv fresh;
  const CAtmDta2DRndqv& base = renderer ? *renderer : fresh;
  INT32 version = 0;
  if (!CAtmDta2DRndSettings::readHead(ar, version) || !CAtmDta2DRndSettings::isKnownVersion(version)) return 0;
  // The older layouts restore values of the volume: without one they are not read.
  if (CAtmDta2DRndSettings::isOlderLayout(version) && !base.anaData) return 0;
  CAtmDta2DRndSettings s = base.captureSettings(false);
  if (!s.readBody(ar, version)) return 0;
  loaded.rendererSettings.emplace(std::move(s));
  return 1;
}

int CMEGSourceScanFace9File::_01serializeDlgPelmira(CArchive& ar, Loaded& loaded) {
  INT32 present = 0;
  ar >> present;
  if (!present) return 1;  // an existing window object stays as it is
  CDlgMEGSourceScanqv* target = window;
  if (!target) {
    loaded.builtWindow.reset(new (std::nothrow) CDlgMEGSourceScanqv);
    if (!loaded.builtWindow) return 0;
    target = loaded.builtWindow.get();
  }
  // The window's block changes the window only when read whole.
  return target->serializeDlg(ar);
}

int CMEGSourceScanFace9File::serializeSSF20101003(CArchive& ar, Loaded& loaded) { return loadRenderer(ar, loaded); }

int CMEGSourceScanFace9File::serializeSSF20130328(CArchive& ar, Loaded& loaded) {
  if (!loadRenderer(ar, loaded)) return 0;
  INT32 window = 0;
  ar >> window;
  return window ? _01serializeDlgPelmira(ar, loaded) : 1;
}

int CMEGSourceScanFace9File::store(CArchive& ar) {
  ar << CString("MEGSSCF") << static_cast<INT32>(kVersion) << static_cast<INT32>(renderer ? 1 : 0);
  if (renderer && !renderer->serializeAtmDta2DRndqvx(ar)) return 0;
  const INT32 hasWindow = window ? 1 : 0;
  ar << hasWindow;
  if (window) {
    ar << hasWindow;
    if (!window->serializeDlg(ar)) return 0;
  }
  ar.Flush();
  return 1;
}

int CMEGSourceScanFace9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) return store(ar);
  // A record cut short throws to the document's reader; nothing of it is kept.
  Loaded loaded;
  int result = 0;
  CString tag;
  ar >> tag;
  if (tag == CString("MEGSSCF")) {
    INT32 version = 0;
    ar >> version;
    if (version == 20101003)
      result = serializeSSF20101003(ar, loaded);
    else if (version == 20130328)
      result = serializeSSF20130328(ar, loaded);
  }
  if (!result) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  if (loaded.rendererSettings) {
    if (!renderer) renderer = new (std::nothrow) CAtmDta2DRndqv;
    if (!renderer) return 0;
    renderer->applySettings(*loaded.rendererSettings);
  }
  if (loaded.builtWindow) window = loaded.builtWindow.release();
  return 1;
}

// ---- showing and updating

CMEGSourceScanFaceqv::~CMEGSourceScanFaceqv() { closeWindow(); }

void CMEGSourceScanFaceqv::closeWindow() {
  delete window;
  window = nullptr;
}

CDialog* CMEGSourceScanFaceqv::showDlgSrcScan(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy,
                                              CAnaDatProcessqv* processing, CMultiModalUtilityqv* utility) {
  CDlgMEGSourceScanqv* w = ensureWindowObject();
  if (!w) return nullptr;
  if (!renderer) {
    renderer = new (std::nothrow) CAtmDta2DRndqv;
    if (!renderer) return nullptr;
    renderer->autoZoom = 0;
    renderer->set3PlaneZoom(1.0f);
  }
  // Bound before the window is created, so that its first refresh shows the data.
  w->m_pRnd = renderer;
  w->bindDatasetList(list);
  w->bindAnaData(anatomy);
  w->m_pAnaDatProcess = processing;
  w->m_pMultiModal = utility;
  w->m_view3D.setMultiModalUtilit(utility);
  if (!w->GetSafeHwnd() && !w->Create(megsrcscn::IDD_WORKSPACE)) return nullptr;
  w->m_iCreated = 1;
  // The view's own switch for the cross on the current channel's sensor takes the option.
  w->m_view3D.m_iShowMegSelMark = w->m_iMarkCurrentChannel;
  w->autofitSensorColor();
  w->autofit2DViews();
  w->ShowWindow(SW_SHOWNORMAL);
  w->updateWorkspace();
  w->autofit2DViews();
  w->SetForegroundWindow();
  return w;
}

int CMEGSourceScanFaceqv::updateDlgSrcScan(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy,
                                           CAnaDatProcessqv* processing, CWnd*) {
  if (!window || !window->GetSafeHwnd() || !window->IsWindowVisible()) return 0;
  window->bindDatasetList(list);
  window->bindAnaData(anatomy);
  window->m_pAnaDatProcess = processing;
  window->autofitSensorColor();
  for (CWnd* v : std::initializer_list<CWnd*>{&window->m_viewAxial, &window->m_viewCoronal, &window->m_viewSagittal,
                                              &window->m_view3D})
    if (v->GetSafeHwnd()) v->Invalidate(FALSE);
  return 1;
}
