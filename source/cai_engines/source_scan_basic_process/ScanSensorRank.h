// The ranking of a voxel's sensors or electrodes by a key of their lead fields, the beam count
// a selection can take, and the choice of the k strongest for each voxel of the inverse data,
// that the EEG and MEG scan pipelines share when they select their inverse lead fields.
#pragma once

#include <cstdint>
#include <type_traits>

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
