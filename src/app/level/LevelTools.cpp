#include "app/level/LevelTools.h"

#include <algorithm>
#include <cstdio>

#include "app/level/LevelBuilder.h"
#include "app/level/LevelFile.h"
#include "engine/nav/NavMeshData.h"

namespace app::level {

int CheckLevels(std::FILE* out) {
    int failed = 0;
    for (const std::string& name : LevelNames()) {
        CheckedLevel c = CheckLevelFile(LevelPath(name));
        if (!c.level) {
            ++failed;
            for (const LevelIssue& issue : c.issues) std::fprintf(out, "%s\n", FormatIssue(c.file, issue).c_str());
            std::fprintf(out, "%s: refused (%zu problem%s)\n", name.c_str(), c.issues.size(), c.issues.size() == 1 ? "" : "s");
            continue;
        }
        const LevelData& L = *c.level;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& v : c.mesh->CalculateTriangulation().vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        std::fprintf(out,
                     "%s: ok, %zu rooms, %zu coins, %zu doors, %zu puddles, %zu pickups, %zu characters, %.0f s, "
                     "mesh %d polygons (%.1f ms), bounds x %.2f..%.2f z %.2f..%.2f\n",
                     name.c_str(), L.rooms.size(), L.coins.size(), L.doors.size(), L.puddles.size(), L.pickups.size(),
                     L.spawns.size(), L.duration, c.mesh->polygonCount(), c.mesh->buildMilliseconds(), lo.x, hi.x, lo.z,
                     hi.z);
    }
    return failed ? 1 : 0;
}

}  // namespace app::level
