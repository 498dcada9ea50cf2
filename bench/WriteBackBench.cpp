// The cost of one write-back of the references database after a change, as the annotation
// forms and commands make it after each one: a database of 100 or 1000 bookmarks, one item
// rewritten in place, then the whole file written beside the old one and renamed over it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/references/LocationRecord.h"
#include "content/userdata/ReferencesDatabase.h"
#include "host/sys/DeviceFolder.h"

namespace {

void BM_WriteBackAfterOneChange(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "writebackbench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    host::sys::SetDeviceRoot(pattern);
    {
        CReferencesDatabase refs;
        refs.Open(kReferencesDbType, kReaderCreator, kReferencesDbName);
        CategoryHeader header = DefaultCategoryHeader();
        refs.AddCategory("General", &header);
        for (int64_t i = 0; i < state.range(0); ++i) {
            const std::string text = "Bookmark " + std::to_string(i) + "\nwith a note of some length";
            LocationRecord* item = LocationRecord::Create(kLocationBiblePosition, u16(i), 0, nullptr, text.c_str());
            refs.AddItem(0, 0, item, nullptr, false);
            LocationRecord::Free(item);
        }
        refs.WriteBack();
        u16 flip = 0;
        for (auto _ : state) {
            CategoryHeader changed = header;
            changed.textColour = flip++;
            refs.SetCategoryHeader(0, &changed, true);
            if (refs.WriteBack() != errNone)
                state.SkipWithError("write-back failed");
        }
        refs.Close();
    }
    std::filesystem::remove_all(pattern);
}

}  // namespace

BENCHMARK(BM_WriteBackAfterOneChange)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
