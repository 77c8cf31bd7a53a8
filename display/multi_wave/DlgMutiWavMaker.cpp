// The multi-wave makers.
#include "display/multi_wave/DlgMutiWavMaker.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/multi_wave/DlgMultiWaveViewer.h"
#include "display/multi_wave/WaveDataChnl.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

using P = CDlgMutiWavMaker;
using W = CDlgMutiWavMakerVirtual;

namespace {

using afxui::Control;

// Both add actions are buttons of one dialog: IDOK adds the physical channel through OnOK, and
// IDC_ADD_VIRTUAL has its own handler. Control IDs are private to a dialog, so 1007 is the virtual
// wave list here and the dataset list of row B in the other maker.
const afxui::DialogTemplateRegistration registerMaker({
    .id = P::IDD,
    .caption = "Multi-Wave Maker",
    .cx = 330,
    .cy = 90,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {P::IDC_DATASETS, Control::DropDown, "", 7, 7, 120, 80},
            {P::IDC_TRIALS, Control::DropDown, "", 130, 7, 100, 80},
            {P::IDC_CHANNELS, Control::DropDown, "", 233, 7, 90, 120},
            {0, Control::Text, "Name", 7, 26, 30, 8},
            {P::IDC_NAME, Control::Edit, "", 40, 24, 283, 12, ES_AUTOHSCROLL},
            {P::IDC_VIRTUAL_WAVES, Control::DropDown, "", 7, 42, 120, 80},
            {0, Control::Text, "Virtual Pkg ID", 130, 44, 50, 8},
            {P::IDC_PKG_ID, Control::Edit, "", 183, 42, 40, 12, ES_AUTOHSCROLL},
            {IDOK, Control::DefPushButton, "Add Physical Channel", 7, 68, 90, 14},
            {P::IDC_ADD_VIRTUAL, Control::DefPushButton, "Add Virtual Sensor", 100, 68, 90, 14},
            {IDCANCEL, Control::PushButton, "Exit", 273, 68, 50, 14},
        },
});

// Rows A and B have the same three boxes, and each row has its own update button. The operator box
// is a DropDownList, so the user can pick an entry but not type one.
const afxui::DialogTemplateRegistration registerVirtualMaker({
    .id = W::IDD,
    .caption = "Multi-Wave Maker",
    .cx = 380,
    .cy = 100,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {0, Control::Text, "Datasets", 60, 4, 60, 8},
            {0, Control::Text, "Trials", 185, 4, 60, 8},
            {0, Control::Text, "Channels", 290, 4, 60, 8},
            {0, Control::Text, "Channel A", 7, 18, 50, 8},
            {W::IDC_DATASETS_A, Control::DropDown, "", 60, 16, 120, 80},
            {W::IDC_TRIALS_A, Control::DropDown, "", 185, 16, 100, 80},
            {W::IDC_CHANNELS_A, Control::DropDown, "", 290, 16, 83, 120},
            {0, Control::Text, "Channel B", 7, 36, 50, 8},
            {W::IDC_DATASETS_B, Control::DropDown, "", 60, 34, 120, 80},
            {W::IDC_TRIALS_B, Control::DropDown, "", 185, 34, 100, 80},
            {W::IDC_CHANNELS_B, Control::DropDown, "", 290, 34, 83, 120},
            {0, Control::Text, "Operator", 7, 54, 50, 8},
            {W::IDC_OPERATOR, Control::DropDownList, "", 60, 52, 80, 60},
            {0, Control::Text, "Name", 150, 54, 30, 8},
            {W::IDC_NAME, Control::Edit, "", 185, 52, 188, 12, ES_AUTOHSCROLL},
            {W::IDC_UPDATE_1, Control::PushButton, "UpdateData 1", 7, 78, 60, 14},
            {W::IDC_UPDATE_2, Control::PushButton, "UpdateData 2", 70, 78, 60, 14},
            {IDOK, Control::DefPushButton, "Make Wave", 263, 78, 55, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 320, 78, 53, 14},
        },
});

}  // namespace

// Both pointers are dereferenced, so callers check them first. Session "S01", trial "T2" and index
// 5 give "S01T2_Chnl5"; the index counts from 0, as in the trial.
CString multiwavemaker::waveNameOf(CMEGDataqv* data, CMDTrialqv* trial, int index) {
  CString name;
  name.Format("%s%s_Chnl%d", data->getSessionName(), trial->getTrialName(), index);
  return name;
}

