#include "document/Profile.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

#include "text/FormatGeneral.h"
#include "curves/SectorChecks.h"
#include "document/FileAccess.h"
#include "text/Conversion.h"
#include "fileformat/HeaderFormat.h"
#include "fileformat/UnitsLine.h"
#include "document/SectionMerge.h"
#include "document/SectionReader.h"
#include "curves/SectorChecks.h"
#include "document/SectorTexts.h"
#include "document/SpooledText.h"
#include "model/SectorFingerprint.h"
#include "piecewise/PiecewiseCurve.h"
#include "platform/Chunks.h"

namespace pravix {

const char* const NoValidSectorsText = "No valid Sectors in file ";
const char* const LoadFileCaption = "Load File";
const char* const ApplyCaption = "Apply";
const char* const OutOfMemoryText =
    "Not enough memory: the profile is too large for the memory this computer can give the program";

// The cast also catches classes derived from std::bad_alloc, such as the one thrown for an
// impossible array size.
std::string ErrorText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error)) return OutOfMemoryText;
    return error.what();
}

namespace {

constexpr long long DefaultTableStart = 1000;

// Why text that holds the old content cannot take a section: the section is
// plain single-byte text, so merged into UTF-16 text or a binary file it would
// make a file neither the controller nor an editor reads. "" when it can.
// `start` tells whether the bytes begin the file.
std::string NotPlainTextReason(std::string_view bytes, bool start) {
    const auto begins = [&](std::string_view mark) { return start && bytes.substr(0, mark.size()) == mark; };
    if (begins("\xFF\xFE") || begins("\xFE\xFF"))
        return "it is UTF-16 text (it starts with a UTF-16 byte order mark), and the section would not fit "
               "into it; the file was left unchanged: save it as UTF-8 or ASCII text first, or save the "
               "profile under another name";
    if (bytes.find('\0') != std::string_view::npos)
        return "it holds NUL bytes, so it is no program text (a binary file or UTF-16 text); the file was "
               "left unchanged: save the profile under another name";
    return "";
}

// The blocks of `fileName`, in order, into `merge`; a file that is not plain text
// is refused with its reason.
std::function<void(std::string_view)> PlainTextInto(TSectionMerge& merge, const std::string& fileName) {
    return [&merge, &fileName, start = true](std::string_view block) mutable {
        const std::string reason = NotPlainTextReason(block, start);
        if (!reason.empty()) throw TFileError(fileName, reason);
        start = false;
        merge.Feed(block);
    };
}

// "tablestart=tablestart+" and the sector's last table index; in 64 bits, since a
// sector read from a file may hold any 32-bit length.
std::string NextTableStart(const TSector& sector) {
    // The last index is one less than the length: 361 points give "tablestart=tablestart+360".
    // Widening comes before the subtraction, as the smallest 32-bit length minus 1 would overflow.
    return "tablestart=tablestart+" + FormatInteger(static_cast<long long>(sector.TableLength) - 1);
}

}  // namespace

TSectorRefused::TSectorRefused(int sectorNumber, TSectorFault fault)
    : std::runtime_error("Sector " + std::to_string(sectorNumber) +
                         " cannot be written: " + SectorFaultText(fault)),
      SectorNumber(sectorNumber),
      Fault(fault) {}

TSectorRefused::TSectorRefused(int sectorNumber, const std::string& failedCheck)
    : std::runtime_error("Sector " + std::to_string(sectorNumber) + " cannot be written: " + failedCheck),
      SectorNumber(sectorNumber),
      Fault(TSectorFault::None) {}

TSectorRefused::TSectorRefused(int sectorNumber, TSectorFault fault, const std::string& why)
    : std::runtime_error("Sector " + std::to_string(sectorNumber) + " cannot be written: " + why),
      SectorNumber(sectorNumber),
      Fault(fault) {}

TProfile::TProfile(TPrompts& prompts) : Prompts(prompts), Sectors(prompts) {
    // The callback holds this profile's address, so a profile must not be copied or moved to
    // another place while its list is in use.
    Sectors.OnCurrentChanged = [this](TSector* sector) { Laws.PointAt(sector); };
    // A sector listed with its header alone tells the user why.
    Piecewise().Prompts = &prompts;
}

