// The slice view of the electric dipole fit dialog: buffer, painting, context menu, seed
// commands and the conversions between millimetres, voxels and view points.
#include "source/eeg_source_process/StateDipoleFit.h"

#include "source/dipole/Dipoles.h"

#include "afxui/CmdUI.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Draws a sphere, sensors, fitted dipoles and seeds over one plane of a volume, and finds, moves
// and deletes seeds. A paint goes from OnPaint through drawBuffer to prepareBuffer, and the
// finished buffer is then copied to the window. The seed count, the selection and the sensor rows
// are reached through pointers, so they are tested for null before use. planeCode picks the two
// volume axes on screen; millimetreToPoint and moveSeed must stay inverse to each other, or a
// moved seed would be drawn away from the point it was given.
const afxui::MenuTemplateRegistration registerDipoleFitMenu({
    .id = CStateDipoleFit::IDR_MENU,
    .items = {{0,
               "Edit",
               {{0,
                 "Fiducial",
                 {{CStateDipoleFit::ID_LEFT_EAR, "Left ear", {}},
                  {CStateDipoleFit::ID_RIGHT_EAR, "Right ear", {}},
                  {CStateDipoleFit::ID_NASION, "Nasion", {}},
                  {CStateDipoleFit::ID_INION, "Inion", {}},
                  {CStateDipoleFit::ID_TOP, "Top", {}},
                  {CStateDipoleFit::ID_BOTTOM, "Bottom", {}}}},
                {0,
                 "Dipole Seed",
                 {{CStateDipoleFit::ID_SEED_ADD, "Add", {}},
                  {CStateDipoleFit::ID_SEED_DELETE, "Delete", {}},
                  {CStateDipoleFit::ID_SEED_SHOW, "Show", {}}}},
                {CStateDipoleFit::ID_VISIBILITY, "Visibility", {}}}},
              {0, "Dipole", {{CStateDipoleFit::ID_DIPOLE_COLOR, "Color", {}}}}}});

constexpr COLORREF kSphereColour = RGB(0, 160, 255);
constexpr COLORREF kSensorColour = RGB(0, 255, 0);
constexpr COLORREF kSeedColour = RGB(255, 255, 0);
constexpr COLORREF kDipoleColour = RGB(255, 0, 0);
// Pixels on each side of a mark's centre. Seeds are outlined one pixel wider, and seedAtPoint uses
// that same reach, so the two must change together.
constexpr int kMarkHalf = 2;

int clampIndex(double value, int dimension) {
  const int index = static_cast<int>(value);  // truncated towards zero
  // The inner max keeps the upper bound from falling below the lower one when a dimension is 0.
  // With 256 voxels, 256.0 becomes 255 and -3.2 becomes 0.
  return std::clamp(index, 0, std::max(0, dimension - 1));
}

}  // namespace

BEGIN_MESSAGE_MAP(CStateDipoleFit, CStatic)
  ON_WM_PAINT()
  ON_COMMAND(CStateDipoleFit::ID_SEED_ADD, &CStateDipoleFit::OnSeedAdd)
  ON_COMMAND(CStateDipoleFit::ID_SEED_DELETE, &CStateDipoleFit::OnSeedDelete)
  ON_COMMAND(CStateDipoleFit::ID_LEFT_EAR, &CStateDipoleFit::OnLeftEar)
  ON_COMMAND(CStateDipoleFit::ID_RIGHT_EAR, &CStateDipoleFit::OnRightEar)
  ON_COMMAND(CStateDipoleFit::ID_NASION, &CStateDipoleFit::OnNasion)
  ON_UPDATE_COMMAND_UI(CStateDipoleFit::ID_SEED_ADD, &CStateDipoleFit::OnUpdateSeedAdd)
  ON_UPDATE_COMMAND_UI(CStateDipoleFit::ID_SEED_DELETE, &CStateDipoleFit::OnUpdateSeedDelete)
END_MESSAGE_MAP()

CStateDipoleFit::CStateDipoleFit() {
  yellowPen.CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
  redPen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
}

CStateDipoleFit::~CStateDipoleFit() {
  // The window goes first: a paint it still receives would make the buffer again.
  DestroyWindow();
  freeBuffer();
}

