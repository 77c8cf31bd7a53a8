// JPEG 2000 frames through OpenJPEG, fed from memory.
#include "readers/dicom/JpegDecoders.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// The memory stream OpenJPEG reads through.
struct MemoryStream {
  // Borrowed from the caller of decodeJpeg2000Frame, which must keep the bytes alive during the
  // decode.
  const unsigned char* data = nullptr;
  // Offset of the next byte to read; the callbacks below keep it from passing `length`.
  OPJ_SIZE_T position = 0;
  OPJ_SIZE_T length = 0;
};

// OpenJPEG takes the largest OPJ_SIZE_T, written as -1, for the end of the stream. A short read is
// normal: with 100 bytes and position 90, a request for 64 returns 10, and the next call returns
// the end.
OPJ_SIZE_T readMemory(void* buffer, OPJ_SIZE_T count, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  if (s->position >= s->length) return static_cast<OPJ_SIZE_T>(-1);
  OPJ_SIZE_T n = std::min(count, s->length - s->position);
  std::memcpy(buffer, s->data + s->position, n);
  s->position += n;
  return n;
}

// Decoding never writes; a write is refused.
OPJ_SIZE_T writeMemory(void*, OPJ_SIZE_T, void*) { return static_cast<OPJ_SIZE_T>(-1); }

// Moves forward only. A negative count, or a target at or beyond the end, puts the position at the
// end and returns -1, so the next readMemory reports the end of the stream.
OPJ_OFF_T skipMemory(OPJ_OFF_T count, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  OPJ_OFF_T target = OPJ_OFF_T(s->position) + count;
  if (count >= 0 && target < OPJ_OFF_T(s->length)) {
    s->position = OPJ_SIZE_T(target);
    return count;
  }
  s->position = s->length;
  return -1;
}

OPJ_BOOL seekMemory(OPJ_OFF_T position, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  // The sign is tested before the cast, because a negative offset turned into an unsigned number
  // would become a huge one.
  if (position >= 0 && OPJ_SIZE_T(position) < s->length) {
    s->position = OPJ_SIZE_T(position);
    return OPJ_TRUE;
  }
  s->position = s->length;
  return OPJ_FALSE;
}

// OpenJPEG calls this when the stream is destroyed; the MemoryStream is a local variable and its
// bytes belong to the caller, so there is nothing to free.
void releaseNothing(void*) {}
void quietMessage(const char*, void*) {}

// Everything OpenJPEG gave, released in the reverse order of its making.
struct OpenJpegSession {
  // Each pointer stays null until its maker succeeds, so every early return in decodeJpeg2000Frame
  // releases just what exists by then.
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* image = nullptr;
  ~OpenJpegSession() {
    if (image) opj_image_destroy(image);
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
  }
};

std::string describeSpec(const DicomFrameSpec& spec) {
  char text[160];
  std::snprintf(text, sizeof text, "%d x %d, %d sample(s) of %d bits", spec.columns, spec.rows, spec.samplesPerPixel,
                spec.bitsAllocated);
  return text;
}

// The stream's header against what the data set says, before any sample is decoded.
std::string checkHeader(const opj_image_t& image, const DicomFrameSpec& spec) {
  if (image.numcomps != 1 && image.numcomps != 3)
    return "the JPEG 2000 image has " + std::to_string(image.numcomps) + " components (1 or 3 are read)";
  if (int(image.numcomps) != spec.samplesPerPixel)
    return "the JPEG 2000 image has " + std::to_string(image.numcomps) + " components where the data set says " +
           std::to_string(spec.samplesPerPixel);
  const opj_image_comp_t& first = image.comps[0];
  for (OPJ_UINT32 c = 0; c < image.numcomps; ++c) {
    const opj_image_comp_t& comp = image.comps[c];
    if (comp.prec < 1 || comp.prec > 16)
      return "the JPEG 2000 image has a precision of " + std::to_string(comp.prec) + " bits (1 to 16 are read)";
    // Steps of 1 mean no subsampling. The copy loop in decodeJpeg2000Frame reads columns x rows
    // samples from every component, so all of them must have the full size.
    if (comp.dx != 1 || comp.dy != 1 || comp.w != first.w || comp.h != first.h || comp.prec != first.prec ||
        comp.sgnd != first.sgnd)
      return "the JPEG 2000 image's components differ in size, sampling or precision";
  }
  if (image.numcomps == 3 && first.prec != 8) return "a JPEG 2000 colour image must have 8-bit components";
  if (first.prec <= 8 && first.sgnd) return "signed 8-bit JPEG 2000 images are not read";
  // Both the component's size and the image area must match. The subtraction is done in 64 bits
  // because the coordinates are unsigned and would wrap if x0 were larger than x1.
  if (int64_t(first.w) != spec.columns || int64_t(first.h) != spec.rows ||
      int64_t(image.x1) - image.x0 != spec.columns || int64_t(image.y1) - image.y0 != spec.rows)
    return "the JPEG 2000 image is " + std::to_string(int64_t(image.x1) - image.x0) + " x " +
           std::to_string(int64_t(image.y1) - image.y0) + " where the data set says " + describeSpec(spec);
  // Rounds the precision up to whole bytes: 8 bits give 15 / 8 = 1, 12 bits give 19 / 8 = 2. A
  // 12-bit stream is therefore refused when the data set allocates 8 bits, while 8-bit samples fit
  // a 16-bit allocation.
  int bytes = (int(first.prec) + 7) / 8;
  if (bytes > (spec.bitsAllocated <= 8 ? 1 : 2))
    return "the JPEG 2000 image has " + std::to_string(first.prec) + "-bit samples where the data set allocates " +
           std::to_string(spec.bitsAllocated);
  return {};
}

