// The document: the sector list with the seven laws, the initial table value and
// the listing mode, and the commands that list, save, open and renew it.
#pragma once

#include <stdexcept>
#include <string>

#include "curves/CurveClasses.h"
#include "curves/Listing.h"
#include "model/SectorList.h"
#include "platform/Prompts.h"

namespace pravix {

// An input/output failure, naming the file and the system's reason.
class TFileError : public std::runtime_error {
public:
    TFileError(std::string fileName, std::string reason)
        : std::runtime_error(fileName + ": " + reason),
          FileName(std::move(fileName)),
          Reason(std::move(reason)) {}
    std::string FileName;
    std::string Reason;
};

enum class TOpenResult { Loaded, NoValidSectors };

class TProfile {
public:
    explicit TProfile(TPrompts& prompts);

    TPrompts& Prompts;
    TCurveSet Laws;
    TSectors Sectors;
    long long InitialTableValue = 1000;
    bool CompleteList = false;

    // Sum of the end positions of every sector before `sector`, each by its own law.
    long double StartValueOf(const TSectorList* sector);
    // Update on the sector's law, then its program text with its start value.
    void ListSector(TSectorList& sector, int number, TListing& listing);
    // The listing of Apply: the current sector alone, or with CompleteList the
    // whole section.
    void Apply(TListing& listing);
    // The section exactly as it goes into a file: CR LF line ends, lines cut to
    // 121 characters. `work` is the listing used as work area.
    std::string SectionText(TListing& work);
    std::string SectionText();
    // Replaces the section of an existing file (or appends one, or creates the
    // file) through a temporary file and an atomic replace. Throws TFileError; on
    // any failure the target is unchanged.
    void SaveToFile(const std::string& fileName);
    // Reads the file (TFileError before anything changes if it cannot be read),
    // then replaces the sectors by the ones it holds. A conversion error throws
    // TConversionError after keeping the sectors read before it. Never leaves the
    // list empty: without a valid sector it holds one default sector.
    TOpenResult Open(const std::string& fileName);
    // One default sector of the current class; the initial table value back to 1000.
    void New();
};

}  // namespace pravix
