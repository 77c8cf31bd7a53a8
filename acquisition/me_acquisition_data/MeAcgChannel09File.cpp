// The channel archive "ACQMECHANNELQV" (version 20200727) and the text export of a channel.
#include <new>
#include <string>
#include <utility>

#include "acquisition/me_acquisition_data/AcqArchiveHeader.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/SensorAccelerator.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"

namespace {

// Stores and loads one channel through a single archive routine per block, and exports names,
// values and samples as UTF-16 text. serializeAcqqv handles the header, then runs four blocks in
// fixed order: channel information, geometry with balancing table, sample arrays, and range
// fields. Each block's read branch must mirror its write branch field by field, because the values
// carry no names. Loading goes through a temporary channel whose content is swapped in at the end.
// The geometry and sample blocks use flags to say whether an object, a table or an array follows.
const char* const kTag = "ACQMECHANNELQV";
const int kVersion = 20200727;
const char* const kNoMemory = "Is there enough memory?!";
const char* const kShortData = "Read back up data error!?";
const char* const kCorrupted = "The opened file is not channel file or corrupted!";

// A sample block travels with one transfer whose byte count is a 32-bit number.
const LONGLONG kMaxBlockSamples = 536870912;  // 2^29

// Smallest stored balancing entry: int32 number, an empty string (one length byte), 8-byte value.
const size_t kMinBalEntryBytes = 4 + 1 + 8;

// Calls f with the object as the archive class of its kind (1 to 5) and returns its result;
// -1 when the kind has no archive or the object is not of that class.
template <class F>
int withArchiveClass(int kind, CGeomqv* object, F f) {
  // Each cast checks the object against the stated kind, so a null or mismatched object also gives
  // -1 and never reaches f. Kinds without a case, such as the analog one, are not archived.
  switch (kind) {
    case CMeAcgChannel::kGeomMEGSensor:
      if (auto* o = dynamic_cast<CMEGSensor09File*>(object)) return f(*o);
      break;
    case CMeAcgChannel::kGeomEEGElectrode:
      if (auto* o = dynamic_cast<CEEGelectrode09File*>(object)) return f(*o);
      break;
    case CMeAcgChannel::kGeomStimTrig:
      if (auto* o = dynamic_cast<CStimTrig09File*>(object)) return f(*o);
      break;
    case CMeAcgChannel::kGeomMisceSensor:
      if (auto* o = dynamic_cast<CMisceSnsr09File*>(object)) return f(*o);
      break;
    case CMeAcgChannel::kGeomAccelerator:
      if (auto* o = dynamic_cast<CSensorAccelerator09File*>(object)) return f(*o);
      break;
    default: break;
  }
  return -1;
}

int serializeGeom(CArchive& ar, int kind, CGeomqv* object) {
  return withArchiveClass(kind, object, [&ar](auto& o) { return o.serializeqv(ar); });
}

bool storesGeom(int kind, CGeomqv* object) {
  // Uses the same dispatch as serializeGeom, so the flag written to the archive agrees with what
  // that function can really write.
  return withArchiveClass(kind, object, [](auto&) { return 1; }) == 1;
}

// Reads a sample block of count doubles into a new array; null after the message when the
// stored data cannot hold it or memory runs out.
double* readBlock(CArchive& ar, LONGLONG count) {
  // 2^29 doubles would take 2^32 bytes, one more than a 32-bit count can express, so the limit
  // itself is refused. Checking against the stored data before allocating keeps a damaged count
  // from requesting a huge block.
  if (count <= 0 || count >= kMaxBlockSamples || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(double))) {
    AfxMessageBox(kShortData, MB_OK);
    return nullptr;
  }
  double* block = new (std::nothrow) double[static_cast<size_t>(count)];
  if (!block) {
    AfxMessageBox("Not enough memory!", MB_OK);
    return nullptr;
  }
  const size_t bytes = static_cast<size_t>(count) * sizeof(double);
  // A short read frees the block, so the caller gets either a completely filled array or null.
  if (ar.Read(block, bytes) != bytes) {
    delete[] block;
    AfxMessageBox(kShortData, MB_OK);
    return nullptr;
  }
  return block;
}

}  // namespace

