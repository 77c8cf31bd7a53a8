// Shared set-up of the NI device, settings-file, multi-chassis driver and dialog tests:
// the message texts as UTF-8, and a clock whose sleeps jump.
#pragma once

#include "afx/Clock.h"
#include "afx/String.h"
#include "testsupport/JumpClock.h"
#include "testsupport/TestSupport.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace nidev_testing {

// The texts a recorder kept, as UTF-8.
inline std::vector<std::string> utf8(const std::vector<CString>& v);
inline std::vector<std::string> textsOf(const testsupport::MessageBoxRecorder& r) { return utf8(r.texts()); }

inline std::vector<std::string> utf8(const std::vector<CString>& v) {
  std::vector<std::string> out;
  for (const CString& s : v) out.push_back(s.toUtf8());
  return out;
}

// Time that passes only by sleeping: each sleep moves it to its deadline at once.
using JumpClock = testsupport::JumpClock;

}  // namespace nidev_testing
