#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afxui/WinApp.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "stimulus/items/stimulus_pattern_link/DlgStimPatternLinkSettings.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_sensory/DlgStimSensorySettings.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using itemtest::JumpClock;
using itemtest::RunStateGuard;
using testsupport::Bytes;

namespace {

const char16_t* const kProfileKeys[12] = {
    u"TRIGGER_NET_PIPE1", u"TRIGGER_NET_PIPE2", u"TRIGGER_NET_PIPE3", u"TRIGGER_PORT_PP1",
    u"TRIGGER_PORT_PP2",  u"TRIGGER_PORT_PP3",  u"TRIGGER_PORT_SP1",  u"TRIGGER_PORT_SP2",
    u"TRIGGER_PORT_SP3",  u"TRIGGER_PORT_USB1", u"TRIGGER_PORT_USB2", u"TRIGGER_PORT_USB3"};

void setPP1(CTriggerPackageqv& pkg, int value) {
  pkg.resetTriggerPackage();
  pkg.m_sendTrig = value ? 1 : 0;
  pkg.m_routeEnable[kTrigRoutePP1] = value ? 1 : 0;
  pkg.m_routeValue[kTrigRoutePP1] = value;
}

CStimFaceqvSensoryqv* sensory(float stim, float intvl, int trials, int trig, const char* name = "Sensory") {
  auto* face = new CStimFaceqvSensoryqv;
  CStimParaSensoryqv* p = face->getStimParaSensoryqv(1);
  setPP1(p->m_TriggerPackage, trig);
  p->setStimTime(stim);
  p->setIntvlTime(intvl);
  p->setTrial(trials);
  p->setStimName(CString(name));
  return face;
}

StimLinkSets* element(CStimFaceqv* face, int listId) {
  auto* rec = new StimLinkSets;
  rec->pStimFace = face;
  rec->nListItemId = listId;
  return rec;
}

std::vector<BYTE> store(CStimParaqvPatternLinkqv& p) {
  return testsupport::storeWith([&](CArchive& ar) { return p.serialize(ar); });
}
int load(CStimParaqvPatternLinkqv& p, const std::vector<BYTE>& bytes) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return p.serialize(ar); });
}

}  // namespace

TEST(StimParaPatternLink, NewItemListAndTotals) {
  CStimParaqvPatternLinkqv item;
  EXPECT_EQ(item.getStimTime(), 300.0f);
  EXPECT_EQ(item.getIntvlTime(), 300.0f);
  EXPECT_EQ(item.getTrial(), 30);
  EXPECT_EQ(item.getStimName(), CString("PatternLink"));
  EXPECT_EQ(item.m_nStimModule, 6000);
  EXPECT_EQ(item.m_nCurrentLink, -1);
  EXPECT_EQ(item.getTotalLinkStimuli(), 0);
  EXPECT_EQ(item.getLinkStimFaceCurrent(), nullptr);
  float total = -1;
  EXPECT_EQ(item.getTotalStimTime(total), 1);
  EXPECT_EQ(total, 0.0f);

  EXPECT_EQ(item.addStimParaqvPatternLinkqv(nullptr), 1);
  EXPECT_EQ(item.getTotalLinkStimuli(), 0);
  item.addStimParaqvPatternLinkqv(element(sensory(200, 100, 2, 0, "A"), 0));
  item.addStimParaqvPatternLinkqv(element(sensory(500, 0, 1, 0, "B"), 1));
  EXPECT_EQ(item.m_nCurrentLink, 1);
  CString name;
  item.getLinkStimName4ID(0, name);
  EXPECT_EQ(name, CString("A"));
  item.m_nCurrentLink = 5;
  item.getLinkStimName4ID(-1, name);
  EXPECT_EQ(name, CString("Not Found"));
  EXPECT_EQ(item.getLinkStimFaceCurrent()->getStimName(), CString("B"));
  EXPECT_EQ(item.m_nCurrentLink, 1);
  item.setCurrent4List(0);
  EXPECT_EQ(item.m_nCurrentLink, 0);
  EXPECT_EQ(item.getStimParaqvPatternLinkqv4ID(1)->pStimFace->getStimName(), CString("B"));
  EXPECT_EQ(item.getStimParaqvPatternLinkqv4ID(7), nullptr);
  item.getTotalStimTime(total);
  EXPECT_EQ(total, 700.0f);
  item.getTotalInterval(total);
  EXPECT_EQ(total, 100.0f);

  struct Case { float own, expected; };
  for (const Case c : {Case{300, 800}, Case{900, 900}}) {
    item.setStimTime(c.own);
    item.updateStimParam();
    EXPECT_EQ(item.getStimTime(), c.expected) << c.own;
  }
  EXPECT_EQ(item.deleteSelectItem(4), 0);
  EXPECT_EQ(item.deleteSelectItem(-1), 1);
  ASSERT_EQ(item.getTotalLinkStimuli(), 1);
  EXPECT_EQ(item.getLinkStimFace(0)->getStimName(), CString("B"));
}

