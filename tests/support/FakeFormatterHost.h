// The formatters' view of the application for tests, benches and fuzzers: every answer a field
// the caller sets, and a versification with its reference formatter that it can withhold.
#pragma once

#include "content/formatters/FormatterHost.h"
#include "content/references/ReferenceFormatter.h"
#include "content/references/Versification.h"

class FakeFormatterHost : public CFormatterHost {
public:
    const DisplayPrefs& GetDisplayPrefs() const override { return prefs; }
    u16 GetWordLookupSetting() const override { return wordLookupSetting; }
    u32 GetDictionaryCount() const override { return 0; }
    u32 GetTapMode() const override { return 0; }
    CUiServices* GetUiServices() const override { return ui; }
    const Versification* GetVersification() const override { return withReferences ? &versification : nullptr; }
    const ReferenceFormatter* GetReferenceFormatter() const override { return withReferences ? &references : nullptr; }
    CCrossReferenceModule* GetCrossReferenceModule() const override { return crossReferences; }
    CReferencesDatabase* GetReferencesDatabase() const override { return referencesDb; }
    BibleSource* GetMainBible() const override { return mainBible; }

    DisplayPrefs prefs{};
    u16 wordLookupSetting = 5;
    CUiServices* ui = nullptr;
    CCrossReferenceModule* crossReferences = nullptr;
    CReferencesDatabase* referencesDb = nullptr;
    BibleSource* mainBible = nullptr;
    // Without them the formatters see neither, as when no Bible has given its book order.
    bool withReferences = true;
    Versification versification;
    ReferenceFormatter references{&versification};
};
