// The information, head-coil, digitised-position and virtual-channel files of a CTF dataset.
#include "readers/ctf/CtfDatasetReader.h"

#include "afx/Archive.h"
#include "afx/ByteOrder.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "core/geometry/CoordinateProcess.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/electric/MEGRecordInfo.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

// The line as UTF-8 bytes, because std::sscanf and the number scanners below work on char text and
// not on CString.
std::string narrow(const CString& line) { return line.toUtf8(); }

// A failed open is reported with a message box and returned as false. The callers therefore test
// CFile::Exists first, so that a folder without one of these optional files passes without a
// message.
bool openQuietly(const CString& path, CFile& file, UINT share = CFile::shareDenyNone) {
  if (file.Open(path, CFile::modeRead | share)) return true;
  AfxMessageBox("Open file Failed");
  return false;
}

// A short read counts as a failure, so a value cut off by the end of the file is not taken as a
// whole one.
bool readExact(CFile& file, void* buffer, size_t count) { return file.Read(buffer, count) == count; }

// The lengths are unsigned: a position at or past the end has to give 0 here, since the plain
// difference would wrap round to a huge number.
ULONGLONG remaining(const CFile& file) {
  const ULONGLONG length = file.GetLength(), position = file.GetPosition();
  return length > position ? length - position : 0;
}

// One big-endian value of the file.
template <class T>
bool readBigEndian(CFile& file, T& v) {
  // The bytes go into a local buffer first, so v keeps its earlier value when the file ends inside
  // the value. The record fields read through here rely on this.
  unsigned char b[sizeof(T)];
  if (!readExact(file, b, sizeof(T))) return false;
  v = afx::fromBigEndian<T>(b);
  return true;
}

// count bytes of the file, refused when it cannot hold them.
bool readBytes(CFile& file, int32_t count, std::vector<char>& out) {
  // The length comes from the file and is checked before the buffer is made: a length of
  // 2,000,000,000 with 500 bytes left is refused instead of being allocated.
  if (count < 0 || remaining(file) < static_cast<ULONGLONG>(count)) return false;
  out.assign(static_cast<size_t>(count), 0);
  // A count of 0 succeeds with an empty buffer and does not touch the file.
  return count == 0 || readExact(file, out.data(), out.size());
}

// Consumes the four bytes it tests, so the reading position then stands at the first entry. The
// information file and each block nested in it begin with this mark.
bool signatureOk(CFile& file) {
  char s[4];
  return readExact(file, s, 4) && std::memcmp(s, "WS1_", 4) == 0;
}

std::u16string toU16(const std::string& s) { return CString(s.c_str()).toUtf16(); }

}  // namespace

// Electrode positions of the text side files are centimetres in CTF axes; the system keeps them
// in millimetres in display axes, as it keeps the head coils.
void ctfCentimetresToDisplay(float cx, float cy, float cz, double& x, double& y, double& z) {
  // The scale is changed before the axes, so 1.5 cm enters the conversion as 15.0 mm. The
  // conversion then works on the three values in place.
  x = static_cast<double>(cx) * 10.0;
  y = static_cast<double>(cy) * 10.0;
  z = static_cast<double>(cz) * 10.0;
  CCoordinateProcess::cvtCtf_D3Dqv(x, y, z);
}

namespace {

}  // namespace

// ---- head-coil file ---------------------------------------------------------------------

int CCtfDatasetReader::readCoilPoint(CArchive& ar, double& x, double& y, double& z) {
  // Expects three lines in the order x, y, z. The results are written as the lines are read, so
  // after a return of 0 the outputs may be partly filled and must not be used.
  const char* axes[3] = {"x =", "y =", "z ="};
  double* out[3] = {&x, &y, &z};
  CString line;
  for (int i = 0; i < 3; ++i) {
    char name[2048] = {};
    float value = 0;
    // A line for another axis, or the next coil's header, ends the point here instead of giving
    // its number to the wrong axis. That line has been consumed by then.
    if (!readLine(ar, line) || line.Find(axes[i]) < 0) return 0;
    // Both parts must convert: "x = 2.5" gives the name "x" and the value 2.5, which is stored as
    // 25.0 mm. The width 2047 leaves one byte of name for the closing zero.
    if (std::sscanf(narrow(line).c_str(), "%2047s = %f", name, &value) != 2) return 0;
    *out[i] = static_cast<double>(value) * 10.0;
  }
  // The axes are converted once all three values are there, because the conversion takes the point
  // as a whole.
  CCoordinateProcess::cvtCtf_D3Dqv(x, y, z);
  return 1;
}

