// The reader's notes forms as the notes entry points run them.
#pragma once

#include <memory>

class CAnnotationHost;
class CNotesForms;

// The forms run over the host's references database and preferences.
std::unique_ptr<CNotesForms> MakeReaderNotesForms(CAnnotationHost& host);
