// The cut-into-trials dialog: template, its lists from the marker stores, the cuts around marks
// and into windows, and the hand-over of the new dataset.
#include "analysis/data_process/DlgCutData2Trials.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/ProcessUi.h"
#include "ui/SettingsDialogParts.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

using afxui::Control;
using D = CDlgCutData2Trials;

// Cuts the current dataset into shorter trials of a new dataset, either around the marks of a
// chosen trigger, class or marker, or into consecutive windows of fixed size. Each button ends in
// cut(), which reads the controls, claims the source, runs cutAroundMarks or cutTimeWindows,
// corrects the record information and passes the result to the document. Both cutters log in
// m_spans where each new trial came from, and placeMarks later uses that log to move the copied
// trigger marks. The edits for size and number of new trials are recomputed from each other, with
// m_exchanging keeping their change handlers from answering the dialog's own writes.
const afxui::DialogTemplateRegistration registerCut({
    .id = D::IDD,
    .caption = "Cut Data to Trials (Epochs)",
    .cx = 300,
    .cy = 240,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Name", 7, 9, 22, 8},
        {D::IDC_NAME, Control::Edit, "", 32, 7, 160, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Cut data according to Trigger, Class and Marker", 7, 24, 286, 96},
        {IDC_STATIC, Control::Text, "Triggers", 13, 37, 36, 8},
        {D::IDC_TRIGGERS, Control::DropDownList, "", 52, 35, 110, 80, WS_VSCROLL},
        {D::IDC_CUT_TRIGGERS, Control::PushButton, "Cut Triggers", 170, 34, 60, 14},
        {IDC_STATIC, Control::Text, "Classes", 13, 55, 36, 8},
        {D::IDC_CLASSES, Control::DropDownList, "", 52, 53, 110, 80, WS_VSCROLL},
        {D::IDC_CUT_CLASSES, Control::PushButton, "Cut Classes", 170, 52, 60, 14},
        {IDC_STATIC, Control::Text, "Markers", 13, 73, 36, 8},
        {D::IDC_MARKERS, Control::DropDownList, "", 52, 71, 110, 80, WS_VSCROLL},
        {D::IDC_CUT_MARKERS, Control::PushButton, "Cut Markers", 170, 70, 60, 14},
        {IDC_STATIC, Control::Text, "Pre-Syn (points)", 13, 93, 56, 8},
        {D::IDC_PRE, Control::Edit, "", 72, 91, 44, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Post-Syn(Points)", 122, 93, 56, 8},
        {D::IDC_POST, Control::Edit, "", 180, 91, 44, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::GroupBox, "Cut data with user defined time window ", 7, 124, 286, 66},
        {IDC_STATIC, Control::Text, "Old Trial Size", 13, 137, 56, 8},
        {D::IDC_OLD_SIZE, Control::Edit, "", 72, 135, 50, 13, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "New Trial Size", 13, 153, 56, 8},
        {D::IDC_NEW_SIZE, Control::Edit, "", 72, 151, 50, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Number of New Trials", 130, 153, 76, 8},
        {D::IDC_NEW_COUNT, Control::Edit, "", 208, 151, 40, 13, ES_AUTOHSCROLL},
        {D::IDC_CURRENT_ONLY, Control::CheckBox, "Current Trial Only...", 13, 170, 90, 10},
        {D::IDC_CUT_WINDOW, Control::PushButton, "Cut Time Window", 208, 168, 70, 14},
        {D::IDC_INFO, Control::Edit, "", 7, 194, 230, 40,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL},
        {D::IDC_CHECK, Control::PushButton, "Check ", 243, 198, 50, 14},
        {IDOK, Control::DefPushButton, "Exit", 243, 218, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCutData2Trials, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgCutData2Trials, CDialogEx)
  ON_CBN_SELCHANGE(CDlgCutData2Trials::IDC_TRIGGERS, &CDlgCutData2Trials::OnTriggerChange)
  ON_CBN_SELCHANGE(CDlgCutData2Trials::IDC_CLASSES, &CDlgCutData2Trials::OnClassChange)
  ON_CBN_SELCHANGE(CDlgCutData2Trials::IDC_MARKERS, &CDlgCutData2Trials::OnMarkerChange)
  ON_EN_CHANGE(CDlgCutData2Trials::IDC_NEW_SIZE, &CDlgCutData2Trials::OnNewSizeChange)
  ON_EN_CHANGE(CDlgCutData2Trials::IDC_NEW_COUNT, &CDlgCutData2Trials::OnNewCountChange)
  ON_EN_CHANGE(CDlgCutData2Trials::IDC_NAME, &CDlgCutData2Trials::OnReadControls)
  ON_EN_CHANGE(CDlgCutData2Trials::IDC_PRE, &CDlgCutData2Trials::OnReadControls)
  ON_EN_CHANGE(CDlgCutData2Trials::IDC_POST, &CDlgCutData2Trials::OnReadControls)
  ON_BN_CLICKED(CDlgCutData2Trials::IDC_CHECK, &CDlgCutData2Trials::OnCheck)
  ON_BN_CLICKED(CDlgCutData2Trials::IDC_CUT_TRIGGERS, &CDlgCutData2Trials::OnCutTriggers)
  ON_BN_CLICKED(CDlgCutData2Trials::IDC_CUT_CLASSES, &CDlgCutData2Trials::OnCutClasses)
  ON_BN_CLICKED(CDlgCutData2Trials::IDC_CUT_MARKERS, &CDlgCutData2Trials::OnCutMarkers)
  ON_BN_CLICKED(CDlgCutData2Trials::IDC_CUT_WINDOW, &CDlgCutData2Trials::OnCutWindow)
END_MESSAGE_MAP()

CDlgCutData2Trials::CDlgCutData2Trials(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgCutData2Trials::~CDlgCutData2Trials() {
  deletePendingDatasets();
  DestroyWindow();
}

void CDlgCutData2Trials::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIGGERS, triggerList);
  DDX_Control(pDX, IDC_CLASSES, classList);
  DDX_Control(pDX, IDC_MARKERS, markerList);
  DDX_Text(pDX, IDC_NAME, datasetName);
  DDX_Text(pDX, IDC_PRE, prePoints);
  DDX_Text(pDX, IDC_POST, postPoints);
  DDX_Text(pDX, IDC_OLD_SIZE, oldTrialSize);
  DDX_Text(pDX, IDC_NEW_SIZE, newTrialSize);
  DDX_Text(pDX, IDC_NEW_COUNT, newTrialCount);
  DDX_Check(pDX, IDC_CURRENT_ONLY, currentTrialOnly);
  DDX_Text(pDX, IDC_INFO, info);
}

// Transfers in this dialog go through here so that the helper has m_exchanging, the flag the edit
// handlers test. A plain UpdateData would bypass it.
BOOL CDlgCutData2Trials::exchange(BOOL save) { return settingsparts::exchange(*this, m_exchanging, save); }

BOOL CDlgCutData2Trials::OnInitDialog() {
  // Writing the edits for the first time raises their change notifications, and the flag keeps
  // those handlers from reading a half-filled dialog.
  m_exchanging = true;
  CDialogEx::OnInitDialog();
  m_exchanging = false;
  // Has to follow the base call, whose data exchange attaches the three combo boxes that are
  // filled here.
  fillMarkerLists();
  return TRUE;
}

// Rebuilds the three lists from the dataset's marker stores and restores the remembered
// selections. Without a dataset it returns FALSE and leaves lists and members as they were.
BOOL CDlgCutData2Trials::fillMarkerLists() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return FALSE;
  info.Empty();
  struct List {
    CComboBox& combo;
    CMarkerManagerqv* manager;
    int& index;
    const char* none;
    const char* line;
  } lists[] = {{triggerList, dataset->getTrigManager(), triggerIndex, "No Triggers", "Trig%d (%I64d->%I64d \n"},
               {classList, dataset->getClassManager(), classIndex, "No Class", "Class%d (%I64d->%I64d \n"},
               {markerList, dataset->getMarkerManager(), markerIndex, "No Mark", "Class%d (%I64d->%I64d \n"}};
  for (List& l : lists) {
    l.combo.ResetContent();
    const int classes = l.manager->getTotalMarkqv();
    // An empty store still gets one text entry, and the index goes back to 0 so that SetCurSel
    // selects it.
    if (classes <= 0) {
      l.combo.AddString(l.none);
      l.index = 0;
    }
    for (int i = 0; i < classes; ++i) {
      CMarkerDataqv* cls = l.manager->getMarker(i, false);
      if (!cls) continue;
      l.combo.InsertString(i, cls->getName());
      prePoints = cls->m_nPreRangeCentre;
      postPoints = cls->m_nPostRangeCentre;
      info.AppendFormat(l.line, i, prePoints, postPoints);
    }
    l.combo.SetCurSel(l.index);
  }
  datasetName.Format("%s Cut", dataset->getSessionName());
  oldTrialSize = dataset->getTotalSample();
  // Whole windows only: 10000 samples at a new size of 3000 give 3. A size of 0 leaves the number
  // alone instead of dividing by it.
  if (newTrialSize > 0) newTrialCount = oldTrialSize / newTrialSize;
  exchange(FALSE);
  return TRUE;
}

// Picks the trigger to cut by and proposes its range and a dataset name. The proposal lands in the
// edits, where the user can still change it before cutting.
void CDlgCutData2Trials::OnTriggerChange() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  const int selected = triggerList.GetCurSel();
  if (!dataset || selected < 0) return;
  triggerIndex = selected;
  CMarkerManagerqv* manager = dataset->getTrigManager();
  // The selection is limited to the last class in the store, in case the store has shrunk since
  // the list was filled.
  CMarkerDataqv* cls = manager->getTotalMarkqv() > 1
                           ? manager->getMarker(std::min(selected, manager->getTotalMarkqv() - 1), true)
                           : nullptr;
  if (cls) {
    prePoints = cls->m_nPreRangeCentre;
    postPoints = cls->m_nPostRangeCentre;
    // A class without a range of its own takes the dataset's: with 200 points before the trigger
    // and 1000 samples a trial this gives 200 and 800, the length of a whole trial.
    if (prePoints == 0 && postPoints == 0) {
      prePoints = dataset->getPreTrigPts();
      postPoints = dataset->getTotalSample() - prePoints;
    }
    datasetName.Format("%s Cut", cls->getName());
    info.Format("Trig:%I64d (%I64d->%I64d) \n", cls->getTotalTrgMrkPts(), prePoints, postPoints);
  } else {
    prePoints = dataset->getPreTrigPts();
    postPoints = dataset->getTotalSample() - prePoints;
    datasetName = "No Trigger for Cutting";
  }
  exchange(FALSE);
}

// Only remembers the index; cut() looks the class up when its button is pressed. The range edits
// keep their values, and OnMarkerChange works the same way.
void CDlgCutData2Trials::OnClassChange() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (dataset && classList.GetCurSel() >= 0) classIndex = classList.GetCurSel();
}

void CDlgCutData2Trials::OnMarkerChange() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (dataset && markerList.GetCurSel() >= 0) markerIndex = markerList.GetCurSel();
}

