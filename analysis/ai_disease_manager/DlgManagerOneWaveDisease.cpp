// The manager dialog of the knowledge base and its installation as the manager's dialog.
#include "DlgManagerOneWaveDisease.h"

#include "ManageOneWaveDisease.h"
#include "analysis/ai_disease/Disease.h"

#include "afxui/MouseInput.h"

#include <algorithm>

namespace {

using D = CDlgManagerOneWaveDisease;
using afxui::Control;

// The refresh requests the disease dialogs send (WM_APP + 100 and + 101).
constexpr UINT kRefreshFirst = WM_APP + 100;
constexpr UINT kRefreshSecond = WM_APP + 101;

const afxui::MenuTemplateRegistration registerMenu({
    .id = D::IDM_MANAGER,
    .items = {{0, "File", {{D::ID_FILE_OPEN_AWD, "Open", {}}, {D::ID_FILE_SAVE_AWD, "Save", {}}, {0, "", {}},
                           {D::ID_FILE_EXIT, "Exit", {}}}},
              {0, "Edit", {{D::ID_EDIT_SETUP_DISEASE, "Setup Waveform Disease", {}}, {0, "", {}},
                           {D::ID_EDIT_DELETE_ITEM, "Delete Current Item", {}}}}}});

const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "One Wave Disease Management",
    .cx = 498,
    .cy = 229,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_STATIC, Control::Text, "Name", 7, 9, 22, 8},
        {D::IDC_NAME, Control::Edit, "", 31, 7, 100, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Note", 137, 9, 18, 8},
        {D::IDC_NOTE, Control::Edit, "", 157, 7, 150, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Author", 313, 9, 24, 8},
        {D::IDC_AUTHOR, Control::Edit, "", 339, 7, 70, 14, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_APPLY, Control::PushButton, "Apply", 7, 25, 50, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 61, 25, 50, 14},
        {IDOK, Control::DefPushButton, "Exit", 441, 7, 50, 14},
        {D::IDC_LIST, Control::ListView, "", 7, 44, 484, 178, LVS_REPORT | LVS_ALIGNLEFT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = D::IDM_MANAGER});

// The manager makes, shows, lists and deletes its dialog through these.
const bool installed = [] {
  // Runs during static initialization, so the four functions are in place before the program's own
  // code asks the manager for its dialog.
  CManageOneWaveDiseaseqv::installManagerDialog(
      [](CManageOneWaveDiseaseqv& manager) { return new CDlgManagerOneWaveDisease(&manager); },
      [](CDlgManagerOneWaveDisease& dlg, CWnd* parent, const CString& title) {
        // The window is created on the first show and reused afterwards; if creation fails,
        // parentWnd and titleBase keep their old values.
        if (!dlg.GetSafeHwnd() && !dlg.Create(D::IDD, nullptr)) return 0;
        dlg.parentWnd = parent;
        // updateDlg builds the window text from titleBase, so this has to be set before it is
        // called.
        dlg.titleBase = title;
        dlg.ShowWindow(SW_SHOW);
        dlg.updateDlg();
        dlg.SetForegroundWindow();
        return 1;
      },
      [](CDlgManagerOneWaveDisease& dlg) -> CListCtrl* { return &dlg.list; },
      [](CDlgManagerOneWaveDisease* dlg) {
        // The window goes first, while the object that handles its messages still exists. A dialog
        // that was never shown has no window and is just deleted.
        if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
        delete dlg;
      });
  return true;
}();

}  // namespace

IMPLEMENT_DYNAMIC(CDlgManagerOneWaveDisease, CDialogEx)

CDlgManagerOneWaveDisease::CDlgManagerOneWaveDisease(CManageOneWaveDiseaseqv* manager) : CDialogEx(IDD) {
  list.manager = manager;
}
CDlgManagerOneWaveDisease::~CDlgManagerOneWaveDisease() = default;

BEGIN_MESSAGE_MAP(CDlgManagerOneWaveDisease, CDialogEx)
  ON_BN_CLICKED(D::IDC_APPLY, &CDlgManagerOneWaveDisease::OnApply)
  ON_BN_CLICKED(D::IDC_UPDATE, &CDlgManagerOneWaveDisease::OnUpdate)
  ON_COMMAND(D::ID_FILE_OPEN_AWD, &CDlgManagerOneWaveDisease::OnFileOpen)
  ON_COMMAND(D::ID_FILE_SAVE_AWD, &CDlgManagerOneWaveDisease::OnFileSave)
  ON_COMMAND(D::ID_FILE_EXIT, &CDlgManagerOneWaveDisease::OnFileExit)
  ON_COMMAND(D::ID_EDIT_SETUP_DISEASE, &CDlgManagerOneWaveDisease::OnSetupDisease)
  ON_NOTIFY(LVN_ITEMCHANGED, D::IDC_LIST, &CDlgManagerOneWaveDisease::OnItemChanged)
  ON_NOTIFY(NM_DBLCLK, D::IDC_LIST, &CDlgManagerOneWaveDisease::OnDblclkList)
  ::afxui::mm::mouse<ThisClass>(WM_LBUTTONDBLCLK, &ThisClass::OnLButtonDblClk),
  ON_MESSAGE(kRefreshFirst, &CDlgManagerOneWaveDisease::OnRefreshMessage)
  ON_MESSAGE(kRefreshSecond, &CDlgManagerOneWaveDisease::OnRefreshMessage)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CDlgManagerOneWaveDisease::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Ties the list member to its control on the first exchange; until then list has no window,
  // which is why OnSize and OnLButtonDblClk test its handle.
  DDX_Control(pDX, IDC_LIST, list);
  DDX_Text(pDX, IDC_NAME, nameText);
  DDX_Text(pDX, IDC_NOTE, noteText);
  DDX_Text(pDX, IDC_AUTHOR, authorText);
}

