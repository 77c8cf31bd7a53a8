// The knowledge items' setup dialogs: templates, value exchange, the disease commands, "Apply"
// and the epilepsy presets.
#include "DlgSetupKbItem.h"

#include "KbMeStatistic.h"
#include "KbMeWaveCriteria.h"
#include "KbMeWaveSample.h"
#include "ListOneWaveDisease.h"
#include "ManageOneWaveDisease.h"
#include "analysis/ai_disease/Disease.h"
#include "analysis/ai_disease/DlgSetupDisease.h"
#include "core/settings/FilterDcLtSetting.h"

#include "afxui/MouseInput.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

using B = CDlgSetupKbItem;
using W = CDlgSetupOneWaveDisease;
using S = CDlgWaveStat2Diseas;
using C = CDlgWaveCriteria2Disease;
using afxui::Control;
using afxui::DialogControl;

// Sent by the disease dialogs opened from here when their disease changed.
constexpr UINT kDiseaseChanged = WM_DISEASE_CHANGED;
constexpr UINT kDiseaseClosed = WM_DISEASE_CHANGED + 1;

constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER;
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// These ids are the cases of fillPreset, so a new entry needs a case there as well and has to lie
// within ID_PRESET_FIRST to ID_PRESET_LAST to be routed.
const afxui::MenuTemplateRegistration registerEpilepsyMenu({
    .id = B::IDM_EPILEPSY,
    .items = {{0,
               "Epilepsy",
               {{28048, "Common Type", {}},
                {0, "", {}},
                {28049, "Focal Motor", {}},
                {28050, "Focal Non Motor", {}},
                {28051, "General Motor", {}},
                {28052, "General Non Motor", {}},
                {28053, "Unknown Motor", {}},
                {28054, "Unknown Non Motor", {}},
                {28055, "Focal to Bilateral", {}},
                {28056, "Unclassify", {}},
                {28057, "Epilepticus  < 5m", {}},
                {28058, "Epilepticus Repeat Confuse", {}}}}}});