void CDlgCutData2Trials::OnNewSizeChange() {
  // Writing the computed number into its edit raises that edit's own change handler. Without these
  // tests a typed size of 3000 for 10000 samples would give 3 trials, and those in turn would turn
  // the size into 3333 while the user types.
  if (m_exchanging) return;
  exchange(TRUE);
  if (newTrialSize > 0) newTrialCount = oldTrialSize / newTrialSize;
  exchange(FALSE);
}

void CDlgCutData2Trials::OnNewCountChange() {
  if (m_exchanging) return;
  exchange(TRUE);
  // Rounds down, so the requested number of windows fits: 3 trials from 10000 samples give a size
  // of 3333 and leave one sample over. A count of 0 or less keeps the old size.
  if (newTrialCount > 0) newTrialSize = oldTrialSize / newTrialCount;
  exchange(FALSE);
}

void CDlgCutData2Trials::OnReadControls() {
  if (!m_exchanging) exchange(TRUE);
}

void CDlgCutData2Trials::OnCheck() {
  exchange(TRUE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) AfxMessageBox("No data for cut!?");
  fillMarkerLists();
  exchange(FALSE);
}

int CDlgCutData2Trials::showCutProgress(CString text, int total, int done) {
  CString caption;
  caption.Format("%s:: %d of %d ...", text, done, total);
  SetWindowText(caption);
  return 1;
}

