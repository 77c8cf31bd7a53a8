// A 640x480 video frame through the video item onto the presenter's headless output (no
// vertical-blank wait): the frame drawn into the back buffer and presented (with glFinish), and
// a whole playback (decode, draw, present) per frame, against GStreamer decoding the same
// motion-JPEG file to a fakesink. The movie is made at start in a temporary folder.
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_video/StimParaVideo.h"
#include "stimulus/items/stimulus_video/VideoPipeline.h"

#include "afx/Clock.h"
#include "afx/MultimediaTimer.h"
#include "afxui/DC.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"

#include <gst/gst.h>

#include <QApplication>

#include "FrameStats.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 300;

using framestats::Clock;
using framestats::ms;
using framestats::Stats;
using framestats::stats;

// Time that jumps to each sleep's deadline: playback runs unpaced, as fast as it can.
class JumpClock final : public afx::Clock {
 public:
  // Time starts at 10 s and moves only when someone sleeps or waits for a deadline. It is atomic,
  // so several threads may read and advance it.
  uint64_t nowUs() const override { return m_now.load(); }
  void sleepUntilUs(uint64_t d) override { jump(d); }
  void preciseSleepUntilUs(uint64_t d) override { jump(d); }
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t d,
                 const std::function<bool()>& ready) override {
    // Never blocks and leaves the lock and the condition variable alone. If the condition does not
    // hold, time jumps to the deadline and the condition is tested once more. UINT64_MAX stands
    // for no deadline, so time stays put and the caller may get false at once.
    if (ready()) return true;
    if (d != UINT64_MAX) jump(d);
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 0; }

 private:
  // Time never goes back. If another thread changes it first, the failed exchange reloads now and
  // the test is repeated: jumps to 10,010,000 and 10,020,000 end at 10,020,000 in either order.
  void jump(uint64_t d) {
    uint64_t now = m_now.load();
    while (d > now && !m_now.compare_exchange_weak(now, d)) {
    }
  }
  std::atomic<uint64_t> m_now{10'000'000};
};

