// Baseline JPEG (T.81 8-bit DCT with Huffman coding): one grey or three colour components.
#include "readers/dicom/JpegDecoders.h"
#include "readers/dicom/LosslessJpeg.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using jpegdetail::bigEndian16;
using jpegdetail::HuffmanTable;

using Result = BaselineJpegDecoder::Result;

// Maps the k-th coefficient in stream order to its index, row * 8 + column, in the block: entry 2
// is 8, the first coefficient of row 1. block() checks k against 63 before it looks here.
const unsigned char kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                   12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                   35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                   58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Limits before it narrows, so that an overshoot of 277 becomes 255 instead of wrapping to 21.
inline unsigned char clip(int64_t v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The entropy-coded bits. Stuffed FF 00 gives FF; restart markers enter the bit stream as their
// two bytes (the scan checks them); the end of the image, or of the data, supplies FF bytes.
class BaselineBits : public jpegdetail::BitBuffer {
public:
  BaselineBits(const unsigned char* data, size_t length) : data_(data), end_(length) {}
  // Tops the buffer up until it holds more than 56 bits. That covers a Huffman code of at most 16
  // bits and the magnitude bits after it (at most 11), so block() needs one call per symbol.
  void fill() {
    while (count <= 56) {
      unsigned byte = 0xFF;
      // The second byte of a restart marker, held back because a pass pushes at most one byte. It
      // must go in before any further data is read.
      if (pending_ >= 0) {
        byte = unsigned(pending_);
        pending_ = -1;
      } else if (!ended_) {
        if (position_ >= end_) {
          ended_ = true;
        } else if (data_[position_] != 0xFF) {
          byte = data_[position_++];
        } else if (position_ + 1 >= end_) {
          // A last FF with nothing after it could be half a stuffed byte or half a marker, so the
          // data end before it.
          ended_ = true;
        } else {
          unsigned next = data_[position_ + 1];
          if (next == 0x00) {
            position_ += 2;
          } else if (next == 0xFF) {
            ++position_;  // fill byte before a marker
            continue;
          } else if (next >= 0xD0 && next <= 0xD7) {
            // FF is pushed in this pass and the marker's code in the next: FF D3 reaches the
            // buffer as those two bytes, and scan() can compare all 16 bits.
            position_ += 2;
            pending_ = int(next);
          } else {
            // The position stays on the marker, and from now on FF filler is pushed, flagged as
            // not real. D9 is the normal end; any other marker is only noted here, since the bits
            // before it may still be waiting to be decoded.
            ended_ = true;
            badMarker_ = next != 0xD9;
          }
        }
      }
      push(byte, !ended_);
    }
  }
  // To the next byte boundary of the stream.
  void alignToByte() { skip(count & 7); }
  // A marker other than a restart or the end of the image met inside the bits decoded so far.
  bool badMarker() const { return badMarker_ && overrun(); }

private:
  const unsigned char* data_;
  size_t end_;
  size_t position_ = 0;
  // -1 while no byte is held back.
  int pending_ = -1;
  bool ended_ = false;
  bool badMarker_ = false;
};

// One colour plane of the frame. frame() sets its geometry and allocates it, scan() picks its
// Huffman tables and fills it, and finish() enlarges it to the image size. width and height count
// the samples that belong to the image; stride also spans the padding to whole MCUs, until a
// doubling packs the rows.
struct Component {
  int id = 0;
  int h = 1, v = 1;
  int quant = 0;
  int dcTable = 0, acTable = 0;
  int width = 0, height = 0, stride = 0;
  // The DC value of the component's previous block. The stream codes only the difference from it,
  // so blocks must be decoded in stream order, and a restart sets it back to 0.
  int32_t dcPrediction = 0;
  std::vector<unsigned char> pixels;
};

// T.81's sign extension of an s-bit magnitude.
inline int32_t extend(unsigned v, int s) { return int32_t(v) < (1 << (s - 1)) ? int32_t(v) + 1 - (1 << s) : int32_t(v); }

// Chen-Wang inverse DCT on integers: rows, then columns into the plane.
constexpr int W1 = 2841, W2 = 2676, W3 = 2408, W5 = 1609, W6 = 1108, W7 = 565;

// Transforms one row in place. The results stay scaled up, which keeps fraction bits for the
// column pass; the last shift in columnIdct() takes the scale out again.
void rowIdct(int64_t* b) {
  int64_t x1 = b[4] << 11, x2 = b[6], x3 = b[2], x4 = b[1], x5 = b[7], x6 = b[5], x7 = b[3];
  // With only b[0] set, all eight outputs are equal, and the shortcut gives what the full path
  // would: for b[0] = 10 that is 80, as (10 * 2048 + 128) >> 8 is also 80.
  if (!(x1 | x2 | x3 | x4 | x5 | x6 | x7)) {
    int64_t dc = b[0] * 8;
    for (int i = 0; i < 8; ++i) b[i] = dc;
    return;
  }
  // The 128 is carried by x0 into all eight sums, so the shifts by 8 at the end round to nearest
  // instead of down.
  int64_t x0 = b[0] * 2048 + 128;
  int64_t x8 = W7 * (x4 + x5);
  x4 = x8 + (W1 - W7) * x4;
  x5 = x8 - (W1 + W7) * x5;
  x8 = W3 * (x6 + x7);
  x6 = x8 - (W3 - W5) * x6;
  x7 = x8 - (W3 + W5) * x7;
  x8 = x0 + x1;
  x0 -= x1;
  x1 = W6 * (x3 + x2);
  x2 = x1 - (W2 + W6) * x2;
  x3 = x1 + (W2 - W6) * x3;
  x1 = x4 + x6;
  x4 -= x6;
  x6 = x5 + x7;
  x5 -= x7;
  x7 = x8 + x3;
  x8 -= x3;
  x3 = x0 + x2;
  x0 -= x2;
  // 181 / 256 is about 0.7071, the square root of one half; the 128 rounds the shift.
  x2 = (181 * (x4 + x5) + 128) >> 8;
  x4 = (181 * (x4 - x5) + 128) >> 8;
  b[0] = (x7 + x1) >> 8;
  b[1] = (x3 + x2) >> 8;
  b[2] = (x0 + x4) >> 8;
  b[3] = (x8 + x6) >> 8;
  b[4] = (x8 - x6) >> 8;
  b[5] = (x0 - x4) >> 8;
  b[6] = (x3 - x2) >> 8;
  b[7] = (x7 - x1) >> 8;
}

// Must run after rowIdct() has done all eight rows. It reads one column in steps of 8 and writes
// it down the plane in steps of the stride. Adding 128 moves the signed result to the range of
// unsigned samples, and clip() cuts what overshoots.
void columnIdct(const int64_t* b, unsigned char* out, int stride) {
  int64_t x1 = b[8 * 4] * 256, x2 = b[8 * 6], x3 = b[8 * 2], x4 = b[8 * 1], x5 = b[8 * 7], x6 = b[8 * 5],
          x7 = b[8 * 3];
  if (!(x1 | x2 | x3 | x4 | x5 | x6 | x7)) {
    // The full path with only the first value set: (b * 256 + 8192) >> 14 equals (b + 32) >> 6. A
    // row result of 80 gives 112 >> 6 = 1, so the samples become 129.
    unsigned char v = clip(((b[0] + 32) >> 6) + 128);
    for (int i = 0; i < 8; ++i, out += stride) *out = v;
    return;
  }
  int64_t x0 = b[0] * 256 + 8192;
  // The products carry a factor of 2048 and x0 one of 256, so they are shifted down by 3 to match
  // before they are added. The 4 rounds that shift.
  int64_t x8 = W7 * (x4 + x5) + 4;
  x4 = (x8 + (W1 - W7) * x4) >> 3;
  x5 = (x8 - (W1 + W7) * x5) >> 3;
  x8 = W3 * (x6 + x7) + 4;
  x6 = (x8 - (W3 - W5) * x6) >> 3;
  x7 = (x8 - (W3 + W5) * x7) >> 3;
  x8 = x0 + x1;
  x0 -= x1;
  x1 = W6 * (x3 + x2) + 4;
  x2 = (x1 - (W2 + W6) * x2) >> 3;
  x3 = (x1 + (W2 - W6) * x3) >> 3;
  x1 = x4 + x6;
  x4 -= x6;
  x6 = x5 + x7;
  x5 -= x7;
  x7 = x8 + x3;
  x8 -= x3;
  x3 = x0 + x2;
  x0 -= x2;
  x2 = (181 * (x4 + x5) + 128) >> 8;
  x4 = (181 * (x4 - x5) + 128) >> 8;
  const int64_t values[8] = {x7 + x1, x3 + x2, x0 + x4, x8 + x6, x8 - x6, x0 - x4, x3 - x2, x7 - x1};
  for (int i = 0; i < 8; ++i, out += stride) *out = clip((values[i] >> 14) + 128);
}

// The weights of each filter tap set add up to 128, so a flat area keeps its value: 100 gives
// (12800 + 64) >> 7 = 100. The negative weights can overshoot at an edge, as 139 * 255 - 11 * 0
// gives 277, hence the clamp.
inline unsigned char filtered(int v) { return static_cast<unsigned char>(std::clamp((v + 64) >> 7, 0, 255)); }

// Doubles a plane's width with the decoder's 4-tap filter; the last three outputs come from the
// row's last three samples, not from the end of its stride: that would take them from the MCU
// padding up to 15 samples right of the image edge and misplace the edge colours.
void doubleWidth(Component& c) {
  // The row needs at least 3 samples, because p[2] and e[-3] are read; frame() refuses a
  // subsampled plane that is smaller.
  const int w = c.width, w2 = w * 2;
  std::vector<unsigned char> out(size_t(w2) * size_t(c.height));
  for (int y = 0; y < c.height; ++y) {
    const unsigned char* p = c.pixels.data() + size_t(y) * c.stride;
    unsigned char* o = out.data() + size_t(y) * w2;
    o[0] = filtered(139 * p[0] - 11 * p[1]);
    o[1] = filtered(104 * p[0] + 27 * p[1] - 3 * p[2]);
    o[2] = filtered(28 * p[0] + 109 * p[1] - 9 * p[2]);
    // Writes the two outputs that lie between p[j + 1] and p[j + 2], each weighted towards its
    // nearer sample. For w = 4 the loop runs once and gives o[3] and o[4], while the edge lines
    // give o[0] to o[2] and o[5] to o[7]. For w = 3 the edge lines fill the whole row.
    for (int j = 0; j + 3 < w; ++j) {
      o[2 * j + 3] = filtered(-9 * p[j] + 111 * p[j + 1] + 29 * p[j + 2] - 3 * p[j + 3]);
      o[2 * j + 4] = filtered(-3 * p[j] + 29 * p[j + 1] + 111 * p[j + 2] - 9 * p[j + 3]);
    }
    const unsigned char* e = p + w;
    o[w2 - 3] = filtered(28 * e[-1] + 109 * e[-2] - 9 * e[-3]);
    o[w2 - 2] = filtered(104 * e[-1] + 27 * e[-2] - 3 * e[-3]);
    o[w2 - 1] = filtered(139 * e[-1] - 11 * e[-2]);
  }
  c.pixels.swap(out);
  c.width = w2;
  // The new rows are packed, so the stride must change together with the pixels.
  c.stride = w2;
}

// The same filter down each column, computed a whole row at a time.
void doubleHeight(Component& c) {
  // Needs at least 3 rows, for the same reason as the width. Rows are read at the old stride and
  // written packed at the plane's width, which drops any MCU padding.
  const int w = c.width, h = c.height, s = c.stride, h2 = h * 2;
  std::vector<unsigned char> out(size_t(w) * size_t(h2));
  auto in = [&](int k) { return c.pixels.data() + size_t(k) * s; };
  auto put = [&](int k) { return out.data() + size_t(k) * w; };
  auto two = [&](unsigned char* o, const unsigned char* p0, const unsigned char* p1, int a, int b) {
    for (int x = 0; x < w; ++x) o[x] = filtered(a * p0[x] + b * p1[x]);
  };
  auto three = [&](unsigned char* o, const unsigned char* p0, const unsigned char* p1, const unsigned char* p2, int a,
                   int b, int d) {
    for (int x = 0; x < w; ++x) o[x] = filtered(a * p0[x] + b * p1[x] + d * p2[x]);
  };
  two(put(0), in(0), in(1), 139, -11);
  three(put(1), in(0), in(1), in(2), 104, 27, -3);
  three(put(2), in(0), in(1), in(2), 28, 109, -9);
  for (int j = 0; j + 3 < h; ++j) {
    const unsigned char *p0 = in(j), *p1 = in(j + 1), *p2 = in(j + 2), *p3 = in(j + 3);
    unsigned char *o0 = put(2 * j + 3), *o1 = put(2 * j + 4);
    for (int x = 0; x < w; ++x) {
      o0[x] = filtered(-9 * p0[x] + 111 * p1[x] + 29 * p2[x] - 3 * p3[x]);
      o1[x] = filtered(-3 * p0[x] + 29 * p1[x] + 111 * p2[x] - 9 * p3[x]);
    }
  }
  // The bottom edge mirrors the top: the last row takes the part of the first, so the rows are
  // passed from the bottom upwards.
  three(put(h2 - 3), in(h - 1), in(h - 2), in(h - 3), 28, 109, -9);
  three(put(h2 - 2), in(h - 1), in(h - 2), in(h - 3), 104, 27, -3);
  two(put(h2 - 1), in(h - 1), in(h - 2), 139, -11);
  c.pixels.swap(out);
  c.height = h2;
  c.stride = w;
}

// The state of one decoding.
class BaselineDecoding {
public:
  // Keeps the pointers without copying, so the data and the expected frame must outlive the
  // decoding.
  BaselineDecoding(const unsigned char* d, size_t n, const DicomFrameSpec* expected)
      : d_(d), n_(n), expected_(expected) {}

  Result run(std::string& reason);

  int width = 0, height = 0, count = 0;
  Component comps[3];
  std::vector<unsigned char> pixels;

private:
  Result fail(Result r, const char* why) {
    reason_ = why;
    return r;
  }
  Result frame(const unsigned char* seg, size_t length);
  Result huffman(const unsigned char* seg, size_t length);
  Result quantisation(const unsigned char* seg, size_t length);
  Result scan(const unsigned char* seg, size_t length, size_t dataStart);
  Result block(BaselineBits& bits, Component& c, unsigned char* out);
  Result finish();

  const unsigned char* d_;
  size_t n_;
  const DicomFrameSpec* expected_;
  std::string reason_;
  bool frameSeen_ = false;
  int hMax_ = 1, vMax_ = 1, mcuWidth_ = 8, mcuHeight_ = 8, mcuColumns_ = 0, mcuRows_ = 0;
  // Stored in the zigzag order of the stream, since block() multiplies by q[k] before it moves a
  // coefficient to its place.
  uint16_t quant_[4][64] = {};
  HuffmanTable tables_[4];  // DC 0, DC 1, AC 0, AC 1
  int restartInterval_ = 0;
  bool sawJfif_ = false;
  // -1 until an Adobe segment is met; finish() uses that to tell a missing flag from a flag of 0.
  int adobeTransform_ = -1;
};

// Walks the marker segments from the start of the stream, passing each to its handler, and stops
// at the first failure or after the first scan. Tables, restart interval and colour hints gather
// in the members until the scan uses them, so a segment that comes after the scan has no effect.
Result BaselineDecoding::run(std::string& reason) {
  Result r = Result::Ok;
  if (n_ < 2 || d_[0] != 0xFF || d_[1] != 0xD8) {
    r = fail(Result::NotJpeg, "the data are no JPEG stream");
  } else {
    size_t pos = 2;
    for (;;) {
      if (pos + 1 >= n_) {
        r = fail(Result::SyntaxError, "the JPEG stream ends before its scan");
        break;
      }
      if (d_[pos] != 0xFF) {
        r = fail(Result::SyntaxError, "the JPEG stream has no marker where one is due");
        break;
      }
      int marker = d_[pos + 1];
      // Fill bytes are stepped over one at a time: stepping two would refuse a valid stream
      // with an odd number of them.
      if (marker == 0xFF) {
        ++pos;
        continue;
      }
      if (pos + 3 >= n_) {
        r = fail(Result::SyntaxError, "a JPEG segment runs past the data");
        break;
      }
      // The length counts its own two bytes but not the marker. A segment at position 2 with
      // length 16 has 14 bytes of payload from position 6, and the next marker is due at position
      // 20.
      size_t length = size_t(bigEndian16(d_ + pos + 2));
      if (length < 2 || pos + 2 + length > n_) {
        r = fail(Result::SyntaxError, "a JPEG segment runs past the data");
        break;
      }
      const unsigned char* seg = d_ + pos + 4;
      size_t segLength = length - 2;
      // C1, the extended sequential frame, is taken as well; frame() then refuses it unless its
      // samples have 8 bits.
      if (marker == 0xC0 || marker == 0xC1) {
        r = frame(seg, segLength);
      } else if (marker == 0xC4) {
        r = huffman(seg, segLength);
      } else if (marker == 0xDB) {
        r = quantisation(seg, segLength);
      } else if (marker == 0xDD) {
        if (segLength != 2)
          r = fail(Result::SyntaxError, "the JPEG restart interval segment has a wrong length");
        else
          restartInterval_ = bigEndian16(seg);
      } else if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
        if (marker == 0xE0 && segLength >= 5 && std::memcmp(seg, "JFIF\0", 5) == 0) sawJfif_ = true;
        // The transform flag is the twelfth byte of the segment, so a shorter one is passed over.
        if (marker == 0xEE && segLength >= 12 && std::memcmp(seg, "Adobe", 5) == 0) adobeTransform_ = seg[11];
      } else if (marker == 0xDA) {
        // The entropy-coded data start right behind the scan header. They have no length of their
        // own, which is why the segment walk ends here.
        r = scan(seg, segLength, pos + 2 + length);
        if (r == Result::Ok) r = finish();
        break;
      } else if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) {
        r = fail(Result::Unsupported, "progressive JPEG is not read");
      } else if (marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF) {
        r = fail(Result::Unsupported, "lossless JPEG is not read by the baseline decoder");
      } else if (marker == 0xC9 || marker == 0xCA || marker == 0xCB) {
        r = fail(Result::Unsupported, "arithmetic-coded JPEG is not read");
      } else if (marker >= 0xC5 && marker <= 0xCF && marker != 0xC8 && marker != 0xCC) {
        r = fail(Result::Unsupported, "hierarchical JPEG is not read");
      } else {
        r = fail(Result::Unsupported, "the JPEG stream has a marker the baseline decoder does not read");
      }
      if (r != Result::Ok) break;
      pos += 2 + length;
    }
  }
  reason = reason_;
  return r;
}

