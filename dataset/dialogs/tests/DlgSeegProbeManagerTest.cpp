// The SEEG probe manager and probe setup driven without a screen: the lists from a trial's
// probes, new, edit, delete, rename and show, the contact checks and channel assignments,
// the setup dialog's fields and commands, bad input, and hiding.
#include "dataset/dialogs/DlgSeegProbeManager.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "afxui/FrameInput.h"
#include "dataset/dialogs/DlgSeegProbeSetup.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using M = CDlgSeegProbeManager;
using S = CDlgSeegProbeSetup;
using testsupport::cellOf;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::rowsOf;
using testsupport::textOf;
using testsupport::typeInto;

// Channel IDs in this file are valid from 0 to 15. The range texts "ChnID(0->15)" and "0-15"
// follow from this count, and the fixture's contacts point at channels 12 and 13, so a smaller
// value would put them outside the trial.
constexpr int kChannels = 16;

// Turns literals into a CString vector so that one EXPECT_EQ compares a whole row, column or
// message list, including its length and order.
std::vector<CString> strings(std::initializer_list<const char*> texts) {
  std::vector<CString> out;
  for (const char* t : texts) out.emplace_back(t);
  return out;
}

// A probe with one contact a channel: -1 leaves a contact unassigned. Contact k lies at (k, y, 0).
CSeegProbeqv* makeProbe(const char* name, std::vector<int> channels, double y, int visible) {
  // Allocated with plain new and handed to addSeegProbe by the callers; the trial's probe list
  // holds it from then on, so no test deletes it.
  auto* probe = new CSeegProbeqv;
  // Starts from an empty contact row whatever the constructor put there, so contact k sits at
  // index k and an empty channel list gives a probe without contacts.
  probe->cleanContacts();
  for (size_t k = 0; k < channels.size(); ++k) {
    auto* c = new SEEG_CONTACT;
    c->chnlId = channels[k];
    c->pos[0] = static_cast<double>(k);
    c->pos[1] = y;
    c->pos[2] = 0.0;
    c->cntctName.Format("C%d", static_cast<int>(k));
    probe->contacts.Add(c);
  }
  probe->crntContactIdx = 0;
  probe->probeName = name;
  probe->visible = visible;
  // Sets just one coordinate of the base and one of the tip. The others keep the constructor's
  // values, which the list test reads back as 80.0000 for base Y and Z and 0.0000 for tip X and Y.
  probe->basePoint[0] = 10.25;
  probe->tipPoint[2] = -3.5;
  return probe;
}

// A dataset of `trials` trials of kChannels channels in files; trial 0 is current.
std::unique_ptr<CMEGDataqv> makeDataset(const testsupport::TempDir& dir, int trials, const std::string& prefix = "seeg") {
  auto data = std::make_unique<CMEGDataqv>();
  // The first factor is widened before multiplying, so the size is computed as size_t. Two trials
  // give 2 * 16 * 4 = 128 values; the sample value itself does not matter to the probe tests.
  std::vector<INT32> block(static_cast<size_t>(trials) * kChannels * 4, 7);
  EXPECT_EQ(data->setDataL2F(trials, kChannels, 4, block.data()), 1);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data->getMDTrial(t);
    {
      CTrialIdentity identity = trial->getTrialIdentity();
      identity.name.Format("Trial%d", t);
      trial->setTrialIdentity(identity);
    }
    // The names E0 to E15 let a test see which channel a contact was tied to: assigning channel 5
    // must give the contact the channel name "E5".
    for (int c = 0; c < kChannels; ++c) trial->getChannel(c)->channelName.Format("E%d", c);
    // The prefix keeps the files of several datasets in one folder apart; a test that makes a
    // second dataset beside the fixture's passes its own prefix.
    datasettest::addTrialPath(*data, dir.file(prefix + "_T" + std::to_string(t) + ".trl"));
  }
  datasettest::placeFiles(*data, dir.file(prefix), dir.file(""));
  CMEGRecordInfoqvProqv& info = *data->getMEGRecordInfoqv();
  info.samplesPerTrial = info.orgSamplesPerTrial = 4;
  info.sampleRate = info.orgSampleRate = 100.0;
  // Identities, channel names, paths and record info are set before the files are written. The
  // getTrialqv(0) that follows also makes trial 0 the current one, which the fixture's
  // getTrialqv(-1) relies on.
  EXPECT_EQ(data->saveTrialFiles(), 1);
  EXPECT_EQ(data->saveAllTrials(), 1);
  EXPECT_NE(data->getTrialqv(0), nullptr);
  return data;
}