// Deletes the datasets as well as the entries, so it may run only while the dialog still owns
// them.
int CDlgCutData2Trials::deletePendingDatasets() {
  for (INT_PTR i = 0; i < pendingDatasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(pendingDatasets.GetAt(i));
  pendingDatasets.RemoveAll();
  return 1;
}

// Takes ownership of cut. Datasets left from before are deleted first, so the callback sees the
// new one alone.
int CDlgCutData2Trials::handOverDataset(CMEGDataqv* cut, CDocument* doc) {
  cut->setShowMEGMeasureChannel();
  deletePendingDatasets();
  pendingDatasets.Add(cut);
  // A result of 0 means the document refused the dataset, so it is deleted here. Otherwise the
  // document owns it, and the RemoveAll below drops the pointer without deleting. cut() has
  // already turned away a null handOver.
  if (handOver && handOver(&pendingDatasets, doc) == 0) deletePendingDatasets();
  pendingDatasets.RemoveAll();
  SetWindowText("New cut dataset has been created successfully!");
  return 1;
}

namespace {

// A trial shaped like source with `length` zeroed samples a channel; null when it cannot be had
// (the trial made so far is discarded).
CMDTrialqv* newTrial(CMEGDataqv* cut, CMDTrialqv* source, INT64 length, const CString& folder, const CString& name) {
  CMDTrialqv* trial = cut->makeInitTrial(source, -1, 1, folder, name);
  if (!trial) return nullptr;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    if (!ch || !ch->initData(length, true)) {
      // The trial joins the new dataset only through addTrialSave, so until then a failure has to
      // delete it here.
      delete trial;
      return nullptr;
    }
  }
  return trial;
}

}  // namespace

