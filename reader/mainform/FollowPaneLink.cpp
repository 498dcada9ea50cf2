// Link taps in the reading panes and the popup: a place shown, a verse made current, the
// note editor run, or the popup filled with a footnote, cross references, a lexicon entry
// or a dictionary article.
#include "reader/mainform/FollowPaneLink.h"

#include <cstring>

#include "PAL/ApplicationLib/Alerts.h"
#include "PAL/drawing/UiServices.h"
#include "PAL/system/MemBlock.h"
#include "PAL/textview/PopupTextWindow.h"
#include "PAL/textview/TextView.h"
#include "content/formatters/ArticleFormatter.h"
#include "content/formatters/SimpleStyleFormatter.h"
#include "content/modules/DictionaryModule.h"
#include "content/references/LocationRecord.h"
#include "content/sources/BibleSource.h"
#include "content/userdata/NotesAccess.h"
#include "reader/mainform/PaneLinkTexts.h"
#include "reader/mainform/ReadingForm.h"
#include "reader/mainform/ReadingHost.h"
#include "study/modules/DictionaryManager.h"
#include "study/modules/StrongsFormatter.h"
#include "study/modules/StrongsLexiconManager.h"

namespace {

constexpr u16 kAlertNoLexicon = 1018;
constexpr u16 kAlertNothingFound = 1024;
constexpr u32 kNoEntry = 0xFFFFFFFF;
constexpr u16 kAnchorRectBytes = sizeof(PalRect);

enum LinkKind : u16 {
    kLinkPassage = 1,
    kLinkVerse = 2,
    kLinkCommentary = 3,
    kLinkFootnote = 4,
    kLinkCompanionReferences = 5,
    kLinkCrossReferences = 6,
    kLinkStrongs = 7,
    kLinkLexiconStrongs = 8,
    kLinkLookUpWord = 12,
    kLinkDictionaryWord = 13,
    kLinkCompanionText = 18,
    kLinkNoteMark = 19,
    kLinkDictionaryEntry = 21,
    kLinkBookmarkNotes = 23,
    kLinkArticleWord = 25,
    kLinkArticleItem = 26,
};

// The rectangle of the record's data at the offset; a zero one when the data is short.
PalRect AnchorAt(const LocationRecord* record, u16 offset)
{
    PalRect anchor;
    if (record->DataLength() >= offset + kAnchorRectBytes)
        std::memcpy(&anchor, record->Data() + offset, sizeof anchor);
    return anchor;
}

// The u32 at the start of the record's data; false when the data is shorter.
bool FirstWord(const LocationRecord* record, u32* out)
{
    if (record->DataLength() < sizeof *out)
        return false;
    std::memcpy(out, record->Data(), sizeof *out);
    return true;
}

// Articles open at the top left of the placement area, whatever was tapped.
PalRect ArticleAnchor(const PaneLinkTargets& t, i16 x)
{
    PalRect anchor{x, 16, 1, 1};
    if (CUiServices* ui = t.app ? t.app->GetUiServices() : nullptr)
        ui->AdjustCoordinates(1, 4, &anchor.x);
    return anchor;
}

// The popup with that source, at the anchor; the text is the popup's or freed. True when
// the popup shows it.
bool ShowPopup(const PaneLinkTargets& t, CTextFormatter* formatter, PalRect anchor, void* text, u16 anchorID)
{
    if (!text)
        return false;
    t.popup->GetTextView()->SetFormatter(formatter);
    if (!t.popup->ShowAt(anchor, text, anchorID)) {
        MemBlockFree(text);
        return false;
    }
    *t.popupAnchor = anchor;
    return true;
}

// The lexicon articles of a Strong's number. In a pane (7) the popup opens at the number,
// or the user hears that no lexicon is open; a number without an article shows nothing. Inside
// a lexicon entry (8) the popup's text is replaced where it stands and the popup stays open
// (false).
bool ShowStrongsArticles(const PaneLinkTargets& t, u32 code, PalRect anchor, bool inLexicon)
{
    if (!t.app->GetStrongsLexiconManager()->IsOpen()) {
        if (!inLexicon)
            FrmAlert(kAlertNoLexicon);
        return true;
    }
    void* text = FindStrongsArticles(*t.strongsFormatter, code);
    if (!text)
        return !inLexicon;
    t.strongsFormatter->ClearLinks();
    if (inLexicon)
        t.popup->Hide();
    ShowPopup(t, t.strongsFormatter, anchor, text, kPopupNoAnchor);
    return !inLexicon;
}

// The article formatter made the popup's source and emptied, ahead of a new article.
CArticleFormatter* FreshArticleFormatter(const PaneLinkTargets& t)
{
    t.popup->Hide();
    t.popup->GetTextView()->SetFormatter(t.articleFormatter);
    t.articleFormatter->Clear();
    return t.articleFormatter;
}

// Kinds 12 and 25: the words at the tap looked up in every open dictionary. False (not
// done) when the popup shows the hits or the one article found.
bool LookUpWord(const PaneLinkTargets& t, const LocationRecord* record, bool alertWhenNone)
{
    t.popup->Hide();
    t.popup->GetTextView()->SetFormatter(t.articleFormatter);
    t.articleFormatter->SetHeaderLink(nullptr);
    void* text = nullptr;
    u32* single = nullptr;
    if (record->DataLength() > kAnchorRectBytes) {
        const u32 size = record->DataLength() - kAnchorRectBytes;
        if (void* words = MemBlockNew(size)) {
            std::memcpy(words, record->Data() + kAnchorRectBytes, size);
            text = t.articleFormatter->FindInDictionaries(static_cast<const u8*>(words), &single);
            MemBlockFree(words);
        }
    }
    if (!text) {
        MemBlockFree(single);
        if (alertWhenNone)
            FrmAlert(kAlertNothingFound);
        return true;
    }
    if (single && MemBlockSize(single) >= sizeof(u32)) {
        t.articleFormatter->SetCurrentDictionary(t.app->GetDictionaryManager()->IndexOfDatabase(single[0]));
    } else {
        t.articleFormatter->SetCurrentDictionary(CArticleFormatter::kNoDictionary);
        t.articleFormatter->SetHeaderLink(record);
    }
    MemBlockFree(single);
    return !ShowPopup(t, t.articleFormatter, AnchorAt(record, 0), text, kPopupNoAnchor);
}

// Kinds 13 and 26: an article of an open dictionary by its database id and entry. The
// default article (13) says so when there is none; an item of a hit list (26) does not.
bool ShowArticle(const PaneLinkTargets& t, const LocationRecord* record, bool defaultArticle)
{
    u32 ids[2];
    if (record->DataLength() < sizeof ids)
        return true;
    std::memcpy(ids, record->Data(), sizeof ids);
    CArticleFormatter* formatter = FreshArticleFormatter(t);
    const u16 index = t.app->GetDictionaryManager()->IndexOfDatabase(ids[0]);
    formatter->SetCurrentDictionary(index);
    const u32 entry = index == CArticleFormatter::kNoDictionary ? kNoEntry : ids[1];
    void* text = defaultArticle ? formatter->BuildDefaultArticle(index, entry) : formatter->GetArticleText(index, entry);
    if (!text) {
        if (defaultArticle)
            FrmAlert(kAlertNothingFound);
        return true;
    }
    return !ShowPopup(t, formatter, ArticleAnchor(t, defaultArticle ? 1 : 3), text, record->Value());
}

// Kind 21: an entry of a dictionary's running text, shown as that dictionary's article.
bool ShowDictionaryEntry(const PaneLinkTargets& t, const LocationRecord* record)
{
    u32 id = 0;
    u16 entry = 0;
    if (record->DataLength() < sizeof id + sizeof entry)
        return true;
    std::memcpy(&id, record->Data(), sizeof id);
    std::memcpy(&entry, record->Data() + sizeof id, sizeof entry);
    CDictionaryModule* dictionary = t.app->GetDictionaryManager()->FindByDatabase(id);
    if (!dictionary)
        return true;
    CArticleFormatter* formatter = FreshArticleFormatter(t);
    CDictionaryTextSection& section = dictionary->Text();
    const DictionaryTextHeader* header = section.DictionaryHeader();
    char* text = nullptr;
    if (header) {
        const TextAddress address = section.StringAddress(header->wordListBase[0] + entry);
        text = IsNoAddress(address) ? nullptr : section.Decompress(address);
    }
    if (!text) {
        FrmAlert(kAlertNothingFound);
        return true;
    }
    const u16 index = t.app->GetDictionaryManager()->IndexOfDatabase(id);
    formatter->SetCurrentDictionary(index);
    const u32 length = static_cast<u32>(strnlen(text, MemBlockSize(text)));
    formatter->InsertDictionaryRange({0, static_cast<u16>(length > 0xFFFF ? 0xFFFF : length), index});
    return !ShowPopup(t, formatter, ArticleAnchor(t, 1), text, kPopupNoAnchor);
}

// Kind 23: the notes of the bookmarks and highlights under the tap, the record's text.
void* CopyRecordText(const LocationRecord* record)
{
    const char* text = record->Text();
    const u32 size = static_cast<u32>(std::strlen(text)) + 1;
    void* copy = MemBlockNew(size);
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

BibleSource* TappedBible(const PaneLinkTargets& t) { return t.bible ? t.bible : t.app->GetMainBible(); }

CCrossReferenceModule* ReferenceModule(const PaneLinkTargets& t, u16 kind)
{
    if (kind == kLinkCrossReferences)
        return t.app->GetCrossReferenceModule();
    BibleSource* bible = TappedBible(t);
    return bible && bible->IsCompanionOpen() ? bible->CompanionModule() : nullptr;
}

// The references listed at the module's entry, in the popup whose tap shows them as a passage.
void ShowReferenceList(const PaneLinkTargets& t, CCrossReferenceModule* module, u32 entry, PalRect anchor)
{
    LocationRecord* link = nullptr;
    void* text = ReferenceListText(module, entry, *t.app->GetReferenceFormatter(), TappedBible(t)->BookTable(), &link);
    if (!text)
        return;
    t.linkFormatter->SetLink(link);
    ShowPopup(t, t.linkFormatter, anchor, text, kPopupNoAnchor);
}

bool FollowKind(const PaneLinkTargets& t, LocationRecord* record)
{
    switch (record->Kind()) {
    case kLinkPassage:
    case kLinkCommentary:
        t.app->GoToLocation(record, true, 0);
        return true;
    case kLinkVerse:
        t.app->SetCurrentVerse(record->Value());
        return true;
    case kLinkFootnote:
        // A footnote the text does not hold shows no popup at all.
        ShowPopup(t, t.styleFormatter, AnchorAt(record, 0), FootnoteText(TappedBible(t), record->Value()),
                  kPopupNoAnchor);
        return true;
    case kLinkCompanionReferences:
    case kLinkCrossReferences:
        ShowReferenceList(t, ReferenceModule(t, record->Kind()), record->Value(), AnchorAt(record, 0));
        return true;
    case kLinkStrongs: {
        u32 code = 0;
        if (FirstWord(record, &code))
            ShowStrongsArticles(t, code, AnchorAt(record, sizeof code), false);
        return true;
    }
    case kLinkLexiconStrongs: {
        u32 code = 0;
        return !FirstWord(record, &code) || ShowStrongsArticles(t, code, *t.popupAnchor, true);
    }
    case kLinkLookUpWord:
        return LookUpWord(t, record, true);
    case kLinkArticleWord:
        return LookUpWord(t, record, false);
    case kLinkDictionaryWord:
        return ShowArticle(t, record, true);
    case kLinkArticleItem:
        return ShowArticle(t, record, false);
    case kLinkDictionaryEntry:
        return ShowDictionaryEntry(t, record);
    case kLinkCompanionText: {
        // The companion's link records lead to reference lists, shown as the markers' are.
        u32 entry = 0;
        if (FirstWord(record, &entry))
            ShowReferenceList(t, ReferenceModule(t, kLinkCompanionReferences), entry, AnchorAt(record, sizeof entry));
        return true;
    }
    case kLinkNoteMark: {
        const u16 verse = record->Value();
        EditNoteForVerse(&verse);
        return true;
    }
    case kLinkBookmarkNotes:
        ShowPopup(t, t.styleFormatter, AnchorAt(record, 0), CopyRecordText(record), kPopupNoAnchor);
        return true;
    default:
        return true;
    }
}

}  // namespace

bool FollowLinkRecord(const PaneLinkTargets& targets, LocationRecord* record)
{
    if (!record)
        return true;
    const bool done = FollowKind(targets, record);
    LocationRecord::Free(record);
    return done;
}

bool FollowPaneLink(CReadingForm* form, CTextView* view, u32 point)
{
    CTextFormatter* formatter = view ? view->Formatter() : nullptr;
    if (!formatter)
        return true;
    LocationRecord* record = formatter->LinkAt(view, &point);
    if (!record)
        return true;
    CVerseFormatter& paneFormatter = view == &form->Pane2() ? form->VerseFormatter2() : form->VerseFormatter1();
    const PaneLinkTargets targets{form->Reader(),
                                  &form->Popup(),
                                  &form->Popup().Anchor(),
                                  &form->PopupStyleFormatter(),
                                  &form->PopupLinkFormatter(),
                                  &form->ArticleFormatter(),
                                  &form->StrongsFormatter(),
                                  paneFormatter.GetSource()};
    return FollowLinkRecord(targets, record);
}
