// The MEG forward channel set: for every channel of one trial a record that says whether the
// channel takes part in the lead fields (measuring or reference sensor) and, if so, holds a
// private copy of its sensor and balancing weights, so that the forward data can move, scale
// and convert the copies without touching the dataset. Also the centre of the sensor array
// (the dewar centre) and the coil nearest to a source.
#pragma once

#include "core/geometry/Sphere.h"
#include "source/common_forward_leadfield/Grid3D.h"

#include <cstdint>

class CBscMagSnsqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSensorqv;
struct MAGFIELD;
struct MEG_BalInfo;

class CForwardC0SnsCoilsqv {
 public:
  CForwardC0SnsCoilsqv() = default;
  CForwardC0SnsCoilsqv(const CForwardC0SnsCoilsqv&) = delete;
  CForwardC0SnsCoilsqv& operator=(const CForwardC0SnsCoilsqv&) = delete;
  ~CForwardC0SnsCoilsqv();

  // Frees the sensor copy and the balancing records (type and chnlID stay). Returns 1.
  int cleanCoils();
  int reset();
  int isMEGMeasureSns() const { return type >= 100 && type <= 103 ? 1 : 0; }
  int isMEGReferenceSns() const { return type >= 10 && type <= 13 ? 1 : 0; }
  int isMEGSns() const { return sensor != nullptr ? 1 : 0; }
  // Takes an MEG channel (type 10 to 200) with a sensor: a copy of the sensor and of its
  // balancing records, its type and index. Any other channel (or null) gets type -1 and 0;
  // 0 also when memory runs out.
  int setChnl2FwdSns(CMDChannelqv* channel, int64_t index);

  int64_t type = 0;                // the channel's type code; -1 not taken
  CMEGSensorqv* sensor = nullptr;  // owned copy
  int64_t numBal = 0;
  MEG_BalInfo* bal = nullptr;      // owned copy, numBal records
  int64_t chnlID = 0;              // the channel's index in the trial
};

class CForwardChnlqv {
 public:
  CForwardChnlqv() = default;
  CForwardChnlqv(const CForwardChnlqv&) = delete;
  CForwardChnlqv& operator=(const CForwardChnlqv&) = delete;
  ~CForwardChnlqv();

  // Destroys the records; the counts 0. Returns 1.
  int cleanSnsCoils();
  // Stores the five values and runs the update of the kind (0 waveforms, 1 spectra,
  // 2 channel-by-channel coherence); 0 for a null trial or another kind.
  int initChnl(CMEGDataqv* data, CMDTrialqv* trial, int dataKind, int goodOnly, int useRef);
  int updateChnl();
  int updateChnl01Basic();
  int updateChnl02Spctm();
  int updateChnl03Cxc();
  // Centre of the measuring sensors' first coils and the smallest full extent of their
  // bounding box (kept in coilBox); 0 without records or measuring coils.
  int updateDewarCnt();
  // The first coil of the measuring sensor nearest to the source (ties keep the earlier);
  // null for a null source, no records or no measuring coil, and, with "Distance between coil
  // and src almost zero", when the source lies on a coil.
  CBscMagSnsqv* findNearestCoil4Src(const MAGFIELD* source);
  int resetModes();
  // The sensor copy of record index; null outside the records.
  CMEGSensorqv* getMEGSns4ChnlID(int64_t index) const;

  CForwardC0SnsCoilsqv* records = nullptr;  // numChnl records in trial order, owned
  int64_t numChnl = 0;
  int64_t numMea = 0;
  int64_t numRef = 0;
  CSphereqv dewarSphere;
  CGrid3D coilBox;
  CMEGDataqv* dataset = nullptr;  // not owned
  CMDTrialqv* trial = nullptr;    // not owned
  int goodOnly = 1;
  int useRef = 0;
  int coordState = 0;  // 0 system frame, 1 Matlab frame
  int unitState = 0;   // 0 millimetres, 2 scaled
  int dataKind = 0;
  // What the forward data's centring has subtracted from the copies (0 after every rebuild),
  // so that a new preparation can start from the copies as taken.
  double shift[3] = {0, 0, 0};

 private:
  enum class Role { none, measuring, reference };
  // The common rebuild: role(j, channel) decides each channel.
  template <class RoleOf>
  int rebuild(RoleOf role);
};
