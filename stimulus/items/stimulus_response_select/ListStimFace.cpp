/*
 * Holds the image, row and style helpers that the stimulus and package lists share, and fills the
 * two lists that show stimuli: those of the item and the result stimulus of one response package.
 * Commands that create a stimulus are looked up in two constant tables, which OnCmdMsg consults
 * before the message map; the design in the matching entry decides which facade and design dialog
 * are used. A new facade belongs to a unique_ptr until the item has it, so it is released if the
 * design step fails. After a change refillList rebuilds the rows and then lets the owner dialog
 * load its fields again.
 */
#include "stimulus/items/stimulus_response_select/ListStimFace.h"

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"
#include "stimulus/items/stimulus_response_select/DlgStimResponseSelectSettings.h"
#include "stimulus/items/stimulus_response_select/StimDesign.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"

#include <iterator>
#include <memory>

IMPLEMENT_DYNAMIC(CListStimFace01, CListCtrl)
IMPLEMENT_DYNAMIC(CListStimFace01qv, CListStimFace01)
IMPLEMENT_DYNAMIC(CListStimFace02inRspnsPkg, CListCtrl)
IMPLEMENT_DYNAMIC(CListStimFace02inRspnsPkgqv, CListStimFace02inRspnsPkg)

namespace {

using rsdesign::Design;

// Selects the test that addNewStim makes on the stimuli already in the item before it creates a
// facade; None skips the test.
enum class Check { None, Visual, VisualOrVideo };

struct AddCommand {
  UINT id;
  Design design;
  Check check;
  const char* noMemory;
};

// An entry here is all the routing a command needs, with no message-map line. Each id may occur
// once only, because the search stops at the first match.
constexpr AddCommand kAddCommands[] = {
    {ID_RS_RECORD_SOUND, Design::RecordSound, Check::None, "Is memory enough?!"},
    {ID_RS_AUDITORY_2D, Design::Auditory2D, Check::None, "Is memory enough?!"},
    {ID_RS_AUDITORY_3D, Design::Auditory3D, Check::None, "Is memory enough?!"},
    {ID_RS_CAPTURE_IMAGE, Design::CaptureImage, Check::Visual, "Not enough memory?"},
    {ID_RS_VISUAL_IMAGE, Design::VisualImage, Check::Visual, "Not enough memory?"},
    {ID_RS_VISUAL_PATTERN, Design::VisualPattern, Check::Visual, "Not enough memory?"},
    {ID_RS_VISUAL_MOTION, Design::VisualMotion, Check::Visual, "Not enough memory?"},
    {ID_RS_VISUAL_ZOOM, Design::VisualZoom, Check::Visual, "Not enough memory?"},
    {ID_RS_VISUAL_DOTS, Design::VisualDots, Check::Visual, "Not enough memory?"},
    {ID_RS_VISUAL_PIXELS, Design::VisualPixels, Check::Visual, "Not enough memory?"},
    {ID_RS_VISUAL_LANGUAGE, Design::VisualLanguage, Check::Visual, "Not enough memory?"},
    {ID_RS_VIDEO, Design::Video, Check::VisualOrVideo, "Not enough memory?"},
    {ID_RS_SENSORY, Design::Sensory, Check::None, "Not enough memory?"},
    {ID_RS_MOTOR, Design::Motor, Check::None, "Not enough memory?"},
    {ID_RS_PATTERN_PARALLEL, Design::PatternParallel, Check::None, "Not enough memory?"},
    {ID_RS_PATTERN_LINK, Design::PatternLink, Check::None, "Not enough memory?"},
};

// There is no check field, unlike in AddCommand: newResultStim takes the old result stimulus away
// before it makes the new one.
struct NewCommand {
  UINT id;
  Design design;
  const char* noMemory;
};

// Some ids are also in kAddCommands, so the list that receives the command decides what happens:
// ID_RS_AUDITORY_2D adds a stimulus to the item in one list and replaces the result stimulus in
// the other. ResponseSelect can be created only from this table.
constexpr NewCommand kNewCommands[] = {
    {ID_RS_RECORD_SOUND, Design::RecordSound, "Is memory enough?"},
    {ID_RS_AUDITORY_2D, Design::Auditory2D, "Is memory enough?"},
    {ID_RS_NEW_AUDITORY_3D, Design::Auditory3D, "Is memory enough?"},
    {ID_RS_CAPTURE_IMAGE, Design::CaptureImage, "Not enough memory?"},
    {ID_RS_VISUAL_IMAGE, Design::VisualImage, "Not enough memory?"},
    {ID_RS_VISUAL_PATTERN, Design::VisualPattern, "Not enough memory?"},
    {ID_RS_VISUAL_MOTION, Design::VisualMotion, "Not enough memory?"},
    {ID_RS_NEW_VISUAL_ZOOM, Design::VisualZoom, "Not enough memory?"},
    {ID_RS_NEW_VISUAL_DOTS, Design::VisualDots, "Not enough memory?"},
    {ID_RS_NEW_VISUAL_PIXELS, Design::VisualPixels, "Not enough memory?"},
    {ID_RS_VISUAL_LANGUAGE, Design::VisualLanguage, "Not enough memory?!"},
    {ID_RS_NEW_VIDEO, Design::Video, "Not enough memory?"},
    {ID_RS_SENSORY, Design::Sensory, "Not enough memory?"},
    {ID_RS_NEW_MOTOR, Design::Motor, "Not enough memory?"},
    {ID_RS_NEW_PATTERN_PARALLEL, Design::PatternParallel, "Not enough memory?"},
    {ID_RS_NEW_PATTERN_LINK, Design::PatternLink, "Not enough memory?"},
    {ID_RS_NEW_RESPONSE_SELECT, Design::ResponseSelect, "Not enough memory?"},
};

// Returns a pointer into the table itself, which stays valid because both tables are constants of
// static lifetime; null means that the id is not a create command.
template <class Table>
const auto* findCommand(const Table& table, UINT id) {
  for (const auto& c : table)
    if (c.id == id) return &c;
  // The cast gives null the same pointer type as the return above; a bare nullptr would not let
  // the return type be deduced.
  return static_cast<decltype(&table[0])>(nullptr);
}

const char* const kStimColumns[] = {"ID",           "Event", "Mode",        "Response",    "Duration(ms)",
                                    "Interval(ms)", "Name",  "SlfRnd-Time", "SlfRnd-Intvl"};

// Used by both stimulus lists. The headings and the cells of insertStimRow are matched by position
// alone, so a new column needs a change in both places.
int setupStimColumns(CListCtrl& list) {
  while (list.DeleteColumn(0)) {
  }
  for (int c = 0; c < static_cast<int>(std::size(kStimColumns)); ++c)
    list.InsertColumn(c, CString(kStimColumns[c]), LVCFMT_LEFT, 80, c);
  return 1;
}

}  // namespace

