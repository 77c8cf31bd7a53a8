// Contact rows, shaft geometry, colours and the archive record of a stereo-EEG probe.
#include "core/sensors/electric/SeegProbe.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

// Places the contacts of a probe along its shaft, edits its colours and stores, loads and copies
// it. The contacts are owned objects in one list, which the mode and user set-up, loading and
// assignment fill again after cleanContacts has emptied it. Positions run from the tip towards the
// base through lerpByDistance, so tip and base should be set before contacts are computed. Storing
// writes the newer of the two archive versions, and loading accepts both.
constexpr int kVersion = 20170923;
constexpr int kVersion20160216 = 20160216;

const char kAskReplace[] = "Delete the existing contacts and set new?!";
const char kWrongContact[] = "Wrong contact in SEEG Probe!?";
const char kCalcError[] = "Calculate SEEG Probe error!";

SEEG_CONTACT* contactAt(const CPtrArray& contacts, INT_PTR i) {
  return static_cast<SEEG_CONTACT*>(contacts.GetAt(i));
}

// The four points of a probe go into its archive interleaved by component.
void transferPoints(CArchive& ar, double* base, double* tip, double* extend, double* spare) {
  double* points[] = {base, tip, extend, spare};
  // The file holds the first component of all four points, then the second of all four, and so on.
  // The geometry code works on three components; the fourth is only stored and copied.
  for (int k = 0; k < 4; ++k) {
    for (double* p : points) {
      if (ar.IsStoring()) {
        ar << p[k];
      } else {
        ar >> p[k];
      }
    }
  }
}

// Zero or a negative count passes, and the loops that follow then read nothing.
void checkCount(CArchive& ar, long long count, size_t elementSize) {
  if (count > 0) ar.RequireHold(count, elementSize);
}

}  // namespace

// The contact list is still empty here, so setting the mode asks no question.
CSeegProbe::CSeegProbe() { setProbeMode(0); }

CSeegProbe::~CSeegProbe() { cleanContacts(); }

int CSeegProbe::setupProbeColor() {
  // CC_RGBINIT opens the dialog on the present colour; cancelling returns 0 and keeps it.
  CColorDialog dlg(probeColor, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() != IDOK) return 0;
  probeColor = dlg.GetColor();
  return 1;
}

int CSeegProbe::setupContactColor() {
  CColorDialog dlg(contactColor, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() != IDOK) return 0;
  contactColor = dlg.GetColor();
  return 1;
}

int CSeegProbe::setProbeMode(int mode) {
  if (contacts.GetSize() > 1) {
    if (AfxMessageBox(kAskReplace, MB_YESNO) != IDYES) return 0;
    cleanContacts();
  }
  int count = 2;
  double length = 33.5;
  switch (mode) {
    // In the typed rows the length equals the gaps between contacts plus one contact length: 8
    // contacts give 7 * 3.5 + 2.0 = 26.5, and 16 give 15 * 3.5 + 2.0 = 54.5.
    case 1: count = 8; length = 26.5; break;
    case 2: count = 10; length = 33.5; break;
    case 3: count = 12; length = 40.5; break;
    case 4: count = 16; length = 54.5; break;
    default: break;  // user defined: two contacts, the lengths of type 2
  }
  const bool typed = mode >= 1 && mode <= 4;
  for (int i = 0; i < count; ++i) {
    auto* c = new SEEG_CONTACT;
    if (typed) {
      c->pos[0] = 3.5 * i;
      c->pos[1] = 1.0;
      c->pos[2] = 1.0;
    } else {
      c->pos[0] = tipPoint[0] + contactDist * i;
      c->pos[1] = tipPoint[1];
      c->pos[2] = tipPoint[2];
    }
    c->cntctName.Format(CString("Contact%d"), i + 1);
    contacts.Add(c);
  }
  diameter = 0.8;
  contactDist = 3.5;
  contactLen = 2.0;
  activeLen = length;
  activeLenPlus10 = length + 10.0;
  activeLenPlus50 = length + 50.0;
  return 1;
}

int CSeegProbe::cleanContacts() {
  for (void* p : contacts) delete static_cast<SEEG_CONTACT*>(p);
  contacts.RemoveAll();
  // Without this reset the index could point past the emptied list or at an unrelated contact
  // added later.
  crntContactIdx = -1;
  return 1;
}

// Either question is asked only if its point is unset, and any answer but yes returns before a
// contact is moved. After that a failing contact does not stop the loop: the others are still
// placed and the result is 0.
int CSeegProbe::computeContactPos() {
  if (!baseSet && AfxMessageBox("SEEG Probe base position has not been set! Continue?", MB_YESNO) != IDYES) {
    return 0;
  }
  if (!tipSet && AfxMessageBox("SEEG Probe tip position has not been set! Continue?", MB_YESNO) != IDYES) {
    return 0;
  }
  bool failed = false;
  for (INT_PTR i = 0; i < contacts.GetSize(); ++i) {
    SEEG_CONTACT* c = contactAt(contacts, i);
    if (!c) {
      AfxMessageBox(kWrongContact);
      failed = true;
      continue;
    }
    // The first contact sits on the tip and needs its own branch, since lerpByDistance returns 0
    // for a distance of zero. With tip 0, base 70 on one axis and a spacing of 3.5, the third
    // contact lands at 7.
    if (i == 0) {
      for (int k = 0; k < 3; ++k) c->pos[k] = tipPoint[k];
    } else if (!lerpByDistance(tipPoint, basePoint, static_cast<double>(i) * contactDist, c->pos)) {
      AfxMessageBox(kCalcError);
      failed = true;
    }
  }
  return failed ? 0 : 1;  // 1 after a contact could not be placed would report a failure as done
}

