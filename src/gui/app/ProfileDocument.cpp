#include "app/ProfileDocument.h"

#include <QFileInfo>
#include <QUndoStack>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "app/ProfileStep.h"
#include "document/FileAccess.h"
#include "platform/Chunks.h"
#include "text/Conversion.h"

namespace pravix {

namespace {

constexpr const char* Caption = "Pravix";

}  // namespace

// One report at a time, of a copy of the sectors taken when it was asked for, with
// laws and sweeps of its own: the profile may be edited while it is made. A report
// asked for while another is made follows it; only the newest is handed over.
class TProfileDocument::TReportMaker {
public:
    using TClock = std::chrono::steady_clock;
    struct TDone {
        std::optional<TProfileReport> Report;
        std::exception_ptr Error;
    };

    explicit TReportMaker(std::function<void()> ready) : Ready(std::move(ready)), Thread([this] { Work(); }) {}
    ~TReportMaker() {
        {
            const std::lock_guard<std::mutex> lock(M);
            Stop = true;
        }
        Wake.notify_all();
        Made.notify_all();
        Thread.join();
    }

    void Ask(const TSectors& sectors, long double tolerance, const TProfileUnits* units) {
        auto copy = std::make_unique<TSectors>(Silent);
        for (const TSectorList* s = sectors.First; s; s = s->Next) {
            copy->InsertSectorAfter();
            static_cast<TSector&>(*copy->Current) = *s;
        }
        const std::lock_guard<std::mutex> lock(M);
        Pending = TJob{++Number, std::move(copy), tolerance, units ? std::optional<TProfileUnits>(*units) : std::nullopt};
        Result.reset();
        GaveUp = false;
        Wake.notify_all();
    }
    // The newest report asked for, waiting until `deadline` at most (without one,
    // until it is made); nothing when it is not made by then.
    std::optional<TDone> Take(std::optional<TClock::time_point> deadline) {
        std::unique_lock<std::mutex> lock(M);
        const auto made = [&] { return Stop || Result.has_value(); };
        if (deadline ? !Made.wait_until(lock, *deadline, made) : (Made.wait(lock, made), false)) {
            GaveUp = true;
            return std::nullopt;
        }
        if (!Result) return std::nullopt;
        std::optional<TDone> done = std::move(Result);
        Result.reset();
        return done;
    }
    TReportCache& Sweeps() { return Cache; }

private:
    struct TJob {
        long long Number = 0;
        std::unique_ptr<TSectors> Sectors;
        long double Tolerance = 0;
        std::optional<TProfileUnits> Units;
    };
    void Work() {
        MarkBackgroundThread();
        for (;;) {
            TJob job;
            {
                std::unique_lock<std::mutex> lock(M);
                Wake.wait(lock, [&] { return Stop || Pending.has_value(); });
                if (Stop) return;
                job = std::move(*Pending);
                Pending.reset();
            }
            TDone done;
            try {
                done.Report = Cache.Report(Laws, *job.Sectors, job.Tolerance, job.Units ? &*job.Units : nullptr);
            } catch (...) {
                done.Error = std::current_exception();
            }
            job.Sectors.reset();
            bool tell = false;
            {
                const std::lock_guard<std::mutex> lock(M);
                if (job.Number != Number) continue;  // a newer one is asked for
                Result = std::move(done);
                tell = GaveUp;
                GaveUp = false;
            }
            Made.notify_all();
            if (tell) Ready();
        }
    }

