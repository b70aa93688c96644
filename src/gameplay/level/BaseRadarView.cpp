#include "gameplay/level/BaseRadarView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/core/framework/LayerUtils.h"

namespace Game {

namespace {

// Equal within a few float steps of their size: a ray whose hit moved by less is unchanged.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}

}  // namespace

void BaseRadarView::AttachLook(BaseRadarView& area, engine::Color fill, float dropToFloor) {
    auto layer = [&](const char* name, engine::Color color, float lift, int queue) {
        engine::GameObject* go = engine::GameObject::Create(name, area.transform());
        go->transform()->SetLocalPosition({0.0f, lift - dropToFloor, 0.0f});
        auto material = engine::Material::Transparent(color, false, std::string("Vision") + name);
        material->depthWrite = false;
        material->depthOffset = -2.0f;
        // Over the floor's own see-through things (puddles), the rim over its fill.
        material->queue = queue;
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return go->AddComponent<engine::MeshFilter>();
    };
    area._meshFilter = layer("Shape", fill, 0.0f, 10);
    area._rimFilter = layer("Rim", kRimColour, 0.004f, 11);
}

glm::vec3 BaseRadarView::Convert(const glm::vec3& v) const { return transform()->TransformPoint(v); }

void BaseRadarView::OnEnable() {
    if (!IsSetUp()) SetUp();
}

void BaseRadarView::SetUp() {
    // The unblocked shape.
    _vertices.clear();
    _uvs.clear();
    _triangles.clear();
    BuildShape();
    const std::size_t n = _vertices.size();
    // Working copies, all with the vertex count.
    _distances.assign(n, 0.0f);
    _tempDistances.assign(n, 0.0f);
    _tempVertices = _vertices;
    _tempUvs.assign(n, glm::vec2(0.0f));
    _linecastDistances.assign(n, 0.0f);
    _rayEnds.assign(n > 0 ? n - 1 : 0, glm::vec3(0.0f));
    _rayHits.assign(_rayEnds.size(), engine::RaycastHit{});
    // Masks and the frame parity.
    _layerMask = Utils::LayerUtils::GetRadarAllLayerMask();
    _victimLayerMask = Utils::LayerUtils::GetVictimLayerMask();
    _isEven = engine::Random::Range(0, 2) == 1;
    // Unblocked ray lengths (the centre keeps 0).
    for (std::size_t i = 1; i < n; ++i) _distances[i] = glm::length(_vertices[i]);
    // The mesh, flat and facing up.
    _mesh = std::make_shared<engine::Mesh>("VisionArea");
    _mesh->MarkDynamic();
    _mesh->SetVertices(_vertices);
    _mesh->SetUVs(_uvs);
    const std::vector<glm::vec3> up(n, glm::vec3(0.0f, 1.0f, 0.0f));
    _mesh->SetNormals(up);
    _mesh->SetTriangles(_triangles);
    _mesh->RecalculateBounds();
    if (_meshFilter) _meshFilter->SetMesh(_mesh);

    // The rim: one quad per outline edge.
    const std::size_t edges = RimThroughCentre() ? n : n - 1;
    _rimVertices.assign(edges * 4, glm::vec3(0.0f));
    std::vector<std::uint32_t> rimTriangles;
    rimTriangles.reserve(edges * 6);
    for (std::uint32_t e = 0; e < edges; ++e) {
        const std::uint32_t k = e * 4;
        rimTriangles.insert(rimTriangles.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
    }
    _rimMesh = std::make_shared<engine::Mesh>("VisionRim");
    _rimMesh->MarkDynamic();
    WriteRim();
    // Cut shapes stay inside the full one, so the set-up bounds hold for good.
    _rimMesh->RecalculateBounds();
    _rimMesh->SetNormals(std::vector<glm::vec3>(_rimVertices.size(), glm::vec3(0.0f, 1.0f, 0.0f)));
    _rimMesh->SetTriangles(rimTriangles);
    if (_rimFilter) _rimFilter->SetMesh(_rimMesh);
}

void BaseRadarView::LateUpdate() {
    if (!IsSetUp() || !WorksOnFrame(engine::Time::frameCount())) return;
    UpdateShape();
}

bool BaseRadarView::UpdateShape() {
    if (!IsSetUp()) return false;
    const std::size_t n = _vertices.size();
    // Nothing near and nothing cut last time: the full shape is already shown. A ray cut last
    // time means casting whatever the quick test says, so the test only runs when none was.
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) sum += _linecastDistances[i];
    if (!(sum > 0.0f) && !QuickTest(_layerMask)) return false;
    // Cast every rim ray against the sight blockers, all from the area's origin.
    const glm::vec3 origin = transform()->position();
    for (std::size_t i = 1; i < n; ++i) _rayEnds[i - 1] = Convert(_vertices[i]);
    engine::Physics::LinecastFan(origin, _rayEnds, _rayHits, _layerMask);
    bool changed = false;
    for (std::size_t i = 1; i < n; ++i) {
        const engine::RaycastHit& hit = _rayHits[i - 1];
        const float d = hit.collider ? hit.distance : 0.0f;
        _linecastDistances[i] = d;
        if (!Approximately(d, _tempDistances[i])) {
            _tempDistances[i] = d;
            changed = true;
        }
    }
    if (!changed) return false;
    // Cut rays end at their hit, with the texture following the cut point.
    for (std::size_t i = 1; i < n; ++i) {
        const float d = _linecastDistances[i];
        if (d > 0.0f && d < _distances[i]) {
            const glm::vec3 p = _vertices[i] * (d / _distances[i]);
            _tempVertices[i] = p;
            _tempUvs[i] = CutUv(p);
        } else {
            _tempVertices[i] = _vertices[i];
            _tempUvs[i] = _uvs[i];
        }
    }
    _tempUvs[0] = CentreUv();
    WriteMesh();
    return true;
}

void BaseRadarView::WriteMesh() {
    _mesh->SetUVs(_tempUvs);
    _mesh->SetVertices(_tempVertices);
    if (_meshFilter) _meshFilter->SetMesh(_mesh);
    WriteRim();
    ++_meshWrites;
}

void BaseRadarView::WriteRim() {
    const std::size_t n = _tempVertices.size();
    const std::size_t edges = _rimVertices.size() / 4;
    const float half = rimWidth * 0.5f;
    for (std::size_t e = 0; e < edges; ++e) {
        // Cone: 0-1, 1-2, ..., last-0. Circle: 1-2, ..., last-1.
        std::size_t a, b;
        if (RimThroughCentre()) {
            a = e;
            b = (e + 1) % n;
        } else {
            a = e + 1;
            b = e + 2 < n ? e + 2 : 1;
        }
        const glm::vec3 pa = _tempVertices[a], pb = _tempVertices[b];
        glm::vec3 along = pb - pa;
        along.y = 0.0f;
        const float length = glm::length(along);
        glm::vec3* q = &_rimVertices[e * 4];
        if (length < 1e-6f) {
            q[0] = q[1] = q[2] = q[3] = pa;
            continue;
        }
        along /= length;
        const glm::vec3 side{along.z * half, 0.0f, -along.x * half};
        // Each quad reaches half a width past its ends, so the corners close.
        const glm::vec3 ea = pa - along * half, eb = pb + along * half;
        q[0] = ea + side;
        q[1] = ea - side;
        q[2] = eb + side;
        q[3] = eb - side;
    }
    _rimMesh->SetVertices(_rimVertices);
}

engine::Collider* BaseRadarView::GetSeenVictim() {
    if (!IsSetUp()) return nullptr;
    if (!QuickTest(_victimLayerMask)) return nullptr;
    // Along the rays as last cut by obstacles.
    const glm::vec3 origin = transform()->position();
    engine::RaycastHit hit;
    const int last = std::min(LastCatchRay(), static_cast<int>(_tempVertices.size()) - 1);
    for (int i = FirstCatchRay(); i <= last; ++i)
        if (engine::Physics::Linecast(origin, Convert(_tempVertices[static_cast<std::size_t>(i)]), hit,
                                      _victimLayerMask))
            return hit.collider;
    return nullptr;
}

}  // namespace Game
