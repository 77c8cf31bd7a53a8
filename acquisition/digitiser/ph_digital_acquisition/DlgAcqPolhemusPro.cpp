// The professional Polhemus acquisition window.
#include "acquisition/digitiser/ph_digital_acquisition/DlgAcqPolhemusPro.h"

#include "acquisition/digitiser/ph_digital_acquisition/AdcPhCom.h"
#include "acquisition/digitiser/ph_digital_acquisition/DlgPolhemusConnectPro.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"
#include "outside/ph_digital_data/DlgDigitDataManager.h"

#include <chrono>

namespace {

using afxui::Control;

// The template, the message map and the GetDlgItem calls share these ids, so a control's number
// must be changed here and nowhere else.
enum : int {
  kIdTracker = 30021,
  kIdPortSetting = 30039,
  kIdReset = 30033,
  kIdInitializing = 30041,
  kIdStart = 30032,
  kIdFiducial = 30025,
  kIdSensor = 30023,
  kIdShape = 30031,
  kIdTrack = 30042,
  kIdRest = 30035,
  kIdStop = 30040,
  kIdExit = 30024,
  kIdTrackerBox = 30097,
  kIdStylusDrive = 30098,
  kIdSave = 30010,
  kIdSaveAs = 30011,
  kIdOpen = 30008,
  kIdFiducialData = 30009,
  kIdSensorData = 30012,
  kIdShapeData = 30013,
  kIdStrip = 30121,
  kIdLog = 30099,
  kIdCleanMsg = 30100,
};

// Registered during static initialisation, before a window can be made from IDD at run time.
// Positions are in dialog units: the log ends at 7 + 316 = 323 and 102 + 141 = 243, which leaves a
// margin of 7 inside 330 by 250.
const afxui::DialogTemplateRegistration registerPro({
    .id = CDlgAcqPolhemusPro::IDD,
    .caption = "Acquisition",
    .cx = 330,
    .cy = 250,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {kIdTracker, Control::PushButton, "Tracker... ", 7, 7, 60, 14, WS_TABSTOP},
        {kIdPortSetting, Control::PushButton, "Port Setting...", 72, 7, 60, 14, WS_TABSTOP},
        {kIdTrackerBox, Control::DropDownList, "", 137, 7, 80, 60, WS_VSCROLL | WS_TABSTOP},
        {kIdStylusDrive, Control::CheckBox, "Stylus Drive", 222, 9, 60, 10, WS_TABSTOP},
        {kIdReset, Control::PushButton, "Reset", 7, 26, 50, 14, WS_TABSTOP},
        {kIdInitializing, Control::PushButton, "Initializing", 62, 26, 50, 14, WS_TABSTOP},
        {kIdStart, Control::PushButton, "Start", 117, 26, 50, 14, WS_TABSTOP},
        {kIdStop, Control::PushButton, "Stop", 172, 26, 50, 14, WS_TABSTOP},
        {kIdExit, Control::PushButton, "Exit", 273, 26, 50, 14, WS_TABSTOP},
        {kIdFiducial, Control::PushButton, "Fiducial", 7, 45, 50, 14, WS_TABSTOP},
        {kIdSensor, Control::PushButton, "Sensor", 62, 45, 50, 14, WS_TABSTOP},
        {kIdShape, Control::PushButton, "Shape", 117, 45, 50, 14, WS_TABSTOP},
        {kIdTrack, Control::PushButton, "Track", 172, 45, 50, 14, WS_TABSTOP},
        {kIdRest, Control::PushButton, "Rest", 227, 45, 50, 14, WS_TABSTOP},
        {kIdSave, Control::PushButton, "Save...", 7, 64, 50, 14, WS_TABSTOP},
        {kIdSaveAs, Control::PushButton, "Save As", 62, 64, 50, 14, WS_TABSTOP},
        {kIdOpen, Control::PushButton, "Open...", 117, 64, 50, 14, WS_TABSTOP},
        {kIdFiducialData, Control::PushButton, "Fiducial Data", 7, 83, 60, 14, WS_TABSTOP},
        {kIdSensorData, Control::PushButton, "Sensor Data", 72, 83, 60, 14, WS_TABSTOP},
        {kIdShapeData, Control::PushButton, "Shape Data", 137, 83, 60, 14, WS_TABSTOP},
        {kIdCleanMsg, Control::PushButton, "Clean Msg", 273, 83, 50, 14, WS_TABSTOP},
        {kIdStrip, Control::Text, "", 227, 64, 96, 14, SS_NOTIFY},
        {kIdLog, Control::Edit, "", 7, 102, 316, 141,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_BORDER},
    }});


}  // namespace

