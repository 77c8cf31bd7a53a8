/*
 * Feeds sensor text to CQuSpinDriver::parseString2SnsStatus and checks what it takes, what it
 * leaves and what it enters in the sensor record. Received text collects in the record's
 * m_sRxText; a parse removes the complete items and leaves an unfinished one for the next call. A
 * parsed state or value is kept both as the latest one and in a bounded history, and response text
 * collects in m_status. The tests go from single items through items split between reads to long
 * and random input that must stay within the limits.
 */
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A new record has its states at -1 and its histories empty, so "off" (0) can be told from
// "nothing received yet".
std::unique_ptr<QZFM4DTParamV1> record() { return std::make_unique<QZFM4DTParamV1>(); }

// Parses `text` as the status reader does (the record's own received text) and returns what is
// left of it.
std::string parse(QZFM4DTParamV1& s, const std::string& text) {
  // Appends instead of assigning, because the rest of an earlier call must stand before the new
  // bytes for a split item to be joined.
  s.m_sRxText += CStringA(text);
  // The parser shortens the text in place, so what m_sRxText holds afterwards is the unread rest.
  CQuSpinDriver::parseString2SnsStatus(s.m_sRxText, &s);
  return s.m_sRxText.str();
}

TEST(QuSpinStatusText, ItemsAndWhatTheyLeave) {
  struct Case {
    const char* name;
    const char* text;
    const char* left;
    void (*check)(const QZFM4DTParamV1&);
  };
  const Case cases[] = {
      {"temperature lock on then off: the earlier token first", "|21\r\n|20\r\n", "",
       [](const QZFM4DTParamV1& s) {
         // The later token decides the state, and the history keeps the order of arrival. Taking
         // "|20" first would end with 1 and {0, 1}.
         EXPECT_EQ(s.m_nTempLock, 0);
         EXPECT_EQ(s.m_vTempLock, (std::vector<uint8_t>{1, 0}));
       }},
      {"laser on without any CR LF after it stays", "|11", "|11",
       [](const QZFM4DTParamV1& s) {
         // Without a line end the token is not taken yet: the state stays unknown and the text
         // waits.
         EXPECT_EQ(s.m_nLaserOn, -1);
         EXPECT_TRUE(s.m_vLaserOn.empty());
       }},
      {"a token ended later still counts; the text between moves one character a pass", "|31abc\r\n", "c\r\n",
       [](const QZFM4DTParamV1& s) {
         EXPECT_EQ(s.m_nLaserLock, 1);
         EXPECT_EQ(s.m_status.m_sResponse, CStringA("ab"));
       }},
      {"every state in order", "|10\r\n|21\r\n|31\r\n|41\r\n|51\r\n", "",
       [](const QZFM4DTParamV1& s) {
         EXPECT_EQ(s.m_nLaserOn, 0);
         EXPECT_EQ(s.m_nTempLock, 1);
         EXPECT_EQ(s.m_nLaserLock, 1);
         EXPECT_EQ(s.m_nFieldZero, 1);
         EXPECT_EQ(s.m_nSlave, 1);
       }},
      {"Bz of 10000", "~0710000\r\n", "", [](const QZFM4DTParamV1& s) { EXPECT_EQ(s.m_dBz, 10000.0 - 32768.0); }},
      {"By and B0", "~0832769\r\n~0932000\r\n", "",
       [](const QZFM4DTParamV1& s) {
         // Both values are offset by 32768: 32769 gives 1 and 32000 gives -768.
         EXPECT_EQ(s.m_dBy, 1.0);
         EXPECT_EQ(s.m_dB0, -768.0);
       }},
      {"temperature error of 8388608 is 0", "~048388608\r\n", "",
       [](const QZFM4DTParamV1& s) {
         EXPECT_EQ(s.m_dTempError, 0.0);
         // The history entry proves that a value was parsed, which 0.0 alone would not. The next
         // case uses the same offset: (8912896 - 8388608) / 524288 = 1.0.
         EXPECT_EQ(s.m_vTempError.size(), 1u);
       }},
      {"control voltage scale 2^-19", "~058912896\r\n", "",
       [](const QZFM4DTParamV1& s) { EXPECT_EQ(s.m_dTempCtlVtg, 1.0); }},
      {"field sample 8388708 reads 1.0", "!8388708\r\n", "",
       [](const QZFM4DTParamV1& s) {
         // The offset is 8388608 and one unit is 100 counts: (8388708 - 8388608) / 100 = 1.0.
         EXPECT_EQ(s.m_dStream, 1.0);
         EXPECT_EQ(s.m_vStream, (std::vector<double>{1.0}));
         EXPECT_EQ(s.m_nStreamSeen, 1);
       }},
      {"init start 12 ended by #", "~0612#", "",
       [](const QZFM4DTParamV1& s) {
         // This item ends with "#", not with CR LF, and the "#" is consumed with it.
         EXPECT_EQ(s.m_dInitStart, 12.0);
         EXPECT_EQ(s.m_status.m_nStarted, 1);
         EXPECT_EQ(s.m_status.m_nInit, 1);
       }},
      {"init start without its # waits", "~0612", "~0612",
       [](const QZFM4DTParamV1& s) { EXPECT_TRUE(s.m_vInitStart.empty()); }},
      {"start-up line moves whole into the response", "#START QZFM QuSpin\r\n", "",
       [](const QZFM4DTParamV1& s) {
         EXPECT_EQ(s.m_status.m_nStarted, 1);
         EXPECT_EQ(s.m_status.m_nBanner, 1);
         EXPECT_EQ(s.m_status.m_sResponse, CStringA("#START QZFM QuSpin\r\n"));
         // A finished response line also stores a snapshot of the status, holding the text and the
         // flags as they were then.
         ASSERT_EQ(s.m_vCmdRsp.size(), 1u);
         EXPECT_EQ(s.m_vCmdRsp[0].m_sResponse, CStringA("#START QZFM QuSpin\r\n"));
         EXPECT_EQ(s.m_vCmdRsp[0].m_nBanner, 1);
       }},
      {"a bad token before flag text ends the passes", "|9x #DSP", "|9x #DSP",
       [](const QZFM4DTParamV1& s) { EXPECT_EQ(s.m_status.m_nDsp, 1); }},
      {"flags", "#Print Off#Cell and Laser Heater On#Locks Turned On#Starting field zero all X, Y & Z# Heating",
       "",
       [](const QZFM4DTParamV1& s) {
         // None of these texts has a line end, yet every flag is set and nothing is left waiting.
         EXPECT_EQ(s.m_status.m_nPrintOff, 1);
         EXPECT_EQ(s.m_status.m_nHeaterOn, 1);
         EXPECT_EQ(s.m_status.m_nLocked, 1);
         EXPECT_EQ(s.m_status.m_nFzStarting, 1);
         EXPECT_EQ(s.m_status.m_nAllAxes, 1);
         EXPECT_EQ(s.m_status.m_nHeating, 1);
       }},
      {"axis mode: the last one tested wins", "#Sensitive Z alone Y alone\r\n", "",
       [](const QZFM4DTParamV1& s) {
         EXPECT_EQ(s.m_status.m_nSensitive, 9);
         // Both axis texts are present, but there is one mode field, so a single value remains.
         EXPECT_EQ(s.m_status.m_nAxisMode, 2);
       }},
      {"~CH line moves into the response", "~CH1 on\r\n", "",
       [](const QZFM4DTParamV1& s) { EXPECT_EQ(s.m_status.m_sResponse, CStringA("~CH1 on\r\n")); }},
      {"a complete line that is no item is dropped by line", "|9x\r\n~0A12\r\n#DSP\r\n", "",
       [](const QZFM4DTParamV1& s) {
         // The two bad lines are complete and can be discarded, so the parser gets to "#DSP"
         // behind them. In the case "|9x #DSP" no line end allows that, and the text stays.
         EXPECT_EQ(s.m_status.m_nDsp, 1);
         EXPECT_EQ(s.m_status.m_sResponse, CStringA("#DSP\r\n"));
       }},
      {"double line ends fold in the remainder", "x\r\n\r\n|1", "\r\n|1",
       [](const QZFM4DTParamV1& s) { EXPECT_EQ(s.m_sRemainder, CStringA("\r\n|1")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each case, since states, flags and leftover text would otherwise carry
    // over.
    auto s = record();
    EXPECT_EQ(parse(*s, c.text), c.left);
    c.check(*s);
    // Each parse of non-empty text records its rest, even an empty one or one where nothing was
    // taken. The check must stop here on failure, as back() needs an entry.
    ASSERT_FALSE(s->m_vRtMsg.empty());
    EXPECT_EQ(s->m_vRtMsg.back(), CStringA(c.left));
  }
}

TEST(QuSpinStatusText, EmptyTextIsNoParse) {
  auto s = record();
  CStringA empty;
  // Returns 0 and records no rest, unlike a call that finds text but no complete item.
  EXPECT_EQ(CQuSpinDriver::parseString2SnsStatus(empty, s.get()), 0);
  EXPECT_TRUE(s->m_vRtMsg.empty());
}

TEST(QuSpinStatusText, ItemsSplitAcrossReadsAreTakenOnceComplete) {
  auto s = record();
  EXPECT_EQ(parse(*s, "|2"), "|2");
  EXPECT_EQ(parse(*s, "1"), "|21");
  EXPECT_EQ(s->m_nTempLock, -1);
  // The line end completes "|21". "~0410" must wait: taken now it would read as 10, but the next
  // piece makes it 1000.
  EXPECT_EQ(parse(*s, "\r\n~0410"), "~0410");
  EXPECT_EQ(s->m_nTempLock, 1);
  EXPECT_EQ(parse(*s, "00\r\n!83887"), "!83887");
  // About -15.998, the value of 1000 and not of the 10 seen first.
  EXPECT_EQ(s->m_dTempError, (1000.0 - 8388608.0) / 524288.0);
  EXPECT_EQ(parse(*s, "08\r\n"), "");
  EXPECT_EQ(s->m_dStream, 1.0);
}

TEST(QuSpinStatusText, HistoriesKeepTheirBounds) {
  auto s = record();
  // Odd rounds send laser on and even rounds off, so the last round, 149, leaves 1.
  for (int i = 0; i < 150; ++i) parse(*s, (i % 2 ? "|11\r\n" : "|10\r\n") + std::string("~07") + std::to_string(i) + "\r\n");
  EXPECT_EQ(s->m_vLaserOn.size(), 100u);
  EXPECT_EQ(s->m_vLaserOn.back(), 1);
  EXPECT_EQ(s->m_vBz.size(), 101u);
  // Of the values 0 to 149 the last 101 remain, which are 49 to 149.
  EXPECT_EQ(s->m_vBz.front(), 49.0 - 32768.0) << "the oldest values went first";
  EXPECT_EQ(s->m_vRtMsg.size(), 101u);
}

TEST(QuSpinStatusText, ResponseAndSnapshotsStayBounded) {
  auto s = record();
  // One line is 303 characters, so 120 rounds offer more than 36,000 to the response. The "abc"
  // sent after it leaves unfinished text in front of each next line.
  const std::string line = "#" + std::string(300, 'x') + "\r\n";
  for (int i = 0; i < 120; ++i) parse(*s, line + "abc");
  EXPECT_LE(s->m_status.m_sResponse.GetLength(), kQzfmResponseCap);
  EXPECT_EQ(s->m_vCmdRsp.size(), 101u);
  for (const QZFM_STATUS_FLAGS& f : s->m_vCmdRsp) EXPECT_LE(f.m_sResponse.GetLength(), kQzfmResponseCap);
}

// Status texts mutated at random (bytes flipped, dropped, repeated, cut, junk put in) and fed in
// pieces for a long time: whatever arrives, the text, the response and every history stay within
// their bounds (the sanitizer builds check the memory itself).
TEST(QuSpinStatusText, MutatedStatusTextStaysBounded) {
  const std::string base =
      "#START QZFM QuSpin\r\n#DSP\r\n#Init\r\n|11\r\n|21\r\n|31\r\n|40\r\n|50\r\n~048388608\r\n~058388608\r\n"
      "~0612#~0732768\r\n~0832768\r\n~0932768\r\n!8388708\r\n~CH1\r\n";
  const std::string alphabet = "|~!#\r\n0123456789ABCHxyz ";
  // The fixed seed makes every run use the same sequence with the same standard library, so a
  // failure can be repeated.
  std::mt19937 rng(4711);
  // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap around; the edit loop therefore stops
  // once the text is empty.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  // One record serves all rounds, so damaged leftovers of one round meet the text of the next.
  auto s = record();
  for (int round = 0; round < 3000; ++round) {
    std::string text = base;
    const std::size_t edits = 1 + pick(12);
    for (std::size_t e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = pick(text.size());
      switch (pick(5)) {
        case 0: text[at] = alphabet[pick(alphabet.size())]; break;
        case 1: text.erase(at, 1 + pick(4)); break;
        case 2: text.insert(at, text.substr(at, 1 + pick(30))); break;
        // A cut at position 0 empties the text, which ends the edits of this round.
        case 3: text.resize(at); break;
        default: text.insert(at, std::string(1 + pick(40), alphabet[pick(alphabet.size())])); break;
      }
    }
    // Arrives in pieces of random size.
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t n = 1 + pick(64);
      parse(*s, text.substr(from, n));
      from += n;
      // Checked after every piece, because the limit has to hold between reads too, and a later
      // parse could hide an overrun.
      ASSERT_LE(s->m_sRxText.GetLength(), kQzfmRxTextCap) << "round " << round;
    }
  }
  EXPECT_LE(s->m_status.m_sResponse.GetLength(), kQzfmResponseCap);
  for (const auto* h : {&s->m_vLaserOn, &s->m_vTempLock, &s->m_vLaserLock, &s->m_vFieldZero, &s->m_vSlave})
    EXPECT_LE(h->size(), kQzfmStateHistory);
  for (const auto* h : {&s->m_vTempError, &s->m_vTempCtlVtg, &s->m_vInitStart, &s->m_vBz, &s->m_vBy, &s->m_vB0,
                        &s->m_vStream})
    EXPECT_LE(h->size(), kQzfmValueHistory);
  EXPECT_LE(s->m_vRtMsg.size(), kQzfmValueHistory);
  EXPECT_LE(s->m_vCmdRsp.size(), kQzfmValueHistory);
  // The stored rests are copies of the unread text, so the limit of that text applies to each of
  // them.
  for (const CStringA& r : s->m_vRtMsg) EXPECT_LE(r.GetLength(), kQzfmRxTextCap);
}

}  // namespace
