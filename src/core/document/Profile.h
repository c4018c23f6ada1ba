// The document: the sector list with the seven laws, the initial table value and
// the listing mode, and the commands that list, save, open and renew it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/CurveClasses.h"
#include "document/SectionReader.h"
#include "text/Listing.h"
#include "model/SectorFault.h"
#include "fileformat/ByteSink.h"
#include "model/ProfileUnits.h"
#include "model/SectorList.h"
#include "platform/Prompts.h"
#include "text/Conversion.h"

namespace pravix {

class TPiecewiseCurve;

// An input/output failure, naming the file and the system's reason. The message
// shows the name with its control characters written out; FileName keeps it.
class TFileError : public std::runtime_error {
public:
    TFileError(std::string fileName, std::string reason)
        : std::runtime_error(ControlCharactersShown(fileName + ": " + reason)),
          FileName(std::move(fileName)),
          Reason(std::move(reason)) {}
    std::string FileName;
    std::string Reason;
};

// A sector that cannot be written as its values say (SectorFault.h): a section
// that holds it is never written, so a save leaves the file as it was.
class TSectorRefused : public std::runtime_error {
public:
    TSectorRefused(int sectorNumber, TSectorFault fault);
    // A sector whose values fail their checks (FirstFailedSectorCheck): Fault is None.
    TSectorRefused(int sectorNumber, const std::string& failedCheck);
    // A sector refused for `fault`, with the words that say why in place of the
    // fault's own.
    TSectorRefused(int sectorNumber, TSectorFault fault, const std::string& why);
    int SectorNumber;
    TSectorFault Fault;
};

// The text of an error for the user. Running out of memory is said in words: the
// library's own text for it ("std::bad_alloc") tells a user nothing.
std::string ErrorText(const std::exception& error);
extern const char* const OutOfMemoryText;

enum class TOpenResult { Loaded, NoValidSectors };

// The report of an open that found no sector; the caller adds the file's name
// where it has room for it.
extern const char* const NoValidSectorsText;  // "No valid Sectors in file "
extern const char* const LoadFileCaption;     // "Load File"
extern const char* const ApplyCaption;        // "Apply", of what Apply reports

// Lines go into a file cut to this many characters.
constexpr std::size_t FileLineLength = 121;

// What the last Open took from its file, beside the sectors themselves.
struct TOpenReport {
    int SectorsInFile = 0;  // sector start lines in the file's section
    int SectorsRead = 0;
    std::vector<TSectorLoss> Losses;  // the sectors skipped or cut short
    // The sectors read whose values fail their checks: number and message. They
    // stay as the file gave them, to be mended; nothing is written from them.
    std::vector<std::pair<int, std::string>> FailedChecks;
    // Whether the profile holds fewer sectors than the file, so that saving it
    // back would delete some for good.
    bool LostSectors() const { return !Losses.empty(); }
};

// The report of an Open as a message: every sector lost and every sector that
// fails its checks, or "" when the file was read whole and sound.
std::string OpenReportText(const TOpenReport& report);

// Starts with an empty list: the window inserts its first sector at start-up, and
// New and Open leave exactly the sectors they describe.
class TProfile {
public:
    explicit TProfile(TPrompts& prompts);
    // Waits for a digest still being made (MarkSavedAhead), which it first stops.
    ~TProfile();
    TProfile(const TProfile&) = delete;
    TProfile& operator=(const TProfile&) = delete;

    TPrompts& Prompts;
    TCurveSet Laws;
    TSectors Sectors;
    long long InitialTableValue = 1000;
    bool CompleteList = false;
    // Stored in the section only when set, so a file without units keeps its bytes.
    TProfileUnits Units;

    // A program line that the last WriteSection had to cut to FileLineLength: the
    // controller would read it mutilated, so the commands tell the user.
    struct TCutLine {
        int SectorNumber;
        std::size_t Length;
    };
    std::vector<TCutLine> CutLines;
    // "Sector N has a program line of L characters; the file keeps only its first
    // 121." for the first cut line, or "" when none was cut.
    std::string CutLinesWarning() const;

