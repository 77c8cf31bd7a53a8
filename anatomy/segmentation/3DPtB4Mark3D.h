// C3DPtB4Mark3D: marking in 3D, region growing and directional layers.
//
// Every growth is one 6-connected queue fill (seggrid::fill6), so a region is the whole
// connected closure however it winds, and a voxel of grey 0 (no tissue) is never marked.
#pragma once

#include "anatomy/segmentation/3DPtB4Mark2D.h"

class C3DPtB4Mark3D : public C3DPtB4Mark2D {
 public:
  // Sets the layer-mark settings: one layer, with a layer limit, visible voxels only.
  C3DPtB4Mark3D();
  ~C3DPtB4Mark3D() override = default;

  // --- Region growing ---

  // Grows Mk1 from every Mk1 voxel whose grey lies in [low, high] through the 6-connected
  // unmarked voxels of grey in [low, high] (grey 0 never). 1; 0 without voxel data.
  int aggregatePtsMk1(int low, int high);
  // Grows mark from every voxel that carries it (any grey) through the 6-connected unmarked
  // voxels of grey in [low, high] (grey 0 never). The number of voxels marked; 0 without voxel
  // data, with an extent below 1, or when mark names no mark.
  int markMarkedQaulifyNeighbor3D(unsigned short mark, int low, int high);
  // As markMarkedQaulifyNeighbor3D, but only voxels that carry mark with their grey in
  // [low, high] spread. The number of passes: 1 (0 without voxel data or a mark).
  int marksMatchNeighbors3D(int low, int high, unsigned short mark);
  // Gives the seed Mk1 and grows Mk1 (from the seed and every Mk1 voxel of the cube) through
  // the 6-connected unmarked voxels of grey in [low, high] inside the cube; the cube covers
  // xFrom .. xTo-1 (likewise y and z), clamped into the volume. Stores high - low in
  // m_nGreyTolerance. 1; 0 for a seed outside the volume, high < low, a seed grey of 0 or
  // outside [low, high].
  int cubeFindConnectMk1(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int seedX, int seedY,
                         int seedZ, int low, int high);
  // Gives the seed Mk1 (grey not 0, unmarked), stores the tolerance (at most 4094) in
  // m_nGreyTolerance and writes window = seed grey -/+ tolerance. The cube is not used. 1; 0
  // for a seed outside the volume.
  int cubePickConnectMk1(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int seedX, int seedY,
                         int seedZ, int tolerance, int* window);

  // --- Picks and cubes ---

  // Gives the picked voxel Mk1 (unless its grey is 0) and makes it the seed of m_dilation
  // with grey bounds g..g. The grey g; 0 (after "Can't mark wrong point") when outside.
  // "Mark non-visible point" warns of a voxel of grey 0 or outside the display window.
  int mark3DPtMk1(int x, int y, int z);
  // Gives Mk1 to the centre (clamped into the volume) and to every voxel of grey in
  // [max(greyRange[0], display minimum), min(greyRange[1], display maximum)] within radius on
  // each axis (x-radius .. x+radius, symmetric); m_dilation takes the centre and the grey
  // span of the marked voxels. The centre's grey; 0 without voxel data.
  int mark3DPtMk1Range(int x, int y, int z, int* greyRange, int radius);
  // The cube has inclusive ends, each clamped into its axis. With set, unmarked words that
  // are not 0 get Mk1; without, Mk1 voxels are unmarked. 1; 0 ("Clean empty cube") without
  // voxel data.
  int mk1Cube(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int set);
  // Deletes (word 0) the Mk1 voxels of the cube when insideMk1, all its other voxels when not.
  int deleteCubePtMk1(int xFrom, int xTo, int yFrom, int yTo, int zFrom, int zTo, int insideMk1);
  // Every voxel whose mark code equals mark (matching) or differs from it keeps only its
  // mark code. The number of words so treated; 0 without voxel data.
  int deleteMksPts3D(bool matching, unsigned short mark);
  // The lowest and highest grey of the voxels that carry mark (4094 and 0 when none do). 1;
  // 0 without voxel data (both outputs 0).
  int getMkMkColorRange(int* low, int* high, unsigned short mark);

  // --- Axis rays to the work mark ---

  // Both walk the six axis rays from (x, y, z), reach voxels each way, clipped at the faces.
  // The voxels of mark with grey in [low, high] on the rays move to Mk4. 1; 0 when the start
  // is outside the volume or marked.
  int turnMkMkToMk4(unsigned short mark, int x, int y, int z, int low, int high, int reach);
  // The unmarked voxels of grey in [low, high] (grey 0 never) on the rays get Mk4. 1; 0 when
  // the start is outside the volume or does not carry mark.
  int turnNeighborNonMkToMk4(unsigned short mark, int x, int y, int z, int low, int high, int reach);

  // --- Directional layers: every scan line walked from one face inwards ---

  // Mk1 on the first m_nMarkLayerMk1 qualifying voxels of each line (all of them with
  // m_bMarkLayerAll); a word qualifies when it is not 0 and, with m_bMarkVisiblePtMk1, its
  // grey lies in the display window. Qualifying marked words count as layers. 1.
  int markLeftLayerMk1();
  int markRightLayerMk1();
  int markFrontLayerMk1();
  int markBackLayerMk1();
  int markTopLayerMk1();
  int markBottomLayerMk1();
  // Left, right, front, back, top and bottom. 1.
  int markAllDirectionLayerMk1();
  // Mk2 on the first count qualifying voxels of each line from all six faces (count 0 acts
  // as 1, a negative count walks the whole line). 1.
  int markAllDirectionLayerMk2(int count, bool visibleOnly);
  // From all six faces: words darker than the display minimum are unmarked; the first count
  // Mk1 words at or above it (at least one) are unmarked and end the walk. 1.
  int cleanAllDirectionLayerMk1(int count, bool unused);
  // From all six faces: words darker than the display minimum are unmarked until count words
  // at or above it (at least one) have been passed. 1.
  int cleanAllDirectionLayerMk2(int count, bool unused);
  int setMarkLayerMk1(unsigned int layers);
  int setMarkVisiblePtMk1(int visibleOnly);
};
