// The generated table source: byte arrays, name strings as UTF-16 unit lists, and the
// entries that point at them.
#include "tools/rc/TableSourceWriter.h"

#include <cstdio>

namespace rc {
namespace {

// Builds the generated source as text in two strings that grow side by side: array definitions,
// and table entries that refer to those arrays by name. Each resource's index makes its array
// names unique. The definitions are written out before the entries, because the generated code
// must declare an array before using it.
std::string Hex(unsigned value, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
    return buffer;
}

// Strings become unit lists so no text of the script reaches the source as code.
std::string WideArray(const std::string& name, const std::u16string& text)
{
    std::string out = "const char16_t " + name + "[] = {";
    for (char16_t unit : text)
        out += Hex(unit, 4) + ", ";
    return out + "0};\n";
}

// The alignment lets the data be read in 4-byte units, which a plain char array would not promise.
// Called only with data, as C++ has no empty arrays.
std::string ByteArray(const std::string& name, const std::vector<std::uint8_t>& data)
{
    std::string out = "alignas(4) const unsigned char " + name + "[] = {";
    for (std::size_t i = 0; i < data.size(); ++i) {
        out += (i % 16 == 0) ? "\n    " : " ";
        out += Hex(data[i], 2) + ",";
    }
    return out + "\n};\n";
}

// Returns the initializer for an id. A numeric id needs no array; a string id also appends its
// array to `definitions`, with number 0 in the entry.
std::string NameField(const ResourceId& id, const std::string& arrayName, std::string* definitions)
{
    if (!id.isString)
        return "{" + std::to_string(id.number) + ", nullptr}";
    *definitions += WideArray(arrayName, id.text);
    return "{0, " + arrayName + "}";
}

}  // namespace

std::string WriteTableSource(const std::vector<CompiledResource>& resources, const std::string& scriptName)
{
    std::string definitions;
    std::string entries;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const CompiledResource& resource = resources[i];
        std::string index = std::to_string(i);
        std::string type = NameField(resource.type, "kType" + index, &definitions);
        std::string name = NameField(resource.name, "kName" + index, &definitions);
        std::string data = "nullptr";
        // A resource without bytes gets a null pointer and size 0 instead of an array.
        if (!resource.data.empty()) {
            definitions += ByteArray("kData" + index, resource.data);
            data = "kData" + index;
        }
        entries += "    {" + type + ", " + name + ", " + data + ", " + std::to_string(resource.data.size()) + "},\n";
    }
    std::string out = "// Resources compiled from " + scriptName + " by rc; generated, not to be edited.\n";
    out += "#include <iterator>\n\n#include \"host/res/Resources.h\"\n\nnamespace {\n\n";
    out += definitions;
    // An empty kEntries would not be valid C++, so an empty list gets a table without one.
    if (resources.empty()) {
        out += "\nconst host::res::ResourceTable kTable{nullptr, 0};\n";
    } else {
        out += "\nconst host::res::ResourceEntry kEntries[] = {\n" + entries + "};\n";
        out += "const host::res::ResourceTable kTable{kEntries, std::size(kEntries)};\n";
    }
    // Comes last because objects in one source are initialized in order, so the table is ready
    // when it is registered.
    out += "const host::res::ResourceRegistration kRegistration(kTable);\n\n}  // namespace\n";
    return out;
}

}  // namespace rc
