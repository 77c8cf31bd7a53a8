// The CTF resource file: run texts, sizes, trigger set-up, online filters, channel names,
// sensor records and noise-cancellation coefficients.
#include "readers/ctf/CtfDatasetReader.h"

#include "afx/ByteOrder.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/geometry/CoordinateProcess.h"
#include "core/sensors/electric/MEGRecordInfo.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/coefficients/CoefficientManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The last field read from the general block is the description length at 1836, which ends at
// 1840; the four bytes up to 1844 are read with the block but not used.
constexpr size_t kGeneralEnd = 1844;  // the run description starts here
constexpr size_t kNameField = 32;
// 48 bytes of type, gains and counts, then eight dewar coil slots of 80 bytes (48 to 688) and
// eight head coil slots (688 to 1328).
constexpr size_t kSensorRecord = 1328;
constexpr size_t kCoilSlot = 80;
// 42 bytes of head, 50 reference names of 31 bytes (up to 1592) and 50 doubles (1592 + 400 =
// 1992).
constexpr size_t kCoefRecord = 1992;
// The offsets in readCoefficientRecords hold for 50 slots, so this limit and the record layout
// must stay in step.
constexpr int kMaxCoefficients = CCoefficientData::kSlotCount;

using afx::fromBigEndian;  // the fields of the file's blocks, by offset

// For free text: bytesToText skips zero bytes inside the field and keeps what follows them, so
// "AB", a zero and "C" give "ABC". Names that are compared with one another go through nameField
// instead.
CString textField(const unsigned char* p, int length) {
  CString text;
  bytesToText(reinterpret_cast<const char*>(p), length, text);
  return text;
}

// The text stops at the first zero byte and is trimmed. Channel names and the names in the
// coefficient records must take this same path, or the two would not match.
CString nameField(const unsigned char* p, size_t length) {
  CString name = ansiFieldToText(reinterpret_cast<const char*>(p), length);
  name.Trim();
  return name;
}

// Reaching the end of the file gives a smaller count and so false; a device error is thrown as
// CFileException and is caught in readResourceFile.
bool readExact(CFile& file, void* buffer, size_t count) { return file.Read(buffer, count) == count; }

// What the file can still give from its current position.
ULONGLONG remaining(const CFile& file) {
  const ULONGLONG length = file.GetLength();
  const ULONGLONG position = file.GetPosition();
  // Both numbers are unsigned: for a position past the end, the plain difference would wrap round
  // to a huge size.
  return length > position ? length - position : 0;
}

// A block of count records of size bytes each, read at once; false when the file cannot hold it.
bool readRecords(CFile& file, size_t count, size_t size, std::vector<unsigned char>& block) {
  // Dividing avoids the overflow that count * size could meet, and the test comes before the
  // resize so that a damaged count cannot ask for a huge block. For 100 sensor records, 132800
  // bytes are needed; with 132799 left the division gives 99 and the read is refused.
  if (count == 0 || remaining(file) / size < count) return false;
  block.resize(count * size);
  return readExact(file, block.data(), block.size());
}

// A slot holds four doubles of position, four of orientation, the turns at 64 and the area at 72;
// bytes 66 to 71 are passed over. The values stay in the file's axes and units until toDisplayCm.
void readCoil(const unsigned char* slot, CMagCoilqv& coil) {
  for (int i = 0; i < 4; ++i) coil.posP4[i] = fromBigEndian<double>(slot + 8 * i);
  for (int i = 0; i < 4; ++i) coil.oriP4[i] = fromBigEndian<double>(slot + 32 + 8 * i);
  coil.coilTurns = fromBigEndian<int16_t>(slot + 64);
  coil.coilArea = fromBigEndian<double>(slot + 72);
}

// Position and normal need the same change of axes, or the normal would no longer fit its coil. A
// file point (x, y, z) lies at (y, z, -x) in the system's axes. Calling this twice on a coil would
// turn it twice.
void toDisplayCm(CMagCoilqv& coil) {
  CCoordinateProcess::cvtCtf_D3Dqv(coil.posP4[0], coil.posP4[1], coil.posP4[2]);
  CCoordinateProcess::cvtCtf_D3Dqv(coil.oriP4[0], coil.oriP4[1], coil.oriP4[2]);
  coil.convertCTFm2qvCm();
}

}  // namespace

