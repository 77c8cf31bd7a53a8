// The montage dialog: its template and menu, the two lists and the montage commands.
#include "analysis/montage/DlgMontageSetup.h"

#include "analysis/montage/FaceMontage.h"
#include "analysis/montage/MtgCommonRef.h"
#include "analysis/montage/MtgIndividualRef.h"
#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/dialogs/ReportList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "ui/ListSplitter.h"

#include "afx/MessageBox.h"
#include "afxui/MouseInput.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

namespace {

using afxui::Control;
using D = CDlgMontageSetup;

const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU,
     .items = {{0, "File", {{D::IDM_OPEN, "Open", {}}, {D::IDM_SAVE, "Save", {}}}},
               {0, "Edit", {{D::IDM_ALL_TRIALS, "Apply to All Trials", {}}}}}});

const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "MontageSetup",
    .cx = 514,
    .cy = 277,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDOK, Control::DefPushButton, "Exit", 456, 10, 51, 14},
        {D::IDC_ADD_MONTAGE, Control::PushButton, "Add Montage", 7, 10, 58, 14},
        {D::IDC_DELETE_MONTAGE, Control::PushButton, "Delete Montage", 68, 10, 58, 14},
        {D::IDC_APPLY_MONTAGE, Control::PushButton, "Apply Montage", 129, 10, 58, 14},
        {D::IDC_EDIT_LEAD, Control::PushButton, "Edit Lead", 270, 10, 58, 14},
        {D::IDC_ADD_LEAD, Control::PushButton, "Add Lead", 331, 10, 58, 14},
        {D::IDC_DELETE_LEAD, Control::PushButton, "Delete Lead", 394, 10, 58, 14},
        {D::IDC_MONTAGES, Control::ListView, "", 7, 30, 220, 242, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
        {D::IDC_SPLITTER, Control::Text, "||", 231, 31, 8, 207},
        {D::IDC_CHANNELS, Control::ListView, "", 243, 30, 264, 240, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = D::IDR_MENU});

// Counts from 1 and is given the array index rather than the row: if entry 1 of three is null, the
// rows read 1 and 3.
CString rowNumber(int i) {
  CString text;
  text.Format("%d ", i + 1);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CListMtgChnlArray, CListCtrl)
IMPLEMENT_DYNAMIC(CListMtgChnlArrayqv, CListMtgChnlArray)
IMPLEMENT_DYNAMIC(CListMontageDatabse, CListCtrl)
IMPLEMENT_DYNAMIC(CListMontageDatabseqv, CListMontageDatabse)
IMPLEMENT_DYNAMIC(CDlgMontageSetup, CDialogEx)

CListMtgChnlArray::~CListMtgChnlArray() {
  // The image lists are detached while the window still exists and before they are deleted, so the
  // control is not left holding freed lists. A list view may also destroy the lists it holds when
  // its window goes, which would free them twice.
  SetImageList(nullptr, LVSIL_SMALL);
  SetImageList(nullptr, LVSIL_NORMAL);
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

int CListMtgChnlArray::initList() {
  reportlist::makeImageLists(*this, largeImages, smallImages, IDI_CHANNELS);
  static const char* const kColumns[] = {"Index", "ChannelA", "References"};
  reportlist::setColumns(*this, kColumns, 3);
  SetColumnWidth(2, 200);
  return 1;
}

// The list is cleared before the montage is looked at, so a null montage or an unknown class
// leaves it empty and gives 0. A montage of either known class gives 1, even with no rows.
int CListMtgChnlArray::refillItems() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error");
    return 0;
  }
  if (!montage) return 0;
  // mtgClass tells which derived type the pointer really has, and the static_cast relies on it; a
  // montage carrying the wrong value would be read as the other type.
  if (montage->mtgClass == CMontage::commonRef) {
    auto* m = static_cast<CMtgCommonRefqv*>(montage);
    for (int i = 0; i < static_cast<int>(m->inputChnls.GetSize()); ++i) {
      auto* in = static_cast<CMtgChnlIdNameqv*>(m->inputChnls.GetAt(i));
      if (!in) continue;
      const int row = InsertItem(GetItemCount(), rowNumber(i), 0);
      SetItemText(row, 1, in->chnlName);
      SetItemText(row, 2, m->refText);
      // Skipped null entries make the row differ from i, so the entry remembers its own row:
      // entries 0 and 2 around a null one get rows 0 and 1.
      in->spareId = row;
    }
    return 1;
  }
  if (montage->mtgClass == CMontage::individualRef) {
    auto* m = static_cast<CMtgIndividualRefqv*>(montage);
    for (int i = 0; i < static_cast<int>(m->units.GetSize()); ++i) {
      auto* u = static_cast<CMtgUnit4IndividualRefqv*>(m->units.GetAt(i));
      if (!u) continue;
      const int row = InsertItem(GetItemCount(), rowNumber(i), 0);
      SetItemText(row, 1, u->input1Name);
      SetItemText(row, 2, u->input2Name);
      u->input2Id = row;
    }
    return 1;
  }
  return 0;
}

