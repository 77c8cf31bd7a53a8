// What the MEG and EEG forward data share beyond the holders: the forward channel set, the
// source positions, the head shape, and the numbered steps that prepare the store before a
// forward model writes the lead fields and clean it up afterwards. The two forward data add
// their own steps (the anatomical stencil, the sensor gain) and the order of the preparation's
// stencil.
//
// Kind names the holder (Holder), channel set (Chnl), record (Record) and sensor copy (Sensor)
// types and says what a sensor copy is made of: its record's copy (sensorOf), whether the
// record measures (isMeasuring), its local sphere (localSphere: centre x, y, z and radius),
// the position the local spheres are made about (firstPosition; null without one), the position
// of the measuring sensor nearest to a source (nearestPosition), how the copy is moved by an
// offset, converted between frames and scaled, whether a head-shape fit that encloses that
// position is refused (kFitLeavesPointOutside), and whether a sphere model outside 0 to 3 is
// refused (kKnownModelsOnly) or computes the dewar sphere.
#pragma once

#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/FwdDataStore.h"

#include <cstdint>
#include <vector>

class CMDTrialqv;
class CMEGDataqv;
class CVirtSnsPOXlistqv;

template <class Kind>
class CFwdDataStepsT : public CFwdDataStoreT<typename Kind::Holder> {
 public:
  using Holder = typename Kind::Holder;
  using Chnl = typename Kind::Chnl;
  using Record = typename Kind::Record;
  using Sensor = typename Kind::Sensor;
  using Store = CFwdDataStoreT<Holder>;

  CFwdDataStepsT() = default;
  // Deep copies: the copy owns its own channel set (with its own sensor copies), positions and
  // holders; the dataset and trial the set names stay shared (they are not owned).
  CFwdDataStepsT(const CFwdDataStepsT& other);
  CFwdDataStepsT& operator=(const CFwdDataStepsT& other);
  ~CFwdDataStepsT();

  int cleanPos();
  int cleanChnl();
  int64_t getNumChnl() const;
  // Without create the set as it is (maybe null); with create made when absent (null on
  // failure), its dataset and trial cleared, goodOnly 1, useRef 0, dataKind 0.
  Chnl* getFwChnl(bool create);
  Record* getFwChSC() const;
  CForwardSrcqv* getFwPos(bool create);
  CGrid3D* getGrid3D() const;
  // The digitised head shape (count points of x, y, z in the frame and unit of the sources)
  // that the local spheres of model 2 are fitted to; null or 0 removes it.
  int setHeadShape(const double* xyz, int64_t count);
  int64_t getHeadShapeCount() const { return static_cast<int64_t>(headShape.size() / 3); }

  // Makes the channel set when absent, runs its initChnl, numSns = its measuring count.
  int initFwdChn(CMEGDataqv* data, CMDTrialqv* trial, int dataKind, int goodOnly, int useRef);
  // Positions from a grid (null: 0); the holders are freed when the count changes.
  int initFwdPosGrd(const CGrid3D* grid);
  // Positions from virtual sensors (null or empty: 0); the holders are freed when the count changes.
  int initFwdPosVsp(CVirtSnsPOXlistqv* list);
  // The mean of the measuring sensors' local-sphere centres; with a box, the box of those
  // centres and the radius its smallest extent. Returns the number of sensors, 0 without.
  int64_t getMeanSphere4SnsLocalSpheres(CSphereqv* out, CGrid3D* box);

  // The steps of the preparation.
  int _01setDewarCnt2SingleSphere(bool update);
  int _01setMeanLocSph2SingleSphere(bool update);
  int _01setUserSphere2SingleSphere();
  // Source positions into the holders (kind 3, in use, states 0) and, for the j-th measuring
  // record of the channel set, channel index and j into record j.
  int _02setSrcPosSnsID2VoxSnsLf();
  // Every sensor copy's local sphere := the lead-field sphere; the number of sensors set.
  int _04setSingleSphere2LocalSpheres();
  // Every sensor copy's local sphere centre coilSphereDist from its first position toward C
  // (the dewar centre with fromDewar, else the lead-field sphere centre), its radius the
  // position's distance from C. "Distance between coil and sphere center almost zero" and 0
  // for a position at C. The number of sensors set.
  int _04setDewarSphCndBnd2LocalSphere(int fromDewar);
  // Every sensor copy's local sphere fitted to the head-shape points near its first position;
  // a sensor without a usable fit keeps the lead-field sphere. The number of fitted sensors.
  int _04setHeadShape2LocalSpheres();
  int _06stencilSrc2dewar();
  int _06wrapCntSrcZero();
  int _07shiftGlobCnt4SrcSnsSphere();
  int _08changeCoord4SrcSnsSphere_matlab();
  int _08changeSpatUnit4SrcSnsSphere_Meter();

  // The steps after the forward model.
  int _26stencilLf2dewar();
  int _28changeCoord4SrcSnsSphere_openGL();
  int _28changeSpatUnit4SrcSnsSphere_MilliMeter();

  // 1 when the channel set exists, numSns > 1, the positions exist with a positive count
  // equal to numSrc, and either there are no holders yet or components equals numLf and holder
  // 0's numLf.
  int checkVoxSnsLfx4Lfd(int64_t components) const;

  // Distance from a sensor within which head-shape points count for its local sphere, and the
  // least number of them for a fit.
  static constexpr double kHeadShapePatch = 90.0;
  static constexpr int kHeadShapeMinPoints = 10;

  Chnl* fwChnl = nullptr;          // owned
  CForwardSrcqv* fwPos = nullptr;  // owned

  using Store::voxSnsLfx;
  using Store::numSrc;
  using Store::numSns;
  using Store::numLf;
  using Store::sphereModel;
  using Store::userSphere;
  using Store::centralized;
  using Store::lfSphere;
  using Store::meanLocalSphere;
  using Store::localBox;
  using Store::tangential;
  using Store::constrained;
  using Store::coordConvention;
  using Store::applySnsGain;
  using Store::unitLeadfield;
  using Store::toMetre;
  using Store::unitFactor;
  using Store::coilSphereDist;
  using Store::coilSourceDist;
  using Store::restoreUnit;
  using Store::restoreCoord;

 protected:
  // The whole preparation, components 1 to 3 (limited into that range); stencil() runs the
  // source stencil when the store is constrained.
  template <class Stencil>
  int prepareScan(int components, Stencil stencil);
  // The whole post-processing; gain() applies the sensor gain when applySnsGain is set.
  template <class Gain>
  int postScan(Gain gain);
  // Calls f(sensor copy, record) for every record with a sensor copy.
  template <class F>
  void forEachSensor(F f);
  // Undoes on the sensor copies what an earlier preparation did: frame, unit and centring.
  void restoreSensorCopies();
  bool partsForSteps() const;
  // Multiplies (or divides) every sensor copy's lengths by f.
  void scaleSensors(double f, bool divide);
  // Calls near(holder) for every source whose nearest measuring sensor lies less than depth
  // farther from the dewar centre than the source; a source without one is set out of use.
  template <class Near>
  int forSourcesNearDewar(double depth, Near near);
  // The frame change of holders, sensor copies and lead-field sphere, to the Matlab frame or
  // back; the unit change to the scaled unit or back. Each converts only what is in the state
  // it starts from.
  int changeFrame(bool toMatlab);
  int changeUnit(bool toScaled);

  std::vector<double> headShape;  // x, y, z per point

 private:
  // Channel set, positions and head shape of other, each the store's own copy.
  void copyOwnParts(const CFwdDataStepsT& other);
};