// The disease row, name, filter edges and buttons the three templates share; y is the top of
// the row of buttons.
std::vector<DialogControl> commonControls(int y) {
  // CDlgSetupKbItem::DoDataExchange exchanges the name, diagnosis, symptom and both filter fields
  // for all three dialogs, so each template must contain them. The list of diseases starts empty
  // and is filled by loadRecord.
  return {
      {IDOK, Control::DefPushButton, "OK", 7, y, 40, 14},
      {B::IDC_DISEASES, Control::DropDownList, "", 7, 7, 110, 100, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Diag", 123, 9, 16, 8},
      {B::IDC_DIAG, Control::Edit, "", 141, 7, 110, 14, kEditStyle},
      {IDC_STATIC, Control::Text, "Symp", 257, 9, 18, 8},
      {B::IDC_SYMP, Control::RichEdit, "", 277, 7, 180, 14, WS_BORDER},
      {B::IDC_DISEASE, Control::PushButton, "Disease", 463, 7, 50, 14},
      {B::IDC_ADD, Control::PushButton, "Add...", 51, y, 40, 14},
      {B::IDC_DELETE, Control::PushButton, "Delete...", 95, y, 40, 14},
      {B::IDC_UPDATE, Control::PushButton, "Update", 139, y, 40, 14},
      {B::IDC_APPLY, Control::PushButton, "Apply", 183, y, 40, 14},
      {IDC_STATIC, Control::Text, "Name", 229, y + 2, 20, 8},
      {B::IDC_NAME, Control::Edit, "", 251, y, 90, 14, kEditStyle},
      {IDC_STATIC, Control::Text, "LP", 347, y + 2, 10, 8},
      {B::IDC_LP, Control::Edit, "", 359, y, 40, 14, kEditStyle},
      {IDC_STATIC, Control::Text, "HP", 405, y + 2, 10, 8},
      {B::IDC_HP, Control::Edit, "", 417, y, 40, 14, kEditStyle},
  };
}

// Channel class, channel name and rate, on the row at y.
void addChannelControls(std::vector<DialogControl>& controls, int y) {
  // Needed by the templates whose dialogs derive from CDlgSetupKbChannel, which exchanges these
  // three values. The drop-down gets its entries on the first exchange.
  controls.push_back({B::IDC_CHNL_TYPE, Control::DropDownList, "", 7, y, 50, 80, WS_VSCROLL});
  controls.push_back({IDC_STATIC, Control::Text, "Chnl", 63, y + 2, 16, 8});
  controls.push_back({B::IDC_CHNL, Control::Edit, "", 81, y, 70, 14, kEditStyle});
  controls.push_back({IDC_STATIC, Control::Text, "SR", 157, y + 2, 12, 8});
  controls.push_back({B::IDC_SR, Control::Edit, "", 171, y, 50, 14, kEditStyle});
}

std::vector<DialogControl> waveSampleControls() {
  auto controls = commonControls(26);
  // The channel row overlaps the plot area's top: the plot comes first, so that the row is
  // drawn over it (of overlapping controls the later one is on top here; in the template's own
  // stacking the plot lies below the controls before it).
  controls.push_back({W::IDC_PLOT, Control::Text, "", 7, 47, 546, 254, WS_BORDER});
  // The row starts at 44 and is 14 high, so it ends at 58, while the plot starts at 47: they share
  // 11 units.
  addChannelControls(controls, 26 + 18);
  return controls;
}

std::vector<DialogControl> statisticControls() {
  auto controls = commonControls(26);
  addChannelControls(controls, 44);
  controls.push_back({IDC_STATIC, Control::GroupBox, "------", 7, 62, 510, 74});
  controls.push_back({IDC_STATIC, Control::Text, "Sample", 13, 76, 26, 8});
  controls.push_back({S::IDC_SAMPLE, Control::Edit, "", 41, 74, 50, 14, kEditStyle});
  controls.push_back({S::IDC_DUAL, Control::CheckBox, "Dynamic Change (Dual Windows)", 97, 76, 130, 10});
  controls.push_back({S::IDC_SD_PEAK, Control::CheckBox, "Standard Deviation Peak", 13, 94, 100, 10});
  // Left empty here; CDlgWaveStat2Diseas::DoDataExchange adds the nine factors.
  controls.push_back({S::IDC_SD_FACTOR, Control::DropDownList, "", 117, 92, 60, 100, WS_VSCROLL});
  controls.push_back({S::IDC_THRESHOLD, Control::Edit, "", 183, 92, 60, 14, kEditStyle});
  controls.push_back({S::IDC_KURTOSIS, Control::CheckBox, "Kurtosis", 13, 112, 50, 10});
  controls.push_back({S::IDC_KURTOSIS_VALUE, Control::Edit, "", 67, 110, 60, 14, kEditStyle});
  controls.push_back({S::IDC_SKEWNESS, Control::CheckBox, "Skewness", 133, 112, 50, 10});
  controls.push_back({S::IDC_SKEWNESS_VALUE, Control::Edit, "", 187, 110, 60, 14, kEditStyle});
  return controls;
}

std::vector<DialogControl> criteriaControls() {
  auto controls = commonControls(26);
  controls.push_back({IDC_STATIC, Control::Text, "Mini SR", 7, 46, 28, 8});
  // This template has no channel row, so IDC_SR is free to carry the minimum sample rate instead
  // of a channel's rate.
  controls.push_back({B::IDC_SR, Control::Edit, "", 37, 44, 50, 14, kEditStyle});
  controls.push_back({IDC_STATIC, Control::GroupBox, "------", 7, 62, 510, 74});
  controls.push_back({IDC_STATIC, Control::Text, "Wnd Size", 13, 76, 34, 8});
  controls.push_back({C::IDC_WND_SIZE, Control::Edit, "", 49, 74, 50, 14, kEditStyle});
  controls.push_back({IDC_STATIC, Control::Text, "Amp Threshold", 105, 76, 50, 8});
  controls.push_back({C::IDC_AMP_THRESHOLD, Control::Edit, "", 157, 74, 50, 14, kEditStyle});
  controls.push_back({IDC_STATIC, Control::Text, "Freq Threshold", 213, 76, 52, 8});
  controls.push_back({C::IDC_FREQ_THRESHOLD, Control::Edit, "", 267, 74, 50, 14, kEditStyle});
  controls.push_back({IDC_STATIC, Control::Text, "Num of Oscil ", 13, 96, 46, 8});
  controls.push_back({C::IDC_CYCLES, Control::Edit, "", 61, 94, 40, 14, kEditStyle});
  controls.push_back({IDC_STATIC, Control::Text, "Prod Threshold", 107, 96, 52, 8});
  controls.push_back({C::IDC_PROD_THRESHOLD, Control::Edit, "", 161, 94, 50, 14, kEditStyle});
  return controls;
}

// The sizing frame belongs to this template alone, as its dialog is the one here that refits its
// content in OnSize.
const afxui::DialogTemplateRegistration registerWaveSample({.id = W::IDD,
                                                            .caption = "Setup Waveform-Disease",
                                                            .cx = 560,
                                                            .cy = 308,
                                                            .style = kDialogStyle | WS_THICKFRAME,
                                                            .controls = waveSampleControls(),
                                                            .menu = B::IDM_EPILEPSY});
const afxui::DialogTemplateRegistration registerStatistic({.id = S::IDD,
                                                           .caption = "Setup Statistic Parameters-Disease",
                                                           .cx = 524,
                                                           .cy = 143,
                                                           .style = kDialogStyle,
                                                           .controls = statisticControls(),
                                                           .menu = B::IDM_EPILEPSY});
const afxui::DialogTemplateRegistration registerCriteria({.id = C::IDD,
                                                          .caption = "Setup Amplitude Frequency Cycle Analyses",
                                                          .cx = 524,
                                                          .cy = 143,
                                                          .style = kDialogStyle,
                                                          .controls = criteriaControls(),
                                                          .menu = B::IDM_EPILEPSY});

// The record's current disease clamped into its list (0 for an empty list), stored and returned.
int clampCurrent(COneWaveDiseaseqv& r) {
  // With 3 diseases an index of 5 becomes 2 and -1 becomes 0. An empty list also gives 0, which is
  // no valid index there, so callers that index the list must test its size first.
  const int count = static_cast<int>(r.diseases.GetSize());
  r.curDisease = std::clamp(r.curDisease, 0, std::max(0, count - 1));
  return r.curDisease;
}

// The cast is unchecked: id has to name a combo box. Callers test the result for null, which is
// what a missing control gives.
CComboBox* comboOf(CDialog& dlg, int id) { return static_cast<CComboBox*>(dlg.GetDlgItem(id)); }

// Fills a drop-down list once, when it is still empty.
void fillOnce(CDialog& dlg, int id, const std::vector<CString>& texts) {
  CComboBox* box = comboOf(dlg, id);
  // This runs at each data exchange, in both directions; without the count test the entries would
  // be added again every time.
  if (!box || box->GetCount() > 0) return;
  for (const CString& t : texts) box->AddString(t);
}

// The item's filter edges, when it has filter settings.
void loadFilter(const CKbMeBase* item, double& lowPass, double& highPass) {
  // Without an item or filter settings the caller's values stay untouched, so the dialog goes on
  // showing the edges it had.
  if (!item || !item->filterSetting) return;
  lowPass = item->filterSetting->lowPassHz;
  highPass = item->filterSetting->highPassHz;
}

void storeFilter(CKbMeBase* item, double lowPass, double highPass) {
  // Edges typed for an item without filter settings are dropped; no settings object is created for
  // them.
  if (!item || !item->filterSetting) return;
  item->filterSetting->lowPassHz = lowPass;
  item->filterSetting->highPassHz = highPass;
}

// The preset of a menu command on an epilepsy disease; false for an unknown command.
bool fillPreset(CDiseaseqvEpilepsyqv& d, UINT id) {
  // Each case calls one setter on the disease it is given; an id without a case leaves the disease
  // as it was constructed.
  switch (id) {
    case 28048: d.addSeizureType(); return true;
    case 28049: d.setILAE2017SeizureFocalOnsetMotor(); return true;
    case 28050: d.setILAE2017SeizureFocalOnsetNon_Motor(); return true;
    case 28051: d.setILAE2017SeizureGeneralOnsetMotor(); return true;
    case 28052: d.setILAE2017SeizureGeneralOnsetNon_Motor(); return true;
    case 28053: d.setILAE2017SeizureUnknownOnsetMotor(); return true;
    case 28054: d.setILAE2017SeizureUnknownOnsetNon_Motor(); return true;
    case 28055: d.setILAE2017SeizureFocalToBilateral(); return true;
    case 28056: d.setILAE2017SeizureUnclassified(); return true;
    case 28057: d.setILAE2017SeizureStatusEpilepticusLt5m(); return true;
    case 28058: d.setILAE2017SeizureStatusEpilepticusRpNc(); return true;
    default: return false;
  }
}

}  // namespace

