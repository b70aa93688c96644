#pragma once
// RGBA8 image kept on the CPU and uploaded by the renderer when its version changes, or a
// render target the renderer draws into (portraits of 3D models for icons).

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {

// Pixel storage taken zeroed from calloc, which for a large image maps zero pages on demand;
// the vector is told not to clear it again, so a big atlas costs only the pages drawn into.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n ? n : 1, sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U>
    void construct(U*) noexcept {}  // value-initialised: already zero
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const {
        return true;
    }
};

class Texture {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Clamp, Repeat };

    Texture(int width, int height, std::string name = "Texture");
    // A texture the renderer draws into; it has no CPU pixels.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, std::string name = "RenderTarget");
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return _name; }
    std::uint64_t id() const { return _id; }
    int width() const { return _width; }
    int height() const { return _height; }
    bool isRenderTarget() const { return _renderTarget; }

    // Row 0 is the bottom row (v = 0), as the GPU samples it; y grows upwards. Reading runs
    // the paints still pending first; the writable form does not, so its writes must keep
    // clear of the regions of pending paints (the atlas gives each its own).
    std::uint8_t* pixels() { return _pixels.data(); }
    const std::uint8_t* pixels() const {
        Flush();
        return _pixels.data();
    }
    // SetPixel, GetPixel and Fill run the pending paints first, so they keep their order.
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    // Paints into the CPU pixels later, the first time they are read: an image nobody draws
    // (a run without a window) is never painted.
    void Defer(std::function<void(Texture&)> paint);
    std::size_t pendingPaints() const { return _pending.size(); }
    // Marks a region dirty so the renderer uploads it (whole image when not given).
    void MarkDirty();
    void MarkDirty(int x, int y, int w, int h);
    std::uint64_t version() const { return _version; }
    // Region changed since the renderer's last upload; the renderer resets it.
    bool TakeDirtyRect(int& x, int& y, int& w, int& h);

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    bool mipmaps = false;

    using DestroyHook = void (*)(std::uint64_t textureId, void* user);
    static void SetDestroyHook(DestroyHook hook, void* user);

private:
    std::string _name;
    std::uint64_t _id;
    int _width, _height;
    bool _renderTarget = false;
    void Flush() const;

    std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> _pixels;
    mutable std::vector<std::function<void(Texture&)>> _pending;
    std::uint64_t _version = 1;
    int _dirtyX0, _dirtyY0, _dirtyX1, _dirtyY1;  // empty when x0 >= x1
};

using TexturePtr = std::shared_ptr<Texture>;

// A region of a texture, with an optional nine-slice border in pixels (left, bottom, right, top)
// so panels with rounded corners stretch without distorting them.
struct Sprite {
    TexturePtr texture;
    glm::vec4 uvRect{0, 0, 1, 1};  // x, y (bottom left), width, height in uv units
    glm::vec2 size{0, 0};          // pixels
    glm::vec4 border{0, 0, 0, 0};  // pixels: left, bottom, right, top
    std::string name;

    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
