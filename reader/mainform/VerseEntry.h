// Direct verse entry by keys: letters choose a book by the start of its short name, digits the
// chapter and then the verse, a separator moves on to the next field. The passage follows every
// accepted key; the entry ends by itself ten seconds after the last key.
#pragma once

#include "PAL/ApplicationLib/PalEvent.h"
#include "PAL/system/GrowArray.h"

class CVerseEntryListener {
public:
    virtual void OnVerseEntryChanged() = 0;

protected:
    ~CVerseEntryListener() = default;
};

// The field being typed.
enum VerseEntryMode : u32 {
    kEntryBook = 0,
    kEntryChapter = 1,
    kEntryVerse = 2,
};

constexpr u32 kVerseEntryTimeoutSeconds = 10;
constexpr char kVerseEntryErrorSound[] = "sndZELError.wav";

// What a key-down event's virtual-key code means to the entry: the digit row and the numeric
// pad type digits, the letter keys letters; space, the period key (190) and the pad's decimal
// key separate the fields; Delete (46) passes without effect; every other key, the function
// keys among them, ends the entry. The one table of the keys that type text: the application
// leaves these to the focused window.
struct VerseEntryKey {
    enum Kind : u8 { kForeign, kPass, kDigit, kLetter, kSeparator } kind;
    char character;  // the digit, or the letter in upper case
};
VerseEntryKey ClassifyVerseEntryKey(u16 keyCode);
inline bool IsVerseEntryKey(u16 keyCode)
{
    return ClassifyVerseEntryKey(keyCode).kind != VerseEntryKey::kForeign;
}

class CVerseEntryHost;

class CVerseEntry {
public:
    explicit CVerseEntry(CVerseEntryHost& host) : m_host(host) {}

    bool AddListener(CVerseEntryListener* listener) { return m_listeners.Append(listener); }
    const GrowArray<CVerseEntryListener*>& Listeners() const { return m_listeners; }

    void Start(bool notify);
    // Nothing when no entry runs.
    void End(bool notify);
    void Notify();
    // The typed text with the cursor mark '-' at its insertion point ("Ge-", "12-").
    const char* GetDisplayText();

    // Sees every event first: a key that is not the entry's ends it. Never takes the event.
    void FilterKey(const PalEvent* event);
    // True when the key went into the typed reference.
    bool HandleEvent(const PalEvent* event);

    bool IsActive() const { return m_active != 0; }
    u32 Mode() const { return m_mode; }
    bool IsNotifying() const { return m_notifying != 0; }
    const char* Text() const { return m_text; }

private:
    static constexpr u32 kTextCapacity = 6;

    bool HandleVerseKey(VerseEntryKey key);
    bool OnSeparator();
    // Every typing key restarts the time-out; one that leaves the field being typed empties the
    // text for its own field, and the first key starts the entry there.
    void TypeInto(u32 mode, bool leaveField);
    bool OnDigit(char digit);
    bool OnLetter(char letter);
    // A letter typed after a unique book name ended the entry, which still spells that book's
    // short or full name ("ROM" then "A"), is taken as more of the name.
    bool ContinuesMatchedBook(char letter);
    // Where the next character goes: the first '-' or the end of the text.
    u32 InsertionPoint() const;
    void Put(u32 at, char c);
    void ClearText() { m_text[0] = 0; }
    void RestartTimeout();
    // Shows the chapter of the verse as the entry's own move, so that the labels echo it.
    void MoveTo(u16 verse);
    static void OnTimeout(HWND, UINT, UINT_PTR, DWORD);

    CVerseEntryHost& m_host;
    GrowArray<CVerseEntryListener*> m_listeners{10};
    u8 m_active = 0;
    u32 m_mode = kEntryBook;
    char m_text[8] = {};
    u8 m_notifying = 0;
    // The book a unique name chose, the letters typed for it and when the last one came.
    u16 m_matchedBook = 0xFFFF;
    static constexpr u32 kMatchedTextCapacity = 26;  // a full book name and its NUL
    char m_matchedText[kMatchedTextCapacity] = {};
    u32 m_matchedTicks = 0;
};