namespace rslist {

// The result is an index into kStimIcons and depends on its order: the decision module gives 8,
// the last of the nine icons. An unknown module gets image 0.
int stimImageOf(int module) {
  switch (module) {
    case kStimModuleAuditory: return 1;
    case kStimModuleVisual: return 2;
    case kStimModuleVideo: return 3;
    case kStimModuleSensory: return 4;
    case kStimModuleMotor: return 5;
    case kStimModuleParallel: return 6;
    case kStimModuleLink: return 7;
    case kStimModuleDecision: return 8;
    default: return 0;
  }
}

// Creates only what is still null, so a repeated call keeps the existing lists and just assigns
// them to the control again. The caller's pointers are filled through the references and must
// later go to releaseImageLists.
void makeImageLists(CListCtrl& list, CImageList*& large, CImageList*& small, const UINT* icons, int count) {
  if (!large) {
    large = new CImageList;
    large->Create(32, 32, ILC_COLOR16, 0, 1);
    // The icons are added in array order to both lists, so one image number means the same icon at
    // either size.
    for (int i = 0; i < count; ++i) large->Add(afxui::loadIcon(icons[i]));
  }
  if (!small) {
    small = new CImageList;
    small->Create(16, 16, ILC_COLOR16, 0, 1);
    for (int i = 0; i < count; ++i) small->Add(afxui::loadIcon(icons[i]));
  }
  list.SetImageList(large, LVSIL_NORMAL);
  list.SetImageList(small, LVSIL_SMALL);
}

// Sets both pointers to null, so a second call deletes nothing and makeImageLists can build the
// lists anew.
void releaseImageLists(CListCtrl& list, CImageList*& large, CImageList*& small) {
  // The control lets go of the image lists before they are deleted.
  list.SetImageList(nullptr, LVSIL_SMALL);
  list.SetImageList(nullptr, LVSIL_NORMAL);
  delete small;
  small = nullptr;
  delete large;
  large = nullptr;
}

void setRowStyle(CListCtrl& list) {
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
}

int insertStimRow(CListCtrl& list, int index, CStimFaceqv* face) {
  // A null facade is accepted, so callers can pass on the result of a lookup without testing it.
  if (!face) return -1;
  CString text;
  text.Format("%d", index);
  const int row = list.InsertItem(index, text, stimImageOf(static_cast<int>(face->getStimModule())));
  if (row < 0) return -1;
  // The row returned by the control is stored, not the requested index, as the control has the
  // last word on the position.
  face->setListItemId(row);
  CString stimTime, intvlTime;
  // The cast makes the argument fit %d, since a variadic call does not convert it.
  stimTime.Format("%d (ms)", static_cast<int>(face->getStimTime()));
  intvlTime.Format("%d (ms)", static_cast<int>(face->getIntvlTime()));
  // Cell c goes to column c + 1. For index 0 and a stimulus time of 500, "0" stands under both
  // "ID" and "Event", and "500 (ms)" under "Duration(ms)".
  const CString cells[] = {text,      face->getModeName(), CString("False"), stimTime, intvlTime, face->getStimName(),
                           face->getSelfRandomInfoStimTime(), face->getSelfRandomInfoStimIntvl()};
  // A failed cell ends the filling, but the row remains and its number is still returned.
  for (int c = 0; c < static_cast<int>(std::size(cells)); ++c)
    if (!list.SetItemText(row, c + 1, cells[c])) break;
  return row;
}

}  // namespace rslist

