// The OPM set-up dialog through CMEGSensorqv::setupSensorOpm: what it shows, what OK writes
// back, bad numbers, Cancel, the SQUID question and the dialog's own handlers.
#include "core/sensors/magnetic/DlgMegSnsOpmSetup.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegOpm.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "core/sensors/magnetic/tests/MagneticFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C = CDlgMegSnsOpmSetup;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::itemsOf;
using testsupport::MessageBoxRecorder;
using testsupport::selectionOf;
using testsupport::textOf;
using testsupport::typeInto;

const char* const kCaption = "Setup MEG Sensor (Gradient OPM)";

// An OPM reference with three cells in use, cell 1 current, every cell placed differently.
CMEGSensorqv opmSensor() {
  CMEGSensorqv s;
  s.attachOpmModel(new CMegOpmqv);
  s.sensorType = 800;
  CMegOpmqv* m = s.getOpmModel();
  m->name = "OPM-7";
  m->cellCount = 3;
  m->currentCell = 1;
  m->properGain = 4.5;
  const char* names[] = {"CellA", "CellB", "CellC"};
  for (int k = 0; k < 3; ++k) {
    m->dewarCells[k].coilName = names[k];
    s.setSnsPos(-1, k, 10.0 * k + 1, 10.0 * k + 2, 10.0 * k + 3.5);
    s.setSnsOrn(-1, k, 0.5 + k, -0.25, 0.125 * k);
    m->workCells[k].ptsReady = 1;
  }
  m->currentCell = 1;
  return s;
}

CMEGSensorqv squidSensor() {
  CMEGSensorqv s;
  s.initSensorInfo(0, 100, 2, 3, -2.5, 1.5, 2.0, 0.0);
  s.setSnsPos(0, 1, 4, 5, 6);
  return s;
}

// Everything a sensor stores, plus the model name its record leaves out.
std::vector<BYTE> snapshot(CMEGSensorqv& s) {
  std::vector<BYTE> bytes = magtest::storeWith([&](CArchive& ar) { s.serializeqv(ar); });
  if (CMegGrdBsc* m = s.getBscSns()) {
    const std::string name = m->name.toUtf8();
    bytes.insert(bytes.end(), name.begin(), name.end());
  }
  return bytes;
}

std::vector<CString> strings(std::initializer_list<const char*> texts) {
  std::vector<CString> out;
  for (const char* t : texts) out.emplace_back(t);
  return out;
}

void typeCell(CDialog& d, const char* vapor, const char* x, const char* y, const char* z, const char* dx,
              const char* dy, const char* dz) {
  typeInto(d, C::IDC_VAPOR_NAME, vapor);
  typeInto(d, C::IDC_POS_X, x);
  typeInto(d, C::IDC_POS_Y, y);
  typeInto(d, C::IDC_POS_Z, z);
  typeInto(d, C::IDC_DIR_X, dx);
  typeInto(d, C::IDC_DIR_Y, dy);
  typeInto(d, C::IDC_DIR_Z, dz);
}

TEST(CDlgMegSnsOpmSetup, OpensOnTheSensorsCurrentCell) {
  CMEGSensorqv s = opmSensor();
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(itemsOf(d, C::IDC_CELL_LIST), strings({"CellA", "CellB", "CellC"}));
    EXPECT_EQ(selectionOf(d, C::IDC_CELL_LIST), 1);
    EXPECT_EQ(itemsOf(d, C::IDC_TYPE_LIST), strings({"OPM Sensor", "OPM Reference"}));
    EXPECT_EQ(selectionOf(d, C::IDC_TYPE_LIST), 1);
    EXPECT_EQ(textOf(d, C::IDC_OPM_NAME), CString("OPM-7"));
    EXPECT_EQ(textOf(d, C::IDC_VAPOR_NAME), CString("CellB"));
    EXPECT_EQ(textOf(d, C::IDC_POS_X), CString("11"));
    EXPECT_EQ(textOf(d, C::IDC_POS_Y), CString("12"));
    EXPECT_EQ(textOf(d, C::IDC_POS_Z), CString("13.5"));
    EXPECT_EQ(textOf(d, C::IDC_DIR_X), CString("1.5"));
    EXPECT_EQ(textOf(d, C::IDC_DIR_Y), CString("-0.25"));
    EXPECT_EQ(textOf(d, C::IDC_DIR_Z), CString("0.125"));
    EXPECT_EQ(textOf(d, C::IDC_PROPER_GAIN), CString("0"));  // the box is not the model's gain
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(s.setupSensorOpm(), 0);
  ASSERT_EQ(script.runs(), 1);
  EXPECT_EQ(script.captions()[0], CString(kCaption));
  EXPECT_EQ(script.unfinished(), 0);
}

