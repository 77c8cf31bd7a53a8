/*
 * Runs the application inside the test process and gives tests a way to open files, route commands
 * and build small datasets. start() redirects the settings, creates the program and runs its
 * InitInstance; close() destroys it and then puts the process-wide state back: settings file,
 * working folder and cache variable. The lookups go through the main window, so they need a
 * start() that succeeded. The two derived fixtures add a start-up document and a current OpenGL
 * provider around that same start and close.
 */
#include "app/tests/ProgramFixture.h"

#include "afx/ProfileSettings.h"
#include "afxui/DocTemplate.h"
#include "afxui/Ui.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/EglContextProvider.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <cstdlib>
#include <filesystem>

namespace programtest {

bool enabledThrough(CCmdTarget* target, UINT id) {
  Probe probe;
  probe.m_nID = id;
  // TRUE disables a command that has no handler; a handler that never calls Enable leaves the
  // probe's initial true.
  probe.DoUpdate(target, TRUE);
  return probe.enabled;
}

void ProgramFixture::start(bool datasetFolder) {
  std::error_code error;
  // Kept from the first start only, so a restart within one test still returns to the original
  // folder.
  if (m_startFolder.empty()) m_startFolder = std::filesystem::current_path(error).string();
  afx::profile::setFile(tmp.path() + "/settings.ini");
  app = std::make_unique<CSoravexApp>();
  app->m_bSplash = false;
  if (!datasetFolder) app->m_bDatasetFolder = FALSE;
  // A failed assertion returns from start() alone, so callers check HasFatalFailure() before using
  // the program.
  ASSERT_TRUE(app->InitInstance());
  afxui::processEvents();
}

void ProgramFixture::close() {
  // Closing asks to save modified documents: not in these tests.
  for (int i = 0; i < 16; ++i) boxes.answer(IDNO);
  // Destroyed while the settings file is still the test's own, so anything written on closing
  // lands there.
  app.reset();
  afxui::processEvents();
  afx::profile::setFile("");
  if (!m_startFolder.empty()) {
    std::error_code error;
    std::filesystem::current_path(m_startFolder, error);
  }
  if (m_cacheSet) {
    if (m_previousCache)
      setenv("XDG_CACHE_HOME", m_previousCache->c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
    m_cacheSet = false;
  }
}

void ProgramFixture::useOwnCache() {
  // A second call must not save again: the variable already points into the test's folder.
  if (!m_cacheSet) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    m_previousCache = cache ? std::optional<std::string>(cache) : std::nullopt;
    m_cacheSet = true;
  }
  setenv("XDG_CACHE_HOME", (tmp.path() + "/cache").c_str(), 1);
}

CMainFrame& ProgramFixture::main() const { return *static_cast<CMainFrame*>(app->m_pMainWnd); }

CSoravexDocqv* ProgramFixture::activeDoc() const {
  CMDIChildWnd* child = main().MDIGetActive();
  return child ? dynamic_cast<CSoravexDocqv*>(child->GetActiveDocument()) : nullptr;
}

CSoravexViewqv* ProgramFixture::activeView() const {
  CMDIChildWnd* child = main().MDIGetActive();
  return child ? dynamic_cast<CSoravexViewqv*>(child->GetActiveView()) : nullptr;
}

CSoravexViewqv* ProgramFixture::viewOf(CDocument* doc) {
  POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
  return pos ? dynamic_cast<CSoravexViewqv*>(doc->GetNextView(pos)) : nullptr;
}

// The result tells whether a handler took the command, not whether it achieved anything.
bool ProgramFixture::command(UINT id) { return main().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }

Probe ProgramFixture::probe(UINT id) {
  Probe p;
  p.m_nID = id;
  p.DoUpdate(&main(), TRUE);
  return p;
}

int ProgramFixture::documentCount() const {
  int n = 0;
  for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
    CDocTemplate* tpl = app->GetNextDocTemplate(t);
    // GetNextDoc is called only to advance d.
    for (POSITION d = tpl->GetFirstDocPosition(); d; tpl->GetNextDoc(d)) ++n;
  }
  return n;
}

