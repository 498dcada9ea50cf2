// A small application over the PAL base that plays the reader's part in the tests: it
// records what its hooks see, constructs modeless forms on their load events, and lets
// a test decide which hook takes an event.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PAL/ApplicationLib/FormGadget.h"
#include "PAL/ApplicationLib/PALApplication.h"
#include "PAL/ApplicationLib/PALForm.h"

inline constexpr u32 kTestCreator = 0x54455354;  // 'TEST'

// Where an event was offered, in order, for the dispatch tests.
struct Offer {
    std::string stage;
    u32 eType;
    u16 code;  // update code or control id
};
std::vector<Offer>& Offers();
void RecordOffer(const std::string& stage, const PalEvent* event);

class CTestApp : public CPALApplication {
public:
    CTestApp();

    u32 AppStart(void* launchBlock) override;
    void AppStop() override;
    bool AppPreviewEvent(PalEvent* event) override;
    bool AppHandleEvent(PalEvent* event) override;
    bool AppHandleFormEvent(CPALForm* form, PalEvent* event) override;
    void GetDefaultPreferences(void* buffer, u16 size) override;

    // A hook returns true to take the event.
    std::function<bool(PalEvent*)> takePreview;
    std::function<bool(PalEvent*)> takeHandle;
    std::function<bool(PalEvent*)> takeFormEvent;
    // Builds the form object of a modeless form on its load event.
    std::map<u16, std::function<CPALForm*()>> formFactories;

    std::vector<std::u16string> relaunchTexts;
    std::vector<u32> handled;  // event types offered to AppHandleEvent
    int starts = 0;
    int stops = 0;
};

class CTestForm : public CPALForm {
public:
    // The tag goes in front of every stage this form records.
    explicit CTestForm(u16 formID, std::string tag = "") : CPALForm(formID), m_tag(std::move(tag)) {}

    void OnOpen() override { RecordOffer(m_tag + "OnOpen", nullptr); }
    void OnUpdate() override { RecordOffer(m_tag + "OnUpdate", nullptr); }
    void Draw() override
    {
        RecordOffer(m_tag + "Draw", nullptr);
        CPALForm::Draw();
    }
    void OnClose() override { RecordOffer(m_tag + "OnClose", nullptr); }
    bool PreHandleEvent(PalEvent* e) override;
    bool HandleEvent(PalEvent* e) override;

    std::function<bool(PalEvent*)> takePre;
    std::function<bool(PalEvent*)> takeHandle;

private:
    std::string m_tag;
};

class CTestGadget : public CFormGadget {
public:
    CTestGadget(CPALForm* form, u16 id, std::string name) : CFormGadget(form, id), m_name(std::move(name)) {}

    void Open() override { RecordOffer(m_name + ".Open", nullptr); }
    void Update() override { RecordOffer(m_name + ".Update", nullptr); }
    void Draw() override { RecordOffer(m_name + ".Draw", nullptr); }
    void Close() override { RecordOffer(m_name + ".Close", nullptr); }
    bool PreviewEvent(PalEvent* e) override;
    bool HandleEvent(PalEvent* e) override;
    void UseAdaptor(CGadgetAdaptor* adaptor) { SetAdaptor(adaptor); }

    std::function<bool(PalEvent*)> takePreview;
    std::function<bool(PalEvent*)> takeHandle;

private:
    std::string m_name;
};

// Dispatches through the application's pump until nothing waits; -1 past the bound.
int PumpApp(int bound = 10000);

// Every test gets a fresh application with its hidden main window, and leaves no form,
// window or queued event behind.
class PalTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<CTestApp> app;
};