int CSeegProbe::computeExtend() {
  for (int k = 0; k < 3; ++k) {
    // Extends past the tip, away from the base, by a percentage of the shaft length. With base 0,
    // tip 10 and 20 percent the point is 12. If both points coincide, the result is the tip.
    extendPoint[k] = tipPoint[k] + (tipPoint[k] - basePoint[k]) * extendPercent / 100.0;
  }
  return 1;
}

// Goes `dist` past the tip in the direction from base to tip: base 0, tip 10 and a distance of 5
// give 15. A distance of zero or less yields the tip and returns 0; if the points coincide, `out`
// is left as it was.
int CSeegProbe::extendTip2Dist(double dist, double out[3]) {
  if (dist <= 0) {
    for (int k = 0; k < 3; ++k) out[k] = tipPoint[k];
    return 0;
  }
  double d[3];
  for (int k = 0; k < 3; ++k) d[k] = tipPoint[k] - basePoint[k];
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len <= 0) return 0;
  for (int k = 0; k < 3; ++k) out[k] = tipPoint[k] + d[k] / len * dist;
  return 1;
}

int CSeegProbe::extendBas2Dist(double dist, double out[3]) {
  // The distance counts from the tip and first covers the whole contact row. With 8 contacts 3.5
  // apart and `dist` 10 it is 24.5 + 10 = 34.5 towards the base.
  const double s = static_cast<double>(contacts.GetSize() - 1) * contactDist + dist;
  if (s <= 0) {
    for (int k = 0; k < 3; ++k) out[k] = basePoint[k];
    return 0;
  }
  if (!lerpByDistance(tipPoint, basePoint, s, out)) {
    AfxMessageBox(kCalcError);
    return 0;
  }
  return 1;
}

// Moves `dist` from one point towards the other along the unit direction. It may pass `to`, as no
// upper limit applies. A return of 0 has two forms: for a distance of zero or less `out` receives
// `from`, while for coinciding points `out` is not written.
int CSeegProbe::lerpByDistance(const double from[3], const double to[3], double dist, double out[3]) {
  if (dist <= 0) {
    for (int k = 0; k < 3; ++k) out[k] = from[k];
    return 0;
  }
  double d[3];
  for (int k = 0; k < 3; ++k) d[k] = to[k] - from[k];
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len <= 0) return 0;
  // `from` and `out` may be the same array.
  double r[3];
  for (int k = 0; k < 3; ++k) r[k] = from[k] + d[k] / len * dist;
  for (int k = 0; k < 3; ++k) out[k] = r[k];
  return 1;
}

SEEG_CONTACT* CSeegProbe::getContact(int idx) {
  // -1 stands for the current contact. If none is current the index stays -1 and the range test
  // returns null. The pointer belongs to the list and dies with cleanContacts.
  if (idx == -1) idx = crntContactIdx;
  if (idx < 0 || idx >= contacts.GetSize()) return nullptr;
  return contactAt(contacts, idx);
}

int CSeegProbe::setUserContact(int n, double dist) {
  if (n <= 0 || dist <= 0) return 0;
  if (contacts.GetSize() > 1) {
    if (AfxMessageBox(kAskReplace, MB_YESNO) != IDYES) return 0;
    cleanContacts();
  }
  if (!tipSet &&
      AfxMessageBox("SEEG Probe tip position should be obtained before adding contacts, Continue?", MB_YESNO) !=
          IDYES) {
    return 0;
  }
  contactDist = dist;
  for (int i = 0; i < n; ++i) {
    SEEG_CONTACT* c = nullptr;
    try {
      c = new SEEG_CONTACT;
    } catch (const std::bad_alloc&) {
      AfxMessageBox(kWrongContact);
      continue;
    }
    if (i == 0) {
      for (int k = 0; k < 3; ++k) c->pos[k] = tipPoint[k];
    } else {
      // This row along the first axis is the fallback: when base and tip coincide, lerpByDistance
      // leaves the position alone and the contacts still lie `dist` apart.
      c->pos[0] = tipPoint[0] + i * dist;
      c->pos[1] = tipPoint[1];
      c->pos[2] = tipPoint[2];
      if (!lerpByDistance(tipPoint, basePoint, i * contactDist, c->pos)) AfxMessageBox(kCalcError);
    }
    c->cntctName.Format(CString("UserCntct%d"), i + 1);
    contacts.Add(c);
  }
  return static_cast<int>(contacts.GetSize());
}

