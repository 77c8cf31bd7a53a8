// The Butterworth settings dialog: template, load and save, designer ranges, and the worker
// that filters the dataset while the dialog stays responsive.
#include "analysis/data_process/DlgMegFiltButterworthSettings.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/FilterDialogControls.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/data_process/ProcessUi.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"

#include <chrono>
#include <thread>

namespace {

using afxui::Control;
using D = CDlgMegFiltButterworthSettings;

// Edits the Butterworth settings of a shared filter object and filters the dataset on a worker
// thread. UpdateData moves values between controls and options, loadSettings and saveSettings
// between options and filter->settings, with frequencies corrected by the filter's Butterworth
// designer. OnStart claims filter and dataset on the window's thread, saves, and starts
// filterThreadProc. The worker filters, releases the claim, sends WM_WORK_DONE and clears
// m_running as its last access to the dialog. OnWorkDone then reloads the settings and enables the
// buttons again. The dialog object must outlive the worker, which the destructor and OnOK see to.
afxui::DialogTemplate butterworthTemplate() {
  // The first radio button carries WS_GROUP, from which DDX_Radio counts: Classic is 0, High
  // Performace 1 and High Quality 2.
  afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "Butterworth Filter  Settings",
      .cx = 330,
      .cy = 236,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {IDC_STATIC, Control::GroupBox, "Method", 7, 4, 150, 24},
          {D::IDC_CLASSIC, Control::RadioButton, "Classic", 13, 14, 36, 10, WS_GROUP},
          {D::IDC_PERFORMANCE, Control::RadioButton, "High Performace", 50, 14, 58, 10},
          {D::IDC_QUALITY, Control::RadioButton, "High Quality", 108, 14, 46, 10},
      }};
  filterdlg::addFilterGroup<D>(t.controls,
                               {"Low Pass", "High Pass", "Notch", 60, 60, 76, "Low Edge", "High Edge", "Center(Hz)"});
  filterdlg::addOffsetSwitches<D>(t.controls, 130);
  // WS_GROUP on this edit ends the group of the controls added by the helpers above.
  t.controls.insert(t.controls.end(), {
      {D::IDC_RANGE_START, Control::Edit, "", 170, 90, 50, 13, ES_AUTOHSCROLL | WS_GROUP},
      {D::IDC_RANGE_START_LABEL, Control::Text, "Start Data Point", 224, 92, 90, 8},
      {D::IDC_RANGE_END, Control::Edit, "", 170, 106, 50, 13, ES_AUTOHSCROLL},
      {D::IDC_RANGE_END_LABEL, Control::Text, "End Data Point", 224, 108, 90, 8},
      {D::IDC_ALL_TRIALS, Control::CheckBox, "All Trials", 170, 140, 60, 10},
      {D::IDC_LOAD_RAW, Control::CheckBox, "Load Raw Data", 236, 140, 70, 10},
      {D::IDC_GET_SELECTION, Control::PushButton, "Get Selection", 170, 158, 70, 14},
      {D::IDC_GET_FILTER_INFO, Control::PushButton, "Get Data  Filter Info", 245, 158, 78, 14},
      {D::IDC_DEFAULT, Control::PushButton, "Default", 170, 178, 45, 14},
      {D::IDC_DESIGN, Control::PushButton, "Design", 222, 178, 45, 14},
      {D::IDC_START, Control::PushButton, "Start", 222, 214, 45, 14},
      {IDOK, Control::DefPushButton, "Exit", 274, 214, 45, 14},
  });
  return t;
}

const afxui::DialogTemplateRegistration registerButterworth(butterworthTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMegFiltButterworthSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgMegFiltButterworthSettings, CDialog)
  ON_BN_CLICKED(CDlgMegFiltButterworthSettings::IDC_GET_FILTER_INFO, &CDlgMegFiltButterworthSettings::OnGetFilterInfo)
  ON_BN_CLICKED(CDlgMegFiltButterworthSettings::IDC_DESIGN, &CDlgMegFiltButterworthSettings::OnDesign)
  ON_BN_CLICKED(CDlgMegFiltButterworthSettings::IDC_GET_SELECTION, &CDlgMegFiltButterworthSettings::OnGetSelection)
  ON_BN_CLICKED(CDlgMegFiltButterworthSettings::IDC_60HZ, &CDlgMegFiltButterworthSettings::On60Hz)
  ON_BN_CLICKED(CDlgMegFiltButterworthSettings::IDC_50HZ, &CDlgMegFiltButterworthSettings::On50Hz)
  ON_BN_CLICKED(CDlgMegFiltButterworthSettings::IDC_OTHER_HZ, &CDlgMegFiltButterworthSettings::OnOther)
  ON_BN_CLICKED(CDlgMegFiltButterworthSettings::IDC_START, &CDlgMegFiltButterworthSettings::OnStart)
  ON_MESSAGE(procui::WM_WORK_DONE, &CDlgMegFiltButterworthSettings::OnWorkDone)
  ON_MESSAGE(procui::WM_SET_CAPTION, &CDlgMegFiltButterworthSettings::OnSetCaption)
