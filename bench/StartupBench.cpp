// The program's start with a CTF recording on its command line, up to its first waveforms,
// beside the CTF reader alone reading the same recording; each is run a few times, alternately,
// in one process, and the medians and their ratio are printed. The start should take at most
// twice the read.
//
//   startup_bench [--ds=FOLDER] [--runs=N]
//
// The start runs offscreen: the application with its main frame and bars, the document read
// from the command line into its working folder (nothing is asked), the first drawing of the
// view. It is measured without the splash screen, whose
// least display time of one second is a fixed wait of the program, and once with it.
#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "afxui/DC.h"
#include "afxui/Document.h"
#include "afxui/Frame.h"
#include "afxui/Ui.h"
#include "afxui/View.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "testsupport/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The reader alone: the recording into a new dataset bound to a document file in `folder`.
double readOnce(const fs::path& ds, const fs::path& folder) {
  const fs::path meg4 = ds / (ds.stem().string() + ".meg4");
  CDocument doc;
  doc.SetPathName(CString((folder / "read.meg").string().c_str()), false);
  CMEGReaderFaceqv face;
  CPtrArray array;
  const auto start = Clock::now();
  const int ok = face.readCTFMEGData2HdPa(CString(meg4.string().c_str()), &array, &doc, nullptr);
  const double ms = msSince(start);
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array.GetAt(i));
  if (ok != 1) std::cerr << "the CTF reader failed on " << meg4 << "\n";
  return ms;
}

// The time of each start's InitInstance (the frame, its bars and the recording read into the
// document), before the first drawing.
std::vector<double> g_initMs;

// The program from its start to the first drawing of the recording's waveforms.
double startOnce(const fs::path& ds, const fs::path& folder, bool splash) {
  afx::profile::setFile((folder / "settings.ini").string());
  setenv("XDG_CACHE_HOME", (folder / "cache").string().c_str(), 1);
  const auto start = Clock::now();
  auto app = std::make_unique<CSoravexApp>();
  app->m_bSplash = splash;
  app->SetCommandLine({CString(ds.string().c_str())});
  double ms = -1;
  const bool started = app->InitInstance();
  g_initMs.push_back(msSince(start));
  if (started) {
    auto* frame = static_cast<CMainFrame*>(app->m_pMainWnd);
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    CView* view = child ? child->GetActiveView() : nullptr;
    CBitmap shot;
    if (view && afxui::renderWindow(view, shot)) ms = msSince(start);
    // Counted only when the drawing was of the recording.
    auto* doc = view ? dynamic_cast<CSoravexDocqv*>(view->GetDocument()) : nullptr;
    if (!doc || !doc->getCurrentData() || doc->getCurrentData()->getTotalChannel(0) <= 0) ms = -1;
  }
  if (ms < 0) std::cerr << "the program did not draw " << ds << "\n";
  // Closing asks whether to save the document: No.
  AfxSetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
  app.reset();
  afxui::processEvents();
  afx::profile::setFile("");
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataset;
  int runs = 5;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strncmp(argv[i], "--ds=", 5) == 0)
      dataset = argv[i] + 5;
    else if (i > 0 && std::strncmp(argv[i], "--runs=", 7) == 0)
      runs = std::max(1, std::atoi(argv[i] + 7));
    else
      rest.push_back(argv[i]);
  }
  if (dataset.empty()) {
    const char* data = std::getenv("SORAVEX_TESTDATA");
    if (!data) {
      std::cerr << "startup_bench: give --ds=FOLDER or set SORAVEX_TESTDATA\n";
      return 2;
    }
    dataset = std::string(data) + "/ctf/somMDYO-18av.ds";
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int count = static_cast<int>(rest.size());
  afxui::startApplication(&count, rest.data(), false);
  // A copy of the recording, so that the shared one is never touched.
  const fs::path work = fs::temp_directory_path() / ("soravex_startup_" + std::to_string(::getpid()));
  fs::create_directories(work);
  const fs::path ds = work / fs::path(dataset).filename();
  fs::copy(dataset, ds, fs::copy_options::recursive);
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::cerr << "message: " << text.toUtf8() << "\n";
    return IDNO;
  });

  std::vector<double> reads, starts;
  for (int r = 0; r < runs; ++r) {
    const fs::path folder = work / ("run" + std::to_string(r));
    fs::create_directories(folder / "read");
    fs::create_directories(folder / "start");
    reads.push_back(readOnce(ds, folder / "read"));
    AfxSetMessageBoxHandler([](const CString& text, UINT) {
      std::cerr << "message: " << text.toUtf8() << "\n";
      return IDNO;
    });
    starts.push_back(startOnce(ds, folder / "start", false));
  }
  const fs::path splashFolder = work / "splash";
  fs::create_directories(splashFolder);
  const double withSplash = startOnce(ds, splashFolder, true);
  const std::vector<double> inits(g_initMs.begin(), g_initMs.begin() + runs);
  const double read = median(reads), start = median(starts), init = median(inits);
  std::cout << "recording: " << dataset << "\n"
            << "CTF reader alone:               " << read << " ms (median of " << runs << ")\n"
            << "start to first waveforms:       " << start << " ms (median of " << runs
            << "), start / read " << (read > 0 ? start / read : 0.0) << "\n"
            << "  of which to the read document: " << init << " ms, then the first drawing: " << start - init
            << " ms (medians)\n"
            << "the same with the splash screen: " << withSplash << " ms (at least 1000 ms by design)\n";
  fs::remove_all(work);
  return 0;
}
