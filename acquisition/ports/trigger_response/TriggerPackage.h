// The trigger package: which trigger value a stimulus event sends on which of the thirteen
// output routes, with its "TRIGGERPACKAGE" archive (CTriggerPackage <- CTriggerPackage9File <-
// CTriggerPackageqv).
#pragma once

#include "afx/String.h"

class CArchive;

// The routes in the order of the record, the sending order and the archive.
enum TrigPackageRoute : int {
  kTrigRouteNT1 = 0,
  kTrigRouteNT2,
  kTrigRouteNT3,
  kTrigRoutePP1,
  kTrigRoutePP2,
  kTrigRoutePP3,
  kTrigRouteSP1,
  kTrigRouteSP2,
  kTrigRouteSP3,
  kTrigRouteUSB1,
  kTrigRouteUSB2,
  kTrigRouteUSB3,
  kTrigRouteOther,  // kept in the record and the file; nothing sends on it
  kTrigRouteCount
};

// The range the limit question of the setters offers. It guards the NT1 value, which the network
// pipe carries whole as 32 bits, so 256 arrives as 256; the byte-wide devices limit their own
// values.
inline constexpr int kTrigValueMin = 0;
inline constexpr int kTrigValueMax = 256;

// A plain value record of 27 signed 32-bit integers; no virtual operations, no pointers. The
// setup dialog and whoever embeds the package write single routes' flags and values directly.
class CTriggerPackage {
 public:
  CTriggerPackage();  // sending on; NT1 and PP1 enabled with value 1, the rest off and 0

  int defaultTriggerPackage();
  int resetTriggerPackage();  // all 27 fields 0
  int enableSendTrig(bool on);  // gives the new send switch
  int isSendTrig() const { return m_sendTrig; }
  // The value of the first enabled route among NT1..SP3; 0 when not sending or none enabled.
  unsigned int getFirstTrigger() const;
  // NT1, PP1, SP1 and USB1, in this order.
  int getTrigPkgValue(int& nt, int& pp, int& sp, int& usb) const;
  // Stores NT1, PP1, SP1 and USB1; an NT1 value outside 0-256 asks whether to limit it.
  int setTrigValue2TrgPkg(int nt, int pp, int sp, int usb);
  // "NT1->%d PP1->%d ..." for the enabled routes NT1..USB3, "NoTrg" when not sending.
  CString getTriggerInfo() const;

  // The record, in its stored order.
  int m_sendTrig = 0;                     // 0: the package sends nothing
  int m_routeEnable[kTrigRouteCount] = {};  // non-zero: the route is used
  int m_routeValue[kTrigRouteCount] = {};   // the trigger value of each route

 private:
  friend struct CTriggerPackageTestAccess;  // the tests reach the private setters through it
  int getTriggerValue2Nt() const { return m_routeValue[kTrigRouteNT1]; }
  int getTriggerValue2PP() const { return m_routeValue[kTrigRoutePP1]; }
  void setTriggerValue2Nt(int value);
  void setTriggerValue2PP(int value);
};

// The "TRIGGERPACKAGE" archive: stores version 20220722, reads 20060214, 20220606 and 20220722.
class CTriggerPackage9File : public CTriggerPackage {
 public:
  // 1 on success; 0 for a refused or damaged file, which leaves the package unchanged.
  int serialize(CArchive& ar);

 private:
  friend struct CTriggerPackage9FileTestAccess;  // the tests call the bodies directly
  // The version bodies, each storing exactly what it reads; result 1.
  int serialize20060214(CArchive& ar);  // no network routes
  int serialize20220606(CArchive& ar);  // network flags, no network values
  int serialize20220722(CArchive& ar);  // all 13 flags and values

  // A body: the send flag, then the route flags from `firstEnable` and the values from
  // `firstValue` up to the last route.
  int serializeRoutes(CArchive& ar, int firstEnable, int firstValue);
};

// The complete class that other code creates, copies and passes to the trigger/response facade.
class CTriggerPackageqv : public CTriggerPackage9File {
 public:
  CTriggerPackageqv() = default;
  ~CTriggerPackageqv() = default;
  CTriggerPackageqv(const CTriggerPackageqv&) = default;
  CTriggerPackageqv& operator=(const CTriggerPackageqv&) = default;
};

static_assert(sizeof(CTriggerPackageqv) == 27 * sizeof(int), "the record is 27 plain integers");
