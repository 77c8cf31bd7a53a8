// The channel-geometry manager: flags, scale, position and sensor of the selected list's
// geometries, module selection and the refused additions and deletions.
#include "acquisition/common_hardware_measure/DlgHdwrChnlGeomManager.h"

#include "acquisition/common_hardware_measure/HardWareInfo.h"
#include "acquisition/me_acquisition_data/DlgAcqChannelLists.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Menu.h"
#include "outside/ph_digital_data/DigitTrackFace.h"

#include <new>

namespace {

using D = CDlgHdwrChnlGeomManager;
using afxui::Control;

// The push button "Edit PosDir" carries the same id as the menu's "Edit Select...", so one
// ON_COMMAND entry in the message map serves both. "Exit" is IDOK and ends in OnOK, which stores
// nothing.
const afxui::DialogTemplateRegistration registerManager({
    .id = D::IDD,
    .caption = "Acquisition Channel Geometrical Manager",
    .cx = 482, .cy = 277, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDOK, Control::DefPushButton, "Exit", 425, 7, 50, 14, WS_TABSTOP},
        {D::kIdEnable, Control::CheckBox, "Enable", 7, 9, 40, 10, WS_TABSTOP},
        {D::kIdShow, Control::CheckBox, "Show", 51, 9, 36, 10, WS_TABSTOP},
        {D::kIdBad, Control::CheckBox, "Bad", 91, 9, 32, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "scale (Ratio)", 129, 10, 44, 8},
        {D::kIdScale, Control::Edit, "", 175, 7, 50, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
        {D::kIdEditPosDir, Control::PushButton, "Edit PosDir", 231, 7, 56, 14, WS_TABSTOP},
        {D::kIdDigitPosDir, Control::PushButton, "Digit PosDir", 291, 7, 56, 14, WS_TABSTOP},
        {D::kIdApply, Control::PushButton, "Apply", 351, 7, 50, 14, WS_TABSTOP},
        {D::kIdList, Control::ListView, "", 7, 26, 468, 244, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
    },
    .menu = D::IDR_MENU});

const afxui::MenuItem kSeparator{0, "", {}};

const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU,
     .items = {{0,
                "Hardware",
                {{D::kIdMegModule, "MEG Module 19S2R4E1T", {}},
                 kSeparator,
                 {D::kIdEegModule, "EEG Module 19S2G4E1T", {}},
                 kSeparator,
                 {D::kIdAddTrigger, "QuSpin QZFM Scale", {}}}},
               {0,
                "Edit",
                {{D::kIdEditPosDir, "Edit Select...", {}},
                 kSeparator,
                 {D::kIdAddMegSensor, "Add MEG Sensor", {}},
                 {D::kIdAddEegElectrode, "Add EEG Electrode", {}},
                 {D::kIdAddTrigger, "Add Trigger", {}},
                 kSeparator,
                 {D::kIdDelete, "Delete", {}}}},
               {0,
                "View",
                {{D::kIdRefresh, "Refresh", {}},
                 kSeparator,
                 {D::kIdHideAll, "Hide All", {}},
                 {D::kIdShowAll, "Show All", {}}}}}});

