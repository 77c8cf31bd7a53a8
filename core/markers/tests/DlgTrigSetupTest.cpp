// The trigger setup dialog run modally with and without scan settings.
#include "core/markers/DlgTrigSetup.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/markers/TrigResources.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Name, value and comments all differ from the dialog's own defaults ("ScnTrg", 0, "Non"), so a
// test can tell text taken from the class from text the dialog supplies itself.
void scannedClass(CMarkerDataqv& cls) {
  cls.m_nTrigValue = 65;
  cls.m_strName = "nm";
  cls.m_strComments = "cm";
}

}  // namespace

// The script must be queued before setupTrgClsMks is called: that call runs the dialog modally and
// returns only after a button has closed it.
TEST(DlgTrigSetup, ShowsAndWritesScanSettingsAndTheClass) {
  CMarkerDataqv cls;
  scannedClass(cls);
  // In member order: method 3, pulse point 2, threshold, base name. Both indices name the last
  // entry of their list, "DC Off" and "Pulse Peak", so a selection left at the first entry would
  // be noticed.
  TrigScanParam scan{3, 2, 2.5, CString("BN")};
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    // The order of the entries is part of the contract, because the settings hold a position and
    // not a text: nScanMethod 3 means "DC Off" only while that entry stays fourth.
    EXPECT_EQ(testsupport::itemsOf(d, IDC_SETUP_SCAN_METHOD),
              (std::vector<CString>{"Abs Mean", "Abs Mini", "Basic", "DC Off"}));
    EXPECT_EQ(testsupport::itemsOf(d, IDC_SETUP_PULSE_POINT),
              (std::vector<CString>{"Pulse Begin", "Pulse End", "Pulse Peak"}));
    EXPECT_EQ(testsupport::selectionOf(d, IDC_SETUP_SCAN_METHOD), 3);
    EXPECT_EQ(testsupport::selectionOf(d, IDC_SETUP_PULSE_POINT), 2);
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_THRESHOLD), CString("2.5"));
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_BASE_NAME), CString("BN"));
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_NAME), CString("nm"));
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_VALUE), CString("65"));
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_COMMENTS), CString("cm"));
    testsupport::chooseItem(d, IDC_SETUP_SCAN_METHOD, 0);
    testsupport::chooseItem(d, IDC_SETUP_PULSE_POINT, 1);
    testsupport::typeInto(d, IDC_SETUP_THRESHOLD, "4.25");
    testsupport::typeInto(d, IDC_SETUP_BASE_NAME, "B2");
    testsupport::typeInto(d, IDC_SETUP_NAME, "N2");
    testsupport::typeInto(d, IDC_SETUP_COMMENTS, "c2");
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(CMarkerManagerqv::setupTrgClsMks(cls, &scan), 1);
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Scan Triggers from  Channels..."}));
  EXPECT_EQ(scan.nScanMethod, 0);
  EXPECT_EQ(scan.nPulsePoint, 1);
  EXPECT_EQ(scan.dThreshold, 4.25);
  EXPECT_EQ(scan.strBaseName, CString("B2"));
  EXPECT_EQ(cls.m_strName, CString("N2"));
  EXPECT_EQ(cls.m_strComments, CString("c2"));
  // The value is shown but not edited, so it must come back as it went in.
  EXPECT_EQ(cls.m_nTrigValue, 65);
}

// This entry point takes only a class pointer, so the scan controls start from the dialog's
// defaults and there is nowhere for their values to go afterwards.
TEST(DlgTrigSetup, WithoutScanSettingsOnlyTheClassIsWritten) {
  CMarkerDataqv cls;
  scannedClass(cls);
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::selectionOf(d, IDC_SETUP_SCAN_METHOD), 1);  // "Abs Mini"
    EXPECT_EQ(testsupport::selectionOf(d, IDC_SETUP_PULSE_POINT), 0);
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_THRESHOLD), CString("1"));
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_BASE_NAME), CString("ScanTrig"));
    EXPECT_TRUE(d.GetDlgItem(IDC_SETUP_VALUE)->GetStyle() & ES_READONLY);
    // This choice has no settings object to land in; OK must still succeed and write the name.
    testsupport::chooseItem(d, IDC_SETUP_SCAN_METHOD, 2);
    testsupport::typeInto(d, IDC_SETUP_NAME, "named");
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(CMarkerManagerqv::setupTrgClsMks1(&cls), 1);
  EXPECT_EQ(cls.m_strName, CString("named"));
  EXPECT_EQ(cls.m_strComments, CString("cm"));
  // No class either: the dialog's own defaults, nothing written anywhere.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_NAME), CString("ScnTrg"));
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_COMMENTS), CString("Non"));
    EXPECT_EQ(testsupport::textOf(d, IDC_SETUP_VALUE), CString("0"));
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(CMarkerManagerqv::setupTrgClsMks1(nullptr), 1);
}

// The two kinds of input behave differently on Cancel. A list choice reaches the scan settings
// anyway (method 3 becomes 1), while typed text is dropped: threshold 9 and name "lost" never
// arrive.
TEST(DlgTrigSetup, CancelKeepsOnlyTheChosenListPositions) {
  CMarkerDataqv cls;
  scannedClass(cls);
  TrigScanParam scan{3, 2, 2.5, CString("BN")};
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::chooseItem(d, IDC_SETUP_SCAN_METHOD, 1);
    testsupport::typeInto(d, IDC_SETUP_THRESHOLD, "9");
    testsupport::typeInto(d, IDC_SETUP_NAME, "lost");
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(CMarkerManagerqv::setupTrgClsMks(cls, &scan), 0);
  EXPECT_EQ(scan.nScanMethod, 1);
  EXPECT_EQ(scan.nPulsePoint, 2);
  EXPECT_EQ(scan.dThreshold, 2.5);
  EXPECT_EQ(scan.strBaseName, CString("BN"));
  EXPECT_EQ(cls.m_strName, CString("nm"));
}

// Text that is no number makes OK fail: one message appears, the dialog stays up, and neither the
// threshold nor the validly typed name is handed over.
TEST(DlgTrigSetup, AThresholdThatIsNoNumberKeepsTheDialogOpen) {
  testsupport::MessageBoxRecorder boxes;
  CMarkerDataqv cls;
  scannedClass(cls);
  TrigScanParam scan{0, 0, 2.5, CString("BN")};
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_SETUP_THRESHOLD, "abc");
    testsupport::typeInto(d, IDC_SETUP_NAME, "x");
    testsupport::clickButton(d, IDOK);
    // A result of -1 means the dialog has not been ended yet. The Cancel that follows is what lets
    // the modal call return, with 0.
    EXPECT_EQ(static_cast<CDialog&>(d).modalResult(), -1);
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(CMarkerManagerqv::setupTrgClsMks(cls, &scan), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Please enter a number."}));
  EXPECT_EQ(scan.dThreshold, 2.5);
  EXPECT_EQ(cls.m_strName, CString("nm"));
}
