// The keypad input-route package: routing key presses to its four triggers through a facade
// whose network pipe reaches a loopback client, deep copies, and the "INPUTROUTETRIG" archive
// against the bytes of scripts/make_response_package_fixtures.py.
#include "acquisition/ports/trigger_response/InputRouteTrigPackage.h"

#include "acquisition/ports/trigger_response/DlgSetupTrigPackage.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afx/Archive.h"
#include "afx/File.h"
#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

#include "data/ResponsePackageFixture.inc"

std::vector<BYTE> bytesOf(const unsigned char* data, size_t size) { return std::vector<BYTE>(data, data + size); }

// A macro because sizeof has to see the array itself; inside a function the parameter would be a
// pointer and give the pointer's size.
#define FIXTURE(name) bytesOf(name, sizeof name)

// Works for any class with serialize(CArchive&). The archive buffers its output, so it is closed,
// and its scope left, before the bytes are taken out of the file.
template <class P>
std::vector<BYTE> store(P& p) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(p.serialize(ar), 1);
    ar.Close();
  }
  return file.Detach();
}

// Hands back the result of serialize() unchecked and lets exceptions through, so that callers can
// test a refusal (0) and a truncated archive (exception) alike.
int load(CInputRouteTrigPackageqv& p, const std::vector<BYTE>& bytes) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  return p.serialize(ar);
}

// The trigger codes the four packages send on NT1.
enum Code : int { kNoResponse = 1, kResponse = 2, kMatch = 3, kMismatch = 4 };

// The value doubles as a label: the client reads it back from the pipe, so a received 3 means that
// the match package was sent.
std::unique_ptr<CTriggerPackageqv> nt1Package(int value) {
  auto p = std::make_unique<CTriggerPackageqv>();
  p->m_routeValue[kTrigRouteNT1] = value;  // PP1 is on as well, but the facade has no parallel port
  return p;
}

