// The channel archive "MEGCHANNELQV" with the readers of its older versions, and the channel
// text export.
#include "dataset/channel/MDChannel9File.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "dataset/channel/NewArray.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/SensorAccelerator.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/spectrum/SpctmChnl.h"

#include <algorithm>
#include <new>

namespace {

// Opens each record that serializeqv writes; a load that does not find it stops before reading a
// version.
const char* const kChannelTag = "MEGCHANNELQV";
// The one version that serializeqv stores. A changed layout needs a new number and a new case,
// with today's reader kept for the files already written.
const int kChannelVersion = 20200801;
const char* const kWrongFormat = "Wrong channel file format!!?";
const char* const kNotChannelFile = "The opened file is not channel file or corrupted!";
const char* const kEnoughMemory = "Is there enough memory?!";
const char* const kMemoryEnough = "Is memory enough?!";

// Smallest stored balancing entry: index, a CString of one length byte, value.
const size_t kMinBalanceEntryBytes = 4 + 1 + 8;

// A present flag is any non-zero value.
bool readFlag(CArchive& ar) {
  // The flag takes a whole int in the archive, as the storing side writes int 1 or 0; reading a
  // smaller type would shift everything after it.
  int flag = 0;
  ar >> flag;
  return flag != 0;
}

// The sensor object's own archive by geometry kind; 0 when the object is not of that kind.
int serializeSensor(CArchive& ar, int kind, CGeomqv* object) {
  // The cast checks the real class of the object, so a null object or one that disagrees with the
  // kind gives 0 and moves no bytes.
  switch (kind) {
    case CMDChannel::geomMEGSensor:
      if (auto* s = dynamic_cast<CMEGSensorqv*>(object)) return s->serializeqv(ar);
      break;
    case CMDChannel::geomEEGElectrode:
      if (auto* s = dynamic_cast<CEEGelectrodeqv*>(object)) return s->serializeqv(ar);
      break;
    case CMDChannel::geomStimTrig:
      if (auto* s = dynamic_cast<CStimTrigqv*>(object)) return s->serializeqv(ar);
      break;
    case CMDChannel::geomMisceSensor:
      if (auto* s = dynamic_cast<CMisceSnsrqv*>(object)) return s->serializeqv(ar);
      break;
    case CMDChannel::geomAccelerator:
      if (auto* s = dynamic_cast<CSensorAcceleratorqv*>(object)) return s->serializeqv(ar);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

// ---- entry points ----

int CMDChannel9File::serializeqv(CArchive& ar) {
  // Storing writes tag, version and the current layout; loading reads the same head and lets the
  // version choose a reader. Readers call the sections in the order of the file, because no
  // section carries a length by which it could be skipped.
  if (ar.IsStoring()) {
    ar << CString(kChannelTag);
    ar << kChannelVersion;
    if (!serialize_20200801(ar)) {
      AfxMessageBox(kWrongFormat);
      return 0;
    }
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kChannelTag)) {
    AfxMessageBox(kNotChannelFile);
    return 0;
  }
  int version = 0;
  ar >> version;
  int result = 0;
  // Decides whether a failed reader is also reported here; the cases that clear it fail with the
  // return value alone.
  bool message = true;
  switch (version) {
    case 20080101:
      return serialize_20080101(ar);
    case 20080216:
      return serialize_20080316(ar);
    case 20090726:
      result = serialize_20090726(ar);
      message = false;
      break;
    case 20140513:
      result = serialize_20140513(ar);
      message = false;
      break;
    case 20150707:
      result = serialize_20150707(ar);
      message = false;
      break;
    case 20190112:
      result = serialize_20190112(ar);
      message = false;
      break;
    case 20190609:
      result = serialize_20190609(ar);
      break;
    case 20190723:
      result = serialize_20190723(ar);
      break;
    case 20200801:
      result = serialize_20200801(ar);
      break;
    // An unknown version leaves the result 0 and the message on, so it is reported like a damaged
    // record.
    default:
      break;
  }
  if (result) return 1;
  if (message) AfxMessageBox(kWrongFormat);
  return 0;
}

// Moves only the optional tag and the version, no channel fields. Both sides must agree on
// withTag, or the version would be read from the tag's bytes.
int CMDChannel9File::serializeqv_obsolete20071230(CArchive& ar, bool withTag) {
  if (ar.IsStoring()) {
    if (withTag) ar << CString(kChannelTag);
    ar << 20080101;
    return 1;
  }
  if (withTag) {
    CString tag;
    ar >> tag;
    if (tag != CString(kChannelTag)) {
      AfxMessageBox("The opened file is not MEG file or corrupted!");
      return 0;
    }
  }
  int version = 0;
  ar >> version;
  if (version != 20021120 && version != 20030219 && version != 20030309 && version != 20030821)
    AfxMessageBox("Wrong file format!!?");
  return 1;
}

// ---- version readers ----

int CMDChannel9File::serialize_20090726(CArchive& ar) {
  // The chain runs from left to right and stops at the first section that fails, since the next
  // one would start at the wrong place.
  return _01serializeChnlInfo_obsolete20190609(ar) && _02serializeGeomHwObsolete2014(ar) && _03serializeTimeData(ar) &&
         _04serializeSpctmData(ar);
}

int CMDChannel9File::serialize_20140513(CArchive& ar) {
  // Uses the later geometry form, then adds block A behind the sections.
  if (!(_01serializeChnlInfo_obsolete20190609(ar) && _02serializeGeomHwxObsolete2019(ar) && _03serializeTimeData(ar) &&
        _04serializeSpctmData(ar)))
    return 0;
  // Block A: the source index and the data range.
  if (ar.IsStoring())
    ar << sourceIndex << dataMin << dataMean << dataMax << maxAbsValue;
  else
    ar >> sourceIndex >> dataMin >> dataMean >> dataMax >> maxAbsValue;
  return 1;
}

int CMDChannel9File::serialize_20150707(CArchive& ar) {
  if (!(_01serializeChnlInfo_obsolete20190609(ar) && _02serializeGeomHwxObsolete2019(ar) && _03serializeTimeData(ar) &&
        _04serializeSpctmData(ar)))
    return 0;
  // Block B follows the sections in this version, whereas from 20190609 on it is part of section
  // 1; the position must stay for old files to load.
  serializeInfoBlockB(ar);
  return 1;
}

int CMDChannel9File::serialize_20190112(CArchive& ar) {
  // Only the geometry form differs from 20150707: here every kind from geomMEGSensor to
  // geomMisceSensor has an object slot.
  if (!(_01serializeChnlInfo_obsolete20190609(ar) && _02serializeGeomHwx_obsolete20200730(ar) &&
        _03serializeTimeData(ar) && _04serializeSpctmData(ar)))
    return 0;
  serializeInfoBlockB(ar);
  return 1;
}

int CMDChannel9File::serialize_20190609(CArchive& ar) {
  // Section 1 now includes block B, and the wave-analysis results are added at the end.
  return _01serializeChnlInfo(ar) && _02serializeGeomHwx_obsolete20200730(ar) && _03serializeTimeData(ar) &&
         _04serializeSpctmData(ar) && _06serializeWavAnlyRslt(ar);
}

int CMDChannel9File::serialize_20190723(CArchive& ar) {
  // Adds the display summary as the last section.
  return _01serializeChnlInfo(ar) && _02serializeGeomHwx_obsolete20200730(ar) && _03serializeTimeData(ar) &&
         _04serializeSpctmData(ar) && _06serializeWavAnlyRslt(ar) && _07serializeShowShrinkData(ar);
}

int CMDChannel9File::serialize_20200801(CArchive& ar) {
  // Same sections as 20190723; only the geometry form is new, with a present flag for every kind.
  return _01serializeChnlInfo(ar) && _02serializeGeomHwx(ar) && _03serializeTimeData(ar) && _04serializeSpctmData(ar) &&
         _06serializeWavAnlyRslt(ar) && _07serializeShowShrinkData(ar);
}

// ---- section 1: channel information ----

int CMDChannel9File::_01serializeChnlInfo_obsolete20190609(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order and types of these fields are the format and must match the loading list item by
    // item. Every version read through these sections uses the list, so a new field cannot simply
    // be added here.
    ar << megListIndex << infoValue1 << meg2DX << meg2DY << flag2 << highlight << flag3 << infoCount
       << gainAppliedCount << infoInt1 << infoInt2 << infoValue2 << infoValue5 << infoValue6 << channelName
       << recordedName;
  } else {
    ar >> megListIndex >> infoValue1 >> meg2DX >> meg2DY >> flag2 >> highlight >> flag3 >> infoCount >>
        gainAppliedCount >> infoInt1 >> infoInt2 >> infoValue2 >> infoValue5 >> infoValue6 >> channelName >>
        recordedName;
  }
  return 1;
}

void CMDChannel9File::serializeInfoBlockB(CArchive& ar) {
  if (ar.IsStoring()) {
    // Values 5 and 6 also stand in the older list. When section 1 is loaded, the copies read here
    // come later and are the ones that stay.
    ar << sourceIndex << dataMin << dataMean << dataMax << maxAbsValue << physicalMin << physicalMax << infoText1
       << infoText2 << infoValue5 << infoValue6 << infoValue7;
  } else {
    ar >> sourceIndex >> dataMin >> dataMean >> dataMax >> maxAbsValue >> physicalMin >> physicalMax >> infoText1 >>
        infoText2 >> infoValue5 >> infoValue6 >> infoValue7;
  }
}

int CMDChannel9File::_01serializeChnlInfo(CArchive& ar) {
  _01serializeChnlInfo_obsolete20190609(ar);
  serializeInfoBlockB(ar);
  return 1;
}

// ---- section 2: sensor geometry ----

int CMDChannel9File::_02serializeGeomHwObsolete2014(CArchive& ar) { return serializeGeom(ar, GeomForm::form2014); }
// The numbered section functions differ only in the form they pass on; one pair of store and load
// functions serves them all.
int CMDChannel9File::_02serializeGeomHwxObsolete2019(CArchive& ar) { return serializeGeom(ar, GeomForm::form2019); }
int CMDChannel9File::_02serializeGeomHwx_obsolete20200730(CArchive& ar) {
  return serializeGeom(ar, GeomForm::form20200730);
}
int CMDChannel9File::_02serializeGeomHwx(CArchive& ar) { return serializeGeom(ar, GeomForm::current); }

bool CMDChannel9File::formHasObject(GeomForm form, int kind) {
  // Storing and loading both ask this table, so a changed case changes which bytes are expected in
  // files already written.
  switch (form) {
    case GeomForm::form2014:
    case GeomForm::form2019:
      return kind == geomMEGSensor || kind == geomEEGElectrode || kind == geomMisceSensor;
    case GeomForm::form20200730:
      return kind >= geomMEGSensor && kind <= geomMisceSensor;
    case GeomForm::current:
      return kind >= geomMEGSensor && kind <= geomAccelerator;
  }
  return false;
}

int CMDChannel9File::serializeGeom(CArchive& ar, GeomForm form) {
  return ar.IsStoring() ? storeGeom(ar, form) : loadGeom(ar, form);
}

int CMDChannel9File::storeGeom(CArchive& ar, GeomForm form) {
  ar << channelTypeName << channelType << geomType;
  const bool objectSlot = formHasObject(form, geomType);
  // The older forms write the flag only for kinds with a slot. The current form writes it for
  // every kind, as 0 when there is no slot or no object.
  if (objectSlot || form == GeomForm::current) {
    const int present = (objectSlot && sensorObject) ? 1 : 0;
    ar << present;
    if (present && !serializeSensor(ar, geomType, sensorObject)) return 0;
  }
  // Count and flag are derived from one test, so a count without a list, or a list with count 0,
  // is stored as 0 and 0.
  const bool listPresent = balanceList != nullptr && balanceCount > 0;
  ar << balanceKind << (listPresent ? balanceCount : 0) << (listPresent ? 1 : 0);
  if (listPresent) {
    for (int i = 0; i < balanceCount; ++i) ar << balanceList[i].index << balanceList[i].name << balanceList[i].value;
  }
  return 1;
}

int CMDChannel9File::loadGeom(CArchive& ar, GeomForm form) {
  // Must come first: the code below puts a new list and kind over the old ones without releasing
  // anything.
  _cleanGeomHw();
  int kind = 0;
  // The kind is read into a local because geomType must not name a class before an object of that
  // class is in place.
  ar >> channelTypeName >> channelType >> kind;
  // In this form a type of 0 is replaced by 10, the lowest code that isMEGChannel accepts.
  if (form == GeomForm::form2014 && channelType == 0) channelType = 10;
  // The kind decides whether an object follows; it is checked before any object is made.
  const bool objectSlot = formHasObject(form, kind);
  bool present = false;
  // Repeats the condition of storeGeom exactly; if the two drifted apart, the flag would be taken
  // for the balance kind.
  if (objectSlot || form == GeomForm::current) present = readFlag(ar);
  if (objectSlot && present) {
    if (!_replaceGeomHw(kind)) {
      AfxMessageBox(kEnoughMemory);
      return 0;
    }
    if (!serializeSensor(ar, kind, sensorObject)) {
      // A sensor record that fails leaves its data unread: the rest cannot be found.
      _replaceGeomHw(geomNone);
      // Keeps the kind that was read but no object, a state in which getMEGSensorqv and
      // getEegElectrode return null.
      geomType = kind;
      return 0;
    }
  } else {
    // Kinds without an object in this form (or an absent object) keep only the kind.
    geomType = kind;
  }
  int count = 0;
  ar >> balanceKind >> count;
  const bool listPresent = readFlag(ar);
  if (listPresent && count > 0) {
    // Bounds the allocation by the file itself: at 13 bytes or more an entry, 1000 entries need at
    // least 13000 bytes still unread.
    if (!ar.CanHold(static_cast<ULONGLONG>(count), kMinBalanceEntryBytes)) return 0;
    MEG_BalInfo* list = new (std::nothrow) MEG_BalInfo[static_cast<size_t>(count)];
    if (!list) {
      AfxMessageBox(kEnoughMemory);
      return 0;
    }
    // Handed to the channel before the entries are read, so an exception from the archive does not
    // leave the list without an owner.
    balanceList = list;
    balanceCount = count;
    for (int i = 0; i < count; ++i) ar >> list[i].index >> list[i].name >> list[i].value;
  } else {
    // Without a list the count stays 0, so that count and list always agree.
    balanceCount = 0;
  }
  return 1;
}

// ---- section 3: time data ----

int CMDChannel9File::_03serializeTimeData(CArchive& ar) {
  if (ar.IsStoring()) {
    const bool hasBackup = hasBkData();
    const bool hasSamples = samples && sampleCount > 0;
    // The backup count and its flag go ahead of the values, because the loader sizes its buffer
    // from them.
    ar << static_cast<INT64>(hasBackup ? getBkDataSample() : 0) << (hasBackup ? 1 : 0);
    // A backup not held is written from its source, piece by piece, and stays not held.
    // A source that stops giving values fails the store, which then leaves no file behind.
    if (hasBackup &&
        !forBkDataPieces([&ar](const double* values, INT64 n) { ar.WriteArray(values, static_cast<size_t>(n)); }))
      return 0;
    // Count and flag again agree: no buffer, or an empty one, is stored as 0 and 0, though the
    // current sample is written either way.
    ar << static_cast<INT64>(hasSamples ? sampleCount : 0) << currentSample << (hasSamples ? 1 : 0);
    if (hasSamples) ar.WriteArray(samples, static_cast<size_t>(sampleCount));
    return 1;
  }
  // Clears first, since a record without samples or backup must leave none behind, and since the
  // new block is put into samples without freeing an old one.
  _cleanTimeDataC(true);
  // One block of doubles of a count read from the file; the count is checked against what the
  // file still holds before anything is allocated.
  auto readBlock = [&ar](INT64 count, double*& out) -> int {
    // An empty block counts as success and leaves out untouched, which is why the callers test the
    // pointer before they use the count.
    if (count <= 0) return 1;
    if (!ar.CanHold(static_cast<ULONGLONG>(count), sizeof(double))) {
      AfxMessageBox("Read back up data error!?");
      return 0;
    }
    double* block = newArrayOrNull<double>(count);
    if (!block) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    // Until it is assigned to out, the block belongs to this function alone, so it is freed here
    // before the exception passes on.
    try {
      ar.ReadArray(block, static_cast<size_t>(count));
    } catch (...) {
      delete[] block;
      throw;
    }
    out = block;
    return 1;
  };
  INT64 nBackup = 0;
  ar >> nBackup;
  if (readFlag(ar)) {
    double* backup = nullptr;
    if (!readBlock(nBackup, backup)) return 0;
    if (backup) setBkData(backup, nBackup);
  }
  INT64 n = 0;
  INT64 current = 0;
  ar >> n >> current;
  if (readFlag(ar)) {
    if (!readBlock(n, samples)) return 0;
    // Set only once the values are in memory; after a failed read no count stands for samples that
    // are not there.
    if (samples) sampleCount = n;
  }
  // The current sample lies inside the samples actually read.
  currentSample = sampleCount > 0 ? std::clamp<INT64>(current, 0, sampleCount - 1) : 0;
  return 1;
}

// ---- section 4: spectra ----

int CMDChannel9File::_04serializeSpctmData(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order A, C, X is part of the format. Each kind has its own flag, so a missing spectrum
    // costs one int and the next kind still lines up.
    for (int kind : {kindA, kindC, kindX}) {
      ar << (spectra[kind] ? 1 : 0);
      if (spectra[kind] && !spectra[kind]->serializeSpctmCqv(ar)) return 0;
    }
    return 1;
  }
  // The slots are overwritten below without a delete, so they must be emptied first.
  _cleanSpctmDataChnl();
  for (int kind : {kindA, kindC, kindX}) {
    if (!readFlag(ar)) continue;
    CSpctmChnlqv* spectrum = new (std::nothrow) CSpctmChnlqv;
    if (!spectrum) {
      AfxMessageBox(kMemoryEnough);
      return 0;
    }
    // Stored in its slot before it is read, so that the channel still owns it if the archive
    // throws.
    spectra[kind] = spectrum;
    // A spectrum record that fails stops the channel: its unread rest would be taken for the
    // sections that follow.
    if (!spectrum->serializeSpctmCqv(ar)) {
      spectrum->_cleanSpctmData();
      delete spectrum;
      // Leaves no pointer to the deleted object behind for later getters or cleaning.
      spectra[kind] = nullptr;
      return 0;
    }
  }
  return 1;
}

