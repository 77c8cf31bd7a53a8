// The document's view: fits the display to the window once and draws through the facade.
#include "app/SoravexView.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/WinApp.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"

IMPLEMENT_DYNCREATE(CSoravexViewqv, CView)

BEGIN_MESSAGE_MAP(CSoravexViewqv, CView)
  ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
  ON_COMMAND(138, &CSoravexViewqv::onShowWholeTrial)
  ON_COMMAND(130, &CSoravexViewqv::onDisplaySettings)
  ON_UPDATE_COMMAND_UI(130, &CSoravexViewqv::onUpdateDataToDraw)
  ON_COMMAND(107, &CSoravexViewqv::onDisplaySettings)
  ON_UPDATE_COMMAND_UI(107, &CSoravexViewqv::onUpdateDataToDraw)
  ON_COMMAND(135, &CSoravexViewqv::onChannelGroup)
  ON_UPDATE_COMMAND_UI(135, &CSoravexViewqv::onUpdateDataToDraw)
  ON_COMMAND(152, &CSoravexViewqv::onContourMapMeg)
  ON_COMMAND(33005, &CSoravexViewqv::onContourMapEeg)
  ON_COMMAND(32977, &CSoravexViewqv::onTopographicWaveMeg)
  ON_COMMAND(33004, &CSoravexViewqv::onTopographicWaveEeg)
  ON_COMMAND(146, &CSoravexViewqv::onSpectrumSettings)
  ON_COMMAND(33116, &CSoravexViewqv::onComputeFourier)
  ON_UPDATE_COMMAND_UI(33116, &CSoravexViewqv::onUpdateComputeFourier)
END_MESSAGE_MAP()

CSoravexViewqv::CSoravexViewqv() = default;
CSoravexViewqv::~CSoravexViewqv() = default;

CSoravexDocqv* CSoravexViewqv::GetDocument() const { return dynamic_cast<CSoravexDocqv*>(m_pDocument); }

void CSoravexViewqv::OnInitialUpdate() {
  CView::OnInitialUpdate();
  CSoravexDocqv* doc = GetDocument();
  if (!doc || !doc->getDatasetList()) return;
  CRect rect;
  GetClientRect(&rect);
  doc->getShow2DFace()->autoFitView(rect, doc->getDatasetList(), true, true);
}

namespace {

// The display toolbar shows the document of the view that is active, never another one.
void refreshBarFor(CSoravexViewqv* view) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CSoravexDocqv* doc = view->GetDocument();
  if (frame && doc) frame->refreshDisplayBar(doc, doc->getDatasetList() != nullptr);
}

}  // namespace

void CSoravexViewqv::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  CView::OnUpdate(sender, hint, hintObject);
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); frame && frame->MDIGetActive() == GetParentFrame())
    refreshBarFor(this);
}

void CSoravexViewqv::OnActivateView(BOOL activate, CView* activatedView, CView* deactivatedView) {
  CView::OnActivateView(activate, activatedView, deactivatedView);
  if (activate) refreshBarFor(this);
}

void CSoravexViewqv::OnDraw(CDC* dc) {
  CSoravexDocqv* doc = GetDocument();
  if (!doc || !doc->getDatasetList() || doc->getDatasetList()->getTotalDataset() == 0) return;
  CRect rect;
  GetClientRect(&rect);
  doc->getShow2DFace()->draw(dc, rect, doc->getDatasetList());
  ++m_nDrawn;
  // The dialog bar shows where this view now stands.
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); frame && frame->m_wndDlgBar.GetSafeHwnd()) {
    frame->m_wndDlgBar.refreshPosition(doc, 1);
    frame->m_wndDlgBar.refreshTriggerList(doc);
  }
}

CArrayMEDataSetqv* CSoravexViewqv::currentList() const {
  CSoravexDocqv* doc = GetDocument();
  return doc && doc->getCurrentData() ? doc->getDatasetList() : nullptr;
}

bool CSoravexViewqv::hasDataToDraw() const {
  CSoravexDocqv* doc = GetDocument();
  CMEGDataqv* data = doc ? doc->getCurrentData() : nullptr;
  return data && data->hasData2Draw();
}

void CSoravexViewqv::onShowWholeTrial() {
  if (!hasDataToDraw()) return;
  CSoravexDocqv* doc = GetDocument();
  CRect rect;
  GetClientRect(&rect);
  doc->getShow2DFace()->autoFitView(rect, doc->getDatasetList(), true, true);
  doc->getShow2DFace()->updateDisplaySetDlg();
  Invalidate(FALSE);
}

void CSoravexViewqv::onDisplaySettings() {
  if (CArrayMEDataSetqv* list = currentList()) GetDocument()->getShow2DFace()->showDisplaySetDlg(this, list);
}

void CSoravexViewqv::onChannelGroup() {
  if (CArrayMEDataSetqv* list = currentList()) GetDocument()->getShow2DFace()->showGroupSelectDlg(this, list);
}

void CSoravexViewqv::onUpdateDataToDraw(CCmdUI* ui) {
  // Without a current dataset the item keeps the state it has.
  CSoravexDocqv* doc = GetDocument();
  if (doc && doc->getCurrentData()) ui->Enable(hasDataToDraw());
}

void CSoravexViewqv::onContourMapMeg() {
  if (CArrayMEDataSetqv* list = currentList()) GetDocument()->getShow2DFace()->showContourMapDlgMeg(this, list);
}

void CSoravexViewqv::onContourMapEeg() {
  if (CArrayMEDataSetqv* list = currentList()) GetDocument()->getShow2DFace()->showContourMapDlgEeg(this, list);
}

void CSoravexViewqv::onTopographicWaveMeg() {
  if (CArrayMEDataSetqv* list = currentList()) GetDocument()->getShow2DFace()->showTopographicWaveDlgMeg(this, list);
}

void CSoravexViewqv::onTopographicWaveEeg() {
  if (CArrayMEDataSetqv* list = currentList()) GetDocument()->getShow2DFace()->showTopographicWaveDlgEeg(this, list);
}

namespace {

// The spectrum and analysis windows leave a dataset alone while a worker changes it.
bool refuseWhileProcessing(CMEGDataqv* data) {
  if (!data || !data->getProcessing()) return false;
  AfxMessageBox("MEG data processing in progress...");
  return true;
}

}  // namespace

void CSoravexViewqv::onSpectrumSettings() {
  CSoravexDocqv* doc = GetDocument();
  if (!doc || refuseWhileProcessing(doc->getCurrentData())) return;
  doc->getSpctmShow2DFace()->showMegSpctmSetStdDlg(doc->getDatasetList(), nullptr);
}

void CSoravexViewqv::onComputeFourier() {
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  CArrayMEDataSetqv* list = doc ? doc->getDatasetList() : nullptr;
  if (!list || list->getTotalDataset() < 1) return;
  CMEGDataqv* data = doc->getCurrentData();
  if (!data || refuseWhileProcessing(data)) return;
  if (data->getTotalTrial() == 0) {
    AfxMessageBox("No trial ?!", MB_OK);
    return;
  }
  if (!data->getTrialqv(-1) || !data->hasData2Draw()) return;
  // The analyser runs without the document's filter selection until that library is built.
  doc->getTimeFreqFace()->ftSettings(data, list, nullptr, this);
}

void CSoravexViewqv::onUpdateComputeFourier(CCmdUI* ui) {
  CSoravexDocqv* doc = GetDocument();
  ui->Enable(doc && doc->getCurrentData());
}
