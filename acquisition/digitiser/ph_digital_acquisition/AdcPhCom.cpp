// The serial tracker reader.
#include "acquisition/digitiser/ph_digital_acquisition/AdcPhCom.h"

#include "acquisition/digitiser/ph_digital_acquisition/PhTracker.h"

#include "acquisition/digitiser/ph_digital_acquisition/DlgPolhemusConnectBsc.h"
#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "outside/ph_digital_data/DigitData.h"

namespace {

// The basic connection dialog as the reader's console, made modeless from its template.
class BasicConnection : public CPhConnectionCtl {
 public:
  bool create() override { return m_dlg.Create(CDlgPolhemusConnectBsc::IDD) != FALSE; }
  void setOwner(CDialog* owner) override { m_dlg.m_pOwner = owner; }
  void show() override { m_dlg.ShowWindow(SW_SHOW); }
  // The handle is tested first because the dialog object exists before its window does; without a
  // window the answer is false.
  bool isShown() const override { return m_dlg.GetSafeHwnd() && m_dlg.IsWindowVisible(); }
  void hide() override {
    if (m_dlg.GetSafeHwnd()) m_dlg.ShowWindow(SW_HIDE);
  }
  void connectDevice() override { m_dlg.connectDevice(); }
  void disconnectDevice() override { m_dlg.disconnectDevice(); }
  void stopCapture() override { m_dlg.stopCapture(); }
  void stopContinuousPno() override { m_dlg.stopContinuousPno(); }
  void stopTcpExport() override { m_dlg.stopTcpExport(); }
  void startStylusPno() override { m_dlg.startStylusPno(); }
  void stopStylusPno() override { m_dlg.stopStylusPno(); }
  int readPoint(CLxyzRxyz& point, CPhRxxFloatSet& pair, CString& text) override {
    return m_dlg.readPoint(point, pair, text);
  }

 private:
  CDlgPolhemusConnectBsc m_dlg;
};

// Guards g_factory, which all readers share because the setter is static.
std::mutex g_factoryMutex;
CAdcPhCom::ConnectionFactory g_factory;

}  // namespace

void CAdcPhCom::setConnectionFactory(ConnectionFactory factory) {
  std::lock_guard lock(g_factoryMutex);
  g_factory = std::move(factory);
}

CAdcPhCom::CAdcPhCom() = default;

CAdcPhCom::~CAdcPhCom() { clean(); }

// Reuses the console once there is one; only the first call, or one after clean(), makes it.
// Returns 1 with the console shown, 0 when it could not be made.
int CAdcPhCom::checkInit(CDialog* parent) {
  std::lock_guard lock(m_devMutex);
  if (!m_pConnect) {
    std::unique_ptr<CPhConnectionCtl> made;
    {
      // The factory runs under this non-recursive lock, so it must not call setConnectionFactory.
      // The block releases the lock before the window is created.
      std::lock_guard f(g_factoryMutex);
      made = g_factory ? g_factory() : std::make_unique<BasicConnection>();
    }
    if (!made || !made->create()) {
      AfxMessageBox("CReate for Polhemus failed ");
      return 0;
    }
    // Kept only after create() succeeded, so a failed attempt leaves m_pConnect null and the next
    // call tries again.
    m_pConnect = std::move(made);
  }
  m_pConnect->setOwner(parent);
  m_pConnect->show();
  return 1;
}

// Disconnects before the console is destroyed. A second call finds no console and does nothing, so
// the destructor may follow an explicit clean().
int CAdcPhCom::clean() {
  std::lock_guard lock(m_devMutex);
  if (m_pConnect) {
    m_pConnect->disconnectDevice();
    m_pConnect.reset();
  }
  return 1;
}

void CAdcPhCom::adoptConnection(std::unique_ptr<CPhConnectionCtl> connection) {
  std::lock_guard lock(m_devMutex);
  // The replaced console is disconnected here because the move below destroys it. Passing null
  // leaves the reader without a console.
  if (m_pConnect && m_pConnect != connection) m_pConnect->disconnectDevice();
  m_pConnect = std::move(connection);
}

int CAdcPhCom::setRecordDataset(CDigitData9File* ds) {
  // The downcast is unchecked: the caller must pass an object that really is a CDigitDataqv. The
  // reader doesn't own it, and null detaches the dataset.
  auto* d = static_cast<CDigitDataqv*>(ds);
  m_pDataset = d;
  if (d) d->inUse = 1;
  return 1;
}

// While the call runs, readNewPt cannot read a frame. The mutex is recursive, so the call may
// enter the reader's device methods again on the same thread, but it must not keep the reference
// afterwards.
bool CAdcPhCom::withConnection(const std::function<void(CPhConnectionCtl&)>& call) {
  std::lock_guard lock(m_devMutex);
  if (!m_pConnect) return false;
  call(*m_pConnect);
  return true;
}