// ---- current stimulus ----

CListStimFace01::~CListStimFace01() {
  rslist::releaseImageLists(*this, m_pImageLarge, m_pImageSmall);
  DestroyWindow();
}

int CListStimFace01::setupImageLists() {
  rslist::makeImageLists(*this, m_pImageLarge, m_pImageSmall, rslist::kStimIcons,
                         static_cast<int>(std::size(rslist::kStimIcons)));
  return 1;
}

int CListStimFace01::setupColumns() { return setupStimColumns(*this); }

int CListStimFace01::refillList() {
  DeleteAllItems();
  // Without an item the list is left empty and the owner is not asked to load.
  if (!m_pStimPara) return 0;
  m_pStimPara->checkUpdateTimeStimIntvl();
  // A null entry gives no row; the return value of insertStimRow is not needed here.
  for (int i = 0; i < m_pStimPara->getTotalStimuli(); ++i)
    rslist::insertStimRow(*this, i, m_pStimPara->getStimResponseSelect4Index(i));
  rslist::setRowStyle(*this);
  if (m_pDlgOwner) m_pDlgOwner->load();
  return 1;
}

BEGIN_MESSAGE_MAP(CListStimFace01qv, CListStimFace01)
  ON_COMMAND(ID_RS_DELETE_SELECTED, &CListStimFace01qv::OnDeleteSelected)
  ON_COMMAND(ID_RS_EDIT_SELECTED, &CListStimFace01qv::OnEditSelected)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListStimFace01qv::OnDblclk)
END_MESSAGE_MAP()

BOOL CListStimFace01qv::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The framework passes a non-null pHandlerInfo when it only asks whether a handler exists, for
  // instance to enable a menu entry. The answer is then TRUE and nothing is created. TRUE also
  // follows an add that was refused, so the command is not routed any further.
  if (nCode == CN_COMMAND && findCommand(kAddCommands, nID)) {
    if (!pHandlerInfo) addNewStim(nID);
    return TRUE;
  }
  return CListStimFace01::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CListStimFace01qv::addNewStim(UINT command) {
  const AddCommand* c = findCommand(kAddCommands, command);
  if (!c || !m_pStimPara) return 0;
  CWaitCursor wait;
  // Both tests run before a facade exists, so a refusal leaves the item and the list unchanged.
  if (c->check == Check::Visual && m_pStimPara->findStimuliVisual() == 1) {
    AfxMessageBox(CString("Only one visual stimulus can be presented at one time!, please delete a old one for "
                          "adding a new one."));
    return 0;
  }
  if (c->check == Check::VisualOrVideo && m_pStimPara->findStimVisualVideo() >= 1) {
    AfxMessageBox(CString("Only one visual or video stimulus can be presented at one time!, please delete a old one "
                          "for adding a new one."));
    return 0;
  }
  std::unique_ptr<CStimFaceqv> face(rsdesign::createFace(rsdesign::moduleOf(c->design)));
  if (!face) {
    AfxMessageBox(CString(c->noMemory));
    return 0;
  }
  // If this fails, the unique_ptr deletes the facade and the item never sees it.
  if (!rsdesign::designNew(face.get(), c->design)) return 0;
  // From here on the item holds the facade; the refill has to come after this call to show the new
  // row.
  m_pStimPara->addStimResponseSelect(face.release());
  refillList();
  return 1;
}

void CListStimFace01qv::OnDeleteSelected() {
  if (!m_pStimPara) return;
  CWaitCursor wait;
  // Works on the current stimulus as the item knows it; the row selected in the list is not passed
  // on.
  m_pStimPara->deleteCurrentStim();
  refillList();
}

void CListStimFace01qv::OnEditSelected() {
  if (!m_pStimPara) return;
  CWaitCursor wait;
  // The refill follows whatever the outcome of the edit, as no result is looked at.
  m_pStimPara->editCurrentStim();
  refillList();
}

