// The object definitions of "gameobjs.txt": parsed (the text need not end in
// NUL), then every definition looked up by its own name. Each name, file and
// group name must end within its field.
#include <cstring>
#include <memory>

#include "fx/scene.h"

using namespace tessaly;

namespace {

void expectTerminated(const char* field, size_t size) {
    if (!std::memchr(field, 0, size)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto table = std::make_unique<fx::ObjectDefTable>();
    *table = fx::ObjectDefTable{};
    fx::parseObjectDefs(*table, reinterpret_cast<const char*>(data), int(size));
    if (table->count < 0 || table->count > fx::kMaxObjectDefs) __builtin_trap();
    if (table->groupCount < 0 || table->groupCount > fx::kMaxObjectGroups) __builtin_trap();
    for (int g = 0; g < table->groupCount; ++g) expectTerminated(table->groups[g], fx::kObjectNameSize);
    for (int i = 0; i < table->count; ++i) {
        const fx::GameObjectDef& def = table->defs[size_t(i)];
        expectTerminated(def.name, sizeof def.name);
        expectTerminated(def.file, sizeof def.file);
        if (def.group < 0 || def.group >= table->groupCount) __builtin_trap();
        if (!table->find(def.name)) __builtin_trap();
        (void)fx::objectKindOf(def.name);
    }
    return 0;
}