// Codes below 700 are raised and shown as a sensor; anything but 800 shows as a sensor.
TEST(CDlgMegSnsOpmSetup, TypeShownFromTheSensorType) {
  struct Case {
    int sensorType;
    int shown;
    int afterOk;
  } cases[] = {{800, 1, 800}, {700, 0, 700}, {100, 0, 700}, {-1, 0, 700}, {900, 0, 900}};
  for (const Case& c : cases) {
    CMEGSensorqv s = opmSensor();
    s.sensorType = c.sensorType;
    DialogScript script;
    int shown = -2;
    script.then([&](CDialog& d) {
      shown = selectionOf(d, C::IDC_TYPE_LIST);
      clickButton(d, IDOK);
    });
    EXPECT_EQ(s.setupSensorOpm(), 1);
    EXPECT_EQ(shown, c.shown) << c.sensorType;
    EXPECT_EQ(s.sensorType, c.afterOk) << c.sensorType;
  }
}

TEST(CDlgMegSnsOpmSetup, OkWritesTheShownCellAndTheOpmName) {
  CMEGSensorqv s = opmSensor();
  CMegOpmqv* model = s.getOpmModel();
  DialogScript script;
  script.then([](CDialog& d) {
    chooseItem(d, C::IDC_CELL_LIST, 2);
    chooseItem(d, C::IDC_TYPE_LIST, 0);
    typeInto(d, C::IDC_OPM_NAME, "Helmet 3");
    typeInto(d, C::IDC_PROPER_GAIN, "7.25");
    typeCell(d, "Rubidium", "1", "2", "3", "0", "0", "1");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(s.setupSensorOpm(), 1);
  EXPECT_EQ(script.unfinished(), 0);
  ASSERT_EQ(s.getOpmModel(), model);  // the sensor keeps its model object
  EXPECT_EQ(s.hardwareType, 1);
  EXPECT_EQ(s.sensorType, 700);
  EXPECT_EQ(model->name, CString("Helmet 3"));
  EXPECT_EQ(model->cellCount, 3);
  EXPECT_EQ(model->currentCell, 2);
  EXPECT_DOUBLE_EQ(model->properGain, 4.5);
  EXPECT_EQ(model->dewarCells[2].coilName, CString("Rubidium"));
  double x, y, z;
  s.getSnsPos(-1, 2, x, y, z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({1, 2, 3}));
  s.getSnsOrn(-1, 2, x, y, z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 0, 1}));
  // The other cells, the names of the banks not edited and their integration points stay; the
  // turned cell's points are to be placed again.
  EXPECT_EQ(model->dewarCells[1].coilName, CString("CellB"));
  s.getSnsPos(-1, 1, x, y, z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({11, 12, 13.5}));
  for (int k = 0; k < 2; ++k) EXPECT_EQ(model->workCells[k].ptsReady, 1) << k;
  EXPECT_EQ(model->workCells[2].ptsReady, 0);
}