// A facade whose first network pipe has a loopback client: what the routing sends arrives here
// as one little-endian int32 per trigger, in order.
class RoutedFace {
 public:
  // The order matters: the server must listen before its port can be asked for, and the client
  // must be connected before any trigger is sent. The facade becomes the routes' facade as the
  // last step.
  RoutedFace() {
    auto server = std::make_unique<CStimWinsockServerqv>();
    // Taken before the move below. From then on the facade owns the server, and this pointer is
    // good as long as m_face keeps it in slot 0.
    m_server = server.get();
    EXPECT_EQ(server->setServer(CString("127.0.0.1"), 0), 1);
    EXPECT_EQ(server->openNetPipe(), 1);
    EXPECT_EQ(m_face.setNetPipeSlot(0, std::move(server)), 1);
    m_client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The server was set up with port 0, which lets the system choose a free one, so the real
    // number has to be read back after opening.
    sa.sin_port = htons(uint16_t(m_server->getListenPort()));
    EXPECT_EQ(::connect(m_client, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // connect() can succeed while the connection is still waiting to be accepted. A trigger sent
    // that early might find no client, so this polls for up to 5 seconds.
    while (!m_server->isClientConnected() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(m_server->isClientConnected());
    CInputRouteTrigPackage::s_pTriggerResponseFace = &m_face;
  }
  // The pointer is cleared while m_face still exists; members are destroyed after this body has
  // run.
  ~RoutedFace() {
    CInputRouteTrigPackage::s_pTriggerResponseFace = nullptr;
    ::close(m_client);
  }
  RoutedFace(const RoutedFace&) = delete;
  RoutedFace& operator=(const RoutedFace&) = delete;

  // The codes that arrived: waits up to a second for `expected` of them, then briefly for more.
  std::vector<int> received(size_t expected) {
    std::vector<int> codes;
    std::vector<BYTE> bytes;
    // Appends whatever has arrived and returns true. A timeout, an error or a closed connection
    // gives false and ends the loop that called it.
    auto readSome = [&](int timeoutMs) {
      pollfd p{m_client, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      BYTE chunk[64];
      const ssize_t n = ::recv(m_client, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      bytes.insert(bytes.end(), chunk, chunk + n);
      return true;
    };
    // Each code takes 4 bytes, so two expected codes keep this reading until 8 bytes are in. The
    // 1000 ms limit applies to each wait. With 0 expected the loop is skipped.
    while (bytes.size() < expected * 4 && readSome(1000)) {
    }
    // Goes on until 20 ms pass in silence. This catches surplus triggers, which would otherwise go
    // unnoticed or turn up in the next step's result.
    while (readSome(20)) {
    }
    // Decoding waits until all bytes are in, because TCP keeps no message borders and a code may
    // be split over two reads. With 10 bytes, codes are taken at 0 and 4 and the last two bytes
    // are dropped.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
      int32_t v;
      std::memcpy(&v, &bytes[i], 4);
      codes.push_back(v);
    }
    return codes;
  }

 private:
  // Owns the server that m_server points to, so both pointers into it end with this member.
  CTriggerResponseFaceqv m_face;
  CStimWinsockServerqv* m_server = nullptr;
  int m_client = -1;
};

// A package expecting `mode` with every trigger present and enabled.
CInputRouteTrigPackageqv routedPackage(int mode, UINT key, const char* text) {
  CInputRouteTrigPackageqv p;
  // Has to come before the assignments below: it makes the expected response and sets the mode to
  // 0, which would undo a mode set earlier.
  EXPECT_EQ(p.initKeyboardResponse(), 1);
  p.m_pExpectedResponse->m_nKeyboardResponseMode = mode;
  p.m_pExpectedResponse->m_nKeyCode = int(key);
  p.m_pExpectedResponse->m_strKeyStrokes = text;
  p.m_pNoResponseTrig = nt1Package(kNoResponse);
  p.m_pResponseTrig = nt1Package(kResponse);
  p.m_pMatchTrig = nt1Package(kMatch);
  p.m_pMismatchTrig = nt1Package(kMismatch);
  p.m_bSendNoResponse = p.m_bSendResponse = p.m_bSendMatch = p.m_bSendMismatch = true;
  return p;
}

// Each key comes in a response of its own. A string typed over several keys is therefore gathered
// in the route package's m_strTypedString, not in the response.
CResponsePackageqv keyPress(UINT key) {
  CResponsePackageqv r;
  r.resetResponsePkg();
  r.recordKeystroke(key);
  return r;
}

}  // namespace

TEST(InputRouteTrigPackage, NewPackageAndKeyboardResponse) {
  CInputRouteTrigPackageqv p;
  EXPECT_FALSE(p.m_pExpectedResponse);
  EXPECT_FALSE(p.m_pNoResponseTrig || p.m_pResponseTrig || p.m_pMatchTrig || p.m_pMismatchTrig);
  EXPECT_FALSE(p.m_bSendNoResponse || p.m_bSendResponse || p.m_bSendMatch || p.m_bSendMismatch);
  EXPECT_FALSE(p.m_bRouteSwitch);
  EXPECT_TRUE(p.m_strTypedString.IsEmpty());
  CResponsePackageqv r = keyPress('a');
  EXPECT_EQ(p.routeKeyboardResponse2Trigger(&r), 0);  // no expected response

  ASSERT_EQ(p.initKeyboardResponse(), 1);
  ASSERT_TRUE(p.m_pExpectedResponse);
  EXPECT_EQ(p.m_pExpectedResponse->m_nResponseDevice, kRespDeviceKeyboard);
  EXPECT_EQ(p.m_pExpectedResponse->m_nKeyboardResponseMode, 0);
  // Kept to prove that the second initKeyboardResponse() reuses the object. That call resets the
  // mode from 2 to 0 but leaves the key code 'q' alone.
  CResponsePackageqv* same = p.m_pExpectedResponse.get();
  same->m_nKeyboardResponseMode = 2;
  same->m_nKeyCode = 'q';
  ASSERT_EQ(p.initKeyboardResponse(), 1);  // kept, set back to any key
  EXPECT_EQ(p.m_pExpectedResponse.get(), same);
  EXPECT_EQ(same->m_nKeyboardResponseMode, 0);
  EXPECT_EQ(same->m_nKeyCode, 'q');
}

// The steps of a case share one package, because mode 2 depends on the keys before. With "abc"
// expected, 'a' and 'b' send 2 and give 0; 'c' completes the string, sends 2 and then 3, and gives
// 1. The typed string is then cleared, so the following 'a', 'b', 'd' are compared as "abd" and
// end in a mismatch.
TEST(InputRouteTrigPackage, KeysAreRoutedByMode) {
  struct Step {
    UINT key;  // 0: a received package without keystrokes
    std::vector<int> sent;
    // Not a count of the codes sent. An unfinished string or an unknown mode gives 0 although the
    // response trigger went out, and a key that sends two codes still gives 1.
    int result;
  };
  struct Case {
    const char* what;
    int mode;
    UINT expectedKey;
    const char* expectedText;
    std::vector<Step> steps;
    // Empty in all cases but the one with an empty expected string: with no length to reach, the
    // keys are neither compared nor cleared, and "ab" remains.
    const char* typedAfter;
  } cases[] = {
      {"any key", 0, '1', "", {{'x', {kResponse}, 1}, {'y', {kResponse}, 1}}, ""},
      {"specific key", 1, 'A', "", {{'A', {kResponse, kMatch}, 1}, {'B', {kResponse, kMismatch}, 1}}, ""},
      {"entire string",
       2,
       '1',
       "abc",
       {{'a', {kResponse}, 0},
        {'b', {kResponse}, 0},
        {'c', {kResponse, kMatch}, 1},
        {'a', {kResponse}, 0},
        {'b', {kResponse}, 0},
        {'d', {kResponse, kMismatch}, 1}},
       ""},
      {"entire string, case matters", 2, '1', "aB", {{'a', {kResponse}, 0}, {'b', {kResponse, kMismatch}, 1}}, ""},
      {"empty expected string", 2, '1', "", {{'a', {kResponse}, 0}, {'b', {kResponse}, 0}}, "ab"},
      {"key in string", 3, '1', "123", {{'2', {kResponse, kMatch}, 1}, {'4', {kResponse, kMismatch}, 1}}, ""},
      {"no keystrokes", 1, 'A', "", {{0, {kNoResponse}, 1}}, ""},
      {"unknown mode", 7, 'A', "A", {{'A', {kResponse}, 0}}, ""},
  };
  RoutedFace face;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInputRouteTrigPackageqv p = routedPackage(c.mode, c.expectedKey, c.expectedText);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(char(s.key));
      CResponsePackageqv r = s.key ? keyPress(s.key) : CResponsePackageqv();
      // Marks the empty response as coming from the keyboard, so that the missing keystroke, and
      // not a foreign device, is what leads to the no-response trigger.
      if (!s.key) r.m_nResponseDevice = kRespDeviceKeyboard;
      EXPECT_EQ(p.routeKeyboardResponse2Trigger(&r), s.result);
      // Reading after every step also empties the socket, so the next step sees its own codes
      // alone. The comparison covers the order too: response before match or mismatch.
      EXPECT_EQ(face.received(s.sent.size()), s.sent);
    }
    EXPECT_EQ(p.m_strTypedString, CString(c.typedAfter));
  }
  // No received package, or one from another device: the no-response trigger.
  CInputRouteTrigPackageqv p = routedPackage(0, '1', "");
  CResponsePackageqv mouse;
  mouse.recordLeftMouseDown(CPoint(1, 1));
  EXPECT_EQ(p.routeKeyboardResponse2Trigger(nullptr), 1);
  EXPECT_EQ(p.routeKeyboardResponse2Trigger(&mouse), 1);
  // Both calls were made before this read, so their two codes are collected together.
  EXPECT_EQ(face.received(2), (std::vector<int>{kNoResponse, kNoResponse}));
}

TEST(InputRouteTrigPackage, DisabledOrMissingTriggersAndNoFaceSendNothing) {
  RoutedFace face;
  CInputRouteTrigPackageqv p = routedPackage(1, 'A', "");
  // With the response trigger off, the result depends on the match and mismatch triggers alone:
  // 'A' finds its match package and gives 1, while 'B' needs the mismatch package that was just
  // removed and gives 0.
  p.m_bSendResponse = false;
  p.m_pMismatchTrig.reset();
  CResponsePackageqv a = keyPress('A'), b = keyPress('B');
  EXPECT_EQ(p.routeKeyboardResponse2Trigger(&a), 1);
  EXPECT_EQ(p.routeKeyboardResponse2Trigger(&b), 0);
  // One code for the two key presses, which shows that 'B' sent nothing.
  EXPECT_EQ(face.received(1), std::vector<int>{kMatch});
  p.m_pMatchTrig->enableSendTrig(false);  // the package itself does not send: the facade gives 0
  EXPECT_EQ(p.routeKeyboardResponse2Trigger(&a), 0);
  EXPECT_TRUE(face.received(0).empty());

  // Without a facade nothing goes out, but the typed string still follows the keys.
  CInputRouteTrigPackage::s_pTriggerResponseFace = nullptr;
  CInputRouteTrigPackageqv q = routedPackage(2, '1', "ab");
  CResponsePackageqv ka = keyPress('a');
  EXPECT_EQ(q.routeKeyboardResponse2Trigger(&ka), 0);
  EXPECT_EQ(q.m_strTypedString, CString("a"));
  // The second key completes "ab". The typed string is cleared although no trigger could go out,
  // so the comparison does not depend on sending.
  CResponsePackageqv kb = keyPress('b');
  EXPECT_EQ(q.routeKeyboardResponse2Trigger(&kb), 0);
  EXPECT_TRUE(q.m_strTypedString.IsEmpty());
  EXPECT_TRUE(face.received(0).empty());
}

// The source lacks a mismatch trigger and the target has all four, so the assignment has to drop
// one object as well as load over the others.
TEST(InputRouteTrigPackage, CopiesOwnTheirObjects) {
  CInputRouteTrigPackageqv source = routedPackage(3, '7', "789");
  source.m_pMismatchTrig.reset();
  source.m_strTypedString = "7";
  source.m_bRouteSwitch = true;

  CInputRouteTrigPackageqv target = routedPackage(0, '1', "");
  // Set against the source's true: assignment must leave this switch false, whereas the copy
  // constructor further down takes it over as true.
  target.m_bRouteSwitch = false;
  CTriggerPackageqv* keptMatch = target.m_pMatchTrig.get();
  target = source;
  EXPECT_FALSE(target.m_pMismatchTrig);  // the source has none
  EXPECT_EQ(target.m_pMatchTrig.get(), keptMatch);  // loaded over, not replaced
  EXPECT_EQ(target.m_pMatchTrig->m_routeValue[kTrigRouteNT1], kMatch);
  EXPECT_EQ(target.m_pExpectedResponse->m_strKeyStrokes, CString("789"));
  EXPECT_EQ(target.m_strTypedString, CString("7"));
  EXPECT_FALSE(target.m_bRouteSwitch);  // the routing switch is not the package's to copy
  EXPECT_TRUE(target.m_bSendMatch);

  CInputRouteTrigPackageqv copy(source);
  EXPECT_TRUE(copy.m_bRouteSwitch);
  for (CInputRouteTrigPackageqv* c : {&target, &copy}) {
    EXPECT_NE(c->m_pExpectedResponse.get(), source.m_pExpectedResponse.get());
    EXPECT_NE(c->m_pResponseTrig.get(), source.m_pResponseTrig.get());
  }
  // The source is changed after copying. A copy that shared the response or the trigger would now
  // show "changed" or 99.
  source.m_pExpectedResponse->m_strKeyStrokes = "changed";
  source.m_pResponseTrig->m_routeValue[kTrigRouteNT1] = 99;
  EXPECT_EQ(copy.m_pExpectedResponse->m_strKeyStrokes, CString("789"));
  EXPECT_EQ(copy.m_pResponseTrig->m_routeValue[kTrigRouteNT1], kResponse);

  // Assigning a package without objects must empty the target rather than leave its old ones.
  CInputRouteTrigPackageqv empty;
  copy = empty;
  EXPECT_FALSE(copy.m_pExpectedResponse || copy.m_pNoResponseTrig || copy.m_pResponseTrig || copy.m_pMatchTrig);
  // Self-assignment must do no harm. The switch is still the true from the copy constructor, since
  // neither assignment touches it.
  copy = copy;
  EXPECT_TRUE(copy.m_bRouteSwitch);
}

TEST(InputRouteTrigPackageFile, LoadsEveryPartAndWritesTheSameBytes) {
  testsupport::MessageBoxRecorder boxes;
  CInputRouteTrigPackageqv p;
  // Both triggers are placed beforehand to tell two outcomes apart: an object the archive lacks is
  // removed, and one it holds is filled in place, at the same address.
  p.m_pResponseTrig = nt1Package(5);  // absent from the file: dropped
  p.m_pMatchTrig = nt1Package(6);     // present: loaded over
  CTriggerPackageqv* match = p.m_pMatchTrig.get();
  ASSERT_EQ(load(p, FIXTURE(kRoute20061102)), 1);
  EXPECT_TRUE(p.m_bSendNoResponse);
  EXPECT_FALSE(p.m_bSendMatch);
  EXPECT_TRUE(p.m_bSendMismatch);
  EXPECT_TRUE(p.m_bSendResponse);
  EXPECT_EQ(p.m_strTypedString, CString("xy"));
  EXPECT_TRUE(p.m_bRouteSwitch);
  ASSERT_TRUE(p.m_pExpectedResponse);
  EXPECT_EQ(p.m_pExpectedResponse->m_strKeyStrokes, CString("ab\u00e9\u4e2d"));
  EXPECT_EQ(p.m_pExpectedResponse->m_nKeyboardResponseMode, 2);
  EXPECT_EQ(p.m_pExpectedResponse->m_nSndHoldTime, 800);
  ASSERT_TRUE(p.m_pNoResponseTrig);
  EXPECT_EQ(p.m_pNoResponseTrig->m_routeValue[kTrigRouteNT1], 11);
  EXPECT_FALSE(p.m_pResponseTrig);
  EXPECT_EQ(p.m_pMatchTrig.get(), match);
  EXPECT_EQ(p.m_pMatchTrig->m_routeValue[kTrigRouteNT1], 33);
  ASSERT_TRUE(p.m_pMismatchTrig);
  EXPECT_EQ(p.m_pMismatchTrig->m_routeValue[kTrigRouteNT1], 44);
  EXPECT_EQ(boxes.count(), 0u);

  // The expected response is written with both hold times the value that won.
  std::vector<BYTE> expected = FIXTURE(kRoute20061102);
  // The route's own part takes 32 + 4 + 4 + 8 + 1 + 4 = 53 bytes, and the hold time lies 126 bytes
  // into the expected response, so the patch starts at byte 179. The 32 are the 14-letter tag: 4
  // bytes of length prefix and 2 per letter. "xy" takes 4 + 4 in the same way.
  const size_t firstHold = 32 + 4 + 4 + 8 + 1 + 4 + (42 + 16 + 28 + 40);  // tag, version, flags, "xy", switch, present
  const int hold = 800;
  std::memcpy(&expected[firstHold], &hold, 4);
  EXPECT_EQ(store(p), expected);
}

TEST(InputRouteTrigPackageFile, TagsAndVersions) {
  testsupport::MessageBoxRecorder boxes;
  CInputRouteTrigPackageqv old;
  // Placed here so that its absence after the load shows that the archive removed it.
  old.m_pMismatchTrig = nt1Package(4);
  ASSERT_EQ(load(old, FIXTURE(kRouteOldTag)), 1);  // "response2action": any case
  EXPECT_TRUE(old.m_bSendMatch);
  EXPECT_FALSE(old.m_pMismatchTrig);
  EXPECT_EQ(boxes.count(), 0u);

  // Writes a tag and version of choice through the archive, which gives them the usual string
  // format, and appends the unchanged body of the old fixture.
  auto retagged = [](const char* tag, int version) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      ar << CString(tag) << version;
      ar.Close();
    }
    std::vector<BYTE> b = file.Detach();
    const std::vector<BYTE> old = FIXTURE(kRouteOldTag);
    // The old tag has 15 letters, so it takes 4 + 30 = 34 bytes, and the version 4 more. The body
    // starts at byte 38.
    b.insert(b.end(), old.begin() + 34 + 4, old.end());  // the body after tag and version
    return b;
  };
  // Checks the helper itself: with the original tag and version it must rebuild the fixture
  // exactly. Whatever is refused below is then refused for its tag or version, not for its body.
  ASSERT_EQ(retagged("response2action", 20061102), FIXTURE(kRouteOldTag));
  EXPECT_EQ(load(old, retagged("RESPONSE2ACTION", 20061102)), 1);
  EXPECT_EQ(load(old, retagged("INPUTROUTETRIG", 20061102)), 1);
  // The current tag must match in case, unlike the old one. A shortened tag, the next higher
  // version and version 0 are turned down as well.
  const std::vector<BYTE> refused[] = {
      retagged("inputroutetrig", 20061102), retagged("INPUTROUTE", 20061102),
      retagged("INPUTROUTETRIG", 20061103), retagged("RESPONSE2ACTION", 0)};
  for (const std::vector<BYTE>& bytes : refused) {
    boxes.clear();
    CInputRouteTrigPackageqv p = routedPackage(1, 'A', "");
    // Comparing stored bytes before and after covers everything the archive holds, so a refused
    // load that had already changed a flag or a nested object would show.
    const std::vector<BYTE> before = store(p);
    EXPECT_EQ(load(p, bytes), 0);
    EXPECT_EQ(store(p), before);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("CInputRouteTrigPackage09File:: wrong file format!"));
  }
}

