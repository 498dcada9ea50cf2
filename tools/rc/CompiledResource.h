// What the compiler produces: resources keyed by type and name, and the error it stops at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// A type or name: an integer id, or a string when `isString`.
struct ResourceId {
    bool isString = false;
    std::uint16_t number = 0;
    std::u16string text;
};

bool operator==(const ResourceId& a, const ResourceId& b);  // strings without regard to case

struct CompiledResource {
    ResourceId type;
    ResourceId name;
    std::vector<std::uint8_t> data;
};

struct CompileError {
    std::string file;
    int line = 0;
    std::string message;

    std::string ToString() const { return file + ":" + std::to_string(line) + ": " + message; }
};

}  // namespace rc