// ---- shared part ----

BEGIN_MESSAGE_MAP(CDlgSetupKbItem, CDialogEx)
  ON_BN_CLICKED(B::IDC_DISEASE, &CDlgSetupKbItem::OnDisease)
  ON_BN_CLICKED(B::IDC_ADD, &CDlgSetupKbItem::OnAddDisease)
  ON_BN_CLICKED(B::IDC_DELETE, &CDlgSetupKbItem::OnDeleteDisease)
  ON_CBN_SELCHANGE(B::IDC_DISEASES, &CDlgSetupKbItem::OnSelectDisease)
  ON_BN_CLICKED(B::IDC_UPDATE, &CDlgSetupKbItem::OnUpdateFields)
  ON_MESSAGE(kDiseaseChanged, &CDlgSetupKbItem::OnDiseaseNotice)
  ON_MESSAGE(kDiseaseClosed, &CDlgSetupKbItem::OnDiseaseNotice)
END_MESSAGE_MAP()

CDlgSetupKbItem::CDlgSetupKbItem(UINT idd) : CDialogEx(idd), templateId(idd) {}

CDlgSetupKbItem::~CDlgSetupKbItem() {
  // The diseases outlive the dialog (the record destroys its item first): they must not notify
  // it, while the other dialogs registered with them still are.
  if (!record) return;
  for (INT_PTR i = 0; i < record->diseases.GetSize(); ++i)
    record->diseases[i]->dlgRemove(this, false);
}

