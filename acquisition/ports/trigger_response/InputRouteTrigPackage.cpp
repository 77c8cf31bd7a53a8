// The keypad input-route package: its data and deep copies, the keyboard routing and the
// "INPUTROUTETRIG" archive. The trigger setup entry is in InputRouteTrigPackageSetup.cpp.
#include "InputRouteTrigPackage.h"

#include "ResponsePackage.h"
#include "TriggerPackage.h"
#include "TriggerResponseFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <vector>

CTriggerResponseFace* CInputRouteTrigPackage::s_pTriggerResponseFace = nullptr;

namespace {

constexpr const char* kWrongFormat = "CInputRouteTrigPackage09File:: wrong file format!";

// Makes `mine` a copy of `theirs`: created when missing, dropped when the other has none.
template <class T>
void assignOwned(std::unique_ptr<T>& mine, const std::unique_ptr<T>& theirs) {
  if (!theirs) {
    mine.reset();
    return;
  }
  if (!mine) mine = std::make_unique<T>();
  *mine = *theirs;
}

}  // namespace

// --- data ---

CInputRouteTrigPackage::CInputRouteTrigPackage() = default;

CInputRouteTrigPackage::CInputRouteTrigPackage(const CInputRouteTrigPackage& other) { *this = other; }

CInputRouteTrigPackage& CInputRouteTrigPackage::operator=(const CInputRouteTrigPackage& other) {
  if (this == &other) return *this;
  assignRouting(other);
  m_bRouteSwitch = other.m_bRouteSwitch;
  return *this;
}

CInputRouteTrigPackage::~CInputRouteTrigPackage() = default;

void CInputRouteTrigPackage::assignRouting(const CInputRouteTrigPackage& other) {
  if (this == &other) return;
  m_bSendNoResponse = other.m_bSendNoResponse;
  m_bSendResponse = other.m_bSendResponse;
  m_bSendMatch = other.m_bSendMatch;
  m_bSendMismatch = other.m_bSendMismatch;
  assignOwned(m_pExpectedResponse, other.m_pExpectedResponse);
  assignOwned(m_pNoResponseTrig, other.m_pNoResponseTrig);
  assignOwned(m_pResponseTrig, other.m_pResponseTrig);
  assignOwned(m_pMatchTrig, other.m_pMatchTrig);
  assignOwned(m_pMismatchTrig, other.m_pMismatchTrig);
  m_strTypedString = other.m_strTypedString;
}

// --- keyboard routing ---

int CInputRouteTrigPackage01Keypad::initKeyboardResponse() {
  if (!m_pExpectedResponse) {
    m_pExpectedResponse.reset(new (std::nothrow) CResponsePackageqv);
    if (!m_pExpectedResponse) {
      AfxMessageBox("Is memory enough?!");
      return 0;
    }
  }
  m_pExpectedResponse->m_nResponseDevice = kRespDeviceKeyboard;
  m_pExpectedResponse->m_nKeyboardResponseMode = kRespKeyAny;
  return 1;
}

int CInputRouteTrigPackage01Keypad::sendThroughFace(bool enabled, CTriggerPackageqv* pkg) {
  if (!enabled || !pkg || !s_pTriggerResponseFace) return 0;
  return s_pTriggerResponseFace->sendTrigger(pkg);
}

int CInputRouteTrigPackage01Keypad::sendNoResponseTrigger() {
  return sendThroughFace(m_bSendNoResponse, m_pNoResponseTrig.get());
}

int CInputRouteTrigPackage01Keypad::sendResponseTrigger() {
  return sendThroughFace(m_bSendResponse, m_pResponseTrig.get());
}

int CInputRouteTrigPackage01Keypad::sendResponseMatchTrigger() {
  return sendThroughFace(m_bSendMatch, m_pMatchTrig.get());
}

int CInputRouteTrigPackage01Keypad::sendResponseMismatchTrigger() {
  return sendThroughFace(m_bSendMismatch, m_pMismatchTrig.get());
}

