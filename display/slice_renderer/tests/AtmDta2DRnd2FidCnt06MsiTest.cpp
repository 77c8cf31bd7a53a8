// Tests of the merged source-image bitmaps: the merged pixels of each plane against the
// goldens, their drawing, the switch arguments and results, the axial mirror, and the
// multi-volume item forms with the collection's colours.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt06Msi.h"

#include "display/slice_renderer/tests/SourceFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

using rendtest::Canvas;
using rendtest::Messages;
using srctest::goldenImage;
using srctest::goldenVolume;

namespace {

constexpr COLORREF kBackground = RGB(1, 2, 3);

// A merged pixel is 0x00RRGGBB while a COLORREF holds red in its low byte, so the channels are
// taken apart and repacked: 0x00102030 becomes RGB(0x10, 0x20, 0x30), stored as 0x00302010.
COLORREF colourOfPixel(DWORD p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
// Composed grey pixels carry 255 in the top byte, so zero there tells a merged colour from a grey
// even when the RGB values agree.
bool isColoured(DWORD p) { return (p >> 24) == 0; }  // merged colours carry reserved byte 0

// The using-declarations name both merge builders in a public section, so the tests can build a
// bitmap directly, without a canvas.
class Msi : public CAtmDta2DRnd2FidCnt06MsiMltVlmItm {
 public:
  using CAtmDta2DRnd2FidCnt06Msi::mergeMriSamColor;
  using CAtmDta2DRnd2FidCnt06MsiMltVlmItm::MergeMriMltVlmItm;
};

// An ASSERT in this helper returns from the helper only; the calling test goes on to its next
// statement. Comparing whole DWORDs checks the reserved byte as well as the colour.
void expectMerged(const Msi& r, const golden::SourceCase& c, const char* what) {
  const DWORD* px = r.mergedPixels(c.plane);
  ASSERT_NE(px, nullptr) << what;
  for (int i = 0; i < c.cols * c.rows; ++i)
    ASSERT_EQ(px[i], c.merged[i]) << what << " plane " << c.plane << " pixel " << i % c.cols << "," << i / c.cols;
}

}  // namespace

TEST(AtmDta2DRnd2FidCnt06Msi, MergedPixelsOfEachPlaneMatchTheGoldens) {
  for (const golden::SourceCase& c : golden::kSourceCases) {
    // Volume, image and renderer are made anew for each case, so no bitmap or switch from one
    // plane can satisfy the next.
    auto v = goldenVolume();
    auto image = goldenImage();
    Msi r;
    srctest::place(r);
    r.focusScale = 3;  // building goes back to the 256-grey mode without marks
    ASSERT_EQ(r.mergeMriSamColor(image.get(), v.get(), c.plane), 1);
    EXPECT_EQ(r.anaData, v.get());
    EXPECT_EQ(r.getSamFile(), image.get());
    EXPECT_EQ(r.getShowFocusScale(), 0u);
    EXPECT_EQ(r.getShowColorCodeMarks(), 0);
    expectMerged(r, c, "built");
  }
}

TEST(AtmDta2DRnd2FidCnt06Msi, MergedDrawShowsTheMergedPixelsWhereThePlainSliceWouldBe) {
  for (const golden::SourceCase& c : golden::kSourceCases) {
    auto v = goldenVolume();
    auto image = goldenImage();
    Msi r;
    r.attachAnaData(v.get());
    srctest::place(r);
    r.highQualityScaling = 0;
    // The current image must be set beforehand: the draw returns 0 while it is null, even with an
    // image passed as argument.
    r.setSamFile(image.get());
    Canvas canvas(200, 200, kBackground);
    const int slice = c.plane == 10 ? golden::kSliceCoronal : c.plane == 11 ? golden::kSliceSagittal : golden::kSliceAxial;
    ASSERT_EQ(r.showMergeMriSam(&canvas.dc, image.get(), v.get(), c.plane), slice);
    expectMerged(r, c, "drawn");
    // Where the plain slice goes: its left and bottom from the corner, two pixels per voxel.
    const int k = planeSlot(c.plane);
    // Indices of the volume axes that run across and up the picture: 0 and 1 for plane 10, 2 and 1
    // for plane 11, 0 and 2 for plane 12.
    const int across = c.plane == 11 ? 2 : 0, up = c.plane == 12 ? 2 : 1;
    // Corner over spacing gives voxels, and zoom turns these into pixels. With corner 4, spacing
    // 2, zoom 2 and left 10, x0 would be 4 / 2 * 2 + 10 = 14. The vertical offset is subtracted
    // because window y grows downward; the cast truncates the whole sum.
    const int x0 = static_cast<int>(golden::kCorner[across] / golden::kSpace[across] * golden::kZoom + golden::kLeft);
    const int y0 = static_cast<int>(golden::kTop - golden::kCorner[up] / golden::kSpace[up] * golden::kZoom);
    // The right edge is exclusive, and y0 is likewise one below the lowest painted pixel row.
    EXPECT_EQ(r.imgRight[k], x0 + static_cast<int>(c.cols * golden::kZoom));
    EXPECT_EQ(r.imgBottom[k], y0);
    for (int row = 0; row < c.rows; ++row)
      for (int col = 0; col < c.cols; ++col) {
        // Samples the lower-left pixel of each voxel's 2 x 2 square. Row 0 is lowest and covers y0
        // - 1 and y0 - 2; row 3 is sampled at y0 - 7. The literal 2 has to agree with kZoom.
        const int px = x0 + col * 2, py = y0 - row * 2 - 1;
        ASSERT_EQ(canvas.dc.GetPixel(px, py), colourOfPixel(c.merged[row * c.cols + col]))
            << "plane " << c.plane << " voxel " << col << "," << row;
      }
  }
}

TEST(AtmDta2DRnd2FidCnt06Msi, ASmoothMergedDrawShowsEachNewMergeAtTheSameAddress) {
  // The smooth drawer keys its picture by the merged bitmap's address, slice and plane; a new
  // window rewrites the merge in place, and the next paint must show what a fresh renderer shows.
  const auto paint = [](Msi& r, CAnaDataqv* v, CVolumSourcImagqv* image, Canvas& canvas) {
    r.attachAnaData(v);
    srctest::place(r);
    r.highQualityScaling = 1;
    r.setSamFile(image);
    return r.showMergeMriSam(&canvas.dc, image, v, 10);
  };
  const auto window = [](CAnaDataqv& v) { v.showMin2D = 20, v.showMax2D = 90; };
  auto v = goldenVolume();
  auto image = goldenImage();
  Msi r;
  Canvas before(200, 200, kBackground), after(200, 200, kBackground), want(200, 200, kBackground);
  ASSERT_EQ(paint(r, v.get(), image.get(), before), golden::kSliceCoronal);
  // The address is kept to prove that the second merge reuses the buffer; with a new address the
  // drawer's key would differ and the case under test would not arise.
  const DWORD* merged = r.mergedPixels(10);
  window(*v);
  ASSERT_EQ(paint(r, v.get(), image.get(), after), golden::kSliceCoronal);
  ASSERT_EQ(r.mergedPixels(10), merged);

  // The reference picture comes from a renderer that has never drawn, so it cannot hold a smooth
  // picture from the earlier window.
  auto w = goldenVolume();
  window(*w);
  Msi fresh;
  ASSERT_EQ(paint(fresh, w.get(), image.get(), want), golden::kSliceCoronal);
  int changed = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      changed += after.dc.GetPixel(x, y) != before.dc.GetPixel(x, y);
      ASSERT_EQ(after.dc.GetPixel(x, y), want.dc.GetPixel(x, y)) << x << "," << y;
    }
  // Guards against an empty pass: if the new window left the picture as it was, the comparison
  // with the fresh renderer would prove nothing.
  EXPECT_GT(changed, 100);
}

