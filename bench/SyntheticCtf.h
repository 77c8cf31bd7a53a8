// A synthetic CTF dataset for the benchmarks: a stimulus channel, magnetometer and gradiometer
// references, EEG and ADC channels and axial gradiometers with first-order gradient records;
// trials of a stimulus pulse and slow sines, written as a .ds folder.
#pragma once

#include "afx/ByteOrder.h"
#include "testsupport/BigEndianBytes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace syntheticctf {

namespace fs = std::filesystem;

using Bytes = testsupport::BigEndianBytes;  // the CTF files' big-endian fields

struct BenchChannel {
  std::string name;
  int typeIndex;
  double properGain, qGain;
};

// STIM, 6 magnetometer and 12 gradiometer references, 4 EEG, 2 ADC, the rest gradiometers.
inline std::vector<BenchChannel> benchChannels(int count) {
  std::vector<BenchChannel> channels;
  channels.push_back({"STIM", 11, 1.0, 1.0});
  for (int i = 0; i < 6 && static_cast<int>(channels.size()) < count; ++i)
    channels.push_back({"BR" + std::to_string(i + 1) + "-1609", 0, -4.26e7, 1.8e7});
  for (int i = 0; i < 12 && static_cast<int>(channels.size()) < count; ++i)
    channels.push_back({"G" + std::to_string(i + 11) + "-1609", 1, 6.51e9, 1.8e7});
  for (int i = 0; i < 4 && static_cast<int>(channels.size()) < count; ++i)
    channels.push_back({"EEG00" + std::to_string(i + 1) + "-1609", 9, 2.5e4, 1.0e3});
  for (int i = 0; i < 2 && static_cast<int>(channels.size()) < count; ++i)
    channels.push_back({"UADC00" + std::to_string(i + 1) + "-1609", 10, 1.0e5, 1.0});
  for (int i = 0; static_cast<int>(channels.size()) < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "M%c%c%02d-1609", i % 2 ? 'R' : 'L', "CFOPT"[i / 2 % 5], i / 10 + 11);
    channels.push_back({name, 5, 3.24e9 * (i % 3 ? 1 : -1), 1.8e7});
  }
  return channels;
}

inline std::vector<unsigned char> resourceFile(const std::vector<BenchChannel>& channels, int samples, int trials) {
  const double rate = 1200.0;
  Bytes o;
  o.text(std::string("MEG42RS\0", 8), 8);
  o.text("bench", 256).text("synthetic", 256).text("CTF read benchmark", 256);
  o.i16(0).text("10:00", 255).text("01-Jan-2020", 255);
  o.i32(samples).i16(static_cast<int>(channels.size())).zeros(2).f64(rate).f64(samples / rate);
  o.i16(trials).zeros(2).i32(samples / 4).i16(trials).i16(1).i32(0);
  o.zeros(10).zeros(2).i16(0).zeros(2).i32(0).i16(0).zeros(2).i32(0).i32(0);
  o.text("run", 32).text("title", 256).text("inst", 32).text("coll", 32).text("subj", 32).text("op", 32);
  o.text("sensors", 60);
  o.i32(0).i32(0);
  o.i16(0);  // no filters
  for (const BenchChannel& c : channels) o.text(c.name, 32);
  for (size_t k = 0; k < channels.size(); ++k) {
    const BenchChannel& c = channels[k];
    const bool meg = c.typeIndex <= 7;
    o.i16(c.typeIndex).i16(1).i32(2).f64(c.properGain).f64(c.qGain).f64(1.0).f64(0.0);
    o.i16(meg ? 2 : 1).i16(0).i32(1);
    // Coils on a sphere of 12 cm in CTF axes (metres), pointing outwards; the second coil of a
    // gradiometer 5 cm further out.
    const double az = 0.7 * static_cast<double>(k), el = 0.3 + 1.0 * std::fmod(0.37 * static_cast<double>(k), 1.0);
    const double nx = std::cos(az) * std::sin(el), ny = std::sin(az) * std::sin(el), nz = std::cos(el);
    for (int frame = 0; frame < 2; ++frame) {
      for (int slot = 0; slot < 8; ++slot) {
        const bool used = slot < (meg ? 2 : 1);
        const double r = 0.12 + 0.05 * slot;
        if (used)
          o.f64(r * nx).f64(r * ny).f64(r * nz + (frame ? 0.04 : 0.0)).f64(0).f64(nx).f64(ny).f64(nz).f64(0);
        else
          o.zeros(64);
        o.i16(used && meg ? 1 : 0).zeros(6).f64(used && meg ? 2.0e-4 : 0.0);
      }
    }
  }
  // First-order gradient records of the gradiometers, against the magnetometer references.
  std::vector<const BenchChannel*> refs, grads;
  for (const BenchChannel& c : channels) {
    if (c.typeIndex == 0) refs.push_back(&c);
    if (c.typeIndex == 5) grads.push_back(&c);
  }
  o.i16(static_cast<int>(grads.size()));
  for (const BenchChannel* g : grads) {
    o.text(g->name, 32).i32(0x47314252).zeros(4).i16(static_cast<int>(refs.size()));
    for (size_t i = 0; i < 50; ++i) o.text(i < refs.size() ? refs[i]->name : "", 31);
    for (size_t i = 0; i < 50; ++i) o.f64(i < refs.size() ? 0.01 * static_cast<double>(i + 1) : 0.0);
  }
  return o.b;
}

