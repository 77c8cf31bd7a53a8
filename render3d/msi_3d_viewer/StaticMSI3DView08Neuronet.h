// The network layers of the MSI 3D view control: CStaticMSI3DView08Neuronet (the volumetric
// source network of the volume-source network renderer) and CStaticMSI3DView08NeuronetVw (the
// source wave network of the source-network renderer).
//
// A network image holds an N x N matrix per time slice, and a drawing shows the first pairs
// (source voxel outermost, then target voxel) whose magnitude reaches the threshold, at most
// connect max of them. Visiting all N^2 pairs on every paint costs tens of milliseconds at
// N = 4096, so the view keeps the list of those pairs (CNeuronetLinkList) and rebuilds it only
// when the image, its slice, the threshold, connect max or the seed and result boxes change.
#pragma once

#include "render3d/msi_3d_viewer/StaticMSI3DView04MRI.h"

#include <cstdint>
#include <vector>

class CMMaterialqv;
class CVolumSourcCoherencImagqv;

namespace neuronet {

// Inclusive voxel index ranges along x, y and z.
struct VoxelBox {
  int64_t lo[3] = {0, 0, 0};
  int64_t hi[3] = {-1, -1, -1};
};

// The links of one slice: flat pair indices source * N + target in visiting order (sources over
// `sources`, targets over `targets`, each in x, y, z order), every pair whose |value| reaches
// the threshold, until `cap` of them are found (at least one is kept, as the drawing counts a
// link before it compares with connect max). Boxes are clipped to the grid. False (and nothing
// found) when a row of the visited sources is missing.
bool collectLinks(double* const* rows, const int64_t sizes[3], const VoxelBox& sources, const VoxelBox& targets,
                  double threshold, int64_t cap, std::vector<int64_t>& links);

// The whole grid of these sizes as a box.
VoxelBox wholeGrid(const int64_t sizes[3]);

}  // namespace neuronet

// The cached links of the current network drawing and what they were found for.
class CNeuronetLinkList {
 public:
  // The links for this image's current slice; found again only when the key differs from the
  // last one (the image's value-change count included) or the slice's sampled values changed
  // (an image refilled in place by hand). False when the
  // slice cannot be read (the list is then empty).
  bool update(const CVolumSourcCoherencImagqv& image, const neuronet::VoxelBox& sources,
              const neuronet::VoxelBox& targets, bool regions, double threshold, int64_t cap);
  // Forgets the links, so that the next update finds them again.
  void reset();

  const std::vector<int64_t>& links() const { return m_links; }
  // How many times the links were found (not taken from the cache).
  int64_t rebuilds() const { return m_rebuilds; }

 private:
  struct Key {
    const void* image = nullptr;
    const void* rows = nullptr;
    int64_t slice = -1;
    uint64_t edits = 0;  // the image's value-change count
    int64_t sizes[3] = {0, 0, 0};
    neuronet::VoxelBox sources, targets;
    bool regions = false;
    double threshold = 0;
    int64_t cap = 0;
    bool operator==(const Key& o) const;
  };
  // A hash of N values spread over the slice (one per row), to notice values written in place.
  static uint64_t sample(double* const* rows, int64_t n);

  bool m_valid = false;
  Key m_key;
  uint64_t m_sample = 0;
  std::vector<int64_t> m_links;
  int64_t m_rebuilds = 0;
};

class CStaticMSI3DView08Neuronet : public CStaticMSI3DView06SrcImg {
 public:
  // The current dataset and trial refreshed and handed, with the view, to the volumetric
  // network renderer (built when missing); 1 when it yields a current network image.
  int synchNeuronetData();
  // The links over the whole grid, or between the seed and result regions: one of the four
  // forms chosen by the renderer's connect colour and connect direction. 1; over the whole
  // grid 0 when synchronising fails.
  int rendNeuronetLink();
  int rendNeuronetLinkSRR();
  // 1 when the renderer's network region has its seed or result switch on.
  int hasSeedResultRegions();
  // The renderer's colour scale fitted to the current network image.
  int autoFitColor2Sci();
  // The three coordinate axes, with axes on; 0 otherwise or when synchronising fails.
  int rendNeuronetAxes();
  // The current image's working fiducials (shape 3), with fiducials on.
  int rendNeuronetFiducialPts();

  // The four whole-grid forms: basic material or coloured by value (02), lines or arrows.
  int rendVlmSrcCohFibers01BasicLine();
  int rendVlmSrcCohFibers01BasicArrow();
  int rendVlmSrcCohFibers02ColorLine();
  int rendVlmSrcCohFibers02ColorArrow();
  // The same between the seed box (or every voxel) and the result box (or every voxel).
  int rendVlmSrcCohFibersSRR01BasicLine();
  int rendVlmSrcCohFibersSRR01BasicArrow();
  int rendVlmSrcCohFibersSRR02ColorLine();
  int rendVlmSrcCohFibersSRR02ColorArrow();

  // The links of the last drawing.
  const CNeuronetLinkList& neuronetLinks() const { return m_neuronetLinks; }
  // Forgets them, so that the next drawing reads the slice again: for a slice whose values were
  // changed in place where the sampled values do not show it.
  void resetNeuronetLinks() { m_neuronetLinks.reset(); }

 private:
  // One drawing: colour 0 basic material, 1 by value with graded colour allowed, 2 by the
  // sign only; arrows or lines; over the regions or the whole grid.
  int drawNeuronetLinks(int colour, bool arrows, bool regions);
  // The material made the device's current one for the shapes that follow.
  void useMaterial(const CMMaterialqv* material);
  // The image behind the renderer's facade, or null.
  CVolumSourcCoherencImagqv* neuronetImage();

  CNeuronetLinkList m_neuronetLinks;
};

class CStaticMSI3DView08NeuronetVw : public CStaticMSI3DView08Neuronet {
 public:
  // The source wave network renderer (built when missing) bound to the view; 1 when it yields
  // a coherence facade for the current trial.
  int synchSrcWaveNetData();
  // The hubs and links of the current trial's source wave network. 0 without a trial,
  // renderer or facade, or when a pair cannot be fetched.
  int rendSrcWaveLink();
  int autoFitColor2Swn();
};
