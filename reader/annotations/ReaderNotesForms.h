// The reader's notes forms as the notes entry points run them.
#pragma once

class CNotesForms;

CNotesForms* ReaderNotesForms();
