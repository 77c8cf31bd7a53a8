// Tests of the centre-view point dialog driven without a screen: what it shows, the two boxes
// following each other, and where OK puts the page.
#include "display/wave2d/DlgSetWavePt4CenterView.h"

#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using drawtest::SmallData;

namespace {

// Drives the modal point dialog through scripted steps and checks its texts, its result and the
// first sample of the page left in the drawer. Page joins a dataset of 5000 samples to a drawer
// and starts the dialog; the step types and clicks while DoModal is running. The script is not
// handed to the dialog, so it has to exist before the dialog opens.
enum : int { IDC_LATENCY_RANGE = 3175, IDC_LATENCY = 3176, IDC_POINT_RANGE = 3177, IDC_POINT = 3178, IDC_DRAW_RANGE = 3179 };

// Member order matters: the drawer is bound to the list inside the dataset, so the dataset is
// built first and destroyed last.
struct Page {
  Page() : a(1, 1, 5000) { d.setDrawMEGData(&a.list); }
  // Runs the dialog on the page [begin, end) with a scripted step.
  INT_PTR run(INT64 begin, INT64 end, const testsupport::DialogScript::Step& step) {
    d.beginSample = begin;
    d.endSample = end;
    testsupport::DialogScript script;
    script.then(step);
    CDlgSetWavePt4CenterView dialog;
    dialog.megData = a.data;
    dialog.drawer = &d;
    return dialog.DoModal();
  }
  SmallData a;
  CMEGDrawqv d;
};

TEST(CentreViewDialog, OpensOnTheMiddleOfThePageAndOkWithoutChangesKeepsIt) {
  Page p;
  const INT_PTR result = p.run(1000, 2000, [](CDialog& dlg) {
    EXPECT_EQ(testsupport::textOf(dlg, IDC_DRAW_RANGE), CString("Draw Range(1000-2000)"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_POINT_RANGE), CString("Data Point: 0 - 5000"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_LATENCY_RANGE), CString("Latency: 0.000000 - 5000.000000 ms"));
    // The middle is 1000 + (2000 - 1000) / 2 = 1500; at 1000 Hz without pre-trigger samples one
    // sample is one millisecond, so the latency reads the same.
    EXPECT_EQ(testsupport::textOf(dlg, IDC_POINT), CString("1500"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_LATENCY), CString("1500"));
    testsupport::clickButton(dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(p.d.beginSample, 1000);
}

TEST(CentreViewDialog, OkCentresThePointWithinTheTrial) {
  struct Case {
    const char* name;
    INT64 begin, end;
    const char* point;
    INT64 expected;
  };
  // The new start is the point less half the page width, held within samples 0 to 4999: 3000 - 500
  // = 2500, 0 - 500 is raised to 0, 9000 - 5 is lowered to 4999. Pages of width 1 and 0 start one
  // sample before the point, 700 - 1 = 699.
  const Case cases[] = {
      {"centred", 1000, 2000, "3000", 2500},
      {"before the start", 1000, 2000, "0", 0},
      {"beyond the end, narrow page", 100, 110, "9000", 4999},
      {"page of width 1", 300, 301, "700", 699},
      {"page of width 0", 300, 300, "700", 699},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Page p;
    p.run(k.begin, k.end, [&](CDialog& dlg) {
      testsupport::typeInto(dlg, IDC_POINT, k.point);
      testsupport::clickButton(dlg, IDOK);
    });
    EXPECT_EQ(p.d.beginSample, k.expected);
  }
}

TEST(CentreViewDialog, EachBoxFollowsTheOtherAndCancelMovesNothing) {
  Page p;
  p.a.data->getMEGRecordInfoqv()->preTrigPts = 500;
  const INT_PTR result = p.run(1000, 2000, [](CDialog& dlg) {
    testsupport::typeInto(dlg, IDC_POINT, "2500");
    EXPECT_EQ(testsupport::textOf(dlg, IDC_LATENCY), CString("2000"));  // (2500 - 500) / 1000 Hz
    // The way back adds the pre-trigger samples: 250 ms before the trigger is sample 500 - 250 =
    // 250.
    testsupport::typeInto(dlg, IDC_LATENCY, "-250");
    EXPECT_EQ(testsupport::textOf(dlg, IDC_POINT), CString("250"));
    testsupport::clickButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(p.d.beginSample, 1000);
}

TEST(CentreViewDialog, WithoutDataTheTemplateTextsStayAndOkMovesNothing) {
  CMEGDrawqv d;
  d.beginSample = 40;
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) {
    EXPECT_EQ(testsupport::textOf(dlg, IDC_DRAW_RANGE), CString("Show Range (0-0)"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_LATENCY_RANGE), CString("0 msec"));
    testsupport::typeInto(dlg, IDC_POINT, "7");
    testsupport::clickButton(dlg, IDOK);
  });
  // Only the drawer is set here, not megData; OK still returns IDOK, but the start stays at 40.
  CDlgSetWavePt4CenterView dialog;
  dialog.drawer = &d;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(d.beginSample, 40);
}

TEST(CentreViewDialog, TheDrawerOpensItForViewPositionThree) {
  Page p;
  p.d.displayMode = 0;
  p.d.beginSample = 1000;
  p.d.endSample = 2000;
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) {
    testsupport::typeInto(dlg, IDC_POINT, "4000");
    testsupport::clickButton(dlg, IDOK);
  });
  EXPECT_EQ(p.d.setViewPositionX(3), 1);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(script.captions()[0], CString("Set Wave Data Point to Show at the Center"));
  // Half of the 1000-sample page lies before the point: 4000 - 500 = 3500.
  EXPECT_EQ(p.d.beginSample, 3500);
}

}  // namespace
