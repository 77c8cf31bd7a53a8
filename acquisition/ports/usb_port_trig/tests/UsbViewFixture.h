// A USB viewer made modeless over a fake sysfs USB tree and a port list, with helpers that read
// the tree back as texts and images.
#pragma once

#include "acquisition/ports/usb_port_trig/DlgUsbViewer.h"
#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "acquisition/ports/usb_port_trig/UsbView.h"
#include "testsupport/TestSupport.h"
#include "usb/testing/FakeUsbSysfs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class UsbViewFixture : public ::testing::Test {
 protected:
  UsbViewFixture() : fake(dir.path()) {}

  // One controller with a root hub of `ports` ports on bus 1.
  void addRoot(int ports, const std::string& speed = "480", int bus = 1) {
    if (!controllerAdded) fake.addController(usb::testing::FakeHostController{});
    controllerAdded = true;
    fake.addRootHub("0000:00:14.0", bus, ports, speed);
  }
  static usb::testing::FakeUsbDevice device(const std::string& chain, const std::string& product) {
    usb::testing::FakeUsbDevice d;
    d.portChain = chain;
    d.product = product;
    return d;
  }
  static usb::testing::FakeUsbDevice hub(const std::string& chain, int ports) {
    usb::testing::FakeUsbDevice d = device(chain, "USB2.0 Hub");
    d.maxChild = ports;
    d.speed = "480";
    d.deviceClass = 9;
    d.deviceProtocol = 2;
    d.maxPacketSize0 = 64;
    d.bmAttributes = 0xE0;
    d.interfaceClass = 9;
    d.interfaceDriver = "hub";
    return d;
  }

  // The viewer over the tree, with or without a port list.
  void open(bool withList = true) {
    view = std::make_unique<CUsbView>(fake.devicesRoot());
    dlg.m_pUsbView = view.get();
    dlg.m_pPortList = withList ? &list : nullptr;
    ASSERT_TRUE(dlg.Create(CDlgUsbViewer::IDD));
  }
  void refresh() { testsupport::clickButton(dlg, CDlgUsbViewer::kIdUsbTree); }

  struct Item {
    int depth;
    CString text;
    int image;
  };
  std::vector<Item> items() {
    std::vector<Item> out;
    collect(dlg.m_treeUsb.GetRootItem(), 0, out);
    return out;
  }
  std::vector<CString> texts() {
    std::vector<CString> out;
    for (const Item& i : items()) out.push_back(i.text);
    return out;
  }
  // The item with this text (first in tree order), null when none.
  HTREEITEM find(const CString& text) { return findFrom(dlg.m_treeUsb.GetRootItem(), text); }
  // The text the viewer shows for an item.
  CString textFor(const CString& itemText) {
    HTREEITEM item = find(itemText);
    EXPECT_NE(item, nullptr) << itemText.toUtf8();
    dlg.selectTreeItem(item);
    return view->m_context.text();
  }

  testsupport::TempDir dir;
  usb::testing::FakeUsbSysfs fake;
  bool controllerAdded = false;
  testsupport::MessageBoxRecorder boxes;
  CStimUsbPort list;
  std::unique_ptr<CUsbView> view;
  CDlgUsbViewer dlg;

 private:
  void collect(HTREEITEM item, int depth, std::vector<Item>& out) {
    for (; item != nullptr; item = dlg.m_treeUsb.GetNextSiblingItem(item)) {
      out.push_back({depth, dlg.m_treeUsb.GetItemText(item), dlg.m_treeUsb.GetItemImage(item)});
      collect(dlg.m_treeUsb.GetChildItem(item), depth + 1, out);
    }
  }
  HTREEITEM findFrom(HTREEITEM item, const CString& text) {
    for (; item != nullptr; item = dlg.m_treeUsb.GetNextSiblingItem(item)) {
      if (dlg.m_treeUsb.GetItemText(item) == text) return item;
      if (HTREEITEM found = findFrom(dlg.m_treeUsb.GetChildItem(item), text)) return found;
    }
    return nullptr;
  }
};
