// A stand-in for the reader application's answers to the formatters and decorators: display
// preferences, drawing services, the references database and main Bible, the Greek
// highlighting switch and a rule set, each set by the test; installed while it lives.
#pragma once

#include "content/formatters/DecoratorHost.h"
#include "content/formatters/FormatterHost.h"

class FormatterTestHost : public CFormatterHost, public CDecoratorHost {
public:
    FormatterTestHost()
    {
        prefs.applyColours = 1;
        g_pFormatterHost = this;
        g_pDecoratorHost = this;
    }
    ~FormatterTestHost()
    {
        g_pFormatterHost = nullptr;
        g_pDecoratorHost = nullptr;
    }
    FormatterTestHost(const FormatterTestHost&) = delete;
    FormatterTestHost& operator=(const FormatterTestHost&) = delete;

    const DisplayPrefs& GetDisplayPrefs() const override { return prefs; }
    u16 GetWordLookupSetting() const override { return 5; }
    u32 GetDictionaryCount() const override { return 0; }
    u32 GetTapMode() const override { return 0; }
    CUiServices* GetUiServices() const override { return ui; }
    const Versification* GetVersification() const override { return nullptr; }
    const ReferenceFormatter* GetReferenceFormatter() const override { return nullptr; }
    CCrossReferenceModule* GetCrossReferenceModule() const override { return nullptr; }
    CReferencesDatabase* GetReferencesDatabase() const override { return referencesDb; }
    BibleSource* GetMainBible() const override { return mainBible; }

    bool IsGreekHighlightingOn() const override { return greekHighlighting; }
    MorphologyRules* GetGreekRules() const override { return rules; }

    DisplayPrefs prefs{};
    CUiServices* ui = nullptr;
    CReferencesDatabase* referencesDb = nullptr;
    BibleSource* mainBible = nullptr;
    bool greekHighlighting = true;
    MorphologyRules* rules = nullptr;
};