// Finds out how many coils a block has by reading the first block and looking at what follows it.
// Gives 2 for blocks of three coils, 1 for blocks of five, 0 when a coil's coordinates cannot be
// read and -1 when the file ends too early. It uses up the lines it reads, so the callers start
// again from the beginning of the file.
int CCtfDatasetReader::probeHeadCoilLayout(CArchive& ar) {
  CString line;
  double x, y, z;
  const char* first[3] = {"nasion coil position", "left ear coil position", "right ear coil position"};
  for (const char* header : first) {
    if (!readLine(ar, line)) return -1;
    // Coordinates are read only after the expected header. Any other line is passed over as a
    // single line, and the probe goes on with the next header.
    if (line.Find(header) >= 0 && !readCoilPoint(ar, x, y, z)) return 0;
  }
  if (!readLine(ar, line)) return -1;
  // A second nasion header right after the right ear means that a new block begins, so the blocks
  // hold three coils. Otherwise the inion and Cz coils are looked for next.
  if (line.Find("nasion coil position") >= 0) return 2;
  if (line.Find("inion coil position") >= 0 && !readCoilPoint(ar, x, y, z)) return 0;
  if (!readLine(ar, line)) return -1;
  if (line.Find("Cz coil position") >= 0 && !readCoilPoint(ar, x, y, z)) return 0;
  return 1;
}

// Reads one set into the dataset. The first line names both the coil and the set: a nasion header
// with "measured" and "dewar" selects the measured dewar set. The two ear headers that follow are
// tested for the ear alone, as the set is already chosen.
int CCtfDatasetReader::readFiducialSet(CArchive& ar) {
  CString line;
  if (!readLine(ar, line)) return 0;
  CFiducialqv* set = nullptr;
  if (line.Find("standard") >= 0 && line.Find("dewar") >= 0)
    set = m_pDataset->getFidDewarStd();
  else if (line.Find("measured") >= 0 && line.Find("dewar") >= 0)
    set = m_pDataset->getFidDewarMsr();
  else if (line.Find("measured") >= 0 && line.Find("head") >= 0)
    set = m_pDataset->getFidHeadMsr();
  // A line that names no set costs just that line and changes nothing, so repeated calls move
  // through the file line by line until a set begins.
  if (!set) return 0;
  // The count starts again because the sets belong to the dataset and may hold points of an
  // earlier read. Each point stored below raises it by one.
  set->totalFidPts = 0;
  auto point = [&](int k) -> int {
    CFiduciaryPtqv& p = set->fidPt[k];
    double x, y, z;
    if (!readCoilPoint(ar, x, y, z)) return 0;
    p.setFidPtPosition(x, y, z);
    p.isSet = 1;
    ++set->totalFidPts;
    return 1;
  };
  if (line.Find("nasion") >= 0) {
    // The header names the kind of set: a measured set is not marked standard.
    set->spareInt = line.Find("measured") >= 0 ? 1 : 0;
    if (!point(CFiducial::kNasion)) return 0;
  }
  if (!readLine(ar, line)) return 0;
  // A line that is not the expected ear header is used up without storing a point, and the set
  // still counts as read. totalFidPts tells how many points it really received: 2 when one ear is
  // missing.
  if (line.Find("left ear") >= 0 && !point(CFiducial::kLeft)) return 0;
  if (!readLine(ar, line)) return 0;
  if (line.Find("right ear") >= 0 && !point(CFiducial::kRight)) return 0;
  return 1;
}

