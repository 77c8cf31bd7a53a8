// The EEG forward channel set: for every channel of one trial a record that says whether the
// channel takes part in the lead fields (measuring or reference electrode) and, if so, holds a
// private copy of its electrode, which the forward data moves, scales and converts. Also the
// centre of the electrodes and the electrode nearest to a source.
//
// The electrode copy keeps its local sphere (centre x, y, z and radius), the origin of the
// forward positions, in its auxiliary vector.
#pragma once

#include "core/geometry/Sphere.h"
#include "source/common_forward_leadfield/Grid3D.h"

#include <cstdint>

class CEEGelectrodeqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
struct ELECT_POTENT;

class CForwardC0Electrodeqv {
 public:
  CForwardC0Electrodeqv() = default;
  CForwardC0Electrodeqv(const CForwardC0Electrodeqv&) = delete;
  CForwardC0Electrodeqv& operator=(const CForwardC0Electrodeqv&) = delete;
  ~CForwardC0Electrodeqv();

  int cleanCoils();
  int reset();
  int isEEGMeasureSns() const { return type == 302 || type == 303 ? 1 : 0; }
  int isEEGReferenceSns() const { return type == 300 ? 1 : 0; }
  int isEEGSns() const { return electrode != nullptr ? 1 : 0; }
  // Takes an EEG channel (type 300 to 354) with an electrode; any other channel (or null) gets
  // type -1 and 0; 0 also when memory runs out.
  int setChnl2FwdSns(CMDChannelqv* channel, int64_t index);

  int64_t type = 0;
  CEEGelectrodeqv* electrode = nullptr;  // owned copy
  int64_t chnlID = 0;
};

class CForwardChnlEegqv {
 public:
  CForwardChnlEegqv() = default;
  CForwardChnlEegqv(const CForwardChnlEegqv&) = delete;
  CForwardChnlEegqv& operator=(const CForwardChnlEegqv&) = delete;
  ~CForwardChnlEegqv();

  int cleanSnsCoils();
  int initChnl(CMEGDataqv* data, CMDTrialqv* trial, int dataKind, int goodOnly, int useRef);
  int updateChnl();
  int updateChnl01Basic();
  int updateChnl02Spctm();
  int updateChnl03Cxc();
  // Centre of the measuring electrodes and the smallest full extent of their box.
  int updateDewarCnt();
  // The nearest measuring electrode (ties keep the earlier); null as for the MEG set, with
  // "Distance between coil and src almost zero" for a source on an electrode.
  CEEGelectrodeqv* findNearestElectrode4Src(const ELECT_POTENT* source);
  int resetModes();
  CEEGelectrodeqv* getEEGSns4ChnlID(int64_t index) const;

  CForwardC0Electrodeqv* records = nullptr;  // numChnl records in trial order, owned
  int64_t numChnl = 0;
  int64_t numMea = 0;
  int64_t numRef = 0;
  CSphereqv dewarSphere;
  CGrid3D coilBox;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* trial = nullptr;
  int goodOnly = 1;
  int useRef = 0;
  int coordState = 0;
  int unitState = 0;
  int dataKind = 0;
  // What the forward data's centring has subtracted from the copies (0 after every rebuild).
  double shift[3] = {0, 0, 0};

 private:
  enum class Role { none, measuring, reference };
  template <class RoleOf>
  int rebuild(RoleOf role);
};
