// The pixels of one DICOM file in the layout of its NIfTI-1 header, and the slice and row
// reshaping of whole images, which keeps the header's transforms on the voxels they move.
#include "readers/dicom/DicomPixels.h"

#include "readers/dicom/DcmtkFrames.h"
#include "readers/dicom/DicomDecoders.h"
#include "readers/dicom/DicomNiftiHeader.h"
#include "readers/dicom/DicomParse.h"
#include "readers/dicom/DicomPixelsInternal.h"
#include "readers/dicom/JpegDecoders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

using Bytes = std::vector<unsigned char>;

// The empty vector returned here is the failure signal of the loaders below, so a caller tells
// failure from success by an empty result and reads the reason from `why`, which may be null.
std::vector<unsigned char> fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return {};
}

// Unused dimensions, stored as 0 or 1, count as 1, so the products built on this never collapse to
// zero.
int64_t dimOrOne(const nifti_1_header& h, int i) { return h.dim[i] > 1 ? h.dim[i] : 1; }
int64_t volumesOf(const nifti_1_header& h) {
  int64_t v = 1;
  for (int i = 4; i <= 7; ++i) v *= dimOrOne(h, i);
  return v;
}
int64_t slicesOf(const nifti_1_header& h) { return dimOrOne(h, 3) * volumesOf(h); }
// For RGB24 bitpix is 24, so the result covers all three colour planes of the slice and not one of
// them.
int64_t sliceBytesOf(const nifti_1_header& h) { return dimOrOne(h, 1) * dimOrOne(h, 2) * (h.bitpix / 8); }
int64_t imageBytesOf(const nifti_1_header& h) { return sliceBytesOf(h) * slicesOf(h); }

// Built from single bytes by shifts, so the result depends neither on the host's byte order nor on
// the alignment of p. The caller must have checked that four bytes are there.
uint32_t readU32(const unsigned char* p, bool little) {
  return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
uint16_t readU16(const unsigned char* p, bool little) {
  return little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[1] | p[0] << 8);
}

// The width must be at least 1, since it is also the loop step; the one caller passes bitpix / 8
// only when bitpix is above 8. Bytes after the last whole element stay as they are.
void reverseBytes(Bytes& data, int width) {
  for (size_t i = 0; i + width <= data.size(); i += width) std::reverse(data.begin() + i, data.begin() + i + width);
}

// RGB triples per pixel into three planes per slice.
void interleavedToPlanar(Bytes& data, int64_t pixelsPerSlice, int64_t slices) {
  // The rearrangement needs a copy of one slice, because writing planes in place would overwrite
  // triples not yet read. Two pixels R0 G0 B0 R1 G1 B1 become R0 R1 G0 G1 B0 B1.
  Bytes scratch(static_cast<size_t>(pixelsPerSlice * 3));
  for (int64_t s = 0; s < slices; ++s) {
    unsigned char* slice = data.data() + s * pixelsPerSlice * 3;
    for (int64_t p = 0; p < pixelsPerSlice; ++p)
      for (int c = 0; c < 3; ++c) scratch[c * pixelsPerSlice + p] = slice[p * 3 + c];
    std::memcpy(slice, scratch.data(), scratch.size());
  }
}

