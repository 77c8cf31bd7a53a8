// Lossless JPEG (T.81 process 14, Huffman coding, frame marker SOF3).
#include "readers/dicom/LosslessJpeg.h"
#include "readers/dicom/JpegDecoders.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace jpegdetail {

// Decodes a lossless JPEG stream by predicting each sample from its neighbours and adding a
// Huffman-coded difference. A walk over the markers fills a LosslessStream with sizes, tables and
// scan settings, and the scan decoder then reads the entropy-coded bytes that follow. The header
// must be accepted first, because the scan decoder relies on its ranges and on the tables being
// built. One entry point checks the stream against a given frame description, the other takes the
// description from the stream itself. Failures travel as text, and an empty string means success.
bool HuffmanTable::build(const unsigned char* counts, const unsigned char* values, int maxSymbols, int bits,
                         std::string& reason) {
  int total = 0;
  for (int l = 0; l < 16; ++l) total += counts[l];
  // Tested before the copy, since sixteen one-byte counts can add up to 4080. The caller must make
  // sure that `values` really holds `total` bytes.
  if (total > maxSymbols || total > 256) {
    reason = "a Huffman table holds " + std::to_string(total) + " codes";
    return false;
  }
  std::memcpy(symbols, values, size_t(total));
  lookupBits = std::clamp(bits, 1, 16);
  lookupLength.assign(size_t(1) << lookupBits, 0);
  lookupSymbol.assign(size_t(1) << lookupBits, 0);
  int code = 0, index = 0;
  for (int length = 1; length <= 16; ++length) {
    int n = counts[length - 1];
    // At each length, `code` is the first free code. More codes than the length has room for would
    // also run past the lookup arrays below.
    if (code + n > (1 << length)) {
      reason = "a Huffman table's codes do not fit their lengths";
      return false;
    }
    // Adding this offset to a code gives the index of its symbol. With two codes of length 2 and
    // three of length 3, the latter start at code 4 and index 2, so the offset is -2 and codes 4,
    // 5 and 6 give symbols 2, 3 and 4. A maxCode of -1 marks a length without codes.
    valueOffset[length] = index - code;
    maxCode[length] = n ? code + n - 1 : -1;
    for (int k = 0; k < n; ++k, ++code, ++index) {
      if (length <= lookupBits) {
        int shift = lookupBits - length;
        // A short code owns every entry that begins with its bits: with 8 lookup bits, the 3-bit
        // code 101 fills the 32 entries 160 to 191. Entries left at length 0 belong to longer
        // codes or to none.
        for (int fill = 0; fill < (1 << shift); ++fill) {
          lookupLength[(code << shift) | fill] = uint8_t(length);
          lookupSymbol[(code << shift) | fill] = symbols[index];
        }
      }
    }
    code <<= 1;
  }
  // No code exceeds this bound, so a search through the lengths that compares with maxCode ends
  // here at the latest.
  maxCode[17] = 0x7FFFFFFF;
  defined = true;
  return true;
}

}  // namespace jpegdetail

