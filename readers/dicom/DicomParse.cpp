// The DICOM header parser: the element stream of one file is walked in place, from the start
// to the first pixel byte, and the elements the import needs are copied into the record. Every
// read is bounded by the value it belongs to and by the end of the data.
#include "readers/dicom/DicomParse.h"

#include "readers/dicom/CsaHeader.h"
#include "readers/dicom/DicomParseInternal.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

namespace fs = std::filesystem;

namespace dicom_parse {

double leadingReal(const unsigned char* bytes, size_t length) {
  const char* p = reinterpret_cast<const char*>(bytes);
  const char* end = p + length;
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  if (p < end && *p == '+') ++p;
  double v = 0;
  const auto r = std::from_chars(p, end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return 0;
  return r.ec == std::errc() ? v : 0.0;
}

int32_t leadingInt(const unsigned char* bytes, size_t length) {
  const char* p = reinterpret_cast<const char*>(bytes);
  const char* end = p + length;
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  if (p < end && *p == '+') ++p;
  long long v = 0;
  const auto r = std::from_chars(p, end, v);
  if (r.ec == std::errc::result_out_of_range) return (p < end && *p == '-') ? INT32_MIN : INT32_MAX;
  if (r.ec != std::errc()) return 0;
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace dicom_parse

using dicom_parse::leadingInt;
using dicom_parse::leadingReal;

void cleanDicomText(int length, const unsigned char* bytes, char* destination) {
  if (length <= 0 || !bytes) return;
  static const auto latin = [] {
    struct Table {
      char c[256];
    } t{};
    for (int b = 0; b < 256; ++b) t.c[b] = (b >= 128 || b == 0) ? '_' : static_cast<char>(b);
    auto set = [&](int from, int to, char c) {
      for (int b = from; b <= to; ++b) t.c[b] = c;
    };
    set(192, 198, 'A'), set(199, 199, 'C'), set(200, 203, 'E'), set(204, 207, 'I'), set(208, 208, 'D');
    set(209, 209, 'N'), set(210, 214, 'O'), set(215, 215, 'x'), set(216, 216, 'O'), set(217, 220, 'U');
    set(221, 221, 'Y'), set(224, 230, 'a'), set(231, 231, 'c'), set(232, 235, 'e'), set(236, 239, 'i');
    set(240, 240, 'o'), set(241, 241, 'n'), set(242, 246, 'o'), set(248, 248, 'o'), set(249, 252, 'u');
    set(253, 253, 'y'), set(255, 255, 'y');
    for (char c : {' ', '%', '*', ',', '/', '\\', '^'}) t.c[static_cast<unsigned char>(c)] = '_';
    return t;
  }();
  // Forty-one cleaned characters are enough to tell whether more than 39 remain once a
  // trailing underscore is dropped.
  char out[41];
  int n = 0;
  for (int i = 0; i < length && n < 41; ++i) {
    const char c = latin.c[bytes[i]];
    if (c == '_' && n > 0 && out[n - 1] == '_') continue;
    out[n++] = c;
  }
  if (n > 0 && n <= 40 && out[n - 1] == '_') --n;
  if (n > 39) n = out[38] == '_' ? 37 : 39;
  std::memcpy(destination, out, static_cast<size_t>(n));
  destination[n] = '\0';
}

int readDicomNumbers(int length, const unsigned char* bytes, int count, float* values) {
  if (length <= 0 || !bytes || count <= 0) return 0;
  int stored = 0;
  int start = 0;
  bool digit = false;
  for (int i = 0; i <= length && stored < count; ++i) {
    const bool atEnd = i == length;
    const unsigned char c = atEnd ? 0 : bytes[i];
    if (!atEnd && c >= '0' && c <= '9') {
      digit = true;
      continue;
    }
    if (digit && (atEnd || c == ' ' || c == '/' || c == '\\')) {
      // The number's text runs from just after the previous number's separator; separators
      // and blanks before it are stepped over.
      int from = start;
      while (from < i && (bytes[from] == ' ' || bytes[from] == '/' || bytes[from] == '\\')) ++from;
      values[++stored] = static_cast<float>(leadingReal(bytes + from, static_cast<size_t>(i - from)));
      digit = false;
      start = i + 1;
    }
  }
  return stored;
}

double readDicomDouble(int length, const unsigned char* bytes, bool littleEndian) {
  if (length < 8 || !bytes) return 0;
  unsigned char b[8];
  for (int k = 0; k < 8; ++k) b[k] = littleEndian ? bytes[k] : bytes[7 - k];
  double v;
  std::memcpy(&v, b, 8);
  return v;
}

// Bounded inflate of a raw deflate stream: at most `limit` bytes are counted, and written to
// `out` when given. The number of inflated bytes (more than `limit` when the stream holds
// more), or -1 with the reason when the stream is damaged.
int64_t inflateDicomStream(const unsigned char* in, size_t count, uint64_t limit, std::vector<unsigned char>* out,
                           std::string& why) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
    why = "zlib could not be started";
    return -1;
  }
  std::vector<unsigned char> chunk(1 << 16);
  uint64_t total = 0;
  int rc = Z_OK;
  size_t left = count;
  z.next_in = const_cast<unsigned char*>(in);
  while (rc == Z_OK && total <= limit) {
    if (z.avail_in == 0 && left > 0) {
      z.avail_in = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
      left -= z.avail_in;
    }
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&z, Z_NO_FLUSH);
    const size_t got = chunk.size() - z.avail_out;
    total += got;
    if (out && total <= limit) out->insert(out->end(), chunk.data(), chunk.data() + got);
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && left == 0) rc = Z_STREAM_END;  // cut short
  }
  if (rc != Z_STREAM_END && rc != Z_OK) why = z.msg ? z.msg : "zlib error " + std::to_string(rc);
  inflateEnd(&z);
  if (rc != Z_STREAM_END && rc != Z_OK) return -1;
  return static_cast<int64_t>(total);
}

