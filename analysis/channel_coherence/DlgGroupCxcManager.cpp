// The group coherence manager window: template, menus, the group list, show flags and colours,
// the current dataset, group processing, statistics and the .cxc file commands.
#include "analysis/channel_coherence/DlgGroupCxcManager.h"

#include "analysis/channel_coherence/GroupMeegCxcFace.h"

#include "analysis/channel_coherence/CohManagerWindow.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "ui/RichInfo.h"

#include <algorithm>

namespace {

using D = CDlgGroupTrlCxcDataManager;
using afxui::Control;

// The template is registered while the program's namespace objects are being built, so it is in
// place before a dialog with this IDD can be created. Positions are in dialog units. The list
// starts at 7, 26 and is 406 by 187, so it ends at 413, 213 and leaves a margin of 7 inside the
// 420 by 220 window until OnSize takes over the layout.
const afxui::DialogTemplateRegistration registerGroupManager({
    .id = D::IDD,
    .caption = "Source Coherence Image Manager",
    .cx = 420,
    .cy = 220,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {D::IDC_SWATCH, Control::Text, "S", 7, 7, 14, 14, SS_NOTIFY | WS_BORDER},
        {D::IDC_ALL, Control::CheckBox, "All", 26, 9, 26, 10},
        {D::IDC_SELECT, Control::CheckBox, "Select", 56, 9, 36, 10},
        {D::IDC_HIDE_ALL, Control::PushButton, "Hide All ", 96, 7, 44, 14},
        {D::IDC_SHOW_ALL, Control::PushButton, "Show  All ", 144, 7, 44, 14},
        {D::IDC_STATISTICS, Control::PushButton, "Statistics", 192, 7, 44, 14},
        {D::IDC_APPLY, Control::PushButton, "Apply", 240, 7, 44, 14},
        {D::IDC_LIST, Control::ListView, "", 7, 26, 406, 187, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = D::IDR_MENU});

// An entry with id 0, no caption and no children makes a dividing line. Popup headings also have
// id 0 but carry a caption and children. It stays above the menus because they copy it while they
// are being built.
const afxui::MenuItem kSeparator{0, "", {}};

// The File menu comes from a builder shared with the waveform manager and receives this window's
// own ids. A new command needs an entry here, an id in the header and a line in the message map.
const afxui::MenuTemplateRegistration registerGroupMenu({
    .id = D::IDR_MENU,
    .items = {cohlists::cxcFileMenu(D::ID_SAVE_CXC, D::ID_OPEN_CXC, D::ID_EXPORT_CXC, D::ID_EXIT),
              {0,
               "Edit",
               {{D::ID_CHANGE_NAME, "Change Name", {}},
                kSeparator,
                {D::ID_DELETE, "Delete", {}},
                kSeparator,
                {D::ID_NOTE, "Source-Coherence Note", {}},
                kSeparator,
                {D::ID_COMPUTING_INFO, "Computing Information...", {}},
                kSeparator,
                {D::ID_GRAPH_THRESHOLD, "Graph Theory (Small World) Threshold", {}},
                {D::ID_GRAPH_DIRECTION, "Graph Theory (Small World) Direction", {}},
                {D::ID_GRAPH_PRECISE, "Graph Theory (Small World) Precise", {}}}},
              {0,
               "View",
               {{D::ID_SHOW, "Show", {}},
                {D::ID_ACTIVE, "Active", {}},
                kSeparator,
                {D::ID_SELECT_HIDE, "Select Hide", {}},
                kSeparator,
                {D::ID_EXCIT_COLOUR, "Set Excit Color", {}},
                {D::ID_INHIBIT_COLOUR, "Set Inhibit Color", {}},
                {D::ID_BASIC_COLOUR, "SetBasic Color", {}}}},
              {0,
               "Process",
               {{D::ID_FRAMES_AVERAGE, "Time-Frames to One (Average)", {}},
                {D::ID_FRAME_BEST, "Time-Frame to One (Best)", {}},
                kSeparator,
                {D::ID_ZERO_DIAGONAL_SAME, "Zero Diagonal (Same Points)", {}},
                kSeparator,
                {D::ID_AVERAGE_ALL, "Average All Network", {}},
                {D::ID_SUMMARY_ALL, "Summarize All Network", {}}}}}});

// LoadMenu yields a menu whose only entry is this popup, which OnContextMenu fetches with
// GetSubMenu(0). The items reuse the ids of the main menu, so both menus run the same handlers and
// need no message map lines of their own.
const afxui::MenuTemplateRegistration registerGroupContextMenu({
    .id = D::IDR_CONTEXT_MENU,
    .items = {{0,
               "SAMPM",
               {{D::ID_DELETE, "Delete", {}},
                kSeparator,
                {D::ID_SHOW, "Show", {}},
                {D::ID_ACTIVE, "Active", {}},
                {D::ID_SELECT_HIDE, "Select Hide", {}},
                kSeparator,
                {D::ID_CHANGE_NAME, "Change Name", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgGroupTrlCxcDataManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgGroupTrlCxcDataManager, CDialogEx)
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_CONTEXTMENU()
  ON_WM_PAINT()
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CDlgGroupTrlCxcDataManager::OnItemchangedList)
  ON_COMMAND(ID_SHOW, &CDlgGroupTrlCxcDataManager::OnShow)
  ON_COMMAND(ID_ACTIVE, &CDlgGroupTrlCxcDataManager::OnActive)
  ON_COMMAND(ID_DELETE, &CDlgGroupTrlCxcDataManager::OnDelete)
  ON_BN_CLICKED(IDC_HIDE_ALL, &CDlgGroupTrlCxcDataManager::OnHideAll)
  ON_BN_CLICKED(IDC_SHOW_ALL, &CDlgGroupTrlCxcDataManager::OnShowAll)
  ON_COMMAND(ID_EXCIT_COLOUR, &CDlgGroupTrlCxcDataManager::OnExcitColour)
  ON_COMMAND(ID_INHIBIT_COLOUR, &CDlgGroupTrlCxcDataManager::OnInhibitColour)
  ON_COMMAND(ID_BASIC_COLOUR, &CDlgGroupTrlCxcDataManager::OnBasicColour)
  ON_BN_CLICKED(IDC_APPLY, &CDlgGroupTrlCxcDataManager::OnApply)
  ON_BN_CLICKED(IDC_STATISTICS, &CDlgGroupTrlCxcDataManager::OnStatistics)
  ON_COMMAND(ID_AVERAGE_ALL, &CDlgGroupTrlCxcDataManager::OnAverageAll)
  ON_COMMAND(ID_SUMMARY_ALL, &CDlgGroupTrlCxcDataManager::OnSummaryAll)
  ON_COMMAND(ID_SAVE_CXC, &CDlgGroupTrlCxcDataManager::OnSaveCxc)
  ON_COMMAND(ID_EXPORT_CXC, &CDlgGroupTrlCxcDataManager::OnExportCxc)
  ON_COMMAND(ID_OPEN_CXC, &CDlgGroupTrlCxcDataManager::OnOpenCxc)
  ON_COMMAND(ID_GRAPH_THRESHOLD, &CDlgGroupTrlCxcDataManager::OnGraphThreshold)
  ON_COMMAND(ID_GRAPH_DIRECTION, &CDlgGroupTrlCxcDataManager::OnGraphDirection)
  ON_COMMAND(ID_GRAPH_PRECISE, &CDlgGroupTrlCxcDataManager::OnGraphPrecise)
  ON_BN_CLICKED(IDC_SELECT, &CDlgGroupTrlCxcDataManager::OnReadControls)
  ON_COMMAND(ID_COMPUTING_INFO, &CDlgGroupTrlCxcDataManager::OnReadControls)
  ON_COMMAND(ID_NOTE, &CDlgGroupTrlCxcDataManager::OnReadControls)
  ON_COMMAND(ID_EXIT, &CDlgGroupTrlCxcDataManager::OnExit)
  ON_COMMAND(ID_CHANGE_NAME, &CDlgGroupTrlCxcDataManager::OnChangeName)
  ON_COMMAND(ID_SELECT_HIDE, &CDlgGroupTrlCxcDataManager::OnSelectHide)
  ON_COMMAND(ID_FRAMES_AVERAGE, &CDlgGroupTrlCxcDataManager::OnReadAndUpdate)
  ON_COMMAND(ID_FRAME_BEST, &CDlgGroupTrlCxcDataManager::OnReadAndUpdate)
  ON_COMMAND(ID_ZERO_DIAGONAL_SAME, &CDlgGroupTrlCxcDataManager::OnReadAndUpdate)
END_MESSAGE_MAP()

CDlgGroupTrlCxcDataManager::CDlgGroupTrlCxcDataManager(CRichInfoqv* info) : CDialogEx(IDD, nullptr), m_pInfo(info) {}

// The first pass runs inside the base OnInitDialog and attaches the three control members to their
// windows. Later passes move only the two ticks, from the boxes to the members with TRUE and back
// with FALSE.
void CDlgGroupTrlCxcDataManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SWATCH, m_swatch);
  DDX_Control(pDX, IDC_APPLY, m_applyButton);
  DDX_Control(pDX, IDC_LIST, m_list);
  DDX_Check(pDX, IDC_SELECT, m_select);
  DDX_Check(pDX, IDC_ALL, m_all);
}

// The base call comes first because it attaches m_list; before that the list has no window to take
// a style, images or columns.
BOOL CDlgGroupTrlCxcDataManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_list.SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  m_list.initImages();
  static const char* const kColumns[] = {"Name", "Mode", "State", "Frame", "Latency (ms)", "Frequency(Hz)", "Notes"};
  // The count has to match the number of entries in kColumns, here seven from Name to Notes.
  cohlists::setColumns(m_list, kColumns, 7);
  // Setting the extended style replaces the earlier set as a whole, so full-row selection from the
  // first call is no longer on after this one.
  m_list.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
  UpdateData(FALSE);
  return TRUE;
}

// The window has to exist by now, because updateInfo goes straight to the list and to UpdateData.
// The group is kept as a bare pointer and must outlive the binding.
void CDlgGroupTrlCxcDataManager::bindGroup(CGroupMeegCxcFaceqv* group) {
  m_pGroup = group;
  updateInfo();
}

// True tells the handler to return without touching the group. Deleting, averaging, summarising,
// opening a file and renaming ask this first; show flags, colours and the choice of the current
// dataset do not.
bool CDlgGroupTrlCxcDataManager::refusedWhileBusy() { return cohlists::refusedWhileBusy(m_pGroup); }

// The argument -1 asks the group for its current dataset instead of one at a given position. The
// result can be null, with or without a group, so callers test it.
CSnsCohDataqv* CDlgGroupTrlCxcDataManager::current() const {
  return m_pGroup ? m_pGroup->getCoherenceData(-1) : nullptr;
}

// Handlers that change the group end here, so that the list, title and swatch are read afresh from
// it. Without a current dataset the title and swatch colour keep their last values.
void CDlgGroupTrlCxcDataManager::updateInfo() {
  m_list.m_pGroup = m_pGroup;
  m_list.refillGroup();
  if (CSnsCohDataqv* d = current()) {
    m_title.Format("Active:%s", d->name);
    SetWindowText(m_title);
    m_swatchColour = d->basicColour;
    m_swatch.Invalidate();
    // The colour is drawn by the dialog's own OnPaint and not by the static control, so the dialog
    // has to be invalidated as well. FALSE leaves the background unerased.
    Invalidate(FALSE);
  }
  // This writes the members over the check boxes. A handler that depends on a fresh tick has to
  // call UpdateData(TRUE) before updateInfo, or the tick is undone.
  UpdateData(FALSE);
}

void CDlgGroupTrlCxcDataManager::OnPaint() {
  // The paint DC is made before the early return because its construction validates the update
  // region. Without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_swatch.GetSafeHwnd() || !current()) return;
  CRect r;
  // The window rectangle comes in screen coordinates, while the DC draws in client coordinates,
  // hence the conversion before the fill.
  m_swatch.GetWindowRect(&r);
  ScreenToClient(&r);
  dc.FillSolidRect(&r, m_swatchColour);
}

// Row numbers and dataset positions are separate, so a row is looked up through listRow. If the
// datasets at positions 0, 1 and 2 have listRow 2, 0 and 1, row 0 gives position 1. The result is
// -1 without a group or when no dataset has that row.
int CDlgGroupTrlCxcDataManager::positionOfRow(int row) const {
  if (!m_pGroup) return -1;
  const int n = static_cast<int>(m_pGroup->getTotalCohDataset());
  for (int i = 0; i < n; ++i) {
    if (m_pGroup->datasets[static_cast<size_t>(i)]->listRow == row) return i;
  }
  return -1;
}

// The outer loop runs over the datasets, so positions come out in ascending order whatever the
// order of the rows. With listRow 2, 0 and 1 and rows 0 and 2 selected, the result is 0 and 1. It
// is empty without a group or a list window.
std::vector<int> CDlgGroupTrlCxcDataManager::selectedPositions() const {
  std::vector<int> positions;
  if (!m_pGroup || !m_list.GetSafeHwnd()) return positions;
  const std::vector<int> rows = m_list.selectedRows();
  const int n = static_cast<int>(m_pGroup->getTotalCohDataset());
  for (int i = 0; i < n; ++i) {
    const int row = m_pGroup->datasets[static_cast<size_t>(i)]->listRow;
    if (std::find(rows.begin(), rows.end(), row) != rows.end()) positions.push_back(i);
  }
  return positions;
}

void CDlgGroupTrlCxcDataManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE also arrives while the dialog is being created, before the list is attached.
  if (!m_list.GetSafeHwnd()) return;
  CRect r;
  m_list.GetWindowRect(&r);
  ScreenToClient(&r);
  // The top left corner stays and the other edges follow the client area with a gap of 10 pixels:
  // a client area of 800 by 600 puts them at 790 and 590.
  r.right = cx - 10;
  r.bottom = cy - 10;
  m_list.MoveWindow(&r);
}

void CDlgGroupTrlCxcDataManager::OnMouseMove(UINT flags, CPoint point) {
  // The window takes the keyboard focus as soon as the mouse moves over its own area, without a
  // click. A hidden window must not do so.
  if (IsWindowVisible()) SetFocus();
  CDialogEx::OnMouseMove(flags, point);
}

void CDlgGroupTrlCxcDataManager::OnContextMenu(CWnd*, CPoint point) {
  if (!m_pGroup) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_CONTEXT_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup) {
    popup->CheckMenuItem(ID_SHOW, MF_BYCOMMAND | (current() ? MF_CHECKED : MF_UNCHECKED));
    // WM_CONTEXTMENU gives the point in screen coordinates, which is what TrackPopupMenu expects,
    // so it is passed on unconverted. The chosen command is sent to this window.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

void CDlgGroupTrlCxcDataManager::OnItemchangedList(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!m_pGroup) return;
  const auto* item = reinterpret_cast<const NMLISTVIEW*>(header);
  // One click can raise several item notifications. Only a change from unselected to selected goes
  // on; a row losing its selection, or a change of text or image, is ignored.
  if (!(item->uChanged & LVIF_STATE) || !(item->uNewState & LVIS_SELECTED) || (item->uOldState & LVIS_SELECTED))
    return;
  UpdateData(TRUE);
  const int position = positionOfRow(item->iItem);
  if (position < 0) {
    m_list.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
    return;
  }
  // The position is passed on, not the row number. The busy check is not made here.
  m_pGroup->setCurrentCohDataset(position);
  // With Select ticked, the picked dataset becomes the only shown one. All flags are cleared first
  // and the current one is set afterwards; the other order would hide it too.
  if (m_select) {
    for (CSnsCohDataqv* d : m_pGroup->datasets) d->shown = false;
    if (CSnsCohDataqv* d = current()) d->shown = true;
  }
}

// Each selected dataset is flipped on its own, so a mixed selection swaps: one shown and one
// hidden become one hidden and one shown.
void CDlgGroupTrlCxcDataManager::OnShow() {
  if (!m_pGroup) return;
  for (int i : selectedPositions()) {
    CSnsCohDataqv* d = m_pGroup->datasets[static_cast<size_t>(i)];
    d->shown = !d->shown;
  }
  updateInfo();
}

void CDlgGroupTrlCxcDataManager::OnActive() {
  if (!m_pGroup) return;
  // Each call replaces the choice before it, so with positions 1 and 3 selected, 3 ends up as the
  // current one.
  for (int i : selectedPositions()) m_pGroup->setCurrentCohDataset(i);
  updateInfo();
}

void CDlgGroupTrlCxcDataManager::OnDelete() {
  if (refusedWhileBusy()) return;
  if (!m_pGroup) return;
  const std::vector<int> positions = selectedPositions();
  // One dataset goes per command, the one at the lowest selected position: with 1 and 3 selected,
  // 1 is deleted and 3 is kept.
  if (!positions.empty()) m_pGroup->deleteCohDataset(positions.front());
  updateInfo();
}

void CDlgGroupTrlCxcDataManager::showAll(bool shown) {
  if (!m_pGroup) return;
  for (CSnsCohDataqv* d : m_pGroup->datasets) d->shown = shown;
  updateInfo();
}

void CDlgGroupTrlCxcDataManager::OnHideAll() { showAll(false); }
void CDlgGroupTrlCxcDataManager::OnShowAll() { showAll(true); }

// Takes 0 for the active colour, 1 for the suppressive one and any other value for the basic one.
// The selected datasets are the targets; with no selection the current one is used, so the command
// also works without a selected row.
void CDlgGroupTrlCxcDataManager::chooseColours(int which) {
  if (!m_pGroup) return;
  std::vector<CSnsCohDataqv*> targets;
  for (int i : selectedPositions()) targets.push_back(m_pGroup->datasets[static_cast<size_t>(i)]);
  if (targets.empty()) {
    if (CSnsCohDataqv* d = current()) targets.push_back(d);
  }
  for (CSnsCohDataqv* d : targets) {
    if (which == 0) d->setActiveColor();
    else if (which == 1) d->setSuppressiveColor();
    else d->setBasicColor();
  }
  updateInfo();
}

void CDlgGroupTrlCxcDataManager::OnExcitColour() { chooseColours(0); }
void CDlgGroupTrlCxcDataManager::OnInhibitColour() { chooseColours(1); }
void CDlgGroupTrlCxcDataManager::OnBasicColour() { chooseColours(2); }

// Refills the list only. The title and the swatch are left as they are, unlike after updateInfo.
void CDlgGroupTrlCxcDataManager::OnApply() {
  if (!m_pGroup) return;
  UpdateData(TRUE);
  m_list.m_pGroup = m_pGroup;
  m_list.refillGroup();
}

void CDlgGroupTrlCxcDataManager::OnStatistics() {
  if (!m_pGroup) return;
  UpdateData(TRUE);
  CSnsCohDataqv* d = current();
  // The info window is optional; without one no statistics are computed or shown.
  if (d && m_pInfo) m_pInfo->showRichInfo02(d->getStatistics(), d->name);
  updateInfo();
}

void CDlgGroupTrlCxcDataManager::OnAverageAll() {
  if (refusedWhileBusy()) return;
  if (!m_pGroup) return;
  // The ticks are read before the work, so that the write back below and the one in updateInfo do
  // not undo them.
  UpdateData(TRUE);
  m_pGroup->averageAll();
  UpdateData(FALSE);
  updateInfo();
}

void CDlgGroupTrlCxcDataManager::OnSummaryAll() {
  if (refusedWhileBusy()) return;
  if (!m_pGroup) return;
  UpdateData(TRUE);
  m_pGroup->summaryAll();
  UpdateData(FALSE);
  updateInfo();
}

// Saving goes by the current dataset and not by the selected rows. Without a current dataset
// nothing happens.
void CDlgGroupTrlCxcDataManager::OnSaveCxc() {
  if (CSnsCohDataqv* d = current()) d->saveCxcDataStd();
}

void CDlgGroupTrlCxcDataManager::OnExportCxc() {
  if (CSnsCohDataqv* d = current()) d->exportCxc2txtFile();
}

void CDlgGroupTrlCxcDataManager::OnOpenCxc() {
  if (refusedWhileBusy()) return;
  if (!m_pGroup) return;
  // A cancelled choice or a file that was not read whole appends nothing.
  CSnsCohDataqv* d = cohlists::openCxcDataset();
  if (!d) return;
  // The position equals the present count, which places the dataset after the last one: with three
  // held at 0 to 2 it goes to 3.
  m_pGroup->setCohData(d, static_cast<int>(m_pGroup->getTotalCohDataset()));
  m_list.m_pGroup = m_pGroup;
  m_list.refillGroup();
}

void CDlgGroupTrlCxcDataManager::OnGraphThreshold() { m_graphThreshold = !m_graphThreshold; }
void CDlgGroupTrlCxcDataManager::OnGraphDirection() { m_graphDirection = !m_graphDirection; }
void CDlgGroupTrlCxcDataManager::OnGraphPrecise() { m_graphPrecise = !m_graphPrecise; }

// Reads a click on Select at once, since the next updateInfo writes m_select back to the box.
void CDlgGroupTrlCxcDataManager::OnReadControls() { UpdateData(TRUE); }

// The window is hidden, not destroyed, so its binding and flags survive until the group face
// deletes it.
void CDlgGroupTrlCxcDataManager::OnExit() {
  UpdateData(TRUE);
  ShowWindow(SW_HIDE);
}

void CDlgGroupTrlCxcDataManager::OnChangeName() {
  if (refusedWhileBusy()) return;
  CSnsCohDataqv* d = current();
  if (!d) return;
  // The name is edited in place in the dataset. A false answer skips the refresh.
  if (!cohlists::askName(this, d->name)) return;
  updateInfo();
}

// Sets the flag to false where OnShow flips it, so repeating the command changes nothing.
void CDlgGroupTrlCxcDataManager::OnSelectHide() {
  if (!m_pGroup) return;
  for (int i : selectedPositions()) m_pGroup->datasets[static_cast<size_t>(i)]->shown = false;
  updateInfo();
}

void CDlgGroupTrlCxcDataManager::OnReadAndUpdate() {
  if (!m_pGroup) return;
  UpdateData(TRUE);
  updateInfo();
}

CGroupMeegCxcFaceqv::CGroupMeegCxcFaceqv() = default;

// The group face owns its manager window. The destructor stands here because delete needs the
// complete dialog type; a manager that was never made is null, which delete accepts.
CGroupMeegCxcFaceqv::~CGroupMeegCxcFaceqv() {
  delete m_pManager;
  m_pManager = nullptr;
}

// The helper is given the group's manager pointer, and the lambda binds this group to the window,
// which also fills the list. The result is the helper's own.
int CGroupMeegCxcFaceqv::showDlgGroupCxcManager(CWnd* parent) {
  return cohlists::showManager(m_pManager, m_pInfo, parent,
                               [this](CDlgGroupTrlCxcDataManager& d) { d.bindGroup(this); });
}