// 12-bit data as the standard packs them: two samples in three bytes, the first sample in the
// low 12 bits (byte 0 and the low half of byte 1), the second in the high 12 bits.
Bytes widenPacked12(const unsigned char* in, int64_t samples) {
  Bytes out(static_cast<size_t>(samples * 2));
  for (int64_t i = 0; i < samples; ++i) {
    // Samples 2n and 2n+1 share the trio at byte 3n. The bytes 34 12 AB (hex) give 0x234 for the
    // first sample and 0xAB1 for the second. When the count is odd, the last sample touches only
    // two bytes of its trio.
    const unsigned char* p = in + (i / 2) * 3;
    const uint16_t v = (i % 2 == 0) ? uint16_t(p[0] | (p[1] & 0x0F) << 8) : uint16_t(p[1] >> 4 | p[2] << 4);
    // The output is low byte first whatever the file's byte order, which is why the caller leaves
    // 12-bit data out of its byte reversal.
    out[i * 2] = static_cast<unsigned char>(v & 0xFF);
    out[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
  }
  return out;
}

// Signed samples with fewer stored bits than allocated take the sign of their top stored bit.
void signExtend16(Bytes& data, int bitsStored) {
  // With 16 stored bits the sign bit is already in place, and other values outside 1 to 15 give no
  // usable shift, so the data are left alone.
  if (bitsStored < 1 || bitsStored >= 16) return;
  const uint16_t sign = uint16_t(1u << (bitsStored - 1));
  const uint16_t mask = uint16_t((1u << bitsStored) - 1u);
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    // Bits above the stored ones are cleared first, so anything kept there cannot leak into the
    // value. With 12 stored bits the mask is 0xFFF and the sign 0x800: 0x0FFF becomes 0xFFFF,
    // which is -1, while 0x07FF stays 2047. Samples are read low byte first, so this has to run
    // after the byte reversal.
    uint16_t v = uint16_t(data[i] | data[i + 1] << 8) & mask;
    if (v & sign) v = uint16_t(v | ~mask);
    data[i] = static_cast<unsigned char>(v & 0xFF);
    data[i + 1] = static_cast<unsigned char>(v >> 8);
  }
}

// Tile k of a g x g mosaic becomes slice k; tiles beyond `count` are dropped.
Bytes cutMosaic(const Bytes& data, nifti_1_header& h, int count) {
  // The grid is the smallest square that holds all tiles: 30 tiles give g = 6, so six of the 36
  // places are unused. The caller repeats this formula to check that a tile has at least one pixel
  // each way, and the two must stay alike.
  const int g = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const bool rgb = h.datatype == DT_RGB24;
  const int64_t planes = rgb ? 3 : 1;
  // Colour is already planar at this point, so its element is a single byte and the three planes
  // are walked separately.
  const int64_t element = rgb ? 1 : h.bitpix / 8;
  const int64_t bigW = dimOrOne(h, 1), bigH = dimOrOne(h, 2);
  // Integer division: pixels right of or below the last whole tile are not copied. A 384 pixel
  // wide mosaic with g = 6 gives tiles 64 wide.
  const int64_t w = bigW / g, tileH = bigH / g;
  const int64_t slices = slicesOf(h);
  Bytes out(static_cast<size_t>(slices * count * planes * w * tileH * element));
  unsigned char* o = out.data();
  for (int64_t s = 0; s < slices; ++s) {
    const unsigned char* mosaic = data.data() + s * planes * bigW * bigH * element;
    for (int k = 0; k < count; ++k) {
      // Tiles run left to right, then down: with g = 6, tile 7 sits in row 1, column 1.
      const int64_t tileRow = k / g, tileColumn = k % g;
      for (int64_t p = 0; p < planes; ++p)
        for (int64_t y = 0; y < tileH; ++y) {
          // Each colour plane spans the whole mosaic, so plane p begins p * bigH rows down. The
          // output is written tile by tile with its planes together, which keeps the layout of
          // three planes per slice.
          const unsigned char* row = mosaic + ((p * bigH + tileRow * tileH + y) * bigW + tileColumn * w) * element;
          std::memcpy(o, row, static_cast<size_t>(w * element));
          o += w * element;
        }
    }
  }
  // The header changes only after the copy, and from here on its sizes describe single tiles. The
  // caller has checked that the new slice count fits a short.
  h.dim[1] = static_cast<short>(w);
  h.dim[2] = static_cast<short>(tileH);
  h.dim[3] = static_cast<short>(count * dimOrOne(h, 3));
  return out;
}

// Element values are moved with memcpy because the byte buffer promises no alignment for T. The
// result goes to a second buffer, since an element may grow from one or two bytes to four.
template <typename T>
void scaleToReal(const Bytes& data, Bytes& out, float slope, float inter) {
  const size_t n = data.size() / sizeof(T);
  out.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    T v;
    std::memcpy(&v, data.data() + i * sizeof(T), sizeof(T));
    const float r = slope * static_cast<float>(v) + inter;
    std::memcpy(out.data() + i * 4, &r, 4);
  }
}

