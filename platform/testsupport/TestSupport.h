// Helpers every test executable links: message-box recorder, temporary folder, test data.
#pragma once

#include "afx/MessageBox.h"
#include "afx/String.h"

#include <gtest/gtest.h>

#include <deque>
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
  size_t count() const { return m_texts.size(); }
  CString last() const { return m_texts.empty() ? CString() : m_texts.back(); }
  void clear() { m_texts.clear(); m_types.clear(); }

 private:
  std::vector<CString> m_texts;
  std::vector<UINT> m_types;
  std::deque<int> m_answers;
  int m_fallback;
  AfxMessageBoxHandler m_previous;
};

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