// The file's type number is the position in the table, so entries must not be moved or removed: 0
// gives 10, 5 gives 101, 29 gives 4000, and 30 or a negative number gives -1.
int CCtfDatasetReader::ctfSensorTypeToChannelType(int index) {
  static const int codes[] = {10,  11,  12,  13,  100, 101, 102, 103, 300, 302, 400,  600, 700,  800,  401,
                              900, 903, 701, 402, 601, 602, 303, 354, 200, 5001, 901, 1000, 1001, 1002, 4000};
  if (index < 0 || index >= static_cast<int>(sizeof(codes) / sizeof(codes[0]))) return -1;
  return codes[index];
}

// Reads the blocks in file order, because later ones need earlier results: the description length
// places the filters, the channel count sizes the name and sensor tables, and the sensors take the
// names. basePath must end with its dot, as "run." gives "run.res4". Returns 1 even when the
// coefficients were dropped; after a 0, the dataset may already hold part of the header.
int CCtfDatasetReader::readResourceFile(const CString& basePath) {
  CFile file;
  CFileException error;
  if (!file.Open(basePath + "res4", CFile::modeRead | CFile::shareDenyNone, &error)) {
    CString text;
    text.Format("Can't open file %s, error = %u\n", basePath.GetString(), static_cast<unsigned>(error.m_cause));
    AfxMessageBox(text);
    return 0;
  }
  // A short read or a record that cannot be read ends the read without a further message.
  try {
    if (!checkResourceMagic(file)) {
      AfxMessageBox("Invalid (MEG42RS) CTF resource file");
      return 0;
    }
    // The first 0 stops the chain. The names, sensors and coefficients have no seek of their own
    // and start where the block before them ended, so the order cannot be changed.
    if (!readGeneralInfo(file) || !readFilterInfo(file) || !readChannelNames(file) || !readSensorRecords(file))
      return 0;
    if (!readCoefficientRecords(file)) {
      // The recording reads without them; only the synthetic gradients cannot be formed.
      CString text;
      text.Format("The CTF resource file %sres4 is cut short in its noise-cancellation coefficients: they were "
                  "dropped, and the gradient order of the data cannot be changed.",
                  basePath.GetString());
      AfxMessageBox(text);
    }
  } catch (const CFileException&) {
    // A read error of the device counts as a short read.
    return 0;
  }
  return 1;
}

// Eight bytes are compared, the closing zero included, so a longer word that merely starts with
// the same seven letters is refused.
int CCtfDatasetReader::checkResourceMagic(CFile& file) {
  char magic[8] = {};
  if (!readExact(file, magic, sizeof(magic))) return 0;
  // MEG41RS files of older acquisition software share the layout (the real recordings that
  // come with the system's tests are of that kind), so they are read as well.
  return std::memcmp(magic, "MEG42RS\0", 8) == 0 || std::memcmp(magic, "MEG41RS\0", 8) == 0 ? 1 : 0;
}

