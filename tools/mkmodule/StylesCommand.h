// mkmodule styles: adds a module's own fonts and style sheets to a module file.
#pragma once

//   mkmodule styles MODULE.pdb SPEC.txt OUT.pdb
int RunStylesCommand(int argc, char** argv);
