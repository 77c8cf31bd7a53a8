// The acquisition dialog of the serial digitisers: its template, the reading thread and the
// commands.
#include "acquisition/digitiser/ph_ndi_acquisition/DlgDigitDataAcquirePolhemus.h"

#include "acquisition/digitiser/ph_digital_acquisition/PhAcqStage.h"
#include "acquisition/digitiser/ph_ndi_acquisition/DigitTrackADC.h"
#include "afx/Event.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "outside/ph_digital_data/DigitData.h"
#include "outside/ph_digital_data/DigitTrackFace.h"
#include "outside/ph_digital_data/DlgDigitDataManager.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using D = CDlgDigitDataAcquirePolhemus;

namespace {

using C = afxui::Control;

// Runs the acquisition window of the digitisers and the reading thread behind it. Start hands the
// current dataset to the reader, readies the port, begins the fiducial stage and launches the
// thread, which moves each point through the reader's ring into the dataset and reports it to the
// callback. Stop and window destruction request the end, wake a blocked read and join the thread.
// The stage buttons steer the points by changing the dataset's stage. Points pushed by window
// message take the same ring on the window's own thread. The reading state is one static object
// shared by all dialogs of this class.
const afxui::DialogTemplateRegistration registerAcquisition({
    .id = IDD_DLG_DIGIT_DATA_ACQUIRE,
    .caption = "Acquisition",
    .cx = 390,
    .cy = 190,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {D::kIdTrackerList, C::DropDownList, "", 7, 8, 80, 80, WS_VSCROLL | WS_TABSTOP},
        {D::kIdTracker, C::PushButton, "Tracker... ", 92, 7, 50, 14},
        {D::kIdPortSetting, C::PushButton, "Port Setting...", 146, 7, 60, 14},
        {D::kIdInitializing, C::PushButton, "Initializing", 210, 7, 50, 14},
        {D::kIdReset, C::PushButton, "Reset", 264, 7, 40, 14},
        {D::kIdStylusDrive, C::CheckBox, "Stylus Drive", 310, 9, 70, 10, WS_TABSTOP},
        {D::kIdStart, C::PushButton, "Start", 7, 27, 48, 14},
        {D::kIdFiducial, C::PushButton, "Fiducial", 59, 27, 48, 14},
        {D::kIdSensor, C::PushButton, "Sensor", 111, 27, 48, 14},
        {D::kIdShape, C::PushButton, "Shape", 163, 27, 48, 14},
        {D::kIdTrack, C::PushButton, "Track", 215, 27, 48, 14},
        {D::kIdRest, C::PushButton, "Rest", 267, 27, 48, 14},
        {D::kIdStop, C::PushButton, "Stop", 319, 27, 48, 14},
        {D::kIdFiducialManager, C::PushButton, "Fiducial", 7, 47, 42, 14},
        {D::kIdSensorManager, C::PushButton, "Sensor...", 52, 47, 42, 14},
        {D::kIdShapeManager, C::PushButton, "Shape...", 97, 47, 42, 14},
        {D::kIdSaveGuide, C::PushButton, "Save...", 142, 47, 42, 14},
        {D::kIdSaveGuideAs, C::PushButton, "Save As", 187, 47, 42, 14},
        {D::kIdOpenGuide, C::PushButton, "Open...", 232, 47, 42, 14},
        {D::kIdCleanMsg, C::PushButton, "Clean Msg", 277, 47, 42, 14},
        {D::kIdExit, C::PushButton, "Exit", 325, 47, 42, 14},
        {D::kIdStatus, C::Text, "", 7, 66, 360, 8, SS_SUNKEN},
        {D::kIdMessages, C::Edit, "", 7, 78, 376, 105,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL},
    }});


// What the dialog and its reading thread share, for the whole library.
struct ReadingState {
  // Whether this object exists is what isReading reports; its signal only tells whether the thread
  // has finished. Start creates it, and stopReading or endReading removes it after joining the
  // thread.
  std::unique_ptr<CEvent> event;  // manual reset, "Tracking"; signalled = no read in progress
  std::thread thread;
  // True whenever no thread should be running. The thread also sets it when it leaves by itself,
  // and commonCheck relies on that.
  std::atomic<bool> stop{true};
  // The last result of readNewPt, or -2 while nothing is read. The timer turns it into the state
  // of the status strip.
  std::atomic<int> status{-2};
  std::atomic<CDigitTrackADCqv*> reader{nullptr};
  std::atomic<DigitPointCallback> callback{nullptr};
  std::mutex waitMutex;
  std::condition_variable wake;