// The voxels as 32-bit reals with the scaling applied; other data types stay as they are.
void convertToReal(Bytes& data, nifti_1_header& h) {
  Bytes out;
  switch (h.datatype) {
    case DT_UINT8: scaleToReal<uint8_t>(data, out, h.scl_slope, h.scl_inter); break;
    case DT_UINT16: scaleToReal<uint16_t>(data, out, h.scl_slope, h.scl_inter); break;
    case DT_INT16: scaleToReal<int16_t>(data, out, h.scl_slope, h.scl_inter); break;
    case DT_INT32: scaleToReal<int32_t>(data, out, h.scl_slope, h.scl_inter); break;
    default: return;
  }
  data.swap(out);
  // The scaling is now part of the voxels, so the header must carry the identity; otherwise a
  // reader would apply it a second time. The default branch returns before this and keeps the
  // header's scaling.
  h.scl_slope = 1;
  h.scl_inter = 0;
  h.datatype = DT_FLOAT32;
  h.bitpix = 32;
}

// Slices stored with every repeat of one position together are regrouped repeat by repeat.
void separateRepeats(Bytes& data, const nifti_1_header& h, int repeats) {
  // Works in blocks of s * repeats slices: stored slice i * repeats + r goes to r * s + i. With 3
  // positions and 2 repeats, the stored slices 0 to 5 come out in the order 0, 2, 4, 1, 3, 5.
  // Nothing moves when the volumes do not divide evenly by `repeats`, which must not be zero.
  const int64_t s = dimOrOne(h, 3), v = volumesOf(h);
  if (s < 2 || v < 2 || v % repeats != 0) return;
  const int64_t slice = sliceBytesOf(h);
  const int64_t block = s * repeats;
  Bytes scratch(static_cast<size_t>(block * slice));
  for (int64_t b = 0; b < v / repeats; ++b) {
    unsigned char* base = data.data() + b * block * slice;
    for (int64_t i = 0; i < s; ++i)
      for (int64_t r = 0; r < repeats; ++r)
        std::memcpy(scratch.data() + (r * s + i) * slice, base + (i * repeats + r) * slice, static_cast<size_t>(slice));
    std::memcpy(base, scratch.data(), scratch.size());
  }
}

// The sform with voxel axis `axis` (0-based) mirrored: the origin moves to the last index.
void mirrorAxisInTransforms(nifti_1_header& h, int axis) {
  if (h.sform_code == 0) return;  // no transform to keep
  mat44 S = niftiSformOf(h);
  const float last = static_cast<float>(dimOrOne(h, axis + 1) - 1);
  for (int i = 0; i < 3; ++i) {
    // The origin has to move before the column changes sign, because it uses the old direction.
    // With 5 slices, a step of 2 and an origin of -10, the origin becomes -10 + 2 * 4 = -2 and the
    // step -2, so index 4 lands on -10 again.
    S.m[i][3] += S.m[i][axis] * last;
    S.m[i][axis] = -S.m[i][axis];
  }
  // The code is taken before setNiftiTransforms and written back after it, so sform and qform both
  // end with the earlier sform code whatever that call sets.
  const short code = h.sform_code;
  setNiftiTransforms(h, S);
  h.sform_code = h.qform_code = code;
}

// The record's position is the first fragment's value, its item tag 8 bytes before; the offset
// table (item 0) lies right before that, empty or with one 4-byte offset per frame.
size_t offsetTableAt(const Bytes& bytes, size_t imageStart, int64_t frameCount, bool little) {
  // An item takes 8 bytes of tag and length plus its value, and the first fragment's own tag takes
  // 8 more, so the table lies 16 + length bytes before imageStart. For 10 frames the two places
  // tried are 16 and 56 bytes before it. The tag and the stored length must both match; npos means
  // neither place fits.
  for (int64_t length : {int64_t(0), 4 * frameCount}) {
    if (int64_t(imageStart) < 16 + length) continue;
    const size_t at = imageStart - 16 - size_t(length);
    if (readU16(&bytes[at], little) == 0xFFFE && readU16(&bytes[at + 2], little) == 0xE000 &&
        readU32(&bytes[at + 4], little) == uint32_t(length))
      return at;
  }
  return std::string::npos;
}

