// The expected results of scripts/make_volume_image_op_goldens.py: named blocks of doubles, and
// images built from and compared with them.
#pragma once

#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vsiops {

// The golden file is read once, by the first caller of get(), into a map from block name to values
// that the tests then share read-only. A file that cannot be opened leaves the map empty, so tests
// ask ok() first.
class Goldens {
 public:
  static const Goldens& get() {
    static const Goldens g(std::string(SORAVEX_VSI_TEST_DATA) + "/volume_image_ops.bin");
    return g;
  }
  bool ok() const { return !m_blocks.empty(); }
  bool has(const std::string& name) const { return m_blocks.count(name) != 0; }
  // Unlike the operator of std::map this adds nothing. An unknown name records a test failure,
  // lets the test go on and returns a shared empty vector, so callers check the size before
  // indexing.
  const std::vector<double>& operator[](const std::string& name) const {
    static const std::vector<double> none;
    auto it = m_blocks.find(name);
    EXPECT_NE(it, m_blocks.end()) << "no golden block " << name;
    return it == m_blocks.end() ? none : it->second;
  }

 private:
  explicit Goldens(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char name[32];
    int64_t count = 0;
    // A record is a 32-byte name, an 8-byte count and that many doubles, all in the machine's own
    // byte order. The loop ends when no full name and count can be read.
    while (in.read(name, 32) && in.read(reinterpret_cast<char*>(&count), 8)) {
      std::vector<double> v(static_cast<size_t>(count));
      in.read(reinterpret_cast<char*>(v.data()), count * 8);
      // strnlen stops at 32, so a name that fills the field without a closing zero is still read
      // correctly. A repeated name replaces the earlier block.
      m_blocks[std::string(name, strnlen(name, 32))] = std::move(v);
    }
  }
  std::map<std::string, std::vector<double>> m_blocks;
};

// An image with the samples (and steps and origin, when the goldens have them) of a block.
inline std::unique_ptr<CVolumSourcImagqv> goldenImage(const std::string& prefix) {
  const Goldens& g = Goldens::get();
  const std::vector<double>& size = g[prefix + ".size"];
  const std::vector<double>& data = g[prefix + ".data"];
  auto image = std::make_unique<CVolumSourcImagqv>();
  // The five sizes are slices, x, y, z and values per voxel. Without them the image is returned
  // without samples.
  if (size.size() != 5) return image;
  double* block = new double[data.size()];
  std::copy(data.begin(), data.end(), block);
  image->setSamTimVxlData(static_cast<int>(size[0]), static_cast<int64_t>(size[1]), static_cast<int64_t>(size[2]),
                          static_cast<int64_t>(size[3]), static_cast<int64_t>(size[4]), block);
  // Steps and origin are optional. has() is asked first because looking up a missing block would
  // fail the test.
  if (g.has(prefix + ".steps")) {
    const std::vector<double>& st = g[prefix + ".steps"];
    image->stepX = st.at(0);
    image->stepY = st.at(1);
    image->stepZ = st.at(2);
  }
  if (g.has(prefix + ".origin")) {
    const std::vector<double>& o = g[prefix + ".origin"];
    image->originSphere.setSphere(o.at(0), o.at(1), o.at(2), 0);
  }
  return image;
}

// The image holds exactly the sizes and (within tol) the samples of the golden block.
inline void expectImage(const CVolumSourcImag& image, const std::string& prefix, double tol = 0.0) {
  const Goldens& g = Goldens::get();
  const std::vector<double>& size = g[prefix + ".size"];
  const std::vector<double>& data = g[prefix + ".data"];
  ASSERT_EQ(size.size(), 5u) << prefix;
  EXPECT_EQ(image.sliceTotal, size[0]) << prefix;
  // A failed ASSERT only leaves this function, not the calling test. The grid must match before
  // the samples are compared, as the loop below runs over the golden block's length.
  ASSERT_EQ(image.dimX, size[1]) << prefix;
  ASSERT_EQ(image.dimY, size[2]) << prefix;
  ASSERT_EQ(image.dimZ, size[3]) << prefix;
  ASSERT_EQ(image.ptsPerVoxel, size[4]) << prefix;
  ASSERT_NE(image.timeVoxelData, nullptr);
  // The deviations are gathered first, so a wrong image gives one failure with one sample index
  // instead of a failure for every sample. The default tolerance of 0 asks for exact equality.
  double worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    const double d = std::fabs(image.timeVoxelData[i] - data[i]);
    if (!(d <= worst)) {
      worst = d;
      at = i;
    }
  }
  EXPECT_LE(worst, tol) << prefix << ": sample " << at;
}

}  // namespace vsiops
