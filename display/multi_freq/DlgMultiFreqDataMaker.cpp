// The multi-frequency data maker.
#include "display/multi_freq/DlgMultiFreqDataMaker.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/multi_freq/DlgMultiFreqDataViewer.h"
#include "display/multi_freq/DrawFreqMC.h"
#include "display/multi_wave/DlgMutiWavMaker.h"

#include <exception>

using M = CDlgMultiFreqDataMaker;

namespace {

using afxui::Control;

// Controls with id 0 are plain labels that no code reaches. The other ids must agree with
// DoDataExchange and the message map, where a changed id would leave a member without its control
// or a handler without its notice. The class and operator boxes are DropDownList, so their text
// can't be typed over and the selected position alone carries the choice.
const afxui::DialogTemplateRegistration registerMaker({
    .id = M::IDD,
    .caption = "Multi-Wave Maker",
    .cx = 545,
    .cy = 97,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {0, Control::Text, "Datasets", 60, 4, 60, 8},
            {0, Control::Text, "Trials", 190, 4, 60, 8},
            {0, Control::Text, "Channels", 300, 4, 60, 8},
            {0, Control::Text, "Freq Data Class", 385, 4, 60, 8},
            {0, Control::Text, "Channel A", 7, 18, 50, 8},
            {M::IDC_DATASETS_A, Control::DropDown, "", 60, 16, 125, 80},
            {M::IDC_TRIALS_A, Control::DropDown, "", 190, 16, 105, 80},
            {M::IDC_CHANNELS_A, Control::DropDown, "", 300, 16, 80, 120},
            {M::IDC_CLASS_A, Control::DropDownList, "", 385, 16, 60, 60},
            {M::IDC_ADD_A, Control::PushButton, "Add Freq A...", 450, 15, 60, 14},
            {0, Control::Text, "Channel B", 7, 38, 50, 8},
            {M::IDC_DATASETS_B, Control::DropDown, "", 60, 36, 125, 80},
            {M::IDC_TRIALS_B, Control::DropDown, "", 190, 36, 105, 80},
            {M::IDC_CHANNELS_B, Control::DropDown, "", 300, 36, 80, 120},
            {M::IDC_CLASS_B, Control::DropDownList, "", 385, 36, 60, 60},
            {M::IDC_ADD_B, Control::PushButton, "Add Freq B...", 450, 35, 60, 14},
            {0, Control::Text, "Operator", 7, 58, 50, 8},
            {M::IDC_OPERATOR, Control::DropDownList, "", 60, 56, 80, 60},
            {0, Control::Text, "Name", 150, 58, 30, 8},
            {M::IDC_NAME, Control::Edit, "", 185, 56, 195, 12, ES_AUTOHSCROLL},
            {M::IDC_UPDATE_1, Control::PushButton, "UpdateData 1", 7, 76, 60, 14},
            {M::IDC_UPDATE_2, Control::PushButton, "UpdateData 2", 70, 76, 60, 14},
            {IDOK, Control::DefPushButton, "Make Wave", 420, 76, 55, 14},
            {IDCANCEL, Control::PushButton, "Exit", 480, 76, 55, 14},
        },
});

}  // namespace

// "Make Wave" has no entry in the map below: it is the IDOK button, so its click arrives through
// the OnOK override, which calls onMakeWave.
IMPLEMENT_DYNAMIC(CDlgMultiFreqDataMaker, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMultiFreqDataMaker, CDialogEx)
  ON_BN_CLICKED(M::IDC_UPDATE_1, &M::OnUpdate1)
  ON_BN_CLICKED(M::IDC_UPDATE_2, &M::OnUpdate2)
  ON_CBN_SELCHANGE(M::IDC_DATASETS_A, &M::OnDatasetsA)
  ON_CBN_SELCHANGE(M::IDC_CHANNELS_A, &M::OnChannelA)
  ON_CBN_SELCHANGE(M::IDC_CHANNELS_B, &M::OnChannelB)
  ON_CBN_SELCHANGE(M::IDC_OPERATOR, &M::OnOperator)
  ON_CBN_SELCHANGE(M::IDC_CLASS_A, &M::OnClassA)
  ON_CBN_SELCHANGE(M::IDC_CLASS_B, &M::OnClassB)
  ON_EN_CHANGE(M::IDC_NAME, &M::OnNameChange)
  ON_BN_CLICKED(M::IDC_ADD_A, &M::onAddFreqA)
  ON_BN_CLICKED(M::IDC_ADD_B, &M::onAddFreqB)
END_MESSAGE_MAP()

CDlgMultiFreqDataMaker::CDlgMultiFreqDataMaker(CWnd* parent) : CDialogEx(IDD, parent) {}

