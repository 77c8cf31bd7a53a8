// The tracker devices: discovery over the registered links, USB and the serial port, the P&O
// buffer, the reader thread of continuous and stylus output, frame export, and result texts.
#include "pdi/PDI.h"

#include "afxui/Wnd.h"
#include "pdi/PdiExport.h"
#include "pdi/PdiLink.h"
#include "pdi/PdiSerial.h"
#include "usb/UsbDevice.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace pdi {
namespace {

// Guards the provider list and the id counter. It is held only to change or copy the list, not
// while a provider runs.
std::mutex g_providersMutex;
std::vector<std::pair<int, LinkProvider>> g_providers;
int g_nextProvider = 1;

std::mutex g_posterMutex;
MessagePoster g_poster;

// Sends a message through the installed poster, or through PostMessage when there is none. Without
// a window it does nothing and returns FALSE, so output can run with no window at all.
BOOL post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!window) return FALSE;
  MessagePoster poster;
  {
    std::lock_guard lock(g_posterMutex);
    // The poster is copied and then called outside the lock, so it may itself call
    // setMessagePoster() without a deadlock.
    poster = g_poster;
  }
  if (poster) return poster(window, message, wParam, lParam);
  return ::PostMessage(window, message, wParam, lParam);
}

constexpr uint16_t kPolhemusVendor = 0x0F44;

}  // namespace

// Ids count upwards and are not reused, so an old id cannot remove a later provider.
int addLinkProvider(LinkProvider provider) {
  std::lock_guard lock(g_providersMutex);
  const int id = g_nextProvider++;
  g_providers.emplace_back(id, std::move(provider));
  return id;
}

// An unknown id changes nothing. A discovery already under way works on its own copy of the list
// and may still call the removed provider.
void removeLinkProvider(int id) {
  std::lock_guard lock(g_providersMutex);
  std::erase_if(g_providers, [id](const auto& p) { return p.first == id; });
}

void setMessagePoster(MessagePoster poster) {
  std::lock_guard lock(g_posterMutex);
  g_poster = std::move(poster);
}

}  // namespace pdi

// Bytes one item takes in a frame: three 4-byte values for position or orientation, nine for the
// direction cosines, four for the quaternion. An unknown item counts as 0.
int pdiItemSize(int item) {
  switch (item) {
    case PDI_ODATA_CRLF: return 2;
    case PDI_ODATA_POS:
    case PDI_ODATA_ORI: return 12;
    case PDI_ODATA_DIRCOS: return 36;
    case PDI_ODATA_QTRN: return 16;
    case PDI_ODATA_TIMESTAMP:
    case PDI_ODATA_FRAMECOUNT:
    case PDI_ODATA_FRAMETS: return 4;
    default: return 0;
  }
}

CPDImdat::CPDImdat() : m_items{PDI_ODATA_POS, PDI_ODATA_ORI, PDI_ODATA_CRLF} {}

BOOL CPDImdat::Append(int item) {
  // Refuses items outside the known range and a 33rd entry. The same item may be appended more
  // than once.
  if (item < 0 || item > PDI_ODATA_FRAMETS || m_items.size() >= 32) return FALSE;
  m_items.push_back(item);
  return TRUE;
}

// An 8-byte header plus the items. The default list of position, orientation and CRLF gives 8 + 12
// + 12 + 2 = 34 bytes.
int CPDImdat::frameSize() const {
  int size = 8;
  for (int item : m_items) size += pdiItemSize(item);
  return size;
}

// The argument is an index into the table, not a rate: 4 gives 19200, 7 gives 115200, and anything
// outside 0 to 7 gives 0.
DWORD CPDIser::bitsPerSecond(int baudRate) {
  static const DWORD kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  return baudRate >= 0 && baudRate < 8 ? kRates[baudRate] : 0;
}

void CPDIbiterr::Parse(char16_t* out, int size) const {
  if (!out || size <= 0) return;
  const CString t = text();
  // One unit is kept for the terminator: with size 5 at most 4 characters are copied and out[4] is
  // set to 0.
  const int n = std::min(t.GetLength(), size - 1);
  for (int i = 0; i < n; ++i) out[i] = t[i];
  out[n] = 0;
}

CString CPDIbiterr::text() const {
  if (m_bits == 0) return CString("No BIT errors");
  CString t;
  t.Format(CString("BIT errors 0x%08x"), static_cast<unsigned>(m_bits));
  return t;
}

