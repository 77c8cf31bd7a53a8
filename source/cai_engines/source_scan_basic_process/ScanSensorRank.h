// What the EEG and MEG scan pipelines share when they select their inverse lead fields from the
// forward ones: the inverse records prepared for k sensors or electrodes per voxel, all of them
// copied, their ranking by a key of their lead fields, the beam count a selection can take, the
// k strongest of each voxel, the strongest followed by the largest of each component, the
// forward sensors of an inverse record and the decomposition of every voxel's lead field.
#pragma once

#include "afx/String.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

// The inverse data made ready for k sensors of each forward voxel, once p.checkMemory lets
// their records be allocated: the forward sensor count, the beam mode `type`, the forward grid
// and, with sort, sort items for all forward sensors. 0 when one of them cannot be made.
template <class Pipeline, class Forward, class Inverse>
int prepareVoxelSelection(Pipeline& p, Forward* forward, Inverse* inverse, int64_t k, int type, bool sort) {
  using Record = std::remove_reference_t<decltype(forward->getVoxSnsLfx()[0])>;
  using Sensor = std::remove_reference_t<decltype(forward->getVoxSnsLfx()[0].snsLf[0])>;
  const int64_t n = forward->getNumSrc(), m = forward->getNumLf();
  const double bytes = static_cast<double>(n) * k * (sizeof(Sensor) + m * sizeof(double)) +
                       static_cast<double>(n) * sizeof(Record);
  if (!p.checkMemory(bytes, "the inverse lead fields")) return 0;
  if (!inverse->initSrcChbmLf(n, k, m)) return 0;
  inverse->m_nFwdSns = forward->getNumSns();
  inverse->m_nBeamMode = type;
  if (forward->getGrid3D() != nullptr && !inverse->setGrid3D(forward->getGrid3D())) return 0;
  if (inverse->getVxlSnsLfPt() == nullptr) return 0;
  if (sort && !inverse->checkInitSortData(forward->getNumSns())) return 0;
  return 1;
}

// Every forward voxel's record, all its sensors, into the inverse data (prepared for them); 0
// when a copy does not take them all.
template <class Forward, class Inverse>
int copyAllVoxelSensors(Forward* forward, Inverse* inverse) {
  auto* in = inverse->getVxlSnsLfPt();
  for (int64_t v = 0; v < forward->getNumSrc(); ++v) {
    in[v] = forward->getVoxSnsLfx()[v];
    if (in[v].numSns != forward->getVoxSnsLfx()[v].numSns) return 0;
  }
  return 1;
}

// Points the first s sort items at the record's sensors with key(sensor) as their value and
// sorts them, the largest last.
template <class Item, class Record, class Sort, class Key>
void rankVoxelSensors(Item** items, Record& record, int64_t s, Sort& sort, Key key) {
  for (int64_t j = 0; j < s; ++j) {
    items[j]->m_dValue = key(record.snsLf[j]);
    items[j]->m_pData = &record.snsLf[j];
  }
  sort.sortMin0MaxT_Quick(items, s);
}

// The beam count (the inverse data's m_nTotalSns) lowered to the forward sensors and stored
// back, so that no voxel's record keeps slots that name no sensor; 0 without forward sensors or
// for a count below 1.
template <class Forward, class Inverse>
int lowerBeamCount(const Forward* forward, Inverse* inverse) {
  const int64_t s = forward->getNumSns();
  if (s <= 0) return 0;
  if (inverse->m_nTotalSns > s) inverse->m_nTotalSns = static_cast<int32_t>(s);
  return inverse->m_nTotalSns > 0 ? 1 : 0;
}

// For every forward voxel: its source information and its k sensors of the largest key, the
// largest first, into the inverse data's record of that voxel (prepared by the caller for k
// sensors, with sort items for all forward sensors). 0 when a voxel has fewer sensors than
// the forward data.
template <class Forward, class Inverse, class Sort, class Key>
int selectVoxelSensorsByKey(Forward* forward, Inverse* inverse, Sort& sort, int64_t k, Key key) {
  const int64_t s = forward->getNumSns();
  auto** items = inverse->getSortDataqv();
  auto* in = inverse->getVxlSnsLfPt();
  for (int64_t v = 0; v < forward->getNumSrc(); ++v) {
    auto& f = forward->getVoxSnsLfx()[v];
    using Sensor = std::remove_reference_t<decltype(f.snsLf[0])>;
    in[v].copySrcInfo(&f);
    if (f.numSns < s) return 0;
    rankVoxelSensors(items, f, s, sort, key);
    for (int64_t slot = 0; slot < k && slot < s; ++slot)
      in[v].snsLf[slot] = *static_cast<Sensor*>(items[s - 1 - slot]->m_pData);
  }
  return 1;
}

