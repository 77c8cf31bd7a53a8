// What the serial digitiser tests share: a Fastrak reading of two stations as the tracker
// prints it, and the point it must give.
#pragma once

#include <cstdio>
#include <string>

namespace nditest {

struct Station {
  double x, y, z, az, el, ro;
};

// "01 x y z az el ro\r\n02 ...\r\n": positions in cm with two decimals, angles with one.
inline std::string fastrakReading(const Station& stylus, const Station& reference) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "01 %.2f %.2f %.2f %.1f %.1f %.1f\r\n02 %.2f %.2f %.2f %.1f %.1f %.1f\r\n", stylus.x,
                stylus.y, stylus.z, stylus.az, stylus.el, stylus.ro, reference.x, reference.y, reference.z,
                reference.az, reference.el, reference.ro);
  return buf;
}

}  // namespace nditest