// Turns a result code into text. A code without an entry is shown in hex so that it is not lost,
// and a non-zero device error is appended in brackets.
CString CPDIdev::ResultStr(DWORD code, DWORD deviceError) {
  const char* text = nullptr;
  switch (code) {
    case PI_NOERROR: text = "No error"; break;
    case PI_DATA_ERR_READ: text = "Error reading P&O data"; break;
    case PI_DATA_ERR_MALFORMED: text = "Damaged P&O frame from the tracker"; break;
    case PI_DATA_WARN_FRAME_DROPPED: text = "P&O frame dropped"; break;
    case PI_DATA_WARN_BUFFER_WRAP: text = "P&O buffer wrapped"; break;
    case PI_LINK_ERR_NOT_CONNECTED: text = "Tracker not connected"; break;
    case PI_LINK_ERR_WRITE: text = "Error writing to the tracker"; break;
    case PI_LINK_ERR_TIMEOUT: text = "The tracker did not answer in time"; break;
    case PI_LINK_ERR_LOST: text = "Connection to the tracker lost"; break;
    case PI_CNX_ERR_NONE_FOUND: text = "No tracker found"; break;
    case PI_CNX_ERR_PORT: text = "Serial port could not be opened"; break;
    case PI_CNX_ERR_USB_NO_READER: text = "USB tracker found, but it could not be opened or did not answer"; break;
    case PI_CNX_ERR_USE_FASTRAK: text = "Fastrak found: connect with the Fastrak device"; break;
    case PI_CNX_ERR_USE_G4: text = "G4 found: connect with the G4 device"; break;
    case PI_CNX_ERR_G4_CALFILE: text = "G4 source calibration file not set"; break;
    case PI_CNX_ERR_G4_UNSUPPORTED:
      text = "G4 protocol is not available on this system: the G4 cannot be connected";
      break;
    case PI_CMD_ERR_NOT_SUPPORTED: text = "Command not supported by this tracker"; break;
    case PI_CMD_ERR_BAD_ARGUMENT: text = "Invalid argument"; break;
    case PI_CMD_ERR_NO_BUFFER: text = "No P&O buffer or buffer too small"; break;
    case PI_CMD_ERR_BUSY: text = "P&O output is running"; break;
    case PI_CMD_ERR_NO_DATA: text = "No P&O data"; break;
    case PI_CMD_ERR_EXPORT: text = "Export could not be started"; break;
    default: break;
  }
  CString s;
  if (text)
    s = CString(text);
  else
    s.Format(CString("Unknown result 0x%08x"), static_cast<unsigned>(code));
  if (deviceError) s.AppendFormat(CString(" (device error %u)"), static_cast<unsigned>(deviceError));
  return s;
}

struct CPDIdev::Impl {
  explicit Impl(Kind k) : kind(k) {}

  Kind kind;
  // Taken by the calls that use the link. The output thread takes it once at its start, so a
  // thread that may still be starting must not be joined while this is held.
  mutable std::recursive_mutex mutex;  // calls and the link
  std::unique_ptr<pdi::TrackerLink> link;
  CPDIser serial;
  CPDImdat dataList;
  std::atomic<uint32_t> lastResult{PI_NOERROR};
  bool liberty = true;
  CString calFile;

  // P&O buffer and the position of the last frame written.
  std::mutex bufferMutex;
  // Points at the caller's memory or at ownBuffer; null means that the next store() sets up its
  // own.
  BYTE* buffer = nullptr;
  DWORD bufferSize = 0;
  std::vector<BYTE> ownBuffer;
  DWORD writePos = 0;
  BYTE* lastFrame = nullptr;
  DWORD lastSize = 0;
  std::atomic<DWORD> hostFrames{0};

  // Output thread.
  std::thread reader;
  // stop is the request to the output thread, running its state. The thread clears running itself,
  // also when the link is lost, so reader can still be joinable while running is false.
  std::atomic<bool> stop{false};
  std::atomic<bool> running{false};
  HWND window = nullptr;

  pdi::Exporter exporter;

  // Copies a block into the buffer (starting again at its beginning when it does not fit);
  // false when the block is larger than the buffer.
  bool store(const std::vector<uint8_t>& block, BYTE*& at) {
    std::lock_guard lock(bufferMutex);
    // Without a buffer from the caller, 64 KiB are allocated at the first frame and kept for the
    // following ones.
    if (!buffer) {
      ownBuffer.assign(65536, 0);
      buffer = ownBuffer.data();
      bufferSize = DWORD(ownBuffer.size());
    }
    if (block.empty() || block.size() > bufferSize) return false;
    // A frame is not split across the end. With 100 bytes and frames of 34, two go to 0 and 34;
    // the third would end at 102, so it goes to 0 and overwrites the first. Pointers handed out
    // earlier then show the newer data.
    if (writePos + block.size() > bufferSize) writePos = 0;
    at = buffer + writePos;
    std::memcpy(at, block.data(), block.size());
    writePos += DWORD(block.size());
    lastFrame = at;
    lastSize = DWORD(block.size());
    hostFrames.fetch_add(1);
    return true;
  }

