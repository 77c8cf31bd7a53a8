// The document's view: fits the display to the window once and draws through the facade.
#include "app/SoravexView.h"

#include "afxui/DC.h"
#include "afxui/WinApp.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"

IMPLEMENT_DYNCREATE(CSoravexViewqv, CView)

BEGIN_MESSAGE_MAP(CSoravexViewqv, CView)
  ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrintDirect)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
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
