// The coordinate settings dialogs driven through their controls, opened by the utility.
#include "render3d/multi_modal_integration/DlgRotateTranslate.h"

#include "render3d/multi_modal_integration/MultiModalUtility.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include "afxui/DataExchange.h"
#include "afxui/Keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::itemsOf;
using testsupport::selectionOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

// The same number can stand for different controls, since each dialog numbers its own: 3004 is
// IDC_NOISE_MINI in the MRI dialog and IDC_FIT_MRI in the MEG dialog, 3010 is a label in one and
// the mode list in the other. An id is therefore valid only together with its dialog.
enum : int {
  IDC_TRANS_X = 18042, IDC_TRANS_Y = 18043, IDC_ROT_X = 18045, IDC_ROT_Z = 18047,
  IDC_FIT_CENTER = 3000, IDC_TRANSLATE = 3001, IDC_ROTATE = 3002, IDC_CHECK_COORD = 3003, IDC_ROUND_OFF = 3005,
  IDC_NOISE_MINI = 3004, IDC_NOISE_SIZE = 3006, IDC_AI_LOCATION = 3010, IDC_AI_ORIENTATION = 3009,
  IDC_AI_RESET = 3011, IDC_AI_TRANS_ROT = 3013,
  IDC_FIT_MRI = 3004, IDC_LOAD_RAW_FI = 3006, IDC_POSITION = 3008, IDC_ORIENTATION = 3007, IDC_FI_RESET = 3009,
  IDC_MODE = 3010, IDC_FI_TRANS_ROT = 3011, IDC_FI_EXIT = 3012,
  IDC_SI_TRANS_ROT = 3014, IDC_LOAD_RAW = 3015, IDC_SI_RESET = 3016, IDC_ALL_SOURCE = 3017, IDC_ALL_NET = 3018,
};

// The counters are global because the dialogs take a plain function pointer as callback, which
// cannot carry captured state. The fixture sets them back to 0 before each test.
int redraws = 0;
int redrawsOther = 0;
// Counts only calls that report a change, while onRedrawOther counts every call, whatever it
// reports.
int onRedraw(bool changed) { return changed ? ++redraws : 0; }
int onRedrawOther(bool) { return ++redrawsOther; }