END_MESSAGE_MAP()

CDlgMegFiltButterworthSettings::CDlgMegFiltButterworthSettings(CWnd* parent) : CDialog(IDD, parent) {
  // Edges and width start at zero, not at the defaults of the options, and get their values from
  // loadSettings or OnGetFilterInfo.
  options.lowPassHz = 0;
  options.highPassHz = 0;
  options.powerLineWidthHz = 0;
}

CDlgMegFiltButterworthSettings::~CDlgMegFiltButterworthSettings() {
  // The worker may wait for this dialog to take its caption or its completion.
  while (m_running.load() != 0) {
    // The worker's SendMessage returns only once this thread has handled it. Sleeping without
    // handling messages would leave the two waiting for each other.
    afxui::processEvents();
    // Yields the processor between polls of the flag so that the wait does not spin.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  DestroyWindow();
}

void CDlgMegFiltButterworthSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_START, m_start);
  DDX_Control(pDX, IDOK, m_exit);
  FilterDialogOptions& o = options;
  DDX_Radio(pDX, IDC_CLASSIC, method);
  filterdlg::exchangeFilters<CDlgMegFiltButterworthSettings>(pDX, o);
  filterdlg::exchangePowerLine<CDlgMegFiltButterworthSettings>(pDX, o);
  filterdlg::exchangeOffsets<CDlgMegFiltButterworthSettings>(pDX, o);
  DDX_Text(pDX, IDC_RANGE_START_LABEL, rangeStartLabel);
  DDX_Text(pDX, IDC_RANGE_END_LABEL, rangeEndLabel);
  DDX_Text(pDX, IDC_LOW_LABEL, lowPassLabel);
  DDX_Text(pDX, IDC_HIGH_LABEL, highPassLabel);
  DDX_Check(pDX, IDC_ALL_TRIALS, allTrials);
  DDX_Check(pDX, IDC_LOAD_RAW, o.loadRawData);
}

// Shows the members as they stand and does not call loadSettings; filling them from the filter is
// left to the code that opens the dialog.
BOOL CDlgMegFiltButterworthSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(3248), TRUE);
  return TRUE;
}

// Changes only members, so the caller has to follow with UpdateData(FALSE). Points count from 0,
// so 12000 samples are labelled 0 to 11999.
void CDlgMegFiltButterworthSettings::rangeLabels() {
  const INT64 N = dataset ? dataset->getTotalSample() : 0;
  rangeStartLabel.Format("%d Point", 0);
  rangeEndLabel.Format("%I64d Point", N - 1);
  if (options.rangeStart < 0) options.rangeStart = 0;
  if (options.rangeEnd > N) options.rangeEnd = N - 1;
}

// Refused while the filter runs. OnWorkDone depends on this call succeeding, which is why the
// worker releases its claim before it reports completion.
int CDlgMegFiltButterworthSettings::loadSettings() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset || !filter || filter->isRunning()) return 0;
  allTrials = filter->allTrials;
  const CFilterDcLtSettingqv& s = filter->settings;
  options.filtersFrom(s);
  options.offsetsFrom(s);
  options.loadRawData = s.loadRawData;
  CDigitFiltCoefMak01Butterworth02ctfqv& b = filter->butterworth;
  // The designer is set up for the sampling rate once per dialog object, ahead of the labels and
  // corrections that use its limits. OnDesign and OnGetFilterInfo set it up again through
  // designAndClamp.
  if (firstLoad) {
    b.initCtfButterworthFilter4SmplRate(dataset->getSampleRate());
    firstLoad = 0;
  }
  lowPassLabel.Format("<%f Hz", b.freqMax);
  highPassLabel.Format(">%f Hz", b.freqMin);
  // The corrections apply to the dialog's copy; the filter's settings keep their stored
  // frequencies until the next save.
  b.correctFilterRange(options.highPassHz);
  b.correctFilterRange(options.lowPassHz);
  b.correctFilterRange(options.bandPassLowHz);
  b.correctFilterRange(options.bandPassHighHz);
  b.correctFilterRange(options.notchLowHz);
  b.correctFilterRange(options.notchHighHz);
  b.correctFilterRange(options.powerLineHz);
  // A width is an extent and not a position on the frequency axis, so it has a correction of its
  // own.
  b.correctFilterWidth(options.powerLineWidthHz);
  rangeLabels();
  UpdateData(FALSE);
  return 1;
}

