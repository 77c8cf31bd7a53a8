// DICOM series on DCMTK: the chosen file and the files of its series in the same folder, ordered
// along the slice normal by their positions (instance numbers where positions are missing),
// rescaled, with spacing and orientation from the position and orientation tags. Compressed
// pixel data is decoded by DCMTK's registered JPEG, JPEG-LS and RLE decoders.
#include "outside/mri_reader/DicomTags.h"
#include "outside/mri_reader/MriImage.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

namespace mri {

namespace {

namespace fs = std::filesystem;

// More files than a series folder holds in practice; a folder beyond it is looked at no further.
constexpr size_t kMaxFolderFiles = 20000;

struct Slice {
  std::string path;
  std::string series;
  unsigned rows = 0, cols = 0, bitsAllocated = 0, bitsStored = 0, pixelRep = 0, samples = 1;
  long frames = 1;
  std::string photometric;
  bool hasOrientation = false, hasPosition = false;
  double iop[6] = {};
  double ipp[3] = {};
  double spacing[2] = {1, 1};  // between rows, between columns
  double slope = 1, intercept = 0;
  long instance = 0;
  double thickness = 0, between = 0;
  std::string modality;
  double key = 0;  // position along the normal
};

void registerDecoders() {
  static std::once_flag once;
  std::call_once(once, [] {
    DJDecoderRegistration::registerCodecs();
    DJLSDecoderRegistration::registerCodecs();
    DcmRLEDecoderRegistration::registerCodecs();
  });
}

std::string named(const std::string& path) { return "\"" + fs::path(path).filename().string() + "\""; }

bool getDoubles(DcmDataset* ds, const DcmTagKey& key, double* out, unsigned long n) {
  for (unsigned long i = 0; i < n; ++i) {
    Float64 v = 0;
    if (ds->findAndGetFloat64(key, v, i).bad() || !std::isfinite(v)) return false;
    out[i] = v;
  }
  return true;
}

// Reads the header tags of one file (pixel data stays on disk). Empty error on success.
std::string readSlice(const std::string& path, DcmFileFormat& file, Slice& s) {
  if (file.loadFile(OFFilename(path.c_str()), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect).bad())
    return named(path) + " is not a readable DICOM file.";
  DcmDataset* ds = file.getDataset();
  s.path = path;
  OFString text;
  if (ds->findAndGetOFString(DCM_SeriesInstanceUID, text).good()) s.series = text.c_str();
  if (ds->findAndGetOFString(DCM_PhotometricInterpretation, text).good()) s.photometric = text.c_str();
  if (ds->findAndGetOFString(DCM_Modality, text).good()) s.modality = text.c_str();
  Uint16 u = 0;
  if (ds->findAndGetUint16(DCM_Rows, u).good()) s.rows = u;
  if (ds->findAndGetUint16(DCM_Columns, u).good()) s.cols = u;
  if (ds->findAndGetUint16(DCM_BitsAllocated, u).good()) s.bitsAllocated = u;
  s.bitsStored = s.bitsAllocated;
  if (ds->findAndGetUint16(DCM_BitsStored, u).good()) s.bitsStored = u;
  if (ds->findAndGetUint16(DCM_PixelRepresentation, u).good()) s.pixelRep = u;
  if (ds->findAndGetUint16(DCM_SamplesPerPixel, u).good()) s.samples = u;
  Sint32 frames = 1;
  if (ds->findAndGetSint32(DCM_NumberOfFrames, frames).good()) s.frames = frames;
  Sint32 instance = 0;
  if (ds->findAndGetSint32(DCM_InstanceNumber, instance).good()) s.instance = instance;
  s.hasOrientation = getDoubles(ds, DCM_ImageOrientationPatient, s.iop, 6);
  s.hasPosition = getDoubles(ds, DCM_ImagePositionPatient, s.ipp, 3);
  if (!getDoubles(ds, DCM_PixelSpacing, s.spacing, 2)) s.spacing[0] = s.spacing[1] = 1.0;
  Float64 v = 0;
  if (ds->findAndGetFloat64(DCM_RescaleSlope, v).good()) s.slope = v;
  if (ds->findAndGetFloat64(DCM_RescaleIntercept, v).good()) s.intercept = v;
  if (ds->findAndGetFloat64(DCM_SliceThickness, v).good() && std::isfinite(v)) s.thickness = v;
  if (ds->findAndGetFloat64(DCM_SpacingBetweenSlices, v).good() && std::isfinite(v)) s.between = v;
  return std::string();
}

// The checks of one slice's layout; empty when it can be read.
std::string checkSlice(const Slice& s) {
  if (s.rows < 1 || s.cols < 1) return named(s.path) + " holds no image.";
  if (s.samples != 1 || (s.photometric != "MONOCHROME2" && s.photometric != "MONOCHROME1"))
    return named(s.path) + " is not a monochrome image (" + s.photometric + "); only grey images are read.";
  if (s.bitsAllocated != 8 && s.bitsAllocated != 16)
    return named(s.path) + " has " + std::to_string(s.bitsAllocated) +
           "-bit pixels; only 8- and 16-bit grey images are read.";
  if (s.bitsStored < 1 || s.bitsStored > s.bitsAllocated) return named(s.path) + " has a damaged BitsStored.";
  if (s.frames != 1) return named(s.path) + " holds several frames; multi-frame images are not read.";
  if (!std::isfinite(s.slope) || s.slope == 0 || !std::isfinite(s.intercept))
    return named(s.path) + " has a rescale slope or intercept that is not usable.";
  if (!(s.spacing[0] > 0) || !(s.spacing[1] > 0)) return named(s.path) + " has a pixel spacing that is not positive.";
  if (s.hasOrientation) {
    const double* o = s.iop;
    const double r = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
    const double c = std::sqrt(o[3] * o[3] + o[4] * o[4] + o[5] * o[5]);
    if (std::fabs(r - 1) > 1e-2 || std::fabs(c - 1) > 1e-2 || std::fabs(o[0] * o[3] + o[1] * o[4] + o[2] * o[5]) > 1e-2)
      return named(s.path) + " has a damaged image orientation.";
  }
  return std::string();
}

// The slice's stored values times the rescale, appended to `out`.
std::string readPixels(const Slice& s, DcmFileFormat& file, std::vector<double>& out) {
  DcmDataset* ds = file.getDataset();
  DcmElement* element = nullptr;
  if (ds->findAndGetElement(DCM_PixelData, element).bad() || !element)
    return named(s.path) + " has no pixel data.";
  const size_t count = static_cast<size_t>(s.rows) * s.cols;
  const size_t bytes = count * (s.bitsAllocated / 8);
  const E_TransferSyntax xfer = ds->getOriginalXfer();
  if (DcmXfer(xfer).isEncapsulated()) {
    registerDecoders();
    if (ds->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad() ||
        !ds->canWriteXfer(EXS_LittleEndianExplicit))
      return named(s.path) + " is compressed as " + DcmXfer(xfer).getXferName() +
             ", for which no decoder is available.";
    if (ds->findAndGetElement(DCM_PixelData, element).bad() || !element) return named(s.path) + " has no pixel data.";
  } else {
    // The value is loaded from the file only when read: its length must be there.
    std::error_code ec;
    const auto size = fs::file_size(fs::path(s.path), ec);
    if (ec || element->getLength() > size) return named(s.path) + " is truncated inside its pixel data.";
  }
  if (element->getLength() < bytes) return named(s.path) + " holds fewer pixels than its rows and columns say.";
  auto stored = [&](uint32_t raw) -> double {
    // Pixels in the low BitsStored bits; signed ones extended from their top stored bit.
    const uint32_t mask = s.bitsStored >= 32 ? 0xFFFFFFFFu : ((1u << s.bitsStored) - 1u);
    uint32_t v = raw & mask;
    if (s.pixelRep == 1 && ((v >> (s.bitsStored - 1)) & 1u))
      return static_cast<double>(static_cast<int64_t>(v) - (int64_t(1) << s.bitsStored));
    return static_cast<double>(v);
  };
  const size_t base = out.size();
  out.resize(base + count);
  if (s.bitsAllocated == 16) {
    const Uint16* p = nullptr;
    unsigned long n = 0;
    if (ds->findAndGetUint16Array(DCM_PixelData, p, &n).bad() || !p || n < count)
      return named(s.path) + " has unreadable pixel data.";
    for (size_t i = 0; i < count; ++i) out[base + i] = stored(p[i]) * s.slope + s.intercept;
  } else {
    const Uint8* p = nullptr;
    unsigned long n = 0;
    if (ds->findAndGetUint8Array(DCM_PixelData, p, &n).bad() || !p || n < count)
      return named(s.path) + " has unreadable pixel data.";
    for (size_t i = 0; i < count; ++i) out[base + i] = stored(p[i]) * s.slope + s.intercept;
  }
  return std::string();
}

bool looksLikeDicom(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  char magic[4] = {};
  f.seekg(128);
  return f.read(magic, 4) && std::equal(magic, magic + 4, "DICM");
}

bool sameLayout(const Slice& a, const Slice& b) {
  if (a.rows != b.rows || a.cols != b.cols || a.bitsAllocated != b.bitsAllocated || a.hasOrientation != b.hasOrientation)
    return false;
  for (int i = 0; i < 6; ++i)
    if (std::fabs(a.iop[i] - b.iop[i]) > 1e-4) return false;
  return std::fabs(a.spacing[0] - b.spacing[0]) < 1e-4 && std::fabs(a.spacing[1] - b.spacing[1]) < 1e-4;
}

}  // namespace

ReadResult readDicomSeries(const std::string& given, MriImage& image) {
  ReadResult r;
  std::string path = given;
  std::error_code dirError;
  if (fs::is_directory(fs::path(given), dirError)) {
    // A folder: the series of its first DICOM file by name.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(fs::path(given), dirError), end; !dirError && it != end && files.size() < kMaxFolderFiles;
         it.increment(dirError)) {
      std::error_code e2;
      if (it->is_regular_file(e2) && looksLikeDicom(it->path())) files.push_back(it->path());
    }
    if (files.empty()) {
      r.error = "The folder " + named(given) + " holds no DICOM files.";
      return r;
    }
    path = std::min_element(files.begin(), files.end())->string();
  }
  Slice chosen;
  {
    DcmFileFormat file;
    r.error = readSlice(path, file, chosen);
    if (r.error.empty()) r.error = checkSlice(chosen);
    if (!r.error.empty()) return r;
  }
  std::vector<Slice> slices{chosen};
  // The other files of the chosen file's series in its folder.
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
  if (!chosen.series.empty()) {
    size_t seen = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && seen < kMaxFolderFiles; it.increment(ec), ++seen) {
      std::error_code e2;
      if (!it->is_regular_file(e2) || fs::equivalent(it->path(), fs::path(path), e2)) continue;
      if (!looksLikeDicom(it->path())) continue;
      Slice s;
      DcmFileFormat file;
      if (!readSlice(it->path().string(), file, s).empty() || s.series != chosen.series) continue;
      if (!checkSlice(s).empty() || !sameLayout(s, chosen)) continue;
      slices.push_back(s);
    }
  }
  const int64_t count = static_cast<int64_t>(slices.size());
  if (static_cast<int64_t>(chosen.rows) * chosen.cols > kMaxVoxels / count) {
    r.error = "The series is too large (more than " + std::to_string(kMaxVoxels) + " voxels).";
    return r;
  }

  // Axes: along a row (columns), down a column (rows), and the normal.
  double rowDir[3] = {1, 0, 0}, colDir[3] = {0, 1, 0};
  if (chosen.hasOrientation) {
    for (int i = 0; i < 3; ++i) {
      rowDir[i] = chosen.iop[i];
      colDir[i] = chosen.iop[3 + i];
    }
  }
  const double normal[3] = {rowDir[1] * colDir[2] - rowDir[2] * colDir[1], rowDir[2] * colDir[0] - rowDir[0] * colDir[2],
                            rowDir[0] * colDir[1] - rowDir[1] * colDir[0]};
  const bool byPosition = chosen.hasOrientation &&
                          std::all_of(slices.begin(), slices.end(), [](const Slice& s) { return s.hasPosition; });
  for (Slice& s : slices) s.key = byPosition ? s.ipp[0] * normal[0] + s.ipp[1] * normal[1] + s.ipp[2] * normal[2] : 0;
  std::stable_sort(slices.begin(), slices.end(), [&](const Slice& a, const Slice& b) {
    return byPosition ? a.key < b.key : a.instance < b.instance;
  });
  double step[3] = {normal[0], normal[1], normal[2]};
  double thickness = chosen.between > 0 ? chosen.between : (chosen.thickness > 0 ? chosen.thickness : 1.0);
  if (byPosition && count > 1) {
    const double span = slices.back().key - slices.front().key;
    const double gap = span / static_cast<double>(count - 1);
    for (int64_t k = 1; k < count; ++k) {
      const double d = slices[k].key - slices[k - 1].key;
      if (d < 1e-4) {
        r.error = "Several images of the series lie at one slice position (" + named(slices[k - 1].path) + ", " +
                  named(slices[k].path) + "); the series cannot be stacked.";
        return r;
      }
      if (std::fabs(d - gap) > 0.05 * gap) {
        r.error = "The slices of the series are not evenly spaced (a gap of " + std::to_string(d) +
                  " mm where the mean is " + std::to_string(gap) + " mm).";
        return r;
      }
    }
    for (int i = 0; i < 3; ++i) step[i] = (slices.back().ipp[i] - slices.front().ipp[i]) / static_cast<double>(count - 1);
  } else {
    for (double& v : step) v *= thickness;
  }

  std::vector<double> values;
  values.reserve(static_cast<size_t>(chosen.rows) * chosen.cols * static_cast<size_t>(count));
  for (const Slice& s : slices) {
    DcmFileFormat file;
    Slice again;
    std::string error = readSlice(s.path, file, again);
    if (error.empty()) error = readPixels(s, file, values);
    if (!error.empty()) {
      r.error = error;
      return r;
    }
  }
  image = MriImage();
  image.nx = chosen.cols;
  image.ny = chosen.rows;
  image.nz = count;
  image.values.swap(values);
  const double* origin = byPosition ? slices.front().ipp : chosen.ipp;
  for (int i = 0; i < 3; ++i) {
    image.affine[i][0] = rowDir[i] * chosen.spacing[1];
    image.affine[i][1] = colDir[i] * chosen.spacing[0];
    image.affine[i][2] = step[i];
    image.affine[i][3] = origin[i];
  }
  image.hasWorld = chosen.hasOrientation;
  image.sliceThickness = chosen.thickness;
  image.modality = chosen.modality;
  r.ok = true;
  return r;
}

