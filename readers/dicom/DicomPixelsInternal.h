// The steps of the DICOM pixel loader below the file: the loader on bytes already read, and the
// framing of encapsulated pixel data.
#pragma once

#include "readers/dicom/DicomFileHeader.h"

#include <nifti1_io.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The sform rows of the header as a 4 x 4 matrix (last row 0, 0, 0, 1).
mat44 niftiSformOf(const nifti_1_header& h);

// loadDicomImage on the bytes that readDicomDataBytes gave for `path` (the record's positions
// refer to them); `path` itself is read only by the decoders that take a whole file.
std::vector<unsigned char> loadDicomImageFromBytes(const std::vector<unsigned char>& bytes, const std::string& path,
                                                   nifti_1_header& h, const DicomFileHeader& record, bool toReal,
                                                   bool allowJpeg2000, std::string* why);

// The frames of encapsulated pixel data whose first item tag is at `firstItem`: item 0 is the
// offset table (or, without `withTable`, the walk starts at the first fragment and no table is
// known); each frame is its fragments joined. False, with the reason, when the items run past
// the data or fewer than `frameCount` frames are found.
bool splitDicomFrames(const unsigned char* data, size_t size, size_t firstItem, bool littleEndian, int64_t frameCount,
                      std::vector<std::vector<unsigned char>>& frames, std::string* why, bool withTable = true);
