// The modeless editor of the brain point labels of one CBrainRegionqv.
#include "core/geometry/DlgSetupBrainPointLabel.h"

#include "core/geometry/BrainRegion.h"

#include <algorithm>

namespace {

// Edits the labels of an attached CBrainRegionqv through a set of fields and a list view.
// Selecting a row copies its label into the fields and makes it the current one; Apply writes the
// fields back to the current label, while Add makes a new label from them. attach has to supply
// the region first, and handlers that change the labels refresh the list afterwards. The editor
// also remembers which window opened it and the selection pointers in force then, so that both can
// be dropped when that window goes away.
enum : int {
  IDC_LABEL_NAME = 23002,
  IDC_REGION = 23003,
  IDC_AREA = 23004,
  IDC_POS_X = 23005,
  IDC_POS_Y = 23006,
  IDC_POS_Z = 23007,
  IDC_RANGE = 23008,
  IDC_MSI_SELECTION = 23009,
  IDC_ADD_POINT = 23010,
  IDC_SAVE = 23011,
  IDC_OPEN = 23012,
  IDC_POINT_ID = 23014,
  IDC_DELETE_POINT = 23015,
  IDC_APPLY = 23016,
  IDC_POINT_LIST = 18059,
  IDI_POINT = 18110,
  IDI_LABEL = 18114,
};

using afxui::Control;

// The Exit button has the id IDOK and is the default button, so Enter runs OnBnClickedExit. The
// thick frame makes the window resizable, which OnSize answers by stretching the list.
const afxui::DialogTemplateRegistration registerBrainPointLabel({
    .id = CDlgSetupBrainPointLabel::IDD,
    .caption = "Setup Label for Points in the Brain",
    .cx = 294,
    .cy = 242,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SETFONT | DS_FIXEDSYS | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
             WS_MAXIMIZEBOX,
    .controls = {
        {IDC_STATIC, Control::Text, "Region", 7, 9, 30, 8},
        {IDC_REGION, Control::DropDownList, "", 40, 7, 100, 160, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Area", 148, 9, 20, 8},
        {IDC_AREA, Control::DropDownList, "", 170, 7, 117, 200, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Position X", 40, 26, 48, 8},
        {IDC_STATIC, Control::Text, "Position Y", 92, 26, 48, 8},
        {IDC_STATIC, Control::Text, "Position Z", 144, 26, 48, 8},
        {IDC_STATIC, Control::Text, "Range", 196, 26, 48, 8},
        {IDC_STATIC, Control::Text, "Point", 7, 38, 30, 8},
        {IDC_POS_X, Control::Edit, "", 40, 36, 48, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_POS_Y, Control::Edit, "", 92, 36, 48, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_POS_Z, Control::Edit, "", 144, 36, 48, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_RANGE, Control::Edit, "", 196, 36, 48, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Index (ID)", 7, 58, 32, 8},
        {IDC_POINT_ID, Control::Edit, "", 40, 56, 48, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Label/Name", 96, 58, 42, 8},
        {IDC_LABEL_NAME, Control::Edit, "", 140, 56, 147, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_MSI_SELECTION, Control::PushButton, "Point from MSI Selection", 7, 76, 96, 14, WS_TABSTOP},
        {IDC_APPLY, Control::PushButton, "Apply", 107, 76, 50, 14, WS_TABSTOP},
        {IDC_ADD_POINT, Control::PushButton, "Add Point...", 161, 76, 60, 14, WS_TABSTOP},
        {IDC_DELETE_POINT, Control::PushButton, "Delete Point...", 225, 76, 62, 14, WS_TABSTOP},
        {IDC_POINT_LIST, Control::ListView, "", 7, 96, 280, 118,
         LVS_REPORT | LVS_ALIGNLEFT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        {IDC_OPEN, Control::PushButton, "Open..", 7, 221, 50, 14, WS_TABSTOP},
        {IDC_SAVE, Control::PushButton, "Save..", 61, 221, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "Exit", 237, 221, 50, 14, WS_TABSTOP},
    }});

// The editor's own region names; 9 and 10 differ from CBrainRegion::getLabel4BrainRegion.
const char* const kRegionChoices[14] = {
    "Brain Region",  "Left Frontal",   "Right Frontal",  "Left Temporal",   "Right Temporal",
    "Left Parietal", "Right Parietal", "Left Occipital", "Right Occipital", "Left Insular",
    "Right Insular", "Cerebellum",     "Diencephalon",   "Midbrain"};

const char* const kColumns[8] = {"ID", "Region", "Area", "X", "Y", "Z", "Range", "Label"};
constexpr int kColumnWidth = 90;
constexpr int kListMargin = 10;  // pixels between the list and the right and bottom edges

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetupBrainPointLabel, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetupBrainPointLabel, CDialogEx)
  ON_CBN_SELCHANGE(IDC_REGION, &CDlgSetupBrainPointLabel::OnCbnSelchangeRegion)
  ON_CBN_SELCHANGE(IDC_AREA, &CDlgSetupBrainPointLabel::OnCbnSelchangeArea)
  ON_BN_CLICKED(IDC_ADD_POINT, &CDlgSetupBrainPointLabel::OnBnClickedAddPoint)
  ON_BN_CLICKED(IDOK, &CDlgSetupBrainPointLabel::OnBnClickedExit)
  ON_BN_CLICKED(IDC_SAVE, &CDlgSetupBrainPointLabel::OnBnClickedSave)
  ON_BN_CLICKED(IDC_OPEN, &CDlgSetupBrainPointLabel::OnBnClickedOpen)
  ON_BN_CLICKED(IDC_MSI_SELECTION, &CDlgSetupBrainPointLabel::OnBnClickedMsiSelection)
  ON_BN_CLICKED(IDC_DELETE_POINT, &CDlgSetupBrainPointLabel::OnBnClickedDeletePoint)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSetupBrainPointLabel::OnBnClickedApply)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_POINT_LIST, &CDlgSetupBrainPointLabel::OnLvnItemchangedPointList)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSetupBrainPointLabel::CDlgSetupBrainPointLabel(CWnd* parent) : CDialogEx(IDD, parent) {
  pointList.ownerDialog = this;
}

CDlgSetupBrainPointLabel::~CDlgSetupBrainPointLabel() {
  // The controls are members: the window goes before they do.
  if (m_hWnd) DestroyWindow();
}

// Copies the shared selection pointers as they stand now, so m_dMsiSlt has to be set before this
// call. The copy later tells this owner's pointers from those another view may have stored since.
// The window handle is kept beside the owner pointer because it can still be tested once the
// window object is gone.
void CDlgSetupBrainPointLabel::attach(CBrainRegionqv* region, CWnd* owner) {
  brainRegion = region;
  pointList.brainRegion = region;
  pointList.ownerWindow = owner;
  m_ownerHwnd = owner ? owner->GetSafeHwnd() : nullptr;
  std::copy(CBrainRegion::m_dMsiSlt, CBrainRegion::m_dMsiSlt + 3, m_handedSelection);
}

// Only compares the owner's address and never dereferences it, so the call also works while the
// owner is being torn down. A window other than the current owner changes nothing and gives 0.
int CDlgSetupBrainPointLabel::detachOwner(const CWnd* owner) {
  if (!owner || owner != pointList.ownerWindow) return 0;
  releaseOwner();
  return 1;
}

void CDlgSetupBrainPointLabel::forgetDestroyedOwner() {
  // Window handles are never reused, so a handle that is no longer a window means the owner
  // and the selection it handed over are gone.
  if (m_ownerHwnd && !::IsWindow(m_ownerHwnd)) releaseOwner();
}

// Clears the shared selection through the saved copy, so the copy must be wiped after that call
// and not before it. The attached region stays, and the labels can still be edited without an
// owner.
void CDlgSetupBrainPointLabel::releaseOwner() {
  CBrainRegion::releaseMsiSelectXyzPtr(m_handedSelection[0], m_handedSelection[1], m_handedSelection[2]);
  std::fill(m_handedSelection, m_handedSelection + 3, nullptr);
  pointList.ownerWindow = nullptr;
  m_ownerHwnd = nullptr;
}

// The two combo boxes are bound as controls, but their selections are not exchanged here.
// editRegion and editArea change in takeComboSelection and when a list row is selected, so
// UpdateData(TRUE) alone does not refresh them.
void CDlgSetupBrainPointLabel::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_POINT_LIST, pointList);
  DDX_Control(pDX, IDC_REGION, regionCombo);
  DDX_Control(pDX, IDC_AREA, areaCombo);
  DDX_Text(pDX, IDC_POS_X, editX);
  DDX_Text(pDX, IDC_POS_Y, editY);
  DDX_Text(pDX, IDC_POS_Z, editZ);
  DDX_Text(pDX, IDC_RANGE, editRange);
  DDX_Text(pDX, IDC_POINT_ID, editPointId);
  DDX_Text(pDX, IDC_LABEL_NAME, editLabel);
}

BOOL CDlgSetupBrainPointLabel::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_LABEL)), TRUE);

  pointList.ModifyStyle(LVS_SMALLICON, LVS_REPORT | LVS_ALIGNLEFT);
  pointList.SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  pointList.largeImages.Create(32, 32, ILC_COLOR16, 0, 1);
  pointList.smallImages.Create(16, 16, ILC_COLOR16, 0, 1);
  // Both image lists receive the icons in the same order, so one image index means the same icon
  // in either: 0 is IDI_POINT, 1 is IDI_LABEL.
  for (UINT id : {static_cast<UINT>(IDI_POINT), static_cast<UINT>(IDI_LABEL)}) {
    pointList.largeImages.Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
    pointList.smallImages.Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
  }
  // The control refers to the image lists without copying them; they are members of pointList and
  // so last as long as it does.
  pointList.SetImageList(&pointList.largeImages, LVSIL_NORMAL);
  pointList.SetImageList(&pointList.smallImages, LVSIL_SMALL);
  for (int column = 0; column < 8; ++column) pointList.InsertColumn(column, kColumns[column], LVCFMT_LEFT, kColumnWidth);
  pointList.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);

  regionCombo.ResetContent();
  // The position in the combo box is the region number that gets stored: "Left Parietal" is entry
  // 5 and gives region 5. The box must therefore stay unsorted and the order of kRegionChoices
  // must not change.
  for (const char* region : kRegionChoices) regionCombo.AddString(region);
  regionCombo.SetCurSel(editRegion);

  areaCombo.ResetContent();
  // A temporary region object serves only to look up the atlas texts, since getLabel4BrainArea is
  // not static. As with the regions, entry n of the box stands for area n.
  CBrainRegion atlas;
  for (int area = 0; area < CBrainRegion::kAreaCount; ++area) areaCombo.AddString(atlas.getLabel4BrainArea(area));
  areaCombo.SetCurSel(editArea);

  UpdateData(FALSE);
  return TRUE;
}

