// The response package record, its keyboard, mouse, value and result layers and its archive.
// The sound monitor's operations are in ResponsePackageSound.cpp.
#include "ResponsePackage.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"

#include <cstdlib>
#include <cstring>

// The result stimulus block, shared by a package and its copies and released with the last.
// A package that forgets the stimulus while it is the only holder hands the block back unreleased.
struct CResponsePackage::ResultStimHolder {
  // Built only by holdResultStim, for a block that is not null. The block must come from
  // std::malloc, since the destructor gives it to std::free.
  explicit ResultStimHolder(void* p) : block(p) {}
  ~ResultStimHolder() {
    if (!keep) std::free(block);
  }
  // Not copyable: two holders of one block would each free it. Packages share the one holder
  // through their shared_ptr instead.
  ResultStimHolder(const ResultStimHolder&) = delete;
  ResultStimHolder& operator=(const ResultStimHolder&) = delete;
  void* block;
  // Set by forgetResultStim just before the last reference goes; the destructor then leaves the
  // block to whoever else has its address.
  bool keep = false;
};

namespace {

// The derived fields must agree with each other: block align is 1 channel * 8 bits / 8 = 1 byte,
// and bytes per second is 11025 samples * 1 byte = 11025. A change of rate, channels or bits has
// to be carried into both.
WAVEFORMATEX monitorFormat() {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 1;
  f.nSamplesPerSec = CResponsePackage::kSndMonitorRate;
  f.nAvgBytesPerSec = CResponsePackage::kSndMonitorRate;
  f.nBlockAlign = 1;
  f.wBitsPerSample = 8;
  f.cbSize = 0;
  return f;
}

constexpr const char* kWrongFormat = "CResponsePackage9File:: wrong file format!";

}  // namespace

// --- record ---

CResponsePackage::CResponsePackage() : m_wfxCapture(monitorFormat()) {}

// The member initialisers run first, so the assignment starts from a package with no ring and no
// results and has nothing old to release.
CResponsePackage::CResponsePackage(const CResponsePackage& other) { *this = other; }

// Three kinds of ownership are handled in turn: plain fields by value, the ring by a new
// allocation, the result stimulus by sharing its holder. Whatever stimulus this package held
// before loses one holder and is freed if that was the last.
CResponsePackage& CResponsePackage::operator=(const CResponsePackage& other) {
  // Needed for more than speed: allocSndBuffer drops the old ring before anything is copied, so a
  // self-assignment would lose its samples.
  if (this == &other) return *this;
  copyRecordFields(other);
  if (other.m_pSndBuffer && other.m_nSndRingSize > 0) {
    allocSndBuffer(other.m_nSndRingSize);
    // The size is this package's own, set by allocSndBuffer and equal to the other's once the
    // allocation has succeeded; after a failed one there is no ring and the copy is skipped.
    if (m_pSndBuffer) std::memcpy(m_pSndBuffer.get(), other.m_pSndBuffer.get(), size_t(m_nSndRingSize));
  } else {
    m_pSndBuffer.reset();
    m_nSndRingSize = 0;
  }
  m_pResultStim = other.m_pResultStim;
  m_pResultTrig = other.m_pResultTrig;
  return *this;
}

CResponsePackage::~CResponsePackage() = default;

