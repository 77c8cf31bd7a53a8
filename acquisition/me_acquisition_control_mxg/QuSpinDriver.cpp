// The QuSpin driver's data layer: sensor look-ups, completion checks and the status-text parser.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver.h"

#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "afx/Clock.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

// Keeps one record per magnetometer sensor and fills it from the text the sensor sends. Look-ups
// go through getMagsnsParam, which also moves the selected index that a later call with -1 uses.
// The parser works in passes over one string: each pass notes flags, cuts out state tokens and
// value lines, then moves or drops leading text, and what stays waits for the next chunk. Stop
// flags are set under the same mutex the sleeps wait on, and threads are joined before the ports
// and records they use are deleted.
bool isQzfmConverter(const CUsbComBscqv& port, const QZFM_USB_DESCRIPTOR& descriptor) {
  // The vendor is in the upper 16 bits of the device ID: 0x04036001 >> 16 gives 0x0403.
  if ((port.m_dwDeviceID >> 16) != descriptor.vendorId) return false;
  const std::size_t n = std::strlen(descriptor.descriptionPrefix);
  // Only the prefix is compared, so a longer description still matches, while a shorter one fails
  // at its terminator.
  return std::strncmp(port.m_szDescription, descriptor.descriptionPrefix, n) == 0;
}

CQuSpinDriver::CQuSpinDriver() { m_sPort2Device = "Com?->OpenBci?"; }

CQuSpinDriver::~CQuSpinDriver() {
  // Both stops are requested before the first join, so the two threads wind down at the same time.
  // The joins must come before the ports are closed and the records deleted, because the readers
  // use both.
  requestStop(m_nStopStatus);
  requestStop(m_nStopAcq);
  joinThread(m_threadStatus);
  joinThread(m_threadStream);
  cleanClosePort();
  cleanDevice();
  cleanSnsParam();
}

void CQuSpinDriver::joinThread(std::unique_ptr<std::thread>& thread) {
  if (!thread) return;
  if (thread->joinable()) {
    // A thread that joined itself would wait for its own end, so in that case the object is
    // detached.
    if (thread->get_id() == std::this_thread::get_id())
      thread->detach();
    else
      thread->join();
  }
  // Destroying a thread object that is still joinable terminates the process, so the reset comes
  // after the join or detach.
  thread.reset();
}

bool CQuSpinDriver::sleepUnlessStopped(const std::atomic<int32_t>& flag, uint64_t ms) {
  std::unique_lock<std::mutex> lock(m_mtxWake);
  // The clock counts in microseconds, so a sleep of 20 ms ends 20000 after now.
  return afx::clock().waitUntil(lock, m_cvWake, afx::clock().nowUs() + ms * 1000,
                                [&flag] { return flag.load() != 0; });
}

void CQuSpinDriver::requestStop(std::atomic<int32_t>& flag) {
  {
    // The store is made under the mutex so that it cannot fall between a sleeper's test of the
    // flag and its wait. The notification would then be lost and the sleep would run its full
    // time.
    std::lock_guard<std::mutex> lock(m_mtxWake);
    flag.store(1);
  }
  m_cvWake.notify_all();
}

void CQuSpinDriver::cleanSnsParam() {
  // The list holds plain pointers, so the records are deleted before it is emptied.
  for (uint32_t i = 0; i < m_arrSnsParam.Size(); ++i) delete m_arrSnsParam[i];
  m_arrSnsParam.Clear(false);
}

// Creates the device on first request. The result is null when create is 0 and none exists yet, or
// when the allocation fails, so callers test it.
CQuSpinDeviceqv* CQuSpinDriver::getDevice(int create) {
  if (!m_pDevice && create) m_pDevice = new (std::nothrow) CQuSpinDeviceqv;
  return m_pDevice;
}

int CQuSpinDriver::cleanDevice() {
  delete m_pDevice;
  m_pDevice = nullptr;
  return 1;
}

CFaceFtdiCdmqv* CQuSpinDriver::getFaceFtdiCdm(int create) {
  if (!m_pFaceFtdi && create) m_pFaceFtdi = new (std::nothrow) CFaceFtdiCdmqv;
  return m_pFaceFtdi;
}

