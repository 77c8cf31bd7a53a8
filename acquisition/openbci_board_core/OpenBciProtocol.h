// The EEG board's serial protocol: the dongle's radio commands, the board's command characters
// and text commands, the reply texts the software looks for, and the 33-byte stream packet with
// the one decoder that every path (radio dongle, Wi-Fi shield) uses.
#pragma once

#include "afx/String.h"

#include <cstddef>
#include <cstdint>

namespace openbci {

// Radio commands for the dongle: kRadioPrefix, then one code byte, then for some codes a value.
inline constexpr uint8_t kRadioPrefix = 0xF0;
inline constexpr uint8_t kRadioGetChannel = 0x00;
inline constexpr uint8_t kRadioSetChannel = 0x01;
inline constexpr uint8_t kRadioOverrideHostChannel = 0x02;
inline constexpr uint8_t kRadioGetPollTime = 0x03;
inline constexpr uint8_t kRadioSetPollTime = 0x04;
inline constexpr uint8_t kRadioBaudDefault = 0x05;
inline constexpr uint8_t kRadioBaudHigh = 0x06;
inline constexpr uint8_t kRadioSystemStatus = 0x07;
inline constexpr uint8_t kRadioBaudHyper = 0x0A;
inline constexpr uint8_t kRadioTimeStampOn = 0x3C;
inline constexpr uint8_t kRadioTimeStampOff = 0x3E;

// Board command characters.
inline constexpr char kCmdStartStream = 'b';
inline constexpr char kCmdStopStream = 's';
inline constexpr char kCmdSoftReset = 'v';
inline constexpr char kCmdChannelsDefault = 'd';
inline constexpr char kCmdReportDefaults = 'D';
inline constexpr char kCmdReportRegisters = '?';
inline constexpr char kCmdUse8Channels = 'c';
inline constexpr char kCmdUse16Channels = 'C';
inline constexpr char kCmdFirmwareVersion = 'V';
inline constexpr char kCmdStopSdCard = 'j';
inline constexpr char kCmdSampleRate = '~';
inline constexpr char kCmdBoardMode = '/';
inline constexpr char kCmdWifiAttach = '{';
inline constexpr char kCmdWifiRemove = '}';

// Reply texts.
inline constexpr const char* kReplySystemUp = "Success: System is Up$$$";
inline constexpr const char* kReplyFailure = "Failure";
inline constexpr const char* kReplyFailureColon = "Failure:";
inline constexpr const char* kReplyCommTimeout = "Communications timeout";
inline constexpr const char* kReplyNewPollTime = "New poll-time status:";
inline constexpr const char* kReplyPollTime = "Success: Poll time: %d";
inline constexpr const char* kReplyBoardName = "OpenBCI";
inline constexpr const char* kReplyBoardCode = "0x3E";
inline constexpr const char* kReplyDaisy = "Daisy";
inline constexpr const char* kReplyEnd = "$$$";

// The dongle's USB identity (vendor 0x0403, product 0x6015) and its host-side link.
inline constexpr uint32_t kDongleDeviceId = 0x04036015;
inline constexpr int kDongleBaud = 115200;
inline constexpr int kDongleBaudHigh = 230400;

inline constexpr int kMaxChannels = 16;

// The character of channel index 0..15 in text commands ('1'..'8', 'Q','W','E','R','T','Y','U',
// 'I'); 0 for any other index, which callers must refuse.
char channelChar(int index);
// The single character that switches channel index 0..15 off or on; 0 outside 0..15.
char channelOffChar(int index);
char channelOnChar(int index);
// The test-signal character of signal 0..5 ('0','-','=','p','[',']'); 0 otherwise.
char testSignalChar(int signal);

// Gain value (1, 2, 4, 6, 8, 12, 24) to the command's gain digit; any other value gives 6.
int gainCode(int gain);
// The gain value of a gain digit 0..6; 24 for any other digit.
int gainOfCode(int code);
// Input-type name (case ignored) to its code 0..7; an unknown name gives 0.
int inputTypeCode(const CString& name);

// The channel-settings text "x%c%c%i%i%c%c%cX"; empty when index is outside 0..15.
CStringA channelSettingsCommand(int index, bool powerDown, int gain, const CString& inputType, bool bias,
                                bool srb2, bool srb1);

// Which inputs of a channel carry the impedance test current.
enum class ImpedanceCurrent : int { none = 0, p = 1, n = 2, both = 3 };
// The two digits of a current: none "00", P "10", N "01", both "11".
const char* impedanceDigits(ImpedanceCurrent current);
// The impedance text "z%c%c%cZ"; empty when index is outside 0..15.
CStringA impedanceCommand(int index, ImpedanceCurrent current);

// The three bytes of a radio command (value only for the codes that take one): returns the
// number of bytes written to out.
int radioCommand(uint8_t code, int value, uint8_t out[3]);

// Stream packet.
inline constexpr size_t kPacketSize = 33;
inline constexpr uint8_t kPacketHeader = 0xA0;
inline constexpr uint8_t kFooterFirst = 0xC0;
inline constexpr uint8_t kFooterLast = 0xC6;
inline constexpr uint8_t kFooterAccel = 0xC0;
inline constexpr uint8_t kFooterAnalog = 0xC1;
inline constexpr bool isFooter(uint8_t b) { return b >= kFooterFirst && b <= kFooterLast; }

// Signed big-endian values of the packet.
inline int32_t int24At(const uint8_t* p) {
  const uint32_t u = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
  return int32_t(u << 8) >> 8;
}
inline int32_t int16At(const uint8_t* p) { return int16_t(uint16_t((uint32_t(p[0]) << 8) | p[1])); }

// Microvolts per count at a channel gain: 4.5 V reference / gain / (2^23 - 1), the divisor taken
// in single precision (exact) and the rest in double. 0 for a gain below 1.
double microVoltsPerCount(int gain);
// The factor at the board's default gain 24: 0.022351744455307063 uV.
extern const double kMicroVoltsPerCountGain24;
// Accelerometer g per count: 0.002 / 2^4.
inline constexpr double kAccelGPerCount = 0.002 / 16.0;

// One sample as the decoder builds it: 8 channels from a Cyton packet, or 16 from an even
// (channels 9..16) and the following odd packet (channels 1..8) of a board with the Daisy module.
struct Sample {
  uint8_t sampleNumber = 0;  // number of the packet that completed the sample
  uint8_t footer = 0;        // footer of that packet
  int channelCount = 0;
  int32_t counts[kMaxChannels] = {};
  // g: the accelerometer reading held when the sample's (second) packet ends in C0, else 0; with
  // the Daisy module a second half's reading is averaged with the one held before it.
  double accel[3] = {};
  // Unscaled analog values when the sample's (second) packet ends in C1, else 0; with the Daisy
  // module the mean of both halves' values (a first half of another footer counting 0).
  double analog[3] = {};
  bool accelNew = false;   // an accelerometer reading arrived with this sample
  uint32_t lostBefore = 0; // packets lost just before this sample (sample-number gap mod 256)
};

// The state that one stream carries from packet to packet: the pairing of the Daisy halves,
// the expected sample number, the held accelerometer reading and the waiting half's analog
// values, with running counts.
struct PairingState {
  explicit PairingState(bool daisyFitted = false) : daisy(daisyFitted) {}
  void reset() { *this = PairingState(daisy); }

