// CListBox3DSurfaceMaker and CListBox3DSurfaceMakerGroup: the owner-drawn lists of the
// functional MRI dialogs. The first shows the volumes of one data item in its own colour; the
// second shows the whole list of data items, each entry in the colour its item data holds.
#pragma once

#include "afxui/afxui.h"

class CADFunctionAnalyzFace;

class CListBox3DSurfaceMaker : public CListBox {
  DECLARE_DYNAMIC(CListBox3DSurfaceMaker)
 public:
  CListBox3DSurfaceMaker() = default;

  // The values the list carries for its dialog.
  void setOwners(int* tag, CWnd* notify, CADFunctionAnalyzFace* face, CPtrArray* items, COLORREF colour);
  // Empties the list and binds it to the item: one entry per volume of the item (named after
  // the volume, "Volume %d" when it has no name), its item data the volume's place among them.
  // The number of entries.
  int bindItem(void* item);
  void* boundItem() const { return m_pItem; }

  // Each entry as high as a menu's check mark.
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
  // Nothing without a bound item; a selected entry on the list's colour with its text in the
  // inverted colour, other entries on the window colour with the text in the list's colour.
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  COLORREF m_crText = 0;
  void* m_pItem = nullptr;                      // not owned
  int* m_pTag = nullptr;                        // the caller's, carried along
  CWnd* m_pNotify = nullptr;                    // not owned
  CADFunctionAnalyzFace* m_pFace = nullptr;     // not owned
  CPtrArray* m_pItems = nullptr;                // not owned

 protected:
  DECLARE_MESSAGE_MAP()
};

class CListBox3DSurfaceMakerGroup : public CListBox {
  DECLARE_DYNAMIC(CListBox3DSurfaceMakerGroup)
 public:
  CListBox3DSurfaceMakerGroup() = default;

  void setOwners(int* tag, CWnd* notify, COLORREF colour);
  // Empties the list and binds it to the item list: one entry per item, named after the item's
  // current volume ("Item %d" without one), its item data the list's colour; a list without
  // items gets the single entry "No fMRI file" with item data 0. The number of entries.
  int bindItems(CPtrArray* items);

  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
  // As CListBox3DSurfaceMaker, in the colour of the entry's item data; nothing without an item
  // list.
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  CPtrArray* m_pItems = nullptr;  // not owned
  COLORREF m_crText = 0;
  CWnd* m_pNotify = nullptr;      // not owned
  int* m_pTag = nullptr;          // the caller's, carried along

 protected:
  DECLARE_MESSAGE_MAP()
};