  // Stops the output thread and waits for it; without a thread it only resets the flag. stop is
  // cleared again afterwards, so the request does not carry over to a later run.
  void joinReader() {
    stop = true;
    if (reader.joinable()) reader.join();
    stop = false;
  }
};

CPDIdev::CPDIdev() : CPDIdev(Kind::generic) {}
CPDIdev::CPDIdev(Kind kind) : m(std::make_unique<Impl>(kind)) {}

CPDIdev::~CPDIdev() {
  // The thread works on Impl by reference and uses the link, so it must have ended before either
  // is touched or destroyed.
  m->joinReader();
  if (m->link) m->link->stopOutput();
}

void CPDIdev::setResult(ePiErrCode code) { m->lastResult = code; }
ePiErrCode CPDIdev::GetLastResult() const { return static_cast<ePiErrCode>(m->lastResult.load()); }
CString CPDIdev::GetLastResultStr() const { return ResultStr(m->lastResult.load(), 0); }

void CPDIdev::Trace(BOOL, int) {}
void CPDIdev::Log(BOOL) {}
void CPDIdev::LogASCII(BOOL) {}

void CPDIdev::SetSerialIF(const CPDIser* serial) {
  std::lock_guard lock(m->mutex);
  if (serial) m->serial = *serial;
}

// The pointer is only borrowed: the device keeps ownership, and Disconnect() destroys the link.
pdi::TrackerLink* CPDIdev::link() const {
  std::lock_guard lock(m->mutex);
  return m->link.get();
}

// Tries the registered providers in order, then USB, then the serial port. The first link found
// decides the outcome, even when accept() turns it down. An existing connection is kept and simply
// reported.
ePiCommType CPDIdev::DiscoverCnx(BOOL) {
  std::lock_guard lock(m->mutex);
  if (m->link) {
    setResult(PI_NOERROR);
    return m->link->commType();
  }
  // A link found for a tracker this device class does not drive says which class does.
  auto accept = [&](std::unique_ptr<pdi::TrackerLink> found) -> ePiCommType {
    const ePiTrackerType type = found->trackerType();
    const bool fastrak = type == PI_TRK_FASTRAK || type == PI_TRK_FT3;
    if (type == PI_TRK_G4) {
      setResult(PI_CNX_ERR_USE_G4);
      return PI_CNX_NONE;
    }
    if (fastrak && m->kind != Kind::fastrak) {
      setResult(PI_CNX_ERR_USE_FASTRAK);
      return PI_CNX_NONE;
    }
    if (!fastrak && m->kind == Kind::fastrak) {
      setResult(PI_CNX_ERR_NONE_FOUND);
      return PI_CNX_NONE;
    }
    // The link is given the settings made before the connection, so the Liberty form and data list
    // chosen earlier apply from the first frame.
    m->link = std::move(found);
    m->link->setLibertyForm(m->liberty);
    m->link->setDataList(m->dataList);
    setResult(PI_NOERROR);
    return m->link->commType();
  };
  std::vector<pdi::LinkProvider> providers;
  {
    std::lock_guard plock(pdi::g_providersMutex);
    // Copies the providers, so they run without the list's lock and may add or remove providers
    // themselves.
    for (auto& p : pdi::g_providers) providers.push_back(p.second);
  }
  for (auto& provider : providers)
    if (auto found = provider(m->serial)) return accept(std::move(found));

  // USB: only when the device tree shows a Polhemus device.
  bool usbTracker = false;
  for (const auto& d : usb::opener().devices())
    if (d.vendorId == pdi::kPolhemusVendor) usbTracker = true;
  if (usbTracker && (m->kind == Kind::generic || m->kind == Kind::fastrak)) {
    ePiErrCode why = PI_CNX_ERR_NONE_FOUND;
    if (auto found = pdi::openUsbTracker(m->kind == Kind::fastrak, why)) return accept(std::move(found));
    // A Fastrak on USB ends the search with its own hint; any other failure goes on to the serial
    // port.
    if (why == PI_CNX_ERR_USE_FASTRAK) {
      setResult(PI_CNX_ERR_USE_FASTRAK);
      return PI_CNX_NONE;
    }
  }

  if (m->serial.enabled()) {
    ePiErrCode why = PI_CNX_ERR_NONE_FOUND;
    if (auto found = pdi::openSerialTracker(m->serial, m->kind == Kind::fastrak, why)) return accept(std::move(found));
    if (why == PI_CNX_ERR_USE_FASTRAK) {
      setResult(PI_CNX_ERR_USE_FASTRAK);
      return PI_CNX_NONE;
    }
  }
  // If a tracker was seen on USB but nothing could be opened, the result says so instead of
  // claiming that none was found.
  setResult(usbTracker ? PI_CNX_ERR_USB_NO_READER : PI_CNX_ERR_NONE_FOUND);
  return PI_CNX_NONE;
}

