// Source-image cells over the anatomical slice.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt02SrcImg.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>
#include <vector>

namespace {

// Truncated toward zero; false when the quotient is not a usable index.
bool cellIndex(double mm, double origin, double step, INT64& index) {
  // Written as a negated comparison so that a NaN step is refused together with zero and negative
  // ones.
  if (!(step > 0) || !std::isfinite(step)) return false;
  const double q = (mm - origin) / step;
  // Converting a double outside the INT64 range is undefined, so the quotient is checked before
  // the cast. The limit also stays below 2^53, up to which a double holds every whole number.
  if (!std::isfinite(q) || std::fabs(q) > 9.0e15) return false;
  index = static_cast<INT64>(q);
  return true;
}

}  // namespace

CAtmDta2DRnd2FidCnt02SrcImg::~CAtmDta2DRnd2FidCnt02SrcImg() = default;

DWORD CAtmDta2DRnd2FidCnt02SrcImg::combineColorrf(COLORREF source, COLORREF mri, double, double) const {
  // The low byte of the MRI colour serves as its grey level.
  if (!inColouringWindow(static_cast<int>(mri & 0xFF))) return mri;
  // Swaps the red and blue bytes and clears the top one: 0x112233 becomes 0x332211.
  return ((source & 0xFF) << 16) | (source & 0xFF00) | ((source >> 16) & 0xFF);
}

RGBQUAD CAtmDta2DRnd2FidCnt02SrcImg::combineRGBQ(COLORREF source, RGBQUAD mri, double, double) const {
  // The red channel alone is tested as the grey level. The MRI pixel is returned whole, including
  // its reserved byte.
  if (!inColouringWindow(mri.rgbRed)) return mri;
  RGBQUAD q;
  q.rgbBlue = static_cast<BYTE>((source >> 16) & 0xFF);
  q.rgbGreen = static_cast<BYTE>((source >> 8) & 0xFF);
  q.rgbRed = static_cast<BYTE>(source & 0xFF);
  q.rgbReserved = 0;
  return q;
}

bool CAtmDta2DRnd2FidCnt02SrcImg::sourceLayout(const CVolumSourcImagqv& image, int plane, SourceLayout& l) const {
  if (!anaData) return false;
  const CAnaDataqv& v = *anaData;
  const INT64 n[3] = {image.dimX, image.dimY, image.dimZ};
  const double step[3] = {image.stepX, image.stepY, image.stepZ};
  const double origin[3] = {image.originSphere.centreX, image.originSphere.centreY, image.originSphere.centreZ};
  const double space[3] = {v.spaceX, v.spaceY, v.spaceZ};
  const double corner[3] = {v.lftPstBtmMm.centreX, v.lftPstBtmMm.centreY, v.lftPstBtmMm.centreZ};
  const INT64 slice[3] = {v.planeX, v.planeY, v.planeZ};
  // Axis across the plane, then the axes along columns and rows.
  int across, colAxis, rowAxis;
  if (plane == kPlaneCoronal) across = 2, colAxis = 0, rowAxis = 1;
  else if (plane == kPlaneSagittal) across = 0, colAxis = 2, rowAxis = 1;
  else if (plane == kPlaneAxial) across = 1, colAxis = 0, rowAxis = 2;
  else return false;
  // Later steps divide by step and space, so empty grids and zero, negative or NaN sizes stop
  // here.
  for (int a = 0; a < 3; ++a)
    if (n[a] <= 0 || !(step[a] > 0) || !(space[a] > 0)) return false;
  // Turns the current slice into head mm and then into a source cell: slice 50 at spacing 1 with
  // corner -90 is -40 mm, which with origin -80 and step 8 is cell 5. The index may lie outside
  // the grid and still give true, so callers compare it with fixedCount.
  if (!cellIndex(slice[across] * space[across] + corner[across], origin[across], step[across], l.fixed)) return false;
  l.fixedCount = n[across];
  l.cols = n[colAxis];
  l.rows = n[rowAxis];
  // A cell step of 8 mm over voxels of 2 mm makes a column 4 voxels wide.
  l.colVoxels = step[colAxis] / space[colAxis];
  l.rowVoxels = step[rowAxis] / space[rowAxis];
  return true;
}

void CAtmDta2DRnd2FidCnt02SrcImg::cellOf(int plane, INT64 fixed, INT64 a, INT64 b, INT64& i, INT64& j, INT64& k) {
  // Any code other than coronal or sagittal is taken as axial; sourceLayout has already refused
  // unknown codes.
  if (plane == kPlaneCoronal) i = a, j = b, k = fixed;
  else if (plane == kPlaneSagittal) k = a, j = b, i = fixed;
  else i = a, k = b, j = fixed;
}

void CAtmDta2DRnd2FidCnt02SrcImg::cellRect(int plane, int px0, int py0, const SourceLayout& l, INT64 a, INT64 b,
                                           int& x, int& y, int& w, int& h) const {
  const double f = planeZoom(plane);
  const double cw = l.colVoxels * f, ch = l.rowVoxels * f;
  // A cell covers the millimetres from its grid point up to the next one: on screen it starts
  // at its grid point and runs right along columns and up along rows (rows grow upward, as the
  // slice's own rows do). One pixel more each way closes gaps between neighbours.
  x = pixelPart(a * cw + px0);
  // b + 1 is used because the top edge of a cell is the next grid point up. Positions are cut from
  // the full product, so rounding does not add up along the grid: with px0 = 100 and cells 7.5
  // wide, columns start at 100, 107 and 115, each 8 wide.
  y = pixelPart(py0 - (b + 1) * ch);
  w = pixelPart(cw) + 1;
  h = pixelPart(ch) + 1;
}

