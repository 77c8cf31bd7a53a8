/*
 * Checks the controller's command operations: which texts go to the board, how long the controller
 * pauses, and what it returns and posts to the status box. Most tests use a fixture that puts
 * recording boards into the controller's slots and replace the clock by one that notes pauses
 * without waiting. The rest check how boards are made for a hardware type, or send real requests
 * to a loopback shield and look at what arrived. The status box is static and shared by all
 * controllers, so the fixture empties it before and after a test. The configuration has to exist
 * before a hardware type can be chosen, and the type then decides which board a command reaches.
 */
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim07Impedance.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_control_open_bci/MeHttp.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "afx/Clock.h"
#include "ui/RichInfo.h"

#include "ShieldPeer.h"

#include <gtest/gtest.h>
#include <testsupport/TestSupport.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using Sends = std::vector<std::string>;

// A clock whose sleeps return at once, each recorded, its time moved to the deadline: the
// pauses of the command operations are checked without waiting for them.
class InstantClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return m_now; }
  void sleepUntilUs(uint64_t deadlineUs) override {
    // Recorded before the time moves, because the pause is the distance from the present time to
    // the deadline. It is cut to whole milliseconds, and as the subtraction is unsigned, the
    // deadline must not lie before m_now.
    m_pausesMs.push_back((deadlineUs - m_now) / 1000);
    if (deadlineUs > m_now) m_now = deadlineUs;
  }
  // Both kinds of sleep go into one list, so a test does not depend on which of them a command
  // uses.
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    // A condition that already holds costs no pause. Otherwise the whole wait is recorded at once
    // and the condition is asked one last time; the lock and the condition variable are not
    // touched.
    if (ready()) return true;
    sleepUntilUs(deadlineUs);
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 0; }

  std::vector<uint64_t> m_pausesMs;

 private:
  uint64_t m_now = 1'000'000;
};

// A board that keeps every command text instead of sending it, answering from a queue of
// results (then 0).
template <class Board>
class RecordingBoard : public Board {
 public:
  int send_configS(std::string command) override {
    // The text is kept before the result is chosen, so a refused command shows up in m_sent as
    // well.
    m_sent.push_back(command);
    if (m_results.empty()) return 0;
    // Results are used up one per command. With {17} the first command fails and the following
    // ones get 0, which means accepted.
    const int r = m_results.front();
    m_results.pop_front();
    return r;
  }
  int start_streamAcq() override {
    // A marker in the same list as the texts keeps the order of stream calls and commands visible.
    // These two calls take nothing from m_results.
    m_sent.push_back("<start>");
    return 0;
  }
  int stop_streamAcq() override {
    m_sent.push_back("<stop>");
    return 0;
  }
  Sends m_sent;
  std::deque<int> m_results;
};

// The controller under test, with its two dialogs answering 1 at once so that no window opens.
class Facade : public CFaceBoardShim07Impedance {
 public:
  using CFaceBoardShim07Impedance::CFaceBoardShim07Impedance;
  int showDlgOpenBciSetting(CHdwrConfigqv*, CMeAcqDataqv*) override { return 1; }
  int showDlgSetupElectrodeWif(CHdwrConfigqv*, CMeAcqDataqv*) override { return 1; }
};

// Holds one controller whose boards record instead of sending. Tests switch between the boards
// with useCyton and useDaisy, and both keep their lists across a switch.
class FaceBoardShimCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: it creates the user configuration into which useCyton writes the hardware
    // type.
    ASSERT_EQ(m_facade.checkInitConfigUserDetect(1, 1), 1);
    useCyton();
    // The status box outlives the test, so text from an earlier one would spoil the checks for an
    // empty status.
    CAcqDriver::m_reDrvStat.setInfo(CString(), 1);
  }
  void TearDown() override { CAcqDriver::m_reDrvStat.setInfo(CString(), 1); }

  // Makes the configured type `type` with a recording board of that type in the facade's slot.
  template <class Board>
  RecordingBoard<Board>* use(int type, Board*& slot, int link) {
    // Commands look up their board by this type, so setting it is what redirects them to the other
    // slot.
    m_facade.m_pConfigUser->m_nHardwareType = type;
    if (!slot) {
      auto* board = new RecordingBoard<Board>();
      // Link type and owner are set by hand because this board does not come from getDevice, which
      // would set both.
      board->m_nLinkType = link;
      board->m_pOwner = &m_facade;
      slot = board;
    }
    // The cast is right only for a slot filled here. If getDevice had made the board first, it
    // would be an ordinary one without a recording list.
    return static_cast<RecordingBoard<Board>*>(slot);
  }
  void useCyton() { m_cyton = use(CFaceBoardShim::kTypeCyton, m_facade.m_pBoardCyton, boardLinkWifiCyton); }
  void useDaisy() { m_daisy = use(CFaceBoardShim::kTypeDaisy, m_facade.m_pBoardDaisy, boardLinkWifiDaisy); }
  // What the board of the configured type was sent, then forgotten.
  Sends takeSent() {
    // The list follows the configured type, so take the texts before switching boards. For the
    // Daisy, useDaisy must have run, since m_daisy is null until then.
    Sends* sent = m_facade.m_pConfigUser->m_nHardwareType == CFaceBoardShim::kTypeDaisy ? &m_daisy->m_sent
                                                                                         : &m_cyton->m_sent;
    Sends out = *sent;
    sent->clear();
    return out;
  }
  static CString status() { return CAcqDriver::m_reDrvStat.getInfo(); }

  Facade m_facade;
  RecordingBoard<CMeBoardqvWifiOBqvCyton>* m_cyton = nullptr;
  RecordingBoard<CMeBoardqvWifiOBqvCytonDaisy>* m_daisy = nullptr;
  InstantClock m_clock;
};

