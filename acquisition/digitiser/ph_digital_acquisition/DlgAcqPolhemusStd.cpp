// The standard Polhemus acquisition window.
#include "acquisition/digitiser/ph_digital_acquisition/DlgAcqPolhemusStd.h"

#include "acquisition/digitiser/ph_digital_acquisition/UsbComPhFastRak.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"

#include <cstring>
#include <new>

namespace {

using afxui::Control;

// Takes one dataset through its digitising stages with a USB tracker reader. The reader is made on
// first need by getUsbReader, connected by connectTracker and told by startMode which of the four
// reading modes to run. A digitising button writes its stage into the dataset, may change
// m_nReadMode and restarts the reader in that mode. Tracker messages come back to this window,
// which logs them and hands the data ones to the reader. The digitising buttons need a dataset and
// a reader, which ready() checks; Start connects by itself and attaches the dataset.
enum : int {
  kIdOpen = 30105,
  kIdClose = 30106,
  kIdStart = 30104,
  kIdFiducial = 30025,
  kIdSensor = 30107,
  kIdShape = 30031,
  kIdNavigate = 30108,
  kIdRest = 30035,
  kIdStop = 30040,
  // Not IDOK, so the framework does not route this button to OnOK by itself; the message map does
  // it by hand.
  kIdExit = 30024,
  kIdClickRead = 30101,
  kIdReadLast = 30103,
  kIdMode = 30109,
  kIdAutoSetIM = 30102,
  kIdDuration = 30110,
  kIdSaveConfig = 30010,
  kIdSaveAsConfig = 30011,
  kIdOpenConfig = 30008,
  kIdFiducialData = 30009,
  kIdSensorData = 30012,
  kIdShapeData = 30013,
  kIdTrackData = 30014,
  kIdStrip = 30121,
  // The same number as the professional window's IDD. Control ids and dialog ids are looked up
  // separately, so the two do not collide.
  kIdLog = 30099,
  kIdCleanMsg = 30100,
};

// The ids here have to match the message map and DoDataExchange, since nothing else ties a button
// to its handler. The mode list has no sort style, so its rows stay in the order they are added.
const afxui::DialogTemplateRegistration registerStd({
    .id = CDlgAcqPolhemusStd::IDD,
    .caption = "AcqStd",
    .cx = 330,
    .cy = 260,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {kIdOpen, Control::PushButton, "Open", 7, 7, 50, 14, WS_TABSTOP},
        {kIdClose, Control::PushButton, "Close", 62, 7, 50, 14, WS_TABSTOP},
        {kIdStart, Control::PushButton, "Start", 117, 7, 50, 14, WS_TABSTOP},
        {kIdStop, Control::PushButton, "Stop", 172, 7, 50, 14, WS_TABSTOP},
        {kIdExit, Control::PushButton, "Exit", 273, 7, 50, 14, WS_TABSTOP},
        {kIdFiducial, Control::PushButton, "Fiducial", 7, 26, 50, 14, WS_TABSTOP},
        {kIdSensor, Control::PushButton, "Sensor", 62, 26, 50, 14, WS_TABSTOP},
        {kIdShape, Control::PushButton, "Shape", 117, 26, 50, 14, WS_TABSTOP},
        {kIdNavigate, Control::PushButton, "Navigate", 172, 26, 50, 14, WS_TABSTOP},
        {kIdRest, Control::PushButton, "Rest", 227, 26, 50, 14, WS_TABSTOP},
        {kIdClickRead, Control::PushButton, "Click Read", 7, 45, 50, 14, WS_TABSTOP},
        {kIdReadLast, Control::PushButton, "Read Last", 62, 45, 50, 14, WS_TABSTOP},
        {kIdMode, Control::DropDownList, "", 117, 45, 70, 60, WS_VSCROLL | WS_TABSTOP},
        {kIdAutoSetIM, Control::CheckBox, "Auto-Set IM", 192, 47, 60, 10, WS_TABSTOP},
        {0, Control::Text, "Duration (sec)", 7, 66, 50, 8},
        {kIdDuration, Control::Edit, "", 62, 64, 40, 14, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP},
        {kIdSaveConfig, Control::PushButton, "Save config", 117, 64, 60, 14, WS_TABSTOP},
        {kIdSaveAsConfig, Control::PushButton, "Save as config", 182, 64, 60, 14, WS_TABSTOP},
        {kIdOpenConfig, Control::PushButton, "Open config", 247, 64, 60, 14, WS_TABSTOP},
        {kIdFiducialData, Control::PushButton, "Fiducial Data", 7, 83, 60, 14, WS_TABSTOP},
        {kIdSensorData, Control::PushButton, "Sensor Data", 72, 83, 60, 14, WS_TABSTOP},
        {kIdShapeData, Control::PushButton, "Shape Data", 137, 83, 60, 14, WS_TABSTOP},
        {kIdTrackData, Control::PushButton, "Track Data", 202, 83, 60, 14, WS_TABSTOP},
        {kIdCleanMsg, Control::PushButton, "Clean Msg", 273, 83, 50, 14, WS_TABSTOP},
        {kIdStrip, Control::Text, "", 273, 45, 50, 14, SS_NOTIFY},
        {kIdLog, Control::Edit, "", 7, 102, 316, 151,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_BORDER},
    }});