// Checks the frame header, then works out the MCU grid and allocates the planes. The order
// matters: size, component count and data length are checked before any memory is taken.
Result BaselineDecoding::frame(const unsigned char* seg, size_t length) {
  if (frameSeen_) return fail(Result::SyntaxError, "the JPEG stream has two frames");
  if (length < 9) return fail(Result::SyntaxError, "the JPEG frame header is too short");
  if (seg[0] != 8)
    return fail(Result::Unsupported, seg[0] == 12 ? "12-bit (extended) JPEG is not read"
                                                  : "JPEG of a precision other than 8 bits is not read");
  height = bigEndian16(seg + 1);
  width = bigEndian16(seg + 3);
  count = seg[5];
  if (width == 0 || height == 0) return fail(Result::SyntaxError, "the JPEG frame has no size");
  if (count != 1 && count != 3) return fail(Result::Unsupported, "JPEG with other than 1 or 3 components is not read");
  if (length < 6 + 3 * size_t(count)) return fail(Result::SyntaxError, "the JPEG frame header is too short");
  for (int i = 0; i < count; ++i) {
    Component& c = comps[i];
    c.id = seg[6 + 3 * i];
    c.h = seg[7 + 3 * i] >> 4;
    c.v = seg[7 + 3 * i] & 15;
    c.quant = seg[8 + 3 * i];
    auto powerOfTwo = [](int f) { return f == 1 || f == 2 || f == 4 || f == 8; };
    if (!powerOfTwo(c.h) || !powerOfTwo(c.v))
      return fail(Result::SyntaxError, "a JPEG component has a sampling factor that is no power of two");
    if (c.quant > 3) return fail(Result::SyntaxError, "a JPEG component names a quantisation table above 3");
  }
  // The scan of a single component holds its blocks one by one in raster order, whatever its
  // sampling factors say. Keeping a factor of 2 would put the blocks in the wrong places.
  if (count == 1) comps[0].h = comps[0].v = 1;
  // The caller's output buffer is laid out for this size, so a stream with other dimensions must
  // stop here and not at the copy.
  if (expected_) {
    if (width != expected_->columns || height != expected_->rows || count != expected_->samplesPerPixel)
      return fail(Result::Unsupported, "the JPEG image's size or component count differs from the data set's");
    if (expected_->bitsAllocated < 8) return fail(Result::Unsupported, "the data set allocates fewer than 8 bits");
  }
  hMax_ = vMax_ = 1;
  for (int i = 0; i < count; ++i) {
    hMax_ = std::max(hMax_, comps[i].h);
    vMax_ = std::max(vMax_, comps[i].v);
  }
  mcuWidth_ = 8 * hMax_;
  mcuHeight_ = 8 * vMax_;
  // Rounded up, as a partly covered MCU is coded whole: a width of 17 with 16-pixel MCUs needs 2
  // columns.
  mcuColumns_ = (width + mcuWidth_ - 1) / mcuWidth_;
  mcuRows_ = (height + mcuHeight_ - 1) / mcuHeight_;
  // A stream far too short for its frame is refused before its planes are allocated (a stream cut
  // short still decodes, its missing data filled).
  int64_t blocks = 0;
  for (int i = 0; i < count; ++i) blocks += int64_t(mcuColumns_) * mcuRows_ * comps[i].h * comps[i].v;
  // Allows 64 blocks per byte plus a fixed margin, so a stream of 1000 bytes may claim up to
  // 129536 blocks.
  if (blocks > int64_t(n_) * 64 + 65536) return fail(Result::Unsupported, "the JPEG stream is far too short for its frame");
  for (int i = 0; i < count; ++i) {
    Component& c = comps[i];
    // Rounded up as well. With width 17, hMax_ 2 and h 1 the plane is 9 samples wide, while its
    // stride is 2 * 1 * 8 = 16.
    c.width = (width * c.h + hMax_ - 1) / hMax_;
    c.height = (height * c.v + vMax_ - 1) / vMax_;
    c.stride = mcuColumns_ * c.h * 8;
    // The doubling filters read three samples from each edge. A component at full resolution is
    // never doubled in that direction, so it may be smaller.
    if (((c.width < 3 && c.h < hMax_) || (c.height < 3 && c.v < vMax_)))
      return fail(Result::Unsupported, "a subsampled JPEG component is smaller than 3 pixels");
    try {
      c.pixels.assign(size_t(c.stride) * size_t(mcuRows_) * size_t(c.v) * 8, 0);
    } catch (const std::bad_alloc&) {
      return fail(Result::OutOfMemory, "out of memory for the JPEG image");
    }
  }
  frameSeen_ = true;
  return Result::Ok;
}

