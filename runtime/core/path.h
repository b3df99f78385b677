// Files and folders as the data names them.
//
// Folder values held in the data end with "\" and file names are appended to
// them directly ("C:\Kavrel\Datos\" + "KVL00100.Kdt"). Here "\" and "/" both
// separate folders, and a run of separators counts as one, so a folder value
// followed by "\KVL01010.Kdt" still names the file inside the folder.
//
// Drive letters: on Windows a path keeps its drive ("C:\Kavrel\" stays as it
// is). On other systems there are no drives: "C:\Kavrel\Datos\" names the
// absolute folder "/Kavrel/Datos/", and a drive with no separator after it
// ("C:Datos\") names "Datos/" relative to the current folder. Trailing blanks
// of the whole value (a fixed-width text field) are ignored, as Windows does.
//
// Names that are missing with their exact spelling are looked up without
// regard to letter case (stored names mix ".KDT" and ".Kdt").
//
// Letter case is folded as text::Upper folds it (ASCII and Latin-1 letters).
// Every function reports failure by its result; none throws.
//
// Namespace kvl::path.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvl::path {

// True for "\" and "/".
constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The native path for a name written with either separator (see above).
// An empty or blank name gives an empty path.
std::filesystem::path Native(std::string_view name);

// folder + name as the data does it: appended directly, with one "\" put in
// between when the folder does not end with a separator (an empty folder
// gives the name alone). The result keeps the data's form.
std::string Join(std::string_view folder, std::string_view name);

// The native path of an existing file or folder with this name: the exact
// spelling when it exists, otherwise each part of the name matched without
// regard to case ("KVL00100.KDT" finds "KVL00100.Kdt"). When nothing matches,
// the native path of the name as given (so it can be created).
std::filesystem::path Resolve(std::string_view name);

// Case-free lookups for one run over many names (a generation looking for
// each document's file): each folder is listed once while the object lives,
// not once per missing name, and listed again only when its change time
// moves. A name found with its exact spelling is always looked at on the
// disk. Matching is as Resolve's. Its listings serve its run only.
class RunLookups {
 public:
  RunLookups();
  ~RunLookups();
  RunLookups(const RunLookups&) = delete;
  RunLookups& operator=(const RunLookups&) = delete;

  std::filesystem::path Resolve(std::string_view name);
  bool FileExists(std::string_view name);
  // As path::ReplaceFile, the name resolved by this run; the file written
  // is entered in the run's listing of its folder, so the run's own writes
  // never have the folder listed again.
  bool ReplaceFile(std::string_view name, std::string_view bytes, std::string& error);

 private:
  struct Listing {
    std::filesystem::file_time_type changed;
    std::unordered_map<std::string, std::filesystem::path> byFolded;  // the first listed of each folded name
  };
  std::optional<std::filesystem::path> Entry(const std::filesystem::path& folder, const std::string& wanted);
  std::unordered_map<std::string, Listing> listings_;  // by absolute folder
};

bool Exists(std::string_view name);        // file or folder
bool FileExists(std::string_view name);    // a regular file
bool FolderExists(std::string_view name);  // a folder

// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolder(std::string_view name);
// Removes an empty folder, or with recursive the folder and all it holds.
// True when the folder is gone afterwards (also when it never existed).
bool RemoveFolder(std::string_view name, bool recursive = false);
// Copies a file; without overwrite an existing target makes it fail.
bool CopyFile(std::string_view from, std::string_view to, bool overwrite = true);
// Deletes a file; true when no such file exists afterwards.
bool DeleteFile(std::string_view name);
// Renames or moves a file or folder; an existing target file is replaced.
bool Rename(std::string_view from, std::string_view to);
// Writes a file whole: the bytes go to a new file beside it, which then
// takes its name, so the file is either as it was or completely new, never
// half-written. False, with error saying why, when it cannot (the file is
// then as it was and nothing is left beside it).
bool ReplaceFile(std::string_view name, std::string_view bytes, std::string& error);

// Size in bytes of a file; nothing when it does not exist.
std::optional<std::uintmax_t> FileSize(std::string_view name);
// Last modification time; nothing when it does not exist.
std::optional<std::chrono::system_clock::time_point> ModifiedTime(
    std::string_view name);

// Whether a file name matches a mask with "*" (any run) and "?" (one
// character), without regard to case. "*.*" and "*" match every name.
bool MatchesMask(std::string_view name, std::string_view mask);

// The text as one file name that every system takes: separators, the
// characters Windows forbids (: * ? " < > |) and control characters become
// "_"; blanks and dots at either end go.
std::string SafeFileName(std::string_view name);

struct FolderEntry {
  std::string name;  // the bare name, as stored
  bool folder = false;
  std::uintmax_t size = 0;  // 0 for folders
  std::chrono::system_clock::time_point modified;
};

// The entries of a folder whose names match the mask, sorted by name without
// regard to case. Folders are included only when asked. Empty when the folder
// does not exist.
std::vector<FolderEntry> ListFolder(std::string_view folder,
                                    std::string_view mask = "*",
                                    bool withFolders = false);

}  // namespace kvl::path
