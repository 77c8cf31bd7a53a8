// Helpers of the facade, direct-register and printer driver tests: a message recorder, a clock
// that moves only by sleeping, archive round trips on memory files.
#pragma once

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "testsupport/JumpClock.h"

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

using testsupport::JumpClock;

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
