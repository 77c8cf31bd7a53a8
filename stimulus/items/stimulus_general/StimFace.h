// CStimFace ... CStimFaceqv: the facade through which the sequencer handles a paradigm item: it
// owns the item's parameters and forwards to them, with fixed answers when it has none.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CResponsePackageqv;
class CStimParaqv;
class CTriggerPackageqv;
class CTriggerResponseFaceqv;

class CStimFace : public CObject {
  DECLARE_DYNAMIC(CStimFace)

 public:
  CStimFace() = default;
  ~CStimFace() override;  // deletes the parameters
  CStimFace(const CStimFace&) = delete;
  CStimFace& operator=(const CStimFace&) = delete;

  CStimParaqv* getStimParaqv() const { return m_pStimParaqv; }
  // Replaces the pointer; the previous parameters are not deleted. 1.
  int setStimParaqv(CStimParaqv* para);

  CString getStimName() const;  // "Wrong Module" without parameters
  int setStimName(const CString& name);
  float getStimTime() const;  // 1.0 without parameters
  float getIntvlTime() const;
  int setStimTime(float ms);
  int setIntvlTime(float ms);
  int getTrials() const;  // 1 without parameters
  int setTrials(int trials);
  int getListItemId() const;  // -1 without parameters
  int setListItemId(int id);
  int hasInterval() const;  // 1 without parameters
  UINT getStimModule() const;
  // "Visual", "Auditory", "Video", "Sensory", "Motorr", "Parallel", "Link", "Decision", "Unknown".
  CString getModeName() const;
  static CString modeNameOf(int module);

 protected:
  CStimParaqv* m_pStimParaqv = nullptr;  // owned
};

class CStimFace0Prcs : public CStimFace {
  DECLARE_DYNAMIC(CStimFace0Prcs)

 public:
  int hasSelfRandomStimTime() const;
  int hasSelfRandomStimIntvl() const;
  float getSelfRandomStimTime() const;  // 0.0 without parameters
  float getSelfRandomStimIntvl() const;
  CString getSelfRandomInfoStimTime() const;  // "NULL" without parameters
  CString getSelfRandomInfoStimIntvl() const;
  // Draws a self-random time and makes it the stimulus (interval) time; 1 when it did.
  int checkSetSelfRandomStimTime();
  int checkSetSelfRandomIntvltime();
  // 1 while trials are left (counting one when `count`), else 0.
  int hasMoreTrial2Show(int count);
  int resetTrialShowed();
};

class CStimFace1Response : public CStimFace0Prcs {
  DECLARE_DYNAMIC(CStimFace1Response)

 public:
  virtual int checkResponse(CResponsePackageqv* pkg);
  CString getResponseDevices() const;
  int getTotalResponsePkgs() const;
  int resetRunTimeRspPkg();
};

class CStimFace2Trigger : public CStimFace1Response {
  DECLARE_DYNAMIC(CStimFace2Trigger)

 public:
  CString getTriggerInfo() const;
  CTriggerPackageqv* getTriggerPackage() const;
  int setTriggerPackage(CTriggerPackageqv* pkg);
  int setupTriggerPkg();
  int setTrgValue2TrgPkg(int nt, int pp, int sp, int usb);
  int getTrigPkgValue(int& nt, int& pp, int& sp, int& usb) const;
  static int setTrigResponseFace(CTriggerResponseFaceqv* face);
};

class CStimFace6Stim : public CStimFace2Trigger {
  DECLARE_DYNAMIC(CStimFace6Stim)

 public:
  static int setRTStimTimePoint(DWORD t);
  static int setRTNextWaitTime(DWORD ms);
  virtual int stimPreparation(int mode) = 0;
  virtual int sendStim(DWORD& t) = 0;
  virtual int sendInterval(DWORD& t) = 0;
  virtual int stimClean() = 0;
};

class CStimFace9File : public CStimFace6Stim {
  DECLARE_DYNAMIC(CStimFace9File)

 public:
  // Says that a derived facade should have replaced it, then stores or loads the parameters.
  virtual int serialize(CArchive& ar);
};

class CStimFaceqv : public CStimFace9File {
  DECLARE_DYNAMIC(CStimFaceqv)

 public:
  // The basic setup dialog on the parameters; its result, 0 without parameters.
  int showBasicStimSetup(bool lockName);
};