BEGIN_MESSAGE_MAP(CListMtgChnlArrayqv, CListMtgChnlArray)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CListMtgChnlArrayqv::OnItemchanged)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListMtgChnlArrayqv::OnDblclk)
END_MESSAGE_MAP()

void CListMtgChnlArrayqv::OnItemchanged(NMHDR* header, LRESULT* result) {
  const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  if (montage && montage->mtgClass == CMontage::commonRef) static_cast<CMtgCommonRefqv*>(montage)->findSelectChnl(row);
  if (montage && montage->mtgClass == CMontage::individualRef)
    static_cast<CMtgIndividualRefqv*>(montage)->findSelectChnl(row);
  *result = 0;
}

// An edit can change the text in both columns, so the rows are rebuilt afterwards; a montage of
// neither class has no editor here and leaves them alone.
void CListMtgChnlArrayqv::OnDblclk(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!montage) return;
  dataSet = montage->dataSet;
  if (montage->mtgClass == CMontage::commonRef)
    static_cast<CMtgCommonRefqv*>(montage)->editMtgRefCm();
  else if (montage->mtgClass == CMontage::individualRef)
    static_cast<CMtgIndividualRefqv*>(montage)->editMtgRefChnlAry();
  else
    return;
  refillItems();
}

CListMontageDatabse::~CListMontageDatabse() {
  SetImageList(nullptr, LVSIL_SMALL);
  SetImageList(nullptr, LVSIL_NORMAL);
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

int CListMontageDatabse::initList() {
  reportlist::makeImageLists(*this, largeImages, smallImages, IDI_MONTAGES);
  // refillItems writes subitems 1 to 4 in this order; subitem 0 is the row number given to
  // InsertItem.
  static const char* const kColumns[] = {"Index", "Name", "Class", "Type", "Author"};
  reportlist::setColumns(*this, kColumns, 5);
  return 1;
}

int CListMontageDatabse::refillItems() {
  if (!DeleteAllItems()) AfxMessageBox("Remove list item error");
  if (!face) return 0;
  for (int i = 0; i < face->getMtgCount(); ++i) {
    CMontageqv* m = face->getMtgAt(i);
    if (!m) continue;
    const int row = InsertItem(GetItemCount(), rowNumber(i), 0);
    SetItemText(row, 1, m->name);
    SetItemText(row, 2, m->getMtgClassName());
    SetItemText(row, 3, m->getMtgTypeName());
    SetItemText(row, 4, m->author);
    // OnItemchanged gets a row number and looks the montage up by it, so this ID has to be renewed
    // on each refill.
    m->listId = row;
  }
  const int n = face->getMtgCount();
  // An empty list needs its own case because clamp would get an upper bound of -1, below its lower
  // bound of 0. Otherwise a stale index moves to the nearest entry: with two montages left, 2
  // becomes 1.
  face->currentIndex = n == 0 ? -1 : std::clamp(face->currentIndex, 0, n - 1);
  return 1;
}

BEGIN_MESSAGE_MAP(CListMontageDatabseqv, CListMontageDatabse)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CListMontageDatabseqv::OnItemchanged)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListMontageDatabseqv::OnDblclk)
END_MESSAGE_MAP()

