// The view's trial drag-and-drop between documents and its drawing switches.
#include "app/SoravexView04Group.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DocTemplate.h"
#include "afxui/WinApp.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"

#include <new>

// Moves a trial from one document to another and flips the drawing switches. startDrag records the
// source in a static shared by the views, foreignDragDocument tells a view whether that source may
// be dropped on it, and dropTrial looks the trial up again and hands it to the target's current
// dataset or to a new one. The record survives a drop refused for its selection and is cleared
// once a drop succeeds or the source proves to be gone. The match mode is static too, so a mode
// chosen in one view governs a drop in another.
IMPLEMENT_DYNAMIC(CSoravexView04Group, CSoravexView03Spectrum)

BEGIN_MESSAGE_MAP(CSoravexView04Group, CSoravexView03Spectrum)
  ON_COMMAND(32976, &CSoravexView04Group::onDragEntireTrial)
  ON_COMMAND(32996, &CSoravexView04Group::onDragMatchBegin)
  ON_COMMAND(32997, &CSoravexView04Group::onDragMatchCenter)
  ON_COMMAND(32998, &CSoravexView04Group::onDragMatchEnd)
  ON_COMMAND(378, &CSoravexView04Group::onOptimizeView)
  ON_UPDATE_COMMAND_UI(378, &CSoravexView04Group::onUpdateOptimizeView)
  ON_COMMAND(33075, &CSoravexView04Group::onUseFastDraw)
  ON_UPDATE_COMMAND_UI(33075, &CSoravexView04Group::onUpdateUseFastDraw)
  ON_COMMAND(33076, &CSoravexView04Group::onRefreshFastDraw)
  ON_UPDATE_COMMAND_UI(33076, &CSoravexView04Group::onUpdateRefreshFastDraw)
  ON_COMMAND(33077, &CSoravexView04Group::onViewDrawBegin)
  ON_UPDATE_COMMAND_UI(33077, &CSoravexView04Group::onUpdateViewDrawBegin)
END_MESSAGE_MAP()

CSoravexView04Group::DragSource CSoravexView04Group::s_dragSource;
int CSoravexView04Group::s_nDragMatchMode = 0;

CSoravexView04Group::CSoravexView04Group() = default;
CSoravexView04Group::~CSoravexView04Group() = default;

namespace {

// Compares addresses and does not dereference doc, so it can be asked about a document that has
// since been closed.
bool isOpenDocument(const CDocument* doc) {
  CWinApp* app = AfxGetApp();
  if (!app || !doc) return false;
  POSITION tp = app->GetFirstDocTemplatePosition();
  while (tp) {
    CDocTemplate* t = app->GetNextDocTemplate(tp);
    POSITION dp = t->GetFirstDocPosition();
    // GetNextDoc advances dp and sets it to null after the last document, which ends the loop.
    while (dp)
      if (t->GetNextDoc(dp) == doc) return true;
  }
  return false;
}

}  // namespace

void CSoravexView04Group::startDrag() {
  CSoravexDocqv* doc = GetDocument();
  CArrayMEDataSetqv* list = doc ? doc->getDatasetList() : nullptr;
  CMEGDataqv* data = currentData();
  // Leaves before the first assignment, so a drag that cannot start keeps the previous record
  // whole instead of half overwritten.
  if (!list || !data || !data->getCurrentTrialPt()) return;
  s_dragSource.view = this;
  s_dragSource.document = doc;
  s_dragSource.dataset = list->getCurrentID();
  s_dragSource.trial = data->getCurrentTrialIndx();
}

CDocument* CSoravexView04Group::foreignDragDocument() const {
  // The document is compared as well as the view, because two views may show the same document and
  // a trial is not dropped back into its own.
  if (!s_dragSource.pending() || s_dragSource.document == m_pDocument || s_dragSource.view == this) return nullptr;
  if (isOpenDocument(s_dragSource.document)) return s_dragSource.document;
  // Its document was closed: nothing is left to drop.
  clearDragSource();
  return nullptr;
}