int CSeegProbe09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("SEEGPROBE") << kVersion;
    return serialize20170923(ar);
  }
  CString tag;
  ar >> tag;
  if (tag.Compare(CString("SEEGPROBE")) != 0) {
    AfxMessageBox("The opened file is not SEEG Probe file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == kVersion) return serialize20170923(ar);
  if (version == kVersion20160216) return serialize20160216(ar);
  AfxMessageBox("Wrong file SEEG Probe format!!?");
  return 0;
}

int CSeegProbe09File::serialize20170923(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << diameter << contactDist << contactLen << activeLen << activeLenPlus10 << activeLenPlus50;
    transferPoints(ar, basePoint, tipPoint, extendPoint, sparePoint);
    ar << extendPercent << crntContactIdx;
    ar << static_cast<long long>(contacts.GetSize());
    for (void* p : contacts) {
      const auto* c = static_cast<const SEEG_CONTACT*>(p);
      if (!c) {
        ar << 0;
        continue;
      }
      ar << 1 << c->spareId << c->chnlId << c->pos[0] << c->pos[1] << c->pos[2] << c->size << c->cntctName
         << c->chnlName;
    }
    ar << probeType << baseSet << tipSet << spareFlag << visible << probeSize2D << probeColor << showContacts
       << contactColor;
    ar << contactSize3D << contactSize2D << contactPenSize << probeName << probeDesc;
    return 1;
  }

  // This must come before the fields are read, because it also resets crntContactIdx, which would
  // otherwise wipe the loaded index.
  cleanContacts();
  ar >> diameter >> contactDist >> contactLen >> activeLen >> activeLenPlus10 >> activeLenPlus50;
  transferPoints(ar, basePoint, tipPoint, extendPoint, sparePoint);
  ar >> extendPercent >> crntContactIdx;
  long long entries = 0;
  ar >> entries;
  checkCount(ar, entries, sizeof(int));
  for (long long i = 0; i < entries; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    // Keeps the contact owned while its fields are read, so an exception from the archive frees
    // it; release then hands it to the list.
    auto c = std::make_unique<SEEG_CONTACT>();
    ar >> c->spareId >> c->chnlId >> c->pos[0] >> c->pos[1] >> c->pos[2] >> c->size >> c->cntctName >>
        c->chnlName;
    contacts.Add(c.release());
  }
  ar >> probeType >> baseSet >> tipSet >> spareFlag >> visible >> probeSize2D >> probeColor >> showContacts >>
      contactColor;
  ar >> contactSize3D >> contactSize2D >> contactPenSize >> probeName >> probeDesc;
  return 1;
}

// Only reads, since storing writes the other version. The values put into `ignored` are not kept,
// but they must be consumed or the colour, names and visibility after them would be read from the
// wrong place.
int CSeegProbe09File::serialize20160216(CArchive& ar) {
  transferPoints(ar, basePoint, tipPoint, extendPoint, sparePoint);
  ar >> extendPercent;
  int ignored = 0;
  ar >> ignored >> crntContactIdx;
  int count = 0;
  ar >> count;
  checkCount(ar, count, sizeof(int));
  for (int i = 0; i < count; ++i) ar >> ignored;
  ar >> probeColor >> probeName >> probeDesc >> visible;
  return 1;
}

CSeegProbeqv& CSeegProbeqv::operator=(const CSeegProbeqv& s) {
  // Freeing this probe's contacts first would free the source's.
  if (this == &s) return *this;
  // Also resets crntContactIdx, so it has to run before the source's index is copied below.
  cleanContacts();
  diameter = s.diameter;
  contactDist = s.contactDist;
  contactLen = s.contactLen;
  activeLen = s.activeLen;
  activeLenPlus10 = s.activeLenPlus10;
  activeLenPlus50 = s.activeLenPlus50;
  for (int k = 0; k < 4; ++k) {
    basePoint[k] = s.basePoint[k];
    tipPoint[k] = s.tipPoint[k];
    extendPoint[k] = s.extendPoint[k];
    sparePoint[k] = s.sparePoint[k];
  }
  extendPercent = s.extendPercent;
  crntContactIdx = s.crntContactIdx;
  for (void* p : s.contacts) {
    // Each contact is duplicated, so each probe deletes its own; null slots are left out.
    if (p) contacts.Add(new SEEG_CONTACT(*static_cast<const SEEG_CONTACT*>(p)));
  }
  probeType = s.probeType;
  baseSet = s.baseSet;
  tipSet = s.tipSet;
  spareFlag = s.spareFlag;
  visible = s.visible;
  probeSize2D = s.probeSize2D;
  probeColor = s.probeColor;
  showContacts = s.showContacts;
  contactColor = s.contactColor;
  contactSize3D = s.contactSize3D;
  contactSize2D = s.contactSize2D;
  contactPenSize = s.contactPenSize;
  probeName = s.probeName;
  probeDesc = s.probeDesc;
  return *this;
}
