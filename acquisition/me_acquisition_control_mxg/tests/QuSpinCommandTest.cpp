/*
 * Runs the command methods of CQuSpinDriver03Setup against simulated sensors and checks both ends:
 * the bytes each peer received, and the driver's stage, selected sensor and returned text. The
 * methods take a sensor index, a flag for all sensors and a flag for collecting answers, after the
 * gain or master/slave type where there is one. Each test starts with findThree, since the
 * expected bytes are counted from the state it leaves. Some tests set the reader's state and
 * thread pointer by hand, because these decide where an answer is taken from.
 */
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver03Setup.h"

#include "QuSpinPeer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qzfmtest::QuSpinPeer;

class QuSpinCommands : public qzfmtest::QuSpinTree {
 protected:
  // Three sensors found by the read-status detection (each has then received "8").
  void findThree() {
    // The status line lets the detection recognise a peer. It is emptied afterwards so that no
    // periodic status mixes with the answers the tests compare.
    for (const char* serial : {"S1", "S2", "S3"}) addSensor(serial).setStatusText("|11\r\n");
    m_driver.m_logConfig.m_nDetectVariant = 1;
    ASSERT_EQ(m_driver.detectDevices(), 1);
    ASSERT_EQ(m_driver.getMagsnsTotal(), 3);
    for (auto& s : m_sensors) {
      s->setStatusText("");
      ASSERT_TRUE(s->waitReceived(1));
    }
  }
  // What each sensor received after the detection's "8".
  std::string sentTo(int sensor) const { return m_sensors[sensor]->received().substr(1); }

  CQuSpinDriver03Setup m_driver;
};

TEST_F(QuSpinCommands, EachCommandSendsItsByteToEverySensorAndSetsItsStages) {
  findThree();
  using Op = CStringA (CQuSpinDriver03Setup::*)(int, int, int);
  struct Case {
    const char* name;
    Op op;
    char byte;
    int stageAfter;  // -1: unchanged
  };
  const Case cases[] = {
      {"autoStart", &CQuSpinDriver03Setup::autoStart, '>', 8},
      {"FieldZeroON", &CQuSpinDriver03Setup::FieldZeroON, 'D', 10},
      {"FieldZeroOff", &CQuSpinDriver03Setup::FieldZeroOff, 'E', 11},
      {"fieldZeroXYZaxes", &CQuSpinDriver03Setup::fieldZeroXYZaxes, 'i', -1},
      {"fieldZeroYZaxes", &CQuSpinDriver03Setup::fieldZeroYZaxes, 'h', -1},
      {"fieldReset", &CQuSpinDriver03Setup::fieldReset, 'V', -1},
      {"calibrate", &CQuSpinDriver03Setup::calibrate, '9', 14},
      {"sensitiveAxisZ", &CQuSpinDriver03Setup::sensitiveAxisZ, 'C', 17},
      {"sensitiveAxisY", &CQuSpinDriver03Setup::sensitiveAxisY, 'F', 17},
      {"sensitiveAxisYZ", &CQuSpinDriver03Setup::sensitiveAxisYZ, 'B', 17},
      {"reboot", &CQuSpinDriver03Setup::reboot, 'e', -1},
      {"streamStart", &CQuSpinDriver03Setup::streamStart, '7', -1},
      {"streamStop", &CQuSpinDriver03Setup::streamStop, '8', -1},
      {"getFirwareVersion", &CQuSpinDriver03Setup::getFirwareVersion, '#', -1},
  };
  std::string expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No command sets 99, so it shows whether the stage was left alone.
    m_driver.m_nHwStage = 99;
    EXPECT_TRUE((m_driver.*c.op)(-1, 1, 0).IsEmpty()) << "answers not collected";
    EXPECT_EQ(m_driver.m_nHwStage.load(), c.stageAfter < 0 ? 99 : c.stageAfter);
    EXPECT_EQ(m_driver.m_nCurSns, 2) << "the all-sensors form leaves the last sensor selected";
    expected += c.byte;
    for (int i = 0; i < 3; ++i) {
      // The bytes add up over the loop: after the third command each sensor must hold "8>DE",
      // which is three expected bytes plus the one from detection.
      ASSERT_TRUE(m_sensors[i]->waitReceived(expected.size() + 1));
      EXPECT_EQ(sentTo(i), expected) << "sensor " << i;
    }
  }
}

