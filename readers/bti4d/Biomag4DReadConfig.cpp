// File access and the configuration file: header, transforms, user blocks and channel records.
#include "readers/bti4d/Biomag4DRead.h"

#include "afx/File.h"
#include "afx/MessageBox.h"

#include <cstdio>
#include <cstring>

bool CBiomag4DRead00Prcs::openFileRead(const CString& path, CFile& file) {
  CFileException error;
  // Open reports failure through its result and `error`, so the message can carry the system's
  // error number. Other programs may keep the file open meanwhile.
  if (file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error)) return true;
  CString msg;
  msg.Format("Can't open file %s, error = %u\n", path, static_cast<unsigned>(error.m_lOsError));
  AfxMessageBox(msg);
  return false;
}

// Checks the range against the file's length before allocating, so a damaged offset or count
// cannot ask for a huge buffer. After a failed read `out` may hold zeros or part of the data.
bool CBiomag4DRead00Prcs::readAt(CFile& file, uint64_t offset, uint64_t count, std::vector<uint8_t>& out) {
  try {
    const ULONGLONG length = file.GetLength();
    // Subtracting avoids the overflow that offset + count could have: with a length of 100 and an
    // offset of 90, a count of 20 fails against the 10 bytes left.
    if (offset > length || count > length - offset) return false;
    out.assign(static_cast<size_t>(count), 0);
    file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    size_t done = 0;
    while (done < out.size()) {
      // Read may deliver less than asked for, so it is repeated until the buffer is full or the
      // file ends.
      const size_t n = file.Read(out.data() + done, out.size() - done);
      if (n == 0) break;
      done += n;
    }
    return done == out.size();
  } catch (CFileException&) {
    return false;
  }
}

bool CBiomag4DRead01ConfigFileA::readConfigHeader(const std::vector<uint8_t>& bytes, size_t& pos,
                                                  BTI_CONFIG_HEADER& header) {
  // Relies on pos never being past the end; the unsigned difference would wrap otherwise. The
  // parse functions keep to this by checking each length before they advance pos.
  if (bytes.size() - pos < kConfigHeaderSize) return false;
  convertConfigHeader(bytes.data() + pos, header);
  pos += kConfigHeaderSize;
  if (header.version > 1 || header.totalTransforms > 10 || header.systemType > 8) return false;
  return true;
}

bool CBiomag4DRead01ConfigFileA::readUserBlocks(const std::vector<uint8_t>& bytes, size_t& pos, int count,
                                                std::vector<BTI_USER_BLOCK>& blocks) {
  for (int i = 0; i < count; ++i) {
    if (bytes.size() - pos < kUserBlockHeaderSize) return false;
    const uint8_t* p = bytes.data() + pos;
    BTI_USER_BLOCK b;
    b.byteCount = beI32(p + 0);
    b.kind = text(p + 4, 20).toUtf8();
    b.checksum = beI32(p + 24);
    b.userName = text(p + 28, 32);
    b.timeStamp = beI32(p + 60);
    b.dataLength = beI32(p + 64);
    pos += kUserBlockHeaderSize;
    uint64_t padded = 0;
    // A negative length has to be refused before the cast, which would make it an enormous
    // unsigned one.
    if (b.dataLength < 0 || !align8(static_cast<uint64_t>(b.dataLength), padded)) return false;
    if (padded > bytes.size() - pos) {
      // The last block may end at the end of the file without its padding.
      if (static_cast<uint64_t>(b.dataLength) > bytes.size() - pos) return false;
      // With 13 data bytes, a padded length of 16 and 14 bytes left, the block is accepted and pos
      // stops exactly at the end. A further block then fails at its header check.
      padded = bytes.size() - pos;
    }
    b.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                  bytes.begin() + static_cast<std::ptrdiff_t>(pos + static_cast<size_t>(b.dataLength)));
    pos += static_cast<size_t>(padded);
    // Runs once for each block: a second pass would turn the tables back to file order and append
    // the points again.
    swapUserBlock(b);
    blocks.push_back(std::move(b));
  }
  return true;
}