// Makes one trial of pre + post samples for each usable mark and returns how many were added.
// Running out of memory or failing to save ends the loop but keeps the trials made so far, whereas
// a return of 0 makes cut() drop the whole dataset.
int CDlgCutData2Trials::cutAroundMarks(CMarkerDataqv* cls, CMEGDataqv* cut, INT64 pre, INT64 post) {
  if (!cls || !cut || !dataset) return 0;
  const double rate = dataset->getSampleRate();
  // Marks and ranges are counted in samples, so they fit the data only at the rate they were set
  // for. The small tolerance ignores rounding in the stored rate.
  if (std::fabs(cls->m_dSampleRate - rate) > 1e-7) {
    CString text;
    text.Format("Sampling rate in data has been changed:%f->%f (re-sampling recommended!), Continue?",
                cls->m_dSampleRate, rate);
    if (AfxMessageBox(text, MB_YESNO) != IDYES) return 0;
  }
  if (!procui::checkPrePost(pre, post, "trigger/marker/class")) return 0;
  const INT64 L = pre + post;
  const int T = dataset->getTotalTrial();
  if (T <= 0) return 0;
  const CString folder = cut->getDatasetFiles().datasetFilePath;
  const INT64 points = cls->getTotalTrgMrkPts();
  int made = 0;
  for (INT64 p = 0; p < points; ++p) {
    const MarkTrigClass* mark = cls->pointAt(static_cast<INT_PTR>(p));
    // A mark that names a trial the dataset does not have is passed over without ending the cut.
    if (!mark || mark->trial < 0 || mark->trial >= T) continue;
    CMDTrialqv* source = dataset->getMDTrial(mark->trial);
    if (!source) source = dataset->getTrialqv(mark->trial);
    // A source trial without channels or samples gives up the whole cut, including trials already
    // added.
    if (!source || source->getTotalChannel() <= 0 || source->getTotalSample(-1) <= 0) return 0;
    const INT64 S = source->getTotalSample(-1);
    // Asked for each such mark. No skips that mark alone; Yes makes a trial of full length in
    // which the part without source samples stays zero.
    if (S < L) {
      CString text;
      text.Format("The current trial %d (%s) does not have enough data points for Cut! Continue?", mark->trial,
                  source->getTrialName());
      if (AfxMessageBox(text, MB_YESNO) != IDYES) continue;
    }
    CString name;
    name.Format("%s%I64d", cls->getName(), static_cast<INT64>(made + 1));
    CMDTrialqv* trial = newTrial(cut, source, L, folder, name);
    if (!trial) break;
    for (int c = 0; c < trial->getTotalChannel() && c < source->getTotalChannel(); ++c) {
      const CMDChannelqv* from = source->getChannel(c);
      CMDChannelqv* to = trial->getChannel(c);
      if (!from || !to || !from->getDataWave() || from->getTotalSample() <= 0) continue;
      const INT64 n = from->getTotalSample();
      // A mark past the end of the channel is moved to its last sample.
      const INT64 m = std::min(mark->ptBegin, n - 1);
      const double* x = from->getDataWave();
      double* y = to->getDataWave();
      // The mark at index pre: new sample pre + k holds source sample m + k where it exists.
      for (INT64 k = std::max(-pre, -m); k < post && m + k < n; ++k) y[pre + k] = x[m + k];
      to->backup2RawData();
    }
    trial->setTrialName(name);
    CTrialIdentity identity = trial->getTrialIdentity();
    identity.virtualTrial = 0;
    trial->setTrialIdentity(identity);
    // Once added, the trial belongs to the new dataset. If it is refused it is still ours to
    // delete, and the trials before it are kept.
    if (!cut->addTrialSave(trial, trial->getTrialPath(), 1)) {
      delete trial;
      break;
    }
    ++made;
    // Pushed only after the trial was added, so entry k describes new trial k, which placeMarks
    // relies on. The start may be negative: a mark at 30 with pre 100 gives -70, and 30 - (-70)
    // puts the mark back at index 100.
    m_spans.push_back({mark->trial, std::min(mark->ptBegin, S - 1) - pre, L});
    showCutProgress(name, static_cast<int>(points), static_cast<int>(p));
  }
  showCutProgress("Cut data to new trials: " + cls->getName(), static_cast<int>(points), static_cast<int>(points));
  return made;
}

