// The small shared controls: pen dialog driven as a user would, text prompt, counted wait
// cursor, colour swatch and the busy indicator's bands.
#include "ui/DlgPenSetup.h"

#include "afxui/CommonDialogs.h"
#include "testsupport/TestSupport.h"
#include "ui/ButtonColor.h"
#include "ui/DlgInputString.h"
#include "ui/PersistentWaitCursor.h"
#include "ui/StaticWorkingFlag.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// A modeless window that counts its paints: the trace the pen dialog repaints.
class CPaintCounter : public CDialog {
 public:
  CPaintCounter() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "Trace", .cx = 80, .cy = 40, .controls = {}}) {}
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    // Constructing a CPaintDC validates the window's dirty region. Without it the paint message
    // would keep coming back and the counter would climb with no repaint having been asked for.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintCounter, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

// A window that hosts one static (id 100) and one push button (id 101) for the bound controls.
afxui::DialogTemplate hostTemplate() {
  return {.id = 0,
          .caption = "Host",
          .cx = 200,
          .cy = 150,
          .controls = {{100, afxui::Control::Text, "", 0, 0, 20, 20}, {101, afxui::Control::PushButton, "", 40, 0, 20, 20}}};
}

struct PenCase {
  const char* name;
  LOGPEN pen;
  // The list index equals the GDI style value for the five listed styles, so PS_DOT (2) is
  // expected at index 2. A style outside the list is expected as -1, no selection.
  int styleShown;  // selection of the style list when the dialog opens
  // Zero-based index into the widths 1 to 9, so width 3 is at index 2 and width 9 at index 8.
  // Width 12 has no entry and gives -1.
  int widthShown;
};

}  // namespace

TEST(PenSetup, ListsShowThePenAndOkRemakesIt) {
  const PenCase cases[] = {
      {"dotted, width 3", {PS_DOT, {3, 0}, 0x00112233}, 2, 2},
      {"solid, width 9", {PS_SOLID, {9, 0}, 0x00000080}, 0, 8},
      // Outside the lists: no selection; OK keeps the style and makes the one-pixel pen.
      {"width 12", {PS_DASH, {12, 0}, 0x00445566}, 1, -1},
      {"style not listed", {PS_INSIDEFRAME, {2, 0}, 0x00445566}, -1, 1},
  };
  for (const PenCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPen pen;
    ASSERT_TRUE(pen.CreatePenIndirect(&c.pen));
    // setupPen blocks until its dialog closes, so the checks and the closing key have to be queued
    // here before the call. The script object must stay alive until setupPen has returned.
    testsupport::DialogScript script;
    script.then([&](CDialog& d) {
      EXPECT_EQ(testsupport::itemsOf(d, IDC_PEN_STYLE),
                (std::vector<CString>{"Solid", "Dash", "Dot", "Dashdot", "Dashdotdot"}));
      EXPECT_EQ(testsupport::itemsOf(d, IDC_PEN_WIDTH).size(), 9u);
      EXPECT_EQ(testsupport::itemsOf(d, IDC_PEN_WIDTH).back(), CString("9"));
      EXPECT_EQ(testsupport::selectionOf(d, IDC_PEN_STYLE), c.styleShown);
      EXPECT_EQ(testsupport::selectionOf(d, IDC_PEN_WIDTH), c.widthShown);
      // The script hands over the base class. The cast holds because the dialog opened by setupPen
      // is a CDlgPenSetup.
      EXPECT_EQ(static_cast<CDlgPenSetup&>(d).m_btnColor.m_color, c.pen.lopnColor);
      testsupport::pressKey(d, 0, VK_RETURN);
    });
    CPenSetupqv setup;
    EXPECT_EQ(setup.setupPen(&pen, nullptr), 1);
    EXPECT_EQ(script.captions().at(0), CString("Waveform Drawing Pen"));
    const LOGPEN& after = pen.logPen();
    EXPECT_EQ(after.lopnStyle, c.pen.lopnStyle);
    // Index plus one gives the width back: index 2 makes width 3. With nothing selected, -1 + 1
    // makes width 0, which GDI draws one pixel wide.
    EXPECT_EQ(after.lopnWidth.x, c.widthShown + 1);
    EXPECT_EQ(after.lopnColor, c.pen.lopnColor);
  }
}