    // Sum of the end positions of every sector before `sector`, each by its own law.
    long double StartValueOf(const TSectorList* sector);
    // Update on the sector's law, then its program text with its start value. A
    // sector with a fault is listed by its header and its stop line alone, so the
    // listing never shows zeros or an older curve's table as the sector's.
    TSectorFault ListSector(TSectorList& sector, int number, TListing& listing);
    // The listing of Apply: the current sector alone, or with CompleteList the
    // whole section. A sector whose values overflow is reported through Prompts
    // (the X-order message comes from the piecewise law's Update). Without
    // `update` no law's Update runs and each sector is listed as last applied: a
    // profile put back by undo keeps the points it had typed but not applied.
    void Apply(TListing& listing, bool update = true);
    // The section exactly as it goes into a file: CR LF line ends, lines cut to
    // 121 characters. `work` is the listing used as work area.
    std::string SectionText(TListing& work);
    std::string SectionText();
    // The digest of SectionText, made without holding the section: equal
    // sections give equal digests. It is made of each sector text's digest (made
    // on the thread that made the text) and of the lines between them; it lives
    // only in memory.
    std::uint64_t SectionDigest();
    // A hash of everything the section is made from: the initial table value and
    // every sector in list order. Equal prints give equal sections; a differing
    // print may still give the same section (SectionDigest decides).
    std::uint64_t Fingerprint() const;
    // The text cut to FileLineLength characters, then CR LF.
    static void WriteFileLine(TByteSink& file, const std::string& text);
    // Streams the section into `file` as WriteFileLine writes its lines, a few
    // sectors' texts at a time (made on several threads, written in order); no
    // law's Update is called. Throws TSectorRefused at the first sector with a
    // fault, before any byte of that sector is written. `work` is no longer used.
    // Returns the SectionDigest of what it wrote.
    std::uint64_t WriteSection(TByteSink& file, TListing& work);
    // Replaces the section of an existing file (or appends one, or creates the
    // file), streaming it into the file as it is written (TFileSave: an atomic
    // replace, or in place where a replace would lose the file's owner, links or
    // folder rights). Throws TFileError, or TSectorRefused; on any failure the
    // target is unchanged.
    // An existing section without its stop line is refused (TFileError naming the
    // file and the missing line) rather than losing everything after its start.
    // Returns the SectionDigest of what was written, so that marking the profile
    // saved needs no second section.
    // `aroundFrom` names the file the profile belongs to (empty for none): a target
    // that does not exist yet gets that file's text around the new section, so the
    // user's own program goes along. A file of that name that is gone gives the
    // section alone; one that cannot be read (TFileError naming it), or whose
    // section has no stop line, refuses the save and creates nothing.
    std::uint64_t SaveToFile(const std::string& fileName, TListing& work,
                             const std::string& aroundFrom = {});
    std::uint64_t SaveToFile(const std::string& fileName, const std::string& aroundFrom = {});
    // Reads the file (TFileError before anything changes if it cannot be read, or
    // if its sectors hold more than MaxFileTablePoints table points together),
    // then replaces the sectors by the ones it holds. A conversion error throws
    // TConversionError after keeping the sectors read before it. The sectors it
    // could not read and the ones read that fail their checks are reported in one
    // message, and kept in LastOpen. Never leaves the list empty: without a valid
    // sector it holds one default sector.
    TOpenResult Open(const std::string& fileName);
    TOpenReport LastOpen;
    // Throws TSectorRefused for the first sector that fails its checks.
    void RefuseFailedChecks() const;
    // Throws TSectorRefused for the first sector a save would refuse (its values
    // overflow, its points are out of order), so that what only evaluates the
    // sectors never shows the zeros that stand in for such values.
    void RefuseUnwritableSectors();
    // The recovery copies (RecoveryFilesOf) the last Open found for its file, which
    // the caller tells the user of (RecoveryNotice), whatever Open returned.
    std::vector<std::string> RecoveryFiles;
    // One default sector of the current class; the initial table value back to
    // 1000 and no units.
    void New();