// The boxes are emptied and index is reset before anything is looked up, so a missing dataset or
// trial leaves no stale entries behind. A missing trial is not a refusal and returns true.
bool multiwavemaker::fillChannelChoice(CMEGDataqv* data, CComboBox& ds, CComboBox& tr, CComboBox& ch, int& index,
                                       CString* name, bool firstWhenNoneCurrent) {
  ds.ResetContent();
  tr.ResetContent();
  ch.ResetContent();
  index = -1;
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (data) ds.SetCurSel(ds.AddString(data->getSessionName()));
  if (!trial) return true;
  tr.SetCurSel(tr.AddString(trial->getTrialName()));
  bool refused = false;
  const int current = trial->getCurntChnlIndx();
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const int item = ch.AddString(trial->getChannelName(i));
    refused = refused || item < 0;
    // The channel index travels as item data, so handlers read it from the item and do not depend
    // on its position in the box.
    ch.SetItemData(item, static_cast<DWORD_PTR>(i));
    if (i == current) {
      ch.SetCurSel(item);
      index = i;
    }
  }
  // This fallback runs only on request. With three channels and none of them current, index is
  // still -1 after the loop; the first item is selected and index becomes the channel stored with
  // it.
  if (index < 0 && firstWhenNoneCurrent && ch.GetCount() > 0) {
    ch.SetCurSel(0);
    index = static_cast<int>(ch.GetItemData(0));
  }
  // Without a chosen channel the name is not touched, so the text the caller put there beforehand,
  // such as "No Data", stays.
  if (name && index >= 0) *name = waveNameOf(data, trial, index);
  return !refused;
}

// The range is checked against the trial that is current now, which may differ from the one the
// index was picked in: index 12 in a trial of 10 channels gives null.
CMDChannelqv* multiwavemaker::channelOfCurrentTrial(CMEGDataqv* data, int index) {
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (!trial || index < 0 || index >= trial->getTotalChannel()) return nullptr;
  return trial->getChannel(index);
}

// ---- Physical-channel maker ----

IMPLEMENT_DYNAMIC(CDlgMutiWavMaker, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMutiWavMaker, CDialogEx)
  ON_CBN_SELCHANGE(P::IDC_CHANNELS, &P::OnChannelChange)
  ON_CBN_SELCHANGE(P::IDC_VIRTUAL_WAVES, &P::OnVirtualWaveChange)
  ON_BN_CLICKED(P::IDC_ADD_VIRTUAL, &P::OnAddVirtual)
END_MESSAGE_MAP()

CDlgMutiWavMaker::CDlgMutiWavMaker(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgMutiWavMaker::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DATASETS, datasetList);
  DDX_Control(pDX, IDC_TRIALS, trialList);
  DDX_Control(pDX, IDC_CHANNELS, channelList);
  DDX_Control(pDX, IDC_VIRTUAL_WAVES, virtualWaveList);
  DDX_Text(pDX, IDC_NAME, waveName);
  DDX_Text(pDX, IDC_PKG_ID, virtualPkgID);
  // A DDV check has to follow the DDX call of the same control, because a failure returns the
  // focus to the control exchanged last. An ID outside 0 to 8 makes UpdateData(TRUE) fail, and
  // both add handlers then stop with the dialog still open.
  DDV_MinMaxInt(pDX, virtualPkgID, 0, 8);
}

CMDTrialqv* CDlgMutiWavMaker::currentTrial() const {
  CMEGDataqv* data = currentDataGetter ? currentDataGetter() : nullptr;
  return data ? data->getTrialqv(-1) : nullptr;
}

// The base call comes first because it runs DoDataExchange, which attaches the list members to
// their controls; before that they cannot be filled. The closing UpdateData(FALSE) shows the name
// chosen in between.
BOOL CDlgMutiWavMaker::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(21004), TRUE);
  virtualWaveList.ResetContent();
  waveName = "No Data";
  CMEGDataqv* data = currentDataGetter ? currentDataGetter() : nullptr;
  int current = -1;
  multiwavemaker::fillChannelChoice(data, datasetList, trialList, channelList, current, &waveName);
  if (CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr) {
    CFaceVirtChnlWaveqv* pkg = trial->getFaceVirtChnlWave(virtualPkgID, 0);
    if (pkg && pkg->GetSize() > 0) {
      for (INT_PTR i = 0; i < pkg->GetSize(); ++i) {
        CVirtChnlWaveqv* w = pkg->channelAt(i);
        // A null wave is still listed, as "None", so that each entry of the package has an item
        // carrying its index.
        const int item = virtualWaveList.AddString(w ? w->showName : CString("None"));
        virtualWaveList.SetItemData(item, static_cast<DWORD_PTR>(i));
      }
      virtualWaveList.SetCurSel(static_cast<int>(pkg->current));
    }
  }
  if (virtualWaveList.GetCount() == 0) virtualWaveList.SetCurSel(virtualWaveList.AddString("No virtual sensor!"));
  UpdateData(FALSE);
  return TRUE;
}

