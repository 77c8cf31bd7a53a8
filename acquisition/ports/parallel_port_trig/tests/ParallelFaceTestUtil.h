// Helpers of the facade, direct-register and printer driver tests: a message recorder, a clock
// that moves only by sleeping, archive round trips on memory files.
#pragma once

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/File.h"
#include "afx/MessageBox.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace parallel_face_testing {

class MessageRecorder {
 public:
  MessageRecorder()
      : m_old(AfxSetMessageBoxHandler([this](const CString& text, UINT) {
          texts.push_back(text.toUtf8());
          return IDOK;
        })) {}
  ~MessageRecorder() { AfxSetMessageBoxHandler(m_old); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;
  std::vector<std::string> texts;

 private:
  AfxMessageBoxHandler m_old;
};

// Time that passes only by sleeping: each sleep moves the time to its deadline at once, so that
// the schedule of pulses and trains can be read off the register log exactly.
class JumpClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return m_now.load(); }
  void sleepUntilUs(uint64_t deadlineUs) override {
    uint64_t now = m_now.load();
    while (deadlineUs > now && !m_now.compare_exchange_weak(now, deadlineUs)) {
    }
  }
  // Precise sleeps come from the thread under test only; their deadlines are kept.
  void preciseSleepUntilUs(uint64_t deadlineUs) override {
    preciseDeadlines.push_back(deadlineUs);
    sleepUntilUs(deadlineUs);
  }
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    sleepUntilUs(deadlineUs);
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }

  std::vector<uint64_t> preciseDeadlines;

 private:
  std::atomic<uint64_t> m_now{1'000'000};
};

template <class T>
std::vector<BYTE> store(T& object, int* result = nullptr) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    const int r = object.serialize(ar);
    if (result) *result = r;
    ar.Close();
  }
  return file.Detach();
}

// The load's result; -1 when the archive threw.
template <class T>
int load(T& object, const std::vector<BYTE>& bytes) {
  CMemFile file(bytes);
  CArchive ar(&file, CArchive::load);
  try {
    return object.serialize(ar);
  } catch (CArchiveException&) {
    return -1;
  }
}

inline std::vector<BYTE> bytesOf(const unsigned char* data, size_t size) {
  return std::vector<BYTE>(data, data + size);
}

}  // namespace parallel_face_testing
