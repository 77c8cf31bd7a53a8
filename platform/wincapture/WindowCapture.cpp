/*
 * Finds a shown window by its title on the X server and copies its pixels into the caller's
 * buffer. The search walks the window tree level by level from each screen's root and yields a
 * window id; geometry, pixel format and image are then checked for that id. Each request waits at
 * once for its reply, and a null reply counts as a failure or a miss, because a window can vanish
 * between two requests. The output is written only after the last check, so an early return leaves
 * it as it was.
 */
#include "wincapture/WindowCapture.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace wincapture {

namespace {

// xcb hands out replies from malloc and leaves them to the caller, hence free as the deleter; a
// null reply is held without a call to it.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> owned(T* reply) {
  return Reply<T>(reply, &std::free);
}

struct Connection {
  Connection() : c(xcb_connect(nullptr, nullptr)) {}
  ~Connection() {
    if (c) xcb_disconnect(c);
  }
  // xcb_connect returns an object even when the connection failed, so the error state has to be
  // asked for as well.
  bool ok() const { return c && !xcb_connection_has_error(c); }
  xcb_connection_t* c;
};

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  // The 1 asks for an existing atom only: a name no client has used yet gives XCB_ATOM_NONE, and
  // titleOf then goes straight to WM_NAME.
  auto reply = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr));
  return reply ? reply->atom : XCB_ATOM_NONE;
}

// The window's title: _NET_WM_NAME (UTF-8) when it has one, else WM_NAME (Latin-1).
bool titleOf(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netName, xcb_atom_t utf8, CString& title) {
  if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE) {
    // The length counts 4-byte units, so at most 4096 bytes of a title are fetched.
    auto r = owned(xcb_get_property_reply(c, xcb_get_property(c, 0, w, netName, utf8, 0, 1024), nullptr));
    if (r && r->type == utf8 && r->format == 8) {
      const int n = xcb_get_property_value_length(r.get());
      title = CString(std::string(static_cast<const char*>(xcb_get_property_value(r.get())), n).c_str());
      return true;
    }
  }
  auto r = owned(xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 1024), nullptr));
  if (!r || r->format != 8 || r->type == XCB_ATOM_NONE) return false;
  const int n = xcb_get_property_value_length(r.get());
  const auto* bytes = static_cast<const unsigned char*>(xcb_get_property_value(r.get()));
  std::u16string text;
  // Latin-1 bytes equal their code points: 0xFC becomes U+00FC. Through a signed char it would
  // turn into 0xFFFC.
  for (int i = 0; i < n; ++i) text.push_back(static_cast<char16_t>(bytes[i]));
  title = CString(text.c_str());
  return true;
}

// Viewable means that the window and all its ancestors are mapped; an input-only window has no
// pixels to copy.
bool viewable(xcb_connection_t* c, xcb_window_t w) {
  auto r = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
  return r && r->map_state == XCB_MAP_STATE_VIEWABLE && r->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
}

std::vector<xcb_window_t> childrenOf(xcb_connection_t* c, xcb_window_t w) {
  auto r = owned(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
  if (!r) return {};
  const xcb_window_t* k = xcb_query_tree_children(r.get());
  return std::vector<xcb_window_t>(k, k + xcb_query_tree_children_length(r.get()));
}

// The top-level windows titled `title`: children of the root, and the clients that window
// managers put one or two levels down inside their frames.
xcb_window_t findTitled(xcb_connection_t* c, xcb_window_t root, const CString& title) {
  const xcb_atom_t netName = atom(c, "_NET_WM_NAME"), utf8 = atom(c, "UTF8_STRING");
  // The topmost window is last in the stacking order: look from there.
  std::vector<xcb_window_t> level = childrenOf(c, root);
  // Depth 0 holds the root's children, depths 1 and 2 the windows inside frames that have no title
  // themselves.
  for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
    std::vector<xcb_window_t> next;
    for (auto it = level.rbegin(); it != level.rend(); ++it) {
      CString name;
      if (titleOf(c, *it, netName, utf8, name)) {
        // A hidden window with the right title does not end the search; another one may be shown.
        if (name == title && viewable(c, *it)) return *it;
        continue;  // a named window's children are its own controls, not other programs
      }
      const std::vector<xcb_window_t> inner = childrenOf(c, *it);
      next.insert(next.end(), inner.begin(), inner.end());
    }
    level.swap(next);
  }
  return XCB_WINDOW_NONE;
}

}  // namespace

bool captureWindowByTitle(const CString& title, WindowImage& out, CString* why) {
  auto fail = [why](const char* text) {
    if (why) *why = CString(text);
    return false;
  };
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return fail("No X display.");
  Connection x;
  if (!x.ok()) return fail("The X display cannot be reached.");
  const xcb_setup_t* setup = xcb_get_setup(x.c);
  xcb_window_t window = XCB_WINDOW_NONE;
  for (auto s = xcb_setup_roots_iterator(setup); s.rem && window == XCB_WINDOW_NONE; xcb_screen_next(&s))
    window = findTitled(x.c, s.data->root, title);
  if (window == XCB_WINDOW_NONE) return fail("No window has that title.");

  auto geometry = owned(xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, window), nullptr));
  if (!geometry || geometry->width == 0 || geometry->height == 0) return fail("The window has no client area.");
  const int w = geometry->width, h = geometry->height;
  // The bits of each pixel at the window's depth: only the 24- and 32-bit true-colour layouts,
  // 32 bits a pixel, are taken.
  int bitsPerPixel = 0, pad = 0;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == geometry->depth) bitsPerPixel = f.data->bits_per_pixel, pad = f.data->scanline_pad;
  if ((geometry->depth != 24 && geometry->depth != 32) || bitsPerPixel != 32 || pad % 32 != 0)
    return fail("The window's pixel layout is not a 32-bit one.");
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return fail("The X server sends pixels high byte first.");

  xcb_generic_error_t* error = nullptr;
  auto image = owned(xcb_get_image_reply(
      x.c, xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, w, h, ~0u), &error));
  std::free(error);
  if (!image) return fail("The window's pixels cannot be read.");
  // At 32 bits a pixel a row needs no filler: a width of 37 gives 148 bytes, and 23 such rows
  // 3404.
  const size_t stride = size_t(w) * 4;
  if (size_t(xcb_get_image_data_length(image.get())) < stride * size_t(h)) return fail("The window's pixels are short.");
  const uint8_t* data = xcb_get_image_data(image.get());
  out.width = w;
  out.height = h;
  out.bgra.assign(data, data + stride * size_t(h));
  // At depth 24 the fourth byte of a pixel carries no colour, so every alpha byte is set to
  // opaque.
  for (size_t i = 3; i < out.bgra.size(); i += 4) out.bgra[i] = 0xFF;
  return true;
}

}  // namespace wincapture
