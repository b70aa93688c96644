/*
 * Keeps a texture's RGBA bytes on the CPU and tracks which part of them changed. Painting can be
 * queued and runs at the first pixel access or explicit flush, while changes are gathered into one
 * dirty rectangle that its reader takes and thereby clears. Writing pixels and marking them dirty
 * are separate steps, so a caller of SetPixel must also call MarkDirty.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};
Texture::DestroyHook g_hook = nullptr;
void* g_hookUser = nullptr;
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// The whole image starts dirty, so the first TakeDirtyRect returns all of it.
Texture::Texture(int width, int height, std::string name)
    : _name(std::move(name)),
      _id(g_nextTextureId++),
      _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4),
      _dirtyX0(0),
      _dirtyY0(0),
      _dirtyX1(_width),
      _dirtyY1(_height) {}

// Built as 1x1 so no full-size pixel buffer is ever allocated; the real size is set afterwards.
std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, std::string name) {
    auto t = std::make_shared<Texture>(1, 1, std::move(name));
    t->_width = std::max(width, 1);
    t->_height = std::max(height, 1);
    t->_renderTarget = true;
    t->_pixels.clear();
    t->_pixels.shrink_to_fit();
    // Makes the dirty rectangle empty: there are no CPU pixels to hand over.
    t->_dirtyX1 = 0;
    return t;
}

Texture::~Texture() {
    if (g_hook) g_hook(_id, g_hookUser);
}

void Texture::SetDestroyHook(DestroyHook hook, void* user) {
    g_hook = hook;
    g_hookUser = user;
}

void Texture::Defer(std::function<void(Texture&)> paint) {
    if (_renderTarget || !paint) return;
    _pending.push_back(std::move(paint));
}

void Texture::Flush() const {
    if (_pending.empty()) return;
    // Taken out first: the paints write through SetPixel, which flushes too.
    auto paints = std::move(_pending);
    // A moved-from vector has no guaranteed contents; it must be empty or the nested Flush would
    // run paints again.
    _pending.clear();
    for (auto& paint : paints) paint(const_cast<Texture&>(*this));
}

void Texture::SetPixel(int x, int y, Color c) {
    Flush();
    if (_renderTarget || x < 0 || y < 0 || x >= _width || y >= _height) return;
    auto* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    Flush();
    if (_renderTarget || x < 0 || y < 0 || x >= _width || y >= _height) return Colors::Clear;
    const auto* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::Fill(Color c) {
    Flush();
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) SetPixel(x, y, c);
    MarkDirty();
}

void Texture::MarkDirty() { MarkDirty(0, 0, _width, _height); }

void Texture::MarkDirty(int x, int y, int w, int h) {
    if (_renderTarget) return;
    const int x1 = std::min(x + w, _width), y1 = std::min(y + h, _height);
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x >= x1 || y >= y1) return;
    // X0 >= X1 stands for "nothing dirty", so the new area replaces the old values. Otherwise the
    // box grows around both: 10x10 areas at x = 0 and x = 50 give one 60 wide.
    if (_dirtyX0 >= _dirtyX1) {
        _dirtyX0 = x, _dirtyY0 = y, _dirtyX1 = x1, _dirtyY1 = y1;
    } else {
        _dirtyX0 = std::min(_dirtyX0, x), _dirtyY0 = std::min(_dirtyY0, y);
        _dirtyX1 = std::max(_dirtyX1, x1), _dirtyY1 = std::max(_dirtyY1, y1);
    }
    // Reached only when some of the area lies inside the texture.
    ++_version;
}

bool Texture::TakeDirtyRect(int& x, int& y, int& w, int& h) {
    if (_dirtyX0 >= _dirtyX1) return false;
    x = _dirtyX0, y = _dirtyY0, w = _dirtyX1 - _dirtyX0, h = _dirtyY1 - _dirtyY0;
    _dirtyX0 = _dirtyX1 = 0;
    return true;
}

}  // namespace engine
