// NIfTI-1, NIfTI-2 and Analyze 7.5 images. NIfTI-1 and Analyze headers are read by nifticlib;
// the NIfTI-2 header (which the packaged nifticlib does not read) is parsed here; the voxels of
// every version are read through znzlib. Every size is checked against the file before a block is
// allocated, and the world matrix is formed in double precision from the header's fields.
#include "outside/mri_reader/MriImage.h"
#include "readers/dicom/VolumeFrame.h"

extern "C" {
#include <nifti1_io.h>
#include <znzlib.h>
}

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace mri {

namespace {

namespace fs = std::filesystem;

// The most voxel bytes a read of every volume takes.
constexpr int64_t kMaxAllBytes = int64_t(8) << 30;

struct Header {
  int version = 1;  // 0 Analyze 7.5, 1 NIfTI-1, 2 NIfTI-2
  bool pair = true;  // header and voxels in two files
  bool swapped = false;
  int64_t dim[8] = {};
  int datatype = 0;
  double pixdim[8] = {};
  int64_t voxOffset = 0;
  double slope = 0, inter = 0;
  int qcode = 0, scode = 0;
  double quat[6] = {};  // b, c, d, offset x, y, z
  double srow[3][4] = {};
  std::string descrip;
};

// The datatypes the structural import reads.
int bytesPerVoxel(int datatype) {
  switch (datatype) {
    case DT_UINT8: case DT_INT16: case DT_UINT16: case DT_INT32: case DT_FLOAT32: case DT_FLOAT64:
      return volframe::scalarBytes(datatype);
    default: return 0;
  }
}

template <typename T>
T take(const unsigned char* p, bool swap) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, p, sizeof(T));
  if (swap)
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
  T v;
  std::memcpy(&v, b, sizeof(T));
  return v;
}

bool isGzip(const std::string& path) {
  std::ifstream f(fs::path(path), std::ios::binary);
  unsigned char m[2] = {};
  return f.read(reinterpret_cast<char*>(m), 2) && m[0] == 0x1f && m[1] == 0x8b;
}

// The bytes a file holds: the plain size, or a gzip stream's stored length (modulo 2^32) when
// it is compressed; -1 when it cannot be told.
int64_t contentBytes(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(fs::path(path), ec);
  if (ec) return -1;
  if (!isGzip(path)) return static_cast<int64_t>(size);
  if (size < 18) return 0;
  std::ifstream f(fs::path(path), std::ios::binary);
  f.seekg(static_cast<std::streamoff>(size - 4));
  unsigned char t[4] = {};
  if (!f.read(reinterpret_cast<char*>(t), 4)) return -1;
  return static_cast<int64_t>(t[0]) | static_cast<int64_t>(t[1]) << 8 | static_cast<int64_t>(t[2]) << 16 |
         static_cast<int64_t>(t[3]) << 24;
}

std::string named(const std::string& path) { return "\"" + fs::path(path).filename().string() + "\""; }

bool readHeaderBytes(const std::string& hname, unsigned char* buf, size_t n, size_t& got) {
  znzFile f = znzopen(hname.c_str(), "rb", 1);
  if (znz_isnull(f)) return false;
  got = znzread(buf, 1, n, f);
  znzclose(f);
  return true;
}

bool parseNifti2(const unsigned char* h, bool swap, Header& out) {
  out.version = 2;
  out.swapped = swap;
  out.datatype = take<int16_t>(h + 12, swap);
  for (int i = 0; i < 8; ++i) out.dim[i] = take<int64_t>(h + 16 + 8 * i, swap);
  for (int i = 0; i < 8; ++i) out.pixdim[i] = take<double>(h + 104 + 8 * i, swap);
  out.voxOffset = take<int64_t>(h + 168, swap);
  out.slope = take<double>(h + 176, swap);
  out.inter = take<double>(h + 184, swap);
  out.descrip.assign(reinterpret_cast<const char*>(h + 240), strnlen(reinterpret_cast<const char*>(h + 240), 80));
  out.qcode = take<int32_t>(h + 344, swap);
  out.scode = take<int32_t>(h + 348, swap);
  for (int i = 0; i < 6; ++i) out.quat[i] = take<double>(h + 352 + 8 * i, swap);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) out.srow[r][c] = take<double>(h + 400 + 32 * r + 8 * c, swap);
  const char* magic = reinterpret_cast<const char*>(h + 4);
  if (std::memcmp(magic, "n+2", 4) == 0)
    out.pair = false;
  else if (std::memcmp(magic, "ni2", 4) == 0)
    out.pair = true;
  else
    return false;
  return true;
}

