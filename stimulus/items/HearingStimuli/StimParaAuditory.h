// CStimParaqvAuditory ... CStimParaqvAuditoryqv: the parameters of an auditory stimulus item:
// its sound, the 2D (ear-routed) and 3D play buffers, the settings dialogs, the background loop,
// the onset with its trigger at the sound's first sample, the notice sound and the
// "SNDSTIMPARMQV" archive.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "stimulus/items/stimulus_general/StimPara.h"
#include "stimulus/sound/sound_to_stimulus_auditory/Snd2StimAuditoryFace.h"

#include <atomic>
#include <cstdint>

class CArchive;
class CDirectSnd3DBuffqv;
class CDirectSndDeviceqv;
class CSoundBankx;

class CStimParaqvAuditory : public CStimParaqv {
  DECLARE_DYNAMIC(CStimParaqvAuditory)

 public:
  enum SoundMode : int { kMode2D = 2, kMode3D = 3 };
  enum SourceKind : int { kSourceNone = 0, kSourceFile = 1, kSourceMade = 2 };

  CStimParaqvAuditory();
  ~CStimParaqvAuditory() override;
  CStimParaqvAuditory(const CStimParaqvAuditory&) = delete;
  // Stimulus time, interval, trigger package, sound, name and trials.
  CStimParaqvAuditory& operator=(const CStimParaqvAuditory& other);

  // Refuses a time shorter than the sound, with its message.
  int setStimTime(float ms) override;

  int cleanData();
  // The sound's length in ms (stored; raises a shorter stimulus time to it + 1 ms); 0 without.
  float getPlayTime();
  char* getSndData() const { return m_sndHolder.getSndData(); }
  DWORD getSndDataSize() const { return m_sndHolder.getSndDataSize(); }
  WAVEFORMATEX getWfx() const { return m_sndHolder.getWfx(); }
  int hasSoundSource() const { return m_nSourceKind != kSourceNone ? 1 : 0; }
  int makeSineSnd();
  int makeSqureSnd();
  int makeWhiteNoise();
  int showDataInfo();

  CSnd2StimAuditoryFaceqv& getSndHolder() { return m_sndHolder; }
  int getSoundMode() const { return m_nSoundMode; }
  void setSoundMode(int mode) { m_nSoundMode = mode; }
  int getSourceKind() const { return m_nSourceKind; }

  // Not owned; one for every auditory item. Set on the user-interface thread, read by the run.
  static std::atomic<CDirectSndDeviceqv*> m_pDirectSndDeviceqv;

 protected:
  // The shared steps of the three generators; `kind` 0 sine, 1 square, 2 noise.
  int makeSound(int kind);

  CSnd2StimAuditoryFaceqv m_sndHolder;
  float m_fPlayTime = 0.0f;  // ms
  int m_nSourceKind = kSourceNone;
  int m_nSoundMode = kMode2D;
};

class CStimParaqvAuditory2DS : public CStimParaqvAuditory {
  DECLARE_DYNAMIC(CStimParaqvAuditory2DS)

 public:
  enum Ear : int { kEarBoth = 0, kEarLeft = 1, kEarRight = 2 };
  ~CStimParaqvAuditory2DS() override;

  int panCenter();
  int panMuteLeft();
  int panMuteRight();
  int setPan();
  int sndData2DSBuf2nd(DWORD* unused = nullptr);
  int setNewDSnd2DSBuffer2();
  int sendSndStimDS();
  int stopSndStimDS();
  int setSndPlayCtl();

  int getEar() const { return m_nEar; }
  void setEar(int ear) { m_nEar = ear; }
  CDirectSnd3DBuffqv* get2DBuffer() const { return m_p2DBuff; }

 protected:
  int m_nEar = kEarBoth;
  CDirectSnd3DBuffqv* m_p2DBuff = nullptr;  // owned
};

class CStimParaqvAuditory3DS3D : public CStimParaqvAuditory2DS {
  DECLARE_DYNAMIC(CStimParaqvAuditory3DS3D)