bool decodeFrames(const Bytes& bytes, const DicomFileHeader& record, const nifti_1_header& h, Bytes& image,
                  std::string* why) {
  if (record.bitsAllocated != 8 && record.bitsAllocated != 16) {
    if (why) *why = "unsupported pixel format: compressed data with " + std::to_string(record.bitsAllocated) + " bits";
    return false;
  }
  // The lower bound keeps imageStart - 8, the first fragment's item tag, from going below zero.
  if (record.imageStart < 8 || static_cast<size_t>(record.imageStart) > bytes.size()) {
    if (why) *why = "short file: the pixel data lie beyond its end";
    return false;
  }
  // Counted from the header before any mosaic is cut, so a mosaic is one frame here.
  const int64_t frameCount = slicesOf(h);
  std::vector<Bytes> frames;
  const size_t table = offsetTableAt(bytes, static_cast<size_t>(record.imageStart), frameCount, record.isLittleEndian);
  const bool found = table != std::string::npos;
  // Without a recognised table the walk starts at the first fragment's tag and the frames are
  // found from the fragments alone.
  if (!splitDicomFrames(bytes.data(), bytes.size(), found ? table : static_cast<size_t>(record.imageStart - 8),
                        record.isLittleEndian, frameCount, frames, why, found))
    return false;
  const DicomFrameSpec spec = dicomFrameSpec(record);
  const int64_t frameBytes = dicomFrameBytes(spec);
  // The decoders write straight into the image at k * frameBytes, so a frame size that differs
  // from the header's slice would shift or overrun the slices. The total is also capped at 4 GiB
  // before anything is allocated.
  if (frameBytes != sliceBytesOf(h) || frameBytes * frameCount > (int64_t(1) << 32)) {
    if (why) *why = "unsupported pixel format: the frame size does not match the image";
    return false;
  }
  image.assign(static_cast<size_t>(frameBytes * frameCount), 0);
  for (int64_t k = 0; k < frameCount; ++k) {
    const Bytes& f = frames[static_cast<size_t>(k)];
    unsigned char* out = image.data() + k * frameBytes;
    // The decoders report by text: an empty string means the frame was decoded.
    std::string refused;
    switch (record.compression) {
      case kDicomJpeg2000: refused = decodeJpeg2000Frame(f.data(), f.size(), spec, out); break;
      case kDicomLosslessJpeg: refused = decodeLosslessJpegFrame(f.data(), f.size(), spec, out); break;
      default: refused = decodeBaselineJpegFrame(f.data(), f.size(), spec, out); break;
    }
    if (!refused.empty()) {
      if (why) *why = "the decoder refused frame " + std::to_string(k + 1) + ": " + refused;
      return false;
    }
  }
  return true;
}

}  // namespace

mat44 niftiSformOf(const nifti_1_header& h) {
  mat44 S{};
  for (int j = 0; j < 4; ++j) {
    S.m[0][j] = h.srow_x[j];
    S.m[1][j] = h.srow_y[j];
    S.m[2][j] = h.srow_z[j];
  }
  // The header stores only three rows; the fourth is the fixed 0 0 0 1 of an affine matrix.
  S.m[3][3] = 1;
  return S;
}