// Shows the dialog for a record, creating the window on the first call and reusing it later. The
// result is 0 without a record or when the window can't be created, and then the earlier record
// and list stay in place.
int CDlgSetupKbItem::showFor(COneWaveDiseaseqv* r, CListCtrl* list, CWnd* parent, CString text) {
  if (!r) return 0;
  // On the first show OnInitDialog and its data exchange run inside Create, while record is still
  // null; code reached from there must cope with that, as item() does.
  if (!GetSafeHwnd() && !Create(templateId, parent)) return 0;
  record = r;
  managerList = list;
  parentWnd = parent;
  title = text;
  SetWindowText(title);
  ShowWindow(SW_SHOW);
  // Comes after record is set, since the updateDlg versions return at once without one.
  updateDlg();
  SetForegroundWindow();
  return 1;
}

// Derived dialogs call this first and add their own fields. It touches members and controls only;
// record and item are written by the apply code.
void CDlgSetupKbItem::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NAME, recordName);
  DDX_Text(pDX, IDC_DIAG, diag);
  DDX_Text(pDX, IDC_SYMP, symp);
  DDX_Text(pDX, IDC_LP, lowPass);
  DDX_Text(pDX, IDC_HP, highPass);
}

// Hides the window without reading the fields, so values not applied don't reach the record. The
// object stays, and showFor loads the fields again.
void CDlgSetupKbItem::OnOK() { ShowWindow(SW_HIDE); }

