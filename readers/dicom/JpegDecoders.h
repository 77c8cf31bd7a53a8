// The pixel decoders under the names the DICOM import gives them: whole-file readers that start
// at the record's first pixel byte, the lossless decoder on a stretch of a file, and the baseline
// decoder as an object holding the state of one decoding (so decodes may run on several threads).
#pragma once

#include "readers/dicom/DicomDecoders.h"
#include "readers/dicom/DicomFileHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a data set says one frame holds, from its record (BitsStored 0 counts as BitsAllocated).
DicomFrameSpec dicomFrameSpec(const DicomFileHeader& record);

// The JPEG 2000 stream from `record.imageStart` to the end of the file, decoded to the layout of
// decodeJpeg2000Frame; empty when the file cannot be read or the stream is refused (`reason`, when
// given, says why).
std::vector<unsigned char> readJpeg2000File(const std::string& path, const DicomFileHeader& record,
                                            std::string* reason = nullptr);

// The lossless JPEG stream at `position` of the file, `length` bytes (0 or less, or past the end:
// to the end of the file). The frame's own sizes come back through the four results; samples of
// up to 8 bits take one byte, others two (little-endian); colour is planar. The values are the
// reconstructed ones: a stream with a point transform is not scaled back. Empty when refused.
std::vector<unsigned char> decodeLosslessJpeg(const std::string& path, int64_t position, int64_t length,
                                              int* columns, int* rows, int* bits, int* components,
                                              std::string* reason = nullptr);

// The baseline JPEG decoder (8-bit DCT with Huffman coding, one grey or three colour components;
// an 8-bit extended frame with Huffman tables 0 and 1 decodes the same way). Three components come
// back as RGB: converted from YCbCr unless the stream says it holds RGB (an Adobe marker with
// transform 0, or, without JFIF and Adobe markers, components named 'R', 'G', 'B').
// Progressive, 12-bit, lossless, hierarchical and arithmetic-coded streams are refused.
class BaselineJpegDecoder {
public:
  enum Result { Ok = 0, NotJpeg = 1, Unsupported = 2, OutOfMemory = 3, SyntaxError = 5 };

  // Decodes one stream; on success the image is held until the next decode. `reason()` says why
  // a stream was refused.
  Result decodeBaselineJpeg(const unsigned char* bytes, size_t length);
  int width() const { return width_; }
  int height() const { return height_; }
  int components() const { return components_; }
  // Grey plane, or red, green, blue interleaved: width x height x components bytes.
  const std::vector<unsigned char>& pixels() const { return pixels_; }
  const std::string& reason() const { return reason_; }

  // When set, the frame header must agree with `spec` (columns, rows, samples, 8 bits) or the
  // stream is refused (Unsupported) before anything is allocated for its image.
  void expectFrame(const DicomFrameSpec& spec) { expected_ = spec; hasExpected_ = true; }

private:
  int width_ = 0;
  int height_ = 0;
  int components_ = 0;
  std::vector<unsigned char> pixels_;
  std::string reason_;
  DicomFrameSpec expected_;
  bool hasExpected_ = false;
};

// The baseline JPEG stream from `record.imageStart` to the end of the file, decoded: the grey
// plane or interleaved RGB pixels, width x height x components bytes; empty when refused.
std::vector<unsigned char> readBaselineJpegFile(const std::string& path, const DicomFileHeader& record,
                                                std::string* reason = nullptr);

// Internal helpers the three decoders share.
namespace jpegdetail {
// The whole file from `position` (up to `length` bytes, 0 or less for the rest); false when it
// cannot be read.
bool readFileBytes(const std::string& path, int64_t position, int64_t length, std::vector<unsigned char>& out,
                   std::string& reason);
// One stored value into the output frame: sign-extended from BitsStored when the data set is
// signed, masked to BitsStored otherwise; one byte for 8 bits allocated, else two little-endian.
inline void storeSample(unsigned char* out, size_t index, int32_t value, const DicomFrameSpec& spec) {
  int bits = spec.bitsStored > 0 && spec.bitsStored <= 16 ? spec.bitsStored : (spec.bitsAllocated <= 8 ? 8 : 16);
  uint32_t mask = (1u << bits) - 1u;
  uint32_t v = uint32_t(value) & mask;
  if (spec.isSigned && (v >> (bits - 1)) & 1u) v |= ~mask;
  if (spec.bitsAllocated <= 8) {
    out[index] = static_cast<unsigned char>(v);
  } else {
    out[2 * index] = static_cast<unsigned char>(v);
    out[2 * index + 1] = static_cast<unsigned char>(v >> 8);
  }
}
}  // namespace jpegdetail
