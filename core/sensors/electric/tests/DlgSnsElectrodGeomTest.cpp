// The electrode geometry dialog, driven through setupElectrode as a user would.
#include "core/sensors/electric/DlgSnsElectrodGeom.h"

#include "core/sensors/electric/EEGelectrode.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using D = CDlgSnsElectrodGeom;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::selectionOf;
using testsupport::textOf;
using testsupport::typeInto;

// Every component differs, so a swapped edit cannot pass.
CEEGelectrodeqv sample() {
  CEEGelectrodeqv e;
  e.electrodeName = "Cz";
  e.givenName = "given";
  e.electrodeType = 4;
  e.channelType = 310;
  const double pos[4] = {1.5, -2.25, 3.125, 9.0};
  const double dir[4] = {0.1, 0.2, -0.3, 8.0};
  for (int i = 0; i < 4; ++i) {
    e.position[i] = pos[i];
    e.direction[i] = dir[i];
  }
  e.impedance = 5.5;
  return e;
}

void expectSame(const CEEGelectrode& a, const CEEGelectrode& b) {
  EXPECT_EQ(a.electrodeName, b.electrodeName);
  EXPECT_EQ(a.givenName, b.givenName);
  EXPECT_EQ(a.electrodeType, b.electrodeType);
  EXPECT_EQ(a.channelType, b.channelType);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.position[i], b.position[i]) << "position " << i;
    EXPECT_EQ(a.direction[i], b.direction[i]) << "direction " << i;
  }
  EXPECT_EQ(a.impedance, b.impedance);
}

const int kPositionIds[3] = {D::IDC_POS_X, D::IDC_POS_Y, D::IDC_POS_Z};
const int kDirectionIds[3] = {D::IDC_DIR_X, D::IDC_DIR_Y, D::IDC_DIR_Z};

TEST(CDlgSnsElectrodGeom, OpensShowingTheElectrode) {
  CEEGelectrodeqv e = sample();
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, D::IDC_NAME), "Cz");
    EXPECT_EQ(selectionOf(d, D::IDC_TYPE), 4);
    EXPECT_EQ(textOf(d, D::IDC_TYPE), "EOG");
    const std::vector<CString> types = {"Reference", "Ground", "EEG", "Bipolar", "EOG",
                                        "EMG", "ECG/EKG", "iEEG/ECoG", "SEEG", "Others"};
    EXPECT_EQ(testsupport::itemsOf(d, D::IDC_TYPE), types);
    const char* pos[3] = {"1.5", "-2.25", "3.125"};
    const char* dir[3] = {"0.1", "0.2", "-0.3"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(textOf(d, kPositionIds[i]), pos[i]) << i;
      EXPECT_EQ(textOf(d, kDirectionIds[i]), dir[i]) << i;
    }
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(e.setupElectrode(), 0);
  ASSERT_EQ(script.captions().size(), 1u);
  EXPECT_EQ(script.captions()[0], "Electrode Geometric Settings");
  EXPECT_EQ(script.unfinished(), 0);
}

TEST(CDlgSnsElectrodGeom, OkWritesNameTypePositionAndDirection) {
  CEEGelectrodeqv e = sample();
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, D::IDC_NAME, "Fp1");
    testsupport::chooseItem(d, D::IDC_TYPE, "Others");
    const char* values[6] = {"-10.5", "20", "30.25", "0.5", "-0.75", "1e-3"};
    for (int i = 0; i < 3; ++i) {
      typeInto(d, kPositionIds[i], values[i]);
      typeInto(d, kDirectionIds[i], values[3 + i]);
    }
    clickButton(d, IDOK);
  });
  EXPECT_EQ(e.setupElectrode(), 1);
  EXPECT_EQ(e.electrodeName, "Fp1");
  EXPECT_EQ(e.electrodeType, 9);
  EXPECT_EQ(e.channelType, 351);
  const double pos[4] = {-10.5, 20.0, 30.25, 9.0};  // the fourth component is not edited
  const double dir[4] = {0.5, -0.75, 1e-3, 8.0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e.position[i], pos[i]) << i;
    EXPECT_EQ(e.direction[i], dir[i]) << i;
  }
  EXPECT_EQ(e.givenName, "given");
  EXPECT_EQ(e.impedance, 5.5);
}

// Choosing a type sets the type index and its channel type code.
TEST(CDlgSnsElectrodGeom, TypeChoiceSetsTypeAndChannelCode) {
  struct Case {
    int openedType;  // what the electrode holds when the dialog opens
    int openSelection;
    const char* chosen;
    int type;
    int code;
  };
  const Case cases[] = {
      {302, -1, "EEG", 2, 302},  // a table code after a position look-up selects nothing
      {2, 2, "Reference", 0, 300},
      {0, 0, "SEEG", 8, 350},
      {-1, -1, "Others", 9, 351},
      {9, 9, "ECG/EKG", 6, 330},
  };
  for (const Case& c : cases) {
    CEEGelectrodeqv e = sample();
    e.electrodeType = c.openedType;
    DialogScript script;
    script.then([&c](CDialog& d) {
      EXPECT_EQ(selectionOf(d, D::IDC_TYPE), c.openSelection) << c.chosen;
      testsupport::chooseItem(d, D::IDC_TYPE, c.chosen);
      EXPECT_EQ(textOf(d, D::IDC_TYPE), c.chosen);
      clickButton(d, IDOK);
    });
    EXPECT_EQ(e.setupElectrode(), 1) << c.chosen;
    EXPECT_EQ(e.electrodeType, c.type) << c.chosen;
    EXPECT_EQ(e.channelType, c.code) << c.chosen;
    EXPECT_EQ(e.electrodeName, "Cz") << c.chosen;
  }
}