// Takes the block in one read and picks the fields by their file offset. It also leaves the
// description length in m_nRunDescriptionLength, from which readFilterInfo finds its start.
int CCtfDatasetReader::readGeneralInfo(CFile& file) {
  file.Seek(8, CFile::begin);
  unsigned char g[kGeneralEnd] = {};  // indexed by file offset; bytes 0 to 7 stay unused
  if (!readExact(file, g + 8, kGeneralEnd - 8)) return 0;
  CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  info.appName = textField(g + 8, 256);
  info.dataOrigin = textField(g + 264, 256);
  info.dataDescription = textField(g + 520, 256);
  info.trials4Avrg = fromBigEndian<int16_t>(g + 776);
  info.dataTime = textField(g + 778, 255);
  info.dataDate = textField(g + 1033, 255);
  info.samplesPerTrial = info.orgSamplesPerTrial = fromBigEndian<int32_t>(g + 1288);
  info.channels = fromBigEndian<int16_t>(g + 1292);
  info.sampleRate = info.orgSampleRate = fromBigEndian<double>(g + 1296);
  info.epochTime = fromBigEndian<double>(g + 1304);
  info.trials = fromBigEndian<int16_t>(g + 1312);
  info.preTrigPts = info.orgPreTrigPts = fromBigEndian<int32_t>(g + 1316);
  info.trialsDone = fromBigEndian<int16_t>(g + 1320);
  info.trialsDisplay = fromBigEndian<int16_t>(g + 1322);
  info.saveTrials = fromBigEndian<int32_t>(g + 1324);
  info.triggerMode = fromBigEndian<int16_t>(g + 1340);
  // The trigger bytes (1328 to 1339) come before the mode that tells how to read them, so the mode
  // is fetched first. The bytes 00 00 01 00 mean primary trigger 0 and second secondary trigger 1
  // in mode 0, but primary trigger 256 in mode 1.
  const unsigned char* trigger = g + 1328;
  if (info.triggerMode == 0) {
    info.primaryTrigger = trigger[0];
    for (int i = 0; i < 8; ++i) info.secondaryTriggers[i] = trigger[1 + i];
    info.triggerMask = trigger[9];
  } else if (info.triggerMode == 1) {
    info.primaryTrigger = static_cast<int>(fromBigEndian<uint32_t>(trigger));
    info.triggerMask = static_cast<int>(fromBigEndian<uint32_t>(trigger + 4));
  } else {
    // An unknown mode does not end the read: the trigger fields keep the values they had, and the
    // rest of the block is still taken.
    AfxMessageBox("Trigger format error!");
  }
  info.acceptReject = fromBigEndian<int32_t>(g + 1344);
  info.runTimeDisplay = fromBigEndian<int16_t>(g + 1348);
  info.zeroHead = fromBigEndian<int32_t>(g + 1352);
  info.artifactMode = fromBigEndian<int32_t>(g + 1356);
  info.runName = textField(g + 1360, 32);
  info.runTitle = textField(g + 1392, 256);
  info.instruments = textField(g + 1648, 32);
  info.collectionDescriptor = textField(g + 1680, 32);
  info.subjectId = textField(g + 1712, 32);
  info.operatorName = textField(g + 1744, 32);
  info.sensorFileName = textField(g + 1776, 60);
  const int length = fromBigEndian<int32_t>(g + 1836);
  info.runDescriptionLength = length;
  m_nRunDescriptionLength = length;
  // Cleared before the length is looked at, so that a recording without a description does not
  // show that of an earlier read.
  info.runDescription.Empty();
  // A negative length would put the filter block inside the general block: refused.
  if (length < 0) return 0;
  if (length > 0) {
    // Tested before the buffer is made: a damaged length could otherwise ask for up to 2 GB.
    if (remaining(file) < static_cast<ULONGLONG>(length)) return 0;
    std::vector<unsigned char> text(static_cast<size_t>(length));
    if (!readExact(file, text.data(), text.size())) return 0;
    info.runDescription = textField(text.data(), length);
  }
  return 1;
}