IMPLEMENT_DYNAMIC(CDlgAcqPolhemusPro, CDialog)

BEGIN_MESSAGE_MAP(CDlgAcqPolhemusPro, CDialog)
  ON_BN_CLICKED(kIdTracker, &CDlgAcqPolhemusPro::OnTracker)
  ON_BN_CLICKED(kIdPortSetting, &CDlgAcqPolhemusPro::OnPortSetting)
  ON_BN_CLICKED(kIdReset, &CDlgAcqPolhemusPro::OnReset)
  ON_BN_CLICKED(kIdInitializing, &CDlgAcqPolhemusPro::OnInitializing)
  ON_BN_CLICKED(kIdStart, &CDlgAcqPolhemusPro::OnStart)
  ON_BN_CLICKED(kIdStop, &CDlgAcqPolhemusPro::OnStop)
  ON_BN_CLICKED(kIdFiducial, &CDlgAcqPolhemusPro::OnFiducial)
  ON_BN_CLICKED(kIdSensor, &CDlgAcqPolhemusPro::OnSensor)
  ON_BN_CLICKED(kIdShape, &CDlgAcqPolhemusPro::OnShape)
  ON_BN_CLICKED(kIdTrack, &CDlgAcqPolhemusPro::OnTrack)
  ON_BN_CLICKED(kIdRest, &CDlgAcqPolhemusPro::OnRest)
  ON_BN_CLICKED(kIdExit, &CDlgAcqPolhemusPro::OnOK)
  ON_CBN_SELCHANGE(kIdTrackerBox, &CDlgAcqPolhemusPro::OnTrackerSel)
  ON_BN_CLICKED(kIdStylusDrive, &CDlgAcqPolhemusPro::OnStylusDrive)
  ON_BN_CLICKED(kIdSave, &CDlgAcqPolhemusPro::OnSave)
  ON_BN_CLICKED(kIdSaveAs, &CDlgAcqPolhemusPro::OnSaveAs)
  ON_BN_CLICKED(kIdOpen, &CDlgAcqPolhemusPro::OnOpen)
  ON_BN_CLICKED(kIdFiducialData, &CDlgAcqPolhemusPro::OnFiducialData)
  ON_BN_CLICKED(kIdSensorData, &CDlgAcqPolhemusPro::OnSensorData)
  ON_BN_CLICKED(kIdShapeData, &CDlgAcqPolhemusPro::OnShapeData)
  ON_BN_CLICKED(kIdCleanMsg, &CDlgAcqPolhemusPro::OnCleanMsg)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(CDlgAcqPolhemusPro::WM_NEW_POINT, &CDlgAcqPolhemusPro::OnNewPoint)
  ON_MESSAGE(3135, &CDlgAcqPolhemusPro::OnTrackNative)
  ON_MESSAGE(3136, &CDlgAcqPolhemusPro::OnTrackNative)
  ON_MESSAGE(3137, &CDlgAcqPolhemusPro::OnTrackNative)
  ON_MESSAGE(3138, &CDlgAcqPolhemusPro::OnTrackNative)
  ON_MESSAGE(3139, &CDlgAcqPolhemusPro::OnTrackNative)
END_MESSAGE_MAP()