// The position in this array is the value of m_nReadMode and the argument of startMode: 0 reads on
// demand, 1 follows the stylus, 2 runs continuously, 3 captures for a set time. Reordering the
// texts without changing startMode would make the list start the wrong mode.
const char* const kModes[4] = {"Click-Read", "Stylus Send", "Continue Send", "Cap-Time Send"};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAcqPolhemusStd, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAcqPolhemusStd, CDialogEx)
  ON_BN_CLICKED(kIdOpen, &CDlgAcqPolhemusStd::OnOpenTracker)
  ON_BN_CLICKED(kIdClose, &CDlgAcqPolhemusStd::OnCloseTracker)
  ON_BN_CLICKED(kIdStart, &CDlgAcqPolhemusStd::OnStart)
  ON_BN_CLICKED(kIdStop, &CDlgAcqPolhemusStd::OnStop)
  ON_BN_CLICKED(kIdFiducial, &CDlgAcqPolhemusStd::OnFiducial)
  ON_BN_CLICKED(kIdSensor, &CDlgAcqPolhemusStd::OnSensor)
  ON_BN_CLICKED(kIdShape, &CDlgAcqPolhemusStd::OnShape)
  ON_BN_CLICKED(kIdNavigate, &CDlgAcqPolhemusStd::OnNavigate)
  ON_BN_CLICKED(kIdRest, &CDlgAcqPolhemusStd::OnRest)
  ON_BN_CLICKED(kIdExit, &CDlgAcqPolhemusStd::OnOK)
  ON_BN_CLICKED(kIdClickRead, &CDlgAcqPolhemusStd::OnClickRead)
  ON_BN_CLICKED(kIdReadLast, &CDlgAcqPolhemusStd::OnReadLast)
  ON_CBN_SELCHANGE(kIdMode, &CDlgAcqPolhemusStd::OnModeSel)
  ON_EN_CHANGE(kIdDuration, &CDlgAcqPolhemusStd::OnDurationChange)
  ON_BN_CLICKED(kIdAutoSetIM, &CDlgAcqPolhemusStd::OnDurationChange)
  ON_BN_CLICKED(kIdFiducialData, &CDlgAcqPolhemusStd::OnFiducialData)
  ON_BN_CLICKED(kIdSensorData, &CDlgAcqPolhemusStd::OnSensorData)
  ON_BN_CLICKED(kIdShapeData, &CDlgAcqPolhemusStd::OnShapeData)
  ON_BN_CLICKED(kIdTrackData, &CDlgAcqPolhemusStd::OnTrackData)
  ON_BN_CLICKED(kIdSaveConfig, &CDlgAcqPolhemusStd::OnSaveConfig)
  ON_BN_CLICKED(kIdSaveAsConfig, &CDlgAcqPolhemusStd::OnSaveAsConfig)
  ON_BN_CLICKED(kIdOpenConfig, &CDlgAcqPolhemusStd::OnOpenConfig)
  ON_BN_CLICKED(kIdCleanMsg, &CDlgAcqPolhemusStd::OnCleanMsg)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_MESSAGE(WM_PI_DATA_STOPPED, &CDlgAcqPolhemusStd::OnDataStopped)
  ON_MESSAGE(WM_PI_DATA_STARTED, &CDlgAcqPolhemusStd::OnDataStarted)
  ON_MESSAGE(WM_PI_RAWDATA_READY, &CDlgAcqPolhemusStd::OnRawDataReady)
  ON_MESSAGE(WM_PI_RAWDATA_ERROR, &CDlgAcqPolhemusStd::OnDataError)
  ON_MESSAGE(WM_PI_RAWDATA_WARNING, &CDlgAcqPolhemusStd::OnDataWarning)
  ON_MESSAGE(0x85C, &CDlgAcqPolhemusStd::OnNativeData)
  ON_MESSAGE(3135, &CDlgAcqPolhemusStd::OnNativeData)
  ON_MESSAGE(3142, &CDlgAcqPolhemusStd::OnSendData)
  ON_MESSAGE(3143, &CDlgAcqPolhemusStd::OnUpdateInfo)
