// WAV and AIFF reading against files written by Python's wave, scipy and aifc; our WAV files
// byte for byte; the choice of reader by name; and a hostile corpus that must give 0 with the
// reader's messages.
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"
#include "stimulus/sound/sound_data_read_write/SndDataFaceWriteRead.h"
#include "stimulus/sound/sound_data_read_write/SndWaveWriteStream.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/SoundFileFixtures.inc"

using testsupport::MessageBoxRecorder;
using testsupport::TempDir;
using Bytes = std::vector<unsigned char>;

namespace {

// N is deduced from the array, so a fixture needs no separate length; a pointer would not compile
// here.
template <size_t N>
Bytes bytes(const unsigned char (&a)[N]) {
  return Bytes(a, a + N);
}

// Derives the dependent fields: pcm(2, 44100, 16) has a block align of 4 and 176400 bytes per
// second. cbSize stays 0 from the initialisation.
WAVEFORMATEX pcm(WORD ch, DWORD rate, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = ch;
  w.nSamplesPerSec = rate;
  w.nBlockAlign = static_cast<WORD>(ch * bits / 8);
  w.nAvgBytesPerSec = rate * w.nBlockAlign;
  w.wBitsPerSample = bits;
  return w;
}

// cbSize is compared too, so a reader that leaves a stray extra size there fails the test.
bool sameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
  return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
         a.nAvgBytesPerSec == b.nAvgBytesPerSec && a.nBlockAlign == b.nBlockAlign &&
         a.wBitsPerSample == b.wBitsPerSample && a.cbSize == b.cbSize;
}

// What one read gave. The bytes are a copy, so the reader's own buffer can be freed before this is
// returned.
struct Read {
  int result = 0;
  Bytes data;
  WAVEFORMATEX format{};
};

// Writes the content under the given name and reads it back. The name matters as much as the
// content, because its ending selects the reader.
Read readFile(const TempDir& dir, const std::string& name, const Bytes& content) {
  testsupport::writeFileBytes(dir.path() + "/" + name, content);
  CSndDataReadqv reader;
  // Deliberately wrong starting values: the reader has to replace the pointer even when it refuses
  // the file, or the copy below would read from address 1.
  char* data = reinterpret_cast<char*>(1);
  DWORD size = 99;
  Read r;
  r.result = reader.openSndFile(dir.file(name), data, &size, &r.format, false);
  if (data) r.data.assign(data, data + size);
  // A buffer is handed over exactly when the read succeeded.
  EXPECT_EQ(r.result != 0, data != nullptr);
  // The buffer belongs to the caller and is released with free; on a refused file this is
  // free(nullptr), which does nothing.
  std::free(data);
  return r;
}

// AIFF numbers are big-endian, so the high byte goes first, unlike the WAV headers.
void be32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(v >> s & 0xFF);
}
void be16(Bytes& b, uint32_t v) {
  b.push_back(v >> 8 & 0xFF);
  b.push_back(v & 0xFF);
}
// The size is given apart from the body so that a case can state a false one. An odd body gets a
// pad byte that the size does not count.
Bytes chunk(const char* id, const Bytes& body, uint32_t size) {
  Bytes b(id, id + 4);
  be32(b, size);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
  return b;
}
Bytes chunk(const char* id, const Bytes& body) { return chunk(id, body, static_cast<uint32_t>(body.size())); }

// AIFF rates are 80-bit extended floats: a 16-bit sign and exponent, biased by 0x3FFF, then a
// 64-bit mantissa with an explicit leading one. Here the exponent is 0x400C - 0x3FFF = 13 and the
// mantissa 44100 / 32768, so the value is 44100 / 32768 * 8192 = 11025.
const Bytes kRate11025 = {0x40, 0x0c, 0xac, 0x44, 0, 0, 0, 0, 0, 0};
// The exponent is 0x3FFE - 0x3FFF = -1 and the mantissa 1.0, which gives 0.5.
const Bytes kRateHalf = {0x3f, 0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0};
// An exponent of all ones with a fraction that is not zero is a NaN.
const Bytes kRateNaN = {0x7f, 0xff, 0xc0, 0, 0, 0, 0, 0, 0, 0};

