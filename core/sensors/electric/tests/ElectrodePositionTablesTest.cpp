#include "core/sensors/electric/ElectrodePositionTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Found {
  int index;
  double x, y, z;
  int electrodeType;
  int channelType;
};

void expectPlaced(const CEEGelectrode& e, const Found& f) {
  EXPECT_EQ(e.position[0], f.x);
  EXPECT_EQ(e.position[1], f.y);
  EXPECT_EQ(e.position[2], f.z);
  EXPECT_EQ(e.electrodeType, f.electrodeType);
  EXPECT_EQ(e.channelType, f.channelType);
  EXPECT_EQ(e.positionSet, 1);
}

}  // namespace

TEST(ElectrodePositionTables, SizesAndSpotEntries) {
  struct Entry {
    const ELCTD_POS_NAME_PXYZ& e;
    const char* name;
    double x, y, z;
    int type;
  };
  const Entry entries[] = {
      {elcPosMe[0], "FP1", 30, 70.84885, -104.70795, 302},
      {elcPosMe[27], "CP5", 69.87549, 108.77975, 42.55463, 302},
      {elcPosMe[44], "CP5", -78.01422, 54.50699, -30.46738, 302},
      {elcPosMe[48], "Nasion", 0, 0, -80, 352},
      {elcPosMe[55], "Rflx", -40, 0, 0, 320},
      {elcPosEasyCap74[0], "Fp1", 27, 36, -86, 302},
      {elcPosEasyCap74[73], "Iz", 0, 0, 86, 302},
      {elcPos32[0], "FP1", -30.22797, 104.70795, 70.84885, 302},
      {elcPos32[31], "HEOG", -30.92224, 93.5347, 38.8736, 310},
      {elcPos81[38], "Cz", -6.12e-15, 3.75e-31, 100, 302},
      {elcPos81[80], "Iz", -1.11e-14, -90.6, -42.3, 302},
  };
  for (const auto& c : entries) {
    EXPECT_EQ(c.e.name, c.name);
    EXPECT_EQ(c.e.x, c.x) << c.name;
    EXPECT_EQ(c.e.y, c.y) << c.name;
    EXPECT_EQ(c.e.z, c.z) << c.name;
    EXPECT_EQ(c.e.electrodeType, c.type) << c.name;
    EXPECT_EQ(c.e.channelType, 0) << c.name;
  }
}