// Returns true only when the stage was changed; no dataset or an answer other than Yes leaves it
// as it was.
bool CAdcPhCom::askResetStage(int stageOnYes) {
  CDigitDataqv* ds = m_pDataset.load();
  if (!ds) return false;
  if (AfxMessageBox("Reset stage?", MB_YESNO) != IDYES) return false;
  ds->stage = stageOnYes;
  return true;
}

// Port steps.

void CAdcPhCom1PortCtl::stopAllOutput(CPhConnectionCtl& c) {
  c.stopCapture();
  c.stopContinuousPno();
  c.stopTcpExport();
  c.stopStylusPno();
}

int CAdcPhCom1PortCtl::_01SerialPortCloseClean() {
  withConnection([](CPhConnectionCtl& c) { c.disconnectDevice(); });
  askResetStage(DIGIT_STAGE_OPEN);
  return 1;
}

int CAdcPhCom1PortCtl::_02SerialPortOpenInit() {
  // Connects only when checkInit left a console; the stage question follows either way.
  if (checkInit(m_pParentDlg)) withConnection([](CPhConnectionCtl& c) { c.connectDevice(); });
  askResetStage(DIGIT_STAGE_OPEN);
  return 1;
}

int CAdcPhCom1PortCtl::_03SerialPortSetting() {
  checkInit(m_pParentDlg);
  askResetStage(DIGIT_STAGE_START);
  return 1;
}

int CAdcPhCom1PortCtl::_04serialPortStopReading() {
  withConnection([this](CPhConnectionCtl& c) { stopAllOutput(c); });
  return 1;
}

int CAdcPhCom1PortCtl::_06SerialPortReadyForRead() {
  withConnection([this](CPhConnectionCtl& c) { stopAllOutput(c); });
  return 0;
}

int CAdcPhCom1PortCtl::_07isReady4digit() {
  // The other outputs stop before the stylus output starts, all under one hold of the device lock,
  // so the polling thread can't read a frame halfway through the switch.
  withConnection([](CPhConnectionCtl& c) {
    c.stopCapture();
    c.stopContinuousPno();
    c.stopTcpExport();
    c.startStylusPno();
  });
  // Here 0 means that a dataset is set and 1 that none is.
  return dataset() ? 0 : 1;
}

int CAdcPhCom1PortCtl::_09serialPortStartReading(int) {
  // Connecting and stopping share one lock, so no frame is read between them.
  withConnection([this](CPhConnectionCtl& c) {
    c.connectDevice();
    stopAllOutput(c);
  });
  askResetStage(DIGIT_STAGE_OPEN);
  return 1;
}

// The ring and the dataset.

CAdcPhCom6Record::CAdcPhCom6Record() : m_ring(std::make_unique<std::array<RingEntry, kRingSize>>()) {
  _01initDigitBuff();
}

CAdcPhCom6Record::~CAdcPhCom6Record() = default;

int CAdcPhCom6Record::_01initDigitBuff() {
  // Takes both locks together, so neither a store nor a take can meet the clearing. The mutexes
  // aren't recursive: a caller that already holds either one would deadlock.
  std::scoped_lock lock(m_producerMutex, m_dataMutex);
  for (RingEntry& e : *m_ring) {
    e.newPoint.store(0, std::memory_order_relaxed);
    e.point.zeroPt();
    e.raw.zeroPts();
    e.text.Empty();
  }
  // From -1 both sides step to (-1 + 1) % 1000 = 0, so writer and reader start at the same entry.
  m_nWriteIdx.store(-1, std::memory_order_release);
  m_nReadIdx.store(-1, std::memory_order_release);
  return 1;
}

// The writer fills the next entry only when the reader has taken it: a full ring refuses the
// new point instead of overwriting one the reader may be copying, so the order is kept.
int CAdcPhCom6Record::storeEntry(const CLxyzRxyz& point, const CPhRxxFloatSet& raw, const CString& text) {
  // After entry 999 the index wraps: (999 + 1) % 1000 = 0. Fullness is judged by the entry's flag,
  // not by comparing indices, so all 1,000 entries can hold unread points.
  const int next = (m_nWriteIdx.load(std::memory_order_relaxed) + 1) % kRingSize;
  RingEntry& e = (*m_ring)[size_t(next)];
  if (e.newPoint.load(std::memory_order_acquire)) {
    ++m_nDropped;
    return 0;
  }
  e.point = point;
  e.raw = raw;
  e.text = text;
  m_nWriteIdx.store(next, std::memory_order_relaxed);
  // The flag is set last, with release order, so a reader that sees 1 also sees the complete
  // point, stations and text.
  e.newPoint.store(1, std::memory_order_release);
  return 1;
}