void fromNifti1(const nifti_1_header& h, Header& out) {
  const bool single = std::memcmp(h.magic, "n+1", 4) == 0;
  const bool nifti = single || std::memcmp(h.magic, "ni1", 4) == 0;
  out.version = nifti ? 1 : 0;
  out.pair = !single;
  out.datatype = h.datatype;
  for (int i = 0; i < 8; ++i) out.dim[i] = h.dim[i];
  for (int i = 0; i < 8; ++i) out.pixdim[i] = h.pixdim[i];
  out.voxOffset = static_cast<int64_t>(h.vox_offset);
  if (!std::isfinite(h.vox_offset) || h.vox_offset < 0 || h.vox_offset > 1e15) out.voxOffset = -1;
  out.descrip.assign(h.descrip, strnlen(h.descrip, sizeof h.descrip));
  if (nifti) {
    out.slope = h.scl_slope;
    out.inter = h.scl_inter;
    out.qcode = h.qform_code;
    out.scode = h.sform_code;
    const float q[6] = {h.quatern_b, h.quatern_c, h.quatern_d, h.qoffset_x, h.qoffset_y, h.qoffset_z};
    for (int i = 0; i < 6; ++i) out.quat[i] = q[i];
    for (int c = 0; c < 4; ++c) {
      out.srow[0][c] = h.srow_x[c];
      out.srow[1][c] = h.srow_y[c];
      out.srow[2][c] = h.srow_z[c];
    }
  }
}

// The stored values after the file's scaling (a slope of 0 means none).
bool toValues(const void* data, int datatype, int64_t n, const Header& h, std::vector<double>& out) {
  out.resize(static_cast<size_t>(n));
  if (!volframe::scalarsToDouble(datatype, data, n, out.data())) return false;
  if (h.slope != 0 && std::isfinite(h.slope))
    for (double& v : out) v = v * h.slope + h.inter;
  return true;
}

void swapWords(std::vector<unsigned char>& bytes, int size) {
  if (size < 2) return;
  for (size_t i = 0; i + size <= bytes.size(); i += static_cast<size_t>(size))
    for (int k = 0; k < size / 2; ++k) std::swap(bytes[i + k], bytes[i + size - 1 - k]);
}

std::string imageFileOf(const std::string& hname, const Header& h) {
  if (!h.pair) return hname;
  if (h.version != 2) {
    char* found = nifti_findimgname(hname.c_str(), h.version == 0 ? NIFTI_FTYPE_ANALYZE : NIFTI_FTYPE_NIFTI1_2);
    std::string s = found ? found : "";
    std::free(found);
    return s;
  }
  fs::path p(hname);
  for (const char* ext : {".img", ".IMG", ".img.gz"}) {
    fs::path q = p;
    q.replace_extension(ext);
    std::error_code ec;
    if (fs::exists(q, ec)) return q.string();
  }
  return std::string();
}

// n bytes of the voxel file from offset; false when the file does not hold them.
bool readBytes(const std::string& iname, int64_t offset, int64_t n, std::vector<unsigned char>& data) {
  data.assign(static_cast<size_t>(n), 0);
  // A plain file is read as one, so that the seek to the voxels is a seek and not a read of every
  // byte before them (zlib's seek in a file opened for decompression reads up to the place).
  znzFile f = znzopen(iname.c_str(), "rb", isGzip(iname) ? 1 : 0);
  if (znz_isnull(f)) return false;
  const bool ok = znzseek(f, static_cast<znz_off_t>(offset), SEEK_SET) >= 0 &&
                  znztell(f) == static_cast<znz_off_t>(offset) && znzread(data.data(), 1, data.size(), f) == data.size();
  znzclose(f);
  return ok;
}