BOOL CPDIdev::Disconnect() {
  // The join comes before the lock: the output thread needs the same mutex at its start, and
  // waiting for it with the mutex held could block both.
  m->joinReader();
  std::lock_guard lock(m->mutex);
  m->exporter.stopAll();
  if (m->link) {
    // Output is ended on the link before the link is destroyed.
    m->link->stopOutput();
    m->link.reset();
  }
  m->running = false;
  setResult(PI_NOERROR);
  return TRUE;
}

BOOL CPDIdev::CnxReady() const {
  std::lock_guard lock(m->mutex);
  return m->link != nullptr;
}

ePiTrackerType CPDIdev::TrackerType() const {
  std::lock_guard lock(m->mutex);
  return m->link ? m->link->trackerType() : PI_TRK_UNKNOWN;
}

namespace {
// The common frame of a device call: connected and not in output (unless allowed).
#define PDI_NEED_LINK(allowRunning)                        \
  std::lock_guard lock(m->mutex);                          \
  if (!m->link) {                                          \
    setResult(PI_LINK_ERR_NOT_CONNECTED);                  \
    return FALSE;                                          \
  }                                                        \
  if (!(allowRunning) && m->running) {                     \
    setResult(PI_CMD_ERR_BUSY);                            \
    return FALSE;                                          \
  }
}  // namespace

// The station argument is ignored: one list serves the whole device. It is remembered only after
// the link has accepted it, so a refused list leaves GetSDataList() unchanged.
BOOL CPDIdev::SetSDataList(int, const CPDImdat& list) {
  PDI_NEED_LINK(false)
  if (!m->link->setDataList(list)) {
    setResult(PI_CMD_ERR_NOT_SUPPORTED);
    return FALSE;
  }
  m->dataList = list;
  setResult(PI_NOERROR);
  return TRUE;
}

BOOL CPDIdev::GetSDataList(int, CPDImdat& list) {
  PDI_NEED_LINK(true)
  list = m->dataList;
  setResult(PI_NOERROR);
  return TRUE;
}

BOOL CPDIdev::GetBITErrs(CPDIbiterr& errors) {
  PDI_NEED_LINK(false)
  DWORD bits = 0;
  const bool ok = m->link->bitErrors(bits);
  errors.setBits(bits);
  setResult(ok ? PI_NOERROR : PI_LINK_ERR_TIMEOUT);
  return ok;
}

BOOL CPDIdev::ClearBITErrs() {
  PDI_NEED_LINK(false)
  const bool ok = m->link->clearBitErrors();
  setResult(ok ? PI_NOERROR : PI_LINK_ERR_TIMEOUT);
  return ok;
}

// Every failure of the link is reported as a timeout, whatever its cause.
BOOL CPDIdev::GetStationMap(DWORD& map) {
  PDI_NEED_LINK(false)
  const bool ok = m->link->stationMap(map);
  setResult(ok ? PI_NOERROR : PI_LINK_ERR_TIMEOUT);
  return ok;
}

