// The serial digitiser reader: port objects by tracker kind, the port steps, the point ring and
// the dispatch of points into the dataset.
#include "acquisition/digitiser/ph_ndi_acquisition/DigitTrackADC.h"

#include "acquisition/digitiser/ph_digital_acquisition/PhTracker.h"

#include "acquisition/ports/serial_port/DigTrkCommandHandl.h"
#include "acquisition/ports/serial_port/SerialPortqv7ReadNDI.h"
#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "outside/ph_digital_data/DigitData.h"

#include <memory>
#include <new>

// Drives a serial digitiser and carries its readings into a dataset. The port steps create, open,
// configure and close the port objects under one device lock, waking a blocked read before they
// take it. readNewPt holds that lock while it reads, then puts a valid point into a fixed ring;
// pushed points enter the same ring through sendNewPt. processNewPt takes the next ring entry and
// stores it in the dataset under a separate lock. The dataset's stage steers the flow: in the rest
// stage new points are dropped, which lets the fiducial and track commands empty the ring before a
// new stage begins.
const char* const kDigitTrackKindNames[6] = {"PH FastRak1999", "PH FastRak2020", "PH FastScan",
                                             "ND Accedo",      "ND Aurora",      "ND Polaris"};

namespace {
constexpr const char* kWrongKind = "Wrong Digital Tracking system?!";
constexpr const char* kInitFailed = "Initialize serial port for Polhemus failed ";
}  // namespace

// ---- CDigitTrackADC

CDigitTrackADC::CDigitTrackADC() = default;

CDigitTrackADC::~CDigitTrackADC() { clean(); }

int CDigitTrackADC::wrongKind(int result) {
  AfxMessageBox(CString(kWrongKind));
  return result;
}

int CDigitTrackADC::notAvailable(int kind) {
  // The range test guards the table index: kind 3 gives "ND Accedo is not available!", while -1 or
  // 6 gives "This tracker is not available!".
  const char* name = kind >= 0 && kind < 6 ? kDigitTrackKindNames[kind] : "This tracker";
  AfxMessageBox(CString::Formatted(CString("%s is not available!"), name));
  return 0;
}

void CDigitTrackADC::setStage(int stage) {
  // The atomic pointer is loaded once, so the test and the write use the same dataset even if
  // setRecordDataset swaps it in between.
  if (CDigitDataqv* ds = m_pDigitData.load()) ds->stage = stage;
}

// Holds the device for the object's lifetime. The mutex is not recursive, so a method that has one
// of these must call the ...Locked helpers; calling checkInit or cleanPortND from there would
// block the thread on itself.
CDigitTrackADC::DeviceAccess::DeviceAccess(CDigitTrackADC& reader) : m_reader(reader) {
  // A read in progress holds the device until a reading comes: wake it first.
  if (m_reader.m_readersInside.load() > 0 && m_reader.m_pSerialPort) {
    m_reader.m_pSerialPort->stopCurrentReading();
    // Remembers that the stop was raised here, so the destructor withdraws a stop only when this
    // object asked for one.
    m_interrupted = true;
  }
  m_reader.m_deviceMutex.lock();
}

CDigitTrackADC::DeviceAccess::~DeviceAccess() {
  // The stop is withdrawn before the mutex is released, otherwise the next read could get in, see
  // the stop still requested and report a failed read. The port is tested again because the step
  // in between may have deleted it.
  if (m_interrupted && m_reader.m_pSerialPort) m_reader.m_pSerialPort->resetStopReading();
  m_reader.m_deviceMutex.unlock();
}

// Creates the port object of the current kind if there is none, but does not open it. The caller
// must hold the device. Kinds 1 and 2 have no port object here and end in the wrong-kind message.
int CDigitTrackADC::checkInitLocked() {
  const int kind = m_nTrackerKind.load();
  if (kind == DIGIT_TRACK_FASTRAK_1999) {
    // The nothrow form gives null instead of an exception, so a failed allocation ends in the
    // message and 0.
    if (!m_pSerialPort) m_pSerialPort = new (std::nothrow) CSerialPortqvx;
    if (!m_pSerialPort) {
      AfxMessageBox(CString(kInitFailed));
      return 0;
    }
    return 1;
  }
  if (isNdiKind(kind)) {
    if (!m_pCommandHandl) m_pCommandHandl = new (std::nothrow) CDigTrkCommandHandlqv;
    if (!m_pCommandHandl) {
      AfxMessageBox(CString(kInitFailed));
      return 0;
    }
    return 1;
  }
  return wrongKind(0);
}