namespace {

using jpegdetail::bigEndian16;
using jpegdetail::HuffmanTable;

// Entropy-coded bits with byte stuffing removed; a marker or the end of the data supplies zero
// bits, and `overrun()` tells when any of them were used.
class LosslessBits : public jpegdetail::BitBuffer {
public:
  LosslessBits(const unsigned char* data, size_t length) : data_(data), end_(length) {}
  // Tops the buffer up to at least 57 bits. One sample needs at most 16 bits of code and 15 bits
  // of difference, so a single call per sample is enough.
  void fill() {
    while (count <= 56) {
      unsigned byte = 0;
      bool real = false;
      if (!stopped_ && position_ < end_) {
        byte = data_[position_];
        if (byte != 0xFF) {
          ++position_;
          real = true;
        } else if (position_ + 1 < end_ && data_[position_ + 1] == 0x00) {
          // FF 00 stands for one data byte FF, so two bytes are consumed and `byte` keeps its
          // value 0xFF.
          position_ += 2;
          real = true;
        } else {
          // Any other FF ends the data for good: the position stays where it is and all later
          // bytes are zeros marked as not real.
          stopped_ = true;
          byte = 0;
        }
      }
      push(byte, real);
    }
  }

private:
  const unsigned char* data_;
  size_t end_;
  size_t position_ = 0;
  bool stopped_ = false;
};

struct LosslessStream {
  int precision = 0;
  int rows = 0;
  int columns = 0;
  int components = 0;
  int componentIds[3] = {};
  int tableOf[3] = {};  // Huffman table of each frame component, from the scan
  int predictor = 1;
  int pointTransform = 0;
  HuffmanTable tables[4];
  // Offset in the stream of the first entropy-coded byte, just after the scan header.
  size_t scanStart = 0;
};

// Walks the markers up to the start of the scan.
std::string readLosslessHeader(const unsigned char* d, size_t n, LosslessStream& s) {
  if (n < 9 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF) return "the data are no JPEG stream";
  bool frameSeen = false;
  size_t pos = 2;
  for (;;) {
    if (pos + 1 >= n) return "the lossless JPEG stream ends before its scan";
    if (d[pos] != 0xFF) return "the lossless JPEG stream has no marker where one is due";
    int marker = d[pos + 1];
    if (marker == 0xFF) {
      ++pos;  // fill byte
      continue;
    }
    // These codes carry no length field, so only their two bytes are skipped; reading a length
    // here would lose the marker sequence.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      pos += 2;
      continue;
    }
    if (marker == 0xD9) return "the lossless JPEG stream ends before its scan";
    if (pos + 3 >= n) return "a lossless JPEG segment runs past the data";
    size_t length = size_t(bigEndian16(d + pos + 2));
    // The length counts its own two bytes but not the marker, hence the lower limit of 2 and the
    // step of 2 + length to the next marker. Past this test, every byte of `seg` up to segLength
    // can be read.
    if (length < 2 || pos + 2 + length > n) return "a lossless JPEG segment runs past the data";
    const unsigned char* seg = d + pos + 4;
    size_t segLength = length - 2;
    // C4, C8 and CC lie within the range of frame markers but do not start a frame. They match the
    // empty names in the table below, which therefore are never used.
    bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame) {
      if (marker != 0xC3) {
        static const char* const kProcesses[16] = {"baseline", "extended", "progressive", "lossless", "",
                                                   "differential sequential", "differential progressive",
                                                   "differential lossless", "", "arithmetic-coded extended",
                                                   "arithmetic-coded progressive", "arithmetic-coded lossless", "",
                                                   "arithmetic-coded differential sequential",
                                                   "arithmetic-coded differential progressive",
                                                   "arithmetic-coded differential lossless"};
        return std::string("the stream is ") + kProcesses[marker - 0xC0] + " JPEG, not lossless";
      }
      if (frameSeen) return "the lossless JPEG stream has two frames";
      if (segLength < 6) return "the lossless JPEG frame header is too short";
      s.precision = seg[0];
      s.rows = bigEndian16(seg + 1);
      s.columns = bigEndian16(seg + 3);
      s.components = seg[5];
      if (s.precision < 1 || s.precision > 16)
        return "the lossless JPEG precision of " + std::to_string(s.precision) + " bits is not read";
      if (s.components != 1 && s.components != 3)
        return "lossless JPEG with " + std::to_string(s.components) + " components is not read";
      if (s.components == 3 && s.precision > 8) return "lossless JPEG colour above 8 bits is not read";
      if (s.rows == 0 || s.columns == 0) return "the lossless JPEG frame has no size";
      if (segLength < 6 + 3 * size_t(s.components)) return "the lossless JPEG frame header is too short";
      for (int c = 0; c < s.components; ++c) {
        s.componentIds[c] = seg[6 + 3 * c];
        // 0x11 means a sampling factor of 1 in both directions; the scan loop reads exactly one
        // sample per component at each pixel.
        if (seg[7 + 3 * c] != 0x11) return "subsampled lossless JPEG components are not read";
      }
      frameSeen = true;
    } else if (marker == 0xC4) {
      size_t p = 0;
      // One segment may hold several tables. Each takes 1 byte of number, 16 counts and its
      // symbols, so a table of 5 symbols advances p by 22.
      while (p < segLength) {
        if (p + 17 > segLength) return "a lossless JPEG Huffman table runs past its segment";
        int id = seg[p] & 0x0F;
        if (id > 3) return "a lossless JPEG Huffman table has the number " + std::to_string(id);
        int total = 0;
        for (int l = 0; l < 16; ++l) total += seg[p + 1 + l];
        if (p + 17 + size_t(total) > segLength) return "a lossless JPEG Huffman table runs past its segment";
        // Symbols are the bit sizes of differences, 0 to 16, which is also why build is given a
        // limit of 17 codes.
        for (int k = 0; k < total; ++k)
          if (seg[p + 17 + k] > 16) return "a lossless JPEG Huffman table holds a difference size above 16";
        std::string why;
        // An 8-bit lookup; longer codes are resolved against the canonical codes.
        if (!s.tables[id].build(seg + p + 1, seg + p + 17, 17, 8, why)) return why;
        p += 17 + size_t(total);
      }
    } else if (marker == 0xDD) {
      // LosslessBits stops at the first marker it meets, so a restart marker inside the scan would
      // cut the image short.
      return "restart intervals in lossless JPEG are not read";
    } else if (marker == 0xDA) {
      if (!frameSeen) return "the lossless JPEG scan comes before its frame";
      if (segLength < 1) return "the lossless JPEG scan header is too short";
      int count = seg[0];
      // The scan header is a count byte, two bytes per component and three closing bytes: 6 bytes
      // for grey, 10 for colour.
      if (segLength < 4 + 2 * size_t(count)) return "the lossless JPEG scan header is too short";
      if (count != s.components) return "lossless JPEG with one scan per component is not read";
      for (int c = 0; c < count; ++c) {
        if (seg[1 + 2 * c] != s.componentIds[c]) return "the lossless JPEG scan names its components out of order";
        int table = seg[2 + 2 * c] >> 4;
        if (table > 3 || !s.tables[table].defined) return "the lossless JPEG scan uses a Huffman table not given";
        s.tableOf[c] = table;
      }
      s.predictor = seg[1 + 2 * count];
      s.pointTransform = seg[3 + 2 * count] & 0x0F;
      // Keeps the shift that gives the first prediction from going negative: precision 8 with a
      // transform of 8 would shift by -1.
      if (s.pointTransform >= s.precision) return "the lossless JPEG point transform is larger than the precision";
      s.scanStart = pos + 2 + length;
      return {};
    }
    pos += 2 + length;
  }
}