// Substring matching, first entry wins; the entry's type value goes into electrodeType as it
// stands and channelType keeps its value.
TEST(ElectrodePositionTables, TableLookUps) {
  struct Case {
    const char* name;
    int (CEEGelectrode::*find)();
    Found found;
  };
  const Case cases[] = {
      {"AF3", &CEEGelectrode::findPosEasyCap74, {2, 47, 80, -62, 302, 302}},
      {"Fpz", &CEEGelectrode::findPosEasyCap74, {18, 0, 95, 67, 302, 302}},
      {"EEG Fp1-REF", &CEEGelectrode::findPosEasyCap74, {0, 27, 36, -86, 302, 302}},
      {"fp1", &CEEGelectrode::findPosEasyCap74, {0, 27, 36, -86, 302, 302}},
      {"FP1", &CEEGelectrode::findPosEasyCap74, {0, 27, 36, -86, 302, 302}},
      {"fP1", &CEEGelectrode::findPosEasyCap74, {0, 27, 36, -86, 302, 302}},
      {"A1", &CEEGelectrode::findPosMe, {36, 90.92224, 0.8736, -33.5347, 301, 302}},
      {"CP5", &CEEGelectrode::findPosMe, {27, 69.87549, 108.77975, 42.55463, 302, 302}},
      {"Nasion", &CEEGelectrode::findPosMe, {48, 0, 0, -80, 352, 302}},
      {"Lext", &CEEGelectrode::findPosMe, {52, 30, 10, 0, 320, 302}},
      {"VEOG", &CEEGelectrode::findPos32, {30, 30.92224, 93.5347, 38.8736, 310, 302}},
      {"FCZ", &CEEGelectrode::findPos32, {16, -7.43439, -14.09561, 151.83792, 302, 302}},
      {"Iz", &CEEGelectrode::findPos81, {80, -1.11e-14, -90.6, -42.3, 302, 302}},
      {"F10", &CEEGelectrode::findPos81, {15, 28.7, 71, 64.3, 302, 302}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CEEGelectrodeqv e(c.name, 0, 90);
    e.direction[0] = 5;
    EXPECT_EQ((e.*c.find)(), c.found.index);
    expectPlaced(e, c.found);
    EXPECT_EQ(e.direction[0], 5.0);
    EXPECT_EQ(e.electrodeName, c.name);
  }
}

TEST(ElectrodePositionTables, FindAllTriesTheTablesInOrder) {
  struct Case {
    const char* name;
    Found found;
  };
  const Case cases[] = {
      {"AF3", {1, 47, 80, -62, 302, 302}},                    // cap table, F3
      {"A1", {1, 90.92224, 0.8736, -33.5347, 301, 302}},      // not in the cap table
      {"VEOG", {1, 0, 0, -93.5347, 310, 302}},                // the first table that knows it
      {"T3", {1, 85.19843, 44.54773, -2.21771, 302, 302}},
      {"CB1", {1, 54.2, -54.2, -64.3, 302, 302}},             // only the 81 table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CEEGelectrodeqv e(c.name, 0, 90);
    EXPECT_EQ(e.findAll(), 1);
    expectPlaced(e, c.found);
  }
}

TEST(ElectrodePositionTables, UnknownNameLeavesTheElectrodeAlone) {
  CEEGelectrodeqv e("QQQ", 0, 90);
  e.position[0] = 3;
  e.electrodeType = 6;
  e.channelType = 330;
  for (auto find : {&CEEGelectrode::findPosMe, &CEEGelectrode::findPosEasyCap74, &CEEGelectrode::findPos32,
                    &CEEGelectrode::findPos81, &CEEGelectrode::findAll}) {
    EXPECT_EQ((e.*find)(), -1);
  }
  EXPECT_EQ(e.position[0], 3.0);
  EXPECT_EQ(e.electrodeType, 6);
  EXPECT_EQ(e.channelType, 330);
  EXPECT_EQ(e.positionSet, 0);
}

TEST(ElectrodePositionTables, CallersListLookUp) {
  ELCTD_POS_NAME_PXYZ cz{"Cz", 1, 2, 3, 302, 0};
  ELCTD_POS_NAME_PXYZ empty{"", 9, 9, 9, 302, 0};
  ELCTD_POS_NAME_PXYZ c3{"C3", 4, 5, 6, 303, 0};
  ELCTD_POS_NAME_PXYZ eog{"EOGL", 7, 8, 9, 4, 0};  // taken as it stands
  CPtrArray list;
  list.Add(&cz);
  list.Add(nullptr);
  list.Add(&empty);
  list.Add(&c3);
  list.Add(&eog);

  CEEGelectrodeqv e("Cz", 0, 90);
  EXPECT_EQ(e.findPosReadPea(&list), 0);  // found at index 0
  expectPlaced(e, {0, 1, 2, 3, 302, 302});

  CEEGelectrodeqv f("C3", 0, 90);
  EXPECT_EQ(f.findPosReadPea(&list), 3);  // past the null and the empty-named element
  expectPlaced(f, {3, 4, 5, 6, 303, 302});

  CEEGelectrodeqv g("EOGL", 0, 90);
  EXPECT_EQ(g.findPosReadPea(&list), 4);
  expectPlaced(g, {4, 7, 8, 9, 4, 302});

  CEEGelectrodeqv h("Pz", 0, 90);
  EXPECT_EQ(h.findPosReadPea(&list), -1);
  EXPECT_EQ(h.findPosReadPea(nullptr), -1);  // distinguishable from a match at index 0
  EXPECT_EQ(h.positionSet, 0);
  EXPECT_EQ(h.position[0], 0.0);
}