TEST_F(QuSpinCommands, GainAndMasterSlaveBytes) {
  findThree();
  EXPECT_TRUE(m_driver.setAnalogOutGain(3, -1, 1, 1).IsEmpty());
  EXPECT_TRUE(m_driver.setAnalogOutGain(-1, -1, 1, 1).IsEmpty());
  // Each command purges its port first: the test lets every byte arrive before the next.
  for (int type = 0; type < 3; ++type) {
    m_driver.setAnalogOutGain(type, -1, 1, 0);
    // Type 0 completes two bytes ("8a"), type 2 four.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m_sensors[i]->waitReceived(2 + type));
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sentTo(i), "a`b") << "gain type 3 and -1 sent nothing";
  // "Configure as Slave..." with the second sensor selected goes to it alone.
  m_driver.m_nCurSns = 1;
  // Index -1 without the all-sensors flag means the selected sensor. Its fifth byte is the "r"
  // after "8a`b".
  m_driver.configMasterSlave(0, -1, 0, 0);
  ASSERT_TRUE(m_sensors[1]->waitReceived(5));
  m_driver.configMasterSlave(1, 2, 0, 0);
  ASSERT_TRUE(m_sensors[2]->waitReceived(5));
  EXPECT_EQ(sentTo(0), "a`b");
  EXPECT_EQ(sentTo(1), "a`br");
  EXPECT_EQ(sentTo(2), "a`bq");
  EXPECT_EQ(m_driver.m_nCurSns, 2);
}

TEST_F(QuSpinCommands, CollectedAnswersCarryTheirHeaders) {
  findThree();
  m_sensors[1]->setAnswer('#', "#QZFM v7\r\n");
  EXPECT_EQ(m_driver.getFirwareVersion(1, 0, 1), CStringA("\n query Firmware info: 2 \n#QZFM v7\r\n"));
  EXPECT_EQ(m_driver.m_nCurSns, 1);
  // Relies on the call before, which left sensor 1 selected; the headers count from 1, so it
  // appears as 2.
  EXPECT_EQ(m_driver.configMasterSlave(0, -1, 0, 1), CStringA("\n Configure Slave: 2 \n|51\r\n"));
  EXPECT_EQ(m_driver.FieldZeroOff(0, 0, 1), CStringA("\n Field Zeroing off: 1 \n|40\r\n"));
  // With silent peers only the headers remain, one for each sensor in order.
  for (auto& s : m_sensors) s->setAnswer('E', "");
  EXPECT_EQ(m_driver.FieldZeroOff(-1, 1, 1),
            CStringA("\n Field Zeroing off : 1 \n\n Field Zeroing off : 2 \n\n Field Zeroing off : 3 \n"));
}

TEST_F(QuSpinCommands, AutoStartTakesTheReadersCaptureWhileItIsRegistered) {
  findThree();
  // No status reader: the answer is read from the port after 200 ms.
  EXPECT_EQ(m_driver.autoStart(0, 0, 1), CStringA("\n Auto Start: 1 \n|11\r\n|21\r\n|31\r\n"));
  // A registered reader that is not reading (state other than 3): its capture is used.
  std::thread idle;
  // The thread is never started; its address alone makes a reader count as registered.
  m_driver.m_pThreadStatus.store(&idle);
  m_driver.m_nReadState = 2;
  m_driver.m_arrSnsParam[0]->m_sCmdReply = "|31\r\n";
  m_driver.m_arrSnsParam[1]->m_sCmdReply = "|30\r\n";
  EXPECT_EQ(m_driver.autoStart(0, 0, 1), CStringA("\n Auto Start: 1 \n|31\r\n"));
  EXPECT_EQ(m_driver.m_arrSnsParam[0]->m_sCmdReply, CString("|31\r\n")) << "the one-sensor form keeps it";
  // The all-sensors form joins the captures without headers and empties them.
  EXPECT_EQ(m_driver.autoStart(-1, 1, 1), CStringA("|31\r\n|30\r\n"));
  EXPECT_TRUE(m_driver.m_arrSnsParam[0]->m_sCmdReply.IsEmpty());
  // The driver belongs to the fixture and outlives the local thread object, so the pointer must go
  // first.
  m_driver.m_pThreadStatus.store(nullptr);
}

TEST_F(QuSpinCommands, MissingSensorsAndStreaming) {
  findThree();
  m_driver.m_nCurSns = 2;
  // Index 7 has no sensor: nothing is sent and the selection stays at 2.
  EXPECT_TRUE(m_driver.calibrate(7, 0, 1).IsEmpty());
  EXPECT_EQ(m_driver.m_nCurSns, 2);
  m_driver.m_arrSnsParam[0]->m_pPort = nullptr;
  EXPECT_TRUE(m_driver.reboot(0, 0, 1).IsEmpty());
  // m_holdPort kept the port alive, so the raw pointer can be put back.
  m_driver.m_arrSnsParam[0]->m_pPort = m_driver.m_arrSnsParam[0]->m_holdPort.get();

  // While the stream reader owns the ports a command reads no answer (and purges nothing).
  m_sensors[0]->send("!8388708\r\n");
  m_driver.m_nReadState = 4;
  EXPECT_EQ(m_driver.getFirwareVersion(0, 0, 1), CStringA("\n query Firmware info: 1 \n"));
  m_driver.m_nReadState = 2;
  afx::clock().sleepForMs(1);
  CStringA left = m_driver.m_arrSnsParam[0]->m_pPort->readSynWaitAll2StrA(10, 100);
  EXPECT_EQ(left.Left(10), CStringA("!8388708\r\n")) << "the stream bytes are still there";
  // Neither the calibrate on a missing sensor ('9') nor the reboot without a port ('e') reached a
  // peer.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sentTo(i).find_first_of("9e"), std::string::npos);
}

}  // namespace