int CInputRouteTrigPackage01Keypad::routeKeyboardResponse2Trigger(CResponsePackageqv* received) {
  const CResponsePackageqv* expected = m_pExpectedResponse.get();
  if (!expected) return 0;
  if (!received || received->m_nResponseDevice != kRespDeviceKeyboard || received->m_nKeyStrokeCount <= 0)
    return sendNoResponseTrigger();
  const int response = sendResponseTrigger();
  CString key;
  key.Format("%c", received->m_nKeyCode);
  switch (expected->m_nKeyboardResponseMode) {
    case kRespKeyAny: return response;
    case kRespKeySpecific:
      return received->m_nKeyCode == expected->m_nKeyCode ? sendResponseMatchTrigger() : sendResponseMismatchTrigger();
    case kRespKeyEntireString: {
      m_strTypedString += key;
      if (m_strTypedString.GetLength() != expected->m_strKeyStrokes.GetLength()) return 0;
      const bool same = m_strTypedString.Compare(expected->m_strKeyStrokes) == 0;
      m_strTypedString.Empty();
      return same ? sendResponseMatchTrigger() : sendResponseMismatchTrigger();
    }
    case kRespKeyInString:
      // A key that is not one text unit (none, or a pair) is never in the string.
      return key.GetLength() == 1 && expected->m_strKeyStrokes.Find(key.GetAt(0)) >= 0 ? sendResponseMatchTrigger()
                                                                                        : sendResponseMismatchTrigger();
    default: return 0;
  }
}

// --- archive ---

namespace {

// One owned object behind its present flag. Loading: 1 creates the object when missing and loads
// it, 0 drops it, any other flag leaves it as it is and reads on. A part the object refuses with
// its message does not stop the load; one it refuses without a message gives false, which ends
// the package's load with 0.
template <class T>
bool exchangeOwned(CArchive& ar, std::unique_ptr<T>& object) {
  if (ar.IsStoring()) {
    ar << int(object ? 1 : 0);
    if (object) object->serialize(ar);
    return true;
  }
  int present = 0;
  ar >> present;
  if (present == 0) {
    object.reset();
    return true;
  }
  // Any other flag names neither: the object stays as it is and the load reads on.
  if (present != 1) return true;
  if (!object) object = std::make_unique<T>();
  int loaded = 0;
  std::vector<CString> refusals;
  {
    CHeldMessages held;
    loaded = object->serialize(ar);
    refusals = held.TakeTexts();
  }
  for (const CString& text : refusals) AfxMessageBox(text);
  return loaded || !refusals.empty();
}

}  // namespace

int CInputRouteTrigPackage09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kArchiveTag) << int(kVersion20061102);
    return serialize20061102(ar);
  }
  // Loaded into a copy, so that a refused file leaves the package as it was; objects the package
  // holds are loaded over (fields an old nested version lacks keep their values). An archive that
  // ends early raises its exception to the caller.
  CInputRouteTrigPackage09File loaded(*this);
  CString tag;
  ar >> tag;
  if (tag.Compare(CString(kArchiveTag)) != 0 && tag.CompareNoCase(CString(kOldArchiveTag)) != 0) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion20061102) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  if (!loaded.serialize20061102(ar)) return 0;
  // Into the objects the package already holds, so that they stay where they are.
  assignRouting(loaded);
  m_bRouteSwitch = loaded.m_bRouteSwitch;
  return 1;
}

int CInputRouteTrigPackage09File::serialize20061102(CArchive& ar) {
  exchange(ar, m_bSendNoResponse);
  exchange(ar, m_bSendMatch);
  exchange(ar, m_bSendMismatch);
  exchange(ar, m_bSendResponse);
  exchange(ar, m_strTypedString);
  exchange(ar, m_bRouteSwitch);
  if (!exchangeOwned(ar, m_pExpectedResponse)) return 0;
  if (!exchangeOwned(ar, m_pNoResponseTrig)) return 0;
  if (!exchangeOwned(ar, m_pResponseTrig)) return 0;
  if (!exchangeOwned(ar, m_pMatchTrig)) return 0;
  return exchangeOwned(ar, m_pMismatchTrig) ? 1 : 0;
}

// --- complete class ---

CInputRouteTrigPackageqv& CInputRouteTrigPackageqv::operator=(const CInputRouteTrigPackageqv& other) {
  assignRouting(other);
  return *this;
}