// Gives each test a shown manager over two probes: "Left", visible, with contacts on channels 12
// and 13 and one unassigned, and "Right", hidden, with two unassigned contacts. Members are
// destroyed in reverse order, so the manager goes before the dataset its list points to, and the
// folder goes last.
class SeegManager : public ::testing::Test {
 protected:
  void SetUp() override {
    data = makeDataset(dir, 2);
    trial()->addSeegProbe(makeProbe("Left", {12, 13, -1}, 0.0, 1));
    trial()->addSeegProbe(makeProbe("Right", {-1, -1}, 5.0, 0));
    // Adding a probe makes it the current one, so after the two additions the selection is put
    // back to "Left", the probe most tests expect to start on.
    trial()->setSeegProbeCrntID(0);
    open();
  }
  void open() {
    // The list needs its control and its dataset before updateCurrentProbe can fill it, hence
    // create, assign, show, refresh. ASSERT_TRUE leaves only this function, which must return void
    // for it to compile.
    ASSERT_TRUE(mgr.Create(M::IDD));
    mgr.m_listProbes.m_pMEGData = data.get();
    mgr.ShowWindow(SW_SHOW);
    mgr.updateCurrentProbe();
  }
  // Index -1 asks for the current trial. It is looked up on each call, so the helper follows the
  // dataset when the current trial changes.
  CMDTrialqv* trial() { return data->getTrialqv(-1); }
  // Returns a borrowed pointer into the trial's list with no range check: tests assert the probe
  // count first where it may have changed, and must not keep the pointer past a delete or
  // cleanSeegProbe.
  CSeegProbeqv* probe(int i) { return static_cast<CSeegProbeqv*>(trial()->getSeegProbeList().probes[i].get()); }
  // The setup dialog exists only after the first successful New or Edit; before that m_pDlgSetup
  // is null and this must not be called.
  S& setup() { return *mgr.m_pDlgSetup; }
  std::vector<CString> probeColumn(int c) {
    std::vector<CString> out;
    for (int r = 0; r < rowsOf(mgr, M::IDC_PROBE_LIST); ++r) out.push_back(cellOf(mgr, M::IDC_PROBE_LIST, r, c));
    return out;
  }
  CString caption(CWnd& w) {
    CString text;
    w.GetWindowText(text);
    return text;
  }

  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  std::unique_ptr<CMEGDataqv> data;
  M mgr;
};

}  // namespace

