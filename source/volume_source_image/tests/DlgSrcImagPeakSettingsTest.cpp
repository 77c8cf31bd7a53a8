// The peak settings dialog, the merge dialog and its peak list, driven by control id.
#include "source/volume_source_image/DlgSrcImagPeakSettings.h"

#include "source/volume_source_image/tests/SrcImagDialogFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace srcimgdlgtest;
using namespace testsupport;

namespace {

enum : int {
  IDC_MARK_PEAKS = 18012,
  IDC_ALL_IMAGES = 18030,
  IDC_THRESHOLD = 18037,
  IDC_COMPONENTS = 18038,
  IDC_INFO = 18039,
  IDC_SEPARATION = 18041,
  IDC_SUPPRESSION = 18065,
  IDC_COMPONENT = 18109,
  IDC_MERGE = 18031,
  IDC_RADIUS = 18040,
  IDC_PEAK_LIST = 18062,
  IDC_APPLY_ALL = 18105,
  IDC_DYNAMIC = 18108,
  IDC_APPLY = 18112,
};

CDlgSrcImagPeakSettings& openSettings(CFaceVolumSourceImageqv& face) {
  CDialog* dialog = face.showPeakComputeDlg(nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(dialog, nullptr);
  return *face.dlgPeakSettings;
}

CDlgSrcImagPeakAnalyze& openMerge(CFaceVolumSourceImageqv& face) {
  EXPECT_EQ(face.showPeakAnalyzeDlg(nullptr, nullptr, nullptr, nullptr), nullptr);
  return *face.dlgPeakAnalyze;
}

int g_redraws = 0;
int g_lastRedrawFlag = -1;
int countRedraw(bool flag) {
  ++g_redraws;
  g_lastRedrawFlag = flag ? 1 : 0;
  return 1;
}

std::vector<int> g_chosenPeaks;
int choosePeak(int k) {
  g_chosenPeaks.push_back(k);
  return 1;
}

}  // namespace

TEST(DlgSrcImagPeakSettings, OpensWithTheImagesStepsAndName) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("Unknown", 2, 3, 4, 2, 1, 2.5));
  image->peaks.peakType = 1;
  image->compMin[0] = -24;
  CDlgSrcImagPeakSettings& d = openSettings(face);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(textOf(d, IDC_SEPARATION), CString("5.25"));
  EXPECT_EQ(textOf(d, IDC_INFO), CString("Name:Unknown Step X:2.500000 Y:2.500000 Z:2.500000"));
  EXPECT_EQ(textOf(d, IDC_COMPONENTS), CString("2"));
  // Suppression threshold: |compMin| / 12, stored in the image as well.
  EXPECT_EQ(textOf(d, IDC_THRESHOLD), CString("2"));
  EXPECT_DOUBLE_EQ(image->absThreshold[0], 2.0);
  EXPECT_EQ(checkOf(d, IDC_SUPPRESSION), 1);
  EXPECT_EQ(itemsOf(d, IDC_COMPONENT).size(), 21u);
  EXPECT_EQ(itemsOf(d, IDC_COMPONENT)[20], CString("Voxel 21"));
  // Shown again on the next request, the same object.
  EXPECT_EQ(face.showPeakComputeDlg(nullptr, nullptr, nullptr, nullptr), &d);
}

TEST(DlgSrcImagPeakSettings, APeakTypeRadioStoresTheTypeAndRefreshes) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("a"));
  image->peaks.peakType = 0;
  image->compMax[0] = 36;
  image->compMin[0] = -12;
  CDlgSrcImagPeakSettings& d = openSettings(face);
  EXPECT_EQ(textOf(d, IDC_THRESHOLD), CString("3"));
  clickButton(d, IDC_SUPPRESSION);
  EXPECT_EQ(image->peaks.peakType, 1);
  EXPECT_EQ(textOf(d, IDC_THRESHOLD), CString("1"));
}

