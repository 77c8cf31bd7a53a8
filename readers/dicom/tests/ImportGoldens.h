// The import fixtures of scripts/make_dicom_import_fixtures.py: their goldens, the values pydicom
// decodes from them, and the check of a volume imported from one of the single frames.
#pragma once

#include "anatomy/analysis_data/AnaData9File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace dicomimport {

struct ImportGolden {
  const char* file;
  int columns, rows;
  double rowSpacing, columnSpacing;  // Pixel Spacing as pydicom reads it
  int tolerance;                     // the largest difference from pydicom's decoded values
};

inline const ImportGolden kGoldens[] = {
#include "readers/dicom/tests/data/import/import_goldens.inc"
};

inline const ImportGolden& golden(const std::string& file) {
  for (const ImportGolden& g : kGoldens)
    if (file == g.file) return g;
  throw std::runtime_error("no golden for " + file);
}

// The gamma-camera frames: one frame each, Pixel Spacing 2.26, no position, no orientation.
inline const char* const kGammaCameraFrames[] = {"nm_single.dcm", "nm_single_j2k.dcm", "nm_single_baseline.dcm",
                                                 "nm_single_extended.dcm"};

// The values pydicom decodes from `file` of `folder`, row by row; empty when none were kept.
inline std::vector<uint16_t> pydicomValues(const std::string& folder, const std::string& file) {
  std::ifstream in(folder + "/" + file.substr(0, file.rfind('.')) + ".expected", std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint16_t> values(bytes.size() / 2);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return values;
}

// A volume made from one frame: the frame's columns along x with the column spacing, its rows
// along z with the row spacing (the first row at the last z), one slice along y; every word is
// pydicom's value spread over 0..4094 as the import spreads it ((v - min) * 4094 / (max - min),
// truncated), within what the golden's decoder tolerance allows.
inline ::testing::AssertionResult holdsFrame(const CAnaDataqv& v, const ImportGolden& g,
                                             const std::vector<uint16_t>& values) {
  if (values.size() != size_t(g.columns) * size_t(g.rows))
    return ::testing::AssertionFailure() << "no decoded values of " << g.file;
  if (!v.voxels || v.dimX != g.columns || v.dimY != 1 || v.dimZ != g.rows)
    return ::testing::AssertionFailure() << "sizes " << v.dimX << " x " << v.dimY << " x " << v.dimZ << ", not "
                                         << g.columns << " x 1 x " << g.rows;
  if (std::fabs(v.spaceX - g.columnSpacing) > 1e-5 || std::fabs(v.spaceZ - g.rowSpacing) > 1e-5 ||
      std::fabs(v.spaceY - std::min(g.rowSpacing, g.columnSpacing)) > 1e-5)
    return ::testing::AssertionFailure() << "spacing " << v.spaceX << ", " << v.spaceY << ", " << v.spaceZ
                                         << " mm, not the pixel spacing " << g.columnSpacing << " by " << g.rowSpacing;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const double lo = *low, range = double(*high) - lo;
  // A decoder t values off, and a minimum and maximum t off each, move a word by at most this.
  const double slack = g.tolerance ? (3.0 * g.tolerance) * 4094.0 / (range - 2.0 * g.tolerance) + 1 : 0;
  for (int row = 0; row < g.rows; ++row)
    for (int col = 0; col < g.columns; ++col) {
      const double expected = std::trunc((values[size_t(row) * g.columns + col] - lo) * 4094.0 / range);
      const WORD word = v.voxels[(int64_t(col) * v.dimY + 0) * v.dimZ + (g.rows - 1 - row)];
      if ((word & 0xF000) || std::fabs(double(word) - expected) > slack)
        return ::testing::AssertionFailure() << "row " << row << ", column " << col << ": word " << word
                                             << " where pydicom's value gives " << expected;
    }
  return ::testing::AssertionSuccess();
}

}  // namespace dicomimport