int CCtfDatasetReader::readHeadCoilMeasured(const CString& basePath) {
  if (!m_pDataset) return 0;
  const CString path = basePath + "hc";
  if (!CFile::Exists(path)) return 0;
  CFile file;
  if (!openQuietly(path, file)) return 0;
  int sets = 0;
  try {
    {
      CArchive ar(&file, CArchive::load);
      // The probe has its own archive in its own scope. An archive reads ahead in blocks, so it
      // must be gone before the file is rewound, and the sets are then read through a new one.
      if (probeHeadCoilLayout(ar) <= 0) return 1;
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // Calls that meet a line outside a set return 0 and are simply repeated, which skips the extra
    // coils of a five-coil block. The limit of 100 calls ends the search in a file with fewer than
    // three sets, where the calls at the end of the file keep returning 0.
    for (int calls = 0; calls < 100 && sets < 3; ++calls)
      if (readFiducialSet(ar)) ++sets;
  } catch (const CException&) {
    // Points stored before the error stay in the dataset, but the steps below are not run.
    AfxMessageBox("Read head position error!");
    return 0;
  }
  // Reached once the probe has found a layout, whatever number of sets was read, 0 included.
  m_pDataset->setFidHeadMeasure2work();
  CHeadLocalizationqv* head = m_pDataset->getHeadLocationDataset();
  head->headLocalType = 1;
  // Three, even for a file with five coils per block: readFiducialSet stores the nasion and the
  // two ears and nothing else.
  head->fidCoilCount = 3;
  return sets;
}

// Stricter than readFiducialSet: each header must be the one expected at its place. On a return of
// 0 the set may be partly filled, so the caller drops it. A nasion header that names neither kind
// leaves the set's flag as it was.
int CCtfDatasetReader::readHeadCoilBlock(CArchive& ar, int layout, CFiducialqv& set) {
  // The rows stand in the order of the file, and the first three alone make up a block of layout
  // 2. A new row or another order changes which header is expected at each place.
  static const struct {
    const char* header;
    int point;
  } coils[] = {{"nasion coil position", CFiducial::kNasion},
               {"left ear coil position", CFiducial::kLeft},
               {"right ear coil position", CFiducial::kRight},
               {"inion coil position", CFiducial::kInion},
               {"Cz coil position", CFiducial::kTop}};
  const int count = layout == 2 ? 3 : 5;
  set.totalFidPts = 0;
  CString line;
  // Each coil of the block in its order, its header naming it; anything else ends the block
  // unread rather than taking coordinates for the wrong coil.
  for (int k = 0; k < count; ++k) {
    if (!readLine(ar, line) || line.Find(coils[k].header) < 0) return 0;
    if (k == 0) {
      // The nasion header tells a set of standard positions from a measured one (the files
      // spell "stadard" too).
      if (line.Find("measured") >= 0)
        set.spareInt = 1;
      else if (line.Find("standard") >= 0 || line.Find("stadard") >= 0)
        set.spareInt = 0;
    }
    double x, y, z;
    if (!readCoilPoint(ar, x, y, z)) return 0;
    CFiduciaryPtqv& p = set.fidPt[coils[k].point];
    p.setFidPtPosition(x, y, z);
    p.isSet = 1;
    ++set.totalFidPts;
  }
  return 1;
}

int CCtfDatasetReader::readHeadCoilBlocks(const CString& basePath) {
  if (!m_pDataset) return 0;
  const CString path = basePath + "hc";
  if (!CFile::Exists(path)) return 0;
  CHeadLocalizationqv* head = m_pDataset->getHeadLocationDataset();
  // The old records are dropped once the file is known to exist. Without a file they stay as they
  // were; with a file that cannot be opened the list ends up empty.
  head->cleanFiducialPA();
  m_pHeadLocalizationList = &head->fidPAList;
  int blocks = 0;
  CFile file;
  if (openQuietly(path, file)) {
    try {
      int layout;
      {
        CArchive ar(&file, CArchive::load);
        layout = probeHeadCoilLayout(ar);
      }
      // The layouts are 1 and 2; with 0 or -1 no block is read and the list stays empty.
      if (layout > 0) {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        while (blocks < 3) {
          // The record belongs to the unique_ptr until its block is complete. A block that fails
          // is freed on leaving the loop, and the list receives complete records only.
          std::unique_ptr<FIDRECORD> record(new (std::nothrow) FIDRECORD());
          if (!record || !readHeadCoilBlock(ar, layout, record->fiducial)) break;
          m_pHeadLocalizationList->Add(record.release());
          ++blocks;
        }
        // Run after the loop, when the records are all in the list, and also when no block was
        // read.
        head->initSensorFiducial2HeadCenter();
      }
    } catch (const CException&) {
      // Blocks added before the error stay in the list and are counted in the result.
      AfxMessageBox("Read head position error!");
    }
  }
  // The pointer leads into the dataset's own head record, so it is cleared at the end of the read,
  // after a caught error as well.
  m_pHeadLocalizationList = nullptr;
  return blocks;
}

// ---- digitised positions and virtual channels ---------------------------------------------

int CCtfDatasetReader::readPolhemusFile(const CString& filePath) {
  if (!m_pDataset || !CFile::Exists(filePath)) return 0;
  CFile file;
  if (!openQuietly(filePath, file)) return 0;
  // Each point goes to the electrode of its number in every trial. The points are gathered
  // first and then set trial by trial, so that every trial is opened once, not once a point; of
  // several points of one number the last counts, and numbers that no electrode has are left.
  std::map<int, std::array<float, 3>> points;
  try {
    CArchive ar(&file, CArchive::load);
    CString line;
    int count = 0;
    // The first line gives the number of points. An empty file, or a first line without a number,
    // leaves the electrodes unchanged and still returns 1.
    if (!readLine(ar, line) || !leadingInt(line, count)) return 1;
    for (int i = 0; i < count; ++i) {
      int number = 0;
      float x = 0, y = 0, z = 0;
      if (!readLine(ar, line)) break;
      const std::string text = narrow(line);
      const char* p = text.c_str();
      // Each scan goes on where the one before stopped, so "12 1.5 0 -2" is point 12 at 1.5, 0 and
      // -2 cm. The first line that does not fit ends the list, and the points before it are used.
      if (!scanInt(p, number) || !scanFloat(p, x) || !scanFloat(p, y) || !scanFloat(p, z)) break;
      points[number] = {x, y, z};
    }
  } catch (const CException&) {
    // The read goes on after the message: points gathered before the error are still given to the
    // electrodes.
    AfxMessageBox("Reading trigger error!");
  }
  // The numbers that the electrodes of the EEG channels carry. Testing a point against them first
  // spares a search through each trial for points that no electrode has. Without a trial the set
  // stays empty and no position is changed.
  std::set<int> numbers;
  if (CMDTrialqv* trial = m_pDataset->getTrialqv(-1)) {
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      const CMDChannelqv* channel = trial->getChannel(c);
      const CEEGelectrodeqv* electrode = channel && channel->isEEGChannel() ? channel->getEegElectrode(0) : nullptr;
      if (electrode) numbers.insert(electrode->digitizerId);
    }
  }
  // Recorded trials take the positions through the model they are made from, without opening
  // each of them.
  if (m_pDataset->hasRecordedModel()) {
    m_pDataset->changeRecordedModel([&](CMDTrialqv& trial) {
      for (const auto& [number, xyz] : points) {
        if (!numbers.count(number)) continue;
        double x, y, z;
        ctfCentimetresToDisplay(xyz[0], xyz[1], xyz[2], x, y, z);
        trial.setEEG_electrodesPositionPohemus(number, x, y, z);
      }
      return true;
    });
    // The model has passed the positions on to its trials, so the loop below, which goes through
    // the trials one by one, must not run as well.
    return 1;
  }
  for (int t = 0; t < m_pDataset->getTotalTrial(); ++t) {
    for (const auto& [number, xyz] : points) {
      if (!numbers.count(number)) continue;
      // Centimetres in the CTF head frame, as the electrode file gives them.
      double x, y, z;
      ctfCentimetresToDisplay(xyz[0], xyz[1], xyz[2], x, y, z);
      m_pDataset->setEEG_electrodesPositionPohemus(number, x, y, z, t, false);
    }
  }
  return 1;
}

