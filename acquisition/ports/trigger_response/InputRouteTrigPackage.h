// The keypad input-route package: one expected keyboard response and four trigger packages; each
// key press is judged as a response, a match or a mismatch and the chosen trigger goes out
// through the trigger/response facade. With its "INPUTROUTETRIG" archive
// (CInputRouteTrigPackage ... CInputRouteTrigPackageqv).
#pragma once

#include "afx/String.h"

#include <memory>

class CArchive;
class CResponsePackageqv;
class CTriggerPackageqv;
class CTriggerResponseFace;

// The data, the facade through which everything is sent and the trigger setup entry. The package
// owns the five objects it points to; a copy gets its own copies of them.
class CInputRouteTrigPackage {
 public:
  // The facade through which the four triggers go and with which the trigger setup dialog opens;
  // set by CTriggerResponseFaceqv::setupResponse2TrigPackage. Not owned; the facade clears it
  // when it is destroyed.
  static CTriggerResponseFace* s_pTriggerResponseFace;

  CInputRouteTrigPackage();  // no objects, every flag false, typed string empty
  CInputRouteTrigPackage(const CInputRouteTrigPackage& other);
  CInputRouteTrigPackage& operator=(const CInputRouteTrigPackage& other);
  ~CInputRouteTrigPackage();

  // The "Setup a Trigger" dialog, modal, no parent, on s_pTriggerResponseFace and `pkg` (a fresh
  // default package, dropped afterwards, when null); 1 when closed with OK, else 0.
  int setupTrigPackage(CTriggerPackageqv* pkg);

  std::unique_ptr<CResponsePackageqv> m_pExpectedResponse;  // only its keyboard fields are used
  std::unique_ptr<CTriggerPackageqv> m_pNoResponseTrig;
  std::unique_ptr<CTriggerPackageqv> m_pResponseTrig;
  std::unique_ptr<CTriggerPackageqv> m_pMatchTrig;
  std::unique_ptr<CTriggerPackageqv> m_pMismatchTrig;
  bool m_bSendNoResponse = false;
  bool m_bSendResponse = false;
  bool m_bSendMatch = false;
  bool m_bSendMismatch = false;
  CString m_strTypedString;  // the keys collected in entire-string mode
  // Whether the stimulus core routes key presses at all; off until the user turns it on.
  bool m_bRouteSwitch = false;

 protected:
  // Copies the send flags, the five objects (deeply; an object the other lacks is dropped)
  // and the typed string.
  void assignRouting(const CInputRouteTrigPackage& other);
};

class CInputRouteTrigPackage01Keypad : public CInputRouteTrigPackage {
 public:
  // Creates the expected response when there is none ("Is memory enough?!" and 0 when that
  // fails), then sets it to the keyboard in mode 0; 1.
  int initKeyboardResponse();
  // Judges one received key press and sends the trigger chosen for it; the result of the last
  // send (0 without an expected response, or when nothing was to be sent).
  int routeKeyboardResponse2Trigger(CResponsePackageqv* received);

 protected:
  // The trigger of each case through s_pTriggerResponseFace, when its flag is set and the
  // package exists: the facade's result; else 0.
  int sendNoResponseTrigger();
  int sendResponseTrigger();
  int sendResponseMatchTrigger();
  int sendResponseMismatchTrigger();

 private:
  static int sendThroughFace(bool enabled, CTriggerPackageqv* pkg);
};

// The "INPUTROUTETRIG" archive, version 20061102 ("RESPONSE2ACTION" in any case is read too).
class CInputRouteTrigPackage09File : public CInputRouteTrigPackage01Keypad {
 public:
  static constexpr const char* kArchiveTag = "INPUTROUTETRIG";
  static constexpr const char* kOldArchiveTag = "RESPONSE2ACTION";
  static constexpr int kVersion20061102 = 20061102;

  // 1, or 0 for a wrong tag or version (with a message) and for a damaged or truncated archive,
  // which leave the package unchanged. A nested package that refuses its own part does not
  // stop the load.
  int serialize(CArchive& ar);

 private:
  int serialize20061102(CArchive& ar);
};

class CInputRouteTrigPackageqv : public CInputRouteTrigPackage09File {
 public:
  CInputRouteTrigPackageqv() = default;
  ~CInputRouteTrigPackageqv() = default;
  CInputRouteTrigPackageqv(const CInputRouteTrigPackageqv& other) = default;
  // Deep copy of the flags, the five objects and the typed string; the routing switch stays.
  CInputRouteTrigPackageqv& operator=(const CInputRouteTrigPackageqv& other);
};
