// The shader table: the embedded GLSL stages and the input layouts of the six pairs.
#include "render3d/d3d_11/MShader.h"

#include <cstring>
#include <new>

// A const array at namespace scope is local to its source file unless declared extern. These stand
// outside the unnamed namespace so that they refer to the definitions made elsewhere.
extern const char kMShaderVertex0[], kMShaderVertex1[], kMShaderVertex2[], kMShaderVertex3[], kMShaderVertex4[],
    kMShaderVertex5[];
extern const char kMShaderPixel0[], kMShaderPixel1[], kMShaderPixel2[], kMShaderPixel3[], kMShaderPixel4[],
    kMShaderPixel5[];

namespace {

const char* const kVertex[6] = {kMShaderVertex0, kMShaderVertex1, kMShaderVertex2,
                                kMShaderVertex3, kMShaderVertex4, kMShaderVertex5};
const char* const kPixel[6] = {kMShaderPixel0, kMShaderPixel1, kMShaderPixel2,
                               kMShaderPixel3, kMShaderPixel4, kMShaderPixel5};

// The unsigned cast lets one comparison refuse negative indices too: -1 becomes 4294967295. The
// size leaves out the terminating zero, and the text is static, so the caller must not free it.
const void* stage(const char* const (&table)[6], int index, size_t& size) {
  size = 0;
  if (unsigned(index) > 5u) return nullptr;
  size = std::strlen(table[index]);
  return table[index];
}

constexpr DXGI_FORMAT kF4 = DXGI_FORMAT_R32G32B32A32_FLOAT;
constexpr DXGI_FORMAT kF2 = DXGI_FORMAT_R32G32_FLOAT;
constexpr UINT kAppend = D3D11_APPEND_ALIGNED_ELEMENT;
constexpr D3D11_INPUT_CLASSIFICATION kVtx = D3D11_INPUT_PER_VERTEX_DATA;

// Layout 0 reads the 32-byte vertices of type-0 buffers (position, then the normal at byte 16),
// which pair 0 lights with; layout 5 starts its colour at byte 12, right after a three-float
// position.
const D3D11_INPUT_ELEMENT_DESC kLayout0[] = {{"POSITION", 0, kF4, 0, 0, kVtx, 0}, {"NORMAL", 0, kF4, 0, 16, kVtx, 0}};
// Appended elements follow each other without gaps: offsets 0, 16 and 32, or 48 bytes in all, the
// stride CMMesh gives its vertex buffer.
const D3D11_INPUT_ELEMENT_DESC kLayout1[] = {{"POSITION", 0, kF4, 0, kAppend, kVtx, 0},
                                             {"NORMAL", 0, kF4, 0, kAppend, kVtx, 0},
                                             {"COLOR", 0, kF4, 0, kAppend, kVtx, 0}};
// The two colours share a semantic name and differ in its index, 0 at byte 32 and 1 at byte 48,
// for a 64-byte vertex.
const D3D11_INPUT_ELEMENT_DESC kLayout3[] = {{"POSITION", 0, kF4, 0, kAppend, kVtx, 0},
                                             {"NORMAL", 0, kF4, 0, kAppend, kVtx, 0},
                                             {"COLOR", 0, kF4, 0, kAppend, kVtx, 0},
                                             {"COLOR", 1, kF4, 0, kAppend, kVtx, 0}};
// The texture coordinate has two floats at byte 32, so a vertex takes 40 bytes.
const D3D11_INPUT_ELEMENT_DESC kLayout4[] = {{"POSITION", 0, kF4, 0, kAppend, kVtx, 0},
                                             {"NORMAL", 0, kF4, 0, kAppend, kVtx, 0},
                                             {"TEXCOORD", 0, kF2, 0, kAppend, kVtx, 0}};
const D3D11_INPUT_ELEMENT_DESC kLayout5[] = {{"POSITION", 0, kF4, 0, 0, kVtx, 0}, {"COLOR", 0, kF4, 0, 12, kVtx, 0}};

struct Layout {
  const D3D11_INPUT_ELEMENT_DESC* elements;
  unsigned count;
};
// The position in this table is the shader index, and each count must equal the length of its
// array. Pairs 1 and 2 share one layout.
const Layout kLayouts[6] = {{kLayout0, 2}, {kLayout1, 3}, {kLayout1, 3}, {kLayout3, 4}, {kLayout4, 3}, {kLayout5, 2}};

}  // namespace

const void* CMShader::getVtxShadByteCodeSz(int index, size_t& size) { return stage(kVertex, index, size); }

const void* CMShader::getPxlShadByteCodeSz(int index, size_t& size) { return stage(kPixel, index, size); }

D3D11_INPUT_ELEMENT_DESC* CMShader::getD3d11InpElmLayout(int index, unsigned& count) {
  count = 0;
  if (unsigned(index) > 5u) return nullptr;
  const Layout& layout = kLayouts[index];
  // The caller gets its own copy because it calls delete[] on the result, which the static tables
  // could not stand. The semantic names inside still point at string literals and are not to be
  // freed. If memory runs out, the result is null and the count stays 0.
  auto* elements = new (std::nothrow) D3D11_INPUT_ELEMENT_DESC[layout.count];
  if (!elements) return nullptr;
  std::memcpy(elements, layout.elements, layout.count * sizeof(D3D11_INPUT_ELEMENT_DESC));
  count = layout.count;
  return elements;
}
