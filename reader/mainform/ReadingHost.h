// What the main reading form and its gadgets need of the application: the study host's
// modules and preferences, the questions of the command bar, the verse entry, the annotation
// and verse selector forms, the annotation commands and the formatters, and the reading form's own moves, modes,
// reading state and listeners. The application implements it.
#pragma once

#include "PAL/system/PalTypes.h"
#include "content/formatters/FormatterHost.h"
#include "reader/annotations/AnnotationCommandHost.h"
#include "reader/mainform/CommandBarHost.h"
#include "reader/mainform/VerseEntryHost.h"
#include "study/StudyHost.h"

class BibleSource;
class CAppListener;
class DeferredAppEvents;
class DictionaryManager;
class ImageManager;
class LocationRecord;
class StrongsLexiconManager;

class CReadingHost : public CStudyHost,
                     public CCommandBarHost,
                     public CVerseEntryHost,
                     public CAnnotationCommandHost,
                     public CFormatterHost {
public:
    // The names the formatters' host and the command bar share with the study host and its
    // context, answered once.
    using CStudyHost::GetCommentaryManager;
    using CStudyHost::GetMainBible;
    using CStudyHost::GetReferenceFormatter;
    using CStudyHost::GetReferencesDatabase;
    using CStudyHost::GetUiServices;
    using CStudyHost::GetVersification;
    using CStudyHost::PostChooseDatabase;
    using CFormatterHost::GetTapMode;

    // Moves and the current verse.
    virtual void SetCurrentVerse(u16 verse) = 0;
    virtual u16 GlobalChapterOfVerse(u16 verse) const = 0;
    virtual bool RunMenuCommand(u16 command) = 0;

    // Reading mode.
    virtual void StartReading() = 0;
    virtual void StopReading() = 0;
    virtual void PauseReading() = 0;

    // The other product modes, and the way back to the program that launched this one.
    virtual bool EnterConcordanceMode(void* launch, bool saveSelection) = 0;
    virtual bool EnterExplorerMode(void* launch, bool saveSelection) = 0;
    virtual void LookUpInConcordance(const char* word, i16 option) = 0;
    virtual void PostReturnToSender() = 0;
    virtual u32 LaunchTag() const = 0;
    virtual u32 LaunchSender() const = 0;

    // The open modules beyond the study host's.
    virtual void ReopenTextDatabases() = 0;
    virtual BibleSource* GetSecondBible() = 0;
    virtual StrongsLexiconManager* GetStrongsLexiconManager() = 0;
    virtual DictionaryManager* GetDictionaryManager() = 0;
    virtual ImageManager* GetImageManager() = 0;

    virtual bool AddListener(CAppListener* listener) = 0;
    virtual void RemoveListener(CAppListener* listener) = 0;
    virtual DeferredAppEvents& DeferredEvents() = 0;

protected:
    ~CReadingHost() = default;
};
