// The resource compiler: rc <script.rc> -o <table.cpp> [--depfile <file.d>]. The script's
// statements are described in ScriptCompiler.h, typed data files in DataFileCompiler.h.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "tools/rc/ScriptCompiler.h"
#include "tools/rc/TableSourceWriter.h"

namespace {

// Written beside the target and renamed over it, so a failed run never leaves half a file.
bool WriteWhole(const std::string& path, const std::string& text)
{
    // The temporary sits in the target's directory, which keeps the rename from having to cross
    // file systems.
    std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Text may still sit in the stream's buffer, so it is flushed before the test; otherwise a
        // full disk could go unnoticed until the destructor, which reports nothing.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The inner block has ended by now, so the stream is closed before its file is renamed.
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string EscapeForDepfile(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

int Usage()
{
    std::fprintf(stderr, "usage: rc <script.rc> -o <table.cpp> [--depfile <file.d>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string script, output, depfile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last, with no value after it, fails this test and the next one because
        // of its dash, and so ends in the usage message.
        if ((arg == "-o" || arg == "--depfile") && i + 1 < argc)
            (arg == "-o" ? output : depfile) = argv[++i];
        else if (script.empty() && !arg.empty() && arg[0] != '-')
            script = arg;
        else
            return Usage();
    }
    if (script.empty() || output.empty())
        return Usage();

    rc::ScriptCompiler compiler;
    rc::CompileError error;
    if (!compiler.Compile(script, &error)) {
        std::fprintf(stderr, "%s\n", error.ToString().c_str());
        return 1;
    }
    // `res/app.rc` is passed on as `app.rc`; a path without a slash is passed whole.
    std::size_t slash = script.rfind('/');
    std::string scriptName = slash == std::string::npos ? script : script.substr(slash + 1);
    if (!WriteWhole(output, rc::WriteTableSource(compiler.Resources(), scriptName))) {
        std::fprintf(stderr, "rc: cannot write %s\n", output.c_str());
        return 1;
    }
    if (!depfile.empty()) {
        std::string rule = EscapeForDepfile(output) + ":";
        // Drops repeats, while the rule keeps the order of first appearance.
        std::set<std::string> listed;
        for (const std::string& path : compiler.FilesRead()) {
            if (listed.insert(path).second)
                rule += " " + EscapeForDepfile(path);
        }
        if (!WriteWhole(depfile, rule + "\n")) {
            std::fprintf(stderr, "rc: cannot write %s\n", depfile.c_str());
            return 1;
        }
    }
    return 0;
}
