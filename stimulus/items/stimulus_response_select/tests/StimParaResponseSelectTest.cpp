// The response-select item: matching, consequences, its archives and their refusals.
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "afx/Archive.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

CResponsePackageqv* keyPkg(int code, const char* text) {
  auto* p = new CResponsePackageqv;
  p->m_nResponseDevice = kRespDeviceKeyboard;
  p->m_nKeyCode = code;
  p->m_strKeyStrokes = CString(text);
  return p;
}

TEST(ResponseSelectMatch, KeyboardAndMouse) {
  CStimParaqvResponseSelectqv item;
  EXPECT_EQ(item.m_nStimModule, 7000);
  EXPECT_EQ(item.getStimName(), CString("Response Selection"));
  CResponsePackageqv* first = keyPkg(49, "a");
  CResponsePackageqv* second = keyPkg(50, "b");
  item.addOwnedResponsePkg(first);
  item.addOwnedResponsePkg(second);
  auto* mouse = new CResponsePackageqv;
  mouse->m_nResponseDevice = kRespDeviceMouse;
  mouse->m_nMouseButtonId = kRespMouseLeft;
  item.addOwnedResponsePkg(mouse);
  item.setResultStim(second, new CStimFaceqvResponseSelectqv);

  CResponsePackageqv in;
  in.m_nResponseDevice = kRespDeviceKeyboard;
  in.m_nKeyStrokeCount = 1;
  in.m_nKeyCode = 50;
  in.m_strKeyStrokes = CString("x");
  EXPECT_EQ(item.checkResponse(&in), 2);
  EXPECT_EQ(item.getMatchedRspPkg(), second);

  CResponsePackageqv click;
  click.m_nResponseDevice = kRespDeviceMouse;
  click.m_nMouseButtonId = kRespMouseLeft;
  click.m_nMouseActionId = 3;
  EXPECT_EQ(item.checkResponse(&click), 0);
  EXPECT_EQ(item.getMatchedRspPkg(), mouse);

  CResponsePackageqv other;
  other.m_nResponseDevice = kRespDeviceSerial;
  EXPECT_EQ(item.checkResponse(&other), 0);
  EXPECT_EQ(item.checkResponse(nullptr), 0);
}

TEST(ResponseSelectArchive, RoundTripAndTruncation) {
  testsupport::MessageBoxRecorder boxes;
  CStimParaqvResponseSelectqv item;
  item.m_bWaitResponse = 1;
  item.m_dwMaxWaitTime = 1234;
  item.addStimResponseSelect(new CStimFaceqvResponseSelectqv);
  CResponsePackageqv* p = keyPkg(51, "c");
  item.addOwnedResponsePkg(p);
  item.setResultTrig(p, new CTriggerPackageqv);
  item.setOwnedNoActionPkg(new CResponsePackageqv);
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return item.serialize(ar); });

  CStimParaqvResponseSelectqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1)
      << boxes.last().toUtf8();
  EXPECT_EQ(back.m_bWaitResponse, 1);
  EXPECT_EQ(back.m_dwMaxWaitTime, 1234u);
  ASSERT_EQ(back.getTotalResponsePkgs(), 1);
  EXPECT_EQ(back.getResponsePkg(0)->m_nKeyCode, 51);
  EXPECT_NE(back.getResultTrig(back.getResponsePkg(0)), nullptr);
  EXPECT_NE(back.getDefaultNoActionResponsePkg(), nullptr);
  EXPECT_NE(back.getStimResponseSelect4Index(0), nullptr);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return back.serialize(ar); }), bytes);

  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    CStimParaqvResponseSelectqv t;
    EXPECT_EQ(testsupport::loadWith(cut, [&](CArchive& ar) { return t.serialize(ar); }), 0) << n;
    EXPECT_EQ(t.getTotalResponsePkgs(), 0);
  }
}

}  // namespace
