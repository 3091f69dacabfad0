// A mesh (".msh_s"): built from its bytes without a device. An accepted mesh
// has as many vertices as it says, and a smooth one's indices stay within
// them.
#include <string>

#include "fx/mesh.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fx::Mesh mesh;
    std::string error;
    if (!fx::buildMesh(data, int(size), mesh, &error)) return 0;
    if (mesh.vertexCount < 0 || size_t(mesh.vertexCount) != mesh.vertices.size()) __builtin_trap();
    if (mesh.smooth) {
        if (mesh.vertexCount > fx::kMaxSmoothVertices) __builtin_trap();
        if (mesh.indices.size() != size_t(mesh.triangleCount) * 3) __builtin_trap();
        for (uint16_t index : mesh.indices) {
            if (index >= mesh.vertexCount) __builtin_trap();
        }
    } else if (mesh.vertices.size() != size_t(mesh.triangleCount) * 3) {
        __builtin_trap();
    }
    return 0;
}