TEST(DlgSrcImagPeakSettings, TheEditedThresholdBelongsToTheSelectedComponent) {
  MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("wide", 1, 1, 1, 25));  // more values per voxel than the list offers
  addImage(face, makeImage("a"));
  CDlgSrcImagPeakSettings& d = openSettings(face);
  chooseItem(d, IDC_COMPONENT, 2);
  EXPECT_EQ(textOf(d, IDC_THRESHOLD), CString("0.001"));
  typeInto(d, IDC_THRESHOLD, "0.7");
  clickButton(d, IDC_MARK_PEAKS);
  EXPECT_DOUBLE_EQ(d.thresholds[2], 0.7);
  EXPECT_DOUBLE_EQ(d.thresholds[0], 0.001);
  // One threshold for every value of every image the search visits.
  EXPECT_GE(d.thresholds.size(), 25u);
  EXPECT_DOUBLE_EQ(d.thresholds[24], 0.001);
  chooseItem(d, IDC_COMPONENT, 0);
  EXPECT_EQ(textOf(d, IDC_THRESHOLD), CString("0.001"));
  chooseItem(d, IDC_COMPONENT, 2);
  EXPECT_EQ(textOf(d, IDC_THRESHOLD), CString("0.7"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgSrcImagPeakSettings, AllImagesKeepsTheSettingsInTheFacade) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("a"));
  CDlgSrcImagPeakSettings& d = openSettings(face);
  setChecked(d, IDC_ALL_IMAGES, 1);
  clickButton(d, IDC_SUPPRESSION);  // stores, then refreshes the separation from the image
  EXPECT_EQ(textOf(d, IDC_SEPARATION), CString("10.5"));
  typeInto(d, IDC_SEPARATION, "7.5");
  clickButton(d, IDC_MARK_PEAKS);
  EXPECT_EQ(face.peaksOnAllImages, 1);
  EXPECT_DOUBLE_EQ(face.minSeparation, 7.5);
  EXPECT_EQ(face.peakType, 1);
  // The search over all images gives every image the separation it ran with.
  EXPECT_DOUBLE_EQ(image->peaks.separation, 7.5);
}

int otherRedraw(bool) { return 1; }

// "Mark Peaks" runs the search and leaves the viewers alone; the callbacks the opener passes
// are not taken: the facade keeps the update callback it has.
TEST(DlgSrcImagPeakSettings, MarkPeaksSearchesWithoutRedrawingAndKeepsTheFacadesCallback) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("a"));
  face.setCbfUpdateViewers(&otherRedraw);
  ASSERT_NE(face.showPeakComputeDlg(nullptr, nullptr, &countRedraw, nullptr), nullptr);
  EXPECT_EQ(face.cbfUpdateViewers, &otherRedraw);
  face.setCbfUpdateViewers(&countRedraw);
  CDlgSrcImagPeakSettings& d = *face.dlgPeakSettings;
  g_redraws = 0;
  clickButton(d, IDC_MARK_PEAKS);
  EXPECT_EQ(image->peaks.hasSrcPeaks(), 1);
  EXPECT_EQ(g_redraws, 0);
}

// A field that does not read stops the store but not the search: it runs with the values read
// before the failing field and those the dialog had.
TEST(DlgSrcImagPeakSettings, MarkPeaksSearchesEvenWhenAFieldDoesNotRead) {
  MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("a"));
  CDlgSrcImagPeakSettings& d = openSettings(face);
  typeInto(d, IDC_THRESHOLD, "0.5");
  typeInto(d, IDC_SEPARATION, "x");
  clickButton(d, IDC_MARK_PEAKS);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  const int component = selectionOf(d, IDC_COMPONENT);
  ASSERT_GE(component, 0);
  EXPECT_DOUBLE_EQ(d.thresholds[static_cast<size_t>(component)], 0.5);
  EXPECT_EQ(image->peaks.hasSrcPeaks(), 1);
}

TEST(DlgSrcImagPeakSettings, AnEmptyFacadeShowsNoData) {
  MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.showPeakComputeDlg(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(boxes.last(), CString("No Source Imaging data"));
  EXPECT_EQ(face.dlgPeakSettings, nullptr);
  // Opened while there was an image, then the facade emptied.
  CFaceVolumSourceImageqv other;
  addImage(other, makeImage("a"));
  CDlgSrcImagPeakSettings& d = openSettings(other);
  delete other.samFiles[0];
  other.samFiles[0] = nullptr;
  other.totalSamFiles = 0;
  other.crntSamFileID = -1;
  clickButton(d, 18013);  // Update Info
  EXPECT_EQ(textOf(d, IDC_INFO), CString("No data"));
  EXPECT_EQ(d.image, nullptr);
  boxes.clear();
  clickButton(d, IDC_MARK_PEAKS);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgSrcImagPeakAnalyze, ClampsTheShownComponentAndTitlesTheImage) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("Run 1", 2, 2, 2, 2));
  image->peaks.mergeRadius = 4.5;
  image->peaks.mergePeak = 1;
  face.showPeakAnalyzeDlg(nullptr, nullptr, nullptr, nullptr);
  CDlgSrcImagPeakAnalyze& d = *face.dlgPeakAnalyze;
  d.shownComponent = 4;
  d.refresh();
  EXPECT_EQ(d.shownComponent, 1);
  EXPECT_EQ(selectionOf(d, IDC_COMPONENT), 1);
  EXPECT_EQ(itemsOf(d, IDC_COMPONENT), (std::vector<CString>{"Voxel 1", "Voxel 2"}));
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Peak Settings--Run 1"));
  EXPECT_EQ(textOf(d, IDC_RADIUS), CString("4.5"));
  EXPECT_EQ(checkOf(d, IDC_MERGE), 1);
}