// The body is 2 + 4 + 2 + 10 = 18 bytes. The arguments are not checked against each other, so a
// case can claim more frames than its samples hold.
Bytes comm(uint32_t ch, uint32_t frames, uint32_t bits, const Bytes& rate = kRate11025) {
  Bytes b;
  be16(b, ch);
  be32(b, frames);
  be16(b, bits);
  b.insert(b.end(), rate.begin(), rate.end());
  return chunk("COMM", b);
}
// The eight zero bytes are the chunk's offset and block size fields; the samples start right after
// them.
Bytes ssnd(const Bytes& samples) {
  Bytes b(8, 0);
  b.insert(b.end(), samples.begin(), samples.end());
  return chunk("SSND", b);
}
// The type is part of the body, so the FORM size counts its 4 bytes as well as the chunks.
Bytes form(const char* type, std::initializer_list<Bytes> chunks) {
  Bytes body(type, type + 4);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  return chunk("FORM", body);
}

}  // namespace

TEST(SndDataRead, FilesOfOtherWriters) {
  // The WAV and the AIFF stereo files expect the same bytes although AIFF stores 16-bit samples
  // big-endian, so the AIFF reader has to swap them.
  struct Case {
    const char* name;
    Bytes file;
    Bytes data;
    WAVEFORMATEX format;
  } cases[] = {
      {"u8_mono.wav", bytes(kFileU8MonoWav), bytes(kU8Mono), pcm(1, 8000, 8)},
      {"s16_stereo.wav", bytes(kFileS16StereoWav), bytes(kS16Stereo), pcm(2, 44100, 16)},
      {"s16_stereo.aiff", bytes(kFileS16StereoAiff), bytes(kS16Stereo), pcm(2, 22050, 16)},
      // Stored signed; in memory unsigned with 128 as zero, as in WAV files.
      {"s8_mono.aif", bytes(kFileS8MonoAif), bytes(kS8MonoUnsigned), pcm(1, 11025, 8)},
  };
  TempDir dir;
  MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read r = readFile(dir, c.name, c.file);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.data, c.data);
    EXPECT_TRUE(sameFormat(r.format, c.format));
  }
  EXPECT_EQ(boxes.count(), 0u);
  // The 16-bit sample 0x1234 arrives as 34 12.
  EXPECT_EQ(bytes(kS16Stereo)[8], 0x34);
  EXPECT_EQ(bytes(kS16Stereo)[9], 0x12);
}

TEST(SndDataRead, ReaderChosenByTheEndOfTheName) {
  TempDir dir;
  MessageBoxRecorder boxes;
  // A folder whose name ends in ".wav" lets the first case put that text into the path without it
  // being the file's extension.
  std::filesystem::create_directory(dir.path() + "/a.wav");
  struct Case {
    std::string name;
    Bytes file;
    int result;
  } cases[] = {
      {"a.wav/tone.aif", bytes(kFileS8MonoAif), 1},  // the ".wav" lies too far from the end
      {"tone.Wav", bytes(kFileU8MonoWav), 1},        // extensions in any case
      {"tone.AIFF", bytes(kFileS16StereoAiff), 1},
      {"tone.afc", bytes(kFileS16StereoAiff), 1},
      {"tone.aif.txt", bytes(kFileS8MonoAif), 0},
      {"tone.wav", bytes(kFileS8MonoAif), 0},  // an AIFF file named as WAV
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readFile(dir, c.name, c.file).result, c.result);
  }
  EXPECT_EQ(boxes.count(), 0u);
  CSndDataReadqv reader;
  char* data = nullptr;
  DWORD size = 0;
  WAVEFORMATEX w{};
  EXPECT_EQ(reader.openSndFile(dir.file("missing.wav"), data, &size, &w, true), 0);
  // The two readers have different texts for a file that cannot be opened, so the message shows
  // which one the name selected.
  EXPECT_EQ(boxes.last(), CString("Failed to open sound file"));
  EXPECT_EQ(reader.openSndFile(dir.file("missing.aif"), data, &size, &w, true), 0);
  EXPECT_EQ(boxes.last(), CString("Open AIFF file error!"));
}