BOOL CDlgManagerOneWaveDisease::OnInitDialog() {
  // The base call runs the first data exchange and so attaches list; the style calls and initList
  // below need that window.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_MANAGER), TRUE);
  list.ModifyStyle(LVS_SMALLICON, LVS_REPORT | LVS_ALIGNLEFT);
  list.SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  list.initList();
  UpdateData(FALSE);
  return TRUE;
}

// Copies into the members only. The edit controls change when the caller runs UpdateData(FALSE)
// afterwards.
void CDlgManagerOneWaveDisease::loadFields() {
  const CManageOneWaveDiseaseqv* m = list.manager;
  if (!m) return;
  nameText = m->name;
  noteText = m->note;
  authorText = m->author;
}

// Text typed but not applied is lost here when a manager is set, because loadFields overwrites the
// members before they are written back to the controls.
int CDlgManagerOneWaveDisease::updateDlg() {
  if (list.manager) {
    list.fillList();
    loadFields();
  }
  CString title;
  title.Format("One Wave Disease Manager->%s", titleBase);
  SetWindowText(title);
  UpdateData(FALSE);
  return 1;
}

// The way typed texts reach the knowledge base: controls to members, members to manager. It
// changes the manager in memory and calls no save.
void CDlgManagerOneWaveDisease::OnApply() {
  UpdateData(TRUE);
  if (CManageOneWaveDiseaseqv* m = list.manager) {
    m->name = nameText;
    m->note = noteText;
    m->author = authorText;
  }
  list.fillList();
}

void CDlgManagerOneWaveDisease::OnUpdate() { updateDlg(); }

void CDlgManagerOneWaveDisease::OnFileOpen() {
  UpdateData(TRUE);
  if (list.manager) list.manager->openOneWaveDiseaseStd();
  list.fillList();
  // The opened knowledge base may bring other texts, so the fields are loaded again and the ones
  // read above are replaced.
  updateDlg();
  UpdateData(FALSE);
}

// Saves what the manager holds; the fields are not read here, so typed text has to go through
// OnApply first.
void CDlgManagerOneWaveDisease::OnFileSave() {
  if (list.manager) list.manager->saveOneWaveDiseaseStd();
  list.fillList();
}

void CDlgManagerOneWaveDisease::OnFileExit() { ShowWindow(SW_HIDE); }

// Replaces the default handling, which would end the dialog: this one is modeless and is kept for
// the next show. updateDlg first puts the applied texts back into the fields.
void CDlgManagerOneWaveDisease::OnOK() {
  updateDlg();
  ShowWindow(SW_HIDE);
}

void CDlgManagerOneWaveDisease::OnSetupDisease() {
  if (!list.manager) return;
  COneWaveDiseaseqv* r = list.manager->getOneWaveDisease(-1);
  if (!r || r->diseases.GetSize() <= 0) return;
  CDiseaseqv* d = r->getDisease(-1);  // clamps curDisease and keeps it
  if (d) d->showDlgDisease(this, r->name, nullptr);
}

// Finds the record by its stored listRow, since a row number need not equal the record's index.
// The first match becomes current and its search ends the method; null records are skipped.
void CDlgManagerOneWaveDisease::onRowSelected(int row) {
  CManageOneWaveDiseaseqv* m = list.manager;
  if (!m) return;
  UpdateData(TRUE);
  for (int k = 0; k < m->getTotalAiKnowledgeItem(); ++k) {
    const COneWaveDiseaseqv* r = m->records[k];
    if (!r || r->listRow != row) continue;
    m->setCurrentW2D(k);
    loadFields();
    UpdateData(FALSE);
    return;
  }
  // Reached when no record claims the row; the current record then stays as it was.
  list.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
}

void CDlgManagerOneWaveDisease::OnItemChanged(NMHDR* header, LRESULT* result) {
  // The XOR leaves the bits that changed. With selected = 2 and focused = 1, old 1 and new 3 give
  // 2, a selection change; old 2 and new 3 give 1, a focus change that is ignored.
  const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  // Every row whose selection changes becomes current, also one that loses it: the list reports
  // the row losing the selection before the one that gains it, so a click ends on the clicked row.
  if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
    onRowSelected(change->iItem);
  *result = 1;
}

void CDlgManagerOneWaveDisease::OnDblclkList(NMHDR*, LRESULT* result) {
  *result = 0;
  if (list.manager) list.manager->showDlgSetup1WD(&list, list.manager->name);
}

// Handles double clicks that arrive at the dialog itself. The point is in client coordinates, so
// the list's screen rectangle is converted before the test.
void CDlgManagerOneWaveDisease::OnLButtonDblClk(UINT, CPoint point) {
  if (!list.manager || !list.GetSafeHwnd()) return;
  CRect r;
  list.GetWindowRect(&r);
  ScreenToClient(&r);
  if (r.PtInRect(point)) list.manager->showDlgSetup1WD(parentWnd, list.manager->name);
}

LRESULT CDlgManagerOneWaveDisease::OnRefreshMessage(WPARAM, LPARAM) {
  // Takes in the typed text, but updateDlg then replaces it with the manager's texts when there is
  // a manager.
  UpdateData(TRUE);
  updateDlg();
  return 1;
}

void CDlgManagerOneWaveDisease::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  if (!list.GetSafeHwnd()) return;
  CRect r;
  list.GetWindowRect(&r);
  ScreenToClient(&r);
  // Keeps the top left corner and leaves 10 pixels at the right and bottom: cx 500 and left 12
  // give a width of 478. At cx 15 the result would be -7, so it is raised to 0.
  list.MoveWindow(r.left, r.top, std::max(0, cx - 10 - r.left), std::max(0, cy - 10 - r.top));
}