// Needs a record; the callers test for it. The combo box is refilled directly, while the texts go
// to members and show up with the caller's UpdateData(FALSE).
void CDlgSetupKbItem::loadRecord() {
  recordName = record->name;
  CComboBox* box = comboOf(*this, IDC_DISEASES);
  if (box) box->ResetContent();
  const int count = static_cast<int>(record->diseases.GetSize());
  // The placeholder entry sits at index 0 but stands for no disease: OnSelectDisease turns it down
  // because 0 is not below a size of 0.
  if (count == 0) {
    diag = CString("None");
    symp = CString("No related disease, Please add...");
    if (box) {
      box->AddString(CString("None"));
      box->SetCurSel(0);
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    CString d, s;
    record->diseases[i]->getIDiagSymp(d, s);
    if (box) box->AddString(d);
  }
  // The entries were added in list order to an unsorted box, so a box position is also a disease
  // index. Clamping comes before the access because curDisease may point past the end after a
  // deletion.
  const int cur = clampCurrent(*record);
  record->diseases[cur]->getIDiagSymp(diag, symp);
  if (box) box->SetCurSel(cur);
}

// Does nothing for an empty list; otherwise the clamped index is valid for the access below.
void CDlgSetupKbItem::openCurrentDisease() {
  if (!record || record->diseases.GetSize() == 0) return;
  const int cur = clampCurrent(*record);
  record->diseases[cur]->showDlgDisease(this, record->name, this);
}

// The cast gives null both for a missing list and for a list of another class, and the refill is
// then skipped.
void CDlgSetupKbItem::refillManagerList() {
  // Only the list is filled again: the manager dialog's own fields keep what is typed there.
  if (auto* list = dynamic_cast<CListOneWaveDisease*>(managerList)) list->fillList();
}

void CDlgSetupKbItem::OnDisease() { openCurrentDisease(); }

void CDlgSetupKbItem::OnAddDisease() {
  if (!record || !record->addDisease()) return;
  // The box and the current index are brought up to date before the disease's own dialog opens on
  // top.
  updateDlg();
  openCurrentDisease();
}

void CDlgSetupKbItem::OnDeleteDisease() {
  if (!record || record->diseases.GetSize() == 0) return;
  // The record destroys the disease it takes out: nothing else owns it.
  record->deleteDisease(clampCurrent(*record));
  // Reloads from the shortened list. If the last of 3 was deleted and curDisease still says 2,
  // loadRecord clamps it to 1; if none is left, it shows the placeholder.
  updateDlg();
}

void CDlgSetupKbItem::OnSelectDisease() {
  // Reading the fields first keeps what is typed: the UpdateData(FALSE) at the end writes all
  // members back, and only the diagnosis and symptoms differ by then. If a field can't be read,
  // the selection is not taken over.
  if (!record || !UpdateData(TRUE)) return;
  CComboBox* box = comboOf(*this, IDC_DISEASES);
  const int sel = box ? box->GetCurSel() : -1;
  if (sel < 0 || sel >= record->diseases.GetSize()) return;
  record->curDisease = sel;
  record->diseases[sel]->getIDiagSymp(diag, symp);
  UpdateData(FALSE);
}

// Reads the fields, then reloads from record and item, so typed values that were not applied give
// way to the stored ones. A field that fails to read stops the reload and leaves the text to be
// corrected.
void CDlgSetupKbItem::OnUpdateFields() {
  if (!UpdateData(TRUE)) return;
  updateDlg();
}

// Runs when a disease dialog reports a change or its closing, so the box and the texts show the
// disease's new state. The answer is 1 even if a field could not be read and nothing was reloaded.
LRESULT CDlgSetupKbItem::OnDiseaseNotice(WPARAM, LPARAM) {
  if (UpdateData(TRUE)) updateDlg();
  return 1;
}

// Shared by the OnPreset handlers of the three Cns dialogs. The disease is filled before it joins
// the record, and once added it belongs to the record, which destroys it.
int CDlgSetupKbItem::addPresetDisease(UINT id) {
  if (!record || id < ID_PRESET_FIRST || id > ID_PRESET_LAST) return 0;
  auto* d = new (std::nothrow) CDiseaseqvEpilepsyqv;
  if (!d) return 0;
  fillPreset(*d, id);
  record->diseases.Add(d);
  // Makes the new disease current: with 3 diseases before, the size is now 4 and the index 3.
  // updateDlg and openCurrentDisease both go by this index.
  record->curDisease = static_cast<INT32>(record->diseases.GetSize() - 1);
  updateDlg();
  openCurrentDisease();
  return 1;
}

// ---- channel values ----

BEGIN_MESSAGE_MAP(CDlgSetupKbChannel, CDlgSetupKbItem)
  ON_CBN_SELCHANGE(B::IDC_CHNL_TYPE, &CDlgSetupKbChannel::OnChnlType)
END_MESSAGE_MAP()

void CDlgSetupKbChannel::DoDataExchange(CDataExchange* pDX) {
  // The box must have its entries before DDX_CBIndex selects one below. Their order fixes the
  // stored numbers: 0 is None, 1 MEG, 2 EEG, 3 ECoG and 4 SEEG, so new entries belong at the end.
  fillOnce(*this, IDC_CHNL_TYPE,
           {CString("None"), CString("MEG"), CString("EEG"), CString("ECoG"), CString("SEEG")});
  CDlgSetupKbItem::DoDataExchange(pDX);
  DDX_CBIndex(pDX, IDC_CHNL_TYPE, chnlType);
  DDX_Text(pDX, IDC_CHNL, chnlName);
  DDX_Text(pDX, IDC_SR, sampleRate);
}

// channelItem is supplied by the derived dialog and gives null when the record's item is missing
// or of another kind; the fields then keep their values.
void CDlgSetupKbChannel::loadChannel() {
  CKbMeBase* it = channelItem();
  if (!it) return;
  chnlType = it->chnlType;
  chnlName = it->chnlName;
  sampleRate = it->sampleRate;
  loadFilter(it, lowPass, highPass);
}

// Needs a record and a successful UpdateData(TRUE) before it; both OnApply callers see to that.
// The channel class is not written here, as OnChnlType has stored it already. The name is stored
// even without a fitting item.
void CDlgSetupKbChannel::applyChannel() {
  record->name = recordName;
  CKbMeBase* it = channelItem();
  if (!it) return;
  it->chnlName = chnlName;
  // Only the recorded rate changes; the samples are not resampled here.
  it->sampleRate = sampleRate;
  storeFilter(it, lowPass, highPass);
}

// Unlike the text fields, the channel class goes to the item as soon as it is picked, without
// "Apply". No selection, reported as a negative index, is ignored.
void CDlgSetupKbChannel::OnChnlType() {
  CComboBox* box = comboOf(*this, IDC_CHNL_TYPE);
  if (!box || box->GetCurSel() < 0) return;
  chnlType = box->GetCurSel();
  if (CKbMeBase* it = channelItem()) it->chnlType = chnlType;
}

// ---- wave sample ----

BEGIN_MESSAGE_MAP(CDlgSetupOneWaveDisease, CDlgSetupKbChannel)
  ON_BN_CLICKED(B::IDC_APPLY, &CDlgSetupOneWaveDisease::OnApply)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgSetupOneWaveDisease::CDlgSetupOneWaveDisease() : CDlgSetupKbChannel(IDD) {}

// Null without a record, without an item or with an item of another class, so callers have one
// test for all three.
CKbMeWaveSampleqv* CDlgSetupOneWaveDisease::item() const {
  return record ? dynamic_cast<CKbMeWaveSampleqv*>(record->kbItem) : nullptr;
}

CKbMeBase* CDlgSetupOneWaveDisease::channelItem() const { return item(); }

BOOL CDlgSetupOneWaveDisease::OnInitDialog() {
  // Comes first so that the dialog's own set-up is done before the plot control is taken over.
  CDlgSetupKbChannel::OnInitDialog();
  plot.SubclassDlgItem(IDC_PLOT, this);
  // Presses on the plot (a static control) come to the dialog, as on Windows.
  afxui::routeMouseMessages(this, false);
  return TRUE;
}

// The plot gets its item before layoutPlot, which works from it. The members are sent to the
// controls last, when record and channel values are both loaded.
int CDlgSetupOneWaveDisease::updateDlg() {
  if (!record) return 0;
  loadRecord();
  loadChannel();
  plot.item = item();
  // Without samples nothing is laid out, but the plot still shows what it now holds.
  if (!plot.layoutPlot()) plot.Invalidate();
  UpdateData(FALSE);
  return 1;
}

void CDlgSetupOneWaveDisease::OnApply() {
  // A field that can't be read stops everything, so record and item are not changed in part.
  if (!record || !UpdateData(TRUE)) return;
  applyChannel();
  // The time labels follow the rate, the legend the channel name.
  plot.Invalidate();
  refillManagerList();
}

void CDlgSetupOneWaveDisease::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Sizes can arrive before OnInitDialog has attached the plot, and a minimized window reports 0
  // by 0; in both cases the plot is left alone.
  if (!plot.GetSafeHwnd() || cx <= 0 || cy <= 0) return;
  CRect r;
  plot.GetWindowRect(&r);
  ScreenToClient(&r);
  // The plot reaches to 10 pixels before the right and bottom edges.
  plot.MoveWindow(r.left, r.top, std::max(0, cx - 10 - static_cast<int>(r.left)),
                  std::max(0, cy - 10 - static_cast<int>(r.top)));
  // Follows the move, because what was prepared for the old size no longer fits; relayout is set
  // before layoutPlot so that the call sees it.
  plot.cleanMemoDraw();
  plot.relayout = 1;
  if (!plot.layoutPlot()) plot.Invalidate();
  // Only redrawn, not reloaded: values typed but not yet applied stay in their fields.
  Invalidate();
}