END_MESSAGE_MAP()

CDlgAcqPolhemusStd::CDlgAcqPolhemusStd(CWnd* parent) : CDialogEx(IDD, parent) {}

// The window goes first, because messages sent while it is being destroyed still reach handlers
// that use m_pReader. The reader is owned here, and deleting a null one does nothing.
CDlgAcqPolhemusStd::~CDlgAcqPolhemusStd() {
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pReader;
}

void CDlgAcqPolhemusStd::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, kIdLog, m_edtLog);
  DDX_Control(pDX, kIdStrip, m_strip);
  DDX_Check(pDX, kIdAutoSetIM, m_bAutoSetIM);
  DDX_Text(pDX, kIdDuration, m_nCaptureDuration);
  // The limits are in seconds, and the value is handed unchanged to StartCapture in mode 3.
  DDV_MinMaxInt(pDX, m_nCaptureDuration, 1, 300);
}

BOOL CDlgAcqPolhemusStd::OnInitDialog() {
  // The base call runs the first data exchange, which attaches m_strip and m_edtLog to their
  // controls. The strip can be coloured only after that.
  CDialogEx::OnInitDialog();
  CPhAcqStage::colourStrip(m_strip);
  auto* box = static_cast<CComboBox*>(GetDlgItem(kIdMode));
  box->ResetContent();
  for (const char* m : kModes) box->AddString(CString(m));
  showMode();
  m_config.readSettings(m_pDataset);
  // Shows the member values again after the settings have been read, in case the read changed one
  // of them.
  UpdateData(FALSE);
  return TRUE;
}

void CDlgAcqPolhemusStd::showMode() {
  if (auto* box = static_cast<CComboBox*>(GetDlgItem(kIdMode))) box->SetCurSel(m_nReadMode);
}

void CDlgAcqPolhemusStd::addMsg(const CString& text) { m_log.add(&m_edtLog, this, text, true); }

CString CDlgAcqPolhemusStd::logText() const {
  return CPhLog::textOf(m_edtLog);
}

int CDlgAcqPolhemusStd::updateControls() {
  // Without a reader this counts as not connected, so the stage buttons and Stop are greyed until
  // a connection exists.
  const bool connected = m_pReader && m_pReader->m_nConnected;
  for (int id : {kIdFiducial, kIdSensor, kIdShape, kIdNavigate, kIdRest, kIdStop})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(connected);
  // Start needs a reader but no live connection, because OnStart connects on its own.
  if (CWnd* w = GetDlgItem(kIdStart)) w->EnableWindow(m_pReader != nullptr);
  // "Open" is enabled without a connection and left as it is with one.
  if (!connected)
    if (CWnd* w = GetDlgItem(kIdOpen)) w->EnableWindow(TRUE);
  if (m_pReader && m_pDataset) {
    CString t;
    t.Format("AcqStd:Pen:%d Cnt:%d Tim:%d Fc:%s", m_pReader->m_nStylusOn, m_pReader->m_nContOn,
             m_pReader->m_nCaptureOn, m_pReader->m_strFrameCount);
    SetWindowText(t);
  } else {
    SetWindowText(CString("AcqStd"));
  }
  // Copies members to controls, so a value still only in a control would be overwritten.
  // OnDurationChange keeps the members up to date for that reason.
  UpdateData(FALSE);
  return 1;
}

