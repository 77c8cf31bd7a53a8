// DICOM series through the DICOM import's own steps (the chosen file's series among every file
// of its folder, stacked, its values rescaled and its sform as the image's matrix), and the tag
// listing of one file on DCMTK, which inflates a deflated data set here, within bounds, and
// reads it from memory.
#include "outside/mri_reader/DicomTags.h"
#include "outside/mri_reader/MriImage.h"
#include "readers/dicom/DicomParse.h"
#include "readers/dicom/DicomSeries.h"
#include "readers/dicom/FaceDicomReader.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcistrma.h>
#include <dcmtk/dcmdata/dctk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace mri {

namespace {

namespace fs = std::filesystem;

// More files than a series folder holds in practice; a folder beyond it is looked at no further.
constexpr size_t kMaxFolderFiles = 20000;
// Values longer than this stay in the file until they are asked for.
constexpr Uint32 kMaxReadLength = 4096;
constexpr const char* kDeflatedSyntax = "1.2.840.10008.1.2.1.99";
// Deflate never expands data more than 1032 times; more than that is a damaged stream.
constexpr uint64_t kMaxInflateRatio = 1032;
// A file holds one frame: its pixels at 16 bits for the largest image read, and room for the
// other elements.
constexpr uint64_t kMaxInflatedBytes = 2 * static_cast<uint64_t>(kMaxVoxels) + (uint64_t(16) << 20);

using SharedBytes = std::shared_ptr<const std::vector<unsigned char>>;

std::string named(const std::string& path) { return "\"" + fs::path(path).filename().string() + "\""; }

// The bytes of a file with its data set inflated, as a DCMTK stream that can be opened again
// at any position: values longer than kMaxReadLength are skipped and read later, and one
// longer than the bytes that remain is refused by DCMTK before anything is allocated for it,
// as it is in a plain file.
class MemoryProducer : public DcmProducer {
 public:
  MemoryProducer(SharedBytes bytes, offile_off_t at)
      : m_bytes(std::move(bytes)), m_at(std::min<offile_off_t>(at, size())) {}
  OFBool good() const override { return OFTrue; }
  OFCondition status() const override { return EC_Normal; }
  OFBool eos() override { return m_at >= size(); }
  offile_off_t avail() override { return size() - m_at; }
  offile_off_t read(void* buffer, offile_off_t length) override {
    length = std::min(length, avail());
    if (length > 0) std::memcpy(buffer, m_bytes->data() + m_at, static_cast<size_t>(length));
    m_at += length;
    return length;
  }
  offile_off_t skip(offile_off_t length) override {
    length = std::min(length, avail());
    m_at += length;
    return length;
  }
  void putback(offile_off_t length) override { m_at -= std::min(length, m_at); }

 private:
  offile_off_t size() const { return static_cast<offile_off_t>(m_bytes->size()); }
  SharedBytes m_bytes;
  offile_off_t m_at;
};

class MemoryInputStream : public DcmInputStream {
 public:
  MemoryInputStream(SharedBytes bytes, offile_off_t at)
      : DcmInputStream(&m_producer), m_producer(bytes, at), m_bytes(bytes), m_start(at) {}
  // The data set is inflated already.
  OFCondition installCompressionFilter(E_StreamCompression) override { return EC_Normal; }
  DcmInputStreamFactory* newFactory() const override;

 private:
  MemoryProducer m_producer;
  SharedBytes m_bytes;
  offile_off_t m_start;
};

class MemoryStreamFactory : public DcmInputStreamFactory {
 public:
  MemoryStreamFactory(SharedBytes bytes, offile_off_t at) : m_bytes(std::move(bytes)), m_at(at) {}
  DcmInputStream* create() const override { return new MemoryInputStream(m_bytes, m_at); }
  DcmInputStreamFactory* clone() const override { return new MemoryStreamFactory(m_bytes, m_at); }
  DcmInputStreamFactoryType ident() const override { return DFT_DcmInputFileStreamFactory; }