// A box that does not read: data exchange's message, the boxes before it reach the cell with the
// typed values, it and the boxes after it with the values the cell was shown with, and OK ends the
// dialog.
TEST(CDlgMegSnsOpmSetup, BadNumberIsReportedAndOkStillWritesTheCell) {
  struct Case {
    int id;
    int firstKept;  // index in x, y, z, dx, dy, dz of the first value the cell keeps
  };
  const Case cases[] = {{C::IDC_POS_X, 0}, {C::IDC_POS_Z, 2}, {C::IDC_DIR_Y, 4}, {C::IDC_PROPER_GAIN, 6}};
  const double typed[6] = {1, 2, 3, 4, 5, 6};
  const double shown[6] = {11, 12, 13.5, 1.5, -0.25, 0.125};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CMEGSensorqv s = opmSensor();
    MessageBoxRecorder messages;
    DialogScript script;
    script.then([&](CDialog& d) {
      typeInto(d, C::IDC_OPM_NAME, "Edited");
      typeCell(d, "V", "1", "2", "3", "4", "5", "6");
      typeInto(d, c.id, "1,5");
      clickButton(d, IDOK);
    });
    EXPECT_EQ(s.setupSensorOpm(), 1);
    EXPECT_EQ(messages.texts(), strings({"Please enter a number."}));
    CMegOpmqv* model = s.getOpmModel();
    EXPECT_EQ(model->name, CString("Edited"));
    EXPECT_EQ(model->dewarCells[1].coilName, CString("V"));
    double v[6];
    s.getSnsPos(-1, 1, v[0], v[1], v[2]);
    s.getSnsOrn(-1, 1, v[3], v[4], v[5]);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(v[k], k < c.firstKept ? typed[k] : shown[k]) << k;
  }
}

// The type and cell choices reach the sensor at once and stay when the dialog is left by
// Cancel, Escape or the close box; the typed names, position and direction do not arrive.
TEST(CDlgMegSnsOpmSetup, LeavingWithoutOkKeepsTheTypeAndCellChoices) {
  for (int way = 0; way < 3; ++way) {
    CMEGSensorqv s = opmSensor();
    CMegOpmqv* model = s.getOpmModel();
    DialogScript script;
    script.then([way, &s, model](CDialog& d) {
      chooseItem(d, C::IDC_TYPE_LIST, 0);
      EXPECT_EQ(s.sensorType, 700) << way;
      chooseItem(d, C::IDC_CELL_LIST, 2);
      EXPECT_EQ(model->currentCell, 2) << way;
      typeInto(d, C::IDC_OPM_NAME, "Edited");
      typeCell(d, "Edited", "1", "2", "3", "0", "0", "1");
      if (way == 0) clickButton(d, IDCANCEL);
      else if (way == 1) EXPECT_TRUE(afxui::input::pressEscape(d));
      else EXPECT_TRUE(afxui::input::closeBox(d));
    });
    EXPECT_EQ(s.setupSensorOpm(), 0) << way;
    EXPECT_EQ(script.unfinished(), 0) << way;
    EXPECT_EQ(s.getOpmModel(), model) << way;
    CMEGSensorqv expected = opmSensor();
    expected.sensorType = 700;
    expected.getOpmModel()->currentCell = 2;
    EXPECT_EQ(snapshot(s), snapshot(expected)) << way;
  }
}

TEST(CDlgMegSnsOpmSetup, SquidSensorAnsweredNoStaysASquidSensor) {
  CMEGSensorqv s = squidSensor();
  CMegSquidqv* squid = s.getSquidModel();
  const std::vector<BYTE> before = snapshot(s);
  MessageBoxRecorder messages;
  messages.answer(IDNO);
  DialogScript script;
  EXPECT_EQ(s.setupSensorOpm(), 0);
  EXPECT_EQ(messages.texts(), strings({"Only OPM editable! Delete the SQUID mode?"}));
  EXPECT_EQ(messages.types(), std::vector<UINT>({static_cast<UINT>(MB_YESNO)}));
  EXPECT_EQ(script.runs(), 0);
  EXPECT_EQ(s.hardwareType, 0);
  EXPECT_EQ(s.getSquidModel(), squid);
  EXPECT_EQ(snapshot(s), before);
}

