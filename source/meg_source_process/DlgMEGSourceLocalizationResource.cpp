// Resources of the MEG source localisation window: its template, its menu and the cursors of
// the slice modes.
#include "afxui/Cursor.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "source/meg_source_process/DlgMEGSourceLocalization.h"

namespace {

using afxui::Control;
using namespace megsrclct;

// The registration happens when this object is constructed during static initialisation; nothing
// else here refers to it. Positions are in dialog units, so pixel sizes depend on the font, and
// childAt asks the controls for their rectangles. The columns are 216 wide with a gap of 1, and
// 217 + 216 gives the width 433. Each slice view has a scroll bar below it: plane A ends at 205
// and its bar runs from 208 to 219, above plane C at 222. The labels name the ends each bar moves
// between. The 3D view has no bar. The ids must match DoDataExchange.
const afxui::DialogTemplateRegistration registerWindow({
    .id = kDialogTemplate,
    .caption = "MEG Source Localization",
    .cx = 433,
    .cy = 440,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {kViewPlaneA, Control::Text, "", 0, 0, 216, 205},
            {kViewPlaneB, Control::Text, "", 217, 0, 216, 205},
            {kViewPlaneC, Control::Text, "", 0, 222, 216, 205},
            {kView3D, Control::Text, "", 217, 223, 216, 205},
            {kScrollPlaneA, Control::ScrollBar, "", 42, 208, 127, 11},
            {IDC_STATIC, Control::Text, "Posterior", 3, 210, 38, 8},
            {IDC_STATIC, Control::Text, "Anterior", 169, 210, 40, 8},
            {kScrollPlaneB, Control::ScrollBar, "", 255, 209, 127, 11},
            {IDC_STATIC, Control::Text, "Left", 217, 211, 36, 8},
            {IDC_STATIC, Control::Text, "Right", 392, 211, 36, 8},
            {kScrollPlaneC, Control::ScrollBar, "", 43, 427, 127, 11},
            {IDC_STATIC, Control::Text, "Inferior", 4, 430, 38, 8},
            {IDC_STATIC, Control::Text, "Superior", 172, 427, 40, 8},
        },
    .menu = kWindowMenu,
});

// Attached to the window through the menu id in the template above. Entries with id 0 send no
// command: those with children open a submenu, and those with an empty caption and no children
// only separate groups. The other ids arrive as commands and must agree with the message map of
// CDlgMEGSourceLocalizationqv. Exit needs no entry there: its id 1 equals IDOK, which the dialog
// base class routes to OnOK, and that override only hides the window. Show Image, for one, is
// mapped to OnNoEffect, so choosing it changes nothing.
const afxui::MenuTemplateRegistration registerMenu({
    .id = kWindowMenu,
    .items =
        {
            {0, "File", {{kCmdExit, "Exit", {}}}},
            {0, "Edit", {{kCmdLeadingField, "Leading Field", {}}}},
            {0,
             "View",
             {{kCmdRefresh, "Refresh", {}},
              {kCmdAutofitPlace, "Autofit Place", {}},
              {kCmdShowInformation, "Show Information", {}},
              {kCmdShowSphere, "Show Sphere", {}},
              {0,
               "Structure Image",
               {{kCmdShowImage, "Show Image", {}},
                {kCmdShowImageFiducial, "Show Image Fiducial", {}},
                {kCmd2DViewSettings, "2D View Settings", {}},
                {kCmd3DViewSettings, "3D View Settings", {}}}}}},
            {0,
             "FIMA",
             {{kCmdSourceScanTime, "Source Scan Time...", {}},
              {kCmdSourceScanSpectrum, "Source Scan Spectrum", {}},
              {0, "", {}},
              {kCmdHideAllSources, "Hide All Sources...", {}},
              {kCmdSourceOnSlices, "Source on Slices", {}},
              {kCmdSourceInLatency, "Source in Latency...", {}},
              {0, "", {}},
              {kCmdShowSourceSeed, "Show Source Seed", {}},
              {kCmdShowLocalizedSources, "Show Localized Sources", {}},
              {kCmdShowImportedSource, "Show Imported Source", {}}}},
            {0,
             "Sensors",
             {{kCmdShowSensors, "Show Sensors", {}},
              {kCmdSensorActive, "Sensor Active", {}},
              {kCmdVirtualSensorOnly, "Virtual Sensor only", {}},
              {kCmdShowSensorEllipse, "Show Sensor as Ellipse...", {}},
              {0, "", {}},
              {kCmdShowSensorOrientation, "Show Sensor Orientation", {}},
              {kCmdOrientationLength, "Orientation Length", {}},
              {kCmdOrientationSize, "Orientation Size", {}},
              {0, "", {}},
              {kCmdSensorFiducial, "Sensor Fiducial...", {}}}},
        },
});