TEST(SndDataRead, HostileWavFiles) {
  const Bytes good = bytes(kFileS16StereoWav);  // RIFF, fmt at 12, data at 36
  // Overwrites bytes in a copy of the good file. The length stays the same, so a case differs from
  // a readable file in the patched field alone.
  auto patched = [&](size_t at, std::vector<unsigned char> with) {
    Bytes b = good;
    std::copy(with.begin(), with.end(), b.begin() + at);
    return b;
  };
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"data size 0xFFFFFFFF", patched(40, {0xff, 0xff, 0xff, 0xff})},
      {"data size 0", patched(40, {0, 0, 0, 0})},
      {"fmt size 0xFFFFFFF0", patched(16, {0xf0, 0xff, 0xff, 0xff})},
      {"fmt size 8", patched(16, {8, 0, 0, 0})},
      {"0 channels", patched(22, {0, 0})},
      {"3 channels", patched(22, {3, 0})},
      {"24 bits", patched(34, {24, 0})},
      {"block align 0", patched(32, {0, 0})},
      {"format tag 3", patched(20, {3, 0})},
      {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
      {"no data chunk", patched(36, {'d', 'a', 't', 'x'})},
  };
  TempDir dir;
  MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readFile(dir, "x.wav", c.file).result, 0);
  }
  // A data chunk that ends inside a frame gives the whole frames only.
  const Read odd = readFile(dir, "x.wav", patched(40, {19, 0, 0, 0}));
  // 19 bytes at a block align of 4 hold 19 / 4 = 4 whole frames, so 16 bytes are expected and the
  // last 3 are dropped.
  EXPECT_EQ(odd.result, 1);
  const Bytes all = bytes(kS16Stereo);
  EXPECT_EQ(odd.data, Bytes(all.begin(), all.begin() + 16));
  // Tries every length from the empty file to one byte short. The longest ones have a complete
  // header and lack just the end of the samples; they are refused, not shortened.
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(readFile(dir, "x.wav", Bytes(good.begin(), good.begin() + n)).result, 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SndDataRead, HostileAiffFiles) {
  // Four frames for the mono 8-bit cases; the same bytes are too few for cases that claim wider
  // samples or more channels.
  const Bytes frames = {1, 2, 3, 4};
  struct Case {
    const char* name;
    Bytes file;
    int result;
    // The full list of messages in the order they appear; an empty list means that the file is
    // taken or refused silently.
    std::vector<const char*> messages;
  } cases[] = {
      {"plain", form("AIFF", {comm(1, 4, 8), ssnd(frames)}), 1, {}},
      {"SSND before COMM, other chunk between", form("AIFF", {ssnd(frames), chunk("NAME", {'x'}), comm(1, 4, 8)}), 1, {}},
      {"odd SSND", form("AIFF", {comm(1, 3, 8), ssnd({1, 2, 3})}), 1, {}},
      {"odd SSND, 16 bits", form("AIFF", {comm(1, 2, 16), ssnd({1, 2, 3, 4, 5})}), 1, {}},
      {"two SSND", form("AIFF", {comm(1, 4, 8), ssnd(frames), ssnd(frames)}), 0, {}},
      {"two SSND, no COMM", form("AIFF", {ssnd(frames), ssnd(frames)}), 0, {}},
      {"two COMM", form("AIFF", {comm(1, 4, 8), comm(1, 4, 8), ssnd(frames)}), 0, {}},
      // The FORM size cannot hold the frames.
      {"no SSND", form("AIFF", {comm(1, 4, 8)}), 0, {"Suspicious size!"}},
      {"no SSND, larger FORM", form("AIFF", {comm(1, 4, 8), chunk("APPL", Bytes(20, 0))}), 0, {}},
      {"fewer bytes than frames", form("AIFF", {comm(2, 4, 16), ssnd(frames)}), 0, {"Suspicious size!"}},
      {"0 channels", form("AIFF", {comm(0, 4, 8), ssnd(frames)}), 0, {"Only one or two channels are supported!"}},
      {"3 channels", form("AIFF", {comm(3, 1, 8), ssnd(frames)}), 0, {"Only one or two channels are supported!"}},
      {"24 bits", form("AIFF", {comm(1, 1, 24), ssnd(frames)}), 0, {"The supported sample size is 8 or 16 bits!"}},
      {"rate 0.5", form("AIFF", {comm(1, 4, 8, kRateHalf), ssnd(frames)}), 0, {" Sampling rate out of range!"}},
      {"rate NaN", form("AIFF", {comm(1, 4, 8, kRateNaN), ssnd(frames)}), 0, {" Sampling rate out of range!"}},
      {"frames 2^32-1", form("AIFF", {comm(2, 0xFFFFFFFF, 16), ssnd(frames)}), 0, {"Suspicious size!"}},
      {"COMM size 10", form("AIFF", {chunk("COMM", Bytes(10, 0)), ssnd(frames)}), 0, {"COMM chunk has bad size!"}},
      {"SSND size 0xFFFFFFFF", form("AIFF", {comm(1, 4, 8), chunk("SSND", Bytes(12, 0), 0xFFFFFFFF)}), 0,
       {"RDAIFF: 32-bit number too high!"}},
      {"SSND size 0x7FFFFFFF", form("AIFF", {comm(1, 4, 8), chunk("SSND", Bytes(12, 0), 0x7FFFFFFF)}), 0, {}},
      {"SSND size 4", form("AIFF", {comm(1, 4, 8), chunk("SSND", Bytes(12, 0), 4)}), 0, {}},
      {"SSND offset", form("AIFF", {comm(1, 4, 8), chunk("SSND", {0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4})}), 0,
       {"Non-zero offset specified!"}},
      {"huge other chunk", form("AIFF", {comm(1, 4, 8), ssnd(frames), chunk("APPL", {1, 2}, 0x7FFFFFF0)}), 1, {}},
      {"not FORM", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 4, 'A', 'I', 'F', 'F'}, 0,
       {"File head does not start with magic word"}},
      {"other type", form("WAVE", {comm(1, 4, 8), ssnd(frames)}), 0, {"File header does not specify AIFF OR AIFC type!"}},
      {"AIFC", form("AIFC", {chunk("FVER", {0xA2, 0x80, 0x51, 0x40}),
                             chunk("COMM", [] {
                               // An AIFC "COMM" body is the AIFF one followed by a compression
                               // type and a name. The first 8 bytes, the id and the old size, are
                               // cut off because the outer chunk call writes new ones; "NONE" and
                               // an empty padded name are then added, which makes 18 + 6 = 24
                               // bytes. The file is refused even with "NONE" as its compression.
                               const Bytes c = comm(1, 4, 8);
                               Bytes b(c.begin() + 8, c.end());
                               b.insert(b.end(), {'N', 'O', 'N', 'E', 0, 0});
                               return b;
                             }()),
                             ssnd(frames)}),
       0, {"File is compressed!", "AIFC version 1!"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxRecorder boxes;
    const Read r = readFile(dir, "x.aiff", c.file);
    EXPECT_EQ(r.result, c.result);
    std::vector<CString> expected;
    for (const char* m : c.messages) expected.push_back(CString(m));
    // The recorder is made anew in each round, so this list holds the messages of one case only.
    EXPECT_EQ(boxes.texts(), expected);
    // Checked for accepted files only: the format starts zeroed, and a block align of 0 would make
    // the remainder below a division by zero.
    if (c.result) {
      // Matters for the odd 16-bit case: 5 sample bytes at a block align of 2 must not come back
      // as 5.
      EXPECT_EQ(r.data.size() % r.format.nBlockAlign, 0u);
      EXPECT_EQ(r.format.nSamplesPerSec, 11025u);
    }
  }
  // Cut off anywhere: 0, whatever the message.
  MessageBoxRecorder boxes;
  const Bytes good = bytes(kFileS16StereoAiff);
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(readFile(dir, "x.aiff", Bytes(good.begin(), good.begin() + n)).result, 0);
  }
  // With an empty name the path is the folder itself, and there is no extension to choose a reader
  // by.
  EXPECT_EQ(readFile(dir, "", {}).result, 0);
}

