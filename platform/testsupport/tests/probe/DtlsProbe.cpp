// A module that the leak-check test loads with dlopen: its thread-local block is dynamic TLS,
// allocated by the loader in the thread that first touches it, as a loaded GL driver's is.
#include <cstdlib>

// 4080 bytes: with the allocator's redzones at 16 bytes (the test's setting) the loader's block
// is exactly one 4096-byte chunk, which starts 16 bytes past a page.
thread_local void* soravexDtlsProbeSlots[510];

// A new heap block that only this thread's dynamic TLS points to: reachable, not a leak.
extern "C" __attribute__((visibility("default"))) void soravexDtlsProbeFill() {
  soravexDtlsProbeSlots[0] = std::malloc(100);
  soravexDtlsProbeSlots[509] = soravexDtlsProbeSlots;
}

// A heap block that nothing points to: a real leak.
extern "C" __attribute__((visibility("default"))) void soravexDtlsProbeLeak() {
  void* volatile block = std::malloc(77);
  block = nullptr;
}
