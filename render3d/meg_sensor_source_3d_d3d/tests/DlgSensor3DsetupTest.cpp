// The sensor-coil and electrode 3D settings dialogs: values loaded from the control and its
// dataset (defaults without one), "Apply" writing both and rebuilding the fans, "OK" writing
// nothing, "Toggle Style", and the control running them modally.
#include "render3d/meg_sensor_source_3d_d3d/DlgSensor3Dsetup.h"

#include "render3d/d3d_11/MVB.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using D = CDlgSensor3Dsetup;
using testsupport::checkOf;
using testsupport::textOf;

// Plain fans as the control keeps them, so that a rebuild can be seen to free them.
void givePlainFans(CStatD3DMqv& c, int kind) {
  (kind == 0 ? c.m_pTriMegSnsVtx : c.m_pTriEegEltVtx) = new CSnsFanPlainRec[2];
  (kind == 0 ? c.m_nTriMegSnsVtx : c.m_nTriEegEltVtx) = 2;
}

// Each kind gets a fresh control with the flags of that kind alone set, so a dialog that read the
// other kind's flag would show 0 and fail.
TEST(DlgSensor3Dsetup, WithoutADatasetTheControlsValuesAndTheDefaultsAreShown) {
  for (int kind : {0, 1}) {
    CStatD3DMqv control;
    control.m_iAllMegChnl = kind == 0;
    control.m_iAllEegChnl = kind == 1;
    control.m_iShowAllCoils = 1;
    control.m_iShowMegSelMark = kind == 0;
    control.m_iShowEegSelMark = kind == 1;
    // The two distances differ, as do the fan limits (9 set for EEG, 21 left as the MEG default),
    // so a dialog that mixed up the kinds would show the wrong number.
    control.m_dMaxMegFanDist = 77;
    control.m_dMaxEegFanDist = 55;
    control.m_snsFanEeg.m_nMaxEegFanVtx = 9;
    std::unique_ptr<D> dlg;
    if (kind == 0) dlg = std::make_unique<CDlgMegSnsCoil3Dsetup>(&control);
    else dlg = std::make_unique<CDlgEegElectrode3Dsetup>(&control);
    // The edits and checks exist once the window is created, and creating it also loads them: no
    // separate load call is made before the values are read.
    ASSERT_TRUE(dlg->Create(kind == 0 ? IDD_DLG_MEG_SNS_COIL_3D : IDD_DLG_EEG_ELECTRODE_3D));
    EXPECT_EQ(checkOf(*dlg, D::IDC_ALL_CHANNELS), 1) << kind;
    EXPECT_EQ(checkOf(*dlg, D::IDC_SELECT_MARK), 1) << kind;
    if (kind == 0) EXPECT_EQ(checkOf(*dlg, CDlgMegSnsCoil3Dsetup::IDC_SHOW_ALL_COILS), 1);
    EXPECT_EQ(textOf(*dlg, D::IDC_FAN_DISTANCE), kind == 0 ? "77" : "55");
    EXPECT_EQ(textOf(*dlg, D::IDC_MAX_FAN), kind == 0 ? "21" : "9") << "the fan limit of the kind";
    EXPECT_EQ(textOf(*dlg, D::IDC_SIZE), "6");
    EXPECT_EQ(textOf(*dlg, D::IDC_LINE_LENGTH), "0");
    EXPECT_EQ(textOf(*dlg, D::IDC_CONNECT_SIZE), "0");
    EXPECT_EQ(checkOf(*dlg, D::IDC_SHOW_DIRECTION), 0);

    // "Apply" without a dataset writes the control's values and still frees the fans.
    testsupport::setChecked(*dlg, D::IDC_ALL_CHANNELS, 0);
    // A fraction shows that the distance is read as a floating-point value; a whole-number
    // conversion would store 12.
    testsupport::typeInto(*dlg, D::IDC_FAN_DISTANCE, "12.5");
    testsupport::typeInto(*dlg, D::IDC_MAX_FAN, "7");
    // The control takes over this array. It is handed over just before the click, so the null
    // pointer checked below can be put down to "Apply"; with no dataset there is nothing to build
    // new fans from.
    givePlainFans(control, kind);
    testsupport::clickButton(*dlg, D::IDC_APPLY);
    // The limit goes to the ordered fans of the kind only.
    EXPECT_EQ(kind == 0 ? control.m_snsFanMeg.m_nMaxMegFanVtx : control.m_snsFanEeg.m_nMaxEegFanVtx, 7) << kind;
    // The other kind's limit stays as it was: 9 for EEG when the MEG dialog applied 7, and 21 for
    // MEG when the EEG dialog did.
    EXPECT_EQ(kind == 0 ? control.m_snsFanEeg.m_nMaxEegFanVtx : control.m_snsFanMeg.m_nMaxMegFanVtx,
              kind == 0 ? 9 : 21)
        << kind;
    EXPECT_EQ(kind == 0 ? control.m_iAllMegChnl : control.m_iAllEegChnl, 0) << kind;
    EXPECT_DOUBLE_EQ(kind == 0 ? control.m_dMaxMegFanDist : control.m_dMaxEegFanDist, 12.5) << kind;
    EXPECT_EQ(kind == 0 ? control.m_pTriMegSnsVtx : control.m_pTriEegEltVtx, nullptr) << kind;
    dlg->DestroyWindow();
  }
}

