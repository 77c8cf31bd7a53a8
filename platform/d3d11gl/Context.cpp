// The immediate context: keeps what is bound, as Direct3D does, and applies the whole pipeline
// state to GL at each draw (the engine draws few, large batches, so this costs little).
#include "d3d11gl/D3D11.h"

#include "d3d11gl/Objects.h"

#include <algorithm>
#include <cstring>

namespace d3d11gl {

namespace {

// Records Direct3D 11 bindings and turns them into OpenGL state when something is drawn. The
// setters store references and values; OMSetRenderTargets also attaches the views to the context's
// own framebuffer at once. Draw calls go through prepareDraw, which refuses incomplete bindings,
// gets a program for the shader pair and sets the GL state the draw depends on, so clears and
// copies may leave GL masks and framebuffer bindings changed. Map hands out a resource's CPU
// memory, and Unmap sends it to the GL object where there is one. GL work is skipped when
// core_->current() is false.
constexpr UINT kSlots = 16;
// Texture and sampler slots, fewer than the 16 kept for vertex and constant buffers. Bindings past
// either limit are dropped without an error.
constexpr UINT kTextureSlots = 8;

// D3D11_COMPARISON_ALWAYS has no case of its own: it takes the default, as does a value outside
// the enum.
GLenum glCompare(D3D11_COMPARISON_FUNC f) {
  switch (f) {
    case D3D11_COMPARISON_NEVER: return GL_NEVER;
    case D3D11_COMPARISON_LESS: return GL_LESS;
    case D3D11_COMPARISON_EQUAL: return GL_EQUAL;
    case D3D11_COMPARISON_LESS_EQUAL: return GL_LEQUAL;
    case D3D11_COMPARISON_GREATER: return GL_GREATER;
    case D3D11_COMPARISON_NOT_EQUAL: return GL_NOTEQUAL;
    case D3D11_COMPARISON_GREATER_EQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// The names cross over between the two APIs: Direct3D's plain INCR and DECR wrap, while GL's plain
// GL_INCR and GL_DECR clamp. With an 8-bit stencil at 255, INCR_SAT stays at 255 and INCR goes to
// 0.
GLenum glStencilOp(D3D11_STENCIL_OP op) {
  switch (op) {
    case D3D11_STENCIL_OP_ZERO: return GL_ZERO;
    case D3D11_STENCIL_OP_REPLACE: return GL_REPLACE;
    case D3D11_STENCIL_OP_INCR_SAT: return GL_INCR;
    case D3D11_STENCIL_OP_DECR_SAT: return GL_DECR;
    case D3D11_STENCIL_OP_INVERT: return GL_INVERT;
    case D3D11_STENCIL_OP_INCR: return GL_INCR_WRAP;
    case D3D11_STENCIL_OP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

// Serves both the colour and the alpha factors. In an alpha slot GL takes the alpha part of the
// colour factors, so GL_CONSTANT_COLOR there means blendFactor_[3]. Values without a case become
// GL_ONE.
GLenum glBlend(D3D11_BLEND b) {
  switch (b) {
    case D3D11_BLEND_ZERO: return GL_ZERO;
    case D3D11_BLEND_SRC_COLOR: return GL_SRC_COLOR;
    case D3D11_BLEND_INV_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3D11_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case D3D11_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3D11_BLEND_DEST_ALPHA: return GL_DST_ALPHA;
    case D3D11_BLEND_INV_DEST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3D11_BLEND_DEST_COLOR: return GL_DST_COLOR;
    case D3D11_BLEND_INV_DEST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3D11_BLEND_SRC_ALPHA_SAT: return GL_SRC_ALPHA_SATURATE;
    case D3D11_BLEND_BLEND_FACTOR: return GL_CONSTANT_COLOR;
    case D3D11_BLEND_INV_BLEND_FACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
  }
}

// GL_FUNC_SUBTRACT is source minus destination and the reverse form is destination minus source.
// GL_MIN and GL_MAX ignore the blend factors.
GLenum glBlendOp(D3D11_BLEND_OP op) {
  switch (op) {
    case D3D11_BLEND_OP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3D11_BLEND_OP_REV_SUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3D11_BLEND_OP_MIN: return GL_MIN;
    case D3D11_BLEND_OP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The attachment point has to match the format: a texture with stencil bits goes on the combined
// point, a depth-only one on the depth point. Detaching must use the same point as attaching.
GLenum depthAttachment(const Texture2D& t) {
  return t.fmt.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

// Gets from the interface pointer to the implementing class without a run-time check, so T must be
// the object's real class. Null stays null, which prepareDraw relies on for empty slots.
template <class T, class I>
T* impl(I* p) {
  return static_cast<T*>(p);
}

class Context final : public ContextBase {
 public:
  // Without a current GL context vao_ and fbo_ stay 0. The blend factor is filled here because its
  // declaration has no initial value; 1 in each channel is also what a null factor gives in
  // OMSetBlendState.
  Context(std::shared_ptr<DeviceCore> core, ID3D11Device* device) : core_(std::move(core)), device_(device) {
    if (core_->current()) {
      core_->gl.GenVertexArrays(1, &vao_);
      core_->gl.GenFramebuffers(1, &fbo_);
    }
    std::fill(std::begin(blendFactor_), std::end(blendFactor_), 1.0f);
  }
  // GL ignores the name 0 when deleting, so this also holds when the constructor created nothing.
  ~Context() override {
    if (core_->current()) {
      core_->gl.DeleteVertexArrays(1, &vao_);
      core_->gl.DeleteFramebuffers(1, &fbo_);
    }
  }

  // Answers for ID3D11DeviceContext and the interfaces it extends. The reference added for the
  // caller is counted on the device.
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (!implements<ID3D11DeviceContext>(riid)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *out = static_cast<ID3D11DeviceContext*>(this);
    return S_OK;
  }
  // The context has no count of its own: its references are the device's, so a caller holding just
  // the context keeps the device alive. Releasing never deletes the context directly; its storage
  // belongs to the unique_ptr from makeContext.
  ULONG AddRef() override { return device_->AddRef(); }
  ULONG Release() override { return device_->Release(); }
  void GetDevice(ID3D11Device** device) override {
    if (!device) return;
    *device = device_;
    device_->AddRef();
  }

  // Like the other setters, takes a reference through ComPtr, so the caller may release its own
  // afterwards. Null unbinds.
  void IASetInputLayout(ID3D11InputLayout* layout) override { layout_ = layout; }
  void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                          const UINT* offsets) override {
    // Start 14 with count 4 sets slots 14 and 15 and drops the other two. A null array clears the
    // slots in the range instead of leaving them alone.
    for (UINT i = 0; i < count && start + i < kSlots; ++i) {
      vb_[start + i] = buffers ? buffers[i] : nullptr;
      strides_[start + i] = strides ? strides[i] : 0;
      offsets_[start + i] = offsets ? offsets[i] : 0;
    }
  }
  // The format is stored unchecked; drawElements draws nothing unless it is R16_UINT or R32_UINT.
  void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override {
    ib_ = buffer;
    ibFormat_ = format;
    ibOffset_ = offset;
  }
  void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override { topology_ = topology; }
  void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const*, UINT) override { vs_ = shader; }
  void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const*, UINT) override { ps_ = shader; }
  // Both stages share GL's binding points: slot N of either is binding N.
  void VSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override {
    setConstantBuffers(start, count, buffers);
  }
  void PSSetConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) override {
    setConstantBuffers(start, count, buffers);
  }
  void PSSetShaderResources(UINT start, UINT count, ID3D11ShaderResourceView* const* views) override {
    for (UINT i = 0; i < count && start + i < kTextureSlots; ++i) srv_[start + i] = views ? views[i] : nullptr;
  }
  void PSSetSamplers(UINT start, UINT count, ID3D11SamplerState* const* samplers) override {
    for (UINT i = 0; i < count && start + i < kTextureSlots; ++i) sampler_[start + i] = samplers ? samplers[i] : nullptr;
  }
  void RSSetState(ID3D11RasterizerState* state) override { rs_ = state; }
  void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) override {
    // The stored list takes the new count, so a count of 0 empties it and later draws are refused.
    // prepareDraw uses the first entry.
    viewports_.assign(viewports, viewports + std::min<UINT>(count, kSlots));
  }
  void RSGetViewports(UINT* count, D3D11_VIEWPORT* viewports) override {
    if (!count) return;
    // With a null array this is a query for the number stored. Otherwise *count is the size of the
    // caller's array, and entries beyond the stored ones are zeroed.
    if (!viewports) {
      *count = UINT(viewports_.size());
      return;
    }
    for (UINT i = 0; i < *count; ++i) viewports[i] = i < viewports_.size() ? viewports_[i] : D3D11_VIEWPORT{};
  }
  void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depth) override {
    // Slots from count upwards are unbound, so one call replaces the complete set of targets:
    // setting 1 view after 3 clears slots 1 and 2.
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) rtv_[i] = i < count && views ? views[i] : nullptr;
    dsv_ = depth;
    // Attaching happens here and not at the draw; prepareDraw just binds fbo_ and checks that it
    // is complete.
    attachTargets();
  }
  void OMGetRenderTargets(UINT count, ID3D11RenderTargetView** views, ID3D11DepthStencilView** depth) override {
    for (UINT i = 0; views && i < count; ++i) {
      // Each view handed out carries a new reference that the caller must release. Entries past
      // the last target slot are set to null, so the caller's whole array is filled.
      views[i] = nullptr;
      if (i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT) rtv_[i].CopyTo(&views[i]);
    }
    if (depth) dsv_.CopyTo(depth);
  }
  void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) override {
    ds_ = state;
    stencilRef_ = stencilRef;
  }
  void OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT) override {
    blend_ = state;
    // A null factor means 1 in each channel, as in Direct3D.
    for (int i = 0; i < 4; ++i) blendFactor_[i] = factor ? factor[i] : 1.0f;
  }

