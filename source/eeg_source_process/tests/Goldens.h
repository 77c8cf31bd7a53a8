// The SciPy and NumPy values that scripts/make_eeg_numerics_goldens.py writes beside these tests.
#pragma once

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

struct EegGolden {
  int rows = 0;
  int cols = 0;
  std::vector<double> values;  // row by row
  double at(int r, int c) const { return values[static_cast<size_t>(r * cols + c)]; }
};

// Every block of the goldens file by name; read once.
inline const std::map<std::string, EegGolden>& eegGoldens() {
  static const std::map<std::string, EegGolden> blocks = [] {
    std::map<std::string, EegGolden> read;
    std::ifstream in(SORAVEX_EEG_SOURCE_DATA_DIR "/eeg_numerics_goldens.txt");
    if (!in) throw std::runtime_error("eeg_numerics_goldens.txt is missing");
    std::string name;
    EegGolden g;
    while (in >> name >> g.rows >> g.cols) {
      g.values.resize(static_cast<size_t>(g.rows * g.cols));
      for (double& v : g.values) in >> v;
      read[name] = g;
    }
    return read;
  }();
  return blocks;
}

inline const EegGolden& eegGolden(const std::string& name) {
  const auto& blocks = eegGoldens();
  const auto found = blocks.find(name);
  if (found == blocks.end()) throw std::runtime_error("no golden block " + name);
  return found->second;
}