// Runs a pipeline to its end and returns true only on end of stream; an error, or no message
// within 60 seconds, gives false. The path is set as a property of the element named "file", so it
// needs no quoting in the description.
bool run(const std::string& description, const std::string& location) {
  GError* err = nullptr;
  GstElement* p = gst_parse_launch(description.c_str(), &err);
  if (!p) {
    if (err) g_error_free(err);
    return false;
  }
  if (!location.empty()) {
    GstElement* out = gst_bin_get_by_name(GST_BIN(p), "file");
    g_object_set(out, "location", location.c_str(), nullptr);
    // The lookup by name returned a new reference, which is given back here.
    gst_object_unref(out);
  }
  gst_element_set_state(p, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(p);
  // When the movie is written, end of stream also tells that the muxer has finished the file, so
  // it can be opened afterwards.
  GstMessage* msg = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  const bool ok = msg && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS;
  if (msg) gst_message_unref(msg);
  gst_object_unref(bus);
  // An element must be back in the null state before its last reference is dropped.
  gst_element_set_state(p, GST_STATE_NULL);
  gst_object_unref(p);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  std::string reason;
  if (!CVideoPipeline::available(&reason)) {
    std::printf("stimulus video bench skipped: %s\n", reason.c_str());
    return 0;
  }
  // The process number keeps the folders of simultaneous runs apart.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("video_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string movie = (dir / "bench.avi").string();
  // 300 frames at 30 per second make a movie of 10 seconds.
  if (!run("videotestsrc num-buffers=" + std::to_string(kFrames) +
               " pattern=ball ! video/x-raw,width=640,height=480,framerate=30/1 ! jpegenc ! avimux ! filesink name=file",
           movie)) {
    std::printf("stimulus video bench failed: the movie could not be made\n");
    return 1;
  }
  auto output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
  if (!output) {
    std::printf("stimulus video bench skipped: no OpenGL context (%s)\n", reason.c_str());
    return 0;
  }
  d3d11gl::setCurrentProvider(output.get());
  CWnd window;
  window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth, kHeight, nullptr,
                  0);
  // Has to outlive the presenter, which gets its address, so it is declared first.
  CSwapFlipClock noVBlank;
  CD3Dstimqv presenter;
  presenter.setFlipClock(&noVBlank);
  if (presenter.initStimStandard(nullptr, &window, true) != S_OK) {
    std::printf("stimulus video bench failed: presenter\n");
    return 1;
  }

  // The decoded frames, then each one drawn into the back buffer and presented as the item does.
  std::vector<CVideoFrame> frames;
  {
    CVideoPipeline pipe;
    if (!pipe.open(movie, 10000) || !pipe.play()) return 1;
    // Frames are decoded up front, so the times below hold only drawing and presenting. Any result
    // other than a frame ends the loop, a timeout of one second included.
    CVideoFrame f;
    while (pipe.pull(f, 1000) == CVideoPipeline::Pull::Frame) frames.push_back(f);
  }
  std::vector<double> present;
  BITMAPINFO info{};
  info.bmiHeader.biWidth = kWidth;
  // A negative height means that the rows run from top to bottom; a positive one would show the
  // picture upside down.
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biBitCount = 32;
  for (const CVideoFrame& f : frames) {
    const auto start = Clock::now();
    CDC* dc = presenter.getDCback(1);
    if (!dc) return 1;
    dc->StretchDIBits(0, 0, kWidth, kHeight, 0, 0, f.width, f.height, f.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    // The back buffer's DC is released before the present, and both calls are within the measured
    // time.
    presenter.releaseDCback();
    if (presenter._06present() != S_OK) return 1;
    present.push_back(ms(start, Clock::now()));
  }

  // A whole playback through the item, unpaced.
  double playMs = 0;
  {
    JumpClock jump;
    // Installed before the item takes its time point, so the schedule and the playback use the
    // same clock. The stopwatch is the one from framestats and is not affected.
    afx::setClock(&jump);
    CStimParaqvVideoqv item;
    item.m_strNote = CString(movie.c_str());
    CStimParaqvV00::s_nShowVideoMode = 1;
    CStimParaqvVideo06Settings::setWndStim(&window);
    CStimParaqvVideo06Settings::setD3Dstim(&presenter);
    CStimPara8Stim::setRTStimTimePoint(timeGetTime());
    // No wait before the onset: the item is due at the time point just set.
    CStimPara8Stim::setRTNextWaitTime(0);
    // Preparation comes before the stopwatch starts, so playMs covers sendStim alone.
    if (!item.stimPreparation()) return 1;
    DWORD t = 0;
    const auto start = Clock::now();
    const int ok = item.sendStim(t);
    playMs = ms(start, Clock::now());
    // These settings and the clock are shared by the whole program and hold plain addresses. They
    // are cleared before the jump clock, the presenter and the window go out of scope.
    CStimParaqvVideo06Settings::setD3Dstim(nullptr);
    CStimParaqvVideo06Settings::setWndStim(nullptr);
    afx::setClock(nullptr);
    if (!ok) return 1;
  }
  presenter.cleanStimStandard();
  d3d11gl::setCurrentProvider(nullptr);

  // The peer: GStreamer alone, decoding the same file to a fakesink.
  const auto peerStart = Clock::now();
  // With sync=false the sink ignores the timestamps; otherwise the decoding would be paced to the
  // movie's 10 seconds. The time includes building and stopping the pipeline.
  const bool peerOk = run("filesrc name=file ! avidemux ! jpegdec ! videoconvert ! video/x-raw,format=BGRA ! fakesink sync=false",
                          movie);
  const double peerMs = ms(peerStart, Clock::now());
  // The movie is deleted only now, because the peer reads it too.
  std::filesystem::remove_all(dir);
  if (!peerOk || present.empty()) {
    std::printf("stimulus video bench failed\n");
    return 1;
  }
  const Stats s = stats(present);
  // Both totals are divided by the 300 frames requested for the movie: 600 ms gives 2 ms per
  // frame.
  const double perFrame = playMs / kFrames, peerFrame = peerMs / kFrames;
  std::printf("640x480 video frame, %zu frames (draw into the back buffer + present + glFinish, no vertical blank)\n",
              present.size());
  std::printf("  frame to presenter: median %.3f ms, p99 %.3f ms (goal < 5 ms: %s)\n", s.median, s.p99,
              s.median < 5.0 ? "met" : "missed");
  std::printf("  playback per frame (decode + draw + present): %.3f ms\n", perFrame);
  std::printf("  GStreamer decode to fakesink per frame:       %.3f ms\n", peerFrame);
  std::printf("  ratio playback / decode alone: %.2f\n", perFrame / peerFrame);
  return 0;
}