namespace {

constexpr uint32_t kItem = 0xE000FFFE;               // (FFFE,E000) as element << 16 | group
constexpr uint32_t kItemDelimiter = 0xE00DFFFE;      // (FFFE,E00D)
constexpr uint32_t kSequenceDelimiter = 0xE0DDFFFE;  // (FFFE,E0DD)
constexpr uint32_t kUndefined = 0xFFFFFFFF;
constexpr float kTiny = 1.0f / 8388608.0f;  // 2^-23

// Tag value as the walk uses it: element × 65536 + group.
constexpr uint32_t tagOf(uint16_t group, uint16_t element) { return uint32_t(element) << 16 | group; }

constexpr uint32_t kSharedGroups = tagOf(0x5200, 0x9229);
constexpr uint32_t kPerFrameGroups = tagOf(0x5200, 0x9230);
constexpr uint32_t kPhilipsPrivateSequence = tagOf(0x2005, 0x140F);
constexpr uint32_t kRealWorldValueMapping = tagOf(0x0040, 0x9096);

// The macros of the functional groups whose values describe the frame.
bool isFrameMacro(uint32_t tag) {
  switch (tag) {
    case tagOf(0x0028, 0x9110):  // Pixel Measures
    case tagOf(0x0020, 0x9113):  // Plane Position (Patient)
    case tagOf(0x0020, 0x9116):  // Plane Orientation (Patient)
    case tagOf(0x0028, 0x9145):  // Pixel Value Transformation
    case kRealWorldValueMapping:
    case tagOf(0x0018, 0x9112):  // MR Timing and Related Parameters
    case tagOf(0x0018, 0x9114):  // MR Echo
    case tagOf(0x0018, 0x9115):  // MR Modifier
    case tagOf(0x0018, 0x9117):  // MR Diffusion
    case tagOf(0x0018, 0x9119):  // MR Averages
    case tagOf(0x0018, 0x9125):  // MR FOV/Geometry
    case tagOf(0x0018, 0x9226):  // MR Image Frame Type
    case tagOf(0x0018, 0x9227):  // MR Spectroscopy Frame Type
    case tagOf(0x0018, 0x9329):  // CT Image Frame Type
    case tagOf(0x0018, 0x9301):  // CT Acquisition Type
    case tagOf(0x0018, 0x9321):  // CT Exposure
    case tagOf(0x0020, 0x9111):  // Frame Content
    case tagOf(0x0028, 0x9132):  // Frame VOI LUT
    case tagOf(0x0028, 0x9415):  // Frame Pixel Shift
      return true;
    default:
      return false;
  }
}

// Sequences entered in an implicit-VR stream even when their length is defined, because the
// values of their items are read.
bool isKnownSequence(uint32_t tag) {
  return tag == kSharedGroups || tag == kPerFrameGroups || tag == kPhilipsPrivateSequence || isFrameMacro(tag);
}

// The explicit VRs followed by 2 reserved bytes and a 4-byte length.
bool isLongVr(char a, char b) {
  static constexpr const char* kLong[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV",
                                          "UC", "UN", "UR", "UT", "UV"};
  for (const char* v : kLong)
    if (v[0] == a && v[1] == b) return true;
  return false;
}

bool isVrLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }

std::string_view strippedUid(const unsigned char* p, size_t n) {
  std::string_view s(reinterpret_cast<const char*>(p), n);
  while (!s.empty() && (s.back() == '\0' || s.back() == ' ')) s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

void copyUid(std::string_view s, char* destination) {
  const size_t n = std::min<size_t>(s.size(), kDicomUidSize - 1);
  std::memcpy(destination, s.data(), n);
  destination[n] = '\0';
}

// The common name of a transfer syntax, for the message that refuses it.
const char* syntaxName(std::string_view uid) {
  static constexpr struct {
    const char* uid;
    const char* name;
  } kNames[] = {
      {"1.2.840.10008.1.2.1.98", "Encapsulated Uncompressed Explicit VR Little Endian"},
      {"1.2.840.10008.1.2.4.52", "JPEG Extended, Process 3 and 5"},
      {"1.2.840.10008.1.2.4.53", "JPEG Spectral Selection, Non-Hierarchical"},
      {"1.2.840.10008.1.2.4.55", "JPEG Full Progression, Non-Hierarchical"},
      {"1.2.840.10008.1.2.4.58", "JPEG Lossless, Hierarchical"},
      {"1.2.840.10008.1.2.4.92", "JPEG 2000 Part 2 Multi-component Lossless"},
      {"1.2.840.10008.1.2.4.93", "JPEG 2000 Part 2 Multi-component"},
      {"1.2.840.10008.1.2.4.94", "JPIP Referenced"},
      {"1.2.840.10008.1.2.4.95", "JPIP Referenced Deflate"},
      {"1.2.840.10008.1.2.4.100", "MPEG2 Main Profile"},
      {"1.2.840.10008.1.2.4.101", "MPEG2 High Profile"},
      {"1.2.840.10008.1.2.4.102", "MPEG-4 AVC/H.264 High Profile"},
      {"1.2.840.10008.1.2.4.103", "MPEG-4 AVC/H.264 BD-compatible High Profile"},
      {"1.2.840.10008.1.2.4.104", "MPEG-4 AVC/H.264 High Profile for 2D Video"},
      {"1.2.840.10008.1.2.4.105", "MPEG-4 AVC/H.264 High Profile for 3D Video"},
      {"1.2.840.10008.1.2.4.106", "MPEG-4 AVC/H.264 Stereo High Profile"},
      {"1.2.840.10008.1.2.4.107", "HEVC/H.265 Main Profile"},
      {"1.2.840.10008.1.2.4.108", "HEVC/H.265 Main 10 Profile"},
      {"1.2.840.10008.1.2.4.201", "High-Throughput JPEG 2000 Lossless"},
      {"1.2.840.10008.1.2.4.202", "High-Throughput JPEG 2000 with RPCL Lossless"},
      {"1.2.840.10008.1.2.4.203", "High-Throughput JPEG 2000"},
      {"1.2.840.10008.1.2.4.204", "JPIP HTJ2K Referenced"},
      {"1.2.840.10008.1.2.6.1", "RFC 2557 MIME encapsulation"},
      {"1.2.840.10008.1.2.6.2", "XML Encoding"},
      {"1.2.840.10008.1.2.7.1", "SMPTE ST 2110-20 Uncompressed Progressive Active Video"},
      {"1.2.840.10008.1.2.8.1", "Deflated Image Frame Compression"},
  };
  for (const auto& n : kNames)
    if (uid == n.uid) return n.name;
  return "unknown";
}

// A deflated data set is inflated whole in memory: such files stay below 2 GB.
constexpr int64_t kMaxDeflatedFileBytes = INT32_MAX;
// Values the walk reads are texts, numbers and vendor headers far below this; longer ones (a
// private blob, a waveform) are stepped over unread, so that a large file is not loaded to
// find its pixel data.
constexpr int64_t kMaxReadValueBytes = int64_t(64) << 20;
// The loaded window's largest size when it grows from where it starts.
constexpr int64_t kMaxWindowBytes = int64_t(128) << 20;
// Deflate cannot expand its input by more than about 1032 times.
constexpr uint64_t kMaxInflateRatio = 1032;
// An inflated data set holds the 16-bit pixels of the largest image the readers take (2^27
// voxels) and room for its other elements; a stream that inflates past it is refused before it
// takes memory.
constexpr uint64_t kMaxInflatedBytes = (uint64_t(2) << 27) + (uint64_t(16) << 20);

// Replaces `bytes` by the meta group (the first `metaEnd` bytes) followed by the inflated data
// set. False with the reason when the stream is damaged or inflates past the bounds.
bool inflateDataSet(std::vector<unsigned char>& bytes, size_t metaEnd, std::string& why) {
  const uint64_t deflated = bytes.size() - metaEnd;
  const uint64_t limit =
      std::min<uint64_t>({kMaxInflateRatio * deflated + 1024, kMaxInflatedBytes, kMaxDeflatedFileBytes - metaEnd});
  std::string reason;
  // Counted first, so that a stream that inflates past the bounds takes no memory.
  const int64_t inflated = inflateDicomStream(bytes.data() + metaEnd, deflated, limit, nullptr, reason);
  if (inflated < 0) {
    why = "Its deflated data set is damaged (" + reason + ").";
    return false;
  }
  if (static_cast<uint64_t>(inflated) > limit) {
    why = "Its deflated data set inflates to more than " + std::to_string(limit) + " bytes.";
    return false;
  }
  std::vector<unsigned char> whole;
  whole.reserve(metaEnd + static_cast<size_t>(inflated));
  whole.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(metaEnd));
  inflateDicomStream(bytes.data() + metaEnd, deflated, limit, &whole, reason);
  bytes.swap(whole);
  return true;
}