// The first volume's voxels after the scaling; false when the file does not hold them.
bool readVoxels(const std::string& iname, const Header& h, int64_t count, int bytes, std::vector<double>& values) {
  std::vector<unsigned char> data;
  if (!readBytes(iname, h.voxOffset, count * bytes, data)) return false;
  if (h.swapped) swapWords(data, bytes);
  return toValues(data.data(), h.datatype, count, h, values);
}

// Three spatial axes; the further ones count volumes. Empty when the sizes can be read.
std::string checkSizes(const int64_t* dim, int64_t* n, int64_t& volumes) {
  const int64_t rank = dim[0];
  if (rank < 1 || rank > 7) return "The image's number of dimensions is damaged.";
  n[0] = n[1] = n[2] = 1;
  volumes = 1;
  for (int i = 1; i <= rank; ++i) {
    if (dim[i] < 1) return "The image's size along axis " + std::to_string(i) + " is not positive.";
    if (i <= 3) {
      n[i - 1] = dim[i];
    } else {
      if (dim[i] > kMaxVoxels || volumes > kMaxVoxels / dim[i]) return "The image's volume count is too large.";
      volumes *= dim[i];
    }
  }
  if (n[0] > kMaxVoxels || n[1] > kMaxVoxels / n[0] || n[2] > kMaxVoxels / (n[0] * n[1]))
    return "The image is too large (more than " + std::to_string(kMaxVoxels) + " voxels).";
  return std::string();
}


