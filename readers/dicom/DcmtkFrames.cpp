// RLE, JPEG-LS and extended (12-bit) JPEG pixel data decoded through DCMTK's registered codecs.
#include "readers/dicom/DcmtkFrames.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Decodes a whole file's compressed pixel data in one pass through DCMTK and hands back the raw
// bytes with their colour layout. The codecs are registered once, on the first decode. The data
// set is then converted to explicit little endian before the pixel element is looked up, since the
// length and bytes wanted are those of the decoded form. Failures go through refuse and leave both
// outputs untouched.
void registerDcmtkDecoders() {
  static std::once_flag once;
  std::call_once(once, [] {
    DJLSDecoderRegistration::registerCodecs();
    DcmRLEDecoderRegistration::registerCodecs();
    DJDecoderRegistration::registerCodecs();
    // Deregistered and freed at exit, while DCMTK's codec list (made before them) still exists.
    std::atexit([] {
      DJDecoderRegistration::cleanup();
      DcmRLEDecoderRegistration::cleanup();
      DJLSDecoderRegistration::cleanup();
    });
  });
}

bool refuse(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool decodeDcmtkPixels(const std::string& path, int64_t expectedBytes, bool& planar, std::vector<unsigned char>& out,
                       std::string* why) {
  registerDcmtkDecoders();
  DcmFileFormat file;
  if (file.loadFile(path.c_str()).bad()) return refuse(why, "the file cannot be read by the decoder");
  DcmDataset* ds = file.getDataset();
  const DcmXfer original(ds->getOriginalXfer());
  // This call does the actual decoding, so everything read from the data set below describes the
  // uncompressed pixels.
  if (ds->chooseRepresentation(EXS_LittleEndianExplicit, nullptr).bad() || !ds->canWriteXfer(EXS_LittleEndianExplicit))
    return refuse(why, std::string("the decoder refused the pixel data (") + original.getXferName() + ")");
  DcmElement* element = nullptr;
  if (ds->findAndGetElement(DCM_PixelData, element).bad() || !element) return refuse(why, "no pixel data");
  const int64_t length = element->getLength();
  // Longer data pass and are cut to expectedBytes below, because DICOM pads values to an even
  // length: a 5 x 5 frame of single bytes is stored in 26.
  if (expectedBytes < 0 || length < expectedBytes)
    return refuse(why, "the decoded pixel data are shorter than the rows, columns and frames say");
  const unsigned char* bytes = nullptr;
  if (element->getVR() == EVR_OW) {
    Uint16* words = nullptr;
    if (element->getUint16Array(words).bad() || !words) return refuse(why, "the decoded pixel data cannot be read");
    bytes = reinterpret_cast<const unsigned char*>(words);  // host order: little-endian here
  } else {
    Uint8* octets = nullptr;
    if (element->getUint8Array(octets).bad() || !octets) return refuse(why, "the decoded pixel data cannot be read");
    bytes = octets;
  }
  Uint16 configuration = 0;
  // Read after decoding, since a codec may rewrite this element; a missing one counts as
  // interleaved.
  planar = ds->findAndGetUint16(DCM_PlanarConfiguration, configuration).good() && configuration == 1;
  out.assign(bytes, bytes + expectedBytes);
  return true;
}