int CQuSpinDriver::cleanClosePort() {
  if (m_pFaceFtdi) {
    m_pFaceFtdi->closeAllPorts();
    delete m_pFaceFtdi;
    m_pFaceFtdi = nullptr;
  }
  return 0;
}

int CQuSpinDriver::getMagsnsTotal() const { return static_cast<int>(m_arrSnsParam.Size()); }

// A look-up with a valid index also selects that sensor, and this holds for getCom4Sns too, which
// goes through here.
QZFM4DTParamV1* CQuSpinDriver::getMagsnsParam(int index) {
  const int n = getMagsnsTotal();
  if (n == 0) return nullptr;
  if (index == -1) index = m_nCurSns;
  // This also catches a selection left over from a longer list: with m_nCurSns at 3 and two
  // records, -1 gives null.
  if (index < 0 || index >= n) return nullptr;
  m_nCurSns = index;
  return m_arrSnsParam[static_cast<uint32_t>(index)];
}

CUsbComBscqv* CQuSpinDriver::getCom4Sns(int index) {
  QZFM4DTParamV1* sns = getMagsnsParam(index);
  return sns ? sns->m_pPort : nullptr;
}

namespace {

// Each record with its status lock held.
template <class Test>
int everySensor(const CDadodavozArray<QZFM4DTParamV1*>& list, Test test) {
  // Null entries are skipped and an empty list passes, so the result is 1 when there is no sensor
  // to test. The first record that fails ends the walk.
  for (uint32_t i = 0; i < list.Size(); ++i) {
    const QZFM4DTParamV1* s = list[i];
    if (!s) continue;
    std::lock_guard<std::mutex> lock(s->m_mtxStatus);
    if (!test(*s)) return 0;
  }
  return 1;
}

}  // namespace

int CQuSpinDriver::isQzfmAutoStartComplete() {
  return everySensor(m_arrSnsParam, [](const QZFM4DTParamV1& s) {
    return s.m_nLaserOn != 0 && s.m_nTempLock != 0 && s.m_nLaserLock != 0;
  });
}

int CQuSpinDriver::isQzfmFieldZeroComplete() {
  return everySensor(m_arrSnsParam, [](const QZFM4DTParamV1& s) { return s.m_nFieldZero != 0; });
}

int CQuSpinDriver::isQzfmCalibrateComplete() { return 1; }

// ---- the status-text parser ---------------------------------------------------------------

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A decimal number as the sensors write it (C locale); anything that is not one reads 0.
double number(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  // from_chars ignores the locale and needs no terminator, so it can read straight from a slice of
  // the text. It stops at the first character that does not fit: "12x" reads 12.
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() ? v : 0.0;
}

template <class T>
void pushBounded(std::vector<T>& history, const T& value, std::size_t bound) {
  // The oldest entry goes before the new one is added, so the history never exceeds the bound:
  // with a bound of 100, the 101st value pushes out the first.
  if (history.size() >= bound) history.erase(history.begin());
  history.push_back(value);
}

// m_sResponse never holds more than its cap: the oldest characters go first.
void appendResponse(CStringA& response, std::string_view text) {
  std::string& r = response.str();
  r.append(text);
  // Example: 1000 characters held plus 100 new ones make 1100, so the first 76 are erased and 1024
  // stay.
  if (r.size() > static_cast<std::size_t>(kQzfmResponseCap)) r.erase(0, r.size() - kQzfmResponseCap);
}

// The member pointers say which history and which latest value a digit feeds, so takeState serves
// every state with the same code.
struct StateToken {
  char digit;
  std::vector<uint8_t> QZFM4DTParamV1::*history;
  int32_t QZFM4DTParamV1::*latest;
};