// Exchanges the archived fields and the pointers that go with them; the status link and the
// standard deviation stay with each channel. A field added to the archive blocks must be added
// here too, or its loaded value is lost with the temporary channel.
void CMeAcgChannel::swapArchived(CMeAcgChannel& o) {
  using std::swap;
  swap(megListNumber, o.megListNumber);
  swap(chnlInfoValue1, o.chnlInfoValue1);
  swap(meg2DPosX, o.meg2DPosX);
  swap(meg2DPosY, o.meg2DPosY);
  swap(chnlInfoInt4, o.chnlInfoInt4);
  swap(chnlInfoInt3, o.chnlInfoInt3);
  swap(chnlInfoInt5, o.chnlInfoInt5);
  swap(chnlInfoValue4, o.chnlInfoValue4);
  swap(gainDirApplied, o.gainDirApplied);
  swap(chnlInfoInt1, o.chnlInfoInt1);
  swap(chnlInfoInt2, o.chnlInfoInt2);
  swap(geomScale, o.geomScale);
  swap(showName, o.showName);
  swap(rawName, o.rawName);
  swap(channelTypeName, o.channelTypeName);
  swap(channelType, o.channelType);
  swap(geomType, o.geomType);
  // Owned pointers are exchanged, not copied, so each object keeps exactly one owner and the
  // temporary channel's destructor frees the old ones.
  swap(geomHw, o.geomHw);
  swap(megBalParam, o.megBalParam);
  swap(megChnlNumBal, o.megChnlNumBal);
  swap(megBalInf, o.megBalInf);
  swap(bkDataSample, o.bkDataSample);
  swap(bkData, o.bkData);
  swap(totalSample, o.totalSample);
  swap(currentSample, o.currentSample);
  swap(dataWave, o.dataWave);
  swap(rangeWord, o.rangeWord);
  swap(dataMin, o.dataMin);
  swap(dataMean, o.dataMean);
  swap(dataMax, o.dataMax);
  swap(dataMaxAbs, o.dataMaxAbs);
  swap(digitalMin, o.digitalMin);
  swap(digitalMax, o.digitalMax);
  swap(rangeText1, o.rangeText1);
  swap(rangeText2, o.rangeText2);
  swap(rangeValue1, o.rangeValue1);
  swap(rangeValue2, o.rangeValue2);
  swap(rangeValue3, o.rangeValue3);
}

int CMeAcgChannel09File::serializeAcqqv(CArchive& ar) {
  if (ar.IsStoring()) {
    // A block longer than its 32-bit byte count would be cut in the file: refuse before writing.
    if ((dataWave && totalSample >= kMaxBlockSamples) || (bkData && bkDataSample >= kMaxBlockSamples)) return 0;
    // The tag and version come first because the loading branch checks them before it reads any
    // block.
    ar << CString(kTag) << kVersion;
    return serializeAcq20200727(ar);
  }
  if (!acqarchive::readHeader(ar, kTag, kVersion, kCorrupted, "Wrong channel file format!!?")) return 0;
  // Read into a fresh channel and take its content only when the whole archive was read, so
  // that a damaged or short archive leaves this channel as it was.
  CMeAcgChannel09File loaded;
  const int ok = loaded.serializeAcq20200727(ar);
  if (ok) swapArchived(loaded);
  return ok;
}

int CMeAcgChannel09File::serializeAcq20200727(CArchive& ar) {
  // The blocks have no markers between them, so their order is part of the format, and a block
  // that fails ends the run because the read position is then unknown.
  if (!_01serializeAcqChnlInfo(ar)) return 0;
  if (!_02serializeAcqGeomHwx(ar)) return 0;
  if (!_03serializeAcqTimeData(ar)) return 0;
  return serializeRangeBlock(ar);
}

int CMeAcgChannel09File::_01serializeAcqChnlInfo(CArchive& ar) {
  if (ar.IsStoring()) {
    // rangeValue1 and rangeValue2 are written here and again in the range block. On loading, the
    // later copy is the one that stays.
    ar << megListNumber << chnlInfoValue1 << meg2DPosX << meg2DPosY << chnlInfoInt4 << chnlInfoInt3 << chnlInfoInt5
       << chnlInfoValue4 << gainDirApplied << chnlInfoInt1 << chnlInfoInt2 << geomScale << rangeValue1
       << rangeValue2 << showName << rawName;
  } else {
    ar >> megListNumber >> chnlInfoValue1 >> meg2DPosX >> meg2DPosY >> chnlInfoInt4 >> chnlInfoInt3 >> chnlInfoInt5 >>
        chnlInfoValue4 >> gainDirApplied >> chnlInfoInt1 >> chnlInfoInt2 >> geomScale >> rangeValue1 >>
        rangeValue2 >> showName >> rawName;
  }
  return 1;
}

