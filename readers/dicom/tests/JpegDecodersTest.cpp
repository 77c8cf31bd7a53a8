// The JPEG 2000, lossless JPEG and baseline JPEG decoders against reference values from pydicom,
// Pillow and the DCMTK tools (scripts/make_jpeg_decoder_goldens.py writes them into the build
// tree), and against damaged and hostile streams.
#include "readers/dicom/JpegDecoders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

struct GoldenCase {
  std::string name, kind, compare;
  DicomFrameSpec spec;
  std::vector<unsigned char> stream, expected;
};

std::vector<unsigned char> readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::string goldensDir() {
#ifdef SORAVEX_JPEG_GOLDENS
  return SORAVEX_JPEG_GOLDENS;
#else
  return {};
#endif
}

// Every case of the manifest, or only those of one kind.
std::vector<GoldenCase> goldenCases(const std::string& kind = {}) {
  std::vector<GoldenCase> cases;
  std::ifstream manifest(goldensDir() + "/manifest.txt");
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream in(line);
    GoldenCase c;
    int isSigned = 0;
    in >> c.name >> c.kind >> c.compare >> c.spec.columns >> c.spec.rows >> c.spec.samplesPerPixel >>
        c.spec.bitsAllocated >> c.spec.bitsStored >> isSigned;
    if (!in || (!kind.empty() && c.kind != kind)) continue;
    c.spec.isSigned = isSigned != 0;
    c.stream = readAll(goldensDir() + "/" + c.name + ".stream");
    if (c.compare != "refused") c.expected = readAll(goldensDir() + "/" + c.name + ".expected");
    cases.push_back(std::move(c));
  }
  return cases;
}

const GoldenCase* findCase(const std::vector<GoldenCase>& cases, const std::string& name) {
  for (const GoldenCase& c : cases)
    if (c.name == name) return &c;
  return nullptr;
}

std::string decodeFrame(const std::string& kind, const std::vector<unsigned char>& stream, const DicomFrameSpec& spec,
                        std::vector<unsigned char>& out) {
  out.assign(size_t(std::max<int64_t>(dicomFrameBytes(spec), 0)), 0xCD);
  if (kind == "j2k") return decodeJpeg2000Frame(stream.data(), stream.size(), spec, out.data());
  if (kind == "lossless") return decodeLosslessJpegFrame(stream.data(), stream.size(), spec, out.data());
  return decodeBaselineJpegFrame(stream.data(), stream.size(), spec, out.data());
}

int sampleAt(const std::vector<unsigned char>& data, size_t i, const DicomFrameSpec& spec) {
  if (spec.bitsAllocated <= 8) return data[i];
  int v = data[2 * i] | (data[2 * i + 1] << 8);
  return spec.isSigned ? int16_t(v) : v;
}

// Compares a decoded frame with its reference as the case says; empty when they agree.
std::string compareFrame(const GoldenCase& c, const std::vector<unsigned char>& got) {
  if (got.size() != c.expected.size())
    return "size " + std::to_string(got.size()) + " where " + std::to_string(c.expected.size()) + " are expected";
  size_t n = got.size() / (c.spec.bitsAllocated <= 8 ? 1 : 2);
  double sumAbs = 0, sumSquares = 0;
  int maxAbs = 0;
  size_t firstBad = n;
  for (size_t i = 0; i < n; ++i) {
    int a = sampleAt(got, i, c.spec), b = sampleAt(c.expected, i, c.spec);
    if (c.compare == "shift2") a = int16_t(uint16_t(a << 2));
    int d = std::abs(a - b);
    if (d > maxAbs) maxAbs = d;
    if (d && firstBad == n) firstBad = i;
    sumAbs += d;
    sumSquares += double(d) * d;
  }
  char text[200];
  std::snprintf(text, sizeof text, "max |d| %d (first at %zu), mean %.3f, PSNR %.1f dB", maxAbs, firstBad, sumAbs / n,
                sumSquares ? 10 * std::log10(255.0 * 255.0 * n / sumSquares) : 999.0);
  bool ok = c.compare == "exact" || c.compare == "shift2" ? maxAbs == 0
            : c.compare == "close"                        ? maxAbs <= 2 && sumAbs / n <= 0.5
            : c.compare == "within2"                      ? maxAbs <= 2
            : c.compare == "psnr35" ? sumSquares == 0 || 10 * std::log10(255.0 * 255.0 * n / sumSquares) >= 35
                                    : false;
  if (std::getenv("SORAVEX_JPEG_VERBOSE")) std::printf("%s: %s\n", c.name.c_str(), text);
  return ok ? std::string() : std::string(text);
}

