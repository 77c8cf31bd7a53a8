// Loads the layer's GL entry points through the context provider.
#include "d3d11gl/GlFunctions.h"

#include "d3d11gl/GLContextProvider.h"

namespace d3d11gl {

// Fills the table of GL entry points, stopping at the first required one that comes back null and
// naming it in *missing. ClipControl is optional: it may stay null and the load still succeeds.
bool GlFunctions::load(GLContextProvider& provider, const char** missing) {
// One name serves as both member and lookup string, prefixed with "gl".
#define D3D11GL_LOAD(type, name)                                             \
  name = reinterpret_cast<type>(provider.getProcAddress("gl" #name));        \
  if (!name) {                                                               \
    if (missing) *missing = "gl" #name;                                      \
    return false;                                                            \
  }
  D3D11GL_GL_FUNCTIONS(D3D11GL_LOAD)
#undef D3D11GL_LOAD
  ClipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(provider.getProcAddress("glClipControl"));
  return true;
}

}  // namespace d3d11gl