const StateToken kStates[] = {
    {'1', &QZFM4DTParamV1::m_vLaserOn, &QZFM4DTParamV1::m_nLaserOn},
    {'2', &QZFM4DTParamV1::m_vTempLock, &QZFM4DTParamV1::m_nTempLock},
    {'3', &QZFM4DTParamV1::m_vLaserLock, &QZFM4DTParamV1::m_nLaserLock},
    {'4', &QZFM4DTParamV1::m_vFieldZero, &QZFM4DTParamV1::m_nFieldZero},
    {'5', &QZFM4DTParamV1::m_vSlave, &QZFM4DTParamV1::m_nSlave},
};

// The stored value is (N - offset) * scale, where N is the number between the tag and the line
// end.
struct ValueLine {
  const char* tag;
  double offset;
  double scale;
  std::vector<double> QZFM4DTParamV1::*history;
  double QZFM4DTParamV1::*latest;
};

constexpr double kTempScale = 1.0 / 524288.0;  // 2^-19
// An N of 8912896 gives (8912896 - 8388608) / 524288 = 1.0. These lines have their own table
// because the parser runs takeInitStart between the two.
const ValueLine kValuesFirst[] = {
    {"~04", 8388608.0, kTempScale, &QZFM4DTParamV1::m_vTempError, &QZFM4DTParamV1::m_dTempError},
    {"~05", 8388608.0, kTempScale, &QZFM4DTParamV1::m_vTempCtlVtg, &QZFM4DTParamV1::m_dTempCtlVtg},
};
const ValueLine kValuesField[] = {
    {"~07", 32768.0, 1.0, &QZFM4DTParamV1::m_vBz, &QZFM4DTParamV1::m_dBz},
    {"~08", 32768.0, 1.0, &QZFM4DTParamV1::m_vBy, &QZFM4DTParamV1::m_dBy},
    {"~09", 32768.0, 1.0, &QZFM4DTParamV1::m_vB0, &QZFM4DTParamV1::m_dB0},
};

// Takes one state token of the state; the number of characters removed (0 when none counts).
std::size_t takeState(std::string& t, const StateToken& s, QZFM4DTParamV1& sns) {
  // For digit 1 the tokens are "|10" for off and "|11" for on.
  const char off[] = {'|', s.digit, '0', 0};
  const char on[] = {'|', s.digit, '1', 0};
  // A token counts only when a line end follows somewhere behind it. Until then it stays in the
  // text for a later chunk.
  auto counted = [&t](const char* token) {
    const std::size_t at = t.find(token);
    if (at == std::string::npos || t.find(kCrLf, at) == std::string::npos) return std::string::npos;
    return at;
  };
  const std::size_t atOff = counted(off);
  const std::size_t atOn = counted(on);
  if (atOff == std::string::npos && atOn == std::string::npos) return 0;
  // The token that stands first is taken, so the history keeps the order of arrival. In "|11|10"
  // on is taken first and off in the next pass, which leaves the latest state at off.
  const bool takeOn = atOff == std::string::npos || (atOn != std::string::npos && atOn < atOff);
  const std::size_t at = takeOn ? atOn : atOff;
  const uint8_t value = takeOn ? 1 : 0;
  sns.*s.latest = value;
  pushBounded(sns.*s.history, value, kQzfmStateHistory);
  // The line end goes only with the token directly before it. From "|11|21" and CR LF the first
  // take removes 3 characters and leaves the line end that "|21" still needs, and the second
  // removes 5.
  const std::size_t n = t.compare(at + 3, 2, kCrLf) == 0 ? 5 : 3;
  t.erase(at, n);
  return n;
}

// Takes the first value line of the tag ended by CR LF; the characters removed.
std::size_t takeValue(std::string& t, const ValueLine& v, QZFM4DTParamV1& sns) {
  const std::size_t at = t.find(v.tag);
  if (at == std::string::npos) return 0;
  const std::size_t end = t.find(kCrLf, at + 3);
  // An unfinished line stays untouched until the rest of it arrives.
  if (end == std::string::npos) return 0;
  // "~0733000" and CR LF gives 33000 - 32768 = 232 for tag "~07", and 10 characters are removed.
  const double value = (number(std::string_view(t).substr(at + 3, end - at - 3)) - v.offset) * v.scale;
  sns.*v.latest = value;
  pushBounded(sns.*v.history, value, kQzfmValueHistory);
  const std::size_t n = end + 2 - at;
  t.erase(at, n);
  return n;
}