// One segment may hold several tables, each made of a class and number byte, 16 counts of codes
// per length, and then as many symbols as the counts add up to.
Result BaselineDecoding::huffman(const unsigned char* seg, size_t length) {
  size_t p = 0;
  while (p < length) {
    if (p + 17 > length) return fail(Result::SyntaxError, "a JPEG Huffman table runs past its segment");
    int kind = seg[p];
    if (kind & 0x02) return fail(Result::Unsupported, "JPEG Huffman tables above 1 are not read");
    if (kind & ~0x11) return fail(Result::SyntaxError, "a JPEG Huffman table has a bad class or number");
    int total = 0;
    for (int l = 0; l < 16; ++l) total += seg[p + 1 + l];
    if (p + 17 + size_t(total) > length) return fail(Result::SyntaxError, "a JPEG Huffman table runs past its segment");
    // The class is the high half of the byte and the number the low half: 0x01 goes to slot 1 (DC
    // 1) and 0x10 to slot 2 (AC 0).
    int index = ((kind >> 4) << 1) | (kind & 1);
    std::string why;
    // Every code of up to 16 bits resolves with one lookup in its 65536 entries.
    if (!tables_[index].build(seg + p + 1, seg + p + 17, 256, 16, why)) {
      reason_ = why;
      return Result::SyntaxError;
    }
    p += 17 + size_t(total);
  }
  return Result::Ok;
}