int CStateDipoleFit::prepareBuffer() {
  CRect client;
  GetClientRect(&client);
  if (!m_pBufferBitmap || !m_pBufferDC) {
    freeBuffer();
    // Made aside and taken over at the end: a paint handled while the window's DC is asked for
    // may have made a buffer of its own meanwhile, which is freed rather than lost.
    CDC* windowDC = GetDC();
    auto bitmap = std::make_unique<CBitmap>();
    // Made from the window's DC because a fresh memory DC holds a monochrome bitmap, and one
    // compatible with that would lose the colours.
    bitmap->CreateCompatibleBitmap(windowDC, client.Width(), client.Height());
    auto bufferDC = std::make_unique<CDC>();
    bufferDC->CreateCompatibleDC(windowDC);
    bufferDC->SelectObject(bitmap.get());
    if (windowDC) ReleaseDC(windowDC);
    freeBuffer();
    m_pBufferBitmap = bitmap.release();
    m_pBufferDC = bufferDC.release();
  }
  m_pBufferDC->FillSolidRect(&client, backgroundColour);
  m_bufferRect = client;
  return 1;
}

// Leaves both pointers null, which is what makes prepareBuffer build a new pair; calling it with
// no buffer does nothing.
int CStateDipoleFit::freeBuffer() {
  // The DC goes before the bitmap, since GDI does not delete a bitmap that is still selected into
  // a DC.
  delete m_pBufferDC;
  m_pBufferDC = nullptr;
  delete m_pBufferBitmap;
  m_pBufferBitmap = nullptr;
  return 1;
}

// Drawing and hit testing both ask here, so a hidden seed cannot be picked. The caller keeps i
// within the seed table; an empty slot counts as hidden.
bool CStateDipoleFit::seedShown(int i) const {
  const bool selected = selectedSeed && *selectedSeed == i;
  return seeds[i] && (linked(showAllSeeds) || (linked(showSeed) && selected));
}

void CStateDipoleFit::drawMark(CDC* dc, CPoint p, int half, COLORREF colour) {
  dc->FillSolidRect(p.x - half, p.y - half, 2 * half + 1, 2 * half + 1, colour);
}

// Layers are painted from back to front: sphere, sensors, dipoles, seeds. Where marks overlap, the
// later layer covers the earlier one, and a layer whose links are null is left out.
int CStateDipoleFit::drawBuffer() {
  prepareBuffer();
  CDC* dc = m_pBufferDC;
  const bool centred = sphereCentre[0] && sphereCentre[1] && sphereCentre[2];
  if (linked(showSphere) && centred && sphereRadius && *sphereRadius > 0) {
    const CPoint c = millimetreToPoint(*sphereCentre[0], *sphereCentre[1], *sphereCentre[2]);
    // The projected radius along the view's horizontal axis (the voxels are cubes by default).
    const int axis = planeCode == 11 ? 2 : 0;
    // A radius of 90 mm with 1 mm voxels at 1.5 pixels per voxel gives 135 pixels.
    const int r = static_cast<int>(std::lround(*sphereRadius / voxelSize[axis] * pixelScale));
    CPen pen(PS_SOLID, 1, kSphereColour);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    // GDI leaves out the right and bottom edges of the box, so the added 1 keeps the circle
    // centred on c.
    dc->Ellipse(c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
    // The old objects go back before the local pen is destroyed at the end of this block; a
    // selected pen must not be deleted.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
  }
  if (sensorTable && sensorRows) {
    for (int row = 0; row < *sensorRows; ++row) {
      const bool current = currentSensor && *currentSensor == row;
      if (!linked(showAllSensors) && !(linked(showSensor) && current)) continue;
      const float* p = sensorTable + 3 * row;
      drawMark(dc, millimetreToPoint(p[0], p[1], p[2]), kMarkHalf, kSensorColour);
    }
  }
  if (fittedDipoles && !fittedDipoles->empty()) {
    const size_t count = fittedDipoles->size();
    for (size_t i = 0; i < count; ++i) {
      // With only showDipole on, the last dipole of the list is the one drawn.
      if (!linked(showAllDipoles) && !(linked(showDipole) && i + 1 == count)) continue;
      const CDipolesqv& d = (*fittedDipoles)[i];
      const CPoint p = millimetreToPoint(d.position[0], d.position[1], d.position[2]);
      // The moment's direction as a line from the dipole, 10 mm long.
      const CPoint tip = millimetreToPoint(d.position[0] + 10 * d.orientation[0], d.position[1] + 10 * d.orientation[1],
                                           d.position[2] + 10 * d.orientation[2]);
      CPen* old = dc->SelectObject(&redPen);
      dc->MoveTo(p);
      dc->LineTo(tip);
      dc->SelectObject(old);
      drawMark(dc, p, kMarkHalf + 1, kDipoleColour);
    }
  }
  if (seedCount) {
    // The cap is applied while the count is still unsigned, so a huge value cannot turn negative
    // in the cast; a count of 12 gives 9.
    const int count = static_cast<int>(std::min<UINT32>(*seedCount, 9));
    for (int i = 0; i < count; ++i) {
      if (!seedShown(i)) continue;
      const CPoint p = millimetreToPoint(seeds[i]->position[0], seeds[i]->position[1], seeds[i]->position[2]);
      CPen* oldPen = dc->SelectObject(&yellowPen);
      CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
      dc->Rectangle(p.x - kMarkHalf - 1, p.y - kMarkHalf - 1, p.x + kMarkHalf + 2, p.y + kMarkHalf + 2);
      dc->SelectObject(oldBrush);
      dc->SelectObject(oldPen);
    }
  }
  return 1;
}

void CStateDipoleFit::OnPaint() {
  // Constructing the paint DC validates the update region; without it Windows would keep sending
  // WM_PAINT.
  CPaintDC dc(this);
  // Must precede the copy, since it makes the buffer DC if needed and sets m_bufferRect.
  drawBuffer();
  const CRect client(m_bufferRect);
  dc.BitBlt(0, 0, client.Width(), client.Height(), m_pBufferDC, 0, 0, SRCCOPY);
}

int CStateDipoleFit::showContextMenu(CPoint screenPoint, CPoint viewPoint) {
  clickPoint = viewPoint;
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU)) return 1;
  // Submenu 0 is the template's "Edit" branch. This view is the menu's owner, so the chosen
  // command arrives at its own message map.
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
  menu.DestroyMenu();
  return 1;
}