// "~06" N "#": stored unchanged; marks the sensor started and initialised. Not counted.
void takeInitStart(std::string& t, QZFM4DTParamV1& sns) {
  const std::size_t at = t.find("~06");
  if (at == std::string::npos) return;
  const std::size_t end = t.find('#', at + 3);
  if (end == std::string::npos) return;
  const double value = number(std::string_view(t).substr(at + 3, end - at - 3));
  sns.m_dInitStart = value;
  pushBounded(sns.m_vInitStart, value, kQzfmValueHistory);
  t.erase(at, end + 1 - at);
  sns.m_status.m_nStarted = 1;
  sns.m_status.m_nInit = 1;
}

// "!" N CR LF: a field sample in the status text; the characters removed.
std::size_t takeFieldSample(std::string& t, QZFM4DTParamV1& sns) {
  const std::size_t at = t.find('!');
  if (at == std::string::npos) return 0;
  const std::size_t end = t.find(kCrLf, at + 1);
  if (end == std::string::npos) return 0;
  // An N of 8388708 gives 100 * 0.01 = 1.0.
  const double value = (number(std::string_view(t).substr(at + 1, end - at - 1)) - 8388608.0) * 0.01;
  sns.m_dStream = value;
  pushBounded(sns.m_vStream, value, kQzfmValueHistory);
  // Cleared at the start of each parse, so it tells whether the latest call found a sample.
  sns.m_nStreamSeen = 1;
  const std::size_t n = end + 2 - at;
  t.erase(at, n);
  return n;
}

// Only searches and removes nothing, so a phrase that stays in the text is counted again in the
// next pass. Fields are set here but not reset when a phrase is absent.
int takeFlags(const std::string& t, QZFM_STATUS_FLAGS& st) {
  int found = 0;
  auto flag = [&](const char* text, int32_t& field, int32_t value) {
    if (t.find(text) == std::string::npos) return;
    field = value;
    ++found;
  };
  flag("#Print Off", st.m_nPrintOff, 1);
  flag("#Init", st.m_nInit, 1);
  flag("#START", st.m_nStarted, 1);
  flag("#DSP", st.m_nDsp, 1);
  flag("QuSpin", st.m_nBanner, 1);
  flag("#Cell and Laser Heater On", st.m_nHeaterOn, 1);
  flag("#Locks Engaged", st.m_nLocked, 1);
  flag("#Locks Turned On", st.m_nLocked, 1);
  flag("#All fields zero", st.m_nFzActive, 1);
  flag("#Field zeroing activated", st.m_nFzActive, 1);
  flag("#Starting field zero", st.m_nFzStarting, 1);
  flag("all X, Y & Z", st.m_nAllAxes, 1);
  flag("# Heating", st.m_nHeating, 1);
  flag("#Sensitive", st.m_nSensitive, 9);
  // These three share one field, and the last match wins: a text with both "Z alone" and "Y alone"
  // leaves 2.
  flag("Both Y and Z", st.m_nAxisMode, 0);
  flag("Z alone", st.m_nAxisMode, 1);
  flag("Y alone", st.m_nAxisMode, 2);
  return found;
}

// True when the text starts with what can still become an item: a state token, a value line.
bool startsItem(const std::string& t) {
  // Two characters or fewer may be the start of an item that is still arriving, so they are kept.
  if (t.size() < 3) return true;
  if (t[0] == '|') return t[1] >= '1' && t[1] <= '5' && (t[2] == '0' || t[2] == '1');
  if (t[0] == '~') return t[1] == '0' && t[2] >= '4' && t[2] <= '9';
  return true;
}