Result BaselineDecoding::quantisation(const unsigned char* seg, size_t length) {
  size_t p = 0;
  while (p < length) {
    int index = seg[p];
    // The high half of the byte gives the precision, so this one test refuses both 16-bit tables
    // and numbers above 3.
    if (index > 3) return fail(Result::SyntaxError, "a JPEG quantisation table has a bad number or precision");
    if (p + 65 > length) return fail(Result::SyntaxError, "a JPEG quantisation table runs past its segment");
    for (int k = 0; k < 64; ++k) quant_[index][k] = seg[p + 1 + k];
    p += 65;
  }
  return Result::Ok;
}

// Decodes one block, scales its coefficients back and writes 8 by 8 samples at out. Zero runs rely
// on the coefficients starting at 0.
Result BaselineDecoding::block(BaselineBits& bits, Component& c, unsigned char* out) {
  int64_t coefficients[64] = {};
  const uint16_t* q = quant_[c.quant];
  bits.fill();
  int s = jpegdetail::decodeHuffman(bits, tables_[c.dcTable]);
  if (s < 0 || s > 11) return fail(Result::SyntaxError, "the JPEG data hold a bad DC code");
  // A size of 0 means no change and has no bits after it; extend() must not be called with it, as
  // it shifts by s - 1. For s = 3 the bits 2 give 2 + 1 - 8 = -5, and the bits 5 stay 5.
  int32_t diff = s ? extend(bits.take(s), s) : 0;
  // Kept within what any 8-bit stream can reach, so hostile data cannot overflow it.
  c.dcPrediction = std::clamp(c.dcPrediction + diff, -(1 << 20), 1 << 20);
  // Computed in 64 bits: a prediction near 1 << 20 times a table value of 255 and the 2048 of
  // rowIdct() would not fit in 32.
  coefficients[0] = int64_t(c.dcPrediction) * q[0];
  for (int k = 1; k < 64;) {
    bits.fill();
    int rs = jpegdetail::decodeHuffman(bits, tables_[2 + c.acTable]);
    if (rs < 0) return fail(Result::SyntaxError, "the JPEG data hold a bad AC code");
    // End of block: the remaining coefficients stay 0.
    if (rs == 0) break;
    int run = rs >> 4, size = rs & 15;
    if (size == 0) {
      if (rs != 0xF0) return fail(Result::SyntaxError, "the JPEG data hold a bad AC code");
      // F0 stands for sixteen zeros with no value after them, so k moves on without storing
      // anything.
      k += 16;
      continue;
    }
    if (size > 10) return fail(Result::SyntaxError, "the JPEG data hold a bad AC code");
    // The high half counts the zeros to pass over. From k = 1, the code 0x23 skips 2, reads 3 bits
    // and stores at kZigzag[3] = 16, the start of row 2.
    k += run;
    if (k > 63) return fail(Result::SyntaxError, "a JPEG block has more than 64 coefficients");
    coefficients[kZigzag[k]] = int64_t(extend(bits.take(size), size)) * q[k];
    ++k;
  }
  for (int row = 0; row < 8; ++row) rowIdct(coefficients + 8 * row);
  for (int column = 0; column < 8; ++column) columnIdct(coefficients + column, out + column, c.stride);
  return Result::Ok;
}