// The drawer and the dataset list belong to others, so the pointers are dropped and nothing is
// deleted. The window has to go here, while the combo box members attached to its controls still
// exist; the base destructor runs after they are gone.
CDlgMultiFreqDataMaker::~CDlgMultiFreqDataMaker() {
  drawer = nullptr;
  datasets = nullptr;
  DestroyWindow();
}

// The name is the one value that UpdateData carries. The DDX_Control lines just tie members to
// controls, so list choices are read with GetCurSel, mostly in the selection handlers.
void CDlgMultiFreqDataMaker::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DATASETS_A, datasetsA);
  DDX_Control(pDX, IDC_TRIALS_A, trialsA);
  DDX_Control(pDX, IDC_CHANNELS_A, channelsA);
  DDX_Control(pDX, IDC_DATASETS_B, datasetsB);
  DDX_Control(pDX, IDC_TRIALS_B, trialsB);
  DDX_Control(pDX, IDC_CHANNELS_B, channelsB);
  DDX_Control(pDX, IDC_OPERATOR, operatorList);
  DDX_Control(pDX, IDC_CLASS_A, classListA);
  DDX_Control(pDX, IDC_CLASS_B, classListB);
  DDX_Text(pDX, IDC_NAME, name);
}

BOOL CDlgMultiFreqDataMaker::OnInitDialog() {
  // The base call runs the first data exchange, which attaches the combo box members. Filling the
  // lists before it would work on controls that have no window yet.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(11000), TRUE);
  operatorList.ResetContent();
  // The order of these strings is the operator number: 0 subtracts, 1 adds, 2 multiplies.
  // OnOperator writes the list position straight into drawer->operatorID, so reordering them
  // changes the meaning of the stored numbers.
  for (const char* s : {"Subtract", "Add", "Time"}) operatorList.AddString(s);
  operatorList.SetCurSel(drawer ? drawer->operatorID : 0);
  for (CComboBox* c : {&classListA, &classListB}) {
    c->ResetContent();
    for (const char* s : {"Active", "Control", "Act-Ctl"}) c->AddString(s);
  }
  classListA.SetCurSel(classA);
  classListB.SetCurSel(classB);
  // From here on OnNameChange may read the name box; before this point its notices are ignored.
  m_ready = true;
  updateData1();
  updateData2();
  UpdateData(FALSE);
  return TRUE;
}

