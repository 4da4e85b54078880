// File names ('/' inside the program), existence tests, whole-file reading and the
// atomic writer every file the program saves goes through.
#pragma once

#include <string>
#include <string_view>

#include "library/Exceptions.h"

namespace ortello {

std::string IncludeTrailingPathDelimiter(std::string_view s);
std::string ExtractFilePath(std::string_view s);   // with trailing '/'
std::string ExtractFileName(std::string_view s);
std::string ExtractFileExt(std::string_view s);    // with the dot, or empty
std::string ChangeFileExt(std::string_view s, std::string_view ext);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool ForceDirectories(const std::string& path);
// Folder names in settings use '\'; inside the program '/' is used.
std::string ToNativePath(std::string_view s);

// Reads a whole file; raises EFOpenError with the system's message.
std::string ReadFileBytes(const std::string& path);
// Writes to a temporary file beside the target and renames it over, so an
// interrupted write never leaves a truncated file. Raises EFCreateError/EWriteError.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

}  // namespace ortello