CDlgAcqPolhemusPro::CDlgAcqPolhemusPro(CWnd* parent) : CDialog(IDD, parent) {}

CDlgAcqPolhemusPro::~CDlgAcqPolhemusPro() {
  // The window goes first, while the members its handlers use still exist.
  if (GetSafeHwnd()) DestroyWindow();
  // OnDestroy has already stopped the worker if there was a window; this covers the case without
  // one. A std::thread that is still joinable when destroyed ends the program.
  m_nStop = 1;
  m_stopCv.notify_all();
  joinWorker();
  // The reader isn't owned here and can outlive the window, so it must not keep a pointer to it. A
  // parent set by someone else is left alone.
  if (m_pReader && m_pReader->m_pParentDlg == this) m_pReader->m_pParentDlg = nullptr;
}

void CDlgAcqPolhemusPro::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdLog, m_edtLog);
  DDX_Control(pDX, kIdStrip, m_strip);
  DDX_Check(pDX, kIdStylusDrive, m_bStylusDrive);
}

BOOL CDlgAcqPolhemusPro::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_strip and m_edtLog to their controls;
  // colouring the strip has to come after it.
  CDialog::OnInitDialog();
  CPhAcqStage::colourStrip(m_strip);
  auto* box = static_cast<CComboBox*>(GetDlgItem(kIdTrackerBox));
  box->ResetContent();
  box->AddString(CString("PH FastRak2020"));
  box->SetCurSel(0);
  m_config.readSettings(m_pDataset);
  if (m_pDataset) m_pDataset->stage = DIGIT_STAGE_START;
  // Every 600 ms OnTimer refreshes the status strip and the blinking stage button.
  m_uTimer = SetTimer(kInfoTimer, 600);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgAcqPolhemusPro::addMsg(const CString& text) { m_log.add(&m_edtLog, this, text, true); }

CString CDlgAcqPolhemusPro::logText() const {
  return CPhLog::textOf(m_edtLog);
}

// The stage buttons and Stop are enabled only while polling, Start only while not. Call it after
// each change of the polling state, since nothing else here updates the buttons.
int CDlgAcqPolhemusPro::updateControls() {
  const BOOL on = polling() ? TRUE : FALSE;
  for (int id : {kIdFiducial, kIdSensor, kIdShape, kIdTrack, kIdRest, kIdStop})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  if (CWnd* w = GetDlgItem(kIdStart)) w->EnableWindow(!on);
  if (m_pDataset) {
    CString t;
    t.Format("AcqPro:%s", m_pDataset->name);
    SetWindowText(t);
  } else {
    SetWindowText(CString("AcqPro"));
  }
  UpdateData(FALSE);
  return 1;
}

// Window-side twin of the reader's question: it asks nothing for a null dataset, and anything but
// Yes keeps the stage.
void CDlgAcqPolhemusPro::askResetStage(CDigitDataqv* ds) {
  if (ds && AfxMessageBox("Reset stage?", MB_YESNO) == IDYES) ds->stage = DIGIT_STAGE_OPEN;
}

// Only one console talks to the tracker: opening one disconnects the other (asking first when
// the other is on screen).
void CDlgAcqPolhemusPro::OnTracker() {
  if (CDlgPolhemusConnectPro* pro = m_pDlgConnectPro.get()) {
    const bool shown = pro->GetSafeHwnd() && pro->IsWindowVisible();
    // A hidden console is disconnected without a question, because the test for `shown`
    // short-circuits the message box.
    if (!shown || AfxMessageBox("Close another hardware window?", MB_YESNO) == IDYES) {
      pro->m_pdiDev.Disconnect();
      CString line;
      line.Format("%s result: %s\r\n", CString("Disconnect"), pro->m_pdiDev.GetLastResultStr());
      pro->m_log.add(&pro->m_edtLog, pro, line, false);
      pro->m_bCnxReady = 0;
      if (shown) pro->ShowWindow(SW_HIDE);
    }
  }
  if (m_pReader) m_pReader->checkInit(this);
}

