// The virtual sensor record: small operations, the ID maker and the archive.
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <atomic>
#include <ctime>
#include <new>

namespace {

// Keeps the virtual sensor record: moves and mirrors its location, numbers it, derives surrounding
// points and archives it. IDs come from one atomic counter shared by all records and seeded from
// the wall clock in microseconds. The archive is a tag, a version and one or two halves; storing
// writes both, while the older version loads only the first.
INT64 wallClockMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const INT64 us = static_cast<INT64>(ts.tv_sec) * 1000000LL + static_cast<INT64>(ts.tv_nsec) / 1000;
  return us > 0 ? us : 1;
}

std::atomic<INT64> s_nextUniqueID{wallClockMicroseconds()};

}  // namespace

// Returns the previous counter value, so a caller can put it back later.
INT64 CVirtSnsParam::setNextUniqueID(INT64 next) { return s_nextUniqueID.exchange(next); }

// A null argument leaves its vector alone; the result, 0 to 2, tells how many were copied. The
// fourth component is not touched.
int CVirtSnsParam::setChannelLOciDir(const double* loc, const double* dir) {
  int copied = 0;
  if (loc) {
    for (int i = 0; i < 3; ++i) location[i] = loc[i];
    ++copied;
  }
  if (dir) {
    for (int i = 0; i < 3; ++i) direction[i] = dir[i];
    ++copied;
  }
  return copied;
}

INT64 CVirtSnsParam::makeUniqueID(int offset, int setLink, int setOwn) {
  // The offset shifts only this ID, and the counter still moves by one: at 1000 with offset 5 the
  // ID is 1005 and the counter becomes 1001.
  INT64 id = s_nextUniqueID.fetch_add(1) + static_cast<INT64>(offset);
  if (id < 1) id = 1;
  if (setLink) linkID = id;
  if (setOwn) uniqueID = id;
  return id;
}

int CVirtSnsParam::mirrorPosition() {
  for (int i = 0; i < 3; ++i) location[i] = -location[i];
  return 1;
}

int CVirtSnsParam::mirrorLeftRight() {
  location[0] = -location[0];
  return 1;
}

int CVirtSnsParam9File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("VIRTCHNLDATASET") << kVersion;
    const int done = serialize20180717(ar);
    // Flushed only after a complete record.
    if (done) ar.Flush();
    return done;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("VIRTCHNLDATASET")) {
    AfxMessageBox("The opened file is not MEG dataset file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20120207: return serialize20120207(ar);
    case 20180717: return serialize20180717(ar);
    default:
      AfxMessageBox("VirtSns Parameter, Wrong file format!!?");
      return 0;
  }
}

// The first half: names, flags and both vectors, interleaved component by component.
int CVirtSnsParam9File::serialize20120207(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name << label << auxCode << visible;
    for (int i = 0; i < 4; ++i) ar << location[i] << direction[i];
  } else {
    ar >> name >> label >> auxCode >> visible;
    for (int i = 0; i < 4; ++i) ar >> location[i] >> direction[i];
  }
  return 1;
}

int CVirtSnsParam9File::serialize20180717(CArchive& ar) {
  // The older layout is an exact prefix of the newer one, so new fields may only follow it.
  serialize20120207(ar);
  if (ar.IsStoring()) {
    ar << kind << linkIndexA << linkIndexB << surroundIndex << linkID << uniqueID << auxValue;
  } else {
    ar >> kind >> linkIndexA >> linkIndexB >> surroundIndex >> linkID >> uniqueID >> auxValue;
  }
  return 1;
}

// The caller owns the new point. Direction, linkID and uniqueID are not copied from this record.
CVirtSnsParamqv* CVirtSnsParamqv::getSurroundPts(int index, double dx, double dy, double dz, CString pointName) const {
  auto* point = new (std::nothrow) CVirtSnsParamqv;
  if (!point) return nullptr;
  point->location[0] = location[0] + dx;
  point->location[1] = location[1] + dy;
  point->location[2] = location[2] + dz;
  point->kind = kindSurround;
  point->linkIndexA = linkIndexA;
  point->linkIndexB = linkIndexB;
  point->surroundIndex = index;
  point->name = pointName;
  return point;
}
