// The mkmodule subcommand that builds the Greek morphology database the reader looks for
// before it offers its Greek highlight rules.
#pragma once

//   mkmodule morphology IN.tsv OUT.pdb
// IN.tsv: "CODE<TAB>meaning" lines, one record each (the code and the meaning, each ended by NUL).
int RunMorphologyCommand(int argc, char** argv);