void CDlgSetupOneWaveDisease::OnLButtonDown(UINT, CPoint point) {
  if (!plot.GetSafeHwnd()) return;
  // Converts by way of the screen: with the plot at 12, 80 in the dialog, a press at 100, 95
  // becomes 88, 15. Presses beside the plot are passed on too, with coordinates outside its area.
  ClientToScreen(&point);
  plot.ScreenToClient(&point);
  plot.selectPress(point);
}

// Adds the routing of the "Epilepsy" menu commands. The plain dialog has the same menu in its
// template, but its message maps hold no entry for them.
BEGIN_MESSAGE_MAP(CDlgSetupOneWaveDiseaseCns, CDlgSetupOneWaveDisease)
  ON_COMMAND_RANGE(B::ID_PRESET_FIRST, B::ID_PRESET_LAST, &CDlgSetupOneWaveDiseaseCns::OnPreset)
END_MESSAGE_MAP()

void CDlgSetupOneWaveDiseaseCns::OnPreset(UINT id) { addPresetDisease(id); }

// ---- statistic ----

BEGIN_MESSAGE_MAP(CDlgWaveStat2Diseas, CDlgSetupKbChannel)
  ON_BN_CLICKED(B::IDC_APPLY, &CDlgWaveStat2Diseas::OnApply)
  ON_CBN_SELCHANGE(S::IDC_SD_FACTOR, &CDlgWaveStat2Diseas::OnSdFactor)
  ON_BN_CLICKED(S::IDC_SD_PEAK, &CDlgWaveStat2Diseas::OnCheckBox)
  ON_BN_CLICKED(S::IDC_KURTOSIS, &CDlgWaveStat2Diseas::OnCheckBox)
  ON_BN_CLICKED(S::IDC_SKEWNESS, &CDlgWaveStat2Diseas::OnCheckBox)
  ON_BN_CLICKED(S::IDC_DUAL, &CDlgWaveStat2Diseas::OnCheckBox)
