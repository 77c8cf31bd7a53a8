// The parallel pattern item's child list: columns, icons, rows and the add, edit and delete
// commands of the settings dialog's menu.
#include "stimulus/items/stimulus_pattern_parallel/ListStimPatternParallel.h"

#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_pattern_parallel/DlgStimPatternParallelSettings.h"
#include "stimulus/items/stimulus_pattern_parallel/PatternChildList.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"

#include <memory>

namespace {

// Runs the child list inside the settings dialog of a parallel pattern item. An add command ends
// in addChild, which checks the visual children already there, creates a facade, shows its setup
// dialog and hands the finished child to the parameters. Delete and edit act on the parameters'
// current child, which OnItemChanged keeps in step with the list. After a change the rows are
// rebuilt by refillList, which gives the children new row ids and then lets the owner dialog
// reload its values.
const char* const kColumns[9] = {"Order", "Mode", "Trigger", "Duration(ms)", "Interval", "Trial",
                                 "Name", "SlfRnd-Time", "SlfRnd-Intvl"};
// The position here is the image index that iconIndexOfModule returns, so both must change
// together: the visual icon is third and the visual module maps to 2.
const UINT kIcons[5] = {IDI_PP_CHILD_OTHER, IDI_PP_CHILD_AUDITORY, IDI_PP_CHILD_VISUAL, IDI_PP_CHILD_SENSORY,
                        IDI_PP_CHILD_MOTOR};

// Shown by kWarnVisualLanguage; the add goes on after the message.
const char* const kWarnLanguage =
    "Only one visual stimulus can be presented at one time for simutaneous presentation!?";
const char* const kWarnOther = "Only one visual stimulus can be presented at one time for simutanous presentation";
const char* const kAskImage = "Only one visual stimulus can be presented at one time for parallel presentation! Continue?";
// Shown by kRefuseVisual, which ends the add before a facade is made.
const char* const kRefuse =
    "Only one visual stimulus can be presented at one time!, please delete a old one for adding a new one.";

}  // namespace

IMPLEMENT_DYNAMIC(CListStimPatternParallel, CListCtrl)
IMPLEMENT_DYNAMIC(CListStimPatternParallelqv, CListStimPatternParallel)

CListStimPatternParallel::~CListStimPatternParallel() { dropPatternChildImages(*this); }

// The count of 5 has to match the length of kIcons, because that many entries are read from it.
int CListStimPatternParallel::initImageLists() {
  setPatternChildImages(*this, m_imageLarge, m_imageSmall, kIcons, 5, ILC_COLOR16);
  return 1;
}

int CListStimPatternParallel::initColumns() {
  insertPatternChildColumns(*this, kColumns);
  return 1;
}

// Modules without an icon of their own, such as video, fall to 0, the "other" icon.
int CListStimPatternParallel::iconIndexOfModule(int module) {
  switch (module) {
    case kStimModuleVisual: return 2;
    case kStimModuleAuditory: return 1;
    case kStimModuleSensory: return 3;
    case kStimModuleMotor: return 4;
    default: return 0;
  }
}

// Rebuilds instead of patching rows, so row numbers, ids and child indexes agree again after an
// add or a delete. Without parameters the list stays empty and the owner dialog is not touched.
int CListStimPatternParallel::refillList() {
  DeleteAllItems();
  if (!m_pStimPara) return 0;
  for (int i = 0; i < m_pStimPara->getTotalStimuli(); ++i) insertStimRow(i);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);
  // Comes after the rows because the dialog's values depend on the children, whose longest times
  // may just have changed.
  if (m_pDlgOwner) m_pDlgOwner->updateFromPara();
  return 1;
}