// The scan into `out` (planar colour), each value through storeSample.
std::string decodeLosslessScan(const unsigned char* d, size_t n, const LosslessStream& s, const DicomFrameSpec& spec,
                               unsigned char* out) {
  const int columns = s.columns, rows = s.rows, comps = s.components;
  const size_t pixels = size_t(columns) * size_t(rows);
  const size_t entropyBytes = n - s.scanStart;
  // Every sample takes at least one bit.
  if (pixels * size_t(comps) > entropyBytes * 8 + 64) return "the lossless JPEG data end before the image";
  LosslessBits bits(d + s.scanStart, entropyBytes);
  // Two rows are enough for prediction. They hold the components interleaved, so the left
  // neighbour is `comps` entries back, while the output is planar.
  std::vector<int32_t> previous(size_t(columns) * comps), current(size_t(columns) * comps);
  // The prediction for the very first sample is half the range: 12 bits without a point transform
  // give 2048.
  const int first = 1 << (s.precision - s.pointTransform - 1);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      for (int c = 0; c < comps; ++c) {
        bits.fill();
        int size = jpegdetail::decodeHuffman(bits, s.tables[s.tableOf[c]]);
        if (size < 0 || size > 16) return "the lossless JPEG data hold a bad code";
        int32_t difference;
        if (size == 0)
          difference = 0;
        else if (size == 16)
          difference = 32768;
        else {
          int32_t v = int32_t(bits.take(size));
          // The lower half of the bit patterns stands for negative differences. With size 3, the
          // bits 010 (2) give 2 - 8 + 1 = -5, and 101 (5) stays 5.
          difference = v < (1 << (size - 1)) ? v - (1 << size) + 1 : v;
        }
        size_t at = size_t(x) * comps + c;
        int32_t prediction;
        // The stream's predictor applies only away from the edges: the first row predicts from the
        // left and the first column from above, as the other neighbours do not exist there.
        if (y == 0)
          prediction = x == 0 ? first : current[at - comps];
        else if (x == 0)
          prediction = previous[at];
        else {
          // Left, above and above-left. With a = 100, b = 110 and cc = 105, predictor 4 gives 105
          // and predictor 5 gives 100 + (5 >> 1) = 102.
          int32_t a = current[at - comps], b = previous[at], cc = previous[at - comps];
          switch (s.predictor) {
            case 2: prediction = b; break;
            case 3: prediction = cc; break;
            case 4: prediction = a + b - cc; break;
            case 5: prediction = a + ((b - cc) >> 1); break;
            case 6: prediction = b + ((a - cc) >> 1); break;
            case 7: prediction = (a + b) >> 1; break;
            default: prediction = a; break;
          }
        }
        // Sums wrap modulo 65536: 65535 + 1 becomes 0, and 0 - 1 becomes 65535. The row keeps this
        // full value for later predictions; only the output copy is cut to the stored bits.
        int32_t value = (prediction + difference) & 0xFFFF;
        current[at] = value;
        jpegdetail::storeSample(out, size_t(c) * pixels + size_t(y) * columns + x, value, spec);
      }
    }
    // Missing data decode as zeros, so checking once per row bounds the wasted work to a single
    // row.
    if (bits.overrun()) return "the lossless JPEG data end before the image";
    // The new `current` still holds an older row, which does no harm because each entry is written
    // before it is read as a left neighbour.
    previous.swap(current);
  }
  return {};
}

