// Big-endian field conversion of the 4D/BTi structures and the parsed contents' resets.
#include "readers/bti4d/Biomag4dBasic.h"

// Turns big-endian records of the 4D/BTi files into host-order structures, reading each field at a
// fixed offset from p. The converters keep no state and check no length or value, so limits and
// counts are the caller's to test. The clear methods reset the configuration, head shape and
// data-file header separately, each dropping its read flag with its contents. The transform's
// apply uses the first three matrix rows and leaves the last one out.
void BTI_TRANSFORM::apply(const double in[3], double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2] + m[i][3];
}

void CBiomag4dBasic::clearConfig() {
  configRead = false;
  config = BTI_CONFIG_HEADER();
  transforms.clear();
  userBlocks.clear();
  channels.clear();
}

void CBiomag4dBasic::clearHeadShape() {
  headShapeRead = false;
  headShape = BTI_HEAD_SHAPE();
  headShapeExtraRead = false;
  headShapeExtra = BTI_HEAD_SHAPE_EXTRA();
}

void CBiomag4dBasic::clearPdf() {
  pdfHeaderRead = false;
  pdf = BTI_PDF_HEADER();
  epochs.clear();
  channelRefs.clear();
  fixedEvents.clear();
  matchedChannels.clear();
  elementSize = 0;
}

// Stops at the first NUL or at length, so a field filled to its last byte needs no terminator.
CString CBiomag4dBasic02Dftk::text(const uint8_t* p, size_t length) {
  size_t n = 0;
  while (n < length && p[n] != 0) ++n;
  // ANSI bytes: each byte one code unit, so stray high bytes never break the text.
  std::u16string s;
  s.reserve(n);
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char16_t>(p[i]));
  return CString(s);
}

bool CBiomag4dBasic02Dftk::align8(uint64_t n, uint64_t& out) {
  // Beyond this limit n + 7 would wrap to a small number; out is left untouched.
  if (n > UINT64_MAX - 7) return false;
  // 13 gives 20, cut to 16; 16 gives 23, cut back to 16.
  out = (n + 7) & ~static_cast<uint64_t>(7);
  return true;
}

int CBiomag4dBasic02Dftk::formatElementSize(int format) {
  switch (format) {
    case kBtiShort: return 2;
    // Long and float share a size, so the size cannot stand in for the format.
    case kBtiLong: return 4;
    case kBtiFloat: return 4;
    case kBtiDouble: return 8;
    default: return 0;
  }
}

void CBiomag4dBasic02Dftk::convertConfigHeader(const uint8_t* p, BTI_CONFIG_HEADER& h) {
  h.version = beU16(p + 0);
  h.siteName = text(p + 2, 32);
  h.dapHostName = text(p + 34, 16);
  h.systemType = beU16(p + 50);
  h.systemOptions = beI32(p + 52);
  h.supplyFrequency = beU16(p + 56);
  h.totalChannels = beU16(p + 58);
  h.systemFixedGain = beF32(p + 60);
  h.voltsPerBit = beF32(p + 64);
  h.totalTransforms = beU16(p + 68);
  h.totalUserBlocks = beU16(p + 70);
  h.nextDerivedChannel = beU16(p + 72);
  // Bytes 74 and 75 are not read; the checksum starts at 76.
  h.checksum = beI32(p + 76);
}

void CBiomag4dBasic02Dftk::convertTransform(const uint8_t* p, BTI_TRANSFORM& t) {
  // Row by row, 8 bytes an element: m[1][3] comes from byte 8 * (4 * 1 + 3) = 56.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t.m[i][j] = beF64(p + 8 * (4 * i + j));
}

// The fields read end at byte 72, but a record is kLoopSize (104) bytes long, so step between
// loops by the constant.
void CBiomag4dBasic02Dftk::convertLoop(const uint8_t* p, BTI_LOOP& loop) {
  for (int i = 0; i < 3; ++i) {
    loop.pos[i] = beF64(p + 8 * i);
    loop.dir[i] = beF64(p + 24 + 8 * i);
  }
  loop.radius = beF64(p + 48);
  loop.wireRadius = beF64(p + 56);
  loop.turns = beI16(p + 64);
  loop.checksum = beI32(p + 68);
}

void CBiomag4dBasic02Dftk::convertPdfHeader(const uint8_t* p, BTI_PDF_HEADER& h) {
  h.version = beI16(p + 0);
  h.fileType = text(p + 2, 5);
  h.dataFormat = beI16(p + 8);
  h.acqMode = beI16(p + 10);
  h.totalEpochs = beI32(p + 12);
  h.inputEpochs = beI32(p + 16);
  h.totalEvents = beI32(p + 20);
  h.totalFixedEvents = beI32(p + 24);
  h.samplePeriod = beF32(p + 28);
  h.xLabel = text(p + 32, 16);
  h.totalProcesses = beI32(p + 48);
  h.totalChannels = beI16(p + 52);
  h.checksum = beI32(p + 56);
  h.totalEditClasses = beI32(p + 60);
  h.associatedFiles = beI16(p + 64);
  h.lastFileIndex = beI16(p + 66);
  h.timeStamp = beI32(p + 68);
}

// Fills the fixed part only; e.events is left as it was.
void CBiomag4dBasic02Dftk::convertEpoch(const uint8_t* p, BTI_EPOCH& e) {
  e.points = beI32(p + 0);
  e.duration = beF32(p + 4);
  e.expectedIti = beF32(p + 8);
  e.actualIti = beF32(p + 12);
  e.eventCount = beI32(p + 16);
  e.checksum = beI32(p + 20);
  e.timeStamp = beI32(p + 24);
}

void CBiomag4dBasic02Dftk::convertEvent(const uint8_t* p, BTI_EVENT& e) {
  e.name = text(p + 0, 16);
  e.startLatency = beF32(p + 16);
  e.endLatency = beF32(p + 20);
  e.step = beF32(p + 24);
  e.fixedEvent = beI16(p + 28);
  e.checksum = beI32(p + 32);
}

void CBiomag4dBasic02Dftk::convertChannelRef(const uint8_t* p, BTI_CHANNEL_REF& r) {
  r.label = text(p + 0, 16);
  r.channelNumber = beI16(p + 16);
  r.attributes = beI16(p + 18);
  r.scale = beF32(p + 20);
  r.yLabel = text(p + 24, 16);
  r.validMinMax = beI16(p + 40);
  r.minimum = beF64(p + 48);
  r.maximum = beF64(p + 56);
  r.columnIndex = beI32(p + 64);
  r.checksum = beI32(p + 68);
  r.offsetKind = text(p + 72, 4);
  // Compares the raw bytes and ignores the fourth. For another kind offsetValue keeps its earlier
  // value, 0 in a new record.
  if (std::memcmp(p + 72, "OFF", 3) == 0) r.offsetValue = beI32(p + 76);
}