// Moves leading text that is no item into the response: a "#" line (or all of an unended "#"
// text), a "~CH" line, or one character that cannot start an item. A complete first line that
// begins with "~" or "|" but can never become an item is dropped, so that it cannot hold up the
// text behind it. The characters dropped count as found.
std::size_t takeLeading(std::string& t, QZFM_STATUS_FLAGS& st) {
  if (t.empty()) return 0;
  if (t[0] == '#') {
    const std::size_t end = t.find(kCrLf);
    const std::size_t n = end == std::string::npos ? t.size() : end + 2;
    appendResponse(st.m_sResponse, std::string_view(t).substr(0, n));
    t.erase(0, n);
  } else if (t.compare(0, 3, "~CH") == 0) {
    const std::size_t end = t.find(kCrLf);
    // The line is moved only once complete, so that its start is not separated from its end.
    if (end == std::string::npos) return 0;
    appendResponse(st.m_sResponse, std::string_view(t).substr(0, end + 2));
    t.erase(0, end + 2);
  } else if (t[0] != '~' && t[0] != '|' && t[0] != '!') {
    appendResponse(st.m_sResponse, std::string_view(t).substr(0, 1));
    t.erase(0, 1);
  } else if (t[0] != '!' && !startsItem(t)) {
    const std::size_t end = t.find(kCrLf);
    if (end == std::string::npos) return 0;
    t.erase(0, end + 2);
    return end + 2;
  }
  // Text moved into the response yields 0, unlike dropped text, so moving text does not by itself
  // lead to another pass.
  return 0;
}

// Beyond the cap the oldest lines (or bytes, when there is no line end) go, so that text that
// never completes an item cannot grow without end.
void boundLeftover(std::string& t) {
  if (t.size() <= static_cast<std::size_t>(kQzfmRxTextCap)) return;
  const std::size_t excess = t.size() - kQzfmRxTextCap;
  // The cut falls on a line end at or behind the excess where there is one. With 1030 characters
  // the excess is 6, and a line end at 40 removes 42 and leaves 988.
  const std::size_t end = t.find(kCrLf, excess > 1 ? excess - 1 : 0);
  t.erase(0, end != std::string::npos ? end + 2 : excess);
}

}  // namespace

// Works directly on the caller's string: what is left in it is the start of the next parse once
// more bytes are appended. With a null record the text stays as it is and the result is still 1.
int CQuSpinDriver::parseString2SnsStatus(CStringA& text, QZFM4DTParamV1* sns) {
  if (text.IsEmpty()) return 0;
  if (!sns) return 1;
  std::string& t = text.str();
  sns->m_sRemainder.Empty();
  sns->m_nStreamSeen = 0;
  for (;;) {
    const std::size_t before = t.size();
    // Flags are looked up before takeLeading, which removes the lines they stand in.
    std::size_t found = static_cast<std::size_t>(takeFlags(t, sns->m_status));
    // Each pass takes at most one token per state, so repeated tokens need further passes.
    for (const StateToken& s : kStates) found += takeState(t, s, *sns);
    for (const ValueLine& v : kValuesFirst) found += takeValue(t, v, *sns);
    takeInitStart(t, *sns);
    for (const ValueLine& v : kValuesField) found += takeValue(t, v, *sns);
    found += takeFieldSample(t, *sns);
    found += takeLeading(t, sns->m_status);
    // Another pass runs only if something was found and the text became shorter. The length test
    // is needed because flags count as found without removing anything, which alone would loop
    // forever.
    if (t.empty() || found == 0 || t.size() >= before) break;
  }
  boundLeftover(t);
  // Dropping the oldest entry above 100 leaves room for one more, so at most 101 are kept.
  if (sns->m_vCmdRsp.size() > kQzfmValueHistory - 1) sns->m_vCmdRsp.erase(sns->m_vCmdRsp.begin());
  // The entry is a copy of the whole status, flags included, as it stands after this parse.
  if (!sns->m_status.m_sResponse.IsEmpty()) sns->m_vCmdRsp.push_back(sns->m_status);
  text.Replace(CStringA("\r\n\r\n"), CStringA("\r\n"));
  sns->m_sRemainder = text;
  if (sns->m_vRtMsg.size() > kQzfmValueHistory - 1) sns->m_vRtMsg.erase(sns->m_vRtMsg.begin());
  sns->m_vRtMsg.push_back(text);
  return 1;
}