// The result says whether the file was there and could be opened: 1 also after a reading error,
// which is reported by its message.
int CCtfDatasetReader::readVirtualChannels(const CString& basePath) {
  // This file lies in the folder itself under a fixed name, unlike the side files whose names are
  // the base path with an ending added.
  const CString path = getFilePathDir(basePath) + "VirtualChannels";
  if (!CFile::Exists(path)) return 0;
  CFile file;
  if (!openQuietly(path, file, CFile::shareCompat)) return 0;
  try {
    CArchive ar(&file, CArchive::load);
    CString line;
    // Nothing of the file is kept: it is only read through.
    while (readLine(ar, line)) {
    }
  } catch (const CException&) {
    AfxMessageBox("Reading virtual channel error!");
  }
  return 1;
}

// ---- information file -------------------------------------------------------------------

int CCtfDatasetReader::readInfoDs(const CString& filePath) {
  if (!m_pDataset || !CFile::Exists(filePath)) return 0;
  CFile file;
  if (!openQuietly(filePath, file)) return 0;
  // Reset for each file, because an exception inside a nested block skips the step that lowers the
  // depth, and the next file would then start with part of its allowance used up.
  m_nInfoDsDepth = 0;
  try {
    if (!signatureOk(file)) return 0;  // not an information file: passed over
    // Entries are stored as they are met, so after a return of 0 the record keeps the fields read
    // before the failure.
    return parseInfoDsEntries(file);
  } catch (const CException&) {
    AfxMessageBox("Reading trigger error!");
    return 0;
  }
}

