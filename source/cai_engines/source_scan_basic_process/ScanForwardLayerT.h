// The definitions of CScanForwardLayer and CScanLeadFieldMatrices (ScanForwardLayer.h). Only
// the file of a pipeline that instantiates them includes this one, after its forward data's
// header.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanForwardLayer.h"
#include "source/cai_engines/source_scan_basic_process/ScanRootServices.h"

#include "outside/matrix/Matrix2D.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <new>

// Drives the forward computation as a chain of steps that share fwdData: voxel positions, sensors,
// preparation, lead fields, post-processing. Forward data must be in place, through getFwd(true)
// or setFwd, before the first step, since a step without them answers 0. The copy functions then
// read finished voxel records into matrices the caller has sized.
template <class Base, class Record>
typename CScanForwardLayer<Base, Record>::Forward* CScanForwardLayer<Base, Record>::getFwd(bool create) {
  if (this->fwdData == nullptr && create) {
    this->fwdData = new (std::nothrow) Forward;
    // A failed allocation leaves the pointer null and the flag false, so a later call with create
    // can try again.
    this->ownsFwdData = this->fwdData != nullptr;
  }
  return this->fwdData;
}

// Giving back the pointer already held deletes nothing but still clears the ownership flag, so the
// caller must free it from then on. Passing null detaches the data and frees them if they were
// made here.
template <class Base, class Record>
int CScanForwardLayer<Base, Record>::setFwd(Forward* data) {
  if (data != this->fwdData && this->ownsFwdData) delete this->fwdData;
  this->fwdData = data;
  this->ownsFwdData = false;
  return 1;
}

template <class Base, class Record>
int CScanForwardLayer<Base, Record>::_11setVxlPos() {
  if (this->fwdData == nullptr || this->samSettings == nullptr) return 0;
  return srcscan::initForwardGrid<CGrid3D>(this->fwdData, this->samSettings);
}

template <class Base, class Record>
int CScanForwardLayer<Base, Record>::_12setSnsPos() {
  // updateMEGData runs before megData and mdTrial are read for the call below.
  if (this->fwdData == nullptr || !this->updateMEGData()) return 0;
  return this->fwdData->initFwdChn(this->megData, this->mdTrial, 0, this->goodChannelsOnly, this->withReferenceSensors);
}

template <class Base, class Record>
int CScanForwardLayer<Base, Record>::_13prepareData4GridSnsLf() {
  if (this->fwdData == nullptr) return 0;
  return this->fwdData->prepare4VoxSnsLfdScan(this->fwdData->isTangentialLfd() ? 2 : 3);
}

template <class Base, class Record>
int CScanForwardLayer<Base, Record>::_14computeVoxSnsLfx() {
  if (this->fwdData == nullptr) return 0;
  return this->forwardModel.forwardExpress ? this->forwardModel.gridDewarLfx(this->fwdData)
                                           : this->forwardModel.gridDewarLfd(this->fwdData);
}

template <class Base, class Record>
int CScanForwardLayer<Base, Record>::finishForward() {
  if (!_12setSnsPos() || !_13prepareData4GridSnsLf() || !_14computeVoxSnsLfx() ||
      !this->fwdData->postScanLfProcess())
    return 0;
  // Comes last so that it works on the post-processed lead fields.
  if (this->normVoxLfRms) this->fwdData->normVoxSnsLfd_rootMeanSquare();
  return 1;
}

template <class Base, class Record>
int CScanForwardLayer<Base, Record>::gridDewar2VoxSnsLfx() {
  if (this->fwdData == nullptr || !_11setVxlPos()) return 0;
  return finishForward();
}

template <class Base, class Record>
int CScanForwardLayer<Base, Record>::getCubVxlLfd(CGrid3D* grid, int64_t x0, int64_t y0, int64_t z0, int64_t edge,
                                                  Record* voxels, CMMatrix2Dqv* out) {
  if (grid == nullptr || voxels == nullptr || out == nullptr) return 0;
  const int64_t nx = grid->width, ny = grid->height, nz = grid->depth;
  int64_t j = 0;
  // Each axis is clipped to the grid: x0 = -1 with edge 3 and nx = 10 visits ix 0 and 1. A cube
  // wholly outside copies nothing and still gives 1.
  for (int64_t ix = std::max<int64_t>(x0, 0); ix < std::min(nx, x0 + edge); ++ix) {
    for (int64_t iy = std::max<int64_t>(y0, 0); iy < std::min(ny, y0 + edge); ++iy) {
      for (int64_t iz = std::max<int64_t>(z0, 0); iz < std::min(nz, z0 + edge); ++iz) {
        // Records lie with z running fastest, then y, then x: with ny = 4 and nz = 5, voxel (1, 2,
        // 3) is record (1 * 4 + 2) * 5 + 3 = 33.
        const Record& v = voxels[(ix * ny + iy) * nz + iz];
        // A voxel without lead fields takes no column, so later voxels move left; whoever reads
        // the columns must skip the same voxels.
        if (v.numLf < 1) continue;
        // A matrix too small for the cube is refused: the copy would write past its end.
        if (v.numSns > out->m_nRows || j + v.numLf > out->m_nCols) return 0;
        // j runs on across voxels, one column per component. Columns copied before a later voxel
        // is refused stay written.
        for (int64_t c = 0; c < v.numLf; ++c, ++j)
          for (int64_t s = 0; s < v.numSns; ++s) (*out)[s][j] = v.snsLf[s].getLf(c);
      }
    }
  }
  return 1;
}

template <class Base, class Record>
int CScanLeadFieldMatrices<Base, Record>::_25getMtxVxgnSns(const Record* voxel, CMMatrix2Dqv* out) const {
  // A larger matrix is accepted, and its cells beyond the voxel's components and sensors keep
  // their old values.
  if (voxel == nullptr || out == nullptr || out->m_nRows < voxel->numLf || out->m_nCols < voxel->numSns) return 0;
  for (int64_t c = 0; c < voxel->numLf; ++c)
    for (int64_t s = 0; s < voxel->numSns; ++s) (*out)[c][s] = voxel->snsLf[s].getLf(c);
  return 1;
}

template <class Base, class Record>
int CScanLeadFieldMatrices<Base, Record>::_26getMtxSnsVxgn(const Record* voxel, CMMatrix2Dqv* out) const {
  return srcscan::leadFieldRows(voxel, out);
}
