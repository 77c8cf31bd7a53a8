// The materials the network drawings of the volume coherence window and renderer start from.
#pragma once

#include "render3d/d3d_11/MMaterial.h"

// Grey links, red positive and blue negative links, yellow source and magenta target voxels.
inline void initNetworkMaterials(CMMaterialqv& connect, CMMaterialqv& positive, CMMaterialqv& negative,
                                 CMMaterialqv& source, CMMaterialqv& target) {
  connect.initMaterialDAS(0.5f, 0.5f, 0.5f);
  positive.initMaterialDAS(0.9f, 0.0f, 0.0f);
  negative.initMaterialDAS(0.0f, 0.0f, 0.9f);
  source.initMaterialDAS(0.9f, 0.9f, 0.0f);
  target.initMaterialDAS(0.9f, 0.0f, 0.9f);
}
