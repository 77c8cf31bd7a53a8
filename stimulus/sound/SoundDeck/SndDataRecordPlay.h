// CSndDataRecordPlayqv ... CSndDataRecordPlayqvx: one sound object bound to the sound devices:
// recorded from the default capture device (one-shot, or with the record settings dialog) and
// played through the shared output device; the layer also opens the large-file player and the
// stream recorder windows.
#pragma once

#include "stimulus/sound/SoundBank/SoundBank.h"

#include "dsound/DSound.h"

#include "afx/Object.h"
#include "afx/Types.h"

class CWnd;
class CDlgDSndCapturePro;
class CDlgSoundStreamPlay;
class CDlgSoundStreamRecord;
class CDirectSnd3DBuffqv;
class CDirectSndDeviceqv;
class CDSndCaptureqvx;

// The one-shot recording size: 45.35 s of 44.1 kHz stereo 16-bit sound.
inline constexpr DWORD kOneShotRecordBytes = 8000000;

class CSndDataRecordPlayqv : public CObject {
 public:
  CSndDataRecordPlayqv();
  ~CSndDataRecordPlayqv() override;
  CSndDataRecordPlayqv(const CSndDataRecordPlayqv&) = delete;
  CSndDataRecordPlayqv& operator=(const CSndDataRecordPlayqv&) = delete;

  // Deletes the current sound when it is owned, then holds `sound` (not owned); 1.
  int setSndData(CSoundBankx* sound);
  CSoundBankx* getSndData() const { return m_pSoundBank; }
  int isSndDataOwned() const { return m_bOwnSndData; }
  // The record settings dialog of the process, null before its first use.
  static CDlgDSndCapturePro* getRecordSettingsDialog() { return m_pDlgDSndCapturePro; }

 protected:
  // Makes an owned sound when the object has none.
  void ensureSndData();

  CSoundBankx* m_pSoundBank = nullptr;
  int m_bOwnSndData = 0;
  static CDlgDSndCapturePro* m_pDlgDSndCapturePro;
};

class CSndDataRecordPlayqv2Rdsnd : public CSndDataRecordPlayqv {
 public:
  CSndDataRecordPlayqv2Rdsnd();
  // The shared capture object is deleted with the last record/play object, so that no
  // object's destruction takes it away from another one that still records.
  ~CSndDataRecordPlayqv2Rdsnd() override;
  // Deletes the shared capture object; 1.
  static int killDirectSndCpture();
  static CDSndCaptureqvx* getDSndCapture() { return m_pDSndCaptureqvx; }

 protected:
  static CDSndCaptureqvx* ensureCapture();
  int recordBeginDsnd(int mode);
  int recordUpdateDsnd();
  int recordStopDsnd();
  int recordBeginProDsnd(DWORD bytes, WAVEFORMATEX wfx, int mode);

  static CDSndCaptureqvx* m_pDSndCaptureqvx;
  static int m_nInstances;
};

class CSndDataRecordPlayqv3R : public CSndDataRecordPlayqv2Rdsnd {
 public:
  int recordBegin(CWnd* wnd, int mode);
  // Asks for the record settings, then prepares (does not start) the capture.
  int recordBeginPro(CWnd* wnd, int mode);
  int recordUpdate();
  int recordStop();
  int getRecordMode() const { return m_nRecordMode; }

 protected:
  // 0 when the user cancels replacing sound data of another format.
  int checkOld_NewRecordWfx(WAVEFORMATEX wfx);

  int m_nRecordMode = 1;
};

class CSndDataRecordPlayqv4Pdsnd : public CSndDataRecordPlayqv3R {
 public:
  CSndDataRecordPlayqv4Pdsnd();
  ~CSndDataRecordPlayqv4Pdsnd() override;
  static int setDirectSndDevice(CDirectSndDeviceqv* device);
  static CDirectSndDeviceqv* getDirectSndDevice() { return m_pDirectSndDeviceqv; }
  int isPlaying() const { return m_bPlaying; }
  CDirectSnd3DBuffqv* getPlayBuffer() const { return m_pDSnd3DBuff; }

 protected:
  int playStandbyDSnd();
  int playStandbyProDSnd();
  int playBeginDSnd();
  int playBeginLoopDSnd();
  int playBeginProDSnd();
  int playStopDSnd();

  int m_bPlaying = 0;
  CDirectSnd3DBuffqv* m_pDSnd3DBuff = nullptr;
  static CDirectSndDeviceqv* m_pDirectSndDeviceqv;

 private:
  // Stops counting as playing; 1 when there is a sound and a device to play it on, else 0 with
  // the message.
  int playableDSnd();
  int playBeginWith(bool pro, bool loop);
};

class CSndDataRecordPlayqv6P : public CSndDataRecordPlayqv4Pdsnd {
 public:
  // The window and the integer arguments are not used by the play.
  int playBegin(const CWnd* wnd, int from, int to);
  int playBeginLoop(const CWnd* wnd, int from, int to);
  int playBeginPro(const CWnd* wnd, int mode);
  int playStop();
  int getPlayPosition() const { return 0; }
};

class CSndDataRecordPlayqvx : public CSndDataRecordPlayqv6P {
 public:
  ~CSndDataRecordPlayqvx() override;
  // Opens the large-file player window (one per process); 1.
  int playStreamqv();
  // Opens the stream recorder: modal (1 when left with OK) or modeless (1).
  int recordStreamqv(bool modal);
  static CDlgSoundStreamPlay* getPlayStreamWindow() { return m_pPlayStream; }
  static CDlgSoundStreamRecord* getRecordStreamWindow() { return m_pRecordStream; }
  // Deletes the two windows (the end of the program, and tests).
  static void closeStreamWindows();

 protected:
  static CDlgSoundStreamRecord* m_pRecordStream;
  static CDlgSoundStreamPlay* m_pPlayStream;
};