// An entry is a four-byte name length, the name, a four-byte type and the value: "_PATIENT_ID" is
// stored with the length 11. The same loop serves the file and each nested block, and each level
// ends at its own end entry. A file that stops before that entry gives 0.
int CCtfDatasetReader::parseInfoDsEntries(CFile& file) {
  for (;;) {
    int32_t length = 0;
    std::vector<char> nameBytes;
    if (!readBigEndian(file, length) || !readBytes(file, length, nameBytes)) return 0;
    // The name up to its first zero byte; a name of length 0 is empty.
    std::string name(nameBytes.begin(), nameBytes.end());
    // Without this cut a name stored with a closing zero would not equal its entry in the tables
    // of storeInfoDsEntry.
    name.resize(std::strlen(name.c_str()));
    // No type or value is read for the end entry, so after a nested block the position stands at
    // the next entry of the enclosing block.
    if (name.find("EndOfParameters") != std::string::npos) return 1;
    int32_t type = 0;
    if (!readBigEndian(file, type)) return 0;
    if (!storeInfoDsEntry(file, name, type)) return 0;
  }
}

int CCtfDatasetReader::readInfoDsBlock(CFile& file) {
  // Blocks nest only a level or two in real files; a file nesting them without end is refused
  // before the nesting can exhaust the stack.
  constexpr int kMaxDepth = 64;
  // Blocks call themselves through parseInfoDsEntries and storeInfoDsEntry. The first enters at
  // depth 0 and the 64th at depth 63; the 65th is refused, which ends the whole read.
  if (m_nInfoDsDepth >= kMaxDepth) return 0;
  ++m_nInfoDsDepth;
  const int ok = signatureOk(file) && parseInfoDsEntries(file) ? 1 : 0;
  --m_nInfoDsDepth;
  return ok;
}

int CCtfDatasetReader::readInfoDsText(CFile& file, CString& field) {
  int32_t length = 0;
  std::vector<char> bytes;
  if (!readBigEndian(file, length) || !readBytes(file, length, bytes)) return 0;
  // An empty text leaves the field as it was instead of clearing it.
  if (length == 0) return 1;
  field = ansiFieldToText(bytes.data(), bytes.size());
  field.Trim();
  return 1;
}

