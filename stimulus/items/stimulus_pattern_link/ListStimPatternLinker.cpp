// The linked pattern item's element list: columns, icons, rows, appending an element and the
// add, edit and delete commands of the settings dialog's menu.
#include "stimulus/items/stimulus_pattern_link/ListStimPatternLinker.h"

#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_pattern_link/DlgStimPatternLinkSettings.h"
#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"
#include "stimulus/items/stimulus_pattern_parallel/PatternChildList.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include <memory>
#include <new>

namespace {

const char* const kColumns[9] = {"Order", "Mode", "Trigger", "Duration(ms)", "Interval", "trials",
                                 "Name", "SlfRnd-Time", "SlfRnd-Intvl"};
const UINT kIcons[7] = {IDI_PL_ELEMENT_OTHER,   IDI_PL_ELEMENT_AUDITORY, IDI_PL_ELEMENT_VISUAL,
                        IDI_PL_ELEMENT_VIDEO,   IDI_PL_ELEMENT_SENSORY,  IDI_PL_ELEMENT_MOTOR,
                        IDI_PL_ELEMENT_PARALLEL};

}  // namespace

IMPLEMENT_DYNAMIC(CListStimPatternLinker, CListCtrl)
IMPLEMENT_DYNAMIC(CListStimPatternLinkerqv, CListStimPatternLinker)

CListStimPatternLinker::~CListStimPatternLinker() { dropPatternChildImages(*this); }

int CListStimPatternLinker::initImageLists() {
  setPatternChildImages(*this, m_imageLarge, m_imageSmall, kIcons, 7, ILC_COLOR4);
  initColumns();
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
  return 1;
}

int CListStimPatternLinker::initColumns() {
  insertPatternChildColumns(*this, kColumns);
  return 1;
}

int CListStimPatternLinker::iconIndexOfModule(int module) {
  switch (module) {
    case kStimModuleVisual: return 2;
    case kStimModuleAuditory: return 1;
    case kStimModuleVideo: return 3;
    case kStimModuleSensory: return 4;
    case kStimModuleMotor: return 5;
    case kStimModuleParallel: return 6;
    default: return 0;
  }
}

int CListStimPatternLinker::refillList() {
  DeleteAllItems();
  if (!m_pStimPara) return 0;
  for (int i = 0; i < m_pStimPara->getTotalLinkStimuli(); ++i) insertStimRow(i);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);
  if (m_pDlgOwner) m_pDlgOwner->refreshTotals();
  return 1;
}

int CListStimPatternLinker::insertStimRow(int index) {
  StimLinkSets* rec = m_pStimPara ? m_pStimPara->getChildStimParaqvPatternLinkqv(index) : nullptr;
  if (!rec || !rec->pStimFace) return 0;
  CStimFaceqv& c = *rec->pStimFace;
  int row = -1;
  const int ok =
      insertPatternChildRow(*this, GetItemCount(), index, iconIndexOfModule(static_cast<int>(c.getStimModule())), c, row);
  if (row >= 0) rec->nListItemId = row;
  return ok;
}

int CListStimPatternLinker::appendLinkStim(CStimFaceqv* face) {
  if (!face) return 0;
  std::unique_ptr<CStimFaceqv> owned(face);
  std::unique_ptr<StimLinkSets> rec(new (std::nothrow) StimLinkSets);
  if (!rec) {
    AfxMessageBox(CString("Enough memory?!"));
    return 0;
  }
  if (face->getTrials() > 1) face->setTrials(1);
  // The parameters belong to the linked item's facade; without one nobody would own them.
  if (!m_pStimPara && m_pStimFace) m_pStimPara = m_pStimFace->getStimParaPatternLink(1);
  if (!m_pStimPara) return 0;
  rec->pStimFace = owned.release();
  m_pStimPara->addStimParaqvPatternLinkqv(rec.release());
  if (m_pDlgOwner) {
    m_pDlgOwner->setStimParaqvPatternLinkqv(m_pStimPara);
    m_pDlgOwner->refreshTotals();
  }
  return 1;
}

// ---- commands ----

BEGIN_MESSAGE_MAP(CListStimPatternLinkerqv, CListStimPatternLinker)
  ON_COMMAND(ID_PL_RECORD_SOUND, &CListStimPatternLinkerqv::OnRecordSound)
  ON_COMMAND(ID_PL_ADD_AUDITORY_2D, &CListStimPatternLinkerqv::OnAddAuditory2D)
  ON_COMMAND(ID_PL_ADD_AUDITORY_3D, &CListStimPatternLinkerqv::OnAddAuditory3D)
  ON_COMMAND(ID_PL_CAPTURE_IMAGE, &CListStimPatternLinkerqv::OnCaptureImage)
  ON_COMMAND(ID_PL_ADD_VISUAL_IMAGE, &CListStimPatternLinkerqv::OnAddVisualImage)
  ON_COMMAND(ID_PL_ADD_VISUAL_PATTERN, &CListStimPatternLinkerqv::OnAddVisualPattern)
  ON_COMMAND(ID_PL_ADD_VISUAL_MOTION, &CListStimPatternLinkerqv::OnAddVisualMotion)
  ON_COMMAND(ID_PL_ADD_VISUAL_ZOOM, &CListStimPatternLinkerqv::OnAddVisualZoom)
  ON_COMMAND(ID_PL_ADD_VISUAL_RANDOM_DOTS, &CListStimPatternLinkerqv::OnAddVisualRandomDots)
  ON_COMMAND(ID_PL_ADD_VISUAL_RANDOM_PIXELS, &CListStimPatternLinkerqv::OnAddVisualRandomPixels)
  ON_COMMAND(ID_PL_ADD_VISUAL_LANGUAGE, &CListStimPatternLinkerqv::OnAddVisualLanguage)
  ON_COMMAND(ID_PL_ADD_MULTI_LANGUAGE, &CListStimPatternLinkerqv::OnAddMultiVisualLanguage)
  ON_COMMAND(ID_PL_ADD_VIDEO, &CListStimPatternLinkerqv::OnAddVideo)
  ON_COMMAND(ID_PL_ADD_SENSORY, &CListStimPatternLinkerqv::OnAddSensory)
  ON_COMMAND(ID_PL_ADD_MOTOR, &CListStimPatternLinkerqv::OnAddMotor)
  ON_COMMAND(ID_PL_ADD_PARALLEL, &CListStimPatternLinkerqv::OnAddPatternParallel)
  ON_COMMAND(ID_PL_DELETE, &CListStimPatternLinkerqv::OnDeleteSelected)
  ON_COMMAND(ID_PL_EDIT, &CListStimPatternLinkerqv::OnEditSelected)
  ON_UPDATE_COMMAND_UI(ID_PL_DELETE, &CListStimPatternLinkerqv::OnUpdateSelectedCommand)
  ON_UPDATE_COMMAND_UI(ID_PL_EDIT, &CListStimPatternLinkerqv::OnUpdateSelectedCommand)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListStimPatternLinkerqv::OnDoubleClick)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CListStimPatternLinkerqv::OnItemChanged)
