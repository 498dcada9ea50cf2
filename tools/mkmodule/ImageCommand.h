// mkmodule image: builds an image module from picture lines; and its dump.
#pragma once

#include "content/databases/DatabaseIdentity.h"

//   mkmodule image IN.tsv OUT.pdb [--type CODE] [--name NAME] [--depth N] [--screen WxH] [--density N]
int RunImageCommand(int argc, char** argv);
int RunImageDump(const DatabaseIdentity& identity);
