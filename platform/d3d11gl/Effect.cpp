// The memory effect: variables as byte blocks, one technique of one pass.
#include "d3d11gl/Effect.h"
#include "d3d11gl/Objects.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps an effect wholly in memory: a list of names and sizes becomes zeroed byte blocks, which
// callers find by name and copy bytes into or out of. A failed variable or pass lookup returns a
// placeholder that reports itself invalid, so the result is never null. Variables and passes are
// not reference counted; they are members of the effect or technique that hands them out and die
// with it.
class Variable final : public ID3DX11EffectVariable {
 public:
  Variable() = default;
  Variable(std::string name, UINT bytes) : name_(std::move(name)), value_(bytes, 0), valid_(true) {}
  const std::string& name() const { return name_; }
  BOOL IsValid() override { return valid_ ? TRUE : FALSE; }
  HRESULT SetRawValue(const void* data, UINT offset, UINT count) override {
    if (!valid_) return E_FAIL;
    if (!data || !fits(offset, count)) return E_INVALIDARG;
    std::memcpy(value_.data() + offset, data, count);
    return S_OK;
  }
  HRESULT GetRawValue(void* data, UINT offset, UINT count) override {
    if (!valid_) return E_FAIL;
    if (!data || !fits(offset, count)) return E_INVALIDARG;
    std::memcpy(data, value_.data() + offset, count);
    return S_OK;
  }

 private:
  // The cast widens the sum where size_t has 64 bits: for a 16-byte value, offset 0xFFFFFFF0 with
  // count 0x20 gives 0x100000010 and is refused, while a 32-bit sum would wrap to 0x10 and pass.
  bool fits(UINT offset, UINT count) const { return size_t(offset) + count <= value_.size(); }
  std::string name_;
  std::vector<unsigned char> value_;
  bool valid_ = false;
};

class Pass final : public ID3DX11EffectPass {
 public:
  explicit Pass(bool valid) : valid_(valid) {}
  BOOL IsValid() override { return valid_ ? TRUE : FALSE; }
  HRESULT GetDesc(D3DX11_PASS_DESC* desc) override {
    if (!valid_) return E_FAIL;
    if (!desc) return E_INVALIDARG;
    *desc = D3DX11_PASS_DESC{"p0", 0, nullptr, 0, 0, 0xFFFFFFFFu, {1.0f, 1.0f, 1.0f, 1.0f}};
    return S_OK;
  }

 private:
  bool valid_;
};

class Effect;

class Technique final : public d3d11gl::ComObject<ID3DX11EffectTechnique> {
 public:
  explicit Technique(Effect* effect);
  ~Technique() override;
  BOOL IsValid() override { return TRUE; }
  ID3DX11EffectPass* GetPassByIndex(UINT index) override { return index == 0 ? &pass_ : &none_; }

 private:
  Effect* effect_;
  Pass pass_{true};
  Pass none_{false};
};

class Effect final : public d3d11gl::ComObject<ID3DX11Effect> {
 public:
  explicit Effect(std::vector<Variable> variables) : variables_(std::move(variables)) {}
  ID3DX11EffectVariable* GetVariableByName(LPCSTR name) override {
    if (name)
      for (Variable& v : variables_)
        if (v.name() == name) return &v;
    return &invalid_;
  }
  HRESULT GetTechniqueByIndex(UINT index, ID3DX11EffectTechnique** technique) override {
    if (!technique) return E_INVALIDARG;
    *technique = index == 0 ? new Technique(this) : nullptr;
    return *technique ? S_OK : E_INVALIDARG;
  }

 private:
  std::vector<Variable> variables_;
  Variable invalid_;
};

// This reference, paired with the Release in the destructor, lets a technique outlive the caller's
// own reference to the effect.
Technique::Technique(Effect* effect) : effect_(effect) { effect_->AddRef(); }
Technique::~Technique() { effect_->Release(); }

}  // namespace

HRESULT D3D11GLCreateEffect(const D3D11GL_EFFECT_VARIABLE_DESC* variables, UINT count, ID3DX11Effect** effect) {
  if (!effect) return E_INVALIDARG;
  *effect = nullptr;
  // A null list with count 0 passes and gives an effect without variables.
  if (count && !variables) return E_INVALIDARG;
  std::vector<Variable> list;
  for (UINT i = 0; i < count; ++i) {
    if (!variables[i].Name) return E_INVALIDARG;
    list.emplace_back(variables[i].Name, variables[i].Bytes);
  }
  *effect = new Effect(std::move(list));
  return S_OK;
}
