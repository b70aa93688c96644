/*
 * Keeps one process-wide mesh together with its id, and answers static queries by forwarding them
 * to that mesh. Swapping or dropping the mesh also tells the default crowd, which holds only a raw
 * pointer to it. Without a mesh, queries report failure with their outputs already reset.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavCrowd.h"

namespace engine {

namespace {
struct Active {
    std::unique_ptr<NavMeshData> data;
    int id = 0;
    int nextId = 1;
};
Active& State() {
    static Active* s = new Active();  // outlives every scene and agent
    return *s;
}
}  // namespace

int NavMesh::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings, std::string* error) {
    auto data = NavMeshData::Build(source, settings, error);
    if (!data) return 0;
    return SetActive(std::move(data));
}

int NavMesh::SetActive(std::unique_ptr<NavMeshData> data) {
    Active& s = State();
    // The crowd must switch first: the assignment below frees the old mesh, which the crowd still
    // points to until then.
    NavCrowd::Default().SetMesh(data.get());
    s.data = std::move(data);
    // Ids count up from 1 and are not reused after a Clear, so a level holding an old id cannot
    // drop its successor's mesh; null data gives 0.
    s.id = s.data ? s.nextId++ : 0;
    return s.id;
}

void NavMesh::Clear(int id) {
    Active& s = State();
    if (!s.data || (id != 0 && id != s.id)) return;
    NavCrowd::Default().SetMesh(nullptr);
    s.data.reset();
    s.id = 0;
}

NavMeshData* NavMesh::active() { return State().data.get(); }

int NavMesh::activeId() { return State().id; }

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    return active() ? active()->CalculateTriangulation() : NavMeshTriangulation{};
}

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance) {
    hit = {};
    return active() && active()->SamplePosition(source, hit, maxDistance);
}

bool NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) {
    hit = {};
    return active() && active()->Raycast(from, to, hit);
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) {
    path.corners.clear();  // keeps its storage: callers re-planning every few frames reuse it
    path.status = NavMeshPathStatus::PathInvalid;
    return active() && active()->CalculatePath(from, to, path);
}

}  // namespace engine
