#pragma once
// Triangle mesh kept on the CPU; the GL renderer uploads it when its version changes. Setting
// data of the same size writes in place (no reallocation, and the GPU buffer is updated with a
// sub-upload), which is what meshes rebuilt every few frames rely on.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return _name; }
    std::uint64_t id() const { return _id; }

    // Each setter copies into the mesh's own storage; same-size data reuses it.
    void SetVertices(std::span<const glm::vec3> v);
    void SetNormals(std::span<const glm::vec3> n);
    void SetUVs(std::span<const glm::vec2> uv);
    void SetColors(std::span<const Color> c);  // optional per-vertex colours (multiply the material)
    void SetTriangles(std::span<const std::uint32_t> indices);
    void Clear();

    const std::vector<glm::vec3>& vertices() const { return _vertices; }
    const std::vector<glm::vec3>& normals() const { return _normals; }
    const std::vector<glm::vec2>& uvs() const { return _uvs; }
    const std::vector<Color>& colors() const { return _colors; }
    const std::vector<std::uint32_t>& triangles() const { return _indices; }
    std::size_t vertexCount() const { return _vertices.size(); }
    std::size_t triangleCount() const { return _indices.size() / 3; }

    // Flat-ish normals from the triangles (area weighted); used by builders and for meshes
    // whose vertices are written by game code without normals.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return _bounds; }

    // Hint for the GPU buffer usage; meshes that change every few frames set it.
    void MarkDynamic() { _dynamic = true; }
    bool isDynamic() const { return _dynamic; }

    // Bumped by every change; the renderer compares it with what it uploaded. `layoutVersion`
    // changes only when sizes change (a real reallocation on the GPU side).
    std::uint64_t version() const { return _version; }
    std::uint64_t layoutVersion() const { return _layoutVersion; }

    // Called with a mesh id when a mesh goes away, so a renderer can free its GPU buffers.
    using DestroyHook = void (*)(std::uint64_t meshId, void* user);
    static void SetDestroyHook(DestroyHook hook, void* user);

private:
    template <class T>
    void Assign(std::vector<T>& dst, std::span<const T> src);

    std::string _name;
    std::uint64_t _id;
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uvs;
    std::vector<Color> _colors;
    std::vector<std::uint32_t> _indices;
    Bounds _bounds;
    std::uint64_t _version = 1;
    std::uint64_t _layoutVersion = 1;
    bool _dynamic = false;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
