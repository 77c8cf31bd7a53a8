// The "RECORD_PROTOCOL_HARDWARE" archive of a channel-geometry list, field by field. Loading
// checks every count and block size against the bytes left before it allocates.
#include "acquisition/common_hardware_measure/HardWareInfo.h"

#include "acquisition/me_acquisition_data/AcqArchiveHeader.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"

#include <new>

namespace {
// Stores and loads a list of channel geometries in one fixed field order, so the two halves must
// change together. Storing writes tag, version and count, then for each slot a presence flag,
// followed in a filled slot by the fields, an optional raw block and an optional sensor. Loading
// empties the list only once the header is accepted, and adds an entry before filling it, so a
// later failure leaves that entry in the list. The geometry type picks the sensor's class in both
// directions.
constexpr const char* kCorrupted = "The opened file is not EEG electrodes file or corrupted!";
constexpr const char* kWrongVersion = "Wrong ACQ Protocol file format!!?";
// A present entry holds at least its flag, five int32, the gain, link, block size, block flag
// and sensor flag.
constexpr size_t kMinPresentEntry = 4 + 5 * 4 + 8 + 4 * 4;

// A type outside this range has no sensor format in serializeSensor, so such a geometry is stored
// with sensor flag 0 even when it holds a sensor object.
bool storesSensor(const CAcqChnlGeomqv& g) {
  return g.m_pSensor && g.m_nGeomType >= CAcqChnlGeom::kindMagSensor && g.m_nGeomType <= CAcqChnlGeom::kindMisc;
}

// Serves both directions, so m_nGeomType must be set before the call; on loading it has been read
// and newSensorOfKind has made the object. A result of 0 covers a type without a sensor format and
// an empty sensorAs, besides a 0 from serializeqv.
int serializeSensor(CArchive& ar, CAcqChnlGeomqv& g) {
  switch (g.m_nGeomType) {
    case CAcqChnlGeom::kindMagSensor:
      if (auto* s = g.sensorAs<CMEGSensorqv>()) return s->serializeqv(ar);
      return 0;
    case CAcqChnlGeom::kindElectrode:
      if (auto* s = g.sensorAs<CEEGelectrodeqv>()) return s->serializeqv(ar);
      return 0;
    case CAcqChnlGeom::kindTrigger:
      if (auto* s = g.sensorAs<CStimTrigqv>()) return s->serializeqv(ar);
      return 0;
    case CAcqChnlGeom::kindMisc:
      if (auto* s = g.sensorAs<CMisceSnsrqv>()) return s->serializeqv(ar);
      return 0;
    default: return 0;
  }
}

// The pairs of kind and class must match those in serializeSensor. Null stands for an unknown kind
// as well as for failed memory.
CGeomqv* newSensorOfKind(int kind) {
  switch (kind) {
    case CAcqChnlGeom::kindMagSensor: return new (std::nothrow) CMEGSensorqv;
    case CAcqChnlGeom::kindElectrode: return new (std::nothrow) CEEGelectrodeqv;
    case CAcqChnlGeom::kindTrigger: return new (std::nothrow) CStimTrigqv;
    case CAcqChnlGeom::kindMisc: return new (std::nothrow) CMisceSnsrqv;
    default: return nullptr;
  }
}

void storeList(CArchive& ar, ACQ_CHNL_GEOM_LIST& list) {
  ar << CString(CHardWareInfo09File::kArchiveTag);
  ar << static_cast<int32_t>(CHardWareInfo09File::kArchiveVersion);
  const uint32_t n = list.Size();
  ar << static_cast<int32_t>(n);
  for (uint32_t i = 0; i < n; ++i) {
    CAcqChnlGeomqv* g = list[i];
    // An empty slot still counts in n, but the loader adds nothing for it: three slots with the
    // middle one empty come back as two entries.
    if (!g) {
      ar << static_cast<int32_t>(0);
      continue;
    }
    ar << static_cast<int32_t>(1);
    ar << g->m_nState << g->m_nGeomType << g->m_nChnlFlag << g->m_nBad << g->m_nUsed << g->m_dGain << g->m_nLink;
    const bool block = g->m_pBlock && g->m_nBlockSize > 0;
    // The size is written even when no block follows, so a reader must go by the flag after it.
    ar << g->m_nBlockSize;
    ar << static_cast<int32_t>(block ? 1 : 0);
    if (block) ar.Write(g->m_pBlock, static_cast<size_t>(g->m_nBlockSize));
    const bool sensor = storesSensor(*g);
    ar << static_cast<int32_t>(sensor ? 1 : 0);
    if (sensor) serializeSensor(ar, *g);
  }
}

int loadList(CArchive& ar, ACQ_CHNL_GEOM_LIST& list) {
  if (!acqarchive::readHeader(ar, CHardWareInfo09File::kArchiveTag, CHardWareInfo09File::kArchiveVersion, kCorrupted,
                              kWrongVersion))
    return 0;
  list.Free();
  int32_t n = 0;
  ar >> n;
  // An entry takes at least its 4-byte flag, so a count of 1000 needs 4000 more bytes. The sign is
  // tested first because a negative count would turn into a huge unsigned one.
  if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), 4)) {
    AfxMessageBox(CString(kCorrupted));
    return 0;
  }
  for (int32_t i = 0; i < n; ++i) {
    int32_t present = 0;
    ar >> present;
    if (present == 0) continue;
    // The flag is already read, so 48 - 4 = 44 bytes must remain.
    if (!ar.CanHold(kMinPresentEntry - 4, 1)) {
      AfxMessageBox(CString(kCorrupted));
      return 0;
    }
    CAcqChnlGeomqv* g = new (std::nothrow) CAcqChnlGeomqv;
    if (!g) return 0;
    const uint32_t before = list.Size();
    list.Add(g);
    // Add is judged by the size: an entry that did not get in has no other owner and is deleted
    // here.
    if (list.Size() == before) {
      delete g;
      return 0;
    }
    ar >> g->m_nState >> g->m_nGeomType >> g->m_nChnlFlag >> g->m_nBad >> g->m_nUsed >> g->m_dGain >> g->m_nLink;
    int32_t blockSize = 0, blockFlag = 0;
    ar >> blockSize >> blockFlag;
    g->m_nBlockSize = blockSize;
    if (blockFlag == 1) {
      // A negative size or one beyond the data would allocate any size from a damaged file; a
      // size of 0 makes an empty block.
      if (blockSize < 0 || !ar.CanHold(static_cast<ULONGLONG>(blockSize), 1)) {
        AfxMessageBox(CString(kCorrupted));
        return 0;
      }
      g->m_pBlock = new (std::nothrow) unsigned char[static_cast<size_t>(blockSize)];
      if (!g->m_pBlock) return 0;
      ar.ReadExact(g->m_pBlock, static_cast<size_t>(blockSize));
    }
    int32_t sensorFlag = 0;
    ar >> sensorFlag;
    // The type comes from the file, so its range is tested too; outside it no sensor is read and
    // the next entry starts right after the flag.
    if (sensorFlag == 1 && g->m_nGeomType >= CAcqChnlGeom::kindMagSensor && g->m_nGeomType <= CAcqChnlGeom::kindMisc) {
      g->m_pSensor = newSensorOfKind(g->m_nGeomType);
      if (!g->m_pSensor) return 0;
      if (!serializeSensor(ar, *g)) return 0;
    }
  }
  return 1;
}
}  // namespace

int CHardWareInfo09File::serializeChnlGeom(CArchive& ar, ACQ_CHNL_GEOM_LIST& list) {
  // Storing stays outside the try, so an exception raised while writing reaches the caller instead
  // of becoming the corrupted-file message.
  if (ar.IsStoring()) {
    storeList(ar, list);
    return 1;
  }
  try {
    return loadList(ar, list);
  } catch (const CArchiveException&) {
    // Data that ends inside an entry: what was read stays in the list.
    AfxMessageBox(CString(kCorrupted));
    return 0;
  }
}
