// FIF anatomical volumes: the slices of an MRI set (size, pixel size, encoding, scale, pixels and
// slice transform) stacked into one block of voxels with its voxel-to-MRI matrix, every count and
// size checked against the bytes that are there before anything is allocated.
#pragma once

#include "outside/meg_reader_neuro_mag/FifFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fif {

enum : int32_t {
  kBlockMri = 200,
  kBlockMriSet = 201,
  kBlockMriSlice = 202,
  kCoordTrans = 222,
  kMriSourcePath = 1101,
  kMriPixelEncoding = 2003,
  kMriPixelDataOffset = 2004,
  kMriPixelScale = 2005,
  kMriPixelData = 2006,
  kMriWidth = 2010,
  kMriWidthM = 2011,
  kMriHeight = 2012,
  kMriHeightM = 2013,
  kMriThickness = 2016,
};
enum : int32_t { kTypeByte = 1, kTypeUShort = 7, kTypeCoordTransStruct = 35 };
enum : int32_t {
  kPixelByte = 1,
  kPixelWord = 2,
  kPixelSwapWord = 3,
  kPixelFloat = 4,
  kPixelIndexedColour = 5,
  kPixelRgb = 6,
  kPixelRleRgb = 7,
  kPixelBitRle = 8,
};
enum : int32_t { kCoordHead = 4, kCoordMri = 5, kCoordMriSlice = 6 };

// The slices of the file's first MRI set as one volume. A slice's transform maps slice
// coordinates (metres; origin at the centre of the slice's first pixel, x along its rows, y down
// its columns) into the set's frame (MRI or head coordinates: x right, y front, z up); pixel
// (c, r) lies at (c * width / columns, r * height / rows, 0). The slices are stacked in file order.
struct MriVolume {
  int64_t columns = 0;
  int64_t rows = 0;
  int64_t slices = 0;
  // Voxel (column, row, slice) to the frame in metres: p = matrix * (c, r, s, 1).
  double matrix[3][4] = {};
  int32_t frame = 0;     // the frame the slice transforms lead to
  int32_t encoding = 0;  // the pixels' encoding as stored
  // The pixel values times the pixel scale, column fastest, then row, then slice.
  std::vector<float> values;
};

// Reads the first MRI set of the file; false with a reason when the file holds no MRI slices
// this reader can stack into one volume.
bool parseMri(Source& source, MriVolume& out, std::string& why);

}  // namespace fif
