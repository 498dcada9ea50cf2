// The module builder's commands for the article kinds: building commentaries, dictionaries and
// lexicons from UTF-8 TSV, looking entries up, and printing them back.
#pragma once

#include <cstdint>

//   mkmodule commentary IN.tsv OUT.pdb --type CODE [--name NAME] [--version N]
//       IN.tsv: book<TAB>chapter<TAB>verse<TAB>text, numbered from 1; chapter 0 is the book's
//       article, verse 0 the chapter's.
//   mkmodule dictionary IN.tsv OUT.pdb --type CODE [--name NAME] [--version N] [--code CODE] [--kind N]
//       IN.tsv: headword<TAB>article; with --kind 4 (Strong's articles) Greek and Hebrew words
//       become word tags, as in lexicons.
//   mkmodule lexicon IN.tsv OUT.pdb --type CODE [--name NAME] [--version N] [--code CODE]
//       IN.tsv: number<TAB>article, the number as H430, G25 or G2b.
int RunCommentaryCommand(int argc, char** argv);
int RunDictionaryCommand(int argc, char** argv);
int RunLexiconCommand(int argc, char** argv);
//   mkmodule lookup MODULE.pdb KEY: a commentary's "book chapter verse", a dictionary's word,
//   a lexicon's number; prints what the reader's classes find, in the lines of the dump.
int RunLookupCommand(int argc, char** argv);
// True when the file is a commentary, dictionary or lexicon module.
bool IsArticleModuleFile(const char* path);
// Prints the module in the lines of its input TSV; 0 on success.
int DumpArticleModule(const char* path);