namespace {
// Byte-reverses the field of `width` at offset when the whole field lies in the data.
void swapAt(std::vector<uint8_t>& d, size_t offset, size_t width) {
  // A field that is cut off by the end of the data is left untouched rather than half reversed.
  if (offset <= d.size() && width <= d.size() - offset) CBiomag4dBasic02Dftk::swapBytes(d.data() + offset, width);
}
// Reverses `count` consecutive fields of `width` from offset, as far as the data reach.
void swapRun(std::vector<uint8_t>& d, size_t offset, uint64_t count, size_t width) {
  // The count may come from a damaged file; the data's end stops the loop. In 100 bytes, 4-byte
  // fields from offset 60 give at most 10 swaps.
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = offset + i * width;
    if (at >= d.size() || width > d.size() - at) return;
    CBiomag4dBasic02Dftk::swapBytes(d.data() + at, width);
  }
}
// Reads a field that was already reversed. One outside the data gives 0, so a block too short for
// its version number ends in the unknown-version branch.
int32_t hostI32(const std::vector<uint8_t>& d, size_t offset) {
  int32_t v = 0;
  if (offset + 4 <= d.size()) std::memcpy(&v, d.data() + offset, 4);
  return v;
}
void putI32(std::vector<uint8_t>& d, size_t offset, int32_t v) {
  if (offset + 4 <= d.size()) std::memcpy(d.data() + offset, &v, 4);
}
// A negative count is taken as none, instead of becoming a huge unsigned number.
uint64_t nonNegative(int32_t v) { return v < 0 ? 0 : static_cast<uint64_t>(v); }
}  // namespace

// Reverses the table in place. The version comes first because it decides the layout, and the
// counts must be reversed before they are used to find the values.
void CBiomag4DRead01ConfigFileA::swapWeightTable(std::vector<uint8_t>& d) {
  swapAt(d, 0, 4);
  const int32_t version = hostI32(d, 0);
  if (version != 1 && version != 2) {
    std::fprintf(stderr, "swap_weight_table: cannot swap due to unknown version %d\n", version);
    return;
  }
  swapAt(d, 4, 4);
  swapAt(d, 8, 4);
  swapAt(d, 124, 4);
  swapAt(d, 128, 4);
  const uint64_t m = nonNegative(hostI32(d, 8));
  if (version == 1) {
    // Version 1 has fixed counts. They are written to the places where version 2 stores its own,
    // so both versions carry them at the same offsets.
    putI32(d, 124, 3);
    putI32(d, 128, 11);
    for (uint64_t e = 0; e < m; ++e) {
      // Entries are 52 bytes from offset 204: three 2-byte values, 2 bytes skipped, then eleven
      // 4-byte values from byte 8. Entry 1 starts at 256.
      const uint64_t at = 204 + e * 52;
      if (at >= d.size()) break;
      swapRun(d, static_cast<size_t>(at), 3, 2);
      swapRun(d, static_cast<size_t>(at + 8), 11, 4);
    }
    return;
  }
  const uint64_t a = nonNegative(hostI32(d, 124));
  const uint64_t dg = nonNegative(hostI32(d, 128));
  // Counts from the file are bounded by the data before any offset is computed from them.
  if (m > d.size() || a > d.size() || dg > d.size()) return;
  // With m = 2, a = 3 and dg = 11, 16 records of 16 bytes precede the values: the 4-byte ones
  // start at 204 + 256 = 460, and the 2-byte ones 88 bytes later at 548.
  const uint64_t digital = 204 + (m + a + dg) * 16;
  if (digital >= d.size()) return;
  swapRun(d, static_cast<size_t>(digital), m * dg, 4);
  const uint64_t analog = digital + m * dg * 4;
  if (analog < d.size()) swapRun(d, static_cast<size_t>(analog), m * a, 2);
}

void CBiomag4DRead01ConfigFileA::swapETable(std::vector<uint8_t>& d) {
  swapAt(d, 0, 4);
  const int32_t version = hostI32(d, 0);
  if (version != 1 && version != 2) {
    std::fprintf(stderr, "swap_E_table: cannot swap due to unknown version %d\n", version);
    return;
  }
  swapAt(d, 4, 4);
  swapAt(d, 8, 4);
  swapAt(d, 28, 4);
  const uint64_t m = nonNegative(hostI32(d, 8));
  if (version == 1) {
    // Version 1 always has six values a row; the count is stored where version 2 keeps its own.
    putI32(d, 28, 6);
    if (m <= d.size()) swapRun(d, 60, m * 6, 4);
    return;
  }
  const uint64_t e = nonNegative(hostI32(d, 28));
  if (m > d.size() || e > d.size()) return;
  // With m = 2 and e = 6, eight records of 16 bytes come first, so the 12 values start at 60 + 128
  // = 188.
  const uint64_t values = 60 + (m + e) * 16;
  if (values >= d.size()) return;
  swapRun(d, static_cast<size_t>(values), m * e, 4);
}