// Decodes the single interleaved scan, MCU by MCU from left to right and top to bottom. An MCU
// holds v rows of h blocks from each component in turn, so the loops must keep this nesting to
// stay in step with the bits.
Result BaselineDecoding::scan(const unsigned char* seg, size_t length, size_t dataStart) {
  if (!frameSeen_) return fail(Result::SyntaxError, "the JPEG scan comes before its frame");
  if (length < 1) return fail(Result::SyntaxError, "the JPEG scan header is too short");
  if (seg[0] != count) return fail(Result::Unsupported, "JPEG with one scan per component is not read");
  if (length < 4 + 2 * size_t(count)) return fail(Result::SyntaxError, "the JPEG scan header is too short");
  for (int i = 0; i < count; ++i) {
    if (seg[1 + 2 * i] != comps[i].id) return fail(Result::SyntaxError, "the JPEG scan names its components out of order");
    int tables = seg[2 + 2 * i];
    if (tables & 0xEE) return fail(Result::SyntaxError, "the JPEG scan names a Huffman table above 1");
    comps[i].dcTable = tables >> 4;
    comps[i].acTable = tables & 1;
    // Slots 0 and 1 hold DC tables, and 2 and 3 AC tables, hence the offset of 2.
    if (!tables_[comps[i].dcTable].defined || !tables_[2 + comps[i].acTable].defined)
      return fail(Result::SyntaxError, "the JPEG scan uses a Huffman table not given");
  }
  const unsigned char* tail = seg + 1 + 2 * count;
  // A sequential scan covers coefficients 0 to 63 in one go with no successive approximation.
  if (tail[0] != 0 || tail[1] != 63 || tail[2] != 0)
    return fail(Result::Unsupported, "the JPEG scan is no sequential scan");
  BaselineBits bits(d_ + dataStart, n_ - dataStart);
  int restartsLeft = restartInterval_, restartCount = 0;
  const int64_t mcus = int64_t(mcuColumns_) * mcuRows_;
  for (int64_t m = 0; m < mcus; ++m) {
    int mx = int(m % mcuColumns_), my = int(m / mcuColumns_);
    for (int i = 0; i < count; ++i) {
      Component& c = comps[i];
      for (int by = 0; by < c.v; ++by)
        for (int bx = 0; bx < c.h; ++bx) {
          // Sample position of the block in its own plane: with h = 2, the second block of MCU
          // column 3 starts at x = (3 * 2 + 1) * 8 = 56.
          size_t x = size_t(mx * c.h + bx) * 8, y = size_t(my * c.v + by) * 8;
          if (Result r = block(bits, c, c.pixels.data() + y * c.stride + x); r != Result::Ok) return r;
        }
    }
    if (bits.badMarker()) return fail(Result::SyntaxError, "the JPEG data hold an unexpected marker");
    // No restart marker is expected after the last MCU, even when the interval ends there.
    if (restartInterval_ && --restartsLeft == 0 && m + 1 < mcus) {
      bits.alignToByte();
      bits.fill();
      // The markers count from D0 to D7 and start over, so the ninth is D0 again. The padding bits
      // must be dropped first, or the 16 bits would straddle the marker.
      if (bits.take(16) != 0xFFD0u + unsigned(restartCount & 7))
        return fail(Result::SyntaxError, "the JPEG restart markers are out of order");
      ++restartCount;
      restartsLeft = restartInterval_;
      for (int i = 0; i < count; ++i) comps[i].dcPrediction = 0;
    }
  }
  return Result::Ok;
}