// Returns the index of a shown seed whose outline covers the point, or -1. Where outlines overlap,
// the lowest index wins, although the highest is drawn on top.
int CStateDipoleFit::seedAtPoint(CPoint point) {
  if (!seedCount) return -1;
  const int count = static_cast<int>(std::min<UINT32>(*seedCount, 9));
  for (int i = 0; i < count; ++i) {
    if (!seedShown(i)) continue;
    const CPoint p = millimetreToPoint(seeds[i]->position[0], seeds[i]->position[1], seeds[i]->position[2]);
    if (std::abs(point.x - p.x) <= kMarkHalf + 1 && std::abs(point.y - p.y) <= kMarkHalf + 1) return i;
  }
  return -1;
}

// Changes the two coordinates lying in the view's plane and keeps the third. The result is not
// clamped, so a point beyond the volume gives millimetres beyond it. It does not repaint; the
// caller has to ask for that.
int CStateDipoleFit::moveSeed(int seed, CPoint point) {
  if (!seedCount || *seedCount >= 9 || seed < 0 || seed >= static_cast<int>(*seedCount) || !active || !seeds[seed])
    return 0;
  const double s = pixelScale;
  // The continuous voxel coordinates under the point, then millimetres of the centred volume.
  const double horizontal = (point.x - leftMargin) / s;
  const double down = (point.y - topMargin) / s;
  // Millimetres count from the centre of the volume. With 256 voxels of 1 mm, a scale of 2 and no
  // margin, x pixel 300 is voxel 150, which is 22 mm.
  auto mm = [&](int axis, double voxel) { return (voxel - dimensions[axis] / 2.0) * voxelSize[axis]; };
  double* p = seeds[seed]->position;
  switch (planeCode) {
    case 10:
      p[0] = mm(0, horizontal);
      // Screen y grows downwards and the volume's axis upwards, hence the subtraction from the
      // dimension.
      p[1] = mm(1, dimensions[1] - down);
      break;
    case 11:
      p[2] = mm(2, horizontal);
      p[1] = mm(1, dimensions[1] - down);
      break;
    default:
      p[0] = mm(0, horizontal);
      p[2] = mm(2, dimensions[2] - down);
      break;
  }
  return 1;
}

int CStateDipoleFit::millimetreToVoxel(INT64& ix, INT64& iy, INT64& iz, float x, float y, float z) const {
  const float v[3] = {x, y, z};
  INT64* out[3] = {&ix, &iy, &iz};
  for (int a = 0; a < 3; ++a) {
    // The cast drops the fraction. With 256 voxels of 1 mm, 0 mm gives index 128, while -130 mm
    // gives -2, which the clamp raises to 0.
    const INT64 index = static_cast<INT64>(v[a] / voxelSize[a] + dimensions[a] / 2.0);
    *out[a] = std::clamp<INT64>(index, 0, std::max(0, dimensions[a] - 1));
  }
  return 1;
}