int CMeAcgChannel09File::_02serializeAcqGeomHwx(CArchive& ar) {
  if (ar.IsStoring()) {
    // An object that cannot be archived is written as flag 0 while geomType is still stored, so
    // the loaded channel can have a kind but no object.
    const int objectFlag = storesGeom(geomType, geomHw) ? 1 : 0;
    ar << channelTypeName << channelType << geomType << objectFlag;
    if (objectFlag) serializeGeom(ar, geomType, geomHw);
    const int count = megBalInf ? megChnlNumBal : 0;
    const int tableFlag = (megBalInf && count > 0) ? 1 : 0;
    // Without a table the stored number is still written, so a reader must go by the flag and not
    // by the number.
    ar << megBalParam << (tableFlag ? count : megChnlNumBal) << tableFlag;
    for (int i = 0; tableFlag && i < count; ++i) ar << megBalInf[i].index << megBalInf[i].name << megBalInf[i].value;
    return 1;
  }
  // Must come before the reads, since it resets channelType, channelTypeName and the balancing
  // numbers and would wipe what was just loaded.
  _cleanGeomHw();
  int objectFlag = 0;
  ar >> channelTypeName >> channelType >> geomType >> objectFlag;
  // The kind comes from the archive and selects the class to create, so it is checked against the
  // kinds that have an archive class.
  if (objectFlag == 1 && geomType >= kGeomMEGSensor && geomType <= kGeomAccelerator) {
    geomHw = makeGeom(geomType, nullptr);
    if (!geomHw) {
      AfxMessageBox(kNoMemory, MB_OK);
      return 0;
    }
    serializeGeom(ar, geomType, geomHw);  // its own result does not stop the channel reader
  }
  int tableFlag = 0;
  ar >> megBalParam >> megChnlNumBal >> tableFlag;
  if (tableFlag == 1) {
    // A count the stored data cannot hold ends the archive; a negative one brings no table.
    if (megChnlNumBal > 0) {
      // Runs before the allocation, so the number of entries is checked against the stored data at
      // no less than 13 bytes each.
      ar.RequireHold(megChnlNumBal, kMinBalEntryBytes);
      megBalInf = new (std::nothrow) MEG_BalInfo[static_cast<size_t>(megChnlNumBal)];
      if (!megBalInf) {
        AfxMessageBox(kNoMemory, MB_OK);
        return 0;
      }
      for (int i = 0; i < megChnlNumBal; ++i) ar >> megBalInf[i].index >> megBalInf[i].name >> megBalInf[i].value;
    }
  }
  return 1;
}

int CMeAcgChannel09File::_03serializeAcqTimeData(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count is written as 0 whenever the flag is 0, which keeps the two consistent. The backup
    // goes first, then the working samples with the current position between their count and flag.
    const int backupFlag = (bkData && bkDataSample > 0) ? 1 : 0;
    ar << static_cast<long long>(backupFlag ? bkDataSample : 0) << backupFlag;
    if (backupFlag) ar.Write(bkData, static_cast<size_t>(bkDataSample) * sizeof(double));
    const int dataFlag = (dataWave && totalSample > 0) ? 1 : 0;
    ar << static_cast<long long>(dataFlag ? totalSample : 0) << static_cast<long long>(currentSample) << dataFlag;
    if (dataFlag) ar.Write(dataWave, static_cast<size_t>(totalSample) * sizeof(double));
    return 1;
  }
  // Resets both counts, so a failure between the two blocks leaves no count without its array.
  freeWave();
  freeBackup();
  long long count = 0, position = 0;
  int flag = 0;
  ar >> count >> flag;
  // A count without its block would describe an array that is not there: the channel keeps
  // the invariant "no array, count 0".
  if (flag == 1) {
    // readBlock has already shown its message on failure. The count is set only after the block
    // exists.
    bkData = readBlock(ar, count);
    if (!bkData) return 0;
    bkDataSample = count;
  }
  ar >> count >> position >> flag;
  if (flag == 1) {
    dataWave = readBlock(ar, count);
    if (!dataWave) return 0;
    totalSample = count;
  }
  currentSample = position;
  return 1;
}

