// The source image analysis dialog: its load step, the measuring commands that need only the
// image, and the result file written by "Save...".
#include "source/volume_source_image/DlgSrcImagAnalysis.h"

#include "source/volume_source_image/tests/SrcImagDialogFixture.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace srcimgdlgtest;
using namespace testsupport;

namespace {

// Drives the analysis dialog through its control numbers and checks the image, the result text and
// the saved file. A test puts an image in a facade, calls open(), then types or clicks and reads
// the controls back. The dialog pointer is a static member of the facade class, so open() empties
// the result text before a test relies on it.
enum : int {
  IDC_APPLY = 18013,
  IDC_RESET = 18019,
  IDC_SAVE = 18021,
  IDC_CUT_POS = 18042,
  IDC_CUT_NEG = 18043,
  IDC_POINT_X = 18044,
  IDC_POINT_Y = 18046,
  IDC_POINT_Z = 18048,
  IDC_BEGIN_X = 18049,
  IDC_ACT_LABEL = 18101,
  IDC_SUP_LABEL = 18103,
  IDC_MOUSE_VALUE = 18124,
  IDC_SELECT_VALUE = 18126,
  IDC_COMPONENT = 18109,
};

// UpdateData(FALSE) carries the emptied text to the control. Without it the control could still
// show older text, which a command would read back into result.
CDlgSrcImagAnalysis& open(CFaceVolumSourceImageqv& face) {
  EXPECT_EQ(face.showSamAnalyzeDlg(nullptr), 1);
  CDlgSrcImagAnalysis& d = *CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv;
  d.result.Empty();
  d.UpdateData(FALSE);
  return d;
}

// Builds the expected file: an 8-byte count, low byte first, then the UTF-16 units, low byte
// first, then a zero unit. The count includes that zero unit, so "ab" gives count 3 and 8 + 4 + 2
// = 14 bytes.
std::vector<unsigned char> resultFile(const CString& text) {
  std::vector<unsigned char> bytes;
  const long long n = text.GetLength() + 1;
  for (int b = 0; b < 8; ++b) bytes.push_back(static_cast<unsigned char>(n >> (8 * b)));
  for (int i = 0; i < text.GetLength(); ++i) {
    bytes.push_back(static_cast<unsigned char>(text.GetString()[i] & 0xFF));
    bytes.push_back(static_cast<unsigned char>(text.GetString()[i] >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace

TEST(DlgSrcImagAnalysis, LoadsTheCurrentImage) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("run", 2, 2, 2, 3));
  image->compMax[0] = 12.5;
  image->compMin[0] = -3;
  image->cutPos[0] = 2;
  image->cutNeg[0] = -1;
  CDlgSrcImagAnalysis& d = open(face);
  // Out of range for an image with three values: the load step has to bring it back to the last
  // index, 2.
  d.component = 5;
  d.loadStep();
  EXPECT_EQ(itemsOf(d, IDC_COMPONENT), (std::vector<CString>{"Voxel 1", "Voxel 2", "Voxel 3"}));
  EXPECT_EQ(selectionOf(d, IDC_COMPONENT), 2);
  EXPECT_EQ(textOf(d, IDC_ACT_LABEL), CString("Activation (0-12.5000)"));
  // The label has its own dash before the number, so -3 shows as two dashes.
  EXPECT_EQ(textOf(d, IDC_SUP_LABEL), CString("Suppression(0--3.0000)"));
  EXPECT_EQ(textOf(d, IDC_CUT_POS), CString("2"));
  EXPECT_EQ(textOf(d, IDC_CUT_NEG), CString("-1"));
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Sour Imaging Analysis-run"));
  chooseItem(d, IDC_COMPONENT, 1);
  // The choice reaches the image at once, before Apply is clicked.
  EXPECT_EQ(image->showComp[0], 1);
  // Apply stores the cuts as typed.
  typeInto(d, IDC_CUT_POS, "40");
  typeInto(d, IDC_CUT_NEG, "-0.5");
  clickButton(d, IDC_APPLY);
  // 40 lies above the compMax of 12.5 and is still kept: the cut is not limited to the data's
  // range.
  EXPECT_DOUBLE_EQ(image->cutPos[0], 40);
  EXPECT_DOUBLE_EQ(image->cutNeg[0], -0.5);
}

TEST(DlgSrcImagAnalysis, TakesTheMousePointAndTheSelectionBox) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* image = addImage(face, makeImage("img", 4, 4, 4));
  image->originSphere.centreX = -50;
  image->originSphere.centreY = -60;
  image->originSphere.centreZ = -40;
  image->mousePtVoxel[0] = 2;
  image->mousePtVoxel[1] = 0;
  image->mousePtVoxel[2] = 1;
  image->mousePtMeasure = "here ";
  image->select3D = nullptr;
  CDlgSrcImagAnalysis& d = open(face);
  // Without a selector the command only adds a message; the region fields stay at 0.
  clickButton(d, IDC_SELECT_VALUE);
  EXPECT_EQ(d.result, CString("No 3D Selector!? \n"));
  EXPECT_EQ(textOf(d, IDC_BEGIN_X), CString("0"));
  clickButton(d, IDC_MOUSE_VALUE);
  EXPECT_EQ(d.result, CString("No 3D Selector!? \r\nhere "));  // read back from the control
  // Voxel index times step plus centre, with a step of 5: 2*5-50 = -40, 0*5-60 = -60, 1*5-40 =
  // -35.
  EXPECT_EQ(textOf(d, IDC_POINT_X), CString("-40"));
  EXPECT_EQ(textOf(d, IDC_POINT_Y), CString("-60"));
  EXPECT_EQ(textOf(d, IDC_POINT_Z), CString("-35"));
  C3DSelectqv box;
  box.m_nLocX = 4;
  box.m_nSizeX = 4;
  image->select3D = &box;
  clickButton(d, IDC_SELECT_VALUE);
  double xl, xh, yl, yh, zl, zh;
  // The expected limits are asked of the box itself, so the test does not repeat its geometry.
  box.getSelect8Pts4Draw(xl, xh, yl, yh, zl, zh);
  EXPECT_DOUBLE_EQ(d.regionBegin[0], xl);
  EXPECT_DOUBLE_EQ(d.regionEnd[0], xh);
  clickButton(d, IDC_RESET);
  EXPECT_EQ(d.result, CString());
}

TEST(DlgSrcImagAnalysis, SavesTheResultAsCountedUtf16) {
  MessageBoxRecorder boxes;
  TempDir dir;
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("img"));
  CDlgSrcImagAnalysis& d = open(face);
  // A chosen name without an extension gets ".doc"; one that has an extension is kept, even when
  // it is not ".doc".
  struct Case {
    std::string chosen;
    std::string written;
    const char* text;
  } cases[] = {
      {"empty", "empty.doc", ""},
      {"notes.txt.bak", "notes.txt.bak", "ab"},
      {"plain.doc", "plain.doc", "\xe4\xb8\xad x\r\n"},
  };
  for (const Case& c : cases) {
    d.result = c.text;
    d.UpdateData(FALSE);
    // A new script for each case, so the request count below is 1 every time.
    FileDialogScript files;
    files.choose(dir.file(c.chosen));
    clickButton(d, IDC_SAVE);
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].filter, CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"));
    // The mask leaves the dialog free to set other flags as well.
    EXPECT_EQ(files.requests()[0].flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    EXPECT_EQ(readFileBytes(dir.path() + "/" + c.written), resultFile(d.result)) << c.chosen;
  }
  // The 8-byte count and the 2-byte terminator, checked here as a plain number that does not
  // depend on resultFile.
  EXPECT_EQ(readFileBytes(dir.path() + "/empty.doc").size(), 10u);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgSrcImagAnalysis, AFailedSaveSaysSoAndKeepsTheText) {
  MessageBoxRecorder boxes;
  TempDir dir;
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("img"));
  CDlgSrcImagAnalysis& d = open(face);
  d.result = "kept";
  d.UpdateData(FALSE);
  FileDialogScript files;
  // The folders do not exist, so the file cannot be created.
  files.choose(dir.file("missing/folder/out.doc"));
  clickButton(d, IDC_SAVE);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Save analysis text error: ") + dir.file("missing/folder/out.doc"));
  EXPECT_EQ(d.result, CString("kept"));
  files.cancel();
  clickButton(d, IDC_SAVE);  // cancelled: nothing written, nothing said
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(DlgSrcImagAnalysis, AnImageTheFacadeNoLongerHoldsIsNotMeasured) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("a"));
  CDlgSrcImagAnalysis& d = open(face);
  // The dialog still points at this image after the delete, so each command has to ask the facade
  // before it touches the pointer. The slot, count and current index are reset together, which
  // leaves the facade without a pointer to freed memory.
  delete face.samFiles[0];
  face.samFiles[0] = nullptr;
  face.totalSamFiles = 0;
  face.crntSamFileID = -1;
  for (int button : {int(IDC_APPLY), 18014, 18016, 18015, 18123, int(IDC_MOUSE_VALUE), 18125, int(IDC_SELECT_VALUE)})
    clickButton(d, button);
  // The dialog has dropped its pointer, and none of the clicks has added any text.
  EXPECT_EQ(d.image, nullptr);
  EXPECT_EQ(d.result, CString());
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Source Imaging Analysis:No Source Imaging face"));
}