// A new geometry of the kind with its own new sensor, electrode or trigger object.
CAcqChnlGeomqv* newGeom(int kind) {
  auto* g = new (std::nothrow) CAcqChnlGeomqv;
  if (!g) return nullptr;
  g->m_nGeomType = kind;
  switch (kind) {
    case CAcqChnlGeom::kindMagSensor: g->m_pSensor = new (std::nothrow) CMEGSensorqv; break;
    case CAcqChnlGeom::kindElectrode: g->m_pSensor = new (std::nothrow) CEEGelectrodeqv; break;
    // A kind other than sensor or electrode ends up with a trigger object; addGeom is called with
    // the three kinds of the Add commands.
    default: g->m_pSensor = new (std::nothrow) CStimTrigqv; break;
  }
  if (!g->m_pSensor) {
    // No sensor hangs on the geometry yet, so a plain delete is enough here; once newGeom has
    // succeeded, addGeom has to call clean() before the delete.
    delete g;
    return nullptr;
  }
  return g;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgHdwrChnlGeomManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgHdwrChnlGeomManager, CDialogEx)
  ON_WM_SIZE()
  ON_BN_CLICKED(kIdApply, &CDlgHdwrChnlGeomManager::OnApply)
  ON_BN_CLICKED(kIdEnable, &CDlgHdwrChnlGeomManager::OnApply)
  ON_BN_CLICKED(kIdBad, &CDlgHdwrChnlGeomManager::OnApply)
  ON_BN_CLICKED(kIdShow, &CDlgHdwrChnlGeomManager::OnApply)
  ON_COMMAND(kIdEditPosDir, &CDlgHdwrChnlGeomManager::OnEditPosDir)
  ON_BN_CLICKED(kIdDigitPosDir, &CDlgHdwrChnlGeomManager::OnDigitPosDir)
  ON_COMMAND(kIdAddMegSensor, &CDlgHdwrChnlGeomManager::OnAddMegSensor)
  ON_COMMAND(kIdAddEegElectrode, &CDlgHdwrChnlGeomManager::OnAddEegElectrode)
  ON_COMMAND(kIdAddTrigger, &CDlgHdwrChnlGeomManager::OnAddTrigger)
  ON_COMMAND(kIdDelete, &CDlgHdwrChnlGeomManager::OnDelete)
  ON_COMMAND(kIdMegModule, &CDlgHdwrChnlGeomManager::OnMegModule)
  ON_COMMAND(kIdEegModule, &CDlgHdwrChnlGeomManager::OnEegModule)
  ON_COMMAND(kIdHideAll, &CDlgHdwrChnlGeomManager::OnHideAll)
  ON_COMMAND(kIdShowAll, &CDlgHdwrChnlGeomManager::OnShowAll)
  ON_COMMAND(kIdRefresh, &CDlgHdwrChnlGeomManager::OnRefresh)
  ON_NOTIFY(LVN_ITEMCHANGED, kIdList, &CDlgHdwrChnlGeomManager::OnItemchangedList)
END_MESSAGE_MAP()

CDlgHdwrChnlGeomManager::CDlgHdwrChnlGeomManager(CWnd* parent) : CDialogEx(IDD, parent), m_pParent(parent) {}

CDlgHdwrChnlGeomManager::~CDlgHdwrChnlGeomManager() = default;

void CDlgHdwrChnlGeomManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // This binds m_listGeom to its window. Until the first exchange has run, the list has no window
  // to work on.
  DDX_Control(pDX, kIdList, m_listGeom);
  DDX_Check(pDX, kIdEnable, m_nEnable);
  DDX_Check(pDX, kIdBad, m_nBad);
  DDX_Check(pDX, kIdShow, m_nShow);
  // Text that is not a number makes UpdateData(TRUE) return FALSE. The scale comes last, so the
  // three check box fields have already taken their new values by then.
  DDX_Text(pDX, kIdScale, m_dScale);
}

BOOL CDlgHdwrChnlGeomManager::OnInitDialog() {
  // The base call runs the first data exchange and so binds m_listGeom; initList and refresh below
  // depend on it.
  CDialogEx::OnInitDialog();
  m_hIcon = afxui::loadIcon(kIdIcon);
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  m_listGeom.initList();
  refresh();
  return TRUE;
}

// The list control holds the record pointer for the whole dialog, so rows and handlers work on the
// same device. Nothing is redrawn here: set it before the window is created, because OnInitDialog
// already fills from it, or call refresh() afterwards.
void CDlgHdwrChnlGeomManager::setHardware(CHardWareInfoqv* hardware) { m_listGeom.m_pHardware = hardware; }

CAcqChnlGeomqv* CDlgHdwrChnlGeomManager::selectedGeom() {
  CHardWareInfoqv* hw = m_listGeom.m_pHardware;
  // The empty list has to leave here, since the clamp below would otherwise get an upper bound of
  // -1 under its lower bound of 0.
  if (!hw || !hw->m_pChnlGeom || hw->m_pChnlGeom->Size() == 0) return nullptr;
  // The clamped index is written back to the record. With 10 geometries an index of -1 becomes 0
  // and 12 becomes 9, so merely asking for the selected geometry can change the selection.
  hw->m_nCurGeom = std::clamp(hw->m_nCurGeom, 0, static_cast<int>(hw->m_pChnlGeom->Size()) - 1);
  // A slot of the list may be null, so callers test the result even when the list is not empty.
  return (*hw->m_pChnlGeom)[static_cast<uint32_t>(hw->m_nCurGeom)];
}