TEST_F(SeegManager, ListsTheProbesOfTheCurrentTrial) {
  EXPECT_EQ(caption(mgr), CString("SEEG Probe Manager"));
  EXPECT_EQ(afxui::iconResourceId(mgr.GetIcon(TRUE)), 16002u);
  EXPECT_EQ(afxui::input::columnHeadings(mgr, M::IDC_PROBE_LIST),
            strings({"Index", "Name", "B X(mm)", "B Y(mm)", "B Z(mm)", "B Size(mm)", "E X(mm)", "EY(mm)", "E Z(mm)",
                     "E Size(mm)", "Contacts", "Show", "Channel ID"}));
  for (int c = 0; c < 13; ++c) EXPECT_EQ(mgr.m_listProbes.GetColumnWidth(c), 86) << c;
  EXPECT_EQ(mgr.m_listProbes.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
  CImageList* large = mgr.m_listProbes.GetImageList(LVSIL_NORMAL);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->GetImageCount(), 1);
  EXPECT_EQ(large->iconIdAt(0), 16002u);

  ASSERT_EQ(rowsOf(mgr, M::IDC_PROBE_LIST), 2);
  // The last column writes each contact as index->channel ID, with -1 for an unassigned one, so
  // {12, 13, -1} becomes 0->12;1->13;2->-1;. The sizes are the probe's defaults.
  const std::vector<CString> first = strings({"1(1)", "Left", "10.2500", "80.0000", "80.0000", "3.0000", "0.0000",
                                               "0.0000", "-3.5000", "2.0000", "3", "Show", "0->12;1->13;2->-1;"});
  for (int c = 0; c < 13; ++c) EXPECT_EQ(cellOf(mgr, M::IDC_PROBE_LIST, 0, c), first[static_cast<size_t>(c)]) << c;
  EXPECT_EQ(probeColumn(0), strings({"1(1)", "2(2)"}));
  EXPECT_EQ(probeColumn(11), strings({"Show", "Hide"}));
  EXPECT_EQ(probeColumn(12), strings({"0->12;1->13;2->-1;", "0->-1;1->-1;"}));
  EXPECT_EQ(textOf(mgr, M::IDC_NAME), CString("Left"));
  EXPECT_EQ(testsupport::checkOf(mgr, M::IDC_SHOW_PROBE), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SeegManager, ClickingARowMakesItsProbeCurrent) {
  testsupport::clickListRow(mgr, M::IDC_PROBE_LIST, 1);
  // The row number is also the probe's index in the trial, so clicking row 1 must move the stored
  // current index to 1 as well as reload the name field.
  EXPECT_EQ(trial()->getSeegProbeList().current, 1);
  EXPECT_EQ(textOf(mgr, M::IDC_NAME), CString("Right"));
  testsupport::clickListRow(mgr, M::IDC_PROBE_LIST, 0);
  EXPECT_EQ(trial()->getSeegProbeList().current, 0);
  EXPECT_EQ(textOf(mgr, M::IDC_NAME), CString("Left"));
}

TEST_F(SeegManager, ShowProbeRenamesAndShowsTheCurrentProbe) {
  testsupport::clickListRow(mgr, M::IDC_PROBE_LIST, 1);
  typeInto(mgr, M::IDC_NAME, "Hippocampus");
  testsupport::setChecked(mgr, M::IDC_SHOW_PROBE, 0);
  EXPECT_EQ(probe(1)->probeName, CString("Hippocampus"));
  EXPECT_EQ(probe(1)->visible, 0);
  // "Right" starts hidden, so the earlier 0 would pass even if the box did nothing; switching to 1
  // shows that it really writes the probe.
  testsupport::setChecked(mgr, M::IDC_SHOW_PROBE, 1);
  EXPECT_EQ(probe(1)->visible, 1);
  EXPECT_EQ(probeColumn(1), strings({"Left", "Hippocampus"}));
  EXPECT_EQ(probeColumn(11), strings({"Show", "Show"}));
  // The rename must touch the current probe alone, so the other one keeps its name.
  EXPECT_EQ(probe(0)->probeName, CString("Left"));
}

TEST_F(SeegManager, DeleteRemovesTheCurrentProbeWithoutAsking) {
  testsupport::clickListRow(mgr, M::IDC_PROBE_LIST, 0);
  clickButton(mgr, M::IDC_DELETE);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(trial()->getTotalSeegProbe(), 1);
  EXPECT_EQ(probe(0)->probeName, CString("Right"));
  EXPECT_EQ(probeColumn(1), strings({"Right"}));
  // No row is clicked before this second Delete: after the first one "Right" has moved to index 0
  // and must already be current, otherwise the list would not become empty.
  clickButton(mgr, M::IDC_DELETE);
  EXPECT_EQ(rowsOf(mgr, M::IDC_PROBE_LIST), 0);
  clickButton(mgr, M::IDC_DELETE);  // nothing left: nothing happens
  clickButton(mgr, M::IDC_EDIT);
  EXPECT_EQ(boxes.texts(), strings({"No SEEG?!, try to make one!"}));
  // With no probe to edit the command ends at its message and does not create the setup dialog.
  EXPECT_EQ(mgr.m_pDlgSetup, nullptr);
}

TEST_F(SeegManager, NewAppendsAProbeAndOpensItsSetup) {
  clickButton(mgr, M::IDC_NEW);
  ASSERT_EQ(trial()->getTotalSeegProbe(), 3);
  EXPECT_EQ(trial()->getSeegProbeList().current, 2);
  EXPECT_EQ(probeColumn(1), strings({"Left", "Right", "SEEG Probe"}));
  ASSERT_NE(mgr.m_pDlgSetup, nullptr);
  EXPECT_TRUE(setup().IsWindowVisible());
  EXPECT_EQ(setup().m_pProbe, probe(2));
  // The title is the trial's name followed directly by the probe's name, here "Trial0" and "SEEG
  // Probe".
  EXPECT_EQ(caption(setup()), CString("Trial0SEEG Probe"));
  EXPECT_EQ(textOf(setup(), S::IDC_PROBE_NAME), CString("SEEG Probe"));
  EXPECT_EQ(textOf(setup(), S::IDC_CHANNEL_RANGE), CString("ChnID(0->15)"));
  EXPECT_EQ(testsupport::selectionOf(setup(), S::IDC_PROBE_TYPE), 0);
  EXPECT_EQ(testsupport::itemsOf(setup(), S::IDC_PROBE_TYPE),
            strings({"User Defined 2P+N", "HkhsSDE-8P0.8D3.5B26.5", "HkhsSDE-10P0.8D3.5B33.5",
                     "HkhsSDE-12P0.8D3.5B40.5", "HkhsSDE-16P0.8D3.5B54.5"}));
  EXPECT_EQ(afxui::input::columnHeadings(setup(), S::IDC_CONTACT_LIST),
            strings({"Index", "Name", "X(mm)", "Y(mm)", "Z(mm)", "Size(mm)", "Channel ID", "Channel Name", "Notes"}));
  EXPECT_EQ(rowsOf(setup(), S::IDC_CONTACT_LIST), 2);  // the two user-defined contacts
  // The index of the chosen probe is also published in a static member of the dataset class, which
  // outlives this fixture.
  EXPECT_EQ(CMEGDataqv::m_nSelectSeegProbeID, 2);
  // A second New reuses the same setup dialog.
  S* first = mgr.m_pDlgSetup;
  // The dialog object must stay the same while its probe pointer moves on: the second New makes
  // index 3 and the setup then shows that probe.
  clickButton(mgr, M::IDC_NEW);
  EXPECT_EQ(mgr.m_pDlgSetup, first);
  EXPECT_EQ(setup().m_pProbe, probe(3));
}

TEST_F(SeegManager, EditLoadsTheCurrentProbeAndItsContacts) {
  CMDTrialqv* t = trial();
  t->setTrialName("ABCDEFGHIJKLMN");  // 14 characters: the title keeps the last 10
  probe(0)->getContact(1)->chnlName = "E13";
  // Contact 1 is made current so the fields must load "C1" and 13; a setup that always loaded
  // contact 0 would show "C0" and 12.
  probe(0)->crntContactIdx = 1;
  clickButton(mgr, M::IDC_EDIT);
  ASSERT_NE(mgr.m_pDlgSetup, nullptr);
  EXPECT_EQ(caption(setup()), CString("EFGHIJKLMNLeft"));
  EXPECT_EQ(textOf(setup(), S::IDC_BASE_X), CString("10.25"));
  EXPECT_EQ(textOf(setup(), S::IDC_TIP_Z), CString("-3.5"));
  EXPECT_EQ(textOf(setup(), S::IDC_CONTACT_NAME), CString("C1"));
  EXPECT_EQ(textOf(setup(), S::IDC_CHANNEL_ID), CString("13"));
  ASSERT_EQ(rowsOf(setup(), S::IDC_CONTACT_LIST), 3);
  // The first cell is the contact's zero-based index with its one-based number in brackets, so
  // index 1 reads "1(2)". The position comes from makeProbe, which puts contact 1 of "Left" at (1,
  // 0, 0).
  const std::vector<CString> row1 = strings({"1(2)", "C1", "1.0000", "0.0000", "0.0000", "3.0000", "13", "E13", "None"});
  for (int c = 0; c < 9; ++c) EXPECT_EQ(cellOf(setup(), S::IDC_CONTACT_LIST, 1, c), row1[static_cast<size_t>(c)]) << c;
  // Filling the list also stores the row in each contact, so contact and row can be matched later.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(probe(0)->getContact(k)->listRow, k);
  // Double-clicking a probe row opens the same dialog on that probe.
  setup().ShowWindow(SW_HIDE);
  ASSERT_TRUE(afxui::input::doubleClickRow(mgr, M::IDC_PROBE_LIST, 1));
  EXPECT_TRUE(setup().IsWindowVisible());
  EXPECT_EQ(setup().m_pProbe, probe(1));
  EXPECT_EQ(textOf(setup(), S::IDC_PROBE_NAME), CString("Right"));
}

TEST_F(SeegManager, SetupApplyWritesTheProbeAndRefreshesTheManagerList) {
  clickButton(mgr, M::IDC_EDIT);
  typeInto(setup(), S::IDC_PROBE_NAME, "Amygdala");
  typeInto(setup(), S::IDC_BASE_X, "20");
  // Y and Z are zeroed at both ends, so the shaft runs along X and the extension point can be
  // worked out from the two X values.
  typeInto(setup(), S::IDC_BASE_Y, "0");
  typeInto(setup(), S::IDC_BASE_Z, "0");
  typeInto(setup(), S::IDC_TIP_X, "10");
  typeInto(setup(), S::IDC_TIP_Y, "0");
  typeInto(setup(), S::IDC_TIP_Z, "0");
  typeInto(setup(), S::IDC_EXTENSION, "50");
  typeInto(setup(), S::IDC_PEN_SIZE, "5");
  typeInto(setup(), S::IDC_CONTACT_NAME, "Head");
  // No contact was selected, so the typed name and channel go to contact 0, the current one: its
  // entry changes from 0->12 to 0->3 while the other two stay.
  typeInto(setup(), S::IDC_CHANNEL_ID, "3");
  clickButton(setup(), S::IDC_APPLY);
  CSeegProbeqv* p = probe(0);
  EXPECT_EQ(p->probeName, CString("Amygdala"));
  EXPECT_EQ(p->basePoint[0], 20.0);
  EXPECT_EQ(p->tipPoint[0], 10.0);
  EXPECT_EQ(p->extendPercent, 50.0);
  EXPECT_EQ(p->contactPenSize, 5);
  EXPECT_EQ(p->extendPoint[0], 5.0);  // 10 + (10 - 20) * 50%
  EXPECT_EQ(textOf(setup(), S::IDC_POINT_X), CString("5"));
  EXPECT_EQ(p->getContact(0)->cntctName, CString("Head"));
  EXPECT_EQ(p->getContact(0)->chnlId, 3);
  EXPECT_EQ(probeColumn(1), strings({"Amygdala", "Right"}));
  EXPECT_EQ(probeColumn(12)[0], CString("0->3;1->13;2->-1;"));
  EXPECT_TRUE(setup().IsWindowVisible());
  // OK applies as well and hides.
  typeInto(setup(), S::IDC_PROBE_NAME, "Amygdala L");
  clickButton(setup(), IDOK);
  EXPECT_EQ(p->probeName, CString("Amygdala L"));
  EXPECT_FALSE(setup().IsWindowVisible());
  // OK hides the window without destroying it, so the manager can show the same dialog again.
  EXPECT_TRUE(::IsWindow(setup().m_hWnd));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SeegManager, SetupBadNumbersGiveMfcsMessagesAndLeaveTheProbe) {
  clickButton(mgr, M::IDC_EDIT);
  struct Case {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {S::IDC_BASE_X, "abc", "Please enter a number."},
      {S::IDC_TIP_SIZE, "1,5", "Please enter a number."},
      {S::IDC_PEN_SIZE, "2.5", "Please enter an integer."},
      {S::IDC_CHANNEL_ID, "x", "Please enter an integer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    boxes.clear();
    // A valid change is typed beside the bad field in each round. That the name stays "Left" shows
    // that one field which does not parse keeps all the others out of the probe too.
    typeInto(setup(), S::IDC_PROBE_NAME, "Changed");
    typeInto(setup(), c.id, c.text);
    clickButton(setup(), IDOK);
    EXPECT_EQ(boxes.texts(), strings({c.message}));
    EXPECT_TRUE(setup().IsWindowVisible());
    EXPECT_EQ(testsupport::focusOf(setup()), c.id);
    EXPECT_EQ(probe(0)->probeName, CString("Left"));
    EXPECT_EQ(probe(0)->basePoint[0], 10.25);
    clickButton(setup(), S::IDC_UPDATE);  // the probe's values back in the fields
  }
  boxes.clear();
  // Text typed in the manager followed by Cancel in the setup must not rename the probe: neither
  // step writes to it.
  typeInto(mgr, M::IDC_NAME, "x");
  clickButton(setup(), IDCANCEL);
  EXPECT_FALSE(setup().IsWindowVisible());
  EXPECT_EQ(probe(0)->probeName, CString("Left"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SeegManager, ContactToChannelChecksTheRangeAndAsksForAnElectrode) {
  clickButton(mgr, M::IDC_EDIT);
  // 16 is the first ID past the last channel, 15, so it tests the upper edge of the range.
  typeInto(setup(), S::IDC_CHANNEL_ID, "16");
  clickButton(setup(), S::IDC_CONTACT_TO_CHANNEL);
  EXPECT_EQ(boxes.texts(), strings({"Channel ID must be in the range of 0-15!"}));

  CMDChannelqv* channel = trial()->getChannel(5);
  boxes.clear();
  // Answering No must leave everything as it was: the channel has no electrode and the contact
  // stays on 12, although the box already shows 5.
  boxes.answer(IDNO);
  typeInto(setup(), S::IDC_CHANNEL_ID, "5");
  clickButton(setup(), S::IDC_CONTACT_TO_CHANNEL);
  EXPECT_EQ(boxes.texts(), strings({"Make a new electrode?!"}));
  EXPECT_EQ(channel->getEegElectrode(0), nullptr);
  EXPECT_EQ(probe(0)->getContact(0)->chnlId, 12);

  boxes.clear();
  boxes.answer(IDYES);
  // The ID box still holds 5 from the refused attempt, so only the name is typed again before the
  // same command is repeated with Yes.
  typeInto(setup(), S::IDC_CONTACT_NAME, "Tip");
  clickButton(setup(), S::IDC_CONTACT_TO_CHANNEL);
  EXPECT_EQ(boxes.texts(), strings({"Make a new electrode?!"}));
  EXPECT_EQ(channel->getChannelType(), 350);
  CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
  ASSERT_NE(electrode, nullptr);
  // Starting at -1 makes the check meaningful: the expected place is (0, 0, 0), which variables
  // preset to zero would match even if the call wrote nothing.
  double x = -1, y = -1, z = -1;
  electrode->getElectrodePositionD(x, y, z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 0, 0}));  // contact 0's place
  const SEEG_CONTACT* contact = probe(0)->getContact(0);
  EXPECT_EQ(contact->chnlId, 5);
  EXPECT_EQ(contact->cntctName, CString("Tip"));
  EXPECT_EQ(contact->chnlName, CString("E5"));
  EXPECT_EQ(cellOf(setup(), S::IDC_CONTACT_LIST, 0, 7), CString("E5"));
  // A channel that has an electrode now is not asked about again; it gets a new electrode.
  electrode->impedance = 2.5;
  // Values unlike the defaults mark the old electrode. After the command the electrode is fetched
  // again, since the old pointer may no longer be valid, and it must show a fresh object's values.
  electrode->electrodeName = "Depth1";
  boxes.clear();
  clickButton(setup(), S::IDC_CONTACT_TO_CHANNEL);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_NE(channel->getEegElectrode(0), nullptr);
  EXPECT_EQ(channel->getEegElectrode(0)->impedance, CEEGelectrodeqv().impedance);
  EXPECT_EQ(channel->getEegElectrode(0)->electrodeName, CEEGelectrodeqv().electrodeName);
}

TEST_F(SeegManager, SelectingAContactPublishesIt) {
  // Contact 2 lies at x = 2 from makeProbe; the unusual Z tells its position apart from those of
  // the other contacts, so the published 2.0 and 7.5 can only come from it.
  probe(0)->getContact(2)->pos[2] = 7.5;
  clickButton(mgr, M::IDC_EDIT);
  testsupport::clickListRow(setup(), S::IDC_CONTACT_LIST, 2);
  EXPECT_EQ(probe(0)->crntContactIdx, 2);
  EXPECT_EQ(CMEGDataqv::m_nSelectSeegProbeContactID, 2);
  EXPECT_EQ(CMEGDataqv::m_dSelectSeegProbeContactX, 2.0);
  EXPECT_EQ(CMEGDataqv::m_dSelectSeegProbeContactZ, 7.5);
  EXPECT_EQ(textOf(setup(), S::IDC_CONTACT_NAME), CString("C2"));
  EXPECT_EQ(textOf(setup(), S::IDC_CHANNEL_ID), CString("12"));  // unassigned: the box keeps contact 0's
}

TEST_F(SeegManager, MsiPointsBecomeBaseTipAndContactPlaces) {
  // The picked MSI point lives in static members shared by all datasets and stays set after the
  // test, so a test that reads it sets it first.
  CMEGDataqv::m_dMsiSelectX = 40.0;
  CMEGDataqv::m_dMsiSelectY = -2.0;
  CMEGDataqv::m_dMsiSelectZ = 6.0;
  clickButton(mgr, M::IDC_EDIT);
  clickButton(setup(), S::IDC_BASE_FROM_MSI);
  EXPECT_EQ(probe(0)->basePoint[0], 40.0);
  EXPECT_EQ(probe(0)->baseSet, 1);
  // Base and tip are flagged separately: taking the base must not mark the tip as set.
  EXPECT_EQ(probe(0)->tipSet, 0);
  EXPECT_EQ(textOf(setup(), S::IDC_BASE_Y), CString("-2"));
  // Only X changes, so Y is still -2 and Z still 6 for the next two commands; this is why contact
  // 0 ends up with a Y of -2.
  CMEGDataqv::m_dMsiSelectX = 1.0;
  clickButton(setup(), S::IDC_TIP_FROM_MSI);
  EXPECT_EQ(probe(0)->tipPoint[0], 1.0);
  EXPECT_EQ(probe(0)->tipSet, 1);
  clickButton(setup(), S::IDC_MSI_TO_CONTACT);
  EXPECT_EQ(probe(0)->getContact(0)->pos[1], -2.0);
  EXPECT_EQ(cellOf(setup(), S::IDC_CONTACT_LIST, 0, 3), CString("-2.0000"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SeegManager, ChangingTheTypeAsksBeforeReplacingTheContacts) {
  // Both ends are marked as set so that choosing a type has a shaft to place contacts on. The base
  // and tip coordinates are still those from makeProbe, with the tip at Z = -3.5.
  probe(0)->baseSet = probe(0)->tipSet = 1;
  clickButton(mgr, M::IDC_EDIT);
  boxes.answer(IDNO);
  testsupport::chooseItem(setup(), S::IDC_PROBE_TYPE, 1);
  EXPECT_EQ(boxes.texts(), strings({"Delete the existing contacts and set new?!"}));
  // The old contacts stay, placed again along the shaft from the tip.
  ASSERT_EQ(probe(0)->getContactCount(), 3);
  EXPECT_EQ(probe(0)->getContact(0)->chnlId, 12);
  EXPECT_EQ(probe(0)->getContact(0)->pos[2], -3.5);
  boxes.clear();
  boxes.answer(IDYES);
  // Choosing the same entry again runs the whole change a second time and asks again. With Yes,
  // the three old contacts give way to the eight of the 8P type.
  testsupport::chooseItem(setup(), S::IDC_PROBE_TYPE, 1);
  EXPECT_EQ(probe(0)->getContactCount(), 8);
  EXPECT_EQ(rowsOf(setup(), S::IDC_CONTACT_LIST), 8);
  // The type is not kept in the probe: the next load shows the stored one again.
  clickButton(setup(), S::IDC_UPDATE);
  EXPECT_EQ(testsupport::selectionOf(setup(), S::IDC_PROBE_TYPE), 0);
}

TEST_F(SeegManager, UserContactsReplaceTheRowAfterTheQuestion) {
  probe(0)->tipSet = 1;
  clickButton(mgr, M::IDC_EDIT);
  typeInto(setup(), S::IDC_USER_COUNT, "4");
  typeInto(setup(), S::IDC_USER_DISTANCE, "2");
  boxes.answer(IDYES);
  clickButton(setup(), S::IDC_SET_USER_SEEG);
  EXPECT_EQ(boxes.texts(), strings({"Delete the existing contacts and set new?!"}));
  ASSERT_EQ(probe(0)->getContactCount(), 4);
  // Generated names count from one while indexes count from zero, so the last of four contacts,
  // index 3, is "UserCntct4".
  EXPECT_EQ(probe(0)->getContact(3)->cntctName, CString("UserCntct4"));
  EXPECT_EQ(rowsOf(setup(), S::IDC_CONTACT_LIST), 4);
}

TEST_F(SeegManager, CheckCountsUnassignedSharedAndOverlappingContacts) {
  // Shared IDs are counted as pairs across two probes, and -1 matches -1: three unassigned
  // contacts against two give 3 * 2 = 6, while five contacts are unassigned. In the second case
  // only the 13s pair up. In the third, the right contacts at x = 0 and 1 fall on two of the left
  // ones.
  struct Case {
    const char* name;
    std::vector<int> left, right;
    double rightY;  // the right probe's contacts lie at (k, rightY, 0), the left's at (k, 0, 0)
    const char* message;
  } cases[] = {
      {"all unassigned", {-1, -1, -1}, {-1, -1}, 5.0,
       "Contact signed to same channel ID 6; Unsigned SEEG Contacts 5; Overlapped Contacts 0 "},
      {"assigned", {12, 13, -1}, {13, 1}, 5.0,
       "Contact signed to same channel ID 1; Unsigned SEEG Contacts 1; Overlapped Contacts 0 "},
      {"same places", {1, 2, 3}, {4, 5}, 0.0,
       "Contact signed to same channel ID 0; Unsigned SEEG Contacts 0; Overlapped Contacts 2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The probes are swapped directly in the trial without refreshing the manager, so the counts
    // must come from the trial and not from the list's rows.
    trial()->cleanSeegProbe();
    trial()->addSeegProbe(makeProbe("Left", c.left, 0.0, 1));
    trial()->addSeegProbe(makeProbe("Right", c.right, c.rightY, 1));
    boxes.clear();
    clickButton(mgr, M::IDC_CHECK);
    EXPECT_EQ(boxes.texts(), strings({c.message}));
  }
  // Two contacts of one probe at one place are no overlap.
  trial()->cleanSeegProbe();
  CSeegProbeqv* one = makeProbe("One", {1, 2}, 0.0, 1);
  // Moves contact 1 onto contact 0 at the origin. The expected overlap of 0 shows that places are
  // compared between probes and not inside one.
  one->getContact(1)->pos[0] = 0.0;
  trial()->addSeegProbe(one);
  boxes.clear();
  clickButton(mgr, M::IDC_CHECK);
  EXPECT_EQ(boxes.texts(), strings({"Contact signed to same channel ID 0; Unsigned SEEG Contacts 0; Overlapped Contacts 0 "}));
}

TEST_F(SeegManager, SetChannelsMakesSeegElectrodesAtTheContacts) {
  CMDChannelqv* withElectrode = trial()->getChannel(12);
  // Gives channel 12 an electrode beforehand, so the command has no reason to ask about it; the
  // type set next differs from 350, so the later check sees a real change.
  withElectrode->_initGeomHw(2);
  withElectrode->setChannelType(302);
  // The channel's geometry is made anew: a new electrode at the contact, in place of its own.
  CEEGelectrodeqv* own = withElectrode->getEegElectrode(0);
  ASSERT_NE(own, nullptr);
  own->electrodeName = "Depth1";
  own->impedance = 4.5;
  own->direction[2] = 1.0;
  // One answer is enough: channel 12 already has an electrode and the unassigned contacts of both
  // probes are passed over, which leaves channel 13 as the single question.
  boxes.answer(IDNO);  // channel 13 has no electrode: not made
  clickButton(mgr, M::IDC_SET_CHANNELS);
  EXPECT_EQ(boxes.texts(), strings({"Make a new electrode?!"}));
  EXPECT_EQ(withElectrode->getChannelType(), 350);
  double x = -1, y = -1, z = -1;
  const CEEGelectrodeqv* made = withElectrode->getEegElectrode(0);
  ASSERT_NE(made, nullptr);
  made->getElectrodePositionD(x, y, z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 0, 0}));
  const CEEGelectrodeqv fresh;
  EXPECT_EQ(made->electrodeName, fresh.electrodeName);
  EXPECT_EQ(made->impedance, fresh.impedance);
  EXPECT_EQ(made->direction[2], fresh.direction[2]);
  EXPECT_EQ(trial()->getChannel(13)->getEegElectrode(0), nullptr);
  EXPECT_NE(trial()->getChannel(13)->getChannelType(), 350);

  boxes.clear();
  // Channel 13 still has no electrode after the No, so it is asked about again. With Yes its
  // electrode lands at contact 1, whose X is 1.
  boxes.answer(IDYES);
  clickButton(mgr, M::IDC_SET_CHANNELS);
  ASSERT_NE(trial()->getChannel(13)->getEegElectrode(0), nullptr);
  trial()->getChannel(13)->getEegElectrode(0)->getElectrodePositionD(x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(SeegManager, SetAllTrialsGivesTheOtherTrialsTheContactsAndKeepsTheCurrentOne) {
  // A single trial: nothing happens.
  auto single = makeDataset(dir, 1, "single");
  // The list only borrows the dataset. The local datasets of this test die before the fixture's
  // manager, so the pointer has to return to the fixture's data before the test ends.
  mgr.m_listProbes.m_pMEGData = single.get();
  EXPECT_EQ(mgr.m_listProbes.setContactChannels4AllTrials(), 0);
  // Trials without files cannot be lent: nothing is done, and the operation still answers 1.
  {
    auto unfiled = std::make_unique<CMEGDataqv>();
    std::vector<INT32> block(2 * kChannels * 4, 7);
    ASSERT_EQ(unfiled->setDataL2F(2, kChannels, 4, block.data()), 1);
    unfiled->getMDTrial(0)->addSeegProbe(makeProbe("Left", {2, -1}, 0.0, 1));
    mgr.m_listProbes.m_pMEGData = unfiled.get();
    EXPECT_EQ(mgr.m_listProbes.setContactChannels4AllTrials(), 1);
    for (int t : {0, 1}) {
      const CMDTrialqv* trial = unfiled->getMDTrial(t);
      ASSERT_NE(trial, nullptr);
      EXPECT_NE(trial->getChannel(2)->getChannelType(), 350) << t;
    }
  }
  boxes.clear();
  // The dataset without files is destroyed at the end of its block, so the list must be pointed
  // elsewhere before it is used again.
  mgr.m_listProbes.m_pMEGData = data.get();

  auto three = makeDataset(dir, 3, "three");
  // Fetching trial 1 makes it current, and it alone gets the probe; the other trials must receive
  // its contacts without having probes of their own.
  three->getTrialqv(1)->addSeegProbe(makeProbe("Left", {2, -1}, 0.0, 1));
  mgr.m_listProbes.m_pMEGData = three.get();
  mgr.updateCurrentProbe();
  // Two answers are queued, one each for trials 0 and 2: the contact on channel 2 raises the
  // question in both, while the unassigned contact raises none.
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  clickButton(mgr, M::IDC_SET_ALL_TRIALS);
  EXPECT_EQ(boxes.texts(), strings({"Make a new electrode?!", "Make a new electrode?!"}));
  // Checked before the loop below, because getTrialqv(t) itself changes the current trial and
  // would hide a command that failed to restore it.
  EXPECT_EQ(three->getCurrentTrialIndx(), 1);
  for (int t : {0, 2}) EXPECT_EQ(three->getTrialqv(t)->getChannel(2)->getChannelType(), 350) << t;
  EXPECT_NE(three->getTrialqv(1)->getChannel(2)->getChannelType(), 350);  // the current trial is not touched
  EXPECT_EQ(three->getTrialqv(1)->getTotalSeegProbe(), 1);
  mgr.m_listProbes.m_pMEGData = data.get();
}

TEST_F(SeegManager, OkCancelEnterEscapeAndTheCloseBoxOnlyHide) {
  clickButton(mgr, M::IDC_EDIT);
  // Enter in each dialog's name field.
  static int nameField = 0;
  using Close = bool (*)(CWnd&);
  // The entries are plain function pointers, so the lambdas cannot capture; the name field's ID
  // reaches the first one through the static variable, which the loop sets for each dialog.
  const Close ways[] = {
      [](CWnd& w) { return afxui::input::pressKey(w, nameField, VK_RETURN); },
      [](CWnd& w) { return afxui::input::pressEscape(w); },
      [](CWnd& w) { return afxui::input::closeBox(w); },
  };
  // The Edit click at the start is needed here: without it m_pDlgSetup would be null and the
  // second round would have no dialog to close.
  for (CDialog* dialog : {static_cast<CDialog*>(&mgr), static_cast<CDialog*>(mgr.m_pDlgSetup)}) {
    nameField = dialog == &mgr ? static_cast<int>(M::IDC_NAME) : static_cast<int>(S::IDC_PROBE_NAME);
    for (Close close : ways) {
      dialog->ShowWindow(SW_SHOW);
      ASSERT_TRUE(close(*dialog));
      EXPECT_FALSE(dialog->IsWindowVisible());
      EXPECT_TRUE(::IsWindow(dialog->m_hWnd));
    }
  }
  // Shown again, the manager follows what changed meanwhile.
  trial()->addSeegProbe(makeProbe("Later", {}, 0.0, 1));
  mgr.ShowWindow(SW_SHOW);
  mgr.updateCurrentProbe();
  EXPECT_EQ(rowsOf(mgr, M::IDC_PROBE_LIST), 3);
  // "Later" was added last and so became current, which is why the name field shows it although no
  // row was clicked. It also shows that a probe without contacts can be listed.
  EXPECT_EQ(textOf(mgr, M::IDC_NAME), CString("Later"));
}

TEST_F(SeegManager, ResizingMovesTheListEdges) {
  testsupport::resizeClient(mgr, 700, 500);
  CRect r;
  mgr.m_listProbes.GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, so the rectangle is converted before comparing.
  // The list keeps 10 pixels from the right and bottom edges: 700 by 500 gives 690 and 490.
  mgr.ScreenToClient(&r);
  EXPECT_EQ(r.right, 690);
  EXPECT_EQ(r.bottom, 490);
  clickButton(mgr, M::IDC_EDIT);
  testsupport::resizeClient(setup(), 400, 600);
  setup().m_listContacts.GetWindowRect(&r);
  setup().ScreenToClient(&r);
  EXPECT_EQ(r.right, 390);
  EXPECT_EQ(r.bottom, 590);
}

TEST_F(SeegManager, TheSetupFollowsAProbeDeletedInTheManager) {
  clickButton(mgr, M::IDC_EDIT);
  testsupport::clickListRow(mgr, M::IDC_PROBE_LIST, 0);
  clickButton(mgr, M::IDC_DELETE);  // the probe the setup shows is gone
  typeInto(setup(), S::IDC_PROBE_NAME, "After");
  // The setup was opened on the deleted probe. Each of these three commands has to fetch the
  // current probe again before using it, as the old pointer no longer refers to a live object.
  clickButton(setup(), S::IDC_APPLY);
  clickButton(setup(), S::IDC_CALCULATE);
  clickButton(setup(), S::IDC_MSI_TO_CONTACT);
  // The edits went to the probe that is current now.
  ASSERT_EQ(trial()->getTotalSeegProbe(), 1);
  EXPECT_EQ(probe(0)->probeName, CString("After"));
  EXPECT_EQ(setup().m_pProbe, probe(0));
}

// A list whose rows cannot be removed (here: one that is not bound to a control) says so and
// stops the refill; without a dataset the refill finds nothing to show.
TEST(SeegLists, ARefillThatCannotRemoveTheRowsStops) {
  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  auto data = makeDataset(dir, 1);
  data->getTrialqv(0)->addSeegProbe(makeProbe("Left", {1}, 0.0, 1));
  CListSeegProbesqv probes;
  // A dataset with a probe is supplied on purpose, so the 0 returned comes from the rows that
  // cannot be removed and not from having nothing to show.
  probes.m_pMEGData = data.get();
  EXPECT_EQ(probes.refillItems(), 0);
  CListSeegContactqv contacts;
  contacts.m_pMEGData = data.get();
  EXPECT_EQ(contacts.refillItems(), 0);
  EXPECT_EQ(boxes.texts(), strings({"Remove list item error", "Remove list item error"}));
  EXPECT_EQ(contacts.m_pProbe, nullptr);  // the refill stopped before fetching the probe
}

TEST_F(SeegManager, SaveAndOpenSeegGoThroughTheDatasetsSeegFile) {
  testsupport::FileDialogScript dialogs;
  const CString file = dir.file("probes.seeg");
  // The choice is scripted before the command that opens the file dialog, since SendMessage
  // returns only when the command has run; the later open needs a choice of its own.
  dialogs.choose(file);
  mgr.SendMessage(WM_COMMAND, MAKEWPARAM(M::ID_SAVE_SEEG, BN_CLICKED), 0);
  ASSERT_TRUE(std::filesystem::exists(file.toUtf8()));

  // The probes go, then come back from the file into the current trial and the list.
  trial()->cleanSeegProbe();
  // Refreshing to an empty list first makes sure that the rows seen after opening come from the
  // file and are not left over.
  mgr.updateCurrentProbe();
  ASSERT_EQ(rowsOf(mgr, M::IDC_PROBE_LIST), 0);
  dialogs.choose(file);
  mgr.SendMessage(WM_COMMAND, MAKEWPARAM(M::ID_OPEN_SEEG, BN_CLICKED), 0);
  ASSERT_EQ(trial()->getTotalSeegProbe(), 2);
  EXPECT_EQ(probe(0)->probeName, CString("Left"));
  EXPECT_EQ(probeColumn(1), (std::vector<CString>{"Left", "Right"}));
}

TEST_F(SeegManager, TheMenuBarSavesAndOpensSeegFilesAsTheUserChoosesThem) {
  CMenu* bar = mgr.GetMenu();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetMenuItemCount(), 1);
  CString title;
  bar->GetMenuString(0, title, MF_BYPOSITION);
  EXPECT_EQ(title, CString("File"));
  const std::vector<afxui::PopupMenuEntry> file = afxui::input::openMenu(mgr, 0);
  ASSERT_EQ(file.size(), 3u);
  EXPECT_EQ(file[0].id, static_cast<UINT>(M::ID_SAVE_SEEG));
  EXPECT_EQ(file[0].text, CString("Save SEEG "));
  EXPECT_EQ(file[1].id, static_cast<UINT>(M::ID_OPEN_SEEG));
  EXPECT_EQ(file[1].text, CString("Open SEEG"));
  EXPECT_TRUE(file[2].separator);

  // The list keeps the template's place below the bar.
  CRect list, original(5, 29, 448, 242);
  mgr.m_listProbes.GetWindowRect(&list);
  mgr.ScreenToClient(&list);
  // The rectangle is in dialog units and has to be mapped to pixels for this dialog's font before
  // it can be compared. Only the top left corner counts, as the right and bottom edges follow the
  // window's size.
  mgr.MapDialogRect(&original);
  EXPECT_EQ(list.TopLeft(), original.TopLeft());

  testsupport::FileDialogScript dialogs;
  const CString saved = dir.file("menu.seeg");
  dialogs.choose(saved);
  // Goes through the menu itself, whereas the test before sends the command message directly; an
  // entry missing from the menu would be noticed only here.
  ASSERT_TRUE(afxui::input::chooseMenuCommand(mgr, M::ID_SAVE_SEEG));
  ASSERT_TRUE(std::filesystem::exists(saved.toUtf8()));
  trial()->cleanSeegProbe();
  mgr.updateCurrentProbe();
  ASSERT_EQ(rowsOf(mgr, M::IDC_PROBE_LIST), 0);
  dialogs.choose(saved);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(mgr, M::ID_OPEN_SEEG));
  ASSERT_EQ(trial()->getTotalSeegProbe(), 2);
  EXPECT_EQ(probeColumn(1), (std::vector<CString>{"Left", "Right"}));
  // The round trip must keep the channel assignments as well as the names, including -1 for the
  // contacts that have none.
  EXPECT_EQ(probeColumn(12), (std::vector<CString>{"0->12;1->13;2->-1;", "0->-1;1->-1;"}));
}
