// The tag and block structure of FIF files and the raw recording they hold: measurement info,
// channel records and the data buffers, with every count and size checked against the bytes that
// are there before anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace fif {

// Tag kinds, data types, block kinds and channel kinds of the format that this reader uses.
enum : int32_t {
  kFileId = 100,
  kDirPointer = 101,
  kBlockStart = 104,
  kBlockEnd = 105,
  kNChan = 200,
  kSFreq = 201,
  kChInfo = 203,
  kFirstSample = 208,
  kDataBuffer = 300,
  kDataSkip = 301,
  kDataSkipSamp = 303,
  kMneRowNames = 3502,
  kMneColNames = 3503,
  kMneNRow = 3504,
  kMneNCol = 3505,
  kMneChNameList = 3507,
  kMneCtfCompKind = 3580,
  kMneCtfCompData = 3581,
  kMneCtfCompCalibrated = 3582,
};
enum : int32_t {
  kTypeShort = 2,
  kTypeInt = 3,
  kTypeFloat = 4,
  kTypeDouble = 5,
  kTypeDauPack16 = 16,
  kTypeString = 10,
  kTypeMatrix = 1 << 30,  // or-ed with the element type
  kTypeIdStruct = 31,
  kTypeChInfoStruct = 30,
};
enum : int32_t {
  kBlockMeas = 100,
  kBlockMeasInfo = 101,
  kBlockRawData = 102,
  kBlockContinuousData = 112,
  kBlockNamedMatrix = 357,
  kBlockBadChannels = 359,
  kBlockCtfComp = 370,
  kBlockCtfCompData = 371,
};
enum : int32_t {
  kChMeg = 1,
  kChEeg = 2,
  kChStim = 3,
  kChMcg = 201,
  kChEog = 202,
  kChRefMeg = 301,
  kChEmg = 302,
  kChEcg = 402,
  kChMisc = 502,
  kChResp = 602,
};
enum : int32_t { kUnitV = 107, kUnitT = 112, kUnitTPerM = 201 };

// The bytes of a file, read at any offset.
class Source {
 public:
  virtual ~Source() = default;
  virtual uint64_t size() const = 0;
  // false when fewer than `count` bytes are there.
  virtual bool read(uint64_t offset, void* buffer, size_t count) = 0;
};

class MemorySource : public Source {
 public:
  explicit MemorySource(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}
  uint64_t size() const override { return m_bytes.size(); }
  bool read(uint64_t offset, void* buffer, size_t count) override;

 private:
  const std::vector<unsigned char>& m_bytes;
};

struct Channel {
  int32_t scanNo = 0;
  int32_t logNo = 0;
  int32_t kind = 0;
  float range = 1.0f;
  float cal = 1.0f;
  int32_t coilType = 0;
  float loc[12] = {};  // position (m), then the x, y and z unit vectors of the coil
  int32_t unit = 0;
  int32_t unitMul = 0;
  std::string name;
  // The factor from stored values to SI units.
  double factor() const { return static_cast<double>(cal) * static_cast<double>(range); }
};

// One data buffer in the file, or a gap of `samples` zero samples when `type` is 0.
struct Buffer {
  uint64_t offset = 0;  // of the buffer's values
  int32_t type = 0;
  int64_t samples = 0;
};

// One set of reference compensation weights (the CTF compensation records MNE writes): its CTF
// kind code and, for each row channel, the weights of the column channels as stored, row-major.
// Stored uncalibrated (unless `calibrated`), a weight applies to the stored values: on values in
// SI units it is the weight times the row channel's factor over the column channel's.
struct Compensation {
  int32_t kind = 0;
  bool calibrated = false;
  std::vector<std::string> rows;
  std::vector<std::string> columns;
  std::vector<double> weights;
};

struct Recording {
  double sfreq = 0.0;
  int64_t firstSample = 0;
  std::vector<Channel> channels;
  std::vector<Buffer> buffers;
  int64_t samples = 0;  // with the gaps
  std::vector<std::string> bads;  // the channels the file marks bad
  std::vector<Compensation> compensations;
};

// One tag: where its header lies, its kind, type, data size and next pointer.
inline constexpr uint64_t kTagHeader = 16;
struct Tag {
  uint64_t at = 0;  // of the header
  int32_t kind = 0;
  int32_t type = 0;
  uint32_t size = 0;
  int32_t next = 0;
  uint64_t data() const { return at + kTagHeader; }
};

// The tags of the file in the order their links give, each checked to lie inside the file, the
// first one the file identifier; false with a reason when the links leave the file or loop.
bool readTags(Source& source, std::vector<Tag>& tags, std::string& why);

// Big-endian values as the tags store them.
inline uint32_t beUint32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
inline int32_t beInt32(const unsigned char* p) { return static_cast<int32_t>(beUint32(p)); }
inline float beFloat32(const unsigned char* p) {
  const uint32_t u = beUint32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// Blocks nest at most this deep.
inline constexpr int kMaxDepth = 64;

// The value of a one-int tag; false when the tag is no int or its bytes cannot be read.
bool int32Of(Source& source, const Tag& tag, int32_t& value);
// The value of a one-float tag; false when the tag is no float or its bytes cannot be read.
bool float32Of(Source& source, const Tag& tag, float& value);
// Applies a block start (pushes its kind) or block end (pops it) tag to the stack of open
// blocks, the block's kind into `kind`; false with a reason when a start is damaged or too deep
// or an end does not close the innermost block.
bool applyBlockTag(Source& source, const Tag& tag, std::vector<int32_t>& blocks, int32_t& kind, std::string& why);

// Parses the file; false with a reason when it is no FIF raw recording this reader can read.
bool parse(Source& source, Recording& out, std::string& why);

// The calibrated values (SI units) of channel c into destination[c], which holds
// recording.samples values; gaps are zeros. false with a reason when a read fails.
bool readSamples(Source& source, const Recording& recording, const std::vector<double*>& destination,
                 std::string& why);
// The same with each stored value of channel c times scale[c] instead of its calibration.
bool readSamples(Source& source, const Recording& recording, const std::vector<double*>& destination,
                 const std::vector<double>& scale, std::string& why);

// Bytes per stored value of a buffer type; 0 for a type this reader does not read.
int widthOf(int32_t type);

}  // namespace fif