BOOL CPDIdev::SetStationMap(DWORD map) {
  PDI_NEED_LINK(false)
  const bool ok = m->link->setStationMap(map);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIdev::GetDetectedStationMap(DWORD& map) { return GetStationMap(map); }

// Reads the map, changes one bit and writes it back. Stations count from 1, so station 3 is bit 2:
// a map of 0x1 becomes 0x5 when it is switched on.
BOOL CPDIdev::EnableStation(int station, BOOL on) {
  if (station < 1 || station > 32) {
    setResult(PI_CMD_ERR_BAD_ARGUMENT);
    return FALSE;
  }
  DWORD map = 0;
  if (!GetStationMap(map)) return FALSE;
  const DWORD bit = DWORD(1) << (station - 1);
  return SetStationMap(on ? (map | bit) : (map & ~bit));
}

// Counts the set bits of the station map. 0 can also mean that the map could not be read;
// GetLastResult() tells the two apart.
int CPDIdev::StationCount() {
  DWORD map = 0;
  if (!GetStationMap(map)) return 0;
  return __builtin_popcount(map);
}

// Upper limit by tracker type, not the number of sensors plugged in. It is 0 while not connected,
// since TrackerType() then reports unknown.
int CPDIdev::MaxSensors() {
  const ePiTrackerType type = TrackerType();
  switch (type) {
    case PI_TRK_LIBERTY: return 16;
    case PI_TRK_PATRIOT: return 2;
    case PI_TRK_FASTRAK:
    case PI_TRK_FT3: return 4;
    case PI_TRK_UNKNOWN: return 0;
    default: return 8;
  }
}

// Station 0 and those above 32 are refused; a negative station is passed on to the link.
BOOL CPDIdev::SetSStylusMode(int station, int mode) {
  PDI_NEED_LINK(false)
  if (mode < PI_STYMODE_MOUSE || mode > PI_STYMODE_TOGGLE || station == 0 || station > 32) {
    setResult(PI_CMD_ERR_BAD_ARGUMENT);
    return FALSE;
  }
  const bool ok = m->link->setStylusMode(station, mode);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIdev::GetSStylusMode(int, int& mode) {
  PDI_NEED_LINK(true)
  mode = PI_STYMODE_MOUSE;
  setResult(PI_NOERROR);
  return TRUE;
}

BOOL CPDIdev::ResetTracker() {
  // Ends any output first. The thread clears running before it exits, so the busy check below does
  // not refuse the reset.
  m->joinReader();
  PDI_NEED_LINK(false)
  const bool ok = m->link->reset();
  setResult(ok ? PI_NOERROR : PI_LINK_ERR_TIMEOUT);
  return ok;
}

BOOL CPDIdev::GetMetric(BOOL& centimetres) {
  PDI_NEED_LINK(false)
  bool cm = true;
  const bool ok = m->link->metric(cm);
  centimetres = cm ? TRUE : FALSE;
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIdev::SetMetric(BOOL centimetres) {
  PDI_NEED_LINK(false)
  const bool ok = m->link->setMetric(centimetres != FALSE);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIdev::WhoAmI(CString& text) {
  PDI_NEED_LINK(false)
  const bool ok = m->link->whoAmI(text);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

// size is the caller's capacity on entry and the length of the answer on return. One place is kept
// for a terminator: with size 10, at most 9 bytes of the answer are kept. On failure size becomes
// 0.
BOOL CPDIdev::TxtCmd(const CString& command, int& size, CString& response) {
  PDI_NEED_LINK(false)
  std::string answer;
  const bool ok = m->link->textCommand(command.toUtf8(), answer);
  const size_t limit = size > 0 ? size_t(size - 1) : 0;
  if (answer.size() > limit) answer.resize(limit);
  response = CString(answer.c_str());
  size = ok ? int(answer.size()) : 0;
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

// Stores the pointer without copying, so the memory must outlive its use here. Null or size 0 goes
// back to the device's own buffer. Refused during output, because the thread is writing to the
// current one.
BOOL CPDIdev::SetPnoBuffer(BYTE* buffer, DWORD size) {
  if (m->running) {
    setResult(PI_CMD_ERR_BUSY);
    return FALSE;
  }
  std::lock_guard lock(m->bufferMutex);
  if (!buffer || size == 0) {
    m->buffer = nullptr;
    m->bufferSize = 0;
  } else {
    m->buffer = buffer;
    m->bufferSize = size;
    m->ownBuffer.clear();
  }
  // The old position and last frame belong to the previous buffer, so LastPnoPtr() has no data
  // until a new frame is stored.
  m->writePos = 0;
  m->lastFrame = nullptr;
  m->lastSize = 0;
  setResult(PI_NOERROR);
  return TRUE;
}

BOOL CPDIdev::ResetHostFrameCount() {
  m->hostFrames = 0;
  setResult(PI_NOERROR);
  return TRUE;
}

BOOL CPDIdev::ResetFrameCount() {
  PDI_NEED_LINK(false)
  m->link->resetFrameCount();
  setResult(PI_NOERROR);
  return TRUE;
}

BOOL CPDIdev::ResetTimeStamp() {
  PDI_NEED_LINK(false)
  m->link->resetTimeStamp();
  setResult(PI_NOERROR);
  return TRUE;
}

// Requests one frame and copies it into the P&O buffer. The frame returned points into that
// buffer, not into the link, and lasts until later frames overwrite it.
BOOL CPDIdev::ReadSinglePnoBuf(BYTE*& frame, DWORD& size) {
  PDI_NEED_LINK(false)
  std::vector<uint8_t> block;
  ePiErrCode error = PI_NOERROR;
  if (!m->link->readFrame(block, error)) {
    // A link that fails without giving a reason is reported as a read error, so a FALSE return
    // does not come with PI_NOERROR.
    setResult(error == PI_NOERROR ? PI_DATA_ERR_READ : error);
    return FALSE;
  }
  BYTE* at = nullptr;
  if (!m->store(block, at)) {
    setResult(PI_CMD_ERR_NO_BUFFER);
    return FALSE;
  }
  frame = at;
  size = DWORD(block.size());
  setResult(PI_NOERROR);
  return TRUE;
}

// Takes only the buffer's lock, so it also works while output is running.
BOOL CPDIdev::LastPnoPtr(BYTE*& frame, DWORD& size) {
  std::lock_guard lock(m->bufferMutex);
  if (!m->lastFrame) {
    setResult(PI_CMD_ERR_NO_DATA);
    return FALSE;
  }
  frame = m->lastFrame;
  size = m->lastSize;
  setResult(PI_NOERROR);
  return TRUE;
}

// Counts the frames stored since the last reset, by single reads and output alike; frames that did
// not fit the buffer are not included.
BOOL CPDIdev::LastHostFrameCount(DWORD& count) {
  count = m->hostFrames.load();
  setResult(PI_NOERROR);
  return TRUE;
}

namespace {

// Runs output on the link until stopped: every block goes into the buffer, to the exports
// and, as WM_PI_RAWDATA_READY, to the window.
void runOutput(CPDIdev::Impl& d) {
  pdi::post(d.window, WM_PI_DATA_STARTED, 0, 0);
  // The link stays while output runs (Disconnect and the stops join this thread first), and
  // the calls that touch it are refused meanwhile: it is read without the device's lock.
  pdi::TrackerLink* link;
  {
    std::lock_guard lock(d.mutex);
    link = d.link.get();
  }
  std::vector<uint8_t> block;
  while (!d.stop && link) {
    ePiErrCode error = PI_NOERROR;
    // The wait is bounded, so a silent tracker does not keep the loop from seeing stop; a timeout
    // is normal here and posts nothing.
    const bool ok = link->nextFrame(block, 20, error);
    if (!ok) {
      if (error == PI_LINK_ERR_TIMEOUT) continue;
      pdi::post(d.window, WM_PI_RAWDATA_ERROR, error, 0);
      // Only a lost or missing connection ends the run. Other errors are posted and reading goes
      // on with the next frame.
      if (error == PI_LINK_ERR_LOST || error == PI_LINK_ERR_NOT_CONNECTED) break;
      continue;
    }
    BYTE* at = nullptr;
    if (!d.store(block, at)) {
      pdi::post(d.window, WM_PI_RAWDATA_WARNING, PI_DATA_WARN_FRAME_DROPPED, 0);
      continue;
    }
    d.exporter.send(block.data(), block.size());
    // The window gets the size and a pointer into the P&O buffer, not a copy, so it should use the
    // frame before the buffer wraps onto it.
    pdi::post(d.window, WM_PI_RAWDATA_READY, WPARAM(block.size()), LPARAM(reinterpret_cast<intptr_t>(at)));
  }
  // The link is quiet before running is cleared, because from then on other calls may use the link
  // again.
  if (link) link->stopOutput();
  d.running = false;
  pdi::post(d.window, WM_PI_DATA_STOPPED, 0, 0);
}

}  // namespace

// Both output modes start the same way; a second start while one runs is refused.
static BOOL startOutput(CPDIdev& dev, CPDIdev::Impl& d, HWND window, bool stylus, ePiErrCode& result) {
  std::lock_guard lock(d.mutex);
  if (!d.link) {
    result = PI_LINK_ERR_NOT_CONNECTED;
    return FALSE;
  }
  if (d.running) {
    result = PI_CMD_ERR_BUSY;
    return FALSE;
  }
  // Joining with the mutex held works here: running is already false, so the thread is long past
  // the point where it takes the mutex. Assigning to a thread that is still joinable would end the
  // program.
  if (d.reader.joinable()) d.reader.join();  // a run that ended by itself
  if (!d.link->startOutput(stylus)) {
    result = PI_LINK_ERR_WRITE;
    return FALSE;
  }
  (void)dev;
  // Window and flags are set before the thread starts, as it reads them at once. With running set
  // here, a second start is refused even before the thread gets going.
  d.window = window;
  d.stop = false;
  d.running = true;
  d.reader = std::thread([&d] { runOutput(d); });
  result = PI_NOERROR;
  return TRUE;
}

BOOL CPDIdev::StartContPno(HWND window) {
  ePiErrCode r;
  const BOOL ok = startOutput(*this, *m, window, false, r);
  setResult(r);
  return ok;
}

BOOL CPDIdev::StartStylusPno(HWND window) {
  ePiErrCode r;
  const BOOL ok = startOutput(*this, *m, window, true, r);
  setResult(r);
  return ok;
}

// CnxReady() has released the mutex by the time of the join, so the thread can finish. Stopping
// when nothing runs succeeds as well.
BOOL CPDIdev::StopContPno() {
  if (!CnxReady()) {
    setResult(PI_LINK_ERR_NOT_CONNECTED);
    return FALSE;
  }
  m->joinReader();
  setResult(PI_NOERROR);
  return TRUE;
}

BOOL CPDIdev::StopStylusPno() { return StopContPno(); }

BOOL CPDIdev::StartTCPExport(const char* address, USHORT port) {
  const bool ok = m->exporter.startTcp(address ? address : "0.0.0.0", port);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_EXPORT);
  return ok;
}
BOOL CPDIdev::CancelTCPExport() {
  const bool ok = m->exporter.stop(pdi::Exporter::tcp);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_EXPORT);
  return ok;
}
BOOL CPDIdev::StartUDPExport(const char* address, USHORT port) {
  const bool ok = m->exporter.startUdp(address ? address : "127.0.0.1", port);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_EXPORT);
  return ok;
}
BOOL CPDIdev::CancelUDPExport() {
  const bool ok = m->exporter.stop(pdi::Exporter::udp);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_EXPORT);
  return ok;
}
BOOL CPDIdev::StartPipeExport(const CString& path) {
  const bool ok = m->exporter.startPipe(path.toUtf8());
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_EXPORT);
  return ok;
}
BOOL CPDIdev::CancelPipeExport() {
  const bool ok = m->exporter.stop(pdi::Exporter::pipe);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_EXPORT);
  return ok;
}

