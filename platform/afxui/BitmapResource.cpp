// The registry of bitmap resources: 32-bit pixel rows by name and by number.
#include "afxui/BitmapResource.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

// Stores pictures as plain pixel rows, apart from any GDI object, and builds a new bitmap from
// them on each load. Registering copies the pixels into one of two maps, by name or by number, and
// loading looks them up there. One mutex guards both maps.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<BYTE> pixels;  // 32-bit blue, green, red, 0 rows, top first
};

struct Registry {
  std::mutex mutex;
  std::map<CString, Picture> byName;
  std::map<UINT, Picture> byId;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Names are folded to upper case on both storing and finding, so "Logo" and "LOGO" are one entry.
CString keyOf(const CString& name) {
  CString key = name;
  key.MakeUpper();
  return key;
}

bool copyOf(const CBitmap& bitmap, Picture& picture) {
  const CSize size = bitmap.GetBitmapDimension();
  if (size.cx <= 0 || size.cy <= 0) return false;
  picture.width = size.cx;
  picture.height = size.cy;
  // Widened before multiplying, so large sizes do not overflow int; 32 x 32 takes 4096 bytes.
  picture.pixels.resize(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * 4);
  bitmap.GetBitmapBits(static_cast<DWORD>(picture.pixels.size()), picture.pixels.data());
  return true;
}

BOOL load(CBitmap& bitmap, const Picture* picture) {
  // Tested before the old object is deleted, so a missing resource leaves the bitmap as it was.
  if (!picture) return FALSE;
  bitmap.DeleteObject();
  return bitmap.CreateBitmap(picture->width, picture->height, 1, 32, picture->pixels.data());
}

}  // namespace

namespace afxui {

void registerBitmapResource(const CString& name, const CBitmap& picture) {
  Picture p;
  if (!copyOf(picture, p)) return;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // A later registration of the same name replaces the earlier picture.
  r.byName[keyOf(name)] = std::move(p);
}

void registerBitmapResource(UINT id, const CBitmap& picture) {
  Picture p;
  if (!copyOf(picture, p)) return;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.byId[id] = std::move(p);
}

BOOL loadBitmapResource(CBitmap& bitmap, const CString& name) {
  Registry& r = registry();
  // Held through the load, since the picture is read in place from the map.
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(keyOf(name));
  return load(bitmap, it == r.byName.end() ? nullptr : &it->second);
}

BOOL loadBitmapResource(CBitmap& bitmap, UINT id) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byId.find(id);
  return load(bitmap, it == r.byId.end() ? nullptr : &it->second);
}

}  // namespace afxui
