// CStimParaMotor ... CStimParaMotorqv and CStimFaceqvMotor ... CStimFaceqvMotorqv: the motor
// item, which turns key presses during its stimulus into the triggers their key sets choose,
// with its two archives.
#pragma once

#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimFaceOf.h"
#include "stimulus/items/stimulus_general/StimPara.h"

#include <atomic>
#include <memory>

class CTriggerResponseFaceqv;

// Press modes.
enum MotorPressMode : int {
  kMotorAnyMovement = 0,
  kMotorOneMovement = 1,
  kMotorTwoMovements = 2,
  kMotorTenMovements = 3,
};

class CStimParaMotor : public CStimParaqv {
  DECLARE_DYNAMIC(CStimParaMotor)

 public:
  static constexpr int kTenSets = 10;

  CStimParaMotor();  // name "Motor", module 4000
  CStimParaMotor(const CStimParaMotor& other);  // the copy gets its own packages
  CStimParaMotor& operator=(const CStimParaMotor& other);
  ~CStimParaMotor() override;

  // What each key set sends, as text ("Non" without a trigger facade).
  CString getTriggerInfo() override;

  // Whether the key code is one of the set's characters (compared as codes, never narrowed).
  static bool keySetHolds(const CString& keys, int keyCode);

  int m_nKeypadEnabled = 1;
  std::atomic<int> m_nPressCount{0};  // written by the responding thread, polled by the run thread
  int m_nPressMode = kMotorAnyMovement;
  DWORD m_dwWaitTime = 3000;
  std::unique_ptr<CTriggerPackageqv> m_pOneSetPkg;
  CString m_strOneSetKeys{"1234567890"};
  std::unique_ptr<CTriggerPackageqv> m_pLeftPkg;
  std::unique_ptr<CTriggerPackageqv> m_pRightPkg;
  CString m_strLeftKeys{"12345"};
  CString m_strRightKeys{"67890"};
  std::unique_ptr<CTriggerPackageqv> m_pTenPkg[kTenSets];
  CString m_strTenKeys[kTenSets];

 protected:
  // Sends the package the pressed key chooses; the send's result (0 when nothing was sent).
  int processingMotorKeyboard(CResponsePackageqv* pkg);

 private:
  void copyMotorFrom(const CStimParaMotor& other);
};

class CStimParaMotor8Stim : public CStimParaMotor {
  DECLARE_DYNAMIC(CStimParaMotor8Stim)

 public:
  CStimParaMotor8Stim() = default;
  CStimParaMotor8Stim(const CStimParaMotor8Stim& other);
  CStimParaMotor8Stim& operator=(const CStimParaMotor8Stim& other);

  int checkResponse(CResponsePackageqv* pkg) override;
  // Waits for the previous presentation, then up to the wait time for an accepted press; logs
  // the press as the stimulus. 1; 0 when the run is stopped.
  int sendStim(DWORD& t) override;
  int sendInterval(DWORD& t) override;

  std::atomic<DWORD> m_dwPressTime{0};
};

class CStimParaMotor9File : public CStimParaMotor8Stim {
  DECLARE_DYNAMIC(CStimParaMotor9File)

 public:
  static constexpr const char* kTag = "STIMPARAMOTOR";
  static constexpr int kVersion20070307 = 20070307;
  static constexpr int kVersion20070326 = 20070326;
  // Stores version 20070326; reads 20070307 and 20070326. 1; 0 for a wrong tag or version (with
  // the message) or a damaged record, which leave the item as it was.
  int serialize(CArchive& ar) override;

 private:
  int serialize20070307(CArchive& ar);
  int serialize20070326(CArchive& ar);
};

class CStimParaMotorqv : public CStimParaMotor9File {
  DECLARE_DYNAMIC(CStimParaMotorqv)
};

class CStimFaceqvMotor : public CStimFaceParaOf<CStimParaMotorqv> {
  DECLARE_DYNAMIC(CStimFaceqvMotor)

 public:
  CStimParaMotorqv* getStimParaMotorqv(int create) { return paraOrNew(create, "Not enough memory!"); }
};

// Every run call goes to the parameters, which prepare and clean nothing.
class CStimFaceqvMotor8Stim : public CStimFaceRunOf<CStimFaceqvMotor, false> {
  DECLARE_DYNAMIC(CStimFaceqvMotor8Stim)
};

// Parameters already held read the record in place.
inline constexpr StimFaceArchive kMotorFaceArchive{"STIMFACEMOTOR", 20070307,
                                                 "CStimFaceqvMotor9File", true, true, "Not enough memory!"};

class CStimFaceqvMotor9File : public CStimFaceFileOf<CStimFaceqvMotor8Stim, kMotorFaceArchive> {
  DECLARE_DYNAMIC(CStimFaceqvMotor9File)
};

class CStimFaceqvMotorqv : public CStimFaceqvMotor9File {
  DECLARE_DYNAMIC(CStimFaceqvMotorqv)

 public:
  // The "Keyboard Pressing Settings" dialog; 1 on OK. Parameters this call created are dropped
  // again when it is cancelled. A given facade becomes the items' trigger facade.
  int showStimMovementDlg(bool create, CTriggerResponseFaceqv* face);
};
