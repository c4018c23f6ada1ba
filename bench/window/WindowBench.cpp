// The window on Qt's offscreen platform with the largest profile (100 sectors of
// 100,000 points) and the page "Profile" on screen: what Apply, a resize, a class
// switch and a click cost, each as a ratio against a reference taken in the same
// run (the shared machine makes absolute times swing).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "app/CAM.h"
#include "support/CAMTestAccess.h"
#include "app/PaintBox.h"
#include "app/ProfileViews.h"
#include "app/ProgramListing.h"
#include "platform/Chunks.h"
#include "views/CompleteProfile.h"
#include "views/FigureSweeps.h"
#include "qtplatform/QtCanvas.h"

namespace {

using namespace pravix;
using TClock = std::chrono::steady_clock;

constexpr int Points = 100000;

struct TWindow {
    TMemorySettingsStore Settings;
    TSilentPrompts Prompts;
    std::unique_ptr<TCAM> Window;
    int Paints = 0;

    TWindow() {
        Settings.WriteFlag(settings::SplashScreen, false);
        Settings.WriteFlag(settings::Hint, false);
        Window = std::make_unique<TCAM>(Settings, &Prompts);
        const int classes[] = {pcSin, pcSinSpeed, pcSinConst, pcOffsetSin, pcOffsetSinSpeed,
                               pcOffsetSinSpeedConst};
        TSectors& s = Window->Document().Profile.Sectors;
        s.Current->TableLength = Points;
        for (int i = 1; i < MaxSectors; ++i) {
            s.InsertSectorAfter();
            s.Current->ProfileClass = classes[i % 6];
            s.Current->TableLength = Points;
        }
        s.MoveTo(50);
        for (TPaintBox* box : {Controls(*Window).ProfileBox, Controls(*Window).CompleteProfileBox}) {
            auto paint = box->OnPaint;
            box->OnPaint = [this, paint](QPainter& p) {
                paint(p);
                ++Paints;
            };
        }
        Controls(*Window).pcProfilePages->setCurrentIndex(1);
        Window->resize(1280, 1000);
        Window->show();
        Window->SwitchEditor(Window->VisibleClass, s.Current->ProfileClass);
        Window->RefreshSectorView();
        Window->btnApplyClick();
        Settle();
    }
    // Delivers the queued paints: the sector view's paint queues the profile's.
    void Settle() {
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    TSectorList& Current() { return *Window->Document().Profile.Sectors.Current; }
};

// Made on first use and gone before the application object is.
std::unique_ptr<TWindow> Window;
TWindow& Shared() {
    if (!Window) Window = std::make_unique<TWindow>();
    return *Window;
}

// Seconds per iteration of the references, for the ratios of what follows them.
double TableSeconds = 0;
double PaintSeconds = 0;

double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }

template <class TWork>
double Measure(benchmark::State& state, TWork work) {
    double total = 0;
    for (auto _ : state) {
        const auto start = TClock::now();
        work();
        total += Seconds(TClock::now() - start);
    }
    return total / static_cast<double>(state.iterations());
}

// Reference: the current sector's table alone, as Apply lists it.
void BM_Window_ReferenceSectorTable(benchmark::State& state) {
    TWindow& w = Shared();
    TSectorList& sector = w.Current();
    TCurveClass& law = w.Window->Document().Profile.Laws.Of(sector);
    const long double start = w.Window->Document().Profile.StartValueOf(&sector);
    TableSeconds = Measure(state, [&] {
        TListing listing;
        law.WriteTablePoints(sector, listing, start);
        benchmark::DoNotOptimize(listing);
    });
}
BENCHMARK(BM_Window_ReferenceSectorTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: one paint of both boxes with nothing kept, every visible sample swept.
void BM_Window_ReferenceColdPaint(benchmark::State& state) {
    TWindow& w = Shared();
    TCAM& win = *w.Window;
    QImage sector(Controls(win).ProfileBox->size(), QImage::Format_RGB32);
    QImage profile(Controls(win).CompleteProfileBox->size(), QImage::Format_RGB32);
    const TProfile& document = win.Document().Profile;
    PaintSeconds = Measure(state, [&] {
        {
            QPainter p(&sector);
            TQtCanvas canvas(p);
            DrawSectorView(document.Laws, canvas, {0, 0, sector.width(), sector.height()},
                           w.Current(), OrderOf(win.View.Tab), {}, 1);
        }
        QPainter p(&profile);
        TQtCanvas canvas(p);
        DrawCompleteProfile(document.Laws, canvas, {0, 0, profile.width(), profile.height()},
                            document.Sectors, OrderOf(win.View.Tab), {}, 1);
    });
}
BENCHMARK(BM_Window_ReferenceColdPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The goal of a view command: at most this long, a pause no user notices.
constexpr double GoalSeconds = 0.050;

void Report(benchmark::State& state, double seconds, double reference, int paintsBefore,
            int paintsAfter) {
    state.counters["x_reference"] = seconds / reference;
    // Against the sector's table, which stays put when the views get faster, and
    // against the goal.
    state.counters["x_table"] = seconds / TableSeconds;
    state.counters["x_goal"] = seconds / GoalSeconds;
    state.counters["paints"] = static_cast<double>(paintsAfter - paintsBefore) /
                               static_cast<double>(state.iterations());
}

// Apply after an edit of the current sector (its range changes, its span does not).
void BM_Window_ApplyEditedSector(benchmark::State& state) {
    TWindow& w = Shared();
    const int paints = w.Paints;
    long double distance = w.Current().MoveDistance;
    const double s = Measure(state, [&] {
        distance = distance == 100 ? 101 : 100;
        w.Current().MoveDistance = distance;
        w.Window->btnApplyClick();
        w.Settle();
    });
    Report(state, s, TableSeconds, paints, w.Paints);
}
BENCHMARK(BM_Window_ApplyEditedSector)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with every sweep on the window's own thread.
void BM_Window_ApplyEditedSectorOneThread(benchmark::State& state) {
    const TChunking old = SetChunking({TChunking{}.MinimumChunk, 1});
    BM_Window_ApplyEditedSector(state);
    SetChunking(old);
}
BENCHMARK(BM_Window_ApplyEditedSectorOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The listing part of Apply alone: the sector's text into the listing control.
void BM_Window_ApplyListingOnly(benchmark::State& state) {
    TWindow& w = Shared();
    TCAM& win = *w.Window;
    const double s = Measure(state, [&] {
        Controls(win).ProgramFile->Clear();
        win.Document().Profile.Apply(*Controls(win).ProgramFile);
        Controls(win).ProgramFile->Sync();
    });
    state.counters["x_reference"] = s / TableSeconds;
}
BENCHMARK(BM_Window_ApplyListingOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Window_ApplyUnchanged(benchmark::State& state) {
    TWindow& w = Shared();
    const int paints = w.Paints;
    const double s = Measure(state, [&] {
        w.Window->btnApplyClick();
        w.Settle();
    });
    Report(state, s, TableSeconds, paints, w.Paints);
}
BENCHMARK(BM_Window_ApplyUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every slice changes width: each visible sample is swept once, the ranges are kept.
void BM_Window_Resize(benchmark::State& state) {
    TWindow& w = Shared();
    const int paints = w.Paints;
    int width = w.Window->width();
    const double s = Measure(state, [&] {
        width = width == 1280 ? 1240 : 1280;
        w.Window->resize(width, w.Window->height());
        w.Settle();
    });
    Report(state, s, PaintSeconds, paints, w.Paints);
}
BENCHMARK(BM_Window_Resize)->Unit(benchmark::kMillisecond)->UseRealTime();

// Away from the page "Profile" and back: both boxes paint from what they kept.
void BM_Window_TabSwitch(benchmark::State& state) {
    TWindow& w = Shared();
    const int paints = w.Paints;
    const double s = Measure(state, [&] {
        Controls(*w.Window).pcProfilePages->setCurrentIndex(0);
        w.Settle();
        Controls(*w.Window).pcProfilePages->setCurrentIndex(1);
        w.Settle();
    });
    Report(state, s, PaintSeconds, paints, w.Paints);
}
BENCHMARK(BM_Window_TabSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The complete profile zoomed in about its centre and fitted again: two new
// geometries for every slice.
void BM_Window_ZoomProfile(benchmark::State& state) {
    TWindow& w = Shared();
    TProfileViews& views = *Controls(*w.Window).Views;
    const auto pointer = views.CursorPos;
    views.CursorPos = [] { return QPoint(-10000, -10000); };
    const int paints = w.Paints;
    const double s = Measure(state, [&] {
        views.Zoom(views.Complete, TProfileViews::TZoomKind::In);
        w.Settle();
        views.Fit();
        w.Settle();
    });
    views.CursorPos = pointer;
    Report(state, s / 2, PaintSeconds, paints, w.Paints);
}
BENCHMARK(BM_Window_ZoomProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Open of a profile saved from the window, two files in turn so that every open
// finds sectors it has not swept: the window's own time (reading, listing, the
// paints) against the goal, and in `until_drawn_ms` the time until the picture is
// whole, the sweeps made off the window's thread included.
void BM_Window_Open(benchmark::State& state) {
    TWindow& w = Shared();
    TCAM& win = *w.Window;
    QTemporaryDir folder;
    const QString files[2] = {folder.filePath("large-1.BAS"), folder.filePath("large-2.BAS")};
    TSectors& sectors = win.Document().Profile.Sectors;
    bool saved = folder.isValid();
    for (const QString& file : files) {
        saved = saved && win.Document().SaveTo(file);
        for (TSectorList* s = sectors.First; s; s = s->Next) s->MoveDistance += 1;
    }
    if (!saved) {
        state.SkipWithError("the profiles could not be saved");
        return;
    }
    TFigureSweeps& ahead = Controls(win).Views->SweepsAhead();
    const int paints = w.Paints;
    double window = 0, drawn = 0;
    int next = 0;
    for (auto _ : state) {
        const auto start = TClock::now();
        win.OpenFile(files[next]);
        w.Settle();
        const auto settled = TClock::now();
        ahead.WaitUntilIdle();
        win.Document().Report();
        const auto swept = TClock::now();
        w.Settle();
        const auto end = TClock::now();
        window += Seconds(settled - start) + Seconds(end - swept);
        drawn += Seconds(end - start);
        next = 1 - next;
    }
    const double n = static_cast<double>(state.iterations());
    Report(state, window / n, PaintSeconds, paints, w.Paints);
    state.counters["until_drawn_ms"] = 1000 * drawn / n;
}
BENCHMARK(BM_Window_Open)->Unit(benchmark::kMillisecond)->UseRealTime();

// The class chooser on the current sector, then Apply, as the menu does it.
void BM_Window_ClassSwitch(benchmark::State& state) {
    TWindow& w = Shared();
    const int paints = w.Paints;
    int next = pcSinSpeed;
    w.Window->ChooseClass = [&](int& classIndex, int&) {
        classIndex = next;
        return true;
    };
    const double s = Measure(state, [&] {
        next = w.Current().ProfileClass == pcSin ? pcSinSpeed : pcSin;
        w.Window->Setcurveclass1Click();
        w.Settle();
    });
    Report(state, s, PaintSeconds, paints, w.Paints);
}
BENCHMARK(BM_Window_ClassSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The hit test of a click on the complete profile, without what the click then does.
void BM_Window_ClickHitTest(benchmark::State& state) {
    TWindow& w = Shared();
    TCAM& win = *w.Window;
    int x = 0;
    const double s = Measure(state, [&] {
        const TProfile& profile = win.Document().Profile;
        benchmark::DoNotOptimize(SectorAtX(profile.Laws, profile.Sectors, OrderOf(win.View.Tab),
                                           {0, 0, Controls(win).CompleteProfileBox->width(), 100},
                                           x, {}, 1));
        x = (x + 37) % Controls(win).CompleteProfileBox->width();
    });
    state.counters["x_reference"] = s / TableSeconds;
}
BENCHMARK(BM_Window_ClickHitTest)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A click on another slice: select, list and repaint.
void BM_Window_ClickOnSlice(benchmark::State& state) {
    TWindow& w = Shared();
    const int paints = w.Paints;
    const int width = Controls(*w.Window).CompleteProfileBox->width();
    bool left = true;
    const double s = Measure(state, [&] {
        Controls(*w.Window).Views->SelectSectorAt(left ? width / 4 : 3 * width / 4);
        left = !left;
        w.Settle();
    });
    Report(state, s, TableSeconds, paints, w.Paints);
}
BENCHMARK(BM_Window_ClickOnSlice)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Window.reset();
    return 0;
}