// A field added to the record must be added here too. Both assignment and loading go through this
// list, so one left out would keep its old value in copies and be lost from loaded files.
void CResponsePackage::copyRecordFields(const CResponsePackage& o) {
  m_nResponseDevice = o.m_nResponseDevice;
  m_nResponseTime = o.m_nResponseTime;
  m_nResponseCount = o.m_nResponseCount;
  m_nListItemId = o.m_nListItemId;
  m_nKeyStrokeCount = o.m_nKeyStrokeCount;
  m_nKeyCode = o.m_nKeyCode;
  m_nKeyboardExtra = o.m_nKeyboardExtra;
  m_strKeyStrokes = o.m_strKeyStrokes;
  m_nKeyboardResponseMode = o.m_nKeyboardResponseMode;
  m_nMouseActionId = o.m_nMouseActionId;
  m_nMouseButtonId = o.m_nMouseButtonId;
  m_nLeftButtonCount = o.m_nLeftButtonCount;
  m_ptLeftButton = o.m_ptLeftButton;
  m_nLeftButtonTime = o.m_nLeftButtonTime;
  m_nRightButtonCount = o.m_nRightButtonCount;
  m_ptRightButton = o.m_ptRightButton;
  m_nRightButtonTime = o.m_nRightButtonTime;
  m_nSndResponseCount = o.m_nSndResponseCount;
  m_fSndGain = o.m_fSndGain;
  m_nSndThreshold = o.m_nSndThreshold;
  m_nSndBufferLength = o.m_nSndBufferLength;
  m_wfxCapture = o.m_wfxCapture;
  m_nSndMonitorStarted = o.m_nSndMonitorStarted;
  m_nSndWriteIndex = o.m_nSndWriteIndex;
  m_nSndReadIndex = o.m_nSndReadIndex;
  m_nSndLastDetectTime = o.m_nSndLastDetectTime;
  m_nSndHoldTime = o.m_nSndHoldTime;
  m_bShowResultStim = o.m_bShowResultStim;
  m_bChangeStimTime = o.m_bChangeStimTime;
  m_dNewStimTime = o.m_dNewStimTime;
  m_bChangeStimIntvl = o.m_bChangeStimIntvl;
  m_dNewStimIntvl = o.m_dNewStimIntvl;
  m_bSendResultTrig = o.m_bSendResultTrig;
}

// The net pipe (80) has no name here and gives "Unknown", as does no device (0), although
// getResponseValue has a text for it.
CString CResponsePackage::getResponseDevice() const {
  switch (m_nResponseDevice) {
    case kRespDeviceKeyboard: return CString("Keyboard");
    case kRespDeviceMouse: return CString("Mouse");
    case kRespDeviceParallel: return CString("Parallel");
    case kRespDeviceSerial: return CString("Serial");
    case kRespDeviceUsb: return CString("USB");
    case kRespDeviceSound: return CString("Sound");
    case kRespDeviceVideo: return CString("Video");
    default: return CString("Unknown");
  }
}

int CResponsePackage::setListItemId(int id) {
  m_nListItemId = id;
  return m_nListItemId;
}

// The size is set last, so it is above 0 only while a ring exists. A size of 0 or less just
// removes the old ring. The indices are not touched; callers bring them into line.
void CResponsePackage::allocSndBuffer(int size) {
  m_pSndBuffer.reset();
  m_nSndRingSize = 0;
  if (size <= 0) return;
  m_pSndBuffer.reset(new (std::nothrow) BYTE[size_t(size)]);
  if (!m_pSndBuffer) return;
  std::memset(m_pSndBuffer.get(), kSndSilence, size_t(size));
  m_nSndRingSize = size;
}

void CResponsePackage::fitSndIndicesToRing() {
  if (!m_pSndBuffer) return;
  // An index equal to the ring size is kept, as it stands for the ring's end. With a ring of 11025
  // bytes, 11025 stays and 11026 becomes 0.
  for (int* index : {&m_nSndWriteIndex, &m_nSndReadIndex})
    if (*index < 0 || *index > m_nSndRingSize) *index = 0;
}

// Null drops the current hold. In either case the former block is freed here if no copy of the
// package still shares it.
void CResponsePackage::holdResultStim(void* stim) {
  if (resultStim() == stim) return;  // already held: taking it again would release it
  m_pResultStim = stim ? std::make_shared<ResultStimHolder>(stim) : nullptr;
}

