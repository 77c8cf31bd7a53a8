#include "app/tests/ProgramFixture.h"

#include "afx/ProfileSettings.h"
#include "afxui/DocTemplate.h"
#include "afxui/Ui.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"

#include <cstdlib>

namespace programtest {

bool enabledThrough(CCmdTarget* target, UINT id) {
  Probe probe;
  probe.m_nID = id;
  probe.DoUpdate(target, TRUE);
  return probe.enabled;
}

void ProgramFixture::start(bool datasetFolder) {
  afx::profile::setFile(tmp.path() + "/settings.ini");
  app = std::make_unique<CSoravexApp>();
  app->m_bSplash = false;
  if (!datasetFolder) app->m_bDatasetFolder = FALSE;
  ASSERT_TRUE(app->InitInstance());
  afxui::processEvents();
}

void ProgramFixture::close() {
  // Closing asks to save modified documents: not in these tests.
  for (int i = 0; i < 16; ++i) boxes.answer(IDNO);
  app.reset();
  afxui::processEvents();
  afx::profile::setFile("");
  if (m_cacheSet) {
    if (m_previousCache)
      setenv("XDG_CACHE_HOME", m_previousCache->c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
    m_cacheSet = false;
  }
}

void ProgramFixture::useOwnCache() {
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
    for (POSITION d = tpl->GetFirstDocPosition(); d; tpl->GetNextDoc(d)) ++n;
  }
  return n;
}

CSoravexDocqv* ProgramFixture::openTestFile(const std::string& relative, const std::string& keepAs) {
  files.choose(tmp.file(keepAs));
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(CString((testsupport::testDataDir() + "/" + relative).c_str()));
  afxui::processEvents();
  return dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
}

}  // namespace programtest
