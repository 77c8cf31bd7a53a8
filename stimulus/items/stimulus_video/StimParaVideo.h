// CStimParaqvV00 ... CStimParaqvVideoqv: the video item's parameters, its movie decoded into
// frames that the stimulus presenter shows flip by flip, its sound on the sound device from the
// first flip, and the "STIMPARAQVVIDEO" archive.
#pragma once

#include "afx/Geometry.h"
#include "afx/HResult.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "stimulus/items/stimulus_general/StimPara.h"

#include <atomic>
#include <memory>

class CArchive;
class CDirectSndDeviceqv;
class CMovieSound;
struct CMovieAudioFormat;
class CD3Dstimqv;
class CDC;
class CTriggerResponseFaceqv;
class CVideoPipeline;
class CWnd;
struct CVideoFrame;

class CStimParaqvV00 : public CStimParaqv {
  DECLARE_DYNAMIC(CStimParaqvV00)

 public:
  CStimParaqvV00();  // 3 trials, module 2600, name "Video"

  // Stores the video kind's trigger facade; 1.
  static int seTriggerResponseFace(CTriggerResponseFaceqv* face);
  // 1 for a success code, else 0.
  static int traceErrorMessage(HRESULT hr);

  int m_bCoInitialized = 0;  // 1 while this item holds an initialised decoder layer
  int m_nWaitSlice = 10;     // ms
  bool m_bFileReady = false;

  static CWnd* s_pWndStim;  // not owned
  static int s_nShowVideoMode;  // 0 centre, 1 stretch, 2 full screen
  static CTriggerResponseFaceqv* m_pTriggerResponseFaceqv;  // not owned
  // The presenter that shows the frames on the stimulus window; not owned.
  static CD3Dstimqv* s_pD3Dstim;
  // The sound device the movies' sound plays on (null: movies play without sound); not owned.
  static std::atomic<CDirectSndDeviceqv*> s_pDirectSndDevice;
};

class CStimParaqvVideo : public CStimParaqvV00 {
  DECLARE_DYNAMIC(CStimParaqvVideo)

 public:
  CStimParaqvVideo();
  ~CStimParaqvVideo() override;  // releases the pipeline

  // A new, empty pipeline (the previous one released); 0 when GStreamer cannot play.
  int initDirectShow();
  // Opens the movie at the source path (m_strNote) and prerolls its first frame, its sound
  // going to the sound device when one is set; the stimulus time and wait slice become the
  // movie's length in ms plus 10. 0 when it cannot be played.
  int renderFile();
  // Plays the movie into the window (or the stimulus window) with its sound, blocking until it
  // ends or a stop is requested; 1 for a stop or a playback failure, 0 when it ran to its end.
  int playCtrl(CWnd* wnd);
  // Back to the first frame; 0 without a pipeline.
  int resetPlayPosition();
  int releaseDirectShow();  // 1
  // The movie's length in ms, 0 without a rendered movie.
  double getVideoDuration();

  // Where the designer shows the movie in its video area (empty: the whole area).
  CRect m_rcDesignVideo;

 protected:
  // Draws one frame into the rectangle of the DC, the rest in the stimulus background colour.
  void drawFrame(CDC* dc, const CRect& client, const CRect& target, const CVideoFrame& frame);
  // The form the device wants the sound in; false without a device.
  static bool wantedSoundForm(CMovieAudioFormat* format);
  // The pipeline was opened with the sound as the device wants it now (or without, as wanted).
  bool soundFormCurrent() const;
  // With a movie that has sound and a device: starts the movie decoding and its sound feeding
  // the device's buffer, which starts playing with startMovieSoundPlay; 0 otherwise.
  int startMovieSound();
  void startMovieSoundPlay();
  // Waits until the sound has played out (the movie's frames are over), at most until
  // `deadlineUs` or a stop; then stops it.
  void finishMovieSound(uint64_t deadlineUs);
  void stopMovieSound();
  std::unique_ptr<CVideoPipeline> m_pPipeline;
  std::unique_ptr<CMovieSound> m_pSound;
  uint32_t m_nSoundRate = 0;        // the sound form the pipeline was opened with (0: without)
  uint16_t m_nSoundChannels = 0;
  bool m_bRendered = false;  // the pipeline is open on the movie
  bool m_bAtStart = false;   // prerolled on the first frame, not yet played
};

class CStimParaqvVideo06Settings : public CStimParaqvVideo {
  DECLARE_DYNAMIC(CStimParaqvVideo06Settings)

 public:
  static int setWndStim(CWnd* wnd);  // 1
  static int setD3Dstim(CD3Dstimqv* presenter);  // 1
  static int setDirectSndDevice(CDirectSndDeviceqv* device);  // 1
  // Where the frames go in the window's client area by the show mode; 0 without a pipeline or
  // window.
  int setVideo2StimWnd(CWnd* wnd);
  int setVideo2DesignWnd(CWnd* wnd);

  // The rectangle the frames are drawn into (empty: the whole target).
  CRect m_rcStimVideo;

 protected:
  // The movie's native size, 0 x 0 without a prerolled frame.
  CSize nativeVideoSize();
  bool m_bFullScreen = false;  // show mode 2: the frame fills the whole back buffer
};

class CStimParaqvVideo08Stim : public CStimParaqvVideo06Settings {
  DECLARE_DYNAMIC(CStimParaqvVideo08Stim)

 public:
  // Opens and prerolls the movie so that the onset waits on nothing but the flip; 0 when it
  // cannot be played.
  int stimPreparation();
  // Prerolls (when not done), waits for the previous presentation, presents the first frame,
  // starts the movie's sound and sends the trigger once the flip is confirmed, stamps and logs,
  // then presents every frame at its time from that flip until the end (and the sound's end) or
  // a stop. 0 when nothing could be shown (no trigger); 0 also when playback broke off with an
  // error.
  int sendStim(DWORD& t) override;
  int sendInterval(DWORD& t) override;
  int stimClean();  // 1

 private:
  int presentFrame(const CVideoFrame& frame);
};

class CStimParaqvVideo09File : public CStimParaqvVideo08Stim {
  DECLARE_DYNAMIC(CStimParaqvVideo09File)

 public:
  static constexpr const char* kTag = "STIMPARAQVVIDEO";
  static constexpr int kVersion20080403 = 20080403;

  // The record; a load reads it whole before it changes the item (0 for a wrong tag, with its
  // message, another version or a damaged record), then checks that the movie is there.
  int serialize(CArchive& ar) override;
  int openVideoFile(const CString& path);
  int openVideoFilePro();
  int checkVideoFile();
  // A plain open dialog; the chosen path into the buffer of 260 characters; the dialog's result.
  int getOpenMovieFiel(wchar_t* buffer);

  static int s_nFilterIndex;

 private:
  int serialize20080403(CArchive& ar);
};

class CStimParaqvVideoqv : public CStimParaqvVideo09File {
  DECLARE_DYNAMIC(CStimParaqvVideoqv)
};
