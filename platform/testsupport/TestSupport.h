// Helpers every test executable links: message-box recorder, temporary folder, test data.
#pragma once

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Dialog.h"
#include "afxui/Shell.h"
#include "afxui/UserInput.h"
#include "afx/String.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Records every AfxMessageBox while alive and answers from a queue (then with `fallback`).
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int fallback = IDOK);
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  void answer(int result) { m_answers.push_back(result); }
  const std::vector<CString>& texts() const { return m_texts; }
  const std::vector<UINT>& types() const { return m_types; }
  // The caption of each box, empty where none was given.
  const std::vector<CString>& captions() const { return m_captions; }
  size_t count() const { return m_texts.size(); }
  CString last() const { return m_texts.empty() ? CString() : m_texts.back(); }
  void clear() { m_texts.clear(); m_types.clear(); m_captions.clear(); }

 private:
  std::vector<CString> m_texts;
  std::vector<UINT> m_types;
  std::vector<CString> m_captions;
  std::deque<int> m_answers;
  int m_fallback;
  AfxMessageBoxHandler m_previous;
};

// Answers file dialogs while alive: each answer is a path (IDOK) or empty (IDCANCEL).
// Every request is kept, so tests can check filters, names and flags.
class FileDialogScript {
 public:
  FileDialogScript();
  ~FileDialogScript();
  FileDialogScript(const FileDialogScript&) = delete;
  FileDialogScript& operator=(const FileDialogScript&) = delete;
  void choose(const CString& path) { m_answers.push_back(path); }
  void cancel() { m_answers.push_back(CString()); }
  const std::vector<FileDialogRequest>& requests() const { return m_requests; }

 private:
  std::deque<CString> m_answers;
  std::vector<FileDialogRequest> m_requests;
  FileDialogHandler m_previous;
};

// Records every ShellExecute while alive and answers that it was handed on (or not). Without
// one a test that opens something fails: nothing is ever opened on the desktop.
class ShellRecorder {
 public:
  explicit ShellRecorder(bool succeed = true);
  ~ShellRecorder();
  ShellRecorder(const ShellRecorder&) = delete;
  ShellRecorder& operator=(const ShellRecorder&) = delete;
  const std::vector<afxui::ShellRequest>& requests() const { return m_requests; }

 private:
  std::vector<afxui::ShellRequest> m_requests;
  afxui::ShellHandler m_previous;
};

// Answers colour choosers while alive: a colour (IDOK) or cancel, in order; cancel when empty.
class ColorDialogScript {
 public:
  ColorDialogScript();
  ~ColorDialogScript();
  ColorDialogScript(const ColorDialogScript&) = delete;
  ColorDialogScript& operator=(const ColorDialogScript&) = delete;
  void choose(COLORREF c) { m_answers.push_back({true, c}); }
  void cancel() { m_answers.push_back({false, 0}); }
  const std::vector<COLORREF>& initialColors() const { return m_initial; }

 private:
  std::deque<std::pair<bool, COLORREF>> m_answers;
  std::vector<COLORREF> m_initial;
  ColorDialogHandler m_previous;
};

// Answers font choosers while alive: a font and colour (IDOK) or cancel, in order; cancel when
// empty. Keeps the initial font and colour of every request.
class FontDialogScript {
 public:
  FontDialogScript();
  ~FontDialogScript();
  FontDialogScript(const FontDialogScript&) = delete;
  FontDialogScript& operator=(const FontDialogScript&) = delete;
  void choose(const LOGFONT& font, COLORREF colour) { m_answers.push_back({true, font, colour}); }
  void cancel() { m_answers.push_back({false, LOGFONT(), 0}); }
  const std::vector<LOGFONT>& initialFonts() const { return m_fonts; }
  const std::vector<COLORREF>& initialColors() const { return m_colors; }