void CDlgAcqPolhemusPro::OnPortSetting() {
  if (m_pReader) {
    bool shown = false;
    // Only the visibility is fetched under the device lock. The question comes after the lock is
    // released, so an open message box doesn't hold up the polling thread.
    const bool has = m_pReader->withConnection([&](CPhConnectionCtl& c) { shown = c.isShown(); });
    if (has && (!shown || AfxMessageBox("Close another hardware window?", MB_YESNO) == IDYES))
      m_pReader->withConnection([&](CPhConnectionCtl& c) {
        c.disconnectDevice();
        if (shown) c.hide();
      });
  }
  // Made on first use and kept, so OnTracker can later find it and disconnect it.
  if (!m_pDlgConnectPro) m_pDlgConnectPro = std::make_unique<CDlgPolhemusConnectPro>();
  m_pDlgConnectPro->showConsole();
}

void CDlgAcqPolhemusPro::OnReset() {
  if (!m_pReader) return;
  m_pReader->withConnection([](CPhConnectionCtl& c) { c.disconnectDevice(); });
  askResetStage(m_pReader->dataset());
}

void CDlgAcqPolhemusPro::OnInitializing() {
  if (!m_pReader) return;
  // Brings up the console with the reader's own parent, not this window, and then connects. If no
  // console could be made, withConnection does nothing and the stage question is still asked.
  m_pReader->checkInit(m_pReader->m_pParentDlg);
  m_pReader->withConnection([](CPhConnectionCtl& c) { c.connectDevice(); });
  askResetStage(m_pReader->dataset());
}

// May be called at any time: a thread that never started or was already joined is skipped.
void CDlgAcqPolhemusPro::joinWorker() {
  if (m_worker.joinable()) m_worker.join();
}

// Starts in one of two ways. With Stylus Drive ticked the port is only prepared, and points arrive
// later as WM_NEW_POINT messages; otherwise a worker thread polls the reader. Without a reader
// just the controls are refreshed.
void CDlgAcqPolhemusPro::OnStart() {
  if (m_pFace) {
    m_pDataset = m_pFace->getCurrentDataset(-1, true);
    m_pFace->setAllDigitDataSetOffLine();
    m_pFace->updateDigiTrackRecordManager();
  }
  if (!m_pReader) {
    updateControls();
    return;
  }
  m_pReader->setRecordDataset(m_pDataset);
  m_pReader->checkInit(this);
  // Common to both modes: stops the outputs, connects, lets the reader start the port and clears
  // the old fiducials. Whatever is answered to the stage questions on the way, the dataset ends at
  // DIGIT_STAGE_FIDUCIAL_BEGIN.
  auto prepare = [this](int mode) {
    m_pReader->withConnection([](CPhConnectionCtl& c) {
      c.stopCapture();
      c.stopContinuousPno();
      c.stopTcpExport();
      c.stopStylusPno();
    });
    m_pReader->checkInit(m_pReader->m_pParentDlg);
    m_pReader->withConnection([](CPhConnectionCtl& c) { c.connectDevice(); });
    askResetStage(m_pReader->dataset());
    m_pReader->_09serialPortStartReading(mode);
    if (m_pDataset) m_pDataset->stage = DIGIT_STAGE_FIDUCIAL_BEGIN;
    m_pReader->xCheckFiducialData4NewDigit();
  };
  if (m_bStylusDrive) {
    m_pReader->m_pParentDlg = this;
    prepare(1);
    updateControls();
    return;
  }
  if (m_pReading) {
    // An event left from an earlier start means a worker may still run. It is told to stop and
    // given 80 ms; if it is still inside a device read, the start is given up.
    m_nStop = 1;
    m_stopCv.notify_all();
    if (!m_pReading->Lock(80)) {
      AfxMessageBox("The program is reading the port, could you please Press Stop button?");
      return;
    }
  } else {
    // Manual reset and initially set. Set means that no worker is reading, and waiting on it
    // doesn't use the signal up, so later waits see it too.
    m_pReading = std::make_unique<CEvent>(TRUE, TRUE, u"Tracking");
  }
  // The event is set just before the worker returns, so the thread still has to be joined;
  // assigning a new thread to a joinable one would end the program.
  joinWorker();
  prepare(0);
  // Both are reset before the thread starts. A leftover stop flag would end its loop at once, and
  // a leftover signal would make a running worker look finished.
  m_nStop = 0;
  m_pReading->ResetEvent();
  m_worker = std::thread([this] { work(); });
  updateControls();
}