void CListStimFace01qv::OnDblclk(NMHDR*, LRESULT* result) {
  OnEditSelected();
  *result = 0;
}

// ---- result stimulus of a package ----

CListStimFace02inRspnsPkg::~CListStimFace02inRspnsPkg() {
  rslist::releaseImageLists(*this, m_pImageLarge, m_pImageSmall);
  DestroyWindow();
}

int CListStimFace02inRspnsPkg::setupImageLists() {
  rslist::makeImageLists(*this, m_pImageLarge, m_pImageSmall, rslist::kStimIcons,
                         static_cast<int>(std::size(rslist::kStimIcons)));
  return 1;
}

int CListStimFace02inRspnsPkg::setupColumns() { return setupStimColumns(*this); }

// Shows one row at most, always at index 0. Without a package the owner is not loaded; without an
// item the list stays empty but the owner still loads.
int CListStimFace02inRspnsPkg::refillList() {
  DeleteAllItems();
  if (!m_pResponsePkg) return 0;
  if (m_pStimPara) rslist::insertStimRow(*this, 0, m_pStimPara->getResultStim(m_pResponsePkg));
  if (m_pDlgOwner) m_pDlgOwner->load();
  return 1;
}

BEGIN_MESSAGE_MAP(CListStimFace02inRspnsPkgqv, CListStimFace02inRspnsPkg)
  ON_COMMAND(ID_RS_ORIGINAL_STIM, &CListStimFace02inRspnsPkgqv::OnOriginalStim)
  ON_COMMAND(ID_RS_DELETE_SELECTED, &CListStimFace02inRspnsPkgqv::OnDeleteSelected)
  ON_COMMAND(ID_RS_EDIT_SELECTED, &CListStimFace02inRspnsPkgqv::OnEditSelected)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListStimFace02inRspnsPkgqv::OnDblclk)
END_MESSAGE_MAP()

BOOL CListStimFace02inRspnsPkgqv::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Create commands are caught here; deleting, editing and taking the original stimulus are not in
  // the table and go on to the message map.
  if (nCode == CN_COMMAND && findCommand(kNewCommands, nID)) {
    if (!pHandlerInfo) newResultStim(nID);
    return TRUE;
  }
  return CListStimFace02inRspnsPkg::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The item holds the result stimuli; a shared current stimulus stays with the item.
void CListStimFace02inRspnsPkgqv::removeResultStim() {
  if (m_pStimPara && m_pResponsePkg) m_pStimPara->setResultStim(m_pResponsePkg, nullptr);
}

int CListStimFace02inRspnsPkgqv::newResultStim(UINT command) {
  const NewCommand* c = findCommand(kNewCommands, command);
  // An unknown command or a missing package ends here, before the old result stimulus is touched.
  if (!c || !m_pResponsePkg) return 0;
  CWaitCursor wait;
  removeResultStim();
  // The old result stimulus is gone whatever follows: the list shows that too.
  std::unique_ptr<CStimFaceqv> face(rsdesign::createFace(rsdesign::moduleOf(c->design)));
  // Stays 0 unless the design step and setResultStim both succeed. After a cancelled design dialog
  // the && stops before setResultStim, the facade is deleted and the package is left without a
  // result stimulus. Ownership is given up only after the item has accepted the facade; releasing
  // it earlier would leak it on a refusal.
  int attached = 0;
  if (!face) {
    AfxMessageBox(CString(c->noMemory));
  } else if (rsdesign::designNew(face.get(), c->design) && m_pStimPara &&
             m_pStimPara->setResultStim(m_pResponsePkg, face.get())) {
    // Only a package the item holds can own a result stimulus; the facade is released otherwise.
    face.release();
    attached = 1;
  }
  refillList();
  return attached;
}

void CListStimFace02inRspnsPkgqv::OnOriginalStim() {
  if (!m_pResponsePkg || !m_pStimPara) return;
  CWaitCursor wait;
  // The old result must go first; then the item's current stimulus is shared with the package, and
  // no new facade is created.
  removeResultStim();
  m_pStimPara->shareCurrentStimAsResult(m_pResponsePkg);
  refillList();
}

void CListStimFace02inRspnsPkgqv::OnDeleteSelected() {
  // No test is needed here, since removeResultStim does nothing without an item or a package.
  removeResultStim();
  refillList();
}

void CListStimFace02inRspnsPkgqv::OnEditSelected() {
  if (!m_pResponsePkg) return;
  CWaitCursor wait;
  // The facade that the item returns is edited directly, without a copy being made here.
  if (m_pStimPara) rsdesign::editByModule(m_pStimPara->getResultStim(m_pResponsePkg));
  refillList();
}

void CListStimFace02inRspnsPkgqv::OnDblclk(NMHDR*, LRESULT* result) {
  OnEditSelected();
  *result = 0;
}
