// Hand-built big-endian 4D/BTi files for the reader tests: configuration, head shape and data file,
// written field by field in the vendor's layout.
#pragma once

#include "testsupport/BigEndianBytes.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace btifix {

using Be = testsupport::BigEndianBytes;

inline std::vector<double> identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

struct Loop {
  double pos[3];
  double dir[3];
  double radius;
  int16_t turns;
};

struct Channel {
  std::string name;
  int16_t number = 0;
  uint16_t type = 1;
  float gain = 1.0f;
  float unitsPerBit = 1.0f;
  std::string unit = "T";
  std::vector<Loop> loops;
  std::vector<double> transform = identity();
  int16_t transformFlag = 0;
  std::string userText;
  float impedance = 0.0f;
};

struct UserBlock {
  std::string kind;
  std::vector<uint8_t> data;
};

// "B_COH_Points" data: count, status, 16 point records (the first ones given).
inline std::vector<uint8_t> cohPoints(const std::vector<std::vector<double>>& positions, int32_t count) {
  Be d;
  d.i32(count).i32(0);
  for (size_t i = 0; i < 16; ++i) {
    for (int k = 0; k < 3; ++k) d.f64(i < positions.size() ? positions[i][k] : 0.0);
    d.f64(0).f64(0).f64(1);  // direction
    d.f64(0.001);            // fit error
  }
  return d.b;
}

struct Config {
  uint16_t version = 1;
  uint16_t systemType = 7;
  uint16_t transformCount = 1;
  uint16_t nextDerived = 1000;
  std::vector<std::vector<double>> transforms = {identity()};
  std::vector<UserBlock> blocks;
  std::vector<Channel> channels;
  int16_t channelCountOverride = 0;  // when nonzero, the header's count as written
  bool useOverride = false;

  std::vector<uint8_t> bytes() const {
    Be o;
    o.u16(version).text("Site A", 32).text("daq01", 16).u16(systemType).i32(458753).u16(50);
    o.u16(useOverride ? static_cast<uint16_t>(channelCountOverride) : static_cast<uint16_t>(channels.size()));
    o.f32(1.0f).f32(8.6304e-05f).u16(transformCount).u16(static_cast<uint16_t>(blocks.size())).u16(nextDerived);
    o.zeros(2).i32(-2687).zeros(32);
    for (const auto& t : transforms)
      for (double v : t) o.f64(v);
    for (const UserBlock& u : blocks) {
      o.i32(static_cast<int32_t>(u.data.size() + 104)).text(u.kind, 20).i32(0).text("user", 32).i32(1234);
      o.i32(static_cast<int32_t>(u.data.size())).zeros(32).zeros(4);
      o.append(u.data).pad8();
    }
    for (const Channel& c : channels) {
      o.text(c.name, 16).i16(c.number).u16(c.type).i16(c.number).zeros(2).f32(c.gain).f32(c.unitsPerBit);
      o.text(c.unit, 16).f64(0.5).i32(77).zeros(36);
      switch (c.type) {
        case 1:
        case 3:
          o.i32(216).i32(0).zeros(32).f32(1e-6f).zeros(4);
          for (double v : c.transform) o.f64(v);
          o.i16(c.transformFlag).i16(static_cast<int16_t>(c.loops.size())).zeros(32).zeros(4);
          for (const Loop& l : c.loops) {
            for (double v : l.pos) o.f64(v);
            for (double v : l.dir) o.f64(v);
            o.f64(l.radius).f64(0.0001).i16(l.turns).zeros(2).i32(0).zeros(32);
          }
          break;
        case 2:
          o.i32(176).i32(0).zeros(32).f32(c.impedance).zeros(4);
          for (double v : c.transform) o.f64(v);
          break;
        case 4:
        case 5:
        case 6:
        case 7:
          o.i32(80).i32(0).zeros(32).i32(static_cast<int32_t>(c.userText.size())).zeros(36);
          o.text(c.userText, c.userText.size()).pad8();
          break;
        default:
          o.i32(40).i32(0).zeros(32);
          break;
      }
    }
    return o.b;
  }
};

