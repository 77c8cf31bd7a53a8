// The forward layer that the EEG and MEG scan pipelines share: the pipeline's forward data (made
// here or given), the voxel grid of the settings image, the sensors or electrodes of the
// dataset, the preparation and computation of the voxel lead fields, and sub-cube copies of
// them, and one voxel record's lead-field matrices. Base is the layer below (the pipeline's
// root layer, which holds the forward data and its forward model), Record the forward data's
// voxel record. Each pipeline instantiates the layer in its own library.
#pragma once

#include <cstdint>
#include <type_traits>

class CGrid3D;
class CMMatrix2Dqv;

template <class Base, class Record>
class CScanForwardLayer : public Base {
 public:
  using Forward = std::remove_pointer_t<decltype(Base::fwdData)>;

  // Forward data made here belong to the pipeline; data given by setFwd stay the caller's.
  Forward* getFwd(bool create);
  int setFwd(Forward* data);
  // The voxel grid of the settings image into the forward data.
  int _11setVxlPos();
  // The sensors: the dataset's channels of the forward data's kind (good in all trials with
  // goodChannelsOnly, with its reference sensors when withReferenceSensors is set).
  int _12setSnsPos();
  int _13prepareData4GridSnsLf();
  int _14computeVoxSnsLfx();
  // Voxel positions on the settings image's grid, sensors, preparation, lead fields and their
  // post-processing, the first failing step ending it with 0; then, with normVoxLfRms, the
  // root-mean-square normalisation of the lead fields, whose result does not change the
  // answer. 0 without forward data (nothing is made here).
  int gridDewar2VoxSnsLfx();
  // Lead fields of the voxels of a sub-cube, one column per (voxel, component); out must be
  // sized by the caller (0 when it is too small).
  int getCubVxlLfd(CGrid3D* grid, int64_t x0, int64_t y0, int64_t z0, int64_t edge, Record* voxels,
                   CMMatrix2Dqv* out);

 protected:
  // The steps of gridDewar2VoxSnsLfx after the voxel positions.
  int finishForward();
};

template <class Base, class Record>
class CScanLeadFieldMatrices : public Base {
 public:
  // out[c][s] = lead field of component c at sensor s; 0 when out is too small.
  int _25getMtxVxgnSns(const Record* voxel, CMMatrix2Dqv* out) const;
  // out[s][c], the same values.
  int _26getMtxSnsVxgn(const Record* voxel, CMMatrix2Dqv* out) const;
  // Sensor weights of a virtual-sensor gradient: nothing is taken or given; both leave their
  // arguments as they are and return 1.
  int _27getSnsWtsMtx4VSG(Record*, CMMatrix2Dqv*) const { return 1; }
  int _27setSnsWtsMtx4VSG(CMMatrix2Dqv*, Record*) const { return 1; }
};