    // Readies every sector for the complete profile, whichever class is on screen:
    // every law may draw, and each piecewise sector is solved from its own points,
    // as listing and saving it would. Points out of X order are told to `prompts`
    // when one is given.
    void PrepareAllSectors(TPrompts* prompts = nullptr);
    // Whether a piecewise sector holds points typed but not applied (the sector on
    // screen has its grid kept there by the editor before a command asks), and the
    // Update of every such sector.
    bool HasUnappliedPoints() const;
    void ApplyUnappliedPoints();

    // The section as it is now counts as saved (just opened, saved or started
    // anew); when it cannot be made, nothing does.
    void MarkSaved();
    // The same with the digest of the section just written, or with none: then
    // the profile counts as modified until the next mark.
    void KeepSavedSection(std::optional<std::uint64_t> digest);
    // MarkSaved for a profile just opened, without the window waiting for the
    // section: its digest is made on a thread of its own from a copy of the
    // sectors as they are now, so the profile may be edited at once. IsModified
    // waits for that digest (a section that cannot be made counts as modified
    // even unedited); SeemsModified counts it as made until it is known not to
    // be. A profile with a sector that is no closed form is marked as MarkSaved
    // does: making its section may solve that sector afresh.
    void MarkSavedAhead();
    // Whether the digest MarkSavedAhead started is still being made.
    bool SavedSectionPending() const;
    // Whether the section would differ from the one last marked saved.
    bool IsModified();
    // The same without making the section: whether the inputs differ from the
    // saved ones, unless IsModified already answered for these inputs. A mark
    // that follows every edit asks this; the profile of 10 million table points
    // would otherwise be written out once per edit.
    bool SeemsModified() const;

private:
    TPiecewiseCurve& Piecewise();

    // The digest of the section as last marked saved; none while it could not be made.
    std::optional<std::uint64_t> SavedSection;
    // The profile's fingerprint at that moment: while it is unchanged, so is the
    // section, and no section has to be made to know it.
    std::uint64_t SavedPrint = 0;
    // The last print that differed from SavedPrint, and whether its section did.
    std::optional<std::pair<std::uint64_t, bool>> CheckedPrint;
    // The digest MarkSavedAhead is making; SavedSection takes it once it is needed.
    class TDigestAhead;
    std::unique_ptr<TDigestAhead> SavedAhead;
    // SavedSection from the digest made ahead, waiting for it if need be.
    void TakeDigestAhead();
    // Stops the digest made ahead, if any, and forgets it.
    void DropDigestAhead();

    // What the last Apply listed and into which listing, when it listed closed
    // forms alone without a fault: the same Apply into that listing, changed by
    // nobody since, lists nothing again. Only a listing that holds its lines
    // itself counts its changes; one that streams or packs them is always written.
    struct TAppliedListing {
        const TListing* Listing;
        std::uint64_t Changes;
        std::size_t Lines;
        std::uint64_t Print;
    };
    std::optional<TAppliedListing> Applied;
    // The print of what Apply would list; none when a sector in it is not a closed
    // form (the piecewise law solves on listing, beyond what a print holds).
    std::optional<std::uint64_t> ApplyPrint(long double currentStart);

    TSectorFault ListSector(TSectorList& sector, int number, long double start, TListing& listing,
                            bool update = true);
    // The fault of a closed form that moves nothing, known before it is made.
    static TSectorFault DwellFault(const TSectorList& sector);
    // Why the sector is refused for `fault`, as it follows "cannot be written: ".
    std::string RefusalReason(const TSectorList& sector, TSectorFault fault);
    // A sector with a fault: its header and its stop line alone.
    void ListHeaderAlone(TSectorList& sector, int number, TListing& listing);
};

}  // namespace pravix