END_MESSAGE_MAP()

void CListStimPatternLinkerqv::addElement(PatternChildKind kind) {
  CWaitCursor wait;
  std::unique_ptr<CStimFaceqv> face(newPatternChild(kind));
  if (!face) {
    const bool auditory = patternChildModule(kind) == kStimModuleAuditory;
    AfxMessageBox(CString(auditory ? "Is memory enough?" : "Not enough memory?"));
    return;
  }
  face->setTrials(1);
  if (!showPatternChildSetup(kind, face.get())) return;
  appendLinkStim(face.release());
  refillList();
}

void CListStimPatternLinkerqv::OnRecordSound() { addElement(kChildRecordSound); }
void CListStimPatternLinkerqv::OnAddAuditory2D() { addElement(kChildAuditory2D); }
void CListStimPatternLinkerqv::OnAddAuditory3D() { addElement(kChildAuditory3D); }
void CListStimPatternLinkerqv::OnCaptureImage() { addElement(kChildVisualCapture); }
void CListStimPatternLinkerqv::OnAddVisualImage() { addElement(kChildVisualImage); }
void CListStimPatternLinkerqv::OnAddVisualPattern() { addElement(kChildVisualPattern); }
void CListStimPatternLinkerqv::OnAddVisualMotion() { addElement(kChildVisualMotion); }
void CListStimPatternLinkerqv::OnAddVisualZoom() { addElement(kChildVisualZoom); }
void CListStimPatternLinkerqv::OnAddVisualRandomDots() { addElement(kChildVisualRandomDot); }
void CListStimPatternLinkerqv::OnAddVisualRandomPixels() { addElement(kChildVisualRandomPixel); }
void CListStimPatternLinkerqv::OnAddVisualLanguage() { addElement(kChildVisualLanguage); }
void CListStimPatternLinkerqv::OnAddVideo() { addElement(kChildVideo); }
void CListStimPatternLinkerqv::OnAddSensory() { addElement(kChildSensory); }
void CListStimPatternLinkerqv::OnAddMotor() { addElement(kChildMotor); }
void CListStimPatternLinkerqv::OnAddPatternParallel() { addElement(kChildPatternParallel); }

// One element per line of the language dialog; a line that makes no stimulus is skipped.
void CListStimPatternLinkerqv::OnAddMultiVisualLanguage() {
  CWaitCursor wait;
  int count = 0;
  CDialog* dialog = CStimFaceqvVisual01Language::showMultiVisualLangStimuli(count, true);
  if (!dialog || count <= 0) return;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CStimFaceqv> face(newPatternChild(kChildVisualLanguage));
    if (!face) {
      AfxMessageBox(CString("Not enough memory?"));
      return;
    }
    face->setTrials(1);
    if (!static_cast<CStimFaceqvVisual01Language*>(face.get())->makeNewVisualLangStimuli(dialog, i)) continue;
    if (!appendLinkStim(face.release())) return;
    refillList();
  }
}

void CListStimPatternLinkerqv::OnDeleteSelected() {
  if (!m_pStimPara) return;
  m_pStimPara->deleteSelectItem(-1);
  refillList();
}

void CListStimPatternLinkerqv::editCurrentLinkStim() {
  if (!m_pStimPara) return;
  StimLinkSets* rec = m_pStimPara->editStimParaqvPatternLinkqv4ID(-1);
  if (!rec) return;
  if (m_pDlgOwner) m_pDlgOwner->setStimParaqvPatternLinkqv(m_pStimPara);
  // The row shows the element as its dialog left it; refilling also reloads the owner's
  // totals and its "Selected..." name.
  refillList();
}

void CListStimPatternLinkerqv::OnEditSelected() { editCurrentLinkStim(); }

void CListStimPatternLinkerqv::OnUpdateSelectedCommand(CCmdUI* ui) { ui->Enable(TRUE); }

void CListStimPatternLinkerqv::OnDoubleClick(NMHDR*, LRESULT* result) {
  editCurrentLinkStim();
  *result = 0;
}

void CListStimPatternLinkerqv::OnItemChanged(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if (m_pStimPara) {
    m_pStimPara->setCurrent4List(change->iItem);
    if (m_pDlgOwner) m_pDlgOwner->refreshTotals();
  }
  *result = 0;
}
