// Where a processor's messages go on the calling thread, and how many threads its computation
// uses. Each processor keeps its own through its own Tag.
#pragma once

#include "afx/MessageBox.h"
#include "afx/String.h"

#include <algorithm>
#include <atomic>
#include <thread>

template <class Tag>
class ProcessorRoute {
 public:
  using Sink = void (*)(void* context, const CString& text);

  // A worker sets a sink that hands each text to the window that shows it; null: message boxes.
  static void setSink(Sink sink, void* context) {
    t_sink = sink;
    t_context = context;
  }
  static void message(const CString& text) {
    if (t_sink)
      t_sink(t_context, text);
    else
      AfxMessageBox(text);
  }

  // 0 or less: as many as the machine runs at once.
  static void setThreads(int threads) { s_threads.store(std::max(threads, 0)); }
  static int threads() {
    const int set = s_threads.load();
    if (set > 0) return set;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  }

 private:
  static inline thread_local Sink t_sink = nullptr;
  static inline thread_local void* t_context = nullptr;
  static inline std::atomic<int> s_threads{0};
};