void CResponsePackage::forgetResultStim() {
  // With a single holder the block survives and the caller must take care of it. With two, only
  // the count falls to 1: the flag stays false and the other package still frees the block in the
  // end, so the caller must not free it.
  if (m_pResultStim && m_pResultStim.use_count() == 1) m_pResultStim->keep = true;
  m_pResultStim.reset();
}

void* CResponsePackage::resultStim() const { return m_pResultStim ? m_pResultStim->block : nullptr; }

// --- keyboard and mouse ---

int CResponsePackage1Keyboard::recordKeystroke(UINT ch) {
  m_nResponseTime = int(timeGetTime());
  m_nResponseDevice = kRespDeviceKeyboard;
  m_nKeyCode = int(ch);
  ++m_nKeyStrokeCount;
  CString one;
  one.Format("%c", int(ch));
  m_strKeyStrokes += one;
  ++m_nResponseCount;
  return 1;
}

// Clears the keys only: the device, response time, total response count and keyboard mode stay as
// they were.
int CResponsePackage1Keyboard::resetResponseKeyboardPkg() {
  m_nKeyCode = 0;
  m_nKeyboardExtra = 0;
  m_nKeyStrokeCount = 0;
  m_strKeyStrokes.Empty();
  return 0;
}

int CResponsePackage2Mouse::setMouseActionID(int id) {
  m_nMouseActionId = id;
  return m_nMouseActionId;
}

int CResponsePackage2Mouse::setMouseButtonID(int id) {
  m_nMouseButtonId = id;
  return m_nMouseButtonId;
}

CString CResponsePackage2Mouse::getMouseResponseValue() const {
  switch (m_nMouseButtonId) {
    case kRespMouseLeft: return CString("Left Button");
    case kRespMouseMiddle: return CString("Middle Button");
    case kRespMouseRight: return CString("Right Button");
    default: return CString("Non");
  }
}

// The count, time and place arrive by reference, so one body serves both buttons and leaves the
// other button's fields alone. The clock is read once, so the button's time and the response's
// time are equal.
int CResponsePackage2Mouse::recordMouseDown(CPoint point, int button, int& count, int& time, CPoint& at) {
  const int t = int(timeGetTime());
  ++count;
  ++m_nResponseCount;
  m_nResponseTime = t;
  time = t;
  at = point;
  m_nResponseDevice = kRespDeviceMouse;
  m_nMouseButtonId = button;
  m_nMouseActionId = 1;
  return 1;
}

int CResponsePackage2Mouse::recordLeftMouseDown(CPoint point) {
  return recordMouseDown(point, kRespMouseLeft, m_nLeftButtonCount, m_nLeftButtonTime, m_ptLeftButton);
}

int CResponsePackage2Mouse::recordRightMouseDown(CPoint point) {
  return recordMouseDown(point, kRespMouseRight, m_nRightButtonCount, m_nRightButtonTime, m_ptRightButton);
}

// --- the fixed value texts ---

CString CResponsePackage3ParallelPortNetPipe::getParallelPortValue() const { return CString("Parallel01"); }
CString CResponsePackage3ParallelPortNetPipe::getNetPipeValue() const { return CString("NetPipe1"); }
CString CResponsePackage4SerialPort::getSerialPortValue() const { return CString("Serial01"); }
CString CResponsePackage4UsbPort::getUsbPortValue() const { return CString("Usb01"); }
CString CResponsePackage6Video::getVideoResponseValue() const { return CString("Video01"); }

// The text follows the device of the last response, so data left from another device does not
// show. For the keyboard it is the whole collected text, not just the last key.
CString CResponsePackage7ResponseValue::getResponseValue() const {
  switch (m_nResponseDevice) {
    case kRespDeviceKeyboard: return m_strKeyStrokes;
    case kRespDeviceMouse: return getMouseResponseValue();
    case kRespDeviceParallel: return getParallelPortValue();
    case kRespDeviceSerial: return getSerialPortValue();
    case kRespDeviceUsb: return getUsbPortValue();
    case kRespDeviceSound: return getSoundResponseValue();
    case kRespDeviceVideo: return getVideoResponseValue();
    case kRespDeviceNetPipe: return getNetPipeValue();
    default: return CString("None");
  }
}

