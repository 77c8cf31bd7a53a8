// Links from a tracker device to a tracker: the interface every transport implements, the
// Liberty-form frame helpers they share, the Fastrak record conversion, and the registry of
// links that discovery asks first (the simulated tracker, test peers).
#pragma once

#include "pdi/PDI.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pdi {

// One connected tracker. A link is used by one device under the device's lock; readFrame and
// nextFrame may block up to their time-out.
class TrackerLink {
 public:
  virtual ~TrackerLink() = default;
  virtual ePiTrackerType trackerType() const = 0;
  virtual ePiCommType commType() const = 0;
  virtual CString description() const = 0;

  virtual bool setDataList(const CPDImdat& list) = 0;
  virtual bool stationMap(DWORD& map) = 0;
  virtual bool setStationMap(DWORD map) { (void)map; return false; }
  virtual bool bitErrors(DWORD& bits) { bits = 0; return true; }
  virtual bool clearBitErrors() { return true; }
  virtual bool setStylusMode(int station, int mode) { (void)station; (void)mode; return true; }
  virtual bool reset() { return true; }
  virtual bool setMetric(bool centimetres) { (void)centimetres; return true; }
  virtual bool metric(bool& centimetres) { centimetres = true; return true; }
  virtual bool whoAmI(CString& text) { text = description(); return true; }
  virtual bool textCommand(const std::string& command, std::string& response) {
    (void)command; response.clear(); return false;
  }
  // Liberty-form frames (the default) or the tracker's own records (the Fastrak without
  // emulation).
  virtual void setLibertyForm(bool on) { (void)on; }
  // Station settings by their command letter (the Fastrak's: 'A' alignment, 'B' boresight,
  // 'b' clear boresight, 'G' boresight angles, 'H' hemisphere, 'I' increment, 'N' tip offset,
  // 'r' source frame, 'R' reset alignment, 'v'/'x' attitude/position filter, 'y' sync mode;
  // station −1 = all, 0 = a system setting). A link that cannot read a setting back says so.
  virtual bool setValues(char command, int station, const std::vector<float>& values) {
    (void)command; (void)station; (void)values; return false;
  }
  virtual bool values(char command, int station, std::vector<float>& out) {
    (void)command; (void)station; (void)out; return false;
  }
  virtual bool setLabel(const std::string& label) { (void)label; return false; }
  virtual bool label(std::string& out) { (void)out; return false; }
  // Configuration: reset to the defaults, or save as the start-up configuration.
  virtual bool resetConfig() { return false; }
  virtual bool saveConfig() { return false; }
  virtual int frameRate() { return 0; }
  virtual void resetFrameCount() {}
  virtual void resetTimeStamp() {}

  // One read of every active station: Liberty-form frames appended to `out`.
  virtual bool readFrame(std::vector<uint8_t>& out, ePiErrCode& error) = 0;
  // Output modes: continuous (every frame) or stylus (a frame when the stylus is pressed).
  virtual bool startOutput(bool stylus) = 0;
  virtual bool stopOutput() = 0;
  // The next block of frames of the running output; false with PI_LINK_ERR_TIMEOUT when none
  // came within `timeoutMs`, another error when the link failed.
  virtual bool nextFrame(std::vector<uint8_t>& out, int timeoutMs, ePiErrCode& error) = 0;
};

// Discovery asks these first, in the order registered; each returns a link or null.
using LinkProvider = std::function<std::unique_ptr<TrackerLink>(const CPDIser& serial)>;
int addLinkProvider(LinkProvider provider);
void removeLinkProvider(int id);

// Liberty-form frame of one station: the 8-byte header ("LY", station, command 'P', error,
// reserved, payload size as uint16) and the items of `list`.
struct StationValues {
  char prefix[2] = {'L', 'Y'};  // "LY" Liberty, "PA" Patriot
  int station = 1;
  float position[3] = {0, 0, 0};
  float euler[3] = {0, 0, 0};
  float dircos[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float quaternion[4] = {1, 0, 0, 0};
  uint32_t timeStamp = 0;
  uint32_t frameCount = 0;
  uint32_t stylus = 0;
};
void appendLibertyFrame(std::vector<uint8_t>& out, const CPDImdat& list, const StationValues& v);

// The Fastrak output-list items that stand for a Liberty item (position 2, Euler 4, direction
// cosines 5/6/7, quaternion 11, stylus 16, line end 1); empty for an item the Fastrak lacks.
std::vector<int> fastrakItemsFor(int libertyItem);
// Payload bytes of a Fastrak binary item; -1 for an item this layer does not read.
int fastrakItemSize(int fastrakItem);
// The Fastrak output list ("O" command) for a Liberty data list; items the Fastrak lacks
// (frame count, time stamp) are left out.
std::vector<int> fastrakListFor(const CPDImdat& list);
// Converts back-to-back Fastrak binary records (3-byte header '0', station digit, error, then
// the items of `fastrakList`) into Liberty-form frames with the items of `list` (items the
// Fastrak lacks are written as zero). Returns the bytes consumed; a record that is not whole
// yet is left; a damaged record sets `damaged` and stops the conversion there.
size_t fastrakToLiberty(const uint8_t* data, size_t size, const std::vector<int>& fastrakList, const CPDImdat& list,
                        std::vector<uint8_t>& out, bool& damaged);

}  // namespace pdi

namespace pdi {

// Where the devices post their WM_PI_* messages: the window layer's PostMessage unless a test
// has set a recorder (an empty function restores it).
using MessagePoster = std::function<BOOL(HWND, UINT, WPARAM, LPARAM)>;
void setMessagePoster(MessagePoster poster);

}  // namespace pdi