TEST(InputRouteTrigPackageFile, ARefusedNestedPartDoesNotStopTheLoad) {
  testsupport::MessageBoxRecorder boxes;
  CInputRouteTrigPackageqv source = routedPackage(1, 'A', "");
  // Storing accepts this value and loading refuses it, so the archive is well formed except for
  // what the expected response contains.
  source.m_pExpectedResponse->m_nSndThreshold = -3;  // a window no package could have
  const std::vector<BYTE> bytes = store(source);
  CInputRouteTrigPackageqv p;
  ASSERT_EQ(load(p, bytes), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("CResponsePackage9File:: wrong file format!"));
  ASSERT_TRUE(p.m_pExpectedResponse);
  EXPECT_EQ(p.m_pExpectedResponse->m_nSndThreshold, 16);  // a new package, its own part refused
  // The triggers follow the expected response in the archive. Reading the right value here shows
  // that the load continued at the correct position after the refusal.
  ASSERT_TRUE(p.m_pMismatchTrig);
  EXPECT_EQ(p.m_pMismatchTrig->m_routeValue[kTrigRouteNT1], kMismatch);
}

TEST(InputRouteTrigPackageFile, ACutFileRaisesItsExceptionAndLeavesThePackage) {
  testsupport::MessageBoxRecorder boxes;
  const std::vector<BYTE> whole = FIXTURE(kRoute20061102);
  // Tries every length from 0 to one byte short of the whole. Each cut must raise
  // CArchiveException and leave the stored form as it was, so nothing may be applied to the
  // package until all of it has been read.
  for (size_t n = 0; n < whole.size(); ++n) {
    CInputRouteTrigPackageqv p = routedPackage(1, 'A', "AB");
    p.m_bRouteSwitch = true;
    const std::vector<BYTE> before = store(p);
    EXPECT_THROW(load(p, std::vector<BYTE>(whole.begin(), whole.begin() + long(n))), CArchiveException) << n;
    ASSERT_EQ(store(p), before) << n;
  }
  // A typed string claiming four billion characters ends the file too.
  std::vector<BYTE> huge = FIXTURE(kRouteOldTag);
  // Keeps 42 bytes, namely the tag (34), the version (4) and the flags (4), so the typed string is
  // the next item to be read.
  huge.resize(34 + 4 + 4);
  const BYTE length[] = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0};
  huge.insert(huge.end(), length, length + sizeof length);
  CInputRouteTrigPackageqv p;
  p.m_strTypedString = "kept";
  const std::vector<BYTE> before = store(p);
  // Accepts any exception type, unlike the loop above, which insists on CArchiveException.
  EXPECT_ANY_THROW(load(p, huge));
  EXPECT_EQ(store(p), before);
  EXPECT_EQ(boxes.count(), 0u);
}