TEST(PenSetup, ChangesApplyAtOnceAndRepaintTheTrace) {
  CPaintCounter trace;
  ASSERT_TRUE(trace.Create(0u));
  // A hidden window gets no paint messages, so the trace has to be visible before its paints can
  // be counted.
  trace.ShowWindow(SW_SHOW);
  CPen pen(PS_SOLID, 1, 0x00000000);
  testsupport::ColorDialogScript colours;
  // The answers are used in order: the first click on the colour button gets this colour, the
  // second gets the cancel.
  colours.choose(0x0000C0FF);
  colours.cancel();
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    auto& dlg = static_cast<CDlgPenSetup&>(d);
    // The predicate is never true, so this just handles messages until the time limit. Paints
    // still pending from showing the trace are thereby done before the baseline is read, and can't
    // be mistaken for the repaint under test.
    testsupport::pumpUntil([] { return false; }, 30);
    int before = trace.paints;
    testsupport::chooseItem(d, IDC_PEN_STYLE, 3);
    EXPECT_EQ(pen.logPen().lopnStyle, static_cast<UINT>(PS_DASHDOT));
    // The repaint arrives through the message queue, so the pen is checked right after the choice
    // but the paint count has to be waited for.
    EXPECT_TRUE(testsupport::pumpUntil([&] { return trace.paints > before; }));

    // Index 4 is the fifth width, hence the pen width 5 expected next.
    testsupport::chooseItem(d, IDC_PEN_WIDTH, 4);
    EXPECT_EQ(pen.logPen().lopnWidth.x, 5);

    testsupport::clickButton(d, IDC_PEN_COLOR);
    EXPECT_EQ(pen.logPen().lopnColor, 0x0000C0FFu);
    EXPECT_EQ(dlg.m_btnColor.m_color, 0x0000C0FFu);
    // A new colour means a new pen, which has to carry over the style chosen earlier and not fall
    // back to the solid one the test started with.
    EXPECT_EQ(pen.logPen().lopnStyle, static_cast<UINT>(PS_DASHDOT));

    // A cancelled colour choice changes nothing.
    testsupport::clickButton(d, IDC_PEN_COLOR);
    EXPECT_EQ(pen.logPen().lopnColor, 0x0000C0FFu);

    // Changes stay on the pen even when the dialog is cancelled afterwards.
    testsupport::pressKey(d, 0, VK_ESCAPE);
  });
  CPenSetupqv setup;
  // The result tells only how the dialog was closed: 0 for cancel, 1 for OK. It does not say
  // whether the pen changed, as the next two checks show.
  EXPECT_EQ(setup.setupPen(&pen, &trace), 0);
  EXPECT_EQ(pen.logPen().lopnWidth.x, 5);
  EXPECT_EQ(pen.logPen().lopnColor, 0x0000C0FFu);
  // The chooser opened on the pen's colour each time.
  EXPECT_EQ(colours.initialColors(), (std::vector<COLORREF>{0x00000000, 0x0000C0FF}));
  trace.DestroyWindow();
}

// With no pen to read, both lists are expected on their first entries (solid, width 1), and
// choosing a colour must work with nothing to apply it to.
TEST(PenSetup, ApplyEndsWithOkAndANullPenKeepsTheColourInTheDialog) {
  testsupport::ColorDialogScript colours;
  colours.choose(0x00ABCDEF);
  testsupport::DialogScript script;
  COLORREF kept = 0;
  script.then([&](CDialog& d) {
    EXPECT_EQ(testsupport::selectionOf(d, IDC_PEN_STYLE), 0);
    EXPECT_EQ(testsupport::selectionOf(d, IDC_PEN_WIDTH), 0);
    testsupport::clickButton(d, IDC_PEN_COLOR);
    // The colour is copied out while the dialog is still open, since the dialog can't be reached
    // from here once setupPen has returned.
    kept = static_cast<CDlgPenSetup&>(d).m_penColor;
    testsupport::clickButton(d, IDC_PEN_APPLY);
  });
  CPenSetupqv setup;
  EXPECT_EQ(setup.setupPen(nullptr, nullptr), 1);
  EXPECT_EQ(kept, 0x00ABCDEFu);
}

// The custom colours a user makes in the pen dialog's colour chooser are there again in the
// next pen dialog of the program.
TEST(PenSetup, CustomColoursOutliveTheDialog) {
  std::vector<COLORREF> seen;
  // The handler captures local variables by reference, so the previous one has to be put back
  // before this test ends. Otherwise a later colour dialog would call into a dead stack frame.
  ColorDialogHandler previous = afxui::setColorDialogHandler([&](COLORREF, DWORD, COLORREF& chosen) {
    COLORREF* custom = afxui::colorDialogCustomColors();
    // Without custom colours the handler cancels and records nothing, which shows up below as a
    // wrong size of the seen list, not as a null access.
    if (!custom) return static_cast<int>(IDCANCEL);
    // Read before the write, so the first run records what the slot held beforehand and the second
    // must find the 0x00123456 left by the first.
    seen.push_back(custom[3]);
    custom[3] = 0x00123456;  // the user adds a custom colour
    chosen = 0x00654321;
    return static_cast<int>(IDOK);
  });
  for (int run = 0; run < 2; ++run) {
    testsupport::DialogScript script;
    script.then([](CDialog& d) {
      testsupport::clickButton(d, IDC_PEN_COLOR);
      testsupport::pressKey(d, 0, VK_RETURN);
    });
    CPen pen(PS_SOLID, 1, 0x00000000);
    CPenSetupqv setup;
    EXPECT_EQ(setup.setupPen(&pen, nullptr), 1);
  }
  afxui::setColorDialogHandler(previous);
  // This has to be an ASSERT, because the next line indexes the second element.
  ASSERT_EQ(seen.size(), 2u) << "the chooser was not given the dialog's custom colours";
  EXPECT_EQ(seen[1], 0x00123456u);
  EXPECT_EQ(CDlgPenSetup::s_customColors[3], 0x00123456u);
  // The custom colours are offered only while a chooser is open, and a plain CColorDialog must not
  // inherit those of the pen dialog.
  EXPECT_EQ(afxui::colorDialogCustomColors(), nullptr);
  CColorDialog plain;
  EXPECT_EQ(plain.m_cc.lpCustColors, nullptr);
}

