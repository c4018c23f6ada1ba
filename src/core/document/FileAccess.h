// Whole-file reading and the safe replacement of a file, for the file commands.
#pragma once

#include <string>

namespace pravix {

// Reads the whole file into `bytes`. Returns false if the file does not exist and
// `missingIsError` is false; throws TFileError (name and the system's reason) on
// any other failure.
bool ReadWholeFile(const std::string& fileName, std::string& bytes, bool missingIsError = true);

// Writes `bytes` to a temporary file created exclusively beside the target,
// flushes it to the disk and renames it over the target in one step. The target
// keeps its permissions; a symbolic link is followed, so the file it names is
// replaced and the link stays. On any failure the temporary file is removed, the
// target is untouched and TFileError is thrown.
void ReplaceFile(const std::string& fileName, const std::string& bytes);

}  // namespace pravix
