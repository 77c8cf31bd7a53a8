// Hand-built CTF files for the reader's tests: a resource file with a few channels, sample parts
// and an information file, written value by value in the files' big-endian layout.
#pragma once

#include "testsupport/BigEndianBytes.h"
#include "testsupport/TestSupport.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ctffixture {

using BigEndian = testsupport::BigEndianBytes;

// Proper gain and Q gain of every channel, straight from a resource file's bytes (the
// independent reader's samples in tesla are the counts divided by their product).
inline std::vector<std::pair<double, double>> res4Gains(const std::string& res4, int channels) {
  using testsupport::bigEndianAt;
  const std::vector<unsigned char> b = testsupport::readFileBytes(res4);
  size_t p = 1844 + static_cast<size_t>(bigEndianAt<int32_t>(b, 1836));
  const int filters = bigEndianAt<int16_t>(b, p);
  p += 2;
  for (int f = 0; f < filters; ++f) p += 18 + 8 * static_cast<size_t>(bigEndianAt<int16_t>(b, p + 16));
  p += 32 * static_cast<size_t>(channels);
  std::vector<std::pair<double, double>> gains;
  for (int c = 0; c < channels; ++c, p += 1328)
    gains.emplace_back(bigEndianAt<double>(b, p + 8), bigEndianAt<double>(b, p + 16));
  return gains;
}

// Tagged entries of an information file.
struct InfoFile {
  BigEndian o;
  InfoFile() { o.text("WS1_", 4); }
  InfoFile& name(const std::string& n, int type) {
    o.i32(static_cast<int64_t>(n.size() + 1)).text(n, n.size() + 1).i32(type);
    return *this;
  }
  InfoFile& text(const std::string& n, const std::string& value) {
    name(n, 10);
    o.i32(static_cast<int64_t>(value.size())).text(value, value.size());
    return *this;
  }
  InfoFile& end() {
    o.i32(16).text("EndOfParameters", 16);
    return *this;
  }
};

struct Channel {
  std::string name;
  int typeIndex = 5;  // first-order gradiometer
  double properGain = 1.0;
  double qGain = 1.0;
  double ioGain = 1.0;
  int coils = 2;
  int gradOrder = 1;  // the gradient order the file stores the channel at
};

struct Coefficients {
  std::string sensor;
  std::vector<std::string> refs;
  std::vector<double> values;
};

struct Resource {
  std::string magic = std::string("MEG42RS\0", 8);
  int averaged = 0;
  int samples = 3;
  double rate = 600.0;
  int trials = 2;
  int preTrig = 1;
  int triggerMode = 0;
  unsigned char trigger[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::string runDescription;
  std::vector<std::vector<double>> filters;  // frequency, class, type, then parameters
  std::vector<Channel> channels;
  std::vector<Coefficients> coefficients;

  std::vector<unsigned char> bytes() const {
    BigEndian o;
    o.text(magic, 8);
    o.text("Acq", 256).text("origin", 256).text("description", 256);
    o.i16(averaged).text("10:00", 255).text("01-Jan-2020", 255);
    o.i32(samples).i16(static_cast<int>(channels.size())).zeros(2).f64(rate).f64(samples / rate);
    o.i16(trials).zeros(2).i32(preTrig).i16(trials).i16(1).i32(0);
    for (unsigned char t : trigger) o.u8(t);
    o.zeros(2).i16(triggerMode).zeros(2).i32(0).i16(0).zeros(2).i32(0).i32(0);
    o.text("run", 32).text("title", 256).text("inst", 32).text("coll", 32).text("subj", 32).text("op", 32);
    o.text("sensors", 60);
    o.i32(static_cast<int64_t>(runDescription.size())).i32(0);
    o.text(runDescription, runDescription.size());
    o.i16(static_cast<int>(filters.size()));
    for (const auto& f : filters) {
      o.f64(f[0]).i32(static_cast<int64_t>(f[1])).i32(static_cast<int64_t>(f[2])).i16(static_cast<int>(f.size() - 3));
      for (size_t i = 3; i < f.size(); ++i) o.f64(f[i]);
    }
    for (const Channel& c : channels) o.text(c.name, 32);
    int k = 0;
    for (const Channel& c : channels) {
      const size_t start = o.size();
      o.i16(c.typeIndex).i16(7).i32(3).f64(c.properGain).f64(c.qGain).f64(c.ioGain).f64(0.5);
      o.i16(c.coils).i16(c.gradOrder).i32(1);
      for (int frame = 0; frame < 2; ++frame) {
        for (int slot = 0; slot < 8; ++slot) {
          // Position (metres in CTF axes), orientation, turns, area; the head frame leaves turns
          // and area 0 so that the dewar values are taken.
          o.f64(0.01 * (slot + 1)).f64(0.02 * (k + 1)).f64(0.03 * (frame + 1)).f64(0);
          o.f64(1).f64(0).f64(0).f64(0);
          o.i16(frame == 0 ? slot + 1 : 0).zeros(6).f64(frame == 0 ? 0.0001 * (slot + 1) : 0.0);
        }
      }
      if (o.size() - start != 1328) throw std::logic_error("sensor record size");
      ++k;
    }
    o.i16(static_cast<int>(coefficients.size()));
    for (const Coefficients& c : coefficients) {
      const size_t start = o.size();
      o.text(c.sensor, 32).i32(0x47313252).zeros(4).i16(static_cast<int>(c.values.size()));
      for (size_t i = 0; i < 50; ++i) o.text(i < c.refs.size() ? c.refs[i] : "", 31);
      for (size_t i = 0; i < 50; ++i) o.f64(i < c.values.size() ? c.values[i] : 0.0);
      if (o.size() - start != 1992) throw std::logic_error("coefficient record size");
    }
    return o.b;
  }
};

// A sample part holding the given trials, each channels x samples values.
inline std::vector<unsigned char> samplePart(const std::vector<std::vector<int>>& trials) {
  BigEndian o;
  o.text(std::string("MEG41CP\0", 8), 8);
  for (const auto& t : trials)
    for (int v : t) o.i32(v);
  return o.b;
}

// Two gradiometers and a trigger channel; trial t holds value 100 t + 10 c + s.
inline Resource threeChannels() {
  Resource r;
  r.channels = {{"MLC11-1609", 5, -2.0, 3.0, 1.0, 2}, {"MRC11-1609", 5, 2.0, 3.0, 1.0, 2}, {"STIM", 11, 1.0, 1.0, 1.0, 0}};
  return r;
}

inline std::vector<int> trialValues(int t, int channels, int samples) {
  std::vector<int> v;
  for (int c = 0; c < channels; ++c)
    for (int s = 0; s < samples; ++s) v.push_back(100 * t + 10 * c + s);
  return v;
}

}  // namespace ctffixture