void CDlgHdwrChnlGeomManager::refresh() {
  // Without a geometry the fields keep their earlier values; the list and the controls are still
  // updated from what is there.
  if (CAcqChnlGeomqv* g = selectedGeom()) {
    m_nEnable = g->m_nChnlFlag;
    m_nBad = g->m_nBad;
    m_nShow = g->m_nUsed;
    m_dScale = g->m_dGain;
  }
  m_listGeom.fillList();
  UpdateData(FALSE);
}

void CDlgHdwrChnlGeomManager::OnItemchangedList(NMHDR* header, LRESULT* result) {
  *result = 0;
  // LVN_ITEMCHANGED also arrives when a row loses its selection or focus, hence the filter before
  // the current geometry is touched.
  if (!acqlists::selectedNow(header)) return;
  UpdateData(TRUE);
  const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  CHardWareInfoqv* hw = m_listGeom.m_pHardware;
  // The row number is looked up as a channel id: row 3 finds the geometry whose m_nChnlId is 3,
  // wherever it stands in the list. The call also moves m_nCurGeom to that geometry, which is what
  // makes Apply, Edit, Digit and Delete act on the clicked row.
  CAcqChnlGeomqv* g = hw ? hw->getSelectChnlGeom(row) : nullptr;
  if (!g) return;
  m_nEnable = g->m_nChnlFlag;
  m_nBad = g->m_nBad;
  m_nShow = g->m_nUsed;
  m_dScale = g->m_dGain;
  UpdateData(FALSE);
}

// Apply and the three check boxes all end here, so ticking a box also writes the scale that stands
// in the edit field at that moment.
void CDlgHdwrChnlGeomManager::OnApply() {
  CWaitCursor wait;
  // A scale that does not read as a number writes nothing.
  if (!UpdateData(TRUE)) return;
  if (CAcqChnlGeomqv* g = selectedGeom()) {
    g->m_nChnlFlag = m_nEnable;
    g->m_nBad = m_nBad;
    g->m_nUsed = m_nShow;
    g->m_dGain = m_dScale;
  }
  m_listGeom.fillList();
}

void CDlgHdwrChnlGeomManager::OnEditPosDir() {
  UpdateData(TRUE);
  // The result of the setup dialog is not needed: the geometry is already in the list, and the
  // rows are refilled whether or not it was changed. In addGeom the same result decides whether
  // the geometry is kept.
  if (CAcqChnlGeomqv* g = selectedGeom()) g->geomSetup();
  m_listGeom.fillList();
}

void CDlgHdwrChnlGeomManager::OnDigitPosDir() {
  // The facade travels as void*, so the cast holds only if setDigitizer was given a
  // CDigitTrackFaceqv*. Without a digitiser the command does nothing.
  auto* digitizer = static_cast<CDigitTrackFaceqv*>(CHardWareInfoqv::getDigitizer());
  if (!digitizer) return;
  UpdateData(TRUE);
  double v[6] = {0, 0, 0, 0, 0, 0};
  // The position is read before the geometry is looked up, so a failed reading leaves the geometry
  // and the rows as they were.
  if (!digitizer->getSnsPosition(v)) return;
  if (CAcqChnlGeomqv* g = selectedGeom()) g->setPosOrn(v);
  m_listGeom.fillList();
}