// Cuts one trial or all of them into windows of newTrialSize samples laid end to end, and returns
// the number of trials added.
int CDlgCutData2Trials::cutTimeWindows(CMEGDataqv* cut) {
  if (!cut || !dataset) return 0;
  const INT64 N = dataset->getTotalSample();
  oldTrialSize = N;
  const INT64 W = newTrialSize;
  // A window of no samples would divide by zero: it is refused as a negative one is.
  if (W < 0) {
    AfxMessageBox("Time Window (or New Trial data points) must be >= 0 !");
    return 0;
  }
  if (W == 0) {
    AfxMessageBox("Time Window (or New Trial data points) must be > 0 !");
    return 0;
  }
  newTrialCount = N / W;
  // Judged by the dataset's trial length: a window longer than that gives 0 and is refused, while
  // one of equal length gives 1 and passes.
  if (newTrialCount < 1) {
    AfxMessageBox("It seems the new sample is equal or larger than the old sample, strange cut?!");
    return 0;
  }
  // The range is half open: with only the current trial 4 chosen it runs from 4 to 5, otherwise
  // from 0 to the number of trials. A missing current trial shows as a negative index and ends the
  // cut.
  const int first = currentTrialOnly ? dataset->getCurrentTrialIndx() : 0;
  const int end = currentTrialOnly ? first + 1 : dataset->getTotalTrial();
  if (first < 0 || end <= first) return 0;
  // Serves the progress text only. The number really made can differ, since the loop goes by each
  // trial's own length and the user may skip short trials.
  const INT64 expected = static_cast<INT64>(end - first) * newTrialCount;
  const CString folder = cut->getDatasetFiles().datasetFilePath;
  int made = 0;
  for (int d = first; d < end; ++d) {
    CMDTrialqv* source = dataset->getMDTrial(d);
    if (!source) source = dataset->getTrialqv(d);
    if (!source) continue;
    if (source->getTotalChannel() <= 0 || source->getTotalSample(-1) <= 0) return 0;
    const INT64 S = source->getTotalSample(-1);
    if (S < W) {
      CString text;
      text.Format("The current trial %d (%s) does not have enough data points for Cut! Continue?", d,
                  source->getTrialName());
      if (AfxMessageBox(text, MB_YESNO) != IDYES) continue;
    }
    // Whole windows only: the zeros that would pad a window reaching past the trial would be
    // taken for recorded samples. A trial shorter than one window that the user chose to cut
    // gives the one window of what it has.
    const INT64 lastStart = S < W ? 0 : S - W;
    // With 1000 samples and windows of 300 the last start is 700, so windows begin at 0, 300 and
    // 600 and the final 100 samples are left out. A trial of 200 samples gives one window with 100
    // zeros at its end.
    for (INT64 h = 0; h <= lastStart; h += W) {
      CString file;
      file.Format("Cut%I64d", static_cast<INT64>(made));
      CMDTrialqv* trial = newTrial(cut, source, W, folder, file);
      // Stops early but keeps the trials already added, which the new dataset owns.
      if (!trial) return made;
      for (int c = 0; c < trial->getTotalChannel() && c < source->getTotalChannel(); ++c) {
        const CMDChannelqv* from = source->getChannel(c);
        CMDChannelqv* to = trial->getChannel(c);
        if (!from || !to || !from->getDataWave()) continue;
        const double* x = from->getDataWave();
        double* y = to->getDataWave();
        // Ends at the window or at the end of the source channel, whichever comes first; what is
        // not reached keeps its zeros.
        for (INT64 j = 0; j < W && h + j < from->getTotalSample(); ++j) y[j] = x[h + j];
        to->backup2RawData();
      }
      // Counted up between the two names, so the file number starts at 0 and the trial name at 1:
      // Cut0 goes with CutTrial1. The count is therefore one too high if saving fails, hence made
      // - 1 below.
      ++made;
      CString name;
      name.Format("CutTrial%d", made);
      trial->setTrialName(name);
      if (!cut->addTrialSave(trial, trial->getTrialPath(), 1)) {
        delete trial;
        return made - 1;
      }
      // Recorded after the save, as in cutAroundMarks, so that the position in m_spans equals the
      // index of the new trial.
      m_spans.push_back({d, h, W});
      showCutProgress("Cut Data to trials", static_cast<int>(expected), made);
    }
  }
  showCutProgress("Cut data to new trials: ", static_cast<int>(expected), static_cast<int>(expected));
  return made;
}

