// Identity of the KvlFor deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlForLibraryName() { return "KvlFor"; }
}  // namespace kvl