void CListMontageDatabseqv::OnItemchanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!face) return;
  const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  // If no montage is found for this row, m is null: the channel list is then emptied, while the
  // caption stays as it was.
  CMontageqv* m = face->findMtgDatabase4ListID(row);
  if (channelList) {
    channelList->montage = m;
    channelList->refillItems();
  }
  if (dialog && m) {
    CString caption;
    caption.Format("Montage-%s", m->name);
    dialog->SetWindowText(caption);
    dialog->UpdateData(TRUE);
  }
}

void CListMontageDatabseqv::OnDblclk(NMHDR*, LRESULT* result) {
  *result = 0;
  if (!face) return;
  if (CMontageqv* m = face->getCurrentMtgDatabase(-1)) m->showDlgMtgDatabaseSetup();
  refillItems();
}

BEGIN_MESSAGE_MAP(CDlgMontageSetup, CDialogEx)
  ON_BN_CLICKED(IDC_ADD_MONTAGE, &CDlgMontageSetup::OnAddMontage)
  ON_BN_CLICKED(IDC_DELETE_MONTAGE, &CDlgMontageSetup::OnDeleteMontage)
  ON_BN_CLICKED(IDC_EDIT_LEAD, &CDlgMontageSetup::OnEditLead)
  ON_BN_CLICKED(IDC_ADD_LEAD, &CDlgMontageSetup::OnAddLead)
  ON_BN_CLICKED(IDC_DELETE_LEAD, &CDlgMontageSetup::OnDeleteLead)
  ON_BN_CLICKED(IDC_APPLY_MONTAGE, &CDlgMontageSetup::OnApplyMontage)
  ON_COMMAND(IDM_OPEN, &CDlgMontageSetup::OnOpen)
  ON_COMMAND(IDM_SAVE, &CDlgMontageSetup::OnSave)
  ON_COMMAND(IDM_ALL_TRIALS, &CDlgMontageSetup::OnAllTrials)
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgMontageSetup::CDlgMontageSetup() : CDialogEx(IDD, nullptr) {}

// The window is destroyed while the two list members still exist, since members are destroyed
// after this body.
CDlgMontageSetup::~CDlgMontageSetup() { DestroyWindow(); }

void CDlgMontageSetup::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MONTAGES, montageList);
  DDX_Control(pDX, IDC_CHANNELS, channelList);
}

BOOL CDlgMontageSetup::OnInitDialog() {
  // Has to come first: the exchange inside it attaches the two list objects to their controls, and
  // initList needs those windows.
  CDialogEx::OnInitDialog();
  // The montage list's icon stands for the window too, large and small.
  SetIcon(afxui::loadIcon(CListMontageDatabse::IDI_MONTAGES), TRUE);
  SetIcon(afxui::loadIcon(CListMontageDatabse::IDI_MONTAGES), FALSE);
  montageList.initList();
  channelList.initList();
  return TRUE;
}

// The montage list's pointer is the one used, so the dialog and the list work on the same set of
// montages. Null passes through the cast, and the callers test for it.
CFaceMontageqv* CDlgMontageSetup::face() const { return static_cast<CFaceMontageqv*>(montageList.face); }

void CDlgMontageSetup::refreshDataset() {
  if (dataSetList) dataSet = dataSetList->getSessionData(-1);
}

// The new montage gets its data set before the dialogs open, because the operator dialog fills its
// channel list from that data set. The dialogs' results are not checked, so a montage is added
// even if they are cancelled.
void CDlgMontageSetup::OnAddMontage() {
  CFaceMontageqv* f = face();
  if (!f) return;
  refreshDataset();
  CMontageqv* made = nullptr;
  if (AfxMessageBox("Make a common reference for all channels?", MB_YESNO) == IDYES) {
    auto* m = new (std::nothrow) CMtgCommonRefqv;
    if (!m) return;
    m->dataSet = dataSet;
    m->showDlgMtgDatabaseSetup();
    m->editMtgRefCm();
    // editMtgRefCm copies back the divisor but not the reference text, so the name is updated
    // separately.
    m->updateCommonRefName();
    made = m;
  } else {
    auto* m = new (std::nothrow) CMtgIndividualRefqv;
    if (!m) return;
    m->dataSet = dataSet;
    m->showDlgMtgDatabaseSetup();
    // Opens nothing while the montage has no units; leads are then added with Add Lead, as the
    // message below asks.
    m->editMtgRefChnlAry();
    made = m;
  }
  f->mtgList.Add(made);
  if (made->mtgClass == CMontage::individualRef) AfxMessageBox("Please add all active channel-reference(s) pair");
  // Set before the refill, which clamps the index against the new count.
  f->currentIndex = f->getMtgCount() - 1;
  montageList.refillItems();
  channelList.montage = made;
  channelList.refillItems();
}