// Two stages: the items are walked into a list of fragments, then the fragments are grouped into
// frames. Grouping tries the offset table first, then one fragment per frame, then everything for
// a single frame, and last the codestream markers. `frames` is changed only on success.
bool splitDicomFrames(const unsigned char* data, size_t size, size_t firstItem, bool littleEndian, int64_t frameCount,
                      std::vector<std::vector<unsigned char>>& frames, std::string* why, bool withTable) {
  struct Fragment {
    size_t offset;  // of its item tag, from the first fragment's item tag
    size_t start;
    size_t length;
  };
  auto refuse = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  std::vector<uint32_t> table;
  std::vector<Fragment> fragments;
  size_t pos = firstItem;
  bool first = withTable;
  // Table entries count from the first fragment's item tag, so this base moves past the table item
  // once that has been read.
  size_t fragmentsBase = firstItem;
  while (pos + 8 <= size) {
    const uint16_t group = readU16(data + pos, littleEndian);
    const uint16_t element = readU16(data + pos + 2, littleEndian);
    const uint32_t length = readU32(data + pos + 4, littleEndian);
    // Any tag that is not an item ends the walk quietly, so data without a closing delimiter are
    // accepted.
    if (group != 0xFFFE) break;
    if (element == 0xE0DD) break;  // sequence delimiter
    if (element != 0xE000) return refuse("damaged pixel data: an encapsulated item has a wrong tag");
    if (length == 0xFFFFFFFFu) return refuse("damaged pixel data: an encapsulated item has no length");
    // The loop condition guarantees the 8 header bytes, so the subtraction cannot wrap. Later
    // reads of fragment bytes rely on this check.
    if (uint64_t(length) > size - pos - 8) return refuse("short file: the pixel data end inside a fragment");
    if (first) {
      for (uint32_t i = 0; i + 4 <= length; i += 4) table.push_back(readU32(data + pos + 8 + i, littleEndian));
      first = false;
      fragmentsBase = pos + 8 + length;
    } else {
      fragments.push_back({pos - fragmentsBase, pos + 8, length});
    }
    pos += 8 + size_t(length);
  }
  // Still set when a table was expected but no item was read.
  if (first) return refuse("short file: the pixel data hold no offset table");
  if (fragments.empty()) return refuse("the pixel data hold no fragment");

  // Each group is a run of fragments [begin, end).
  std::vector<std::pair<size_t, size_t>> groups;
  if (!table.empty()) {
    bool ordered = true;
    for (size_t i = 0; i < table.size() && ordered; ++i) {
      auto at = std::find_if(fragments.begin(), fragments.end(),
                             [&](const Fragment& f) { return f.offset == table[i]; });
      // Each entry must name a fragment start and be larger than the one before; a single miss or
      // a duplicate drops the whole table. Fragments of 100, 60 and 80 bytes have offsets 0, 108
      // and 176, so a table of 0 and 176 gives the frames [0, 2) and [2, 3).
      if (at == fragments.end() || (i > 0 && table[i] <= table[i - 1]))
        ordered = false;
      else
        groups.push_back({size_t(at - fragments.begin()), 0});
    }
    if (!ordered) groups.clear();  // an offset table that names no fragment start is not used
    for (size_t i = 0; i < groups.size(); ++i)
      groups[i].second = i + 1 < groups.size() ? groups[i + 1].first : fragments.size();
  }
  if (groups.empty()) {
    if (int64_t(fragments.size()) == frameCount) {
      for (size_t i = 0; i < fragments.size(); ++i) groups.push_back({i, i + 1});
    } else if (frameCount == 1) {
      groups.push_back({0, fragments.size()});
    } else {
      // A new frame begins where a JPEG (FF D8) or JPEG 2000 (FF 4F FF 51) codestream starts.
      for (size_t i = 0; i < fragments.size(); ++i) {
        const unsigned char* p = data + fragments[i].start;
        const size_t n = fragments[i].length;
        const bool starts = (n >= 2 && p[0] == 0xFF && p[1] == 0xD8) ||
                            (n >= 4 && p[0] == 0xFF && p[1] == 0x4F && p[2] == 0xFF && p[3] == 0x51);
        // The first fragment opens a group even without a marker, so no bytes are left out. A
        // group first runs to the last fragment and is shortened when the next one begins.
        if (starts || groups.empty()) {
          if (!groups.empty()) groups.back().second = i;
          groups.push_back({i, fragments.size()});
        }
      }
    }
  }
  // Too few groups are refused; surplus ones are ignored, as only the first frameCount are joined
  // below.
  if (int64_t(groups.size()) < frameCount)
    return refuse("the pixel data hold " + std::to_string(groups.size()) + " frames where " +
                  std::to_string(frameCount) + " are expected");
  frames.clear();
  for (int64_t k = 0; k < frameCount; ++k) {
    Bytes frame;
    for (size_t i = groups[size_t(k)].first; i < groups[size_t(k)].second; ++i)
      frame.insert(frame.end(), data + fragments[i].start, data + fragments[i].start + fragments[i].length);
    frames.push_back(std::move(frame));
  }
  return true;
}

