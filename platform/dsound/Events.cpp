// The layer's event handles and waits, and the interface ids.
#include "dsound/DSound.h"

#include "afx/Clock.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <unordered_set>

// Compares raw bytes, so it is exact only while DSGUID has no padding between its fields.
bool operator==(const DSGUID& a, const DSGUID& b) { return std::memcmp(&a, &b, sizeof(DSGUID)) == 0; }

// Ids of our own making: one family, told apart by the first field.
#define SORAVEX_IID(name, n) const DSGUID name = {0x5A0D0000u + (n), 0x0D50, 0x4C8B, {0x9A, 0x31, 0x2F, 0x7E, 0x00, 0x00, 0x00, (n)}}
// The number goes into both the first field and the last byte, so each may be used once and must
// fit a byte: 10 gives 0x5A0D000A and a last byte of 0x0A.
SORAVEX_IID(IID_IUnknown, 1);
SORAVEX_IID(IID_IDirectSound8, 2);
SORAVEX_IID(IID_IDirectSoundBuffer, 3);
SORAVEX_IID(IID_IDirectSoundBuffer8, 4);
SORAVEX_IID(IID_IDirectSound3DBuffer, 5);
SORAVEX_IID(IID_IDirectSound3DListener, 6);
SORAVEX_IID(IID_IDirectSoundNotify, 7);
SORAVEX_IID(IID_IDirectSoundCapture8, 8);
SORAVEX_IID(IID_IDirectSoundCaptureBuffer, 9);
SORAVEX_IID(IID_IDirectSoundCaptureBuffer8, 10);
SORAVEX_IID(IID_IDirectSoundFullDuplex, 11);
#undef SORAVEX_IID
const DSGUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const DSGUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace dsound {
namespace {

struct Event {
  // When true, the event stays signalled until ResetEvent.
  bool manual;
  bool signalled;
};

// Few events and few waiters: one lock and one condition variable for all of them.
struct Events {
  std::mutex mutex;
  std::condition_variable cv;
  // Handles are looked up here before they are dereferenced, so null or an unknown pointer is
  // refused without being read.
  std::unordered_set<Event*> live;
};

Events& events() {
  static Events* e = new Events;  // outlives every thread that may still set an event
  return *e;
}

// The caller must hold e.mutex and keep it while using the result, since CloseHandle deletes
// events under that lock.
Event* find(Events& e, HANDLE h) {
  auto* ev = static_cast<Event*>(h);
  return e.live.count(ev) ? ev : nullptr;
}

}  // namespace

HANDLE CreateEvent(BOOL manualReset, BOOL initialState) {
  Events& e = events();
  auto* ev = new Event{manualReset != FALSE, initialState != FALSE};
  std::lock_guard lock(e.mutex);
  e.live.insert(ev);
  return ev;
}

BOOL SetEvent(HANDLE h) {
  Events& e = events();
  std::lock_guard lock(e.mutex);
  Event* ev = find(e, h);
  if (!ev) return FALSE;
  ev->signalled = true;
  // The condition variable is shared, so waking a single thread might pick one that waits on
  // another event.
  e.cv.notify_all();
  return TRUE;
}

BOOL ResetEvent(HANDLE h) {
  Events& e = events();
  std::lock_guard lock(e.mutex);
  Event* ev = find(e, h);
  if (!ev) return FALSE;
  ev->signalled = false;
  return TRUE;
}

BOOL CloseHandle(HANDLE h) {
  Events& e = events();
  std::lock_guard lock(e.mutex);
  Event* ev = find(e, h);
  if (!ev) return FALSE;
  e.live.erase(ev);
  delete ev;
  // Makes waits on this handle look it up again, miss it and fail instead of sleeping on to their
  // deadline.
  e.cv.notify_all();
  return TRUE;
}

// Only peeks: an automatic-reset event stays signalled.
bool IsEventSet(HANDLE h) {
  Events& e = events();
  std::lock_guard lock(e.mutex);
  Event* ev = find(e, h);
  return ev && ev->signalled;
}

DWORD WaitForSingleObject(HANDLE h, DWORD timeoutMs) { return WaitForMultipleObjects(1, &h, FALSE, timeoutMs); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  if (count == 0 || count > 64 || !handles) return WAIT_FAILED;
  Events& e = events();
  afx::Clock& clk = afx::clock();
  // Widened before multiplying so that long timeouts cannot overflow 32 bits; 5 ms adds 5000 us.
  const uint64_t deadline = timeoutMs == WAIT_INFINITE ? UINT64_MAX : clk.nowUs() + uint64_t(timeoutMs) * 1000u;
  std::unique_lock lock(e.mutex);
  DWORD result = WAIT_TIMEOUT;
  bool failed = false;
  // Runs under the lock and reports through result and failed. Handles are tried in order, so the
  // lowest signalled index wins a wait for any. With waitAll nothing is consumed until all are
  // signalled at once.
  auto ready = [&] {
    bool all = true;
    for (DWORD i = 0; i < count; ++i) {
      Event* ev = find(e, handles[i]);
      if (!ev) {
        failed = true;
        return true;
      }
      if (ev->signalled && !waitAll) {
        result = WAIT_OBJECT_0 + i;
        return true;
      }
      all = all && ev->signalled;
    }
    if (waitAll && all) {
      result = WAIT_OBJECT_0;
      return true;
    }
    return false;
  };
  if (!clk.waitUntil(lock, e.cv, deadline, ready)) return WAIT_TIMEOUT;
  if (failed) return WAIT_FAILED;
  // Automatic-reset events are consumed by the wait that returns them.
  for (DWORD i = 0; i < count; ++i) {
    // In a wait for any, just the returned event is reset: if the second of three was signalled,
    // result is WAIT_OBJECT_0 + 1 and only i == 1 passes.
    if (!waitAll && i != result - WAIT_OBJECT_0) continue;
    Event* ev = find(e, handles[i]);
    if (ev && !ev->manual) ev->signalled = false;
  }
  return result;
}

}  // namespace dsound
