// A landscape's scene (".lev"): parsed, and every record's name read back.
// A refused file leaves nothing to read; an accepted one keeps to its table.
#include <cstring>
#include <memory>
#include <string>

#include "fx/scene.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto file = std::make_unique<fx::SceneFile>();
    *file = fx::SceneFile{};
    std::string error;
    if (!fx::parseSceneFile(data, int(size), *file, &error)) return 0;
    if (file->count < 0 || file->count > fx::kMaxSceneObjects) __builtin_trap();
    for (int i = 0; i < file->count; ++i) {
        const fx::SceneRecord& r = file->records[size_t(i)];
        if (!std::memchr(r.name, 0, sizeof r.name)) __builtin_trap();
        (void)fx::objectKindOf(r.name);
    }
    return 0;
}