// For every forward voxel: its source information, its c strongest sensors, then for each of
// its m lead-field components the d sensors largest in that component that are not taken yet
// (no sensor twice), into the inverse data's record of that voxel (prepared by the caller for
// c + m d sensors, at most the s forward sensors, with sort items for all of them). 0 when a
// voxel has fewer sensors than the forward data or cannot fill its record.
template <class Forward, class Inverse, class Sort>
int selectStrongestThenPerComponent(Forward* forward, Inverse* inverse, Sort& sort, int64_t c, int64_t d) {
  const int64_t s = forward->getNumSns(), m = forward->getNumLf();
  const int64_t k = c + m * d;
  auto** items = inverse->getSortDataqv();
  auto* in = inverse->getVxlSnsLfPt();
  std::vector<int64_t> chosen;
  for (int64_t v = 0; v < forward->getNumSrc(); ++v) {
    auto& f = forward->getVoxSnsLfx()[v];
    using Sensor = std::remove_reference_t<decltype(f.snsLf[0])>;
    in[v].copySrcInfo(&f);
    if (f.numSns < s) return 0;
    rankVoxelSensors(items, f, s, sort, [](const Sensor& r) { return r.strength; });
    chosen.clear();
    int64_t slot = 0;
    for (; slot < c && slot < s; ++slot) {
      const Sensor* r = static_cast<Sensor*>(items[s - 1 - slot]->m_pData);
      in[v].snsLf[slot] = *r;
      chosen.push_back(r->chnlID);
    }
    for (int64_t comp = 0; comp < m; ++comp) {
      rankVoxelSensors(items, f, s, sort, [comp](const Sensor& r) { return std::fabs(r.getLf(comp)); });
      int64_t copied = 0;
      for (int64_t j = s - 1; j >= 0 && copied < d && slot < k; --j) {
        const Sensor* r = static_cast<Sensor*>(items[j]->m_pData);
        if (std::find(chosen.begin(), chosen.end(), r->chnlID) != chosen.end()) continue;
        in[v].snsLf[slot++] = *r;
        chosen.push_back(r->chnlID);
        ++copied;
      }
    }
    if (slot < k) return 0;
  }
  return 1;
}

// Into out: the forward lead fields of `voxel` at the sensors of the inverse record (by their
// snsID), in the record's order. 0 without forward lead fields, for a voxel outside them or an
// inverse sensor the forward voxel does not have.
template <class Forward, class Record>
int forwardSensorsOfInverse(Forward* fwd, const Record* inverse, int64_t voxel, Record* out) {
  if (fwd == nullptr || fwd->getVoxSnsLfx() == nullptr || inverse == nullptr || out == nullptr) return 0;
  if (voxel < 0 || voxel >= fwd->getNumSrc()) return 0;
  const Record* forward = fwd->getVoxSnsLfx4ID(voxel);
  if (forward == nullptr) return 0;
  const int64_t n = inverse->numSns, m = inverse->numLf;
  if (!out->checkSnsLf(n, m) && !out->initSnsLfx(n, m)) return 0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t j = inverse->snsLf[i].snsID;
    if (j < 0 || j >= forward->numSns) return 0;
    out->snsLf[i] = forward->snsLf[j];
  }
  return 1;
}

// Each voxel's forward lead field decomposed by solver (its SVD). 0 at the first one that
// cannot be, after p.showMessage naming it.
template <class Pipeline, class Forward, class Solver>
int decomposeVoxelLeadFields(Pipeline& p, Forward* fwd, Solver& solver) {
  for (int64_t v = 0; v < fwd->getNumSrc(); ++v) {
    if (!solver._01svdFI_SrcSnsLfd2uwv(fwd->getVoxSnsLfx4ID(v))) {
      CString text;
      text.Format("The lead field of voxel %I64d cannot be decomposed.", v);
      p.showMessage(text);
      return 0;
    }
  }
  return 1;
}
