// The NumPy goldens of scripts/make_source_process_goldens.py and the images they describe.
#pragma once

#include "source/volume_source_image/VolumSourcImag.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sourceprocessgoldens {

// Reads the golden text file once and shares it, read-only, with the tests. Each record is a head
// line, whose first word selects image or case, followed by one line of values. Golden images
// become source images through makeImage, and valuesOf flattens an image again in the same order,
// so results and goldens compare index by index.
struct Image {
  int64_t ns = 0, nx = 0, ny = 0, nz = 0, np = 0;
  std::vector<double> values;
};

struct Case {
  std::string op, image;
  std::map<std::string, std::string> settings;
  std::vector<double> values;
};

struct Goldens {
  std::map<std::string, Image> images;
  std::vector<Case> cases;
};

inline std::string dataDir() { return SORAVEX_COHPRC_TEST_DATA; }

// Consumes exactly one line, which keeps the caller's loop on head lines.
inline std::vector<double> readValues(std::istream& in) {
  std::string line;
  std::getline(in, line);
  std::istringstream row(line);
  // Keeps the point as the decimal sign whatever the global locale is.
  row.imbue(std::locale::classic());
  std::vector<double> values;
  double v;
  while (row >> v) values.push_back(v);
  return values;
}

inline const Goldens& goldens() {
  // Built on the first call and kept until the program ends, so references and pointers into it
  // stay valid.
  static const Goldens g = [] {
    Goldens out;
    // A file that cannot be opened raises no error here: the goldens are just empty, and makeImage
    // then throws from at().
    std::ifstream in(dataDir() + "/source_process_goldens.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream head(line);
      std::string kind;
      head >> kind;
      if (kind == "image") {
        std::string name;
        Image image;
        head >> name >> image.ns >> image.nx >> image.ny >> image.nz >> image.np;
        image.values = readValues(in);
        out.images[name] = image;
      } else if (kind == "case") {
        Case c;
        head >> c.op >> c.image;
        std::string setting;
        while (head >> setting) {
          // For example, "rows=ABC" splits at 4 into the key "rows" and the value "ABC".
          const size_t eq = setting.find('=');
          c.settings[setting.substr(0, eq)] = setting.substr(eq + 1);
        }
        c.values = readValues(in);
        out.cases.push_back(c);
      }
    }
    return out;
  }();
  return g;
}

// A new source image holding a golden image, named after it, on a grid of 2 mm steps.
inline CVolumSourcImagqv* makeImage(const std::string& name) {
  const Image& g = goldens().images.at(name);
  auto* image = new CVolumSourcImagqv;
  // The image gets its own copy, so operations that change it in place leave the shared goldens
  // intact.
  auto* data = new double[g.values.size()];
  std::copy(g.values.begin(), g.values.end(), data);
  image->setSamTimVxlData(static_cast<int>(g.ns), g.nx, g.ny, g.nz, g.np, data);
  image->stepX = image->stepY = image->stepZ = 2.0;
  image->setSamName(CString(name.c_str()));
  return image;
}

inline std::vector<double> valuesOf(const CVolumSourcImagqv* image) {
  // The product of all dimensions is the length of the flat array; an image without data gives an
  // empty vector.
  const int64_t count = image->sliceTotal * image->dimX * image->dimY * image->dimZ * image->ptsPerVoxel;
  return image->timeVoxelData ? std::vector<double>(image->timeVoxelData, image->timeVoxelData + count)
                              : std::vector<double>();
}

}  // namespace sourceprocessgoldens
