// Resource ids of the image-note library: dialog templates, controls, icons, menus and strings.
#pragma once

#include "afx/Types.h"

// Gives the dialogs, their controls and the code that handles them one shared set of numbers, so a
// template entry, a message map entry and a data exchange call that use the same constant reach
// the same control. The ids are distinct, with gaps between some of them.
inline constexpr UINT IDI_NOTE_RECT = 8000;
inline constexpr UINT IDD_DLG_DAVAREDAR_NOTE_EDITOR = 8001;
inline constexpr UINT IDC_BTN_NOTE_LINE = 8002;
inline constexpr UINT IDC_BTN_NOTE_RECT = 8003;
inline constexpr UINT IDI_NOTE_POLYGON = 8004;
inline constexpr UINT IDC_BTN_NOTE_ELLIPSE = 8005;
inline constexpr UINT IDI_NOTE_ELLIPSE = 8006;
inline constexpr UINT IDD_DLG_DAVAREDAR_NOTE_NEW = 8007;
inline constexpr UINT IDC_BTN_NOTE_POLYGON = 8008;
inline constexpr UINT IDI_NOTE_LINE = 8009;
inline constexpr UINT IDD_DLG_MEDIMAGE_NOTE_PEN = 8010;
inline constexpr UINT IDC_BTN_NOTE_PEN = 8011;
inline constexpr UINT IDI_NOTE_PEN = 8012;
inline constexpr UINT IDR_MENU_NOTE_TEXT = 8013;
inline constexpr UINT IDC_LIST_MINOTES = 8014;
inline constexpr UINT IDC_RICHEDIT_NOTE_TEXT = 8016;
inline constexpr UINT IDC_RICHEDIT_NOTE_NEW = 8018;
inline constexpr UINT IDC_CB_NOTE_PEN_STYLE = 8020;
inline constexpr UINT IDC_CB_NOTE_PEN_WIDTH = 8021;
inline constexpr UINT IDC_BTN_NOTE_PEN_COLOR = 8022;
inline constexpr UINT ID_NOTE_TEXT_CUT = 8023;
inline constexpr UINT ID_NOTE_TEXT_COPY = 8024;
inline constexpr UINT ID_NOTE_TEXT_PASTE = 8026;
inline constexpr UINT IDS_NOTE_LIST_EMPTY = 8027;
inline constexpr UINT ID_NOTE_LIST_DELETE = 8029;
inline constexpr UINT IDR_MENU_NOTE_LIST = 8031;

// The note kinds, as the shape buttons set them and the notes store them.
inline constexpr int kNoteLine = 200;
inline constexpr int kNoteRectangle = 201;
inline constexpr int kNoteEllipse = 202;
// The kind is written to note archives as a plain number, so changing one of these values changes
// what stored notes mean. A kind outside 200 to 203, such as 204, gives an empty outline.
inline constexpr int kNotePolygon = 203;
