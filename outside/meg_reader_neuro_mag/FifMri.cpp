// The slices of a FIF MRI set: their tags gathered block by block, checked against each other
// (one size, one encoding, parallel planes, even steps), then their pixels decoded into one block.
#include "outside/meg_reader_neuro_mag/FifMri.h"

#include <algorithm>
#include <cmath>

namespace fif {

namespace {

// Sides and slice counts that the image header of the volume conversion holds.
constexpr int32_t kMaxSide = 32767;

// Takes a point p of frame `from` to rot * p + move in frame `to`. stackMatrix reads the first two
// columns of rot as the directions of a slice's columns and rows, and move as its origin in
// metres.
struct Transform {
  int32_t from = 0;
  int32_t to = 0;
  double rot[3][3] = {};
  double move[3] = {};
};

// What one slice block gave. A -1 means the tag has not been seen: checkSlices refuses a slice
// whose sides or metres are still -1, fills a missing encoding from the pixel tag's type, and lets
// a missing thickness pass.
struct Slice {
  int32_t columns = -1, rows = -1;
  double width = -1, height = -1;  // metres
  int32_t encoding = -1;
  double scale = 1.0;
  double thickness = -1;  // metres
  bool havePixels = false, pixelsElsewhere = false;
  Tag pixels;
  std::vector<Transform> transforms;
};

// The value of a one-float tag; false also when it is no finite number.
bool floatOf(Source& source, const Tag& tag, double& value) {
  // Starts from float32Of, so a tag of another type or size fails too. A value that is not finite
  // is still written to `value`, so callers must go by the result.
  float f = 0.0f;
  if (!float32Of(source, tag, f)) return false;
  value = f;
  return std::isfinite(value);
}

// Reads the two frame codes, nine rotation floats from byte 8 row by row, and three translation
// floats from byte 44. For example rot[1][2] lies at 8 + 4 * 5 = 28. The last 48 of the 104 bytes
// are required but not used.
bool transformOf(Source& source, const Tag& tag, Transform& t) {
  unsigned char d[104];
  if (tag.type != kTypeCoordTransStruct || tag.size != sizeof d || !source.read(tag.data(), d, sizeof d)) return false;
  t.from = beInt32(d);
  t.to = beInt32(d + 4);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) t.rot[r][c] = beFloat32(d + 8 + 4 * (3 * r + c));
    t.move[r] = beFloat32(d + 44 + 4 * r);
  }
  for (const auto& row : t.rot)
    for (double v : row)
      if (!std::isfinite(v)) return false;
  return std::isfinite(t.move[0]) && std::isfinite(t.move[1]) && std::isfinite(t.move[2]);
}

// The encoding a pixel tag's type stands for when a slice names none.
int32_t encodingOfType(int32_t type) {
  switch (type) {
    case kTypeByte: return kPixelByte;
    case kTypeShort:
    case kTypeUShort: return kPixelWord;
    case kTypeFloat: return kPixelFloat;
    default: return -1;
  }
}

// Bytes per pixel, with 0 for every encoding that decodeSlice cannot decode. checkSlices relies on
// that 0 to refuse a set before any pixel is read.
int bytesOf(int32_t encoding) {
  switch (encoding) {
    case kPixelByte: return 1;
    case kPixelWord:
    case kPixelSwapWord: return 2;
    case kPixelFloat: return 4;
    default: return 0;
  }
}

std::string refusalOf(int32_t encoding) {
  switch (encoding) {
    case kPixelIndexedColour: return "its slices hold indexed colours, which this reader does not read";
    case kPixelRgb: return "its slices hold RGB colours, which this reader does not read";
    case kPixelRleRgb: return "its slices hold run-length coded RGB colours, which this reader does not read";
    case kPixelBitRle: return "its slices hold run-length coded bits, which this reader does not read";
    default: return "its slices use pixel encoding " + std::to_string(encoding) + ", which this reader does not read";
  }
}

// The transform of a slice into the set's frame: the one from slice coordinates, else the first.
const Transform* sliceTransform(const Slice& s) {
  // The pointer leads into the slice's own vector, so it holds only while that vector is
  // unchanged. It is null when the slice has no transform; checkSlices refuses that case, which
  // lets the later steps dereference it untested.
  for (const Transform& t : s.transforms)
    if (t.from == kCoordMriSlice) return &t;
  return s.transforms.empty() ? nullptr : &s.transforms.front();
}