// A present flag that is neither 0 nor 1 names no object: the one held stays, the load reads on.
TEST(InputRouteTrigPackageFile, APresentFlagOtherThanZeroOrOneKeepsTheObject) {
  testsupport::MessageBoxRecorder boxes;
  std::vector<BYTE> flag = FIXTURE(kRouteOldTag);
  // 34 + 4 + 4 + 4 + 1 = 47: tag, version, flags, the empty string's 4 bytes and the switch come
  // first. This is the low byte of the flag.
  flag[34 + 4 + 4 + 4 + 1] = 2;  // the expected response's flag, after the typed string ""
  CInputRouteTrigPackageqv p = routedPackage(1, 'A', "AB");
  const CResponsePackageqv* held = p.m_pExpectedResponse.get();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(load(p, flag), 1);
  EXPECT_EQ(p.m_pExpectedResponse.get(), held);
  EXPECT_EQ(boxes.count(), 0u);
}

// A facade resets the static pointer on destruction only if the pointer names that facade.
// Destroying `other` must leave `kept` in place, while destroying `gone` must leave null.
TEST(InputRouteTrigPackage, AFacadeThatGoesTakesItselfOutOfTheRoutes) {
  testsupport::MessageBoxRecorder boxes;
  auto kept = std::make_unique<CTriggerResponseFaceqv>();
  auto other = std::make_unique<CTriggerResponseFaceqv>();
  CInputRouteTrigPackage::s_pTriggerResponseFace = kept.get();
  other.reset();  // not the routes' facade: the routes keep theirs
  EXPECT_EQ(CInputRouteTrigPackage::s_pTriggerResponseFace, kept.get());
  auto gone = std::make_unique<CTriggerResponseFaceqv>();
  CInputRouteTrigPackage::s_pTriggerResponseFace = gone.get();
  gone.reset();
  EXPECT_EQ(CInputRouteTrigPackage::s_pTriggerResponseFace, nullptr);
  // A key press after that sends nothing (before, it went through the destroyed facade).
  CInputRouteTrigPackageqv p = routedPackage(kRespKeyAny, 'a', "");
  CResponsePackageqv r = keyPress('a');
  EXPECT_EQ(p.routeKeyboardResponse2Trigger(&r), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(InputRouteTrigPackage, TriggerSetupOpensOnTheFacadeAndThePackage) {
  CTriggerResponseFaceqv face;
  CInputRouteTrigPackage::s_pTriggerResponseFace = &face;
  CInputRouteTrigPackageqv route;
  CTriggerPackageqv pkg;
  // Holds the addresses for comparison after the dialogs have closed. The third package is gone by
  // then, so its fields are read inside the script, while the dialog is still open.
  std::vector<std::pair<CTriggerResponseFace*, CTriggerPackage*>> seen;
  auto look = [&](CDialog& dialog) {
    auto* d = dynamic_cast<CDlgSetupTrigPackage*>(&dialog);
    ASSERT_NE(d, nullptr);
    seen.emplace_back(d->m_pTrigRespFace, d->m_pTrigPackage);
  };
  testsupport::DialogScript script;
  // The three steps answer the three setupTrigPackage() calls below in order: OK gives 1, Cancel
  // 0, and OK on a null package 1.
  script.then([&](CDialog& d) { look(d); testsupport::clickButton(d, IDOK); })
      .then([&](CDialog& d) { look(d); testsupport::clickButton(d, IDCANCEL); })
      .then([&](CDialog& d) {
        look(d);
        // A fresh package with the defaults, dropped afterwards.
        EXPECT_EQ(seen.back().second->m_routeEnable[kTrigRouteNT1], 1);
        EXPECT_EQ(seen.back().second->m_routeValue[kTrigRoutePP1], 1);
        testsupport::clickButton(d, IDOK);
      });
  EXPECT_EQ(route.setupTrigPackage(&pkg), 1);
  EXPECT_EQ(route.setupTrigPackage(&pkg), 0);
  EXPECT_EQ(route.setupTrigPackage(nullptr), 1);
  CInputRouteTrigPackage::s_pTriggerResponseFace = nullptr;
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(seen[size_t(i)].first, &face);
    EXPECT_EQ(seen[size_t(i)].second, &pkg);
  }
  EXPECT_NE(seen[2].second, nullptr);
  EXPECT_NE(seen[2].second, &pkg);
  EXPECT_EQ(script.captions(), (std::vector<CString>(3, CString("Setup a Trigger"))));
  EXPECT_EQ(script.unfinished(), 0);
}
