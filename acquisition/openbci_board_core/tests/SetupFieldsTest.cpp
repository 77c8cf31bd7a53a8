#include "acquisition/openbci_board_core/OpenBciSetupFields.h"

#include "core/tables/BoardSettingLists.h"

#include <gtest/gtest.h>

namespace {

// The record keeps the gain's value, not the box's code, and names the input type by its
// short name; an input type outside the list keeps the name the record had.
TEST(SetupFields, RecordTakesTheFieldsInTheFormItKeeps) {
  struct Case {
    int gainCode;
    int gain;
    int inputType;
    CString name;
  };
  const Case cases[] = {
      {0, 1, 0, CString(g_ampInputModesShort[0])},
      {6, 24, g_ampInputModeCount - 1, CString(g_ampInputModesShort[g_ampInputModeCount - 1])},
      {3, 6, g_ampInputModeCount, CString("kept")},
      {2, 4, -1, CString("kept")},
  };
  for (const Case& c : cases) {
    OPENBCIPARAMV1 record;
    record.m_sInputType = CString("kept");
    record.m_nWord = 9;
    openbci_setup::applyFields(record, {1, c.gainCode, c.inputType, 1, 0, 1});
    EXPECT_EQ(record.m_nGain, c.gain) << c.gainCode;
    EXPECT_EQ(record.m_nInputType, c.inputType);
    EXPECT_EQ(record.m_sInputType, c.name) << c.inputType;
    EXPECT_EQ(record.m_nPowerDown, 1);
    EXPECT_EQ(record.m_nBias, 1);
    EXPECT_EQ(record.m_nSrb2, 0);
    EXPECT_EQ(record.m_nSrb1, 1);
    EXPECT_EQ(record.m_nWord, 9);  // what the fields do not hold stays
  }
}

}  // namespace
