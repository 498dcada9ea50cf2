// The concordance subcommands of mkmodule: building a concordance from a Bible module, and
// its dump.
#pragma once

#include "content/databases/DatabaseIdentity.h"

// mkmodule concordance BIBLE.pdb OUT.pdb [options]; the exit code of the command.
int RunConcordanceCommand(int argc, char** argv);
// The dump of an identified concordance file; the exit code.
int RunConcordanceDump(const DatabaseIdentity& identity);