// Decodes the points into the block and leaves its raw bytes in file order. positionScale is
// applied here, so it has to be set before the configuration is parsed.
void CBiomag4DRead01ConfigFileA::takeCohPoints(BTI_USER_BLOCK& block) {
  const std::vector<uint8_t>& d = block.data;
  if (d.size() < 8) return;
  block.cohCount = beI32(d.data());
  block.cohStatus = beI32(d.data() + 4);
  // Bounded by the bytes present and by kCohPoints, not by the stored count, which may be wrong.
  const size_t held = std::min(kCohPoints, (d.size() - 8) / kCohPointSize);
  for (size_t i = 0; i < held; ++i) {
    const uint8_t* p = d.data() + 8 + i * kCohPointSize;
    BTI_COH_POINT pt;
    for (int k = 0; k < 3; ++k) {
      pt.pos[k] = beF64(p + 8 * k);
      pt.dir[k] = beF64(p + 24 + 8 * k);
    }
    pt.error = beF64(p + 48);
    // Only the points the stored count covers are scaled; the remaining slots keep the file's
    // values.
    if (block.cohCount > 0 && i < static_cast<size_t>(block.cohCount))
      for (double& v : pt.pos) v *= positionScale;
    block.cohPoints.push_back(pt);
  }
}

void CBiomag4DRead01ConfigFileA::takeEegLocations(BTI_USER_BLOCK& block) {
  const std::vector<uint8_t>& d = block.data;
  // Rounds down, so an incomplete record at the end is ignored. These positions stay in the file's
  // unit, unlike the coil points.
  const size_t n = d.size() / kEegLocationSize;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = d.data() + i * kEegLocationSize;
    BTI_EEG_LOCATION loc;
    loc.label = text(p, 16);
    for (int k = 0; k < 3; ++k) loc.pos[k] = beF64(p + 16 + 8 * k);
    block.eegLocations.push_back(loc);
  }
}

void CBiomag4DRead01ConfigFileA::swapUserBlock(BTI_USER_BLOCK& block) {
  const std::string& k = block.kind;
  if (k == "B_COH_Points") {
    takeCohPoints(block);
  } else if (k == "b_eeg_elec_locs") {
    takeEegLocations(block);
  } else if (k == "BWT_DC" || k == "BWT_1.0" || k == "BWT_0.1" || k == "B_weights_used") {
    swapWeightTable(block.data);
  } else if (k == "B_E_TABLE" || k == "B_E_table_used") {
    swapETable(block.data);
  }
  // The other kinds are held as read: nothing in the reader looks into them.
}

int CBiomag4DRead01ConfigFileB::readConfigFile(CFile& file) {
  clearConfig();
  std::vector<uint8_t> bytes;
  bool whole = false;
  try {
    // GetLength is evaluated before readAt is entered, outside its handler, so an exception from
    // it has to be caught here.
    whole = readAt(file, 0, file.GetLength(), bytes);
  } catch (CFileException&) {
    whole = false;
  }
  // Abort closes the file without throwing, on success and failure alike; the parse needs only the
  // bytes in memory.
  file.Abort();
  if (!whole) return 0;
  return parseConfig(bytes);
}

// The sections have no offsets of their own: each begins where the one before left pos, so the
// order header, transforms, user blocks, channels is fixed. All is collected in locals, and a
// failure at any point leaves the configuration cleared.
int CBiomag4DRead01ConfigFileB::parseConfig(const std::vector<uint8_t>& bytes) {
  clearConfig();
  size_t pos = 0;
  BTI_CONFIG_HEADER header;
  std::vector<BTI_TRANSFORM> xforms;
  std::vector<BTI_USER_BLOCK> blocks;
  std::vector<BTI_CHANNEL_RECORD> records;
  if (!readConfigHeader(bytes, pos, header)) return 0;
  for (int i = 0; i < header.totalTransforms; ++i) {
    if (bytes.size() - pos < kTransformSize) return 0;
    BTI_TRANSFORM t;
    convertTransform(bytes.data() + pos, t);
    xforms.push_back(t);
    pos += kTransformSize;
  }
  if (!readUserBlocks(bytes, pos, header.totalUserBlocks, blocks)) return 0;
  if (!readChannelRecords(bytes, pos, header.totalChannels, records)) return 0;
  // Taken over only when the whole file was understood.
  config = header;
  transforms = std::move(xforms);
  userBlocks = std::move(blocks);
  channels = std::move(records);
  configRead = true;
  return 1;
}

