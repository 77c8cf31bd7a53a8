// The MEG channel manager: template, menus, refresh, apply, pick and the context menu.
#include "acquisition/me_acquisition_data/DlgAcqMEGManager.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afxui/Menu.h"
#include "core/sensors/magnetic/MEGSensor.h"

namespace {

using D = CDlgAcqMEGManager;
using afxui::Control;

// A static object, so the template is registered before the dialog can be created. The name and
// the three value fields are read-only, so the position fields and the check boxes are what the
// user can edit.
const afxui::DialogTemplateRegistration registerManager({
    .id = D::IDD,
    .caption = "Sensor Parameters",
    .cx = 420,
    .cy = 260,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls =
        {
            {D::kIdApply, Control::PushButton, "Apply", 7, 7, 40, 14},
            {D::kIdName, Control::Edit, "", 51, 7, 60, 14, ES_AUTOHSCROLL | ES_READONLY},
            {D::kIdX, Control::Edit, "", 115, 7, 40, 14, ES_AUTOHSCROLL},
            {D::kIdY, Control::Edit, "", 159, 7, 40, 14, ES_AUTOHSCROLL},
            {D::kIdZ, Control::Edit, "", 203, 7, 40, 14, ES_AUTOHSCROLL},
            {D::kIdValue1, Control::Edit, "", 247, 7, 30, 14, ES_AUTOHSCROLL | ES_READONLY},
            {D::kIdValue2, Control::Edit, "", 281, 7, 30, 14, ES_AUTOHSCROLL | ES_READONLY},
            {D::kIdValue3, Control::Edit, "", 315, 7, 30, 14, ES_AUTOHSCROLL | ES_READONLY},
            {D::kIdGoodBox, Control::CheckBox, "Good", 7, 27, 36, 10},
            {D::kIdShowBox, Control::CheckBox, "Show", 47, 27, 36, 10},
            {D::kIdSensorBox, Control::CheckBox, "Sensor...", 87, 27, 44, 10},
            {D::kIdMegBox, Control::CheckBox, "MEG...", 135, 27, 40, 10},
            {D::kIdList, Control::ListView, "", 7, 42, 406, 211, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
        },
    .menu = D::IDR_MENU});

// kIdGood and kIdShow share their numbers with the edit controls kIdValue1 and kIdValue2. The two
// do not collide in the message map, because ON_COMMAND matches notification code 0 and edit
// controls send nonzero codes.
const afxui::MenuItem kEditMenu{
    0, "Edit", {{D::kIdEdit, "Edit", {}}, {D::kIdGood, "Good", {}}, {D::kIdShow, "Show", {}}}};

const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU, .items = {{0, "File", {{D::kIdReadNameXyz, "Read Electrode Position (Name XYZ)", {}}}}, kEditMenu}});

// The context menu's template: its "Edit" pop-up is shown at the cursor.
const afxui::MenuTemplateRegistration registerContextMenu(
    {.id = D::IDR_CONTEXT_MENU, .items = {{D::kIdContextFile, "File", {}}, kEditMenu}});

}  // namespace

// A click on Good or Show runs the whole apply, so it writes every field into the current channel
// as well as refilling the list. The MEG box and the menu commands only refill it.
IMPLEMENT_DYNAMIC(CDlgAcqMEGManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAcqMEGManager, CDialogEx)
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_BN_CLICKED(kIdApply, &CDlgAcqMEGManager::OnApply)
  ON_BN_CLICKED(kIdGoodBox, &CDlgAcqMEGManager::OnApply)
  ON_BN_CLICKED(kIdShowBox, &CDlgAcqMEGManager::OnApply)
  ON_BN_CLICKED(kIdSensorBox, &CDlgAcqMEGManager::OnSensor)
  ON_BN_CLICKED(kIdMegBox, &CDlgAcqMEGManager::OnFilter)
  ON_COMMAND(kIdGood, &CDlgAcqMEGManager::OnFilter)
  ON_COMMAND(kIdShow, &CDlgAcqMEGManager::OnFilter)
  ON_NOTIFY(LVN_ITEMCHANGED, kIdList, &CDlgAcqMEGManager::OnItemchangedList)
END_MESSAGE_MAP()

CDlgAcqMEGManager::CDlgAcqMEGManager(CWnd* parent) : CDialogEx(IDD, parent) {
  // The list reads these three boxes through pointers, while the sensor box is handed over by
  // value in sensorFlag and has to be copied before each fill that should see it.
  list.goodOnlyBox = &goodBox;
  list.showOnlyBox = &showBox;
  list.megOnlyBox = &megBox;
}

// The window is destroyed here, while the list and button members it is attached to still exist;
// in the base destructor they would already be gone.
CDlgAcqMEGManager::~CDlgAcqMEGManager() { DestroyWindow(); }

void CDlgAcqMEGManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdList, list);
  DDX_Control(pDX, kIdGoodBox, goodBox);
  DDX_Control(pDX, kIdShowBox, showBox);
  DDX_Control(pDX, kIdSensorBox, sensorBox);
  DDX_Control(pDX, kIdMegBox, megBox);
  DDX_Text(pDX, kIdName, name);
  DDX_Text(pDX, kIdX, posX);
  DDX_Text(pDX, kIdY, posY);
  DDX_Text(pDX, kIdZ, posZ);
  DDX_Text(pDX, kIdValue1, value1);
  DDX_Text(pDX, kIdValue2, value2);
  DDX_Text(pDX, kIdValue3, value3);
  DDX_Check(pDX, kIdGoodBox, good);
  DDX_Check(pDX, kIdShowBox, show);
  DDX_Check(pDX, kIdSensorBox, sensor);
  DDX_Check(pDX, kIdMegBox, megOnly);
}

// The base call runs the first data exchange, which attaches the list to its control; initList
// needs that window and so comes second.
BOOL CDlgAcqMEGManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  list.initList();
  return TRUE;
}

void CDlgAcqMEGManager::showCurrentChannel() {
  CMeAcqTrialqv* t = acqlists::heldTrial(acqData, list.trial);
  if (!t) return;
  const int i = t->getCurntChnlIndx();
  const CMeAcgChannelqv* c = t->getChannel(i);
  if (!c) return;
  value1 = value2 = value3 = 1.0;
  // The flag arrays may be null and hold chnlParamCount entries. With 32 entries, channel 32 is
  // outside and shows 0 for both flags.
  const bool inFlags = i >= 0 && i < acqData->chnlParamCount;
  good = inFlags && acqData->goodChnl ? acqData->goodChnl[i] : 0;
  show = inFlags && acqData->showChnl ? acqData->showChnl[i] : 0;
  name = c->showName;
  if (const CMEGSensorqv* s = acqlists::sensorOf(c)) s->getSnsPos(-1, 0, posX, posY, posZ);
  UpdateData(FALSE);
}

// The caller sets acqData first. The fill comes before the channel is shown, so the check marks
// that showCurrentChannel sets from the channel's flags do not filter this fill, only a later one.
void CDlgAcqMEGManager::refresh() {
  list.acqData = acqData;
  list.sensorFlag = sensor;
  list.fillList();
  showCurrentChannel();
}

// No channel data changes until the fields have parsed and the acquisition check has passed. After
// that the result is 1 even if there is no trial or channel to write to, and the list is refilled
// in either case.
int CDlgAcqMEGManager::apply() {
  if (!acqData) return 0;
  if (!UpdateData(TRUE)) return 0;
  if (acqlists::refusedWhileAcquiring(acqData)) return 0;
  if (CMeAcqTrialqv* t = acqlists::heldTrial(acqData, list.trial)) {
    const int i = t->getCurntChnlIndx();
    if (CMeAcgChannelqv* c = t->getChannel(i)) {
      value1 = value2 = value3 = 1.0;
      if (i >= 0 && i < acqData->chnlParamCount) {
        if (acqData->goodChnl) acqData->goodChnl[i] = good;
        if (acqData->showChnl) acqData->showChnl[i] = show;
      }
      c->showName = name;
      if (CMEGSensorqv* s = acqlists::sensorOf(c)) s->setSnsPos(-1, 0, posX, posY, posZ);
    }
  }
  list.sensorFlag = sensor;
  list.fillList();
  return 1;
}

void CDlgAcqMEGManager::OnSensor() {
  if (!UpdateData(TRUE)) return;
  list.sensorFlag = sensor;
  list.fillList();
}

// The list looks at the boxes itself; the exchange keeps the members in step with them. A field
// that does not parse leaves the list as it was.
void CDlgAcqMEGManager::OnFilter() {
  if (!UpdateData(TRUE)) return;
  list.fillList();
}

void CDlgAcqMEGManager::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_CONTEXT_MENU)) return;
  // Position 1 is the Edit pop-up, after File at position 0, so reordering the context template
  // means changing this index. The cursor point is already in screen coordinates, as
  // TrackPopupMenu expects.
  if (CMenu* edit = menu.GetSubMenu(1)) {
    edit->CheckMenuItem(kIdGood, MF_BYCOMMAND | (goodBox.GetCheck() == BST_CHECKED ? MF_CHECKED : MF_UNCHECKED));
    edit->CheckMenuItem(kIdShow, MF_BYCOMMAND | (showBox.GetCheck() == BST_CHECKED ? MF_CHECKED : MF_UNCHECKED));
    edit->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

void CDlgAcqMEGManager::OnItemchangedList(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A list view sends this notification for rows that lose the selection too, so one click can
  // bring several; just the newly selected row may move the current channel.
  if (!acqlists::selectedNow(header)) return;
  CMeAcqTrialqv* t = acqlists::heldTrial(acqData, list.trial);
  if (!t) return;
  // A row number is not a channel index once filters hide channels. The trial takes the row, and
  // the resulting channel is read back from it for the list.
  t->setCurntChannel2MegListID(reinterpret_cast<const NMLISTVIEW*>(header)->iItem);
  list.selectChannel = t->currentChannel;
  showCurrentChannel();
}

void CDlgAcqMEGManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  acqlists::followClient(*this, list, cx, cy);
}