TProfile::~TProfile() = default;

// The unchecked cast relies on the law set keeping a TPiecewiseCurve at pcPiecewise.
TPiecewiseCurve& TProfile::Piecewise() { return static_cast<TPiecewiseCurve&>(Laws[pcPiecewise]); }

// Stops before the given sector: with end values 10, 20 and 5 the third sector starts at 30. Null,
// or a sector that is not in the list, gives the sum over the whole list.
long double TProfile::StartValueOf(const TSectorList* sector) {
    long double start = 0;
    for (const TSectorList* node = Sectors.First; node && node != sector; node = node->Next)
        start += Laws.Of(*node).EndValue(*node);
    return start;
}

TSectorFault TProfile::ListSector(TSectorList& sector, int number, TListing& listing) {
    return ListSector(sector, number, StartValueOf(&sector), listing);
}

TSectorFault TProfile::ListSector(TSectorList& sector, int number, long double start,
                                  TListing& listing, bool update) {
    TCurveClass& law = Laws.Of(sector);
    TListing text;
    TSectorFault fault = TSectorFault::ZeroDistance;
    if (!IsClosedFormDwell(sector)) {
        if (update) law.Update(sector);
        fault = law.GenerateSector(sector, text, number, start);
    }
    if (fault != TSectorFault::None) {
        ListHeaderAlone(sector, number, listing);
    } else {
        for (auto& line : text.TakeLines()) listing.Add(std::move(line));
        listing.CaretToStart();
    }
    return fault;
}

TSectorFault TProfile::DwellFault(const TSectorList& sector) {
    return IsClosedFormDwell(sector) ? TSectorFault::ZeroDistance : TSectorFault::None;
}

std::string TProfile::RefusalReason(const TSectorList& sector, TSectorFault fault) {
    if (fault == TSectorFault::Segment && sector.ProfileClass == pcPiecewise)
        if (std::string why = Piecewise().SegmentRefusal(sector); !why.empty()) return why;
    return SectorFaultText(fault);
}

void TProfile::ListHeaderAlone(TSectorList& sector, int number, TListing& listing) {
    TCurveClass& law = Laws.Of(sector);
    TListing text;
    law.WriteHeader(sector, text, number);
    law.WriteTrailer(sector, text, number);
    for (auto& line : text.TakeLines()) listing.Add(std::move(line));
    listing.CaretToStart();
}

std::optional<std::uint64_t> TProfile::ApplyPrint(long double currentStart) {
    TFingerprint f;
    if (CompleteList) {
        for (const TSectorList* s = Sectors.First; s; s = s->Next)
            if (!Laws.Of(*s).WritesOnAnyLawObject()) return std::nullopt;
        f.Add(std::uint64_t{1});
        f.Add(Fingerprint());
    } else {
        if (!Sectors.Current || !Laws.Of(*Sectors.Current).WritesOnAnyLawObject()) return std::nullopt;
        f.Add(std::uint64_t{0});
        f.Add(SectorFingerprint(*Sectors.Current));
        f.Add(static_cast<std::uint64_t>(Sectors.CurrentNumber));
        f.Add(currentStart);
    }
    return f.Value();
}