// --- results ---

int CResponsePackage8SelectResults::setResponseSelectedStim(void* s) {
  holdResultStim(s);
  if (!s) return 0;
  m_bShowResultStim = 1;
  return 1;
}

int CResponsePackage8SelectResults::setResponseSelectedTrig(void* t) {
  m_pResultTrig = t;
  if (!t) return 0;
  m_bSendResultTrig = 1;
  return 1;
}

// The flag is cleared even when nothing is held; the result tells only whether a stimulus was
// there to forget.
int CResponsePackage8SelectResults::removeResponseSelectStim() {
  m_bShowResultStim = 0;
  if (!m_pResultStim) return 0;
  forgetResultStim();
  return 1;
}

int CResponsePackage8SelectResults::removeResponseSelectTrig() {
  m_bSendResultTrig = 0;
  if (!m_pResultTrig) return 0;
  m_pResultTrig = nullptr;
  return 1;
}

// Stimulus and trigger count only with both flag and object, because an archive brings the flags
// but not the objects. With all four flags set and neither object present the total is 2, the time
// and interval changes.
int CResponsePackage8SelectResults::getTotalResults() const {
  int n = 0;
  if (m_bShowResultStim && resultStim()) ++n;
  if (m_bSendResultTrig && m_pResultTrig) ++n;
  if (m_bChangeStimTime) ++n;
  if (m_bChangeStimIntvl) ++n;
  return n;
}

CString CResponsePackage8SelectResults::getInfoShowResultStim() const {
  return CString(m_bShowResultStim && resultStim() ? "Show Result Stim" : "None");
}

CString CResponsePackage8SelectResults::getInfoSendResultTrig() const {
  return CString(m_bSendResultTrig && m_pResultTrig ? "Send Trig" : "None");
}

// %f writes six decimals: a new time of 1.5 gives "Change Time:1.500000".
CString CResponsePackage8SelectResults::getInfoChangeStimTime() const {
  if (!m_bChangeStimTime) return CString("None");
  return CString::Formatted("Change Time:%f", m_dNewStimTime);
}

CString CResponsePackage8SelectResults::getInfoChangeStimIntvl() const {
  if (!m_bChangeStimIntvl) return CString("None");
  return CString::Formatted("Change Intvl:%f", m_dNewStimIntvl);
}

// --- archive ---

int CResponsePackage9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kArchiveTag) << int(kVersion20140912);
    return serialize20140912(ar);
  }
  // Loaded into a copy of the fields, so that a refused file leaves the package as it was;
  // fields an old version lacks keep the package's values. An archive that ends early raises
  // its exception to the caller.
  CResponsePackage9File loaded;
  // Gives the temporary this package's values first, so that a field an older body does not read
  // is copied back unchanged at the end.
  loaded.copyRecordFields(*this);
  CString tag;
  ar >> tag;
  if (tag.Compare(CString(kArchiveTag)) != 0) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  int version = 0;
  ar >> version;
  int ok = 0;
  switch (version) {
    case kVersion20060316: ok = loaded.serialize20060316(ar); break;
    case kVersion20070403: ok = loaded.serialize20070403(ar); break;
    case kVersion20140912: ok = loaded.serialize20140912(ar); break;
    default: AfxMessageBox(kWrongFormat); return 0;
  }
  if (!ok) return 0;
  // Only the newest body reads the ring indices. In older ones they are still this package's own
  // and need not fit the buffer length just read, so they are not checked against it.
  if (!loaded.soundFieldsValid(version == kVersion20140912)) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  // Fields only, not an assignment: the temporary has no ring and no results, and assigning it
  // would drop those of this package.
  copyRecordFields(loaded);
  // The check above went by the buffer length field, while the ring may be smaller. With a length
  // of 11205 and a ring of 11025 bytes, an index of 11100 passes the check and becomes 0 here.
  fitSndIndicesToRing();
  return 1;
}

