/*
 * Builds the command bytes and texts sent to the board, turns its 33-byte stream packets into
 * samples and searches its text replies. The command builders are stateless: a bad channel index
 * gives an empty text, while unknown gains and input types fall back to a fixed code. Decoding
 * carries everything from packet to packet in the caller's PairingState, so one stream needs one
 * state and its packets in arrival order. PacketScanner cuts that stream into packets first, and
 * resync keeps its buffer starting at a possible header.
 */
#include "acquisition/openbci_board_core/OpenBciProtocol.h"

#include "core/tables/BoardSettingLists.h"

#include <cstdio>
#include <cstring>

namespace openbci {

namespace {

constexpr char kSettingsChars[kMaxChannels + 1] = "12345678QWERTYUI";
// Channels 1 to 8 share their digits with the settings table, but 9 to 16 are lower case here:
// index 8 is 'q' for off and 'Q' for on.
constexpr char kOffChars[kMaxChannels + 1] = "12345678qwertyui";
constexpr char kOnChars[kMaxChannels + 1] = "!@#$%^&*QWERTYUI";
constexpr char kTestChars[] = "0-=p[]";
constexpr int kGains[] = {1, 2, 4, 6, 8, 12, 24};

bool validChannel(int index) { return index >= 0 && index < kMaxChannels; }

}  // namespace

char channelChar(int index) { return validChannel(index) ? kSettingsChars[index] : 0; }
char channelOffChar(int index) { return validChannel(index) ? kOffChars[index] : 0; }
char channelOnChar(int index) { return validChannel(index) ? kOnChars[index] : 0; }
char testSignalChar(int signal) { return signal >= 0 && signal < 6 ? kTestChars[signal] : 0; }

int gainCode(int gain) {
  // The loop leaves out the last gain because 24 and unknown values share code 6: gain 8 gives 4,
  // gain 5 gives 6.
  for (int i = 0; i < 6; ++i)
    if (kGains[i] == gain) return i;
  return 6;
}

int gainOfCode(int code) { return code >= 0 && code < 7 ? kGains[code] : 24; }

int inputTypeCode(const CString& name) {
  for (int i = 0; i < g_ampInputModeCount; ++i)
    if (name.CompareNoCase(CString(g_ampInputModesShort[i])) == 0) return i;
  // Code 0 is also the first list entry, so a caller cannot tell an unknown name from that one.
  return 0;
}

CStringA channelSettingsCommand(int index, bool powerDown, int gain, const CString& inputType, bool bias,
                                bool srb2, bool srb1) {
  if (!validChannel(index)) return CStringA();
  char text[16];
  // Index 0, powered, gain 24, input code 0, bias and SRB2 on, SRB1 off gives "x1060110X". Each
  // code must stay a single digit, as the command is positional.
  std::snprintf(text, sizeof text, "x%c%c%i%i%c%c%cX", channelChar(index), powerDown ? '1' : '0', gainCode(gain),
                inputTypeCode(inputType), bias ? '1' : '0', srb2 ? '1' : '0', srb1 ? '1' : '0');
  return CStringA(text);
}

const char* impedanceDigits(ImpedanceCurrent current) {
  switch (current) {
    case ImpedanceCurrent::p: return "10";
    case ImpedanceCurrent::n: return "01";
    case ImpedanceCurrent::both: return "11";
    default: return "00";
  }
}

CStringA impedanceCommand(int index, ImpedanceCurrent current) {
  if (!validChannel(index)) return CStringA();
  char text[8];
  std::snprintf(text, sizeof text, "z%c%sZ", channelChar(index), impedanceDigits(current));
  return CStringA(text);
}

// For codes without a value out[2] is left untouched, so only the returned number of bytes may be
// sent. A channel value is cut to its low byte, whereas a poll time is clamped.
int radioCommand(uint8_t code, int value, uint8_t out[3]) {
  out[0] = kRadioPrefix;
  out[1] = code;
  if (code == kRadioSetChannel || code == kRadioOverrideHostChannel) {
    out[2] = static_cast<uint8_t>(value);
    return 3;
  }
  if (code == kRadioSetPollTime) {
    out[2] = pollTimeByte(value);
    return 3;
  }
  return 2;
}

uint8_t pollTimeByte(int pollTime) { return static_cast<uint8_t>(pollTime < 0 ? 0 : pollTime > 255 ? 255 : pollTime); }

double microVoltsPerCount(int gain) {
  if (gain < 1) return 0.0;
  // 2^23 - 1 is exact in single precision: the float divisor gives the same factor as a double.
  return 4.5 / static_cast<double>(8388607.0f) / gain * 1.0e6;
}

const double kMicroVoltsPerCountGain24 = microVoltsPerCount(24);

namespace {

// Channel c starts at byte 2 + 3c, so the eighth ends at byte 25 and the auxiliary words begin at
// 26.
inline void countsOf(const uint8_t* packet, int32_t* counts) {
  for (int c = 0; c < 8; ++c) counts[c] = int24At(packet + 2 + 3 * c);
}

}  // namespace

DecodeResult decodePacket(const uint8_t* packet, PairingState& state, Sample& out) {
  // Tested before the state is touched, so a damaged packet cannot shift the expected number or
  // break a waiting half.
  if (packet[0] != kPacketHeader || !isFooter(packet[kPacketSize - 1])) {
    ++state.badPackets;
    return DecodeResult::dropped;
  }
  const uint8_t number = packet[1];
  const uint8_t footer = packet[kPacketSize - 1];
  ++state.packets;
  if (state.haveLast) {
    // The cast keeps the difference modulo 256: 10 then 13 gives 2 lost, 255 then 0 gives none. A
    // repeated number counts as 255, and a loss of exactly 256 packets goes unseen.
    const uint32_t gap = static_cast<uint8_t>(number - state.lastNumber - 1);
    state.lostPackets += gap;
    // Kept apart from the running total because a pending half gives out no sample; the gap waits
    // here for the next one.
    state.pendingLost += gap;
  }
  state.haveLast = true;
  state.lastNumber = number;

  // Auxiliary words by footer: C0 accelerometer (an X word of 0 brings no new reading), C1
  // analog values, C2..C6 nothing.
  double words[3];
  for (int a = 0; a < 3; ++a) words[a] = int16At(packet + 26 + 2 * a);
  const bool accelReading = footer == kFooterAccel && words[0] != 0;
  bool accelNew = accelReading;

  if (state.daisy) {
    if ((number & 1) == 0) {
      // The Daisy half (channels 9..16) comes first; a half still waiting had no partner. Its
      // reading is held, its analog values wait for the second half.
      if (state.haveEven) ++state.unpairedPackets;
      state.haveEven = true;
      state.evenNumber = number;
      countsOf(packet, state.evenCounts);
      if (accelReading)
        for (int a = 0; a < 3; ++a) state.heldAccel[a] = words[a] * kAccelGPerCount;
      // Overwritten for each first half, so analog values of an earlier pair cannot leak into this
      // average.
      for (int a = 0; a < 3; ++a) state.pendingAnalog[a] = footer == kFooterAnalog ? words[a] : 0.0;
      state.pendingAccelNew = accelNew;
      return DecodeResult::pending;
    }
    // The second half's readings are averaged with those of the first: each held accelerometer
    // value with the new one, each waiting analog value with the new one (0 for another footer).
    if (accelReading)
      for (int a = 0; a < 3; ++a) state.heldAccel[a] = (state.heldAccel[a] + words[a] * kAccelGPerCount) / 2;
    for (int a = 0; a < 3; ++a)
      state.pendingAnalog[a] = footer == kFooterAnalog ? (state.pendingAnalog[a] + words[a]) / 2 : 0.0;
    // Pairs run from even to the next odd number, such as 254 with 255, so the wrap to 0 falls
    // between pairs.
    const bool paired = state.haveEven && static_cast<uint8_t>(state.evenNumber + 1) == number;
    // Taken before the flag is cleared below, since the finished sample still needs it.
    const bool firstHalfAccel = state.pendingAccelNew;
    // Counts the waiting half; the arriving one is counted separately below. Number 4 followed by
    // 7 therefore adds two.
    if (state.haveEven && !paired) ++state.unpairedPackets;
    state.haveEven = false;
    state.pendingAccelNew = false;
    // A half whose partner was lost makes no sample: joined to a half of another sample it would
    // mix channels of two instants.
    if (!paired) {
      ++state.unpairedPackets;
      return DecodeResult::pending;
    }
    accelNew = accelNew || firstHalfAccel;
    std::memcpy(out.counts + 8, state.evenCounts, sizeof state.evenCounts);
    out.channelCount = 16;
    for (int a = 0; a < 3; ++a) out.analog[a] = state.pendingAnalog[a];
  } else {
    if (accelReading)
      for (int a = 0; a < 3; ++a) state.heldAccel[a] = words[a] * kAccelGPerCount;
    // The caller may reuse out, so the upper eight channels are cleared rather than left with old
    // counts.
    std::memset(out.counts + 8, 0, 8 * sizeof(int32_t));
    out.channelCount = 8;
    for (int a = 0; a < 3; ++a) out.analog[a] = footer == kFooterAnalog ? words[a] : 0.0;
  }
  countsOf(packet, out.counts);
  out.sampleNumber = number;
  out.footer = footer;
  // The held reading is repeated when a C0 packet has an X word of 0; accelNew tells a fresh
  // reading from a repeat.
  for (int a = 0; a < 3; ++a) out.accel[a] = footer == kFooterAccel ? state.heldAccel[a] : 0.0;
  out.accelNew = accelNew;
  out.lostBefore = state.pendingLost;
  state.pendingLost = 0;
  ++state.samples;
  return DecodeResult::sample;
}

// Called with a full buffer whose first byte proved a false header, hence the search from 1. The
// bytes from the next 0xA0 on move to the front; without one, k reaches m_fill and the buffer
// empties. At least one byte goes each time, which leaves room for the next.
void PacketScanner::resync() {
  size_t k = 1;
  while (k < m_fill && m_buf[k] != kPacketHeader) ++k;
  m_skippedBytes += k;
  std::memmove(m_buf, m_buf + k, m_fill - k);
  m_fill -= k;
}

// The searched text includes the "$$$" end mark, so this turns true only once that mark has
// arrived too.
bool replyHasSystemUp(const CStringA& reply) { return reply.Find(kReplySystemUp) >= 0; }
bool replyHasFailure(const CStringA& reply) { return reply.Find(kReplyFailure) >= 0; }
bool replyIsBoard(const CStringA& reply) {
  return reply.Find(kReplyBoardName) >= 0 || reply.Find(kReplyBoardCode) >= 0;
}
bool replyHasDaisy(const CStringA& reply) { return reply.Find(kReplyDaisy) >= 0; }
bool replyComplete(const CStringA& reply) { return reply.Find(kReplyEnd) >= 0; }

// Reads the digits right after the key and stops at the first other character. No digit there, as
// with a minus sign, gives -1. The limit on value stops the loop after at most six significant
// digits, so the int cannot overflow.
int replyPollTime(const CStringA& reply) {
  const char* key = "Success: Poll time: ";
  const int at = reply.Find(key);
  if (at < 0) return -1;
  const char* p = reply.GetString() + at + std::strlen(key);
  if (*p < '0' || *p > '9') return -1;
  int value = 0;
  while (*p >= '0' && *p <= '9' && value < 100000) value = value * 10 + (*p++ - '0');
  return value;
}

}  // namespace openbci
