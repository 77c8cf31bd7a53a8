// Helpers of the second port family's tests: recorded message boxes, a pty peer with its
// COM name as a CString, and waiting on the real clock.
#pragma once

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "comm/testing/PtyPeer.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace serialtest {

using Clk = std::chrono::steady_clock;

inline double msSince(Clk::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clk::now() - t0).count();
}

// Keeps every message box text (from any thread) while it lives, each answered with OK.
class MessageRecorder {
 public:
  MessageRecorder() {
    m_previous = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
      std::lock_guard lock(m_mutex);
      m_texts.push_back(text.toUtf8());
      return IDOK;
    });
  }
  ~MessageRecorder() { AfxSetMessageBoxHandler(m_previous); }
  std::vector<std::string> texts() const {
    std::lock_guard lock(m_mutex);
    return m_texts;
  }
  std::string last() const {
    std::lock_guard lock(m_mutex);
    return m_texts.empty() ? std::string() : m_texts.back();
  }
  void clear() {
    std::lock_guard lock(m_mutex);
    m_texts.clear();
  }

 private:
  AfxMessageBoxHandler m_previous;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_texts;
};

inline CString comName(int n) { return CString::Formatted(CString("COM%d"), n); }

// Bytes as the port family's 8-bit text: one character per byte.
inline CString textOf(const std::string& bytes) {
  CString s;
  for (unsigned char c : bytes) s += static_cast<char16_t>(c);
  return s;
}

inline std::string bytesOf(const CString& text) {
  std::string s;
  for (int i = 0; i < text.GetLength(); ++i) s.push_back(static_cast<char>(text[i] & 0xFF));
  return s;
}

inline std::string allBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
  return s;
}

// Polls `done` on the real clock for up to `ms`.
inline bool eventually(const std::function<bool()>& done, int ms = 3000) {
  const auto until = Clk::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Clk::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace serialtest