 private:
  struct Answer {
    bool ok;
    LOGFONT font;
    COLORREF colour;
  };
  std::deque<Answer> m_answers;
  std::vector<LOGFONT> m_fonts;
  std::vector<COLORREF> m_colors;
  FontDialogHandler m_previous;
};

// Drives modal dialogs while alive: each DoModal runs the next step with the created, initialised
// and shown dialog instead of a modal loop. A step ends the dialog by pressing its buttons
// (clickButton(dlg, IDOK)...); a dialog it leaves open is cancelled and counted as unfinished.
// A DoModal with no step left is a test failure (and the dialog is cancelled).
class DialogScript {
 public:
  using Step = std::function<void(CDialog& dialog)>;
  DialogScript();
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;
  DialogScript& then(Step step) {
    m_steps.push_back(std::move(step));
    return *this;
  }
  int runs() const { return static_cast<int>(m_captions.size()); }
  const std::vector<CString>& captions() const { return m_captions; }  // window texts, in order
  int unfinished() const { return m_unfinished; }

 private:
  std::deque<Step> m_steps;
  std::vector<CString> m_captions;
  int m_unfinished = 0;
  afxui::ModalDriver m_previous;
};

// User actions on a dialog's controls by id (modal dialogs inside a DialogScript step, modeless
// ones directly). Each adds a test failure when the control is missing, disabled or of another
// kind, and sends the notifications real input would (see afxui/UserInput.h).
void typeInto(CWnd& dialog, int id, const CString& text);
void clickButton(CWnd& dialog, int id);
void setChecked(CWnd& dialog, int id, int state);
void chooseItem(CWnd& dialog, int id, int index);
void chooseItem(CWnd& dialog, int id, const CString& text);
void clickListRow(CWnd& dialog, int id, int row);
// Double-clicks a row of a list control or an entry of a list box.
void doubleClickRow(CWnd& dialog, int id, int row);
// Selects exactly these entries of a multiple-selection list box.
void selectRows(CWnd& dialog, int id, const std::vector<int>& rows);
// Presses the up (right, for a horizontal one) or down (left) arrow of an up-down control.
void pressSpin(CWnd& dialog, int id, bool up);
// A user's action on a scroll bar (see afxui::input::scroll in afxui/ScrollBar.h).
void scrollBar(CWnd& dialog, int id, UINT code, int pos = 0);
// Gives a control the keyboard focus, with its focus notifications.
void focusControl(CWnd& dialog, int id);
void resizeClient(CWnd& dialog, int width, int height);
// A key pressed and released in a control (id 0: the dialog itself) through the real key path,
// so the dialog's PreTranslateMessage sees it first (see afxui::input::pressKey).
void pressKey(CWnd& dialog, int id, UINT virtualKey, unsigned modifiers = afxui::input::kNoModifier);
// What the controls show.
CString textOf(CWnd& dialog, int id);
int checkOf(CWnd& dialog, int id);
int selectionOf(CWnd& dialog, int id);
std::vector<CString> itemsOf(CWnd& dialog, int id);
CString cellOf(CWnd& dialog, int id, int row, int column);
// The background a list cell is drawn with; CLR_DEFAULT where it has none of its own.
COLORREF cellBackgroundOf(CWnd& dialog, int id, int row, int column);
int rowsOf(CWnd& dialog, int id);
int focusOf(CWnd& dialog);

// Runs pending events and posted messages until `done` holds or `timeoutMs` passes.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// A fresh folder for one test, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }
  // path()/name as a CString.
  CString file(const std::string& name) const;

 private:
  std::string m_path;
};

// The folder of real recordings (SORAVEX_TESTDATA), or empty when it is not set.
std::string testDataDir();
std::vector<unsigned char> readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace testsupport

// Skips the current test with a clear reason when the recordings are not available.
#define SORAVEX_REQUIRE_TESTDATA(dirVar)                                                   \
  std::string dirVar = ::testsupport::testDataDir();                                       \
  if (dirVar.empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set: no real recordings"