void CDlgMontageSetup::OnDeleteMontage() {
  CFaceMontageqv* f = face();
  if (!f) return;
  // Taken before the removal, as the pointer is needed afterwards for comparison; it is not
  // dereferenced again.
  CMontageqv* gone = f->getCurrentMtgDatabase(-1);
  f->removeMontage(-1);
  // The channel list never keeps a deleted montage.
  if (channelList.montage == gone) {
    channelList.montage = f->getCurrentMtgDatabase(-1);
    channelList.refillItems();
  }
  montageList.refillItems();
}

void CDlgMontageSetup::OnEditLead() {
  CMontageqv* m = channelList.montage;
  if (!m) return;
  dataSet = m->dataSet;
  if (m->mtgClass == CMontage::commonRef)
    static_cast<CMtgCommonRefqv*>(m)->editMtgRefCm();
  else if (m->mtgClass == CMontage::individualRef)
    static_cast<CMtgIndividualRefqv*>(m)->editMtgRefChnlAry();
  else
    return;
  channelList.refillItems();
}

int CDlgMontageSetup::fillCommonRefInputs() {
  auto* m = static_cast<CMtgCommonRefqv*>(channelList.montage);
  if (!m || m->mtgClass != CMontage::commonRef) return 0;
  refreshDataset();
  if (!dataSet) return 0;
  // Cleared first so that a second run replaces the inputs rather than adding them again. With no
  // current trial, nothing is put back.
  m->cleanInput1Chnls();
  CMDTrialqv* trial = dataSet->getCurrentTrialPt();
  if (trial && trial->getTotalChannel() > 0) {
    for (int i = 0; i < trial->getTotalChannel(); ++i) {
      // Null channels are skipped but i still counts them, so the ID passed on stays the channel's
      // index in the trial.
      if (CMDChannelqv* c = trial->getChannel(i)) m->addInputChnl(i, c->getSensorTypeName());
    }
  }
  return static_cast<int>(m->inputChnls.GetSize());
}

void CDlgMontageSetup::OnAddLead() {
  CMontageqv* m = channelList.montage;
  if (!m) return;
  dataSet = m->dataSet;
  if (m->mtgClass == CMontage::individualRef) {
    auto* ir = static_cast<CMtgIndividualRefqv*>(m);
    auto* unit = new (std::nothrow) CMtgUnit4IndividualRefqv;
    if (!unit) {
      AfxMessageBox("Making Montage Unit failed ");
      return;
    }
    ir->units.Add(unit);
    // editMtgRefChnlAry edits the selected unit, so the new one must be selected first; as the
    // fourth unit it gets index 3. It is already in the montage, so Cancel leaves it there with
    // its initial values.
    ir->selectedUnit = static_cast<int>(ir->units.GetSize()) - 1;
    ir->editMtgRefChnlAry();
  } else if (m->mtgClass == CMontage::commonRef) {
    auto* cr = static_cast<CMtgCommonRefqv*>(m);
    // An empty input list is filled without asking; the question comes up when there are inputs to
    // replace.
    if (cr->inputChnls.GetSize() == 0 ||
        AfxMessageBox("Common reference(s) will be applied to all measurable channales, Refresh it? ", MB_YESNO) ==
            IDYES)
      fillCommonRefInputs();
  } else {
    return;
  }
  channelList.refillItems();
}