void TProfile::Apply(TListing& listing, bool update) {
    const long double currentStart = !CompleteList && Sectors.Current ? StartValueOf(Sectors.Current) : 0;
    const std::optional<std::uint64_t> print = ApplyPrint(currentStart);
    if (print && Applied && Applied->Listing == &listing && Applied->Changes == listing.Changes() &&
        Applied->Lines == listing.Lines().size() && Applied->Print == *print)
        return;
    Applied.reset();
    listing.Clear();
    int overflowing = 0, firstOverflowing = 0, dwelling = 0, firstDwelling = 0, refused = 0;
    std::string firstRefused;
    auto noteSegment = [&](const TSectorList& sector, int number, TSectorFault fault) {
        if (fault == TSectorFault::Segment && refused++ == 0)
            firstRefused = "Sector " + std::to_string(number) + " cannot be written: " +
                           RefusalReason(sector, fault) + ".";
    };
    auto list = [&](TSectorList& sector, int number, long double start) {
        const TSectorFault fault = ListSector(sector, number, start, listing, update);
        noteSegment(sector, number, fault);
        if (fault == TSectorFault::Overflow && overflowing++ == 0) firstOverflowing = number;
        if (fault == TSectorFault::ZeroDistance && dwelling++ == 0) firstDwelling = number;
    };
    if (!CompleteList) {
        if (Sectors.Current) list(*Sectors.Current, Sectors.CurrentNumber, currentStart);
    } else {
        listing.Add(SectionStartMarker);
        listing.Add("tablestart=" + FormatInteger(InitialTableValue));
        if (Units.Set()) listing.Add(UnitsLineText(Units));
        // The running sum equals StartValueOf of each sector (same terms, same
        // order) without walking the list again for every sector.
        TSectorTextSteps steps;
        steps.FaultBefore = [&](const TSectorList& sector) { return DwellFault(sector); };
        if (update) steps.Prepare = [&](TSectorList& sector) { Laws.Of(sector).Update(sector); };
        steps.MakeText = [] { return std::make_unique<TSpooledText>("\n", 0); };
        steps.Take = [&](TSectorList& sector, int number, TSectorText& text) {
            if (text.Error) std::rethrow_exception(text.Error);
            if (text.Fault != TSectorFault::None) {
                ListHeaderAlone(sector, number, listing);
            } else {
                static_cast<const TSpooledText&>(*text.Text).ForEachLine(
                    [&](std::string_view line) { listing.AddText(line); });
                listing.CaretToStart();
            }
            if (text.Fault == TSectorFault::Overflow && overflowing++ == 0) firstOverflowing = number;
            if (text.Fault == TSectorFault::ZeroDistance && dwelling++ == 0) firstDwelling = number;
            noteSegment(sector, number, text.Fault);
            listing.Add(NextTableStart(sector));
        };
        MakeSectorTexts(Laws, Sectors.First, steps);
        listing.Add(SectionStopMarker);
    }
    auto moreAsWell = [](int count) {
        return count > 1 ? " " + std::to_string(count - 1) + " more sectors as well." : std::string();
    };
    if (dwelling > 0) Prompts.ShowMessage(DwellRefusal(firstDwelling) + moreAsWell(dwelling), ApplyCaption);
    if (refused > 0) Prompts.ShowMessage(firstRefused + moreAsWell(refused), ApplyCaption);
    if (overflowing > 0) {
        std::string text = "Sector " + std::to_string(firstOverflowing) + " is listed without its table: " +
                           SectorFaultText(TSectorFault::Overflow) + ".";
        Prompts.ShowMessage(text + moreAsWell(overflowing), ApplyCaption);
    }
    // A refusal is told again on the next Apply, so only a clean listing is kept.
    if (print && dwelling == 0 && overflowing == 0 && !listing.Lines().empty())
        Applied = TAppliedListing{&listing, listing.Changes(), listing.Lines().size(), *print};
}

void TProfile::WriteFileLine(TByteSink& file, const std::string& text) {
    // The limit leaves out the line end, so a full line takes 121 characters plus CR LF. A shorter
    // text passes whole.
    file.Write(std::string_view(text).substr(0, FileLineLength));
    file.Write("\r\n");
}

std::string TProfile::CutLinesWarning() const {
    if (CutLines.empty()) return "";
    const TCutLine& first = CutLines.front();
    std::string text = "Sector " + std::to_string(first.SectorNumber) + " has a program line of " +
                       std::to_string(first.Length) + " characters; the file keeps only its first " +
                       std::to_string(FileLineLength) + ".";
    if (CutLines.size() > 1)
        text += " " + std::to_string(CutLines.size() - 1) + " more lines were cut as well.";
    return text;
}

