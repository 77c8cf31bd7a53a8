// Copies the voxel lead fields of MEG or EEG forward data (any store of per-voxel sensor
// records) into an amplitude CxC pipeline; the channel of record j of voxel 0 names sensor j.
#pragma once

#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"

#include <vector>

namespace ampcxc {

template <class Store>
int loadForwardLeadFields(const Store* fwd, CMEGAmpCxcSrcPrcs& pipeline) {
  if (fwd == nullptr || fwd->getVoxSnsLfx() == nullptr) return 0;
  const int64_t V = fwd->getNumSrc(), S = fwd->getNumSns(), C = fwd->getNumLf();
  if (V < 1 || S < 1 || C < 1 || C > 3) return 0;
  std::vector<double> lf(static_cast<size_t>(V * S * C));
  std::vector<int64_t> channel(static_cast<size_t>(S));
  for (int64_t v = 0; v < V; ++v) {
    const auto& holder = fwd->getVoxSnsLfx()[v];
    if (holder.numSns != S || holder.snsLf == nullptr) return 0;
    for (int64_t j = 0; j < S; ++j) {
      const auto& r = holder.snsLf[j];
      if (r.numLf < C || r.lf == nullptr) return 0;
      if (v == 0) channel[static_cast<size_t>(j)] = r.chnlID;
      else if (r.chnlID != channel[static_cast<size_t>(j)]) return 0;  // one sensor list for all voxels
      for (int64_t k = 0; k < C; ++k) lf[static_cast<size_t>((v * S + j) * C + k)] = r.lf[k];
    }
  }
  return pipeline.setVoxelLeadFields(V, S, C, lf.data(), channel.data());
}

}  // namespace ampcxc

#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>

namespace ampcxc {

// The template image's grid as the forward data's source positions.
template <class Fwd>
int setGridPositions(Fwd* fwd, const CVolumSourcImagqv* box) {
  if (fwd == nullptr || box == nullptr) return 0;
  CGrid3D grid;
  srcscan::imageGrid(*box, grid);
  if (!(grid.step > 0.0) || grid.getTotalGrid() <= 0) return 0;
  return fwd->initFwdPosGrd(&grid);
}

}  // namespace ampcxc

#include <memory>
#include <new>

namespace ampcxc {

// The inverse data a settings dialog edits: the amplitude inverse data and the three CxC slots.
// The picks themselves stay in the pipeline's per-voxel table; the pick counts are read back
// from these before picking.
template <class Inv>
struct InverseSlots {
  std::shared_ptr<Inv> amp;
  std::shared_ptr<Inv> slot[3];
};

// New inverse data with the pipeline's counts of the part (-1 amplitude, else the slot).
template <class Inv>
std::shared_ptr<Inv> makeInverse(CMEGAmpCxcSrcPrcs& p, int part) {
  std::shared_ptr<Inv> data(new (std::nothrow) Inv);
  if (data == nullptr) {
    p.showMessage(CString("Is memory enough?!"));
    return nullptr;
  }
  data->m_nTotalSns = static_cast<int32_t>(part < 0 ? p.ampTotalSensors : p.slotTotalSensors[part]);
  data->m_nNormalSns = static_cast<int32_t>(part < 0 ? p.ampTotalSensors : p.slotNormalSensors[part]);
  data->m_nVectorSns = static_cast<int32_t>(part < 0 ? 0 : p.slotVectorSensors[part]);
  data->m_nKeySns = part < 0 ? p.ampKeySensors : p.slotKeySensors[part];
  return data;
}

// The inverse data the scan mode starts from: the amplitude data in mode 0 (made when asked),
// slot 0 in mode 1 (always made), the amplitude data made when asked and then slot 0 in mode 2;
// null for another mode or on an allocation failure.
template <class Inv>
Inv* getInvTime(CMEGAmpCxcSrcPrcs& p, InverseSlots<Inv>& s, bool create) {
  const int mode = p.scanMode;
  if (mode < 0 || mode > 2) return nullptr;
  if (mode != 1 && create && s.amp == nullptr && (s.amp = makeInverse<Inv>(p, -1)) == nullptr) return nullptr;
  if (mode == 0) return s.amp.get();
  if (s.slot[0] == nullptr && (s.slot[0] = makeInverse<Inv>(p, 0)) == nullptr) return nullptr;
  return s.slot[0].get();
}

// After the slot codes are set: missing amplitude inverse data and a missing slot 0 are made;
// then, unless onlyFirst (amplitude scans, which leave slots 1 and 2 as they are), a slot whose
// code lies outside 0 to 9 loses its inverse data and a slot with a valid code and none gets new
// ones. 0 after "Is memory enough?!".
template <class Inv, class Make>
int settleInverseSlots(const int32_t (&codes)[3], std::shared_ptr<Inv>& amp, std::shared_ptr<Inv> (&slot)[3],
                       Make make, bool onlyFirst = false) {
  if (amp == nullptr && (amp = make(-1)) == nullptr) return 0;
  if (slot[0] == nullptr && (slot[0] = make(0)) == nullptr) return 0;
  if (onlyFirst) return 1;
  for (int k = 0; k < 3; ++k) {
    if (codes[k] < 0 || codes[k] > 9)
      slot[k].reset();
    else if (slot[k] == nullptr && (slot[k] = make(k)) == nullptr)
      return 0;
  }
  return 1;
}

// The counts of existing inverse data (as a dialog may have changed them) become the pipeline's.
template <class Inv>
void takeInverseCounts(CMEGAmpCxcSrcPrcs& p, const InverseSlots<Inv>& s) {
  if (s.amp != nullptr) {
    p.ampTotalSensors = s.amp->m_nTotalSns;
    p.ampKeySensors = s.amp->m_nKeySns;
  }
  for (int k = 0; k < 3; ++k) {
    if (s.slot[k] == nullptr) continue;
    p.slotTotalSensors[k] = s.slot[k]->m_nTotalSns;
    p.slotNormalSensors[k] = s.slot[k]->m_nNormalSns;
    p.slotVectorSensors[k] = s.slot[k]->m_nVectorSns;
    p.slotKeySensors[k] = s.slot[k]->m_nKeySns;
  }
}

// The reverse: the pipeline's counts (as a set-up lowered them) into the existing inverse data.
template <class Inv>
void storeInverseCounts(const CMEGAmpCxcSrcPrcs& p, InverseSlots<Inv>& s) {
  if (s.amp != nullptr) {
    s.amp->m_nTotalSns = static_cast<int32_t>(p.ampTotalSensors);
    s.amp->m_nKeySns = p.ampKeySensors;
  }
  for (int k = 0; k < 3; ++k) {
    if (s.slot[k] == nullptr) continue;
    s.slot[k]->m_nTotalSns = static_cast<int32_t>(p.slotTotalSensors[k]);
    s.slot[k]->m_nKeySns = p.slotKeySensors[k];
  }
}

}  // namespace ampcxc