// Fills one source's three lists from the current dataset and settles its channel index. It
// returns 1 when the lists were filled and 0 when not. Both sources share it, and setName marks
// the one whose channel gives the new entry its name.
int CDlgMultiFreqDataMaker::fill(CComboBox& ds, CComboBox& tr, CComboBox& ch, int& index, bool setName) {
  // Reads what the user typed first, because the UpdateData(FALSE) at the end writes name back and
  // would otherwise replace the typed text with an older one.
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (setName) name = "No Data";
  CMEGDataqv* data = datasets ? datasets->getSessionData(-1) : nullptr;
  CString chosen;
  // Lists that could not be filled choose nothing.
  if (!multiwavemaker::fillChannelChoice(data, ds, tr, ch, index, &chosen, true)) {
    // Drops the earlier index too, so that a channel chosen in a previous dataset does not outlive
    // a failed fill.
    index = -1;
    return 0;
  }
  // With filled lists but no chosen channel, name stays "No Data", and the exchange below shows
  // that.
  if (setName && index >= 0) name = chosen;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgMultiFreqDataMaker::updateData1() { return fill(datasetsA, trialsA, channelsA, channelIndexA, true); }

int CDlgMultiFreqDataMaker::updateData2() { return fill(datasetsB, trialsB, channelsB, channelIndexB, false); }

CMDChannelqv* CDlgMultiFreqDataMaker::lookUp(int index) {
  return multiwavemaker::channelOfCurrentTrial(datasets ? datasets->getSessionData(-1) : nullptr, index);
}

CMDChannelqv* CDlgMultiFreqDataMaker::channelA() { return lookUp(channelIndexA); }

CMDChannelqv* CDlgMultiFreqDataMaker::channelB() { return lookUp(channelIndexB); }

void CDlgMultiFreqDataMaker::OnUpdate1() { updateData1(); }

void CDlgMultiFreqDataMaker::OnUpdate2() { updateData2(); }

// The first "Datasets" list: the value of the second source's chosen dataset entry becomes the
// current trial's current channel, and the name follows that channel.
void CDlgMultiFreqDataMaker::OnDatasetsA() {
  const int sel = datasetsB.GetCurSel();
  if (sel < 0) return;
  const DWORD_PTR value = datasetsB.GetItemData(sel);
  if (value == static_cast<DWORD_PTR>(CB_ERR)) return;
  CMEGDataqv* data = datasets ? datasets->getSessionData(-1) : nullptr;
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (!trial) return;
  // Both sides are unsigned here. In a trial of 10 channels the values 0 to 9 are taken and 10 or
  // more leave the current channel alone; the name is then still made from whichever channel is
  // current.
  if (value < static_cast<DWORD_PTR>(trial->getTotalChannel())) trial->setCurrentChannel(static_cast<int>(value));
  name = multiwavemaker::waveNameOf(data, trial, trial->getCurntChnlIndx());
  UpdateData(FALSE);
}

// The channel number is the entry's item data, not its place in the list. The pick also becomes
// the trial's current channel. OnChannelB does the same on the same trial, so the later pick of
// the two decides the current channel while both indices are kept.
void CDlgMultiFreqDataMaker::OnChannelA() {
  const int sel = channelsA.GetCurSel();
  if (sel < 0) return;
  channelIndexA = static_cast<int>(channelsA.GetItemData(sel));
  CMEGDataqv* data = datasets ? datasets->getSessionData(-1) : nullptr;
  if (CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr) trial->setCurrentChannel(channelIndexA);
}

void CDlgMultiFreqDataMaker::OnChannelB() {
  const int sel = channelsB.GetCurSel();
  if (sel < 0) return;
  channelIndexB = static_cast<int>(channelsB.GetItemData(sel));
  CMEGDataqv* data = datasets ? datasets->getSessionData(-1) : nullptr;
  if (CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr) trial->setCurrentChannel(channelIndexB);
}

// The choice goes into the drawer at once, not when a wave is made, so it stays there even if the
// dialog is then left with "Exit".
void CDlgMultiFreqDataMaker::OnOperator() {
  const int sel = operatorList.GetCurSel();
  if (drawer && sel >= 0 && sel <= 2) drawer->operatorID = sel;
}

void CDlgMultiFreqDataMaker::OnClassA() {
  // GetCurSel gives -1 when nothing is selected; the class then keeps its last value. The numbers
  // follow the list: 0 "Active", 1 "Control", 2 "Act-Ctl".
  if (classListA.GetCurSel() >= 0) classA = classListA.GetCurSel();
}

void CDlgMultiFreqDataMaker::OnClassB() {
  if (classListB.GetCurSel() >= 0) classB = classListB.GetCurSel();
}

void CDlgMultiFreqDataMaker::OnNameChange() {
  if (m_ready) UpdateData(TRUE);
}

// A modal run ends with the result; the kept modeless maker is hidden.
void CDlgMultiFreqDataMaker::finish(int result) {
  // The viewer pointer tells the two kinds of run apart:
  // CDlgMultiFreqDataViewer::onMakeVirtualChannel sets it, onAddFreq leaves it null. EndDialog is
  // meant for modal dialogs, and a hidden maker keeps its choices for the next time.
  if (viewer)
    ShowWindow(SW_HIDE);
  else
    EndDialog(result);
}

void CDlgMultiFreqDataMaker::onMakeWave() {
  if (!UpdateData(TRUE)) return;
  if (drawer) {
    try {
      drawer->addTwoFreqChnl2MultiFreq(channelA(), classA, channelB(), classB, name);
      // The new entry is taken to be the last one: 3 entries make index 2. The cast comes before
      // the subtraction so that an empty list gives -1 and not a huge unsigned number. If the call
      // above throws, this line is skipped and the index stays.
      drawer->currentIndex = static_cast<INT64>(drawer->entries.size()) - 1;
      // Nobody waits for a modeless maker, so it refreshes the viewer itself. After a modal run
      // the viewer does that once DoModal has returned.
      if (viewer) {
        viewer->updateViewer();
        viewer->waveDisplay.Invalidate(TRUE);
      }
    } catch (const std::exception&) {
      AfxMessageBox("Channel data may be lost!?");
    }
  }
  finish(IDOK);
}

// IDCANCEL does not undo the addition. It just keeps the viewer's onAddFreq from moving
// currentIndex to the last entry. If the name can't be read or there is no drawer, the dialog
// stays open.
void CDlgMultiFreqDataMaker::onAddFreqA() {
  if (!UpdateData(TRUE) || !drawer) return;
  drawer->addFreqChnl2MultiFreq(channelA(), name, classA);
  finish(IDCANCEL);
}

// Uses the second source's channel and class but the shared name, which updateData1 takes from the
// first source unless the user has typed another.
void CDlgMultiFreqDataMaker::onAddFreqB() {
  if (!UpdateData(TRUE) || !drawer) return;
  drawer->addFreqChnl2MultiFreq(channelB(), name, classB);
  finish(IDCANCEL);
}