 public:
  ~CStimParaqvAuditory3DS3D() override;

  int changeStereo2Mono();
  int sndData2DirectSnd3D();
  int setNewD3DSndStim();
  int setSndStimMode3D();
  int setupD3DSnd();
  int setDirectSnd3Dparameters() { return setupD3DSnd(); }
  int sendSndStimDS3D();
  int stopSndStimDS3D();
  int showDirectSnd3DInfo();

  CDirectSnd3DBuffqv* get3DBuffer() const { return m_p3DBuff; }

 protected:
  CDirectSnd3DBuffqv* m_p3DBuff = nullptr;  // owned
};

class CStimParaqvAuditory4Data : public CStimParaqvAuditory3DS3D {
  DECLARE_DYNAMIC(CStimParaqvAuditory4Data)

 public:
  int loadSndFile();
  int openSndFile(const CString& path);
  int setSndData(CSoundBankx* sound);
  int _toDefaultWfx2c16b4k();
  int initDirectSndBuffer();
  int releaseDSndRelatedBuffer();
};

class CStimParaqvAuditory6Settings : public CStimParaqvAuditory4Data {
  DECLARE_DYNAMIC(CStimParaqvAuditory6Settings)

 public:
  int designAuditoryStimqv();
  int showDlgSndDsndSetting(bool unused = false);
  int showDlgSnd3DSettings(bool unused = false);
  int showSoundDeck(bool unused = false);
};

class CStimParaqvAuditory7PlayLoop : public CStimParaqvAuditory6Settings {
  DECLARE_DYNAMIC(CStimParaqvAuditory7PlayLoop)

 public:
  int playLoop();
  int stopLoop();
};

class CStimParaqvAuditory8Stim : public CStimParaqvAuditory7PlayLoop {
  DECLARE_DYNAMIC(CStimParaqvAuditory8Stim)

 public:
  // How long an onset waits for the device to take the sound's first samples.
  static constexpr uint64_t kFirstSampleTimeoutUs = 100'000;

  int stimPreparation(int unused);
  int stimClean();
  // Waits for the previous presentation, starts the sound, waits until the device has taken
  // its first samples, then sends the trigger, stamps and logs. 0 (no trigger, "trigger not
  // sent" in the log) when there is no buffer to play or the sound did not start.
  int sendStim(DWORD& t) override;
  int sendInterval(DWORD& t) override;
};

class CStimParaqvAuditory9File : public CStimParaqvAuditory8Stim {
  DECLARE_DYNAMIC(CStimParaqvAuditory9File)

 public:
  static constexpr const char* kTag = "SNDSTIMPARMQV";
  static constexpr int kVersion20040318 = 20040318;
  static constexpr int kVersion20050816 = 20050816;
  static constexpr int kVersion20060516 = 20060516;
  static constexpr int kVersion20140908 = 20140908;

  // Also the sound mode (not the ear, the source kind or any buffer).
  CStimParaqvAuditory9File& operator=(const CStimParaqvAuditory9File& other);

  // Stores or loads the record. A load that fails returns 0 and leaves the item as it was.
  int serialize(CArchive& ar) override;

 protected:
  int serialize20040318(CArchive& ar);
  int serialize20050816(CArchive& ar);
  int serialize20060516(CArchive& ar);
  int serialize20140908(CArchive& ar);

 private:
  int serializeBody(CArchive& ar, int version);
};

class CStimParaqvAuditoryqv : public CStimParaqvAuditory9File {
  DECLARE_DYNAMIC(CStimParaqvAuditoryqv)

 public:
  CStimParaqvAuditoryqv() = default;
  ~CStimParaqvAuditoryqv() override = default;
  CStimParaqvAuditoryqv& operator=(const CStimParaqvAuditoryqv& other);

  // Plays the 2D buffer for the stimulus time (preface and end note of a run): 0 when a run
  // stop is requested, 1 at the end or when the push-start key ends it early.
  int deliveryNoticeSound();
  int stopSndStim();
};
