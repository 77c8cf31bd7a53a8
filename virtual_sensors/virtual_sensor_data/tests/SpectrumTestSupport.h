// Small helpers of the virtual spectrum tests: tables from and to nested vectors, and spectra
// filled from them.
#pragma once

#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include <memory>
#include <vector>

namespace spctmtest {

using Rows = std::vector<std::vector<double>>;

// A caller-owned table holding `rows`; freed by the holder.
struct Table {
  explicit Table(const Rows& rows)
      : n(static_cast<INT64>(rows.size())), m(rows.empty() ? 0 : static_cast<INT64>(rows[0].size())) {
    t = CVirtChnlSpctm::newBufferF2d(n, m, true);
    for (INT64 r = 0; r < n; ++r)
      for (INT64 c = 0; c < m; ++c) t[r][c] = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
  }
  ~Table() { CVirtChnlSpctm::freeBufferF2d(n, m, t); }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  INT64 n, m;
  SpctmTable t;
};

inline Rows valuesOf(SpctmTable table, INT64 rows, INT64 cols) {
  Rows out;
  if (!table) return out;
  for (INT64 r = 0; r < rows; ++r) out.emplace_back(table[r], table[r] + cols);
  return out;
}

inline Rows valuesOf(const CVirtChnlSpctm& s, int kind) {
  return valuesOf(s.getSpctmDataPtr(kind, nullptr, nullptr), s.timePoints, s.frequencyBands);
}

// A spectrum with a real table (and an imaginary one when given).
inline std::unique_ptr<CVirtChnlSpctmqv> spectrumOf(const Rows& re, const Rows& im = {}) {
  auto s = std::make_unique<CVirtChnlSpctmqv>();
  Table r(re);
  if (im.empty()) {
    s->addSpctmData2ChannelCWTr(r.t, r.n, r.m, 0, 1, 0);
  } else {
    Table i(im);
    s->addSpctmData2ChannelCWTri(r.t, i.t, r.n, r.m, 0, 1, 0);
  }
  return s;
}

}  // namespace spctmtest