// Later calls return the same object. When the allocation fails m_pReader stays null, so the next
// call tries again; an exception other than bad_alloc passes to the caller.
CUsbComPhFastRakqv* CDlgAcqPolhemusStd::getUsbReader() {
  if (m_pReader) return m_pReader;
  try {
    m_pReader = new CUsbComPhFastRakqv();
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Initialize Polhemus connection failed ");
    return nullptr;
  }
  m_pReader->m_pFirstCaptured = nullptr;
  m_pReader->m_dwFirstCapturedSize = 0;
  return m_pReader;
}

// Success is judged by the reader's m_nConnected after Connect, not by a return value. Returning 1
// therefore also guarantees that m_pReader is not null, which OnStart relies on when it uses the
// reader without a test.
int CDlgAcqPolhemusStd::connectTracker(bool keepLiveStage) {
  CUsbComPhFastRakqv* r = getUsbReader();
  if (!r) return 0;
  // Has to be read before Connect, which may set the flag. On a first click with keepLiveStage the
  // value is false and the stage goes to its start; on the second click it is true and the stage
  // reached so far stays.
  const bool wasConnected = r->m_nConnected != 0;
  r->Connect();
  if (!r->m_nConnected) return 0;
  // "Click Read" on a live connection keeps the stage, or no click could ever get past the
  // first fiducial; every other caller starts the dataset over.
  if (m_pDataset && !(keepLiveStage && wasConnected)) m_pDataset->stage = DIGIT_STAGE_START;
  r->setRecordDataset(m_pDataset);
  return 1;
}

// Stops the other kinds of output before starting the wanted one, so two modes do not feed the
// dataset together. A mode outside 0 to 3 starts and stops nothing.
void CDlgAcqPolhemusStd::startMode(int mode) {
  // Mode 0 leaves no output running; points are then fetched one at a time by readOnePnoBuf. It is
  // also the one mode that creates the reader if there is none, while the others return.
  if (mode == 0) {
    if (CUsbComPhFastRakqv* r = getUsbReader()) {
      r->StopCapture();
      r->StopCont();
      r->stopSockExport();
      r->StopStyPno();
    }
    return;
  }
  if (!m_pReader) return;
  // The reader gets its window and log control before any output starts, so they are in place for
  // the first data.
  m_pReader->m_pDlgWnd = this;
  m_pReader->m_pLogCtrl = &m_edtLog;
  if (mode == 1) {
    m_pReader->StopCapture();
    m_pReader->StopCont();
    m_pReader->stopSockExport();
    m_pReader->StartStyPno();
  } else if (mode == 2) {
    m_pReader->stopSockExport();
    m_pReader->StopStyPno();
    m_pReader->StopCapture();
    m_pReader->StartCont();
  } else if (mode == 3) {
    m_pReader->stopSockExport();
    m_pReader->StopStyPno();
    m_pReader->StopCont();
    m_pReader->StartCapture(m_nCaptureDuration);
  }
}

void CDlgAcqPolhemusStd::OnOpenTracker() {
  if (!connectTracker()) AfxMessageBox("Initialize port failed!");
  updateControls();
}

void CDlgAcqPolhemusStd::OnCloseTracker() {
  if (m_pReader) m_pReader->Disconnect();
  updateControls();
}

void CDlgAcqPolhemusStd::OnStart() {
  if (!connectTracker()) {
    AfxMessageBox("Please open and connect Polhemus first!");
    return;
  }
  // The face may supply a different dataset from the one connectTracker has just used, so the
  // stage and the reader's record dataset are set again below.
  if (m_pFace) {
    m_pDataset = m_pFace->getCurrentDataset(-1, true);
    m_pFace->setAllDigitDataSetOffLine();
    m_pFace->updateDigiTrackRecordManager();
  }
  if (m_pDataset) {
    // Written after the face's calls above, so these two values are the last word before reading
    // starts.
    m_pDataset->stage = DIGIT_STAGE_LEFT;
    m_pDataset->inUse = 1;
  }
  m_pReader->setRecordDataset(m_pDataset);
  // OnStop leaves this flag at 1. It is cleared before startMode so that parsing is allowed when
  // the first frame comes in.
  m_pReader->m_parse.stopParsing = 0;
  m_pReader->xCheckFiducialData4NewDigit();
  startMode(m_nReadMode);
  updateControls();
}

