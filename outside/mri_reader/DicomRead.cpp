// DICOM series on DCMTK: the chosen file and the files of its series in the same folder, ordered
// along the slice normal by their positions (instance numbers where positions are missing),
// rescaled, with spacing and orientation from the position and orientation tags. Compressed
// pixel data is decoded by DCMTK's registered JPEG, JPEG-LS and RLE decoders; a deflated data
// set is inflated here, within bounds, and read by DCMTK from memory.
#include "outside/mri_reader/DicomTags.h"
#include "outside/mri_reader/MriImage.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcistrma.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <zlib.h>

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

// Inflates the raw deflate stream of `in` into `out` (when given), stopping past `limit` bytes.
// The bytes inflated, or -1 when the stream is damaged; a stream that ends early gives what it
// holds.
int64_t inflateStream(const unsigned char* in, size_t count, uint64_t limit, std::vector<unsigned char>* out,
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
  const int64_t inflated = inflateStream(bytes.data() + metaEnd, deflated, limit, nullptr, why);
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
  inflateStream(bytes.data() + metaEnd, deflated, limit, whole.get(), why);
  std::vector<unsigned char>().swap(bytes);
  streamBytes = whole->size();
  MemoryInputStream stream(whole, 0);
  file.transferInit();
  const OFCondition c = file.read(stream, EXS_Unknown, EGL_noChange, kMaxReadLength);
  file.transferEnd();
  return c.bad() ? refusal(path, preamble, c) : std::string();
}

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
  uint64_t streamBytes = 0;  // the bytes the elements are read from (a deflated data set inflated)
  std::string repaired;      // what was set right to read the file
};

void registerDecoders() {
  static std::once_flag once;
  std::call_once(once, [] {
    DJDecoderRegistration::registerCodecs();
    DJLSDecoderRegistration::registerCodecs();
    DcmRLEDecoderRegistration::registerCodecs();
    // The decoders are deregistered and freed at exit, while DCMTK's codec list still exists
    // (it was made before them, so it is destroyed after this handler runs).
    std::atexit([] {
      DcmRLEDecoderRegistration::cleanup();
      DJLSDecoderRegistration::cleanup();
      DJDecoderRegistration::cleanup();
    });
  });
}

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
  const std::string error = loadDicom(path, file, s.streamBytes, s.repaired);
  if (!error.empty()) return error;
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
  } else if (element->getLength() > s.streamBytes) {
    // The value is read only when asked for: its length must be there.
    return named(s.path) + " is truncated inside its pixel data.";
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
  size_t repairs = 0;
  for (const Slice& s : slices) {
    if (s.repaired.empty()) continue;
    if (repairs++ == 0) r.note = s.repaired;
  }
  if (repairs > 1) r.note += " The same was set right in " + std::to_string(repairs - 1) + " more files of the series.";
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