    TSilentPrompts Silent;  // the copies never ask: they hold no more sectors than the profile
    TCurveSet Laws;
    TReportCache Cache;
    std::function<void()> Ready;
    std::mutex M;
    std::condition_variable Wake, Made;
    std::optional<TJob> Pending;
    std::optional<TDone> Result;
    long long Number = 0;
    bool GaveUp = false;
    bool Stop = false;
    std::thread Thread;  // last: started once everything above is
};

TProfileDocument::TProfileDocument(TPrompts& prompts, QObject* parent)
    : QObject(parent), Prompts(prompts), Profile(prompts), History(new QUndoStack(this)) {
    connect(History, &QUndoStack::indexChanged, this, [this] { emit Changed(); });
    Maker = std::make_unique<TReportMaker>([this] {
        QMetaObject::invokeMethod(this, [this] { emit ReportReady(); }, Qt::QueuedConnection);
    });
}

TProfileDocument::~TProfileDocument() {
    // The last signals of the history must not reach whoever listens to a document
    // that is going; nor may the report thread's.
    disconnect(History, nullptr, nullptr, nullptr);
    Maker.reset();
}

void TProfileDocument::SetFileName(const QString& fileName) {
    Name = fileName;
    Named = true;
    Anew = false;
    emit FileNameChanged(Name);
}

void TProfileDocument::ForgetFileName() {
    Name = UntitledName;
    Named = false;
    Anew = false;
    emit FileNameChanged(Name);
}

bool TProfileDocument::IsLossyFile(const QString& fileName) const {
    if (LossyFile.isEmpty()) return false;
    const QFileInfo target(fileName), lossy(LossyFile);
    return target.exists() && lossy.exists() ? target.canonicalFilePath() == lossy.canonicalFilePath()
                                             : target.absoluteFilePath() == lossy.absoluteFilePath();
}

bool TProfileDocument::ConfirmLosingSectors(const QString& fileName) {
    if (!IsLossyFile(fileName)) return true;
    const TOpenReport& report = Profile.LastOpen;
    const std::string text = ControlCharactersShown(fileName.toStdString()) + " held " +
                             std::to_string(report.SectorsInFile) + " sectors, but only " +
                             std::to_string(report.SectorsRead) + " could be read:\n" +
                             SectorLossesText(report.Losses) + "\nSaving into it writes the " +
                             std::to_string(Profile.Sectors.SectorCount) +
                             " sectors of this profile; the sectors that could not be read are lost for good. "
                             "Save anyway?";
    return Prompts.AskError(text, Caption, TPromptButtons::YesNo, TPromptResult::No) == TPromptResult::Yes;
}

bool TProfileDocument::SaveTo(const QString& fileName, const QString& aroundFrom) {
    if (!ConfirmLosingSectors(fileName)) return false;
    try {
        // What was written is what counts as saved: no second section for the mark.
        Profile.KeepSavedSection(
            Profile.SaveToFile(fileName.toStdString(), aroundFrom.toStdString()));
    } catch (const TFileError& e) {
        Prompts.ShowError(
            "Cannot save \"" + ControlCharactersShown(e.FileName) + "\": " + e.Reason, Caption);
        return false;
    } catch (const std::exception& e) {
        Prompts.ShowError("Cannot save \"" + fileName.toStdString() + "\": " + ErrorText(e),
                          Caption);
        return false;
    }
    if (IsLossyFile(fileName)) ForgetLosses();
    // Saved as the file format wants it, but the controller would run a cut line
    // mutilated: the user must hear of it.
    const std::string cut = Profile.CutLinesWarning();
    if (!cut.empty()) Prompts.ShowMessage(cut, Caption);
    emit Saved(fileName);
    return true;
}

void TProfileDocument::RecordStep(const std::string& name) {
    if (Restoring) return;
    TProfileState now = TProfileState::Of(Profile, &Recorded);
    if (now.SameDocument(Recorded)) {
        Recorded.CurrentNumber = now.CurrentNumber;
        return;
    }
    const std::string text = name.empty() ? ChangeName(Recorded, now) : name;
    History->push(new TProfileStep(QString::fromStdString(text), std::move(Recorded), now,
                                   [this](const TProfileState& state) {
                                       Restoring = true;
                                       if (ShowState) ShowState(state);
                                       Restoring = false;
                                   }));
    Recorded = std::move(now);
}

void TProfileDocument::ClearHistory() {
    History->clear();
    Recorded = TProfileState::Of(Profile);
}

void TProfileDocument::TakeState(const TProfileState& state) {
    state.RestoreTo(Profile);
    Recorded = state;
    Profile.PrepareAllSectors();
}

void TProfileDocument::SetJumpTolerance(long double tolerance) {
    if (tolerance == Tolerance) return;
    Tolerance = tolerance;
    Kept.reset();
    Asked = false;
}

void TProfileDocument::AskForReport() {
    Retried = false;
    Maker->Ask(Profile.Sectors, Tolerance, Profile.Units.Set() ? &Profile.Units : nullptr);
    Asked = true;
}

const TProfileReport* TProfileDocument::ReportIfReady(int waitMs) {
    if (Kept) return &*Kept;
    if (!Asked) AskForReport();
    std::optional<TReportMaker::TDone> done =
        Maker->Take(waitMs < 0 ? std::nullopt
                               : std::optional(TReportMaker::TClock::now() + std::chrono::milliseconds(waitMs)));
    if (!done) return nullptr;
    if (done->Error) {
        // Made on another thread at another moment, it may have met a shortage of
        // memory this one would not: asked again once before the error counts.
        if (!Retried) {
            AskForReport();
            Retried = true;
            return ReportIfReady(waitMs);
        }
        Asked = false;
        std::rethrow_exception(done->Error);
    }
    Retried = false;
    Kept = std::move(done->Report);
    return &*Kept;
}

const TProfileReport& TProfileDocument::Report() { return *ReportIfReady(-1); }

TReportCache& TProfileDocument::ReportSweeps() { return Maker->Sweeps(); }

void TProfileDocument::NoteApplied() {
    Kept.reset();
    Asked = false;
    // The views ask for their sweeps first: what they draw matters more than the
    // joints' marks.
    emit Applied();
    // Of the sectors as they are now: later edits wait for the next Apply.
    if (!Asked) AskForReport();
}

}  // namespace pravix