// Both ends count as inside: for a buffer length of 11205, indices 0 and 11205 pass and 11206 is
// refused.
bool CResponsePackage9File::soundFieldsValid(bool withIndices) const {
  if (m_nSndThreshold < 0 || m_nSndHoldTime < 0) return false;
  if (m_nSndBufferLength < 0 || m_nSndBufferLength > kMaxSndBufferLength) return false;
  if (!withIndices) return true;
  auto inside = [this](int index) { return index >= 0 && index <= m_nSndBufferLength; };
  return inside(m_nSndWriteIndex) && inside(m_nSndReadIndex);
}

// The order is that of the file, not of the structure, and the three versions share it.
void CResponsePackage9File::exchangeWaveFormat(CArchive& ar) {
  exchange(ar, m_wfxCapture.cbSize);
  exchange(ar, m_wfxCapture.nAvgBytesPerSec);
  exchange(ar, m_wfxCapture.nBlockAlign);
  exchange(ar, m_wfxCapture.nChannels);
  exchange(ar, m_wfxCapture.nSamplesPerSec);
  exchange(ar, m_wfxCapture.wBitsPerSample);
  exchange(ar, m_wfxCapture.wFormatTag);
}

int CResponsePackage9File::_b00serializeBasic(CArchive& ar) {
  exchange(ar, {&m_nResponseTime, &m_nResponseDevice, &m_nResponseCount, &m_nListItemId});
  return 1;
}

int CResponsePackage9File::_b01serializeKeyboard(CArchive& ar) {
  exchange(ar, {&m_nKeyboardExtra, &m_nKeyStrokeCount});
  exchange(ar, m_strKeyStrokes);
  exchange(ar, {&m_nKeyCode, &m_nKeyboardResponseMode});
  return 1;
}

// The two buttons are not laid out alike: the left has its time first, then count and point; the
// right has count, point and then time. Making them match would break reading of stored files.
int CResponsePackage9File::_b02serializeMouse(CArchive& ar) {
  exchange(ar, {&m_nMouseActionId, &m_nMouseButtonId, &m_nLeftButtonTime, &m_nLeftButtonCount, &m_ptLeftButton.x,
                &m_ptLeftButton.y, &m_nRightButtonCount, &m_ptRightButton.x, &m_ptRightButton.y,
                &m_nRightButtonTime});
  return 1;
}

// The sound response count is not in any version; after a load it keeps the package's value.
int CResponsePackage9File::_b06serializeSound(CArchive& ar) {
  exchange(ar, m_nSndHoldTime);
  exchange(ar, m_fSndGain);
  exchange(ar, m_nSndThreshold);
  exchange(ar, m_nSndBufferLength);
  exchangeWaveFormat(ar);
  // The hold time is stored twice; on loading the second value wins.
  exchange(ar, {&m_nSndMonitorStarted, &m_nSndWriteIndex, &m_nSndReadIndex, &m_nSndLastDetectTime,
                &m_nSndHoldTime});
  return 1;
}

// Flags and new values only. The result stimulus and trigger are not stored; on loading, the
// package keeps those it has.
int CResponsePackage9File::_b09serializeResponseResults(CArchive& ar) {
  exchange(ar, {&m_bShowResultStim, &m_bChangeStimTime});
  exchange(ar, m_dNewStimTime);
  exchange(ar, m_bChangeStimIntvl);
  exchange(ar, m_dNewStimIntvl);
  exchange(ar, m_bSendResultTrig);
  return 1;
}