  void requestStop() {
    {
      // The flag is atomic, yet it is changed under the mutex: otherwise it could change between
      // the thread's test and its sleep, the notification would be missed and the full pause would
      // run.
      std::lock_guard lock(waitMutex);
      stop = true;
    }
    wake.notify_all();
  }
};

ReadingState& reading() {
  // Built on first use and kept until the program ends. The thread must be joined before then,
  // because destroying a joinable std::thread terminates the program.
  static ReadingState state;
  return state;
}

// The reading thread: reads until stopped; each new point goes into the dataset here, so the
// ring and the dataset have one consumer.
void readingThread(CEvent* event) {
  ReadingState& st = reading();
  if (!event->ResetEvent()) {
    AfxMessageBox(CString("Reset port reading handle error!"));
    return;
  }
  CString text;
  while (!st.stop.load()) {
    // The reader is used here without a lock of its own, so it must outlive the thread; endReading
    // clears the pointer only after the join.
    CDigitTrackADCqv* reader = st.reader.load();
    if (!reader) break;
    const int r = reader->readNewPt(text);
    st.status = r;
    if (r == 1) {
      float out[3] = {0, 0, 0};
      // A point taken from the ring may still not be stored, for instance without a dataset, and
      // then the callback is not called. The callback runs on this thread, so it must not assume
      // the window's thread.
      if (reader->processNewPt(out) == 1) {
        if (DigitPointCallback cb = st.callback.load()) cb(out[0], out[1], out[2]);
      }
    } else if (r != 0) {
      // Any other result only marks the status; the thread reads on until stopped. A failed
      // read, or one that gives nothing for now, is tried again after a pause that a stop cuts
      // short (asking again at once would spin).
      if (r != -1) st.status = -2;
      std::unique_lock lock(st.waitMutex);
      // The test is made before sleeping, so a stop requested just earlier ends the pause at once,
      // and a chance wake-up goes back to waiting.
      st.wake.wait_for(lock, std::chrono::milliseconds(100), [&] { return st.stop.load(); });
    }
  }
  st.status = -2;
  // Set before the event is signalled, so whoever waited for the event already finds the reading
  // marked as stopped.
  st.stop = true;
  if (!event->SetEvent()) AfxMessageBox(CString("Set port reading handle error!"));
}

bool endsWithGci(const CString& path) {
  CString lower = path;
  lower.MakeLower();
  const int n = lower.GetLength();
  // The comparison ignores case: "head.GCI" passes and "head.gc" does not. The length test comes
  // first so that Mid is not given a negative start for a short name.
  return n >= 4 && lower.Mid(n - 4) == CString(".gci");
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDigitDataAcquirePolhemus, CDialog)

BEGIN_MESSAGE_MAP(CDlgDigitDataAcquirePolhemus, CDialog)
  ON_BN_CLICKED(D::kIdInitializing, &D::OnInitializing)
  ON_BN_CLICKED(D::kIdReset, &D::OnReset)
  ON_BN_CLICKED(D::kIdPortSetting, &D::OnPortSetting)
  ON_BN_CLICKED(D::kIdTracker, &D::OnTrackerSetup)
  ON_BN_CLICKED(D::kIdStart, &D::OnStart)
  ON_BN_CLICKED(D::kIdStop, &D::OnStop)
  ON_BN_CLICKED(D::kIdFiducial, &D::OnFiducial)
  ON_BN_CLICKED(D::kIdSensor, &D::OnSensor)
  ON_BN_CLICKED(D::kIdShape, &D::OnShape)
  ON_BN_CLICKED(D::kIdTrack, &D::OnTrack)
  ON_BN_CLICKED(D::kIdRest, &D::OnRest)
  ON_BN_CLICKED(D::kIdFiducialManager, &D::OnFiducialManager)
  ON_BN_CLICKED(D::kIdSensorManager, &D::OnSensorManager)
  ON_BN_CLICKED(D::kIdShapeManager, &D::OnShapeManager)
  ON_BN_CLICKED(D::kIdSaveGuide, &D::OnSaveGuide)
  ON_BN_CLICKED(D::kIdSaveGuideAs, &D::OnSaveGuideAs)
  ON_BN_CLICKED(D::kIdOpenGuide, &D::OnOpenGuide)
  ON_CBN_SELCHANGE(D::kIdTrackerList, &D::OnTrackerChange)
  ON_BN_CLICKED(D::kIdStylusDrive, &D::OnStylusDrive)
  ON_BN_CLICKED(D::kIdCleanMsg, &D::OnCleanMsg)
  ON_BN_CLICKED(D::kIdExit, &D::OnExit)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgDigitDataAcquirePolhemus::CDlgDigitDataAcquirePolhemus(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDigitDataAcquirePolhemus::~CDlgDigitDataAcquirePolhemus() {
  // Destroying the window runs OnDestroy, which already ends the reading. The call below covers a
  // dialog without a window and returns at once when nothing is left to end.
  if (GetSafeHwnd()) DestroyWindow();
  endReading();
}

bool CDlgDigitDataAcquirePolhemus::isReading() { return reading().event != nullptr; }

int CDlgDigitDataAcquirePolhemus::readStatus() { return reading().status.load(); }

CString CDlgDigitDataAcquirePolhemus::settingsFilePath() { return CPhAcqConfig::settingsPath(); }

void CDlgDigitDataAcquirePolhemus::setSettingsFolder(const CString& folder) { CPhAcqConfig::setSettingsFolder(folder); }

void CDlgDigitDataAcquirePolhemus::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdSensor, m_btSensor);
  DDX_Control(pDX, kIdShape, m_btShape);
  DDX_Control(pDX, kIdStart, m_btStart);
  DDX_Control(pDX, kIdFiducial, m_btFiducial);
  DDX_Control(pDX, kIdTrack, m_btTrack);
  DDX_Control(pDX, kIdStop, m_btStop);
  DDX_Control(pDX, kIdExit, m_btExit);
  DDX_Control(pDX, kIdPortSetting, m_btPortSetting);
  DDX_Control(pDX, kIdRest, m_btRest);
  DDX_Control(pDX, kIdStatus, m_stStatus);
  DDX_Control(pDX, kIdTrackerList, m_cbTracker);
  DDX_Control(pDX, kIdMessages, m_edMessages);
  DDX_Check(pDX, kIdStylusDrive, m_bStylusDrive);
}

BOOL CDlgDigitDataAcquirePolhemus::OnInitDialog() {
  CDialog::OnInitDialog();
  CPhAcqStage::colourStrip(m_stStatus);
  // The position in the list is used directly as the tracker kind, so the names must be added in
  // the order of the table.
  for (const char* name : kDigitTrackKindNames) m_cbTracker.AddString(CString(name));
  m_cbTracker.SetCurSel(m_pReader ? m_pReader->trackerKind() : DIGIT_TRACK_FASTRAK_2020);
  readSettingsFile();
  if (m_pDigitData) m_pDigitData->stage = DIGIT_STAGE_START;
  SetTimer(kBlinkTimer, 600);
  updateControls();
  return TRUE;
}

int CDlgDigitDataAcquirePolhemus::updateControls() {
  if (!GetSafeHwnd()) return 1;
  const BOOL on = isReading() ? TRUE : FALSE;
  // The stage buttons and Stop follow the existence of the reading event, and Start is their
  // opposite. Every change to the event therefore needs a call of this method afterwards.
  for (CButton* b : {&m_btFiducial, &m_btSensor, &m_btShape, &m_btTrack, &m_btRest, &m_btStop}) b->EnableWindow(on);
  m_btStart.EnableWindow(!on);
  m_strTitle = m_pDigitData ? CString::Formatted(CString("Acquisition-%s"), m_pDigitData->name) : CString("Acquisition");
  SetWindowText(m_strTitle);
  return 1;
}

