// Polhemus readings and NDI line formats.
#include "PolhemusRecord.h"

#include "core/geometry/LxyzRxyz.h"

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string>

namespace {

// Turns a two-line Polhemus text into station and point records, and separately an NDI format
// index into DCB fields. A reading is cut to bytes, checked for its line starts, then scanned with
// one layout after another into local stations. The caller's records are written only once a
// layout has given all fields and the right station numbers, which is why a failed parse changes
// nothing.
struct Station {
  int number = 0;
  double v[6] = {};
};

// The two lines of a reading in one layout; true when all fourteen fields were read.
bool scanLayout(const char* layout, const std::string& text, Station& s1, Station& s2) {
  // Numbers are read in the C locale whatever the process locale is.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  // uselocale affects this thread only and must be undone after the scan. In a locale with a
  // decimal comma, "1.5" would be read as 1.
  locale_t previous = uselocale(cLocale);
  const int n = std::sscanf(text.c_str(), layout, &s1.number, &s1.v[0], &s1.v[1], &s1.v[2], &s1.v[3], &s1.v[4],
                            &s1.v[5], &s2.number, &s2.v[0], &s2.v[1], &s2.v[2], &s2.v[3], &s2.v[4], &s2.v[5]);
  uselocale(previous);
  return n == 14;
}

void fillStation(CPhRxFloatSet& r, const Station& s) {
  r.receiver = s.number;
  r.x = s.v[0];
  r.y = s.v[1];
  r.z = s.v[2];
  r.dirX = s.v[3];
  r.dirY = s.v[4];
  r.dirZ = s.v[5];
}

}  // namespace

int interpretPolhemusRecord(const CString& text, CLxyzRxyz& point, CPhRxxFloatSet& stations, PolhemusLayouts layouts) {
  // One byte per character; a zero byte ends the text as it ends the scan.
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.GetLength()));
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = static_cast<char>(text[i] & 0xFF);
    if (c == '\0') break;
    bytes.push_back(c);
  }
  if (bytes.compare(0, 2, "01") != 0) return 0;
  const size_t lf = bytes.find('\n');
  // A line feed at the very end is no problem: compare may start at the end of the string and then
  // finds no match.
  if (lf == std::string::npos || bytes.compare(lf + 1, 2, "02") != 0) return 0;

  // A blank in a layout matches any run of white space, including CR. For "01F" the plain layout
  // reads 1, fails at the F, and the next layout is tried.
  static const char* const kPortLayouts[] = {
      "%d %lf %lf %lf %lf %lf %lf \n %d %lf %lf %lf %lf %lf %lf",
      "%dF %lf %lf %lf %lf %lf %lf \n %d %lf %lf %lf %lf %lf %lf",
      "%d %lf %lf %lf %lf %lf %lf \n %dF %lf %lf %lf %lf %lf %lf",
  };
  static const char* const kHandlerLayouts[] = {
      "%d %lf %lf %lf %lf %lf %lf \n %dF %lf %lf %lf %lf %lf %lf",
      "%dF %lf %lf %lf %lf %lf %lf \n %d %lf %lf %lf %lf %lf %lf",
  };
  const bool port = layouts == PolhemusLayouts::portReader;
  const char* const* list = port ? kPortLayouts : kHandlerLayouts;
  const size_t count = port ? std::size(kPortLayouts) : std::size(kHandlerLayouts);
  for (size_t i = 0; i < count; ++i) {
    Station s1, s2;
    // The numbers are checked again because "012" passes the test for "01" but scans as station
    // 12.
    if (!scanLayout(list[i], bytes, s1, s2) || s1.number != 1 || s2.number != 2) continue;
    fillStation(stations.receiver1, s1);
    fillStation(stations.receiver2, s2);
    // Only the position is relative: x of 10.5 and 4.0 gives 6.5, while the angles are station 1's
    // own.
    point.x = s1.v[0] - s2.v[0];
    point.y = s1.v[1] - s2.v[1];
    point.z = s1.v[2] - s2.v[2];
    point.dirX = s1.v[3];
    point.dirY = s1.v[4];
    point.dirZ = s1.v[5];
    point.status = 1;
    return 1;
  }
  return 0;
}

bool applyNdiFormat(int index, DCB& dcb) {
  if (index < 0 || index > 11) return false;
  // Index 9 gives 3 here: 3 / 2 = 1 is odd parity, 3 % 2 = 1 is two stop bits, and 9 is past 5, so
  // seven data bits.
  const int inSix = index % 6;
  static const BYTE kParity[] = {NOPARITY, ODDPARITY, EVENPARITY};
  dcb.ByteSize = index < 6 ? 8 : 7;
  dcb.Parity = kParity[inSix / 2];
  dcb.StopBits = (inSix % 2) ? TWOSTOPBITS : ONESTOPBIT;
  dcb.fParity = dcb.Parity != NOPARITY ? 1 : 0;
  return true;
}