CString captionOf(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

// The two image classes name their ranges differently; these overloads let addImages serve both.
// Only the first value of each range is set, the start of the grid.
void setGridStart(CVolumSourcImagqv& image, double x, double y, double z) {
  image.rangeX[0] = x;
  image.rangeY[0] = y;
  image.rangeZ[0] = z;
}
void setGridStart(CVolumSourcCoherencImagqv& image, double x, double y, double z) {
  image.samRangeX[0] = x;
  image.samRangeY[0] = y;
  image.samRangeZ[0] = z;
}

// Throws when the field holds no number, which fails the test. Text after a leading number is
// ignored, so checks of the exact text use textOf.
double numberIn(CDialog& dlg, int id) { return std::stod(textOf(dlg, id).toUtf8()); }

// A facade with two images (the second current) whose grids start at (-40, -50, -60) mm.
template <class Face, class Image>
void addImages(Face& face) {
  for (int i = 0; i < 2; ++i) {
    auto* image = new Image;
    // The grid start has to be set before the reset, because the reset places the origin there;
    // later checks count from an origin x of -40.
    setGridStart(*image, -40, -50, -60);
    image->resetSamPosFid2MegPosFid();
    // The return value is the number of images after the call, 1 and then 2. A failing assertion
    // leaves this helper but not the test that called it.
    ASSERT_EQ(face.addSam3Dqv(image, false), i + 1);
  }
}

// The utility is a member, so it outlives the volumes, datasets and facades declared in a test
// body. Its dialogs may still hold pointers to those when it destroys them, so a dialog must not
// use its object while it is being destroyed.
struct Fixture : ::testing::Test {
  void SetUp() override { redraws = redrawsOther = 0; }
  CMultiModalUtilityqv utility;
};

using CoordinateDialogs = Fixture;
using MegCoordinateDialog = Fixture;
using MriCoordinateDialog = Fixture;
using ImageCoordinateDialogs = Fixture;

// Each dialog is opened twice with different objects and callbacks. The second opening must show
// the same window again and replace both pointers; a dialog that kept the old ones would move the
// wrong object.
TEST_F(CoordinateDialogs, EachDialogIsMadeOnceAndTakesTheNewObjectAndCallback) {
  CAnaDataqv volume, volume2;
  CMEGDataqv data, data2;
  CFaceVolumSourceImageqv sources, sources2;
  CFaceVolumSourceCoherenceImageqv networks, networks2;
  struct Case {
    const char* caption;
    std::function<int(bool second)> open;
    // The address of the utility's pointer and not the pointer itself, because the table is built
    // before open has made the dialog.
    CDialog* const* slot;
    // The MEG dialog leaves through a button of its own, the other three through IDOK.
    int exitId;
    // Casts to the concrete dialog to compare its object, its callback and its link back to the
    // utility.
    std::function<bool(CDialog*, bool second)> holds;
  } const cases[] = {
      {"MRI/CT Coordinate Settings",
       [&](bool s) { return utility.showDlgRotateTranslateAI(s ? &volume2 : &volume, nullptr, s ? onRedrawOther : onRedraw); },
       &utility.dlgAI, IDOK,
       [&](CDialog* d, bool s) {
         auto* dlg = static_cast<CDlgRotateTranslateAI*>(d);
         return dlg->volume == (s ? &volume2 : &volume) && dlg->redraw == (s ? onRedrawOther : onRedraw) &&
                dlg->utility == &utility;
       }},
      {"MEG/EEG Coordinate Settings",
       [&](bool s) { return utility.showDlgRotateTranslateFI(s ? &data2 : &data, nullptr, s ? onRedrawOther : onRedraw); },
       &utility.dlgFI, IDC_FI_EXIT,
       [&](CDialog* d, bool s) {
         auto* dlg = static_cast<CDlgRotateTranslateFI*>(d);
         return dlg->dataset == (s ? &data2 : &data) && dlg->redraw == (s ? onRedrawOther : onRedraw) &&
                dlg->utility == &utility;
       }},
      {"Source Coordinate Settings",
       [&](bool s) {
         return utility.showDlgRotateTranslateSI(s ? &sources2 : &sources, nullptr, s ? onRedrawOther : onRedraw);
       },
       &utility.dlgSI, IDOK,
       [&](CDialog* d, bool s) {
         auto* dlg = static_cast<CDlgRotateTranslateSI*>(d);
         return dlg->face == (s ? &sources2 : &sources) && dlg->redraw == (s ? onRedrawOther : onRedraw) &&
                dlg->utility == &utility;
       }},
      {"Net (Graph Theory, Small World) Coordinate Settings",
       [&](bool s) {
         return utility.showDlgRotateTranslateNet(s ? &networks2 : &networks, nullptr, s ? onRedrawOther : onRedraw);
       },
       &utility.dlgNet, IDOK,
       [&](CDialog* d, bool s) {
         auto* dlg = static_cast<CDlgRotateTranslateNet*>(d);
         return dlg->face == (s ? &networks2 : &networks) && dlg->redraw == (s ? onRedrawOther : onRedraw) &&
                dlg->utility == &utility;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ASSERT_EQ(c.open(false), 1);
    CDialog* first = *c.slot;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(captionOf(*first), c.caption);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_TRUE(c.holds(first, false));
    // "Exit" hides the window; the dialog stays with the utility and opens again.
    clickButton(*first, c.exitId);
    EXPECT_FALSE(first->IsWindowVisible());
    ASSERT_EQ(c.open(true), 1);
    // The same address after the second opening proves that no second dialog was made.
    EXPECT_EQ(*c.slot, first);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_TRUE(c.holds(first, true));
  }
  // Opening, hiding and reopening call neither callback, not even with "nothing changed", which
  // onRedrawOther would count.
  EXPECT_EQ(redraws + redrawsOther, 0);
}

// A field that does not parse stops every command that reads the fields: the message, no
// move, no callback, the fields as typed.
TEST_F(CoordinateDialogs, AFieldThatDoesNotParseStopsTheCommand) {
  CAnaDataqv volume;
  CMEGDataqv data;
  CFaceVolumSourceImageqv sources;
  CFaceVolumSourceCoherenceImageqv networks;
  addImages<CFaceVolumSourceImageqv, CVolumSourcImagqv>(sources);
  addImages<CFaceVolumSourceCoherenceImageqv, CVolumSourcCoherencImagqv>(networks);
  ASSERT_EQ(utility.showDlgRotateTranslateAI(&volume, nullptr, onRedraw), 1);
  ASSERT_EQ(utility.showDlgRotateTranslateFI(&data, nullptr, onRedraw), 1);
  ASSERT_EQ(utility.showDlgRotateTranslateSI(&sources, nullptr, onRedraw), 1);
  ASSERT_EQ(utility.showDlgRotateTranslateNet(&networks, nullptr, onRedraw), 1);
  // Index -1 asks for the current image, here the second one added. The references stay bound to
  // its origin while the loop changes the values.
  const CSphereqv& sourceOrigin = sources.getSam3Dqv(-1)->originSphere;
  const CSphereqv& netOrigin = networks.getSam3Dqv(-1)->samOriginal;
  struct Case {
    CDialog* dlg;
    // The field that gets the text that does not parse; command is the button pressed after it.
    int field;
    int command;
  } const cases[] = {
      {utility.dlgAI, IDC_TRANS_X, IDC_TRANSLATE},   {utility.dlgAI, IDC_ROT_Z, IDC_ROTATE},
      {utility.dlgAI, IDC_ROT_X, IDC_AI_TRANS_ROT},  {utility.dlgAI, IDC_TRANS_Y, IDC_FIT_CENTER},
      {utility.dlgAI, IDC_NOISE_SIZE, IDC_NOISE_MINI}, {utility.dlgAI, IDC_TRANS_X, IDC_AI_RESET},
      {utility.dlgAI, IDC_TRANS_X, IDC_CHECK_COORD},
      {utility.dlgFI, IDC_TRANS_X, IDC_TRANSLATE},   {utility.dlgFI, IDC_ROT_Z, IDC_ROTATE},
      {utility.dlgFI, IDC_ROT_X, IDC_FI_TRANS_ROT},  {utility.dlgFI, IDC_TRANS_Y, IDC_FIT_CENTER},
      {utility.dlgFI, IDC_TRANS_Y, IDC_FIT_MRI},     {utility.dlgFI, IDC_TRANS_X, IDC_CHECK_COORD},
      {utility.dlgSI, IDC_TRANS_X, IDC_TRANSLATE},   {utility.dlgSI, IDC_ROT_Z, IDC_ROTATE},
      {utility.dlgSI, IDC_ROT_X, IDC_SI_TRANS_ROT},  {utility.dlgSI, IDC_TRANS_Y, IDC_SI_RESET},
      {utility.dlgNet, IDC_TRANS_X, IDC_TRANSLATE},  {utility.dlgNet, IDC_ROT_Z, IDC_ROTATE},
      {utility.dlgNet, IDC_ROT_X, IDC_SI_TRANS_ROT}, {utility.dlgNet, IDC_TRANS_Y, IDC_SI_RESET},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString::Formatted("%s field %d command %d", captionOf(*c.dlg), c.field, c.command));
    // The images moved away from their MEG position, so that a reset would show.
    sources.getSam3Dqv(-1)->originSphere.setSphere(1, 2, 3, 0);
    // Any centre other than the reset position serves. A reset would bring x back to -40 and a
    // translation would change it, so x still being 1 at the end shows that neither took place.
    networks.getSam3Dqv(-1)->samOriginal.setSphere(1, 2, 3, 0);
    // The valid 7 goes in first, so that a row whose bad field is this one overwrites it. In the
    // other rows the 7 must survive the refused command.
    typeInto(*c.dlg, IDC_TRANS_X, "7");
    typeInto(*c.dlg, c.field, "1.5x");
    // A new recorder for each row, so the count starts at 0 and exactly one message is demanded
    // per command.
    testsupport::MessageBoxRecorder messages;
    clickButton(*c.dlg, c.command);
    ASSERT_EQ(messages.count(), 1u);
    // The smoothing size is the one whole-number field in the table and has its own message.
    EXPECT_EQ(messages.last(), c.field == IDC_NOISE_SIZE ? "Please enter an integer." : "Please enter a number.");
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(textOf(*c.dlg, c.field), "1.5x");
    if (c.field != IDC_TRANS_X) {
      EXPECT_EQ(textOf(*c.dlg, IDC_TRANS_X), "7");
    }
    EXPECT_EQ(sourceOrigin.centreX, 1);
    EXPECT_EQ(netOrigin.centreX, 1);
    // The dialogs are shared by the rows. Without a valid value here the leftover "1.5x" would
    // stop the next command on the wrong field.
    typeInto(*c.dlg, c.field, "0");
  }
}

// With no volume there is no position to read out, so the labels are filled from the typed fields.
TEST_F(MriCoordinateDialog, CheckCoordWithoutAReadOutFormatsTheTypedValues) {
  ASSERT_EQ(utility.showDlgRotateTranslateAI(nullptr, nullptr, onRedraw), 1);
  CDialog& dlg = *utility.dlgAI;
  typeInto(dlg, IDC_TRANS_X, "1.5");
  typeInto(dlg, IDC_TRANS_Y, "-2");
  // Too small for the nine decimals of the label: 1e-10 is shown as 0.000000000.
  typeInto(dlg, IDC_ROT_Z, "1e-10");
  clickButton(dlg, IDC_CHECK_COORD);
  EXPECT_EQ(textOf(dlg, IDC_AI_LOCATION), "HC: 1.500000000   -2.000000000   0.000000000 mm");
  EXPECT_EQ(textOf(dlg, IDC_AI_ORIENTATION), "HC: 0.000000000   0.000000000   0.000000000 Deg");
  // Without a volume the moves do nothing and keep the typed values.
  for (int command : {IDC_TRANSLATE, IDC_ROTATE, IDC_AI_TRANS_ROT, IDC_FIT_CENTER, IDC_AI_RESET, IDC_NOISE_MINI})
    clickButton(dlg, command);
  EXPECT_EQ(textOf(dlg, IDC_TRANS_X), "1.5");
  // A command that found nothing to move must not ask for a redraw either.
  EXPECT_EQ(redraws, 0);
}

TEST_F(MriCoordinateDialog, RoundOffReachesTheUtilityWithTheNextCommandAndComesBack) {
  CAnaDataqv volume;
  ASSERT_EQ(utility.showDlgRotateTranslateAI(&volume, nullptr, onRedraw), 1);
  CDialog& dlg = *utility.dlgAI;
  EXPECT_EQ(checkOf(dlg, IDC_ROUND_OFF), 0);
  // Sets the control alone. The value travels to the utility when a command reads the dialog's
  // controls.
  setChecked(dlg, IDC_ROUND_OFF, 1);
  EXPECT_EQ(utility.roundOff, 0);  // only the dialog's value so far
  clickButton(dlg, IDC_TRANSLATE);
  EXPECT_EQ(utility.roundOff, 1);
  // All fields are 0 here, and the callback still runs: the redraw follows the command, not the
  // size of the move.
  EXPECT_EQ(redraws, 1);
  // The refresh shows the utility's switch.
  utility.roundOff = 0;
  // Opening again refreshes the existing dialog, and the check box is then filled from the
  // utility; the 1 set earlier in the dialog must not win.
  ASSERT_EQ(utility.showDlgRotateTranslateAI(&volume, nullptr, onRedraw), 1);
  EXPECT_EQ(checkOf(dlg, IDC_ROUND_OFF), 0);
}

TEST_F(MriCoordinateDialog, NoiseMiniSmoothsWithAtLeastOne) {
  // One bright voxel in zeros: the cube mean spreads it; sizes below 1 act as 1.
  auto smoothed = [](int size, bool throughDialog, CMultiModalUtilityqv& utility) {
    // Every run gets its own volume, so that no run smooths the result of another.
    CAnaDataqv volume;
    volume.setVoxels(new WORD[125](), 5, 5, 5);
    // Index (2 * 5 + 2) * 5 + 2 = 62 is the middle one of the 125 voxels.
    volume.voxels[(2 * 5 + 2) * 5 + 2] = 900;
    if (throughDialog) {
      // Points the shared dialog at this run's volume, which is gone when the run returns. Each
      // later run must therefore open the dialog again before it presses the button.
      utility.showDlgRotateTranslateAI(&volume, nullptr, onRedraw);
      typeInto(*utility.dlgAI, IDC_NOISE_SIZE, CString::Formatted("%d", size));
      clickButton(*utility.dlgAI, IDC_NOISE_MINI);
    } else {
      // The direct way, without the dialog, gives the result that the dialog's runs are compared
      // with.
      CAnaDatProcessqv processor;
      processor.anaData = &volume;
      processor.lowpassNeighborAverageX(size);
    }
    // Copies the voxels out, since the volume ends with this call.
    return std::vector<WORD>(volume.voxels, volume.voxels + 125);
  };
  const std::vector<WORD> one = smoothed(1, false, utility);
  // Makes sure that size 1 does smooth. If the bright voxel stayed 900, the comparisons below
  // would also hold for a button that does nothing.
  ASSERT_NE(one[(2 * 5 + 2) * 5 + 2], 900);
  for (int size : {0, -3, 1}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(smoothed(size, true, utility), one);
    // The raised value is kept in the dialog too, so 0 and -3 are replaced by 1 and not merely
    // treated as 1.
    EXPECT_EQ(static_cast<CDlgRotateTranslateAI*>(utility.dlgAI)->noiseSize, 1);
  }
  // Size 2 must differ from size 1; otherwise a dialog that ignored the field would pass.
  EXPECT_NE(smoothed(2, true, utility), one);
  // Three sizes in the loop and the run with size 2 went through the dialog; the direct run calls
  // no callback.
  EXPECT_EQ(redraws, 4);
}

// A uniform 16 x 14 x 10 volume on a 0.94 x 0.94 x 1.5 mm grid with fiducials off the head frame.
void makeVolume(CAnaDataqv& v) {
  // The block is handed to the volume and not freed here. It holds 16 * 14 * 10 voxels, the same
  // dimensions as passed to setProcessedData.
  WORD* block = new WORD[16 * 14 * 10];
  std::fill(block, block + 16 * 14 * 10, WORD{500});
  ASSERT_EQ(v.setProcessedData(16, 14, 10, 0.94, 0.94, 1.5, block), 1);
  // Half the extent in each direction, negated, which centres the volume on the origin: 16 * 0.94
  // / 2 = 7.52, 14 * 0.94 / 2 = 6.58 and 10 * 1.5 / 2 = 7.5.
  v.getLftPstBtmMm()->setSphere(-7.52, -6.58, -7.5, 0);
  const double points[3][3] = {{1.3, 2.1, -6.7}, {-5.2, 0.4, 1.9}, {6.1, -0.8, 2.6}};
  // Maps the rows of points to their slots in the set: nasion, left ear, right ear.
  const int index[3] = {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight};
  CFiducialqv& mm = *v.getFiducialPtsMm();
  for (int i = 0; i < 3; ++i) {
    mm.fidPt[index[i]].setFidPtPosition(points[i][0], points[i][1], points[i][2]);
    // A position alone is not enough for a head frame; each of the three points must also be
    // marked as in use. The total is taken afterwards, when the marks are in place.
    mm.fidPt[index[i]].isSet = 1;
  }
  mm.getTotalFiduciaryPts(true);
}

// Two equal volumes take the same move, one through the dialog and one by a direct call, and must
// end with identical fiducials.
TEST_F(MriCoordinateDialog, CheckCoordThenTranslateRotateAppliesTheReadOut) {
  CAnaDataqv volume, reference;
  makeVolume(volume);
  makeVolume(reference);
  ASSERT_EQ(utility.showDlgRotateTranslateAI(&volume, nullptr, onRedraw), 1);
  CDialog& dlg = *utility.dlgAI;
  // In the order of the read-out's arguments, three translations and then three angles. The plain
  // numbers 18044 and 18046 are the third translation and the second angle.
  const int fields[6] = {IDC_TRANS_X, IDC_TRANS_Y, 18044, IDC_ROT_X, 18046, IDC_ROT_Z};
  auto readOut = [&](CAnaDataqv& v, double (&out)[6]) {
    return utility.getMriTranRotat4HdCnt(&v, out[0], out[1], out[2], out[3], out[4], out[5]);
  };
  // Read before the button is pressed, so that both read-outs describe the volume before any move.
  double expected[6];
  ASSERT_EQ(readOut(volume, expected), 1);
  clickButton(dlg, IDC_CHECK_COORD);
  // The fields show the read-out with the digits a computed value is shown with; applied, they
  // give back the values they show whole.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(textOf(dlg, fields[i]), afxui::realFieldText(expected[i], 15)) << i;
  testsupport::MessageBoxRecorder messages;
  clickButton(dlg, IDC_AI_TRANS_ROT);
  // This dialog clears all six fields after the combined move, unlike the source and network
  // dialogs, which keep the angles.
  for (int id : fields) EXPECT_EQ(textOf(dlg, id), "0");
  EXPECT_EQ(redraws, 1);
  // The same move made directly with the values the fields held.
  ASSERT_EQ(utility.mriTranRotatFidImg2TRxyz(&reference, expected[0], expected[1], expected[2], expected[3], expected[4],
                                             expected[5]),
            1);
  // Compared for exact equality. Values re-read from the shown text with its 15 digits could
  // differ in the last bits, so the dialog has to apply the computed numbers themselves.
  for (int k : {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight})
    for (int a = 0; a < 3; ++a)
      EXPECT_EQ(volume.getFiducialPtsMm()->fidPt[k].posXYZ[a], reference.getFiducialPtsMm()->fidPt[k].posXYZ[a]);
  double moved[6];
  // The second read-out is taken from the moved volume. The fields must follow it and not repeat
  // the values of the first check.
  ASSERT_EQ(readOut(volume, moved), 1);
  clickButton(dlg, IDC_CHECK_COORD);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(textOf(dlg, fields[i]), afxui::realFieldText(moved[i], 15)) << i;
  // The texts written by the read-out were accepted as input again, without a parse message.
  EXPECT_EQ(messages.count(), 0u);
}

TEST_F(MegCoordinateDialog, TheModeListFollowsTheDatasetAndChangesIt) {
  CMEGDataqv data;
  CHeadLocalizationqv& head = *data.getHeadLocationDataset();
  // Set before the dialog opens, so that the list has to take its selection from the dataset and
  // not from a default.
  head.setFidWorkMode(1);
  ASSERT_EQ(utility.showDlgRotateTranslateFI(&data, nullptr, onRedraw), 1);
  CDialog& dlg = *utility.dlgFI;
  EXPECT_EQ(itemsOf(dlg, IDC_MODE), (std::vector<CString>{"Standard", "Dewar", "Head"}));
  EXPECT_EQ(selectionOf(dlg, IDC_MODE), 1);
  // Chosen once by its text and once by its index; the index in the list is the mode number stored
  // in the dataset.
  testsupport::chooseItem(dlg, IDC_MODE, "Standard");
  EXPECT_EQ(head.fidWorkMode, 0);
  testsupport::chooseItem(dlg, IDC_MODE, 2);
  EXPECT_EQ(head.fidWorkMode, 2);
  EXPECT_EQ(redraws, 0);  // a new mode neither refreshes nor redraws
  // Changed behind the dialog, which still shows mode 2. The reset command refreshes the list from
  // the dataset.
  head.setFidWorkMode(0);
  clickButton(dlg, IDC_FI_RESET);
  EXPECT_EQ(selectionOf(dlg, IDC_MODE), 0);
  EXPECT_EQ(redraws, 1);
}

// Working fiducials whose ears are symmetric about (10, 0, 0) in display axes, the nasion on
// the frame's x axis: the read-out is a translation of (-10, 0, 0) mm (the zeros negated) and
// no turn.
void setShiftedFids(CFiducialqv& fids) {
  // The ears at x = 80 and x = -60 have their midpoint at (80 - 60) / 2 = 10, and the nasion lies
  // 80 mm from that midpoint along z alone. Moving the midpoint to the origin takes -10 in x.
  const double points[3][3] = {{10, 0, -80}, {80, 0, 0}, {-60, 0, 0}};
  const int index[3] = {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight};
  for (int i = 0; i < 3; ++i) {
    fids.fidPt[index[i]].setFidPtPosition(points[i][0], points[i][1], points[i][2]);
    fids.fidPt[index[i]].isSet = 1;
  }
  fids.getTotalFiduciaryPts(true);
}

TEST_F(MegCoordinateDialog, TheReadOutFillsTheLabelsAndOnCheckTheFields) {
  CMEGDataqv data;
  setShiftedFids(*data.getFidWorkMeg());
  // Opening refreshes the labels, so the position is there before any button is pressed.
  ASSERT_EQ(utility.showDlgRotateTranslateFI(&data, nullptr, onRedraw), 1);
  CDialog& dlg = *utility.dlgFI;
  EXPECT_EQ(textOf(dlg, IDC_POSITION), "HC: -10.000000000   -0.000000000   -0.000000000 mm");
  // Only the frame of the orientation text is compared. The angles are checked below through the
  // fields, with a tolerance.
  EXPECT_EQ(textOf(dlg, IDC_ORIENTATION).Left(4), "HC: ");
  EXPECT_EQ(textOf(dlg, IDC_ORIENTATION).Right(4), " Deg");
  EXPECT_EQ(textOf(dlg, IDC_TRANS_X), "0");  // the refresh leaves the fields
  // Now the same read-out goes into the fields as well.
  clickButton(dlg, IDC_CHECK_COORD);
  EXPECT_NEAR(numberIn(dlg, IDC_TRANS_X), -10, 1e-12);
  for (int id : {IDC_ROT_X, IDC_ROT_Z}) EXPECT_NEAR(numberIn(dlg, id), 0, 1e-9);

  // Without a head frame (the right ear out of use) the read-out is refused: a message, the
  // fields and labels as they were.
  data.getFidWorkMeg()->fidPt[CFiducial::kRight].isSet = 0;
  // Counts again after the mark was taken away, so that the set's total agrees with its points.
  data.getFidWorkMeg()->getTotalFiduciaryPts(true);
  // A value the read-out would overwrite; finding it unchanged shows that the refused check wrote
  // nothing.
  typeInto(dlg, IDC_TRANS_X, "3");
  testsupport::MessageBoxRecorder messages;
  clickButton(dlg, IDC_CHECK_COORD);
  EXPECT_EQ(messages.count(), 1u);
  EXPECT_EQ(textOf(dlg, IDC_TRANS_X), "3");
  // The labels keep the last valid read-out, although it no longer describes the set.
  EXPECT_EQ(textOf(dlg, IDC_POSITION), "HC: -10.000000000   -0.000000000   -0.000000000 mm");
  EXPECT_EQ(redraws, 0);
}

TEST_F(MegCoordinateDialog, ItsCheckBoxesStayInTheDialogAndEnterDoesNotClose) {
  testsupport::MessageBoxRecorder messages;  // the dataset has no sensors to move
  CMEGDataqv data;
  ASSERT_EQ(utility.showDlgRotateTranslateFI(&data, nullptr, onRedraw), 1);
  auto& dlg = *static_cast<CDlgRotateTranslateFI*>(utility.dlgFI);
  setChecked(dlg, IDC_ROUND_OFF, 1);
  setChecked(dlg, IDC_LOAD_RAW_FI, 1);
  clickButton(dlg, IDC_TRANSLATE);
  // Both switches have arrived in the dialog's own members, while the utility's stay 0. This
  // differs from the MRI dialog, whose rounding switch is passed on to the utility.
  EXPECT_EQ(dlg.roundOff, 1);
  EXPECT_EQ(dlg.loadRaw, 1);
  EXPECT_EQ(utility.roundOff, 0);
  EXPECT_EQ(utility.megRaw, 0);
  // In a standard dialog Enter in an edit field acts as IDOK and would close the window.
  testsupport::pressKey(dlg, IDC_TRANS_X, VK_RETURN);
  EXPECT_TRUE(dlg.IsWindowVisible());
}

// Translations shift the grid origin and every working fiducial; "All" with "Load Raw" first
// puts each image back at its MEG position, so repeated translations do not add up.
template <class Face, class Image, class Dlg>
void checkTranslations(CMultiModalUtilityqv& utility, int allId,
                       int (CMultiModalUtilityqv::*open)(Face*, CWnd*, int (*)(bool)),
                       CSphereqv& (*origin)(Image&), CDialog*& slot) {
  // Both grids start at x = -40 and the second image is current. Without "All" the first image
  // stays at -40 and the second goes to -40 + 5 + 5 = -30, with or without the raw switch. With
  // "All" both reach -30. With "All" and raw each pass starts again from -40, so the second pass
  // ends at -40 + 5 = -35.
  struct Case {
    const char* name;
    int all, raw;
    double second[2];  // origin x of image 0 and 1 after two translations by 5
  } const cases[] = {
      {"current only", 0, 0, {-40, -30}},
      {"current only, raw", 0, 1, {-40, -30}},
      {"all", 1, 0, {-30, -30}},
      {"all, raw", 1, 1, {-35, -35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Face face;
    addImages<Face, Image>(face);
    // The dialog is shared by the cases: opening it again gives it the new facade and restores the
    // pointers that were cleared at the end of the case before.
    ASSERT_EQ((utility.*open)(&face, nullptr, onRedraw), 1);
    CDialog& dlg = *slot;
    // Both boxes are set in every case, also to 0, because the window keeps the state of the case
    // before.
    setChecked(dlg, allId, c.all);
    setChecked(dlg, IDC_LOAD_RAW, c.raw);
    auto points = [&] {
      std::vector<double> xy;
      // Collects x and y in turn for the current image's working fiducials: even positions hold x,
      // odd ones y.
      for (const CFiduciaryPtqv& p : face.getSam3Dqv(1)->getFiducialSamWk()->fidPt) {
        xy.push_back(p.posXYZ[0]);
        xy.push_back(p.posXYZ[1]);
      }
      return xy;
    };
    const std::vector<double> before = points();
    for (int i = 0; i < 2; ++i) {
      // Typed again in each pass, since the command clears the translation fields.
      typeInto(dlg, IDC_TRANS_X, "5");
      // The angle must be neither applied nor cleared by a plain translation. A turn about x would
      // also move the origin's y away from -50.
      typeInto(dlg, IDC_ROT_X, "30");
      clickButton(dlg, IDC_TRANSLATE);
      EXPECT_EQ(textOf(dlg, IDC_TRANS_X), "0");
      EXPECT_EQ(textOf(dlg, IDC_ROT_X), "30");
    }
    EXPECT_EQ(origin(*face.getSam3Dqv(0)).centreX, c.second[0]);
    EXPECT_EQ(origin(*face.getSam3Dqv(1)).centreX, c.second[1]);
    EXPECT_EQ(origin(*face.getSam3Dqv(1)).centreY, -50);
    // All six working fiducials move with the grid.
    const std::vector<double> after = points();
    for (size_t i = 0; i < after.size(); i += 2) {
      // The fiducials' shift is the origin's: -30 + 40 = 10 after two added translations, -35 + 40
      // = 5 with a reset before each.
      EXPECT_EQ(after[i] - before[i], c.second[1] + 40);
      EXPECT_EQ(after[i + 1], before[i + 1]);
    }
    // The dialog's raw switch reaches the utility with the command.
    EXPECT_EQ(checkOf(dlg, IDC_LOAD_RAW), c.raw);
    // "Reset Coord..." needs no utility.
    static_cast<Dlg&>(dlg).utility = nullptr;
    // Clears the utility pointer for this one command; the next opening sets it again.
    clickButton(dlg, IDC_SI_RESET);
    EXPECT_EQ(origin(*face.getSam3Dqv(1)).centreX, -40);
    EXPECT_EQ(origin(*face.getSam3Dqv(0)).centreX, c.all ? -40 : c.second[0]);
    static_cast<Dlg&>(dlg).face = nullptr;  // the facade goes before the dialog
  }
}

TEST_F(ImageCoordinateDialogs, TranslationsAddUpUnlessEveryImageIsResetFirst) {
  {
    SCOPED_TRACE("source");
    // The template types are spelled out because a lambda without captures converts to the
    // function pointer parameter only when that parameter takes no part in deduction.
    checkTranslations<CFaceVolumSourceImageqv, CVolumSourcImagqv, CDlgRotateTranslateSI>(
        utility, IDC_ALL_SOURCE, &CMultiModalUtilityqv::showDlgRotateTranslateSI,
        [](CVolumSourcImagqv& i) -> CSphereqv& { return i.originSphere; }, utility.dlgSI);
  }
  {
    SCOPED_TRACE("network");
    checkTranslations<CFaceVolumSourceCoherenceImageqv, CVolumSourcCoherencImagqv, CDlgRotateTranslateNet>(
        utility, IDC_ALL_NET, &CMultiModalUtilityqv::showDlgRotateTranslateNet,
        [](CVolumSourcCoherencImagqv& i) -> CSphereqv& { return i.samOriginal; }, utility.dlgNet);
  }
  EXPECT_EQ(redraws, 2 * 4 * 3);  // two translations and a reset per case
}

TEST_F(ImageCoordinateDialogs, LoadRawSetsTheUtilitysSwitchOfItsKindAndFitCenterMovesNothing) {
  CFaceVolumSourceImageqv sources;
  CFaceVolumSourceCoherenceImageqv networks;
  addImages<CFaceVolumSourceImageqv, CVolumSourcImagqv>(sources);
  addImages<CFaceVolumSourceCoherenceImageqv, CVolumSourcCoherencImagqv>(networks);
  ASSERT_EQ(utility.showDlgRotateTranslateSI(&sources, nullptr, onRedraw), 1);
  ASSERT_EQ(utility.showDlgRotateTranslateNet(&networks, nullptr, onRedraw), 1);
  // Checking the box changes the control alone; the utility's switch stays 0 until a command runs.
  setChecked(*utility.dlgSI, IDC_LOAD_RAW, 1);
  EXPECT_EQ(utility.samRaw, 0);
  clickButton(*utility.dlgSI, IDC_ROTATE);
  EXPECT_EQ(utility.samRaw, 1);
  // The source and network switches are separate, so setting one must leave the other as it was.
  EXPECT_EQ(utility.netRaw, 0);
  setChecked(*utility.dlgNet, IDC_LOAD_RAW, 1);
  clickButton(*utility.dlgNet, IDC_SI_TRANS_ROT);
  EXPECT_EQ(utility.netRaw, 1);
  // Both commands ran with every field at 0 and still asked for a redraw.
  EXPECT_EQ(redraws, 2);
  // "Translate-Rotate" clears the translations only; "Rotate..." the angles.
  for (CDialog* dlg : {utility.dlgSI, utility.dlgNet}) {
    typeInto(*dlg, IDC_TRANS_X, "4");
    typeInto(*dlg, IDC_ROT_X, "30");
    clickButton(*dlg, IDC_SI_TRANS_ROT);
    EXPECT_EQ(textOf(*dlg, IDC_TRANS_X), "0");
    EXPECT_EQ(textOf(*dlg, IDC_ROT_X), "30");
    // The 30 was left by the combined command, so this one finds it in the field and clears it.
    clickButton(*dlg, IDC_ROTATE);
    EXPECT_EQ(textOf(*dlg, IDC_ROT_X), "0");
    // "Fit Center" and "Check Coord..." only read out: nothing typed is taken or moved, the
    // fields show the dialog's values again.
    typeInto(*dlg, IDC_TRANS_X, "4");
    clickButton(*dlg, IDC_FIT_CENTER);
    // The typed 4 is replaced by the dialog's own 0, which shows that the field was refilled and
    // not read.
    EXPECT_EQ(textOf(*dlg, IDC_TRANS_X), "0");
    typeInto(*dlg, IDC_TRANS_X, "4");
    clickButton(*dlg, IDC_CHECK_COORD);
    EXPECT_EQ(textOf(*dlg, IDC_TRANS_X), "0");
  }
  EXPECT_EQ(sources.getSam3Dqv(-1)->originSphere.centreX, -40);
  EXPECT_EQ(networks.getSam3Dqv(-1)->samOriginal.centreX, -40);
  // Two commands before the loop and two moving commands for each dialog in it, 2 + 2 * 2; "Fit
  // Center" and "Check Coord..." add none.
  EXPECT_EQ(redraws, 6);
}

}  // namespace