  bool daisy = false;
  bool haveLast = false;
  uint8_t lastNumber = 0;
  bool haveEven = false;
  uint8_t evenNumber = 0;
  int32_t evenCounts[8] = {};
  double heldAccel[3] = {};
  double pendingAnalog[3] = {};  // analog values of the waiting Daisy half (0 unless it ended in C1)
  uint32_t pendingLost = 0;   // gap seen since the last sample given out
  bool pendingAccelNew = false;  // an accelerometer reading arrived in the first half
  uint64_t packets = 0;       // valid packets decoded
  uint64_t samples = 0;       // samples given out
  uint64_t lostPackets = 0;   // packets missing by the sample numbers, counted mod 256
  uint64_t badPackets = 0;    // packets refused for header or footer
  uint64_t unpairedPackets = 0;  // Daisy halves that found no partner
};

enum class DecodeResult : int { dropped = -1, pending = 0, sample = 1 };

// Decodes one 33-byte packet. Returns sample when out holds a complete sample, pending when the
// packet was the first (even) half of a 16-channel sample or a half without its partner, dropped
// for a wrong header or footer (state unchanged but for badPackets).
DecodeResult decodePacket(const uint8_t* packet, PairingState& state, Sample& out);

// Finds packets in a byte stream that arrives in pieces of any size: a packet is 0xA0, 31 bytes
// and a footer 0xC0..0xC6. A false header (no footer 32 bytes on) is dropped and the search goes
// on at the byte after it, so a real packet behind garbage is not lost.
class PacketScanner {
 public:
  // Calls onPacket(const uint8_t* packet33) for every packet found in the bytes.
  template <class F>
  void feed(const uint8_t* data, size_t n, F&& onPacket) {
    for (size_t i = 0; i < n; ++i) {
      // Whole packets in the piece are taken where they lie.
      while (m_fill == 0 && n - i >= kPacketSize && data[i] == kPacketHeader && isFooter(data[i + kPacketSize - 1])) {
        ++m_packets;
        onPacket(data + i);
        i += kPacketSize;
      }
      if (i >= n) break;
      if (m_fill == 0 && data[i] != kPacketHeader) {
        ++m_skippedBytes;
        continue;
      }
      m_buf[m_fill++] = data[i];
      if (m_fill < kPacketSize) continue;
      if (isFooter(m_buf[kPacketSize - 1])) {
        m_fill = 0;
        ++m_packets;
        onPacket(static_cast<const uint8_t*>(m_buf));
      } else {
        ++m_falseHeaders;
        resync();
      }
    }
  }
  void reset() { m_fill = 0; }
  size_t pendingBytes() const { return m_fill; }
  uint64_t packets() const { return m_packets; }
  uint64_t falseHeaders() const { return m_falseHeaders; }
  uint64_t skippedBytes() const { return m_skippedBytes; }

 private:
  void resync();

  uint8_t m_buf[kPacketSize] = {};
  size_t m_fill = 0;
  uint64_t m_packets = 0;
  uint64_t m_falseHeaders = 0;
  uint64_t m_skippedBytes = 0;
};

// The poll-time value of the set-poll-time radio command: one byte, 0..255 (larger values are
// clamped).
uint8_t pollTimeByte(int pollTime);

// Reply tests: substring searches in the text collected from the link.
bool replyHasSystemUp(const CStringA& reply);
bool replyHasFailure(const CStringA& reply);
bool replyIsBoard(const CStringA& reply);
bool replyHasDaisy(const CStringA& reply);
bool replyComplete(const CStringA& reply);
// The poll time of a "Success: Poll time: %d" reply; -1 when the reply holds none.
int replyPollTime(const CStringA& reply);

}  // namespace openbci