// Coil size and electrode size are separate settings, while the direction and connect line
// settings are shared: both dialogs read and write the same sensors fields, so most expectations
// hold for either kind.
TEST(DlgSensor3Dsetup, ApplyWritesTheDatasetOfTheKindAndUpdateReadsItBack) {
  for (int kind : {0, 1}) {
    sensortest::DatasetList data;
    CDatasetDisplay d = data.data->getDisplaySettings();
    // 4 and 3 differ on purpose, so that the size field shows which of the two settings was
    // loaded.
    d.sensors.coilSize3D = 4;
    d.electrodes.size = 3;
    d.sensors.directionMarkSizes3D[0] = 9;  // length
    d.sensors.directionMarkSizes3D[1] = 2;  // width
    d.kept.afterSensorSwitches[1] = 1;      // show direction
    d.sensors.connectLineSize3D = 1.5;
    data.data->setDisplaySettings(d);
    CStatD3DMqv control;
    // The dialog is given no dataset of its own; it reaches this one through the control's list.
    control.setCbfGetMEGData(&data.list);
    // Fans are built only while a surface is shown; without this the rebuild would leave no shared
    // buffer to check below.
    control.m_iShowSurface = 1;
    std::unique_ptr<D> dlg;
    if (kind == 0) dlg = std::make_unique<CDlgMegSnsCoil3Dsetup>(&control);
    else dlg = std::make_unique<CDlgEegElectrode3Dsetup>(&control);
    ASSERT_TRUE(dlg->Create(kind == 0 ? IDD_DLG_MEG_SNS_COIL_3D : IDD_DLG_EEG_ELECTRODE_3D));
    EXPECT_EQ(textOf(*dlg, D::IDC_SIZE), kind == 0 ? "4" : "3");
    EXPECT_EQ(textOf(*dlg, D::IDC_LINE_SIZE), "2");
    EXPECT_EQ(textOf(*dlg, D::IDC_LINE_LENGTH), "9");
    EXPECT_EQ(textOf(*dlg, D::IDC_CONNECT_SIZE), "1.5");
    EXPECT_EQ(checkOf(*dlg, D::IDC_SHOW_DIRECTION), 1);

    testsupport::typeInto(*dlg, D::IDC_SIZE, "8");
    testsupport::typeInto(*dlg, D::IDC_LINE_LENGTH, "20");
    testsupport::setChecked(*dlg, D::IDC_SHOW_CONNECT, 1);
    testsupport::setChecked(*dlg, D::IDC_CONNECT_COLOUR, 1);
    testsupport::typeInto(*dlg, D::IDC_CONNECT_SIZE, "2.25");
    testsupport::setChecked(*dlg, D::IDC_SHOW_DIRECTION, 0);
    testsupport::typeInto(*dlg, D::IDC_MAX_FAN, "5");
    testsupport::clickButton(*dlg, D::IDC_APPLY);
    // A new fan limit renews the ordered fans: their shared buffer holds 5 vertices a channel.
    const CSnsFanData4ContourMapx& fans = kind == 0 ? control.m_snsFanMeg : control.m_snsFanEeg;
    // An assertion, not an expectation, since the next line reads through the pointer.
    ASSERT_NE(fans.m_pVtxBuf, nullptr) << kind;
    EXPECT_EQ(fans.m_pVtxBuf->m_nVtxCount, 5 * sensortest::kChannelCount) << kind;
    const CDatasetDisplay& now = data.data->getDisplaySettings();
    EXPECT_DOUBLE_EQ(kind == 0 ? now.sensors.coilSize3D : now.electrodes.size, 8) << kind;
    // The size of the other kind keeps its starting value: the electrodes stay at 3 after the MEG
    // dialog's 8, the coils at 4 after the EEG dialog's.
    EXPECT_DOUBLE_EQ(kind == 0 ? now.electrodes.size : now.sensors.coilSize3D, kind == 0 ? 3 : 4) << kind;
    EXPECT_DOUBLE_EQ(now.sensors.directionMarkSizes3D[0], 20);
    EXPECT_EQ(now.sensors.showConnect3D, 1);
    EXPECT_EQ(now.sensors.showConnectColour3D, 1);
    EXPECT_DOUBLE_EQ(now.sensors.connectLineSize3D, 2.25);
    EXPECT_EQ(now.kept.afterSensorSwitches[1], 0);

    // The dataset changed elsewhere: "Update" shows it; an edit that is not applied is lost.
    d = data.data->getDisplaySettings();
    // The settings were copied again after "Apply". Writing back the copy from the start of the
    // test would undo the applied values, and the length would read 9 instead of 20.
    d.sensors.directionMarkSizes3D[1] = 7;
    data.data->setDisplaySettings(d);
    testsupport::typeInto(*dlg, D::IDC_LINE_LENGTH, "99");
    testsupport::clickButton(*dlg, D::IDC_UPDATE);
    EXPECT_EQ(textOf(*dlg, D::IDC_LINE_SIZE), "7");
    EXPECT_EQ(textOf(*dlg, D::IDC_LINE_LENGTH), "20");
    dlg->DestroyWindow();
  }
}