int CDigitTrackADC::checkInit() {
  DeviceAccess device(*this);
  return checkInitLocked();
}

int CDigitTrackADC::checkInitCom4Polhemus(int renew) {
  DeviceAccess device(*this);
  // A nonzero renew closes and deletes the old port object so that a new one is made below; with 0
  // an existing object is kept as it is, open or not.
  if (renew) cleanPortPohemusLocked();
  if (!m_pSerialPort) m_pSerialPort = new (std::nothrow) CSerialPortqvx;
  if (!m_pSerialPort) {
    AfxMessageBox(CString(kInitFailed));
    return 0;
  }
  return 1;
}

int CDigitTrackADC::checkInitCom4ND(int renew) {
  DeviceAccess device(*this);
  if (renew) cleanPortNDLocked();
  if (!m_pCommandHandl) m_pCommandHandl = new (std::nothrow) CDigTrkCommandHandlqv;
  if (!m_pCommandHandl) {
    AfxMessageBox(CString(kInitFailed));
    return 0;
  }
  return 1;
}

void CDigitTrackADC::cleanPortNDLocked() {
  if (!m_pCommandHandl) return;
  m_pCommandHandl->portCloseClean();
  delete m_pCommandHandl;
  // Null is how the other methods recognise that no port object exists, so the pointer is cleared
  // together with the delete.
  m_pCommandHandl = nullptr;
}

void CDigitTrackADC::cleanPortPohemusLocked() {
  if (!m_pSerialPort) return;
  m_pSerialPort->closeComDefORW();
  delete m_pSerialPort;
  m_pSerialPort = nullptr;
}

int CDigitTrackADC::cleanPortND() {
  DeviceAccess device(*this);
  cleanPortNDLocked();
  return 1;
}

int CDigitTrackADC::cleanPortPohemus() {
  DeviceAccess device(*this);
  cleanPortPohemusLocked();
  return 1;
}

// The destructor also comes through here. After an earlier clean both pointers are null, and the
// helpers return at once.
int CDigitTrackADC::clean() {
  DeviceAccess device(*this);
  cleanPortNDLocked();
  cleanPortPohemusLocked();
  return 1;
}

int CDigitTrackADC::setRecordDataset(CDigitData9File* ds) {
  // This is an unchecked downcast: the object passed in must really be a CDigitDataqv. Null stays
  // null and detaches the reader from its dataset.
  CDigitDataqv* data = static_cast<CDigitDataqv*>(ds);
  m_pDigitData = data;
  if (data) data->inUse = 1;
  return 1;
}

// ---- CDigitTrackADC1PortCtl

int CDigitTrackADC1PortCtl::_01SerialPortCloseClean() {
  // The kind is loaded once so that the whole step acts on one value, even if the tracker list
  // changes meanwhile. The port is closed but its object is kept, and a later open step can use it
  // again.
  const int kind = m_nTrackerKind.load();
  {
    DeviceAccess device(*this);
    if (kind == DIGIT_TRACK_FASTRAK_1999) {
      if (m_pSerialPort) m_pSerialPort->closeComDefORW();
    } else if (isNdiKind(kind)) {
      if (m_pCommandHandl) m_pCommandHandl->portCloseClean();
    } else {
      return wrongKind(0);
    }
  }
  setStage(DIGIT_STAGE_OPEN);
  return 1;
}

// The caller must hold the device. Each step needs the one before it: the object, the open port,
// its parameters, then the Polhemus set-up. checkInitLocked has already turned away kinds 1 and 2,
// so only the optical kinds reach the last line.
int CDigitTrackADC1PortCtl::openInitLocked() {
  if (!checkInitLocked()) return 0;
  const int kind = m_nTrackerKind.load();
  if (kind == DIGIT_TRACK_FASTRAK_1999) {
    if (!m_pSerialPort->openComORW(m_strPortName)) return 0;
    if (!m_pSerialPort->setComParmDefault()) return 0;
    // The overlapped set-up before the Polhemus read time-outs: after them it leaves reads that
    // wait without end for a full buffer, and no reading ever comes back.
    m_pSerialPort->initReadOLPh();
    m_pSerialPort->initializePolhemus();
    return 1;
  }
  // The optical trackers have no protocol client: the port is not set up for them.
  return notAvailable(kind);
}

int CDigitTrackADC1PortCtl::_02SerialPortOpenInit() {
  // The lock is taken here and not in openInitLocked, because the reset step calls that method
  // while it already holds the device.
  DeviceAccess device(*this);
  return openInitLocked();
}

