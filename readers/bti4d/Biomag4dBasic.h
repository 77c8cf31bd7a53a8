// The parsed contents of a 4D/BTi recording (configuration, head shape, data-file header), the
// big-endian field conversion of their structures and the recording folder's file list.
#pragma once

#include "afx/ByteOrder.h"
#include "afx/Collections.h"
#include "afx/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Configuration header (112 bytes).
struct BTI_CONFIG_HEADER {
  uint16_t version = 0;
  CString siteName;
  CString dapHostName;
  uint16_t systemType = 0;
  int32_t systemOptions = 0;
  uint16_t supplyFrequency = 0;
  uint16_t totalChannels = 0;
  float systemFixedGain = 0.0f;
  float voltsPerBit = 0.0f;
  uint16_t totalTransforms = 0;
  uint16_t totalUserBlocks = 0;
  uint16_t nextDerivedChannel = 0;
  int32_t checksum = 0;
};

// A 4x4 matrix, row-major; rows 0 to 2 hold rotation and, in column 3, translation.
struct BTI_TRANSFORM {
  double m[4][4] = {};
  // m applied to the point (x, y, z, 1).
  void apply(const double in[3], double out[3]) const;
};

struct BTI_COH_POINT {
  double pos[3] = {};
  double dir[3] = {};
  double error = 0.0;
};

struct BTI_EEG_LOCATION {
  CString label;
  double pos[3] = {};
};

// One user block: its header and its data, converted to host order where the kind is known.
struct BTI_USER_BLOCK {
  int32_t byteCount = 0;
  std::string kind;  // compared exactly
  int32_t checksum = 0;
  CString userName;
  int32_t timeStamp = 0;
  int32_t dataLength = 0;
  std::vector<uint8_t> data;
  // "B_COH_Points": the announced count, the status and the records the block holds.
  int32_t cohCount = 0;
  int32_t cohStatus = 0;
  std::vector<BTI_COH_POINT> cohPoints;
  // "b_eeg_elec_locs".
  std::vector<BTI_EEG_LOCATION> eegLocations;
};

struct BTI_LOOP {
  double pos[3] = {};
  double dir[3] = {};
  double radius = 0.0;
  double wireRadius = 0.0;
  int16_t turns = 0;
  int32_t checksum = 0;
};

// Channel types of the configuration.
enum : int {
  kBtiMeg = 1,
  kBtiEeg = 2,
  kBtiReference = 3,
  kBtiExternal = 4,
  kBtiTrigger = 5,
  kBtiUtility = 6,
  kBtiDerived = 7,
  kBtiShorted = 8,
};

// One channel record of the configuration with its device data.
struct BTI_CHANNEL_RECORD {
  CString name;
  int16_t channelNumber = 0;
  uint16_t type = 0;
  int16_t sensorNumber = 0;
  float gain = 0.0f;
  float unitsPerBit = 0.0f;
  CString unitLabel;
  double value = 0.0;
  int32_t checksum = 0;
  // Device data.
  int32_t deviceSize = 0;
  int32_t deviceChecksum = 0;
  bool hasDevice = false;
  float inductance = 0.0f;   // MEG and reference
  float impedance = 0.0f;    // EEG
  BTI_TRANSFORM transform;   // MEG, reference and EEG
  int16_t transformFlag = 0;
  int16_t loopCount = 0;
  std::vector<BTI_LOOP> loops;
  int32_t userTextLength = 0;  // external, trigger, utility, derived
  CString userText;
};

// Head-shape file: header, five fiducial points (scaled) and the digitised points.
struct BTI_HEAD_SHAPE {
  int32_t version = 0;
  int32_t timeStamp = 0;
  int32_t checksum = 0;
  int32_t pointCount = 0;
  double fiducials[5][3] = {};
  std::vector<double> points;  // x, y, z of each digitised point
};

// The second block that may follow a head shape: held, never used.
struct BTI_HEAD_SHAPE_EXTRA {
  int32_t version = 0;
  int32_t timeStamp = 0;
  int32_t checksum = 0;
  int32_t pointCount = 0;
  double header[7][3] = {};
  std::vector<double> points;
};

struct BTI_EVENT {
  CString name;
  float startLatency = 0.0f;
  float endLatency = 0.0f;
  float step = 0.0f;
  int16_t fixedEvent = 0;
  int32_t checksum = 0;
};

struct BTI_EPOCH {
  int32_t points = 0;
  float duration = 0.0f;
  float expectedIti = 0.0f;
  float actualIti = 0.0f;
  int32_t eventCount = 0;
  int32_t checksum = 0;
  int32_t timeStamp = 0;
  std::vector<BTI_EVENT> events;
};

struct BTI_CHANNEL_REF {
  CString label;
  int16_t channelNumber = 0;
  int16_t attributes = 0;
  float scale = 0.0f;
  CString yLabel;
  int16_t validMinMax = 0;
  double minimum = 0.0;
  double maximum = 0.0;
  int32_t columnIndex = 0;
  int32_t checksum = 0;
  CString offsetKind;
  int32_t offsetValue = 0;
};

// Data formats of the data file, as its header numbers them.
enum : int { kBtiShort = 1, kBtiLong = 2, kBtiFloat = 3, kBtiDouble = 4 };