int CDlgDigitDataAcquirePolhemus::addMessage(const CString& text) {
  if (!GetSafeHwnd() || !IsWindowVisible() || !m_edMessages.GetSafeHwnd()) return 0;
  // The count is a running estimate that avoids fetching the whole text for each message; the text
  // is read only when the limit is reached.
  m_nMessageLength += text.GetLength();
  if (m_nMessageLength >= m_nMessageLimit) {
    // The first half of the lines goes; the count restarts at the last line's start.
    CString all;
    m_edMessages.GetWindowText(all);
    // Holds the start of each line; a line feed at the very end starts no new line. For
    // "a\nb\nc\nd" the starts are 0, 2, 4 and 6, cut is 2, the text kept is "c\nd" and the count
    // becomes 6 - 4 = 2. A single line has cut 0, so nothing is removed and the count becomes 0.
    std::vector<int> starts{0};
    for (int i = 0; i < all.GetLength(); ++i)
      if (all[i] == u'\n' && i + 1 < all.GetLength()) starts.push_back(i + 1);
    const size_t cut = starts.size() / 2;
    const CString rest = cut > 0 ? all.Mid(starts[cut]) : all;
    m_edMessages.SetWindowText(rest);
    m_nMessageLength = starts.back() - (cut > 0 ? starts[cut] : 0);
  }
  // Measured after a possible cut. The empty selection at the end makes ReplaceSel append the text
  // instead of replacing some of it.
  const int end = m_edMessages.GetWindowTextLength();
  m_edMessages.SetSel(end, end);
  m_edMessages.ReplaceSel(text);
  return 1;
}

// ---- Configuration record and files

int CDlgDigitDataAcquirePolhemus::serializeGuideConfig(CArchive& ar) { return m_config.serialize(ar, m_pDigitData); }

int CDlgDigitDataAcquirePolhemus::readSettingsFile() { return m_config.readSettings(m_pDigitData); }

int CDlgDigitDataAcquirePolhemus::writeSettingsFile() { return m_config.writeSettings(m_pDigitData); }

void CDlgDigitDataAcquirePolhemus::OnSaveGuide() {
  // Without a known path there is nothing to write to, so the user is asked for one.
  if (m_config.m_strConfigPath.IsEmpty()) {
    OnSaveGuideAs();
    return;
  }
  m_config.saveConfig(m_config.m_strConfigPath, m_pDigitData);
}

void CDlgDigitDataAcquirePolhemus::OnSaveGuideAs() {
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(CPhAcqConfig::kGuideFilter), this);
  // The filter index counts from 1, so this selects the first filter.
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return;
  CString path = dlg.GetPathName();
  // The dialog is given no default extension, so it is added here: "head" becomes "head.gci",
  // while "head.GCI" stays as it is.
  if (!endsWithGci(path)) path += CString(".gci");
  m_config.saveConfig(path, m_pDigitData);
}

void CDlgDigitDataAcquirePolhemus::OnOpenGuide() {
  CFileDialog dlg(TRUE, CString(), CString(), OFN_HIDEREADONLY, CString(CPhAcqConfig::kGuideFilter), this);
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return;
  m_config.openConfig(dlg.GetPathName(), m_pDigitData);
}

// ---- Port commands

void CDlgDigitDataAcquirePolhemus::OnInitializing() {
  // The message appears both without a reader and after a failed open; the order of the test keeps
  // a null reader from being called.
  if (!m_pReader || !m_pReader->_02SerialPortOpenInit()) AfxMessageBox(CString("Initialize port failed!"));
}

void CDlgDigitDataAcquirePolhemus::OnReset() {
  if (!m_pReader || !m_pReader->_08SerialPortCloseCleanReset()) addMessage(CString("reset port failed"));
}

void CDlgDigitDataAcquirePolhemus::OnPortSetting() {
  if (m_pReader) m_pReader->_03SerialPortSetting();
}

void CDlgDigitDataAcquirePolhemus::OnTrackerSetup() {
  if (m_pReader) m_pReader->setupDigitracker();
}

void CDlgDigitDataAcquirePolhemus::OnTrackerChange() {
  const int sel = m_cbTracker.GetCurSel();
  // With nothing selected GetCurSel gives -1, which the range test rejects. Only the kind changes,
  // no port is opened or closed; readNewPt loads the kind on each call, so the change counts from
  // the next read.
  if (m_pReader && sel >= 0 && sel < 6) m_pReader->setTrackerKind(sel);
}

// Copies the check box into m_bStylusDrive at once, because OnStart and commonCheck look at the
// member and not at the box.
void CDlgDigitDataAcquirePolhemus::OnStylusDrive() { UpdateData(TRUE); }

void CDlgDigitDataAcquirePolhemus::OnCleanMsg() {
  m_edMessages.SetWindowText(CString());
  // The count must go with the text, or the next messages would reach the limit too early and be
  // cut.
  m_nMessageLength = 0;
}

// ---- Reading