// Reads the controls first, so options are current even when the save is refused. OnStart passes
// claimed because it already holds the run that the check would otherwise stumble over.
int CDlgMegFiltButterworthSettings::saveSettings(bool claimed) {
  UpdateData(TRUE);
  // The worker of a run reads the method for every trial.
  if (!filter || !dataset || (!claimed && filter->isRunning())) return 0;
  filter->allTrials = allTrials;
  CFilterDcLtSettingqv& s = filter->settings;
  s.sampleRateHz = dataset->getSampleRate();
  s.totalSamples = dataset->getTotalSample();
  // Selects this method in the settings shared with the other filter dialogs; without it a run
  // could use the algorithm saved last by one of them.
  s.filterAlgorithm = CMEGFilter::methodButterworth;
  options.filtersTo(s);
  options.offsetsTo(s);
  s.loadRawData = options.loadRawData;
  return 1;
}

// Requires a filter and a dataset, which both callers check, and no run in progress, since it sets
// up the designer the run would be using. The rate comes first because limits and labels depend on
// it. The callers write the result to the controls.
void CDlgMegFiltButterworthSettings::designAndClamp() {
  CDigitFiltCoefMak01Butterworth02ctfqv& b = filter->butterworth;
  b.initCtfButterworthFilter4SmplRate(dataset->getSampleRate());
  b.correctFilterRange(options.highPassHz);
  b.correctFilterRange(options.lowPassHz);
  b.correctFilterRange(options.bandPassLowHz);
  b.correctFilterRange(options.bandPassHighHz);
  b.correctFilterRange(options.notchLowHz);
  b.correctFilterWidth(options.notchHighHz);
  b.correctFilterWidth(options.powerLineWidthHz);
  lowPassLabel.Format("%f Hz", b.freqMax);
  highPassLabel.Format("%f Hz", b.freqMin);
}

// Loads the settings stored with the dataset, not those of the filter, and fits them to the
// current sampling rate. They reach the filter only through saveSettings.
void CDlgMegFiltButterworthSettings::OnGetFilterInfo() {
  UpdateData(TRUE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset || !filter || filter->isRunning()) return;
  const CFilterDcLtSettingqv& s = *dataset->getFilterDcLtSettingqv();
  options.filtersFrom(s);
  options.offsetsFrom(s);
  options.loadRawData = s.loadRawData;
  designAndClamp();
  rangeLabels();
  UpdateData(FALSE);
}

void CDlgMegFiltButterworthSettings::OnDesign() {
  UpdateData(TRUE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset || !filter || filter->isRunning()) return;
  designAndClamp();
  UpdateData(FALSE);
}