// A (200/100 ms, 2 trials) and B (500/0 ms, 1 trial) in one step: the item's one trigger at the
// onset, then A, A, B, each onset on the absolute schedule; the step returns when B's interval
// has run out, and hands back the onset.
TEST(StimParaPatternLinkRun, SequenceOnTheAbsoluteSchedule) {
  RunStateGuard state;
  CWinApp app{u"StimulusPatternLinkTest"};
  for (const char16_t* key : kProfileKeys) app.WriteProfileInt(u"TRIGGER_PORT", key, 0);
  testsupport::MessageBoxRecorder boxes;
  parport::testing::FakeParportTree tree;
  tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
  parport::testing::FakeParportBus ports;
  parport::testing::FakeRegisters& lpt1 = ports.registers(0);
  JumpClock clock(6'000'000);
  afx::ScopedClock use(clock);
  CTriggerResponseFaceqv trig;
  ASSERT_EQ(trig.initPPTrig(), 0x378);
  CStimFace2Trigger::setTrigResponseFace(&trig);

  CStimFaceqvPatternLinkqv face;
  CStimParaqvPatternLinkqv* item = face.getStimParaPatternLink(1);
  setPP1(item->m_TriggerPackage, 50);
  item->addStimParaqvPatternLinkqv(element(sensory(200, 100, 2, 1), 0));
  item->addStimParaqvPatternLinkqv(element(new CStimFaceqvSensoryqv, 1));  // no parameters: 1 trial, refused
  item->addStimParaqvPatternLinkqv(element(sensory(500, 0, 1, 2), 2));
  ASSERT_EQ(face.stimPreparation(0), 1);
  lpt1.clearLog();
  const DWORD t0 = timeGetTime() + 10;
  CStimPara8Stim::setRTStimTimePoint(t0);
  CStimPara8Stim::setRTNextWaitTime(0);
  DWORD t = 0;
  ASSERT_EQ(face.sendStim(t), 1);
  EXPECT_EQ(timeGetTime(), t0 + 1100);
  EXPECT_GE(t, t0);
  EXPECT_LT(t, t0 + 20);
  EXPECT_EQ(CStimPara8Stim::getRTScheduledEnd(), t0);

  std::vector<std::pair<int, DWORD>> pulses;
  for (const auto& w : lpt1.accesses(parport::Register::Data, true))
    if (w.value != 0) pulses.emplace_back(w.value, static_cast<DWORD>(w.tUs / 1000));
  ASSERT_EQ(pulses.size(), 4u);
  EXPECT_EQ(pulses[0], std::make_pair(50, t0));
  EXPECT_EQ(pulses[1].first, 1);
  EXPECT_LT(pulses[1].second, t0 + 20);
  EXPECT_EQ(pulses[2], std::make_pair(1, t0 + 300));
  EXPECT_EQ(pulses[3], std::make_pair(2, t0 + 600));
  // Responses went to the element presented last.
  EXPECT_EQ(CStimParaqv::getStimParaCurrentRunTime(), item->getLinkStimFace(2)->getStimParaqv());
  CResponsePackageqv pkg;
  EXPECT_EQ(face.checkResponse(&pkg), 0);

  CStimPara8Stim::setRTStop(true);
  lpt1.clearLog();
  EXPECT_EQ(face.sendStim(t), 0);
  EXPECT_EQ(face.sendInterval(t), 0);
  EXPECT_EQ(lpt1.accesses(parport::Register::Data, true).size(), 0u);
  CStimFace2Trigger::setTrigResponseFace(nullptr);
}