void CDlgMontageSetup::OnDeleteLead() {
  CMontageqv* m = channelList.montage;
  if (!m) return;
  dataSet = m->dataSet;
  if (m->mtgClass == CMontage::individualRef) {
    auto* ir = static_cast<CMtgIndividualRefqv*>(m);
    ir->removeSelectChnl(-1);
    // Opens the editor on a remaining unit: the index is clamped to the shorter list, so 2 becomes
    // 1 when two units are left. With none left it returns at once.
    ir->editMtgRefChnlAry();
  } else if (m->mtgClass == CMontage::commonRef) {
    AfxMessageBox("To remove channel from common reference montage, change the EEG channel type!");
  } else {
    return;
  }
  channelList.refillItems();
}

// Gives 1 and closes the dialog if the face reports a positive count; in the other cases it gives
// 0 and the dialog stays open.
int CDlgMontageSetup::applyMontage2NewData() {
  CFaceMontageqv* f = face();
  refreshDataset();
  if (!f || !getDocument || !addDatasets) return 0;
  CDocument* document = getDocument();
  if (!document || !channelList.montage) return 0;
  CString status;
  const int made = f->applyMontage2NewData(channelList.montage, applyAllTrials, document, addDatasets, status);
  // Shown before the count is tested, so a message about a failure reaches the caption too.
  if (!status.IsEmpty()) SetWindowText(status);
  if (made <= 0) return 0;
  if (dataSet) wave2d::requestMainRedraw(dataSet);
  if (view) view->Invalidate();
  EndDialog(IDOK);
  return 1;
}

void CDlgMontageSetup::OnApplyMontage() {
  // EndDialog may have been called by now; the dialog object still exists, so its members can be
  // used below.
  applyMontage2NewData();
  // The source's current trial may have changed, whatever the outcome: its waveforms are drawn again.
  if (dataSet) wave2d::requestMainRedraw(dataSet);
  if (view) view->Invalidate();
}

void CDlgMontageSetup::OnOpen() {
  CFaceMontageqv* f = face();
  if (!f) return;
  if (f->openFaceMontageDataStd()) {
    // The montages shown before are gone.
    channelList.montage = f->getCurrentMtgDatabase(-1);
  }
  montageList.refillItems();
  channelList.refillItems();
}

void CDlgMontageSetup::OnSave() {
  if (CFaceMontageqv* f = face()) f->saveFaceMontageDataStd();
}

void CDlgMontageSetup::OnAllTrials() {
  // The flag is the state that applyMontage2NewData passes on; the menu tick just follows it.
  applyAllTrials = applyAllTrials ? 0 : 1;
  if (CMenu* menu = GetMenu()) menu->CheckMenuItem(IDM_ALL_TRIALS, MF_BYCOMMAND | (applyAllTrials ? MF_CHECKED : MF_UNCHECKED));
}

void CDlgMontageSetup::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages can arrive before the first exchange has attached the lists, when there is
  // nothing to arrange yet.
  if (!montageList.GetSafeHwnd() || !channelList.GetSafeHwnd()) return;
  listsplit::fitToClient(*this, montageList, nullptr, channelList, cx, cy);
}

void CDlgMontageSetup::OnMouseMove(UINT flags, CPoint point) {
  // lastMouse and splitterActive carry the drag between the three mouse handlers: press, move and
  // release are each handed both.
  listsplit::move(*this, montageList, GetDlgItem(IDC_SPLITTER), channelList, point, lastMouse, splitterActive);
  CDialogEx::OnMouseMove(flags, point);
}

void CDlgMontageSetup::OnLButtonDown(UINT flags, CPoint point) {
  listsplit::press(*this, GetDlgItem(IDC_SPLITTER), point, lastMouse, splitterActive);
  CDialogEx::OnLButtonDown(flags, point);
}

void CDlgMontageSetup::OnLButtonUp(UINT flags, CPoint point) {
  listsplit::release(*this, point, lastMouse, splitterActive);
  CDialogEx::OnLButtonUp(flags, point);
}

BOOL CDlgMontageSetup::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // TRUE tells Windows that the cursor is set; passing the message on to the base class would let
  // it put the default arrow back.
  if (listsplit::showSizeCursor(splitterActive != 0)) return TRUE;
  return CDialogEx::OnSetCursor(window, hitTest, message);
}