// The type reaches the electrode on its choice and name and position on "Apply"; all of it
// stays after Cancel, Escape or the close box, while an edit not applied is dropped.
TEST(CDlgSnsElectrodGeom, LeavingWithoutOkKeepsWhatReachedTheElectrode) {
  for (int way = 0; way < 3; ++way) {
    CEEGelectrodeqv e = sample();
    DialogScript script;
    script.then([way, &e](CDialog& d) {
      testsupport::chooseItem(d, D::IDC_TYPE, "SEEG");
      EXPECT_EQ(e.electrodeType, 8) << way;  // at once, before the dialog ends
      typeInto(d, D::IDC_NAME, "");
      typeInto(d, D::IDC_POS_Z, "77");
      clickButton(d, D::IDC_APPLY);
      typeInto(d, D::IDC_DIR_X, "-4");
      if (way == 0) clickButton(d, IDCANCEL);
      else if (way == 1) EXPECT_TRUE(afxui::input::pressEscape(d));
      else EXPECT_TRUE(afxui::input::closeBox(d));
    });
    EXPECT_EQ(e.setupElectrode(), 0) << way;
    EXPECT_EQ(script.unfinished(), 0) << way;
    CEEGelectrodeqv expected = sample();
    expected.electrodeType = 8;
    expected.channelType = 350;
    expected.electrodeName = "";
    expected.position[2] = 77;
    expectSame(e, expected);
  }
}

// A field that does not read is reported; the fields before it reach the electrode with their new
// values, it and the fields after it with their previous ones, and the controls show them again.
TEST(CDlgSnsElectrodGeom, BadNumberOnApplyWritesWhatWasReadBeforeIt) {
  CEEGelectrodeqv e = sample();
  MessageBoxRecorder boxes;
  DialogScript script;
  script.then([&boxes](CDialog& d) {
    typeInto(d, D::IDC_NAME, "O1");
    typeInto(d, D::IDC_POS_X, "4");
    typeInto(d, D::IDC_POS_Y, "abc");
    typeInto(d, D::IDC_DIR_Z, "5");
    clickButton(d, D::IDC_APPLY);
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_EQ(boxes.texts(), std::vector<CString>{"Please enter a number."});
    EXPECT_EQ(textOf(d, D::IDC_NAME), "O1");
    EXPECT_EQ(textOf(d, D::IDC_POS_X), "4");
    EXPECT_EQ(textOf(d, D::IDC_POS_Y), "-2.25");  // the previous value is shown again
    EXPECT_EQ(textOf(d, D::IDC_DIR_Z), "-0.3");
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(e.setupElectrode(), 0);
  CEEGelectrodeqv expected = sample();
  expected.electrodeName = "O1";
  expected.position[0] = 4;
  expectSame(e, expected);
}

// OK reads the fields twice (its own reading and Apply's), so the message comes twice; Apply has
// put valid numbers back, and the dialog ends with OK.
TEST(CDlgSnsElectrodGeom, BadNumberOnOkIsReportedTwiceAndTheDialogEnds) {
  CEEGelectrodeqv e = sample();
  MessageBoxRecorder boxes;
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, D::IDC_NAME, "O1");
    typeInto(d, D::IDC_DIR_X, "1,5");
    typeInto(d, D::IDC_DIR_Z, "5");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(e.setupElectrode(), 1);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Please enter a number.", "Please enter a number."}));
  CEEGelectrodeqv expected = sample();
  expected.electrodeName = "O1";
  expectSame(e, expected);
}

TEST(CDlgSnsElectrodGeom, ApplyAndUpdate) {
  CEEGelectrodeqv e = sample();
  DialogScript script;
  script.then([](CDialog& d) {
    // Update brings back the electrode's values over edits that were not applied.
    typeInto(d, D::IDC_NAME, "T7");
    typeInto(d, D::IDC_POS_X, "42");
    clickButton(d, D::IDC_UPDATE);
    EXPECT_EQ(textOf(d, D::IDC_NAME), "Cz");
    EXPECT_EQ(textOf(d, D::IDC_POS_X), "1.5");
    EXPECT_EQ(selectionOf(d, D::IDC_TYPE), 4);
    // Apply takes the fields and shows them as numbers again; Update then shows them.
    typeInto(d, D::IDC_NAME, "");
    typeInto(d, D::IDC_POS_X, "2.50");
    clickButton(d, D::IDC_APPLY);
    EXPECT_EQ(textOf(d, D::IDC_POS_X), "2.5");
    typeInto(d, D::IDC_POS_X, "8");
    clickButton(d, D::IDC_UPDATE);
    EXPECT_EQ(textOf(d, D::IDC_POS_X), "2.5");
    EXPECT_EQ(textOf(d, D::IDC_NAME), "");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(e.setupElectrode(), 1);
  EXPECT_EQ(e.electrodeName, "");  // an empty name is taken as it is
  EXPECT_EQ(e.position[0], 2.5);
  EXPECT_EQ(e.electrodeType, 4);
}

}  // namespace
