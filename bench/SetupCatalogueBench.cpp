// The installer's catalogue at 100,000 setup.xml entries, most of them naming the same few
// hundred files that the walk finds too: setup.xml read and the found files merged into it,
// the remembered ticks of as many items looked up, and as many records filled into the
// selection page's sorted list. The target for each is under a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchFlags.h"
#include "host/win/CommonControls.h"
#include "host/win/WinUser.h"
#include "setup/catalogue/Catalogue.h"
#include "host/sys/DeviceFolder.h"
#include "setup/catalogue/ListOrder.h"
#include "setup/catalogue/ListsXml.h"

namespace {

namespace fs = std::filesystem;
constexpr int kEntries = 100'000;
constexpr int kFiles = 500;

std::string FileName(int i) { return "modules/m" + std::to_string(i % kFiles) + ".pdb"; }

// An installer folder whose setup.xml lists each of its module files 200 times.
const std::string& Installer()
{
    static const std::string folder = [] {
        fs::path path = fs::temp_directory_path() / ("setup_catalogue_bench_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path / "modules");
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(path / FileName(i)) << "module " << i << std::string(kSmallestDatabaseBytes, ' ');
        std::ofstream xml(path / "setup.xml");
        xml << "<setup><databases>\n";
        for (int i = 0; i < kEntries; ++i)
            xml << "<database name=\"Module\" file=\"" << FileName(i) << "\"/>\n";
        xml << "</databases></setup>\n";
        return path.string();
    }();
    return folder;
}

void BM_CatalogueOfDuplicates(benchmark::State& state)
{
    std::size_t records = 0, candidates = 0;
    Installer();  // made before the timing
    for (auto _ : state) {
        Catalogue catalogue, found;
        LoadSetupXml(Installer(), &catalogue);
        FindDatabaseFiles(Installer(), catalogue, &found);
        records = catalogue.size();
        candidates = found.size();
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["left to examine"] = static_cast<double>(candidates);
}

void BM_RememberedTicks(benchmark::State& state)
{
    RememberedSelection model{{kDatabasesListNumber, {}}};
    for (int i = 0; i < kEntries; ++i)
        model[0].items.push_back(RememberedItem{"file" + std::to_string(i), i % 2 == 0});
    int ticked = 0;
    for (auto _ : state) {
        RememberedStates states(model);
        ticked = 0;
        for (int i = 0; i < kEntries; ++i)
            ticked += states.Checked(kDatabasesListNumber, "file" + std::to_string(kEntries - 1 - i));
    }
    state.counters["ticked"] = ticked;
}

// The selection page's fill: the records put in the list's order, then inserted.
void BM_SortedListFill(benchmark::State& state)
{
    Catalogue catalogue(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        catalogue[static_cast<std::size_t>(i)].kind = kKindDatabase;
        catalogue[static_cast<std::size_t>(i)].present = true;
        catalogue[static_cast<std::size_t>(i)].name = "Module " + std::to_string(i % kFiles);
    }
    int count = 0;
    for (auto _ : state) {
        HWND list = CreateWindowExW(0, u"SysListView32", u"", WS_CHILD | LVS_REPORT | LVS_SORTASCENDING, 0, 0, 300, 200,
                                    HWND(), HMENU(), HINSTANCE(), nullptr);
        if (!list)
            return state.SkipWithError("no list view");
        for (std::size_t i : ListOrder(catalogue, kKindDatabase)) {
            std::u16string name = host::sys::FromUtf8(catalogue[i].name);
            LVITEMW item;
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = count;
            item.pszText = name.data();
            item.lParam = static_cast<LPARAM>(i);
            SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
        count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        DestroyWindow(list);
    }
    state.counters["items"] = count;
}

BENCHMARK(BM_CatalogueOfDuplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RememberedTicks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedListFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        fs::remove_all(Installer());
    });
}