int CCtfDatasetReader::readInfoDsDouble(CFile& file, double& field) { return readBigEndian(file, field) ? 1 : 0; }

int CCtfDatasetReader::readInfoDsInt(CFile& file, int& field) {
  // Read as a 32-bit value because the file stores four bytes, whatever the size of int.
  int32_t v = 0;
  if (!readBigEndian(file, v)) return 0;
  field = v;
  return 1;
}

int CCtfDatasetReader::readInfoDsUShort(CFile& file, uint16_t& field) { return readBigEndian(file, field) ? 1 : 0; }

// Reads a value by its type, both to collect it as text and to bring the position to the next
// entry. Each case must consume exactly the bytes of its type, or the entries after it are read
// from the wrong place.
int CCtfDatasetReader::readInfoDsValue(CFile& file, int type) {
  auto appendText = [&](const std::vector<char>& bytes) {
    CString text;
    bytesToText(bytes.data(), static_cast<int>(bytes.size()), text);
    m_strInfoText += u'\n';
    m_strInfoText += text.toUtf16();
  };
  // Room for one formatted number. snprintf cuts a longer one: a value like 1e100 printed with %f
  // has over a hundred characters and keeps its first 63.
  char buffer[64];
  int32_t i32 = 0;
  std::vector<char> bytes;
  switch (type) {
    case 1:
    case 3:
    case 10:
      if (!readBigEndian(file, i32) || !readBytes(file, i32, bytes)) return 0;
      // An empty value adds nothing, not even the line break that appendText puts in front.
      if (i32 > 0) appendText(bytes);
      return 1;
    case 2:
      // A nested block adds its values to the same text, so the text of an outer block includes
      // those of its inner ones.
      return readInfoDsBlock(file);
    case 4: {
      double d = 0;
      if (!readBigEndian(file, d)) return 0;
      std::snprintf(buffer, sizeof(buffer), "%f \n", d);
      m_strInfoText += toU16(buffer);
      return 1;
    }
    case 5:
      if (!readBigEndian(file, i32)) return 0;
      std::snprintf(buffer, sizeof(buffer), "%d \n", i32);
      m_strInfoText += toU16(buffer);
      return 1;
    case 6:
    case 7: {
      uint16_t u = 0;
      if (!readBigEndian(file, u)) return 0;
      // Both types take two bytes and differ in the sign: the bytes FF FF give -1 for type 6 and
      // 65535 for type 7.
      std::snprintf(buffer, sizeof(buffer), "%d \n", type == 6 ? static_cast<int>(static_cast<int16_t>(u)) : u);
      m_strInfoText += toU16(buffer);
      return 1;
    }
    case 8: {
      // A character of the ANSI code page: a byte above 127 is no UTF-8 of its own.
      char c = 0;
      if (!readExact(file, &c, 1)) return 0;
      m_strInfoText += ansiFieldToText(&c, 1).toUtf16();
      m_strInfoText += u" \n";
      return 1;
    }
    case 9:
      // A field of fixed size, 32 bytes with no length in front.
      if (!readBytes(file, 32, bytes)) return 0;
      appendText(bytes);
      return 1;
    case 11:
    case 12:
    case 13: {
      int32_t count = 0;
      // Lists start with their number of items: type 11 has texts with a length each, type 12
      // texts of 32 bytes and type 13 integers. A count of 0 or less succeeds with no item. A
      // count larger than the file can hold ends with 0 at the first item that cannot be read.
      if (!readBigEndian(file, count)) return 0;
      for (int32_t k = 0; k < count; ++k) {
        if (type == 11) {
          if (!readBigEndian(file, i32)) return 0;
          // An item without text has no bytes after its length, so the next item follows directly.
          if (i32 <= 0) continue;
          if (!readBytes(file, i32, bytes)) return 0;
          appendText(bytes);
        } else if (type == 12) {
          if (!readBytes(file, 32, bytes)) return 0;
          appendText(bytes);
        } else {
          if (!readBigEndian(file, i32)) return 0;
          std::snprintf(buffer, sizeof(buffer), "\n%d", i32);
          m_strInfoText += toU16(buffer);
        }
      }
      return 1;
    }
    case 14:
    case 15:
    case 16:
    case 17:
      if (!readBigEndian(file, i32)) return 0;
      std::snprintf(buffer, sizeof(buffer), "\n%d", i32);
      m_strInfoText += toU16(buffer);
      return 1;
    default:
      // The size of an unknown type is not known either, so the next entry cannot be found. The 0
      // passes up through the enclosing blocks and ends the read.
      return 0;
  }
}