// The button has an identifier of its own in each dialog class, so each case carries it along with
// the kind.
TEST(DlgSensor3Dsetup, ToggleStyleSwitchesTheSurfaceAndTwiceComesBack) {
  const struct {
    int kind, button;
  } cases[] = {{0, CDlgMegSnsCoil3Dsetup::IDC_TOGGLE_STYLE}, {1, CDlgEegElectrode3Dsetup::IDC_TOGGLE_STYLE}};
  for (const auto& c : cases) {
    CStatD3DMqv control;
    // Given a known value so that the check after the two clicks can tell whether the button
    // touched it.
    control.m_iShowAllCoils = 0;
    std::unique_ptr<D> dlg;
    if (c.kind == 0) dlg = std::make_unique<CDlgMegSnsCoil3Dsetup>(&control);
    else dlg = std::make_unique<CDlgEegElectrode3Dsetup>(&control);
    ASSERT_TRUE(dlg->Create(c.kind == 0 ? IDD_DLG_MEG_SNS_COIL_3D : IDD_DLG_EEG_ELECTRODE_3D));
    // The start has to be 1 for the sequence 1, 0, 1 to show a switch and a return.
    ASSERT_EQ(control.m_iSurfaceStyle, 1);
    testsupport::clickButton(*dlg, c.button);
    EXPECT_EQ(control.m_iSurfaceStyle, 0) << c.kind;
    testsupport::clickButton(*dlg, c.button);
    EXPECT_EQ(control.m_iSurfaceStyle, 1) << c.kind;
    // "Toggle Style" changes nothing else.
    EXPECT_EQ(control.m_iShowAllCoils, 0);
    dlg->DestroyWindow();
  }
}

// The script answers the modal runs in the order of its steps: the first dialog is closed with OK,
// the second applies and is then cancelled. It is set up before the calls, because DoModal does
// not return until something closes the dialog.
TEST(DlgSensor3Dsetup, TheControlRunsThemModallyAndOnlyApplyWrites) {
  sensortest::DatasetList data;
  CStatD3DMqv control;
  testsupport::DialogScript script;
  script
      .then([](CDialog& dlg) {
        testsupport::typeInto(dlg, D::IDC_SIZE, "11");
        testsupport::clickButton(dlg, IDOK);
      })
      .then([](CDialog& dlg) {
        testsupport::typeInto(dlg, D::IDC_SIZE, "12");
        testsupport::clickButton(dlg, D::IDC_APPLY);
        testsupport::clickButton(dlg, IDCANCEL);
      });
  // Read before the first run, so that the typed 11 can be shown not to have reached the dataset
  // although the run returned 1.
  const double before = data.data->getDisplaySettings().sensors.coilSize3D;
  EXPECT_EQ(control.setupMegSnsCoils3D(data.data), 1);
  EXPECT_EQ(control.m_pMEGData, data.data);  // the dataset given became the current one
  EXPECT_DOUBLE_EQ(data.data->getDisplaySettings().sensors.coilSize3D, before);
  // Null keeps the dataset taken by the previous call, which is why 12 arrives in the same data.
  // The result is 0 because Cancel ended the dialog, even though "Apply" had already written.
  EXPECT_EQ(control.setupEegElectrode3D(nullptr), 0);
  EXPECT_DOUBLE_EQ(data.data->getDisplaySettings().electrodes.size, 12);
  // Stops the test here if a run is lacking, since both captions are indexed next.
  ASSERT_EQ(script.runs(), 2);
  EXPECT_EQ(script.captions()[0], "Sensor Coils 3D Settings");
  EXPECT_EQ(script.captions()[1], "Electrode 3D Settings");
}

}  // namespace
