// CMovieSound: a movie's sound streamed into a looping secondary buffer of the sound device by a
// feeder thread of its own, filled ahead while the movie waits for its onset and started with
// the movie's first frame.
#pragma once

#include <cstdint>
#include <memory>

class CVideoPipeline;
class IDirectSound8;
class IDirectSoundBuffer;
struct CMovieAudioFormat;

class CMovieSound {
 public:
  // The length of the streaming buffer.
  static constexpr uint32_t kRingMs = 500;

  // The form the device mixes best: its output rate and channel count (1 or 2), 16 bits.
  // False without a device object.
  static bool deviceFormat(IDirectSound8* device, CMovieAudioFormat* format);

  CMovieSound();
  ~CMovieSound();  // stop()
  CMovieSound(const CMovieSound&) = delete;
  CMovieSound& operator=(const CMovieSound&) = delete;

  // Makes the buffer and starts the feeder on the pipeline's sound, which must be in `format`
  // and stay open until stop. Without a buffer (the device refused it) the feeder still drains
  // the sound, so that the movie plays on silently. False when it is already started.
  bool start(IDirectSound8* device, CVideoPipeline* pipeline, const CMovieAudioFormat& format);
  // Waits (real time, up to the timeout) until the buffer is full or holds the whole sound;
  // false on time-out. A play before that drops the sound the mixer goes past unwritten.
  bool waitFilled(int realTimeoutMs);
  // Starts the buffer at the movie's first sample; false without a buffer or when it refused.
  bool play();
  // True once the movie's last sample has gone out (false while it has not been played).
  bool finished();
  // Bytes of the movie's sound written into the buffer so far.
  uint64_t writtenBytes();
  // Stops the buffer, joins the feeder and releases the buffer; again is harmless.
  void stop();
  IDirectSoundBuffer* buffer() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