double norm(const double (&v)[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The tolerance is relative to `a`: with a = 0.256 and 1e-4 the two may differ by 0.0000256. The
// floor of 1e-9 keeps the allowance above zero when `a` is 0.
bool close(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance * std::max(std::fabs(a), 1e-9); }

// The tags of the first MRI set: the slices (each of its own tags) and the set's thickness.
bool gatherSlices(Source& source, const std::vector<Tag>& tags, std::vector<Slice>& slices, double& setThickness,
                  std::string& why) {
  // Depths count from 1, so the block at depth d is blocks[d - 1]. With an MRI block holding a set
  // holding a slice, setDepth is 2 and sliceDepth is 3.
  std::vector<int32_t> blocks;
  int setDepth = -1;     // depth of the set being read, -1 before it
  bool setDone = false;  // the set has ended: later sets are not read
  int sliceDepth = -1;   // depth of the slice being read
  for (const Tag& tag : tags) {
    if (tag.kind == kBlockStart) {
      int32_t kind = 0;
      if (!applyBlockTag(source, tag, blocks, kind, why)) return false;
      const int depth = static_cast<int>(blocks.size());
      if (kind == kBlockMriSet && !setDone && setDepth < 0) setDepth = depth;
      if (kind == kBlockMriSlice && !setDone && sliceDepth < 0) {
        // A slice belongs to the MRI set around it, or to the MRI block without one.
        for (int d = depth - 1; d >= 1 && setDepth < 0; --d)
          if (blocks[d - 1] == kBlockMri) setDepth = d;
        // A slice with neither a set nor an MRI block around it adds nothing, and its tags are
        // then skipped because sliceDepth stays -1.
        if (setDepth > 0) {
          slices.emplace_back();
          sliceDepth = depth;
        }
      }
      continue;
    }
    if (tag.kind == kBlockEnd) {
      int32_t kind = 0;
      if (!applyBlockTag(source, tag, blocks, kind, why)) return false;
      // applyBlockTag has already popped the block, hence the + 1: when a slice at depth 3 ends,
      // two blocks remain and 2 + 1 matches sliceDepth.
      const int depth = static_cast<int>(blocks.size()) + 1;  // of the block that ended
      if (depth == sliceDepth) sliceDepth = -1;
      if (depth == setDepth) {
        setDepth = -1;
        setDone = true;
      }
      continue;
    }
    const int depth = static_cast<int>(blocks.size());
    // Only a thickness lying directly in the set counts here. One inside a slice is deeper and
    // reaches the switch below as that slice's own.
    if (setDepth > 0 && depth == setDepth && tag.kind == kMriThickness) {
      if (!floatOf(source, tag, setThickness)) {
        why = "the set's slice thickness is damaged";
        return false;
      }
      continue;
    }
    // Tags in blocks nested inside the slice are skipped as well. An open sliceDepth implies that
    // slices is not empty, so back() is the slice being read.
    if (sliceDepth < 0 || depth != sliceDepth) continue;
    Slice& s = slices.back();
    bool ok = true;
    switch (tag.kind) {
      case kMriWidth: ok = int32Of(source, tag, s.columns); break;
      case kMriHeight: ok = int32Of(source, tag, s.rows); break;
      case kMriWidthM: ok = floatOf(source, tag, s.width); break;
      case kMriHeightM: ok = floatOf(source, tag, s.height); break;
      case kMriPixelEncoding: ok = int32Of(source, tag, s.encoding); break;
      case kMriPixelScale: ok = floatOf(source, tag, s.scale); break;
      case kMriThickness: ok = floatOf(source, tag, s.thickness); break;
      case kMriPixelData:
        // Only the tag is kept; decodeSlice reads the pixels once all slices have been checked. If
        // a slice repeats the tag, the last one counts.
        s.pixels = tag;
        s.havePixels = true;
        break;
      case kMriPixelDataOffset: s.pixelsElsewhere = true; break;
      case kCoordTrans: {
        Transform t;
        ok = transformOf(source, tag, t);
        // File order is kept because sliceTransform falls back to the first transform.
        if (ok) s.transforms.push_back(t);
        break;
      }
      default: break;
    }
    if (!ok) {
      why = "slice " + std::to_string(slices.size()) + " has a damaged tag (" + std::to_string(tag.kind) + ")";
      return false;
    }
  }
  if (!blocks.empty()) {
    why = "it ends inside a block";
    return false;
  }
  if (slices.empty()) {
    why = "it holds no MRI slices";
    return false;
  }
  if (slices.size() > size_t(kMaxSide)) {
    why = "it holds more slices than this reader stacks";
    return false;
  }
  return true;
}

// Each slice whole and all of them alike; the pixel encoding they share into `encoding`.
bool checkSlices(std::vector<Slice>& slices, int32_t& encoding, std::string& why) {
  for (size_t i = 0; i < slices.size(); ++i) {
    // Not const, because a missing encoding is filled in below and decodeSlice later reads it from
    // the slice.
    Slice& s = slices[i];
    const std::string which = "slice " + std::to_string(i + 1);
    if (!s.havePixels) {
      why = s.pixelsElsewhere ? "its slices keep their pixels in another file" : which + " holds no pixels";
      return false;
    }
    // This bound comes before the byte count is worked out: 32767 * 32767 * 4 is 4294705156, which
    // still fits the 32-bit size of a tag.
    if (s.columns < 1 || s.rows < 1 || s.columns > kMaxSide || s.rows > kMaxSide) {
      why = which + " gives no width and height in pixels";
      return false;
    }
    if (!(s.width > 0) || !(s.height > 0)) {
      why = which + " gives no size in metres";
      return false;
    }
    if (!sliceTransform(s)) {
      why = which + " gives no slice transform";
      return false;
    }
    if (s.encoding < 0) s.encoding = encodingOfType(s.pixels.type);
    if (bytesOf(s.encoding) == 0) {
      why = refusalOf(s.encoding);
      return false;
    }
    const uint64_t bytes = uint64_t(s.columns) * uint64_t(s.rows) * uint64_t(bytesOf(s.encoding));
    // readTags has checked that the tag's data lies inside the file, so this equality bounds the
    // later allocation by bytes that exist. It also lets decodeSlice index pixels without range
    // checks.
    if (s.pixels.size != bytes) {
      why = which + "'s pixels do not match its width and height";
      return false;
    }
    // Slice 1 is compared with itself and passes, so the others are measured against values
    // already checked. Pixel type and scale may differ between slices, since decodeSlice applies
    // them slice by slice.
    const Slice& first = slices.front();
    if (s.columns != first.columns || s.rows != first.rows || s.encoding != first.encoding ||
        !close(s.width, first.width, 1e-4) || !close(s.height, first.height, 1e-4)) {
      why = "its slices differ in size or encoding";
      return false;
    }
  }
  encoding = slices.front().encoding;
  return true;
}

// The voxel-to-frame matrix of the stack; false when the slices do not stack.
bool stackMatrix(const std::vector<Slice>& slices, double setThickness, double (&m)[3][4], std::string& why) {
  const Slice& first = slices.front();
  const Transform& t0 = *sliceTransform(first);
  // Metres per pixel: a slice 0.256 m wide with 256 columns gives 0.001.
  const double dx = first.width / first.columns, dy = first.height / first.rows;
  double cx[3], cy[3];
  for (int r = 0; r < 3; ++r) {
    cx[r] = t0.rot[r][0];
    cy[r] = t0.rot[r][1];
  }
  // The cross product of the column and row directions is the normal of the plane. For unit
  // vectors its length is the sine of the angle between them, so the test on nn refuses axes that
  // are not nearly perpendicular.
  double n[3] = {cx[1] * cy[2] - cx[2] * cy[1], cx[2] * cy[0] - cx[0] * cy[2], cx[0] * cy[1] - cx[1] * cy[0]};
  const double nn = norm(n);
  if (!(std::fabs(norm(cx) - 1) < 1e-3) || !(std::fabs(norm(cy) - 1) < 1e-3) || !(nn > 1 - 1e-3)) {
    why = "slice 1's transform is no rotation";
    return false;
  }
  for (double& v : n) v /= nn;
  double step[3];
  const size_t count = slices.size();
  if (count == 1) {
    // One slice has no neighbour to give a spacing, so its own thickness is used, then the set's,
    // then the pixel width. An unset -1 fails each > 0 test.
    double thickness = first.thickness > 0 ? first.thickness : setThickness > 0 ? setThickness : dx;
    for (int r = 0; r < 3; ++r) step[r] = n[r] * thickness;
  } else {
    const Transform& last = *sliceTransform(slices.back());
    // The mean step from first to last slice: origins at 0, 0.002 and 0.004 m give 0.004 / 2 =
    // 0.002. Its sign follows the file order, so it may point against the normal.
    for (int r = 0; r < 3; ++r) step[r] = (last.move[r] - t0.move[r]) / static_cast<double>(count - 1);
    const double length = norm(step);
    if (!(length > 1e-7)) {
      why = "its slices lie on each other";
      return false;
    }
    const double across = std::fabs(step[0] * n[0] + step[1] * n[1] + step[2] * n[2]);
    // Half the length is the cosine of 60 degrees: a stack may slant up to that far from the
    // normal, and fabs accepts either direction.
    if (across < 0.5 * length) {
      why = "its slices do not follow each other across their planes";
      return false;
    }
    for (size_t i = 1; i < count; ++i) {
      const Transform& t = *sliceTransform(slices[i]);
      double off = 0, turn = 0;
      for (int r = 0; r < 3; ++r) {
        // Measured from the first slice, not the previous one, so small errors cannot add up
        // unseen. With 0.002 m steps a slice may be off by 0.000002 m.
        const double d = t.move[r] - (t0.move[r] + static_cast<double>(i) * step[r]);
        off += d * d;
        for (int c = 0; c < 3; ++c) turn = std::max(turn, std::fabs(t.rot[r][c] - t0.rot[r][c]));
      }
      if (turn > 1e-3) {
        why = "its slices are not parallel";
        return false;
      }
      if (std::sqrt(off) > 1e-3 * length) {
        why = "its slices are not evenly spaced";
        return false;
      }
    }
  }
  // The matrix takes (column, row, slice) indices to metres, with voxel (0, 0, 0) at the first
  // slice's origin. It is written only after every check has passed.
  for (int r = 0; r < 3; ++r) {
    m[r][0] = cx[r] * dx;
    m[r][1] = cy[r] * dy;
    m[r][2] = step[r];
    m[r][3] = t0.move[r];
  }
  return true;
}

// The pixels of one slice as values times its scale.
bool decodeSlice(Source& source, const Slice& s, std::vector<unsigned char>& bytes, float* out) {
  // The caller's buffer is reused from slice to slice. `out` must have room for columns * rows
  // floats.
  bytes.resize(s.pixels.size);
  if (!source.read(s.pixels.data(), bytes.data(), bytes.size())) return false;
  const size_t n = size_t(s.columns) * size_t(s.rows);
  // A scale of zero would wipe out the pixels, so it counts as 1.
  const double scale = std::isfinite(s.scale) && s.scale != 0 ? s.scale : 1.0;
  const unsigned char* p = bytes.data();
  auto fill = [&](auto value) {
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(static_cast<double>(value(i)) * scale);
  };
  // High byte first: the bytes FF FE give 65534, which the kTypeShort case below turns into -2.
  auto word = [p](size_t i) { return static_cast<uint16_t>((p[2 * i] << 8) | p[2 * i + 1]); };
  switch (s.encoding) {
    case kPixelByte: fill([p](size_t i) { return p[i]; }); break;
    case kPixelWord:
      if (s.pixels.type == kTypeShort)
        fill([&word](size_t i) { return static_cast<int16_t>(word(i)); });
      else
        fill(word);
      break;
    case kPixelSwapWord: fill([p](size_t i) { return static_cast<uint16_t>(p[2 * i] | (p[2 * i + 1] << 8)); }); break;
    // Only kPixelFloat gets here, since checkSlices has refused every encoding without a byte
    // width.
    default: fill([p](size_t i) { return beFloat32(p + 4 * i); }); break;
  }
  return true;
}

}  // namespace

// The steps must run in this order: stackMatrix and decodeSlice count on what checkSlices has
// established. Until stackMatrix succeeds, a failure leaves `out` freshly reset.
bool parseMri(Source& source, MriVolume& out, std::string& why) {
  out = MriVolume();
  std::vector<Tag> tags;
  if (!readTags(source, tags, why)) return false;
  std::vector<Slice> slices;
  double setThickness = -1;
  if (!gatherSlices(source, tags, slices, setThickness, why)) return false;
  int32_t encoding = 0;
  if (!checkSlices(slices, encoding, why)) return false;
  if (!stackMatrix(slices, setThickness, out.matrix, why)) return false;
  out.columns = slices.front().columns;
  out.rows = slices.front().rows;
  out.slices = static_cast<int64_t>(slices.size());
  out.frame = sliceTransform(slices.front())->to;
  out.encoding = encoding;
  // Every slice's pixels are in the file (checked above), so the values take at most four bytes
  // for each byte there.
  const size_t perSlice = size_t(out.columns) * size_t(out.rows);
  // Slices lie one after another in file order, slice i starting at i * perSlice.
  out.values.resize(perSlice * slices.size());
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i < slices.size(); ++i) {
    if (!decodeSlice(source, slices[i], bytes, out.values.data() + i * perSlice)) {
      why = "the pixels of slice " + std::to_string(i + 1) + " could not be read";
      // Drops the slices decoded so far; the sizes, matrix, frame and encoding stay set, so only
      // the result tells that the volume is unusable.
      out.values.clear();
      return false;
    }
  }
  return true;
}

}  // namespace fif
