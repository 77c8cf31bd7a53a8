// Liberty-form frames and the conversion of Fastrak binary records into them.
#include "pdi/PdiLink.h"

#include <cstring>

namespace pdi {
namespace {

// Writes station values as Liberty-form frames, low byte first, and rewrites Fastrak records in
// that form. fastrakListFor derives the Fastrak output list from a Liberty list, and
// fastrakToLiberty needs both: the first to measure and read a record, the second to lay out the
// frame. Nothing is kept between calls, so the caller holds on to unconsumed bytes.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void putFloats(std::vector<uint8_t>& out, const float* v, int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t bits;
    // Copies the bit pattern, not the value: 1.0f becomes 0x3F800000 and goes out as 00 00 80 3F.
    std::memcpy(&bits, &v[i], 4);
    putU32(out, bits);
  }
}

}  // namespace

void appendLibertyFrame(std::vector<uint8_t>& out, const CPDImdat& list, const StationValues& v) {
  const size_t start = out.size();
  const int payload = list.frameSize() - 8;
  out.push_back(uint8_t(v.prefix[0]));
  out.push_back(uint8_t(v.prefix[1]));
  out.push_back(uint8_t(v.station));
  out.push_back('P');
  out.push_back(0);
  out.push_back(0);
  // Low byte first: a payload of 300 goes out as 2C 01.
  out.push_back(uint8_t(payload & 0xFF));
  out.push_back(uint8_t((payload >> 8) & 0xFF));
  for (int item : list.items()) {
    switch (item) {
      case PDI_ODATA_CRLF: out.push_back('\r'); out.push_back('\n'); break;
      case PDI_ODATA_POS: putFloats(out, v.position, 3); break;
      case PDI_ODATA_ORI: putFloats(out, v.euler, 3); break;
      case PDI_ODATA_DIRCOS: putFloats(out, v.dircos, 9); break;
      case PDI_ODATA_QTRN: putFloats(out, v.quaternion, 4); break;
      case PDI_ODATA_TIMESTAMP: putU32(out, v.timeStamp); break;
      case PDI_ODATA_FRAMECOUNT: putU32(out, v.frameCount); break;
      case PDI_ODATA_FRAMETS: putU32(out, v.frameCount); break;
      default: break;
    }
  }
  (void)start;
}

std::vector<int> fastrakItemsFor(int libertyItem) {
  switch (libertyItem) {
    case PDI_ODATA_CRLF: return {1};
    case PDI_ODATA_POS: return {2};
    case PDI_ODATA_ORI: return {4};
    case PDI_ODATA_DIRCOS: return {5, 6, 7};
    case PDI_ODATA_QTRN: return {11};
    case PDI_ODATA_STYLUS: return {16};
    default: return {};
  }
}

int fastrakItemSize(int fastrakItem) {
  switch (fastrakItem) {
    case 1: return 2;            // carriage return, line feed
    case 2: case 4: case 5: case 6: case 7: return 12;
    case 11: return 16;
    case 16: return 2;           // stylus switch as two characters
    default: return -1;
  }
}

// Keeps the order of the Liberty list, because records are read item by item in this order;
// position, Euler, line end gives 2, 4, 1.
std::vector<int> fastrakListFor(const CPDImdat& list) {
  std::vector<int> out;
  for (int item : list.items())
    for (int f : fastrakItemsFor(item)) out.push_back(f);
  return out;
}

size_t fastrakToLiberty(const uint8_t* data, size_t size, const std::vector<int>& fastrakList, const CPDImdat& list,
                        std::vector<uint8_t>& out, bool& damaged) {
  damaged = false;
  size_t record = 3;
  for (int f : fastrakList) {
    const int n = fastrakItemSize(f);
    // One item of unknown size makes the record length unknown, so nothing is consumed.
    if (n < 0) {
      damaged = true;
      return 0;
    }
    record += size_t(n);
  }
  size_t p = 0;
  // p never exceeds size, so the unsigned subtraction cannot wrap. With list 2, 4, 1 a record is 3
  // + 12 + 12 + 2 = 29 bytes; of 70 bytes, 58 are consumed and 12 left.
  while (size - p >= record) {
    const uint8_t* r = data + p;
    if ((r[0] != '0' && r[0] != 'P') || r[1] < '1' || r[1] > '9') {
      damaged = true;
      // Frames of the records before this one stay in the output, and p points at the damaged one.
      return p;
    }
    // Made anew for each record, so items missing from the list keep their defaults.
    StationValues v;
    v.station = r[1] - '0';
    // Each case below must advance q by the item's fastrakItemSize, or later items are read from
    // the wrong place. Starting at 3 leaves floats unaligned, hence memcpy.
    size_t q = 3;
    auto floats = [&](float* dst, int n) {
      std::memcpy(dst, r + q, size_t(n) * 4);
      q += size_t(n) * 4;
    };
    for (int f : fastrakList) {
      switch (f) {
        case 2: floats(v.position, 3); break;
        case 4: floats(v.euler, 3); break;
        case 5: floats(v.dircos, 3); break;
        case 6: floats(v.dircos + 3, 3); break;
        case 7: floats(v.dircos + 6, 3); break;
        case 11: floats(v.quaternion, 4); break;
        case 16: v.stylus = r[q + 1] == '1' ? 1 : 0; q += 2; break;
        default: q += size_t(fastrakItemSize(f)); break;
      }
    }
    appendLibertyFrame(out, list, v);
    p += record;
  }
  return p;
}

}  // namespace pdi
