// What the MEG and EEG forward channel sets share: for every channel of one trial a record
// that says whether the channel takes part in the lead fields (measuring or reference sensor)
// and, if so, holds a private copy of its sensor; the rebuild of the records from the trial for
// waveforms, spectra and channel-by-channel coherence; the centre of the measuring sensors (the
// dewar centre) and the measuring sensor nearest to a source.
//
// Kind names the record type (Record), the point that stands for a measuring sensor (Point:
// the first coil of an MEG sensor, the EEG electrode itself) and says which channels measure
// (isMeasureChannel, isReferenceChannel), which point a record offers (measuringPoint: null
// for a record that is not measuring or has no point), where that point is (pointPosition) and
// how a rebuilt set is completed (completeRecords: the records the measuring records' values
// depend on, with the number of measuring records that depend on others).
#pragma once

#include "core/geometry/Sphere.h"
#include "source/common_forward_leadfield/Grid3D.h"

#include <cstdint>

class CMDTrialqv;
class CMEGDataqv;

template <class Kind>
class CFwdChnlSetT {
 public:
  using Record = typename Kind::Record;
  using Point = typename Kind::Point;

  CFwdChnlSetT() = default;
  // Deep copies: the copy owns its own records with their own sensor copies (no records when
  // memory runs out); the dataset and trial are shared, as they are not owned.
  CFwdChnlSetT(const CFwdChnlSetT& other) { *this = other; }
  CFwdChnlSetT& operator=(const CFwdChnlSetT& other);
  ~CFwdChnlSetT();

  // Destroys the records; the counts 0. Returns 1.
  int cleanSnsCoils();
  // Stores the five values and runs the update of the kind (0 waveforms, 1 spectra,
  // 2 channel-by-channel coherence); 0 for a null trial or another kind.
  int initChnl(CMEGDataqv* data, CMDTrialqv* trial, int dataKind, int goodOnly, int useRef);
  int updateChnl();
  int updateChnl01Basic();
  int updateChnl02Spctm();
  int updateChnl03Cxc();
  // Centre of the measuring sensors' points and the smallest full extent of their bounding box
  // (kept in coilBox); 0 without records or measuring points.
  int updateDewarCnt();
  int resetModes();

  Record* records = nullptr;  // numChnl records in trial order, owned
  int64_t numChnl = 0;
  int64_t numMea = 0;
  int64_t numRef = 0;
  // Measuring records whose values hold other records' values (the reference compensation of
  // MEG channels, set by every rebuild); the forward models subtract those.
  int64_t numCompensated = 0;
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

 protected:
  // The point of the measuring sensor nearest to pos (ties keep the earlier); null for no
  // records or no measuring point, and, with "Distance between coil and src almost zero",
  // when pos lies on a point.
  Point* findNearestPoint(const double* pos);
  // Record index, whatever its role; null outside the records.
  const Record* recordAt(int64_t index) const;

 private:
  enum class Role { none, measuring, reference };
  // The common rebuild: role(j, channel) decides each channel.
  template <class RoleOf>
  int rebuild(RoleOf role);
};