#define REQUIRE_GOLDENS(cases)                                                                       \
  if ((cases).empty())                                                                               \
  GTEST_SKIP() << "no reference values in '" << goldensDir()                                         \
               << "' (scripts/make_jpeg_decoder_goldens.py needs pydicom, Pillow and DCMTK)"

// Every reference stream decodes to its reference values, or is refused with a reason.
TEST(JpegDecoders, FramesMatchTheirReferences) {
  std::vector<GoldenCase> cases = goldenCases();
  REQUIRE_GOLDENS(cases);
  int compared = 0;
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> out;
    std::string why = decodeFrame(c.kind, c.stream, c.spec, out);
    if (c.compare == "refused") {
      EXPECT_FALSE(why.empty());
      continue;
    }
    ASSERT_EQ(why, "");
    EXPECT_EQ(compareFrame(c, out), "");
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// A data set signed with 13 stored bits over an unsigned codestream gives pydicom's values:
// the stored bits sign-extended (-2000 to 1896), not 0 to 8191.
TEST(JpegDecoders, Jpeg2000SignExtendsFromBitsStored) {
  std::vector<GoldenCase> cases = goldenCases("j2k");
  const GoldenCase* c = findCase(cases, "J2K_pixelrep_mismatch");
  if (!c) GTEST_SKIP() << "no reference for J2K_pixelrep_mismatch";
  std::vector<unsigned char> out;
  ASSERT_EQ(decodeFrame("j2k", c->stream, c->spec, out), "");
  int lo = 1 << 20, hi = -lo;
  for (size_t i = 0; i < out.size() / 2; ++i) {
    lo = std::min(lo, sampleAt(out, i, c->spec));
    hi = std::max(hi, sampleAt(out, i, c->spec));
  }
  EXPECT_EQ(lo, -2000);
  EXPECT_EQ(hi, 1896);
  // Read as unsigned, the same stream is masked to its 13 bits.
  DicomFrameSpec unsignedSpec = c->spec;
  unsignedSpec.isSigned = false;
  ASSERT_EQ(decodeFrame("j2k", c->stream, unsignedSpec, out), "");
  for (size_t i = 0; i < out.size() / 2; ++i) ASSERT_LT(sampleAt(out, i, unsignedSpec), 8192);
}

// A stream that disagrees with the data set's Rows, Columns, Samples or Bits is refused before
// anything is written.
TEST(JpegDecoders, StreamsDisagreeingWithTheDataSetAreRefused) {
  std::vector<GoldenCase> cases = goldenCases();
  REQUIRE_GOLDENS(cases);
  for (const char* name : {"MR_small_jp2klossless", "MR_small_lossless_sv1", "image_dfl_baseline", "GDCMJ2K_TextGBR",
                           "SC_rgb_jpeg_gdcm", "SC_rgb_dcmtk_+eb+cr"}) {
    const GoldenCase* c = findCase(cases, name);
    if (!c) continue;
    struct Change {
      const char* what;
      void (*apply)(DicomFrameSpec&);
    };
    const Change changes[] = {
        {"rows", [](DicomFrameSpec& s) { s.rows += 1; }},
        {"columns", [](DicomFrameSpec& s) { s.columns -= 1; }},
        {"samples", [](DicomFrameSpec& s) { s.samplesPerPixel = s.samplesPerPixel == 1 ? 3 : 1; }},
    };
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(name) + " with other " + change.what);
      DicomFrameSpec spec = c->spec;
      change.apply(spec);
      std::vector<unsigned char> out;
      EXPECT_NE(decodeFrame(c->kind, c->stream, spec, out), "");
      EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](unsigned char b) { return b == 0xCD; }));
    }
    if (c->spec.bitsAllocated == 16) {
      // 16-bit samples do not fit 8 bits allocated.
      DicomFrameSpec spec = c->spec;
      spec.bitsAllocated = spec.bitsStored = 8;
      std::vector<unsigned char> out;
      EXPECT_NE(decodeFrame(c->kind, c->stream, spec, out), "") << name;
    }
  }
}