void CDlgAcqPolhemusStd::OnStop() {
  if (m_pReader) {
    startMode(0);
    m_pReader->StopCapture();
    m_pReader->StopCaptureTimer();
    m_pReader->StopCont();
    m_pReader->StopStyPno();
    m_pReader->m_parse.stopParsing = 1;
    if (m_pDataset) m_pDataset->stage = DIGIT_STAGE_STOPPED;
    if (m_pFace) m_pFace->setAllDigitDataSetOffLine();
    // Detaches the dataset, so the reader no longer has one to record into. OnStart attaches it
    // again and clears the parse flag; the stage buttons do neither.
    m_pReader->setRecordDataset(nullptr);
    if (m_pFace) m_pFace->updateDigiTrackRecordManager();
  }
  updateControls();
}

// Handlers call this before they use m_pDataset or m_pReader, and the user is told when either is
// missing. It does not test whether the tracker is connected.
bool CDlgAcqPolhemusStd::ready() {
  if (m_pDataset && m_pReader) return true;
  AfxMessageBox("Please initialize device first!");
  return false;
}

// Returns 0 and changes nothing when the dataset or reader is missing. Otherwise the mode is
// restarted even if it has not changed, and the list is refreshed because the callers may just
// have altered m_nReadMode.
int CDlgAcqPolhemusStd::setAcquisitionStage(int stage) {
  if (!ready()) return 0;
  // Any value at or beyond DIGIT_STAGE_STOPPED is stored as DIGIT_STAGE_STOPPED.
  m_pDataset->stage = stage < DIGIT_STAGE_STOPPED ? stage : DIGIT_STAGE_STOPPED;
  startMode(m_nReadMode);
  showMode();
  return 1;
}

// The fewer-than-5 question, then the stage question; false when either is answered No.
bool CDlgAcqPolhemusStd::askFiducials(const char* stageQuestion) {
  // Needs a dataset, so callers run ready() first. With 3 fiducials the count question appears,
  // and a No ends here without the second question; with 5 it is skipped and only the stage
  // decides.
  if (m_pDataset->currentFiducial < 5 &&
      AfxMessageBox("Fiducial points are less than 5! Continue to digitize sensors?", MB_YESNO) != IDYES)
    return false;
  if (m_pDataset->stage.load() < DIGIT_STAGE_FIDUCIAL_DONE && AfxMessageBox(stageQuestion, MB_YESNO) != IDYES)
    return false;
  return true;
}

void CDlgAcqPolhemusStd::OnFiducial() {
  if (!ready()) return;
  // With Auto-Set on, the stylus mode is taken without asking. With it off and mode 2 selected,
  // Yes changes the mode to 1 and No keeps 2; in mode 1 there is nothing to ask.
  if (m_bAutoSetIM || (m_nReadMode != 1 && AfxMessageBox("Use Stylus to digitize fiducial points?", MB_YESNO) == IDYES))
    m_nReadMode = 1;
  setAcquisitionStage(DIGIT_STAGE_LEFT);
  m_pReader->xCheckFiducialData4NewDigit();
}

void CDlgAcqPolhemusStd::OnSensor() {
  // The order of the two tests matters: askFiducials uses the dataset, and ready() has to have
  // confirmed it.
  if (!ready() || !askFiducials("Skp digitizing Fiducial points! Continue to digitize sensors?")) return;
  if (m_bAutoSetIM ||
      (m_nReadMode != 1 &&
       AfxMessageBox("Use Stylus to digitize sensor position and orientation?", MB_YESNO) == IDYES))
    m_nReadMode = 1;
  setAcquisitionStage(DIGIT_STAGE_SENSOR);
  m_pReader->xCheckSensorData4NewDigit();
}

void CDlgAcqPolhemusStd::OnShape() {
  if (!ready()) return;
  m_pReader->xCheckFiducialData4NewDigit();
  if (!askFiducials("Skip digitizing Fiducial points! Continue to digitize shape?")) return;
  // Head shape is swept rather than clicked, so Auto-Set picks the continuous mode 2 here, where
  // fiducials and sensors get mode 1.
  if (m_bAutoSetIM ||
      (m_nReadMode != 2 && AfxMessageBox("Use continuous tracking to digitize head shape?", MB_YESNO) == IDYES))
    m_nReadMode = 2;
  setAcquisitionStage(DIGIT_STAGE_SHAPE);
  m_pReader->xCheckShapeData4NewDigit();
}