// The header checks against the file and, with an image, the read of the first volume.
ReadResult readOrCheck(const std::string& path, MriImage* image, NiftiBricks* bricks) {
  ReadResult r;
  nifti_set_debug_level(0);
  char* found = nifti_findhdrname(path.c_str());
  const std::string hname = found ? found : "";
  std::free(found);
  if (hname.empty()) {
    r.error = "No NIfTI or Analyze header was found for " + named(path) + ".";
    return r;
  }
  unsigned char raw[540] = {};
  size_t got = 0;
  if (!readHeaderBytes(hname, raw, sizeof raw, got) || got < 348) {
    r.error = "The header " + named(hname) + " is shorter than a NIfTI or Analyze header.";
    return r;
  }
  Header h;
  const int32_t size = take<int32_t>(raw, false);
  const int32_t swappedSize = take<int32_t>(raw, true);
  if (size == 540 || swappedSize == 540) {
    if (got < 540 || !parseNifti2(raw, size != 540, h)) {
      r.error = "The NIfTI-2 header of " + named(hname) + " is damaged.";
      return r;
    }
  } else if (size == 348 || swappedSize == 348) {
    // The sizes first, so that their faults are named (the library only says "bad header").
    int64_t rawDim[8], n[3], volumes = 1;
    for (int i = 0; i < 8; ++i) rawDim[i] = take<int16_t>(raw + 40 + 2 * i, size != 348);
    r.error = checkSizes(rawDim, n, volumes);
    if (!r.error.empty()) return r;
    int swapped = 0;
    nifti_1_header* nh = nifti_read_header(hname.c_str(), &swapped, 1);
    if (!nh) {
      r.error = "The header of " + named(hname) + " is damaged.";
      return r;
    }
    fromNifti1(*nh, h);
    h.swapped = swapped != 0;
    std::free(nh);
  } else {
    r.error = named(hname) + " is not a NIfTI or Analyze image.";
    return r;
  }

  int64_t n[3] = {1, 1, 1};
  int64_t volumes = 1;
  r.error = checkSizes(h.dim, n, volumes);
  if (!r.error.empty()) return r;
  const int64_t count = n[0] * n[1] * n[2];
  // The read takes one volume of scalars; the check counts every volume in the datatype's own
  // voxel size (for readers that take them all through the library).
  int bytes = bytesPerVoxel(h.datatype);
  if (!image) {
    int swapSize = 0;
    bytes = 0;
    nifti_datatype_sizes(h.datatype, &bytes, &swapSize);
  }
  if (bytes == 0) {
    r.error = std::string("The NIfTI data type ") + nifti_datatype_string(h.datatype) + " (" +
              std::to_string(h.datatype) + ") is not supported.";
    return r;
  }
  // Scaling: slope 0 (or NaN, as some writers store it) means none; a real slope needs a
  // finite offset, and an infinite slope is damage.
  const bool noSlope = h.slope == 0 || std::isnan(h.slope);
  if (std::isinf(h.slope) || (!noSlope && !std::isfinite(h.inter))) {
    r.error = "The image's value scaling (scl_slope, scl_inter) is not finite.";
    return r;
  }
  if (noSlope) h.slope = 0;
  // Spacings are used by the quaternion and by the plain index-times-spacing matrix.
  const bool useS = h.version != 0 && h.scode > 0;
  if (!useS) {
    for (int i = 1; i <= 3; ++i)
      if (!(h.pixdim[i] > 0) || !std::isfinite(h.pixdim[i])) {
        r.error = "The image's voxel spacing along axis " + std::to_string(i) + " is not positive.";
        return r;
      }
  }
  const int64_t minOffset = h.pair ? 0 : (h.version == 2 ? 544 : 352);
  if (h.voxOffset < minOffset) {
    r.error = "The image's voxel offset is damaged.";
    return r;
  }
  const std::string iname = imageFileOf(hname, h);
  if (iname.empty()) {
    r.error = "The voxel file of " + named(hname) + " was not found.";
    return r;
  }
  const int64_t taken = image ? 1 : volumes;
  if (taken > kMaxAllBytes / (count * bytes)) {
    r.error = "The image is too large: its volumes hold more than " + std::to_string(kMaxAllBytes >> 30) + " GiB.";
    return r;
  }
  const int64_t need = h.voxOffset + count * bytes * taken;
  const int64_t have = contentBytes(iname);
  const bool wraps = isGzip(iname) && need > 0xFFFFFFFFLL;  // a stored length modulo 2^32 tells nothing
  if (have < 0 || (!wraps && have < need)) {
    r.error = "The image file " + named(iname) + " is truncated: it holds fewer voxels than its header says.";
    return r;
  }

  if (!image) {
    if (bricks) {
      // Every volume's stored bytes, in native byte order; non-finite floats stay as stored.
      int swapSize = 0, voxelBytes = 0;
      nifti_datatype_sizes(h.datatype, &voxelBytes, &swapSize);
      NiftiBricks out;
      out.datatype = h.datatype;
      out.voxels = count;
      out.voxelBytes = voxelBytes;
      out.volumes = volumes;
      if (!readBytes(iname, h.voxOffset, count * voxelBytes * volumes, out.bytes)) {
        r.error = "The voxels of " + named(iname) + " could not be read.";
        return r;
      }
      if (h.swapped) swapWords(out.bytes, swapSize);
      *bricks = std::move(out);
    }
    r.ok = true;
    return r;
  }
  // The voxels of every version are read here rather than by nifticlib, whose reader sets
  // not-a-number and infinite floats to 0: those voxels stay as they are (masked), so that the
  // value range is the data's own.
  std::vector<double> values;
  if (!readVoxels(iname, h, count, bytes, values)) {
    r.error = "The voxels of " + named(iname) + " could not be read.";
    return r;
  }

  double m[3][4];
  const double pixdim[4] = {h.pixdim[0], h.pixdim[1], h.pixdim[2], h.pixdim[3]};
  const int qcode = h.version != 0 ? h.qcode : 0;
  volframe::niftiVoxelToPatient(useS ? h.scode : 0, h.srow, qcode, h.quat, pixdim, m);
  *image = MriImage();
  image->nx = n[0];
  image->ny = n[1];
  image->nz = n[2];
  image->values.swap(values);
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 4; ++c) image->affine[row][c] = m[row][c];
  image->hasWorld = true;
  image->volumes = static_cast<int>(std::min<int64_t>(volumes, 1 << 30));
  image->description = h.descrip;
  r.ok = true;
  if (volumes > 1)
    r.note = named(path) + " holds " + std::to_string(volumes) + " volumes; the first one was read.";
  return r;
}

}  // namespace

ReadResult readNifti(const std::string& path, MriImage& image) { return readOrCheck(path, &image, nullptr); }

ReadResult checkNiftiFile(const std::string& path) { return readOrCheck(path, nullptr, nullptr); }

ReadResult readNiftiBricks(const std::string& path, NiftiBricks& bricks) { return readOrCheck(path, nullptr, &bricks); }

}  // namespace mri