TEST(InputString, ShowsTheTextAndTakesTheEditedOne) {
  testsupport::DialogScript script;
  // The steps are used in the order they were added, one for each dialog: this one serves the
  // first DoModal, the next one the second.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, IDC_INPUT_STRING), CString("Input"));
    testsupport::typeInto(d, IDC_INPUT_STRING, "Left temporal");
    testsupport::clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, IDC_INPUT_STRING), CString("Preset"));
    testsupport::typeInto(d, IDC_INPUT_STRING, "dropped");
    testsupport::pressKey(d, 0, VK_ESCAPE);
  });
  CDlgInputString dlg(nullptr);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strInput, CString("Left temporal"));
  EXPECT_EQ(script.captions().at(0), CString("Input Name"));

  CDlgInputString other;
  other.m_strInput = "Preset";
  EXPECT_EQ(other.DoModal(), IDCANCEL);
  // The edited text reaches m_strInput on OK only, so the typed "dropped" must be lost on cancel.
  EXPECT_EQ(other.m_strInput, CString("Preset"));
}

TEST(PersistentWaitCursor, ShownUntilTheLastInstanceIsGone) {
  EXPECT_FALSE(CPersistentWaitCursor::WaitCursorShown());
  {
    CPersistentWaitCursor outer;
    {
      CPersistentWaitCursor inner;
      EXPECT_TRUE(CPersistentWaitCursor::WaitCursorShown());
    }
    // The inner instance is gone but the outer one still counts, so a plain on/off flag cleared by
    // the first destructor would fail here.
    EXPECT_TRUE(CPersistentWaitCursor::WaitCursorShown());
  }
  EXPECT_FALSE(CPersistentWaitCursor::WaitCursorShown());
}

TEST(PersistentWaitCursor, CountsAcrossThreads) {
  // Workers make and drop cursors while the UI thread holds one: the count never goes wrong.
  CPersistentWaitCursor held;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        CPersistentWaitCursor c;
        if (!CPersistentWaitCursor::WaitCursorShown()) ADD_FAILURE() << "not shown while alive";
      }
    });
  }
  // The threads must be joined before the vector goes, because destroying a std::thread that is
  // still joinable ends the program.
  for (auto& w : workers) w.join();
  EXPECT_TRUE(CPersistentWaitCursor::WaitCursorShown());
}

TEST(ButtonColor, PaintsItsSwatchOverTheWholeFace) {
  CDialog host(hostTemplate());
  ASSERT_TRUE(host.Create(0u));
  CButtonColor swatch;
  ASSERT_TRUE(swatch.SubclassDlgItem(101, &host));
  // A COLORREF is laid out 0x00BBGGRR, so the default swatch colour is pure red.
  EXPECT_EQ(swatch.m_color, 0x000000FFu);
  swatch.m_color = 0x00204060;
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&swatch, shot));
  const CSize size = shot.GetBitmapDimension();
  // A face wider than two pixels makes the two corners and the centre different columns, so the
  // three samples below are separate checks.
  ASSERT_GT(size.cx, 2);
  EXPECT_EQ(shot.pixel(0, 0), 0x00204060u);
  EXPECT_EQ(shot.pixel(size.cx - 1, size.cy - 1), 0x00204060u);
  EXPECT_EQ(shot.pixel(size.cx / 2, size.cy / 2), 0x00204060u);
  // The host window goes while the swatch object still exists, so the subclassed control is torn
  // down with its C++ object alive.
  host.DestroyWindow();
}