namespace {

// The digest of a section from its parts: the digest of each sector's text, made
// where the text was made, and that of the lines written between the sectors.
// Each sector's text begins with its own start line, so equal sections have
// equal parts and give equal digests.
class TSectionDigest : public TByteSink {
public:
    void Write(std::string_view bytes) override { Between_.Write(bytes); }
    void AddPart(std::uint64_t digest) {
        Parts_.Add(Between_.Value());
        Between_ = {};
        Parts_.Add(digest);
    }
    std::uint64_t Value() const {
        TFingerprint f = Parts_;
        f.Add(Between_.Value());
        return f.Value();
    }

private:
    TFingerprint Parts_;
    TDigestSink Between_;
};

}  // namespace

std::uint64_t TProfile::WriteSection(TByteSink& file, TListing&) {
    CutLines.clear();
    TSectionDigest digest;
    TTeeSink lines(file, digest);
    WriteFileLine(lines, SectionStartMarker);
    WriteFileLine(lines, "tablestart=" + FormatInteger(InitialTableValue));
    if (Units.Set()) WriteFileLine(lines, UnitsLineText(Units));
    TSectorTextSteps steps;
    steps.FaultBefore = [&](const TSectorList& sector) { return DwellFault(sector); };
    // Each line as WriteFileLine writes it.
    steps.MakeText = [] {
        return std::make_unique<TSpooledText>("\r\n", FileLineLength, TSpooledText::DefaultMemoryBound, true);
    };
    steps.Take = [&](TSectorList& sector, int number, TSectorText& text) {
        if (text.Error) std::rethrow_exception(text.Error);
        if (text.Fault != TSectorFault::None) throw TSectorRefused(number, text.Fault, RefusalReason(sector, text.Fault));
        const auto& sectorText = static_cast<const TSpooledText&>(*text.Text);
        for (std::size_t length : sectorText.CutLengths()) CutLines.push_back({number, length});
        sectorText.WriteTo(file);
        digest.AddPart(sectorText.Digest());
        WriteFileLine(lines, NextTableStart(sector));
    };
    MakeSectorTexts(Laws, Sectors.First, steps);
    WriteFileLine(lines, SectionStopMarker);
    return digest.Value();
}

std::string TProfile::SectionText(TListing& work) {
    TStringSink file;
    WriteSection(file, work);
    // A member of a local object is not moved by a plain return; without std::move the whole text
    // would be copied.
    return std::move(file.Text);
}

std::string TProfile::SectionText() {
    TListing work;
    return SectionText(work);
}

std::uint64_t TProfile::SectionDigest() {
    TListing work;
    TNullSink none;
    return WriteSection(none, work);
}

std::uint64_t TProfile::Fingerprint() const {
    TFingerprint f;
    f.Add(static_cast<std::uint64_t>(InitialTableValue));
    for (const TSectorList* node = Sectors.First; node; node = node->Next)
        f.Add(SectorFingerprint(*node));
    f.Add(static_cast<std::uint64_t>(Sectors.SectorCount));
    if (Units.Set()) {
        for (const std::string* name : {&Units.Master, &Units.Slave}) {
            f.Add(static_cast<std::uint64_t>(name->size()));
            for (char ch : *name) f.Add(static_cast<std::uint64_t>(static_cast<unsigned char>(ch)));
        }
        f.Add(Units.PerCycle);
        f.Add(Units.CyclesPerMinute);
        f.Add(static_cast<std::uint64_t>(Units.Cyclic));
        f.Add(Units.OffsetPerCycle);
    }
    return f.Value();
}