// Permission and list are checked before anything is allocated, so the early returns have nothing
// to free. From newGeom on, this method owns the geometry until the list has taken its pointer.
void CDlgHdwrChnlGeomManager::addGeom(int kind) {
  // The field starts at 0, so an addition ends with this message unless code holding the dialog
  // sets the field.
  if (!m_nMayAdd) {
    AfxMessageBox("Hardware channels cannot be add!?");
    return;
  }
  CHardWareInfoqv* hw = m_listGeom.m_pHardware;
  if (!hw || !hw->m_pChnlGeom) {
    AfxMessageBox("No hardware for adding sensors!?");
    return;
  }
  CAcqChnlGeomqv* g = newGeom(kind);
  if (!g) return;
  if (g->geomSetup()) {
    const uint32_t before = hw->m_pChnlGeom->Size();
    hw->m_pChnlGeom->Add(g);
    // Success is read from the size: a list of 5 must now hold 6. Otherwise the pointer was not
    // stored and the geometry still belongs to this method.
    if (hw->m_pChnlGeom->Size() != before + 1) {  // the list could not grow
      g->clean();
      delete g;
    }
    m_listGeom.fillList();
    return;
  }
  // The setup was not confirmed. clean() frees the sensor and must come first, while the geometry
  // that points to it still exists.
  g->clean();
  delete g;
}

void CDlgHdwrChnlGeomManager::OnAddMegSensor() { addGeom(CAcqChnlGeom::kindMagSensor); }
void CDlgHdwrChnlGeomManager::OnAddEegElectrode() { addGeom(CAcqChnlGeom::kindElectrode); }
void CDlgHdwrChnlGeomManager::OnAddTrigger() { addGeom(CAcqChnlGeom::kindTrigger); }

void CDlgHdwrChnlGeomManager::OnDelete() {
  if (!m_nMayDelete) {
    AfxMessageBox("Hardware channels can be disabled/hidden, but cannot be deleted!?");
    return;
  }
  // The index is passed unclamped because deleteChnlGeom clamps it itself. It is not moved
  // afterwards: deleting index 4 of 5 leaves 4 geometries, and the next selectedGeom() brings the
  // index down to 3.
  if (CHardWareInfoqv* hw = m_listGeom.m_pHardware) hw->deleteChnlGeom(hw->m_nCurGeom);
  m_listGeom.fillList();
}

void CDlgHdwrChnlGeomManager::selectModule(int link) {
  UpdateData(TRUE);
  if (CHardWareInfoqv* hw = m_listGeom.m_pHardware) hw->selectChnGeom2Link(link);
  // The record may now point to another list with another current index, so both the rows and the
  // flag and scale fields are loaded again. This replaces entries that were typed but not applied.
  refresh();
}

void CDlgHdwrChnlGeomManager::OnMegModule() { selectModule(0); }
void CDlgHdwrChnlGeomManager::OnEegModule() { selectModule(1); }

void CDlgHdwrChnlGeomManager::setAllShown(int shown) {
  // Reading the controls first keeps a typed scale and the other ticks; the UpdateData(FALSE) at
  // the end would otherwise put the old field values over them.
  UpdateData(TRUE);
  // This has to follow the read above, which overwrites m_nShow with the state of the check box.
  m_nShow = shown;
  CHardWareInfoqv* hw = m_listGeom.m_pHardware;
  if (hw && hw->m_pChnlGeom) {
    for (uint32_t i = 0; i < hw->m_pChnlGeom->Size(); ++i)
      if (CAcqChnlGeomqv* g = (*hw->m_pChnlGeom)[i]) g->m_nUsed = shown;
  }
  m_listGeom.fillList();
  UpdateData(FALSE);
}

void CDlgHdwrChnlGeomManager::OnHideAll() { setAllShown(0); }
void CDlgHdwrChnlGeomManager::OnShowAll() { setAllShown(1); }
// Only the rows are refilled; unlike refresh(), the check boxes and the scale keep what the user
// has entered.
void CDlgHdwrChnlGeomManager::OnRefresh() { m_listGeom.fillList(); }

// The base OnOK is not called, so no data exchange takes place: an unreadable scale cannot block
// closing, and entries that were not applied are dropped. For the modeless manager EndDialog
// merely hides the window, which lets showDlgSnsManager show the same dialog again.
void CDlgHdwrChnlGeomManager::OnOK() { EndDialog(IDOK); }

void CDlgHdwrChnlGeomManager::OnSize(UINT type, int cx, int cy) {
  // The frame is resizable, so the list is fitted to the new client size after the base class has
  // handled the message.
  CDialogEx::OnSize(type, cx, cy);
  acqlists::followClient(*this, m_listGeom, cx, cy);
}
