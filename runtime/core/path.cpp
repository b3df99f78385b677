#include "runtime/core/path.h"

#include "runtime/core/shared_files.h"
#include "runtime/core/text.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace kvl::path {

namespace {

// Paths hold UTF-8 text; going through char8_t keeps it UTF-8 on Windows too.
fs::path FromUtf8(const std::string& s) {
  return fs::path(std::u8string(s.begin(), s.end()));
}

std::string ToUtf8(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The names of a folder by their folded spelling (the first listed of each),
// as listed when the folder's change time was `changed`.
struct Listing {
  fs::file_time_type changed;
  std::unordered_map<std::string, fs::path> byFolded;
};

// A folder's entry whose name folds as wanted does, when there is one. A
// folder listed once is not listed again while its change time stays as it
// was then: creating, removing or renaming an entry moves it. A listing is
// kept only when the folder last changed well before it began, so a change
// within the same tick of the clock as the listing is never missed.
std::optional<fs::path> FoldedEntry(const fs::path& folder, const std::string& wanted) {
  // Kept to the end: threads may look names up while the process exits.
  static auto& mutex = *new std::mutex;
  static auto& listings = *new std::unordered_map<std::string, Listing>;
  constexpr std::size_t kFoldersKept = 64;
  constexpr auto kSettled = std::chrono::seconds(2);
  std::error_code ec;
  // Relative folders by their place now, so a change of working folder
  // never finds another folder's names.
  std::error_code placed;
  const std::string key = folder.is_absolute() ? folder.string() : fs::absolute(folder, placed).string();
  const fs::file_time_type changed = fs::last_write_time(folder, ec);
  const bool timed = !ec && !placed;
  ec.clear();
  const std::string folded = timed ? text::Fold(wanted) : std::string();
  if (timed) {
    std::lock_guard lock(mutex);
    const auto known = listings.find(key);
    if (known != listings.end() && known->second.changed == changed) {
      const auto it = known->second.byFolded.find(folded);
      if (it == known->second.byFolded.end()) return std::nullopt;
      return it->second;
    }
  }
  // Only a folder that last changed well before this listing is kept; any
  // other is searched as listed, stopping at the first match.
  const bool keep = timed && changed + kSettled < fs::file_time_type::clock::now();
  Listing listing{changed, {}};
  std::optional<fs::path> found;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    fs::path entry = it->path().filename();
    if (!keep) {
      if (text::CompareFolded(ToUtf8(entry), wanted) == 0) return entry;
      continue;
    }
    const auto [at, added] = listing.byFolded.try_emplace(text::Fold(ToUtf8(entry)), std::move(entry));
    if (added && !found && at->first == folded) found = at->second;
  }
  std::error_code after;
  if (keep && !ec && fs::last_write_time(folder, after) == changed && !after) {
    std::lock_guard lock(mutex);
    if (listings.size() >= kFoldersKept) listings.clear();
    listings.insert_or_assign(key, std::move(listing));
  }
  return found;
}

}  // namespace

fs::path Native(std::string_view name) {
  name = TrimRight(name);
  std::string out;
  out.reserve(name.size());
#ifdef _WIN32
  constexpr char kSep = '\\';
  std::size_t i = 0;
  // A network name keeps its leading "\\".
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
    out = "\\\\";
    i = 2;
    while (i < name.size() && IsSeparator(name[i])) ++i;
  }
#else
  constexpr char kSep = '/';
  std::size_t i = 0;
  // No drives here: "C:\x" is absolute from the root, "C:x" relative.
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    i = 2;
#endif
  for (; i < name.size(); ++i) {
    const char c = name[i];
    if (IsSeparator(c)) {
      if (out.empty() || out.back() != kSep) out.push_back(kSep);
    } else {
      out.push_back(c);
    }
  }
  return FromUtf8(out);
}

std::string Join(std::string_view folder, std::string_view name) {
  folder = TrimRight(folder);
  std::string out(folder);
  if (!out.empty() && !IsSeparator(out.back()) &&
      !(name.size() && IsSeparator(name.front())))
    out.push_back('\\');
  out.append(name);
  return out;
}

