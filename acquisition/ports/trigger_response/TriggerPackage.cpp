// The trigger package's operations and its "TRIGGERPACKAGE" archive bodies.
#include "TriggerPackage.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"

namespace {

constexpr const char* kTag = "TRIGGERPACKAGE";
// Each stored version number selects the body that knows its layout, so these values must stay as
// they are for existing files to load.
constexpr int kVersion20060214 = 20060214;
constexpr int kVersion20220606 = 20220606;
constexpr int kVersion20220722 = 20220722;
constexpr const char* kWrongFormat = "CTriggerPackage9File:: wrong file format!";

// Indexed by route number, so the order must follow TrigPackageRoute. The size stops at
// kTrigRouteOther, which therefore has no text.
constexpr const char* kInfoPieces[kTrigRouteOther] = {
    "NT1->%d ", "NT2->%d ", "NT3->%d ", "PP1->%d ", "PP2->%d ", "PP3->%d ",
    "SP1->%d ", "SP2->%d ", "SP3->%d ", "USB1->%d ", "USB2->%d ", "USB3->%d "};

// True when the value lies outside kTrigValueMin..kTrigValueMax (taken as unsigned, above 256)
// and the user answers Yes to limiting it.
bool askLimit(int value) {
  // False means either that the value is in range or that the user declined, and in both cases the
  // callers store it as given.
  if (value >= kTrigValueMin && value <= kTrigValueMax) return false;
  CString q;
  q.Format("Would you like to limit the trigger value in a range of %d-%d ?", kTrigValueMin,
           kTrigValueMax);
  return AfxMessageBox(q, MB_YESNO) == IDYES;
}

int clampTrig(int value) {
  return value < kTrigValueMin ? kTrigValueMin : (value > kTrigValueMax ? kTrigValueMax : value);
}

// The archive's direction decides between writing and reading, so one body serves both and their
// field order cannot drift apart.
void field(CArchive& ar, int& v) {
  if (ar.IsStoring())
    ar << v;
  else
    ar >> v;
}

void fields(CArchive& ar, int* v, int first, int end) {
  for (int i = first; i < end; ++i) field(ar, v[i]);
}

}  // namespace

CTriggerPackage::CTriggerPackage() { defaultTriggerPackage(); }

// The reset must come first, as it clears every field, including the ones set after it.
int CTriggerPackage::defaultTriggerPackage() {
  resetTriggerPackage();
  m_sendTrig = 1;
  m_routeEnable[kTrigRouteNT1] = 1;
  m_routeEnable[kTrigRoutePP1] = 1;
  m_routeValue[kTrigRouteNT1] = 1;
  m_routeValue[kTrigRoutePP1] = 1;
  return 1;
}

int CTriggerPackage::resetTriggerPackage() {
  m_sendTrig = 0;
  for (int i = 0; i < kTrigRouteCount; ++i) m_routeEnable[i] = m_routeValue[i] = 0;
  return 1;
}

int CTriggerPackage::enableSendTrig(bool on) {
  m_sendTrig = on ? 1 : 0;
  return m_sendTrig;
}

unsigned int CTriggerPackage::getFirstTrigger() const {
  if (m_sendTrig == 0) return 0;
  // The search ends at SP3, so a package with only USB routes enabled gives 0. An enabled route
  // whose value is 0 gives the same result.
  for (int i = kTrigRouteNT1; i <= kTrigRouteSP3; ++i)
    if (m_routeEnable[i] != 0) return static_cast<unsigned int>(m_routeValue[i]);
  return 0;
}

// Values are given whether or not their routes are enabled or sending is on.
int CTriggerPackage::getTrigPkgValue(int& nt, int& pp, int& sp, int& usb) const {
  nt = m_routeValue[kTrigRouteNT1];
  pp = m_routeValue[kTrigRoutePP1];
  sp = m_routeValue[kTrigRouteSP1];
  usb = m_routeValue[kTrigRouteUSB1];
  return 1;
}

int CTriggerPackage::setTrigValue2TrgPkg(int nt, int pp, int sp, int usb) {
  // Only the NT1 value is checked; the other three are stored as given, and no enable flag
  // changes.
  if (askLimit(nt)) nt = clampTrig(nt);
  m_routeValue[kTrigRouteNT1] = nt;
  m_routeValue[kTrigRoutePP1] = pp;
  m_routeValue[kTrigRouteSP1] = sp;
  m_routeValue[kTrigRouteUSB1] = usb;
  return 1;
}

CString CTriggerPackage::getTriggerInfo() const {
  if (m_sendTrig == 0) return CString("NoTrg");
  CString text;
  // Each piece ends in a space: the default package gives "NT1->1 PP1->1 ". With sending on but no
  // route enabled the text is empty.
  for (int i = kTrigRouteNT1; i < kTrigRouteOther; ++i)
    if (m_routeEnable[i] != 0) text.AppendFormat(kInfoPieces[i], m_routeValue[i]);
  return text;
}

// Yes to the limit question stores the limited value (the answer asks for the limit, not for
// the old value).
void CTriggerPackage::setTriggerValue2Nt(int value) {
  // For 300, Yes stores 256 and No stores 300.
  if (askLimit(value)) value = clampTrig(value);
  m_routeValue[kTrigRouteNT1] = value;
}

void CTriggerPackage::setTriggerValue2PP(int value) {
  if (askLimit(value)) value = clampTrig(value);
  m_routeValue[kTrigRoutePP1] = value;
}

int CTriggerPackage9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag);
    int version = kVersion20220722;
    ar << version;
    return serialize20220722(ar);
  }
  // Loaded into a copy, so that a file that ends early leaves this package as it was; the
  // archive's exception goes to the caller.
  CTriggerPackage9File copy(*this);
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox(kWrongFormat, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    // The older bodies skip some network fields, which keep the values the copy took from this
    // package.
    case kVersion20060214: copy.serialize20060214(ar); break;
    case kVersion20220606: copy.serialize20220606(ar); break;
    case kVersion20220722: copy.serialize20220722(ar); break;
    default:
      AfxMessageBox(kWrongFormat, MB_OK);
      return 0;
  }
  // Reached only after a body has read all its fields, so a refused or shortened file never gets
  // this far.
  static_cast<CTriggerPackage&>(*this) = copy;
  return 1;
}

// Starting at PP1 (route 3) leaves 10 flags and 10 values, 21 integers with the send flag.
int CTriggerPackage9File::serialize20060214(CArchive& ar) {
  return serializeRoutes(ar, kTrigRoutePP1, kTrigRoutePP1);
}

// 13 flags but only 10 values, 24 integers with the send flag.
int CTriggerPackage9File::serialize20220606(CArchive& ar) {
  return serializeRoutes(ar, kTrigRouteNT1, kTrigRoutePP1);
}

int CTriggerPackage9File::serialize20220722(CArchive& ar) {
  return serializeRoutes(ar, kTrigRouteNT1, kTrigRouteNT1);
}

int CTriggerPackage9File::serializeRoutes(CArchive& ar, int firstEnable, int firstValue) {
  // This order is the file layout: the send flag, then the whole run of flags, then the values,
  // not flag and value pairs.
  field(ar, m_sendTrig);
  fields(ar, m_routeEnable, firstEnable, kTrigRouteCount);
  fields(ar, m_routeValue, firstValue, kTrigRouteCount);
  return 1;
}