// Each filter is an 18-byte head followed by its parameters as doubles, so a filter's place is
// known only after the one before it is read. A count of zero or less leaves the list empty and
// still succeeds.
int CCtfDatasetReader::readFilterInfo(CFile& file) {
  file.Seek(static_cast<LONGLONG>(kGeneralEnd) + m_nRunDescriptionLength, CFile::begin);
  unsigned char countBytes[2];
  if (!readExact(file, countBytes, 2)) return 0;
  const int count = fromBigEndian<int16_t>(countBytes);
  CMEGRecordInfo& info = *m_pDataset->getMEGRecordInfoqv();
  // The loop appends; without this a second read into the same dataset would add its filters to
  // the old ones.
  info.clearFilterInfo();
  for (int f = 0; f < count; ++f) {
    unsigned char head[18];
    if (!readExact(file, head, sizeof(head))) return 0;
    const int params = fromBigEndian<int16_t>(head + 16);
    std::vector<unsigned char> values;
    if (params > 0) {
      if (remaining(file) / 8 < static_cast<ULONGLONG>(params)) return 0;
      values.resize(static_cast<size_t>(params) * 8);
      if (!readExact(file, values.data(), values.size())) return 0;
    }
    // Made only once its bytes are in memory, so a short read above returns without a half-filled
    // filter to free.
    auto* filter = new ONLINE_FILTER_INFO();
    filter->frequency = fromBigEndian<double>(head);
    filter->filterClass = fromBigEndian<int32_t>(head + 8);
    filter->filterType = fromBigEndian<int32_t>(head + 12);
    filter->paramCount = params;
    if (params > 0) {
      filter->params = new double[static_cast<size_t>(params)];
      for (int i = 0; i < params; ++i) filter->params[i] = fromBigEndian<double>(values.data() + 8 * i);
    }
    info.filterInfos.Add(filter);
  }
  // The table has no fixed place. With an empty description and one filter of two parameters it
  // starts at 1844 + 2 + 18 + 16 = 1880.
  m_nChannelTablePosition = file.GetPosition();
  return 1;
}

// Fills two arrays that share the channel index: the full name ("MLC11-606") and the part before
// the first dash ("MLC11"). readSensorRecords looks up the full one by the same index, so it must
// run afterwards.
int CCtfDatasetReader::readChannelNames(CFile& file) {
  m_arrChannelNames.RemoveAll();
  m_arrShortNames.RemoveAll();
  const int channels = m_pDataset->getMEGRecordInfoqv()->channels;
  // Refused before the cast to size_t, which would turn -1 into an enormous count.
  if (channels <= 0) return 0;
  std::vector<unsigned char> block;
  if (!readRecords(file, static_cast<size_t>(channels), kNameField, block)) return 0;
  for (int c = 0; c < channels; ++c) {
    const CString name = nameField(block.data() + kNameField * c, kNameField);
    // Find gives -1 without a dash; a dash at 0 would leave an empty short name. In both cases the
    // whole name is kept.
    const int dash = name.Find(u'-');
    m_arrChannelNames.Add(name);
    m_arrShortNames.Add(dash > 0 ? name.Left(dash) : name);
  }
  return 1;
}