namespace {

// The walk of Resolve, with entry(folder, part) finding a part's entry
// without regard to case.
template <class Entry>
fs::path ResolveWith(std::string_view name, Entry&& entry) {
  const fs::path given = Native(name);
  std::error_code ec;
  if (given.empty() || fs::exists(given, ec)) return given;

  // Parts are matched while they can be; from the first one that matches
  // nothing the rest is kept as given.
  fs::path current = given.root_path();
  bool matching = true;
  for (const fs::path& part : given.relative_path()) {
    if (part.empty()) continue;  // the trailing separator of a folder
    const fs::path exact = current / part;
    if (!matching || part == "." || part == ".." || fs::exists(exact, ec)) {
      current = exact;
      continue;
    }
    const std::optional<fs::path> found = entry(current.empty() ? fs::path(".") : current, ToUtf8(part));
    if (found) {
      current /= *found;
    } else {
      current = exact;
      matching = false;
    }
  }
  return current;
}

// A folder's key: relative folders by their place now, so a change of
// working folder never finds another folder's names. Empty when unknown.
std::string FolderKey(const fs::path& folder) {
  if (folder.is_absolute()) return folder.string();
  std::error_code ec;
  const fs::path at = fs::absolute(folder, ec);
  return ec ? std::string() : at.string();
}

}  // namespace

fs::path Resolve(std::string_view name) { return ResolveWith(name, FoldedEntry); }

RunLookups::RunLookups() = default;
RunLookups::~RunLookups() = default;

std::optional<fs::path> RunLookups::Entry(const fs::path& folder, const std::string& wanted) {
  const std::string key = FolderKey(folder);
  std::error_code ec;
  const fs::file_time_type changed = fs::last_write_time(folder, ec);
  if (key.empty() || ec) return FoldedEntry(folder, wanted);
  const std::string folded = text::Fold(wanted);
  auto known = listings_.find(key);
  if (known == listings_.end() || known->second.changed != changed) {
    // Listed once, and again only when an entry made, removed or renamed
    // since moved the folder's change time.
    Listing listing{changed, {}};
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      fs::path entry = it->path().filename();
      listing.byFolded.try_emplace(text::Fold(ToUtf8(entry)), std::move(entry));
    }
    if (ec) {  // a listing cut short is not kept
      if (known != listings_.end()) listings_.erase(known);
      const auto at = listing.byFolded.find(folded);
      if (at == listing.byFolded.end()) return std::nullopt;
      return at->second;
    }
    known = listings_.insert_or_assign(key, std::move(listing)).first;
  }
  const auto it = known->second.byFolded.find(folded);
  if (it == known->second.byFolded.end()) return std::nullopt;
  return it->second;
}

fs::path RunLookups::Resolve(std::string_view name) {
  return ResolveWith(name, [this](const fs::path& folder, const std::string& wanted) { return Entry(folder, wanted); });
}

bool RunLookups::FileExists(std::string_view name) {
  std::error_code ec;
  const fs::path given = Native(name);
  if (!given.empty() && fs::is_regular_file(given, ec)) return true;
  return fs::is_regular_file(Resolve(name), ec);
}

bool Exists(std::string_view name) {
  std::error_code ec;
  return fs::exists(Resolve(name), ec);
}

bool FileExists(std::string_view name) {
  std::error_code ec;
  // A name found as given needs no matching: one look at the disk.
  const fs::path given = Native(name);
  if (!given.empty() && fs::is_regular_file(given, ec)) return true;
  return fs::is_regular_file(Resolve(name), ec);
}

bool FolderExists(std::string_view name) {
  std::error_code ec;
  return fs::is_directory(Resolve(name), ec);
}