TEST(StimParaPatternLinkArchive, BytesRoundTripAndTruncation) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  CStimParaqvPatternLinkqv item;
  item.addStimParaqvPatternLinkqv(element(sensory(200, 100, 2, 0, "A"), 3));
  item.addStimParaqvPatternLinkqv(element(nullptr, 4));  // no facade: dropped on reading
  auto* parallel = new CStimFaceqvPatternParallelqv;
  parallel->addStimPatternParallel(sensory(40, 30, 1, 0, "C"));
  item.addStimParaqvPatternLinkqv(element(parallel, 5));
  static_cast<StimLinkSets*>(item.m_arrLinkSets.GetAt(0))->nReserved = 17;
  const std::vector<BYTE> bytes = store(item);

  const auto childBytes = [](CStimFaceqv* f) {
    return testsupport::storeWith([&](CArchive& ar) { return f->serialize(ar); });
  };
  CStimParaqvPatternLinkqv empty;
  const std::vector<BYTE> emptyBytes = store(empty);
  Bytes expected;
  expected.append(std::vector<BYTE>(emptyBytes.begin(), emptyBytes.end() - 8));  // tag, version, base
  expected.i32(2).i32(3);
  expected.i32(1).i32(17).i32(3).i32(1).i32(3000).append(childBytes(item.getLinkStimFace(0)));
  expected.i32(1).i32(0).i32(4).i32(0);
  expected.i32(1).i32(0).i32(5).i32(1).i32(5000).append(childBytes(parallel));
  EXPECT_EQ(bytes, expected.b);
  const size_t tagLen = Bytes().str("STIMPARAPATTERN01").b.size();
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + tagLen + 4),
            Bytes().str("STIMPARAPATTERN01").i32(20090229).b);

  CStimParaqvPatternLinkqv back;
  ASSERT_EQ(load(back, bytes), 1);
  EXPECT_EQ(back.m_nCurrentLink, 2);
  ASSERT_EQ(back.getTotalLinkStimuli(), 2);
  EXPECT_EQ(back.getChildStimParaqvPatternLinkqv(0)->nReserved, 17);
  EXPECT_EQ(back.getChildStimParaqvPatternLinkqv(0)->nListItemId, 3);
  EXPECT_EQ(back.getLinkStimFace(0)->getStimName(), CString("A"));
  EXPECT_EQ(back.getChildStimParaqvPatternLinkqv(1)->nListItemId, 5);
  auto* nested = static_cast<CStimFaceqvPatternParallelqv*>(back.getLinkStimFace(1));
  ASSERT_EQ(nested->getStimModule(), 5000u);
  EXPECT_EQ(nested->getStimParaPatternParallel(0)->getStimPatternParallel4Index(0)->getStimName(), CString("C"));
  EXPECT_EQ(boxes.count(), 0u);

  for (size_t n = 0; n < bytes.size(); ++n) {
    CStimParaqvPatternLinkqv cut;
    // The item's own parts raise the archive's exception; a nested record's reader may give 0.
    int result = -1;
    try {
      result = load(cut, Bytes(bytes).cut(n).b);
    } catch (const CArchiveException&) {
      result = 0;
    }
    ASSERT_EQ(result, 0) << n;
  }
}

