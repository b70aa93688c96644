#pragma once
// The frame's drawing. The base class walks the drawable components once per camera, culls
// them, sorts them into passes and groups equal (mesh, material) pairs into instanced batches;
// a backend submits the result (GLRenderer) or only counts it (NullRenderer, headless runs).
// Passes: opaque, outline, blob shadows and sprites, transparent (back to front), particles,
// world-space UI; then screen UI on top. Every buffer keeps its capacity between frames.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class Mesh;
class Material;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int visibleRenderers = 0;
    int particles = 0;
    int uiVertices = 0;
};

struct LightSettings {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));  // towards the ground
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 0.8f;
    Color ambientSky{0.62f, 0.68f, 0.78f, 1.0f};
    Color ambientGround{0.42f, 0.38f, 0.36f, 1.0f};
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* Current();

    // Draws every camera (texture targets first) and the screen lists at the current Screen size.
    // With `toScreen` false the frame is built and counted the same (producers, queues, stats)
    // and only texture cameras draw: a frame the engine does not show (EngineOptions::drawEvery).
    void RenderFrame(bool toScreen = true);

    const RenderStats& stats() const { return _stats; }
    LightSettings light;
    Color clearColor{0.16f, 0.18f, 0.22f, 1.0f};  // behind everything when no camera clears

    // Producers fill draw lists at the start of each frame (the UI system is one).
    using Producer = std::function<void(Renderer&)>;
    std::uint64_t AddProducer(Producer p);
    void RemoveProducer(std::uint64_t id);
    void SubmitScreen(const DrawList* list) { _screenLists.push_back(list); }
    void SubmitWorld(const DrawList* list) { _worldLists.push_back(list); }

    virtual bool isNull() const { return false; }
    // The last frame's pixels, bottom row first (GL only).
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

protected:
    enum class Pass : std::uint8_t { Opaque, Outline, Transparent };
    struct InstanceData {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 uvRect;
    };
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        std::uint32_t firstInstance;
        std::uint32_t count;
    };
    struct CameraQueue {
        std::vector<Batch> opaque, outline, transparent;
        std::vector<InstanceData> instances;
        DrawList ground;     // blob shadows and sprites
        DrawList particles;
    };

    virtual void BeginFrame(int width, int height) = 0;
    virtual void DrawCamera(const Camera& camera, const CameraQueue& queue, const std::vector<const DrawList*>& worldLists) = 0;
    virtual void DrawScreen(const std::vector<const DrawList*>& lists, int width, int height) = 0;
    virtual void EndFrame() = 0;

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        glm::mat4 model;
        Color color;
        float depth;
        Pass pass;
    };
    void BuildQueue(const Camera& camera, CameraQueue& q);
    void BuildFx(const Camera& camera, CameraQueue& q);
    void Group(std::vector<Item*>& items, std::vector<Batch>& out, CameraQueue& q, bool merge);
    void Count(const CameraQueue& q);

    RenderStats _stats;
    std::vector<std::pair<std::uint64_t, Producer>> _producers;
    std::uint64_t _nextProducer = 1;
    std::vector<const DrawList*> _screenLists, _worldLists, _cameraWorldLists;
    std::vector<Camera*> _cameras;
    std::vector<Item> _items;
    std::vector<Item*> _opaque, _outline, _transparent;
    std::vector<const void*> _sprites;
    CameraQueue _queue;
};

// Counts what a frame would draw and draws nothing: headless runs and benchmarks.
class NullRenderer final : public Renderer {
public:
    bool isNull() const override { return true; }

protected:
    void BeginFrame(int, int) override {}
    void DrawCamera(const Camera&, const CameraQueue&, const std::vector<const DrawList*>&) override {}
    void DrawScreen(const std::vector<const DrawList*>&, int, int) override {}
    void EndFrame() override {}
};

}  // namespace engine