uint16_t get16(const unsigned char* p, bool little) {
  return little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[1] | p[0] << 8);
}
uint32_t get32(const unsigned char* p, bool little) {
  return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

// The end of the meta group of a file with preamble: the first element after 132 whose group
// is not 0002 (walked explicit little-endian); 0 when the group runs off the data.
size_t metaGroupEnd(const std::vector<unsigned char>& bytes) {
  size_t pos = 132;
  while (bytes.size() - pos > 8 && get16(&bytes[pos], true) == 0x0002) {
    const char a = static_cast<char>(bytes[pos + 4]), b = static_cast<char>(bytes[pos + 5]);
    uint64_t length;
    size_t header;
    if (isLongVr(a, b)) {
      if (bytes.size() - pos < 12) return 0;
      length = get32(&bytes[pos + 8], true);
      header = 12;
    } else {
      length = get16(&bytes[pos + 6], true);
      header = 8;
    }
    if (length == kUndefined || length > bytes.size() - pos - header) return 0;
    pos += header + static_cast<size_t>(length);
  }
  return bytes.size() - pos > 8 ? pos : 0;
}

// The file's bytes, loaded as far as the walk needs them: a window of the file, which grows
// from where it starts and moves on when the walk steps far beyond it, so that a header is read
// without the pixel data or long values before them. Positions are the file's own (64-bit).
class DataSource {
 public:
  // False with the reason when the file cannot be opened.
  bool open(const std::string& path, std::string& why) {
    std::error_code ec;
    const fs::path p(path);
    if (!fs::is_regular_file(p, ec)) {
      why = "The file cannot be opened.";
      return false;
    }
    const auto size = fs::file_size(p, ec);
    if (ec || size > static_cast<uintmax_t>(INT64_MAX)) {
      why = "The file cannot be opened.";
      return false;
    }
    in_.open(p, std::ios::binary);
    if (!in_) {
      why = "The file cannot be opened.";
      return false;
    }
    size_ = static_cast<int64_t>(size);
    return true;
  }
  int64_t size() const { return size_; }
  // Makes the bytes from `from` up to `end` (at most the file's size) readable through at();
  // false when the file cannot give them.
  bool need(int64_t from, int64_t end) {
    end = std::min(end, size_);
    if (from < 0 || from > end) return false;
    const int64_t loaded = static_cast<int64_t>(bytes.size());
    if (from >= base_ && end <= base_ + loaded) return true;
    if (from >= base_ && from <= base_ + loaded && end - base_ <= std::max<int64_t>(kMaxWindowBytes, loaded)) {
      const int64_t grow = std::min(size_ - base_, std::max<int64_t>({end - base_, 2 * loaded, 8192}));
      return load(base_, grow, loaded);
    }
    // Far from the window (or before it): a new one where the walk is.
    bytes.clear();
    base_ = from;
    return load(from, std::min(size_ - from, std::max<int64_t>(end - from, 8192)), 0);
  }
  // The byte at file position pos, inside what the last need made readable.
  const unsigned char* at(int64_t pos) const { return bytes.data() + (pos - base_); }
  // After the data set was inflated in place (the window starting at 0): everything is in memory.
  void loadedWhole() {
    base_ = 0;
    size_ = static_cast<int64_t>(bytes.size());
  }

  // The window's bytes; bytes[0] is the file's byte base().
  std::vector<unsigned char> bytes;
  int64_t base() const { return base_; }

 private:
  // The window [base, base + count) with its first `kept` bytes loaded already.
  bool load(int64_t base, int64_t count, int64_t kept) {
    bytes.resize(static_cast<size_t>(count));
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(base + kept));
    if (!in_.read(reinterpret_cast<char*>(bytes.data() + kept), static_cast<std::streamsize>(count - kept))) {
      bytes.resize(static_cast<size_t>(kept));
      size_ = base + kept;  // the file gave less than it said: what was read is all there is
      return false;
    }
    return true;
  }

  std::ifstream in_;
  int64_t size_ = 0;
  int64_t base_ = 0;
};

// One sequence the walk is inside.
struct Sequence {
  uint32_t tag;
  int64_t end;    // first byte after its value; -1 for an undefined length
  bool implicit;  // its items are implicit little-endian (a UN sequence of undefined length)
};

class HeaderWalk {
 public:
  HeaderWalk(DicomFileHeader& record, DicomVolumeTable& table, DataSource& source)
      : r_(record), table_(table), source_(source) {}

  // Walks from `start`; the reason when the file has no usable image.
  void walk(int64_t start, std::string& why);
  void postProcess();