int CDigitTrackADC1PortCtl::_03SerialPortSetting() {
  const int kind = m_nTrackerKind.load();
  if (kind == DIGIT_TRACK_FASTRAK_1999) {
    {
      DeviceAccess device(*this);
      if (!m_pSerialPort) m_pSerialPort = new (std::nothrow) CSerialPortqvx;
      if (!m_pSerialPort) {
        setStage(DIGIT_STAGE_OPEN);
        AfxMessageBox(CString("Polhemus controlling dill is NULL"));
        return 0;
      }
      // The settings change the open port: the reading thread waits meanwhile.
      m_pSerialPort->showSerialPortSetDlg();
    }
  } else if (isNdiKind(kind)) {
    if (!m_pCommandHandl) {
      setStage(DIGIT_STAGE_OPEN);
      AfxMessageBox(CString("Serial port   is NULL"));
      return 0;
    }
    DeviceAccess device(*this);
    m_pCommandHandl->setupSerialPort();
  } else {
    return wrongKind(0);
  }
  setStage(DIGIT_STAGE_START);
  return 1;
}

// Only asks the read to end and does not wait for it. For the Polhemus port the request stands
// until resetStopReading, which the start step calls, as does a DeviceAccess that interrupted a
// read.
int CDigitTrackADC1PortCtl::_04serialPortStopReading() {
  // Without the device lock: this is what wakes a reader blocked in a read.
  const int kind = m_nTrackerKind.load();
  if (kind == DIGIT_TRACK_FASTRAK_1999) {
    if (m_pSerialPort) m_pSerialPort->stopCurrentReading();
  } else if (isNdiKind(kind)) {
    if (m_pCommandHandl) m_pCommandHandl->digiTrackStop();
  } else {
    return wrongKind(0);
  }
  return 1;
}

int CDigitTrackADC1PortCtl::_06SerialPortReadyForRead() {
  const int kind = m_nTrackerKind.load();
  DeviceAccess device(*this);
  if (kind == DIGIT_TRACK_FASTRAK_1999) {
    if (!m_pSerialPort || !m_pSerialPort->isSerialPortOpening()) {
      AfxMessageBox(CString("Is the Digital Device turn on?!"));
      return 0;
    }
    // One successful way of clearing the input is enough: clearReadErr is tried only when
    // purgeComRead returns 0.
    if (m_pSerialPort->purgeComRead() || m_pSerialPort->clearReadErr()) return 1;
    AfxMessageBox(CString("error in prepare for clean reading!"));
    return 0;
  }
  if (isNdiKind(kind)) {
    if (!m_pCommandHandl) {
      AfxMessageBox(CString("Please open the port first!"));
      return 0;
    }
    return m_pCommandHandl->isReady4Read();
  }
  return wrongKind(0);
}

int CDigitTrackADC1PortCtl::_07isReady4digit() {
  const int kind = m_nTrackerKind.load();
  if (kind == DIGIT_TRACK_FASTRAK_1999 && !m_pSerialPort) return 0;
  if (isNdiKind(kind) && !m_pCommandHandl) return 0;
  if (kind != DIGIT_TRACK_FASTRAK_1999 && !isNdiKind(kind)) return 0;
  return m_pDigitData ? 0 : 1;
}

int CDigitTrackADC1PortCtl::_08SerialPortCloseCleanReset() {
  const int kind = m_nTrackerKind.load();
  if (kind != DIGIT_TRACK_FASTRAK_1999 && !isNdiKind(kind)) return wrongKind(0);
  {
    DeviceAccess device(*this);
    if (kind == DIGIT_TRACK_FASTRAK_1999 && m_pSerialPort) {
      if (m_pSerialPort->isSerialPortOpening()) {
        m_pSerialPort->closeComDefORW();
      } else if (!openInitLocked()) {
        return 0;
      }
      m_pSerialPort->initializePolhemus();
      m_pSerialPort->initReadOLPh();
    }
    // An optical tracker was never set up (no protocol client): nothing to reset, only to
    // close and remove.
    cleanPortNDLocked();
    // Both port objects are gone after a reset, so the next open step creates a new one. Until
    // then readNewPt finds no port and returns -2.
    cleanPortPohemusLocked();
  }
  setStage(DIGIT_STAGE_OPEN);
  return 1;
}