// Copies the dataset's selected range into the base range. It needs no filter, and the controls
// are read first so that other unsaved edits survive the write back.
void CDlgMegFiltButterworthSettings::OnGetSelection() {
  UpdateData(TRUE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return;
  INT64 first = 0, last = 0;
  dataset->getSelect(first, last);
  options.rangeStart = first;
  options.rangeEnd = last;
  UpdateData(FALSE);
}

void CDlgMegFiltButterworthSettings::On60Hz() {
  UpdateData(TRUE);
  options.powerLineHz = 60;
  UpdateData(FALSE);
}

void CDlgMegFiltButterworthSettings::On50Hz() {
  UpdateData(TRUE);
  options.powerLineHz = 50;
  UpdateData(FALSE);
}

// Reading and writing back shows the values as the members hold them and leaves the power-line
// frequency as typed.
void CDlgMegFiltButterworthSettings::OnOther() {
  UpdateData(TRUE);
  UpdateData(FALSE);
}

// Both buttons change together: during a run a second start and leaving the dialog are equally
// barred.
void CDlgMegFiltButterworthSettings::enableRun(BOOL enable) {
  m_start.EnableWindow(enable);
  m_exit.EnableWindow(enable);
}

void CDlgMegFiltButterworthSettings::OnStart() {
  // Start could otherwise be handled again while the worker is busy, as this thread keeps
  // processing messages during a run.
  if (isFiltering()) return;
  CWaitCursor wait;
  if (IsWindowVisible()) UpdateData(TRUE);
  SetWindowText("Filtering in progress, please wait!");
  enableRun(FALSE);
  UpdateData(TRUE);
  if (!filter || !dataset) {
    enableRun(TRUE);
    return;
  }
  // The dataset and the filter are taken here, on this thread, so that no other run starts on
  // them between this press and the worker, and before the settings are written: a run already
  // going keeps its own.
  if (!filter->claimRunOn(dataset)) {
    enableRun(TRUE);
    SetWindowText("Data processing in progress.....");
    return;
  }
  saveSettings(true);
  filter->progressWnd = this;
  // OnDesign, OnGetSelection and similar handlers may point dataset at another one while the
  // worker runs. The worker filters and releases this copy, the dataset that was claimed.
  m_runDataset = dataset;
  // Set before the thread starts: a quick worker could otherwise clear the flag first, and a later
  // 1 would stay for good and hang the destructor.
  m_running = 1;
  // Kept in a member because this handler returns long before the run ends, taking the local wait
  // cursor with it; OnWorkDone drops this one.
  m_runCursor = std::make_unique<CWaitCursor>();
  // No worker means no completion message, so the flag, the cursor, the claim and the buttons are
  // all restored here.
  if (!AfxBeginThread(filterThreadProc, this)) {
    m_running = 0;
    m_runCursor.reset();
    filter->releaseRunOn(m_runDataset);
    enableRun(TRUE);
    SetWindowText("Filtering failed!");
  }
}

// Called on the worker thread, so it leaves the controls alone and takes its choices from the
// filter's settings saved by OnStart.
int CDlgMegFiltButterworthSettings::runFiltering() {
  CMEGDataqv* data = m_runDataset ? m_runDataset : dataset;
  if (!filter || !data) return 0;
  const bool all = filter->allTrials != 0;
  // Coefficients are computed only if the check passes. If either step yields zero the data gets
  // just the offset and trend correction, and the result of that decides success.
  if (filter->setCheckButterworthFilterCoeff() && filter->computeCoefButterworth())
    return filter->filterOffsetMEGData(data, all, -1, nullptr, nullptr, nullptr);
  return filter->offsetMEGData(data, all);
}

// Static because a thread entry is a plain function with one pointer argument; the dialog travels
// in it.
UINT CDlgMegFiltButterworthSettings::filterThreadProc(LPVOID param) {
  auto* dialog = static_cast<CDlgMegFiltButterworthSettings*>(param);
  const int done = dialog->runFiltering();
  // Released before the message, since OnWorkDone reloads the settings and loadSettings refuses
  // while the filter is running.
  dialog->filter->releaseRunOn(dialog->m_runDataset);
  // Sent, not posted: the dialog has reloaded its settings before the thread ends.
  ::SendMessage(dialog->GetSafeHwnd(), procui::WM_WORK_DONE, done ? 1 : 0, 0);
  dialog->m_running = 0;  // the last touch: the dialog may be deleted from here on
  return 0;
}

// Runs on the window's thread although the worker sends the message, so it may touch the controls.
// The worker waits in SendMessage until this returns.
LRESULT CDlgMegFiltButterworthSettings::OnWorkDone(WPARAM done, LPARAM) {
  m_runDataset = nullptr;
  m_runCursor.reset();
  invalidateParent();
  // Done before the buttons are enabled, so a new start begins from the reloaded values.
  loadSettings();
  enableRun(TRUE);
  SetWindowText(done ? "Filtering has been done!" : "Filtering failed!");
  return 0;
}

LRESULT CDlgMegFiltButterworthSettings::OnSetCaption(WPARAM, LPARAM text) { return procui::onSetCaption(this, text); }

int CDlgMegFiltButterworthSettings::invalidateParent() {
  if (!parentWnd) return 0;
  parentWnd->Invalidate();
  return 1;
}

// Ignored during a run, as the worker still uses this object and its window; otherwise the
// settings are saved on the way out.
void CDlgMegFiltButterworthSettings::OnOK() {
  if (isFiltering()) return;
  saveSettings();
  CDialog::OnOK();
}
