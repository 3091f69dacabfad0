// A mesh set's text (".cgo"): parsed from a NUL-terminated copy. An accepted
// set names one texture per mesh, and every bound's name ends in its field.
#include <cstring>
#include <string>

#include "fx/mesh.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fx::MeshSetText set;
    std::string error;
    if (!fx::parseMeshSetText(text.c_str(), set, &error)) return 0;
    if (set.meshFiles.size() != set.textureFiles.size()) __builtin_trap();
    if (set.meshFiles.size() > size_t(fx::kMaxSetMeshes)) __builtin_trap();
    if (set.bounds.size() > size_t(fx::kMaxSetBounds)) __builtin_trap();
    for (const fx::MeshBound& b : set.bounds) {
        if (!std::memchr(b.name, 0, sizeof b.name)) __builtin_trap();
    }
    return 0;
}