// Opens nothing: a Polhemus port must already be open, otherwise the result is 0. Success leaves
// the stage at DIGIT_STAGE_OPEN, so a caller that wants another stage has to set it afterwards.
int CDigitTrackADC1PortCtl::_09serialPortStartReading(int) {
  const int kind = m_nTrackerKind.load();
  bool started = false;
  {
    DeviceAccess device(*this);
    if (kind == DIGIT_TRACK_FASTRAK_1999) {
      if (m_pSerialPort && m_pSerialPort->isSerialPortOpening()) {
        m_pSerialPort->resetStopReading();  // starting is the owner's reset of an earlier stop
        started = true;
      }
    } else if (isNdiKind(kind)) {
      // No protocol client: the tracker cannot start, and saying so is its real state.
      return notAvailable(kind);
    } else {
      return wrongKind(0);
    }
  }
  if (!started) return 0;
  setStage(DIGIT_STAGE_OPEN);
  return 1;
}

// ---- CDigitTrackADC6Record

CDigitTrackADC6Record::CDigitTrackADC6Record() : m_ring(kRingSize) {}

// The caller must hold m_ringMutex. With both indices at -1, the first push and the first look
// both go to entry 0.
void CDigitTrackADC6Record::initBuffLocked() {
  for (RingEntry& e : m_ring) {
    e.isNew = 0;
    e.point.zeroPt();
    e.raw.zeroPts();
    e.text.Empty();
  }
  m_nWriteIndex = -1;
  m_nReadIndex = -1;
}

int CDigitTrackADC6Record::_01initDigitBuff() {
  std::lock_guard lock(m_ringMutex);
  initBuffLocked();
  return 1;
}

int CDigitTrackADC6Record::currentFiducialIndex() {
  // The reading thread may be storing a point in the same dataset, so the index is read under the
  // lock that processNewPt holds while storing.
  std::lock_guard lock(m_datasetMutex);
  CDigitDataqv* ds = m_pDigitData.load();
  return ds ? ds->currentFiducial : -1;
}

int CDigitTrackADC6Record::writeIndex() const {
  std::lock_guard lock(m_ringMutex);
  return m_nWriteIndex;
}

int CDigitTrackADC6Record::readIndex() const {
  std::lock_guard lock(m_ringMutex);
  return m_nReadIndex;
}

void CDigitTrackADC6Record::pushLocked(const CLxyzRxyz& point, const CPhRxxFloatSet& raw) {
  // The index wraps after the last entry: 998 goes to 999, and 999 + 1 reaches kRingSize and goes
  // to 0. The entry is taken over whether or not it was read, so the consumer must stay less than
  // a full round behind.
  m_nWriteIndex = m_nWriteIndex + 1 >= kRingSize ? 0 : m_nWriteIndex + 1;
  RingEntry& e = m_ring[size_t(m_nWriteIndex)];
  e.point = point;
  e.raw = raw;
  e.text.Empty();
  e.isNew = 1;
}

int CDigitTrackADC6Record::readNewPt(CString&) {
  const int kind = m_nTrackerKind.load();
  CLxyzRxyz point;
  CPhRxxFloatSet raw;
  // Keeps -2 when no read was attempted, because the kind is not read here or there is no port
  // object.
  int r = -2;
  {
    // The count rises before the lock is requested, so DeviceAccess can see this reader from then
    // on. The destructor lowers it on the early return as well, after the device lock has been
    // released.
    struct Inside {
      std::atomic<int>& n;
      explicit Inside(std::atomic<int>& c) : n(c) { ++n; }
      ~Inside() { --n; }
    } inside(m_readersInside);
    std::lock_guard device(m_deviceMutex);
    if (kind == DIGIT_TRACK_FASTRAK_1999 && m_pSerialPort) {
      // A closed or stopped port answers at once; that is a failed read, not "no point".
      if (!m_pSerialPort->isSerialPortOpening() || m_pSerialPort->isStopRequested()) return -1;
      r = m_pSerialPort->readPohemusTrackerPosition(point, raw);
    }
    // The optical trackers have no protocol client: nothing can be read from them.
  }
  if (r == -2) return -2;
  // In the rest stage the device is still read, but the reading is dropped here before it reaches
  // the ring.
  if (CDigitDataqv* ds = m_pDigitData.load(); ds && ds->stage.load() == DIGIT_STAGE_REST) return 0;
  if (r < 0) return -1;
  if (r == 0 || point.status == 0) return 0;
  // The device lock is already released, so a slow read never keeps users of the ring waiting.
  std::lock_guard lock(m_ringMutex);
  pushLocked(point, raw);
  return 1;
}