std::uint64_t TProfile::SaveToFile(const std::string& fileName, TListing& work,
                                   const std::string& aroundFrom) {
    const auto noStopLine = [&] {
        return TFileError(fileName, std::string("its section has no \"") + SectionStopMarker +
                                        "\" line; saving would delete everything after the "
                                        "section's start, so the file was left unchanged");
    };
    RefuseFailedChecks();
    TFileSave save(fileName);
    // Written in place, the file's first bytes change before its end is read.
    if (save.InPlace()) {
        const std::string reason = NotPlainTextReason(save.OldBytes(), true);
        if (!reason.empty()) throw TFileError(fileName, reason);
        if (MergeOutcomeOf(save.OldBytes()) == TMergeOutcome::NoStopLine) throw noStopLine();
    }
    // Save as takes the user's text around the section along from the file the
    // profile came from, read in blocks: once to check it before anything is
    // written, and once into the new file (checked again, should it have changed).
    const auto readAround = [&](TSectionMerge& merge, bool missingIsError) {
        if (!ReadFileBlocks(aroundFrom, PlainTextInto(merge, aroundFrom), missingIsError)) return false;
        if (merge.Finish() == TMergeOutcome::NoStopLine)
            throw TFileError(fileName, "the section of \"" + aroundFrom + "\" has no \"" + SectionStopMarker +
                                           "\" line, so the program around it cannot be taken along; nothing "
                                           "was written");
        return true;
    };
    bool carry = false;
    if (!save.Exists() && !aroundFrom.empty()) {
        TNullSink none;
        TSectionMerge check(none, [](TByteSink&) {});
        carry = readAround(check, false);
    }
    std::uint64_t digest = 0;
    save.Write([&](TByteSink& out) {
        TSectionMerge merge(out, [&](TByteSink& file) { digest = WriteSection(file, work); });
        if (carry) {
            readAround(merge, true);
            return;
        }
        save.ReadOld(PlainTextInto(merge, fileName));
        if (merge.Finish() == TMergeOutcome::NoStopLine) throw noStopLine();
    });
    return digest;
}

std::uint64_t TProfile::SaveToFile(const std::string& fileName, const std::string& aroundFrom) {
    TListing work;
    return SaveToFile(fileName, work, aroundFrom);
}

TOpenResult TProfile::Open(const std::string& fileName) {
    RecoveryFiles.clear();
    // Read aside first, so that a file refused as a whole leaves the profile as it
    // was; in blocks, so that memory holds the sectors and not the file as well.
    TSectors read(Prompts);
    TSectionReader reader(read, Laws);
    std::exception_ptr conversionError;
    try {
        ReadFileBlocks(fileName, [&](std::string_view block) { reader.Feed(block); });
        reader.Finish();
    } catch (const TConversionError&) {
        conversionError = std::current_exception();
    }
    RecoveryFiles = RecoveryFilesOf(fileName);
    const TSectionReadResult& result = reader.Result();
    if (result.TablePoints > MaxFileTablePoints)
        throw TFileError(fileName, "its sectors hold " + std::to_string(result.TablePoints) +
                                       " table points in all; at most " +
                                       std::to_string(MaxFileTablePoints) + " can be opened");
    Sectors.TakeSectorsOf(read);
    if (result.TableStartFound) InitialTableValue = result.TableStart;
    Units = {};
    if (result.UnitsFound && !ReadUnitsValue(result.UnitsText, Units))
        Prompts.ShowMessage("The units line '" + ControlCharactersShown(result.UnitsText) +
                                "' cannot be read; the profile is opened without units.",
                            LoadFileCaption);
    LastOpen = {};
    LastOpen.SectorsInFile = result.SectorStarts;
    LastOpen.SectorsRead = result.SectorsRead;
    LastOpen.Losses = result.Losses;
    if (conversionError) {
        if (Sectors.SectorCount == 0) Sectors.InsertSectorAfter();
        std::rethrow_exception(conversionError);
    }
    int number = 1;
    for (const TSectorList* s = Sectors.First; s; s = s->Next, ++number)
        if (std::string failed = FirstFailedSectorCheck(*s); !failed.empty())
            LastOpen.FailedChecks.emplace_back(number, std::move(failed));
    if (const std::string report = OpenReportText(LastOpen); !report.empty())
        Prompts.ShowMessage(report, LoadFileCaption);
    if (Sectors.SectorCount == 0) {
        Sectors.InsertSectorAfter();
        return TOpenResult::NoValidSectors;
    }
    Sectors.MoveTo(1);
    return TOpenResult::Loaded;
}