// A pointing hand, the hand with the thumb out, a hand pointing up to the left and that hand
// with a ring at the fingertip.
const afxui::CursorResourceRegistration registerHand(kCursorHand, {{"            X   ",
                                                                    "           XoX  ",
                                                                    "           XoX  ",
                                                                    "           XoX  ",
                                                                    "         XXXoXX ",
                                                                    "        XoXoXoXX",
                                                                    "        XoooooX ",
                                                                    "        XoooooX ",
                                                                    "         XoooX  ",
                                                                    "         XXXXX  "},
                                                                   CPoint(12, 2)});
// Shown in slice mode 202. Each string is one row of 16 columns, with X for the outline, o for the
// inside and a blank for nothing. The hot spot is given as column, then row, both counted from 0:
// (12, 2) is the o two rows below the top of the raised finger. It is the same spot as in the
// plain hand, so changing between modes 201 and 202 does not shift the point the cursor marks.
const afxui::CursorResourceRegistration registerHandThumb(kCursorHandThumb, {{"            X   ",
                                                                              "           XoX  ",
                                                                              "           XoX  ",
                                                                              "           XoX  ",
                                                                              "   XX    XXXoXX ",
                                                                              "   XoX  XoXoXoXX",
                                                                              "    XoXXXoooooX ",
                                                                              "     XooooooooX ",
                                                                              "      XoooooX   ",
                                                                              "       XXXXX    "},
                                                                             CPoint(12, 2)});
// Shown in slice mode 209. The seven blank rows at the top are part of the drawing: they put the
// fingertip, the single X, at column 5 of row 7, which is exactly the hot spot (5, 7). Taking out
// one blank row would move the tip to row 6 and leave the hot spot one row below it, so the rows
// and the point have to be changed together.
const afxui::CursorResourceRegistration registerPointUp(kCursorPointUp, {{"                ",
                                                                          "                ",
                                                                          "                ",
                                                                          "                ",
                                                                          "                ",
                                                                          "                ",
                                                                          "                ",
                                                                          "     X          ",
                                                                          "      XX        ",
                                                                          "      XoXX      ",
                                                                          "       XooXX    ",
                                                                          "       XooooX   ",
                                                                          "        XoooX   ",
                                                                          "        XXXX    "},
                                                                         CPoint(5, 7)});
// Shown in the sphere size mode of the slices. Here the hot spot is the centre of the ring, not
// the finger: row 8 has an X at columns 4, 6 and 8, and the middle one is the point (6, 8). The
// ring spans rows 6 to 10, so its centre lies two rows from either end. With only six blank rows
// on top the drawing still has 14 rows, like the pointing hand above.
const afxui::CursorResourceRegistration registerPointRing(kCursorPointRing, {{"                ",
                                                                              "                ",
                                                                              "                ",
                                                                              "                ",
                                                                              "                ",
                                                                              "                ",
                                                                              "     XXX        ",
                                                                              "    X   X       ",
                                                                              "    X X X       ",
                                                                              "    X  XXX      ",
                                                                              "     XXXoXX     ",
                                                                              "       XooooX   ",
                                                                              "        XoooX   ",
                                                                              "        XXXX    "},
                                                                             CPoint(6, 8)});

}  // namespace
