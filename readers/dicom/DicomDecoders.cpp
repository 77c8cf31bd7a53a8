// Not built yet: every stream is refused.
#include "readers/dicom/DicomDecoders.h"

// Computes a decoded frame's size, widened to 64 bits before multiplying (512 x 512 grey at 16
// bits takes 524288 bytes), while the decoders return a non-empty text, meaning refusal, and write
// nothing.
int64_t dicomFrameBytes(const DicomFrameSpec& spec) {
  return int64_t(spec.columns) * spec.rows * spec.samplesPerPixel * (spec.bitsAllocated <= 8 ? 1 : 2);
}
std::string decodeJpeg2000Frame(const unsigned char*, size_t, const DicomFrameSpec&, unsigned char*) {
  return "not built";
}
std::string decodeLosslessJpegFrame(const unsigned char*, size_t, const DicomFrameSpec&, unsigned char*) {
  return "not built";
}
std::string decodeBaselineJpegFrame(const unsigned char*, size_t, const DicomFrameSpec&, unsigned char*) {
  return "not built";
}
