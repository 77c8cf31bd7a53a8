// CStimFaceqvAuditory ... CStimFaceqvAuditoryqv: the facade of the auditory item. It owns one
// set of auditory parameters, made on demand, forwards the run-time calls to them, keeps them in
// its "STIMFACEAUDITORY" archive and opens the designer dialogs, the recorder, the sound editor
// and the notice-sound dialog.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "stimulus/items/stimulus_general/StimFace.h"

class CArchive;
class CDirectSndDeviceqv;
class CSndEditorFaceqv;
class CSoundBankx;
class CStimParaqvAuditoryqv;

class CStimFaceqvAuditory : public CStimFaceqv {
  DECLARE_DYNAMIC(CStimFaceqvAuditory)

 public:
  CStimFaceqvAuditory() = default;
  ~CStimFaceqvAuditory() override;

  static int setDirectSndDevice(CDirectSndDeviceqv* device);
  float getPlayTime() const;
  int _cleanStimParaqvData();
  CStimParaqvAuditoryqv* getAuditoryParaqv() const { return m_pStimParaqvAuditoryqv; }

 protected:
  CStimParaqvAuditoryqv* getStimParaqvAuditoryqv() const { return m_pStimParaqvAuditoryqv; }
  // Makes the parameters when there are none; null (with "Not enough memory!" when `say`) when
  // that fails.
  CStimParaqvAuditoryqv* createParaqv(bool say);
  // Both pointers to new parameters (the old ones deleted).
  void adoptParaqv(CStimParaqvAuditoryqv* para);

  CStimParaqvAuditoryqv* m_pStimParaqvAuditoryqv = nullptr;  // owned, the same as m_pStimParaqv
  CSndEditorFaceqv* m_pSndEditorFaceqv = nullptr;            // owned
};

class CStimFaceqvAuditory04Data : public CStimFaceqvAuditory {
  DECLARE_DYNAMIC(CStimFaceqvAuditory04Data)

 public:
  int loadSndFile();
  int openSndFile(const CString& path);
  int setSndData(CSoundBankx* sound);
};

class CStimFaceqvAuditory06Settings : public CStimFaceqvAuditory04Data {
  DECLARE_DYNAMIC(CStimFaceqvAuditory06Settings)

 public:
  using EditorCallback = int (*)(int, void*);
  int designAuditoryStimqv();
  int showDlgSnd3DSettings(bool create);
  int showDlgSndDsndSetting(bool create);
  int showSoundDeck(bool create);
  int showSndEditorMainWnd(EditorCallback callback);
};

class CStimFaceqvAuditory07PlayLoop : public CStimFaceqvAuditory06Settings {
  DECLARE_DYNAMIC(CStimFaceqvAuditory07PlayLoop)

 public:
  int playLoop();
  int stopLoop();
};

class CStimFaceqvAuditory08Stim : public CStimFaceqvAuditory07PlayLoop {
  DECLARE_DYNAMIC(CStimFaceqvAuditory08Stim)

 public:
  int stimPreparation(int mode) override;
  int sendStim(DWORD& t) override;
  int sendInterval(DWORD& t) override;
  int stimClean() override;
};

class CStimFaceqvAuditory09File : public CStimFaceqvAuditory08Stim {
  DECLARE_DYNAMIC(CStimFaceqvAuditory09File)

 public:
  static constexpr const char* kTag = "STIMFACEAUDITORY";
  static constexpr int kVersion = 20050818;

  // A load reads into new parameters and puts them in place only when the whole record was
  // read; a refused or damaged record returns 0 and leaves the facade's parameters as they were.
  int serialize(CArchive& ar) override;
  // An entry of the older layout: the parameters' archive with no facade header. Storing
  // writes nothing.
  int serialize20050818_obsolete(CArchive& ar);

 private:
  int serialize20050818(CArchive& ar);
};

class CStimFaceqvAuditoryqv : public CStimFaceqvAuditory09File {
  DECLARE_DYNAMIC(CStimFaceqvAuditoryqv)

 public:
  int deliveryNoticeSound();
  // The notice dialog on the parameters (made when absent, put in 2D mode); 0.
  int setupNoticeSound();
};