// Several commands with other purposes, such as the SD card, time stamp and firmware ones, return
// this same text. The table below pins that.
constexpr const char* kDefaults = "\n GetDefaultSettings for all channels\n";

// Runs each command twice, first reported and then unreported, and compares the texts sent, the
// text returned, the pause and the status box.
TEST_F(FaceBoardShimCommands, EachCommandSendsItsTextsPausesAndPostsItsInfo) {
  afx::ScopedClock scoped(m_clock);
  struct Case {
    const char* name;
    // The second argument is the report flag handed to the command; it changes the answer, the
    // pause and the posting, but not what is sent.
    std::function<CStringA(Facade&, int)> run;
    Sends sent;
    const char* info;
    uint64_t pauseMs;
  };
  // Time stamp and board mode commands send two texts, a prefix and then the choice, and their
  // order matters. Reset has the longest pause with 5000 ms, the channel report takes 600 ms and
  // the others 16 ms.
  const Case cases[] = {
      {"resetBoard", [](Facade& f, int r) { return f.resetBoard(r); }, {"v"}, "\n Reset OpenBci board message\n", 5000},
      {"startStream", [](Facade& f, int r) { return f.startStream(r); }, {"<start>"}, "\n StartStream \n", 16},
      {"stopStream", [](Facade& f, int r) { return f.stopStream(r); }, {"<stop>"}, "\n StopStream\n", 16},
      {"getAllChnlSetReport", [](Facade& f, int r) { return f.getAllChnlSetReport(r); }, {"D"},
       "\n QueryChannelDefaultSettings \n", 600},
      {"testSignalCtrlCmd 0", [](Facade& f, int r) { return f.testSignalCtrlCmd(0, r); }, {"0"},
       "\n QueryDeviceSettings\n", 16},
      {"testSignalCtrlCmd 5", [](Facade& f, int r) { return f.testSignalCtrlCmd(5, r); }, {"]"},
       "\n QueryDeviceSettings\n", 16},
      {"resetAllChnl2default", [](Facade& f, int r) { return f.resetAllChnl2default(r); }, {"d"},
       "\n QueryDeviceSettings\n", 16},
      {"getDefault4AllChnl", [](Facade& f, int r) { return f.getDefault4AllChnl(r); }, {"D"}, kDefaults, 16},
      {"startSDcardRecord", [](Facade& f, int r) { return f.startSDcardRecord('G', r); }, {"G"}, kDefaults, 16},
      {"stopSDcardRecord", [](Facade& f, int r) { return f.stopSDcardRecord(r); }, {"j"}, kDefaults, 16},
      {"queryDeviceSettings", [](Facade& f, int r) { return f.queryDeviceSettings(r); }, {"?"},
       "\n QueryDeviceRegisterSettings \n", 16},
      {"daisyModuleRemove", [](Facade& f, int r) { return f.daisyModuleRemove(r); }, {"c"}, kDefaults, 16},
      {"daisyModuleAttach", [](Facade& f, int r) { return f.daisyModuleAttach(r); }, {"C"}, kDefaults, 16},
      {"turnTimeStamp on", [](Facade& f, int r) { return f.turnTimeStamp(1, r); }, {"\xF0", "<"}, kDefaults, 16},
      {"turnTimeStamp off", [](Facade& f, int r) { return f.turnTimeStamp(0, r); }, {"\xF0", ">"}, kDefaults, 16},
      {"setBoardMode4AuxByte", [](Facade& f, int r) { return f.setBoardMode4AuxByte('3', r); }, {"/", "3"}, kDefaults,
       16},
      {"getBoardMode4AuxByte", [](Facade& f, int r) { return f.getBoardMode4AuxByte(r); }, {"/", "/"}, kDefaults, 16},
      {"getOpenBciFirmwareVersion", [](Facade& f, int r) { return f.getOpenBciFirmwareVersion(r); }, {"V"}, kDefaults,
       16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reported: the info text returned, posted to the status box, after its pause.
    m_clock.m_pausesMs.clear();
    CAcqDriver::m_reDrvStat.setInfo(CString(), 1);
    EXPECT_EQ(c.run(m_facade, 1), CStringA(c.info));
    EXPECT_EQ(takeSent(), c.sent);
    // A list of one value: a command that sends two texts still pauses once, not once per text.
    EXPECT_EQ(m_clock.m_pausesMs, std::vector<uint64_t>{c.pauseMs});
    EXPECT_EQ(status(), CString(c.info));
    // Not reported: the same texts, no pause, nothing posted.
    m_clock.m_pausesMs.clear();
    CAcqDriver::m_reDrvStat.setInfo(CString(), 1);
    EXPECT_EQ(c.run(m_facade, 0), CStringA());
    EXPECT_EQ(takeSent(), c.sent);
    EXPECT_TRUE(m_clock.m_pausesMs.empty());
    EXPECT_EQ(status(), CString());
  }
  // These two do no exchange with the board; they return 0 and leave the sent list empty.
  EXPECT_EQ(m_facade.confirOpenBci(), 0);
  EXPECT_EQ(m_facade.getSystemStatus(), 0);
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(FaceBoardShimCommands, OnlyTheResetAndChannelCommandsLookAtTheSendResult) {
  afx::ScopedClock scoped(m_clock);
  // 17 is the failing result of an exchange, the same value config_board returns when there is no
  // board.
  m_cyton->m_results = {17};
  EXPECT_EQ(m_facade.resetBoard(1), CStringA("Reset OpenBci board failed!"));
  // A failed reset returns its failure text but neither posts it nor pauses.
  EXPECT_EQ(status(), CString());
  EXPECT_TRUE(m_clock.m_pausesMs.empty());

  // A failed first "**" ends the switch-on there.
  m_cyton->m_results = {17};
  EXPECT_EQ(m_facade.turnOnOffChnl(0, 1, 1), CStringA("Reset OpenBci board failed!"));
  // The "v" comes from the resetBoard call above, whose text was not taken yet. After the failed
  // "**" neither the channel character nor the closing "**" follows.
  EXPECT_EQ(takeSent(), Sends({"v", "**"}));

  m_cyton->m_results = {17};
  // The failure text speaks of a reset although a channel setting failed; callers get the same
  // words for both.
  EXPECT_EQ(m_facade.sendChannelCommands(1, 0, 6, 0, true, true, false, 1), CStringA("Reset OpenBci board failed!"));
  EXPECT_EQ(takeSent(), Sends({"x2060110X"}));

  m_cyton->m_results = {17};
  // The result 17 is ignored here: the usual info text comes back as if the command had been
  // accepted.
  EXPECT_EQ(m_facade.queryDeviceSettings(1), CStringA("\n QueryDeviceRegisterSettings \n"));
  EXPECT_EQ(takeSent(), Sends({"?"}));
}

TEST_F(FaceBoardShimCommands, TestSignalOutsideTheListSendsNothing) {
  afx::ScopedClock scoped(m_clock);
  // The valid indexes are 0 to 5, so 6 and -1 are the nearest ones outside on either side.
  EXPECT_EQ(m_facade.testSignalCtrlCmd(6, 1), CStringA());
  EXPECT_EQ(m_facade.testSignalCtrlCmd(-1, 1), CStringA());
  EXPECT_TRUE(takeSent().empty());
  // While the sensor status is read, the text is returned but not posted.
  m_facade.m_nLinkState = 3;
  EXPECT_EQ(m_facade.testSignalCtrlCmd(3, 1), CStringA("\n QueryDeviceSettings\n"));
  EXPECT_EQ(takeSent(), Sends({"p"}));
  EXPECT_EQ(status(), CString());
}

TEST_F(FaceBoardShimCommands, ChannelSwitchesByIndexAndBoard) {
  afx::ScopedClock scoped(m_clock);
  testsupport::MessageBoxRecorder boxes;
  // One switch of a channel: the board in use, the zero-based channel, the on value, the texts
  // expected and whether the warning box appears.
  struct Case {
    bool daisy;
    unsigned channel;
    int on;
    Sends sent;
    bool warned;
  };
  // Switching on wraps the channel's character in "**"; switching off sends one character alone.
  // Only an on value of 1 switches on, so 2 sends the off character "8" for channel 7. A Cyton
  // asked for channel 8 warns and still sends, while channel 16 sends nothing on either board and
  // warns only on the Cyton.
  const Case cases[] = {
      {false, 0, 1, {"**", "!", "**"}, false}, {false, 7, 1, {"**", "*", "**"}, false},
      {false, 0, 0, {"1"}, false},             {false, 7, 2, {"8"}, false},
      {false, 8, 1, {"**", "Q", "**"}, true},  {true, 8, 1, {"**", "Q", "**"}, false},
      {true, 15, 0, {"i"}, false},             {true, 9, 0, {"w"}, false},
      {true, 16, 1, {}, false},                {false, 100, 0, {}, true},
      {false, 16, 1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channel) + (c.daisy ? " daisy" : " cyton") + " on " + std::to_string(c.on));
    c.daisy ? useDaisy() : useCyton();
    boxes.clear();
    const bool sent = !c.sent.empty();
    // With the report flag set, "OK" tells that something was sent; a refused channel returns an
    // empty text.
    EXPECT_EQ(m_facade.turnOnOffChnl(c.channel, c.on, 1), sent ? CStringA("OK") : CStringA());
    EXPECT_EQ(takeSent(), c.sent);
    EXPECT_EQ(boxes.count(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(boxes.last(), CString("Only Cyton-Daisy device has more than 8 channels!?"));
    }
  }
  useCyton();
  // Without the report flag a successful switch returns an empty text too, so that answer alone
  // does not tell success from refusal.
  EXPECT_EQ(m_facade.turnOnOffChnl(2, 1, 0), CStringA());
  EXPECT_EQ(status(), CString());
}

TEST_F(FaceBoardShimCommands, ChannelSettingsCommand) {
  afx::ScopedClock scoped(m_clock);
  testsupport::MessageBoxRecorder boxes;
  useDaisy();
  // The digits follow the arguments: xW060110X is channel 9 (W), power-down 0, gain code 6, input
  // 0, BIAS 1, SRB2 1, SRB1 0. The text names the channel by its zero-based index, the command by
  // its character.
  EXPECT_EQ(m_facade.sendChannelCommands(9, 0, 6, 0, true, true, false, 1),
            CStringA("\n send command:xW060110X ->chnl:9\n"));
  EXPECT_EQ(takeSent(), Sends({"xW060110X"}));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(status(), CString("\n send command:xW060110X ->chnl:9\n"));
  EXPECT_EQ(m_clock.m_pausesMs, std::vector<uint64_t>{16});

  useCyton();
  EXPECT_EQ(m_facade.sendChannelCommands(9, 1, 2, 5, false, false, true, 0), CStringA());
  EXPECT_EQ(takeSent(), Sends({"xW125001X"}));
  // The whole list is compared, so the box must have appeared exactly once, and the command was
  // sent in spite of it.
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Only Cyton-Daisy device has more than 8 channels!?")});

  // Quiet while the connection state is 4; every one-digit code is sent as its digit; refused
  // past 15 or with codes of two digits.
  m_facade.m_nLinkState = CFaceBoardShim::kLinkQuiet;
  EXPECT_EQ(m_facade.sendChannelCommands(0, 0, 6, 0, true, true, false, 1), CStringA());
  EXPECT_EQ(takeSent(), Sends({"x1060110X"}));
  EXPECT_EQ(m_facade.sendChannelCommands(0, 0, 9, 9, true, true, false, 1), CStringA());
  EXPECT_EQ(m_facade.sendChannelCommands(0, 0, 7, 8, true, true, false, 1), CStringA());
  EXPECT_EQ(takeSent(), Sends({"x1099110X", "x1078110X"}));
  // Each of these three calls breaks one limit: the channel, the gain code and the input code. The
  // command has room for one character per field.
  EXPECT_EQ(m_facade.sendChannelCommands(16, 0, 6, 0, true, true, false, 1), CStringA());
  EXPECT_EQ(m_facade.sendChannelCommands(0, 0, 10, 0, true, true, false, 1), CStringA());
  EXPECT_EQ(m_facade.sendChannelCommands(0, 0, 6, 10, true, true, false, 1), CStringA());
  EXPECT_TRUE(takeSent().empty());
}

TEST_F(FaceBoardShimCommands, ConfigureSendsEveryChannelItsSettings) {
  afx::ScopedClock scoped(m_clock);
  // The 20 geometries must be in place before their settings records can be edited or sent.
  ASSERT_EQ(m_cyton->selectChnGeom2Link(boardLinkWifiCyton), 20);
  ACQ_CHNL_GEOM_LIST& list = *m_cyton->m_pChnlGeom;
  // Channel 1: gain value 8 (code 4), shorted input named in other case, no BIAS. Channel 2:
  // powered down (BIAS and SRB2 go as 0, no switch-on). Channel 3: gain 0 (code 6).
  auto edit = [&](uint32_t i, const std::function<void(OPENBCIPARAMV1&)>& change) {
    // The record is worked on as a copy: read out first, then the old block is freed and the
    // changed record written into the geometry. Reading after the free would be too late.
    OPENBCIPARAMV1 r;
    ASSERT_TRUE(r.readFrom(*list[i]));
    change(r);
    OPENBCIPARAMV1::freeBlock(*list[i]);
    ASSERT_TRUE(r.writeTo(*list[i]));
  };
  edit(1, [](OPENBCIPARAMV1& r) {
    r.m_nGain = 8;
    r.m_sInputType = CString("adsi shorted");
    r.m_nBias = 0;
  });
  edit(2, [](OPENBCIPARAMV1& r) {
    r.m_nPowerDown = 1;
    r.m_nSrb1 = 1;
  });
  edit(3, [](OPENBCIPARAMV1& r) { r.m_nGain = 0; });
  EXPECT_EQ(m_facade.configureChannels(list, 0), CStringA());
  // Channel 1 gives x2041010X: gain code 4, input code 1, BIAS 0, SRB2 1. Channel 2 has its
  // power-down digit at 1 and keeps SRB1 at 1, and no "**" group stands before it. Commands go out
  // for eight of the 20 geometries.
  const Sends expected = {"**", "!", "**", "x1060110X", "**", "@", "**", "x2041010X", "x3160001X",
                          "**", "$", "**", "x4060110X", "**", "%", "**", "x5060110X", "**", "^", "**",
                          "x6060110X", "**", "&", "**", "x7060110X", "**", "*", "**", "x8060110X"};
  EXPECT_EQ(takeSent(), expected);
  // Reported: the texts of the settings commands, one after another.
  const CStringA text = m_facade.configureChannels(list, 1);
  // 35 characters cover the first text with its closing line break and the line break that opens
  // the next one, which shows that the texts are joined without a separator.
  EXPECT_EQ(text.Left(35), CStringA("\n send command:x1060110X ->chnl:0\n\n"));
  EXPECT_GE(text.Find("\n send command:x3160001X ->chnl:2\n"), 0);
}

TEST_F(FaceBoardShimCommands, ImpedanceCommandsByChannelAndMode) {
  afx::ScopedClock scoped(m_clock);
  useDaisy();
  struct Case {
    int channel;
    int mode;  // -1: stop
    Sends sent;
  };
  // The two digits after the channel's character switch the P and the N side: 10 for P, 01 for N,
  // 11 for both, 00 for stop. Channel 9 uses the letter W, as in the settings commands.
  const Case cases[] = {
      {0, CFaceBoardShim07Impedance::kImpedanceP, {"z110Z"}},
      {0, CFaceBoardShim07Impedance::kImpedanceN, {"z101Z"}},
      {0, CFaceBoardShim07Impedance::kImpedanceBoth, {"z111Z"}},
      {9, CFaceBoardShim07Impedance::kImpedanceP, {"zW10Z"}},
      {15, -1, {"zI00Z"}},
      {7, -1, {"z800Z"}},
      // A channel outside 0..15 is written '0'; an unknown mode sends the empty command.
      {16, CFaceBoardShim07Impedance::kImpedanceP, {"z010Z"}},
      {-1, CFaceBoardShim07Impedance::kImpedanceN, {"z001Z"}},
      {16, -1, {"z000Z"}},
      {3, 3, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channel) + " mode " + std::to_string(c.mode));
    m_clock.m_pausesMs.clear();
    const CStringA r = c.mode < 0 ? m_facade.impedanceMeasureStop(c.channel, 1)
                                  : m_facade.impedanceMeasureStart(c.channel, c.mode, 1);
    // Impedance commands return an empty text even when reported; the 16 ms pause is the visible
    // effect of the flag, and the empty command of an unknown mode pauses too.
    EXPECT_EQ(r, CStringA());
    EXPECT_EQ(takeSent(), c.sent);
    EXPECT_EQ(m_clock.m_pausesMs, std::vector<uint64_t>{16});
  }
  m_clock.m_pausesMs.clear();
  // In the quiet state the command is still sent, but the pause is left out in spite of the report
  // flag.
  m_facade.m_nLinkState = CFaceBoardShim::kLinkQuiet;
  m_facade.impedanceMeasureStart(1, CFaceBoardShim07Impedance::kImpedanceP, 1);
  EXPECT_EQ(takeSent(), Sends({"z210Z"}));
  EXPECT_TRUE(m_clock.m_pausesMs.empty());
}

TEST_F(FaceBoardShimCommands, ImpedanceSweepOverTheBoardsChannels) {
  afx::ScopedClock scoped(m_clock);
  // Mode 0 measures the P side, and the requested 200 ms are raised to 1000 ms.
  EXPECT_EQ(m_facade.impedanceMeasureAllChnl(200, 0, 0), CStringA());
  Sends expected;
  for (const char c : std::string("12345678")) {
    expected.push_back(std::string("z") + c + "10Z");
    // The stop follows its own start directly, so no two channels are driven at the same time.
    expected.push_back(std::string("z") + c + "00Z");
  }
  EXPECT_EQ(takeSent(), expected);
  // One pause per channel, even though the report flag is 0: here the pause is the measuring time
  // and not part of reporting.
  EXPECT_EQ(m_clock.m_pausesMs, std::vector<uint64_t>(8, 1000));

  useDaisy();
  m_clock.m_pausesMs.clear();
  m_facade.impedanceMeasureAllChnl(1500, CFaceBoardShim07Impedance::kImpedanceBoth, 0);
  const Sends sent = takeSent();
  ASSERT_EQ(sent.size(), 32u);
  // Two texts per channel put the start of channel 8, the first one of the Daisy module, at index
  // 16 and the last stop at index 31. The 1500 ms lie above the minimum and stay as given.
  EXPECT_EQ(sent[16], "zQ11Z");
  EXPECT_EQ(sent[31], "zI00Z");
  EXPECT_EQ(m_clock.m_pausesMs, std::vector<uint64_t>(16, 1500));
}

TEST_F(FaceBoardShimCommands, ImpedanceToggleSetsTheTestFlagsOfTheRecord) {
  ASSERT_EQ(m_cyton->selectChnGeom2Link(boardLinkWifiCyton), 20);
  struct Case {
    int bias, check;
    int p, n;
  };
  // The four rows cover all combinations: the P flag copies m_nBias, and the N flag is the
  // opposite of m_nImpedanceCheck. For {1, 1} this gives P 1 and N 0.
  for (const Case& c : {Case{1, 0, 1, 1}, Case{0, 1, 0, 0}, Case{1, 1, 1, 0}, Case{0, 0, 0, 1}}) {
    OPENBCIPARAMV1* r = m_facade.getChnlParam(4);
    ASSERT_NE(r, nullptr);
    r->m_nBias = c.bias;
    r->m_nImpedanceCheck = c.check;
    // Stored before the toggle, so that it works from this row's values.
    ASSERT_EQ(m_facade.storeChnlParam(4), 1);
    ASSERT_EQ(m_facade.impedanceCheckToggle(4), 1);
    OPENBCIPARAMV1 stored;
    // Read back from the board's own geometry and not through r, which shows that the toggle wrote
    // its result to the list.
    ASSERT_TRUE(stored.readFrom(*(*m_cyton->m_pChnlGeom)[4]));
    EXPECT_EQ(stored.m_nTestP, c.p);
    EXPECT_EQ(stored.m_nTestN, c.n);
  }
  // Geometries without settings (accelerometer) and indexes past the list are refused.
  EXPECT_EQ(m_facade.impedanceCheckToggle(8), 0);
  EXPECT_EQ(m_facade.impedanceCheckToggle(20), 0);
  EXPECT_EQ(m_facade.impedanceCheckToggle(-1), 0);
}

// The Cyton board from SetUp stays in its slot throughout. The configured type alone must keep
// commands away from it.
TEST_F(FaceBoardShimCommands, OtherHardwareTypesDoNothing) {
  afx::ScopedClock scoped(m_clock);
  testsupport::MessageBoxRecorder boxes;
  for (const int type : {3, 0, -1}) {
    SCOPED_TRACE(type);
    m_facade.m_pConfigUser->m_nHardwareType = type;
    EXPECT_EQ(m_facade.getDevice(1), nullptr);
    EXPECT_EQ(m_facade.resetBoard(1), CStringA());
    EXPECT_EQ(m_facade.turnTimeStamp(1, 1), CStringA());
    EXPECT_EQ(m_facade.turnOnOffChnl(0, 1, 1), CStringA());
    EXPECT_EQ(m_facade.sendChannelCommands(0, 0, 6, 0, true, true, false, 1), CStringA());
    EXPECT_EQ(m_facade.impedanceMeasureAllChnl(0, 0, 1), CStringA());
    EXPECT_EQ(m_facade.impedanceCheckToggle(0), 0);
    EXPECT_EQ(m_facade.getChnlParam(0), nullptr);
    EXPECT_EQ(m_facade.getChannels(), 0);
    // The rate used when no board can be asked for its own.
    EXPECT_EQ(m_facade.get_sampling_rate(type), 1000.0);
    // No board: the exchange failed, never the shield's 0 for "accepted".
    EXPECT_EQ(m_facade.config_board("v"), 17);
    EXPECT_EQ(m_facade.detectDevices(), 0);
  }
  // The Cyton board's list is looked at directly, because none of the configured types names a
  // board here.
  EXPECT_TRUE(m_cyton->m_sent.empty());
  EXPECT_TRUE(m_clock.m_pausesMs.empty());
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(status(), CString());
}

TEST(FaceBoardShim, BoardsByHardwareType) {
  Facade f;
  EXPECT_EQ(f.m_sDriverName, CString("WiFi"));
  EXPECT_EQ(f.m_nLinkState.load(), 0);
  EXPECT_EQ(f.m_nAcqStep.load(), -1);
  // Before the configuration exists there is no hardware type to choose a board by.
  EXPECT_EQ(f.getDevice(1), nullptr);
  ASSERT_EQ(f.checkInitConfigUserDetect(1, 1), 1);
  const struct {
    int type;
    const char* name;
  } cases[] = {{4, "CytonWifi"}, {5, "CytonDaisyWifi"}};
  for (const auto& c : cases) {
    f.m_pConfigUser->m_nHardwareType = c.type;
    // The first call makes the board. The call with 0 below has to return the same object, not a
    // second one.
    CMeBoardqvWifiOBqv* board = f.getDevice(1);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(f.getDevice(0), board);
    EXPECT_EQ(board->m_sSystemName, CString(c.name));
    EXPECT_EQ(board->m_nLinkType, c.type);
    EXPECT_EQ(board->m_pOwner, &f);
    EXPECT_EQ(f.setDriverDevice2BoardId(f.m_pConfigUser), 1);
  }
  // Changing the type does not remove the board made for the earlier type; both slots are filled
  // by now.
  EXPECT_NE(f.m_pBoardCyton, nullptr);
  EXPECT_NE(f.m_pBoardDaisy, nullptr);
  EXPECT_EQ(f.get_sampling_rate(4), f.m_pBoardCyton->getSampleRate());
  EXPECT_EQ(f.cleanDevice(), 1);
  EXPECT_EQ(f.m_pBoardCyton, nullptr);
  EXPECT_EQ(f.m_pBoardDaisy, nullptr);
  // With the board gone the rate falls back to 1000, although the line above the cleaning took it
  // from the board.
  EXPECT_EQ(f.get_sampling_rate(4), 1000.0);
  EXPECT_EQ(f.setDriverDevice2BoardId(nullptr), 0);
}

TEST(FaceBoardShim, ConstructedForAHardwareTypeMakesItsBoard) {
  // The constructor makes the board from its argument; no configuration has been set up for this
  // controller.
  Facade daisy(CFaceBoardShim::kTypeDaisy);
  ASSERT_NE(daisy.m_pBoardDaisy, nullptr);
  EXPECT_EQ(daisy.m_pBoardCyton, nullptr);
  EXPECT_EQ(daisy.m_pBoardDaisy->m_nLinkType, CFaceBoardShim::kTypeDaisy);
  EXPECT_EQ(daisy.m_pBoardDaisy->m_sSystemName, CString("CytonDaisyWifi"));
  // Type 3 has no board of this kind, so both slots stay empty.
  Facade other(3);
  EXPECT_EQ(other.m_pBoardCyton, nullptr);
  EXPECT_EQ(other.m_pBoardDaisy, nullptr);
}

TEST(FaceBoardShim, ParametersAsJsonCppWritesThem) {
  Facade f;
  BrainFlowInputParams p;
  // The fields are set in another order than they are written: the text lists its keys
  // alphabetically.
  p.serial_port = "/dev/ttyUSB0";
  p.ip_protocol = 2;
  p.ip_port = 80;
  p.ip_address = "192.168.4.1";
  p.mac_address = "";
  // The quotation mark inside the value has to come out escaped. Numbers are written without
  // quotes and an empty text as a pair of quotes.
  p.other_info = "x\"y";
  p.timeout = 15;
  p.serial_number = "DQ00";
  // The stored text is compared to the byte, including the tabs, the blanks around the colons and
  // the missing line break at the end.
  EXPECT_EQ(f.setParams2string(p), 1);
  EXPECT_EQ(f.m_sParams, "{\n\t\"ip_address\" : \"192.168.4.1\",\n\t\"ip_port\" : 80,\n\t\"ip_protocol\" : 2,\n"
                         "\t\"mac_address\" : \"\",\n\t\"other_info\" : \"x\\\"y\",\n\t\"serial_number\" : \"DQ00\",\n"
                         "\t\"serial_port\" : \"/dev/ttyUSB0\",\n\t\"timeout\" : 15\n}");
}

// The commands as the shield receives them: one POST /command each, the text in its JSON body.
TEST(FaceBoardShimOnShield, CommandsReachTheShieldInOrder) {
  shieldtest::ShieldPeer peer;
  Facade f;
  ASSERT_EQ(f.checkInitConfigUserDetect(1, 1), 1);
  f.m_pConfigUser->m_nHardwareType = CFaceBoardShim::kTypeDaisy;
  CMeBoardqvWifiOBqv* board = f.getDevice(1);
  ASSERT_NE(board, nullptr);
  board->m_strShieldIp = "127.0.0.1";
  // The port is kept as a number and as text. Both are set, so whichever form a request uses leads
  // to the loopback peer.
  board->m_nShieldPort = peer.httpPort();
  board->m_strShieldPort = std::to_string(peer.httpPort());

  EXPECT_EQ(f.turnOnOffChnl(9, 1, 0), CStringA());
  EXPECT_EQ(f.sendChannelCommands(9, 0, 6, 0, true, true, false, 0), CStringA());
  f.impedanceMeasureStart(0, CFaceBoardShim07Impedance::kImpedanceP, 0);
  f.impedanceMeasureStart(0, CFaceBoardShim07Impedance::kImpedanceN, 0);
  f.impedanceMeasureStart(0, CFaceBoardShim07Impedance::kImpedanceBoth, 0);
  f.impedanceMeasureStop(0, 0);
  f.impedanceMeasureStart(16, CFaceBoardShim07Impedance::kImpedanceP, 0);
  EXPECT_EQ(f.resetBoard(0), CStringA());
  EXPECT_EQ(f.config_board("~4"), 0);
  // Two calls give the first four texts: the switch-on of channel 9 is a group of three, its
  // settings follow as one. z100Z is the stop of channel 0, and z010Z comes from channel 16, which
  // is written as 0.
  EXPECT_EQ(peer.commands(),
            Sends({"**", "W", "**", "xW060110X", "z110Z", "z101Z", "z111Z", "z100Z", "z010Z", "v", "~4"}));
  const std::vector<std::string> requests = peer.requests();
  ASSERT_FALSE(requests.empty());
  const std::string& last = requests.back();
  const std::string body = "{\n\t\"command\" : \"~4\"\n}";
  // The full request is compared, with Content-Length taken from the body: the 21 bytes of this
  // one include the line breaks and the tab.
  EXPECT_EQ(last, "POST /command HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(peer.httpPort()) +
                      "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);

  // A shield that answers 404 has not taken the command.
  peer.setReplyMode(shieldtest::ReplyMode::notFound);
  EXPECT_EQ(f.resetBoard(1), CStringA("Reset OpenBci board failed!"));
  EXPECT_EQ(f.config_board("v"), 17);
}

// The board's answer to each command (the body of the shield's reply) becomes the controller's
// last response; a command the shield did not take leaves none.
TEST(FaceBoardShimOnShield, TheBoardsAnswerIsTheLastResponse) {
  shieldtest::ShieldPeer peer;
  Facade f;
  ASSERT_EQ(f.checkInitConfigUserDetect(1, 1), 1);
  f.m_pConfigUser->m_nHardwareType = CFaceBoardShim::kTypeCyton;
  CMeBoardqvWifiOBqv* board = f.getDevice(1);
  ASSERT_NE(board, nullptr);
  board->m_strShieldIp = "127.0.0.1";
  board->m_nShieldPort = peer.httpPort();
  board->m_strShieldPort = std::to_string(peer.httpPort());
  EXPECT_TRUE(f.m_sLastResponse.IsEmpty());

  // An answer for the peer to give, and the command that should bring it back. The three commands
  // go through different operations, which must all store the answer.
  struct Case {
    const char* answer;
    std::function<void()> send;
  } cases[] = {
      {"Success: Channel set for 3$$$", [&] { f.sendChannelCommands(2, 0, 6, 0, true, true, false, 0); }},
      {"Firmware: v3.1.2$$$", [&] { f.getOpenBciFirmwareVersion(0); }},
      {"Success: Channel set for 1$$$", [&] { f.config_board("x1060110X"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    peer.setCommandReply(c.answer);
    c.send();
    // get leaves the text in place, while take below hands it out and empties the store.
    EXPECT_EQ(f.m_sLastResponse.get(), CStringA(c.answer));
  }
  EXPECT_EQ(f.m_sLastResponse.take(), CStringA("Success: Channel set for 1$$$"));
  EXPECT_TRUE(f.m_sLastResponse.IsEmpty());
  // An old text is planted first. If the store were empty already, the last check could not show
  // that a refused command clears it.
  f.m_sLastResponse.set(CStringA("stale"));
  peer.setReplyMode(shieldtest::ReplyMode::notFound);
  f.queryDeviceSettings(0);
  EXPECT_TRUE(f.m_sLastResponse.IsEmpty());
}

TEST(FaceBoardShimOnShield, DetectionFindsTheShieldAndSetsTheFlags) {
  testsupport::MessageBoxRecorder boxes;
  // A kind of answer to the search, whether the shield's web server runs, and the flag value
  // expected afterwards. In the two cases without a server neither way of finding the shield can
  // succeed.
  const struct {
    shieldtest::DiscoveryPeer::Kind kind;
    bool webServer;
    int found;
  } cases[] = {{shieldtest::DiscoveryPeer::Kind::shield, true, 1},
               {shieldtest::DiscoveryPeer::Kind::router, false, 0},
               {shieldtest::DiscoveryPeer::Kind::silent, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    shieldtest::DiscoveryPeer ssdp(c.kind);
    std::unique_ptr<shieldtest::ShieldPeer> peer;
    if (c.webServer) peer = std::make_unique<shieldtest::ShieldPeer>();
    Facade f;
    ASSERT_EQ(f.checkInitConfigUserDetect(1, 1), 1);
    f.m_pConfigUser->m_nHardwareType = CFaceBoardShim::kTypeCyton;
    // Starts at 1, so a failed detection has to clear the flag and cannot pass by leaving it
    // alone.
    f.foundFlag(*f.m_pConfigDetect) = 1;
    // The board is made before detection, so that its search and probe addresses can be pointed at
    // the loopback peers.
    CMeBoardqvWifiOBqv* board = f.getDevice(1);
    ASSERT_NE(board, nullptr);
    board->m_strSsdpGroupIp = "127.0.0.1";
    board->m_nSsdpPort = ssdp.port();
    // Short waits here and on the HTTP object keep the cases without an answer quick.
    board->m_nSsdpTimeoutMs = 300;
    // The web probe goes to a port nobody listens on unless the shield's server runs.
    board->m_strShieldDefaultIp = "127.0.0.1";
    board->m_nShieldDefaultPort = peer ? peer->httpPort() : 9;
    board->m_pHttp->m_nTimeOut = 300;
    EXPECT_EQ(f.detectDevices(), c.found);
    EXPECT_EQ(f.foundFlag(*f.m_pConfigDetect), c.found);
    EXPECT_EQ(f.connectedFlag(*f.m_pConfigDetect), c.found);
    // Step 5 marks a shield that was found, step 4 a search without result. Found and connected
    // change together, and the busy flag is released in both cases.
    EXPECT_EQ(f.m_nAcqStep.load(), c.found ? 5 : 4);
    EXPECT_EQ(f.m_nBusy.load(), 0);
  }
}

}  // namespace

namespace {

TEST(FaceBoardShim, StreamTestEndsCleanlyWithoutASession) {
  // A fresh controller, with no configuration, board or connection. The stream test must cope with
  // that and still return 1.
  Facade f;
  EXPECT_EQ(f.stream2socket(), 1);
}

}  // namespace