uint32_t bigEndian32(const unsigned char* p) {
  // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would be
  // shifted into the sign bit.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The image size of the codestream's SIZ segment against the data set, before OpenJPEG reads
// the header (a huge size would have it allocate its tile tables first). A JP2 file is checked at
// the codestream it holds; a stream without a readable SIZ is left to OpenJPEG to refuse.
std::string checkSizeSegment(const unsigned char* data, size_t length, const DicomFrameSpec& spec) {
  static const unsigned char kSiz[4] = {0xFF, 0x4F, 0xFF, 0x51};
  const unsigned char* at = std::search(data, data + length, kSiz, kSiz + 4);
  size_t offset = size_t(at - data);
  // The checks below read up to byte 41 after the match: 4 marker bytes and 38 bytes of segment.
  // When nothing is found, offset equals length, so this test covers that case too.
  if (offset + 42 > length) return {};
  const unsigned char* siz = at + 4;
  // The image width is the right edge of the reference grid minus the image's left offset, and the
  // height likewise. An offset beyond the edge gives a negative number, which never equals the
  // positive size of the data set.
  int64_t width = int64_t(bigEndian32(siz + 4)) - int64_t(bigEndian32(siz + 12));
  int64_t height = int64_t(bigEndian32(siz + 8)) - int64_t(bigEndian32(siz + 16));
  int components = (siz[36] << 8) | siz[37];
  if (width != spec.columns || height != spec.rows || components != spec.samplesPerPixel)
    return "the JPEG 2000 image is " + std::to_string(width) + " x " + std::to_string(height) + " with " +
           std::to_string(components) + " component(s) where the data set says " + describeSpec(spec);
  return {};
}

}  // namespace

std::string decodeJpeg2000Frame(const unsigned char* data, size_t length, const DicomFrameSpec& spec,
                                unsigned char* out) {
  if (!data || length <= 8) return "the JPEG 2000 stream is too short";
  // Positive sizes are needed before the casts to size_t further down, where a negative number
  // would turn into an enormous pixel count.
  if (spec.columns <= 0 || spec.rows <= 0 || (spec.samplesPerPixel != 1 && spec.samplesPerPixel != 3))
    return "the data set describes no image the JPEG 2000 decoder can fill (" + describeSpec(spec) + ")";
  static const unsigned char kCodestream[4] = {0xFF, 0x4F, 0xFF, 0x51};
  if (std::string why = checkSizeSegment(data, length, spec); !why.empty()) return why;
  // A bare codestream starts with these four bytes; anything else is opened as a JP2 file, whose
  // boxes wrap the codestream.
  OPJ_CODEC_FORMAT format = std::memcmp(data, kCodestream, 4) == 0 ? OPJ_CODEC_J2K : OPJ_CODEC_JP2;

  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  // Declared before the session so that it is destroyed after it: the stream keeps a pointer to
  // this object until the session releases it.
  MemoryStream memory{data, 0, length};
  OpenJpegSession session;
  session.stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  if (!session.stream) return "OpenJPEG could not make a stream";
  opj_stream_set_user_data(session.stream, &memory, releaseNothing);
  // Tells OpenJPEG how many bytes there are in total, which it needs to work out how many are
  // left.
  opj_stream_set_user_data_length(session.stream, length);
  opj_stream_set_read_function(session.stream, readMemory);
  opj_stream_set_write_function(session.stream, writeMemory);
  opj_stream_set_skip_function(session.stream, skipMemory);
  opj_stream_set_seek_function(session.stream, seekMemory);
  session.codec = opj_create_decompress(format);
  if (!session.codec) return "OpenJPEG could not make a decoder";
  opj_set_info_handler(session.codec, quietMessage, nullptr);
  opj_set_warning_handler(session.codec, quietMessage, nullptr);
  opj_set_error_handler(session.codec, quietMessage, nullptr);
  if (!opj_setup_decoder(session.codec, &parameters)) return "OpenJPEG refused its decoder settings";
  if (!opj_read_header(session.stream, session.codec, &session.image) || !session.image)
    return "the JPEG 2000 stream's header cannot be read";
  // Must come before opj_decode, so that a header at odds with the data set costs no decoding and
  // the copy loop can rely on matching sizes.
  if (std::string why = checkHeader(*session.image, spec); !why.empty()) return why;
  if (!opj_decode(session.codec, session.stream, session.image)) return "the JPEG 2000 stream cannot be decoded";
  if (!opj_end_decompress(session.codec, session.stream)) return "the JPEG 2000 stream does not end properly";

  const opj_image_t& image = *session.image;
  size_t pixels = size_t(spec.columns) * size_t(spec.rows);
  for (OPJ_UINT32 c = 0; c < image.numcomps; ++c) {
    const opj_image_comp_t& comp = image.comps[c];
    if (!comp.data || comp.w != OPJ_UINT32(spec.columns) || comp.h != OPJ_UINT32(spec.rows))
      return "the JPEG 2000 decoder gave no samples";
    // Colour is written plane by plane: for 512 x 512 pixels, the first sample of component 1 goes
    // to index 262144. The index counts samples, and storeSample turns it into a byte offset.
    for (size_t i = 0; i < pixels; ++i) jpegdetail::storeSample(out, c * pixels + i, comp.data[i], spec);
  }
  return {};
}

