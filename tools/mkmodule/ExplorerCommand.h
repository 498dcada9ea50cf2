// mkmodule explorer: builds an explorer module from topic lines; and its dump.
#pragma once

#include "content/databases/CatalogueRecords.h"
#include "content/databases/DatabaseIdentity.h"

//   mkmodule explorer IN.tsv OUT.pdb [--type CODE] [--name NAME] [--title TITLE]
int RunExplorerCommand(int argc, char** argv);
int RunExplorerDump(const DatabaseIdentity& identity);