void TProfile::RefuseFailedChecks() const {
    int number = 1;
    for (const TSectorList* s = Sectors.First; s; s = s->Next, ++number)
        if (const std::string failed = FirstFailedSectorCheck(*s); !failed.empty())
            throw TSectorRefused(number, failed);
}

void TProfile::RefuseUnwritableSectors() {
    TListing work;
    TNullSink none;
    WriteSection(none, work);
}

std::string OpenReportText(const TOpenReport& report) {
    std::string text;
    if (report.LostSectors())
        text = SectorLossesText(report.Losses) + "\n" + std::to_string(report.SectorsRead) + " of the file's " +
               std::to_string(report.SectorsInFile) + " sectors were read; saving into the file would delete the others.";
    for (const auto& [number, failed] : report.FailedChecks) {
        if (!text.empty()) text += "\n";
        text += "Sector " + std::to_string(number) + " is faulty: " + failed +
                ". It keeps the file's values, but cannot be saved until they are mended.";
    }
    return text;
}

void TProfile::New() {
    const int profileClass = Sectors.Current ? Sectors.Current->ProfileClass : pcSin;
    Sectors.DeleteAllSectors();
    Sectors.InsertSectorAfter();
    Sectors.Current->ProfileClass = profileClass;
    InitialTableValue = DefaultTableStart;
    Units = {};
    LastOpen = {};
}

void TProfile::PrepareAllSectors(TPrompts* prompts) {
    // A class whose page has not been on screen yet has nothing to wait for: its
    // sectors would otherwise stay black slices until the user happened to visit one.
    for (int i = 0; i < ProfileClassCount; ++i) Laws[i].Shown = true;
    // Sectors read from a file carry no samples until they are solved.
    for (TSectorList* s = Sectors.First; s; s = s->Next) Laws.Of(*s).PrepareToDraw(*s, prompts);
}

bool TProfile::HasUnappliedPoints() const { return TPiecewiseCurve::HasUnappliedPoints(Sectors.First); }

void TProfile::ApplyUnappliedPoints() { Piecewise().ApplyUnappliedPoints(Sectors.First); }

namespace {

// Thrown by the sink of a digest nobody waits for any more, to end it early.
struct TDigestStopped {};

class TStoppableNullSink : public TNullSink {
public:
    explicit TStoppableNullSink(const std::atomic<bool>& stopped) : Stopped_(stopped) {}
    void Write(std::string_view bytes) override {
        if (Stopped_.load(std::memory_order_relaxed)) throw TDigestStopped{};
        TNullSink::Write(bytes);
    }
    std::uint64_t WriteFromFile(int fd, std::uint64_t offset, std::uint64_t length) override {
        if (Stopped_.load(std::memory_order_relaxed)) throw TDigestStopped{};
        return TNullSink::WriteFromFile(fd, offset, length);
    }

private:
    const std::atomic<bool>& Stopped_;
};

}  // namespace

// The digest of a copy of the section, made on a thread of its own. The copy is
// the job's alone, laws included: the profile it was taken from may be edited,
// applied or drawn meanwhile, and nothing of it is touched here.
class TProfile::TDigestAhead {
public:
    explicit TDigestAhead(const TProfile& from) : Copy_(Silent_) {
        Copy_.InitialTableValue = from.InitialTableValue;
        Copy_.CompleteList = from.CompleteList;
        Copy_.Units = from.Units;
        for (int c = 0; c < ProfileClassCount; ++c) Copy_.Laws[c].DoubleTables = from.Laws[c].DoubleTables;
        // The sectors of a file just read carry no samples yet, so the copy is small.
        for (const TSectorList* node = from.Sectors.First; node; node = node->Next) {
            Copy_.Sectors.InsertSectorAfter();
            static_cast<TSector&>(*Copy_.Sectors.Current) = *node;
        }
        Thread_ = std::thread([this] { Run(); });
    }
    TDigestAhead(const TDigestAhead&) = delete;
    TDigestAhead& operator=(const TDigestAhead&) = delete;
    ~TDigestAhead() {
        Stopped_ = true;
        Thread_.join();
    }