CPDIfastrak::CPDIfastrak() : CPDIdev(Kind::fastrak) {}
// The choice is remembered without a link and applied by DiscoverCnx(); with a link it takes
// effect at once.
void CPDIfastrak::EmulateLibertyPno(BOOL on) {
  std::lock_guard lock(m->mutex);
  m->liberty = on != FALSE;
  if (m->link) m->link->setLibertyForm(m->liberty);
}

CPDIg4::CPDIg4() : CPDIdev(Kind::g4) {}

// An empty path is stored too, which clears an earlier one, but the call then returns FALSE.
BOOL CPDIg4::SetSrcCalFilePath(const CString& path) {
  std::lock_guard lock(m->mutex);
  m->calFile = path;
  setResult(path.IsEmpty() ? PI_CMD_ERR_BAD_ARGUMENT : PI_NOERROR);
  return !path.IsEmpty();
}

ePiCommType CPDIg4::DiscoverCnx(BOOL) {
  std::lock_guard lock(m->mutex);
  // The G4's wire protocol is not public: with its calibration file the device still refuses.
  setResult(m->calFile.IsEmpty() ? PI_CNX_ERR_G4_CALFILE : PI_CNX_ERR_G4_UNSUPPORTED);
  return PI_CNX_NONE;
}

// Fastrak configuration calls: each goes to the link as a station setting.

