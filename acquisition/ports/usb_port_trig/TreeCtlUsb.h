// The USB viewer's tree control: the root item, the image list with its seven image indexes,
// and the node record and image of every item.
#pragma once

#include "afxui/TreeCtrl.h"
#include "afxui/afxui.h"

#include <map>
#include <memory>

class CUsbNode;

// Icon resources of the tree's images.
inline constexpr UINT IDI_USB_DEVICE = 1007;
inline constexpr UINT IDI_USB_UNCONFIGURED = 1001;
inline constexpr UINT IDI_USB_COMPUTER = 1003;
inline constexpr UINT IDI_USB_HUB = 1002;
inline constexpr UINT IDI_USB_EMPTY_PORT = 1004;
inline constexpr UINT IDI_USB_SUPERSPEED = 1006;
inline constexpr UINT IDI_USB_EMPTY_SUPERSPEED_PORT = 1005;

class CTreeCtlUsb : public CTreeCtrl {
  DECLARE_DYNAMIC(CTreeCtlUsb)
 public:
  CTreeCtlUsb();
  ~CTreeCtlUsb() override;

  // The item's node (owned by the item), null for none.
  CUsbNode* GetItemNode(HTREEITEM item) const;
  void SetItemNode(HTREEITEM item, std::unique_ptr<CUsbNode> node);
  std::unique_ptr<CUsbNode> TakeItemNode(HTREEITEM item);
  // Image and selected image of an item (-1 when none was set).
  void SetItemImage(HTREEITEM item, int image, int selectedImage);
  int GetItemImage(HTREEITEM item) const;
  // Expanded state (kept here; the widget shows every item).
  void Expand(HTREEITEM item, bool expand = true);
  bool IsExpanded(HTREEITEM item) const;
  // Forgets the records of items that are gone (after DeleteAllItems).
  void forgetItems();

  HTREEITEM m_hRoot = nullptr;
  CImageList m_imageList;
  int m_iDevice = -1;
  int m_iUnconfigured = -1;
  int m_iComputer = -1;
  int m_iHub = -1;
  int m_iEmptyPort = -1;
  int m_iSuperSpeed = -1;
  int m_iEmptySuperSpeedPort = -1;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  struct ItemRecord {
    std::unique_ptr<CUsbNode> node;
    int image = -1;
    int selectedImage = -1;
    bool expanded = false;
  };
  std::map<HTREEITEM, ItemRecord> m_items;
};

class CTreeCtlUsbqv : public CTreeCtlUsb {
  DECLARE_DYNAMIC(CTreeCtlUsbqv)
 public:
  CTreeCtlUsbqv() = default;
  ~CTreeCtlUsbqv() override;

 protected:
  DECLARE_MESSAGE_MAP()
};