 private:
  SharedBytes m_bytes;
  offile_off_t m_at;
};

DcmInputStreamFactory* MemoryInputStream::newFactory() const {
  return new MemoryStreamFactory(m_bytes, m_start + tell());
}

uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The file meta information after a preamble: where it ends, its transfer syntax, and the
// group length it states (0 when none). The group length decides where it lands on the end of
// an element; otherwise the group ends where the elements of group 2 end, as pydicom reads it.
// False when the elements cannot be walked.
bool metaInformation(const std::vector<unsigned char>& b, size_t& end, std::string& syntax, size_t& stated) {
  size_t at = 132;
  size_t groupEnd = 0;
  stated = 0;
  while (at + 8 <= b.size() && le16(b.data() + at) == 0x0002 && !(groupEnd && at == groupEnd)) {
    const uint16_t element = le16(b.data() + at + 2);
    const std::string vr(reinterpret_cast<const char*>(b.data() + at + 4), 2);
    size_t length = le16(b.data() + at + 6);
    size_t value = at + 8;
    static const char* const kLong[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "SV", "UC", "UN", "UR", "UT", "UV"};
    if (std::any_of(std::begin(kLong), std::end(kLong), [&](const char* v) { return vr == v; })) {
      if (at + 12 > b.size()) return false;
      length = le32(b.data() + at + 8);
      value = at + 12;
    }
    if (length > b.size() - value) return false;
    if (element == 0x0000 && length == 4) {
      stated = le32(b.data() + value);
      groupEnd = value + 4 + stated;
    }
    if (element == 0x0010) {
      syntax.assign(reinterpret_cast<const char*>(b.data() + value), length);
      while (!syntax.empty() && (syntax.back() == '\0' || syntax.back() == ' ')) syntax.pop_back();
    }
    at = value + length;
  }
  end = at;
  return true;
}

// The message for a file DCMTK refused: with DCMTK's reason (in the user's words where it has
// a common cause) when the file has the DICOM preamble, so that it is a damaged DICOM file.
std::string refusal(const std::string& path, bool preamble, const OFCondition& c) {
  if (!preamble) return named(path) + " is not a readable DICOM file.";
  std::string reason = c.text();
  if (c == EC_StreamNotifyClient) reason = "an element is longer than the data that follow it";
  if (c == EC_MemoryExhausted) reason = "there is not enough memory";
  return named(path) + " is not a readable DICOM file (" + reason + ").";
}

// Loads a DICOM file's elements (values longer than kMaxReadLength stay unread until asked
// for). `streamBytes` receives the bytes the elements are read from: the file's, or the file
// with its data set inflated; `repaired` what was set right to read it. Empty on success, else
// the message.
std::string loadDicom(const std::string& path, DcmFileFormat& file, uint64_t& streamBytes, std::string& repaired) {
  std::error_code ec;
  const auto size = fs::file_size(fs::path(path), ec);
  if (ec) return named(path) + " cannot be read.";
  streamBytes = size;
  // The preamble and the meta information tell whether the data set is deflated.
  std::vector<unsigned char> head;
  {
    std::ifstream in(fs::path(path), std::ios::binary);
    head.resize(static_cast<size_t>(std::min<uintmax_t>(size, 1 << 16)));
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())))
      return named(path) + " cannot be read.";
  }
  const bool preamble = head.size() >= 132 && std::memcmp(head.data() + 128, "DICM", 4) == 0;
  size_t metaEnd = 0, stated = 0;
  std::string syntax;
  const bool walked = preamble && metaInformation(head, metaEnd, syntax, stated);
  if (preamble && (!walked || syntax.empty())) {
    // DCMTK might find a deflated syntax in meta information this walk could not follow, and
    // would then inflate the data set without bounds.
    DcmFileFormat meta;
    OFString uid;
    if (meta.loadFile(OFFilename(path.c_str()), EXS_Unknown, EGL_noChange, kMaxReadLength, ERM_metaOnly).good() &&
        meta.getMetaInfo()->findAndGetOFString(DCM_TransferSyntaxUID, uid).good() &&
        std::string(uid.c_str()).rfind(kDeflatedSyntax, 0) == 0)
      return named(path) + " is not a readable DICOM file (its file meta information is damaged).";
  }
  if (!walked || syntax != kDeflatedSyntax) {
    const OFCondition c =
        file.loadFile(OFFilename(path.c_str()), EXS_Unknown, EGL_noChange, kMaxReadLength, ERM_autoDetect);
    return c.bad() ? refusal(path, preamble, c) : std::string();
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  {
    std::ifstream in(fs::path(path), std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
      return named(path) + " cannot be read.";
  }
  // Counted first, so that a stream that inflates past the bounds takes no memory.
  const uint64_t deflated = bytes.size() - metaEnd;
  const uint64_t limit = std::min(kMaxInflateRatio * deflated + 1024, kMaxInflatedBytes);
  std::string why;
  const int64_t inflated = inflateDicomStream(bytes.data() + metaEnd, deflated, limit, nullptr, why);
  if (inflated < 0) return named(path) + " is not a readable DICOM file (its deflated data set is damaged: " + why + ").";
  if (static_cast<uint64_t>(inflated) > limit) {
    if (limit == kMaxInflatedBytes)
      return named(path) + " inflates to more than " + std::to_string(kMaxInflatedBytes >> 20) +
             " MB, more than an image this reader reads can hold.";
    return named(path) + " is not a readable DICOM file (its deflated data set inflates to more than " +
           std::to_string(kMaxInflateRatio) + " times its " + std::to_string(deflated) +
           " bytes, which deflate cannot do).";
  }
  auto whole = std::make_shared<std::vector<unsigned char>>();
  whole->reserve(metaEnd + static_cast<size_t>(inflated));
  whole->assign(bytes.begin(), bytes.begin() + static_cast<long>(metaEnd));
  // DCMTK reads the meta information by its group length: a wrong one is set right.
  const size_t group = metaEnd - 144;  // after the preamble, the marker and the group length element
  if (stated != 0 && stated != group && le16(whole->data() + 132 + 2) == 0x0000) {
    for (int k = 0; k < 4; ++k) (*whole)[140 + k] = static_cast<unsigned char>(group >> (8 * k));
    repaired = "The file meta information of " + named(path) + " gives its length as " + std::to_string(stated) +
               " bytes where its elements take " + std::to_string(group) + "; their own lengths were followed.";
  }
  inflateDicomStream(bytes.data() + metaEnd, deflated, limit, whole.get(), why);
  std::vector<unsigned char>().swap(bytes);
  streamBytes = whole->size();
  MemoryInputStream stream(whole, 0);
  file.transferInit();
  const OFCondition c = file.read(stream, EXS_Unknown, EGL_noChange, kMaxReadLength);
  file.transferEnd();
  return c.bad() ? refusal(path, preamble, c) : std::string();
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
      if (it->is_regular_file(e2) && looksLikeDicomFile(it->path().string())) files.push_back(it->path());
    }
    if (files.empty()) {
      r.error = "The folder " + named(given) + " holds no DICOM files.";
      return r;
    }
    path = std::min_element(files.begin(), files.end())->string();
  }
  // The DICOM import's own steps: every file of the folder parsed, the chosen file's series
  // grouped, ordered and stacked.
  DicomSeriesImage series;
  std::string why;
  if (!readDicomSeriesImage(path, series, &why)) {
    r.error = named(path) + " cannot be read: " + why + (why.empty() || why.back() == '.' ? "" : ".");
    return r;
  }
  if (!series.slicePositions.empty()) {
    r.error = "The slices of the series are not evenly spaced (the series holds " +
              std::to_string(series.slicePositions.size()) + " slices over " +
              std::to_string(series.slicePositions.back()) + " mm).";
    return r;
  }
  const nifti_1_header& h = series.header;
  const int64_t nx = std::max<int64_t>(h.dim[1], 1), ny = std::max<int64_t>(h.dim[2], 1),
                nz = std::max<int64_t>(h.dim[3], 1);
  if (nx * ny > kMaxVoxels / nz) {
    r.error = "The series is too large (more than " + std::to_string(kMaxVoxels) + " voxels).";
    return r;
  }
  const int64_t count = nx * ny * nz;
  const int bytes = h.bitpix / 8;
  if (bytes <= 0 || int64_t(series.buffer.size()) < count * bytes || h.datatype == DT_RGB24) {
    r.error = named(path) + " holds pixels this reader does not take (NIfTI data type " + std::to_string(h.datatype) + ").";
    return r;
  }
  const double slope = h.scl_slope != 0 && std::isfinite(h.scl_slope) ? h.scl_slope : 1.0;
  const double inter = std::isfinite(h.scl_inter) ? h.scl_inter : 0.0;
  std::vector<double> values(static_cast<size_t>(count));
  const unsigned char* p = series.buffer.data();
  for (int64_t i = 0; i < count; ++i) {
    double v = 0;
    switch (h.datatype) {
      case DT_UINT8: v = p[i]; break;
      case DT_INT8: v = static_cast<int8_t>(p[i]); break;
      case DT_INT16: { int16_t w; std::memcpy(&w, p + 2 * i, 2); v = w; break; }
      case DT_UINT16: { uint16_t w; std::memcpy(&w, p + 2 * i, 2); v = w; break; }
      case DT_INT32: { int32_t w; std::memcpy(&w, p + 4 * i, 4); v = w; break; }
      case DT_UINT32: { uint32_t w; std::memcpy(&w, p + 4 * i, 4); v = w; break; }
      case DT_FLOAT32: { float w; std::memcpy(&w, p + 4 * i, 4); v = w; break; }
      case DT_FLOAT64: { std::memcpy(&v, p + 8 * i, 8); break; }
      default:
        r.error = named(path) + " holds pixels this reader does not take (NIfTI data type " + std::to_string(h.datatype) + ").";
        return r;
    }
    values[static_cast<size_t>(i)] = v * slope + inter;
  }
  image = MriImage();
  image.nx = nx;
  image.ny = ny;
  image.nz = nz;
  image.values.swap(values);
  const float* rows[3] = {h.srow_x, h.srow_y, h.srow_z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) image.affine[i][j] = rows[i][j];
  image.hasWorld = h.sform_code > 0;
  image.sliceThickness = h.pixdim[3];
  int volumes = 1;
  for (int d = 4; d <= 7; ++d)
    if (h.dim[d] > 1) volumes *= h.dim[d];
  image.volumes = volumes;
  if (volumes > 1) r.note = named(path) + " holds " + std::to_string(volumes) + " volumes; the first one was read.";
  r.ok = true;
  return r;
}

std::vector<DicomTagRow> listDicomTags(const std::string& path, std::string& error, bool withMeta) {
  std::vector<DicomTagRow> rows;
  DcmFileFormat file;
  uint64_t streamBytes = 0;
  std::string repaired;
  error = loadDicom(path, file, streamBytes, repaired);
  if (!error.empty()) return rows;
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