int CDlgDigitDataAcquirePolhemus::startDevice() {
  // Points pushed by message need no port: the port steps refuse this kind, so Start could never run.
  if (m_pReader->trackerKind() == DIGIT_TRACK_FASTRAK_2020) return 1;
  // m_pReader must not be null here; both callers test it. A Polhemus port must be open by now,
  // which OnStart arranges with the ready and open steps.
  return m_pReader->_09serialPortStartReading(0);
}

void CDlgDigitDataAcquirePolhemus::OnStart() {
  if (!m_pReader) {
    AfxMessageBox(CString("Please initialize device first!"));
    return;
  }
  ReadingState& st = reading();
  // Without a face the dataset is null: the device can still be read, but processNewPt stores
  // nothing and the callback stays silent.
  m_pDigitData = m_pFace ? m_pFace->getCurrentDataset(-1, true) : nullptr;
  if (m_pFace) {
    m_pFace->setAllDigitDataSetOffLine();
    m_pFace->updateDigiTrackRecordManager();
  }
  m_pReader->setRecordDataset(m_pDigitData);
  // The pushed kind has no port: its port steps would refuse it and Start would always fail.
  const bool pushed = m_pReader->trackerKind() == DIGIT_TRACK_FASTRAK_2020;
  if (!pushed) m_pReader->checkInit();

  if (m_bStylusDrive) {
    // In this mode no reading thread is started; points arrive as window messages handled in
    // WindowProc.
    m_pReader->m_pMsgWnd = this;
  } else if (st.event) {
    // A reading thread from an earlier Start: stop it (waking a read in progress) first.
    st.requestStop();
    m_pReader->_04serialPortStopReading();
    // Waits at most 80 ms for the old thread. If it is still busy, Start gives up and leaves the
    // thread and its event in place, with the stop still requested, so Stop can finish the job.
    if (!st.event->Lock(80)) {
      AfxMessageBox(CString("The program is reading the port, could you please Press Stop button?"));
      return;
    }
    // The old thread must be joined before a new one is assigned below, because assigning to a
    // joinable std::thread terminates the program.
    if (st.thread.joinable()) st.thread.join();
  }

  // The open step runs only when the ready step fails. On a port that is already open the input is
  // just cleared; on a closed one the first step gives 0 and the second opens it. Start ends here
  // only when both fail.
  if (!pushed && !m_pReader->_06SerialPortReadyForRead() && !m_pReader->_02SerialPortOpenInit()) return;
  if (!startDevice()) {
    // The device did not start: nothing will be read, so no reading is set up.
    AfxMessageBox(CString("Please start the device first!"));
    updateControls();
    return;
  }
  if (m_pDigitData) m_pDigitData->stage = DIGIT_STAGE_FIDUCIAL_BEGIN;
  // Forgets the old fiducials, empties the ring and leaves the stage at the fiducial begin. This
  // must come before the thread starts, so that the first points read fall into the new list.
  m_pReader->xCheckFiducialData4NewDigit();

  if (!m_bStylusDrive) {
    if (!st.event) {
      // Created signalled, since no thread is running yet, and with manual reset, so that one
      // successful Lock does not use up the signal for the next.
      st.event = std::make_unique<CEvent>(TRUE, TRUE, u"Tracking");
      if (!st.event) {
        AfxMessageBox(CString("Initialize tracking handle error!"));
        return;
      }
    }
    // The shared state must be complete before the thread starts: with stop still true or no
    // reader its loop would end at once.
    st.reader = m_pReader;
    st.callback = m_pCallback;
    st.stop = false;
    st.status = 0;
    st.event->ResetEvent();  // busy from here on, so a Stop right away waits for the thread
    // The thread gets a plain pointer to the event, so the event may be removed only after the
    // thread has been joined.
    st.thread = std::thread(readingThread, st.event.get());
  }
  updateControls();
}