TEST(AtmDta2DRnd2FidCnt06Msi, SwitchArgumentsAndResults) {
  Messages messages;
  auto v = goldenVolume();
  auto image = goldenImage();
  Canvas canvas(200, 200, kBackground);
  {
    // A null image clears the current one: 0 now and later, until one is set again.
    Msi r;
    r.attachAnaData(v.get());
    r.setSamFile(image.get());
    EXPECT_EQ(r.showMergeMriSam(&canvas.dc, nullptr, v.get(), 10), 0);
    EXPECT_EQ(r.getSamFile(), nullptr);
    EXPECT_EQ(r.showMergeMriSam(&canvas.dc, image.get(), v.get(), 10), 0);
    r.setSamFile(image.get());
    EXPECT_EQ(r.showMergeMriSam(&canvas.dc, image.get(), v.get(), 10), golden::kSliceCoronal);
  }
  {
    // A null volume detaches the renderer's volume.
    Msi r;
    r.attachAnaData(v.get());
    r.setSamFile(image.get());
    // A missing volume gives -1, whereas a missing image gives 0.
    EXPECT_EQ(r.showMergeMriSam(&canvas.dc, image.get(), nullptr, 10), -1);
    EXPECT_EQ(r.anaData, nullptr);
  }
  {
    Msi r;
    r.attachAnaData(v.get());
    r.setSamFile(image.get());
    EXPECT_EQ(r.showMergeMriSam(nullptr, image.get(), v.get(), 10), -1);
    // A known plane is stored first, so that the loop can show a refused plane leaves it alone.
    r.setCurrentViewPlane(kPlaneSagittal);
    for (int bad : {0, 13, 100}) {
      EXPECT_EQ(r.showMergeMriSam(&canvas.dc, image.get(), v.get(), bad), -1) << bad;
      EXPECT_EQ(r.mergeMriSamColor(nullptr, nullptr, bad), 0) << bad;
      EXPECT_EQ(r.getCurrentViewPlane(), kPlaneSagittal) << bad;
    }
    EXPECT_TRUE(messages.texts.empty());  // nothing modal while painting
    // Plane -1 paints the stored plane, hence the sagittal slice number; this relies on the
    // refusals above not having changed it.
    EXPECT_EQ(r.showMergeMriSam(&canvas.dc, image.get(), v.get(), -1), golden::kSliceSagittal);
    CAnaDataqv empty;
    r.attachAnaData(&empty);
    EXPECT_EQ(r.showMergeMriSam(&canvas.dc, image.get(), &empty, 10), -1);
    EXPECT_EQ(r.mergeMriSamColor(nullptr, nullptr, 10), 0);
  }
  {
    Msi r;
    // The call fails for want of a volume but still stores the image, which the next call, given a
    // null image, depends on. These two must stay in this order.
    EXPECT_EQ(r.mergeMriSamColor(image.get(), nullptr, 10), 0);  // no volume
    EXPECT_EQ(r.mergeMriSamColor(nullptr, v.get(), 10), 1);      // the image set just before
  }
}