// Finds the field by the exact name. For the names in the tables the entry's own type is not
// looked at: the table decides how many bytes are read. A name put into the wrong table would
// therefore also shift the reading of the entries after it. The dataset must be set, as readInfoDs
// has checked.
int CCtfDatasetReader::storeInfoDsEntry(CFile& file, const std::string& name, int type) {
  CMEGRecordInfo& r = *m_pDataset->getMEGRecordInfoqv();
  struct TextField {
    const char* name;
    CString CMEGRecordInfo::*field;
  };
  static const TextField texts[] = {
      {"_PATIENT_UID", &CMEGRecordInfo::patientUid},
      {"_PATIENT_NAME_FIRST", &CMEGRecordInfo::patientNameFirst},
      {"_PATIENT_NAME_MIDDLE", &CMEGRecordInfo::patientNameMiddle},
      {"_PATIENT_NAME_LAST", &CMEGRecordInfo::patientNameLast},
      {"_PATIENT_ID", &CMEGRecordInfo::patientId},
      {"_PATIENT_BIRTHDATE", &CMEGRecordInfo::patientBirthDate},
      {"_PATIENT_PACS_NAME", &CMEGRecordInfo::patientPacsName},
      {"_PATIENT_PACS_UID", &CMEGRecordInfo::patientPacsUid},
      {"_PATIENT_INSTITUTE", &CMEGRecordInfo::patientInstitute},
      {"_PROCEDURE_UID", &CMEGRecordInfo::procedureUid},
      {"_PROCEDURE_ACCESSIONNUMBER", &CMEGRecordInfo::procedureAccessionNumber},
      {"_PROCEDURE_TITLE", &CMEGRecordInfo::procedureTitle},
      {"_PROCEDURE_SITE", &CMEGRecordInfo::procedureSite},
      {"_PROCEDURE_STARTEDDATETIME", &CMEGRecordInfo::procedureStartedDateTime},
      {"_PROCEDURE_CLOSEDDATETIME", &CMEGRecordInfo::procedureClosedDateTime},
      {"_PROCEDURE_COMMENTS", &CMEGRecordInfo::procedureComments},
      {"_PROCEDURE_LOCATION", &CMEGRecordInfo::procedureLocation},
      {"_DATASET_UID", &CMEGRecordInfo::datasetUid},
      {"_DATASET_PATIENTUID", &CMEGRecordInfo::datasetPatientUid},
      {"_DATASET_PROCEDUREUID", &CMEGRecordInfo::datasetProcedureUid},
      {"_DATASET_STATUS", &CMEGRecordInfo::datasetStatus},
      {"_DATASET_RPFILE", &CMEGRecordInfo::datasetRpFile},
      {"_DATASET_PROCSTEPTITLE", &CMEGRecordInfo::datasetProcStepTitle},
      {"_DATASET_PROCSTEPPROTOCOL", &CMEGRecordInfo::datasetProcStepProtocol},
      {"_DATASET_PROCSTEPDESCRIPTION", &CMEGRecordInfo::datasetProcStepDescription},
      {"_DATASET_COLLECTIONDATETIME", &CMEGRecordInfo::datasetCollectionDateTime},
      {"_DATASET_COLLECTIONSOFTWARE", &CMEGRecordInfo::datasetCollectionSoftware},
      {"_DATASET_CREATORDATETIME", &CMEGRecordInfo::datasetCreatorDateTime},
      {"_DATASET_CREATORSOFTWARE", &CMEGRecordInfo::datasetCreatorSoftware},
      {"_DATASET_KEYWORDS", &CMEGRecordInfo::datasetKeywords},
      {"_DATASET_COMMENTS", &CMEGRecordInfo::datasetComments},
      {"_DATASET_OPERATORNAME", &CMEGRecordInfo::datasetOperatorName},
      {"_DATASET_LASTMODIFIEDDATETIME", &CMEGRecordInfo::datasetLastModifiedDateTime},
      {"_DATASET_COEFSFILENAME", &CMEGRecordInfo::datasetCoefsFileName},
      {"_DATASET_SENSORSFILENAME", &CMEGRecordInfo::datasetSensorsFileName},
      {"_DATASET_SYSTEM", &CMEGRecordInfo::datasetSystem},
      {"_DATASET_SYSTEMTYPE", &CMEGRecordInfo::datasetSystemType},
      {"_DATASET_MAXHEADMOTIONCOIL", &CMEGRecordInfo::datasetMaxHeadMotionCoil},
  };
  struct IntField {
    const char* name;
    int CMEGRecordInfo::*field;
  };
  static const IntField ints[] = {
      {"_PATIENT_SEX", &CMEGRecordInfo::patientSex},
      {"_PROCEDURE_VERSION", &CMEGRecordInfo::procedureVersion},
      {"_PROCEDURE_STATUS", &CMEGRecordInfo::procedureStatus},
      {"_PROCEDURE_TYPE", &CMEGRecordInfo::procedureType},
      {"_PROCEDURE_ISINDB", &CMEGRecordInfo::procedureIsInDb},
      {"_DATASET_VERSION", &CMEGRecordInfo::datasetVersion},
      {"_DATASET_NOMINALHCPOSITIONS", &CMEGRecordInfo::datasetNominalHcPositions},
      {"_DATASET_ISINDB", &CMEGRecordInfo::datasetIsInDb},
      {"_DATASET_HZ_MODE", &CMEGRecordInfo::datasetHzMode},
  };
  struct DoubleField {
    const char* name;
    double CMEGRecordInfo::*field;
  };
  static const DoubleField doubles[] = {
      {"_DATASET_LOWERBANDWIDTH", &CMEGRecordInfo::datasetLowerBandwidth},
      {"_DATASET_UPPERBANDWIDTH", &CMEGRecordInfo::datasetUpperBandwidth},
      {"_DATASET_MOTIONTOLERANCE", &CMEGRecordInfo::datasetMotionTolerance},
      {"_DATASET_MAXHEADMOTION", &CMEGRecordInfo::datasetMaxHeadMotion},
  };
  struct InfoBlock {
    const char* name;
    CString CMEGRecordInfo::*field;
  };
  static const InfoBlock blocks[] = {
      {"_PATIENT_INFO", &CMEGRecordInfo::patientInfo},
      {"_PROCEDURE_INFO", &CMEGRecordInfo::procedureInfo},
      {"_DATASET_INFO", &CMEGRecordInfo::datasetInfo},
  };
  for (const InfoBlock& b : blocks) {
    if (name != b.name) continue;
    // One text buffer serves the three blocks, so it is emptied before each. Entries with a field
    // of their own go to that field; the text gathers the values of the others. When the block
    // fails, the field keeps its earlier value.
    m_strInfoText.clear();
    if (!readInfoDsBlock(file)) return 0;
    r.*b.field = CString(m_strInfoText);
    return 1;
  }
  for (const TextField& t : texts)
    if (name == t.name) return readInfoDsText(file, r.*t.field);
  for (const IntField& i : ints)
    if (name == i.name) return readInfoDsInt(file, r.*i.field);
  for (const DoubleField& d : doubles)
    if (name == d.name) return readInfoDsDouble(file, r.*d.field);
  // The one field of two bytes, so it has a test of its own instead of a table.
  if (name == "_DATASET_MAXHEADMOTIONTRIAL") return readInfoDsUShort(file, r.datasetMaxHeadMotionTrial);
  // Any other entry is read by its type; its text is not kept.
  return readInfoDsValue(file, type);
}