// Yes: the SQUID model goes at once and the dialog shows a fresh OPM model with one cell; the
// sensor stays an OPM sensor whether the dialog then ends with OK or Cancel.
TEST(CDlgMegSnsOpmSetup, SquidSensorAnsweredYesIsAnOpmSensorFromThenOn) {
  for (const int button : {IDCANCEL, IDOK}) {
    CMEGSensorqv s = squidSensor();
    MessageBoxRecorder messages;
    messages.answer(IDYES);
    DialogScript script;
    script.then([button, &s](CDialog& d) {
      EXPECT_EQ(s.getSquidModel(), nullptr);
      EXPECT_EQ(itemsOf(d, C::IDC_CELL_LIST), strings({"OPMg0"}));
      EXPECT_EQ(selectionOf(d, C::IDC_CELL_LIST), 0);
      EXPECT_EQ(selectionOf(d, C::IDC_TYPE_LIST), 0);
      EXPECT_EQ(textOf(d, C::IDC_VAPOR_NAME), CString("OPMg0"));
      EXPECT_EQ(textOf(d, C::IDC_POS_X), CString("0"));
      clickButton(d, button);
    });
    EXPECT_EQ(s.setupSensorOpm(), button == IDOK ? 1 : 0);
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_EQ(script.runs(), 1);
    EXPECT_EQ(s.hardwareType, 1) << button;
    EXPECT_EQ(s.getSquidModel(), nullptr) << button;
    ASSERT_NE(s.getOpmModel(), nullptr) << button;
    EXPECT_EQ(s.getOpmModel()->cellCount, 1) << button;
    EXPECT_EQ(s.getOpmModel()->currentCell, 0) << button;
    EXPECT_EQ(s.sensorType, 700) << button;  // raised from 100 when the dialog opened
  }
}

TEST(CDlgMegSnsOpmSetup, SensorWithoutModelIsMadeOpmWithoutAQuestion) {
  CMEGSensorqv s;
  ASSERT_EQ(s.hardwareType, -1);
  MessageBoxRecorder messages;
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(itemsOf(d, C::IDC_CELL_LIST), strings({"OPMg0"}));
    typeCell(d, "Cs", "1", "2", "3", "0", "1", "0");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(s.setupSensorOpm(), 1);
  EXPECT_EQ(messages.count(), 0u);
  ASSERT_NE(s.getOpmModel(), nullptr);
  EXPECT_EQ(s.getOpmModel()->dewarCells[0].coilName, CString("Cs"));
  double x, y, z;
  s.getSnsOrn(-1, 0, x, y, z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 1, 0}));
}

// An OPM model with no cell in use is given one; an out-of-range current cell shows cell 0.
TEST(CDlgMegSnsOpmSetup, CellCountAndCurrentCellAreMadeUsable) {
  struct Case {
    int cellCount;
    int currentCell;
    std::vector<CString> items;
    CString vapor;
  } cases[] = {
      {0, 5, strings({"CellA"}), "CellA"},
      {3, 9, strings({"CellA", "CellB", "CellC"}), "CellA"},
      {3, -4, strings({"CellA", "CellB", "CellC"}), "CellA"},
  };
  for (const Case& c : cases) {
    CMEGSensorqv s = opmSensor();
    s.getOpmModel()->cellCount = c.cellCount;
    s.getOpmModel()->currentCell = c.currentCell;
    DialogScript script;
    script.then([&c](CDialog& d) {
      EXPECT_EQ(itemsOf(d, C::IDC_CELL_LIST), c.items) << c.cellCount << " " << c.currentCell;
      EXPECT_EQ(selectionOf(d, C::IDC_CELL_LIST), 0);
      EXPECT_EQ(textOf(d, C::IDC_VAPOR_NAME), c.vapor);
      clickButton(d, IDOK);
    });
    EXPECT_EQ(s.setupSensorOpm(), 1);
    EXPECT_EQ(s.getOpmModel()->cellCount, c.cellCount < 1 ? 1 : c.cellCount);
    EXPECT_EQ(s.getOpmModel()->currentCell, 0);
  }
}

