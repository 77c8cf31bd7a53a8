// Pixel data that the DICOM import leaves to DCMTK's codecs (RLE, JPEG-LS and extended JPEG of
// more than 8 bits): the whole pixel data of a file decoded at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Decodes the file's encapsulated pixel data into stored values (16- and 32-bit values
// little-endian, frames one after another, colour as the decoder left it: `planar` tells).
// Refuses, with the reason in `why`, a file DCMTK cannot decode or whose decoded size is not
// `expectedBytes`.
bool decodeDcmtkPixels(const std::string& path, int64_t expectedBytes, bool& planar, std::vector<unsigned char>& out,
                       std::string* why);