// Brings the planes to full size, merges them into interleaved pixels and frees them.
Result BaselineDecoding::finish() {
  for (int i = 0; i < count; ++i) {
    Component& c = comps[i];
    // Sampling factors are powers of two, so repeated doubling reaches the image size. It may pass
    // it by a few samples: a width of 9 gives a plane of 5, then 10. The loops below therefore
    // stop at the image's width and height.
    while (c.width < width || c.height < height) {
      if (c.width < width) doubleWidth(c);
      if (c.height < height) doubleHeight(c);
    }
  }
  const size_t pixelCount = size_t(width) * size_t(height);
  if (count == 3) {
    // As libjpeg decides: JFIF means YCbCr; Adobe's transform flag 0 means RGB; otherwise
    // components named 'R', 'G', 'B' are RGB, anything else YCbCr.
    bool ycc = true;
    if (sawJfif_)
      ycc = true;
    else if (adobeTransform_ >= 0)
      ycc = adobeTransform_ != 0;
    else if (comps[0].id == 'R' && comps[1].id == 'G' && comps[2].id == 'B')
      ycc = false;
    pixels.resize(pixelCount * 3);
    unsigned char* o = pixels.data();
    for (int y = 0; y < height; ++y) {
      const unsigned char* p0 = comps[0].pixels.data() + size_t(y) * comps[0].stride;
      const unsigned char* p1 = comps[1].pixels.data() + size_t(y) * comps[1].stride;
      const unsigned char* p2 = comps[2].pixels.data() + size_t(y) * comps[2].stride;
      if (!ycc) {
        for (int x = 0; x < width; ++x, o += 3) {
          o[0] = p0[x];
          o[1] = p1[x];
          o[2] = p2[x];
        }
        continue;
      }
      for (int x = 0; x < width; ++x, o += 3) {
        // Fixed-point conversion in 1/256 steps. The constants join the chroma offset of 128 with
        // a rounding half: 359 * 128 - 128 = 45824. With cb and cr at 128, a luma of 100 gives 100
        // in all three colours.
        int yy = p0[x] << 8, cb = p1[x], cr = p2[x];
        o[0] = clip((yy + 359 * cr - 45824) >> 8);
        o[1] = clip((yy - 88 * cb - 183 * cr + 34816) >> 8);
        o[2] = clip((yy + 454 * cb - 57984) >> 8);
      }
    }
  } else {
    pixels.resize(pixelCount);
    for (int y = 0; y < height; ++y)
      std::memcpy(pixels.data() + size_t(y) * width, comps[0].pixels.data() + size_t(y) * comps[0].stride,
                  size_t(width));
  }
  for (int i = 0; i < count; ++i) std::vector<unsigned char>().swap(comps[i].pixels);
  return Result::Ok;
}

}  // namespace

