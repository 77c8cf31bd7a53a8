// The kernel viewer opened through the dataset filter: options into the plot, the index chosen,
// the listing of the movie steps and the movie timer.
#include "analysis/data_process/DlgDesignFilters.h"

#include "analysis/data_process/MEGFilterqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using D = CDlgDesignFilters;
using testsupport::clickButton;
using testsupport::setChecked;
using testsupport::typeInto;

// A table with value scale * (i + 1) + 0.125 * j in row i, column j. The step 0.125 is exact in
// binary, which allows comparison with == and text with 32 decimals. rows points into the storage
// of values, so values must not be resized after construction.
struct Matrix {
  Matrix(INT64 r, INT64 c, double scale) : values(static_cast<size_t>(r), std::vector<double>(static_cast<size_t>(c))) {
    for (INT64 i = 0; i < r; ++i) {
      for (INT64 j = 0; j < c; ++j) values[i][j] = scale * (i + 1) + 0.125 * j;
      rows.push_back(values[i].data());
    }
  }
  std::vector<std::vector<double>> values;
  std::vector<double*> rows;
};

TEST(DlgDesignFilters, OneViewerShowsTheLastTable) {
  CMEGFilterqv f;
  Matrix a(3, 4, 1), b(5, 2, 100);
  ASSERT_EQ(f.showDlgFrqKnlDataView(a.rows.data(), 3, 4, "first"), 1);
  D* dlg = f.dlgDesignFilters;
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(f.showDlgFrqKnlDataView(b.rows.data(), 5, 2, "second"), 1);
  EXPECT_EQ(f.dlgDesignFilters, dlg);
  EXPECT_EQ(dlg->plot.rows, 5);
  // 100 * (4 + 1) + 0.125 * 1: the value comes from the second table, shown in the dialog made for
  // the first.
  EXPECT_EQ(dlg->plot.table[4][1], 500.125);
  EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST(DlgDesignFilters, ApplyClampsTheIndexInTheChosenDirection) {
  CMEGFilterqv f;
  Matrix a(3, 4, 1);
  f.showDlgFrqKnlDataView(a.rows.data(), 3, 4, "m");
  D& dlg = *f.dlgDesignFilters;
  typeInto(dlg, D::IDC_INDEX, "9");
  clickButton(dlg, D::IDC_APPLY);
  // With three rows the last index is 2, so 9 is pulled down to it, and -3 below is raised to 0.
  EXPECT_EQ(dlg.plot.viewIndex, 2);
  typeInto(dlg, D::IDC_INDEX, "-3");
  clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(dlg.plot.viewIndex, 0);
  setChecked(dlg, D::IDC_REVERSE, 1);
  setChecked(dlg, D::IDC_DC_OFF, 1);
  typeInto(dlg, D::IDC_INDEX, "9");
  clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(dlg.plot.columnMode, 1);
  EXPECT_EQ(dlg.plot.minMaxMode, 1);
  EXPECT_EQ(dlg.plot.viewIndex, 3) << "reversed, the index runs over the columns";
  clickButton(dlg, D::IDC_FILTERS);
  // The field shows the index in use, 3, and not the 9 that was typed.
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_INDEX), CString("3"));
}

TEST(DlgDesignFilters, MovieStepsListTheLineWith32Decimals) {
  CMEGFilterqv f;
  Matrix a(3, 2, 1);
  f.showDlgFrqKnlDataView(a.rows.data(), 3, 2, "bank");
  D& dlg = *f.dlgDesignFilters;
  std::vector<INT64> shown;
  for (int i = 0; i < 4; ++i) {
    // A step advances first and shows afterwards, so from index 0 the sequence starts at 1 and
    // wraps to 0 after the last of the three rows.
    ASSERT_EQ(dlg.stepMovie(), 1);
    shown.push_back(dlg.index);
  }
  EXPECT_EQ(shown, (std::vector<INT64>{1, 2, 0, 1}));
  // The text belongs to index 1, where the fourth step ended: row 1 holds 1 * 2 = 2 and 2 + 0.125.
  EXPECT_EQ(dlg.text, CString("TF coefficients bank \nFreq[3] kern[2] \nFreq-:3 -> 1 \n"
                              "2.00000000000000000000000000000000 \n2.12500000000000000000000000000000 \n"));
  // In column mode the step goes from column 0 to column 1, and the listing runs down the three
  // rows: 1.125, 2.125, 3.125.
  dlg.plot.columnMode = 1;
  dlg.plot.viewIndex = 0;
  dlg.stepMovie();
  EXPECT_EQ(dlg.text, CString("TF coefficients bank \nKern[2] Freq[3] \nKernel (F):2 -> 1 \n"
                              "1.12500000000000000000000000000000 \n2.12500000000000000000000000000000 \n"
                              "3.12500000000000000000000000000000 \n"));
}

TEST(DlgDesignFilters, PlayRunsTheMovieTimerUntilStopped) {
  CMEGFilterqv f;
  Matrix a(3, 2, 1);
  f.showDlgFrqKnlDataView(a.rows.data(), 3, 2, "bank");
  D& dlg = *f.dlgDesignFilters;
  typeInto(dlg, D::IDC_SPEED, "5");
  clickButton(dlg, D::IDC_PLAY);
  EXPECT_EQ(dlg.playing, 1);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_PLAY), CString("Stop Movie"));
  // The timer's messages are delivered only while the queue is pumped. Index 2 needs two ticks
  // from 0, so one single step would not pass.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return dlg.plot.viewIndex == 2; }));
  clickButton(dlg, D::IDC_PLAY);
  EXPECT_EQ(dlg.playing, 0);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_PLAY), CString("Play Movie"));
}

}  // namespace