// Another cell shows that cell and drops what was typed for the one before; the typed OPM name
// and gain stay in their boxes.
TEST(CDlgMegSnsOpmSetup, ChoosingACellShowsIt) {
  CMEGSensorqv s = opmSensor();
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, C::IDC_OPM_NAME, "Typed");
    typeInto(d, C::IDC_PROPER_GAIN, "3");
    typeCell(d, "Dropped", "99", "99", "99", "99", "99", "99");
    chooseItem(d, C::IDC_CELL_LIST, 0);
    EXPECT_EQ(textOf(d, C::IDC_VAPOR_NAME), CString("CellA"));
    EXPECT_EQ(textOf(d, C::IDC_POS_X), CString("1"));
    EXPECT_EQ(textOf(d, C::IDC_POS_Z), CString("3.5"));
    EXPECT_EQ(textOf(d, C::IDC_DIR_X), CString("0.5"));
    EXPECT_EQ(textOf(d, C::IDC_DIR_Z), CString("0"));
    EXPECT_EQ(textOf(d, C::IDC_OPM_NAME), CString("Typed"));
    EXPECT_EQ(textOf(d, C::IDC_PROPER_GAIN), CString("3"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(s.setupSensorOpm(), 1);
  CMegOpmqv* m = s.getOpmModel();
  EXPECT_EQ(m->currentCell, 0);
  EXPECT_EQ(m->name, CString("Typed"));
  EXPECT_EQ(m->dewarCells[1].coilName, CString("CellB"));  // the dropped name never arrives
  double x, y, z;
  s.getSnsPos(-1, 1, x, y, z);
  EXPECT_DOUBLE_EQ(x, 11);
}

// With one cell in use the cell list does nothing; "Add Vapor" never does anything.
TEST(CDlgMegSnsOpmSetup, SingleCellListAndAddVaporChangeNothing) {
  CMEGSensorqv s = opmSensor();
  s.getOpmModel()->cellCount = 1;
  s.getOpmModel()->currentCell = 0;
  const std::vector<BYTE> before = snapshot(s);
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, C::IDC_VAPOR_NAME, "Typed");
    chooseItem(d, C::IDC_CELL_LIST, 0);
    EXPECT_EQ(textOf(d, C::IDC_VAPOR_NAME), CString("Typed"));
    clickButton(d, C::IDC_ADD_VAPOR);
    EXPECT_EQ(itemsOf(d, C::IDC_CELL_LIST), strings({"CellA"}));
    EXPECT_EQ(textOf(d, C::IDC_VAPOR_NAME), CString("Typed"));
    EXPECT_EQ(d.modalResult(), -1);
    typeInto(d, C::IDC_VAPOR_NAME, "CellA");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(s.setupSensorOpm(), 1);
  // OK wrote back exactly what was shown: nothing moved.
  EXPECT_EQ(snapshot(s), before);
}

// Run on its own on a sensor that is no OPM sensor, the dialog shows its initial values and
// OK changes nothing.
TEST(CDlgMegSnsOpmSetup, NonOpmSensorShowsInitialValuesAndOkChangesNothing) {
  CMEGSensorqv s = squidSensor();
  const std::vector<BYTE> before = snapshot(s);
  C dlg(&s);
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, C::IDC_VAPOR_NAME), CString("Vapor"));
    EXPECT_EQ(textOf(d, C::IDC_OPM_NAME), CString("OPM"));
    EXPECT_EQ(textOf(d, C::IDC_DIR_Z), CString("0"));
    EXPECT_TRUE(itemsOf(d, C::IDC_CELL_LIST).empty());
    EXPECT_TRUE(itemsOf(d, C::IDC_TYPE_LIST).empty());
    typeCell(d, "Vx", "1", "2", "3", "4", "5", "6");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.vaporName, CString("Vx"));
  EXPECT_DOUBLE_EQ(dlg.dirZ, 6);
  EXPECT_EQ(snapshot(s), before);
}

}  // namespace
