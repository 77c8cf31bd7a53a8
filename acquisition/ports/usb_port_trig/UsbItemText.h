// The text of a USB tree item: pieces appended to the view's text buffer, and the lines each kind
// of node gives, with the descriptor checks that add error lines.
#pragma once

#include "acquisition/ports/usb_port_trig/UsbView.h"

#include <cstdint>

// Appends one piece to the buffer of the most recently created context. Pieces of 256
// characters or more are dropped; the buffer grows by 64 KiB when under 4 KiB are free.
void appendText(const CString& piece);
template <typename... A>
void appendText(const char* format, const A&... args) {
  appendText(CString::Formatted(CString(format), args...));
}

inline constexpr int32_t kUsbTextOutOfMemory = static_cast<int32_t>(0x8007000E);

// Writes the item's text into the view's buffer; 0, or 0 with nothing written when tree or item
// is missing.
int32_t writeItemText(CUsbView& view, CTreeCtlUsb* tree, HTREEITEM item);
void writeHubDescriptor(const CUsbHubInfo& hub);
void writeConnectionText(const CUsbConnectionInfo& connection, const CUsbNode* node);
void writeEndpointText(const usb::UsbEndpointDescriptor& endpoint);

// Names of power states (16 characters each) and the debug port of a controller by PCI IDs
// (0 when none is known).
CString powerStateName(int state);
int debugPortNumber(uint32_t vendorId, uint32_t deviceId);