// The section order is the file layout of this version. The section numbers have gaps, and nothing
// is written for the missing ones.
int CResponsePackage9File::serialize20140912(CArchive& ar) {
  if (!_b00serializeBasic(ar)) return 0;
  if (!_b01serializeKeyboard(ar)) return 0;
  if (!_b02serializeMouse(ar)) return 0;
  if (!_b06serializeSound(ar)) return 0;
  return _b09serializeResponseResults(ar);
}

// Has the basic, keyboard and mouse fields in one run, with the mouse action id after the buttons.
// The monitor's started flag, indices and last detect time are absent and keep the package's
// values.
int CResponsePackage9File::serialize20070403(CArchive& ar) {
  exchange(ar, {&m_nResponseTime, &m_nResponseDevice, &m_nResponseCount, &m_nListItemId, &m_nKeyboardExtra,
                &m_nKeyStrokeCount});
  exchange(ar, m_strKeyStrokes);
  exchange(ar, {&m_nKeyCode, &m_nKeyboardResponseMode, &m_nMouseButtonId, &m_nLeftButtonTime, &m_nLeftButtonCount,
                &m_ptLeftButton.x, &m_ptLeftButton.y, &m_nRightButtonCount, &m_ptRightButton.x, &m_ptRightButton.y,
                &m_nRightButtonTime, &m_nMouseActionId, &m_nSndHoldTime});
  exchange(ar, m_fSndGain);
  exchange(ar, m_nSndThreshold);
  exchange(ar, m_nSndBufferLength);
  exchangeWaveFormat(ar);
  return _b09serializeResponseResults(ar);
}

// Besides the monitor state, this version lacks the list item id, the keyboard mode and the mouse
// action id.
int CResponsePackage9File::serialize20060316(CArchive& ar) {
  exchange(ar, {&m_nResponseTime, &m_nResponseDevice, &m_nResponseCount, &m_nKeyboardExtra, &m_nKeyStrokeCount});
  exchange(ar, m_strKeyStrokes);
  exchange(ar, {&m_nKeyCode, &m_nMouseButtonId, &m_nLeftButtonTime, &m_nLeftButtonCount, &m_ptLeftButton.x,
                &m_ptLeftButton.y, &m_nRightButtonCount, &m_ptRightButton.x, &m_ptRightButton.y,
                &m_nRightButtonTime, &m_nSndHoldTime});
  exchange(ar, m_fSndGain);
  exchange(ar, m_nSndBufferLength);  // before the threshold in this version
  exchange(ar, m_nSndThreshold);
  exchangeWaveFormat(ar);
  return _b09serializeResponseResults(ar);
}

// --- complete class ---

int CResponsePackageqv::hasResponseInput() const {
  if (m_nResponseDevice == kRespDeviceKeyboard) return m_nKeyStrokeCount > 0 ? 1 : 0;
  if (m_nResponseDevice != kRespDeviceMouse) return 0;
  switch (m_nMouseButtonId) {
    case kRespMouseLeft: return m_nLeftButtonCount > 0 ? 1 : 0;
    case 0:
    case kRespMouseMiddle:
    case kRespMouseRight: return 0;
    default: return 1;
  }
}

// Not the same as a new package: the key code becomes 0 instead of 49 and the text empty instead
// of "KeyStrokes", so the next keys are collected from nothing. The button goes back to the middle
// one, its initial value.
int CResponsePackageqv::resetResponsePkg() {
  m_nResponseDevice = 0;
  m_nResponseTime = 0;
  m_nResponseCount = 0;
  m_nListItemId = 0;
  m_nKeyStrokeCount = 0;
  m_nKeyCode = 0;
  m_nKeyboardExtra = 0;
  m_strKeyStrokes.Empty();
  m_nMouseButtonId = kRespMouseMiddle;
  m_nLeftButtonCount = 0;
  m_ptLeftButton = CPoint(0, 0);
  m_nLeftButtonTime = 0;
  m_nRightButtonCount = 0;
  m_ptRightButton = CPoint(0, 0);
  m_nRightButtonTime = 0;
  return 1;
}