// ---- section 6: wave-analysis results ----

int CMDChannel9File::_06serializeWavAnlyRslt(CArchive& ar) {
  if (ar.IsStoring()) {
    for (int kind : {kindA, kindC, kindX}) {
      // Laid out like the spectra: a flag for each kind, followed by the result's own record where
      // there is one.
      ar << (waveResults[kind] ? 1 : 0);
      if (waveResults[kind] && !waveResults[kind]->serialize(ar)) return 0;
    }
    return 1;
  }
  _cleanWaveAnlzRsltChnl();
  for (int kind : {kindA, kindC, kindX}) {
    if (!readFlag(ar)) continue;
    CChnlWaveAnalyzedResultqv* result = new (std::nothrow) CChnlWaveAnalyzedResultqv;
    if (!result) {
      AfxMessageBox(kMemoryEnough);
      return 0;
    }
    // The slot owns the result while it is read, and the failure path below empties it again.
    waveResults[kind] = result;
    // As for spectra: what follows a failed result record cannot be found.
    if (!result->serialize(ar)) {
      delete result;
      waveResults[kind] = nullptr;
      return 0;
    }
  }
  return 1;
}

// ---- section 7: show shrink data ----

int CMDChannel9File::_07serializeShowShrinkData(CArchive& ar) {
  if (ar.IsStoring()) {
    const SHOW_SHRINK_DATAF* s = showShrink;
    ar << (s ? 1 : 0);
    if (!s) return 1;
    // Without columns the stored count is 0 and both array flags are 0, even if arrays are still
    // allocated.
    const bool arrays = s->binCount > 0;
    ar << s->sourceCount << s->ratio << s->dirty << s->ratioUsed << s->binSize
       << static_cast<INT64>(arrays ? s->binCount : 0);
    // Maxima come before minima; the loader goes through its targets in the same order.
    for (const float* values : {s->binMax, s->binMin}) {
      const bool present = arrays && values;
      ar << (present ? 1 : 0);
      if (present) ar.WriteArray(values, static_cast<size_t>(s->binCount));
    }
    return 1;
  }
  _cleanShowShrinkData();
  // A channel stored without a summary is a valid record; showShrink then stays null until a
  // display asks for one.
  if (!readFlag(ar)) return 1;
  SHOW_SHRINK_DATAF* s = new (std::nothrow) SHOW_SHRINK_DATAF;
  if (!s) {
    AfxMessageBox(kMemoryEnough);
    return 0;
  }
  showShrink = s;
  INT64 columns = 0;
  // The column count goes into a local, because binCount must not promise columns before an array
  // exists.
  ar >> s->sourceCount >> s->ratio >> s->dirty >> s->ratioUsed >> s->binSize >> columns;
  // The summary read from a file always waits for a rebuild against the channel's samples.
  s->source = nullptr;
  for (float** target : {&s->binMax, &s->binMin}) {
    // The flag is read before the columns are tested, since it has its place in the file even when
    // there are none.
    if (!readFlag(ar) || columns <= 0) continue;
    if (!ar.CanHold(static_cast<ULONGLONG>(columns), sizeof(float))) {
      AfxMessageBox("Read ShowShrink data error!?");
      return 0;
    }
    float* values = newArrayOrNull<float>(columns);
    if (!values) {
      AfxMessageBox(kMemoryEnough);
      return 0;
    }
    *target = values;
    // The array is already held by the summary, so an exception here does not lose it.
    ar.ReadArray(values, static_cast<size_t>(columns));
  }
  // Keeps the count in line with the arrays. If sample count and bin size still agree, a rebuild
  // refills these arrays and allocates the one that is missing.
  s->binCount = (s->binMax || s->binMin) ? columns : 0;
  return 1;
}

