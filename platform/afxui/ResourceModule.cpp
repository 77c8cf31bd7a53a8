// Finding the shared object of an address with the dynamic linker.
#include "afxui/ResourceModule.h"

#include <dlfcn.h>

namespace afxui {

const void* moduleOfAddress(const void* address) {
  if (!address) return nullptr;
  Dl_info info{};
  if (dladdr(address, &info) == 0) return nullptr;
  return info.dli_fbase;
}

}  // namespace afxui