CSoravexDocqv* ProgramFixture::openTestFile(const std::string& relative, const std::string& keepAs) {
  files.choose(tmp.file(keepAs));
  // Cleared so that a failed open yields null instead of the previously opened document.
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString((testsupport::testDataDir() + "/" + relative).c_str()));
  afxui::processEvents();
  return dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
}

CSoravexDocqv* ProgramFixture::openCtfFixture(const std::string& name) {
  const std::string fixtures = std::string(SORAVEX_SOURCE_DIR) + "/readers/ctf/tests/data/" + name + ".ds";
  const std::string ds = tmp.path() + "/in/" + name + ".ds";
  std::filesystem::create_directories(ds);
  // This copy_file throws if the target exists, so each run can be opened once per test.
  for (const char* ext : {"res4", "meg4", "hc"})
    std::filesystem::copy_file(fixtures + "/" + name + "." + ext, ds + "/" + name + "." + ext);
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString(ds.c_str()));
  afxui::processEvents();
  return dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
}

void DocumentFixture::SetUp() {
  start();
  if (HasFatalFailure()) return;
  doc = activeDoc();
  ASSERT_TRUE(doc);
}

// Defined here, where EglContextProvider is complete, because unique_ptr needs the full type to
// delete it.
EglDocumentFixture::EglDocumentFixture() = default;
EglDocumentFixture::~EglDocumentFixture() = default;

void EglDocumentFixture::SetUp() {
  std::string reason;
  provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Compatibility, &reason);
  if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
  // Set before the program starts, so windows made during start-up already find it.
  d3d11gl::setCurrentProvider(provider.get());
  DocumentFixture::SetUp();
}

void EglDocumentFixture::TearDown() {
  // TearDown runs even after a skip, when no program was started.
  if (!provider) return;
  DocumentFixture::TearDown();
  d3d11gl::setCurrentProvider(nullptr);
}

void makeMegChannel(CMDTrialqv* trial, int c, const std::vector<double>& samples) {
  CMDChannelqv* ch = trial->getChannel(c);
  ch->setChannelType(100);
  CString name;
  name.Format("MLC%02d", c + 1);
  ch->setChannelName(name, false);
  ch->_cleanTimeDataC(true);
  const INT64 n = static_cast<INT64>(samples.size());
  EXPECT_EQ(ch->addData(n, samples.data()), n);
}

CMEGDataqv* spectrumDataset(int channels, const std::vector<int>& classes, int odd) {
  auto* data = new CMEGDataqv();
  // EXPECT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(data->initMEGData(1, channels, 1), 1);
  CMDTrialqv* t = data->getMDTrial(0);
  const INT64 nt = 20, nf = 5;
  for (int c = 0; c < channels; ++c) {
    makeMegChannel(t, c, std::vector<double>(nt, static_cast<double>(c)));
    for (int cls : classes) {
      CSpctmChnlqv* s = t->getChannel(c)->getSpctmChnl(true, cls);
      // The default odd of -1 matches no channel; with odd = 1, channel 1 gets 20 x 4 = 80 values,
      // the others 100.
      const INT64 f = c == odd ? nf - 1 : nf;
      EXPECT_EQ(s->initSpctmSpace(nt, f, 1, 1, 1), 1);
      for (INT64 k = 0; k < nt * f; ++k) s->m_pSpctm[0][k] = s->m_pSpctm[2][k] = c + 1.0;
    }
  }
  EXPECT_EQ(data->checkInitChnlParam(t), 1);
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  for (int cls : classes) {
    CSpctmTrialqv* s = t->getSpctmTrial(true, cls);
    s->m_timePt = nt;
    s->m_freqPt = nf;
    s->m_timeStep = 1;
    // Selection ends are inclusive: 20 time points end at 19, 5 frequencies at 4.
    s->m_selTimeEnd = nt - 1;
    s->m_selFreqEnd = nf - 1;
  }
  return data;
}

}  // namespace programtest
