// Running one piece of work over several threads, with the calling thread taking a share.
#pragma once

#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace workers {

// Runs part(k) for k = 1 .. parts-1 on threads of their own and part(0) on this thread, and
// returns when all have finished. Each part owns its share, so every one must run.
template <class Part>
void runParts(int parts, Part&& part) {
  if (parts <= 1) {
    part(0);
    return;
  }
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(parts - 1));
  for (int k = 1; k < parts; ++k) pool.emplace_back(part, k);
  part(0);
  for (std::thread& th : pool) th.join();
}

// Runs take() on up to `threads` threads, this one included, for work the threads draw from a
// shared counter: a thread that cannot be started is left out, the ones running do its share.
template <class Take>
void runShared(std::size_t threads, Take&& take) {
  std::vector<std::thread> pool;
  if (threads > 1) pool.reserve(threads - 1);
  for (std::size_t i = 1; i < threads; ++i) {
    try {
      pool.emplace_back(take);
    } catch (const std::system_error&) {
      break;
    }
  }
  take();
  for (std::thread& th : pool) th.join();
}

}  // namespace workers
