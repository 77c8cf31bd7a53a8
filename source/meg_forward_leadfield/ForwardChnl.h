// The MEG forward channel set: for every channel of one trial a record that says whether the
// channel takes part in the lead fields (measuring or reference sensor) and, if so, holds a
// private copy of its sensor and balancing weights, so that the forward data can move, scale
// and convert the copies without touching the dataset. Also the centre of the sensor array
// (the dewar centre) and the coil nearest to a source.
#pragma once

#include "source/common_forward_leadfield/FwdChnlSet.h"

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
  // Deep: the copy owns its own sensor copy and balancing records (none when memory runs out).
  CForwardC0SnsCoilsqv(const CForwardC0SnsCoilsqv& other) { *this = other; }
  CForwardC0SnsCoilsqv& operator=(const CForwardC0SnsCoilsqv& other);
  ~CForwardC0SnsCoilsqv();

  // Frees the sensor copy and the balancing records (type and chnlID stay). Returns 1.
  int cleanCoils();
  int reset();
  int isMEGMeasureSns() const { return type >= 100 && type <= 103 ? 1 : 0; }
  int isMEGReferenceSns() const { return type >= 10 && type <= 13 ? 1 : 0; }
  int isMEGSns() const { return sensor != nullptr ? 1 : 0; }
  // Takes an MEG channel (type 10 to 200) with a sensor: a copy of the sensor made the forward
  // geometry of the channel's samples (CMEGSensor::prepareFwdGeometry), a copy of its balancing
  // records, its type and index. Any other channel (or null) gets type -1 and 0; 0 also when
  // memory runs out.
  int setChnl2FwdSns(CMDChannelqv* channel, int64_t index);
  // Replaces the balancing records by count copies of refs; 0 when memory runs out.
  int setBalance(const MEG_BalInfo* refs, int64_t count);

  int64_t type = 0;                // the channel's type code; -1 not taken
  CMEGSensorqv* sensor = nullptr;  // owned copy
  int64_t numBal = 0;
  MEG_BalInfo* bal = nullptr;      // owned copy, numBal records
  int64_t chnlID = 0;              // the channel's index in the trial
  // The channel's value per unit of the flux its sensor copy models: 1, or for a gradient kept
  // in fT/cm (planar gradiometers) 10 over the baseline in millimetres.
  double valueScale = 1.0;
};

// What makes the shared channel set an MEG one: MEG channels, sensors measured at their first
// coil.
struct CForwardChnlMegKind {
  using Record = CForwardC0SnsCoilsqv;
  using Point = CBscMagSnsqv;
  static bool isMeasureChannel(const CMDChannelqv& c);
  static bool isReferenceChannel(const CMDChannelqv& c);
  static CBscMagSnsqv* measuringPoint(const CForwardC0SnsCoilsqv& r);
  static void pointPosition(const CBscMagSnsqv& coil, double p[3]);
  // The reference compensation of the measuring records: where the dataset's coefficient
  // records describe the gradient a channel's samples hold, the record's balancing records
  // become those references with their weights on values in the channels' units, and every
  // reference named becomes a reference record (taken whatever the good flags and the
  // reference switch say, since the samples hold it; numRef counts it). The number of
  // compensated measuring records; -1 when memory runs out.
  static int64_t completeRecords(CMEGDataqv* data, CMDTrialqv* trial, CForwardC0SnsCoilsqv* records, int64_t count,
                                 int64_t& numRef);
};

extern template class CFwdChnlSetT<CForwardChnlMegKind>;

class CForwardChnlqv : public CFwdChnlSetT<CForwardChnlMegKind> {
 public:
  // The first coil of the measuring sensor nearest to the source (ties keep the earlier);
  // null for a null source, no records or no measuring coil, and, with "Distance between coil
  // and src almost zero", when the source lies on a coil.
  CBscMagSnsqv* findNearestCoil4Src(const MAGFIELD* source);
  // The sensor copy of record index; null outside the records.
  CMEGSensorqv* getMEGSns4ChnlID(int64_t index) const;
  // The gradient order of the measuring sensors' samples: the highest among them (0 without).
  int getGradientOrder() const;
};
