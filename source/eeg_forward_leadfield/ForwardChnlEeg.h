// The EEG forward channel set: for every channel of one trial a record that says whether the
// channel takes part in the lead fields (measuring or reference electrode) and, if so, holds a
// private copy of its electrode, which the forward data moves, scales and converts. Also the
// centre of the electrodes and the electrode nearest to a source.
//
// The electrode copy keeps its local sphere (centre x, y, z and radius), the origin of the
// forward positions, in its auxiliary vector.
#pragma once

#include "source/common_forward_leadfield/FwdChnlSet.h"

#include <cstdint>

class CEEGelectrodeqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
struct ELECT_POTENT;

class CForwardC0Electrodeqv {
 public:
  CForwardC0Electrodeqv() = default;
  // Deep: the copy owns its own electrode copy (none when memory runs out).
  CForwardC0Electrodeqv(const CForwardC0Electrodeqv& other) { *this = other; }
  CForwardC0Electrodeqv& operator=(const CForwardC0Electrodeqv& other);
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

// What makes the shared channel set an EEG one: EEG channels, measured at the electrode.
struct CForwardChnlEegKind {
  using Record = CForwardC0Electrodeqv;
  using Point = CEEGelectrodeqv;
  static bool isMeasureChannel(const CMDChannelqv& c);
  static bool isReferenceChannel(const CMDChannelqv& c);
  static CEEGelectrodeqv* measuringPoint(const CForwardC0Electrodeqv& r);
  static void pointPosition(const CEEGelectrodeqv& e, double p[3]);
  // An electrode's value depends on no other record.
  static int64_t completeRecords(CMEGDataqv*, CMDTrialqv*, CForwardC0Electrodeqv*, int64_t, int64_t&) { return 0; }
};

extern template class CFwdChnlSetT<CForwardChnlEegKind>;

class CForwardChnlEegqv : public CFwdChnlSetT<CForwardChnlEegKind> {
 public:
  // The nearest measuring electrode (ties keep the earlier); null as for the MEG set, with
  // "Distance between coil and src almost zero" for a source on an electrode.
  CEEGelectrodeqv* findNearestElectrode4Src(const ELECT_POTENT* source);
  CEEGelectrodeqv* getEEGSns4ChnlID(int64_t index) const;
};
