// A byte channel to a tracker (a COM port, USB bulk endpoints), and the Fastrak link and the
// Liberty-family link that run on one. The Liberty family: 'F1' binary output, 'U1'
// centimetres, 'O*' output list, 'P' one frame per station (also ending continuous output), 'C'
// continuous output; frames with 8-byte headers.
#pragma once

#include "pdi/PdiLink.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace pdi {

class Channel {
 public:
  virtual ~Channel() = default;
  virtual bool write(const std::string& bytes) = 0;
  // Appends what arrives, at most `max` bytes, waiting up to `timeoutMs` for the first; false
  // when the channel failed.
  virtual bool readSome(std::vector<uint8_t>& into, size_t max, DWORD timeoutMs) = 0;
  // Drops what arrived and was not read.
  virtual void purge() = 0;
  // Reads until `into` holds `n` bytes; false at the deadline or on a failure.
  bool readTo(std::vector<uint8_t>& into, size_t n, std::chrono::steady_clock::time_point until);
};

// Sends 'F1' and 'P' and tells the tracker type from the answer's first two bytes ("LY"
// Liberty, "PA" Patriot); PI_TRK_UNKNOWN when nothing of the family answered within 500 ms.
ePiTrackerType probeLibertyFamily(Channel& channel);
std::unique_ptr<TrackerLink> makeLibertyLink(std::unique_ptr<Channel> channel, ePiTrackerType type, ePiCommType comm);

// The Fastrak takes the same commands and sends the same records on its RS-232 port and on its
// USB bulk endpoints. This sends 'c', 'f', 'u' and 'S' and returns a Fastrak link when the
// status record comes back ("2", station, "S"); otherwise null, with the channel left in
// `channel`.
std::unique_ptr<TrackerLink> openFastrakOn(std::unique_ptr<Channel>& channel, ePiCommType comm);
// A Fastrak link on `channel` without the probe (continuous output off, binary records,
// centimetres sent); null when the channel does not take them.
std::unique_ptr<TrackerLink> makeFastrakLink(std::unique_ptr<Channel> channel, ePiCommType comm);

}  // namespace pdi