std::vector<unsigned char> readJpeg2000File(const std::string& path, const DicomFileHeader& record,
                                            std::string* reason) {
  std::string why;
  std::vector<unsigned char> data, out;
  DicomFrameSpec spec = dicomFrameSpec(record);
  if (record.imageStart <= 1)
    why = "the file holds no image";
  else if (jpegdetail::readFileBytes(path, record.imageStart, 0, data, why)) {
    if (data.size() <= 8) {
      why = "the JPEG 2000 stream is too short";
    } else {
      int64_t bytes = dicomFrameBytes(spec);
      // Limits what is allocated on the word of the header alone: a stream of 10,000 bytes may ask
      // for at most 40,960,000 + 1,048,576 = 42,008,576 bytes.
      if (bytes <= 0 || bytes > int64_t(data.size()) * 4096 + (int64_t(1) << 20))
        why = "the data set describes an image far larger than its stream";  // checked again in the decoder
      else {
        out.assign(size_t(bytes), 0);
        why = decodeJpeg2000Frame(data.data(), data.size(), spec, out.data());
      }
    }
  }
  // A failed decode may have filled part of the image; clearing it keeps the rule that an empty
  // result means failure.
  if (!why.empty()) out.clear();
  if (reason) *reason = why;
  return out;
}

// What the three decoders share: the frame's size and the file reader.

int64_t dicomFrameBytes(const DicomFrameSpec& spec) {
  if (spec.columns <= 0 || spec.rows <= 0 || spec.samplesPerPixel <= 0) return 0;
  // The first factor is widened so that the whole product is computed in 64 bits: 512 x 512, one
  // sample, 16 bits allocated gives 524288. A result of 0 means that the record describes no
  // image.
  return int64_t(spec.columns) * spec.rows * spec.samplesPerPixel * (spec.bitsAllocated <= 8 ? 1 : 2);
}

DicomFrameSpec dicomFrameSpec(const DicomFileHeader& record) {
  DicomFrameSpec spec;
  spec.columns = record.columns;
  spec.rows = record.rows;
  spec.samplesPerPixel = record.samplesPerPixel;
  spec.bitsAllocated = record.bitsAllocated;
  spec.bitsStored = record.bitsStored > 0 ? record.bitsStored : record.bitsAllocated;
  spec.isSigned = record.isSigned;
  return spec;
}

namespace jpegdetail {
bool readFileBytes(const std::string& path, int64_t position, int64_t length, std::vector<unsigned char>& out,
                   std::string& reason) {
  out.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    reason = "the file cannot be opened";
    return false;
  }
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  int64_t size = ok ? int64_t(ftello(file)) : -1;
  if (size < 0 || position < 0 || position > size || fseeko(file, off_t(position), SEEK_SET) != 0) {
    std::fclose(file);
    reason = "the file cannot be positioned at its image";
    return false;
  }
  int64_t left = size - position;
  // The length is cut to what the file holds: from position 900 of a 1000-byte file, both 0 and
  // 500 read 100 bytes. A position exactly at the end succeeds with no bytes, so callers check the
  // size themselves.
  if (length <= 0 || length > left) length = left;
  out.resize(size_t(length));
  ok = length == 0 || std::fread(out.data(), 1, size_t(length), file) == size_t(length);
  std::fclose(file);
  if (!ok) {
    out.clear();
    reason = "the file cannot be read";
  }
  return ok;
}
}  // namespace jpegdetail
