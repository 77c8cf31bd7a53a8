// Message-box recorder, temporary folders and test-data lookup.
#include "testsupport/TestSupport.h"

#include "afxui/ScrollBar.h"
#include "afxui/Ui.h"

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

// Gives tests scripted answers to message boxes and to file, colour, font and modal dialogs,
// drives controls by id, and handles temporary folders and file bytes. Each recorder or script
// installs a handler in its constructor and puts the previous one back in its destructor, so
// nested ones must be destroyed in reverse order. A handler first records what it was asked;
// except in ShellRecorder, which has one fixed result, it then takes the next queued answer or
// step. The input helpers turn a failed action into a test failure.
MessageBoxRecorder::MessageBoxRecorder(int fallback) : m_fallback(fallback) {
  m_previous = AfxSetMessageBoxHandler([this](const CString& text, UINT type) {
    m_texts.push_back(text);
    m_types.push_back(type);
    m_captions.push_back(AfxMessageBoxCaption());
    // Once the queue is empty, each further box gets the fallback rather than a failure.
    if (m_answers.empty()) return m_fallback;
    int r = m_answers.front();
    m_answers.pop_front();
    return r;
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { AfxSetMessageBoxHandler(m_previous); }

FileDialogScript::FileDialogScript() {
  m_previous = afxui::setFileDialogHandler([this](FileDialogRequest& r, CString& chosen) {
    m_requests.push_back(r);
    if (m_answers.empty()) return static_cast<int>(IDCANCEL);
    CString a = m_answers.front();
    m_answers.pop_front();
    // An empty path in the queue stands for Cancel, and chosen is left as it was.
    if (a.IsEmpty()) return static_cast<int>(IDCANCEL);
    chosen = a;
    return static_cast<int>(IDOK);
  });
}

FileDialogScript::~FileDialogScript() { afxui::setFileDialogHandler(m_previous); }

ShellRecorder::ShellRecorder(bool succeed) {
  m_previous = afxui::setShellHandler([this, succeed](const afxui::ShellRequest& r) {
    m_requests.push_back(r);
    return succeed;
  });
}

ShellRecorder::~ShellRecorder() { afxui::setShellHandler(m_previous); }

ColorDialogScript::ColorDialogScript() {
  m_previous = afxui::setColorDialogHandler([this](COLORREF initial, DWORD, COLORREF& chosen) {
    m_initial.push_back(initial);
    if (m_answers.empty()) return static_cast<int>(IDCANCEL);
    auto a = m_answers.front();
    m_answers.pop_front();
    // A separate flag tells OK from Cancel, so any colour, black (0) included, can be an answer.
    if (!a.first) return static_cast<int>(IDCANCEL);
    chosen = a.second;
    return static_cast<int>(IDOK);
  });
}

ColorDialogScript::~ColorDialogScript() { afxui::setColorDialogHandler(m_previous); }

FontDialogScript::FontDialogScript() {
  m_previous = afxui::setFontDialogHandler(
      [this](const LOGFONT& initial, COLORREF initialColour, DWORD, LOGFONT& chosen, COLORREF& colour) {
        m_fonts.push_back(initial);
        m_colors.push_back(initialColour);
        if (m_answers.empty()) return static_cast<int>(IDCANCEL);
        Answer a = m_answers.front();
        m_answers.pop_front();
        if (!a.ok) return static_cast<int>(IDCANCEL);
        chosen = a.font;
        colour = a.colour;
        return static_cast<int>(IDOK);
      });
}

FontDialogScript::~FontDialogScript() { afxui::setFontDialogHandler(m_previous); }

DialogScript::DialogScript() {
  m_previous = afxui::setModalDriver([this](CDialog& dialog) {
    CString caption;
    dialog.GetWindowText(caption);
    m_captions.push_back(caption);
    if (m_steps.empty()) {
      ADD_FAILURE() << "DoModal of \"" << caption << "\" with no scripted step left";
      return;
    }
    // Taken off the queue before it runs: a step that opens another modal dialog re-enters this
    // handler, which must then find the following step at the front.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
    if (dialog.modalResult() == -1 && ::IsWindow(dialog.m_hWnd)) ++m_unfinished;
  });
}

DialogScript::~DialogScript() { afxui::setModalDriver(m_previous); }

namespace {
// ADD_FAILURE marks the test as failed but lets it run on, so the actions after a missed control
// still happen.
void expectDone(bool ok, const char* action, int id) {
  if (!ok) ADD_FAILURE() << action << " on control " << id << " failed (missing, disabled or of another kind)";
}
}  // namespace

void typeInto(CWnd& dialog, int id, const CString& text) { expectDone(afxui::input::typeText(dialog, id, text), "typing", id); }
void clickButton(CWnd& dialog, int id) { expectDone(afxui::input::click(dialog, id), "clicking", id); }
void setChecked(CWnd& dialog, int id, int state) { expectDone(afxui::input::setCheck(dialog, id, state), "checking", id); }
void chooseItem(CWnd& dialog, int id, int index) { expectDone(afxui::input::chooseItem(dialog, id, index), "choosing", id); }
void chooseItem(CWnd& dialog, int id, const CString& text) {
  expectDone(afxui::input::chooseItem(dialog, id, text), "choosing", id);
}
void clickListRow(CWnd& dialog, int id, int row) { expectDone(afxui::input::clickRow(dialog, id, row), "clicking a row", id); }
void doubleClickRow(CWnd& dialog, int id, int row) {
  expectDone(afxui::input::doubleClickRow(dialog, id, row), "double-clicking a row", id);
}
void selectRows(CWnd& dialog, int id, const std::vector<int>& rows) {
  expectDone(afxui::input::selectRows(dialog, id, rows), "selecting rows", id);
}
void pressSpin(CWnd& dialog, int id, bool up) { expectDone(afxui::input::spin(dialog, id, up), "pressing an arrow", id); }
void scrollBar(CWnd& dialog, int id, UINT code, int pos) {
  expectDone(afxui::input::scroll(dialog, id, code, pos), "scrolling", id);
}
void focusControl(CWnd& dialog, int id) { expectDone(afxui::input::focus(dialog, id), "focusing", id); }
void resizeClient(CWnd& dialog, int width, int height) {
  expectDone(afxui::input::resize(dialog, width, height), "resizing", 0);
}
void pressKey(CWnd& dialog, int id, UINT virtualKey, unsigned modifiers) {
  expectDone(afxui::input::pressKey(dialog, id, virtualKey, modifiers), "pressing a key", id);
}
// From here down to focusOf no failure is reported: what comes back for a missing control is
// whatever afxui::input returns.
CString textOf(CWnd& dialog, int id) { return afxui::input::text(dialog, id); }
int checkOf(CWnd& dialog, int id) { return afxui::input::checkState(dialog, id); }
int selectionOf(CWnd& dialog, int id) { return afxui::input::selectedIndex(dialog, id); }
std::vector<CString> itemsOf(CWnd& dialog, int id) { return afxui::input::items(dialog, id); }
CString cellOf(CWnd& dialog, int id, int row, int column) { return afxui::input::cellText(dialog, id, row, column); }
COLORREF cellBackgroundOf(CWnd& dialog, int id, int row, int column) {
  return afxui::input::cellBackground(dialog, id, row, column);
}
int rowsOf(CWnd& dialog, int id) { return afxui::input::rowCount(dialog, id); }
int focusOf(CWnd& dialog) { return afxui::input::focusedId(dialog); }

// done is asked before the clock, so a condition that already holds gives true even with a timeout
// of 0. The time is looked at once per round, so a slow done or processEvents can overrun it.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    afxui::processEvents();
    // Gives other threads time to work and keeps the loop from spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TempDir::TempDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/soravex-test-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so it needs a writable, null-terminated copy; the
  // folder's real name is then read from it.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back(0);
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  m_path = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form reports a failure instead of throwing, which in a destructor would end the
  // program.
  std::filesystem::remove_all(m_path, ec);
}

// Only forms the path; nothing is created.
CString TempDir::file(const std::string& name) const { return CString(m_path + "/" + name); }

std::string testDataDir() {
  const char* d = std::getenv("SORAVEX_TESTDATA");
  // Unset and empty both give an empty string, so callers have one case to test.
  return d && *d ? std::string(d) : std::string();
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<unsigned char> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  // Opening for output truncates, so an older, longer file leaves no tail.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