void CAtmDta2DRnd2FidCnt02SrcImg::paintLayer(CDC* dc, const CVolumSourcImagqv& image, int plane, const SourceLayout& l,
                                             const std::function<unsigned(INT64, INT64, INT64)>& colourOf,
                                             const std::vector<char>* only) {
  int px0, py0, s;
  // The grid's origin in pixels is found once, and the cells are laid out from it.
  fidCntPtMm2ImgPixelZoom(plane, image.originSphere.centreX, image.originSphere.centreY,
                          image.originSphere.centreZ, px0, py0, s);
  // FillSolidRect changes the DC's background colour, so it is saved here and put back after the
  // loops.
  const COLORREF background = dc->GetBkColor();
  for (INT64 a = 0; a < l.cols; ++a)
    for (INT64 b = 0; b < l.rows; ++b) {
      // The index order, column times rows plus row, must match the one showSam_MergMri uses when
      // marking.
      if (only && !(*only)[static_cast<size_t>(a * l.rows + b)]) continue;
      INT64 i, j, k;
      cellOf(plane, l.fixed, a, b, i, j, k);
      const unsigned colour = colourOf(i, j, k);
      // 0 means no colour, so the slice stays visible there. As a COLORREF it is also black, so a
      // black cell is not painted either.
      if (colour == 0) continue;
      int x, y, w, h;
      cellRect(plane, px0, py0, l, a, b, x, y, w, h);
      dc->FillSolidRect(x, y, w, h, colour);
    }
  dc->SetBkColor(background);
}

int CAtmDta2DRnd2FidCnt02SrcImg::drawSourceLayer(CDC* dc, const CVolumSourcImagqv& image, int plane,
                                                 const std::function<unsigned(INT64, INT64, INT64)>& colourOf) {
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  // Set before the volume and DC are checked, so the plane can change even when the result is 0.
  currentViewPlane = static_cast<UINT32>(plane);
  if (!anaData || !dc || !dc->GetSafeHdc()) return 0;
  SourceLayout l;
  // A grid that cannot be laid out or does not reach this slice is not an error: nothing is
  // painted and the result is 1.
  if (!sourceLayout(image, plane, l) || l.fixed < 0 || l.fixed >= l.fixedCount) return 1;
  paintLayer(dc, image, plane, l, colourOf, nullptr);
  return 1;
}

int CAtmDta2DRnd2FidCnt02SrcImg::showSam_OverMri(CDC* dc, CVolumSourcImagqv* image, int plane) {
  if (!image) return 0;
  return drawSourceLayer(dc, *image, plane, [image](INT64 i, INT64 j, INT64 k) { return image->getRGB4Voxel(i, j, k); });
}

int CAtmDta2DRnd2FidCnt02SrcImg::showSam_MergMri(CDC* dc, CVolumSourcImagqv* image, int plane) {
  if (!image) return 0;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  if (!anaData || !anaData->get3DPtData() || !dc || !dc->GetSafeHdc()) return 0;
  const CAnaDataqv& v = *anaData;
  if (v.dimX <= 0 || v.dimY <= 0 || v.dimZ <= 0) return 0;
  SourceLayout l;
  if (!sourceLayout(*image, plane, l) || l.fixed < 0 || l.fixed >= l.fixedCount) return 1;

  // The cells holding a qualifying voxel. A cell is painted once however many it holds:
  // painting it again would give the same pixels.
  std::vector<char> qualifying(static_cast<size_t>(l.cols * l.rows), 0);
  const WORD* vox = v.get3DPtData();
  const INT64 cols = plane == kPlaneSagittal ? v.dimZ : v.dimX;
  const INT64 rows = plane == kPlaneAxial ? v.dimZ : v.dimY;
  const CSphereqv& o = v.lftPstBtmMm;
  for (INT64 c = 0; c < cols; ++c)
    for (INT64 r = 0; r < rows; ++r) {
      INT64 x, y, z;
      if (plane == kPlaneCoronal) x = c, y = r, z = v.planeZ;
      else if (plane == kPlaneSagittal) z = c, y = r, x = v.planeX;
      else x = c, z = r, y = v.planeY;
      // The loops keep the two in-plane indices in range; this mainly guards the fixed one, which
      // comes from the stored plane.
      if (x < 0 || x >= v.dimX || y < 0 || y >= v.dimY || z < 0 || z >= v.dimZ) continue;
      // z runs fastest, then y, then x: in a 4 x 3 x 2 volume, voxel (1, 2, 1) is element (1 * 3 +
      // 2) * 2 + 1 = 11. Only the low 12 bits count as grey value.
      const INT64 g = vox[(x * v.dimY + y) * v.dimZ + z] & 0x0FFF;
      // Both limits are excluded: for a window of 100 to 200, grey 100 fails and 101 passes.
      if (!(v.showMin2D < g && g < v.showMax2D)) continue;
      int64_t i, j, k;
      // Only voxels with result 1 may go on, because a and b index the flags directly.
      if (image->fidCntPtMm2SamVoxel(x * v.spaceX + o.centreX, y * v.spaceY + o.centreY, z * v.spaceZ + o.centreZ, i,
                                     j, k) != 1)
        continue;
      // Picks the column and row index for the plane, the reverse of cellOf; the two must change
      // together, or the wrong cells are painted.
      const INT64 a = plane == kPlaneSagittal ? k : i;
      const INT64 b = plane == kPlaneAxial ? k : j;
      qualifying[static_cast<size_t>(a * l.rows + b)] = 1;
    }
  paintLayer(dc, *image, plane, l, [image](INT64 i, INT64 j, INT64 k) { return image->getRGB4Voxel(i, j, k); },
             &qualifying);
  return 1;
}
