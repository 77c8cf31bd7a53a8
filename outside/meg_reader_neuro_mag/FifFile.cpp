// FIF tags: a big-endian header of kind, type, size and next, then size bytes of data.
#include "outside/meg_reader_neuro_mag/FifFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

namespace fif {

namespace {

constexpr int32_t kMaxChannels = 65535;
// Gaps are zeros that take memory without bytes in the file: they may add at most this many
// samples beyond the ones stored.
constexpr int64_t kMaxGapSamples = int64_t{1} << 24;

double f64(const unsigned char* p) {
  const uint64_t u = (uint64_t{beUint32(p)} << 32) | beUint32(p + 4);
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

// The fixed-size data of a tag; false when the tag's size or the bytes do not match.
bool tagData(Source& source, const Tag& tag, std::vector<unsigned char>& data, uint32_t size) {
  if (tag.size != size) return false;
  data.resize(size);
  return source.read(tag.data(), data.data(), size);
}

// A colon-separated list of names of a string tag; false when the tag is not a string or its
// bytes cannot be read.
bool namesOf(Source& source, const Tag& tag, std::vector<std::string>& names) {
  names.clear();
  if (tag.type != kTypeString) return false;
  std::vector<unsigned char> d(tag.size);
  if (tag.size > 0 && !source.read(tag.data(), d.data(), d.size())) return false;
  std::string word;
  for (unsigned char ch : d) {
    if (ch == ':') {
      names.push_back(word);
      word.clear();
    } else if (ch != 0) {
      word += static_cast<char>(ch);
    }
  }
  if (!word.empty() || !d.empty()) names.push_back(word);
  return true;
}

// A matrix tag of floats or doubles (the values, then the dimensions last to first, then their
// count) of rows x columns into values, row-major; false when its type, size or dimensions differ.
bool matrixOf(Source& source, const Tag& tag, int32_t rows, int32_t columns, std::vector<double>& values) {
  const int32_t element = tag.type & ~kTypeMatrix;
  if ((tag.type & kTypeMatrix) == 0 || (element != kTypeFloat && element != kTypeDouble)) return false;
  const uint64_t width = element == kTypeFloat ? 4 : 8;
  const uint64_t count = static_cast<uint64_t>(rows) * static_cast<uint64_t>(columns);
  if (rows <= 0 || columns <= 0 || tag.size != count * width + 12) return false;
  std::vector<unsigned char> d(tag.size);
  if (!source.read(tag.data(), d.data(), d.size())) return false;
  const unsigned char* dims = d.data() + count * width;
  if (beInt32(dims) != columns || beInt32(dims + 4) != rows || beInt32(dims + 8) != 2) return false;
  values.resize(count);
  for (uint64_t k = 0; k < count; ++k)
    values[k] = width == 4 ? static_cast<double>(beFloat32(d.data() + 4 * k)) : f64(d.data() + 8 * k);
  return true;
}

std::string nameOf(const unsigned char* p, size_t width) {
  size_t n = 0;
  while (n < width && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

bool MemorySource::read(uint64_t offset, void* buffer, size_t count) {
  if (offset > m_bytes.size() || count > m_bytes.size() - offset) return false;
  if (count) std::memcpy(buffer, m_bytes.data() + offset, count);
  return true;
}

int widthOf(int32_t type) {
  switch (type) {
    case kTypeShort:
    case kTypeDauPack16: return 2;
    case kTypeInt:
    case kTypeFloat: return 4;
    case kTypeDouble: return 8;
    default: return 0;
  }
}

bool int32Of(Source& source, const Tag& tag, int32_t& value) {
  std::vector<unsigned char> d;
  if (tag.type != kTypeInt || !tagData(source, tag, d, 4)) return false;
  value = beInt32(d.data());
  return true;
}

bool float32Of(Source& source, const Tag& tag, float& value) {
  std::vector<unsigned char> d;
  if (tag.type != kTypeFloat || !tagData(source, tag, d, 4)) return false;
  value = beFloat32(d.data());
  return true;
}

bool applyBlockTag(Source& source, const Tag& tag, std::vector<int32_t>& blocks, int32_t& kind, std::string& why) {
  kind = 0;
  if (tag.kind == kBlockStart) {
    if (!int32Of(source, tag, kind) || blocks.size() >= kMaxDepth) {
      why = "a block start is damaged";
      return false;
    }
    blocks.push_back(kind);
    return true;
  }
  if (!int32Of(source, tag, kind) || blocks.empty() || blocks.back() != kind) {
    why = "its blocks do not nest";
    return false;
  }
  blocks.pop_back();
  return true;
}

bool readTags(Source& source, std::vector<Tag>& tags, std::string& why) {
  tags.clear();
  const uint64_t length = source.size();
  // Tags follow each other unless a tag names the position of the next one, which may lie
  // before it (tags appended to a file or rewritten in place). A damaged pointer could loop, so
  // the stretches of the file already read are kept (start to end, sequential tags merged) and
  // a tag that begins inside one of them is refused; the tags are at most as many as fit in
  // the file.
  std::map<uint64_t, uint64_t> read;
  const uint64_t maxTags = length / kTagHeader;
  uint64_t at = 0;
  while (at < length) {
    unsigned char h[kTagHeader];
    if (length - at < kTagHeader || !source.read(at, h, sizeof h)) {
      why = "it ends inside a tag header";
      return false;
    }
    auto after = read.upper_bound(at);
    auto before = after == read.begin() ? read.end() : std::prev(after);
    if (before != read.end() && at < before->second) {
      why = "its tags point in a loop (back into the tags read, at byte " + std::to_string(at) + ")";
      return false;
    }
    if (tags.size() >= maxTags) {
      why = "it holds more tags than fit in the file";
      return false;
    }
    Tag tag;
    tag.at = at;
    tag.kind = beInt32(h);
    tag.type = beInt32(h + 4);
    tag.size = beUint32(h + 8);
    tag.next = beInt32(h + 12);
    // A file of another kind is named as such before its first "tag" is measured.
    if (tags.empty() && (tag.kind != kFileId || tag.type != kTypeIdStruct || tag.size < 20)) {
      why = "it does not begin with a FIF file identifier";
      return false;
    }
    if (beInt32(h + 8) < 0 || tag.size > length - at - kTagHeader) {
      why = "a tag's data runs past the end of the file";
      return false;
    }
    tags.push_back(tag);
    const uint64_t following = at + kTagHeader + tag.size;
    if (before != read.end() && before->second == at)
      before->second = following;
    else
      read.emplace_hint(after, at, following);
    if (tag.next == -1) break;
    at = tag.next > 0 ? static_cast<uint64_t>(tag.next) : following;
  }
  if (tags.empty()) {
    why = "it is empty";
    return false;
  }

  return true;
}

bool parse(Source& source, Recording& out, std::string& why) {
  out = Recording();
  std::vector<Tag> tags;
  if (!readTags(source, tags, why)) return false;

  // Blocks: the measurement info gives the channels and the rate, the raw data block the buffers.
  std::vector<int32_t> blocks;
  int32_t nchan = -1;
  bool haveRate = false;
  bool inRaw = false;
  bool rawSeen = false;
  int64_t pendingSkip = 0;  // buffers (from a skip tag) or samples (negative) before the next buffer
  int64_t stored = 0;
  int64_t gaps = 0;
  // The compensation record being read: its calibrated flag and the size of its matrix.
  int32_t compensationCalibrated = 0, compensationRows = 0, compensationColumns = 0;
  std::vector<unsigned char> d;
  for (const Tag& tag : tags) {
    const bool inInfo = !blocks.empty() && blocks.back() == kBlockMeasInfo;
    switch (tag.kind) {
      case kBlockStart: {
        int32_t kind = 0;
        if (!applyBlockTag(source, tag, blocks, kind, why)) return false;
        if (kind == kBlockRawData || kind == kBlockContinuousData) {
          if (rawSeen) {
            why = "it holds more than one raw data block";
            return false;
          }
          inRaw = rawSeen = true;
        }
        break;
      }
      case kBlockEnd: {
        int32_t kind = 0;
        if (!applyBlockTag(source, tag, blocks, kind, why)) return false;
        if (kind == kBlockRawData || kind == kBlockContinuousData) inRaw = false;
        break;
      }
      case kNChan:
        if (!inInfo) break;
        if (!int32Of(source, tag, nchan) || nchan <= 0 || nchan > kMaxChannels) {
          why = "its channel count is damaged";
          return false;
        }
        break;
      case kSFreq: {
        if (!inInfo) break;
        float rate = 0.0f;
        if (!float32Of(source, tag, rate) || !std::isfinite(rate) || !(rate > 0.0f)) {
          why = "its sampling rate is damaged";
          return false;
        }
        out.sfreq = rate;
        haveRate = true;
        break;
      }
      case kChInfo: {
        if (!inInfo) break;
        if (tag.type != kTypeChInfoStruct || !tagData(source, tag, d, 96)) {
          why = "a channel record is damaged";
          return false;
        }
        if (out.channels.size() >= static_cast<size_t>(kMaxChannels)) {
          why = "it lists too many channels";
          return false;
        }
        Channel c;
        const unsigned char* p = d.data();
        c.scanNo = beInt32(p);
        c.logNo = beInt32(p + 4);
        c.kind = beInt32(p + 8);
        c.range = beFloat32(p + 12);
        c.cal = beFloat32(p + 16);
        c.coilType = beInt32(p + 20);
        for (int k = 0; k < 12; ++k) c.loc[k] = beFloat32(p + 24 + 4 * k);
        c.unit = beInt32(p + 72);
        c.unitMul = beInt32(p + 76);
        c.name = nameOf(p + 80, 16);
        if (!std::isfinite(c.factor())) {
          why = "the calibration of channel " + c.name + " is not a number";
          return false;
        }
        out.channels.push_back(c);
        break;
      }
      case kFirstSample:
        if (!inRaw) break;
        {
          int32_t first = 0;
          if (!int32Of(source, tag, first)) {
            why = "its first sample is damaged";
            return false;
          }
          out.firstSample = first;
        }
        break;
      case kDataSkip:
      case kDataSkipSamp:
        if (!inRaw) break;
        {
          int32_t n = 0;
          if (!int32Of(source, tag, n) || n < 0) {
            why = "a data skip is damaged";
            return false;
          }
          pendingSkip = tag.kind == kDataSkip ? n : -static_cast<int64_t>(n);
        }
        break;
      case kDataBuffer: {
        if (!inRaw) break;
        if (nchan <= 0 || static_cast<size_t>(nchan) != out.channels.size()) {
          why = "its channel records do not match its channel count";
          return false;
        }
        const int width = widthOf(tag.type);
        if (width == 0) {
          why = "it stores samples in a type this reader does not read (" + std::to_string(tag.type) + ")";
          return false;
        }
        const uint64_t frame = static_cast<uint64_t>(nchan) * static_cast<uint64_t>(width);
        if (tag.size == 0 || tag.size % frame != 0) {
          why = "a data buffer does not hold whole samples of every channel";
          return false;
        }
        const auto samples = static_cast<int64_t>(tag.size / frame);
        if (pendingSkip != 0) {
          // A skip counts buffers of this buffer's length, or samples; before the first buffer
          // it moves the first sample instead of adding zeros.
          const int64_t gap = pendingSkip > 0 ? pendingSkip * samples : -pendingSkip;
          if (gap > kMaxGapSamples - gaps) {
            why = "its data skips add more samples than this reader fills";
            return false;
          }
          if (out.buffers.empty()) {
            out.firstSample += gap;
          } else {
            Buffer g;
            g.samples = gap;
            out.buffers.push_back(g);
            gaps += gap;
          }
          pendingSkip = 0;
        }
        Buffer b;
        b.offset = tag.data();
        b.type = tag.type;
        b.samples = samples;
        out.buffers.push_back(b);
        stored += samples;
        break;
      }
      case kMneChNameList:
        if (blocks.empty() || blocks.back() != kBlockBadChannels) break;
        if (!namesOf(source, tag, out.bads)) {
          why = "its list of bad channels is damaged";
          return false;
        }
        break;
      case kMneCtfCompKind:
      case kMneCtfCompCalibrated: {
        if (blocks.empty() || blocks.back() != kBlockCtfCompData || out.compensations.empty()) break;
        int32_t value = 0;
        if (!int32Of(source, tag, value)) {
          why = "a compensation record is damaged";
          return false;
        }
        (tag.kind == kMneCtfCompKind ? out.compensations.back().kind : compensationCalibrated) = value;
        out.compensations.back().calibrated = compensationCalibrated != 0;
        break;
      }
      case kMneNRow:
      case kMneNCol:
      case kMneRowNames:
      case kMneColNames:
      case kMneCtfCompData: {
        // The named matrix of a compensation record.
        if (blocks.size() < 2 || blocks.back() != kBlockNamedMatrix || blocks[blocks.size() - 2] != kBlockCtfCompData ||
            out.compensations.empty())
          break;
        Compensation& comp = out.compensations.back();
        bool ok = true;
        if (tag.kind == kMneNRow || tag.kind == kMneNCol) {
          int32_t n = 0;
          ok = int32Of(source, tag, n) && n > 0 && n <= kMaxChannels;
          (tag.kind == kMneNRow ? compensationRows : compensationColumns) = n;
        } else if (tag.kind == kMneRowNames) {
          ok = namesOf(source, tag, comp.rows);
        } else if (tag.kind == kMneColNames) {
          ok = namesOf(source, tag, comp.columns);
        } else {
          ok = matrixOf(source, tag, compensationRows, compensationColumns, comp.weights);
        }
        if (!ok) {
          why = "a compensation record is damaged";
          return false;
        }
        break;
      }
      default: break;
    }
    if (tag.kind == kBlockStart && blocks.back() == kBlockCtfCompData) {
      out.compensations.emplace_back();
      compensationCalibrated = compensationRows = compensationColumns = 0;
    }
  }
  if (!blocks.empty()) {
    why = "it ends inside a block";
    return false;
  }
  // A compensation record is whole only with a name for every row and column of its weights.
  for (const Compensation& comp : out.compensations) {
    if (comp.weights.empty() || comp.weights.size() != comp.rows.size() * comp.columns.size()) {
      why = "a compensation record does not name every row and column of its weights";
      return false;
    }
  }
  if (nchan <= 0 || out.channels.empty()) {
    why = "it holds no measurement info with channels";
    return false;
  }
  if (static_cast<size_t>(nchan) != out.channels.size()) {
    why = "its channel records do not match its channel count";
    return false;
  }
  if (!haveRate) {
    why = "it gives no sampling rate";
    return false;
  }
  if (stored == 0) {
    why = "it holds no raw data buffers";
    return false;
  }
  out.samples = stored + gaps;
  if (out.samples > std::numeric_limits<int32_t>::max()) {
    why = "it holds more samples a channel than this reader reads";
    return false;
  }
  return true;
}

bool readSamples(Source& source, const Recording& recording, const std::vector<double*>& destination,
                 std::string& why) {
  std::vector<double> factor(recording.channels.size());
  for (size_t c = 0; c < factor.size(); ++c) factor[c] = recording.channels[c].factor();
  return readSamples(source, recording, destination, factor, why);
}

bool readSamples(Source& source, const Recording& recording, const std::vector<double*>& destination,
                 const std::vector<double>& factor, std::string& why) {
  const size_t n = recording.channels.size();
  if (destination.size() != n || factor.size() != n) {
    why = "the channels do not match";
    return false;
  }
  std::vector<unsigned char> bytes;
  int64_t at = 0;
  for (const Buffer& b : recording.buffers) {
    if (b.samples < 0 || b.samples > recording.samples - at) {
      why = "the buffers do not match the sample count";
      return false;
    }
    if (b.type == 0) {
      for (size_t c = 0; c < n; ++c) std::fill(destination[c] + at, destination[c] + at + b.samples, 0.0);
      at += b.samples;
      continue;
    }
    const int width = widthOf(b.type);
    bytes.resize(static_cast<size_t>(b.samples) * n * static_cast<size_t>(width));
    if (width == 0 || !source.read(b.offset, bytes.data(), bytes.size())) {
      why = "a data buffer could not be read";
      return false;
    }
    // One loop a stored type, so that the decoding is not chosen again for every value.
    const auto decode = [&](auto value) {
      const unsigned char* p = bytes.data();
      for (int64_t s = 0; s < b.samples; ++s)
        for (size_t c = 0; c < n; ++c, p += width) destination[c][at + s] = value(p) * factor[c];
    };
    switch (b.type) {
      case kTypeShort:
      case kTypeDauPack16:
        decode([](const unsigned char* p) { return static_cast<double>(static_cast<int16_t>((p[0] << 8) | p[1])); });
        break;
      case kTypeInt: decode([](const unsigned char* p) { return static_cast<double>(beInt32(p)); }); break;
      case kTypeFloat: decode([](const unsigned char* p) { return static_cast<double>(beFloat32(p)); }); break;
      default: decode([](const unsigned char* p) { return f64(p); }); break;
    }
    at += b.samples;
  }
  if (at != recording.samples) {
    why = "the buffers do not match the sample count";
    return false;
  }
  return true;
}

}  // namespace fif
