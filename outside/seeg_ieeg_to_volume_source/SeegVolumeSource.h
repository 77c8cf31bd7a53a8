// Volume source images from intracranial recordings: every SEEG probe contact linked to a
// recorded channel, and every iEEG channel with an electrode position, is a site whose wave is
// known there. A voxel's value at a sample is the inverse-square-distance mean of the sites
// within the radius (the site's own value at a site), 0 where no site is that near. The grid
// covers the sites' box widened by the radius, at the step, floor(extent / step) + 1 points an
// axis; one value a voxel, one slice a sample of the window.
#pragma once

#include "afx/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMDTrialqv;
class CVolumSourcImagqv;

namespace seegvsi {

struct Site {
  double pos[3] = {0, 0, 0};  // mm
  const double* wave = nullptr;
  int64_t samples = 0;
};

// The trial's sites: SEEG contacts with a linked channel that has samples, then iEEG channels
// with an electrode position.
std::vector<Site> sitesOf(CMDTrialqv* trial);

struct Settings {
  int64_t begin = 0, end = 0;  // samples of the window, inclusive
  double step = 2.0;           // mm
  double radius = 10.0;        // mm
};

// The image of the window; null with the reason: no sites, a window outside the sites' samples,
// a step or radius not above 0, or more memory than there is.
std::unique_ptr<CVolumSourcImagqv> makeImage(const std::vector<Site>& sites, const Settings& settings, CString& why);

}  // namespace seegvsi