TEST(SndDataWrite, WavFilesByteForByte) {
  TempDir dir;
  MessageBoxRecorder boxes;
  CSndDataFaceWriteReadqv face;
  // An odd number of bytes makes the writer add its pad byte: 46 bytes of header, 3 samples and 1
  // pad byte give a file of 50.
  unsigned char three[] = {128, 0, 255};
  EXPECT_EQ(face.saveSndFile(dir.file("three.wav"), reinterpret_cast<char*>(three), 3, pcm(1, 8000, 8)), 1);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/three.wav"), bytes(kOurThreeByteWav));
  Bytes stereo = bytes(kS16Stereo);
  EXPECT_EQ(face.saveSndFile(dir.file("stereo.WAV"), reinterpret_cast<char*>(stereo.data()),
                             static_cast<DWORD>(stereo.size()), pcm(2, 44100, 16)),
            1);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/stereo.WAV"), bytes(kOurStereoWav));
  char* data = nullptr;
  DWORD size = 0;
  WAVEFORMATEX w{};
  // Reads the file just written through the same object, so samples that went out must come back
  // unchanged.
  ASSERT_EQ(face.openSndFile(dir.file("stereo.WAV"), data, &size, &w, true), 1);
  EXPECT_EQ(Bytes(data, data + size), stereo);
  EXPECT_EQ(boxes.count(), 0u);

  // Refused data leaves an existing file as it was.
  struct Case {
    const char* name;
    DWORD size;
    WAVEFORMATEX format;
  } refused[] = {
      {"not whole blocks", 3, pcm(2, 44100, 16)},
      {"size 0", 0, pcm(2, 44100, 16)},
      {"0 channels", 4, [] { WAVEFORMATEX f = pcm(2, 44100, 16); f.nChannels = 0; return f; }()},
      {"format tag 3", 4, [] { WAVEFORMATEX f = pcm(2, 44100, 16); f.wFormatTag = 3; return f; }()},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // The target is the good file written above. The data is checked before any file is opened, so
    // a refusal cannot touch it.
    EXPECT_EQ(face.saveSndFile(dir.file("three.wav"), reinterpret_cast<char*>(stereo.data()), c.size, c.format), 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Save data seems not correct")});
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/three.wav"), bytes(kOurThreeByteWav));
  }
  // A folder that does not exist: 0; no temporary file is left anywhere.
  EXPECT_EQ(face.saveSndFile(dir.file("none/x.wav"), reinterpret_cast<char*>(three), 3, pcm(1, 8000, 8)), 0);
  // Two files are expected, three.wav and stereo.WAV; a temporary file left in this folder by a
  // refused or failed save would raise the count.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2u);
}

TEST(SndDataReadStream, PiecesOfTheDataChunk) {
  TempDir dir;
  MessageBoxRecorder boxes;
  testsupport::writeFileBytes(dir.path() + "/ours.wav", bytes(kOurStereoWav));
  testsupport::writeFileBytes(dir.path() + "/scipy.wav", bytes(kFileS16StereoWav));
  CSndDataReadqvStream stream;
  DWORD size = 0;
  WAVEFORMATEX w{};
  // The 16-byte "fmt " chunk that scipy and most writers make is read, its extra size 0.
  ASSERT_EQ(stream.initStream2Read(dir.file("scipy.wav"), &size, &w), 1);
  EXPECT_TRUE(sameFormat(w, pcm(2, 44100, 16)));
  EXPECT_EQ(w.cbSize, 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(stream.initStream2Read(dir.file("missing.wav"), &size, &w), 0);
  EXPECT_EQ(boxes.last(), CString("Failed to open sound file"));
  boxes.clear();
  // The same object is initialised again after one success and one failure, so nothing of the
  // earlier files may remain in it.
  ASSERT_EQ(stream.initStream2Read(dir.file("ours.wav"), &size, &w), 1);
  // 20 bytes are 5 frames of 4 bytes; the header is not counted.
  EXPECT_EQ(size, 20u);
  EXPECT_EQ(stream.getSoundStreamSize(), 20u);
  EXPECT_TRUE(sameFormat(stream.getSoundStreamFormat(), pcm(2, 44100, 16)));
  const Bytes expect = bytes(kS16Stereo);
  Bytes got(32, 0);
  // The count goes both ways: the bytes wanted on entry, the bytes delivered on return.
  DWORD n = 12;
  EXPECT_EQ(stream.readNewData(reinterpret_cast<char*>(got.data()), &n), 1);
  EXPECT_EQ(n, 12u);
  n = 100;  // more than is left: the rest
  EXPECT_EQ(stream.readNewData(reinterpret_cast<char*>(got.data()) + 12, &n), 1);
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 20), expect);
  // At the end of the data the call still succeeds; a count of 0 is what tells the caller to stop.
  n = 100;
  EXPECT_EQ(stream.readNewData(reinterpret_cast<char*>(got.data()), &n), 1);
  EXPECT_EQ(n, 0u);
  // Goes back to the first sample, not to the start of the file: the next 4 bytes read are sample
  // data again.
  EXPECT_EQ(stream.resetDataRead(), 1);
  n = 4;
  EXPECT_EQ(stream.readNewData(reinterpret_cast<char*>(got.data()), &n), 1);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), Bytes(expect.begin(), expect.begin() + 4));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SndWaveWriteStream, StreamedFileWithFactCount) {
  TempDir dir;
  CSndWaveWriteStreamqv stream;
  WAVEFORMATEX w = pcm(1, 8000, 8);
  EXPECT_EQ(stream.Close(0), 0);  // holds no file
  EXPECT_EQ(stream.Open(dir.file("none/x.wav"), &w), CSndWaveWriteStreamqv::kOpenFailed);
  // A null format is refused before any file is created.
  EXPECT_EQ(stream.Open(dir.file("null.wav"), nullptr), CSndWaveWriteStreamqv::kOpenFailed);
  ASSERT_EQ(stream.Open(dir.file("s.wav"), &w), 0);
  // More than the stream's 64 KiB buffer, so the data crosses a flush. The pattern repeats only
  // after 256 bytes, so a lost or shifted byte shows up in the comparison.
  std::vector<BYTE> samples(70000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<BYTE>(i * 7);
  unsigned written = 0;
  // The odd length forces the pad byte at Close.
  EXPECT_EQ(stream.Write(69999, samples.data(), &written), 1);
  EXPECT_EQ(written, 69999u);
  // One channel of 8 bits makes a frame one byte, so the frame count equals the byte count here.
  EXPECT_EQ(stream.Close(69999), 1);
  const Bytes file = testsupport::readFileBytes(dir.path() + "/s.wav");
  Bytes head;
  head.insert(head.end(), {'R', 'I', 'F', 'F'});
  // "WAVE" 4, the "fmt " chunk 24, the "fact" chunk 12, the "data" header 8, then the samples and
  // the pad byte: 70048.
  const uint32_t riff = 4 + 24 + 12 + 8 + 69999 + 1;
  for (uint32_t v : {riff}) for (int s = 0; s < 32; s += 8) head.push_back(v >> s & 0xFF);
  // Numbers stand low byte first: 0x40 0x1f is 8000 and 0x6f 0x11 1 0 is 65536 + 4463 = 69999.
  // That last value appears twice, as the "fact" count and as the data size.
  head.insert(head.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1f, 0, 0,
                           0x40, 0x1f, 0, 0, 1, 0, 8, 0, 'f', 'a', 'c', 't', 4, 0, 0, 0, 0x6f, 0x11, 1, 0,
                           'd', 'a', 't', 'a', 0x6f, 0x11, 1, 0});
  ASSERT_EQ(file.size(), head.size() + 69999 + 1);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + head.size()), head);
  EXPECT_EQ(Bytes(file.begin() + head.size(), file.end() - 1), Bytes(samples.begin(), samples.begin() + 69999));
  // The whole-file reader takes it (the "fact" chunk is skipped).
  CSndDataReadqv reader;
  char* data = nullptr;
  DWORD size = 0;
  WAVEFORMATEX r{};
  ASSERT_EQ(reader.openSndFile(dir.file("s.wav"), data, &size, &r, true), 1);
  // The pad byte is in the file but is not handed out as a sample.
  EXPECT_EQ(size, 69999u);
}