// Data-file header (96 bytes) with what follows it.
struct BTI_PDF_HEADER {
  int16_t version = 0;
  CString fileType;
  int16_t dataFormat = 0;
  int16_t acqMode = 0;
  int32_t totalEpochs = 0;
  int32_t inputEpochs = 0;
  int32_t totalEvents = 0;
  int32_t totalFixedEvents = 0;
  float samplePeriod = 0.0f;
  CString xLabel;
  int32_t totalProcesses = 0;
  int16_t totalChannels = 0;
  int32_t checksum = 0;
  int32_t totalEditClasses = 0;
  int16_t associatedFiles = 0;
  int16_t lastFileIndex = 0;
  int32_t timeStamp = 0;
};

// The parsed contents of the three files.
class CBiomag4dBasic {
 public:
  CBiomag4dBasic() = default;
  CBiomag4dBasic(const CBiomag4dBasic&) = delete;
  CBiomag4dBasic& operator=(const CBiomag4dBasic&) = delete;
  virtual ~CBiomag4dBasic() = default;

  // Configuration; only usable when configRead is set.
  bool configRead = false;
  BTI_CONFIG_HEADER config;
  std::vector<BTI_TRANSFORM> transforms;
  std::vector<BTI_USER_BLOCK> userBlocks;
  std::vector<BTI_CHANNEL_RECORD> channels;

  // Head shape; only usable when headShapeRead is set.
  bool headShapeRead = false;
  BTI_HEAD_SHAPE headShape;
  bool headShapeExtraRead = false;
  BTI_HEAD_SHAPE_EXTRA headShapeExtra;

  // Data-file header; only usable when pdfHeaderRead is set.
  bool pdfHeaderRead = false;
  BTI_PDF_HEADER pdf;
  std::vector<BTI_EPOCH> epochs;
  std::vector<BTI_CHANNEL_REF> channelRefs;
  std::vector<BTI_EVENT> fixedEvents;
  // One entry per channel reference: the index of its configuration record, or -1.
  std::vector<int> matchedChannels;
  int elementSize = 0;

  void clearConfig();
  void clearHeadShape();
  void clearPdf();
};

// Big-endian conversion of the file structures, field by field, from a bounded byte range.
class CBiomag4dBasic02Dftk : public CBiomag4dBasic {
 public:
  CBiomag4dBasic02Dftk() = default;
  ~CBiomag4dBasic02Dftk() override = default;

  static uint16_t beU16(const uint8_t* p) { return afx::fromBigEndian<uint16_t>(p); }
  static int16_t beI16(const uint8_t* p) { return afx::fromBigEndian<int16_t>(p); }
  static uint32_t beU32(const uint8_t* p) { return afx::fromBigEndian<uint32_t>(p); }
  static int32_t beI32(const uint8_t* p) { return afx::fromBigEndian<int32_t>(p); }
  static int64_t beI64(const uint8_t* p) { return afx::fromBigEndian<int64_t>(p); }
  static float beF32(const uint8_t* p) { return afx::fromBigEndian<float>(p); }
  static double beF64(const uint8_t* p) { return afx::fromBigEndian<double>(p); }
  // A fixed-length, NUL-padded ANSI text.
  static CString text(const uint8_t* p, size_t length);
  // Reverses `width` bytes in place.
  static void swapBytes(uint8_t* p, size_t width) { afx::bigEndianToHost(p, 1, width); }
  // n rounded up to the next multiple of 8; false when that does not fit.
  static bool align8(uint64_t n, uint64_t& out);
  // Bytes of one sample in the data format; 0 for a format the reader does not know.
  static int formatElementSize(int format);

  // Each converts a structure that starts at p (enough bytes are the caller's check).
  static void convertConfigHeader(const uint8_t* p, BTI_CONFIG_HEADER& h);
  static void convertTransform(const uint8_t* p, BTI_TRANSFORM& t);
  static void convertLoop(const uint8_t* p, BTI_LOOP& loop);
  static void convertPdfHeader(const uint8_t* p, BTI_PDF_HEADER& h);
  static void convertEpoch(const uint8_t* p, BTI_EPOCH& e);
  static void convertEvent(const uint8_t* p, BTI_EVENT& e);
  static void convertChannelRef(const uint8_t* p, BTI_CHANNEL_REF& r);

  static constexpr size_t kConfigHeaderSize = 112;
  static constexpr size_t kTransformSize = 128;
  static constexpr size_t kUserBlockHeaderSize = 104;
  static constexpr size_t kChannelHeaderSize = 96;
  static constexpr size_t kDeviceHeaderSize = 40;
  static constexpr size_t kLoopSize = 104;
  static constexpr size_t kCohPointSize = 56;
  static constexpr size_t kCohPoints = 16;
  static constexpr size_t kEegLocationSize = 40;
  static constexpr size_t kHeadShapeHeaderSize = 136;
  static constexpr size_t kHeadShapeExtraHeaderSize = 184;
  static constexpr size_t kPdfHeaderSize = 96;
  static constexpr size_t kEpochSize = 56;
  static constexpr size_t kEventSize = 72;
  static constexpr size_t kChannelRefSize = 104;
};

// The recording folder's entries, as full paths.
class CBiomag4dBasic03DirFileOrg : public CBiomag4dBasic02Dftk {
 public:
  CBiomag4dBasic03DirFileOrg() = default;
  ~CBiomag4dBasic03DirFileOrg() override = default;
  CStringArray folderFiles;
};

class CBiomag4dBasicqv : public CBiomag4dBasic03DirFileOrg {
 public:
  CBiomag4dBasicqv() = default;
  ~CBiomag4dBasicqv() override = default;
};
