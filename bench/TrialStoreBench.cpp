// Opening a synthetic CTF recording and an MNE-written FIF recording into datasets and saving
// their trial files, each beside MNE's read_raw_ctf / read_raw_fif(preload=True) of the same file
// and a plain write() plus one fsync of the bytes the save wrote, in one run. Each side runs in a
// process of its own, so that its peak memory (VmHWM) and the bytes it wrote (/proc/self/io
// write_bytes) are its own. The save and its plain peer run twice each, taking turns, into the
// same folder, and the best of each pair is compared. Prints the figures and their ratios; the
// recordings and everything written go with the temporary folder.
//
//   trial_store_bench [--mb=N] [--channels=N] [--samples=N] [--only=ctf|fif] [--open-only]
//
// --mb is the size of the sample file (default 800); --channels and --samples shape the CTF
// trials; --open-only leaves out the save and its floor (and the disk room they take). The FIF
// recording (306 MEG, 10 EEG and a stimulus channel, single precision, written by MNE's
// raw.save) needs /usr/bin/python3 with mne; without it only the CTF side runs.
#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "afxui/Ui.h"
#include "dataset/megdata/MEGDataqv.h"
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"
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
int measureOurs(const std::string& kind, const std::string& recording, const std::string& folder,
                const std::string& out, bool save) {
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::cerr << "message: " << text.toUtf8() << "\n";
    return IDOK;
  });
  Figures f;
  CDocument doc;
  doc.SetPathName(CString((fs::path(folder) / "Session.meg").string().c_str()), false);
  CPtrArray array;
  const long long io0 = procField("io", "write_bytes:");
  const double t0 = now();
  int read = 0;
  if (kind == "fif") {
    CMEGReadFaceNeuromagqv face;
    read = face.readNeuromagMEGData2HdPa(CString(recording.c_str()), &array, &doc, nullptr);
  } else {
    CMEGReaderFaceqv face;
    read = face.readCTFMEGData2HdPa(CString(recording.c_str()), &array, &doc, nullptr);
  }
  if (read != 1) {
    std::cerr << "the reader refused the recording\n";
    return 2;
  }
  const double t1 = now();
  const long long io1 = procField("io", "write_bytes:");
  f.openSeconds = t1 - t0;
  f.openWritten = io1 - io0;
  f.openPeakKb = procField("status", "VmHWM:");
  for (INT_PTR i = 0; i < array.GetSize() && save; ++i)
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

// Runs a Python script of the folder with its arguments; 3 from the script means that mne is
// missing, other failures are shown.
int runPython(const fs::path& script, const std::string& arguments, const fs::path& log) {
  const std::string command =
      "/usr/bin/python3 '" + script.string() + "' " + arguments + " > /dev/null 2> '" + log.string() + "'";
  const int status = std::system(command.c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code != 0 && code != 3) {
    std::ifstream err(log);
    std::cerr << "python failed:\n" << err.rdbuf() << "\n";
  }
  return code;
}

// MNE's side: the same figures of its read with preload=True, timed inside Python (the
// interpreter's start and imports left out, their memory not).
bool measureMne(const fs::path& folder, const std::string& kind, const std::string& recording, Figures& f) {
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
                           "read = mne.io.read_raw_fif if sys.argv[3] == 'fif' else mne.io.read_raw_ctf\n"
                           "io0 = field('io', 'write_bytes:')\n"
                           "t = time.perf_counter()\n"
                           "raw = read(sys.argv[1], preload=True, verbose='ERROR')\n"
                           "t = time.perf_counter() - t\n"
                           "open(sys.argv[2], 'w').write('%.6f %d %d\\n' % (t, field('io', 'write_bytes:') - io0,\n"
                           "                                              field('status', 'VmHWM:')))\n";
  if (runPython(script, "'" + recording + "' '" + out.string() + "' " + kind, out.string() + ".err") != 0) return false;
  std::ifstream(out) >> f.openSeconds >> f.openWritten >> f.openPeakKb;
  return f.openSeconds > 0;
}

