// WAV and AIFF files written by sox, read by our readers and compared with the samples sox
// decodes from them; what our reader gives, written again by our writer, byte for byte; and our
// writer's files decoded by sox and described by soxi when both are on the PATH.
#include "stimulus/sound/sound_data_read_write/SndDataFaceWriteRead.h"
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/SoxFixtures.inc"

extern char** environ;

using testsupport::MessageBoxRecorder;
using testsupport::TempDir;
using Bytes = std::vector<unsigned char>;

namespace {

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

bool sameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

uint32_t le32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The program found in a folder of PATH, or "".
std::string onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  size_t from = 0;
  while (from <= dirs.size()) {
    size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    const std::string dir = dirs.substr(from, to - from);
    const std::string file = (dir.empty() ? "." : dir) + "/" + program;
    struct stat st {};
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0) return file;
    from = to + 1;
  }
  return "";
}

// Runs the program with these arguments (no shell) and gives its standard output; the exit
// status in *status (-1 when it could not be run). Its standard error goes to /dev/null.
Bytes run(const std::string& program, const std::vector<std::string>& args, int* status) {
  *status = -1;
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Bytes result;
  if (spawned == 0) {
    unsigned char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.insert(result.end(), buffer, buffer + n);
    int st = 0;
    if (waitpid(pid, &st, 0) == pid && WIFEXITED(st)) *status = WEXITSTATUS(st);
  }
  close(out[0]);
  return result;
}

std::string text(const Bytes& b) {
  std::string s(b.begin(), b.end());
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

TEST(SndDataRead, FilesOfSoxGiveSoxsSamples) {
  TempDir dir;
  MessageBoxRecorder boxes;
  for (const SoxReadable& c : kSoxReadable) {
    SCOPED_TRACE(c.name);
    testsupport::writeFileBytes(dir.path() + "/" + c.name, Bytes(c.file, c.file + c.fileSize));
    CSndDataFaceWriteReadqv face;
    char* data = nullptr;
    DWORD size = 0;
    WAVEFORMATEX w{};
    ASSERT_EQ(face.openSndFile(dir.file(c.name), data, &size, &w, true), 1);
    EXPECT_EQ(Bytes(data, data + size), Bytes(c.samples, c.samples + c.sampleSize));
    EXPECT_TRUE(sameFormat(w, pcm(static_cast<WORD>(c.channels), c.rate, static_cast<WORD>(c.bits))));
    EXPECT_EQ(size / w.nBlockAlign, c.frames);
    // Written again by our writer: the exact file that scipy reads back as sox's samples.
    const std::string out = std::string(c.name) + ".out.wav";
    EXPECT_EQ(face.saveSndFile(dir.file(out), data, size, w), 1);
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/" + out), Bytes(c.asOurWav, c.asOurWav + c.asOurWavSize));
  }
  // sox writes the 16-byte "fmt " chunk; the streaming reader takes it too.
  CSndDataReadqvStream stream;
  DWORD size = 0;
  WAVEFORMATEX w{};
  ASSERT_EQ(stream.initStream2Read(dir.file("sox_s16_stereo.wav"), &size, &w), 1);
  EXPECT_EQ(size, kSoxReadable[1].sampleSize);
  Bytes got(size);
  DWORD n = size;
  EXPECT_EQ(stream.readNewData(reinterpret_cast<char*>(got.data()), &n), 1);
  EXPECT_EQ(got, Bytes(kSoxReadable[1].samples, kSoxReadable[1].samples + kSoxReadable[1].sampleSize));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SndDataRead, ExtensibleFilesOfSoxRefused) {
  // sox writes 24 bits or 3 channels as WAVE_FORMAT_EXTENSIBLE: both readers give 0, silently.
  TempDir dir;
  MessageBoxRecorder boxes;
  for (const SoxRefused& c : kSoxRefused) {
    SCOPED_TRACE(c.name);
    testsupport::writeFileBytes(dir.path() + "/" + c.name, Bytes(c.file, c.file + c.fileSize));
    CSndDataReadqv reader;
    char* data = reinterpret_cast<char*>(1);
    DWORD size = 99;
    WAVEFORMATEX w = pcm(1, 8000, 8);
    EXPECT_EQ(reader.openSndFile(dir.file(c.name), data, &size, &w, true), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(sameFormat(w, WAVEFORMATEX{}));
    CSndDataReadqvStream stream;
    EXPECT_EQ(stream.initStream2Read(dir.file(c.name), &size, &w), 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SndDataWrite, OurFilesReadBySox) {
  struct Case {
    const char* name;
    Bytes data;
    WAVEFORMATEX format;
    size_t fileSize;
  } cases[] = {
      {"u8_odd.wav", {128, 0, 255, 1, 127, 129, 64}, pcm(1, 8000, 8), 46 + 7 + 1},
      {"s16_stereo.wav", Bytes(kSoxS16StereoWavSamples, kSoxS16StereoWavSamples + sizeof(kSoxS16StereoWavSamples)),
       pcm(2, 44100, 16), 46 + 20},
      {"three.wav", {128, 0, 255}, pcm(1, 8000, 8), 50},
  };
  TempDir dir;
  MessageBoxRecorder boxes;
  CSndDataFaceWriteReadqv face;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(face.saveSndFile(dir.file(c.name), reinterpret_cast<char*>(c.data.data()),
                               static_cast<DWORD>(c.data.size()), c.format),
              1);
    const Bytes file = testsupport::readFileBytes(dir.path() + "/" + c.name);
    ASSERT_EQ(file.size(), c.fileSize);
    EXPECT_EQ(le32(file, 4), c.fileSize - 8);
    if (c.data.size() & 1) {
      EXPECT_EQ(file.back(), 0);  // the pad byte
    }
  }
  EXPECT_EQ(boxes.count(), 0u);

  const std::string sox = onPath("sox"), soxi = onPath("soxi");
  if (sox.empty() || soxi.empty()) GTEST_SKIP() << "sox and soxi are not on the PATH; files not checked by sox";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + "/" + c.name;
    const std::pair<const char*, std::string> expected[] = {
        {"-t", "wav"},
        {"-r", std::to_string(c.format.nSamplesPerSec)},
        {"-c", std::to_string(c.format.nChannels)},
        {"-b", std::to_string(c.format.wBitsPerSample)},
        {"-s", std::to_string(c.data.size() / c.format.nBlockAlign)},
    };
    for (const auto& [option, value] : expected) {
      int status = 0;
      EXPECT_EQ(text(run(soxi, {option, path}, &status)), value) << "soxi " << option;
      EXPECT_EQ(status, 0);
    }
    // sox gives the samples in the file's own encoding: 8-bit unsigned, 16-bit signed.
    int status = 0;
    EXPECT_EQ(run(sox, {path, "-t", "raw", "-L", "-"}, &status), c.data);
    EXPECT_EQ(status, 0);
  }
}
