// CStimFaceqvVideo ... CStimFaceqvVideoqv: the video item's facade, which owns its parameters,
// forwards the run-time calls to them, stores them in "STIMFACEVIDEO" and opens the designer.
#pragma once

#include "stimulus/items/stimulus_general/StimFace.h"

class CDirectSndDeviceqv;
class CStimParaqvVideoqv;
class CTriggerResponseFaceqv;
class CWnd;

class CStimFaceqvVideo : public CStimFaceqv {
  DECLARE_DYNAMIC(CStimFaceqvVideo)

 public:
  // Also the parameters' class-wide stimulus window; 1.
  static int setWndStim(CWnd* wnd);
  // The sound device every video item plays its movie's sound on (null: none); 1.
  static int setDirectSndDevice(CDirectSndDeviceqv* device);
  CStimParaqvVideoqv* getStimParaqvVideoqv() const { return m_pStimParaqvVideoqv; }
  int _cleanStimParaqvData();  // deletes the parameters; 1

 protected:
  // Takes ownership of new parameters (null: none), deleting the previous ones.
  void attach(CStimParaqvVideoqv* para);
  CStimParaqvVideoqv* m_pStimParaqvVideoqv = nullptr;  // the base's m_pStimParaqv
};

class CStimFaceqvVideo08Stim : public CStimFaceqvVideo {
  DECLARE_DYNAMIC(CStimFaceqvVideo08Stim)

 public:
  // Prerolls the movie; 0 without parameters or when the movie cannot be played.
  int stimPreparation(int mode) override;
  int sendStim(DWORD& t) override;
  int sendInterval(DWORD& t) override;
  int stimClean() override;
};

class CStimFaceqvVideo09File : public CStimFaceqvVideo08Stim {
  DECLARE_DYNAMIC(CStimFaceqvVideo09File)

 public:
  static constexpr const char* kTag = "STIMFACEVIDEO";
  static constexpr int kVersion20080402 = 20080402;
  // A load keeps the current parameters until new ones were read whole.
  int serialize(CArchive& ar) override;
  // New parameters on the movie; the current ones stay when it cannot be played (0).
  int openVideoFile(const CString& path);
  // New parameters on a movie the user chooses; the current ones stay on Cancel or when it
  // cannot be played (0).
  int openVideoFilePro();

 private:
  int serialize20080402(CArchive& ar);
};

class CStimFaceqvVideoqv : public CStimFaceqvVideo09File {
  DECLARE_DYNAMIC(CStimFaceqvVideoqv)

 public:
  // The designer on the parameters (created when absent and `create` is set); 1 on OK.
  int showDlgVideoSettings(int create, CTriggerResponseFaceqv* face);
};