TEST(StimParaPatternLinkArchive, RefusalsAndUnknownElements) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  CStimParaqvPatternLinkqv empty;
  const std::vector<BYTE> emptyBytes = store(empty);
  const size_t tagLen = Bytes().str("STIMPARAPATTERN01").b.size();
  const std::vector<BYTE> base(emptyBytes.begin() + tagLen + 4, emptyBytes.end() - 8);
  CStimFaceqvSensoryqv s;
  s.getStimParaSensoryqv(1);
  const std::vector<BYTE> sBytes = testsupport::storeWith([&](CArchive& ar) { return s.serialize(ar); });

  struct Case { const char* tag; int version; int module; int result; int elements; const char* box; };
  const Case cases[] = {
      {"STIMPARAPATTERN01", 20090229, 3000, 1, 2, nullptr},
      {"STIMPARAPATTERN01", 20090229, 1234, 0, 1, "CStimParaqvPatternLink09File:: wrong file format!"},
      {"STIMPARAPATTERN01", 20090228, 3000, 0, 0, " the software or the file is too old !"},
      {"STIMPARAPATTERN02", 20090229, 3000, 0, 0, "CStimParaqvPatternLink09File:: wrong file format!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module + c.version);
    boxes.clear();
    Bytes b;
    b.str(c.tag).i32(c.version).append(base).i32(0).i32(2);
    b.i32(1).i32(0).i32(0).i32(1).i32(3000).append(sBytes);
    b.i32(1).i32(0).i32(1).i32(1).i32(c.module).append(sBytes);
    CStimParaqvPatternLinkqv back;
    EXPECT_EQ(load(back, b.b), c.result);
    EXPECT_EQ(back.getTotalLinkStimuli(), c.elements);
    if (c.box) {
      EXPECT_EQ(boxes.last(), CString(c.box));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
  // An element count beyond the data is refused before anything is read.
  boxes.clear();
  CStimParaqvPatternLinkqv huge;
  EXPECT_EQ(load(huge, Bytes().str("STIMPARAPATTERN01").i32(20090229).append(base).i32(0).i32(0x7fffffff).b), 0);
}

TEST(StimFaceqvPatternLink, FacadeRecord) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  CStimFaceqvPatternLinkqv face;
  DWORD t = 0;
  EXPECT_EQ(face.sendStim(t), 0);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }),
            Bytes().str("STIMFACEPATTERN01").i32(20050818).i32(0).b);
  face.getStimParaPatternLink(1)->addStimParaqvPatternLinkqv(element(sensory(10, 10, 1, 0, "Q"), 0));
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); });
  CStimFaceqvPatternLinkqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.getStimParaPatternLink(0)->getLinkStimFace(0)->getStimName(), CString("Q"));
  EXPECT_EQ(testsupport::loadWith(Bytes().str("STIMFACEPATTERN01").i32(20050817).b,
                                  [&](CArchive& ar) { return back.serialize(ar); }),
            0);
  EXPECT_EQ(boxes.last(), CString("CStimFaceqvPatternLink09File:: wrong file format!"));
  EXPECT_NE(back.getStimParaPatternLink(0), nullptr);
}

TEST(DlgStimPatternLinkSettings, TotalsListAddAndOk) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternLinkqv face;
  CStimParaqvPatternLinkqv* item = face.getStimParaPatternLink(1);
  item->addStimParaqvPatternLinkqv(element(sensory(200, 100, 2, 0, "A"), 0));
  item->addStimParaqvPatternLinkqv(element(sensory(500, 0, 1, 0, "B"), 0));
  testsupport::DialogScript script;
  script
      .then([](CDialog& dlg) {
        EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TOTAL), CString("2"));
        EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TOTAL_TIME), CString("700"));
        EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TOTAL_INTVL), CString("100"));
        EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TIME), CString("800"));  // raised to the sum
        EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_SELECTED), CString("B"));
        auto* list = static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_PL_LIST));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(0, 3), CString("200 (ms)"));
        EXPECT_EQ(list->GetItemText(0, 5), CString("2"));
        EXPECT_EQ(list->GetItemText(1, 6), CString("B"));
        testsupport::typeInto(dlg, IDC_PL_NAME, CString("Lost"));
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_PL_ADD_SENSORY, 0), 0);  // the sensory dialog: OK
        EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TOTAL), CString("3"));
        // The totals reload the item's values: an edit not stored yet is replaced.
        EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_NAME), CString("PatternLink"));
        EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TIME), CString("1140"));  // 200+500+40 and 100+0+300
        testsupport::typeInto(dlg, IDC_PL_NAME, CString("Chain"));
        testsupport::typeInto(dlg, IDC_PL_TRIG, CString("12"));
        testsupport::typeInto(dlg, IDC_PL_TIME, CString("100"));
        testsupport::clickButton(dlg, IDOK);  // answered No: closes
      })
      .then([](CDialog& dlg) {
        testsupport::typeInto(dlg, IDC_EDIT_SENSORY_DURATION, CString("40"));
        testsupport::clickButton(dlg, IDOK);
      });
  EXPECT_EQ(face.getNewPatternLink(), 1);
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Stimulation Pattern Link Settings"),
                                                     CString("Sensory Stimulation Settings")}));
  EXPECT_EQ(boxes.last(), CString("The time for link-squence should be >= the sum of all child stim time + interval!?"));
  EXPECT_EQ(item->getStimName(), CString("Chain"));
  EXPECT_EQ(item->getStimTime(), 100.0f);
  ASSERT_EQ(item->getTotalLinkStimuli(), 3);
  EXPECT_EQ(item->getLinkStimFace(2)->getTrials(), 1);
  EXPECT_EQ(item->getLinkStimFace(2)->getStimTime(), 40.0f);
  int nt = 0, pp = 0, sp = 0, usb = 0;
  item->getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(pp, 12);
}