// Another format than PCM is streamed too: its "fmt " chunk is the whole record and its extra bytes.
TEST(SndWaveWriteStream, OtherFormatsWriteTheirWholeFormatRecord) {
  TempDir dir;
  // The extra bytes must follow the record directly in memory, because Open reads them from just
  // behind the WAVEFORMATEX it is given.
  struct {
    WAVEFORMATEX format;
    BYTE extra[2];
  } adpcm{};
  adpcm.format.wFormatTag = 2;
  adpcm.format.nChannels = 1;
  adpcm.format.nSamplesPerSec = 8000;
  adpcm.format.nAvgBytesPerSec = 4096;
  adpcm.format.nBlockAlign = 256;
  adpcm.format.wBitsPerSample = 4;
  // Tells Open how many bytes to take from behind the record; with 0 the two extra bytes would not
  // reach the file.
  adpcm.format.cbSize = 2;
  adpcm.extra[0] = 0xF4;
  adpcm.extra[1] = 0x01;
  CSndWaveWriteStreamqv stream;
  ASSERT_EQ(stream.Open(dir.file("a.wav"), &adpcm.format), 0);
  BYTE samples[4] = {1, 2, 3, 4};
  unsigned written = 0;
  EXPECT_EQ(stream.Write(4, samples, &written), 1);
  EXPECT_EQ(stream.Close(4), 1);
  const Bytes file = testsupport::readFileBytes(dir.path() + "/a.wav");
  // The size is 18 + 2 = 20. The low byte comes first, so 0, 0x10 is 4096 bytes per second and 0,
  // 1 is a block align of 256; cbSize and the extra bytes close the chunk.
  const Bytes fmt = {'f', 'm', 't', ' ', 20, 0, 0, 0, 2, 0, 1, 0, 0x40, 0x1f, 0, 0, 0, 0x10, 0, 0,
                     0, 1, 4, 0, 2, 0, 0xF4, 0x01};
  // Has to stop the test if it fails, since the next line forms iterators that far into the file.
  ASSERT_GE(file.size(), 12 + fmt.size());
  EXPECT_EQ(Bytes(file.begin() + 12, file.begin() + 12 + long(fmt.size())), fmt);
  // Four bytes need no pad byte, so the samples are the last thing in the file.
  EXPECT_EQ(Bytes(file.end() - 4, file.end()), Bytes(samples, samples + 4));
}