int CDigitTrackADC6Record::sendNewPt(CLxyzRxyz* point, CPhRxxFloatSet* raw) {
  // Ownership is taken before the first return, so a point refused because of stage, kind or a
  // null partner is still deleted.
  std::unique_ptr<CLxyzRxyz> p(point);
  std::unique_ptr<CPhRxxFloatSet> q(raw);
  if (CDigitDataqv* ds = m_pDigitData.load(); ds && ds->stage.load() == DIGIT_STAGE_REST) return 0;
  if (m_nTrackerKind.load() != DIGIT_TRACK_FASTRAK_2020) return -2;
  if (!p || !q) return -2;
  if (p->status == 0) return 0;
  std::lock_guard lock(m_ringMutex);
  pushLocked(*p, *q);
  return 1;
}

int CDigitTrackADC6Record::processNewPt(float* out) {
  CLxyzRxyz point;
  CPhRxxFloatSet raw;
  {
    // The entry is copied out under the ring lock and stored under the dataset lock; the two are
    // not held together here, so a slow store does not hold up the writer.
    std::lock_guard lock(m_ringMutex);
    // The read index moves only onto a new entry: a look at an empty ring must not step past
    // the writer, or the next point would be skipped.
    const int next = m_nReadIndex + 1 >= kRingSize ? 0 : m_nReadIndex + 1;
    RingEntry& e = m_ring[size_t(next)];
    // With the read index at 4 and entry 5 not yet written, the result is 0 and the index stays at
    // 4; once entry 5 is written, the next call finds it.
    if (!e.isNew) return 0;
    m_nReadIndex = next;
    // Without this the same point would be delivered again when the read index comes round.
    e.isNew = 0;
    point = e.point;
    raw = e.raw;
  }
  std::lock_guard lock(m_datasetMutex);
  CDigitDataqv* ds = m_pDigitData.load();
  // The entry has already left the ring, so without a dataset the point is gone and out is not
  // touched.
  if (!ds) return 0;
  const CLxyzRxyz* stored = phStoreNewPoint(*ds, point, raw);
  if (!stored) return 0;
  phCopyPoint(*stored, out);
  CDigitData::setNewPo(*stored);
  return 1;
}

void CDigitTrackADC6Record::invalidateViewer() { phInvalidateViewer(m_pDigitData.load()); }

int CDigitTrackADC6Record::checkPointList(bool sensors) {
  CDigitDataqv* ds = m_pDigitData.load();
  if (!ds) return 0;
  // The callback empties the ring and refreshes the viewer as part of starting the list. The
  // dialog sets the new stage only when the result is 1.
  return phStartPointList(*ds, sensors, m_datasetMutex, [this] {
    _01initDigitBuff();
    invalidateViewer();
  });
}

int CDigitTrackADC6Record::xCheckSensorData4NewDigit() { return checkPointList(true); }

int CDigitTrackADC6Record::xCheckShapeData4NewDigit() { return checkPointList(false); }

int CDigitTrackADC6Record::xCheckFiducialData4NewDigit() {
  CDigitDataqv* ds = m_pDigitData.load();
  if (ds) {
    // The rest stage comes first so that points arriving while the lists and the ring are emptied
    // are dropped; the new stage is set last, when both are empty. Without a dataset only the ring
    // is emptied and the viewer refreshed.
    ds->stage = DIGIT_STAGE_REST;
    phForgetFiducials(*ds, m_datasetMutex);
  }
  _01initDigitBuff();
  invalidateViewer();
  if (ds) ds->stage = DIGIT_STAGE_FIDUCIAL_BEGIN;
  return 1;
}

int CDigitTrackADC6Record::xCheckTrackData4NewDigit() {
  CDigitDataqv* ds = m_pDigitData.load();
  // The same order as for the fiducials: drop new points, empty the ring, then let track points
  // in.
  if (ds) ds->stage = DIGIT_STAGE_REST;
  _01initDigitBuff();
  if (ds) ds->stage = DIGIT_STAGE_TRACK;
  return 1;
}

// ---- CDigitTrackADCqv

int CDigitTrackADCqv::setupDigitracker() {
  const int kind = m_nTrackerKind.load();
  if (kind == DIGIT_TRACK_FASTRAK_1999) {
    {
      DeviceAccess device(*this);
      if (!m_pSerialPort) m_pSerialPort = new (std::nothrow) CSerialPortqvx;
      if (!m_pSerialPort) {
        AfxMessageBox(CString(kInitFailed));
        return 0;
      }
      m_pSerialPort->initSerialPort();
      // The device stays locked while the settings are shown, so the reading thread cannot use the
      // port in between.
      m_pSerialPort->showSerialPortSetDlg();
    }
    return 1;
  }
  if (isNdiKind(kind)) return notAvailable(kind);
  AfxMessageBox(CString("Unsupported hardware!?"));
  return 0;
}