// The order of steps matters: samples are put in their final byte and plane order, then
// sign-extended, cut from a mosaic, converted to reals and regrouped. Each step reads sizes from
// the header the previous one updated. An empty result means failure.
static std::vector<unsigned char> loadFromBytes(const std::vector<unsigned char>& bytes, const std::string& path,
                                                nifti_1_header& h, const DicomFileHeader& record, bool toReal,
                                                bool allowJpeg2000, std::string* why) {
  if (buildNiftiHeaderFromDicom(record, h) != 0)
    return fail(why, "unsupported pixel format: " + std::to_string(record.bitsAllocated) + " bits allocated, " +
                         std::to_string(record.samplesPerPixel) + " samples per pixel");
  // NIfTI-1 dimensions are signed shorts, hence the limit of 32767.
  if (record.columns < 1 || record.rows < 1 || record.numberOfFrames < 1 || record.volumeCount < 1 ||
      record.columns > 32767 || record.rows > 32767 || record.numberOfFrames > 32767 || record.volumeCount > 32767)
    return fail(why, "unsupported pixel format: " + std::to_string(record.columns) + " x " +
                         std::to_string(record.rows) + " pixels in " + std::to_string(record.numberOfFrames) +
                         " frames");
  const int64_t need = imageBytesOf(h);
  const int64_t available = static_cast<int64_t>(bytes.size());
  const bool rgb = h.datatype == DT_RGB24;
  const int64_t pixelsPerSlice = dimOrOne(h, 1) * dimOrOne(h, 2);
  Bytes image;
  bool planar = record.isPlanarRGB;
  switch (record.compression) {
    case kDicomUncompressed:
    case kDicomDeflated: {
      // `need` counts two bytes per sample, while packed data hold two samples in three bytes,
      // rounded up: 3 samples need 6 bytes in the image and (9 + 1) / 2 = 5 in the file.
      const int64_t stored = record.bitsAllocated == 12 ? (need / 2 * 3 + 1) / 2 : need;
      // Written as a subtraction after imageStart is known to lie within the data, so a large
      // position cannot overflow the sum.
      if (record.imageStart < 2 || record.imageStart > available || stored > available - record.imageStart)
        return fail(why, "short file: the pixel data end before the image does");
      const unsigned char* from = bytes.data() + record.imageStart;
      if (record.bitsAllocated == 12)
        image = widenPacked12(from, need / 2);
      else
        image.assign(from, from + need);
      // RGB has a bitpix of 24 but one-byte channels; reversing it would swap red and blue.
      if (!record.isLittleEndian && h.bitpix > 8 && record.bitsAllocated != 12 && !rgb)
        reverseBytes(image, h.bitpix / 8);
      break;
    }
    case kDicomJpeg2000:
      if (!allowJpeg2000) return fail(why, "JPEG 2000 pixel data are not allowed in this import");
      [[fallthrough]];
    case kDicomLosslessJpeg:
    case kDicomBaselineJpeg:
      // Extended JPEG of more than 8 bits (12-bit samples, process 2 and 4) goes to DCMTK's
      // decoder, which writes 16-bit values.
      if (record.compression == kDicomBaselineJpeg && record.bitsAllocated > 8) {
        std::string refused;
        // This decoder is given the path and not the bytes already loaded, so the file must still
        // be there.
        if (!decodeDcmtkPixels(path, need, planar, image, &refused)) return fail(why, refused);
        break;
      }
      if (!decodeFrames(bytes, record, h, image, why)) return {};
      // The JPEG 2000 and lossless decoders write colour planar; the baseline one interleaved.
      planar = record.compression != kDicomBaselineJpeg;
      break;
    case kDicomRle:
    case kDicomJpegLs: {
      std::string refused;
      if (!decodeDcmtkPixels(path, need, planar, image, &refused)) return fail(why, refused);
      break;
    }
    default: return fail(why, "unsupported pixel format: compression " + std::to_string(record.compression));
  }
  if (rgb && !planar) interleavedToPlanar(image, pixelsPerSlice, slicesOf(h));
  // Must come before the conversion to reals, which would otherwise read negative samples as large
  // positive ones.
  if (h.datatype == DT_INT16 && record.isSigned) signExtend16(image, record.bitsStored);

  if (record.csa.mosaicSlices > 1) {
    const int n = record.csa.mosaicSlices;
    const int g = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    if (h.dim[1] / g < 1 || h.dim[2] / g < 1 || int64_t(n) * dimOrOne(h, 3) > 32767)
      return fail(why, "unsupported pixel format: a mosaic of " + std::to_string(n) + " tiles in " +
                           std::to_string(h.dim[1]) + " x " + std::to_string(h.dim[2]) + " pixels");
    image = cutMosaic(image, h, n);
  }
  if (toReal && !record.isFloat) convertToReal(image, h);
  const int m = record.locationsInAcquisition;
  // Only the header changes here: 60 slices with 20 locations become 20 slices in 3 volumes. An
  // image that already has a fourth dimension is left as it is.
  if (m > 1 && h.dim[0] < 4 && h.dim[3] % m == 0 && h.dim[3] > m) {
    h.dim[4] = static_cast<short>(h.dim[3] / m);
    h.dim[3] = static_cast<short>(m);
    h.dim[0] = 4;
  }
  if (h.dim[0] > 3 && record.positionRepeats > 1) separateRepeats(image, h, record.positionRepeats);
  // Comes last because the mosaic cut and the split into volumes change the dimensions in h.
  setNiftiGeometryFromDicom(record, record, h);
  return image;
}