// Shared by both combo boxes; field is the member that belongs to combo. The edits are read first
// because the closing UpdateData(FALSE) rewrites them all, and text the user has typed but not yet
// applied would otherwise be lost.
void CDlgSetupBrainPointLabel::takeComboSelection(CComboBox& combo, int& field) {
  CWaitCursor wait;
  // A field that does not read has said so; the controls are refreshed from the fields all the same.
  if (IsWindowVisible()) UpdateData(TRUE);
  if (combo.GetCount() <= 0) return;
  // With nothing selected GetCurSel gives -1, which becomes 0, the first entry.
  field = std::max(combo.GetCurSel(), 0);
  UpdateData(FALSE);
}

void CDlgSetupBrainPointLabel::OnCbnSelchangeRegion() { takeComboSelection(regionCombo, editRegion); }
void CDlgSetupBrainPointLabel::OnCbnSelchangeArea() { takeComboSelection(areaCombo, editArea); }

// Leaves listRow and extraValue alone. Applying to an existing label therefore keeps its extra
// values, while an added label has the zeros it was created with.
void CDlgSetupBrainPointLabel::fieldsToLabel(ME_BRAIN_POINT_LABEL& label) const {
  label.region = editRegion;
  label.area = editArea;
  label.x = editX;
  label.y = editY;
  label.z = editZ;
  label.range = editRange;
  label.pointId = editPointId;
  label.label = editLabel;
}

