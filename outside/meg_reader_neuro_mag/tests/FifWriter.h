// A small FIF writer for the reader's tests: tags in file order, big-endian, each followed by
// the next one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fiftest {

struct Writer {
  std::vector<unsigned char> b;

  void u32(uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
  }
  void f32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    u32(u);
  }
  void header(int32_t kind, int32_t type, uint32_t size, int32_t next = 0) {
    u32(static_cast<uint32_t>(kind));
    u32(static_cast<uint32_t>(type));
    u32(size);
    u32(static_cast<uint32_t>(next));
  }
  void fileId() {
    header(100, 31, 20);
    for (int i = 0; i < 5; ++i) u32(0);
  }
  void intTag(int32_t kind, int32_t value) {
    header(kind, 3, 4);
    u32(static_cast<uint32_t>(value));
  }
  void start(int32_t block) { intTag(104, block); }
  void end(int32_t block) { intTag(105, block); }
  void sfreq(float rate) {
    header(201, 4, 4);
    f32(rate);
  }
  void channel(int scan, int kind, float range, float cal, int unit, const std::string& name) {
    header(203, 30, 96);
    u32(static_cast<uint32_t>(scan));
    u32(static_cast<uint32_t>(scan));
    u32(static_cast<uint32_t>(kind));
    f32(range);
    f32(cal);
    u32(0);
    for (int k = 0; k < 12; ++k) f32(0.0f);
    u32(static_cast<uint32_t>(unit));
    u32(0);
    char n[16] = {};
    std::memcpy(n, name.data(), std::min<size_t>(name.size(), 15));
    b.insert(b.end(), n, n + 16);
  }
  void floatTag(int32_t kind, float value) {
    header(kind, 4, 4);
    f32(value);
  }
  // A coordinate transform: rotation rows and move, then (not read by the reader) zeros for the
  // inverse.
  void coordTrans(int32_t from, int32_t to, const double (&rot)[3][3], const double (&move)[3]) {
    header(222, 35, 104);
    u32(static_cast<uint32_t>(from));
    u32(static_cast<uint32_t>(to));
    for (const auto& row : rot)
      for (double v : row) f32(static_cast<float>(v));
    for (double v : move) f32(static_cast<float>(v));
    for (int k = 0; k < 12; ++k) f32(0.0f);
  }
  void bytesTag(int32_t kind, int32_t type, const std::vector<unsigned char>& data) {
    header(kind, type, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
  }
  // A buffer of `type` with the values sample-major.
  void buffer(int32_t type, const std::vector<double>& values) {
    const int width = type == 5 ? 8 : (type == 3 || type == 4) ? 4 : 2;
    header(300, type, static_cast<uint32_t>(values.size() * static_cast<size_t>(width)));
    for (double v : values) {
      if (type == 4) {
        f32(static_cast<float>(v));
      } else if (type == 3) {
        u32(static_cast<uint32_t>(static_cast<int32_t>(v)));
      } else if (type == 5) {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        u32(static_cast<uint32_t>(u >> 32));
        u32(static_cast<uint32_t>(u));
      } else {
        const auto s = static_cast<uint16_t>(static_cast<int16_t>(v));
        b.push_back(static_cast<unsigned char>(s >> 8));
        b.push_back(static_cast<unsigned char>(s));
      }
    }
  }
};

}  // namespace fiftest