TEST(DlgSrcImagPeakAnalyze, ListsEveryPeakOfEveryComponent) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("a", 2, 2, 2, 2));
  image->peaks.checkInitPeaks(2, 3);
  image->peaks.resetPeaks();
  SAM_PEAK& peak = image->peaks.records[1][1];
  peak.flag = 1;
  peak.gridX = 1;
  peak.gridY = 2;
  peak.gridZ = 3;
  peak.value = 2.5;
  peak.latency = 120;
  peak.name = "P";
  CDlgSrcImagPeakAnalyze& d = openMerge(face);
  ASSERT_EQ(rowsOf(d, IDC_PEAK_LIST), 6);
  const char* const row4[] = {"1", "1", "1.000000", "2.000000", "3.000000", "2.500000", "120.000000", "P", "True"};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(cellOf(d, IDC_PEAK_LIST, 4, c), CString(row4[c])) << c;
  EXPECT_EQ(peak.listID, 4);
  // An empty record: zeros, its reset name and "False".
  EXPECT_EQ(cellOf(d, IDC_PEAK_LIST, 0, 2), CString("0.000000"));
  EXPECT_EQ(cellOf(d, IDC_PEAK_LIST, 0, 7), image->peaks.records[0][0].name);
  EXPECT_EQ(cellOf(d, IDC_PEAK_LIST, 0, 8), CString("False"));
  // A package whose records hold fewer slots than its totals say is listed only as far as it goes.
  image->peaks.peakTotal = 5;
  EXPECT_EQ(d.peakList.fillPeaks(), 1);
  EXPECT_EQ(rowsOf(d, IDC_PEAK_LIST), 10);
}

TEST(DlgSrcImagPeakAnalyze, StoresTheMergeSettingsAndRedraws) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* a = addImage(face, makeImage("a"));
  CVolumSourcImagqv* b = addImage(face, makeImage("b"));
  CDlgSrcImagPeakAnalyze& d = openMerge(face);
  d.redraw = countRedraw;
  g_redraws = 0;
  typeInto(d, IDC_RADIUS, "3");
  clickButton(d, IDC_MERGE);
  EXPECT_EQ(g_redraws, 1);
  EXPECT_EQ(g_lastRedrawFlag, 0);
  EXPECT_EQ(b->peaks.mergePeak, 1);  // the current image
  EXPECT_DOUBLE_EQ(b->peaks.mergeRadius, 3.0);
  EXPECT_EQ(a->peaks.mergePeak, 0);
  clickButton(d, IDC_APPLY_ALL);
  EXPECT_EQ(a->peaks.mergePeak, 1);
  EXPECT_DOUBLE_EQ(a->peaks.mergeRadius, 3.0);
  clickButton(d, IDC_APPLY);
  EXPECT_EQ(g_redraws, 3);
}

TEST(DlgSrcImagPeakAnalyze, AnEmptyFacadeShowsNoDataAndNoRows) {
  CFaceVolumSourceImageqv face;
  CDlgSrcImagPeakAnalyze& d = openMerge(face);
  EXPECT_TRUE(d.IsWindowVisible());
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Peak Settings--No Source Imaging data"));
  EXPECT_EQ(rowsOf(d, IDC_PEAK_LIST), 0);
  clickButton(d, 18141);  // nothing to report
}

TEST(DlgSrcImagPeakAnalyze, ChoosingARowShowsThatPeakWhenDynamic) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("a", 2, 2, 2, 2));
  image->peaks.checkInitPeaks(2, 3);
  image->peaks.resetPeaks();
  image->peaks.itemCurrent = 1;
  CDlgSrcImagPeakAnalyze& d = openMerge(face);
  d.peakSelected = choosePeak;
  g_chosenPeaks.clear();
  clickListRow(d, IDC_PEAK_LIST, 5);
  EXPECT_TRUE(g_chosenPeaks.empty());  // not dynamic
  setChecked(d, IDC_DYNAMIC, 1);
  // Row 5 (peak 2) loses its selection first, then row 4 (peak 1) gains it: both are looked up.
  clickListRow(d, IDC_PEAK_LIST, 4);
  EXPECT_EQ(g_chosenPeaks, (std::vector<int>{2, 1}));
  EXPECT_EQ(image->peaks.peakCurrent, 1);
  g_chosenPeaks.clear();
  clickListRow(d, IDC_PEAK_LIST, 0);  // row 4 loses it (peak 1); row 0 is of the other component
  EXPECT_EQ(g_chosenPeaks, (std::vector<int>{1}));
}
