/*
 * Keeps triangle mesh data on the CPU and counts its changes, so a renderer can tell rewritten
 * values from resized arrays. The setters go through Assign, which bumps the version and, on a
 * size change, the layout version too. Bounds follow SetVertices by themselves, but normals do
 * not: RecalculateNormals has to run again after vertices or indices change.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
Mesh::DestroyHook g_destroyHook = nullptr;
void* g_destroyUser = nullptr;
}  // namespace

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(g_nextMeshId++) {}

Mesh::~Mesh() {
    if (g_destroyHook) g_destroyHook(_id, g_destroyUser);
}

// There is one hook for the whole process; a later call replaces it, and user has to stay valid
// until then.
void Mesh::SetDestroyHook(DestroyHook hook, void* user) {
    g_destroyHook = hook;
    g_destroyUser = user;
}

template <class T>
void Mesh::Assign(std::vector<T>& dst, std::span<const T> src) {
    if (dst.size() != src.size()) {
        dst.assign(src.begin(), src.end());
        ++_layoutVersion;
    } else {
        std::copy(src.begin(), src.end(), dst.begin());
    }
    ++_version;
}

void Mesh::SetVertices(std::span<const glm::vec3> v) {
    Assign(_vertices, v);
    RecalculateBounds();
}
void Mesh::SetNormals(std::span<const glm::vec3> n) { Assign(_normals, n); }
void Mesh::SetUVs(std::span<const glm::vec2> uv) { Assign(_uvs, uv); }
void Mesh::SetColors(std::span<const Color> c) { Assign(_colors, c); }
void Mesh::SetTriangles(std::span<const std::uint32_t> indices) { Assign(_indices, indices); }

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _colors.clear();
    _indices.clear();
    _bounds = {};
    ++_version;
    ++_layoutVersion;
}

void Mesh::RecalculateNormals() {
    const std::size_t n = _vertices.size();
    if (_normals.size() != n) {
        _normals.assign(n, glm::vec3(0.0f));
        ++_layoutVersion;
    } else {
        std::fill(_normals.begin(), _normals.end(), glm::vec3(0.0f));
    }
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const auto a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
        // SetTriangles does not check indices, so triangles that point past the vertices are
        // skipped here.
        if (a >= n || b >= n || c >= n) continue;
        // Left unnormalised on purpose: the length is twice the triangle's area, which gives the
        // area weighting.
        const glm::vec3 f = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        _normals[a] += f;
        _normals[b] += f;
        _normals[c] += f;
    }
    for (auto& nrm : _normals) {
        const float len = glm::length(nrm);
        // Vertices without a usable triangle would divide by zero, so they get an upward normal.
        nrm = len > 1e-12f ? nrm / len : glm::vec3(0, 1, 0);
    }
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from the first vertex keeps the origin out of the box unless the mesh reaches it.
    Bounds b{_vertices[0], _vertices[0]};
    for (const auto& v : _vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    _bounds = b;
}

}  // namespace engine