int CSoravexView04Group::dropTrial() {
  CWaitCursor wait;
  CSoravexDocqv* target = GetDocument();
  // Dropping on the source's own document returns 0 but keeps the record, so the trial can still
  // be dropped elsewhere.
  if (!target || !s_dragSource.pending() || s_dragSource.document == target) return 0;
  // A source whose document was closed, or whose dataset or trial is gone, is forgotten.
  auto* sourceDoc =
      isOpenDocument(s_dragSource.document) ? dynamic_cast<CSoravexDocqv*>(s_dragSource.document) : nullptr;
  CArrayMEDataSetqv* sourceList = sourceDoc ? sourceDoc->getDatasetList() : nullptr;
  CMEGDataqv* source = sourceList ? sourceList->getSessionData(s_dragSource.dataset) : nullptr;
  // The index dates from the start of the drag and the dataset may have lost trials since: index 4
  // is rejected once only 4 trials remain.
  if (!source || s_dragSource.trial < 0 || s_dragSource.trial >= source->getTotalTrial()) {
    clearDragSource();
    return 0;
  }
  INT64 begin = 0, end = 0;
  source->getSelect(begin, end);
  const int mode = s_nDragMatchMode;
  // Mode 0 takes the entire trial and ignores the selection. Modes 1 to 3 need end - begin of at
  // least 1: 100 to 100 is refused, 100 to 101 passes. The record is kept, so the user can change
  // the selection and drop again.
  if (mode >= 1 && mode <= 3 && (begin > end || end - begin < 1)) {
    AfxMessageBox("The size of selection must be larger than 1 ?");
    return 0;
  }
  CMDTrialqv* trial = source->getMDTrial(s_dragSource.trial);
  if (!trial) trial = source->getTrialqv(s_dragSource.trial);
  if (!trial) {
    clearDragSource();
    return 0;
  }
  // Sends the target its file-save command before the trial goes in, so a save that runs writes
  // the state before the drop. The result is ignored and the drop goes on either way.
  target->OnCmdMsg(ID_FILE_SAVE, 0, nullptr, nullptr);
  if (CMEGDataqv* data = target->getCurrentData()) {
    data->dropNewTrial(trial, mode, begin, end);
    data->getTrialqv(-1);
  } else {
    auto* made = new (std::nothrow) CMEGDataqv;
    // Nothing has been added to the target yet, so a failed allocation leaves its list alone and
    // the drag pending.
    if (!made) return 0;
    // Binding derives the names from the document's file; the dataset keeps its own name.
    made->setDocument(target, true);
    made->setSessionName(source->getSessionName() + u"DragDrop");
    made->dropNewMeg(source, trial, mode, begin, end);
    made->getTrialqv(-1);
    // Added after it has been bound, named and filled, so the document and the display bar
    // refreshed below do not meet a half-built dataset.
    target->addNewDataset(made);
    if (CMainFrame* frame = mainFrame()) frame->refreshDisplayBar(target, TRUE);
  }
  // Forgetting the source after success keeps one drag from dropping the same trial twice.
  clearDragSource();
  invalidateData();
  return 1;
}

void CSoravexView04Group::setDragMode(int match) {
  // The work mode belongs to this view's document, the match mode to the whole program; the latter
  // is stored even without a document.
  if (CSoravexDocqv* doc = GetDocument()) doc->m_nWorkMode = 12;
  s_nDragMatchMode = match;
}

void CSoravexView04Group::onDragEntireTrial() { setDragMode(0); }
void CSoravexView04Group::onDragMatchBegin() { setDragMode(1); }
void CSoravexView04Group::onDragMatchCenter() { setDragMode(2); }
void CSoravexView04Group::onDragMatchEnd() { setDragMode(3); }

void CSoravexView04Group::onOptimizeView() {
  CSoravexDocqv* doc = GetDocument();
  if (!doc) return;
  doc->m_bOptimizeView = doc->m_bOptimizeView ? 0 : 1;
  invalidateData();
}

void CSoravexView04Group::onUpdateOptimizeView(CCmdUI* ui) {
  CSoravexDocqv* doc = GetDocument();
  ui->Enable(TRUE);
  ui->SetCheck(doc && doc->m_bOptimizeView ? 1 : 0);
}

void CSoravexView04Group::onUseFastDraw() {
  // Flips the flag without asking for a repaint, unlike the optimise switch above.
  if (CMEGDrawqv* draw = drawer()) draw->fastDraw = draw->fastDraw ? 0 : 1;
}

void CSoravexView04Group::onUpdateUseFastDraw(CCmdUI* ui) {
  CMEGDrawqv* draw = drawer();
  ui->Enable(draw != nullptr);
  ui->SetCheck(draw && draw->fastDraw ? 1 : 0);
}

void CSoravexView04Group::onRefreshFastDraw() { refreshFastDrawBuffers(); }

void CSoravexView04Group::onUpdateRefreshFastDraw(CCmdUI* ui) { ui->Enable(drawer() != nullptr); }

void CSoravexView04Group::onViewDrawBegin() {
  CMainFrame* frame = mainFrame();
  // The bar is refreshed below, so its window has to exist; without it the switch keeps its value
  // too.
  if (!frame || !frame->m_wndDlgBar.GetSafeHwnd()) return;
  frame->m_wndDlgBar.m_nBeginSwitch = frame->m_wndDlgBar.m_nBeginSwitch ? 0 : 1;
  frame->m_wndDlgBar.refreshPosition(nullptr, 1);
}

void CSoravexView04Group::onUpdateViewDrawBegin(CCmdUI* ui) {
  CMainFrame* frame = mainFrame();
  ui->Enable(TRUE);
  ui->SetCheck(frame && frame->m_wndDlgBar.m_nBeginSwitch ? 1 : 0);
}
