// Opening a synthetic CTF recording into datasets and saving its trial files, beside MNE's
// read_raw_ctf(preload=True) of the same folder and a plain write() plus one fsync of the bytes
// the save wrote, in one run. Each side runs in a process of its own, so that its peak memory
// (VmHWM) and the bytes it wrote (/proc/self/io write_bytes) are its own. The save and its plain
// peer run twice each, taking turns, into the same folder; the best of each pair is compared.
// Prints the figures and their ratios; the recording and everything written go with the
// temporary folder.
//
//   trial_store_bench [--mb=N] [--channels=N] [--samples=N] [--recording=FOLDER]
//
// --mb is the size of the sample file (default 800). --recording keeps the synthetic recording
// in FOLDER (made there when it is missing) for the next run.
#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "afxui/Ui.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "SyntheticCtf.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A field of a /proc/self file ("write_bytes:" of io, "VmHWM:" of status, in kB there).
long long procField(const char* file, const char* field) {
  std::ifstream in(std::string("/proc/self/") + file);
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::atoll(line.c_str() + n);
  return -1;
}

struct Figures {
  double openSeconds = -1, saveSeconds = -1;
  long long openWritten = -1, saveWritten = -1, openPeakKb = -1, savePeakKb = -1;
};

// Our side, in its own process: the recording read into datasets of a document (trials mapped,
// nothing written), then the trial files written beside the document as Save writes them.
int measureOurs(const std::string& meg4, const std::string& folder, const std::string& out) {
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::cerr << "message: " << text.toUtf8() << "\n";
    return IDOK;
  });
  Figures f;
  CDocument doc;
  doc.SetPathName(CString((fs::path(folder) / "Session.meg").string().c_str()), false);
  CPtrArray array;
  CMEGReaderFaceqv face;
  const long long io0 = procField("io", "write_bytes:");
  const double t0 = now();
  if (face.readCTFMEGData2HdPa(CString(meg4.c_str()), &array, &doc, nullptr) != 1) {
    std::cerr << "the reader refused the dataset\n";
    return 2;
  }
  const double t1 = now();
  const long long io1 = procField("io", "write_bytes:");
  f.openSeconds = t1 - t0;
  f.openWritten = io1 - io0;
  f.openPeakKb = procField("status", "VmHWM:");
  for (INT_PTR i = 0; i < array.GetSize(); ++i)
    if (!static_cast<CMEGDataqv*>(array[i])->moveTrlFile2DocFold(&doc)) {
      std::cerr << "the save failed\n";
      return 3;
    }
  f.saveSeconds = now() - t1;
  f.saveWritten = procField("io", "write_bytes:") - io1;
  f.savePeakKb = procField("status", "VmHWM:");
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
  std::ofstream(out) << f.openSeconds << " " << f.openWritten << " " << f.openPeakKb << " " << f.saveSeconds << " "
                     << f.saveWritten << " " << f.savePeakKb << "\n";
  return 0;
}

// MNE's side: the same figures of its read with preload=True, timed inside Python (the
// interpreter's start and imports left out, their memory not).
bool measureMne(const fs::path& folder, const std::string& ds, Figures& f) {
  if (!fs::exists("/usr/bin/python3")) return false;
  const fs::path script = folder / "mne_open.py", out = folder / "mne_figures.txt";
  std::ofstream(script) << "import sys, time\n"
                           "try:\n"
                           "    import mne\n"
                           "except Exception:\n"
                           "    sys.exit(3)\n"
                           "mne.set_log_level('ERROR')\n"
                           "def field(f, name):\n"
                           "    for line in open('/proc/self/' + f):\n"
                           "        if line.startswith(name):\n"
                           "            return int(line.split()[1])\n"
                           "io0 = field('io', 'write_bytes:')\n"
                           "t = time.perf_counter()\n"
                           "raw = mne.io.read_raw_ctf(sys.argv[1], preload=True, verbose='ERROR')\n"
                           "t = time.perf_counter() - t\n"
                           "open(sys.argv[2], 'w').write('%.6f %d %d\\n' % (t, field('io', 'write_bytes:') - io0,\n"
                           "                                              field('status', 'VmHWM:')))\n";
  const std::string command =
      "/usr/bin/python3 '" + script.string() + "' '" + ds + "' '" + out.string() + "' > /dev/null 2> '" + out.string() + ".err'";
  const int status = std::system(command.c_str());
  if (status != 0) {
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 3)) {
      std::ifstream err(out.string() + ".err");
      std::cerr << "MNE failed:\n" << err.rdbuf() << "\n";
    }
    return false;
  }
  std::ifstream(out) >> f.openSeconds >> f.openWritten >> f.openPeakKb;
  return f.openSeconds > 0;
}

// The floor of the save: `bytes` written with write() into one new file, then one fsync; -1 when
// a step fails.
double plainWriteSeconds(const fs::path& path, long long bytes) {
  std::vector<char> block(8 << 20, 'x');
  const double t0 = now();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return -1;
  long long left = bytes;
  while (left > 0) {
    const ssize_t n = ::write(fd, block.data(), static_cast<size_t>(std::min<long long>(left, static_cast<long long>(block.size()))));
    if (n <= 0) break;
    left -= n;
  }
  const bool whole = ::fsync(fd) == 0 && ::close(fd) == 0 && left == 0;
  const double seconds = now() - t0;
  fs::remove(path);
  return whole ? seconds : -1;
}

