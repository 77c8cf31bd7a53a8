// What the pattern items' child lists and settings dialogs do alike: the image lists and columns,
// a child's row, the list that fills the dialog, and the trigger value the dialog shows.
#pragma once

#include "afxui/afxui.h"

class CStimFaceqv;
class CStimParaqv;

// `count` icons at 32 and 16 pixels in the colour depth `flags`, made once, set on the list.
void setPatternChildImages(CListCtrl& list, CImageList& large, CImageList& small, const UINT* icons, int count,
                           UINT flags);
// Takes the image lists off a list that still has its window.
void dropPatternChildImages(CListCtrl& list);
// Nine left-aligned columns of 80.
void insertPatternChildColumns(CListCtrl& list, const char* const (&titles)[9]);
// Row `at` numbered `index` with the child's icon, mode, trigger, times, trials, name and
// self-random times; `row` is the new row (-1 when none was made). 1 when every cell was set.
int insertPatternChildRow(CListCtrl& list, int at, int index, int icon, CStimFaceqv& child, int& row);
// The list reaches to 10 units from the dialog's right and bottom edges.
void fitPatternChildList(CDialog& dlg, CListCtrl& list, int cx, int cy);
// A settings dialog's command offered to its child list first (while the list has its window);
// true when the list took it.
bool routeToPatternChildList(CListCtrl& list, UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);
// The dialog's values into its controls with `filling` set meanwhile, so that their change
// notifications do not read them back half set.
void showPatternDialogValues(CDialog& dlg, bool& filling);
// The first popup of menu `menuId` at the screen point, its commands to `owner`.
void trackPatternMenu(UINT menuId, CPoint point, CWnd* owner);
