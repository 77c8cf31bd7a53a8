// Internal to the layer (not for its users): the OpenGL 3.3 entry points it calls, loaded from
// the context provider, so that no GL library is linked and no GL header reaches the public
// headers.
#pragma once

#include <GL/glcorearb.h>

namespace d3d11gl {

// A forward declaration is enough here, because load takes the provider by reference and nothing
// in this header calls it or needs its size. The source that defines load has to include the full
// provider class, as Objects.h does for DeviceCore, which calls makeCurrent on it.
class GLContextProvider;

// The one list of GL functions the layer uses, written as an X macro: whoever expands it passes a
// macro taking a pointer type and a name, and gets one expansion for each entry. The type is the
// PFN typedef from glcorearb.h and the name is the GL name without its gl prefix, so glBufferData
// is BufferData. To add a function, add a line here and the struct below gains the member by
// itself. Keep the backslash on all lines but the last, and put no // comment inside, since the
// continuation would draw the following entries into it.
#define D3D11GL_GL_FUNCTIONS(X)                                                                     \
  X(PFNGLGETSTRINGPROC, GetString)                                                                  \
  X(PFNGLGETSTRINGIPROC, GetStringi)                                                                \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                              \
  X(PFNGLGETERRORPROC, GetError)                                                                    \
  X(PFNGLENABLEPROC, Enable)                                                                        \
  X(PFNGLDISABLEPROC, Disable)                                                                      \
  X(PFNGLVIEWPORTPROC, Viewport)                                                                    \
  X(PFNGLDEPTHRANGEPROC, DepthRange)                                                                \
  X(PFNGLFRONTFACEPROC, FrontFace)                                                                  \
  X(PFNGLCULLFACEPROC, CullFace)                                                                    \
  X(PFNGLPOLYGONMODEPROC, PolygonMode)                                                              \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                          \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                  \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                                                  \
  X(PFNGLCOLORMASKPROC, ColorMask)                                                                  \
  X(PFNGLSTENCILFUNCSEPARATEPROC, StencilFuncSeparate)                                              \
  X(PFNGLSTENCILOPSEPARATEPROC, StencilOpSeparate)                                                  \
  X(PFNGLSTENCILMASKPROC, StencilMask)                                                              \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                  \
  X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)                                          \
  X(PFNGLBLENDCOLORPROC, BlendColor)                                                                \
  X(PFNGLCLEARBUFFERFVPROC, ClearBufferfv)                                                          \
  X(PFNGLCLEARBUFFERFIPROC, ClearBufferfi)                                                          \
  X(PFNGLCLEARBUFFERIVPROC, ClearBufferiv)                                                          \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                          \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                \
  X(PFNGLBUFFERDATAPROC, BufferData)                                                                \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                          \
  X(PFNGLGETBUFFERSUBDATAPROC, GetBufferSubData)                                                    \
  X(PFNGLBINDBUFFERBASEPROC, BindBufferBase)                                                        \
  X(PFNGLCOPYBUFFERSUBDATAPROC, CopyBufferSubData)                                                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                      \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                      \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                      \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                    \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                              \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)                                        \
  X(PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC, DrawElementsInstancedBaseVertex)                      \
  X(PFNGLCREATESHADERPROC, CreateShader)                                                            \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                            \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                                          \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                              \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                    \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                                            \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                          \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                                            \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                              \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                            \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                  \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                          \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                \
  X(PFNGLGETUNIFORMBLOCKINDEXPROC, GetUniformBlockIndex)                                            \
  X(PFNGLUNIFORMBLOCKBINDINGPROC, UniformBlockBinding)                                              \
  X(PFNGLGETACTIVEUNIFORMBLOCKIVPROC, GetActiveUniformBlockiv)                                      \
  X(PFNGLGETACTIVEUNIFORMSIVPROC, GetActiveUniformsiv)                                              \
  X(PFNGLGETACTIVEUNIFORMNAMEPROC, GetActiveUniformName)                                            \
  X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                                                    \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                  \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                                              \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                        \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                                              \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                          \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                          \
  X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                                            \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                          \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                              \
  X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                              \
  X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                        \
  X(PFNGLBINDSAMPLERPROC, BindSampler)                                                              \
  X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                                  \
  X(PFNGLSAMPLERPARAMETERFPROC, SamplerParameterf)                                                  \
  X(PFNGLSAMPLERPARAMETERFVPROC, SamplerParameterfv)                                                \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                      \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                      \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                            \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                        \
  X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                                              \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                                                \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                                                \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                      \
  X(PFNGLFLUSHPROC, Flush)

// The entry points, called as gl.Name(...). ClipControl (GL 4.5 or ARB_clip_control) may be
// null; every other one is there in a 3.3 context.
struct GlFunctions {
// Turns one list entry into a data member: X(PFNGLENABLEPROC, Enable) becomes "PFNGLENABLEPROC
// Enable = nullptr;". The semicolon belongs to this macro, so the entries need no separator in the
// list. Each pointer starts as null, so a table that was never loaded holds no random addresses,
// and a missing entry can be told from a loaded one by comparing with null. Calling through a
// member before load has filled it is a null call, so load has to come first, with the provider's
// context current.
#define D3D11GL_DECLARE(type, name) type name = nullptr;
  // Expands to one pointer member per entry, in list order, which is why no semicolon follows it.
  // An entry listed twice would declare the same member twice and stop the build. The helper macro
  // is undefined right after, while the list macro stays defined so that other code can walk the
  // same names. ClipControl is declared by hand and kept out of the list because it is allowed to
  // stay null: code that uses it must test it first, which the listed functions do not need once
  // load has returned true. DeviceCore holds this struct by value, so each core has its own table.
  D3D11GL_GL_FUNCTIONS(D3D11GL_DECLARE)
#undef D3D11GL_DECLARE
  PFNGLCLIPCONTROLPROC ClipControl = nullptr;

  // Loads every entry point from the provider's current context; false names the first missing
  // one in *missing.
  bool load(GLContextProvider& provider, const char** missing);
};

}  // namespace d3d11gl