// Returns -2 without a console, 0 when nothing was stored (rest stage, no valid point, full ring)
// and 1 after a store; `text` is written only in that last case.
int CAdcPhCom6Record::readNewPt(CString& text) {
  CLxyzRxyz point;
  CPhRxxFloatSet raw;
  CString frameText;
  point.zeroPt();
  raw.zeroPts();
  {
    // The device lock ends with this block, before the producer lock is taken, so clearing the
    // ring never waits for a slow device read.
    std::lock_guard lock(m_devMutex);
    if (!m_pConnect) return -2;
    m_pConnect->readPoint(point, raw, frameText);
  }
  CDigitDataqv* ds = dataset();
  // Tested after the read, so frames measured during rest are taken from the console and
  // discarded.
  if (ds && ds->stage.load() == DIGIT_STAGE_REST) return 0;
  if (point.status == 0) return 0;
  std::lock_guard lock(m_producerMutex);
  if (!storeEntry(point, raw, frameText)) return 0;
  text.Format("Polhemus2020 Read id:%d \n", m_nWriteIdx.load(std::memory_order_relaxed));
  return 1;
}

int CAdcPhCom6Record::sendNewPt(CLxyzRxyz* point, CPhRxxFloatSet* raw) {
  // Ownership is taken before the first check, so every return frees both objects; the caller must
  // not use them after the call.
  std::unique_ptr<CLxyzRxyz> p(point);
  std::unique_ptr<CPhRxxFloatSet> r(raw);
  {
    std::lock_guard lock(m_devMutex);
    if (!m_pConnect) return -2;
  }
  CDigitDataqv* ds = dataset();
  if (ds && ds->stage.load() == DIGIT_STAGE_REST) return 0;
  if (!p || !r) return -2;
  if (p->status == 0) return 0;
  std::lock_guard lock(m_producerMutex);
  return storeEntry(*p, *r, CString());
}

// Takes one point from the ring. A point that finds no dataset, or that phStoreNewPoint refuses,
// is consumed and also gives 0, the same result as an empty ring; `out` is then left unwritten.
int CAdcPhCom6Record::processNewPt(float* out) {
  std::lock_guard lock(m_dataMutex);
  const int next = (m_nReadIdx.load(std::memory_order_relaxed) + 1) % kRingSize;
  RingEntry& e = (*m_ring)[size_t(next)];
  if (!e.newPoint.load(std::memory_order_acquire)) return 0;
  // Copied before the flag is cleared, because from then on the writer may reuse the entry.
  CLxyzRxyz point = e.point;
  CPhRxxFloatSet raw = e.raw;
  m_nReadIdx.store(next, std::memory_order_relaxed);
  e.newPoint.store(0, std::memory_order_release);

  CDigitDataqv* ds = dataset();
  if (!ds) return 0;
  const CLxyzRxyz* stored = phStoreNewPoint(*ds, point, raw);
  if (!stored) return 0;
  phCopyPoint(*stored, out);
  return 1;
}

void CAdcPhCom6Record::invalidateViewer() { phInvalidateViewer(dataset()); }

int CAdcPhCom6Record::checkList(bool sensorList) {
  CDigitDataqv* ds = dataset();
  if (!ds) return 0;
  // The callback clears the ring, which locks m_dataMutex itself, so it has to be called while
  // that mutex is free.
  return phStartPointList(*ds, sensorList, m_dataMutex, [this] {
    _01initDigitBuff();
    invalidateViewer();
  });
}

int CAdcPhCom6Record::xCheckSensorData4NewDigit() { return checkList(true); }
int CAdcPhCom6Record::xCheckShapeData4NewDigit() { return checkList(false); }

int CAdcPhCom6Record::xCheckFiducialData4NewDigit() {
  CDigitDataqv* ds = dataset();
  if (ds) {
    // Rest comes first so that the producer drops new points while the old fiducials and queued
    // points are cleared. Otherwise a late point could be stored as the first new fiducial.
    ds->stage = DIGIT_STAGE_REST;
    phForgetFiducials(*ds, m_dataMutex);
  }
  _01initDigitBuff();
  invalidateViewer();
  if (ds) ds->stage = DIGIT_STAGE_FIDUCIAL_BEGIN;
  return 1;
}

int CAdcPhCom6Record::xCheckTrackData4NewDigit() {
  CDigitDataqv* ds = dataset();
  // The same rest, clear, start order keeps points queued for an earlier stage out of the track.
  if (ds) ds->stage = DIGIT_STAGE_REST;
  _01initDigitBuff();
  if (ds) ds->stage = DIGIT_STAGE_TRACK;
  return 1;
}