BOOL CPDIfastrak::setValues(char command, int station, const std::vector<float>& v) {
  PDI_NEED_LINK(false)
  if (station == 0 || station > 4) {
    setResult(PI_CMD_ERR_BAD_ARGUMENT);
    return FALSE;
  }
  const bool ok = m->link->setValues(command, station, v);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

// Unlike setValues(), this accepts station 0 for system settings. An answer with another number of
// values than count is a failure, so callers can index out up to count - 1 unchecked.
BOOL CPDIfastrak::values(char command, int station, std::vector<float>& out, size_t count) {
  PDI_NEED_LINK(false)
  if (station < 0 || station > 4) {
    setResult(PI_CMD_ERR_BAD_ARGUMENT);
    return FALSE;
  }
  out.clear();
  const bool ok = m->link->values(command, station, out) && out.size() == count;
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIfastrak::control(char command, int station) { return setValues(command, station, {}); }

// v is written only on success; after a failure the caller's vector is unchanged.
BOOL CPDIfastrak::vec(char command, int station, PDI3vec& v) {
  std::vector<float> out;
  if (!values(command, station, out, 3)) return FALSE;
  v = {out[0], out[1], out[2]};
  return TRUE;
}

BOOL CPDIfastrak::setVec(char command, int station, const PDI3vec& v) {
  return setValues(command, station, {v.x, v.y, v.z});
}

BOOL CPDIfastrak::filter(char command, CPDIfilter& f) {
  std::vector<float> out;
  // Filters are system settings (station 0 on the wire, whatever station is selected).
  if (!values(command, 0, out, 4)) return FALSE;
  f = {out[0], out[1], out[2], out[3]};
  return TRUE;
}

BOOL CPDIfastrak::setFilter(char command, const CPDIfilter& f) {
  PDI_NEED_LINK(false)
  const bool ok = m->link->setValues(command, 0, {f.m_fSensitivity, f.m_fLowValue, f.m_fHighValue, f.m_fMaxTransRate});
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIfastrak::SetPresetFilters(int preset) {
  // Sensitivity, low, high, maximum transition rate; a low value of 1 means no filtering.
  static const CPDIfilter kPresets[] = {
      {0.0f, 1.0f, 1.0f, 0.0f}, {0.2f, 0.2f, 0.8f, 0.95f}, {0.5f, 0.1f, 0.8f, 0.95f}, {1.0f, 0.05f, 0.8f, 0.95f}};
  if (preset < PI_FILTER_NONE || preset > PI_FILTER_HEAVY) {
    setResult(PI_CMD_ERR_BAD_ARGUMENT);
    return FALSE;
  }
  // The preset is the index into the table. If the attitude filter is refused, the position filter
  // is not sent, and the result is that of the last call made.
  return SetAttFilter(kPresets[preset]) && SetPosFilter(kPresets[preset]);
}

BOOL CPDIfastrak::GetSIncrement(int station, float& increment) {
  std::vector<float> out;
  if (!values('I', station, out, 1)) return FALSE;
  increment = out[0];
  return TRUE;
}

BOOL CPDIfastrak::SetSIncrement(int station, float increment) { return setValues('I', station, {increment}); }

BOOL CPDIfastrak::GetSHemiTrack(int station, BOOL& on) {
  PDI3vec h;
  if (!vec('H', station, h)) return FALSE;
  // Tracking has no query of its own here: it counts as on when the hemisphere vector reads back
  // as exactly (0, 0, 0).
  on = h.x == 0.0f && h.y == 0.0f && h.z == 0.0f;
  return TRUE;
}

BOOL CPDIfastrak::GetSAlignment(int station, PDI3vec& origin, PDI3vec& xPoint, PDI3vec& yPoint) {
  std::vector<float> out;
  // Nine values in one answer, three for each point, in the order in which SetSAlignment() sends
  // them.
  if (!values('A', station, out, 9)) return FALSE;
  origin = {out[0], out[1], out[2]};
  xPoint = {out[3], out[4], out[5]};
  yPoint = {out[6], out[7], out[8]};
  return TRUE;
}

BOOL CPDIfastrak::SetSAlignment(int station, const PDI3vec& o, const PDI3vec& x, const PDI3vec& y) {
  return setValues('A', station, {o.x, o.y, o.z, x.x, x.y, x.z, y.x, y.y, y.z});
}

BOOL CPDIfastrak::GetSyncMode(int& mode) {
  std::vector<float> out;
  if (!values('y', 0, out, 1)) return FALSE;
  mode = int(out[0]);
  return TRUE;
}

BOOL CPDIfastrak::SetSyncMode(int mode) {
  // The range is checked before the connection, so a bad mode reports a bad argument even when no
  // tracker is connected.
  if (mode < 0 || mode > 2) {
    setResult(PI_CMD_ERR_BAD_ARGUMENT);
    return FALSE;
  }
  PDI_NEED_LINK(false)
  const bool ok = m->link->setValues('y', 0, {float(mode)});
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIfastrak::GetCfgLabel(CString& label) {
  PDI_NEED_LINK(false)
  std::string text;
  const bool ok = m->link->label(text);
  // At most 50 bytes are taken, the same limit as when the label is set. On failure the caller's
  // label is unchanged.
  if (ok) label = CString(text.substr(0, 50).c_str());
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIfastrak::SetCfgLabel(const CString& label) {
  PDI_NEED_LINK(false)
  std::string text = label.toUtf8();
  // The label is one line of printable text on the wire.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = ' ';
  // The text is cut after the replacement above, which works byte by byte: a character that takes
  // two bytes in UTF-8 becomes two spaces and uses two of the 50.
  if (text.size() > 50) text.resize(50);
  const bool ok = m->link->setLabel(text);
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIfastrak::ResetCfg() {
  PDI_NEED_LINK(false)
  const bool ok = m->link->resetConfig();
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIfastrak::SaveStartupCfg() {
  PDI_NEED_LINK(false)
  const bool ok = m->link->saveConfig();
  setResult(ok ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  return ok;
}

BOOL CPDIfastrak::GetFrameRate(LONGLONG& rate) {
  PDI_NEED_LINK(false)
  rate = m->link->frameRate();
  setResult(rate > 0 ? PI_NOERROR : PI_CMD_ERR_NOT_SUPPORTED);
  // A rate of 0 or less means that the link has none to give. It is still written to the caller,
  // so the return value has to be checked.
  return rate > 0;
}