std::vector<unsigned char> loadDicomImageFromBytes(const std::vector<unsigned char>& bytes, const std::string& path,
                                                   nifti_1_header& h, const DicomFileHeader& record, bool toReal,
                                                   bool allowJpeg2000, std::string* why) {
  // An allocation that fails anywhere in the load becomes an ordinary failure with a reason, so
  // bad_alloc does not reach the caller.
  try {
    return loadFromBytes(bytes, path, h, record, toReal, allowJpeg2000, why);
  } catch (const std::bad_alloc&) {
    return fail(why, "the image is too large for the memory");
  }
}

std::vector<unsigned char> loadDicomImage(const std::string& path, nifti_1_header& h, const DicomFileHeader& record,
                                          bool toReal, bool allowJpeg2000, int /*losslessOption*/, std::string* why) {
  try {
    Bytes bytes;
    std::string reason;
    // Deflated files are excluded because their positions refer to the inflated data, not to the
    // file.
    if (record.compression != kDicomDeflated && record.pixelDataStart > 8 && record.imageStart >= record.pixelDataStart) {
      // Only the pixel data are read, from just before the element's value (its offset table)
      // to the end of the file: a header, or a long value before the pixels, is not loaded
      // again. The record's positions are made relative to the first byte read; the 8 bytes
      // before the value keep them where the pixel readers look for them.
      const int64_t from = record.pixelDataStart - 8;
      if (!readDicomFileTail(path, from, bytes, &reason))
        return fail(why, reason.empty() ? "the file cannot be read" : reason);
      DicomFileHeader shifted = record;
      // With pixelDataStart 1000 and imageStart 1064, reading starts at 992 and the shifted
      // positions are 8 and 72.
      shifted.imageStart -= from;
      shifted.pixelDataStart -= from;
      std::vector<unsigned char> image = loadDicomImageFromBytes(bytes, path, h, shifted, toReal, allowJpeg2000, why);
      // The callee saw shifted positions, so the offset within the real file is put back here.
      h.vox_offset = static_cast<float>(record.imageStart);
      return image;
    }
    if (!readDicomDataBytes(path, record, bytes, &reason))
      return fail(why, reason.empty() ? "the file cannot be read" : reason);
    return loadDicomImageFromBytes(bytes, path, h, record, toReal, allowJpeg2000, why);
  } catch (const std::bad_alloc&) {
    return fail(why, "the image is too large for the memory");
  }
}