  void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) override {
    if (!view || !colour || !core_->current()) return;
    GlFunctions& gl = core_->gl;
    Texture2D* t = impl<RenderTargetView>(view)->tex();
    // Clears through a scratch framebuffer, so the view need not be bound and the attachments of
    // fbo_ stay as they are.
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, core_->scratchFbo[0]);
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name, 0);
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    gl.DrawBuffers(1, &buffer);
    // GL clears obey the scissor test and the colour mask. Without these two lines, a mask left by
    // the last draw would keep channels from being cleared.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.ClearBufferfv(GL_COLOR, 0, colour);
    // Detached again so that the next user of the scratch framebuffer does not find this texture
    // beside its own attachment.
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  }

  void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) override {
    if (!view || !core_->current()) return;
    GlFunctions& gl = core_->gl;
    Texture2D* t = impl<DepthStencilView>(view)->tex();
    const GLenum attachment = depthAttachment(*t);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, core_->scratchFbo[0]);
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, t->name, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment here, so drawing to colour is turned off.
    gl.DrawBuffers(1, &none);
    gl.Disable(GL_SCISSOR_TEST);
    // Depth and stencil clears obey the write masks, and an earlier draw may have left them
    // closed. prepareDraw sets each mask again when its test is enabled.
    gl.DepthMask(GL_TRUE);
    gl.StencilMask(0xff);
    // Three cases: both parts in one call, depth alone, stencil alone. A depth clear on a combined
    // format leaves the stencil values in place, and asking for stencil on a format without it has
    // no effect.
    if ((flags & D3D11_CLEAR_DEPTH) && (flags & D3D11_CLEAR_STENCIL) && t->fmt.stencil) {
      gl.ClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil);
    } else if (flags & D3D11_CLEAR_DEPTH) {
      gl.ClearBufferfv(GL_DEPTH, 0, &depth);
    } else if ((flags & D3D11_CLEAR_STENCIL) && t->fmt.stencil) {
      // GL takes the stencil value as a GLint, so the byte is widened first.
      const GLint s = stencil;
      gl.ClearBufferiv(GL_STENCIL, 0, &s);
    }
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
  }

  void Draw(UINT vertexCount, UINT startVertex) override {
    GLenum mode = 0;
    // The count is tested first, so an empty draw changes no GL state.
    if (vertexCount == 0 || !prepareDraw(&mode)) return;
    core_->gl.DrawArrays(mode, GLint(startVertex), GLsizei(vertexCount));
  }

  void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) override {
    drawElements(indexCount, 1, startIndex, baseVertex);
  }

  void DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndex, INT baseVertex,
                            UINT startInstance) override {
    // The GL calls in drawElements take no first instance, so a nonzero one draws nothing.
    if (startInstance != 0) return;
    drawElements(indexCountPerInstance, instanceCount, startIndex, baseVertex);
  }

  void UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* data,
                         UINT rowPitch, UINT) override {
    if (!resource || !data || subresource != 0 || !core_->current()) return;
    GlFunctions& gl = core_->gl;
    if (Buffer* b = asBuffer(resource)) {
      // Dynamic buffers are written through Map, and immutable ones not at all.
      if (b->desc.Usage != D3D11_USAGE_DEFAULT && b->desc.Usage != D3D11_USAGE_STAGING) return;
      UINT from = 0, to = b->desc.ByteWidth;
      if (box) {
        // A constant buffer is always updated whole.
        if (b->desc.BindFlags & D3D11_BIND_CONSTANT_BUFFER) return;
        // For a buffer the box is a byte range, with right exclusive: left 16 and right 48 writes
        // 32 bytes at offset 16. Empty ranges and ranges past the end are ignored.
        from = box->left, to = box->right;
        if (from >= to || to > b->desc.ByteWidth) return;
      }
      // A buffer with a GL name is written on the GL side; one without lives in its CPU memory.
      if (b->name) {
        gl.BindBuffer(GL_COPY_WRITE_BUFFER, b->name);
        gl.BufferSubData(GL_COPY_WRITE_BUFFER, from, to - from, data);
        gl.BindBuffer(GL_COPY_WRITE_BUFFER, 0);
      } else {
        std::memcpy(b->memory.data() + from, data, to - from);
      }
      return;
    }
    Texture2D* t = asTexture(resource);
    if (!t || t->desc.Usage != D3D11_USAGE_DEFAULT || !t->name) return;
    UINT left = 0, top = 0, right = t->desc.Width, bottom = t->desc.Height;
    if (box) left = box->left, top = box->top, right = box->right, bottom = box->bottom;
    // The box must be non-empty and lie inside the texture. Since left < right <= Width, the
    // unsigned subtractions below cannot wrap.
    if (left >= right || top >= bottom || right > t->desc.Width || bottom > t->desc.Height) return;
    // A row pitch of 0 means tightly packed rows. GL wants the row length in pixels, hence the
    // division and the need for a whole number of them: a 64-pixel box at 4 bytes with pitch 512
    // gives a row length of 128.
    const UINT pitch = rowPitch ? rowPitch : (right - left) * t->fmt.bytes;
    if (pitch % t->fmt.bytes) return;
    // With an unpack buffer bound, GL would read data as an offset into that buffer and not as a
    // pointer.
    gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    gl.BindTexture(GL_TEXTURE_2D, t->name);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch / t->fmt.bytes));
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, GLint(left), GLint(top), GLsizei(right - left), GLsizei(bottom - top),
                     t->fmt.format, t->fmt.type, data);
    // The row length is global GL state; left set, it would skew later uploads that expect tight
    // rows.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
  }

  HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT,
              D3D11_MAPPED_SUBRESOURCE* mapped) override {
    // The result is cleared before the checks, so a failed call leaves a null pData.
    if (mapped) *mapped = {};
    if (!resource || !mapped || subresource != 0) return E_INVALIDARG;
    if (Buffer* b = asBuffer(resource)) {
      // A resource can be mapped once at a time; a second Map fails until Unmap.
      if (b->mapped || !mapAllowed(b->desc.Usage, b->desc.CPUAccessFlags, type, true)) return E_INVALIDARG;
      b->mapped = true;
      b->mapType = type;
      // The caller gets CPU memory and no GL call is made, so mapping does not wait for the GPU.
      // The pointer is meant for use until Unmap.
      mapped->pData = b->memory.data();
      mapped->RowPitch = mapped->DepthPitch = b->desc.ByteWidth;
      return S_OK;
    }
    Texture2D* t = asTexture(resource);
    if (!t || t->mapped || !mapAllowed(t->desc.Usage, t->desc.CPUAccessFlags, type, false)) return E_INVALIDARG;
    t->mapped = true;
    t->mapType = type;
    mapped->pData = t->memory.data();
    mapped->RowPitch = t->rowPitch();
    mapped->DepthPitch = t->rowPitch() * t->desc.Height;
    return S_OK;
  }

  void Unmap(ID3D11Resource* resource, UINT subresource) override {
    if (!resource || subresource != 0) return;
    GlFunctions& gl = core_->gl;
    if (Buffer* b = asBuffer(resource)) {
      if (!b->mapped) return;
      b->mapped = false;
      // A read-only mapping has nothing to send. Otherwise the whole buffer is uploaded, however
      // little the caller wrote, including after WRITE_NO_OVERWRITE.
      if (b->name && b->mapType != D3D11_MAP_READ && core_->current()) {
        gl.BindBuffer(GL_COPY_WRITE_BUFFER, b->name);
        gl.BufferSubData(GL_COPY_WRITE_BUFFER, 0, b->desc.ByteWidth, b->memory.data());
        gl.BindBuffer(GL_COPY_WRITE_BUFFER, 0);
      }
      return;
    }
    Texture2D* t = asTexture(resource);
    if (!t || !t->mapped) return;
    t->mapped = false;
    if (t->name && core_->current()) uploadTexture(*t, t->memory.data());
  }

  void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) override {
    if (!destination || !source || destination == source || !core_->current()) return;
    GlFunctions& gl = core_->gl;
    Buffer* db = asBuffer(destination);
    Buffer* sb = asBuffer(source);
    // A buffer paired with a texture fails this test and then stops below, where asTexture gives
    // null for the buffer.
    if (db && sb) {
      const UINT n = db->desc.ByteWidth;
      if (n != sb->desc.ByteWidth || db->desc.Usage == D3D11_USAGE_IMMUTABLE) return;
      // Four cases, by which side has a GL object: copy on the GPU, read back, upload, or plain
      // memory copy. The GPU copy needs separate read and write binding points.
      if (sb->name && db->name) {
        gl.BindBuffer(GL_COPY_READ_BUFFER, sb->name);
        gl.BindBuffer(GL_COPY_WRITE_BUFFER, db->name);
        gl.CopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, n);
      } else if (sb->name) {
        gl.BindBuffer(GL_COPY_READ_BUFFER, sb->name);
        // Reading back makes the CPU wait until earlier GL commands that write the buffer have
        // finished.
        gl.GetBufferSubData(GL_COPY_READ_BUFFER, 0, n, db->memory.data());
      } else if (db->name) {
        gl.BindBuffer(GL_COPY_WRITE_BUFFER, db->name);
        gl.BufferSubData(GL_COPY_WRITE_BUFFER, 0, n, sb->memory.data());
      } else {
        std::memcpy(db->memory.data(), sb->memory.data(), n);
      }
      gl.BindBuffer(GL_COPY_READ_BUFFER, 0);
      gl.BindBuffer(GL_COPY_WRITE_BUFFER, 0);
      return;
    }
    Texture2D* dt = asTexture(destination);
    Texture2D* st = asTexture(source);
    // Sizes and formats must match exactly, so no branch below scales or converts.
    if (!dt || !st || dt->desc.Width != st->desc.Width || dt->desc.Height != st->desc.Height ||
        dt->desc.Format != st->desc.Format || dt->desc.Usage == D3D11_USAGE_IMMUTABLE)
      return;
    const GLsizei w = GLsizei(st->desc.Width), h = GLsizei(st->desc.Height);
    if (st->name && !dt->name) {
      readBack(*st, dt->memory.data());
    } else if (st->name && dt->name) {
      // Copies by blitting between two scratch framebuffers, one for reading and one for drawing.
      // Both sides can share one attachment point because the formats are equal.
      const GLenum attachment = st->fmt.depth ? depthAttachment(*st) : GL_COLOR_ATTACHMENT0;
      gl.BindFramebuffer(GL_READ_FRAMEBUFFER, core_->scratchFbo[1]);
      gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, st->name, 0);
      gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, core_->scratchFbo[0]);
      gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, dt->name, 0);
      const GLenum buffer = st->fmt.depth ? GL_NONE : GL_COLOR_ATTACHMENT0;
      gl.ReadBuffer(buffer);
      gl.DrawBuffers(1, &buffer);
      // The scissor test would crop the blit.
      gl.Disable(GL_SCISSOR_TEST);
      const GLbitfield mask = st->fmt.depth ? (GL_DEPTH_BUFFER_BIT | (st->fmt.stencil ? GL_STENCIL_BUFFER_BIT : 0))
                                            : GL_COLOR_BUFFER_BIT;
      // Source and destination rectangles are the same size, so nothing is filtered; GL also
      // demands GL_NEAREST when the mask includes depth or stencil.
      gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, mask, GL_NEAREST);
      gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
      gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
    } else if (dt->name) {
      uploadTexture(*dt, st->memory.data());
    } else {
      std::memcpy(dt->memory.data(), st->memory.data(), dt->memory.size());
    }
  }

  // Returns the bindings to their initial values and drops the references they hold.
  void ClearState() override {
    layout_ = nullptr;
    for (UINT i = 0; i < kSlots; ++i) vb_[i] = nullptr, strides_[i] = offsets_[i] = 0, cb_[i] = nullptr;
    ib_ = nullptr;
    ibFormat_ = DXGI_FORMAT_UNKNOWN;
    ibOffset_ = 0;
    topology_ = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
    vs_ = nullptr;
    ps_ = nullptr;
    for (UINT i = 0; i < kTextureSlots; ++i) srv_[i] = nullptr, sampler_[i] = nullptr;
    rs_ = nullptr;
    ds_ = nullptr;
    stencilRef_ = 0;
    blend_ = nullptr;
    std::fill(std::begin(blendFactor_), std::end(blendFactor_), 1.0f);
    viewports_.clear();
    // Goes through the setter so that the textures are also detached from fbo_, not just forgotten
    // here.
    OMSetRenderTargets(0, nullptr, nullptr);
  }

  void Flush() override {
    if (core_->current()) core_->gl.Flush();
  }

 private:
  // Asks the object for the interface first, so that the cast is made just for a real buffer; null
  // means another kind of resource. The reference gained is released on return, so the result is
  // valid only while the caller's own reference lasts.
  static Buffer* asBuffer(ID3D11Resource* r) {
    ComPtr<ID3D11Buffer> b;
    if (FAILED(r->QueryInterface(__uuidof(ID3D11Buffer), reinterpret_cast<void**>(b.GetAddressOf())))) return nullptr;
    return static_cast<Buffer*>(b.Get());
  }
  static Texture2D* asTexture(ID3D11Resource* r) {
    ComPtr<ID3D11Texture2D> t;
    if (FAILED(r->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(t.GetAddressOf()))))
      return nullptr;
    return static_cast<Texture2D*>(t.Get());
  }

  // Direct3D's map rules: DYNAMIC takes WRITE_DISCARD (buffers also WRITE_NO_OVERWRITE);
  // STAGING takes READ, WRITE and READ_WRITE as its CPU access allows.
  static bool mapAllowed(D3D11_USAGE usage, UINT cpu, D3D11_MAP type, bool buffer) {
    // DEFAULT and IMMUTABLE resources cannot be mapped. A staging resource with read access alone
    // accepts READ but refuses WRITE and READ_WRITE.
    if (usage == D3D11_USAGE_DYNAMIC)
      return type == D3D11_MAP_WRITE_DISCARD || (buffer && type == D3D11_MAP_WRITE_NO_OVERWRITE);
    if (usage != D3D11_USAGE_STAGING) return false;
    const bool read = cpu & D3D11_CPU_ACCESS_READ, write = cpu & D3D11_CPU_ACCESS_WRITE;
    switch (type) {
      case D3D11_MAP_READ: return read;
      case D3D11_MAP_WRITE: return write;
      case D3D11_MAP_READ_WRITE: return read && write;
      default: return false;
    }
  }

  void setConstantBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers) {
    for (UINT i = 0; i < count && start + i < kSlots; ++i) cb_[start + i] = buffers ? buffers[i] : nullptr;
  }

  // Attaches the bound views to the draw framebuffer.
  void attachTargets() {
    if (!core_->current()) return;
    GlFunctions& gl = core_->gl;
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    GLenum buffers[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
    // Empty slots are given texture 0 and GL_NONE, which removes what an earlier call attached.
    // Output N of the pixel shader goes to target N even when there are gaps.
    for (UINT i = 0; i < D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
      Texture2D* t = rtv_[i] ? impl<RenderTargetView>(rtv_[i].Get())->tex() : nullptr;
      gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, t ? t->name : 0, 0);
      buffers[i] = t ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    }
    gl.DrawBuffers(D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT, buffers);
    Texture2D* d = dsv_ ? impl<DepthStencilView>(dsv_.Get())->tex() : nullptr;
    // Both points are emptied first. Going from a depth-stencil texture to a depth-only one would
    // otherwise leave the old stencil attached.
    gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    if (d) gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, depthAttachment(*d), GL_TEXTURE_2D, d->name, 0);
  }

  // The height of the bound targets, for turning Direct3D's top-left viewports into GL's.
  GLint targetHeight() const {
    // Takes the first colour target found, then the depth target. The result 0 means nothing is
    // bound, and prepareDraw refuses to draw.
    for (const auto& v : rtv_)
      if (v) return GLint(impl<RenderTargetView>(v.Get())->tex()->desc.Height);
    if (dsv_) return GLint(impl<DepthStencilView>(dsv_.Get())->tex()->desc.Height);
    return 0;
  }

  // Applies every bound state to GL; false when nothing can be drawn.
  bool prepareDraw(GLenum* mode) {
    // Other topologies, including UNDEFINED after ClearState, draw nothing.
    switch (topology_) {
      case D3D11_PRIMITIVE_TOPOLOGY_POINTLIST: *mode = GL_POINTS; break;
      case D3D11_PRIMITIVE_TOPOLOGY_LINELIST: *mode = GL_LINES; break;
      case D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP: *mode = GL_LINE_STRIP; break;
      case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST: *mode = GL_TRIANGLES; break;
      case D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP: *mode = GL_TRIANGLE_STRIP; break;
      default: return false;
    }
    const GLint height = targetHeight();
    // Both shaders, a target and a viewport are required, so depth-only passes still need a pixel
    // shader. The tests come before the first GL call.
    if (!vs_ || !ps_ || height == 0 || viewports_.empty() || !core_->current()) return false;
    GlFunctions& gl = core_->gl;
    const GLuint program = programFor(*core_, impl<VertexShader>(vs_.Get()), impl<PixelShader>(ps_.Get()));
    if (!program) return false;
    gl.UseProgram(program);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // GL raises an error for draws to an incomplete framebuffer, so they are dropped here.
    if (gl.CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

    // Depth 0..1 in clip space, as Direct3D's projections produce it.
    if (gl.ClipControl) gl.ClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    const D3D11_VIEWPORT& vp = viewports_[0];
    // GL measures the viewport from the bottom edge. With a target 1080 high, a viewport at top
    // 100 with height 200 starts at 1080 - 100 - 200 = 780.
    gl.Viewport(GLint(vp.TopLeftX), GLint(float(height) - vp.TopLeftY - vp.Height), GLsizei(vp.Width),
                GLsizei(vp.Height));
    gl.DepthRange(vp.MinDepth, vp.MaxDepth);

    // An unbound state object means the default description, here and for depth-stencil and
    // blending below.
    const D3D11_RASTERIZER_DESC r = rs_ ? impl<RasterizerState>(rs_.Get())->desc : defaultRasterizerDesc();
    if (r.CullMode == D3D11_CULL_NONE) {
      gl.Disable(GL_CULL_FACE);
    } else {
      gl.Enable(GL_CULL_FACE);
      gl.CullFace(r.CullMode == D3D11_CULL_FRONT ? GL_FRONT : GL_BACK);
    }
    // Direct3D treats clockwise triangles as front-facing unless told otherwise, the opposite of
    // GL's initial setting.
    gl.FrontFace(r.FrontCounterClockwise ? GL_CCW : GL_CW);
    gl.PolygonMode(GL_FRONT_AND_BACK, r.FillMode == D3D11_FILL_WIREFRAME ? GL_LINE : GL_FILL);
    // The senses are opposite: clamping depth in GL is what turns off near and far clipping.
    if (r.DepthClipEnable) gl.Disable(GL_DEPTH_CLAMP);
    else gl.Enable(GL_DEPTH_CLAMP);
    gl.Disable(GL_SCISSOR_TEST);
    if (r.DepthBias != 0 || r.SlopeScaledDepthBias != 0.0f) {
      gl.Enable(GL_POLYGON_OFFSET_FILL);
      gl.PolygonOffset(r.SlopeScaledDepthBias, float(r.DepthBias));
    } else {
      gl.Disable(GL_POLYGON_OFFSET_FILL);
    }

    const D3D11_DEPTH_STENCIL_DESC d = ds_ ? impl<DepthStencilState>(ds_.Get())->desc : defaultDepthStencilDesc();
    if (d.DepthEnable) {
      gl.Enable(GL_DEPTH_TEST);
      gl.DepthFunc(glCompare(d.DepthFunc));
      // Left alone when depth is disabled, since GL writes no depth while the depth test is off.
      gl.DepthMask(d.DepthWriteMask == D3D11_DEPTH_WRITE_MASK_ALL ? GL_TRUE : GL_FALSE);
    } else {
      gl.Disable(GL_DEPTH_TEST);
    }
    if (d.StencilEnable) {
      gl.Enable(GL_STENCIL_TEST);
      // The faces have their own functions and operations but share the reference value and both
      // masks.
      for (auto [face, op] : {std::pair{GL_FRONT, d.FrontFace}, std::pair{GL_BACK, d.BackFace}}) {
        gl.StencilFuncSeparate(face, glCompare(op.StencilFunc), GLint(stencilRef_), d.StencilReadMask);
        gl.StencilOpSeparate(face, glStencilOp(op.StencilFailOp), glStencilOp(op.StencilDepthFailOp),
                             glStencilOp(op.StencilPassOp));
      }
      gl.StencilMask(d.StencilWriteMask);
    } else {
      gl.Disable(GL_STENCIL_TEST);
    }

    // The settings of target 0 apply to all bound colour targets.
    const D3D11_RENDER_TARGET_BLEND_DESC b =
        (blend_ ? impl<BlendState>(blend_.Get())->desc : defaultBlendDesc()).RenderTarget[0];
    if (b.BlendEnable) {
      gl.Enable(GL_BLEND);
      gl.BlendFuncSeparate(glBlend(b.SrcBlend), glBlend(b.DestBlend), glBlend(b.SrcBlendAlpha), glBlend(b.DestBlendAlpha));
      gl.BlendEquationSeparate(glBlendOp(b.BlendOp), glBlendOp(b.BlendOpAlpha));
      gl.BlendColor(blendFactor_[0], blendFactor_[1], blendFactor_[2], blendFactor_[3]);
    } else {
      gl.Disable(GL_BLEND);
    }
    const UINT8 m = b.RenderTargetWriteMask;
    // Bits 1, 2, 4 and 8 are red, green, blue and alpha: a mask of 7 writes colour and keeps the
    // alpha. The mask applies with blending off too.
    gl.ColorMask(m & 1 ? GL_TRUE : GL_FALSE, m & 2 ? GL_TRUE : GL_FALSE, m & 4 ? GL_TRUE : GL_FALSE,
                 m & 8 ? GL_TRUE : GL_FALSE);

    gl.BindVertexArray(vao_);
    unsigned used = 0;
    if (auto* layout = impl<InputLayout>(layout_.Get())) {
      for (const auto& a : layout->attributes) {
        auto* vb = impl<Buffer>(vb_[a.slot].Get());
        // An attribute with no GL buffer behind its slot stays out of used and is switched off
        // below; the shader then reads GL's constant value for it.
        if (!vb || !vb->name) continue;
        gl.BindBuffer(GL_ARRAY_BUFFER, vb->name);
        // The slot's offset plus the attribute's place in the vertex: a buffer bound at 256 with
        // an attribute at 12 starts at byte 268.
        const uintptr_t offset = uintptr_t(offsets_[a.slot]) + a.offset;
        // GL records the buffer bound to GL_ARRAY_BUFFER at this call, so the binding must come
        // before it and can be dropped after the loop.
        gl.VertexAttribPointer(a.location, a.components, a.type, a.normalized, GLsizei(strides_[a.slot]),
                               reinterpret_cast<const void*>(offset));
        gl.EnableVertexAttribArray(a.location);
        used |= 1u << a.location;
      }
      gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    }
    // Turns off attributes left on by the previous draw, which could otherwise read from a buffer
    // no longer meant for them. With locations 0 to 2 enabled before and 0 and 1 used now,
    // location 2 is disabled.
    for (GLuint loc = 0; loc < 16; ++loc)
      if (!(used & (1u << loc)) && (enabled_ & (1u << loc))) gl.DisableVertexAttribArray(loc);
    enabled_ = used;

    for (UINT i = 0; i < kSlots; ++i) {
      auto* cb = impl<Buffer>(cb_[i].Get());
      // Empty slots are bound to 0 so that a buffer from an earlier draw does not stay visible to
      // the shader.
      gl.BindBufferBase(GL_UNIFORM_BUFFER, i, cb ? cb->name : 0);
    }
    for (UINT i = 0; i < kTextureSlots; ++i) {
      auto* view = impl<ShaderResourceView>(srv_[i].Get());
      auto* sampler = impl<SamplerState>(sampler_[i].Get());
      gl.ActiveTexture(GL_TEXTURE0 + i);
      gl.BindTexture(GL_TEXTURE_2D, view ? view->tex()->name : 0);
      // A sampler object overrides the texture's own sampling settings; 0 goes back to those.
      gl.BindSampler(i, sampler ? sampler->name : 0);
    }
    // The upload methods bind their texture on whichever unit is active, so unit 0 is made active
    // again.
    gl.ActiveTexture(GL_TEXTURE0);
    return true;
  }

  // The bound index buffer's indices from startIndex, drawn `instances` times (one plain draw
  // for a single instance).
  void drawElements(UINT indexCount, UINT instances, UINT startIndex, INT baseVertex) {
    GLenum mode = 0;
    auto* ib = impl<Buffer>(ib_.Get());
    if (indexCount == 0 || instances == 0 || !ib || !ib->name) return;
    GLenum type = 0;
    UINT size = 0;
    if (ibFormat_ == DXGI_FORMAT_R16_UINT) type = GL_UNSIGNED_SHORT, size = 2;
    else if (ibFormat_ == DXGI_FORMAT_R32_UINT) type = GL_UNSIGNED_INT, size = 4;
    else return;
    if (!prepareDraw(&mode)) return;
    GlFunctions& gl = core_->gl;
    // The index buffer binding is part of the vertex array object, so it must follow prepareDraw,
    // which binds vao_.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->name);
    // GL wants a byte offset: a buffer offset of 100 and start index 6 with 16-bit indices gives
    // 100 + 6 * 2 = 112. baseVertex is added to each index later, by GL.
    const uintptr_t offset = uintptr_t(ibOffset_) + uintptr_t(startIndex) * size;
    const void* first = reinterpret_cast<const void*>(offset);
    if (instances == 1)
      gl.DrawElementsBaseVertex(mode, GLsizei(indexCount), type, first, baseVertex);
    else
      gl.DrawElementsInstancedBaseVertex(mode, GLsizei(indexCount), type, first, GLsizei(instances), baseVertex);
  }

  // Rows bottom-up, as GL reads them; depth-stencil values in Direct3D's packing (depth in the
  // low 24 bits, stencil in the high 8).
  void readBack(Texture2D& t, uint8_t* out) {
    GlFunctions& gl = core_->gl;
    const GLenum attachment = t.fmt.depth ? depthAttachment(t) : GL_COLOR_ATTACHMENT0;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, core_->scratchFbo[1]);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, t.name, 0);
    gl.ReadBuffer(t.fmt.depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
    // With a pack buffer bound, GL would treat out as an offset into it. The pack settings below
    // make rows tight, so out must hold width * height * pixel size bytes.
    gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl.ReadPixels(0, 0, GLsizei(t.desc.Width), GLsizei(t.desc.Height), t.fmt.format, t.fmt.type, out);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
    if (t.fmt.stencil) {
      const size_t n = size_t(t.desc.Width) * t.desc.Height;
      for (size_t i = 0; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, out + 4 * i, 4);
        // GL's packed form has depth in the high 24 bits and stencil in the low 8, so the value is
        // rotated right by 8: 0xFFFFFF01 becomes 0x01FFFFFF.
        v = (v >> 8) | (v << 24);
        std::memcpy(out + 4 * i, &v, 4);
      }
    }
  }

  // Replaces the whole texture from tightly packed rows, so data must cover the full width and
  // height.
  void uploadTexture(Texture2D& t, const void* data) {
    GlFunctions& gl = core_->gl;
    gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    gl.BindTexture(GL_TEXTURE_2D, t.name);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(t.desc.Width), GLsizei(t.desc.Height), t.fmt.format, t.fmt.type,
                     data);
    gl.BindTexture(GL_TEXTURE_2D, 0);
  }

  // Shared, so the GL function table is still there when the destructor deletes its objects.
  std::shared_ptr<DeviceCore> core_;
  // Held without a reference; the device must outlive calls that go through it, such as AddRef and
  // Release.
  ID3D11Device* device_;
  // The vertex array and the framebuffer for the bound targets, both 0 if no GL context was
  // current at construction.
  GLuint vao_ = 0, fbo_ = 0;
  unsigned enabled_ = 0;  // vertex attributes enabled in the vertex array

  ComPtr<ID3D11InputLayout> layout_;
  ComPtr<ID3D11Buffer> vb_[kSlots];
  // Per-slot values that go with vb_, in bytes.
  UINT strides_[kSlots] = {}, offsets_[kSlots] = {};
  ComPtr<ID3D11Buffer> ib_;
  DXGI_FORMAT ibFormat_ = DXGI_FORMAT_UNKNOWN;
  UINT ibOffset_ = 0;
  D3D11_PRIMITIVE_TOPOLOGY topology_ = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
  ComPtr<ID3D11VertexShader> vs_;
  ComPtr<ID3D11PixelShader> ps_;
  ComPtr<ID3D11Buffer> cb_[kSlots];
  ComPtr<ID3D11ShaderResourceView> srv_[kTextureSlots];
  ComPtr<ID3D11SamplerState> sampler_[kTextureSlots];
  ComPtr<ID3D11RasterizerState> rs_;
  ComPtr<ID3D11DepthStencilState> ds_;
  UINT stencilRef_ = 0;
  ComPtr<ID3D11BlendState> blend_;
  FLOAT blendFactor_[4];
  std::vector<D3D11_VIEWPORT> viewports_;
  ComPtr<ID3D11RenderTargetView> rtv_[D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT];
  ComPtr<ID3D11DepthStencilView> dsv_;
};

}  // namespace

// The caller owns the result and must keep the device alive while the context is in use.
std::unique_ptr<ContextBase> makeContext(std::shared_ptr<DeviceCore> core, ID3D11Device* device) {
  return std::make_unique<Context>(std::move(core), device);
}

}  // namespace d3d11gl
