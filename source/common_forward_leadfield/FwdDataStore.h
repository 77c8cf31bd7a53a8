// What the MEG and EEG forward data share: the settings of the preparation and of the
// post-processing, the lead-field sphere, and the holders of the sources (one per source)
// with the operations on them alone: sizing, stepping, normalisation, strengths and the frame
// and unit changes of the holders. The two forward data add their channel sets and sensors.
//
// Frame state 0 is the system frame of the 3D views ("OpenGL"), 1 the Matlab frame; unit
// state 0 millimetres, 2 lengths multiplied by unitFactor. Each part converts only from state
// 0 and restores only from state 1 or 2, so nothing is converted twice.
#pragma once

#include "core/geometry/Sphere.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix/Vector.h"
#include "source/common_forward_leadfield/Grid3D.h"

#include <atomic>
#include <cfloat>
#include <cstdint>

template <class Holder>
class CFwdDataStoreT {
 public:
  CFwdDataStoreT();
  // Deep copies: the copy owns its own holders (none when memory runs out) and every setting;
  // a copy is never busy. A store is not copied while a forward model computes into it.
  CFwdDataStoreT(const CFwdDataStoreT& other);
  CFwdDataStoreT& operator=(const CFwdDataStoreT& other);
  ~CFwdDataStoreT();

  // Frees the holders; numLf 0 (numSrc and numSns stay). Returns 1.
  int cleanVoxSnsLfx();
  int64_t getNumSrc() const { return numSrc; }
  int64_t getNumSns() const { return numSns; }
  int64_t getNumLf() const { return numLf; }
  Holder* getVoxSnsLfx() const { return voxSnsLfx; }
  // -1 means curVoxID; null outside the holders.
  Holder* getVoxSnsLfx4ID(int64_t id) const;
  int64_t getCurrentVoxID() const { return curVoxID; }
  int setCurrentVoxID(int64_t id);
  // One up (forward != 0) or down, wrapping; -1 without holders.
  int64_t nextVoxID(int forward);
  // Fresh holders: nSrc x nSns records of nLf values (-1: numSrc, numSns). 0 and no change for
  // a count below 1; "Initializing voxel-sensor-leadfield buffer failed! Is memory enough?"
  // and no holders when a holder cannot be sized.
  int initVoxSnsLfx(int64_t nSrc, int64_t nSns, int64_t nLf);
  int setVoxSnsLfx2v(double v);
  int isVoxSnsLfdOk() const;
  int isTangentialLfd() const { return tangential; }

  // Divides every lead field by the root mean square of the whole store ("RMS value in
  // leadfields is smaller than zero!?" and 0 when it is 0); rmsNormalised 1.
  int normVoxSnsLfd_rootMeanSquare();
  // Divides every value by |smallest value| ("The range of leadfield is zero!" when that is
  // 0); with force 0 only when unitLeadfield is set.
  int _22unitVoxSnsLf(int force);
  int computLfStrength();
  // vb of every record = sum over k of |w_k lf_k| with the singular values w of the holder's
  // decomposed SVD data; 0 at the first holder without one (earlier holders done).
  int computVB2LfID3();
  // Fresh holders filled from lf[s][j][k]; 0 for null or when they cannot be made.
  int setPPPVoxSnsLfx(double*** lf, int64_t nSrc, int64_t nSns, int64_t nLf);
  // A new nSrc x nSns x nLf array (CAryVctMtxBasic::newMatrix3D, the caller frees it with
  // freeMatrix3D) holding every value; 0 (outputs null and 0) without holders.
  int getPPPVoxSnsLfx(double***& lf, int64_t& nSrc, int64_t& nSns, int64_t& nLf) const;
  // m[k][j] = lead field of source src, sensor j, component k; curVoxID = src. 0 for a source
  // outside the holders or a matrix with fewer than numLf rows or numSns columns.
  int getSrcSnsLf2LfSnM(int64_t src, CMMatrix2Dqv* m);

  // Set while a forward model computes into the store; the settings dialog refuses to restore
  // or stencil the store then.
  bool isBusy() const { return busy.load(); }
  void setBusy(bool on) { busy.store(on); }

 protected:
  // The holder parts of the numbered steps.
  void wrapCentreHolders();                    // inUse 0 within sourceSphereDist of the sphere centre
  void shiftHolders(const double* c);          // dipole positions minus c
  void holdersToMatlab();                      // coordState 0 -> 1
  void holdersToOpenGL();                      // coordState 1 -> 0, lead-field vectors too
  void scaleHolders();                         // unitState 0 -> 2
  void unscaleHolders();                       // unitState 2 -> 0
  bool holderArrayOk() const { return voxSnsLfx != nullptr && numSrc > 0; }
  // The holders of other, each assigned (deep); none when other has none or memory runs out.
  bool copyHolders(const CFwdDataStoreT& other);

 public:
  Holder* voxSnsLfx = nullptr;  // numSrc holders, owned
  int64_t numSrc = 0;
  int64_t numSns = 0;  // measuring sensors: records per holder
  int64_t numLf = 0;   // components per record: 1, 2 or 3
  int64_t curVoxID = 0;
  int sphereModel = 0;  // 0 dewar-centred, 1 user sphere, 2 local spheres, 3 "BEM", 4 "FEM"
  CSphereqv userSphere;
  int centralized = 1;
  CSphereqv lfSphere;  // its sphereFlag1 is its frame state, sphereFlag2 its unit state
  CSphereqv meanLocalSphere;
  CGrid3D localBox;
  int tangential = 0;
  int constrained = 1;
  int coordConvention = 0;  // 0 OpenGL, 1 Matlab, 2 Direct3D
  int applySnsGain = 1;
  int unitLeadfield = 0;
  int toMetre = 0;
  double unitFactor = 1.0;  // 1 mm, 0.1 cm, 0.01 dm, 0.001 m
  double coilSphereDist = 12.0;
  double coilSourceDist = 16.0;
  double sourceSphereDist = DBL_EPSILON;
  int restoreUnit = 1;
  int restoreCoord = 1;
  int rmsNormalised = 0;
  CMMatrix2Dqv workMatrix;
  CVectorqv vecTools;

 private:
  int64_t holderCount = 0;  // records in voxSnsLfx, kept apart from numSrc, which positions set
  std::atomic<bool> busy{false};
};