END_MESSAGE_MAP()

CDlgWaveStat2Diseas::CDlgWaveStat2Diseas() : CDlgSetupKbChannel(IDD) {}

// As in the wave sample dialog, null covers a missing record, a missing item and an item of
// another class.
CKbMeStatisticqv* CDlgWaveStat2Diseas::item() const {
  return record ? dynamic_cast<CKbMeStatisticqv*>(record->kbItem) : nullptr;
}

CKbMeBase* CDlgWaveStat2Diseas::channelItem() const { return item(); }

void CDlgWaveStat2Diseas::DoDataExchange(CDataExchange* pDX) {
  std::vector<CString> factors;
  // Position k - 1 holds factor k, so "Mean+3SD" is at index 2. updateDlg relies on this when it
  // turns sdFactor into a choice.
  for (int k = 1; k <= 9; ++k) {
    CString text;
    text.Format("Mean+%dSD", k);
    factors.push_back(text);
  }
  // Has to come before DDX_CBIndex further down, which can't select an entry in an empty box.
  fillOnce(*this, IDC_SD_FACTOR, factors);
  CDlgSetupKbChannel::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SAMPLE, nValues);
  DDX_Check(pDX, IDC_SD_PEAK, useSdPeak);
  DDX_Check(pDX, IDC_KURTOSIS, useKurtosis);
  DDX_Check(pDX, IDC_SKEWNESS, useSkewness);
  DDX_Check(pDX, IDC_DUAL, dualWindow);
  DDX_CBIndex(pDX, IDC_SD_FACTOR, sdChoice);
  DDX_Text(pDX, IDC_THRESHOLD, threshold);
  DDX_Text(pDX, IDC_KURTOSIS_VALUE, kurtosisValue);
  DDX_Text(pDX, IDC_SKEWNESS_VALUE, skewnessValue);
}

// Loads record, channel and statistic values into the members, then sends them to the controls in
// one go. Without a statistic item the statistic members keep their earlier values.
int CDlgWaveStat2Diseas::updateDlg() {
  if (!record) return 0;
  loadRecord();
  loadChannel();
  if (CKbMeStatisticqv* s = item()) {
    useSdPeak = s->useSdPeak ? 1 : 0;
    useKurtosis = s->useKurtosis ? 1 : 0;
    useSkewness = s->useSkewness ? 1 : 0;
    dualWindow = s->dualWindow ? 1 : 0;
    // The box counts from 0 and the factor from 1: factor 3 selects index 2. A factor outside 1 to
    // 9 has no entry, so the earlier choice stays.
    if (s->sdFactor >= 1 && s->sdFactor <= 9) sdChoice = s->sdFactor - 1;
    // One group of fields serves two parameter sets; the item's dualWindow decides which of them
    // is shown.
    const MeWavStatisParam& set = s->dualWindow ? s->statDwBChange : s->statB;
    nValues = set.nValues;
    threshold = set.dThreshold;
    kurtosisValue = set.dKurtosis;
    skewnessValue = set.dSkewness;
  }
  UpdateData(FALSE);
  return 1;
}

// Stores the fields in the record and its statistic item. The factor is not among them, since
// OnSdFactor hands it over when it is picked.
void CDlgWaveStat2Diseas::OnApply() {
  if (!record || !UpdateData(TRUE)) return;
  applyChannel();
  // Called for its side effect of storing a valid curDisease; the returned index is not needed.
  clampCurrent(*record);
  if (CKbMeStatisticqv* s = item()) {
    // statB receives the sample count in both modes; the remaining values go to the chosen set
    // alone.
    s->statB.nValues = nValues;
    s->useSdPeak = useSdPeak;
    s->useKurtosis = useKurtosis;
    s->useSkewness = useSkewness;
    s->dualWindow = dualWindow;
    // The box as it stands now picks the target, not the mode the values were loaded under. If
    // threshold 5 was loaded from statB and the box is then ticked, 5 is written to statDwBChange
    // and statB keeps its own.
    MeWavStatisParam& set = dualWindow ? s->statDwBChange : s->statB;
    set.nValues = nValues;
    set.dThreshold = threshold;
    set.dKurtosis = kurtosisValue;
    set.dSkewness = skewnessValue;
  }
  refillManagerList();
}

// Takes effect on the item at once, without "Apply". The item is given the index counted from 0,
// so "Mean+1SD" passes 0.
void CDlgWaveStat2Diseas::OnSdFactor() {
  CComboBox* box = comboOf(*this, IDC_SD_FACTOR);
  if (!box || box->GetCurSel() < 0) return;
  sdChoice = box->GetCurSel();
  if (CKbMeStatisticqv* s = item()) s->setSdFactorChoice(sdChoice);
}