TEST(AtmDta2DRnd2FidCnt06Msi, SliceOutsideTheGridLeavesThePlainSlice) {
  auto v = goldenVolume();
  auto image = goldenImage();
  image->originSphere.centreZ = 20;  // the grid starts far behind the slice
  Msi r;
  srctest::place(r);
  // Missing the grid is no failure: the merge still returns 1.
  ASSERT_EQ(r.mergeMriSamColor(image.get(), v.get(), kPlaneCoronal), 1);
  const DWORD* px = r.mergedPixels(kPlaneCoronal);
  ASSERT_NE(px, nullptr);
  const RGBQUAD* plain = r.planePixels(kPlaneCoronal);
  // The byte comparison includes the reserved byte, so a single coloured cell would show up.
  ASSERT_EQ(std::memcmp(px, plain, sizeof(DWORD) * golden::kDims[0] * golden::kDims[1]), 0);
}

TEST(AtmDta2DRnd2FidCnt06Msi, AxialMirrorReversesEachRow) {
  auto v = goldenVolume();
  auto image = goldenImage();
  Msi r;
  srctest::place(r);
  EXPECT_EQ(r.reverseMsiAxial_3Dz_2Dy(), 0);  // nothing built
  ASSERT_EQ(r.mergeMriSamColor(image.get(), v.get(), kPlaneAxial), 1);
  const int cols = golden::kDims[0], rows = golden::kDims[2];
  // The pixels are copied because the mirror call may rewrite the buffer the pointer refers to.
  std::vector<DWORD> before(r.mergedPixels(kPlaneAxial), r.mergedPixels(kPlaneAxial) + cols * rows);
  ASSERT_EQ(r.reverseMsiAxial_3Dz_2Dy(), 1);
  const DWORD* after = r.mergedPixels(kPlaneAxial);
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      ASSERT_EQ(after[row * cols + cols - 1 - col], before[row * cols + col]) << col << "," << row;
  // Mirroring twice must restore the picture; with 5 columns, column 0 goes to 4 and back.
  ASSERT_EQ(r.reverseMsiAxial_3Dz_2Dy(), 1);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), r.mergedPixels(kPlaneAxial)));
}