TEST(WorkingFlag, BandsRotateByOneColourPerPaint) {
  CStaticWorkingFlag flag;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 90, 30);
  dc.SelectObject(&bitmap);
  const COLORREF red = 0x000000FF, green = 0x0000FF00, blue = 0x00FF0000;
  // Each paint moves the colours one band to the right and brings the last one to the front. After
  // three paints the cycle is complete, so the fourth row equals the first.
  const COLORREF expected[4][3] = {{red, green, blue}, {blue, red, green}, {green, blue, red}, {red, green, blue}};
  for (const auto& bands : expected) {
    EXPECT_EQ(flag.drawWx(&dc, CRect(0, 0, 90, 30)), 1);
    // Bands 0-29, 30-59, 60-89, full height.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(bitmap.pixel(30 * i, 0), bands[i]);
      EXPECT_EQ(bitmap.pixel(30 * i + 29, 29), bands[i]);
    }
  }
  // A phase out of range starts from the first colour.
  flag.m_nPhase = 7;
  flag.m_nColorSet = 1;
  flag.drawWx(&dc, CRect(0, 0, 90, 30));
  EXPECT_EQ(bitmap.pixel(0, 0), blue);
  EXPECT_EQ(bitmap.pixel(89, 0), red);
}

TEST(WorkingFlag, ColourSetsAndTheirChoice) {
  CStaticWorkingFlag flag;
  EXPECT_EQ(flag.set3Colors(2, 1, 2, 3), 0);
  // There is no set 5, so its colours must be dropped: the third colour of set 2 is still 3, not
  // 9, and the first colours of sets 0 and 1 keep their defaults.
  EXPECT_EQ(flag.set3Colors(5, 7, 8, 9), 0);
  EXPECT_EQ(flag.m_colors2[2], 3u);
  EXPECT_EQ(flag.m_colors0[0], 0x000000FFu);
  EXPECT_EQ(flag.m_colors1[0], 0x00FF0000u);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  // Nine rows make stripes of three (0-2, 3-5, 6-8), so rows 0, 4 and 8 sample one stripe each.
  bitmap.CreateCompatibleBitmap(&dc, 9, 9);
  dc.SelectObject(&bitmap);
  for (int set : {2, 3, -1}) {  // any number but 0 and 1 draws set 2
    // Starting again from phase 0 puts the first colour on top in each round, whatever the
    // previous draw left behind.
    flag.m_nPhase = 0;
    flag.m_nColorSet = set;
    flag.drawHy(&dc, CRect(0, 0, 9, 9));
    EXPECT_EQ(bitmap.pixel(4, 0), 1u);
    EXPECT_EQ(bitmap.pixel(4, 4), 2u);
    EXPECT_EQ(bitmap.pixel(4, 8), 3u);
  }
}

// Orientation 0 decides by the shape of the control, 1 forces bands side by side and 2 forces
// stripes one above the other. The last two cases use the shape that automatic choice would treat
// the other way.
TEST(WorkingFlag, PaintingChoosesTheOrientation) {
  struct Case {
    const char* name;
    int width, height, orientation;
    bool sideBySide;
  };
  const Case cases[] = {
      {"tall, automatic: stripes one above the other", 30, 90, 0, false},
      {"wide, automatic: bands side by side", 90, 30, 0, true},
      {"tall, forced side by side", 30, 90, 1, true},
      {"wide, forced one above the other", 90, 30, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDialog host(hostTemplate());
    ASSERT_TRUE(host.Create(0u));
    CStaticWorkingFlag flag;
    ASSERT_TRUE(flag.SubclassDlgItem(100, &host));
    // The size has to be set before rendering, since the automatic orientation depends on it.
    flag.MoveWindow(0, 0, c.width, c.height);
    flag.m_nOrientation = c.orientation;
    CBitmap shot;
    ASSERT_TRUE(afxui::renderWindow(&flag, shot));
    ASSERT_EQ(shot.GetBitmapDimension(), CSize(c.width, c.height));
    const int phaseLeft = flag.m_nPhase;
    // The bands as the phase before this paint gave them (the grab may have painted more than
    // once, so read the colours from the picture and check their layout).
    const COLORREF first = shot.pixel(0, 0);
    if (c.sideBySide) {
      // In a control 90 wide, x = 29 is still in the first band and x = 30 is already in the
      // second. At width 30 the border lies between 9 and 10.
      EXPECT_EQ(shot.pixel(c.width / 3 - 1, c.height - 1), first);
      EXPECT_NE(shot.pixel(c.width / 3, 0), first);
    } else {
      EXPECT_EQ(shot.pixel(c.width - 1, c.height / 3 - 1), first);
      EXPECT_NE(shot.pixel(0, c.height / 3), first);
      EXPECT_EQ(shot.pixel(0, 30), shot.pixel(c.width - 1, 59));
    }
    // The phase picks one of three colours, so after any number of paints it has to be back within
    // 0 to 2.
    EXPECT_GE(phaseLeft, 0);
    EXPECT_LE(phaseLeft, 2);
    host.DestroyWindow();
  }
}
