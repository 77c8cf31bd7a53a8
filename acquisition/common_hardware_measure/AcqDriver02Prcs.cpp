// The text services of the three shared boxes.
#include "acquisition/common_hardware_measure/AcqDriver.h"

#include "ui/RichInfo.h"

#include <new>

namespace {
// Read afresh on each call and shared by all drivers, so one driver's background search silences
// the boxes for every other. The flag is atomic because worker threads come through here as well.
bool muted() { return CAcqDriver::m_nSearchHdwrInbkgrnd.load() != 0; }

// Replaces the text instead of appending to it. The result 1 says that the box was not muted, not
// that its calls succeeded.
int setBox(CRichInfoqv& box, const CString& text, const char* title, COLORREF background, COLORREF second) {
  if (muted()) return 0;
  box.setInfoTitle(text, CString(title), 1);
  box.setReColor(background, second);
  return 1;
}

// The box frees the posted copy once it has appended it (or here when it has no window).
int postBox(CRichInfoqv& box, const CString& text) {
  // Tested before the copy is made, so a muted call has nothing to free.
  if (muted()) return 0;
  // The caller's text may be gone before the user-interface thread handles the message, so the
  // message carries a heap copy.
  CString* copy = new (std::nothrow) CString(text);
  if (!copy) return 0;
  return box.postMsg2addInfo(kMsgAcqDriverAddInfo, reinterpret_cast<WPARAM>(copy), 0);
}
}  // namespace

int CAcqDriver02Prcs::addInfoErr(CString text) { return muted() ? 0 : m_reDrvErr.addResult(text, 1); }
int CAcqDriver02Prcs::addInfoStatus(CString text) { return muted() ? 0 : m_reDrvStat.addResult(text, 1); }
int CAcqDriver02Prcs::addSnsData(CString text) { return muted() ? 0 : m_reDrvData.addResult(text, 1); }

int CAcqDriver02Prcs::setInfoErr(CString text) {
  return setBox(m_reDrvErr, text, "Error Message", RGB(255, 200, 200), RGB(255, 0, 0));
}
int CAcqDriver02Prcs::setInfoStatus(CString text) {
  return setBox(m_reDrvStat, text, "Sensor Status", RGB(200, 255, 200), RGB(0, 255, 0));
}
int CAcqDriver02Prcs::setSnsData(CString text) {
  return setBox(m_reDrvData, text, "Online Data", RGB(200, 200, 255), RGB(0, 0, 255));
}

int CAcqDriver02Prcs::showError() { return muted() ? 0 : m_reDrvErr.showRichInfo03(); }
int CAcqDriver02Prcs::showStatus() { return muted() ? 0 : m_reDrvStat.showRichInfo03(); }
int CAcqDriver02Prcs::showData() { return muted() ? 0 : m_reDrvData.showRichInfo03(); }

int CAcqDriver02Prcs::postError(CString text) { return postBox(m_reDrvErr, text); }
int CAcqDriver02Prcs::postStatus(CString text) { return postBox(m_reDrvStat, text); }
int CAcqDriver02Prcs::postSnsData(CString text) { return postBox(m_reDrvData, text); }

int CAcqDriver02Prcs::setSearchHdwr2Bkgrnd(int on) {
  // A plain value, not a nesting count: after two calls with 1, a single call with 0 unmutes the
  // boxes.
  m_nSearchHdwrInbkgrnd.store(on);
  return on;
}

int CAcqDriver02Prcs::isSearchHdwrBkgrnd() { return m_nSearchHdwrInbkgrnd.load(); }
