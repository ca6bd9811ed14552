// The objects' pictures from a synthetic game folder with a cameo for every object: the first
// decode of every icon (a fresh picture store each time), and opening the Quick Index once the
// pictures are kept.
//
// Run: build/release/bench/qrvn_ui_pictures_bench --benchmark_repetitions=5

#include "art/cameo.h"
#include "artfixtures.h"
#include "editors/editorwindows.h"
#include "editors/gamepictures.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "review/reviewwindows.h"
#include "shell/mainwindow.h"
#include "windowbench.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace qrvn::ui;
using qrvn::ui::bench::BenchServices;
using namespace qrvn::core;

// A game folder whose HIRES.MIX holds a 64 x 48 cameo for every stock object and superweapon.
std::string gameFolder(const QTemporaryDir& dir)
{
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "game";
    std::vector<qrvn::test::art::MixMember> icons;
    std::uint8_t colour = 1;
    for (const std::string& name : art::knownArtNames())
        if (name.ends_with("ICON.SHP")) {
            icons.push_back({name, qrvn::test::art::iconShp(colour, std::uint8_t(colour + 1))});
            colour = std::uint8_t(colour % 250 + 1);
        }
    qrvn::test::art::writeGameFolder(folder, icons);
    return folder.string();
}

struct Fixture : BenchServices
{
    QTemporaryDir dir;
    TMain main{services};
    EditorWindows* editors = new EditorWindows(main, services);
    ReviewWindows* review = new ReviewWindows(main, services, print);
    Fixture() { main.preferences().gameFolder = gameFolder(dir); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void firstDecodeOfAllIcons(benchmark::State& state)
{
    Fixture& f = fixture();
    int found = 0;
    for (auto _ : state) {
        GamePictures pictures(f.main.preferences(), f.main.document().block());
        found = 0;
        for (auto [kind, group] : {std::pair{PictureSource::Kind::Infantry, GroupId::Infantry},
                                   std::pair{PictureSource::Kind::Vehicle, GroupId::Vehicles},
                                   std::pair{PictureSource::Kind::Structure, GroupId::Structures}})
            for (int n = 1; n <= int(objectList(group).size()); ++n)
                found += pictures.pixmap(kind, n).isNull() ? 0 : 1;
    }
    state.counters["pictures"] = found;
}

void openQuickIndexWithPictures(benchmark::State& state)
{
    Fixture& f = fixture();
    // Once, to fill the picture store.
    f.review->toggleQuickIndex();
    f.review->toggleQuickIndex();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto _ : state) {
        f.review->toggleQuickIndex();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(f.review->quickIndex());
        state.PauseTiming();
        f.review->toggleQuickIndex();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["pictures"] = f.editors->pictureSource()->cachedCount();
}

}  // namespace

BENCHMARK(firstDecodeOfAllIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(openQuickIndexWithPictures)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return qrvn::ui::bench::runWindowBenchmarks(argc, argv);
}
