// The guard on stored database paths: a path read from the storage walk or from the database
// list names a file only inside the database folders of main memory and of the storage cards.
#pragma once

#include "PAL/data/StorageRoots.h"

// True for a path below "\My Documents\Orvane\" or "\<card>\Orvane\" (letter case aside)
// with no "." or ".." step and no '/'; false for null, empty or longer than 259 characters.
bool IsInDatabaseFolder(const char* path);
// The same against roots collected beforehand, for a walk that checks many paths.
bool IsInDatabaseFolder(const char* path, const GrowArray<StorageRoot>& roots);