void CDlgAcqPolhemusPro::work() {
  // Reader and callback are copied once, so a change to either member takes effect at the next
  // start. The callback runs on this worker thread.
  CAdcPhComqv* reader = m_pReader;
  const PhPointCallback callback = m_pCallback;
  while (!m_nStop.load() && reader) {
    CString text;
    const int r = reader->readNewPt(text);
    // OnTimer shows this value; results other than 1, 0 and -1 are folded into -2.
    m_nStatus = (r == 1 || r == 0 || r == -1) ? r : -2;
    if (r == 1) {
      float out[3];
      bool stored = false;
      // Takes points until the reader returns something other than 1, so points left in the ring
      // from before are stored as well.
      while (reader->processNewPt(out) == 1) {
        stored = true;
        if (callback) callback(out[0], out[1], out[2]);
      }
      // Once per batch, not per point, and only if something was stored.
      if (stored) CDlgDigitDataManager::refreshManagers(nullptr);
      continue;
    }
    // Nothing was read: wait a little for a stop request instead of asking again at once.
    std::unique_lock lock(m_stopMutex);
    // The flag is changed without this mutex, so a notification can fall between the test and the
    // wait; the 5 ms limit bounds the delay in that case. A stop that is already requested returns
    // at once.
    m_stopCv.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_nStop.load() != 0; });
  }
  m_nStatus = -2;
  m_nStop = 1;
  // Comes last because whoever waits for this event goes on to join the thread and release the
  // event.
  m_pReading->SetEvent();
}

// Returns 1 once the worker has ended and the reader is detached. Returns 0 when there was nothing
// to stop or the worker didn't finish in time.
int CDlgAcqPolhemusPro::stopPolling() {
  if (!m_pReading) {
    AfxMessageBox("The program is not reading the port!");
    return 0;
  }
  // The flag is raised before the device lock is requested: withConnection may have to wait for a
  // frame being read, and the worker then leaves its loop after that frame.
  m_nStop = 1;
  m_stopCv.notify_all();
  if (m_pReader)
    m_pReader->withConnection([](CPhConnectionCtl& c) {
      c.stopCapture();
      c.stopContinuousPno();
      c.stopTcpExport();
      c.stopStylusPno();
    });
  // On a timeout m_pReading is kept, so Stop can be pressed again.
  if (!m_pReading->Lock(800)) {
    AfxMessageBox("The program cannot stop reading!");
    return 0;
  }
  joinWorker();
  // Only after the join, because the worker's last act is to set this event.
  m_pReading.reset();
  if (m_pReader) {
    m_pReader->withConnection([](CPhConnectionCtl& c) { c.disconnectDevice(); });
    askResetStage(m_pReader->dataset());
    m_pReader->_01initDigitBuff();
    askResetStage(m_pDataset);
    if (m_pFace) m_pFace->setAllDigitDataSetOffLine();
    // Detached after the stage question above, which still needs the reader's dataset. From here
    // on, points taken from the ring are no longer stored.
    m_pReader->setRecordDataset(nullptr);
    if (m_pFace) m_pFace->updateDigiTrackRecordManager();
  }
  return 1;
}

void CDlgAcqPolhemusPro::OnStop() {
  stopPolling();
  updateControls();
}