// Gives the lower edge of a voxel, not its middle: index 128 of 256 gives 0 mm. A negative index,
// such as the -1 pointToVoxel leaves for an unknown plane, also gives 0, the volume's centre; an
// index past the end gives the upper face.
int CStateDipoleFit::voxelToMillimetre(int ix, int iy, int iz, double& x, double& y, double& z) const {
  const int in[3] = {ix, iy, iz};
  double* out[3] = {&x, &y, &z};
  for (int a = 0; a < 3; ++a) {
    const double half = dimensions[a] * voxelSize[a] / 2.0;
    if (in[a] < 0)
      *out[a] = 0.0;
    else if (in[a] >= dimensions[a])
      *out[a] = half;
    else
      *out[a] = in[a] * voxelSize[a] - half;
  }
  return 1;
}

// A plane of -1 stands for the view's own. The axis across the plane takes its middle slice, since
// a point on screen says nothing about depth. A code other than 10, 11 or 12 leaves all three
// indices at -1.
int CStateDipoleFit::pointToVoxel(int& ix, int& iy, int& iz, CPoint point, int plane) const {
  ix = iy = iz = -1;
  if (plane == -1) plane = planeCode;
  const double s = pixelScale;
  const double horizontal = (point.x - leftMargin) / s;
  const double down = (point.y - topMargin) / s;
  switch (plane) {
    case 10:
      ix = clampIndex(horizontal, dimensions[0]);
      // At the top edge down is 0, so the value equals the dimension itself, and the clamp brings
      // it to the last index.
      iy = clampIndex(dimensions[1] - down, dimensions[1]);
      iz = clampIndex(dimensions[2] / 2, dimensions[2]);
      break;
    case 11:
      ix = clampIndex(dimensions[0] / 2, dimensions[0]);
      iy = clampIndex(dimensions[1] - down, dimensions[1]);
      iz = clampIndex(horizontal, dimensions[2]);
      break;
    case 12:
      ix = clampIndex(horizontal, dimensions[0]);
      iy = clampIndex(dimensions[1] / 2, dimensions[1]);
      iz = clampIndex(dimensions[2] - down, dimensions[2]);
      break;
    default:
      break;
  }
  return 1;
}

// Places both the drawn marks and the hit tests. The point is rounded to the nearest pixel but not
// limited to the client area, so marks outside the volume keep their true place.
CPoint CStateDipoleFit::millimetreToPoint(double x, double y, double z) const {
  const double v[3] = {x, y, z};
  double u[3];
  for (int a = 0; a < 3; ++a) u[a] = v[a] / voxelSize[a] + dimensions[a] / 2.0;
  const double s = pixelScale;
  double px = 0, py = 0;
  switch (planeCode) {
    case 10:
      px = leftMargin + u[0] * s;
      py = topMargin + (dimensions[1] - u[1]) * s;
      break;
    case 11:
      px = leftMargin + u[2] * s;
      py = topMargin + (dimensions[1] - u[1]) * s;
      break;
    default:
      px = leftMargin + u[0] * s;
      py = topMargin + (dimensions[2] - u[2]) * s;
      break;
  }
  return CPoint(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
}

void CStateDipoleFit::OnSeedAdd() { Invalidate(FALSE); }

// Deletes by copying contents, not by moving pointers. With four seeds and index 1 selected, seeds
// 2 and 3 are copied into 1 and 2, the count becomes 3 and the selection 0.
void CStateDipoleFit::OnSeedDelete() {
  if (!seedCount || *seedCount == 0 || !active || !selectedSeed) return;
  const int count = static_cast<int>(std::min<UINT32>(*seedCount, 9));
  const int selected = *selectedSeed;
  if (selected < 0 || selected >= count || !seeds[selected]) return;
  // The seeds after the deleted one move down one place in the dialog's own seeds, so that
  // every view linked to them shows the same list.
  for (int i = selected; i + 1 < count; ++i)
    if (seeds[i] && seeds[i + 1]) *seeds[i] = *seeds[i + 1];
  --*seedCount;
  // Deleting seed 0 leaves -1, no selection, and the range check above then stops a further delete
  // until a seed is selected again.
  if (*selectedSeed >= 0) --*selectedSeed;
  // No background erase is asked for, because the buffer copy repaints the client area anyway and
  // erasing first would flicker.
  Invalidate(FALSE);
}

void CStateDipoleFit::OnLeftEar() {
  if (fiducialLink && active) Invalidate(FALSE);
}

void CStateDipoleFit::OnRightEar() {}

void CStateDipoleFit::OnNasion() {
  if (fiducialLink && active) Invalidate(FALSE);
}

void CStateDipoleFit::OnUpdateSeedAdd(CCmdUI*) {}
void CStateDipoleFit::OnUpdateSeedDelete(CCmdUI*) {}