// The bogus image size of 4e9 pixels is refused from its header, and the reason says why.
TEST(JpegDecoders, Jpeg2000HugeSizeIsRefusedFromTheHeader) {
  std::vector<GoldenCase> cases = goldenCases("j2k");
  const GoldenCase* c = findCase(cases, "MR_small_jp2klossless");
  if (!c) GTEST_SKIP() << "no reference for MR_small_jp2klossless";
  // Xsiz and Ysiz of the SIZ segment made huge, while the data set keeps its 64 x 64.
  const struct {
    uint32_t width, height;
  } sizes[] = {{0xFFFFFF00u, 64}, {64, 0xDDE00100u}, {65536, 65536}, {65, 64}};
  for (auto size : sizes) {
    std::vector<unsigned char> stream = c->stream;
    for (int k = 0; k < 4; ++k) {
      stream[8 + k] = static_cast<unsigned char>(size.width >> (24 - 8 * k));
      stream[12 + k] = static_cast<unsigned char>(size.height >> (24 - 8 * k));
    }
    std::vector<unsigned char> out;
    EXPECT_NE(decodeFrame("j2k", stream, c->spec, out), "") << size.width << " x " << size.height;
  }
}

// A raw codestream and the JP2 file holding it give the same buffer.
TEST(JpegDecoders, RawCodestreamAndJp2FileDecodeTheSame) {
  std::vector<GoldenCase> cases = goldenCases("j2k");
  const GoldenCase* jp2 = findCase(cases, "GDCMJ2K_TextGBR");
  const GoldenCase* raw = findCase(cases, "GDCMJ2K_TextGBR_raw");
  if (!jp2 || !raw) GTEST_SKIP() << "no reference for GDCMJ2K_TextGBR";
  ASSERT_NE(jp2->stream[0], 0xFF);
  std::vector<unsigned char> a, b;
  ASSERT_EQ(decodeFrame("j2k", jp2->stream, jp2->spec, a), "");
  ASSERT_EQ(decodeFrame("j2k", raw->stream, raw->spec, b), "");
  EXPECT_EQ(a, b);
}

std::string writeTemporary(const std::string& name, const std::vector<unsigned char>& prefix,
                           const std::vector<unsigned char>& data) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("soravex_jpeg_" + name);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(prefix.data()), std::streamsize(prefix.size()));
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  return path.string();
}