// Gate for the stage buttons. When it returns true, m_pDataset and m_pReader are non-null, which
// the handlers rely on without checking again. With Stylus Drive it also starts the port again; in
// polling mode it needs a worker that hasn't been told to stop.
bool CDlgAcqPolhemusPro::stageReady() {
  if (!m_pDataset || !m_pReader) {
    AfxMessageBox("Please initialize device first!");
    return false;
  }
  if (m_bStylusDrive) {
    m_pReader->m_pParentDlg = this;
    if (m_pReader->_09serialPortStartReading(1) == 0) AfxMessageBox("Please start the device first!");
    return true;
  }
  if (!m_pReading || m_nStop.load()) {
    AfxMessageBox("Please start port reading first!");
    return false;
  }
  return true;
}

// Uses m_pDataset unchecked, so it may only run after stageReady() returned true; the || in the
// callers ensures that order.
bool CDlgAcqPolhemusPro::askFiducialsDone() {
  return CPhAcqStage::askFiducialsDone(m_pDataset->stage.load(), m_pDataset->currentFiducial);
}

void CDlgAcqPolhemusPro::OnFiducial() {
  if (!stageReady()) return;
  m_pReader->xCheckFiducialData4NewDigit();
  // xCheckFiducialData4NewDigit leaves the stage at DIGIT_STAGE_FIDUCIAL_BEGIN, so this has to
  // follow it.
  m_pDataset->stage = DIGIT_STAGE_LEFT;
}

void CDlgAcqPolhemusPro::OnSensor() {
  if (!stageReady() || !askFiducialsDone()) return;
  // A result of 0 means that the list was not started, and the sensor stage is then not entered.
  if (!m_pReader->xCheckSensorData4NewDigit()) return;
  m_pDataset->stage = DIGIT_STAGE_SENSOR;
}

void CDlgAcqPolhemusPro::OnShape() {
  if (!stageReady() || !askFiducialsDone()) return;
  if (!m_pReader->xCheckShapeData4NewDigit()) return;
  m_pDataset->stage = DIGIT_STAGE_SHAPE;
}

void CDlgAcqPolhemusPro::OnTrack() {
  if (!stageReady() || !askFiducialsDone()) return;
  CDigitDataqv* rds = m_pReader->dataset();
  // Rest keeps new points out while the ring is cleared, so no earlier point is counted as track.
  // The reader's dataset is handled apart from m_pDataset because it may be null.
  if (rds) rds->stage = DIGIT_STAGE_REST;
  m_pReader->_01initDigitBuff();
  if (rds) rds->stage = DIGIT_STAGE_TRACK;
  m_pDataset->stage = DIGIT_STAGE_TRACK;
}

void CDlgAcqPolhemusPro::OnRest() {
  // Polling goes on during rest; the reader just discards what it reads until another stage is
  // chosen.
  if (m_pDataset) m_pDataset->stage = DIGIT_STAGE_REST;
}

void CDlgAcqPolhemusPro::OnTrackerSel() {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kIdTrackerBox));
  const int sel = box->GetCurSel();
  // GetCurSel gives -1 when nothing is selected, and the old selection then stays.
  if (m_pReader && sel >= 0 && sel < box->GetCount()) m_pReader->m_nPortSel = sel;
}

// Read at once, because OnTimer and updateControls call UpdateData(FALSE), which would put the box
// back to the member's old value.
void CDlgAcqPolhemusPro::OnStylusDrive() { UpdateData(TRUE); }

void CDlgAcqPolhemusPro::OnSave() { m_config.saveConfigOrAsk(m_pDataset); }

void CDlgAcqPolhemusPro::OnSaveAs() { m_config.saveConfigAs(m_pDataset); }

void CDlgAcqPolhemusPro::OnOpen() { m_config.openConfigAsk(m_pDataset); }

// Each list has its own slot, so the fiducial, sensor and shape managers can exist side by side;
// OnDestroy releases them.
void CDlgAcqPolhemusPro::showManager(std::unique_ptr<CDlgDigitDataManager>& slot, int list) {
  if (m_pDataset) CDlgDigitDataManager::showDigitList(slot, *m_pDataset, list);
}