void CDlgSetupBrainPointLabel::OnBnClickedAddPoint() {
  // A field that does not read has shown its message; nothing is added from half-read fields.
  if (!UpdateData(TRUE) || !brainRegion) return;
  auto* label = new ME_BRAIN_POINT_LABEL;
  fieldsToLabel(*label);
  // From here the list owns the label and deletes it; the dialog must not.
  brainRegion->pointLabels.Add(label);
  pointList.refreshList();
}

void CDlgSetupBrainPointLabel::OnBnClickedApply() {
  if (!UpdateData(TRUE) || !brainRegion) return;
  // -1 asks for the current label. The result can be null for an empty list or an empty slot,
  // hence the test below.
  ME_BRAIN_POINT_LABEL* label = brainRegion->getBrainPtLabel(-1);
  if (!label) return;
  fieldsToLabel(*label);
  pointList.refreshList();
  UpdateData(FALSE);
}

void CDlgSetupBrainPointLabel::OnBnClickedDeletePoint() {
  // The fields do not enter a deletion: a field that does not read is reported, and the
  // current label still goes.
  UpdateData(TRUE);
  if (!brainRegion) return;
  const INT64 current = brainRegion->currentIndex;
  // Deletes only when a label is really current: with three labels 0 to 2 pass, while -1 and 3
  // stop here. Without this test the index would be left to deleteBrainPtLabel to judge.
  if (current < 0 || current >= brainRegion->pointLabels.GetSize()) return;
  // Also moves the current label onto the new last one (-1 for an empty list).
  brainRegion->deleteBrainPtLabel(-1);
  pointList.refreshList();
}