// The pick takes effect at once: the channel becomes the trial's current one even if the user then
// leaves with Exit. The name is rebuilt from the new channel and replaces what was in the name
// field.
void CDlgMutiWavMaker::OnChannelChange() {
  CMEGDataqv* data = currentDataGetter ? currentDataGetter() : nullptr;
  CMDTrialqv* trial = currentTrial();
  const int sel = channelList.GetCurSel();
  if (!trial || sel < 0) return;
  const int index = static_cast<int>(channelList.GetItemData(sel));
  trial->setCurrentChannel(index);
  waveName = multiwavemaker::waveNameOf(data, trial, index);
  UpdateData(FALSE);
}

void CDlgMutiWavMaker::OnVirtualWaveChange() {
  CMDTrialqv* trial = currentTrial();
  const int sel = virtualWaveList.GetCurSel();
  if (!trial || sel < 0) return;
  CFaceVirtChnlWaveqv* pkg = trial->getFaceVirtChnlWave(virtualPkgID, 0);
  if (!pkg) {
    AfxMessageBox("Try another ID?");
    return;
  }
  pkg->setCurrent(static_cast<int>(virtualWaveList.GetItemData(sel)));
}

// The epoch gets -1 and the name, not the index of a list item. The dialog ends with IDOK even
// without an epoch.
void CDlgMutiWavMaker::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (epoch) epoch->addChnlDataName2MultiWave(-1, waveName);
  EndDialog(IDOK);
}

void CDlgMutiWavMaker::OnAddVirtual() {
  if (!UpdateData(TRUE)) return;
  if (epoch) {
    // The package ID has to be stored in the epoch before the add call, which is passed only the
    // name.
    epoch->virtualPkgID = virtualPkgID;
    epoch->addVirtSnsDataName2MultiWave(waveName);
  }
  EndDialog(IDOK);
}

// ---- Virtual-channel maker ----

IMPLEMENT_DYNAMIC(CDlgMutiWavMakerVirtual, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMutiWavMakerVirtual, CDialogEx)
  ON_BN_CLICKED(W::IDC_UPDATE_1, &W::OnUpdate1)
  ON_BN_CLICKED(W::IDC_UPDATE_2, &W::OnUpdate2)
  ON_CBN_SELCHANGE(W::IDC_CHANNELS_A, &W::OnChannelA)
  ON_CBN_SELCHANGE(W::IDC_CHANNELS_B, &W::OnChannelB)
  ON_CBN_SELCHANGE(W::IDC_OPERATOR, &W::OnOperator)
  ON_EN_CHANGE(W::IDC_NAME, &W::OnNameChange)
END_MESSAGE_MAP()

CDlgMutiWavMakerVirtual::CDlgMutiWavMakerVirtual(CWnd* parent) : CDialogEx(IDD, parent) {}

// Destroys the window while the list members and the overrides of this class still exist. Letting
// the base destructor do it would be too late for messages that this class handles.
CDlgMutiWavMakerVirtual::~CDlgMutiWavMakerVirtual() { DestroyWindow(); }

void CDlgMutiWavMakerVirtual::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DATASETS_A, datasetListA);
  DDX_Control(pDX, IDC_TRIALS_A, trialListA);
  DDX_Control(pDX, IDC_CHANNELS_A, channelListA);
  DDX_Control(pDX, IDC_DATASETS_B, datasetListB);
  DDX_Control(pDX, IDC_TRIALS_B, trialListB);
  DDX_Control(pDX, IDC_CHANNELS_B, channelListB);
  DDX_Control(pDX, IDC_OPERATOR, operatorList);
  DDX_Text(pDX, IDC_NAME, waveName);
}

