// The Cyton and Cyton-with-Daisy readers: packets through the board's one decoder into rows.
#include "MeBoardqvSerialOBqv.h"

#include "WallClock.h"

#include "acquisition/openbci_board_core/OpenBciProtocol.h"

#include <cstring>

using namespace openbci;

namespace {

// Auxiliary bytes of a packet: the six bytes before its footer.
constexpr size_t kAuxOffset = 26;

// One row of a board with `channels` channels: the sample number, the channels' counts times
// `scale`, the accelerometer when the footer carries it, the footer, the six auxiliary values
// and the analog inputs when the footer carries them; the rest zero.
void fillRow(double* row, size_t width, const Sample& sample, int channels, double scale, const double (&aux)[6]) {
  std::memset(row, 0, width * sizeof(double));
  row[0] = sample.sampleNumber;
  for (int c = 0; c < channels; ++c) row[1 + c] = sample.counts[c] * scale;
  const int accel = 1 + channels, footer = accel + 3, auxAt = footer + 1, analog = auxAt + 6;
  if (sample.footer == kFooterAccel)
    for (int a = 0; a < 3; ++a) row[accel + a] = sample.accel[a];
  row[footer] = sample.footer;
  for (int k = 0; k < 6; ++k) row[auxAt + k] = aux[k];
  if (sample.footer == kFooterAnalog)
    for (int a = 0; a < 3; ++a) row[analog + a] = sample.analog[a];
}

}  // namespace

CMeBoardqvSerialOBqvCyton::CMeBoardqvSerialOBqvCyton() = default;

CMeBoardqvSerialOBqvCyton::CMeBoardqvSerialOBqvCyton(BrainFlowInputParams params)
    : CMeBoardqvSerialOBqv(kCytonRowWidth, std::move(params), boardLinkSerialCyton) {
  m_strBoardName = "Cyton";
}

CMeBoardqvSerialOBqvCyton::~CMeBoardqvSerialOBqvCyton() { release_session(); }

void CMeBoardqvSerialOBqvCyton::read_thread() {
  PairingState state(false);
  Sample sample;
  double row[kCytonRowWidth];
  readPackets([&](const uint8_t* packet) {
    if (decodePacket(packet, state, sample) != DecodeResult::sample) return;
    double aux[6];
    for (int k = 0; k < 6; ++k) aux[k] = packet[kAuxOffset + k];
    fillRow(row, kCytonRowWidth, sample, 8, kMicroVoltsPerCountGain24, aux);
    m_nLostPackets.store(state.lostPackets, std::memory_order_release);
    storeRow(wallClockSeconds(), row, kCytonRowWidth);
  });
}

CMeBoardqvSerialOBqvCytonDaisy::CMeBoardqvSerialOBqvCytonDaisy()
    : m_fEegScale(static_cast<float>(4.5 / static_cast<float>(8388607) / 24.0 * 1e6)),
      m_fAccelScale(static_cast<float>(0.002 / 16.0)) {}

CMeBoardqvSerialOBqvCytonDaisy::CMeBoardqvSerialOBqvCytonDaisy(BrainFlowInputParams params)
    : CMeBoardqvSerialOBqv(kDaisyRowWidth, std::move(params), boardLinkSerialDaisy),
      m_fEegScale(static_cast<float>(4.5 / static_cast<float>(8388607) / 24.0 * 1e6)),
      m_fAccelScale(static_cast<float>(0.002 / 16.0)) {
  m_strBoardName = "CytonDaisy";
}

CMeBoardqvSerialOBqvCytonDaisy::~CMeBoardqvSerialOBqvCytonDaisy() { release_session(); }

void CMeBoardqvSerialOBqvCytonDaisy::read_thread() {
  PairingState state(true);
  Sample sample;
  uint8_t evenAux[6] = {};
  double row[kDaisyRowWidth];
  const double scale = m_fEegScale;
  readPackets([&](const uint8_t* packet) {
    const DecodeResult r = decodePacket(packet, state, sample);
    m_nLostPackets.store(state.lostPackets, std::memory_order_release);
    if (r == DecodeResult::pending) {
      // The Daisy half waits for its partner; keep its auxiliary bytes for the mean.
      std::memcpy(evenAux, packet + kAuxOffset, sizeof evenAux);
      return;
    }
    if (r != DecodeResult::sample) return;
    double aux[6];
    for (int k = 0; k < 6; ++k) aux[k] = (evenAux[k] + packet[kAuxOffset + k]) / 2.0;
    fillRow(row, kDaisyRowWidth, sample, 16, scale, aux);
    storeRow(wallClockSeconds(), row, kDaisyRowWidth);
  });
}

CMeBoardqvSerialOBqvGanglion::CMeBoardqvSerialOBqvGanglion() { m_strBoardName = "Ganglion"; }

CMeBoardqvSerialOBqvGanglion::~CMeBoardqvSerialOBqvGanglion() { release_session(); }

int CMeBoardqvSerialOBqvGanglion::start_stream(int, char*) { return boardNotSupported; }