int CDlgDigitDataAcquirePolhemus::stopReading() {
  ReadingState& st = reading();
  if (!st.event) {
    AfxMessageBox(CString("The program is not reading the port!"));
    return 0;
  }
  // The stop is requested before the read is woken. The other way round, the thread could return
  // from the interrupted read, find no stop and go on to another read.
  st.requestStop();
  if (m_pReader) {
    const int kind = m_pReader->trackerKind();
    if (kind == DIGIT_TRACK_FASTRAK_1999 || (kind >= DIGIT_TRACK_ND_ACCEDO && kind <= DIGIT_TRACK_ND_POLARIS))
      m_pReader->_04serialPortStopReading();
    else
      AfxMessageBox(CString("Wrong Digital Tracking system?!"));
  }
  // The wait is limited so that the window does not hang on a read that will not end. After a
  // time-out the thread, the event and the request stay as they are, and Stop can be pressed
  // again.
  if (!st.event->Lock(800)) {
    AfxMessageBox(CString("The program cannot stop reading!"));
    return 0;
  }
  if (st.thread.joinable()) st.thread.join();
  // From here on isReading is false. The join above comes first because the thread signals this
  // event as its last step.
  st.event.reset();
  if (m_pReader) {
    // The thread is gone, so the port can be closed and the ring emptied without a read coming in
    // between.
    m_pReader->_01SerialPortCloseClean();
    m_pReader->_01initDigitBuff();
    // The close step sets this stage only for kinds that have a port; this line covers the pushed
    // kind as well.
    if (m_pDigitData) m_pDigitData->stage = DIGIT_STAGE_OPEN;
    if (m_pFace) m_pFace->setAllDigitDataSetOffLine();
    // Only the reader lets go of the dataset; the dialog keeps its own pointer, so the point
    // managers can still show the lists.
    m_pReader->setRecordDataset(nullptr);
    if (m_pFace) m_pFace->updateDigiTrackRecordManager();
  }
  updateControls();
  return 1;
}

void CDlgDigitDataAcquirePolhemus::OnStop() { stopReading(); }

// The way out when the window goes: no messages, no time limit, and the port is left open. The
// state is shared, so this ends the running reading whichever dialog object started it.
void CDlgDigitDataAcquirePolhemus::endReading() {
  ReadingState& st = reading();
  if (!st.event && !st.thread.joinable()) return;
  st.requestStop();
  // The reader is taken from the shared state because that is the one the thread uses. It must be
  // woken here, since the join below waits without limit.
  if (CDigitTrackADCqv* reader = st.reader.load()) reader->_04serialPortStopReading();
  if (st.thread.joinable()) st.thread.join();
  st.event.reset();
  st.reader = nullptr;
  st.callback = nullptr;
}

void CDlgDigitDataAcquirePolhemus::OnDestroy() {
  KillTimer(kBlinkTimer);
  // The thread is ended while the window still exists; only then are the point managers and the
  // base class taken down.
  endReading();
  m_pDlgShapes.reset();
  m_pDlgSensors.reset();
  m_pDlgFiducials.reset();
  CDialog::OnDestroy();
}

// ---- Stages

int CDlgDigitDataAcquirePolhemus::commonCheck() {
  if (!m_pDigitData || !m_pReader) {
    AfxMessageBox(CString("Please initialize device first!"));
    return 0;
  }
  if (m_bStylusDrive) {
    m_pReader->m_pMsgWnd = this;
    // Only the device is started here: the stage is the command's to set.
    const int stage = m_pDigitData->stage.load();
    if (!startDevice()) AfxMessageBox(CString("Please start the device first!"));
    m_pDigitData->stage = stage;
    return 1;
  }
  // The event alone is not enough: a thread that ended by itself leaves the event behind but sets
  // stop.
  if (!reading().event || reading().stop.load()) {
    AfxMessageBox(CString("Please start port reading first!"));
    return 0;
  }
  return 1;
}

int CDlgDigitDataAcquirePolhemus::stageQuestions() {
  // Uses the dataset and the reader without a test, so commonCheck must have succeeded first; the
  // callers ensure this by the order of their conditions.
  return CPhAcqStage::askFiducialsDone(m_pDigitData->stage.load(), m_pReader->currentFiducialIndex()) ? 1 : 0;
}

void CDlgDigitDataAcquirePolhemus::OnFiducial() {
  if (!commonCheck()) return;
  m_pReader->xCheckFiducialData4NewDigit();
  // The call above ends with the stage at the fiducial begin, so the left point's stage has to be
  // set after it.
  m_pDigitData->stage = DIGIT_STAGE_LEFT;
}

void CDlgDigitDataAcquirePolhemus::OnSensor() {
  if (!commonCheck() || !stageQuestions()) return;
  // The stage moves on only when the list was really started; with any other result this command
  // does not set it.
  if (m_pReader->xCheckSensorData4NewDigit() == 1) m_pDigitData->stage = DIGIT_STAGE_SENSOR;
}

