// CVideoPipeline: a movie file decoded by GStreamer into BGRA frames (uridecodebin, videoconvert,
// appsink), prerolled so that its first frame is ready before playback starts. The movie's sound,
// when asked for, comes out of a second sink as 16-bit interleaved samples at the sound device's
// rate (audioconvert, audioresample, appsink); otherwise it is decoded and dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One decoded frame: width x height BGRA pixels, rows top first, 4 * width bytes each.
struct CVideoFrame {
  int width = 0;
  int height = 0;
  int64_t ptsNs = -1;  // presentation time from the movie's start; -1 when unknown
  std::vector<uint8_t> pixels;
};

// The form the movie's sound is delivered in: signed 16-bit little-endian, interleaved.
struct CMovieAudioFormat {
  uint32_t rate = 0;
  uint16_t channels = 0;
  bool operator==(const CMovieAudioFormat&) const = default;
};

class CVideoPipeline {
 public:
  enum class Pull { Frame, Timeout, End, Error };
  static constexpr int kOpenTimeoutMs = 10000;  // what opening and prerolling a movie may take

  // True when GStreamer and the elements it needs are there; else false with the reason.
  static bool available(std::string* reason);

  CVideoPipeline();
  ~CVideoPipeline();
  CVideoPipeline(const CVideoPipeline&) = delete;
  CVideoPipeline& operator=(const CVideoPipeline&) = delete;

  // Puts a video renderer into the graph under the name before a movie is opened: the frames of
  // every later open go to a sink of that name. False when the graph holds one already.
  bool addVideoRenderer(const std::string& name);
  // The name the graph's video sink goes by ("" while no movie is open and none was added).
  std::string videoRendererName() const;

  // Builds the pipeline on the file (a UTF-8 path) and prerolls it: true once the first frame
  // is decoded, false when the file cannot be played within the time-out. With `audio` the
  // movie's sound is delivered in that form through pullAudio, else dropped.
  bool open(const std::string& path, int timeoutMs, const CMovieAudioFormat* audio = nullptr);
  bool isOpen() const;
  // The movie has a sound stream and it goes to pullAudio (known once open returned).
  bool hasAudio() const;
  // The movie's length in nanoseconds, -1 when not known.
  int64_t durationNs() const;
  // The first frame after open or rewind.
  bool prerollFrame(CVideoFrame& frame);
  // Starts decoding the rest; frames then come from pull.
  bool play();
  // Waits up to timeoutMs (real time) for the next decoded frame.
  Pull pull(CVideoFrame& frame, int timeoutMs);
  // Waits up to timeoutMs (real time) for the next block of sound and appends its samples to
  // `bytes` (Frame); End once the sound is over. Safe on another thread than pull.
  Pull pullAudio(std::vector<uint8_t>& bytes, int timeoutMs);
  // Back to the first frame, prerolled again.
  bool rewind(int timeoutMs);
  // Stops and frees the pipeline.
  void close();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