void CDlgAcqPolhemusPro::OnFiducialData() { showManager(m_pDlgFiducials, DIGIT_LIST_FIDUCIAL); }
void CDlgAcqPolhemusPro::OnSensorData() { showManager(m_pDlgSensors, DIGIT_LIST_SENSOR); }
void CDlgAcqPolhemusPro::OnShapeData() { showManager(m_pDlgShapes, DIGIT_LIST_SHAPE); }

void CDlgAcqPolhemusPro::OnCleanMsg() {
  m_log.clear(m_edtLog);
}

// Hides the window instead of ending the dialog, so the base OnOK is not called. Answering No
// leaves the worker polling behind the hidden window.
void CDlgAcqPolhemusPro::OnOK() {
  if (polling() && AfxMessageBox("Would you like to stop digitalization?", MB_YESNO) == IDYES) OnStop();
  m_config.writeSettings(m_pDataset);
  ShowWindow(SW_HIDE);
}

// Unlike Exit, this neither asks about polling nor writes the settings.
void CDlgAcqPolhemusPro::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgAcqPolhemusPro::OnTimer(UINT_PTR id) {
  if (id == kInfoTimer && m_pDataset && IsWindowVisible()) {
    const int status = m_nStatus.load();
    // Status 1 (point stored) gives state 0, status 0 (nothing stored) gives state 1, and the rest
    // give 2. At -2, as after the worker has ended, the state changes but no repaint is requested.
    m_strip.m_nState = status == 1 ? 0 : status == 0 ? 1 : 2;
    if (status >= -1 && status <= 1 && m_strip.GetSafeHwnd()) m_strip.Invalidate();
    CPhAcqStage::blink(*this, m_nBlink, m_pDataset->stage.load(), CPhAcqStage::kPro);
    UpdateData(FALSE);
  }
  CDialog::OnTimer(id);
}

void CDlgAcqPolhemusPro::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  phFitLog(*this, m_edtLog);
}

void CDlgAcqPolhemusPro::OnDestroy() {
  if (m_pReading) {
    m_nStop = 1;
    m_stopCv.notify_all();
    // The result isn't needed: the join below waits as long as it takes. No questions are asked
    // here, unlike in stopPolling.
    m_pReading->Lock(800);
    joinWorker();
    m_pReading.reset();
  }
  if (m_uTimer) KillTimer(m_uTimer);
  m_uTimer = 0;
  m_pDlgFiducials.reset();
  m_pDlgSensors.reset();
  m_pDlgShapes.reset();
  CDialog::OnDestroy();
}

// A stylus point from the sender: the reader takes over both objects; without a reader they
// are freed here.
LRESULT CDlgAcqPolhemusPro::OnNewPoint(WPARAM point, LPARAM raw) {
  auto* p = reinterpret_cast<CLxyzRxyz*>(point);
  auto* r = reinterpret_cast<CPhRxxFloatSet*>(raw);
  if (m_pReader) {
    // sendNewPt owns both objects from here on, even when it refuses the point, so p and r must
    // not be used again.
    if (m_pReader->sendNewPt(p, r) == 1) {
      float out[3];
      bool stored = false;
      // The same draining loop as in work(), but on the window's thread, so the callback has to
      // cope with being called from either.
      while (m_pReader->processNewPt(out) == 1) {
        stored = true;
        if (m_pCallback) m_pCallback(out[0], out[1], out[2]);
      }
      if (stored) CDlgDigitDataManager::refreshManagers(nullptr);
    }
  } else {
    delete p;
    delete r;
  }
  addMsg(CString("SendData"));
  return 0;
}

// Messages 3135 to 3139 all arrive here and are answered with 0, without touching any state.
LRESULT CDlgAcqPolhemusPro::OnTrackNative(WPARAM, LPARAM) { return 0; }
