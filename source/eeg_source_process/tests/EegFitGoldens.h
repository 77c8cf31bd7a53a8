// The goldens that scripts/make_eeg_fit_goldens.py writes beside these tests, and 1-based
// buffers shaped like the EEG numerics expect.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// A rows x cols table of doubles addressed from 1, with row pointers for the kernels.
struct Table1 {
  int rows = 0, cols = 0;
  std::vector<double> values;
  std::vector<double*> rowPointers;

  Table1() = default;
  Table1(int r, int c, double fill = 0.0) { reset(r, c, fill); }
  Table1(const Table1& o) : rows(o.rows), cols(o.cols), values(o.values) { link(); }
  Table1& operator=(const Table1& o) {
    rows = o.rows, cols = o.cols, values = o.values;
    link();
    return *this;
  }
  void reset(int r, int c, double fill = 0.0) {
    rows = r, cols = c;
    values.assign(size_t(r) * (c + 1) + 1, fill);
    link();
  }
  void link() {
    rowPointers.assign(rows + 1, nullptr);
    for (int i = 1; i <= rows; ++i) rowPointers[i] = values.data() + size_t(i - 1) * (cols + 1);
  }
  double** m() { return rowPointers.data(); }
  double* row(int i) { return rowPointers[i]; }
  double& at(int i, int j) { return rowPointers[i][j]; }
};

inline std::map<std::string, Table1> readEegFitGoldens() {
  std::map<std::string, Table1> out;
  std::ifstream in(std::string(SORAVEX_EEG_SOURCE_DATA_DIR) + "/eeg_fit_goldens.txt");
  std::string key;
  int r, c;
  while (in >> key >> r >> c) {
    Table1 t(r, c);
    for (int i = 1; i <= r; ++i)
      for (int j = 1; j <= c; ++j) in >> t.at(i, j);
    out[key] = t;
  }
  return out;
}

// A vector addressed from 1 (element 0 unused).
inline std::vector<double> vector1(std::initializer_list<double> v) {
  std::vector<double> out(1, 0.0);
  out.insert(out.end(), v);
  return out;
}

// The goldens' head: 64 electrodes on the outer sphere of the 4-shell model.
struct EegFitHead {
  std::map<std::string, Table1> g = readEegFitGoldens();
  Table1& electrodes = g.at("electrodes");
  double* radii = g.at("radii").row(1);
  double* sigmas = g.at("sigmas").row(1);
  int n = electrodes.rows;
};
