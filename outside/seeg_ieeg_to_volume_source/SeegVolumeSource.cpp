// Intracranial sites and their interpolation onto a voxel grid.
#include "outside/seeg_ieeg_to_volume_source/SeegVolumeSource.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace seegvsi {

// Collects the intracranial sites of a trial and spreads their waves over a regular voxel grid.
// sitesOf gives SEEG contacts first, then iEEG electrodes, each with a position and a pointer to
// its channel's samples. makeImage checks the settings against those sites, sizes the grid,
// computes the weights once per voxel and applies them to each sample of the window. The sites
// borrow the waves from the trial, so the trial's sample buffers must stay in place until
// makeImage has returned.
std::vector<Site> sitesOf(CMDTrialqv* trial) {
  std::vector<Site> sites;
  if (trial == nullptr) return sites;
  auto waveOf = [trial](int index, Site& s) {
    // The range test covers contacts whose chnlId names no channel of this trial; these are
    // dropped.
    const CMDChannelqv* ch = index >= 0 && index < trial->getTotalChannel() ? trial->getChannel(index) : nullptr;
    if (ch == nullptr || ch->getDataWave() == nullptr || ch->getTotalSample() < 1) return false;
    s.wave = ch->getDataWave();
    s.samples = ch->getTotalSample();
    return true;
  };
  for (int p = 0; p < trial->getTotalSeegProbe(); ++p) {
    CSeegProbeqv* probe = trial->getSeegProbe(p);
    if (probe == nullptr) continue;
    for (INT_PTR k = 0; k < probe->contacts.GetSize(); ++k) {
      const auto* c = static_cast<const SEEG_CONTACT*>(probe->contacts.GetAt(k));
      Site s;
      if (c == nullptr || !waveOf(c->chnlId, s)) continue;
      std::copy(c->pos, c->pos + 3, s.pos);
      sites.push_back(s);
    }
  }
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMDChannelqv* ch = trial->getChannel(i);
    const CEEGelectrodeqv* e = ch != nullptr && ch->isIeegChannel() ? ch->getEegElectrode(0) : nullptr;
    Site s;
    if (e == nullptr || !waveOf(i, s)) continue;
    std::copy(e->position, e->position + 3, s.pos);
    sites.push_back(s);
  }
  return sites;
}

std::unique_ptr<CVolumSourcImagqv> makeImage(const std::vector<Site>& sites, const Settings& set, CString& why) {
  if (sites.empty()) {
    why = CString("No SEEG contact linked to a channel and no iEEG electrode position in the current trial!");
    return nullptr;
  }
  // Written as a negated comparison so that NaN is refused too.
  if (!(set.step > 0.0) || !(set.radius > 0.0)) {
    why = CString("The grid step and the radius must be above 0!");
    return nullptr;
  }
  // One window serves all sites, so the shortest wave sets its limit; with 20 samples the last
  // valid end is 19.
  int64_t shortest = sites[0].samples;
  for (const Site& s : sites) shortest = std::min(shortest, s.samples);
  if (set.begin < 0 || set.end < set.begin || set.end >= shortest) {
    why = CString("The time window lies outside the data!");
    return nullptr;
  }
  double lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = hi[a] = sites[0].pos[a];
    for (const Site& s : sites) {
      lo[a] = std::min(lo[a], s.pos[a]);
      hi[a] = std::max(hi[a], s.pos[a]);
    }
    lo[a] -= set.radius;
    hi[a] += set.radius;
  }
  int64_t n[3];
  // The small addend keeps a point that rounding would drop: 0.3 / 0.1 gives slightly under 3 in
  // doubles, yet the axis must get 4 points.
  for (int a = 0; a < 3; ++a) n[a] = static_cast<int64_t>(std::floor((hi[a] - lo[a]) / set.step + 1e-9)) + 1;
  const int64_t voxels = n[0] * n[1] * n[2], slices = set.end - set.begin + 1;
  CString message;
  // Checked before allocating, with the byte count formed in double: 8 bytes per voxel and slice.
  if (!srcscan::checkScanMemory(8.0 * static_cast<double>(voxels) * static_cast<double>(slices),
                                "the SEEG/iEEG source image", message)) {
    why = message;
    return nullptr;
  }
  // The trailing parentheses zero the buffer; voxels without a near site are skipped below and
  // keep that 0.
  std::unique_ptr<double[]> data(new (std::nothrow) double[static_cast<size_t>(voxels * slices)]());
  std::unique_ptr<CVolumSourcImagqv> image(new (std::nothrow) CVolumSourcImagqv);
  if (!data || !image) {
    why = CString("Is memory enough?!");
    return nullptr;
  }
  // Per voxel the weights of the sites within the radius, then every sample.
  std::vector<std::pair<size_t, double>> near;
  for (int64_t ix = 0; ix < n[0]; ++ix)
    for (int64_t iy = 0; iy < n[1]; ++iy)
      for (int64_t iz = 0; iz < n[2]; ++iz) {
        const double p[3] = {lo[0] + ix * set.step, lo[1] + iy * set.step, lo[2] + iz * set.step};
        near.clear();
        double total = 0.0;
        bool onSite = false;
        for (size_t i = 0; i < sites.size() && !onSite; ++i) {
          double d2 = 0.0;
          for (int a = 0; a < 3; ++a) d2 += (p[a] - sites[i].pos[a]) * (p[a] - sites[i].pos[a]);
          if (d2 > set.radius * set.radius) continue;
          // At a site 1 / d2 would blow up, so that site alone counts, with weight 1.
          if (d2 < 1e-18) {
            near.assign(1, {i, 1.0});
            total = 1.0;
            onSite = true;
            break;
          }
          // Sites at distances 1 and 3 weigh 1 and 1/9; values 6 and 12 then give (6 + 12/9) /
          // (10/9) = 6.6.
          near.push_back({i, 1.0 / d2});
          total += 1.0 / d2;
        }
        if (near.empty()) continue;
        // z runs fastest, then y, then x: on an 11 x 7 x 7 grid voxel (1, 2, 3) is (1 * 7 + 2) * 7
        // + 3 = 66.
        const int64_t v = (ix * n[1] + iy) * n[2] + iz;
        for (int64_t t = 0; t < slices; ++t) {
          double sum = 0.0;
          for (const auto& [i, w] : near) sum += w * sites[i].wave[set.begin + t];
          // Slices follow one another as whole volumes, so the same voxel recurs every `voxels`
          // values.
          data[static_cast<size_t>(t * voxels + v)] = sum / total;
        }
      }
  if (!image->setSamTimVxlData(static_cast<int>(slices), n[0], n[1], n[2], 1, data.release())) {
    why = CString("Is memory enough?!");
    return nullptr;
  }
  image->setSAMstartPoint(lo[0], lo[1], lo[2]);
  // The end is the last grid point, which may lie short of hi: an extent of 10 at step 4 has 3
  // points and ends at 8.
  image->setSAMendPoint(lo[0] + (n[0] - 1) * set.step, lo[1] + (n[1] - 1) * set.step, lo[2] + (n[2] - 1) * set.step);
  image->setSAMstep(set.step);
  // Voxel (0, 0, 0) lies at the box's lowest corner.
  image->originSphere.centreX = lo[0];
  image->originSphere.centreY = lo[1];
  image->originSphere.centreZ = lo[2];
  image->setSrcMoments(1);
  return image;
}

}  // namespace seegvsi
