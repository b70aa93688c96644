#pragma once
// One of a seeker's vision areas: a flat fan of rays on the ground, cut short where walls,
// doors and solid furniture block the view, drawn as a translucent mesh with a dark rim, and
// asked which free hider it sees. What is drawn is what catches: the hider test casts along
// the very rays the mesh shows. The cone (RadarView) and the circle (CircleRadarView) differ
// only in their shape, their quick overlap test and which rays catch.
//
// Every array and both meshes are made once, on the first enable; the refresh after a frame's
// updates writes into them in place and runs on every other frame only (each area on its own
// parity, so several seekers spread their cost over two frames).

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace engine {
class Collider;
class MeshFilter;
}  // namespace engine

namespace Game {

class BaseRadarView : public engine::Component {
public:
    // Set by the scene: the holder of the filled shape, and optionally of its rim. They may
    // sit on child objects nearer the floor than the area, which casts at its own height.
    engine::MeshFilter* _meshFilter = nullptr;
    engine::MeshFilter* _rimFilter = nullptr;
    // Width of the rim line in world units.
    float rimWidth = kRimWidth;

    // The collider of a free hider on one of the catching rays as last cut, or nothing.
    engine::Collider* GetSeenVictim();
    // A point of the area's local space in world space (position, rotation and scale).
    glm::vec3 Convert(const glm::vec3& v) const;

    void OnEnable() override;
    void LateUpdate() override;

    // The refresh itself, whatever the frame; true when the shown shape changed.
    bool UpdateShape();
    // Whether the refresh runs after frame number `frame`.
    bool WorksOnFrame(std::uint64_t frame) const { return ((frame & 1u) == 1u) == _isEven; }
    bool IsSetUp() const { return !_vertices.empty(); }
    // The drawn look of the seekers' sight. The floors are light pastels with a few mid-tone
    // rugs, so a pale fill vanishes on them: the fill is a deep violet glaze that darkens any
    // floor it covers (at least 1.3 : 1 in luminance on every floor and rug of the levels, so it
    // reads in greyscale and for every kind of colour blindness, not by its hue alone), and the
    // rim is a near-black line (above 3 : 1 everywhere). The circle is a lighter glaze of the same
    // colour, so the cone stays the first thing the eye finds.
    static constexpr engine::Color kConeFill = engine::ColorRGB(0x2A1670, 0.36f);
    static constexpr engine::Color kCircleFill = engine::ColorRGB(0x2A1670, 0.26f);
    static constexpr engine::Color kRimColour = engine::ColorRGB(0x140C3C, 0.92f);
    static constexpr float kRimWidth = 0.16f;

    // Gives the area its drawn look: a "Shape" child holding the fill and a "Rim" child
    // holding the outline, both `dropToFloor` below the area (which casts at its own height).
    static void AttachLook(BaseRadarView& area, engine::Color fill, float dropToFloor);

    // Fixes the frame parity (tests and tools; normally drawn at random at set-up).
    void SetEven(bool isEven) { _isEven = isEven; }

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<glm::vec3>& ShownVertices() const { return _tempVertices; }
    const std::vector<glm::vec2>& ShownUvs() const { return _tempUvs; }
    const std::vector<float>& LinecastDistances() const { return _linecastDistances; }
    const engine::MeshPtr& ShapeMesh() const { return _mesh; }
    // How many times the shown shape has been written to the mesh since set-up.
    std::uint64_t MeshWrites() const { return _meshWrites; }

protected:
    // Fills _vertices, _uvs and _triangles with the unblocked shape.
    virtual void BuildShape() = 0;
    // Whether anything of `layerMask` lies inside the area's quick-test volume, leaving out what
    // contains the rays' start (line casts from there pass through it).
    virtual bool QuickTest(int layerMask) const = 0;
    // Texture coordinate of a cut rim point (local space) and of the centre vertex.
    virtual glm::vec2 CutUv(const glm::vec3& p) const = 0;
    virtual glm::vec2 CentreUv() const = 0;
    // The rim vertices whose rays catch hiders, first and last inclusive.
    virtual int FirstCatchRay() const = 0;
    virtual int LastCatchRay() const = 0;
    // Whether the outline closes from the last rim vertex back to the first (circle) or runs
    // through the centre (cone).
    virtual bool RimThroughCentre() const = 0;

    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec2> _uvs;
    std::vector<std::uint32_t> _triangles;
    std::vector<float> _distances;
    std::vector<float> _tempDistances;
    std::vector<glm::vec3> _tempVertices;
    std::vector<glm::vec2> _tempUvs;
    std::vector<float> _linecastDistances;
    bool _isEven = false;
    engine::MeshPtr _mesh;
    int _layerMask = 0;
    int _victimLayerMask = 0;

private:
    void SetUp();
    void WriteMesh();
    void WriteRim();

    engine::MeshPtr _rimMesh;
    std::vector<glm::vec3> _rimVertices;
    // The rim rays' ends in world space and what they hit, for the fan cast of a refresh.
    std::vector<glm::vec3> _rayEnds;
    std::vector<engine::RaycastHit> _rayHits;
    std::uint64_t _meshWrites = 0;
};

}  // namespace Game
