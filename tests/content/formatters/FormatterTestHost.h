// A stand-in for the reader application's answers to the formatters and decorators: display
// preferences, drawing services, the references database and main Bible, the Greek
// highlighting switch and a rule set, each set by the test; installed while it lives.
#pragma once

#include "content/formatters/DecoratorHost.h"
#include "tests/support/FakeFormatterHost.h"

class FormatterTestHost : public FakeFormatterHost, public CDecoratorHost {
public:
    FormatterTestHost()
    {
        prefs.applyColours = 1;
        withReferences = false;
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

    bool IsGreekHighlightingOn() const override { return greekHighlighting; }
    MorphologyRules* GetGreekRules() const override { return rules; }

    bool greekHighlighting = true;
    MorphologyRules* rules = nullptr;
};