    bool Done() const {
        const std::lock_guard<std::mutex> lock(M_);
        return Done_;
    }
    // Whether the section could be made, once Done.
    bool Made() const {
        const std::lock_guard<std::mutex> lock(M_);
        return Digest_.has_value();
    }
    std::optional<std::uint64_t> Wait() {
        std::unique_lock<std::mutex> lock(M_);
        Finished_.wait(lock, [&] { return Done_; });
        return Digest_;
    }

private:
    void Run() {
        // The window's own sweeps go first; this one waits for the pool.
        MarkBackgroundThread();
        std::optional<std::uint64_t> digest;
        try {
            TStoppableNullSink none(Stopped_);
            TListing work;
            digest = Copy_.WriteSection(none, work);
        } catch (...) {
            // A section that cannot be made (or a digest stopped) has no digest.
        }
        {
            const std::lock_guard<std::mutex> lock(M_);
            Digest_ = digest;
            Done_ = true;
        }
        Finished_.notify_all();
    }

    TSilentPrompts Silent_;
    TProfile Copy_;
    std::atomic<bool> Stopped_{false};
    mutable std::mutex M_;
    std::condition_variable Finished_;
    bool Done_ = false;
    std::optional<std::uint64_t> Digest_;
    std::thread Thread_;  // last: it starts once everything above exists
};

void TProfile::DropDigestAhead() { SavedAhead.reset(); }

void TProfile::TakeDigestAhead() {
    if (!SavedAhead) return;
    SavedSection = SavedAhead->Wait();
    SavedAhead.reset();
}

bool TProfile::SavedSectionPending() const { return SavedAhead && !SavedAhead->Done(); }

void TProfile::KeepSavedSection(std::optional<std::uint64_t> digest) {
    DropDigestAhead();
    SavedSection = digest;
    SavedPrint = Fingerprint();
    CheckedPrint.reset();
}

void TProfile::MarkSaved() {
    DropDigestAhead();
    std::optional<std::uint64_t> digest;
    try {
        digest = SectionDigest();
    } catch (const std::exception&) {
    }
    KeepSavedSection(digest);
}

void TProfile::MarkSavedAhead() {
    for (const TSectorList* s = Sectors.First; s; s = s->Next)
        if (!Laws.Of(*s).WritesOnAnyLawObject()) {
            MarkSaved();
            return;
        }
    // Stands for the digest until it comes (and drops one still being made); only
    // SeemsModified and IsModified read SavedSection, and both ask SavedAhead first.
    KeepSavedSection(0);
    try {
        SavedAhead = std::make_unique<TDigestAhead>(*this);
    } catch (const std::exception&) {
        // No thread or no room for the copy: the digest is made here instead.
        MarkSaved();
    }
}

bool TProfile::SeemsModified() const {
    // A digest still being made is taken for one that will come: only a section
    // that turns out impossible to make shows the mark, once it is known.
    if (SavedAhead ? SavedAhead->Done() && !SavedAhead->Made() : !SavedSection) return true;
    const std::uint64_t print = Fingerprint();
    if (print == SavedPrint) return false;
    return CheckedPrint && CheckedPrint->first == print ? CheckedPrint->second : true;
}

bool TProfile::IsModified() {
    // Even inputs as marked need the digest made ahead: a section that could not
    // be made counts as modified, lest work that was never saved be lost.
    TakeDigestAhead();
    if (!SavedSection) return true;  // what cannot be listed cannot be shown to be saved
    const std::uint64_t print = Fingerprint();
    if (print == SavedPrint) return false;
    // Different inputs may still give the same text (a value changed below the
    // digits the program shows): only the section itself can tell.
    if (CheckedPrint && CheckedPrint->first == print) return CheckedPrint->second;
    bool modified = true;
    try {
        modified = SectionDigest() != SavedSection;
    } catch (const std::exception&) {
    }
    // Making the section may solve a piecewise sector afresh; its print is the one
    // the next check will see.
    CheckedPrint = {Fingerprint(), modified};
    return modified;
}

}  // namespace pravix