TEST(AtmDta2DRnd2FidCnt06MsiMltVlmItm, CollectionFormsUseTheCollectionColoursOfItsCurrentImage) {
  // One shown image: every cell beyond the cuts takes the image's own colour.
  CFaceVolumSourceImageqv images;
  auto owned = goldenImage();
  owned->colorOne = RGB(5, 250, 250);
  // After release() the local pointer is null, so the colour has to be set before this call.
  ASSERT_EQ(images.addSam3Dqv(owned.release(), false), 1);
  const COLORREF one = RGB(5, 250, 250);
  for (const golden::SourceCase& c : golden::kSourceCases) {
    auto v = goldenVolume();
    Msi r;
    srctest::place(r);
    ASSERT_EQ(r.MergeMriMltVlmItm(&images, v.get(), c.plane), 1);
    EXPECT_EQ(r.getSamFile(), nullptr);  // not made the current source image
    const DWORD* px = r.mergedPixels(c.plane);
    ASSERT_NE(px, nullptr);
    for (int i = 0; i < c.cols * c.rows; ++i) {
      // Swaps red and blue from COLORREF to pixel order: RGB(5, 250, 250) is 0x00FAFA05 and
      // becomes 0x0005FAFA, with reserved byte 0. Grey pixels keep their golden value.
      const DWORD want = isColoured(c.merged[i]) ? ((one & 0xFF) << 16) | (one & 0xFF00) | ((one >> 16) & 0xFF) : c.merged[i];
      ASSERT_EQ(px[i], want) << "plane " << c.plane << " pixel " << i % c.cols << "," << i / c.cols;
    }
    // The overlay: the single-image picture with every cell in that colour.
    std::vector<long long> over(c.over, c.over + golden::kCanvasW * golden::kCanvasH);
    // Negative entries are not cell colours and stay as they are; only the others are recoloured.
    for (long long& p : over)
      if (p >= 0) p = one;
    Canvas canvas(golden::kCanvasW, golden::kCanvasH, kBackground);
    // The null volume works here because the merge above has already given the renderer one;
    // without any, the result is 0, as checked further down.
    ASSERT_EQ(r.showSam_OverMriMltVlmItm(&canvas.dc, &images, nullptr, c.plane), 1);
    srctest::expectWithinOnePixel(canvas.dc, over.data(), kBackground, "collection overlay");
  }
  // Results.
  auto v = goldenVolume();
  Canvas canvas(200, 200, kBackground);
  CFaceVolumSourceImageqv none;
  Msi r;
  EXPECT_EQ(r.showSam_OverMriMltVlmItm(&canvas.dc, &images, nullptr, 10), 0);  // no volume
  EXPECT_EQ(r.showSam_OverMriMltVlmItm(&canvas.dc, nullptr, v.get(), 10), 0);
  EXPECT_EQ(r.showSam_OverMriMltVlmItm(&canvas.dc, &none, v.get(), 10), 0);
  EXPECT_EQ(r.MergeMriMltVlmItm(&none, v.get(), 10), 0);
  EXPECT_EQ(r.MergeMriMltVlmItm(nullptr, v.get(), 10), 0);
  // The merged draw needs a volume attached to the renderer itself; the last check shows that
  // passing one as argument does not attach it.
  r.attachAnaData(v.get());
  EXPECT_EQ(r.showSam_MergeMriMltVlmItm(&canvas.dc, &none, v.get(), 10), 0);
  EXPECT_EQ(r.showSam_MergeMriMltVlmItm(&canvas.dc, &images, v.get(), 10), golden::kSliceCoronal);
  EXPECT_EQ(r.getSamFile(), nullptr);
  // The null volume detaches the renderer's own, so this check has to follow the successful draw.
  EXPECT_EQ(r.showSam_MergeMriMltVlmItm(&canvas.dc, &images, nullptr, 10), -1);
  EXPECT_EQ(r.anaData, nullptr);
  EXPECT_EQ(r.showSam_MergeMriMltVlmItm(&canvas.dc, &images, v.get(), 10), -1);  // no renderer volume
}