// ---- text export ----

void CMDChannel9File::writeTextNul(CFile& file, const CString& text) {
  // Writes 16-bit characters, so the length is doubled to give bytes: MLC11 takes 10 bytes and the
  // closing zero 2 more. Each export call ends with its own zero, so several exports in one file
  // are separated by zeros.
  file.Write(text.GetString(), static_cast<size_t>(text.GetLength()) * sizeof(char16_t));
  const char16_t nul = 0;
  file.Write(&nul, sizeof nul);
}

int CMDChannel9File::exportMEGData2TxtFile(CFile& file, INT64 first, INT64 last, int rangeOnly) const {
  CString text;
  text.Format(" %s ", channelName);
  text.AppendFormat("Samples: %I64d ", sampleCount);
  // The kind chooses the sensor text. An object may be absent although the kind is set, as after
  // loading a record without one, and a fixed phrase then takes its place.
  switch (geomType) {
    case geomMEGSensor: {
      double x = 0, y = 0, z = 0;
      if (getMEGSensorqv()) {
        getSnsCoilWkCpyXYZ(0, x, y, z);
        text.AppendFormat("Coil_Position: %f %f %f ", x, y, z);
      } else {
        text += "No_MEG_Sensor_Info";
      }
      break;
    }
    case geomEEGElectrode:
      if (auto* e = dynamic_cast<const CEEGelectrodeqv*>(sensorObject))
        text.AppendFormat("Electrode_Position: %f %f %f ", e->position[0], e->position[1], e->position[2]);
      else
        text += "No_EEEG_Electrode_Info";
      break;
    case geomStimTrig:
      if (auto* t = dynamic_cast<const CStimTrigqv*>(sensorObject))
        text.AppendFormat("Stim_trig: %s %s \n", t->trigName, t->acqTrigName);
      else
        text += "No_Stimulation_Info";
      break;
    case geomMisceSensor:
      if (auto* m = dynamic_cast<const CMisceSnsrqv*>(sensorObject))
        text += m->sensorName;
      else
        text += "No_Misc_Channel_Info";
      break;
    // Other kinds, the accelerator among them, add no sensor text; the line then holds just the
    // name and the sample count.
    default:
      break;
  }
  text += "\n";
  if (samples && sampleCount > 0) {
    INT64 from = 0;
    INT64 to = sampleCount - 1;
    // Both ends are included and cut to the samples: -5 to 2000 on 1000 samples writes 0 to 999. A
    // range that lies wholly outside leaves from above to, and no value is written.
    if (rangeOnly) {
      from = std::max<INT64>(first, 0);
      to = std::min<INT64>(last, sampleCount - 1);
    }
    // The channel's values in its unit: a sample times the unit factor (a CTF dataset keeps the
    // recorded counts, scaled for averaging, with the size of one count as the factor).
    const double factor = getUnitFactor();
    CString value;
    for (INT64 p = from; p <= to; ++p) {
      value.Format("%f ", samples[p] * factor + 0.0);  // + 0.0: a zero count is no "-0.000000"
      text += value;
    }
  }
  text += "\n";
  // The whole text is built in memory and written in one piece, so its size grows with the number
  // of samples exported.
  writeTextNul(file, text);
  return 1;
}

int CMDChannel9File::exportSnsrInf2TxtFile(CFile& file) const { return exportCString(file, channelName); }

int CMDChannel9File::exportCString(CFile& file, const CString& text) {
  CString line;
  // The line ends with a space and a newline, after which writeTextNul adds its zero.
  line.Format("%s \n", text);
  writeTextNul(file, line);
  return 1;
}

int CMDChannel9File::exportDWORD(CFile& file, DWORD value) {
  CString line;
  line.Format("%d \n", value);
  writeTextNul(file, line);
  return 1;
}

int CMDChannel9File::exportDouble(CFile& file, double value) {
  CString line;
  // With 32 decimals a value as small as 1e-15 keeps its digits, where a plain %f would print
  // 0.000000.
  line.Format("%.32f \n", value);
  writeTextNul(file, line);
  return 1;
}

int CMDChannel9File::export_importChalData(CFile*, bool) { return 1; }
