// The movie's sound on the sound device: a ring of kRingMs in a looping secondary buffer, kept
// full by a feeder thread from the movie's sound sink, silence after the last sample.
#include "stimulus/items/stimulus_video/MovieSound.h"

#include "stimulus/items/stimulus_video/VideoPipeline.h"

#include "afx/Clock.h"
#include "dsound/DSound.h"
#include "dsound/DSoundBackend.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kPullSliceMs = 20;  // each wait for decoded sound, between looks at the stop request

}  // namespace

struct CMovieSound::Impl {
  IDirectSoundBuffer* buffer = nullptr;
  CVideoPipeline* pipeline = nullptr;
  uint64_t size = 0;        // bytes of the ring
  uint32_t block = 0;       // bytes per frame
  uint64_t guard = 0;       // bytes the mixer may be reading ahead of its play cursor
  uint64_t sliceUs = 0;     // the feeder's sleep while the ring is full
  std::thread feeder;

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable progress;  // after each write, and at the sound's end
  bool stopping = false;
  bool playing = false;
  uint64_t written = 0;               // bytes put into the ring since the start (sound, then silence)
  uint64_t played = 0;                // bytes the mixer has passed since play
  uint64_t dataEnd = UINT64_MAX;      // where the movie's sound ends in that count, once known
  uint64_t soundBytes = 0;            // bytes of the movie's sound written
  DWORD lastCursor = 0;

  // Follows the play cursor around the ring (called more often than once a lap).
  void updatePlayedLocked() {
    if (!buffer || !playing) return;
    DWORD cursor = 0;
    if (buffer->GetCurrentPosition(&cursor, nullptr) != DS_OK) return;
    played += (uint64_t(cursor) + size - lastCursor) % size;
    lastCursor = cursor;
  }

  // Copies n bytes (or silence when data is null) into the ring at byte `at` of the count.
  void put(uint64_t at, const uint8_t* data, uint64_t n) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (buffer->Lock(DWORD(at % size), DWORD(n), &p1, &n1, &p2, &n2, 0) != DS_OK) return;
    if (data) {
      std::memcpy(p1, data, n1);
      if (p2) std::memcpy(p2, data + n1, n2);
    } else {
      std::memset(p1, 0, n1);
      if (p2) std::memset(p2, 0, n2);
    }
    buffer->Unlock(p1, n1, p2, n2);
  }

  void run() {
    afx::Clock& clock = afx::clock();
    std::vector<uint8_t> pending;
    size_t offset = 0;      // of pending, already written
    uint64_t discard = 0;   // sound the mixer went past before it was written: dropped to keep time
    bool ended = false;
    for (;;) {
      uint64_t at = 0, room = 0;
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
        updatePlayedLocked();
        // Late (the decoder fell behind): skip what the mixer has taken already.
        if (playing && written < played + guard) {
          const uint64_t skip = played + guard - written;
          written += skip;
          if (!ended) discard += skip;
        }
        at = written;
        room = played + size - written;
        room -= room % block;
      }
      if (!ended && offset == pending.size()) {
        pending.clear();
        offset = 0;
        if (!pipeline) {
          ended = true;
        } else {
          const CVideoPipeline::Pull r = pipeline->pullAudio(pending, kPullSliceMs);
          if (r == CVideoPipeline::Pull::End || r == CVideoPipeline::Pull::Error) ended = true;
        }
        if (ended) {
          std::lock_guard lock(mutex);
          dataEnd = written;
          progress.notify_all();
        }
        continue;
      }
      const size_t skipped = size_t(std::min<uint64_t>(discard, pending.size() - offset));
      offset += skipped;
      discard -= skipped;
      uint64_t n = 0;
      if (!ended && offset < pending.size()) {
        n = std::min<uint64_t>(room, pending.size() - offset);
        n -= n % block;
        if (n > 0 && buffer) put(at, pending.data() + offset, n);
        offset += size_t(n);
      } else if (ended && buffer) {
        n = room;
        if (n > 0) put(at, nullptr, n);
      }
      std::unique_lock lock(mutex);
      written += n;
      if (!ended) soundBytes += n;
      progress.notify_all();
      if (!buffer && !ended) {
        // Without a buffer the sound is only drained.
        played = written;
        continue;
      }
      if (n > 0 || skipped > 0) continue;
      // The ring is full, or the sound is over: sleep until the mixer has made room.
      clock.waitUntil(lock, wake, clock.nowUs() + sliceUs, [&] { return stopping; });
    }
  }
};