// The file readers start at the record's first pixel byte; the lossless reader at its position,
// for its length (0 for the rest, a length past the end cut to it).
TEST(JpegDecoders, FileReadersStartAtTheImage) {
  std::vector<GoldenCase> cases = goldenCases();
  REQUIRE_GOLDENS(cases);
  const std::vector<unsigned char> prefix(300, 0x5A);
  DicomFileHeader record;
  record.imageStart = 300;
  if (const GoldenCase* c = findCase(cases, "MR_small_jp2klossless")) {
    std::string path = writeTemporary("j2k.bin", prefix, c->stream);
    record.columns = c->spec.columns;
    record.rows = c->spec.rows;
    record.bitsAllocated = 16;
    record.bitsStored = 16;
    record.isSigned = true;
    std::string why;
    EXPECT_EQ(readJpeg2000File(path, record, &why), c->expected) << why;
    DicomFileHeader wrong = record;
    wrong.imageStart = 301;
    EXPECT_TRUE(readJpeg2000File(path, wrong).empty());
    EXPECT_TRUE(readJpeg2000File(path + ".missing", record, &why).empty());
    EXPECT_FALSE(why.empty());
    std::remove(path.c_str());
  }
  if (const GoldenCase* c = findCase(cases, "SC_rgb_dcmtk_+eb+cr")) {
    std::string path = writeTemporary("baseline.bin", prefix, c->stream);
    DicomFileHeader colour = record;
    colour.columns = c->spec.columns;
    colour.rows = c->spec.rows;
    colour.samplesPerPixel = 3;
    colour.bitsAllocated = colour.bitsStored = 8;
    std::vector<unsigned char> got = readBaselineJpegFile(path, colour);
    EXPECT_EQ(compareFrame(*c, got), "");
    std::remove(path.c_str());
  }
  if (const GoldenCase* c = findCase(cases, "SC_rgb_jpeg_gdcm")) {
    std::vector<unsigned char> tail(50, 0x11);
    std::vector<unsigned char> body = c->stream;
    body.insert(body.end(), tail.begin(), tail.end());
    std::string path = writeTemporary("lossless.bin", prefix, body);
    for (int64_t length : {int64_t(0), int64_t(-1), int64_t(c->stream.size()), int64_t(1) << 40}) {
      int columns = 0, rows = 0, bits = 0, components = 0;
      std::string why;
      std::vector<unsigned char> got = decodeLosslessJpeg(path, 300, length, &columns, &rows, &bits, &components, &why);
      EXPECT_EQ(why, "") << length;
      EXPECT_EQ(got, c->expected) << length;
      EXPECT_EQ(columns, 100);
      EXPECT_EQ(rows, 100);
      EXPECT_EQ(bits, 8);
      EXPECT_EQ(components, 3);
    }
    int columns = 0, rows = 0, bits = 0, components = 0;
    EXPECT_TRUE(decodeLosslessJpeg(path, 301, 0, &columns, &rows, &bits, &components).empty());
    EXPECT_TRUE(decodeLosslessJpeg(path, 1 << 20, 0, &columns, &rows, &bits, &components).empty());
    std::remove(path.c_str());
  }
  if (const GoldenCase* c = findCase(cases, "MR_small_lossless_sv1")) {
    std::string path = writeTemporary("lossless16.bin", {}, c->stream);
    int columns = 0, rows = 0, bits = 0, components = 0;
    std::vector<unsigned char> got = decodeLosslessJpeg(path, 0, 0, &columns, &rows, &bits, &components);
    EXPECT_EQ(got, c->expected);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(components, 1);
    std::remove(path.c_str());
  }
}

// Offset of the first marker `code` of a stream, or npos.
size_t findMarker(const std::vector<unsigned char>& s, unsigned char code) {
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == 0xFF && s[i + 1] == code) return i;
  return std::string::npos;
}