std::vector<DicomTagRow> listDicomTags(const std::string& path, std::string& error, bool withMeta) {
  std::vector<DicomTagRow> rows;
  DcmFileFormat file;
  if (file.loadFile(OFFilename(path.c_str()), EXS_Unknown, EGL_noChange, 4096, ERM_autoDetect).bad()) {
    error = named(path) + " is not a readable DICOM file.";
    return rows;
  }
  auto add = [&](DcmItem* item, const char* prefix) {
    DcmStack stack;
    while (item->nextObject(stack, true).good()) {
      DcmObject* object = stack.top();
      DcmTag tag = object->getTag();
      DicomTagRow row;
      char id[16];
      std::snprintf(id, sizeof id, "(%04X,%04X)", tag.getGroup(), tag.getElement());
      int depth = 0;
      for (unsigned long i = 0; i + 1 < stack.card(); ++i)
        if (stack.elem(i)->ident() == EVR_item) ++depth;
      row.tag = std::string(prefix) + std::string(static_cast<size_t>(depth) * 2, ' ') + id;
      row.vr = DcmVR(object->getVR()).getVRName();
      row.name = tag.getTagName();
      if (object->ident() == EVR_SQ) {
        row.value = "(sequence of " + std::to_string(static_cast<DcmSequenceOfItems*>(object)->card()) + " items)";
      } else if (object->ident() == EVR_item) {
        row.value = "(item)";
      } else if (object->isLeaf()) {
        auto* element = static_cast<DcmElement*>(object);
        const Uint32 length = element->getLength();
        const DcmEVR vr = element->getVR();
        if (tag == DCM_PixelData || vr == EVR_OB || vr == EVR_OW || vr == EVR_OF || vr == EVR_OD || vr == EVR_UN ||
            vr == EVR_pixelSQ || length > 1024) {
          row.value = "(" + std::to_string(length) + " bytes)";
        } else {
          OFString text;
          if (element->getOFStringArray(text).good()) row.value = text.c_str();
        }
      }
      rows.push_back(row);
    }
  };
  if (withMeta) add(file.getMetaInfo(), "");
  add(file.getDataset(), "");
  return rows;
}

}  // namespace mri