// The common path behind the four buttons. Everything that can be refused cheaply is checked
// before the source is claimed, and the claim is held only while samples are being read.
void CDlgCutData2Trials::cut(Cut kind) {
  if (!IsWindowVisible()) return;
  CWaitCursor wait;
  exchange(TRUE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset || !dataset->getCurrentTrialPt() || !newDocument || !handOver) return;
  CDocument* doc = newDocument();
  if (!doc) return;
  CMarkerDataqv* cls = nullptr;
  // For a window cut cls stays null, and the code below uses that to choose the cutter and the
  // record values.
  if (kind != Cut::window) {
    CMarkerManagerqv* manager = kind == Cut::triggers  ? dataset->getTrigManager()
                                : kind == Cut::classes ? dataset->getClassManager()
                                                       : dataset->getMarkerManager();
    const int index = kind == Cut::triggers ? triggerIndex : kind == Cut::classes ? classIndex : markerIndex;
    if (index < 0) {
      SetWindowText(kind == Cut::classes ? "Data cuting failed!" : "Data Cuting failed!");
      return;
    }
    cls = manager->getMarker(index, true);
    if (!cls) return;
  }
  // This claim has no guard object: each way out from here to the end of the cutting must call
  // setProcessing(0) itself, and so must any return added in between.
  if (!dataset->claimProcessing()) {
    AfxMessageBox("Data processing in progress.....");
    return;
  }
  std::unique_ptr<CMEGDataqv> made(new (std::nothrow) CMEGDataqv);
  if (!made || !made->setDocument(doc, true)) {
    dataset->setProcessing(0);
    return;
  }
  // Comes before the cutting, as it brings over the source's record information; the fields that
  // no longer fit are replaced once the number of trials is known.
  made->copyMegInfo(dataset);
  // Spans left from an earlier cut would shift the trial numbers that placeMarks derives from
  // their positions.
  m_spans.clear();
  const int n = cls ? cutAroundMarks(cls, made.get(), prePoints, postPoints) : cutTimeWindows(made.get());
  dataset->setProcessing(0);
  // A dataset without trials is not handed over: there was nothing to cut.
  if (n <= 0) {
    AfxMessageBox("No trial could be cut from the data!");
    SetWindowText(kind == Cut::classes ? "Data cuting failed!" : "Data Cuting failed!");
    return;
  }
  made->setSessionName(datasetName);
  CMEGRecordInfoqvProqv& record = *made->getMEGRecordInfoqv();
  record.trials = n;
  if (cls) {
    // With 100 points before and 200 after the mark, each trial has 300 samples and its mark at
    // index 100. Time windows have no mark inside, so their pre-trigger length is 0.
    record.samplesPerTrial = record.orgSamplesPerTrial = prePoints + postPoints;
    record.preTrigPts = record.orgPreTrigPts = prePoints;
  } else {
    record.samplesPerTrial = record.orgSamplesPerTrial = newTrialSize;
    record.preTrigPts = record.orgPreTrigPts = 0;
  }
  record.averageTrigValue = kind == Cut::triggers ? cls->getTrigV() : 0;
  // The trigger marks copied with the record information still point into the source's trials,
  // past the ends of the cut ones: averaging and cutting the new dataset would read them there.
  placeMarks(*made, record.preTrigPts);
  // release() gives the dataset to handOverDataset, which either passes it on or deletes it. The
  // marks are placed before this because the document may own it afterwards.
  handOverDataset(made.release(), doc);
}

