// Where the presenter's frames go: the stimulus window of the program (a frameless, top-most,
// full-screen window whose GL context presents with swap interval 1), or a headless output of
// the same size for tests and benchmarks (a surfaceless EGL context and a framebuffer object).
// The host makes the output, sets it as the Direct3D layer's current provider and makes its
// context current on the run thread before initStimStandard.
#pragma once

#include "d3d11gl/GLContextProvider.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CStimHeadlessOutput final : public d3d11gl::GLContextProvider {
 public:
  // A current context with a width x height framebuffer object that Present draws into, or null
  // with the reason (no EGL display, no OpenGL 3.3).
  static std::unique_ptr<CStimHeadlessOutput> create(int width, int height, std::string* reason);
  ~CStimHeadlessOutput() override;
  CStimHeadlessOutput(const CStimHeadlessOutput&) = delete;
  CStimHeadlessOutput& operator=(const CStimHeadlessOutput&) = delete;

  bool makeCurrent() override;
  void* getProcAddress(const char* name) override;
  bool canPresent() const override { return true; }
  unsigned presentFramebuffer() const override { return m_fbo; }
  d3d11gl::GLProfile profile() const override { return d3d11gl::GLProfile::Core; }
  // The context is current on one thread at a time: the thread that holds it lets it go here
  // before another thread draws.
  void releaseContext() override;

  int width() const { return m_width; }
  int height() const { return m_height; }
  // What the last present put on the "screen": BGRA pixels, the top row first.
  std::vector<uint8_t> screenPixels();

 private:
  struct Impl;
  explicit CStimHeadlessOutput(std::unique_ptr<Impl> impl, int width, int height);
  std::unique_ptr<Impl> m_impl;
  unsigned m_fbo = 0;
  int m_width;
  int m_height;
};

// The stimulus window on the program's screen. Its GL context belongs to the thread that made
// it until moveContextToCurrentThread is called on the run thread (after the making thread has
// called releaseContext). After each present the context is let go, and the next thread to
// draw takes it; a thread that draws while another holds it (mid-frame) is refused.
class CStimWindowOutput final : public d3d11gl::GLContextProvider {
 public:
  // Shows the window full screen on screen `screenIndex` (0: primary); null with the reason
  // when the platform gives no OpenGL 3.3 window context (the offscreen platform).
  static std::unique_ptr<CStimWindowOutput> create(int screenIndex, std::string* reason);
  ~CStimWindowOutput() override;
  CStimWindowOutput(const CStimWindowOutput&) = delete;
  CStimWindowOutput& operator=(const CStimWindowOutput&) = delete;

  bool makeCurrent() override;
  void* getProcAddress(const char* name) override;
  bool canPresent() const override { return true; }
  unsigned presentFramebuffer() const override;
  void afterPresent() override;
  d3d11gl::GLProfile profile() const override { return d3d11gl::GLProfile::Core; }

  int width() const;
  int height() const;
  // True where swaps really wait for the vertical blank (not under Xvfb or offscreen, whose
  // swaps are not throttled): the presenter may then take the swap's end as the flip.
  bool swapIsThrottled() const;
  // Puts the window above the program's other windows (the full-screen window that takes the
  // operator's keys is shown over the same screen); the window never takes keys, mouse or focus.
  // On the window's thread.
  void raise();
  // Takes the window off the screen (the context stays usable); raise shows it again.
  void hide();
  // Hands the context over: releaseContext on the thread that holds it, then
  // moveContextToCurrentThread on the thread that will present.
  void releaseContext() override;
  bool moveContextToCurrentThread();

 private:
  struct Impl;
  explicit CStimWindowOutput(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};