// An MNE-written FIF recording of about `mb` MB of samples: 102 magnetometers and 204 planar
// gradiometers on a helmet, 10 EEG electrodes on the scalp and a stimulus channel with a pulse a
// second, 1000 Hz, stored in single precision as raw.save writes it. Empty when MNE is missing.
std::string writeFif(const fs::path& folder, int mb) {
  if (!fs::exists("/usr/bin/python3")) return std::string();
  const fs::path script = folder / "mne_write.py", fif = folder / "bench_raw.fif";
  std::ofstream(script)
      << "import sys\n"
         "try:\n"
         "    import numpy as np, mne\n"
         "except Exception:\n"
         "    sys.exit(3)\n"
         "mne.set_log_level('ERROR')\n"
         "names, types = [], []\n"
         "for k in range(102):\n"
         "    names += ['MEG%03d2' % (k + 1), 'MEG%03d3' % (k + 1), 'MEG%03d1' % (k + 1)]\n"
         "    types += ['grad', 'grad', 'mag']\n"
         "names += ['EEG%03d' % (k + 1) for k in range(10)] + ['STI 014']\n"
         "types += ['eeg'] * 10 + ['stim']\n"
         "n = int(float(sys.argv[2]) * 1e6 / (4 * len(names)))\n"
         "info = mne.create_info(names, 1000.0, types)\n"
         "golden = np.pi * (3 - np.sqrt(5))\n"
         "for i, ch in enumerate(info['chs']):\n"
         "    if types[i] == 'stim':\n"
         "        continue\n"
         "    k, count, r = (i // 3, 102, 0.12) if i < 306 else (i - 306, 10, 0.09)\n"
         "    z = 1 - (k + 0.5) / count\n"
         "    ez = np.array([np.sqrt(1 - z * z) * np.cos(golden * k), np.sqrt(1 - z * z) * np.sin(golden * k), z])\n"
         "    ex = np.cross([0.0, 0.0, 1.0], ez)\n"
         "    ex = ex / np.linalg.norm(ex) if np.linalg.norm(ex) > 1e-9 else np.array([1.0, 0.0, 0.0])\n"
         "    ey = np.cross(ez, ex)\n"
         "    ch['loc'][:12] = np.concatenate([r * ez, ex, ey, ez])\n"
         "rng = np.random.default_rng(7)\n"
         "data = np.empty((len(names), n))\n"
         "scale = {'mag': 1e-12, 'grad': 1e-10, 'eeg': 1e-5}\n"
         "for i, t in enumerate(types[:-1]):\n"
         "    data[i] = rng.standard_normal(n, dtype=np.float32) * scale[t]\n"
         "stim = np.zeros(n)\n"
         "for s in range(500, n - 10, 1000):\n"
         "    stim[s:s + 5] = 1 + (s // 1000) % 4\n"
         "data[-1] = stim\n"
         "raw = mne.io.RawArray(data, info, verbose='ERROR')\n"
         "del data\n"
         "raw.save(sys.argv[1], fmt='single', overwrite=True, verbose='ERROR')\n";
  if (runPython(script, "'" + fif.string() + "' " + std::to_string(mb), folder / "mne_write.err") != 0 ||
      !fs::exists(fif))
    return std::string();
  return fif.string();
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

// Both sides of one recording (`recording` the file our reader opens, `peer` what MNE reads) and
// the floor of the save; false when ours does not finish.
bool compare(const fs::path& folder, const std::string& kind, const std::string& recording, const std::string& peer,
             long long bytes, bool openOnly) {
  // The save and its floor twice each, taking turns, into the same folder: ours from a new
  // process, then the bytes of the trial files it wrote with write() into one file and one
  // fsync. The best of each pair is compared.
  const fs::path session = folder / "session";
  Figures ours;
  long long saved = 0;
  double plain = openOnly ? 0.0 : -1.0;
  for (int round = 0; round < (openOnly ? 1 : 2); ++round) {
    Figures run;
    const fs::path out = folder / "ours.txt";
    fs::create_directories(session);
    const std::string command = "'" + fs::read_symlink("/proc/self/exe").string() + "' --ours-kind=" + kind +
                                " --ours-recording='" + recording + "' --ours-folder='" + session.string() +
                                "' --ours-out='" + out.string() + "'" + (openOnly ? " --open-only" : "");
    if (std::system(command.c_str()) != 0 || !(std::ifstream(out) >> run.openSeconds >> run.openWritten >>
                                               run.openPeakKb >> run.saveSeconds >> run.saveWritten >> run.savePeakKb)) {
      std::cerr << "our open and save did not finish\n";
      return false;
    }
    saved = 0;
    for (const auto& e : fs::directory_iterator(session))
      if (e.is_regular_file()) saved += static_cast<long long>(e.file_size());
    fs::remove_all(session);  // the saved trial files: their room for the plain write
    if (ours.saveSeconds < 0 || run.saveSeconds < ours.saveSeconds) ours = run;
    if (openOnly) break;
    fs::create_directories(session);
    const double p = plainWriteSeconds(session / "plain.bin", saved);
    fs::remove_all(session);
    std::printf("save   run %d: ours %.3f s, plain %.3f s\n", round + 1, run.saveSeconds, p);
    if (p > 0 && (plain < 0 || p < plain)) plain = p;
  }
  Figures mne;
  const bool haveMne = measureMne(folder, kind, peer, mne);

  std::printf("open   ours %8.3f s   written %12lld B (%.3f%% of the recording)   VmHWM %8.1f MB\n", ours.openSeconds,
              ours.openWritten, 100.0 * static_cast<double>(ours.openWritten) / static_cast<double>(bytes),
              ours.openPeakKb / 1024.0);
  if (haveMne)
    std::printf("open   MNE  %8.3f s   written %12lld B                            VmHWM %8.1f MB\n"
                "open   ours / MNE: wall %.2f, peak memory %.2f\n",
                mne.openSeconds, mne.openWritten, mne.openPeakKb / 1024.0, ours.openSeconds / mne.openSeconds,
                static_cast<double>(ours.openPeakKb) / static_cast<double>(mne.openPeakKb));
  else
    std::printf("open   MNE: not available (/usr/bin/python3 without mne)\n");
  if (!openOnly)
    std::printf("save   ours %8.3f s   files %12lld B (%.2fx the recording)        VmHWM %8.1f MB\n"
                "save   write() + one fsync of the same bytes %8.3f s (best of two each); ours / plain %.2f\n",
                ours.saveSeconds, saved, static_cast<double>(saved) / static_cast<double>(bytes),
                ours.savePeakKb / 1024.0, plain, plain > 0 ? ours.saveSeconds / plain : 0.0);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int mb = 800, channels = 300, samples = 2400;
  std::string only, oursKind, oursRecording, oursFolder, oursOut;
  bool openOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--open-only") == 0) openOnly = true;
    if (option(argv[i], "--mb", mb) || option(argv[i], "--channels", channels) || option(argv[i], "--samples", samples))
      continue;
    if (const char* v = text(argv[i], "--only")) only = v;
    if (const char* v = text(argv[i], "--ours-kind")) oursKind = v;
    if (const char* v = text(argv[i], "--ours-recording")) oursRecording = v;
    if (const char* v = text(argv[i], "--ours-folder")) oursFolder = v;
    if (const char* v = text(argv[i], "--ours-out")) oursOut = v;
  }
  if (!oursRecording.empty()) {
    int count = 1;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    afxui::startApplication(&count, argv, false);
    return measureOurs(oursKind, oursRecording, oursFolder, oursOut, !openOnly);
  }

  const fs::path folder = fs::temp_directory_path() / ("soravex-trial-store-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  bool ok = true;
  if (only.empty() || only == "ctf") {
    const long long blockBytes = 4LL * channels * samples;
    const int trials = static_cast<int>(std::max<long long>(1, static_cast<long long>(mb) * 1000000LL / blockBytes));
    const std::string ds = syntheticctf::writeDataset(folder, channels, samples, trials);
    const std::string meg4 = ds + "/bench.meg4";
    const long long recording = static_cast<long long>(fs::file_size(meg4));
    std::printf("CTF recording: %d channels x %d samples x %d trials, %.1f MB of samples\n", channels, samples, trials,
                recording / 1e6);
    std::fflush(stdout);
    ok = compare(folder, "ctf", meg4, ds, recording, openOnly) && ok;
    fs::remove_all(ds);
  }
  if (only.empty() || only == "fif") {
    const std::string fif = writeFif(folder, mb);
    if (fif.empty()) {
      std::printf("FIF recording: not written (/usr/bin/python3 without mne)\n");
    } else {
      const long long recording = static_cast<long long>(fs::file_size(fif));
      std::printf("FIF recording (MNE raw.save, single precision): 317 channels, %.1f MB\n", recording / 1e6);
      std::fflush(stdout);
      ok = compare(folder, "fif", fif, fif, recording, openOnly) && ok;
      fs::remove(fif);
    }
  }
  fs::remove_all(folder);
  return ok ? 0 : 1;
}
