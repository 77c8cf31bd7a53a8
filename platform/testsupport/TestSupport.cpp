// Message-box recorder, temporary folders and test-data lookup.
#include "testsupport/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder(int fallback) : m_fallback(fallback) {
  m_previous = AfxSetMessageBoxHandler([this](const CString& text, UINT type) {
    m_texts.push_back(text);
    m_types.push_back(type);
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
    if (a.IsEmpty()) return static_cast<int>(IDCANCEL);
    chosen = a;
    return static_cast<int>(IDOK);
  });
}

FileDialogScript::~FileDialogScript() { afxui::setFileDialogHandler(m_previous); }

ColorDialogScript::ColorDialogScript() {
  m_previous = afxui::setColorDialogHandler([this](COLORREF initial, DWORD, COLORREF& chosen) {
    m_initial.push_back(initial);
    if (m_answers.empty()) return static_cast<int>(IDCANCEL);
    auto a = m_answers.front();
    m_answers.pop_front();
    if (!a.first) return static_cast<int>(IDCANCEL);
    chosen = a.second;
    return static_cast<int>(IDOK);
  });
}

ColorDialogScript::~ColorDialogScript() { afxui::setColorDialogHandler(m_previous); }

TempDir::TempDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/soravex-test-XXXXXX";
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back(0);
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  m_path = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

CString TempDir::file(const std::string& name) const { return CString(m_path + "/" + name); }

std::string testDataDir() {
  const char* d = std::getenv("SORAVEX_TESTDATA");
  return d && *d ? std::string(d) : std::string();
}

std::vector<unsigned char> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