std::string checkAgainstSpec(const LosslessStream& s, const DicomFrameSpec& spec) {
  if (s.columns != spec.columns || s.rows != spec.rows || s.components != spec.samplesPerPixel)
    return "the lossless JPEG image is " + std::to_string(s.columns) + " x " + std::to_string(s.rows) + " with " +
           std::to_string(s.components) + " component(s) where the data set says " + std::to_string(spec.columns) +
           " x " + std::to_string(spec.rows) + " with " + std::to_string(spec.samplesPerPixel);
  // Compares storage sizes rather than exact precisions: 12-bit samples need 16 bits allocated,
  // while 8-bit samples are accepted in either size.
  if ((s.precision > 8 ? 16 : 8) > (spec.bitsAllocated <= 8 ? 8 : 16))
    return "the lossless JPEG image has " + std::to_string(s.precision) + "-bit samples where the data set allocates " +
           std::to_string(spec.bitsAllocated);
  return {};
}

}  // namespace

std::string decodeLosslessJpegFrame(const unsigned char* data, size_t length, const DicomFrameSpec& spec,
                                    unsigned char* out) {
  if (!data) return "the data are no JPEG stream";
  LosslessStream stream;
  if (std::string why = readLosslessHeader(data, length, stream); !why.empty()) return why;
  // The scan writes as many samples as the stream's header says, so the sizes must agree with
  // `spec` before `out`, which the caller sized, is touched.
  if (std::string why = checkAgainstSpec(stream, spec); !why.empty()) return why;
  return decodeLosslessScan(data, length, stream, spec, out);
}

std::vector<unsigned char> decodeLosslessJpeg(const std::string& path, int64_t position, int64_t length, int* columns,
                                              int* rows, int* bits, int* components, std::string* reason) {
  std::vector<unsigned char> data, out;
  std::string why;
  LosslessStream stream;
  if (jpegdetail::readFileBytes(path, position, length, data, why) &&
      (why = readLosslessHeader(data.data(), data.size(), stream)).empty()) {
    DicomFrameSpec spec;
    spec.columns = stream.columns;
    spec.rows = stream.rows;
    spec.samplesPerPixel = stream.components;
    spec.bitsAllocated = stream.precision > 8 ? 16 : 8;
    spec.bitsStored = stream.precision;
    size_t pixels = size_t(stream.columns) * size_t(stream.rows) * size_t(stream.components);
    // The scan decoder makes the same test, but here it has to come before the allocation: a tiny
    // stream claiming 65535 x 65535 pixels at 16 bits would otherwise ask for over 8 GB.
    if (pixels > (data.size() - stream.scanStart) * 8 + 64) {
      why = "the lossless JPEG data end before the image";
    } else {
      out.assign(size_t(dicomFrameBytes(spec)), 0);
      why = decodeLosslessScan(data.data(), data.size(), stream, spec, out.data());
    }
    if (why.empty()) {
      if (columns) *columns = stream.columns;
      if (rows) *rows = stream.rows;
      // Returns the bits allocated per sample, not the stream's precision: a 12-bit stream reports
      // 16. The four results are written only on success.
      if (bits) *bits = spec.bitsAllocated;
      if (components) *components = stream.components;
    }
  }
  if (!why.empty()) out.clear();
  if (reason) *reason = why;
  return out;
}
