// Digitised point records: one tracker point (CLxyzRxyz, CPhRxFloatSet, both on the fields and
// archive form of DigitisedPoint), a receiver pair
// (CPhRxxFloatSet, CPhRxxStrSet) and a sequence of points (CLxyzRxyzSets).
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"

// What both point records hold besides the one integer that tells them apart (a status or a
// receiver number), and the operations that act on it alone.
class DigitisedPoint {
 public:
  // Scales the position; the direction and the other numbers stay.
  int changePositionUnit(double factor);
  // Makes the direction a unit vector. A zero (or non-finite) length leaves it as it is and
  // returns 0.
  int normalizeDirection();
  void traceData();

  int auxCode;
  double x, y, z;
  double dirX, dirY, dirZ;
  double auxValue[4];
  double vectorA[3], vectorB[3], vectorC[3];
  BYTE flag[4];
  CString name;

 protected:
  DigitisedPoint() = default;
  DigitisedPoint(const DigitisedPoint&) = default;
  DigitisedPoint& operator=(const DigitisedPoint&) = default;
  ~DigitisedPoint() = default;

  // Zeroes every field here and empties the name.
  void zeroFields();
  // 1 when both have exactly the same position (a NaN is never equal, null never same).
  static int samePosition(const DigitisedPoint* a, const DigitisedPoint* b);
  // Short record: position, direction, then the record's own integer.
  void shortRecord(CArchive& ar, int& number);
  // Tagged body after the two integers.
  void bodyTail(CArchive& ar);
  // Tag "LxyzRxyz" and version; on load false (with the message) when they are not these.
  static bool header(CArchive& ar);
};

// A point as a digitiser reports it: position, direction, auxiliary numbers and a name.
class CLxyzRxyz : public DigitisedPoint {
 public:
  CLxyzRxyz();
  CLxyzRxyz(const CLxyzRxyz& other);
  CLxyzRxyz& operator=(const CLxyzRxyz& other);
  virtual ~CLxyzRxyz();

  int zeroPt();
  // 1 when both records have exactly the same position (a NaN is never equal, null never same).
  static int isSamePt(const CLxyzRxyz* a, const CLxyzRxyz* b);
  // Position, direction and status without tag or version.
  int serialize(CArchive& ar);
  // The tagged record "LxyzRxyz"; loading a wrong tag or version leaves the record unchanged
  // and returns 0.
  int serializex(CArchive& ar);

  int status;

 private:
  int serialize202111(CArchive& ar);
};

// The same content as CLxyzRxyz for one receiver of a tracker; its two integers are archived
// in the other order.
class CPhRxFloatSet : public DigitisedPoint {
 public:
  CPhRxFloatSet();
  CPhRxFloatSet(const CPhRxFloatSet& other);
  CPhRxFloatSet& operator=(const CPhRxFloatSet& other);
  virtual ~CPhRxFloatSet();

  int zeroPt();
  // Compares a and b; the object itself is not looked at.
  int isSamePt(const CPhRxFloatSet* a, const CPhRxFloatSet* b);
  int serialize(CArchive& ar);
  int serializex(CArchive& ar);

  int receiver;

 private:
  int serialize202111(CArchive& ar);
};

// The readings of the two receivers of a tracker.
class CPhRxxFloatSet {
 public:
  CPhRxxFloatSet();
  CPhRxxFloatSet(const CPhRxxFloatSet& other);
  CPhRxxFloatSet& operator=(const CPhRxxFloatSet& other);
  virtual ~CPhRxxFloatSet();

  // Receiver 2's short record first, then receiver 1's.
  int serialize(CArchive& ar);
  // Zeroes both receivers (their receiver numbers too); returns 0.
  int zeroPts();

  CPhRxFloatSet receiver1;
  CPhRxFloatSet receiver2;
};

// The text lines of the two receivers.
class CPhRxxStrSet {
 public:
  CPhRxxStrSet();
  CPhRxxStrSet(const CPhRxxStrSet& other);
  CPhRxxStrSet& operator=(const CPhRxxStrSet& other);
  virtual ~CPhRxxStrSet();

  int emptyStr();

  CString receiver1Text;
  CString receiver2Text;
};

// A sequence of points with three integers. Only copies can be made outside the class.
class CLxyzRxyzSets {
 public:
  CLxyzRxyzSets(const CLxyzRxyzSets& other);
  CLxyzRxyzSets& operator=(const CLxyzRxyzSets& other);

  CArray<CLxyzRxyz, const CLxyzRxyz&> points;
  int setValue1;
  int setValue2;
  int setValue3;

 private:
  CLxyzRxyzSets();
  ~CLxyzRxyzSets();
};

// A tracker-driven robot interface; it holds nothing and nothing creates it.
class CDefineTrackRobotVR {
 public:
  virtual ~CDefineTrackRobotVR();
};