void CDlgWaveStat2Diseas::OnCheckBox() {
  // The boxes reach the item with "Apply" only.
  for (auto [id, value] : {std::pair{IDC_SD_PEAK, &useSdPeak}, std::pair{IDC_KURTOSIS, &useKurtosis},
                           std::pair{IDC_SKEWNESS, &useSkewness}, std::pair{IDC_DUAL, &dualWindow}}) {
    // All four boxes share this handler, so each is read again whichever was clicked. That keeps
    // the members in step with the boxes if updateDlg does not run in between.
    auto* box = static_cast<CButton*>(GetDlgItem(static_cast<int>(id)));
    if (box) *value = box->GetCheck() == BST_CHECKED ? 1 : 0;
  }
}

// Routes the preset commands for the statistic dialog; the rest of its behaviour comes from the
// base class.
BEGIN_MESSAGE_MAP(CDlgWaveStat2DiseasCns, CDlgWaveStat2Diseas)
  ON_COMMAND_RANGE(B::ID_PRESET_FIRST, B::ID_PRESET_LAST, &CDlgWaveStat2DiseasCns::OnPreset)
END_MESSAGE_MAP()

void CDlgWaveStat2DiseasCns::OnPreset(UINT id) { addPresetDisease(id); }

// ---- criteria ----

// Only OK and the notices act here: the shared disease commands are not routed.
BEGIN_MESSAGE_MAP(CDlgWaveCriteria2Disease, CDialogEx)
  ON_MESSAGE(kDiseaseChanged, &CDlgWaveCriteria2Disease::OnNoticeOnly)
  ON_MESSAGE(kDiseaseClosed, &CDlgWaveCriteria2Disease::OnNoticeOnly)
END_MESSAGE_MAP()

CDlgWaveCriteria2Disease::CDlgWaveCriteria2Disease() : CDlgSetupKbItem(IDD) {
  // Starting values for the filter fields, a band from 80 to 250. They show until updateDlg meets
  // an item with filter settings of its own.
  lowPass = 250;
  highPass = 80;
}

// Null when the record or its item is missing, or when the item is not a criteria item; updateDlg
// then leaves the members as they are.
CKbMeWaveCriteriaqv* CDlgWaveCriteria2Disease::item() const {
  return record ? dynamic_cast<CKbMeWaveCriteriaqv*>(record->kbItem) : nullptr;
}

void CDlgWaveCriteria2Disease::DoDataExchange(CDataExchange* pDX) {
  CDlgSetupKbItem::DoDataExchange(pDX);
  // The control that holds the channel's rate in the other two dialogs is exchanged with the
  // minimum rate here, which works because this class does not derive from CDlgSetupKbChannel.
  DDX_Text(pDX, IDC_SR, minSampleRate);
  DDX_Text(pDX, IDC_WND_SIZE, wndSize);
  DDX_Text(pDX, IDC_AMP_THRESHOLD, ampThreshold);
  DDX_Text(pDX, IDC_FREQ_THRESHOLD, freqThreshold);
  DDX_Text(pDX, IDC_CYCLES, wndCycles);
  DDX_Text(pDX, IDC_PROD_THRESHOLD, prodThreshold);
}

// addPresetDisease also ends up here through the virtual call, so the list of diseases is refilled
// after a preset although the shared buttons are not routed.
int CDlgWaveCriteria2Disease::updateDlg() {
  if (!record) return 0;
  loadRecord();
  if (CKbMeWaveCriteriaqv* c = item()) {
    minSampleRate = c->minSampleRate;
    loadFilter(c, lowPass, highPass);
    prodThreshold = c->prodThreshold;
    wndCycles = c->wndCycles;
  }
  UpdateData(FALSE);
  return 1;
}

// Answers 1 like OnDiseaseNotice but reloads nothing, so the fields stay as they are when a
// disease changes.
LRESULT CDlgWaveCriteria2Disease::OnNoticeOnly(WPARAM, LPARAM) { return 1; }

// The preset commands are routed by this map itself, so they work even though the base map passes
// over CDlgSetupKbItem.
BEGIN_MESSAGE_MAP(CDlgWaveCriteria2DiseaseCns, CDlgWaveCriteria2Disease)
  ON_COMMAND_RANGE(B::ID_PRESET_FIRST, B::ID_PRESET_LAST, &CDlgWaveCriteria2DiseaseCns::OnPreset)
END_MESSAGE_MAP()

void CDlgWaveCriteria2DiseaseCns::OnPreset(UINT id) { addPresetDisease(id); }