// Clears the previous result first and takes over size and pixels only on success, so a failed
// call leaves an empty image and a reason.
BaselineJpegDecoder::Result BaselineJpegDecoder::decodeBaselineJpeg(const unsigned char* bytes, size_t length) {
  width_ = height_ = components_ = 0;
  pixels_.clear();
  reason_.clear();
  if (!bytes) {
    reason_ = "the data are no JPEG stream";
    return NotJpeg;
  }
  // Memory failures outside the plane allocation in frame(), such as those while doubling or
  // merging, are caught below.
  BaselineDecoding decoding(bytes, length, hasExpected_ ? &expected_ : nullptr);
  Result r;
  try {
    r = decoding.run(reason_);
  } catch (const std::bad_alloc&) {
    reason_ = "out of memory for the JPEG image";
    r = OutOfMemory;
  }
  if (r == Ok) {
    width_ = decoding.width;
    height_ = decoding.height;
    components_ = decoding.count;
    pixels_.swap(decoding.pixels);
  }
  return r;
}

// Returns an empty string on success, else the reason. out needs one byte per sample for up to 8
// allocated bits and two bytes otherwise.
std::string decodeBaselineJpegFrame(const unsigned char* data, size_t length, const DicomFrameSpec& spec,
                                    unsigned char* out) {
  BaselineJpegDecoder decoder;
  decoder.expectFrame(spec);
  if (decoder.decodeBaselineJpeg(data, length) != BaselineJpegDecoder::Ok) return decoder.reason();
  const std::vector<unsigned char>& p = decoder.pixels();
  if (spec.bitsAllocated <= 8) {
    std::memcpy(out, p.data(), p.size());
  } else {
    // Widens to 16 bits with the low byte first: a sample of 200 becomes C8 00.
    for (size_t i = 0; i < p.size(); ++i) {
      out[2 * i] = p[i];
      out[2 * i + 1] = 0;
    }
  }
  return {};
}

// Returns the pixels with one byte per sample, or an empty vector on failure. reason may be null;
// on success it is set to an empty string.
std::vector<unsigned char> readBaselineJpegFile(const std::string& path, const DicomFileHeader& record,
                                                std::string* reason) {
  std::vector<unsigned char> data, out;
  std::string why;
  if (record.imageStart <= 1) {
    why = "the file holds no image";
  } else if (jpegdetail::readFileBytes(path, record.imageStart, 0, data, why)) {
    if (data.size() <= 7) {
      why = "the JPEG stream is too short";
    } else {
      BaselineJpegDecoder decoder;
      DicomFrameSpec spec = dicomFrameSpec(record);
      // The result is 8-bit whatever the record allocates, so frame() must not judge the stream by
      // the record's value.
      spec.bitsAllocated = 8;
      decoder.expectFrame(spec);
      if (decoder.decodeBaselineJpeg(data.data(), data.size()) == BaselineJpegDecoder::Ok)
        out = decoder.pixels();
      else
        why = decoder.reason();
    }
  }
  if (!why.empty()) out.clear();
  if (reason) *reason = why;
  return out;
}
