// The archive "VIRTCHNLWAVEQV" of a virtual wave set: the version written and the older ones read.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include <memory>
#include <new>

namespace {

constexpr const char* kTag = "VIRTCHNLWAVEQV";
constexpr const char* kWrongTag = "The opened file is not MEG dataset file or corrupted!";
constexpr const char* kWrongFormat = "Wrong Face of virtual-sensor-wave file format!!?";

bool isKnownVersion(int version) {
  switch (version) {
    case 20120207:
    case 20180601:
    case 20180724:
    case 20190609:
    case 20190730:
    case 20190803:
    case 20190827: return true;
    default: return false;
  }
}

}  // namespace

int CFaceVirtChnlWave9File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    if (!serializeqv20190827(ar)) {
      AfxMessageBox(kWrongFormat);
      return 0;
    }
    ar.Flush();
    return 1;
  }
  // Cut-off data is reported like any other damage: the caller only looks at the result.
  CString tag;
  try {
    ar >> tag;
  } catch (const CArchiveException&) {
    AfxMessageBox(kWrongTag);
    return 0;
  }
  if (tag != CString(kTag)) {
    AfxMessageBox(kWrongTag);
    return 0;
  }
  int version = 0;
  int ok = 0;
  try {
    ar >> version;
    ok = isKnownVersion(version) ? read(ar, version) : 0;
  } catch (const CArchiveException&) {
    ok = 0;
  }
  if (!ok) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  return 1;
}

int CFaceVirtChnlWave9File::read(CArchive& ar, int version) {
  switch (version) {
    case 20120207: return serializeqv20120207(ar);
    case 20180601: return serializeqv20180601(ar);
    case 20180724: return serializeqv20180724(ar);
    case 20190609: return serializeqv20190609(ar);
    case 20190730: return serializeqv20190730(ar);
    case 20190803: return serializeqv20190803(ar);
    case 20190827: return serializeqv20190827(ar);
    default: return 0;
  }
}

int CFaceVirtChnlWave9File::serializeqv20120207(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioSelectScaleName(ar) ? 1 : 0;
}

int CFaceVirtChnlWave9File::serializeqv20180601(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioSelectScaleName(ar) && ioMontage(ar, false) ? 1 : 0;
}

int CFaceVirtChnlWave9File::serializeqv20180724(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioSelectScaleName(ar) && ioMontage(ar, true) ? 1 : 0;
}

int CFaceVirtChnlWave9File::serializeqv20190609(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioValuesRate(ar) && ioSelectScaleName(ar) && ioMontage(ar, true) && ioMarkers(ar)
             ? 1
             : 0;
}

int CFaceVirtChnlWave9File::serializeqv20190730(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioValuesRate(ar) && ioSelectScaleName(ar) && ioMontage(ar, true) &&
                 ioParamsAuxTime(ar) && ioMarkers(ar)
             ? 1
             : 0;
}

int CFaceVirtChnlWave9File::serializeqv20190803(CArchive& ar) {
  return serializeqv20190730(ar) && _03SerializeGrpAnalyz_obsolete20190827(ar) ? 1 : 0;
}

int CFaceVirtChnlWave9File::serializeqv20190827(CArchive& ar) {
  if (ar.IsLoading()) cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioValuesRate(ar) && ioSelectScaleName(ar) && ioMontage(ar, true) &&
                 ioParamsAuxTime(ar) && ioMarkers(ar) && _03SerializeGrpAnalyz(ar)
             ? 1
             : 0;
}

int CFaceVirtChnlWave9File::_01SerializeVs(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << current << static_cast<INT64>(GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      CVirtChnlWaveqv* w = channelAt(i);
      ar << (w ? 1 : 0);
      if (w && !w->serializeqv(ar)) return 0;
    }
    return 1;
  }
  INT64 n = 0;
  ar >> current >> n;
  // Every slot holds at least its presence flag.
  if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), sizeof(int))) return 0;
  for (INT64 i = 0; i < n; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    std::unique_ptr<CVirtChnlWaveqv> w(new (std::nothrow) CVirtChnlWaveqv);
    if (!w) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    if (!w->serializeqv(ar)) return 0;
    try {
      Add(w.get());
    } catch (const std::bad_alloc&) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    w.release();
  }
  return 1;
}

int CFaceVirtChnlWave9File::_02SerializeWp(WAVE_PARAMX& record, CArchive& ar) { return serializeWaveParamX(ar, record); }

int CFaceVirtChnlWave9File::_03SerializeGrpAnalyz(CArchive& ar) {
  for (WAVE_PARAMX& r : grpMinParam) _02SerializeWp(r, ar);
  return _03SerializeGrpAnalyz_obsolete20190827(ar);
}

int CFaceVirtChnlWave9File::_03SerializeGrpAnalyz_obsolete20190827(CArchive& ar) {
  for (WAVE_PARAMX& r : grpMaxParam) _02SerializeWp(r, ar);
  for (WAVE_PARAMX& r : grpMeanParam) _02SerializeWp(r, ar);
  for (WAVE_PARAMX& r : grpPooledParam) _02SerializeWp(r, ar);
  exchange(ar, grpTwoColumn);
  exchange(ar, grpText);
  exchange(ar, grpNote);
  return 1;
}

int CFaceVirtChnlWave9File::ioSelectScaleName(CArchive& ar) {
  exchange(ar, selectStart);
  exchange(ar, selectEnd);
  exchange(ar, amplitudeScale);
  exchange(ar, setName);
  return 1;
}

int CFaceVirtChnlWave9File::ioValuesRate(CArchive& ar) {
  exchange(ar, setValueA);
  exchange(ar, setValueB);
  exchange(ar, sampleRate);
  return 1;
}

int CFaceVirtChnlWave9File::ioMontage(CArchive& ar, bool full) {
  if (full) exchange(ar, montageWeight);
  exchange(ar, montageState);
  exchange(ar, montageVisibleOnly);
  exchange(ar, montageExcludeAverage);
  if (!full) return 1;
  exchange(ar, montagePrimaryOnly);
  exchange(ar, currentEffectPasses);
  exchange(ar, keepAverageChannel);
  exchange(ar, montageSpare);
  exchange(ar, focalPeak);
  return 1;
}

int CFaceVirtChnlWave9File::ioParamsAuxTime(CArchive& ar) {
  _02SerializeWp(waveParamAll, ar);
  for (int k = 0; k < 4; ++k) {
    for (auto& array : auxArrays) exchange(ar, array[k]);
  }
  exchange(ar, sortKey);
  exchange(ar, startTime);
  int reserved = 0;
  exchange(ar, reserved);
  return 1;
}

int CFaceVirtChnlWave9File::ioMarkers(CArchive& ar) {
  for (CMarkerManagerqv& m : markerManagers) {
    if (!m.serializeMLM(ar)) return 0;
  }
  return 1;
}