TEST(SndDataWrite, SaveAs) {
  TempDir dir;
  CSndDataFaceWriteReadqv face;
  unsigned char three[] = {128, 0, 255};
  char* d = reinterpret_cast<char*>(three);
  MessageBoxRecorder boxes;
  testsupport::FileDialogScript files;
  files.cancel();
  // A cancelled dialog gives a single space and not an empty string, so callers have to compare
  // with " ".
  EXPECT_EQ(face.saveSndFileAs(d, 3, pcm(1, 8000, 8)), CString(" "));
  files.choose(dir.file("Tone.WAV"));  // case-blind: no question, the name kept as typed
  EXPECT_EQ(face.saveSndFileAs(d, 3, pcm(1, 8000, 8)), dir.file("Tone.WAV"));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(files.requests().back().filter, CString("Wave sound files(*.WAV)|*.WAV|All files(*.*)|*.*||"));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/Tone.WAV"), bytes(kOurThreeByteWav));
  files.choose(dir.file("Tone"));
  boxes.answer(IDYES);
  // A Yes appends ".wav" in lower case and the returned path includes it, so the caller learns the
  // real file name.
  EXPECT_EQ(face.saveSndFileAs(d, 3, pcm(1, 8000, 8)), dir.file("Tone.wav"));
  EXPECT_EQ(boxes.last(), CString("Do you would like to save as sound file?"));
  files.choose(dir.file("Tone.wav"));
  // Two channels of 8 bits make blocks of 2 bytes, and 3 bytes are not whole blocks. The save is
  // refused after the dialog has already given a name.
  EXPECT_EQ(face.saveSndFileAs(d, 3, pcm(2, 8000, 8)), CString(" "));  // not written: not reported as saved
  EXPECT_EQ(boxes.last(), CString("Save data seems not correct"));
  files.choose(dir.file("Plain"));
  // A No still saves under the name as typed. It also switches the question off for the whole
  // process, not just for this object, so the cases that expect the question have to come before
  // this one.
  boxes.answer(IDNO);
  EXPECT_EQ(face.saveSndFileAs(d, 3, pcm(1, 8000, 8)), dir.file("Plain"));
  files.choose(dir.file("Plain2"));  // no longer asked
  boxes.clear();
  EXPECT_EQ(face.saveSndFileAs(d, 3, pcm(1, 8000, 8)), dir.file("Plain2"));
  // No answer is scripted for this save, and the count shows that none was needed.
  EXPECT_EQ(boxes.count(), 0u);
}