// Lossless: a restart interval segment is refused, the point transform sets the first
// prediction (the values come back unscaled), and data cut short are refused.
TEST(JpegDecoders, LosslessRefusesRestartIntervalsAndCutData) {
  std::vector<GoldenCase> cases = goldenCases("lossless");
  const GoldenCase* c = findCase(cases, "MR_small_lossless_sv1");
  if (!c) GTEST_SKIP() << "no lossless reference";
  size_t sos = findMarker(c->stream, 0xDA);
  ASSERT_NE(sos, std::string::npos);
  std::vector<unsigned char> withRestart = c->stream;
  const unsigned char dri[] = {0xFF, 0xDD, 0x00, 0x04, 0x00, 0x40};
  withRestart.insert(withRestart.begin() + std::ptrdiff_t(sos), dri, dri + 6);
  std::vector<unsigned char> out;
  EXPECT_NE(decodeFrame("lossless", withRestart, c->spec, out).find("restart"), std::string::npos);

  size_t eoi = findMarker(c->stream, 0xD9);
  ASSERT_NE(eoi, std::string::npos);
  for (size_t cut : {eoi - 40, eoi - 400, sos + 20}) {
    std::vector<unsigned char> cutStream(c->stream.begin(), c->stream.begin() + std::ptrdiff_t(cut));
    EXPECT_NE(decodeFrame("lossless", cutStream, c->spec, out), "") << cut;
  }
  // The whole stream without its end-of-image marker still decodes.
  std::vector<unsigned char> noEnd(c->stream.begin(), c->stream.begin() + std::ptrdiff_t(eoi));
  EXPECT_EQ(decodeFrame("lossless", noEnd, c->spec, out), "");
  EXPECT_EQ(out, c->expected);
}

// Baseline: restart markers in order decode; a skipped number is a syntax error; data cut in
// the scan are completed without reading past them.
TEST(JpegDecoders, BaselineRestartMarkersAndCutData) {
  std::vector<GoldenCase> cases = goldenCases("baseline");
  const GoldenCase* c = findCase(cases, "grey_restart_1");
  if (!c) GTEST_SKIP() << "no baseline reference";
  BaselineJpegDecoder decoder;
  ASSERT_EQ(decoder.decodeBaselineJpeg(c->stream.data(), c->stream.size()), BaselineJpegDecoder::Ok);
  EXPECT_EQ(compareFrame(*c, decoder.pixels()), "");
  for (unsigned char from : {0xD1, 0xD7, 0xD0}) {
    std::vector<unsigned char> skipped = c->stream;
    size_t at = findMarker(skipped, from);
    if (from == 0xD0) at = findMarker(std::vector<unsigned char>(skipped.begin() + 20, skipped.end()), 0xD0) + 20;
    ASSERT_NE(at, std::string::npos);
    skipped[at + 1] = static_cast<unsigned char>(from == 0xD7 ? 0xD0 : from + 1);
    EXPECT_EQ(decoder.decodeBaselineJpeg(skipped.data(), skipped.size()), BaselineJpegDecoder::SyntaxError)
        << int(from);
    EXPECT_NE(decoder.reason(), "");
  }
  const GoldenCase* big = findCase(cases, "image_dfl_baseline");
  if (!big) return;
  size_t sos = findMarker(big->stream, 0xDA);
  for (size_t cut : {big->stream.size() - 2, big->stream.size() / 2, sos + 14}) {
    // A copy of exactly the cut length, so that a read past it shows under the sanitizers.
    std::vector<unsigned char> cutStream(big->stream.begin(), big->stream.begin() + std::ptrdiff_t(cut));
    BaselineJpegDecoder::Result r = decoder.decodeBaselineJpeg(cutStream.data(), cutStream.size());
    EXPECT_TRUE(r == BaselineJpegDecoder::Ok || r == BaselineJpegDecoder::SyntaxError) << cut;
  }
  std::vector<unsigned char> noEnd(big->stream.begin(), big->stream.end() - 2);
  ASSERT_EQ(decoder.decodeBaselineJpeg(noEnd.data(), noEnd.size()), BaselineJpegDecoder::Ok);
  EXPECT_EQ(compareFrame(*big, decoder.pixels()), "");
}