bool option(const char* arg, const char* name, int& value) {
  const size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  value = std::max(1, std::atoi(arg + n + 1));
  return true;
}

const char* text(const char* arg, const char* name) {
  const size_t n = std::strlen(name);
  return std::strncmp(arg, name, n) == 0 && arg[n] == '=' ? arg + n + 1 : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  int mb = 800, channels = 300, samples = 2400;
  std::string oursMeg4, oursFolder, oursOut, kept;
  for (int i = 1; i < argc; ++i) {
    if (option(argv[i], "--mb", mb) || option(argv[i], "--channels", channels) || option(argv[i], "--samples", samples))
      continue;
    if (const char* v = text(argv[i], "--ours-meg4")) oursMeg4 = v;
    if (const char* v = text(argv[i], "--ours-folder")) oursFolder = v;
    if (const char* v = text(argv[i], "--ours-out")) oursOut = v;
    if (const char* v = text(argv[i], "--recording")) kept = v;
  }
  if (!oursMeg4.empty()) {
    int count = 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    afxui::startApplication(&count, argv, false);
    return measureOurs(oursMeg4, oursFolder, oursOut);
  }

  const fs::path folder = fs::temp_directory_path() / ("soravex-trial-store-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const long long blockBytes = 4LL * channels * samples;
  const int trials = static_cast<int>(std::max<long long>(1, static_cast<long long>(mb) * 1000000LL / blockBytes));
  std::string ds;
  if (!kept.empty()) {
    const fs::path made = fs::path(kept) / "bench.ds";
    const std::string shape = std::to_string(channels) + " " + std::to_string(samples) + " " + std::to_string(trials);
    std::string stored;
    std::getline(std::ifstream(fs::path(kept) / "shape.txt"), stored);
    if (stored != shape || !fs::exists(made / "bench.meg4")) {
      fs::remove_all(kept);
      fs::create_directories(kept);
      ds = syntheticctf::writeDataset(kept, channels, samples, trials);
      std::ofstream(fs::path(kept) / "shape.txt") << shape << "\n";
    }
    ds = made.string();
  } else {
    ds = syntheticctf::writeDataset(folder, channels, samples, trials);
  }
  const std::string meg4 = ds + "/bench.meg4";
  const long long recording = static_cast<long long>(fs::file_size(meg4));
  std::cout << "recording: " << channels << " channels x " << samples << " samples x " << trials << " trials, "
            << recording / 1e6 << " MB of samples\n";

  // Twice each, taking turns, into the same folder: the save from a new process, then the same
  // bytes written with write() in 8 MB blocks into one file and one fsync.
  const fs::path session = folder / "session";
  Figures ours;
  long long saved = 0;
  double plain = -1;
  for (int round = 0; round < 2; ++round) {
    fs::create_directories(session);
    Figures run;
    const fs::path out = folder / "ours.txt";
    const std::string command = "'" + fs::read_symlink("/proc/self/exe").string() + "' --ours-meg4='" + meg4 +
                                "' --ours-folder='" + session.string() + "' --ours-out='" + out.string() + "'";
    if (std::system(command.c_str()) != 0 || !(std::ifstream(out) >> run.openSeconds >> run.openWritten >>
                                               run.openPeakKb >> run.saveSeconds >> run.saveWritten >> run.savePeakKb)) {
      std::cerr << "our open and save did not finish\n";
      fs::remove_all(folder);
      return 1;
    }
    saved = 0;
    for (const auto& e : fs::directory_iterator(session))
      if (e.is_regular_file()) saved += static_cast<long long>(e.file_size());
    fs::remove_all(session);  // the saved trial files: their room for the plain write
    std::printf("run %d: save %.3f s", round + 1, run.saveSeconds);
    if (ours.saveSeconds < 0 || run.saveSeconds < ours.saveSeconds) ours = run;
    fs::create_directories(session);
    const double p = plainWriteSeconds(session / "plain.bin", saved);
    fs::remove_all(session);
    std::printf(", plain %.3f s\n", p);
    if (p > 0 && (plain < 0 || p < plain)) plain = p;
  }
  Figures mne;
  const bool haveMne = measureMne(folder, ds, mne);
  fs::remove_all(folder);

  std::printf("open   ours %8.3f s   written %12lld B (%.3f%% of the recording)   VmHWM %8.1f MB\n", ours.openSeconds,
              ours.openWritten, 100.0 * static_cast<double>(ours.openWritten) / static_cast<double>(recording),
              ours.openPeakKb / 1024.0);
  if (haveMne)
    std::printf("open   MNE  %8.3f s   written %12lld B                            VmHWM %8.1f MB\n"
                "open   ours / MNE: wall %.2f, peak memory %.2f\n",
                mne.openSeconds, mne.openWritten, mne.openPeakKb / 1024.0, ours.openSeconds / mne.openSeconds,
                static_cast<double>(ours.openPeakKb) / static_cast<double>(mne.openPeakKb));
  else
    std::printf("open   MNE: not available (/usr/bin/python3 without mne)\n");
  std::printf("save   ours %8.3f s   files %12lld B (%.2fx the recording)        VmHWM %8.1f MB\n"
              "save   write() + one fsync of the same bytes %8.3f s (best of two each); ours / plain %.2f\n",
              ours.saveSeconds, saved, static_cast<double>(saved) / static_cast<double>(recording),
              ours.savePeakKb / 1024.0, plain, plain > 0 ? ours.saveSeconds / plain : 0.0);
  return 0;
}