void CDlgAcqPolhemusStd::OnNavigate() {
  if (!ready()) return;
  m_pReader->xCheckFiducialData4NewDigit();
  if (!askFiducials("Fiducial points have not defined! Continue to digitize sensors?")) return;
  if (m_bAutoSetIM ||
      (m_nReadMode != 2 && AfxMessageBox("Use continuous tracking to digitize head shape?", MB_YESNO) == IDYES))
    m_nReadMode = 2;
  setAcquisitionStage(DIGIT_STAGE_TRACK);
  // Asked after the stage and mode are set. Yes zeroes the reader's whole frame buffer and drops
  // the first captured frame's pointer and size together, so neither is left without the other.
  if (AfxMessageBox("Initialize buff?", MB_YESNO) == IDYES) {
    std::memset(m_pReader->m_pPnoBuf, 0, CUsbComPhFastRak::kBufferSize);
    m_pReader->m_pFirstCaptured = nullptr;
    m_pReader->m_dwFirstCapturedSize = 0;
  }
}

// A pause rather than a stop: output ends, but the connection, the record dataset and the parse
// flag stay as they are, unlike in OnStop.
void CDlgAcqPolhemusStd::OnRest() {
  if (m_pDataset) m_pDataset->stage = DIGIT_STAGE_REST;
  if (m_pReader) {
    m_pReader->StopCapture();
    m_pReader->StopCaptureTimer();
    m_pReader->StopCont();
    m_pReader->StopStyPno();
  }
}

void CDlgAcqPolhemusStd::OnClickRead() {
  m_nReadMode = 0;
  showMode();
  UpdateData(FALSE);
  if (!connectTracker(true)) AfxMessageBox("Initialize port failed!");
  if (m_pDataset && m_pReader) {
    // Ends any streaming output first, so the single read below is the only source of points.
    startMode(0);
    m_pReader->readOnePnoBuf();
  } else {
    AfxMessageBox("Please initialize device first!");
  }
}

// Unlike OnClickRead, this neither connects nor stops running output; it needs a reader that
// already exists.
void CDlgAcqPolhemusStd::OnReadLast() {
  m_nReadMode = 0;
  showMode();
  if (!m_pDataset || !m_pReader) {
    AfxMessageBox("Please initialize device first!");
    return;
  }
  m_pReader->readOnePnoBuf();
}

void CDlgAcqPolhemusStd::OnModeSel() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kIdMode));
  const int sel = box->GetCurSel();
  // GetCurSel gives -1 when nothing is selected, and the old mode is then kept. The choice takes
  // effect at the next start, not on running output. With Auto-Set on, the digitising buttons
  // replace it by 1 or 2, so mode 3 is reached through Start.
  if (sel >= 0 && sel < box->GetCount()) m_nReadMode = sel;
}

// Serves both the duration box and the Auto-Set box. The stage handlers and startMode read the
// members, not the controls, so each edit has to be copied over at once.
void CDlgAcqPolhemusStd::OnDurationChange() { UpdateData(TRUE); }

void CDlgAcqPolhemusStd::OnFiducialData() {
  if (m_pDataset) m_pDataset->showDlgDataManagerFdc();
}
void CDlgAcqPolhemusStd::OnSensorData() {
  if (m_pDataset) m_pDataset->showDlgDataManagerSns();
}
void CDlgAcqPolhemusStd::OnShapeData() {
  if (m_pDataset) m_pDataset->showDlgDataManagerShp();
}
void CDlgAcqPolhemusStd::OnTrackData() {
  if (m_pDataset) m_pDataset->showDlgDataManagerTrk();
}

void CDlgAcqPolhemusStd::OnSaveConfig() { m_config.saveConfigOrAsk(m_pDataset); }

void CDlgAcqPolhemusStd::OnSaveAsConfig() { m_config.saveConfigAs(m_pDataset); }

void CDlgAcqPolhemusStd::OnOpenConfig() { m_config.openConfigAsk(m_pDataset); }

void CDlgAcqPolhemusStd::OnCleanMsg() {
  m_log.clear(m_edtLog);
}

