// The mkmodule subcommand that builds a Bible whose verse texts carry markup tags, with the
// footnote and heading strings the tags number.
#pragma once

//   mkmodule annotated VERSES.tsv STRINGS.tsv OUT.pdb [--module KJV|WEB|...]
// STRINGS.tsv: "F<TAB>text" footnotes and "S<TAB>text" headings, each numbered from 0 in order.
int RunAnnotatedBibleCommand(int argc, char** argv);
