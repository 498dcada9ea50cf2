// The mkmodule subcommand that builds a companion (cross-reference) module, and its dump.
#pragma once

#include <filesystem>

#include "tools/mkmodule/CompanionDump.h"

//   mkmodule companion IN.tsv OUT.pdb [--module KJV|WEB|...] [--name NAME] [--type CODE]
//                      [--version N] [--links]
int RunCompanionCommand(int argc, char** argv);
int RunCompanionDump(const std::filesystem::path& file);
