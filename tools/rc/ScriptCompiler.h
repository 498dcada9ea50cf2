// Compiles a resource script: DIALOG, MENU, STRINGTABLE, BITMAP and typed-resource
// statements, with #define and #include of headers of defines, into resources.
//
// A dialog's STYLE stands as written; with no STYLE statement the style is WS_POPUP |
// WS_BORDER | WS_SYSMENU, and WS_CAPTION too when there is a CAPTION. A FONT statement
// adds DS_SETFONT and makes the coordinates dialog units; without one they are pixels.
// Controls are WS_CHILD | WS_VISIBLE plus their statement's default style; a style
// expression adds names and numbers joined by '|', and NOT name clears bits.
// The names IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO and IDC_STATIC (-1)
// are known without a define.
// Typed resources: `id TYPE "data.txt"` reads a typed data file (DataFileCompiler.h),
// `id TYPE FILE "raw.bin"` takes a file's bytes; TYPE is RCDATA, a number, a bare name or
// a quoted name.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/CompiledResource.h"
#include "tools/rc/SourceFiles.h"

namespace rc {

class ScriptCompiler {
public:
    explicit ScriptCompiler(FileReader readFile = ReadFileFromDisk) : m_readFile(std::move(readFile)) {}

    // False with the first error found; the resources are then incomplete.
    bool Compile(const std::string& scriptPath, CompileError* error);

    const std::vector<CompiledResource>& Resources() const { return m_resources; }
    // Every file the script read, the script itself first (for the build's dependencies).
    const std::vector<std::string>& FilesRead() const { return m_filesRead; }

private:
    friend class ScriptParser;

    FileReader m_readFile;
    Symbols m_symbols;
    std::vector<CompiledResource> m_resources;
    std::vector<std::string> m_filesRead;
};

}  // namespace rc