// The index serves both as row position and as the number in the first column. The row number is
// stored in the child so that setCurrentStim2ListID can find the child from a list notification.
int CListStimPatternParallel::insertStimRow(int index) {
  CStimFaceqv* c = m_pStimPara ? m_pStimPara->getStimPatternParallel4Index(index) : nullptr;
  if (!c) return 0;
  int row = -1;
  const int ok = insertPatternChildRow(*this, index, index, iconIndexOfModule(static_cast<int>(c->getStimModule())), *c, row);
  // The id is stored even when a cell could not be set, since the row exists and can be selected.
  if (row >= 0) c->setListItemId(row);
  return ok;
}

// ---- commands ----

BEGIN_MESSAGE_MAP(CListStimPatternParallelqv, CListStimPatternParallel)
  ON_COMMAND(ID_PP_RECORD_SOUND, &CListStimPatternParallelqv::OnRecordSound)
  ON_COMMAND(ID_PP_ADD_AUDITORY_2D, &CListStimPatternParallelqv::OnAddAuditory2D)
  ON_COMMAND(ID_PP_ADD_AUDITORY_3D, &CListStimPatternParallelqv::OnAddAuditory3D)
  ON_COMMAND(ID_PP_CAPTURE_IMAGE, &CListStimPatternParallelqv::OnCaptureImage)
  ON_COMMAND(ID_PP_ADD_VISUAL_IMAGE, &CListStimPatternParallelqv::OnAddVisualImage)
  ON_COMMAND(ID_PP_ADD_VISUAL_PATTERN, &CListStimPatternParallelqv::OnAddVisualPattern)
  ON_COMMAND(ID_PP_ADD_VISUAL_MOTION, &CListStimPatternParallelqv::OnAddVisualMotion)
  ON_COMMAND(ID_PP_ADD_VISUAL_ZOOM, &CListStimPatternParallelqv::OnAddVisualZoom)
  ON_COMMAND(ID_PP_ADD_VISUAL_RANDOM_DOTS, &CListStimPatternParallelqv::OnAddVisualRandomDots)
  ON_COMMAND(ID_PP_ADD_VISUAL_RANDOM_PIXELS, &CListStimPatternParallelqv::OnAddVisualRandomPixels)
  ON_COMMAND(ID_PP_ADD_VISUAL_LANGUAGE, &CListStimPatternParallelqv::OnAddVisualLanguage)
  ON_COMMAND(ID_PP_ADD_VIDEO, &CListStimPatternParallelqv::OnAddVideo)
  ON_COMMAND(ID_PP_ADD_SENSORY, &CListStimPatternParallelqv::OnAddSensory)
  ON_COMMAND(ID_PP_ADD_MOTOR, &CListStimPatternParallelqv::OnAddMotor)
  ON_COMMAND(ID_PP_DELETE, &CListStimPatternParallelqv::OnDeleteSelected)
  ON_COMMAND(ID_PP_EDIT, &CListStimPatternParallelqv::OnEditSelected)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListStimPatternParallelqv::OnDoubleClick)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CListStimPatternParallelqv::OnItemChanged)
END_MESSAGE_MAP()

void CListStimPatternParallelqv::addChild(PatternChildKind kind, VisualCheck check) {
  // Order matters here: the visual check, then the facade, then its setup dialog, and the item
  // takes the child last. Leaving at an earlier step keeps the list as it was.
  if (!m_pStimPara) return;
  CWaitCursor wait;
  // Counts children of the visual module but not video; kWarnVisualOrVideo makes its own count
  // that includes both.
  const bool visual = m_pStimPara->findStimuliVisual() > 0;
  switch (check) {
    case kNoCheck: break;
    // A warning does not stop the add, so an item can hold several visual children. When all
    // children run at once, runParallel presents the first of them.
    case kWarnVisual:
      if (visual) AfxMessageBox(CString(kWarnOther));
      break;
    case kWarnVisualLanguage:
      if (visual) AfxMessageBox(CString(kWarnLanguage));
      break;
    case kWarnVisualOrVideo:
      if (m_pStimPara->findStimVisualVideo() > 0) AfxMessageBox(CString(kWarnOther));
      break;
    case kAskVisual:
      // Asked at every add while a visual child is there; No keeps the list as it is.
      if (visual && AfxMessageBox(CString(kAskImage), MB_YESNO) != IDYES) return;
      break;
    case kRefuseVisual:
      if (visual) {
        AfxMessageBox(CString(kRefuse));
        return;
      }
      break;
  }
  // Owns the facade until the item takes it, so a cancelled setup deletes it on return.
  std::unique_ptr<CStimFaceqv> child(newPatternChild(kind));
  if (!child) {
    AfxMessageBox(CString("Not enough memory?"));
    return;
  }
  if (!showPatternChildSetup(kind, child.get())) return;
  // From here the item owns the child and deletes it. Adding may also raise the item's stimulus
  // and interval times to the child's.
  m_pStimPara->addStimPatternParallel(child.release());
  refillList();
}