bool CBiomag4DRead01ConfigFileB::readChannelRecords(const std::vector<uint8_t>& bytes, size_t& pos, int count,
                                                    std::vector<BTI_CHANNEL_RECORD>& records) {
  for (int i = 0; i < count; ++i) {
    // Both headers are checked together, so the device's size can be read before the size itself
    // is checked.
    if (bytes.size() - pos < kChannelHeaderSize + kDeviceHeaderSize) return false;
    const uint8_t* p = bytes.data() + pos;
    BTI_CHANNEL_RECORD r;
    r.name = text(p + 0, 16);
    r.channelNumber = beI16(p + 16);
    r.type = beU16(p + 18);
    r.sensorNumber = beI16(p + 20);
    r.gain = beF32(p + 24);
    r.unitsPerBit = beF32(p + 28);
    r.unitLabel = text(p + 32, 16);
    r.value = beF64(p + 48);
    r.checksum = beI32(p + 56);
    pos += kChannelHeaderSize;

    const uint8_t* dev = bytes.data() + pos;
    r.deviceSize = beI32(dev + 0);
    r.deviceChecksum = beI32(dev + 4);
    uint64_t padded = 0;
    // pos still stands at the device header, so the device's size includes that header. Unlike the
    // last user block, a device must have its padding in the file.
    if (r.deviceSize < 0 || !align8(static_cast<uint64_t>(r.deviceSize), padded) || padded > bytes.size() - pos)
      return false;
    const size_t size = static_cast<size_t>(r.deviceSize);
    r.hasDevice = true;
    switch (r.type) {
      case kBtiMeg:
      case kBtiReference: {
        // The last field read here ends at byte 180, so the minimum size keeps all these reads
        // inside the device.
        if (size < 212) return false;
        r.inductance = beF32(dev + 40);
        convertTransform(dev + 48, r.transform);
        r.transformFlag = beI16(dev + 176);
        r.loopCount = beI16(dev + 178);
        pos += static_cast<size_t>(padded);
        if (r.loopCount < 0) return false;
        // The loops follow the padded device and are not part of its size, so they need a check of
        // their own before any is converted.
        if (static_cast<uint64_t>(r.loopCount) * kLoopSize > bytes.size() - pos) return false;
        for (int l = 0; l < r.loopCount; ++l) {
          BTI_LOOP loop;
          convertLoop(bytes.data() + pos, loop);
          r.loops.push_back(loop);
          pos += kLoopSize;
        }
        break;
      }
      case kBtiEeg:
        if (size < 176) return false;
        r.impedance = beF32(dev + 40);
        convertTransform(dev + 48, r.transform);
        pos += static_cast<size_t>(padded);
        break;
      case kBtiExternal:
      case kBtiTrigger:
      case kBtiUtility:
      case kBtiDerived: {
        // The text length occupies bytes 40 to 43, so 44 is the least that holds it.
        if (size < 44) return false;
        r.userTextLength = beI32(dev + 40);
        pos += static_cast<size_t>(padded);
        uint64_t textPadded = 0;
        if (r.userTextLength < 0 || !align8(static_cast<uint64_t>(r.userTextLength), textPadded) ||
            textPadded > bytes.size() - pos)
          return false;
        // The text takes the stored length while pos moves by the padded one: with 5 and 8, three
        // filler bytes are skipped and the next record starts in the right place.
        r.userText = text(bytes.data() + pos, static_cast<size_t>(r.userTextLength));
        pos += static_cast<size_t>(textPadded);
        break;
      }
      default:
        // Shorted and unknown devices: skipped by their size.
        pos += static_cast<size_t>(padded);
        break;
    }
    records.push_back(std::move(r));
  }
  return true;
}