// Runs inside Create, when the viewer has not yet set epoch or the getter. The operator then
// starts at 0 and the name becomes "No Data"; OnMakeVirtual fills the rows again afterwards.
BOOL CDlgMutiWavMakerVirtual::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(21004), TRUE);
  operatorList.ResetContent();
  // The order of these strings defines the operator number: Subtract is 0, Add is 1 and Time is 2.
  // OnOperator stores the list position as operatorID, so reordering them would change what a
  // stored number selects.
  for (const char* s : {"Subtract", "Add", "Time"}) operatorList.AddString(s);
  operatorList.SetCurSel(epoch ? epoch->operatorID : 0);
  // Set only after the base call has attached the controls; until then OnNameChange ignores edits.
  m_ready = true;
  updateData1();
  updateData2();
  UpdateData(FALSE);
  return TRUE;
}

// Refills one row. Only row A passes setName, so updating row A replaces the wave name while
// updating row B keeps it. The result is 1 in every case, with or without data.
int CDlgMutiWavMakerVirtual::fill(CComboBox& ds, CComboBox& tr, CComboBox& ch, int& index, bool setName) {
  // Typed text is read into waveName first, since the UpdateData(FALSE) below writes the member
  // back over the field. Both transfers need a window, hence the handle checks.
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (setName) waveName = "No Data";
  CMEGDataqv* data = currentDataGetter ? currentDataGetter() : nullptr;
  multiwavemaker::fillChannelChoice(data, ds, tr, ch, index, setName ? &waveName : nullptr);
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgMutiWavMakerVirtual::updateData1() { return fill(datasetListA, trialListA, channelListA, channelIndexA, true); }

int CDlgMutiWavMakerVirtual::updateData2() {
  return fill(datasetListB, trialListB, channelListB, channelIndexB, false);
}

// Only the index is kept between uses and the channel is fetched anew each time, so no pointer
// outlives a change of dataset or trial. Callers have to expect null.
CMDChannelqv* CDlgMutiWavMakerVirtual::lookUp(int index) const {
  return multiwavemaker::channelOfCurrentTrial(currentDataGetter ? currentDataGetter() : nullptr, index);
}

CMDChannelqv* CDlgMutiWavMakerVirtual::channelA() const { return lookUp(channelIndexA); }

CMDChannelqv* CDlgMutiWavMakerVirtual::channelB() const { return lookUp(channelIndexB); }

void CDlgMutiWavMakerVirtual::OnUpdate1() { updateData1(); }

void CDlgMutiWavMakerVirtual::OnUpdate2() { updateData2(); }

// Without a selection or a trial the old index stays. Rows A and B keep separate indices but share
// the trial's single current channel, so the later pick of the two decides it.
void CDlgMutiWavMakerVirtual::choose(CComboBox& list, int& index) {
  const int sel = list.GetCurSel();
  CMEGDataqv* data = currentDataGetter ? currentDataGetter() : nullptr;
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (sel < 0 || !trial) return;
  // The pick also makes the channel the trial's current one, as in the other maker.
  index = static_cast<int>(list.GetItemData(sel));
  trial->setCurrentChannel(index);
}

void CDlgMutiWavMakerVirtual::OnChannelA() { choose(channelListA, channelIndexA); }

void CDlgMutiWavMakerVirtual::OnChannelB() { choose(channelListB, channelIndexB); }

// The choice is written straight to the epoch, so closing with Cancel does not undo it. Without an
// epoch it is dropped.
void CDlgMutiWavMakerVirtual::OnOperator() {
  const int sel = operatorList.GetCurSel();
  if (epoch && sel >= 0 && sel <= 2) epoch->operatorID = sel;
}

void CDlgMutiWavMakerVirtual::OnNameChange() {
  if (m_ready) UpdateData(TRUE);
}

// The operator is not passed along, because OnOperator has already stored it in the epoch. The new
// wave is added before the lead is moved, and the viewer's controls and display are refreshed last
// so that they show the result.
void CDlgMutiWavMakerVirtual::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (epoch) {
    try {
      epoch->addVirtChnl2MultiWave(channelA(), channelB(), -1, waveName);
      epoch->setLeadWaveID2Front();
      if (viewer) {
        viewer->updateControls();
        viewer->waveDisplay.Invalidate(TRUE);
      }
    } catch (const CException&) {
      AfxMessageBox("Channel data may be lost!?");
    }
  }
  // The dialog was opened with Create, not DoModal, so it is hidden instead of ended. The object
  // stays with the viewer, and its lists are ready for the next show.
  ShowWindow(SW_HIDE);
}

// Hiding keeps the window and the choices; firstShow is 0 by now, so OnMakeVirtual shows the
// dialog again without refilling it.
void CDlgMutiWavMakerVirtual::OnCancel() { ShowWindow(SW_HIDE); }