void CDlgDigitDataAcquirePolhemus::OnShape() {
  if (!commonCheck() || !stageQuestions()) return;
  if (m_pReader->xCheckShapeData4NewDigit() == 1) m_pDigitData->stage = DIGIT_STAGE_SHAPE;
}

void CDlgDigitDataAcquirePolhemus::OnTrack() {
  if (!commonCheck() || !stageQuestions()) return;
  // The rest stage holds back new points while the ring is emptied; otherwise a point from the
  // previous stage could be stored as a track point.
  m_pDigitData->stage = DIGIT_STAGE_REST;
  m_pReader->_01initDigitBuff();
  m_pDigitData->stage = DIGIT_STAGE_TRACK;
}

void CDlgDigitDataAcquirePolhemus::OnRest() {
  // The thread keeps reading and readNewPt drops the points, so a stage button can resume at once
  // without a new Start.
  if (m_pDigitData) m_pDigitData->stage = DIGIT_STAGE_REST;
}

// The point managers: each made on first use, then pointed at its list of the dataset and shown.
void CDlgDigitDataAcquirePolhemus::OnFiducialManager() {
  if (m_pDigitData) CDlgDigitDataManager::showDigitList(m_pDlgFiducials, *m_pDigitData, DIGIT_LIST_FIDUCIAL);
}

void CDlgDigitDataAcquirePolhemus::OnSensorManager() {
  if (m_pDigitData) CDlgDigitDataManager::showDigitList(m_pDlgSensors, *m_pDigitData, DIGIT_LIST_SENSOR);
}

void CDlgDigitDataAcquirePolhemus::OnShapeManager() {
  if (m_pDigitData) CDlgDigitDataManager::showDigitList(m_pDlgShapes, *m_pDigitData, DIGIT_LIST_SHAPE);
}

void CDlgDigitDataAcquirePolhemus::OnExit() {
  // Answering No does not keep the dialog open: the settings are written and it closes all the
  // same. A reading still running is then ended when the window is destroyed.
  if (isReading() &&
      AfxMessageBox(CString("Would you like to stop digitalization?"), MB_YESNO) == IDYES)
    stopReading();
  writeSettingsFile();
  OnOK();
}

// ---- Messages, timer, size

LRESULT CDlgDigitDataAcquirePolhemus::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DIGIT_NEW_POINT) {
    // The message carries ownership of two objects made with new, so each path must delete them:
    // sendNewPt does so with a reader, the else branch without one.
    auto* point = reinterpret_cast<CLxyzRxyz*>(wParam);
    auto* raw = reinterpret_cast<CPhRxxFloatSet*>(lParam);
    if (m_pReader) {
      float out[3] = {0, 0, 0};
      // The calls run from left to right, each only after the one before returned 1, so the
      // callback sees out only when a point was stored in it.
      if (m_pReader->sendNewPt(point, raw) == 1 && m_pReader->processNewPt(out) == 1 && m_pCallback)
        m_pCallback(out[0], out[1], out[2]);
    } else {
      delete point;
      delete raw;
    }
    addMessage(CString("SendData"));
    return 0;
  }
  if (message >= 3135 && message <= 3139) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgDigitDataAcquirePolhemus::OnTimer(UINT_PTR id) {
  if (id != kBlinkTimer) {
    CDialog::OnTimer(id);
    return;
  }
  if (!m_pDigitData || !IsWindowVisible()) return;
  const int status = readStatus();
  // A new point (1) gives state 0, a read without a point (0) gives state 1, and a failed or
  // absent reading (-1 or -2) gives state 2.
  m_stStatus.m_nState = status == 1 ? 0 : status == 0 ? 1 : 2;
  m_stStatus.Invalidate();
  CPhAcqStage::blink(*this, m_nTick, m_pDigitData->stage.load(), CPhAcqStage::kPro);
}

void CDlgDigitDataAcquirePolhemus::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A size message can arrive before DoDataExchange has attached the edit control.
  if (!m_edMessages.GetSafeHwnd()) return;
  CRect r;
  m_edMessages.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
  // area.
  ScreenToClient(&r);
  // The edit box keeps its corner and fills the rest, but never drops below 10 pixels: with its
  // top at 150, a client height of 300 gives 143, while 160 would give 3 and is raised to 10.
  const int height = cy - r.top - 7;
  m_edMessages.MoveWindow(r.left, r.top, cx - 25 > 10 ? cx - 25 : 10, height > 10 ? height : 10);
}