// Baseline results: a 17 x 9 4:2:0 image comes back at 17 x 9; progressive and 12-bit
// streams are unsupported with a reason naming the process.
TEST(JpegDecoders, BaselineResultsAndRefusedProcesses) {
  std::vector<GoldenCase> cases = goldenCases("baseline");
  REQUIRE_GOLDENS(cases);
  BaselineJpegDecoder decoder;
  if (const GoldenCase* c = findCase(cases, "rgb_17x9_420")) {
    ASSERT_EQ(decoder.decodeBaselineJpeg(c->stream.data(), c->stream.size()), BaselineJpegDecoder::Ok);
    EXPECT_EQ(decoder.width(), 17);
    EXPECT_EQ(decoder.height(), 9);
    EXPECT_EQ(decoder.components(), 3);
    EXPECT_EQ(decoder.pixels().size(), 17u * 9u * 3u);
    // The right-hand and bottom edges, where the doubled chroma planes end, stay close to libjpeg's.
    int worst = 0;
    for (int y = 0; y < 9; ++y)
      for (int x = 14; x < 17; ++x)
        for (int k = 0; k < 3; ++k) {
          size_t i = (size_t(y) * 17 + x) * 3 + k;
          worst = std::max(worst, std::abs(int(decoder.pixels()[i]) - int(c->expected[i])));
        }
    EXPECT_LE(worst, 12);
  }
  const struct {
    const char* name;
    const char* word;
  } refused[] = {{"grey_progressive", "progressive"}, {"JPGExtended", "12-bit"}};
  for (auto r : refused) {
    const GoldenCase* c = findCase(cases, r.name);
    if (!c) continue;
    EXPECT_EQ(decoder.decodeBaselineJpeg(c->stream.data(), c->stream.size()), BaselineJpegDecoder::Unsupported)
        << r.name;
    EXPECT_NE(decoder.reason().find(r.word), std::string::npos) << decoder.reason();
  }
  const unsigned char notJpeg[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
  EXPECT_EQ(decoder.decodeBaselineJpeg(notJpeg, sizeof notJpeg), BaselineJpegDecoder::NotJpeg);
}

// Each decoder object holds its own state: decodes on several threads give the same pixels.
// Sampling factors are non-zero powers of two of a nibble: 8 is read, 3 and 0 are not. A single
// component is decoded as 1 x 1 whatever its factors say.
TEST(JpegDecoders, BaselineSamplingFactorsArePowersOfTwo) {
  std::vector<GoldenCase> cases = goldenCases("baseline");
  const GoldenCase* grey = findCase(cases, "image_dfl_baseline");
  if (!grey) GTEST_SKIP() << "no baseline reference";
  BaselineJpegDecoder decoder;
  ASSERT_EQ(decoder.decodeBaselineJpeg(grey->stream.data(), grey->stream.size()), BaselineJpegDecoder::Ok);
  ASSERT_EQ(decoder.components(), 1);
  const std::vector<unsigned char> pixels = decoder.pixels();
  size_t sof = 0;
  while (sof + 1 < grey->stream.size() && !(grey->stream[sof] == 0xFF && grey->stream[sof + 1] == 0xC0)) ++sof;
  ASSERT_LT(sof + 12, grey->stream.size());
  const size_t factors = sof + 11;  // marker, length, precision, height, width, count, identifier
  const struct {
    unsigned char byte;
    BaselineJpegDecoder::Result result;
  } cases2[] = {{0x88, BaselineJpegDecoder::Ok}, {0x81, BaselineJpegDecoder::Ok},
                {0x33, BaselineJpegDecoder::SyntaxError}, {0x80, BaselineJpegDecoder::SyntaxError}};
  for (const auto& c : cases2) {
    std::vector<unsigned char> stream = grey->stream;
    stream[factors] = c.byte;
    EXPECT_EQ(decoder.decodeBaselineJpeg(stream.data(), stream.size()), c.result) << int(c.byte) << decoder.reason();
    if (c.result == BaselineJpegDecoder::Ok) EXPECT_EQ(decoder.pixels(), pixels) << int(c.byte);
  }
}

TEST(JpegDecoders, BaselineDecodesRunOnSeveralThreads) {
  std::vector<GoldenCase> cases = goldenCases("baseline");
  const GoldenCase* grey = findCase(cases, "image_dfl_baseline");
  const GoldenCase* colour = findCase(cases, "SC_rgb_dcmtk_+eb+cy+s4");
  if (!grey || !colour) GTEST_SKIP() << "no baseline reference";
  BaselineJpegDecoder one;
  ASSERT_EQ(one.decodeBaselineJpeg(grey->stream.data(), grey->stream.size()), BaselineJpegDecoder::Ok);
  std::vector<unsigned char> greyPixels = one.pixels();
  ASSERT_EQ(one.decodeBaselineJpeg(colour->stream.data(), colour->stream.size()), BaselineJpegDecoder::Ok);
  std::vector<unsigned char> colourPixels = one.pixels();
  std::vector<int> same(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      BaselineJpegDecoder decoder;
      const GoldenCase* c = t % 2 ? colour : grey;
      bool ok = true;
      for (int round = 0; round < 5; ++round)
        ok = ok && decoder.decodeBaselineJpeg(c->stream.data(), c->stream.size()) == BaselineJpegDecoder::Ok &&
             decoder.pixels() == (t % 2 ? colourPixels : greyPixels);
      same[size_t(t)] = ok;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(same, std::vector<int>(4, 1));
}

// Every cut of every stream, and every segment length set to 0, 1, an odd value or 0xFFFF, is
// decoded or refused without reading outside the stream (the sanitizer build checks the reads).
TEST(JpegDecoders, CutAndMutatedStreamsNeverReadPastThem) {
  std::vector<GoldenCase> cases = goldenCases();
  REQUIRE_GOLDENS(cases);
  for (const GoldenCase& c : cases) {
    if (c.compare == "refused" && c.kind != "j2k") continue;
    SCOPED_TRACE(c.name);
    const size_t n = c.stream.size();
    // Every cut of the headers and the first bytes of the data, then cuts spread over the rest.
    size_t step = std::max<size_t>(1, n / 300);
    std::vector<unsigned char> out;
    for (size_t cut = 0; cut < n; cut += cut < 700 ? 1 : step) {
      std::vector<unsigned char> part(c.stream.begin(), c.stream.begin() + std::ptrdiff_t(cut));
      std::string why = decodeFrame(c.kind, part, c.spec, out);
      if (c.kind == "lossless" && cut + 2 < n) {
        // Lossless data cut short are refused, never filled (the last two bytes may hold only
        // padding bits or a stuffed zero).
        size_t eoi = findMarker(c.stream, 0xD9);
        if (cut + 2 < eoi) EXPECT_NE(why, "") << cut;
      }
    }
    // Segment lengths changed, for every marker segment before the data.
    for (size_t at = 2; at + 4 <= n && at < 4096;) {
      if (c.stream[at] != 0xFF) break;
      unsigned marker = c.stream[at + 1];
      if (marker == 0xD8 || marker == 0x4F || marker == 0x93) break;
      size_t length = size_t(c.stream[at + 2] << 8 | c.stream[at + 3]);
      for (unsigned value : {0u, 1u, 2u, 3u, unsigned(length | 1), unsigned(length + 1), unsigned(length - 1), 0xFFFFu}) {
        std::vector<unsigned char> mutated = c.stream;
        mutated[at + 2] = static_cast<unsigned char>(value >> 8);
        mutated[at + 3] = static_cast<unsigned char>(value);
        (void)decodeFrame(c.kind, mutated, c.spec, out);
      }
      if (marker == 0xDA) break;
      at += 2 + length;
    }
  }
}

}  // namespace

namespace {

// A 12-bit lossless stream comes back as 16-bit samples and says 16 bits.
TEST(JpegDecoders, Lossless12BitGives16BitSamples) {
  std::vector<GoldenCase> cases = goldenCases("lossless");
  const GoldenCase* c = findCase(cases, "MR_small_12bit_lossless");
  if (!c) GTEST_SKIP() << "no reference for a 12-bit lossless stream";
  size_t sof = findMarker(c->stream, 0xC3);
  ASSERT_NE(sof, std::string::npos);
  ASSERT_EQ(c->stream[sof + 4], 12);
  std::string path = writeTemporary("lossless12.bin", {}, c->stream);
  int columns = 0, rows = 0, bits = 0, components = 0;
  std::vector<unsigned char> got = decodeLosslessJpeg(path, 0, 0, &columns, &rows, &bits, &components);
  std::remove(path.c_str());
  EXPECT_EQ(bits, 16);
  EXPECT_EQ(got, c->expected);
}

}  // namespace

namespace {

// Huffman tables whose counts overflow the code space, or that hold too many codes, are refused;
// every count changed decodes or is refused without writing outside the tables.
TEST(JpegDecoders, OverfullHuffmanTablesAreRefused) {
  std::vector<GoldenCase> cases = goldenCases();
  REQUIRE_GOLDENS(cases);
  for (const char* name : {"MR_small_lossless_sv1", "SC_rgb_jpeg_gdcm", "image_dfl_baseline", "SC_rgb_dcmtk_+eb+cy+s2"}) {
    const GoldenCase* c = findCase(cases, name);
    if (!c) continue;
    SCOPED_TRACE(name);
    size_t dht = findMarker(c->stream, 0xC4);
    ASSERT_NE(dht, std::string::npos);
    const size_t counts = dht + 5;  // after the marker, the length and the class/number byte
    std::vector<unsigned char> out;
    for (int length = 0; length < 16; ++length) {
      std::vector<unsigned char> overfull = c->stream;
      overfull[counts + size_t(length)] = static_cast<unsigned char>(2u << length);  // one code too many
      for (int k = 0; k < length; ++k) overfull[counts + size_t(k)] = 0;
      overfull[counts + size_t(length)] = static_cast<unsigned char>(std::min(255u, (2u << length) + 1));
      EXPECT_NE(decodeFrame(c->kind, overfull, c->spec, out), "") << "length " << length + 1;
      for (unsigned value : {0u, 1u, 7u, 0xFFu}) {
        std::vector<unsigned char> changed = c->stream;
        changed[counts + size_t(length)] = static_cast<unsigned char>(value);
        (void)decodeFrame(c->kind, changed, c->spec, out);
      }
    }
  }
}

}  // namespace

namespace {

// Streams with a few bytes changed at random (headers and data alike) decode or are refused; a
// refused baseline decode leaves the decoder without an image.
TEST(JpegDecoders, RandomlyDamagedStreamsAreDecodedOrRefused) {
  std::vector<GoldenCase> cases = goldenCases();
  REQUIRE_GOLDENS(cases);
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (const GoldenCase& c : cases) {
    if (c.compare == "refused" || c.stream.size() > 40000) continue;
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> out;
    for (int round = 0; round < 150; ++round) {
      std::vector<unsigned char> damaged = c.stream;
      // Most changes near the start, where the headers are.
      int changes = 1 + int(next() % 4);
      for (int k = 0; k < changes; ++k) {
        size_t span = next() % 2 ? std::min<size_t>(damaged.size(), 700) : damaged.size();
        damaged[next() % span] = static_cast<unsigned char>(next());
      }
      (void)decodeFrame(c.kind, damaged, c.spec, out);
      if (c.kind == "baseline") {
        BaselineJpegDecoder decoder;
        if (decoder.decodeBaselineJpeg(damaged.data(), damaged.size()) != BaselineJpegDecoder::Ok) {
          EXPECT_TRUE(decoder.pixels().empty());
          EXPECT_NE(decoder.reason(), "");
        } else {
          EXPECT_EQ(decoder.pixels().size(), size_t(decoder.width()) * decoder.height() * decoder.components());
        }
      }
    }
  }
}

}  // namespace
