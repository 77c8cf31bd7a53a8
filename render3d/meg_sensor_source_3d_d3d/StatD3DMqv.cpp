// The cursors of the sensor and source 3D control and its busy state.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include "afxui/Cursor.h"

#include <string>
#include <vector>

namespace {

struct ModeCursor {
  int mode;
  UINT cursor;
};
// 32514 is the system's wait cursor; the others are this library's own pictures.
constexpr ModeCursor kModeCursors[] = {{1, 32514},   {301, 186}, {302, 188}, {303, 479}, {403, 476},
                                       {406, 470},   {407, 469}, {612, 472}, {613, 471}, {717, 473},
                                       {718, 474},   {800, 367}, {801, 475}};

// Pictures of 16 x 16: 'X' black, 'o' white. The turn, zoom and move cursors have their own
// shapes; every other one is a cross with its resource number as a bit mark in the corner, so
// that no two look alike.
const char* const kTurn[] = {"                ", "     XXXXXX     ", "   XXooooooXX   ", "  XooXXXXXXooX  ",
                             " XoXX      XXoX ", " XoX        XoX ", "XoX          XoX", "XoX          XoX",
                             "XoX      XXXXoXX", "XoX       XoooX ", " XoX       XoX  ", " XoXX       X   ",
                             "  XooXXXXX      ", "   XXooooX      ", "     XXXXX      ", "                "};
const char* const kZoom[] = {"    XXXXX       ", "  XXoooooXX     ", " XooXXXXXooX    ", " XoX     XoX    ",
                             "XoX   X   XoX   ", "XoX   X   XoX   ", "XoX XXXXX XoX   ", "XoX   X   XoX   ",
                             "XoX   X   XoX   ", " XoX     XoX    ", " XooXXXXXooXX   ", "  XXoooooXXooX  ",
                             "    XXXXX XooX  ", "           XooX ", "            XooX", "             XX "};
const char* const kMove[] = {"       XX       ", "      XooX      ", "     XooooX     ", "    XXXooXXX    ",
                             "   X  XooX  X   ", "  XX  XooX  XX  ", " XoXXXXooXXXXoX ", "XooooooooooooooX",
                             "XooooooooooooooX", " XoXXXXooXXXXoX ", "  XX  XooX  XX  ", "   X  XooX  X   ",
                             "    XXXooXXX    ", "     XooooX     ", "      XooX      ", "       XX       "};

afxui::CursorPicture pictureOf(const char* const (&rows)[16], CPoint hot) {
  afxui::CursorPicture p;
  p.rows.assign(std::begin(rows), std::end(rows));
  p.hotSpot = hot;
  return p;
}

afxui::CursorPicture markedCross(UINT id) {
  static std::vector<std::vector<std::string>> storage;  // the rows live as long as the program
  std::vector<std::string> rows(16, std::string(16, ' '));
  for (int i = 1; i < 14; ++i) {
    rows[7][i] = 'X';
    rows[i][7] = 'X';
  }
  rows[7][7] = 'o';
  for (int bit = 0; bit < 9; ++bit)
    if (id & (1u << bit)) rows[11 + bit / 3][11 + bit % 3] = 'X';
  storage.push_back(std::move(rows));
  afxui::CursorPicture p;
  for (const std::string& r : storage.back()) p.rows.push_back(r.c_str());
  p.hotSpot = CPoint(7, 7);
  return p;
}

const bool kCursorsRegistered = [] {
  afxui::registerCursorResource(186, pictureOf(kTurn, CPoint(7, 7)));
  afxui::registerCursorResource(188, pictureOf(kZoom, CPoint(6, 6)));
  afxui::registerCursorResource(479, pictureOf(kMove, CPoint(7, 7)));
  for (UINT id : {184u, 185u, 187u, 190u, 363u, 365u, 367u, 377u, 378u, 380u, 389u, 390u})
    afxui::registerCursorResource(id, markedCross(id));
  for (UINT id = 465; id <= 478; ++id) afxui::registerCursorResource(id, markedCross(id));
  return true;
}();

}  // namespace

UINT CStatD3DMqv::cursorOfMouseMode(int mode) {
  for (const ModeCursor& m : kModeCursors)
    if (m.mode == mode) return m.cursor;
  return 0;
}

BOOL CStatD3DMqv::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  const UINT id = cursorOfMouseMode(m_iMouseMode);
  if (!id) {
    if (m_bSettingCursor) return FALSE;
    m_bSettingCursor = true;
    const BOOL shown = CStatD3DM08Show::OnSetCursor(window, hitTest, message);
    m_bSettingCursor = false;
    return shown;
  }
  const HCURSOR cursor =
      id == 32514 ? ::LoadCursor(nullptr, IDC_WAIT) : ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
  ::SetCursor(cursor);
  return TRUE;
}

int CStatD3DMqv::setBusy() {
  const int previous = m_iMouseMode;
  m_iMouseMode = 1;
  return previous;
}
