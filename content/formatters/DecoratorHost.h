// What the morphology decorator needs of the reader application and the study tools: the
// preference record's Greek highlighting switch and the Greek highlight rule set. The
// application implements it.
#pragma once

class MorphologyRules;

class CDecoratorHost {
public:
    // The preference record's Greek highlighting byte is non-zero.
    virtual bool IsGreekHighlightingOn() const = 0;
    // The rule tree of the Greek highlighting; null when it is not loaded.
    virtual MorphologyRules* GetGreekRules() const = 0;

protected:
    ~CDecoratorHost() = default;
};

// Set by the application while it runs; null answers as Greek highlighting off.
extern CDecoratorHost* g_pDecoratorHost;