int CMeAcgChannel09File::serializeRangeBlock(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order here has to match the extraction below exactly, the two texts in the middle
    // included.
    ar << rangeWord << dataMin << dataMean << dataMax << dataMaxAbs << digitalMin << digitalMax << rangeText1
       << rangeText2 << rangeValue1 << rangeValue2 << rangeValue3;
  } else {
    ar >> rangeWord >> dataMin >> dataMean >> dataMax >> dataMaxAbs >> digitalMin >> digitalMax >> rangeText1 >>
        rangeText2 >> rangeValue1 >> rangeValue2 >> rangeValue3;
  }
  return 1;
}

namespace {

void writeText(CFile& file, const CString& text, bool withTerminator) {
  const size_t units = static_cast<size_t>(text.GetLength()) + (withTerminator ? 1 : 0);
  std::u16string bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
  if (withTerminator) bytes.push_back(u'\0');
  std::string le;
  le.reserve(units * 2);
  // Each UTF-16 unit is split low byte first, so the file does not depend on the byte order of the
  // machine: the letter A, 0x0041, becomes the bytes 41 00. No byte order mark is written.
  for (char16_t c : bytes) {
    le.push_back(static_cast<char>(c & 0xFF));
    le.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  file.Write(le.data(), le.size());
}

}  // namespace

// Writes one header line with the name, sample count and geometry, then one line with the samples.
// first and last are ignored unless useRange is set. The whole text is built in memory before it
// is written.
int CMeAcgChannel09File::exportMEGData2TxtFile(CFile& file, LONGLONG first, LONGLONG last, int useRange) {
  CString text;
  text.Format(" %s ", showName);
  text.AppendFormat("Samples: %I64d ", totalSample);
  // Preset to zero, so the position text has defined values even if the getter leaves them alone.
  double x = 0, y = 0, z = 0;
  switch (geomType) {
    case kGeomMEGSensor:
      if (const auto* sensor = dynamic_cast<const CMEGSensorqv*>(geomHw)) {
        sensor->getSnsPos(-1, 0, x, y, z);
        text.AppendFormat("Coil_Position: %f %f %f ", x, y, z);
      } else {
        text += "No_MEG_Sensor_Info";
      }
      break;
    case kGeomEEGElectrode:
      if (const auto* electrode = dynamic_cast<const CEEGelectrodeqv*>(geomHw)) {
        electrode->getElectrodePositionD(x, y, z);
        text.AppendFormat("Electrode_Position: %f %f %f ", x, y, z);
      } else {
        text += "No_EEEG_Electrode_Info";
      }
      break;
    case kGeomStimTrig:
      if (const auto* trig = dynamic_cast<const CStimTrigqv*>(geomHw))
        text += trig->acqTrigName;
      else
        text += "No_Trig_Info";
      break;
    case kGeomMisceSensor:
      if (const auto* misc = dynamic_cast<const CMisceSnsrqv*>(geomHw))
        text += misc->sensorName;
      else
        text += "No_Misc_Channel_Info";
      break;
    default: text += "Unknown Geometry"; break;
  }
  text += "\n";
  if (dataWave) {
    // The range is inclusive and cut to the buffer: with 100 samples, -5 to 200 exports 0 to 99. A
    // range that lies outside the buffer leaves the sample line empty.
    const LONGLONG from = useRange ? std::max<LONGLONG>(first, 0) : 0;
    const LONGLONG to = useRange ? std::min<LONGLONG>(last, totalSample - 1) : totalSample - 1;
    for (LONGLONG i = from; i <= to; ++i) text.AppendFormat("%f ", dataWave[i]);
  }
  text += "\n";
  // Here the terminator goes into the file as two zero bytes, unlike in the small exports below.
  writeText(file, text, true);
  return 1;
}

int CMeAcgChannel09File::exportSnsrInf2TxtFile(CFile& file) { return exportCString(file, showName); }

int CMeAcgChannel09File::exportCString(CFile& file, const CString& text) {
  // Without a terminator, successive exports to the same file form one continuous text with an
  // item per line.
  writeText(file, CString::Formatted("%s \n", text), false);
  return 1;
}

int CMeAcgChannel09File::exportDWORD(CFile& file, uint32_t value) {
  writeText(file, CString::Formatted("%d \n", value), false);
  return 1;
}

int CMeAcgChannel09File::exportDouble(CFile& file, double value) {
  // The fixed 32 decimals keep small magnitudes visible that a default format would round to zero.
  writeText(file, CString::Formatted("%.32f \n", value), false);
  return 1;
}