// Writes <folder>/<name>.ds with its resource and sample files; returns the .ds path.
inline std::string writeDataset(const fs::path& folder, int channels, int samples, int trials) {
  const fs::path ds = folder / "bench.ds";
  fs::create_directories(ds);
  const std::vector<BenchChannel> layout = benchChannels(channels);
  {
    const std::vector<unsigned char> res4 = resourceFile(layout, samples, trials);
    std::ofstream(ds / "bench.res4", std::ios::binary).write(reinterpret_cast<const char*>(res4.data()),
                                                              static_cast<std::streamsize>(res4.size()));
  }
  {
    // Head-coil positions, so that the reader of reference can place the EEG electrodes.
    std::ofstream hc(ds / "bench.hc");
    const char* kinds[] = {"standard", "measured", "measured"};
    const char* frames[] = {"dewar", "dewar", "head"};
    const char* coils[] = {"nasion", "left ear", "right ear"};
    const double points[3][3] = {{9.3, 0, 0}, {0, 7.3, 0}, {0, -7.3, 0}};
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c)
        hc << kinds[k] << " " << coils[c] << " coil position relative to " << frames[k] << " (cm):\n\tx = "
           << points[c][0] << "\n\ty = " << points[c][1] << "\n\tz = " << points[c][2] - (k < 2 ? 20.0 : 0.0)
           << "\n";
  }
  std::ofstream meg4(ds / "bench.meg4", std::ios::binary);
  meg4.write("MEG41CP\0", 8);
  std::vector<unsigned char> block(static_cast<size_t>(channels) * static_cast<size_t>(samples) * 4);
  for (int t = 0; t < trials; ++t) {
    unsigned char* p = block.data();
    for (int c = 0; c < channels; ++c) {
      for (int s = 0; s < samples; ++s) {
        // A stimulus pulse on channel 0; elsewhere a slow sine with the channel's own offset.
        const int32_t v = c == 0 ? (s % 600 < 10 ? 1 << 16 : 0)
                                 : static_cast<int32_t>(1000 * c + 20000 * std::sin(0.01 * (s + 37 * t + 11 * c)));
        const int32_t stored = afx::hostToBigEndian(v);
        std::memcpy(p, &stored, 4);
        p += 4;
      }
    }
    meg4.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  }
  return ds.string();
}

}  // namespace syntheticctf