void CDlgSetupBrainPointLabel::OnBnClickedMsiSelection() {
  // Reads the fields first so that the UpdateData(FALSE) at the end returns the other edits as
  // typed and replaces just the position.
  if (!UpdateData(TRUE) || !brainRegion) return;
  // Must come before the pointers are read: they point into data of the owner, which may have been
  // destroyed since attach.
  forgetDestroyedOwner();
  // Each coordinate is taken on its own; a null pointer leaves that edit's value as it is.
  if (CBrainRegion::m_dMsiSlt[0]) editX = *CBrainRegion::m_dMsiSlt[0];
  if (CBrainRegion::m_dMsiSlt[1]) editY = *CBrainRegion::m_dMsiSlt[1];
  if (CBrainRegion::m_dMsiSlt[2]) editZ = *CBrainRegion::m_dMsiSlt[2];
  UpdateData(FALSE);
}

void CDlgSetupBrainPointLabel::OnBnClickedOpen() {
  if (!brainRegion) return;
  brainRegion->openBrainPointLabel();
  // Refreshes whatever the result was; after a cancel the list is simply filled again from the
  // same labels.
  pointList.refreshList();
}

void CDlgSetupBrainPointLabel::OnBnClickedSave() {
  if (!brainRegion) return;
  // Writes the labels in the list, not the fields: an edit that has not been applied or added is
  // not in the file.
  brainRegion->saveBrainPointLabel();
}

void CDlgSetupBrainPointLabel::OnBnClickedExit() {
  // Stays open on a field that does not read, so the user can correct it.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

// Runs when an item of the list changes, which includes a selection by mouse or keyboard. It turns
// the row into an index of pointLabels and loads that label into the fields.
void CDlgSetupBrainPointLabel::OnLvnItemchangedPointList(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The matched label replaces every field, so a field that does not read changes nothing here.
  UpdateData(TRUE);
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  const INT_PTR index = pointList.matchRowToLabel(change->iItem);
  // No label belongs to the row, so the current label and the combo boxes stay as they are.
  if (index < 0) return;
  const auto* label = static_cast<const ME_BRAIN_POINT_LABEL*>(brainRegion->pointLabels[index]);
  // A label with region or area -1, the default of a new label, clears the selection of that box.
  regionCombo.SetCurSel(label->region);
  areaCombo.SetCurSel(label->area);
  editRegion = label->region;
  editArea = label->area;
  editX = label->x;
  editY = label->y;
  editZ = label->z;
  editRange = label->range;
  editPointId = label->pointId;
  editLabel = label->label;
  // This makes the label the target of Apply and Delete, which both work on currentIndex.
  brainRegion->currentIndex = index;
  UpdateData(FALSE);
}

void CDlgSetupBrainPointLabel::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before DoDataExchange has bound the list
  // to its window; there is nothing to move yet.
  if (!pointList.GetSafeHwnd()) return;
  CRect rect;
  pointList.GetWindowRect(&rect);
  // MoveWindow on a child expects coordinates relative to the parent's client area, while
  // GetWindowRect gives screen coordinates.
  ScreenToClient(&rect);
  // The top left corner stays and only the size follows the window. With cx = 500 and left = 12
  // the width is 500 - 10 - 12 = 478; with cx = 15 it would be -7 and is held at 0.
  pointList.MoveWindow(rect.left, rect.top, std::max(cx - kListMargin - rect.left, 0),
                       std::max(cy - kListMargin - rect.top, 0));
}