 private:
  void interpret(uint32_t tag, const unsigned char* v, uint32_t length);
  int64_t skipFragments(int64_t pos, bool little);
  bool readable(uint32_t tag) const;
  void imagePosition(const unsigned char* v, uint32_t length);
  void text(const unsigned char* v, uint32_t length, char* field) const {
    if (length) cleanDicomText(static_cast<int>(length), v, field);
  }
  uint32_t binary(const unsigned char* v, uint32_t length) const {
    if (length > 3) return get32(v, r_.isLittleEndian);
    if (length >= 2) return get16(v, r_.isLittleEndian);
    return 0;
  }
  float real32(const unsigned char* v, uint32_t length) const {
    if (length < 4) return 0;
    const uint32_t u = get32(v, r_.isLittleEndian);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  bool pixelData(uint32_t tag, int64_t valuePos, uint32_t length, std::string& why);

  DicomFileHeader& r_;
  DicomVolumeTable& table_;
  DataSource& source_;
  std::vector<Sequence> stack_;

  bool pendingBigEndian_ = false;
  bool pendingImplicit_ = false;
  bool pendingDeflate_ = false;
  bool sawSyntax_ = false;
  bool inMeta_ = true;
  bool orientationMet_ = false;
  bool mosaic_ = false;
  bool atFirstPosition_ = false;
  int positionCount_ = 0;
  float spacingBetweenSlices_ = 0;
  int32_t phaseEncodingSteps_ = 0;
  int32_t imagesInAcquisition_ = 0;
  int32_t geLocations_ = 0;
  int32_t philipsSlices_ = 0;
  int32_t previousSliceNumber_ = 0;
  float currentPosition_[3] = {DicomFileHeader::kNaN, DicomFileHeader::kNaN, DicomFileHeader::kNaN};
  float firstSlicePosition_[3] = {DicomFileHeader::kNaN, DicomFileHeader::kNaN, DicomFileHeader::kNaN};
  float lastSlicePosition_[3] = {DicomFileHeader::kNaN, DicomFileHeader::kNaN, DicomFileHeader::kNaN};
};

// Values at the top level are read; inside sequences only those of the functional groups and
// their frame macros (Philips' private elements at any depth inside them), and those of a
// top-level Real World Value Mapping, where a classic image keeps its real world slope and
// intercept, so that referenced, source, icon and private items never replace the image's own
// values.
bool HeaderWalk::readable(uint32_t tag) const {
  if (stack_.empty()) return true;
  if (stack_.size() == 1 && stack_.front().tag == kRealWorldValueMapping) return true;
  if (stack_.front().tag != kSharedGroups && stack_.front().tag != kPerFrameGroups) return false;
  const uint16_t group = tag & 0xFFFF;
  if (group == 0x2001 || group == 0x2005) return true;
  for (size_t k = 1; k < stack_.size(); ++k)
    if (!isFrameMacro(stack_[k].tag)) return false;
  return true;
}

void HeaderWalk::walk(int64_t start, std::string& why) {
  int64_t pos = start;
  bool cut = false;
  while (r_.imageStart == 0) {
    // The tag, and the VR and length words after it.
    source_.need(pos, pos + 12);
    const int64_t size = source_.size();
    // Sequences whose defined length ends here are left (with any inside them).
    for (size_t k = 0; k < stack_.size(); ++k)
      if (stack_[k].end >= 0 && pos >= stack_[k].end) {
        stack_.resize(k);
        break;
      }
    if (size - pos <= 8) {
      // An element of 8 bytes or less can only be one without value, or cut.
      cut = size - pos < 8 && pos < size;
      break;
    }
    const unsigned char* p = source_.at(pos);
    // Items inside a UN sequence are implicit little-endian whatever the file's order.
    const bool inUn = !stack_.empty() && stack_.back().implicit;
    uint16_t group = get16(p, r_.isLittleEndian || inUn);
    if (group != 0x0002 && inMeta_) {
      inMeta_ = false;
      if (start == 132 && !sawSyntax_) {
        r_.imageStart = 1;
        why = "The file meta information names no transfer syntax.";
        return;
      }
      if (pendingDeflate_) {
        pendingDeflate_ = false;
        std::string reason;
        // Inflated whole in memory, from the file's first byte.
        if (source_.size() > kMaxDeflatedFileBytes) {
          r_.imageStart = 1;
          why = "Its deflated data set is larger than 2 GB.";
          return;
        }
        if (!source_.need(0, source_.size()) || !inflateDataSet(source_.bytes, static_cast<size_t>(pos), reason)) {
          r_.imageStart = 1;
          why = reason.empty() ? "The file cannot be read." : reason;
          return;
        }
        source_.loadedWhole();
        continue;  // the data moved: read the tag again
      }
      if (pendingBigEndian_) {
        r_.isLittleEndian = false;
        group = get16(p, false);
      }
      if (pendingImplicit_) r_.isExplicitVR = false;
    }
    const bool little = r_.isLittleEndian || inUn;
    const uint16_t element = get16(p + 2, little);
    const uint32_t tag = tagOf(group, element);
    const bool implicitHere = !r_.isExplicitVR || inUn;
    pos += 4;

    if (group == 0xFFFE) {
      if (tag == kSequenceDelimiter) {
        for (size_t k = stack_.size(); k-- > 0;)
          if (stack_[k].end < 0) {
            stack_.resize(k);
            break;
          }
      }
      pos += 4;  // over the item length, into the item's content
      continue;
    }

    uint64_t length;
    bool enter = false;
    bool unSequence = false;
    if (implicitHere) {
      length = get32(source_.at(pos), little);
      pos += 4;
      enter = length == kUndefined || isKnownSequence(tag);
    } else {
      const unsigned char a = *source_.at(pos), b = *source_.at(pos + 1);
      if (b > 64) {
        if (isLongVr(static_cast<char>(a), static_cast<char>(b))) {
          if (size - pos < 8) {
            cut = true;
            break;
          }
          length = get32(source_.at(pos + 4), little);
          pos += 8;
          enter = (a == 'S' && b == 'Q');
          unSequence = (a == 'U' && b == 'N' && length == kUndefined && tag != tagOf(0x7FE0, 0x0010));
          enter = enter || unSequence;
        } else {
          length = get16(source_.at(pos + 2), little);
          pos += 4;
        }
      } else {
        length = get32(source_.at(pos), little);
        pos += 4;
      }
    }

    const bool pixels = group == 0x7FE0 && (element == 0x0010 || element == 0x0008 || element == 0x0009);
    if (pixels && stack_.empty()) {
      pixelData(tag, pos, static_cast<uint32_t>(length), why);
      return;
    }
    if (pixels && length == kUndefined) {
      // A thumbnail's encapsulated pixels: its fragments are stepped over.
      pos = skipFragments(pos, little);
      if (pos < 0) {
        cut = true;
        break;
      }
      continue;
    }
    if (tag == tagOf(0x5400, 0x0100) && stack_.empty()) {
      r_.imageStart = 1;
      why = "The file holds a waveform, not an image.";
      return;
    }
    if (enter && !pixels) {
      const int64_t end = length == kUndefined ? -1 : pos + static_cast<int64_t>(length);
      if (end > size) {
        cut = true;
        break;
      }
      stack_.push_back({tag, end, unSequence || (!stack_.empty() && stack_.back().implicit)});
      continue;
    }
    if (length == kUndefined) {
      // An undefined length anywhere else cannot be stepped over.
      cut = true;
      break;
    }
    if (static_cast<int64_t>(length) > size - pos) {
      cut = true;
      break;
    }
    const bool read = readable(tag) && static_cast<int64_t>(length) <= kMaxReadValueBytes;
    if (read && !source_.need(pos, pos + static_cast<int64_t>(length))) {
      cut = true;
      break;
    }
    if (read) interpret(tag, source_.at(pos), static_cast<uint32_t>(length));
    if (r_.imageStart == 1) {
      const std::string uid(r_.transferSyntaxUid);
      why = "The transfer syntax " + uid + " (" + syntaxName(uid) + ") is not supported.";
      return;
    }
    pos += static_cast<int64_t>(length);
  }
  if (r_.imageStart == 0 && why.empty())
    why = cut ? "The file is cut short before its pixel data." : "The file holds no pixel data.";
}

int64_t HeaderWalk::skipFragments(int64_t pos, bool little) {
  const int64_t size = source_.size();
  while (size - pos >= 8 && source_.need(pos, pos + 8)) {
    const unsigned char* p = source_.at(pos);
    const uint32_t itemTag = tagOf(get16(p, little), get16(p + 2, little));
    const uint32_t itemLength = get32(p + 4, little);
    pos += 8;
    if (itemTag == kSequenceDelimiter) return pos;
    if (itemTag != kItem || itemLength == kUndefined || static_cast<int64_t>(itemLength) > size - pos) return -1;
    pos += itemLength;
  }
  return -1;
}

bool HeaderWalk::pixelData(uint32_t tag, int64_t valuePos, uint32_t length, std::string& why) {
  const int64_t size = source_.size();
  const bool encapsulated = r_.compression != kDicomUncompressed && r_.compression != kDicomDeflated;
  if (tag != tagOf(0x7FE0, 0x0010)) r_.isFloat = true;
  if (tag == tagOf(0x7FE0, 0x0010) && encapsulated) {
    if (length != kUndefined) {
      why = "The pixel data are not encapsulated as their transfer syntax requires.";
      return false;
    }
    // Item 0 is the basic offset table, whatever its size; item 1 the first fragment.
    r_.pixelDataStart = valuePos;
    int64_t pos = valuePos;
    for (int item = 0; item < 2; ++item) {
      if (size - pos < 8 || !source_.need(pos, pos + 8)) {
        why = "The file is cut short inside its pixel data.";
        return false;
      }
      const unsigned char* p = source_.at(pos);
      const uint32_t itemTag = tagOf(get16(p, r_.isLittleEndian), get16(p + 2, r_.isLittleEndian));
      const uint32_t itemLength = get32(p + 4, r_.isLittleEndian);
      if (itemTag == kSequenceDelimiter) {
        why = "The file holds no pixel data.";
        return false;
      }
      if (itemTag != kItem || itemLength == kUndefined) {
        why = "The encapsulated pixel data are damaged.";
        return false;
      }
      if (static_cast<int64_t>(itemLength) > size - pos - 8) {
        why = "The file is cut short inside its pixel data.";
        return false;
      }
      if (item == 1) {
        r_.imageStart = pos + 8;
        r_.imageBytes = static_cast<int64_t>(itemLength);
      }
      pos += 8 + static_cast<int64_t>(itemLength);
    }
    return true;
  }
  if (length == kUndefined) {
    why = "The pixel data have no length.";
    return false;
  }
  if (static_cast<int64_t>(length) > size - valuePos) {
    why = "The file is cut short inside its pixel data.";
    return false;
  }
  r_.pixelDataStart = valuePos;
  r_.imageStart = valuePos;
  r_.imageBytes = static_cast<int64_t>(length);
  return true;
}

void HeaderWalk::imagePosition(const unsigned char* v, uint32_t length) {
  if (r_.manufacturer == 3 && !stack_.empty() && stack_.back().tag == kPhilipsPrivateSequence) return;
  float xyz[4] = {0, DicomFileHeader::kNaN, DicomFileHeader::kNaN, DicomFileHeader::kNaN};
  readDicomNumbers(static_cast<int>(length), v, 3, xyz);
  ++positionCount_;
  atFirstPosition_ = true;
  for (int k = 0; k < 3; ++k) currentPosition_[k] = xyz[k + 1];
  if (positionCount_ == 1) {
    for (int k = 1; k <= 3; ++k) r_.imagePositionPatient[k] = xyz[k];
    return;
  }
  bool differs = false;
  for (int k = 1; k <= 3; ++k) {
    r_.imagePositionPatientLast[k] = xyz[k];
    if (std::fabs(xyz[k] - r_.imagePositionPatient[k]) > kTiny) differs = true;
  }
  if (differs) {
    atFirstPosition_ = false;
    if (r_.positionRepeats == 0) r_.positionRepeats = positionCount_ - 1;
  }
}

void HeaderWalk::interpret(uint32_t tag, const unsigned char* v, uint32_t length) {
  const size_t n = length;
  const int len = static_cast<int>(length);
  auto integer = [&] { return leadingInt(v, n); };
  auto real = [&] { return static_cast<float>(leadingReal(v, n)); };
  // Numbers of an empty value are unknown: the field keeps its value.
  const bool empty = length == 0;
  const int manufacturer = r_.manufacturer;
  auto is3D = [&] { return length > 1 && v[0] == '3' && (v[1] == 'D' || v[1] == 'd'); };
  switch (tag) {
    case tagOf(0x0002, 0x0010): {
      sawSyntax_ = true;
      const std::string_view uid = strippedUid(v, n);
      copyUid(uid, r_.transferSyntaxUid);
      if (uid == "1.2.840.10008.1.2.1") {
      } else if (uid == "1.2.840.10008.1.2.4.50" || uid == "1.2.840.10008.1.2.4.51") {
        r_.compression = kDicomBaselineJpeg;
      } else if (uid == "1.2.840.10008.1.2.4.57" || uid == "1.2.840.10008.1.2.4.70") {
        r_.compression = kDicomLosslessJpeg;
      } else if (uid == "1.2.840.10008.1.2.4.90" || uid == "1.2.840.10008.1.2.4.91") {
        r_.compression = kDicomJpeg2000;
      } else if (uid == "1.2.840.10008.1.2.5") {
        r_.compression = kDicomRle;
      } else if (uid == "1.2.840.10008.1.2.4.80" || uid == "1.2.840.10008.1.2.4.81") {
        r_.compression = kDicomJpegLs;
      } else if (uid == "1.2.840.10008.1.2.1.99") {
        r_.compression = kDicomDeflated;
        pendingDeflate_ = true;
      } else if (uid == "1.2.840.10008.1.2.2") {
        pendingBigEndian_ = true;
      } else if (uid == "1.2.840.10008.1.2") {
        pendingImplicit_ = true;
      } else {
        r_.imageStart = 1;
      }
      return;
    }
    case tagOf(0x0008, 0x0008):
      if (empty) break;
      text(v, length, r_.imageType);
      {
        const std::string_view t(r_.imageType);
        if (t.size() > 5 && t.substr(t.size() - 6) == "MOSAIC") mosaic_ = true;
        if (t.size() > 6 && t.find("DERIVED") != std::string_view::npos) r_.isDerived = true;
      }
      break;
    case tagOf(0x0008, 0x0018):
      if (stack_.empty() && !empty) copyUid(strippedUid(v, n), r_.sopInstanceUid);
      break;
    case tagOf(0x0020, 0x000E):
      if (stack_.empty() && !empty) copyUid(strippedUid(v, n), r_.seriesInstanceUid);
      break;
    case tagOf(0x0008, 0x0020): text(v, length, r_.studyDate); break;
    case tagOf(0x0008, 0x0030): text(v, length, r_.studyTime); break;
    case tagOf(0x0008, 0x0022):
    case tagOf(0x0008, 0x0032): {
      if (empty) break;
      char cleaned[kDicomTextSize] = "";
      cleanDicomText(len, v, cleaned);
      const double value = leadingReal(reinterpret_cast<const unsigned char*>(cleaned), std::strlen(cleaned));
      (tag == tagOf(0x0008, 0x0022) ? r_.acquisitionDate : r_.acquisitionTime) = value;
      break;
    }
    case tagOf(0x0008, 0x0070): {
      r_.manufacturer = 0;
      if (length <= 1) break;
      const char a = static_cast<char>(std::toupper(v[0])), b = static_cast<char>(std::toupper(v[1]));
      if (a == 'S' && b == 'I') r_.manufacturer = 1;
      if (a == 'G' && b == 'E') r_.manufacturer = 2;
      if (a == 'P' && b == 'H') r_.manufacturer = 3;
      if (a == 'T' && b == 'O') r_.manufacturer = 4;
      break;
    }
    case tagOf(0x0008, 0x103E): text(v, length, r_.seriesDescription); break;
    case tagOf(0x0008, 0x1090): text(v, length, r_.manufacturersModelName); break;
    case tagOf(0x0008, 0x2111): {
      if (empty) break;
      char cleaned[kDicomTextSize] = "";
      cleanDicomText(len, v, cleaned);
      const std::string_view want = "MEDCOM_RESAMPLED";
      r_.isResampled = std::strlen(cleaned) == want.size() &&
                       std::equal(want.begin(), want.end(), cleaned, [](char a, char b) { return a == std::toupper(b); });
      break;
    }
    case tagOf(0x0008, 0x9208):
      r_.isPhase = length >= 2 && v[0] == 'P' && (v[1] == 'H' || v[1] == 'h');
      r_.isMagnitude = length >= 2 && v[0] == 'M' && (v[1] == 'A' || v[1] == 'a');
      break;
    case tagOf(0x0010, 0x0010): text(v, length, r_.patientName); break;
    case tagOf(0x0010, 0x0020): text(v, length, r_.patientID); break;
    case tagOf(0x0018, 0x0020): text(v, length, r_.scanningSequence); break;
    case tagOf(0x0018, 0x0023):
    case tagOf(0x2005, 0x106F):
      if (length > 1) r_.is3DAcquisition = is3D();
      break;
    case tagOf(0x0018, 0x0024): text(v, length, r_.sequenceName); break;
    case tagOf(0x0018, 0x0050):
      if (!empty) {
        r_.pixelSpacing[3] = real();
        r_.sliceDistanceGiven = true;
      }
      break;
    case tagOf(0x0018, 0x0080): if (!empty) r_.repetitionTime = real(); break;
    case tagOf(0x0018, 0x0081): if (!empty) r_.echoTime = real(); break;
    case tagOf(0x0018, 0x0086): if (!empty) r_.echoNumber = integer(); break;
    case tagOf(0x0018, 0x0087): if (!empty) r_.fieldStrength = real(); break;
    case tagOf(0x0018, 0x0088): if (!empty) spacingBetweenSlices_ = real(); break;
    case tagOf(0x0018, 0x0089): if (!empty) phaseEncodingSteps_ = integer(); break;
    case tagOf(0x0018, 0x1030): text(v, length, r_.protocolName); break;
    case tagOf(0x0018, 0x1120): if (!empty) r_.gantryTilt = real(); break;
    case tagOf(0x0018, 0x1152):
      if (!empty && r_.echoTime == 0) {
        r_.isXRay = true;
        r_.echoTime = real();
      }
      break;
    case tagOf(0x0018, 0x1312):
      if (!empty) r_.phaseEncodingRC = static_cast<char>(std::toupper(v[0]));
      break;
    case tagOf(0x0018, 0x1314): if (!empty) r_.flipAngle = real(); break;
    case tagOf(0x0018, 0x5100): text(v, length, r_.patientPosition); break;
    case tagOf(0x0019, 0x101B): if (!empty) r_.lastSliceLocation = real(); break;
    case tagOf(0x0019, 0x10BB):
    case tagOf(0x0019, 0x10BC):
    case tagOf(0x0019, 0x10BD):
      if (manufacturer == 2 && !empty) {
        r_.csa.dtiV[1 + ((tag >> 16) - 0x10BB)] = real();
        if (tag == tagOf(0x0019, 0x10BD)) r_.csa.numDti = 1;
      }
      break;
    case tagOf(0x0020, 0x0011): if (!empty) r_.seriesNumber = integer(); break;
    case tagOf(0x0020, 0x0012): if (!empty) r_.acquisitionNumber = integer(); break;
    case tagOf(0x0020, 0x0013):
      if (!empty && r_.instanceNumber <= 1) r_.instanceNumber = integer();
      break;
    case tagOf(0x0020, 0x0032): if (!empty) imagePosition(v, length); break;
    case tagOf(0x0020, 0x0035):
      if (!orientationMet_) readDicomNumbers(len, v, 6, r_.imageOrientation);
      break;
    case tagOf(0x0020, 0x0037):
      if (empty) break;
      readDicomNumbers(len, v, 6, r_.imageOrientation);
      orientationMet_ = true;
      break;
    case tagOf(0x0020, 0x1002): if (!empty) imagesInAcquisition_ = integer(); break;
    case tagOf(0x0020, 0x4000): text(v, length, r_.imageComments); break;
    case tagOf(0x0021, 0x104F): if (!empty) geLocations_ = static_cast<int32_t>(binary(v, length)); break;
    case tagOf(0x0028, 0x0002): if (!empty) r_.samplesPerPixel = static_cast<int32_t>(binary(v, length)); break;
    case tagOf(0x0028, 0x0006): if (!empty) r_.isPlanarRGB = binary(v, length) != 0; break;
    case tagOf(0x0028, 0x0008): if (!empty) r_.numberOfFrames = integer(); break;
    case tagOf(0x0028, 0x0010): if (!empty) r_.rows = static_cast<int32_t>(binary(v, length)); break;
    case tagOf(0x0028, 0x0011): if (!empty) r_.columns = static_cast<int32_t>(binary(v, length)); break;
    case tagOf(0x0028, 0x0030): readDicomNumbers(len, v, 2, r_.pixelSpacing); break;
    case tagOf(0x0028, 0x0100): if (!empty) r_.bitsAllocated = static_cast<int32_t>(binary(v, length)); break;
    case tagOf(0x0028, 0x0101): if (!empty) r_.bitsStored = static_cast<int32_t>(binary(v, length)); break;
    case tagOf(0x0028, 0x0103): if (!empty) r_.isSigned = binary(v, length) != 0; break;
    case tagOf(0x0028, 0x1052): if (!empty) r_.rescaleIntercept = real(); break;
    case tagOf(0x0028, 0x1053): if (!empty) r_.rescaleSlope = real(); break;
    case tagOf(0x0029, 0x1010):
      if (stack_.empty()) {
        readCsaImageHeader(v, len, r_.csa, &table_);
        r_.isPhase = r_.csa.isPhaseMap;
      }
      break;
    case tagOf(0x0040, 0x0254): text(v, length, r_.procedureStepDescription); break;
    case tagOf(0x0040, 0x9224):
      if (length >= 8 && std::fabs(r_.rescaleIntercept) < kTiny)
        r_.rescaleIntercept = static_cast<float>(readDicomDouble(len, v, r_.isLittleEndian));
      break;
    case tagOf(0x0040, 0x9225):
      if (length >= 8 && std::fabs(r_.rescaleSlope - 1) < kTiny)
        r_.rescaleSlope = static_cast<float>(readDicomDouble(len, v, r_.isLittleEndian));
      break;
    case tagOf(0x0043, 0x1039): if (manufacturer == 2 && !empty) r_.csa.dtiV[0] = static_cast<float>(integer()); break;
    case tagOf(0x0051, 0x100F):
      if (manufacturer == 1 && !empty) {
        char cleaned[kDicomTextSize] = "";
        cleanDicomText(len, v, cleaned);
        for (char* c = cleaned; *c; ++c)
          if (*c < '0' || *c > '9') *c = ' ';
        const char* c = cleaned;
        while (*c == ' ') ++c;
        const char* digits = c;
        while (*c >= '0' && *c <= '9') ++c;
        r_.coilNumber = (*c != '\0') ? 0 : leadingInt(reinterpret_cast<const unsigned char*>(digits), size_t(c - digits));
      }
      break;
    case tagOf(0x0054, 0x0081): if (!empty) r_.locationsInAcquisition = static_cast<int32_t>(binary(v, length)); break;
    case tagOf(0x2001, 0x1003):
      if (manufacturer == 3 && atFirstPosition_) {
        const int k = r_.csa.numDti++;
        if (k == 1) {
          table_.rows[0].bValue = r_.csa.dtiV[0];
          table_.rows[0].gradientX = r_.csa.dtiV[1];
          table_.rows[0].gradientY = r_.csa.dtiV[2];
          table_.rows[0].gradientZ = r_.csa.dtiV[3];
        }
        r_.csa.dtiV[0] = real32(v, length);
        if (k >= 1 && k <= 3998) table_.rows[k].bValue = r_.csa.dtiV[0];
      }
      break;
    case tagOf(0x2001, 0x100A):
      if (manufacturer == 3 && !empty) {
        const int32_t number = integer();
        if (r_.philipsSliceCount < kDicomVolumeRows) table_.rows[r_.philipsSliceCount].philipsSliceNumber = number;
        if (r_.philipsSliceCount > 0 && std::abs(static_cast<int64_t>(number) - previousSliceNumber_) != 1)
          r_.philipsSlicesSequential = false;
        previousSliceNumber_ = number;
        if (number == 1) std::copy(currentPosition_, currentPosition_ + 3, firstSlicePosition_);
        if (number == philipsSlices_) std::copy(currentPosition_, currentPosition_ + 3, lastSlicePosition_);
        if (r_.philipsSliceCount < INT32_MAX) ++r_.philipsSliceCount;
      }
      break;
    case tagOf(0x2001, 0x100B): {
      const char c = length ? static_cast<char>(std::toupper(v[0])) : '\0';
      r_.philipsSliceOrientation = c == 'S' ? 2 : c == 'C' ? 3 : 1;
      break;
    }
    case tagOf(0x2001, 0x1018): if (manufacturer == 3 && !empty) philipsSlices_ = static_cast<int32_t>(binary(v, length)); break;
    case tagOf(0x2001, 0x1081): if (!empty) r_.philipsDynamicScans = integer(); break;
    case tagOf(0x2005, 0x100E): if (manufacturer == 3 && length == 4) r_.philipsScaleSlope = real32(v, length); break;
    case tagOf(0x2005, 0x1078): r_.philipsOffCentre[2] = real32(v, length); break;
    case tagOf(0x2005, 0x1079): r_.philipsOffCentre[3] = real32(v, length); break;
    case tagOf(0x2005, 0x107A): r_.philipsOffCentre[1] = real32(v, length); break;
    case tagOf(0x2005, 0x10B0):
    case tagOf(0x2005, 0x10B1):
    case tagOf(0x2005, 0x10B2):
      if (manufacturer == 3 && atFirstPosition_) {
        const int axis = static_cast<int>((tag >> 16) - 0x10B0);
        const float value = real32(v, length);
        r_.csa.dtiV[axis + 1] = value;
        const int row = r_.csa.numDti - 1;
        if (r_.csa.numDti >= 2 && r_.csa.numDti <= 3999) {
          float* fields[] = {&table_.rows[row].gradientX, &table_.rows[row].gradientY, &table_.rows[row].gradientZ};
          *fields[axis] = value;
        }
      }
      break;
    default:
      break;
  }
}

void HeaderWalk::postProcess() {
  r_.dateTime = leadingReal(reinterpret_cast<const unsigned char*>(r_.studyDate), std::strlen(r_.studyDate)) * 1e6 +
                leadingReal(reinterpret_cast<const unsigned char*>(r_.studyTime), std::strlen(r_.studyTime));
  if (r_.manufacturer == 3 && r_.locationsInAcquisition == 0) r_.locationsInAcquisition = philipsSlices_;
  if (r_.manufacturer == 2) {
    if (imagesInAcquisition_ >= 1) r_.locationsInAcquisition = imagesInAcquisition_;
    if (r_.locationsInAcquisition == 0) r_.locationsInAcquisition = geLocations_;
  }
  if (spacingBetweenSlices_ > 0) {
    r_.pixelSpacing[3] = spacingBetweenSlices_;
    r_.sliceDistanceGiven = true;
  }
  r_.isValid = r_.imageStart > 144 && r_.columns > 1 && r_.rows > 1;
  if (r_.pixelSpacing[1] > kTiny && !(r_.pixelSpacing[2] >= kTiny)) r_.pixelSpacing[2] = r_.pixelSpacing[1];
  if (r_.pixelSpacing[2] > kTiny && !(r_.pixelSpacing[1] >= kTiny)) r_.pixelSpacing[1] = r_.pixelSpacing[2];
  if (!(r_.pixelSpacing[3] >= kTiny)) r_.pixelSpacing[3] = 1;
  if (r_.manufacturer == 1) {
    if (mosaic_ && r_.csa.mosaicSlices < 1 && phaseEncodingSteps_ > 0 && r_.columns % phaseEncodingSteps_ == 0 &&
        r_.rows % phaseEncodingSteps_ == 0)
      r_.csa.mosaicSlices = (r_.columns / phaseEncodingSteps_) * (r_.rows / phaseEncodingSteps_);
    if (r_.csa.dtiV[1] < -1 && r_.csa.dtiV[2] < -1 && r_.csa.dtiV[3] < -1) r_.csa.dtiV[0] = 0;
  }
  if (r_.manufacturer == 2 && std::strlen(r_.seriesDescription) > 1)
    std::memcpy(r_.protocolName, r_.seriesDescription, kDicomTextSize);
  if (r_.protocolName[0] == '\0') {
    if (std::strlen(r_.seriesDescription) > 1)
      std::memcpy(r_.protocolName, r_.seriesDescription, kDicomTextSize);
    else if (std::strlen(r_.sequenceName) > 1)
      std::memcpy(r_.protocolName, r_.sequenceName, kDicomTextSize);
  }
  if (r_.philipsDynamicScans < 2 && !r_.philipsSlicesSequential && !std::isnan(firstSlicePosition_[0]) &&
      !std::isnan(lastSlicePosition_[0])) {
    for (int k = 0; k < 3; ++k) {
      r_.imagePositionPatient[k + 1] = firstSlicePosition_[k];
      r_.imagePositionPatientLast[k + 1] = lastSlicePosition_[k];
    }
  }
  if (r_.csa.numDti >= kDicomVolumeRows) r_.csa.numDti = 0;
}

// Where the walk starts and how, from the first bytes; false when the file is not DICOM.
bool layout(const std::vector<unsigned char>& b, DicomFileHeader& r, int64_t& start) {
  if (std::memcmp(b.data() + 128, "DICM", 4) == 0) {
    start = 132;
    return true;
  }
  // Without preamble: a group-0008 element at byte 0, in either byte order, with or without
  // an explicit VR after the tag.
  start = 0;
  const bool explicitVr = isVrLetter(b[4]) && isVrLetter(b[5]);
  if (b[0] == 0x08 && b[1] == 0 && b[3] == 0) {
    r.isExplicitVR = explicitVr;
    return true;
  }
  if (b[0] == 0 && b[1] == 0x08 && b[2] == 0 && explicitVr) {
    r.isLittleEndian = false;
    return true;
  }
  return false;
}

// Opens the file and tells its layout from its first 256 bytes; false with the reason when it
// cannot be walked.
bool openData(const std::string& path, DataSource& source, DicomFileHeader& r, int64_t& start, std::string& why) {
  if (!source.open(path, why)) return false;
  if (source.size() <= 255) {
    why = "The file is too small to be a DICOM file.";
    return false;
  }
  if (!source.need(0, 256) || source.bytes.size() < 256) {
    why = "The file cannot be read.";
    return false;
  }
  const std::vector<unsigned char>& bytes = source.bytes;
  if (!layout(bytes, r, start)) {
    why = std::memcmp(bytes.data() + 128, "DICM", 4) != 0 && bytes[0] == 0x02 && bytes[1] == 0
              ? "The file has no DICOM preamble before its file meta information."
              : "The file is not a DICOM file.";
    return false;
  }
  return true;
}

}  // namespace

