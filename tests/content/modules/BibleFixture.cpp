// The small Bible modules of the reader's tests.
#include "BibleFixture.h"

// With string 0 no verse, the five verses here are strings 1 to 5 and the second section begins at
// string 6. The longest verse has 67 bytes; both numbers are expected by the header test.
BibleModuleInput BibleFixture::SmallBible()
{
    BibleModuleInput input;
    input.name = "Small Bible";
    input.type = FourCC("BSML");
    const char* first[] = {
        "In the morning the sun rose over the hills and the fields.",
        "And the people went out into the fields, and the fields were green.",
        "",
        "And the evening and the morning were the first day.",
        "The <b>markup</b> stays as it is: and the text, and the end.",
    };
    const char* second[] = {
        "Then the people went home, and the sun went down over the hills.",
        "And it was so; and the fields were quiet in the evening.",
    };
    for (const char* verse : first)
        input.sections[0].push_back(Bytes(verse));
    for (const char* verse : second)
        input.sections[1].push_back(Bytes(verse));
    input.fullNames[1] = "First Book";
    input.shortNames[1] = "Fst";
    // With its closing NUL this fills a name slot of 25 bytes to the last one.
    input.fullNames[40] = "A Name Of Exactly 24 Byt";
    input.books = {1, 40};
    input.about = {{Bytes("About this text"), Bytes("$aThe small Bible$\x0Cof the module tests.")}};
    return input;
}

PdbContents BibleFixture::Build(const BibleModuleInput& input, const CompressorOptions& options,
                                BibleModuleReport* report)
{
    PdbContents contents;
    BibleModuleReport local;
    std::string error;
    // EXPECT_TRUE records a refusal but does not return, so the caller still gets contents. The
    // local report serves callers that pass none.
    EXPECT_TRUE(BuildBibleModule(input, options, &contents, report ? report : &local, &error)) << error;
    return contents;
}
