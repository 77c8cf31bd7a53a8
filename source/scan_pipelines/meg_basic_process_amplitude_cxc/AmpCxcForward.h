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