bool CreateFolder(std::string_view name) {
  const fs::path p = Resolve(name);
  if (p.empty()) return false;
  std::error_code ec;
  // Each folder made is shared with the group of the one it is made in.
  std::vector<fs::path> missing;
  for (fs::path at = p; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (fs::create_directory(*it, ec)) os::ShareWithFolder(it->string());
  return fs::is_directory(p, ec);
}

bool RemoveFolder(std::string_view name, bool recursive) {
  const fs::path p = Resolve(name);
  std::error_code ec;
  if (!fs::exists(p, ec)) return true;
  if (!fs::is_directory(p, ec)) return false;
  if (recursive)
    fs::remove_all(p, ec);
  else
    fs::remove(p, ec);
  return !ec && !fs::exists(p, ec);
}

bool CopyFile(std::string_view from, std::string_view to, bool overwrite) {
  const fs::path src = Resolve(from);
  std::error_code ec;
  if (!fs::is_regular_file(src, ec)) return false;
  const auto opts = overwrite ? fs::copy_options::overwrite_existing
                              : fs::copy_options::none;
  const fs::path target = Resolve(to);
  if (!fs::copy_file(src, target, opts, ec) || ec) return false;
  // The copy is the program's: shared as its folder is, whatever the original allowed.
  os::ShareWithFolder(target.string());
  return true;
}

bool DeleteFile(std::string_view name) {
  const fs::path p = Resolve(name);
  std::error_code ec;
  if (!fs::exists(p, ec)) return true;
  if (fs::is_directory(p, ec)) return false;
  return fs::remove(p, ec) && !ec;
}

bool Rename(std::string_view from, std::string_view to) {
  const fs::path src = Resolve(from);
  std::error_code ec;
  if (!fs::exists(src, ec)) return false;
  fs::rename(src, Resolve(to), ec);
  return !ec;
}

namespace {

// ReplaceFile at the native path it resolved to.
bool ReplaceAt(const fs::path& target, std::string_view bytes, std::string& error) {
  if (target.empty()) {
    error = "no se indicó el nombre del archivo";
    return false;
  }
  std::random_device random;
  const fs::path beside =
      target.parent_path() / ("." + target.filename().string() + "." + std::to_string(random()) + ".nuevo");
  std::error_code ec;
  {
    std::ofstream out(beside, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      fs::remove(beside, ec);
      error = "no se pudo escribir " + beside.string();
      return false;
    }
  }
  if (fs::exists(target, ec))
    os::ShareLike(beside.string(), target.string());
  else
    os::ShareWithFolder(beside.string());
  fs::rename(beside, target, ec);
  if (ec) {
    error = "no se pudo reemplazar " + target.string() + ": " + ec.message();
    std::error_code ignored;
    fs::remove(beside, ignored);
    return false;
  }
  return true;
}

}  // namespace

bool ReplaceFile(std::string_view name, std::string_view bytes, std::string& error) {
  return ReplaceAt(Resolve(name), bytes, error);
}

bool RunLookups::ReplaceFile(std::string_view name, std::string_view bytes, std::string& error) {
  const fs::path target = Resolve(name);
  if (!ReplaceAt(target, bytes, error)) return false;
  // The file written is entered in its folder's listing, which stays kept
  // at the change time the write gave the folder.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const auto known = listings_.find(FolderKey(folder));
  std::error_code ec;
  const fs::file_time_type changed = fs::last_write_time(folder, ec);
  if (known == listings_.end()) return true;
  if (ec) {
    listings_.erase(known);
    return true;
  }
  known->second.byFolded.try_emplace(text::Fold(ToUtf8(target.filename())), target.filename());
  known->second.changed = changed;
  return true;
}

std::optional<std::uintmax_t> FileSize(std::string_view name) {
  std::error_code ec;
  const auto size = fs::file_size(Resolve(name), ec);
  if (ec) return std::nullopt;
  return size;
}

namespace {

std::chrono::system_clock::time_point ToSystem(fs::file_time_type t) {
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(t));
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ModifiedTime(
    std::string_view name) {
  std::error_code ec;
  const auto t = fs::last_write_time(Resolve(name), ec);
  if (ec) return std::nullopt;
  return ToSystem(t);
}

namespace {

// Glob match with case folded (both sides are folded beforehand).
bool Glob(std::string_view s, std::string_view m) {
  std::size_t si = 0, mi = 0, starM = std::string_view::npos, starS = 0;
  while (si < s.size()) {
    if (mi < m.size() && (m[mi] == '?' || m[mi] == s[si])) {
      ++si;
      ++mi;
    } else if (mi < m.size() && m[mi] == '*') {
      starM = mi++;
      starS = si;
    } else if (starM != std::string_view::npos) {
      mi = starM + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}

}  // namespace

std::string SafeFileName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    const bool forbidden = u < 0x20 || u == 0x7F || IsSeparator(c) || std::string_view(":*?\"<>|").find(c) != std::string_view::npos;
    out += forbidden ? '_' : c;
  }
  const std::size_t first = out.find_first_not_of(" .");
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(" .") - first + 1);
}

bool MatchesMask(std::string_view name, std::string_view mask) {
  mask = TrimRight(mask);
  if (mask.empty() || mask == "*" || mask == "*.*") return true;
  return Glob(text::Upper(name), text::Upper(mask));
}

std::vector<FolderEntry> ListFolder(std::string_view folder,
                                    std::string_view mask, bool withFolders) {
  std::vector<FolderEntry> out;
  fs::path p = Resolve(folder);
  if (p.empty()) p = ".";
  std::error_code ec;
  fs::directory_iterator it(p, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    const bool isFolder = it->is_directory(ec2);
    if (isFolder && !withFolders) continue;
    if (!isFolder && !it->is_regular_file(ec2)) continue;
    FolderEntry e;
    e.name = ToUtf8(it->path().filename());
    if (!MatchesMask(e.name, mask)) continue;
    e.folder = isFolder;
    if (!isFolder) {
      const auto size = it->file_size(ec2);
      e.size = ec2 ? 0 : size;
    }
    const auto t = it->last_write_time(ec2);
    if (!ec2) e.modified = ToSystem(t);
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const FolderEntry& a, const FolderEntry& b) {
    const int c = text::CompareFolded(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return out;
}

}  // namespace kvl::path