DicomFileHeader parseDicomHeader(const std::string& path, DicomVolumeTable* table, std::string* why) {
  DicomFileHeader record;
  record.protocolName[0] = record.seriesDescription[0] = record.sequenceName[0] = '\0';
  std::unique_ptr<DicomVolumeTable> own;
  if (!table) {
    own = std::make_unique<DicomVolumeTable>();
    table = own.get();
  }
  table->rows[0].sliceTime = -1;
  std::string reason;
  DataSource source;
  int64_t start = 0;
  if (!openData(path, source, record, start, reason)) {
    if (why) *why = reason;
    return record;
  }
  HeaderWalk walk(record, *table, source);
  walk.walk(start, reason);
  walk.postProcess();
  if (record.isValid) {
    reason.clear();
  } else if (reason.empty()) {
    if (record.rows <= 1 || record.columns <= 1)
      reason = "The image has fewer than 2 rows or columns.";
    else
      reason = "The file holds no usable image.";
  }
  if (why) *why = reason;
  return record;
}

bool readDicomFileTail(const std::string& path, int64_t from, std::vector<unsigned char>& bytes, std::string* why) {
  std::string reason;
  DataSource source;
  if (!source.open(path, reason) || from < 0 || from > source.size() || !source.need(from, source.size()) ||
      source.base() != from || static_cast<int64_t>(source.bytes.size()) != source.size() - from) {
    if (why) *why = reason.empty() ? "The file cannot be read." : reason;
    return false;
  }
  bytes.swap(source.bytes);
  return true;
}

bool readDicomDataBytes(const std::string& path, const DicomFileHeader& record, std::vector<unsigned char>& bytes,
                        std::string* why) {
  std::string reason;
  DataSource source;
  if (!source.open(path, reason) || !source.need(0, source.size()) ||
      static_cast<int64_t>(source.bytes.size()) != source.size()) {
    if (why) *why = reason.empty() ? "The file cannot be read." : reason;
    return false;
  }
  std::vector<unsigned char>& data = source.bytes;
  if (record.compression == kDicomDeflated) {
    const size_t metaEnd = data.size() > 140 ? metaGroupEnd(data) : 0;
    if (metaEnd == 0) {
      if (why) *why = "The file meta information is damaged.";
      return false;
    }
    if (!inflateDataSet(data, metaEnd, reason)) {
      if (why) *why = reason;
      return false;
    }
  }
  bytes.swap(data);
  return true;
}