// Hides the window without calling the base class, so the dialog, its reader and its log live on
// and can be shown again. Answering No keeps the tracker connected behind the hidden window.
void CDlgAcqPolhemusStd::OnOK() {
  if (m_pReader && m_pReader->m_nConnected && AfxMessageBox("Close the connection?", MB_YESNO) == IDYES)
    m_pReader->Disconnect();
  m_config.writeSettings(m_pDataset);
  ShowWindow(SW_HIDE);
}

// Hides like Exit, but keeps the connection without asking and does not write the settings.
void CDlgAcqPolhemusStd::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgAcqPolhemusStd::OnTimer(UINT_PTR id) {
  if (id == kInfoTimer) {
    if (!m_pDataset || !IsWindowVisible()) return;
    // The strip follows the connection: connected is idle (0), otherwise an error (−1).
    m_nStripStatus = m_pReader && m_pReader->m_nConnected ? 0 : -1;
    // Turns the status into the strip's own state number: connected is status 0 and becomes state
    // 1, not connected is -1 and becomes 2.
    m_strip.m_nState = m_nStripStatus == 0 ? 1 : m_nStripStatus == 1 ? 0 : 2;
    if (m_strip.GetSafeHwnd()) m_strip.Invalidate();
    CPhAcqStage::blink(*this, m_nBlink, m_pDataset->stage.load(), CPhAcqStage::kStd);
    return;
  }
  if (id == CUsbComPhFastRak::kCaptureTimer && m_pReader) {
    // A tick may still be queued when its timer is killed. It ends the capture only while the
    // reader still holds this timer id.
    if (m_pReader->m_uIDTimer == id) m_pReader->StopCapture();
    return;
  }
  if (!m_pReader) CDialogEx::OnTimer(id);
}

void CDlgAcqPolhemusStd::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  phFitLog(*this, m_edtLog);
}

LRESULT CDlgAcqPolhemusStd::OnDataStopped(WPARAM w, LPARAM l) {
  addMsg(CString("WM_PI_DATA_STOPPED \r\n"));
  return m_pReader ? m_pReader->onDataStopped() : 0;
}
LRESULT CDlgAcqPolhemusStd::OnDataStarted(WPARAM, LPARAM) {
  addMsg(CString("WM_PI_DATA_STARTED \r\n"));
  return m_pReader ? m_pReader->onDataStarted() : 0;
}
LRESULT CDlgAcqPolhemusStd::OnRawDataReady(WPARAM w, LPARAM l) {
  addMsg(CString("WM_PI_RAWDATA_READY \r\n"));
  return m_pReader ? m_pReader->onRawDataReady(w, l) : 0;
}
LRESULT CDlgAcqPolhemusStd::OnDataError(WPARAM w, LPARAM l) {
  addMsg(CString("WM_PI_RAWDATA_ERROR \r\n"));
  return m_pReader ? m_pReader->onDataError(w, l) : 0;
}
LRESULT CDlgAcqPolhemusStd::OnDataWarning(WPARAM w, LPARAM l) {
  addMsg(CString("WM_PI_RAWDATA_WARNING \r\n"));
  // The reader's result is not passed on here, unlike in the data handlers above; the answer is 0
  // either way.
  if (m_pReader) m_pReader->onDataWarning(w, l);
  return 0;
}
LRESULT CDlgAcqPolhemusStd::OnNativeData(WPARAM, LPARAM) {
  addMsg(CString("WM_TRACK_NATIVEDATA_READY \r\n"));
  return 0;
}
// Points are not sent to this window; a stray one is freed here.
LRESULT CDlgAcqPolhemusStd::OnSendData(WPARAM w, LPARAM l) {
  addMsg(CString("SendData(?, should not happen!!!):\n"));
  // The message carries ownership of two heap objects, so a sender must allocate them with new as
  // exactly these types and not touch them afterwards. Null in either parameter is harmless.
  delete reinterpret_cast<CLxyzRxyz*>(w);
  delete reinterpret_cast<CPhRxxFloatSet*>(l);
  return 0;
}
LRESULT CDlgAcqPolhemusStd::OnUpdateInfo(WPARAM, LPARAM) {
  addMsg(CString("WM_TRACK_UPDATE_INFOCTL \r\n"));
  if (m_pReader) m_pReader->addMsgCbGui();
  UpdateData(FALSE);
  return 0;
}
