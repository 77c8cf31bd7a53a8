// The program started in this process as its main() starts it, without a screen, for the tests
// that drive its documents, menus and windows: its settings (and, when asked, its cache folder)
// in the test's own folder; closed at the end with every question about saving answered No.
#pragma once

#include "afxui/CmdUI.h"
#include "app/SoravexApp.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDocument;
namespace d3d11gl {
class EglContextProvider;
}
class CMDTrialqv;
class CMEGDataqv;
class CMainFrame;
class CSoravexDocqv;
class CSoravexViewqv;

namespace programtest {

// A command's state as its update handlers leave it.
struct Probe : CCmdUI {
  bool enabled = true;
  int checked = 0;
  void Enable(BOOL on) override {
    enabled = on != FALSE;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int check) override { checked = check; }
};

// Whether the command is enabled when its update handlers are asked through `target`.
bool enabledThrough(CCmdTarget* target, UINT id);

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { close(); }

  // Starts the program with its settings in the test's folder. Without `datasetFolder` a
  // document is named by its own file rather than by a dataset folder.
  void start(bool datasetFolder = true);
  // Closes the program (answering No to saving), forgets the settings file and gives the cache
  // folder back.
  void close();
  // Points XDG_CACHE_HOME into the test's folder until close(); called before start().
  void useOwnCache();

  CMainFrame& main() const;
  CSoravexDocqv* activeDoc() const;
  CSoravexViewqv* activeView() const;
  static CSoravexViewqv* viewOf(CDocument* doc);
  // A command routed as the frame routes a menu's.
  bool command(UINT id);
  // The state of a command as the frame's update handlers leave it.
  Probe probe(UINT id);
  bool enabled(UINT id) { return probe(id).enabled; }
  // The documents the program holds.
  int documentCount() const;
  // A file of the shared test data opened as the user opens it; a file dialog asking where to
  // keep the document on the way is answered with `keepAs` in the test's folder. The document
  // made, or null.
  CSoravexDocqv* openTestFile(const std::string& relative, const std::string& keepAs);
  // The run `name` of the CTF reader's own fixtures, copied into the test's folder and opened as
  // the user opens it; the document made, or null.
  CSoravexDocqv* openCtfFixture(const std::string& name);

  testsupport::TempDir tmp;
  testsupport::MessageBoxRecorder boxes{IDNO};
  testsupport::FileDialogScript files;
  std::unique_ptr<CSoravexApp> app;

 private:
  std::optional<std::string> m_previousCache;
  bool m_cacheSet = false;
  // The process's folder at start: a save into a dataset folder moves the process there, and
  // close() moves it back before the test's folder goes away.
  std::string m_startFolder;
};

// The program started with the active document of its start-up in `doc`.
class DocumentFixture : public ProgramFixture {
 protected:
  void SetUp() override;

  CSoravexDocqv* doc = nullptr;
};

// DocumentFixture with a surfaceless EGL context for the program's Direct3D windows: the
// offscreen platform gives the program none of its own. Skipped where EGL has no context.
class EglDocumentFixture : public DocumentFixture {
 protected:
  EglDocumentFixture();
  ~EglDocumentFixture() override;
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<d3d11gl::EglContextProvider> provider;
};

// Channel c of the trial made the MEG channel "MLC<c + 1>" (two digits) holding `samples`.
void makeMegChannel(CMDTrialqv* trial, int c, const std::vector<double>& samples);

// One trial of `channels` MEG channels of 20 samples, channel c all c, at 1000 Hz; channel c holds
// spectra of each class asked for on a 20 x 5 grid (channel `odd` on a 20 x 4 grid, when set),
// whose first and third parts are c + 1; the trial's spectra of each class describe the 20 x 5
// grid, all of it selected.
CMEGDataqv* spectrumDataset(int channels, const std::vector<int>& classes, int odd = -1);

}  // namespace programtest
