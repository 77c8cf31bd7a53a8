/*
 * Reads a Siemens CSA image header and copies the tags it knows into the caller's structures. The
 * reader walks a list of fixed-size tag headers, each followed by its items, and gathers a tag's
 * items before it looks at the tag's name. Numbers and texts are converted only when a known tag
 * asks for them. The slice times also pass through a function that derives the acquisition order
 * from where the earliest time lies.
 */
#include "readers/dicom/CsaHeader.h"

#include "readers/dicom/DicomParseInternal.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One item of a tag: its data inside the block.
struct CsaItem {
  const unsigned char* data = nullptr;
  size_t length = 0;
  // An item without data counts as 0.
  double value() const { return length ? dicom_parse::leadingReal(data, length) : 0.0; }
  std::string_view text() const {
    std::string_view s(reinterpret_cast<const char*>(data), length);
    s = s.substr(0, s.find('\0'));
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  }
};

int32_t rounded(double v) {
  // Tested before the conversion, since a value outside the 32-bit range has no valid result; such
  // values give 0.
  if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return 0;
  return static_cast<int32_t>(std::lround(v));
}

}  // namespace

// Finds the slice acquired first, then compares two neighbouring slices to tell sequential from
// interleaved order. Times 0, 2, 1, 3 start at slice 1, and slice 2 comes after slice 3, so the
// result is 3.
int csaSliceOrder(const float* times, int n) {
  if (n < 1) return 0;
  // Positions below are 1-based, as the times of slices 1 to n.
  auto time = [&](int k) { return times[k - 1]; };
  int t = 1, zeros = 0;
  for (int k = 1; k <= n; ++k) {
    // The strict comparison keeps the lowest slice when several share the earliest time.
    if (time(k) < time(t)) t = k;
    if (time(k) == 0) ++zeros;
  }
  int order = 0;
  if (t == 2)
    order = 5;
  else if (n == t + 1)
    order = 6;
  else if (t == 1 && n >= 3 && time(2) != time(3))
    order = time(2) < time(3) ? 1 : 3;
  else if (t == n && n >= 3 && time(n - 2) != time(n - 1))
    order = time(n - 2) > time(n - 1) ? 2 : 4;
  if (order != 0 && zeros > 1) order = 0;
  return order;
}

int readCsaImageHeader(const unsigned char* bytes, int length, CsaHeaderInfo& csa, DicomVolumeTable* table) {
  if (!bytes || length <= 35 || std::memcmp(bytes, "SV10", 4) != 0 || bytes[12] != 'M') return 1;
  const size_t end = static_cast<size_t>(length);
  const uint32_t tagCount = le32(bytes + 8);
  size_t pos = 16;
  std::vector<CsaItem> items;
  for (uint32_t tag = 0; tag < tagCount; ++tag) {
    // pos never passes end, so this unsigned difference cannot wrap.
    if (end - pos < 84) break;
    const char* nameBytes = reinterpret_cast<const char*>(bytes + pos);
    const std::string_view name(nameBytes, strnlen(nameBytes, 64));
    const uint32_t itemCount = le32(bytes + pos + 76);
    pos += 84;
    // The tag's items, as far as they lie inside the block.
    items.clear();
    bool cut = false;
    for (uint32_t i = 0; i < itemCount; ++i) {
      if (end - pos < 16) {
        cut = true;
        break;
      }
      const uint32_t itemLength = le32(bytes + pos + 4);
      // Item data are padded to a multiple of 4: a length of 6 moves on by 16 + 8 = 24 bytes. The
      // sum is made in 64 bits so that a huge length cannot wrap.
      const uint64_t step = 16 + ((uint64_t(itemLength) + 3) & ~uint64_t(3));
      if (uint64_t(itemLength) > end - pos - 16) {
        cut = true;
        break;
      }
      items.push_back({bytes + pos + 16, itemLength});
      // The data may fit while their padding does not; the position then stops at the end.
      pos = step > end - pos ? end : pos + static_cast<size_t>(step);
    }
    if (!items.empty()) {
      const CsaItem& first = items.front();
      if (name == "ImageHistory") {
        csa.isPhaseMap = false;
        for (const CsaItem& item : items)
          if (item.text() == "CC:ComplexAdd") csa.isPhaseMap = true;
      } else if (name == "NumberOfImagesInMosaic") {
        csa.mosaicSlices = rounded(first.value());
      } else if (name == "B_value") {
        const double b = first.value();
        csa.dtiV[0] = b < 0 ? 0.0f : static_cast<float>(b);
        csa.numDti = 1;
      } else if (name == "DiffusionGradientDirection") {
        if (items.size() >= 3)
          for (int k = 0; k < 3; ++k) csa.dtiV[k + 1] = static_cast<float>(items[k].value());
      } else if (name == "SliceNormalVector") {
        if (items.size() >= 3)
          for (int k = 0; k < 3; ++k) csa.sliceNormV[k + 1] = static_cast<float>(items[k].value());
      } else if (name == "BandwidthPerPixelPhaseEncode") {
        csa.bandwidthPerPixelPhaseEncode = static_cast<float>(first.value());
      } else if (name == "MosaicRefAcqTimes") {
        if (items.size() >= 4) {
          // Times of slices 1 to n, n being the last item with data.
          int n = 0;
          // Items may be empty at the tail, so the slice count comes from the last one with data.
          // An empty item before it still counts, with time 0.
          for (size_t k = 0; k < items.size(); ++k)
            if (items[k].length > 0) n = static_cast<int>(k) + 1;
          std::vector<float> times(static_cast<size_t>(n));
          for (int k = 0; k < n; ++k) times[k] = static_cast<float>(items[k].value());
          if (table) {
            // Old times are cleared first, so rows beyond n, or all rows when n exceeds the table,
            // hold -1.
            for (DicomVolumeEntry& row : table->rows) row.sliceTime = -1;
            if (n >= 1 && n <= kDicomVolumeRows)
              for (int k = 0; k < n; ++k) table->rows[k].sliceTime = times[k];
          }
          csa.sliceOrder = csaSliceOrder(times.data(), n);
        }
      } else if (name == "ProtocolSliceNumber") {
        csa.protocolSliceNumber1 = rounded(first.value());
      } else if (name == "PhaseEncodingDirectionPositive") {
        csa.phaseEncodingDirectionPositive = rounded(first.value());
      }
    }
    // Stops only after the items that were complete have been used.
    if (cut) break;
  }
  return 0;
}
