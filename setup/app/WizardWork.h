// Long work of a page (connecting, scanning, copying) as the sheet sees it: something it can
// ask to stop when the person acts on the wizard while it runs.
#pragma once

class CWizardWork {
public:
    virtual void StopWork() = 0;

protected:
    ~CWizardWork() = default;
};