void flipSlices(std::vector<unsigned char>& buffer, nifti_1_header& h) {
  const int64_t s = dimOrOne(h, 3);
  // This test precedes the change to the transforms, so a buffer that is too short leaves voxels
  // and header both untouched.
  if (s < 2 || static_cast<int64_t>(buffer.size()) < imageBytesOf(h)) return;
  mirrorAxisInTransforms(h, 2);
  const int64_t slice = sliceBytesOf(h);
  for (int64_t v = 0; v < volumesOf(h); ++v) {
    unsigned char* base = buffer.data() + v * s * slice;
    // Each volume is mirrored on its own. With 5 slices, 0 and 4 then 1 and 3 change places, and
    // the middle one stays.
    for (int64_t k = 0; k < s / 2; ++k)
      std::swap_ranges(base + k * slice, base + (k + 1) * slice, base + (s - 1 - k) * slice);
  }
}

void flipRows(std::vector<unsigned char>& buffer, nifti_1_header& h) {
  const int64_t rows = dimOrOne(h, 2);
  // Unlike flipSlices, a single row is not skipped: no bytes move and the origin stays, but the
  // row direction in the transforms still changes sign.
  if (static_cast<int64_t>(buffer.size()) < imageBytesOf(h)) return;
  mirrorAxisInTransforms(h, 1);
  // Colour is held as three planes per slice, each flipped on its own.
  const bool rgb = h.datatype == DT_RGB24;
  const int64_t rowBytes = dimOrOne(h, 1) * (rgb ? 1 : h.bitpix / 8);
  const int64_t planes = slicesOf(h) * (rgb ? 3 : 1);
  for (int64_t p = 0; p < planes; ++p) {
    unsigned char* base = buffer.data() + p * rows * rowBytes;
    for (int64_t k = 0; k < rows / 2; ++k)
      std::swap_ranges(base + k * rowBytes, base + (k + 1) * rowBytes, base + (rows - 1 - k) * rowBytes);
  }
}

void reorderPhilipsSlices(std::vector<unsigned char>& buffer, const nifti_1_header& h, const DicomVolumeTable& table) {
  const int64_t s = dimOrOne(h, 3);
  const int64_t slice = sliceBytesOf(h);
  // The bound on s keeps table.rows[i] within kDicomVolumeRows, and slices of 256 MiB or more are
  // not reordered.
  if (s < 2 || s >= kDicomVolumeRows || slice >= (int64_t(1) << 28) ||
      static_cast<int64_t>(buffer.size()) < imageBytesOf(h))
    return;
  Bytes copy(static_cast<size_t>(s * slice));
  for (int64_t v = 0; v < volumesOf(h); ++v) {
    unsigned char* base = buffer.data() + v * s * slice;
    // Slices are written over their neighbours, so they must be read from a copy.
    std::memcpy(copy.data(), base, copy.size());
    for (int64_t i = 0; i < s; ++i) {
      const int64_t target = table.rows[i].philipsSliceNumber;
      // Slice numbers count from 1: the numbers 3, 1, 2 send the stored slices to indices 2, 0, 1.
      // A number out of range is skipped, a place no number names keeps its old slice, and of two
      // equal numbers the later wins. Every volume uses the same first s rows.
      if (target >= 1 && target <= s) std::memcpy(base + (target - 1) * slice, copy.data() + i * slice, size_t(slice));
    }
  }
}