void CListStimPatternParallelqv::OnRecordSound() { addChild(kChildRecordSound, kNoCheck); }
void CListStimPatternParallelqv::OnAddAuditory2D() { addChild(kChildAuditory2D, kNoCheck); }
void CListStimPatternParallelqv::OnAddAuditory3D() { addChild(kChildAuditory3D, kNoCheck); }
void CListStimPatternParallelqv::OnCaptureImage() { addChild(kChildVisualCapture, kWarnVisual); }
void CListStimPatternParallelqv::OnAddVisualImage() { addChild(kChildVisualImage, kAskVisual); }
// Pattern, zoom and random dots are refused while a visual child exists, whereas motion, random
// pixels, capture and language give a warning and image asks.
void CListStimPatternParallelqv::OnAddVisualPattern() { addChild(kChildVisualPattern, kRefuseVisual); }
void CListStimPatternParallelqv::OnAddVisualMotion() { addChild(kChildVisualMotion, kWarnVisual); }
void CListStimPatternParallelqv::OnAddVisualZoom() { addChild(kChildVisualZoom, kRefuseVisual); }
void CListStimPatternParallelqv::OnAddVisualRandomDots() { addChild(kChildVisualRandomDot, kRefuseVisual); }
void CListStimPatternParallelqv::OnAddVisualRandomPixels() { addChild(kChildVisualRandomPixel, kWarnVisual); }
void CListStimPatternParallelqv::OnAddVisualLanguage() { addChild(kChildVisualLanguage, kWarnVisualLanguage); }
// Video has its own check because an existing video child also counts against it.
void CListStimPatternParallelqv::OnAddVideo() { addChild(kChildVideo, kWarnVisualOrVideo); }
void CListStimPatternParallelqv::OnAddSensory() { addChild(kChildSensory, kNoCheck); }
void CListStimPatternParallelqv::OnAddMotor() { addChild(kChildMotor, kNoCheck); }

// With no current child nothing is deleted, yet the rows are still rebuilt.
void CListStimPatternParallelqv::OnDeleteSelected() {
  if (!m_pStimPara) return;
  m_pStimPara->deleteCurrentStim();
  refillList();
}

// The menu command and the double click both end here. The rows are rebuilt whatever the child's
// dialog returned, because times, trials and name may have changed in it.
void CListStimPatternParallelqv::editCurrentChildStim() {
  if (!m_pStimPara) return;
  m_pStimPara->editCurrentStim();
  refillList();
}

void CListStimPatternParallelqv::OnEditSelected() { editCurrentChildStim(); }

void CListStimPatternParallelqv::OnDoubleClick(NMHDR*, LRESULT* result) {
  editCurrentChildStim();
  *result = 0;
}

// The notified row is matched against the ids that insertStimRow stored. A row that no child
// carries leaves the current child as it was.
void CListStimPatternParallelqv::OnItemChanged(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if (m_pStimPara) m_pStimPara->setCurrentStim2ListID(change->iItem);
  *result = 0;
}