// Builds one sensor with its squid for each channel, in channel order, so the position in
// m_arrSensors equals the channel index. If memory runs out, the sensors already added stay in the
// array until the next clearSensors.
int CCtfDatasetReader::readSensorRecords(CFile& file) {
  clearSensors();  // the sensors of an earlier read
  const int channels = m_pDataset->getMEGRecordInfoqv()->channels;
  if (channels <= 0) return 0;
  std::vector<unsigned char> block;
  if (!readRecords(file, static_cast<size_t>(channels), kSensorRecord, block)) return 0;
  for (int c = 0; c < channels; ++c) {
    const unsigned char* r = block.data() + kSensorRecord * c;
    // Held by the pointer until it is handed to the array, so a return in between deletes it. The
    // squid is made only when the sensor exists and therefore cannot be left without an owner.
    std::unique_ptr<CMEGSensorqv> sensor(new (std::nothrow) CMEGSensorqv());
    CMegSquidqv* squid = sensor ? new (std::nothrow) CMegSquidqv() : nullptr;
    if (!sensor || !squid) {
      AfxMessageBox("Is memory enough for making MEG sensors?!");
      return 0;
    }
    sensor->attachSquidModel(squid);  // the sensor owns it from here
    sensor->hardwareType = CMEGSensor::hwSquid;
    // A type outside the table gives -1, but the sensor is still added: leaving it out would shift
    // those after it against their channels.
    sensor->channelType = ctfSensorTypeToChannelType(fromBigEndian<int16_t>(r));
    // The sensor carries its channel's recorded name, by which the coefficient records find it.
    if (c < m_arrChannelNames.GetSize()) sensor->rawName = sensor->showName = m_arrChannelNames[c];
    squid->runNumber = fromBigEndian<int16_t>(r + 2);
    const int coilShape = fromBigEndian<int32_t>(r + 4);
    squid->properGain = fromBigEndian<double>(r + 8);
    squid->gainFactor2 = fromBigEndian<double>(r + 16);
    squid->gainFactor3 = fromBigEndian<double>(r + 24);
    squid->gainOffset = fromBigEndian<double>(r + 32);
    squid->coilCount = fromBigEndian<int16_t>(r + 40);
    squid->reserveCount = squid->coilCount;
    squid->gradOrderNo = fromBigEndian<int16_t>(r + 42);
    // The recorded order was formed with the real coefficients, without adaptive balancing.
    squid->realIdealCoefMode = true;
    squid->adaptiveBalance = false;
    squid->auxCode = fromBigEndian<int32_t>(r + 44);  // stimulus polarity
    sensor->sensorGain();
    // Coil k of both frames is read in one pass: dewar at 48 + 80k, head at 688 + 80k. For k = 7
    // these are 608 and 1248, whose slots end exactly at 688 and at the record's end, 1328; a
    // larger bank would run into the next record.
    for (int k = 0; k < CMegGrdBsc::kBankSize; ++k) {
      CMagCoilqv& dewar = squid->dewarCoils[k];
      CMagCoilqv& head = squid->headCoils[k];
      dewar.coilShape = coilShape;
      readCoil(r + 48 + kCoilSlot * k, dewar);
      readCoil(r + 688 + kCoilSlot * k, head);
      // A head slot with no turns or area takes those of the same coil in the dewar frame. This is
      // done before toDisplayCm, while both coils are still in the file's units.
      if (head.coilTurns == 0) head.coilTurns = dewar.coilTurns;
      if (head.coilArea == 0.0) head.coilArea = dewar.coilArea;
      toDisplayCm(dewar);
      toDisplayCm(head);
    }
    // From here the array holds the sensor.
    m_arrSensors.Add(sensor.release());
  }
  return 1;
}

// No coefficients at all is a valid file and gives 1; a missing count or a table that does not fit
// gives 0, which readResourceFile reports without failing the read. Nothing reaches the manager
// unless the whole table was read.
int CCtfDatasetReader::readCoefficientRecords(CFile& file) {
  unsigned char countBytes[2];
  if (!readExact(file, countBytes, 2)) return 0;
  const int count = fromBigEndian<int16_t>(countBytes);
  if (count <= 0) return 1;
  std::vector<unsigned char> block;
  if (!readRecords(file, static_cast<size_t>(count), kCoefRecord, block)) return 0;
  CCoefficientDataqv* sets = new (std::nothrow) CCoefficientDataqv[static_cast<size_t>(count)];
  if (!sets) return 0;
  for (int k = 0; k < count; ++k) {
    const unsigned char* r = block.data() + kCoefRecord * k;
    CCoefficientDataqv& set = sets[k];
    set.m_sensorName = nameField(r, 32);
    set.m_coefType = fromBigEndian<uint32_t>(r + 32);
    // Clamped before it is stored, since m_coef and m_refName are filled up to this number: -3
    // becomes 0 and 60 becomes 50.
    int used = fromBigEndian<int16_t>(r + 40);
    // A count outside 0 to 50 cannot fit the record: only what the record holds is taken.
    if (used < 0) used = 0;
    if (used > kMaxCoefficients) used = kMaxCoefficients;
    set.m_nCoef = used;
    for (int i = 0; i < used; ++i) {
      // The name ends at its first zero byte; what follows in the field is not part of it.
      set.m_refName[i] = nameField(r + 42 + 31 * i, 31);
      // Name i and coefficient i belong together though they lie in separate tables. The names
      // step by 31 bytes, not 32: name 1 is at 73 and name 49 ends at 1592, where the coefficients
      // begin.
      set.m_coef[i] = fromBigEndian<double>(r + 1592 + 8 * i);
    }
  }
  // The manager takes the block over.
  return m_pDataset->getMEGRecordInfoqv()->getSensorCoefficientqv()->addCoefficientsData(count, sets);
}
