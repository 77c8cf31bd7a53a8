// The USB viewer's tree control and the records it keeps per item.
#include "acquisition/ports/usb_port_trig/TreeCtlUsb.h"

#include "acquisition/ports/usb_port_trig/UsbView.h"

// Keeps a side table that maps a tree item handle to the item's owned node, its image indexes and
// its expanded flag. The setters create a record on first use, while the getters only look one up
// and give null, -1 or false for an unknown handle. Deleting items in the widget does not touch
// the table, so forgetItems has to follow, or the nodes of old handles stay alive.
IMPLEMENT_DYNAMIC(CTreeCtlUsb, CTreeCtrl)
IMPLEMENT_DYNAMIC(CTreeCtlUsbqv, CTreeCtlUsb)

BEGIN_MESSAGE_MAP(CTreeCtlUsb, CTreeCtrl)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTreeCtlUsbqv, CTreeCtlUsb)
END_MESSAGE_MAP()

CTreeCtlUsb::CTreeCtlUsb() = default;

CTreeCtlUsb::~CTreeCtlUsb() {
  m_items.clear();
  m_imageList.DeleteImageList();
}

CTreeCtlUsbqv::~CTreeCtlUsbqv() = default;

CUsbNode* CTreeCtlUsb::GetItemNode(HTREEITEM item) const {
  auto it = m_items.find(item);
  return it == m_items.end() ? nullptr : it->second.node.get();
}

void CTreeCtlUsb::SetItemNode(HTREEITEM item, std::unique_ptr<CUsbNode> node) {
  if (item == nullptr) return;
  m_items[item].node = std::move(node);
}

// Moves the node out but leaves the record, so image and expanded state stay and GetItemNode then
// gives null.
std::unique_ptr<CUsbNode> CTreeCtlUsb::TakeItemNode(HTREEITEM item) {
  auto it = m_items.find(item);
  if (it == m_items.end()) return nullptr;
  return std::move(it->second.node);
}

void CTreeCtlUsb::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  if (item == nullptr) return;
  m_items[item].image = image;
  m_items[item].selectedImage = selectedImage;
}

int CTreeCtlUsb::GetItemImage(HTREEITEM item) const {
  auto it = m_items.find(item);
  return it == m_items.end() ? -1 : it->second.image;
}

void CTreeCtlUsb::Expand(HTREEITEM item, bool expand) {
  if (item != nullptr) m_items[item].expanded = expand;
}

bool CTreeCtlUsb::IsExpanded(HTREEITEM item) const {
  auto it = m_items.find(item);
  return it != m_items.end() && it->second.expanded;
}

void CTreeCtlUsb::forgetItems() { m_items.clear(); }
