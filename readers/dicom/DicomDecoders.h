// The pixel decoders of the DICOM import: JPEG 2000 through OpenJPEG, lossless JPEG (SOF3) and
// baseline JPEG (SOF0), each on one frame held in memory (its fragments already joined).
#pragma once

#include "readers/dicom/DicomFileHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the data set says a frame holds; a decoder refuses a stream that disagrees before it
// allocates anything for it.
struct DicomFrameSpec {
  int columns = 0;
  int rows = 0;
  int samplesPerPixel = 1;
  int bitsAllocated = 16;
  int bitsStored = 16;
  bool isSigned = false;
};

// Bytes one decoded frame takes: columns x rows x samples x (1 for 8 bits allocated, else 2).
int64_t dicomFrameBytes(const DicomFrameSpec& spec);

// Each writes the frame's stored values into `out` (dicomFrameBytes(spec) bytes, 16-bit values
// little-endian) and returns an empty text, or the reason it refused the stream. JPEG 2000 and
// lossless JPEG write colour planar (all red, all green, all blue); baseline JPEG writes colour
// interleaved (red, green, blue per pixel).
std::string decodeJpeg2000Frame(const unsigned char* data, size_t length, const DicomFrameSpec& spec, unsigned char* out);
std::string decodeLosslessJpegFrame(const unsigned char* data, size_t length, const DicomFrameSpec& spec,
                                    unsigned char* out);
std::string decodeBaselineJpegFrame(const unsigned char* data, size_t length, const DicomFrameSpec& spec,
                                    unsigned char* out);