// Moves the trigger marks copied from the source to their places in the cut trials, using m_spans.
// The order of spans must still be the order of the new dataset's trials.
void CDlgCutData2Trials::placeMarks(CMEGDataqv& made, INT64 pre) const {
  // A missing sampling rate is replaced by 1 so that the time conversions do not divide by zero.
  const double rate = made.getSampleRate() > 0 ? made.getSampleRate() : 1.0;
  // Times count from the mark, not from the start of the trial: with 100 points before it at 1000
  // Hz this is 100 ms, so a point at index 100 gets time 0.
  const double preMs = static_cast<double>(pre) * 1000.0 / rate;
  // A point lands in every cut trial whose samples hold it (overlapping windows share it), at its
  // place there, in the order of the cut trials; a point outside every cut trial goes.
  auto remap = [&](CPtrArray& points) {
    // The old pointers are set aside and the array emptied, because the moved points go back into
    // the same array. The originals are deleted only after all spans are done, since one point may
    // be copied into several trials.
    std::vector<MarkTrigClass*> old;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) old.push_back(static_cast<MarkTrigClass*>(points.GetAt(i)));
    points.RemoveAll();
    for (size_t k = 0; k < m_spans.size(); ++k) {
      const CutSpan& span = m_spans[k];
      for (const MarkTrigClass* p : old) {
        if (!p || p->trial != span.trial) continue;
        // A span from trial 2 starting at 300 with length 300 puts a point at 450 of that trial at
        // index 150. One at 600 would land on 300, just past the end, and belongs to the next
        // window.
        const INT64 at = p->ptBegin - span.first;
        if (at < 0 || at >= span.length) continue;
        auto* moved = new (std::nothrow) MarkTrigClass(*p);
        if (!moved) continue;
        moved->trial = static_cast<int>(k);
        moved->ptBegin = at;
        // A mark may run beyond its cut trial, so its end is held inside: from 550 to 650 in that
        // same span becomes 250 to 299. The test above guarantees that at is at most length - 1,
        // which std::clamp needs for valid bounds.
        moved->ptEnd = std::clamp<INT64>(p->ptEnd - span.first, at, span.length - 1);
        moved->timeBegin = static_cast<double>(moved->ptBegin) * 1000.0 / rate - preMs;
        moved->timeEnd = static_cast<double>(moved->ptEnd) * 1000.0 / rate - preMs;
        points.Add(moved);
      }
    }
    for (MarkTrigClass* p : old) delete p;
  };
  // Both trigger stores are converted, and in each class the current and the Bk list, so no list
  // keeps positions of the source's trials.
  for (CMarkerManagerqv* store : {made.getTrigManager(), made.getTrigRecordManager()})
    for (int k = 0; k < store->getTotalMarkqv(); ++k)
      if (CMarkerDataqv* cls = store->getMarker(k, false)) {
        remap(cls->m_arrMarkPts);
        remap(cls->m_arrBkMarkPts);
        const INT64 n = cls->getTotalTrgMrkPts();
        // The number of points may have changed, so the current point is brought back into range:
        // 7 becomes 2 when three points remain, and -1 stands for an empty class.
        cls->m_nCurrentPt = n == 0 ? -1 : std::min<INT64>(std::max<INT64>(cls->m_nCurrentPt, 0), n - 1);
      }
}

void CDlgCutData2Trials::OnCutTriggers() { cut(Cut::triggers); }
void CDlgCutData2Trials::OnCutClasses() { cut(Cut::classes); }
void CDlgCutData2Trials::OnCutMarkers() { cut(Cut::markers); }
void CDlgCutData2Trials::OnCutWindow() { cut(Cut::window); }