// A head shape of version `version` with five fiducials (metres) and digitised points.
inline std::vector<uint8_t> headShape(int32_t version, const std::vector<std::vector<double>>& fiducials,
                                      const std::vector<std::vector<double>>& points) {
  Be o;
  o.i32(version).i32(1506414401).i32(-12935).i32(static_cast<int32_t>(points.size()));
  for (size_t i = 0; i < 5; ++i)
    for (int k = 0; k < 3; ++k) o.f64(i < fiducials.size() ? fiducials[i][k] : 0.0);
  for (const auto& p : points)
    for (double v : p) o.f64(v);
  return o.b;
}

struct Event {
  std::string name;
  float start = 0.0f;
  float end = 0.0f;
  float step = 0.0f;
  int16_t fixed = 0;
};

struct Epoch {
  int32_t points = 0;
  float duration = 0.0f;
  std::vector<Event> events;
};

struct ChannelRef {
  std::string label;
  int16_t number = 0;
  float scale = 1.0f;
  int32_t column = 0;
};

// A data file: sample(epoch, point, column) gives each raw value, written in the element type
// of the data format (1 int16, 2 int32, 3 float, 4 double; any other as int16).
struct Pdf {
  int16_t format = 1;
  int16_t acqMode = 3;
  int32_t inputEpochs = 1;
  std::vector<Epoch> epochs;
  std::vector<ChannelRef> refs;
  std::vector<Event> fixedEvents;
  std::string fileType = "Bts";
  int16_t (*sample)(int epoch, int point, int column) = nullptr;
  int writtenPoints = -1;  // when not -1, only this many points are written, whatever the epochs say

  std::vector<uint8_t> bytes() const {
    Be o;
    const int n = static_cast<int>(refs.size());
    int written = 0;
    for (size_t e = 0; e < epochs.size(); ++e)
      for (int j = 0; j < epochs[e].points && (writtenPoints < 0 || written < writtenPoints); ++j, ++written)
        for (int c = 0; c < n; ++c) {
          const int16_t v = sample ? sample(static_cast<int>(e), j, c) : 0;
          switch (format) {
            case 2: o.i32(v); break;
            case 3: o.f32(v); break;
            case 4: o.f64(v); break;
            default: o.i16(v); break;
          }
        }
    const int64_t headerAt = static_cast<int64_t>(o.size());
    o.pad8();
    int32_t events = 0;
    for (const Epoch& e : epochs) events += static_cast<int32_t>(e.events.size());
    float period = 0.001f;
    o.i16(1).text(fileType, 5).zeros(1).i16(format).i16(acqMode).i32(static_cast<int32_t>(epochs.size()));
    o.i32(inputEpochs).i32(static_cast<int32_t>(fixedEvents.size())).i32(events).f32(period).text("s", 16);
    o.i32(0).i16(static_cast<int16_t>(n)).zeros(2).i32(-915).i32(2).i16(1).i16(0).i32(0).zeros(24);
    for (const Epoch& e : epochs) {
      o.i32(e.points).f32(e.duration).f32(0).f32(0).i32(static_cast<int32_t>(e.events.size())).i32(0).i32(0).zeros(28);
      for (const Event& ev : e.events) writeEvent(o, ev);
    }
    for (const ChannelRef& r : refs) {
      o.text(r.label, 16).i16(r.number).i16(0).f32(r.scale).text("fT", 16).i16(0).zeros(6).f64(-1).f64(1);
      o.i32(r.column).i32(0).text("OFF", 4).i32(0).zeros(24);
    }
    for (const Event& ev : fixedEvents) writeEvent(o, ev);
    o.i64(headerAt);
    return o.b;
  }

  static void writeEvent(Be& o, const Event& ev) {
    o.text(ev.name, 16).f32(ev.start).f32(ev.end).f32(ev.step).i16(ev.fixed).zeros(2).i32(0).zeros(32).zeros(4);
  }
};

}  // namespace btifix