bool CMovieSound::deviceFormat(IDirectSound8* device, CMovieAudioFormat* format) {
  if (!device || !format) return false;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  IDirectSoundBuffer* primary = nullptr;
  if (device->CreateSoundBuffer(&desc, &primary, nullptr) != DS_OK || !primary) return false;
  WAVEFORMATEX wfx{};
  const HRESULT hr = primary->GetFormat(&wfx, sizeof(wfx), nullptr);
  primary->Release();
  if (hr != DS_OK || wfx.nSamplesPerSec < DSBFREQUENCY_MIN || wfx.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  format->rate = wfx.nSamplesPerSec;
  format->channels = wfx.nChannels >= 2 ? 2 : 1;
  return true;
}

CMovieSound::CMovieSound() : m_impl(std::make_unique<Impl>()) {}

CMovieSound::~CMovieSound() { stop(); }

bool CMovieSound::start(IDirectSound8* device, CVideoPipeline* pipeline, const CMovieAudioFormat& format) {
  Impl& d = *m_impl;
  if (d.feeder.joinable() || format.rate == 0 || format.channels == 0) return false;
  d.block = 2u * format.channels;
  d.size = uint64_t(format.rate) * kRingMs / 1000 * d.block;
  // Two mixer periods: the one being mixed and a margin.
  d.guard = 2ull * dsound::kPeriodFrames * d.block;
  d.sliceUs = uint64_t(kRingMs) * 1000 / 5;
  d.pipeline = pipeline;
  if (device) {
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = format.channels;
    wfx.nSamplesPerSec = format.rate;
    wfx.wBitsPerSample = 16;
    wfx.nBlockAlign = WORD(d.block);
    wfx.nAvgBytesPerSec = format.rate * d.block;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = DWORD(d.size);
    desc.lpwfxFormat = &wfx;
    if (device->CreateSoundBuffer(&desc, &d.buffer, nullptr) != DS_OK) d.buffer = nullptr;
  }
  d.feeder = std::thread([&d] { d.run(); });
  return true;
}

bool CMovieSound::waitFilled(int realTimeoutMs) {
  Impl& d = *m_impl;
  std::unique_lock lock(d.mutex);
  return d.progress.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [&] {
    return !d.buffer || d.stopping || d.dataEnd != UINT64_MAX || d.written + d.block > d.played + d.size;
  });
}

bool CMovieSound::play() {
  Impl& d = *m_impl;
  std::lock_guard lock(d.mutex);
  if (!d.buffer || d.playing) return false;
  d.buffer->SetCurrentPosition(0);
  d.lastCursor = 0;
  d.played = 0;
  if (d.buffer->Play(0, 0, DSBPLAY_LOOPING) != DS_OK) return false;
  d.playing = true;
  return true;
}

bool CMovieSound::finished() {
  Impl& d = *m_impl;
  std::lock_guard lock(d.mutex);
  d.updatePlayedLocked();
  return d.playing && d.played >= d.dataEnd;
}

uint64_t CMovieSound::writtenBytes() {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->soundBytes;
}

void CMovieSound::stop() {
  Impl& d = *m_impl;
  if (d.buffer) d.buffer->Stop();
  {
    std::lock_guard lock(d.mutex);
    d.stopping = true;
  }
  d.wake.notify_all();
  if (d.feeder.joinable()) d.feeder.join();
  if (d.buffer) d.buffer->Release();
  d.buffer = nullptr;
  d.pipeline = nullptr;
  d.playing = false;
}

IDirectSoundBuffer* CMovieSound::buffer() const { return m_impl->buffer; }
